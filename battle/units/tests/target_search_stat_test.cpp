// The target search records and modifiers: the flag words built from the rule, the cone
// offsets, the required keys, and team changes.

#include <gtest/gtest.h>

#include "battle/base/game_constants.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/targeting/target_search_stat.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitRule;

// These tests turn small hand-written rules into search records, then build modifiers from the
// records and change their team. A record reads its keys for the unit's player and level and
// derives two flag words, one for choosing targets and one for splash. A modifier starts from
// those words, and its predicates must follow each SetTeam. The last test checks that the mask
// form used by spatial queries gives the same answers as the predicates.
UnitRule TargetSearchStatRuleWith(RuleStats stats) {
    UnitRule rule;
    rule.UnitId = 7;
    rule.Stats = std::move(stats);
    return rule;
}

TEST(TargetSearchStatTest, FlagWordsFollowSideFlyingAndFoxhole) {
    struct Case {
        int32_t player;
        RuleStats stats;
        int32_t search;
        int32_t splash;
    };
    // The words are sums of bits: Team1 is 1, Team2 is 2, ground 4, air 8, wisps 16 and foxholes
    // 32. Player 0 without flying searches 2 + 4 + 32 = 38, and splash adds 8 + 16 to make 62. For
    // both keys a value above 1 acts like 1.
    const Case cases[] = {
        // Enemy team, ground, foxholes by default; splash adds air and wisps.
        {0, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {0}}}, 38, 62},
        {1, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {0}}}, 37, 61},
        {0, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {1}}}, 46, 62},
        // A present zero forbids foxholes for search and splash alike.
        {0, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {0}}, {"canAttackFoxhole", {0}}}, 6, 30},
        {0, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {2}}, {"canAttackFoxhole", {3}}}, 46, 62},
        // Any player but 0 is hunted by Team1.
        {2, {{"targetSearchRadius", {5000}}, {"canAttackFlying", {1}}, {"canAttackFoxhole", {0}}}, 13, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "player " << c.player << ", expected " << c.search);
        const UnitStats stats(7, c.player, 0);
        const TargetSearchStat record(TargetSearchStatRuleWith(c.stats), stats);
        EXPECT_EQ(record.targetSearchRadius, 5000);
        EXPECT_EQ(record.targetSearchFlags, c.search);
        EXPECT_EQ(record.splashTargetFlags, c.splash);
    }
}

TEST(TargetSearchStatTest, RequiredKeysAreRequired) {
    const UnitStats stats(7, 0, 0);
    // Each of the first two rules leaves out one of the two keys that the plain record needs.
    EXPECT_THROW(TargetSearchStat(TargetSearchStatRuleWith({{"canAttackFlying", {0}}}), stats), KeyNotFoundException);
    EXPECT_THROW(TargetSearchStat(TargetSearchStatRuleWith({{"targetSearchRadius", {1}}}), stats), KeyNotFoundException);
    // This base satisfies the plain record, so the throws below must come from keys that the more
    // specialised records need for themselves.
    const RuleStats base{{"targetSearchRadius", {1}}, {"canAttackFlying", {0}}};
    EXPECT_THROW(MinRangeSearchStat(TargetSearchStatRuleWith(base), stats), KeyNotFoundException);
    EXPECT_THROW(PriorityTargetSearchStat(TargetSearchStatRuleWith(base), stats), KeyNotFoundException);
    EXPECT_THROW(MultiConeSearchStat(TargetSearchStatRuleWith(base), stats), KeyNotFoundException);
}

TEST(TargetSearchStatTest, PriorityRecordsReadTheirRadiiAndWeights) {
    // The last argument is the level, counted from 0. Level 1 therefore reads the second value of
    // each list, such as 6000 rather than 1.
    const UnitStats stats(7, 0, 1);
    const RuleStats keys{{"targetSearchRadius", {1, 6000}},   {"canAttackFlying", {0, 0}},
                         {"prioritySearchRadius", {1, 4000}}, {"buildingPriority", {1, 5}},
                         {"ulmogPriority", {1, -3}}};
    const PriorityMinimumSearchStat record(TargetSearchStatRuleWith(keys), stats);
    EXPECT_EQ(record.targetSearchRadius, 6000);
    EXPECT_EQ(record.prioritySearchRadius, 4000);
    EXPECT_EQ(record.buildingPriority, 5);
    EXPECT_EQ(record.ulmogPriority, -3);
    // A weight whose key is absent reads as 0 instead of throwing.
    EXPECT_EQ(record.infantryPriority, 0);
    // Optional here, unlike the "NearestMin" record.
    EXPECT_EQ(record.minimumSearchRadius, 0);
}

TEST(TargetSearchStatTest, ConeOffsetsNeedBothKeysOfAnEntry) {
    const UnitStats stats(7, 0, 0);
    // Keys are numbered from 1 while the vectors start at 0. Entry 2 has only a minimum, so both
    // its offsets stay 0 and its -10000 is dropped; entry 4 lies past the three attacks and is
    // ignored.
    const MultiConeSearchStat record(TargetSearchStatRuleWith({{"targetSearchRadius", {8000}},
                                               {"canAttackFlying", {0}},
                                               {"numberOfAttacks", {3}},
                                               {"coneMinOffsets1", {-30000}},
                                               {"coneMaxOffsets1", {30000}},
                                               {"coneMinOffsets2", {-10000}},
                                               {"coneMinOffsets3", {150000}},
                                               {"coneMaxOffsets3", {210000}},
                                               {"coneMaxOffsets4", {1}}}),
                                     stats);
    EXPECT_EQ(record.numberOfAttacks, 3);
    EXPECT_EQ(record.coneMinOffsets, (std::vector<int32_t>{-30000, 0, 150000}));
    EXPECT_EQ(record.coneMaxOffsets, (std::vector<int32_t>{30000, 0, 210000}));

    // The modifier takes over one offset pair per attack, and its elements convert back to plain
    // integers.
    const MultiConeSearchStatModifier modifier(record);
    ASSERT_EQ(modifier.coneMinOffsets.size(), 3u);
    EXPECT_EQ(static_cast<int32_t>(modifier.coneMaxOffsets[2]), 210000);
}

TEST(TargetSearchStatTest, ANegativeGunCountIsABrokenRule) {
    const UnitStats stats(7, 0, 0);
    // Both base keys are present, so the exception comes from the count of -1 itself and not from
    // a missing key.
    EXPECT_THROW(MultiConeSearchStat(TargetSearchStatRuleWith({{"targetSearchRadius", {1}},
                                               {"canAttackFlying", {0}},
                                               {"numberOfAttacks", {-1}}}),
                                     stats),
                 OverflowException);
}

TEST(TargetSearchStatModifierTest, PredicatesFollowTheCurrentFlagWords) {
    const UnitStats stats(7, 0, 0);
    const TargetSearchStat record(TargetSearchStatRuleWith({{"targetSearchRadius", {5000}}, {"canAttackFlying", {0}}}), stats);
    TargetSearchStatModifier modifier(record);
    const int32_t enemyGround = ObjectFlags::Team2 | ObjectFlags::OnGround;
    const int32_t enemyAir = ObjectFlags::Team2 | ObjectFlags::InAir;
    const int32_t friendGround = ObjectFlags::Team1 | ObjectFlags::OnGround;

    EXPECT_TRUE(modifier.targetVerificationPredicate(enemyGround));
    // Sharing a bit is not enough. This word is 2 + 8 = 10 and overlaps the search word 38 in the
    // team bit, but it has no permitted ground, air or foxhole bit, so it fails.
    EXPECT_FALSE(modifier.targetVerificationPredicate(enemyAir));
    EXPECT_TRUE(modifier.splashTargetPredicate(enemyAir));
    EXPECT_FALSE(modifier.targetVerificationPredicate(friendGround));
    // A unit without team bits (walking in, untargetable) matches nothing.
    EXPECT_FALSE(modifier.targetVerificationPredicate(ObjectFlags::OnGround));

    // Changing team rebuilds both words to what a record made for player 1 would hold, and the
    // predicates switch sides with them.
    modifier.SetTeam(1);
    EXPECT_EQ(modifier.targetSearchFlags, 37);
    EXPECT_EQ(modifier.splashTargetFlags, 61);
    EXPECT_TRUE(modifier.targetVerificationPredicate(friendGround));
    EXPECT_FALSE(modifier.targetVerificationPredicate(enemyGround));
    // Wisps are reachable by splash alone: 61 contains the wisp bit 16, while the search word 37
    // does not.
    EXPECT_TRUE(modifier.splashTargetPredicate(ObjectFlags::Team1 | ObjectFlags::WispPhase));

    modifier.SetTeam(0);
    EXPECT_TRUE(modifier.targetVerificationPredicate(enemyGround));

    // SetTeam(2) leaves nothing to hunt, unlike a record built for player 2, which hunts Team1.
    // Even a word carrying both team bits is refused.
    modifier.SetTeam(2);
    EXPECT_FALSE(modifier.targetVerificationPredicate(enemyGround));
    EXPECT_FALSE(modifier.targetVerificationPredicate(friendGround));
    EXPECT_FALSE(modifier.splashTargetPredicate(ObjectFlags::Team1 | ObjectFlags::Team2 | ObjectFlags::InAir));

    // The radius is a modifier: effects scale it.
    modifier.targetSearchRadius.AddMutiplier(200);
    // The multiplier is in thousandths and adds to the base: 5000 * (1000 + 200) / 1000 = 6000.
    EXPECT_EQ(static_cast<int64_t>(modifier.targetSearchRadius), 6000);
}

// The spatial queries test a search predicate as its two masks: for every word the masks and
// the predicate agree, whatever the team (after a side change the masks are taken anew).
TEST(TargetSearchStatModifierTest, TheQueriesMaskFormAgreesWithThePredicate) {
    const UnitStats stats(7, 0, 0);
    const TargetSearchStat record(TargetSearchStatRuleWith({{"targetSearchRadius", {5000}}, {"canAttackFlying", {1}}}), stats);
    TargetSearchStatModifier modifier(record);
    for (const int32_t team : {0, 1, 2}) {
        modifier.SetTeam(team);
        for (const SearchFlagPredicate* predicate :
             {&modifier.targetVerificationPredicate, &modifier.splashTargetPredicate}) {
            // Built inside the loop, after SetTeam, because a FlagTest made for the previous team
            // would hold the old masks.
            const Lockstep::SpatialSystem::FlagTest asQueried(*predicate);
            int matched = 0;
            // 256 words cover every combination of the low eight bits, more than the six used by
            // the flag words, so stray higher bits are tried too.
            for (int32_t word = 0; word < 256; ++word) {
                ASSERT_EQ(asQueried(word), (*predicate)(word)) << "team " << team << " word " << word;
                matched += (*predicate)(word) ? 1 : 0;
            }
            // Words of either kind are met (a team that hunts no one matches none).
            if (team != 2) {
                // Without these bounds, two tests that both accepted everything or both refused
                // everything would agree and prove nothing.
                EXPECT_GT(matched, 0);
                EXPECT_LT(matched, 256);
            }
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
