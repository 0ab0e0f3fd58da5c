#pragma once
// What the coordinators of battles run on this device share: the seed drawn from the engine's
// general random generator, the battle's set-up from the scene's objects, the per-frame update
// that keeps a failing frame inside the battle, and binding the player's battle interface.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "battle/simulation/battle_setup.h"
#include "coordinators/game/game_coordinator.h"

namespace Quarrystone::Drovn::Game {

class ICommandForwarder;

namespace LocalBattles {

// A signed 32-bit integer, uniform over the whole signed range except its largest value, from
// the engine's general random generator, as its unsigned bit pattern.
uint32_t DrawSeed(Platform::Engine& engine);

// A set-up with the coordinator's log and visualizer factories, no battlefield (the coordinator
// builds it when the battlefield scenes have loaded) and the coordinator's battle-completed and
// show-emote operations as the battle's callbacks.
BattleSetup SceneSetup(GameCoordinator& coordinator);

// Binds a battle interface to the battle for a camera control: InitializeGameUI with the
// forwarder, the control's camera and the context, RegisterGameplayUI on the control, and the
// main menu's victory reward display initialized with the player's record and handed over.
void BindGameplayUI(GameCoordinator& coordinator, GameplayUI& gameplayUI, DrovnCameraControl& camera, ICommandForwarder& forwarder,
                    GameSimulationContext& context, MainMenuUI* mainMenu,
                    const SharedDataDefinitions::Player* player);

// A rendered frame's simulation failed (the manager has latched its bad state): the battle ends
// with BadState when it still runs, as the per-frame update would have ended it.
void FrameFailed(GameCoordinator& coordinator, const std::exception& error);

// The gameplay interface the coordinator's gameUI is, or null.
GameplayUI* AsGameplayUI(IGameUI* gameUI);

}  // namespace LocalBattles
}  // namespace Quarrystone::Drovn::Game
