/*
 * Creates the interface objects on first request, as children of the factory's object, and reuses
 * them while they live. The battle and tutorial interfaces are returned directly, while the main
 * menu is set up by a routine that waits for the menu's own.
 */
#include "app/ui_factory.h"

#include "app/player_model_coordinator.h"

namespace Quarrystone::Drovn::Game {

// A Ref is also empty after its object was destroyed, so a lost interface is built again.
Platform::GameObject& UIFactory::Instance(Platform::Ref<Platform::GameObject>& field, const Platform::Prefab& prefab) {
    if (!field) field = engine().Instantiate(prefab, &transform(), false);
    return *field;
}

GameplayUI* UIFactory::FactoryGameUI() { return Instance(instantiatedGameplayUI, gameplayUI).Find<GameplayUI>(); }

TutorialUI* UIFactory::FactoryTutorialUI(PlayerModelCoordinator* coordinator) {
    TutorialUI* tutorial = Instance(instantiatedTutorialUI, tutorialUI).Find<TutorialUI>();
    if (tutorial && coordinator) tutorial->RegisterPlayerModelCoordinator(coordinator);
    return tutorial;
}

// The flag separates "no coordinator given" from "given but destroyed before the routine ran"; the
// Ref is empty in both cases.
Platform::RoutineId UIFactory::FactoryMainMenuUI(PlayerModelCoordinator* coordinator) {
    Platform::Ref<PlayerModelCoordinator> ref;
    if (coordinator) ref = *coordinator;
    return StartRoutine(MainMenuRoutine(ref, coordinator != nullptr));
}

Platform::Routine UIFactory::MainMenuRoutine(Platform::Ref<PlayerModelCoordinator> coordinator, bool withCoordinator) {
    Platform::GameObject& menu = Instance(instantiatedMainMenuUI, mainMenuUI);
    // The root's component that is an IGameUI.
    Platform::Component* root = nullptr;
    IGameUI* gameUI = nullptr;
    // Stops at the first match, leaving root and gameUI on the same component.
    for (size_t i = 0; i < menu.ComponentCount() && !gameUI; ++i) {
        root = &menu.ComponentAt(i);
        gameUI = dynamic_cast<IGameUI*>(root);
    }
    if (!gameUI) {
        engine().log().Error("The main menu template has no IGameUI at its root");
        co_return;
    }
    if (withCoordinator && !coordinator) co_return;   // the coordinator went meanwhile
    const Platform::RoutineId building = root->StartRoutine(gameUI->InitializeMenuUI(coordinator.get(), gameCamera.get()));
    co_await Platform::WaitFor(building);
}

}  // namespace Quarrystone::Drovn::Game
