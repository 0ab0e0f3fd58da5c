// Turn hashes of a small battle against values from an independent model
// (battle_hash_golden_gen.py): the generator-position fold, the frame timing of the
// two-player manager and the moment each turn's hash is taken.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_tracking_timer.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::RecordingNetworkMessenger;
using Testing::TestBattle;

struct TurnHash {
    int32_t turn;
    uint64_t hash;
};

// One entry per turn, in the order the confirmations are sent; the test compares by index.
constexpr TurnHash kGolden[] = {
    {1, 0x25E429FAC7F7D3AFull},
    {2, 0xACED90E6F9B18D09ull},
    {3, 0xEA0DF08A091582C8ull},
};

// The parameter says whether the tracking timer is installed. Both runs are held to the same
// hashes, so the timer must not influence the simulation.
class BattleHashGoldenTest : public ::testing::TestWithParam<bool> {};

TEST_P(BattleHashGoldenTest, TurnHashesMatchTheIndependentModel) {
    TestBattle battle({.randomSeed = 12345});
    auto& context = battle.context;
    // The context keeps ownership, since the simulation is handed only a reference to the
    // contributor.
    context.battleServices.frameHashAddition = std::make_unique<GameSimulationContext::FrameHashAddition>(context);
    context.lockstepSimulation->AddHashContributor(*context.battleServices.frameHashAddition);
    battle.OnEveryFrameEnd([&] {
        // Moves the generator by a different amount from frame to frame, so a hash taken one frame
        // early or late would show: frame 3 draws 21 numbers, frame 8 draws 56 % 50 = 6.
        const int64_t draws = (context.lockstepSimulation->SimulationFrame() * 7) % 50;
        for (int64_t i = 0; i < draws; ++i) context.services.randomSystem->genrand_int32();
    });
    if (GetParam()) GameTrackingTimer::Install(context);

    context.StartGame();
    battle.QueueEmptyTurns(3);
    // 12 steps of 100 ms make 1200 ms, which is 24 frames of 50 ms or three turns of 8 frames.
    for (int i = 0; i < 12; ++i) context.simulationManager->ProcessElapsedTime(100);

    ASSERT_EQ(battle.loop.SimulationFrame(), 24);
    // Must be an ASSERT, as the loop below indexes confirmations by the golden table's size.
    ASSERT_EQ(battle.messenger.confirmations.size(), std::size(kGolden));
    for (std::size_t i = 0; i < std::size(kGolden); ++i) {
        EXPECT_EQ(battle.messenger.confirmations[i].lockstepTurnID, kGolden[i].turn);
        EXPECT_EQ(battle.messenger.confirmations[i].simulationHashValue, kGolden[i].hash) << "turn " << kGolden[i].turn;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTrackingTimer, BattleHashGoldenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Gives the two instances readable names in the test output in place
                             // of 0 and 1.
                             return info.param ? "TrackingTimer" : "Plain";
                         });

}  // namespace
}  // namespace Quarrystone::Drovn::Game
