#include "rules/battle_ruleset.h"

#include <gtest/gtest.h>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

TEST(BattleRulesetJson, SmokeRoundTrip) {
    const std::string text =
        R"({"RulesetVersion":"v1","Cards":[{"CardId":70,"Rarity":0,"ManaCost":3,"SpawnsUnit":49,"CardType":0,"Style":0,"Bounds":1,"Stats":{"hp":[5]}}],"Units":null,"Runes":[],"Kingdoms":null,"MatchRuleset":null})";
    auto ruleset = Json::ReadJson<BattleRuleset>(text);
    ASSERT_TRUE(ruleset);
    EXPECT_EQ(Json::WriteJson(*ruleset), text);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
