// Whole bot battles on the kit deck: every kit of the mortar, commando, radioman, combat
// engineer, medic and mechanic takes the field, the battle ends by a rule, and the same seeds
// give the same battle again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "battle/simulation/tests/support/kit_decks.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

// Runs the battle, noting the unit ids that were ever on the field.
HeadlessBattleResult KitWholeBattlePlay(HeadlessBattleOptions options, std::set<int32_t>& seen) {
    HeadlessBattle battle(std::move(options));
    battle.onFrameEnd = [&seen](const HeadlessBattle& b) {
        for (const auto& units : b.context().services.unitTracker->activePlayerUnits)
            for (const Unit* unit : units) seen.insert(unit->unitStatsModifier->unitStats->unitId);
    };
    return battle.Run();
}

class KitDeckBattles : public testing::TestWithParam<uint32_t> {};

TEST_P(KitDeckBattles, EveryKitFightsToTheEndTheSameOnTwoRuns) {
    std::set<int32_t> seen;
    std::set<int32_t> seenAgain;
    const HeadlessBattleResult first = KitWholeBattlePlay(KitDeckBattle(GetParam()), seen);
    const HeadlessBattleResult again = KitWholeBattlePlay(KitDeckBattle(GetParam()), seenAgain);

    EXPECT_THAT(first.end, testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << first.badStateMessage;
    // Mortar, combat engineer, medic, commando, radioman, mechanic.
    for (int32_t kit : {46, 59, 69, 71, 74, 80}) EXPECT_TRUE(seen.count(kit)) << "unit " << kit;
    EXPECT_GT(first.unitsDied, 5);

    EXPECT_EQ(first.turnHashes, again.turnHashes);
    EXPECT_EQ(first.end, again.end);
    EXPECT_EQ(first.frames, again.frames);
    EXPECT_EQ(first.destructionPoints, again.destructionPoints);
    EXPECT_EQ(seen, seenAgain);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KitDeckBattles, testing::Values(3u, 11u));

TEST(KitDeckBattles, SeveralRadiomenToEveryCardPlayToTheEnd) {
    std::set<int32_t> seen;
    const HeadlessBattleResult result = KitWholeBattlePlay(RadiomenDeckBattle(5), seen);
    EXPECT_THAT(result.end, testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << result.badStateMessage;
    EXPECT_TRUE(seen.count(74));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
