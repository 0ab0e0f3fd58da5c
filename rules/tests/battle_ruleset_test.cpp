/*
 * Checks the battle ruleset: its JSON form, the expansion and collapse of its per-level stat
 * lists, and its lookups by id. Several tests read FullRulesetText, while others build small
 * rulesets with the Create methods, whose returned references stay in use while more rules are
 * added. FillOutRuleStats takes its targets from MatchRuleset and checks everything before it
 * writes, so a refusal leaves the ruleset as it was; CollapseRuleStats works rule by rule and can
 * stop partway. GetKingdomRule differs from the other lookups in that it may add the rule it was
 * asked for.
 */
#include "rules/battle_ruleset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

const char* const kMatchRulesetText =
    R"({"MilliManaPerSecond":357,"StartingMillimana":5000,"ManaTowerMillimanaPerSecond":90,)"
    R"("ArmorDecayPerSecond":100,"MinArmorDecayPerSecond":5,"StartGameEndTime":60000,"EndGameStartTime":120000,)"
    R"("ClientRenderBehindTarget":200,"ClientRenderBehindSlack":100,"ClientCommandFutureTarget":420,)"
    R"("TimeLimit":180000,"OvertimeTimeLimit":60000,"GameSpeedMultiplier":1000,"AttackAnimSpeedMultiplier":1000,)"
    R"("MaxEndGameSpeed":500,"FieldSpawnMaximumX":9000,"PlayZoneChangeDelay":1000,"PlayZoneIncreasePerSecond":4000,)"
    R"("PlayZoneDecreasePerSecond":8000,"FieldSpawnMaximumZByTowerCount":[5000,20000,45000],)"
    R"("TowerDestroyedManaBoost":[2,1],"TowerUnit":20,"CastleUnit":21,"DestructibleObject":58,)"
    R"("CardOfTheDayMinPlayerDisplayLevel":3,"CardOfTheDayLevelBoost":1,"ExpandRulesToLevel":10,"RuneLevels":4,)"
    R"("StartRunePlayableTime":10000,"EndRunePlayableTime":170000,"MaxBotUlmogs":2,"IsSurrenderActive":true})";

std::string FullRulesetText() {
    // The text is also the expected output, so order matters even within Stats: tickDuration
    // stands before manaIncreasePerTick, which only holds if stats keep the order they were read
    // in. Null Stats, empty Stats and a null component are all present, since each must survive as
    // it was. The std::string wrapper is needed because two character pointers cannot be added.
    return std::string(
               R"({"RulesetVersion":"2024.03.1","Cards":[)"
               R"({"CardId":70,"Rarity":0,"ManaCost":3,"SpawnsUnit":49,"CardType":0,"Style":0,"Bounds":1,)"
               R"("Stats":{"spawnCount":[4],"spawnInTerritory":[1,2,3]}},)"
               R"({"CardId":105,"Rarity":4,"ManaCost":6,"SpawnsUnit":0,"CardType":1,"Style":5,"Bounds":3,"Stats":null}],)"
               R"("Units":[{"UnitId":49,"SpawnsUnit":0,"Mana":3,"Components":{"Life":"Standard","Death":"TriggeredExplode",)"
               R"("Target":"Nearest","Move":"Walk","Attack":"Ranged","Damage":"Single","Face":"None","Spawn":null,"Special":""},)"
               R"("Stats":{"maxHealth":[100,110,121],"speed":[1200]}}],)"
               R"("Runes":[{"RuneId":3,"ManaCost":2,"Stats":{"displayDuration":[5000],"levelAdjustment":[1,2,3,4]}}],)"
               R"("Kingdoms":[{"KingdomId":-1,"Stats":{},"Destructibles":[]},)"
               R"({"KingdomId":5,"Stats":{"tickDuration":1000,"manaIncreasePerTick":50},"Destructibles":[)"
               R"({"objectId":1,"positionX":-4000,"positionY":12000,"radius":1500,"maxHealth":3000,)"
               R"("blockUnits":true,"blockUnitsAfterDeath":false,"isCapturePoint":false}]}],)"
               R"("MatchRuleset":)") +
           kMatchRulesetText + "}";
}

BattleRuleset ReadRuleset(std::string_view text) {
    auto ruleset = Json::ReadJson<BattleRuleset>(text);
    if (!ruleset) throw std::runtime_error("no ruleset");
    return std::move(*ruleset);
}

// Returns the message of a failed read, or an empty string when the read succeeds. T appears in no
// parameter, so callers must name it. Other exception types pass through and fail the test.
template <class T>
std::string RulesetReadErrorOf(std::string_view text) {
    try {
        (void)Json::ReadJson<T>(text);
    } catch (const Json::JsonReadError& error) {
        return error.what();
    }
    return "";
}

TEST(BattleRulesetJson, RoundTripKeepsTextAndKeyOrder) {
    const std::string text = FullRulesetText();
    BattleRuleset ruleset = ReadRuleset(text);
    EXPECT_EQ(Json::WriteJson(ruleset), text);
    ASSERT_EQ(ruleset.Cards->size(), 2u);
    EXPECT_EQ(ruleset.Cards->at(1).Rarity, Rarity::Ulmog);
    EXPECT_EQ(ruleset.Cards->at(1).Bounds, CardBounds::Everywhere);
    EXPECT_EQ(ruleset.Units->at(0).Components->Death, "TriggeredExplode");
    EXPECT_FALSE(ruleset.Units->at(0).Components->Spawn);
    EXPECT_EQ(ruleset.Kingdoms->at(0).KingdomId, KingdomId::None);
    EXPECT_EQ(ruleset.MatchRuleset->TowerDestroyedManaBoost, (std::vector<int32_t>{2, 1}));
}

TEST(BattleRulesetJson, NewRulesetHasNoListsAndNoMatchRuleset) {
    EXPECT_EQ(Json::WriteJson(BattleRuleset{}),
              R"({"RulesetVersion":null,"Cards":null,"Units":null,"Runes":null,"Kingdoms":null,"MatchRuleset":null})");
    EXPECT_EQ(Json::WriteJson(ReadRuleset("{}")), Json::WriteJson(BattleRuleset{}));
}

TEST(BattleRulesetJson, MatchRulesetArraysDefaultToZerosAndAreReplacedWhole) {
    // An absent key keeps the zeros a new record starts with, three entries and two. A present key
    // replaces the whole list, so [9] leaves one entry, and null leaves no list at all. Code that
    // indexes these lists after a read cannot count on their default length.
    auto absent = Json::ReadJson<MatchRuleset>(R"({"TimeLimit":1000})");
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->FieldSpawnMaximumZByTowerCount, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(absent->TowerDestroyedManaBoost, (std::vector<int32_t>{0, 0}));
    auto present = Json::ReadJson<MatchRuleset>(R"({"FieldSpawnMaximumZByTowerCount":[9],"TowerDestroyedManaBoost":null})");
    ASSERT_TRUE(present);
    EXPECT_EQ(present->FieldSpawnMaximumZByTowerCount, (std::vector<int32_t>{9}));
    EXPECT_FALSE(present->TowerDestroyedManaBoost);
    EXPECT_EQ(Json::WriteJson(*Json::ReadJson<MatchRuleset>(kMatchRulesetText)), kMatchRulesetText);
}

TEST(BattleRulesetJson, BadInputNamesTheRuleAndTheKey) {
    const BattleRuleset good = ReadRuleset(FullRulesetText());
    struct Case {
        const char* json;
        const char* message;
    };
    // Paths show how the reader got there: members follow a dot, list positions stand in brackets,
    // and stat names stand in brackets with quotes. An error names the innermost value at fault,
    // as in Stats["hp"][1] for a null inside a list.
    const Case cases[] = {
        {R"({"Cards":[{"CardId":1},{"CardId":2,"Stats":{"hp":"5"}}]})",
         R"(BattleRuleset.Cards[1].Stats["hp"]: expected an array, got a string)"},
        {R"({"Cards":[{"CardId":1,"Stats":{"hp":[1,null]}}]})",
         R"(BattleRuleset.Cards[0].Stats["hp"][1]: expected an integer, got null)"},
        {R"({"Cards":[{"Stats":{"hp":null}}]})", R"(BattleRuleset.Cards[0].Stats["hp"]: expected an array, got null)"},
        {R"({"Cards":[{"Rarity":"Legendary"}]})", R"(BattleRuleset.Cards[0].Rarity: "Legendary" is not a member of Rarity)"},
        {R"({"Cards":[{"ManaCost":99999999999}]})",
         "BattleRuleset.Cards[0].ManaCost: value 99999999999 is out of range for Int32"},
        {R"({"Cards":[null]})", "BattleRuleset.Cards[0]: expected an object, got null"},
        {R"({"Units":[{"Components":{"Life":7}}]})", "BattleRuleset.Units[0].Components.Life: expected a string, got an integer"},
        {R"({"Kingdoms":[{"Stats":{"tickDuration":[1]}}]})",
         R"(BattleRuleset.Kingdoms[0].Stats["tickDuration"]: expected an integer, got an array)"},
        {R"({"Kingdoms":[{"Destructibles":[{"blockUnits":0}]}]})",
         "BattleRuleset.Kingdoms[0].Destructibles[0].blockUnits: expected true or false, got an integer"},
        {R"({"MatchRuleset":{"TimeLimit":null}})", "BattleRuleset.MatchRuleset.TimeLimit: expected an integer, got null"},
        {R"({"MatchRuleset":[]})", "BattleRuleset.MatchRuleset: expected an object, got an array"},
        {R"({"RulesetVersion":{}})", "BattleRuleset.RulesetVersion: expected a string, got an object"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RulesetReadErrorOf<BattleRuleset>(c.json), c.message) << c.json;
    }
    EXPECT_THAT(RulesetReadErrorOf<BattleRuleset>(FullRulesetText().substr(0, 300)),
                ::testing::StartsWith("BattleRuleset: malformed JSON: "));
}

TEST(BattleRulesetJson, CorruptedTextIsReadOrRejectedNeverHalfTaken) {
    const std::string text = FullRulesetText();
    // A fixed seed gives the same sequence on every run, and std::mt19937 is specified exactly, so
    // a failure can be repeated. Each statement below draws at most one random number, which keeps
    // the sequence independent of evaluation order.
    std::mt19937 random(7);
    const char replacements[] = "{}[]\",:0123456789-.eEtrufalsn x\\";
    int rejected = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string corrupted = text;
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            // Three edits remove at most 24 characters, so the text never becomes empty and the
            // modulo never divides by zero.
            const size_t at = random() % corrupted.size();
            switch (random() % 3) {
                // The - 1 leaves out the terminating zero of the array, which sizeof counts.
                case 0: corrupted[at] = replacements[random() % (sizeof replacements - 1)]; break;
                case 1: corrupted.erase(at, 1 + random() % 8); break;
                default: corrupted.insert(at, 1, replacements[random() % (sizeof replacements - 1)]);
            }
        }
        try {
            auto ruleset = Json::ReadJson<BattleRuleset>(corrupted);
            if (ruleset) {
                // Whatever was accepted is a whole record: it writes and reads back the same.
                const std::string written = Json::WriteJson(*ruleset);
                // The comparison is with the first written text, not with corrupted, because an
                // edit such as an added space can be read correctly and yet not be written back.
                ASSERT_EQ(Json::WriteJson(*Json::ReadJson<BattleRuleset>(written)), written);
            }
        } catch (const Json::JsonReadError& error) {
            ++rejected;
            ASSERT_THAT(error.what(), ::testing::StartsWith("BattleRuleset"));
        }
    }
    // Guards the test itself: if the edits stopped breaking the text, the loop would pass without
    // exercising a single rejection.
    EXPECT_GT(rejected, 1000);  // most corruptions break the text
}

TEST(BattleRulesetJson, PayloadCarriesTheRulesetAsText) {
    BattleRulesPayload payload;
    // The ruleset travels as one string inside the payload, so its quotes are escaped on writing.
    // Reading the payload does not read the ruleset; that takes a separate ReadRuleset on the
    // string.
    payload.battleRulesJSON = FullRulesetText();
    payload.battleRulesHash = "ab12";
    const std::string text = Json::WriteJson(payload);
    auto back = Json::ReadJson<BattleRulesPayload>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, payload);
    EXPECT_EQ(Json::WriteJson(ReadRuleset(*back->battleRulesJSON)), FullRulesetText());
    EXPECT_EQ(Json::WriteJson(BattleRulesPayload{}), R"({"battleRulesJSON":null,"battleRulesHash":null})");
}

// ----------------------------------------------------------------------------------------------
// Expansion

BattleRuleset RulesetWithTargets(int32_t expandRulesToLevel, int32_t runeLevels) {
    BattleRuleset ruleset;
    ruleset.MatchRuleset.emplace();
    ruleset.MatchRuleset->ExpandRulesToLevel = expandRulesToLevel;
    ruleset.MatchRuleset->RuneLevels = runeLevels;
    return ruleset;
}

TEST(FillOutRuleStats, RepeatsOneValueListsToTheLevelTarget) {
    BattleRuleset ruleset = RulesetWithTargets(10, 4);
    RuleStats& stats = *ruleset.CreateCardRule(1).Stats;
    // Only a list of exactly one value grows: 5 becomes ten 5s. Three values stay three even
    // though the target is 10, and an empty list has nothing to repeat.
    stats["single"] = {5};
    stats["perLevel"] = {1, 2, 3};
    stats["empty"] = {};
    ruleset.FillOutRuleStats();
    EXPECT_EQ(stats.at("single"), std::vector<int32_t>(10, 5));
    EXPECT_EQ(stats.at("perLevel"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(stats.at("empty").empty());
}

TEST(FillOutRuleStats, TheLongestListOfARuleRaisesItsTarget) {
    BattleRuleset ruleset = RulesetWithTargets(10, 4);
    // longRule is used again after the second rule is added, which relies on the rule list not
    // moving its elements when it grows.
    RuleStats& longRule = *ruleset.CreateUnitRule(1).Stats;
    longRule["long"] = std::vector<int32_t>(12, 7);
    longRule["single"] = {3};
    RuleStats& shortRule = *ruleset.CreateUnitRule(2).Stats;
    shortRule["single"] = {4};
    ruleset.FillOutRuleStats();
    EXPECT_EQ(longRule.at("single").size(), 12u);
    EXPECT_EQ(shortRule.at("single").size(), 10u);  // the longest list is per rule
}

TEST(FillOutRuleStats, RunesUseRuneLevels) {
    BattleRuleset ruleset = RulesetWithTargets(20, 4);
    RuleStats& rune = *ruleset.CreateRuneRule(1).Stats;
    rune["displayDuration"] = {5000};
    RuleStats& card = *ruleset.CreateCardRule(1).Stats;
    card["x"] = {1};
    ruleset.FillOutRuleStats();
    EXPECT_EQ(rune.at("displayDuration"), std::vector<int32_t>(4, 5000));
    EXPECT_EQ(card.at("x").size(), 20u);
}

TEST(FillOutRuleStats, RunningTwiceChangesNothing) {
    BattleRuleset ruleset = ReadRuleset(FullRulesetText());
    ruleset.FillOutRuleStats();
    const std::string once = Json::WriteJson(ruleset);
    EXPECT_THAT(once, ::testing::HasSubstr(R"("spawnCount":[4,4,4,4,4,4,4,4,4,4],"spawnInTerritory":[1,2,3])"));
    EXPECT_THAT(once, ::testing::HasSubstr(R"("maxHealth":[100,110,121],"speed":[1200,1200,1200,1200,1200,1200,1200,1200,1200,1200])"));
    EXPECT_THAT(once, ::testing::HasSubstr(R"("displayDuration":[5000,5000,5000,5000],"levelAdjustment":[1,2,3,4])"));
    // The first pass turned the one-value lists into longer ones, so the second pass finds nothing
    // left to repeat.
    ruleset.FillOutRuleStats();
    EXPECT_EQ(Json::WriteJson(ruleset), once);
}

TEST(FillOutRuleStats, NoTargetAndNoLongerListLeavesListsAlone) {
    BattleRuleset ruleset = RulesetWithTargets(0, 0);
    RuleStats& stats = *ruleset.CreateCardRule(1).Stats;
    stats["a"] = {9};
    ruleset.CreateCardRule(2).Stats.reset();  // a rule read with "Stats": null
    ruleset.FillOutRuleStats();
    EXPECT_EQ(stats.at("a"), (std::vector<int32_t>{9}));
}

TEST(FillOutRuleStats, MissingMatchRulesetFailsBeforeChangingAnything) {
    BattleRuleset ruleset = ReadRuleset(FullRulesetText());
    ruleset.MatchRuleset.reset();
    const std::string before = Json::WriteJson(ruleset);
    EXPECT_THROW(ruleset.FillOutRuleStats(), InvalidOperationException);
    EXPECT_EQ(Json::WriteJson(ruleset), before);
    // Without any rules there is nothing to expand, and the missing MatchRuleset is no error.
    BattleRuleset empty;
    EXPECT_NO_THROW(empty.FillOutRuleStats());
}

TEST(FillOutRuleStats, AbsurdLevelTargetFailsBeforeChangingAnything) {
    // The limit is 10000. The second pair goes over it in RuneLevels alone, and is refused
    // although the ruleset holds just a card rule, so both targets are checked whether or not a
    // rule uses them.
    for (const auto& [expand, runes] : {std::pair{2147483647, 4}, std::pair{10, 10001}}) {
        BattleRuleset ruleset = RulesetWithTargets(expand, runes);
        ruleset.CreateCardRule(1).Stats->insert_or_assign("a", std::vector<int32_t>{1});
        EXPECT_THROW(ruleset.FillOutRuleStats(), InvalidOperationException);
        EXPECT_EQ(ruleset.Cards->at(0).Stats->at("a"), (std::vector<int32_t>{1}));
    }
    BattleRuleset atLimit = RulesetWithTargets(10000, 10000);
    atLimit.CreateRuneRule(1).Stats->insert_or_assign("a", std::vector<int32_t>{1});
    atLimit.FillOutRuleStats();
    EXPECT_EQ(atLimit.Runes->at(0).Stats->at("a").size(), 10000u);
}

// One unit rule with a stat of `levels` values and `singles` one-value stats, the shape of a
// ruleset that asks a small text to expand to gigabytes.
BattleRuleset RulesetWithOneLongStat(int32_t levels, int32_t singles) {
    BattleRuleset ruleset = RulesetWithTargets(10, 4);
    // This stat needs expanding too and belongs to another rule, so it would show a change if
    // stats were written before the checks had finished.
    ruleset.CreateCardRule(1).Stats->insert_or_assign("x", std::vector<int32_t>{1});
    RuleStats& stats = *ruleset.CreateUnitRule(7).Stats;
    // The 10000 limit applies to the targets in MatchRuleset, not to a list's own length, which is
    // how a rule can still ask for a million levels.
    stats["long"] = std::vector<int32_t>(static_cast<size_t>(levels), 1);
    for (int32_t i = 0; i < singles; ++i) stats["single" + std::to_string(i)] = {i};
    return ruleset;
}

TEST(FillOutRuleStats, AnExpansionPastTheBudgetIsRefusedNamingTheRuleAndStatBeforeChangingAnything) {
    // Each single adds 999,999 values and the card stat adds 9. After single3 the sum is
    // 4,000,005; single4 would make it 5,000,004, past 4,194,304. The million values already in
    // the long list are not counted, or the error would name single3.
    BattleRuleset ruleset = RulesetWithOneLongStat(1000000, 300);
    try {
        ruleset.FillOutRuleStats();
        FAIL() << "expanded";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "BattleRuleset.FillOutRuleStats: expanding the stat \"single4\" of unit rule 7 to 1000000 levels "
                     "takes the ruleset past the 4194304 stat values it may expand to");
    }
    EXPECT_EQ(ruleset.Cards->at(0).Stats->at("x").size(), 1u);
    EXPECT_EQ(ruleset.Units->at(0).Stats->at("single0").size(), 1u);

    // With the card's 9 this adds 4,099,968 values, within the budget; one more single would make
    // 4,199,967 and be refused.
    BattleRuleset withinBudget = RulesetWithOneLongStat(100000, 41);  // 41 x 99,999 values
    withinBudget.FillOutRuleStats();
    EXPECT_EQ(withinBudget.Units->at(0).Stats->at("single40").size(), 100000u);
}

TEST(CollapseRuleStats, CutsUniformListsToOneEntry) {
    BattleRuleset ruleset = RulesetWithTargets(10, 4);
    RuleStats& stats = *ruleset.CreateUnitRule(1).Stats;
    stats["uniform"] = {7, 7, 7};
    // The first and last entries agree, so comparing only the ends would wrongly cut this list.
    stats["mixed"] = {7, 8, 7};
    ruleset.CollapseRuleStats();
    EXPECT_EQ(stats.at("uniform"), (std::vector<int32_t>{7}));
    EXPECT_EQ(stats.at("mixed"), (std::vector<int32_t>{7, 8, 7}));
    ruleset.FillOutRuleStats();
    ruleset.CollapseRuleStats();
    EXPECT_EQ(stats.at("uniform"), (std::vector<int32_t>{7}));
}

TEST(CollapseRuleStats, AnEmptyListEndsTheCollapse) {
    BattleRuleset ruleset;
    ruleset.CreateCardRule(1).Stats->insert_or_assign("a", std::vector<int32_t>{2, 2});
    ruleset.CreateCardRule(2).Stats->insert_or_assign("b", std::vector<int32_t>{});
    ruleset.CreateCardRule(3).Stats->insert_or_assign("c", std::vector<int32_t>{3, 3});
    // An empty list has no first value to keep, and here it is an error, although FillOutRuleStats
    // accepts one. Rules are handled in order, so rule 1 is already cut and rule 3 untouched when
    // the exception leaves; callers must not assume all or nothing.
    EXPECT_THROW(ruleset.CollapseRuleStats(), InvalidOperationException);
    EXPECT_EQ(ruleset.Cards->at(0).Stats->at("a"), (std::vector<int32_t>{2}));
    EXPECT_EQ(ruleset.Cards->at(2).Stats->at("c"), (std::vector<int32_t>{3, 3}));
}

// ----------------------------------------------------------------------------------------------
// Lookups

TEST(BattleRulesetLookups, ReturnTheFirstMatchOrNothing) {
    BattleRuleset ruleset;
    EXPECT_EQ(ruleset.GetCardRule(1), nullptr);  // no lists at all
    EXPECT_EQ(ruleset.GetUnitRule(1), nullptr);
    EXPECT_EQ(ruleset.GetRuneRule(1), nullptr);
    // CreateCardRule does not look for an existing id, so 7 exists twice, and the lookup returns
    // the one added first. The address check also shows that first was not moved by the second
    // addition.
    CardRule& first = ruleset.CreateCardRule(7);
    first.ManaCost = 1;
    ruleset.CreateCardRule(7).ManaCost = 2;
    UnitRule& unit = ruleset.CreateUnitRule(3);
    RuneRule& rune = ruleset.CreateRuneRule(4);
    EXPECT_EQ(ruleset.GetCardRule(7), &first);
    EXPECT_EQ(ruleset.GetCardRule(8), nullptr);
    EXPECT_EQ(ruleset.GetUnitRule(3), &unit);
    EXPECT_EQ(ruleset.GetRuneRule(4), &rune);
    EXPECT_EQ(ruleset.GetRuneRule(3), nullptr);
    const BattleRuleset& constRuleset = ruleset;
    EXPECT_EQ(constRuleset.GetCardRule(7)->ManaCost, 1);
    EXPECT_TRUE(ruleset.GetRuneRule(4)->Stats->empty());
}

TEST(BattleRulesetLookups, KingdomRuleIsAddedOnceForABattlefieldWithoutOne) {
    BattleRuleset ruleset;
    // MAX is not a battlefield: asking for it returns null and does not even create the list.
    EXPECT_EQ(ruleset.GetKingdomRule(KingdomId::MAX), nullptr);
    EXPECT_FALSE(ruleset.Kingdoms);
    // The lookup adds the missing rule, so a ruleset can change just by being asked. What it adds
    // has empty Stats and Destructibles, ready to use.
    KingdomRule* france = ruleset.GetKingdomRule(KingdomId::France);
    ASSERT_NE(france, nullptr);
    EXPECT_EQ(france->KingdomId, KingdomId::France);
    EXPECT_TRUE(france->Stats->empty());
    EXPECT_TRUE(france->Destructibles->empty());
    // Rules found earlier stay valid while later lookups add more.
    for (int32_t id = 0; id < 9; ++id) ruleset.GetKingdomRule(static_cast<KingdomId>(id));
    EXPECT_EQ(ruleset.GetKingdomRule(KingdomId::France), france);
    // Ids 0 to 8 include France, which is 3, so the loop adds eight rules to the one already
    // there.
    EXPECT_EQ(ruleset.Kingdoms->size(), 9u);
    EXPECT_EQ(ruleset.GetKingdomRule(KingdomId::MAX), nullptr);
    EXPECT_EQ(ruleset.Kingdoms->size(), 9u);
    EXPECT_THAT(Json::WriteJson(ruleset), ::testing::HasSubstr(R"({"KingdomId":3,"Stats":{},"Destructibles":[]})"));
}

TEST(BattleRulesetLookups, KingdomRuleFromTheTextIsFound) {
    BattleRuleset ruleset = ReadRuleset(FullRulesetText());
    KingdomRule* stalingrad = ruleset.GetKingdomRule(KingdomId::Stalingrad);
    ASSERT_NE(stalingrad, nullptr);
    EXPECT_EQ(stalingrad->Stats->at("manaIncreasePerTick"), 50);
    EXPECT_EQ(stalingrad->Destructibles->at(0).positionX, -4000);
    EXPECT_EQ(ruleset.Kingdoms->size(), 2u);
    EXPECT_EQ(ruleset.GetKingdomRule(KingdomId::None), &ruleset.Kingdoms->at(0));
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
