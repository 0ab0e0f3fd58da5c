/*
 * Pins the battlefield constants and the target-flag predicates to literal expected values, so
 * that a changed table entry or flag rule shows up as a failing test. The tests share no state and
 * can run in any order.
 */
#include "battle/base/game_constants.h"

#include <gtest/gtest.h>

#include "lockstep/errors.h"

using namespace Quarrystone::Drovn::Game;

TEST(GameConstants, SpawnPatternsHaveTheirCountsAndOrder) {
    // The array length is tied to spawnPatternCount: dropping a pattern stops this compiling, and
    // an added one is expected to have 0 points until its count is listed.
    constexpr std::array<size_t, GameConstants::spawnPatternCount> counts{25, 1, 26, 15, 21, 9, 12, 20, 12, 12, 24, 14};
    for (int32_t p = 0; p < GameConstants::spawnPatternCount; ++p)
        EXPECT_EQ(GameConstants::spawnPointOffsets(p).size(), counts[static_cast<size_t>(p)]) << "pattern " << p;

    // Rows are walked top to bottom with X fastest.
    const auto p0 = GameConstants::spawnPointOffsets(0);
    // Pattern 0 has rows of five, 100 apart in Y. Index 24 is therefore the last point of row 4,
    // at Y 13200 - 4 * 100 = 12800.
    EXPECT_EQ(p0[0], Vector2Fixed(0, 13200));
    EXPECT_EQ(p0[1], Vector2Fixed(-100, 13200));
    EXPECT_EQ(p0[5], Vector2Fixed(0, 13100));
    EXPECT_EQ(p0[24], Vector2Fixed(200, 12800));
    EXPECT_EQ(GameConstants::spawnPointOffsets(10)[6], Vector2Fixed(6000, -2000));
    EXPECT_EQ(GameConstants::spawnPointOffsets(2)[25], Vector2Fixed(4500, -1500));
    EXPECT_THROW(GameConstants::spawnPointOffsets(12), Quarrystone::IndexOutOfRangeException);
}

// Negation flips both X and Y, so moving a red structure without its blue partner fails here.
TEST(GameConstants, BluePositionsMirrorRedThroughTheOrigin) {
    EXPECT_EQ(GameConstants::blueCastlePosition, -GameConstants::redCastlePosition);
    EXPECT_EQ(GameConstants::blueCastleEnhancementPosition, -GameConstants::redCastleEnhancementPosition);
    EXPECT_EQ(GameConstants::blueFrontTowerPosition, -GameConstants::redFrontTowerPosition);
    EXPECT_EQ(GameConstants::blueBackTowerPosition, -GameConstants::redBackTowerPosition);
}

TEST(GameConstants, SearchFlagPredicates) {
    struct Case {
        int32_t object, search;
        bool both, team, physical;
    };
    // In each row, both equals team && physical. The search value -1 has every bit set, so only
    // the object's own missing team bits can fail that row.
    const Case cases[] = {
        {ObjectFlags::Team1 | ObjectFlags::OnGround, ObjectFlags::Team1 | ObjectFlags::OnGround, true, true, true},
        // A search naming only teams needs a physical bit too.
        {ObjectFlags::Team1 | ObjectFlags::OnGround, ObjectFlags::TeamMask, false, true, false},
        // An object without team bits is never targeted through the team tests.
        {ObjectFlags::OnGround | ObjectFlags::InAir, -1, false, false, true},
        {ObjectFlags::Team2 | ObjectFlags::InAir, ObjectFlags::Team2 | ObjectFlags::OnGround, false, true, false},
        {ObjectFlags::Team1 | ObjectFlags::InAir, 7, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameConstants::DoesTargetObjectMatchSearchFlags(c.object, c.search), c.both) << c.object << "/" << c.search;
        EXPECT_EQ(GameConstants::DoesTargetObjectMatchTeamSearchFlags(c.object, c.search), c.team);
        EXPECT_EQ(GameConstants::DoesTargetObjectMatchPhysicalSearchFlags(c.object, c.search), c.physical);
    }
}
