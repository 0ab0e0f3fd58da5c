#pragma once
// The trainer battles of the frame hash tests: played once with the battle scene's visuals and
// once with none, the player sending troops every 40 turns; the two must hash alike at every turn.
// Only for tests that link the coordinators' local battle fixture.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "visuals/battle_visuals.h"

namespace Quarrystone::Drovn::Game::Testing {

struct TrainerHashes {
    std::map<int32_t, uint64_t> hashByTurn;   // the frame hash as each turn ended
    int64_t lastFrame = 0;
    SharedDataDefinitions::WinningPlayer winner{};
};

class VisualsTrainerRun : public LocalBattleTest {
public:
    explicit VisualsTrainerRun(bool withVisuals) {
        if (withVisuals)
            addVisuals = [](Platform::Scene& scene, GameCoordinator& coordinator,
                            std::vector<Platform::Ref<DrovnCameraControl>>& cameras) {
                BattleVisuals visuals = AddBattleVisuals(scene, coordinator);
                cameras.assign(visuals.cameras.begin(), visuals.cameras.end());
            };
    }
    void TestBody() override {}

protected:
    // Plays the trainer fight of `profile` to its end, recording into `played`; `everyFrame`
    // looks on after each frame's hash and sending. False when the battle does not start.
    bool PlayTrainer(const SharedDataDefinitions::PlayerProfile& profile, TrainerHashes& played,
                     const std::function<void()>& everyFrame) {
        TrainerGameCoordinator::SetupTrainerFight(engine(), profile, 0);
        if (!StartTrainer()) return false;
        TrainerGameCoordinator& coordinator = *trainer;
        GameSimulationContext& context = *coordinator.gameSimulationContext;
        int32_t lastSent = -100;
        RunToEnd(coordinator, 30000, [&](int64_t) {
            const int32_t turn = context.simulationManager->LockStepTurnID();
            played.hashByTurn[turn] = context.lockstepSimulation->frameHashValue();
            if (turn - lastSent >= 40) {
                coordinator.playerCommandForwarder->PlayerActionSpawnUnit(turn / 40 % 4);
                lastSent = turn;
            }
            everyFrame();
        });
        played.lastFrame = context.lockstepSimulation->SimulationFrame();
        played.winner = context.score.winner;
        return true;
    }

    // The end of the played battle was reached cleanly.
    void ExpectCleanEnd() {
        GameSimulationContext& context = *trainer->gameSimulationContext;
        EXPECT_TRUE(context.score.gameComplete);
        EXPECT_FALSE(context.simulationManager->badStateDetected()) << context.simulationManager->badStateMessage();
    }
};

// The drawn battle ended as the bare one, on the same frame, hashing alike at every turn.
inline void ExpectSameBattle(const TrainerHashes& with, const TrainerHashes& without) {
    ASSERT_GT(without.hashByTurn.size(), 100u);
    EXPECT_EQ(with.lastFrame, without.lastFrame);
    EXPECT_EQ(with.winner, without.winner);
    ASSERT_EQ(with.hashByTurn.size(), without.hashByTurn.size());
    for (const auto& [turn, hash] : without.hashByTurn) {
        const auto found = with.hashByTurn.find(turn);
        ASSERT_NE(found, with.hashByTurn.end()) << "turn " << turn;
        ASSERT_EQ(found->second, hash) << "turn " << turn;
    }
}

}  // namespace Quarrystone::Drovn::Game::Testing
