// Two small armies searching for targets and walking at each other must give the same frame
// hashes on every run, wherever their objects happen to lie in memory.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/movement/walk_movement.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/tests/support/search_fixture.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::Answer;
using SearchTesting::RecordingAttack;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;

// Plays a battle between two sides of 20 units for 300 frames and returns the hash after each
// frame. The callbacks form a loop: an attack without a target schedules a search and walks toward
// the far side, the answer fills in the target, and the next attack call approaches it or stops
// within 1000 units. The padding affects only the blocks allocated between the units, so runs with
// different padding must agree unless a result depends on addresses.
std::vector<uint64_t> Skirmish(int32_t padding) {
    SearchBattle battle;
    // Blocks of different sizes between the units move them about in memory.
    std::vector<std::unique_ptr<char[]>> scatter;
    for (int32_t i = 0; i < 40; ++i) {
        // With padding 48 the sizes cycle from 64 to 352 bytes; with 0 they are all 64.
        scatter.push_back(std::make_unique<char[]>(static_cast<size_t>(64 + padding * (i % 7))));
        const int32_t player = i % 2;
        // Each side stands in rows of nine, 1500 apart. For i = 20, column 10 % 9 = 1 and row 20 /
        // 18 = 1 give (-4500, -13500).
        const Vector2Fixed place(-6000 + 1500 * ((i / 2) % 9), (player == 0 ? -1 : 1) * (12000 + 1500 * (i / 18)));
        auto& walk = battle.Spawn<WalkMovement>();
        auto& finder = battle.Spawn<FindNearestEnemy>();
        SearchUnit& unit = battle.Make({.player = player,
                                        .position = place,
                                        .rotation = player == 0 ? 0 : 180000,
                                        .turnSpeed = 120000,
                                        .stats = {{"targetSearchRadius", {7000}}, {"stopMovementDuration", {200}}},
                                        .finder = &finder,
                                        .movement = &walk});
        RecordingAttack& attack = unit.attack;
        // Shared ownership keeps the flag alive for both callbacks after this loop iteration ends.
        auto pending = std::make_shared<bool>(false);
        attack.onAnswer = [&attack, pending](Unit&, const Answer& answer) {
            *pending = false;
            // An optional search that finds nothing leaves the current target in place; a required
            // one clears it.
            if (answer.target != nullptr || !answer.optional) attack.target = answer.target;
        };
        attack.onAttack = [&battle, &attack, &walk, pending, player](Unit& self) {
            if (attack.target == nullptr) {
                if (!*pending) {
                    *pending = true;
                    battle.limiter.ScheduleTargetSearch(self, 0);
                }
                walk.ApproachPosition(self, {0, player == 0 ? 40000 : -40000});
                return;
            }
            if (Lockstep::SpatialSystem::SpatialPartition::GetDistanceBetweenObjects(self, *attack.target) <= 1000) {
                walk.Stop(self);
                return;
            }
            walk.ApproachTarget(self, attack.target);
            // Searching goes on while a target is held, so a later answer can replace it, with one
            // request outstanding at a time.
            if (!*pending) {
                *pending = true;
                battle.limiter.ScheduleOptionalTargetSearch(self, 0);
            }
        };
    }
    std::vector<uint64_t> hashes;
    for (int32_t frame = 0; frame < 300; ++frame) {
        battle.loop.SimulateOneFrame();
        hashes.push_back(battle.loop.frameHashValue());
    }
    return hashes;
}

TEST(MovementSkirmishDeterminismTest, TheSameBattleGivesTheSameHashesWhereverItLies) {
    const std::vector<uint64_t> first = Skirmish(0);
    const std::vector<uint64_t> second = Skirmish(48);
    ASSERT_EQ(first.size(), second.size());
    // Stopping at the first mismatch names the frame where the two runs part.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i + 1;
    // The armies did move: the hash kept changing.
    EXPECT_NE(first[10], first[299]);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
