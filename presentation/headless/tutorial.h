/*
 * Replaces the tutorial screen with one that shows nothing and writes its calls to the log as
 * "TutorialUI" lines. Only the two match resets also change state, which later code can read
 * through TutorialUI::shared and completedTutorialActions. OnCreate registers the object as the
 * application's TutorialUI, so callers find it through the interface.
 */
#pragma once
// The headless stand-ins of presentation/tutorial.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include "presentation/tutorial.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

class HeadlessTutorialUI final : public TutorialUI, public StandIn {
public:
    HeadlessTutorialUI() : StandIn("TutorialUI") {}
    using TutorialUI::TriggerTutorialEvent;
    void CheckForTutorialFight() override { Record(engine(), "CheckForTutorialFight"); }
    void Initialize() override { Record(engine(), "Initialize"); }
    void RegisterPlayerModelCoordinator(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "RegisterPlayerModelCoordinator", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void ResetFirstMatchState() override;
    void ResetSecondMatchState() override;
    // Declaring this override would hide the base's other overloads of the name, hence the using
    // declaration above. Both enums are logged as numbers, as in "TriggerTutorialEvent(3, 21)".
    void TriggerTutorialEvent(Tutorial tutorial, TutorialAction action) override {
        Record(engine(), "TriggerTutorialEvent", tutorial, action);
    }
    void DisableTutorial() override { Record(engine(), "DisableTutorial"); }
    void RegisterMainMenuUI(MainMenuUI* menu, PlayerModelCoordinator* coordinator) override {
        Record(engine(), "RegisterMainMenuUI", ObjectText(menu, "MainMenuUI"), ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void SetSkipTutorialActive(bool active) override { Record(engine(), "SetSkipTutorialActive", active); }
    void RegisterGameplayUI(GameplayUI* gameplayUI, GameSimulationContext* context) override {
        // Both pointers may be null and are then logged as null.
        Record(engine(), "RegisterGameplayUI", ObjectText(gameplayUI, "GameplayUI"),
               ObjectText(context, "GameSimulationContext"));
    }

protected:
    void OnCreate() override { RegisterInstance<TutorialUI>(*this); }
};

}  // namespace Quarrystone::Drovn::Game
