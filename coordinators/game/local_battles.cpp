/*
 * Gathers the steps that coordinators of on-device battles have in common, as free functions that
 * keep no state of their own. DrawSeed and SceneSetup prepare a battle before it is built,
 * BindGameplayUI connects an interface once the context exists, and FrameFailed ends a running
 * battle after an exception. The set-up's callbacks lead back into the coordinator that asked for
 * it.
 */
#include "coordinators/game/local_battles.h"

#include <limits>

namespace Quarrystone::Drovn::Game::LocalBattles {

uint32_t DrawSeed(Platform::Engine& engine) {
    const int32_t seed =
        engine.random().Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // The conversion wraps modulo 2^32, so no bits are lost: -1 becomes 4294967295.
    return static_cast<uint32_t>(seed);
}

BattleSetup SceneSetup(GameCoordinator& coordinator) {
    BattleSetup setup;
    setup.log = coordinator.log();
    setup.unitVisualizerFactory = coordinator.UnitVisualizers();
    setup.projectileVisualizerFactory = coordinator.ProjectileVisualizers();
    setup.spellVisualizerFactory = coordinator.SpellVisualizers();
    setup.createBattlefield = false;
    // Through the virtual operations, so that each coordinator's own run.
    Platform::Ref<GameCoordinator> owner(coordinator);
    // The reference is tested at each call, because the set-up keeps the callback beyond this
    // function's return.
    setup.battleCompleted = [owner] {
        if (owner) owner->OnBattleCompleted();
    };
    setup.showPlayerEmote = [owner](int32_t playerIndex, int32_t emoteIndex) {
        if (owner) owner->OnShowPlayerEmote(playerIndex, emoteIndex);
    };
    return setup;
}

void BindGameplayUI(GameCoordinator& coordinator, GameplayUI& gameplayUI, DrovnCameraControl& camera, ICommandForwarder& forwarder,
                    GameSimulationContext& context, MainMenuUI* mainMenu, const SharedDataDefinitions::Player* player) {
    gameplayUI.InitializeGameUI(&forwarder, &camera, &context);
    camera.RegisterGameplayUI(&gameplayUI);
    // The interface registers itself as the battle's; a stand-in may not.
    coordinator.gameUI = &gameplayUI;
    if (mainMenu == nullptr) return;
    if (VictoryRewardUI* reward = mainMenu->victoryRewardUI.get()) {
        if (player != nullptr) reward->Initialize(*player);
        gameplayUI.victoryRewardUI = mainMenu->victoryRewardUI;
    }
}

void FrameFailed(GameCoordinator& coordinator, const std::exception& error) {
    if (Lockstep::Simulation::ILog* log = coordinator.log()) log->LogError(error.what());
    GameSimulationContext* context = coordinator.gameSimulationContext.get();
    // Only a running battle is ended, so a reason recorded by an earlier end is not replaced.
    if (context != nullptr && context->score.gameRunning)
        context->EndGameSimulation(SharedDataDefinitions::BattleCompletedReason::BadState);
}

GameplayUI* AsGameplayUI(IGameUI* gameUI) { return dynamic_cast<GameplayUI*>(gameUI); }

}  // namespace Quarrystone::Drovn::Game::LocalBattles
