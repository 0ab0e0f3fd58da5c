#pragma once
// The interface factory: creates the main menu, the battle interface and the tutorial overlay
// from their templates, each at most once, under its own object, and hands out the same
// instance on every later request (the battle interface built at start-up serves every battle).
// It also carries the two per-side battle camera controls of the local two-player battle.

#include <vector>

#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

class UIFactory final : public Platform::Component {
public:
    UIFactory(Platform::Prefab mainMenuUI, Platform::Prefab gameplayUI, Platform::Prefab tutorialUI)
        : mainMenuUI(std::move(mainMenuUI)), gameplayUI(std::move(gameplayUI)), tutorialUI(std::move(tutorialUI)) {}

    // The battle interface.
    GameplayUI* FactoryGameUI();
    // Creates the main menu if needed and runs its InitializeMenuUI routine on it; the returned
    // routine (on this factory) ends when the menu's does. The caller waits for it.
    Platform::RoutineId FactoryMainMenuUI(PlayerModelCoordinator* coordinator);
    // The tutorial overlay, registered with the coordinator when one is given.
    TutorialUI* FactoryTutorialUI(PlayerModelCoordinator* coordinator);

    Platform::Ref<Camera> gameCamera;
    Platform::Prefab mainMenuUI;
    Platform::Prefab gameplayUI;
    Platform::Prefab tutorialUI;
    std::vector<Platform::Ref<DrovnCameraControl>> drovnCameraControl;
    Platform::Ref<Platform::GameObject> instantiatedMainMenuUI;
    Platform::Ref<Platform::GameObject> instantiatedGameplayUI;
    Platform::Ref<Platform::GameObject> instantiatedTutorialUI;

private:
    Platform::GameObject& Instance(Platform::Ref<Platform::GameObject>& field, const Platform::Prefab& prefab);
    Platform::Routine MainMenuRoutine(Platform::Ref<PlayerModelCoordinator> coordinator, bool withCoordinator);
};

}  // namespace Quarrystone::Drovn::Game
