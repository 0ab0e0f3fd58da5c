#include "tutorial/tutorial_scripts.h"

#include <memory>

#include "presentation/battle_presentation.h"
#include "server/account_requests.h"
#include "server/web_api_request.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

// Where each stand-in leaves the counter: at the step that waits for the battle's end, or past
// the tour.
constexpr int32_t StandInFirstMatchEnd = 9;
constexpr int32_t StandInSecondMatchStart = 35;
constexpr int32_t StandInSecondMatchEnd = 41;
constexpr int32_t StandInFinishedStep = 200;

void StandInSave(TutorialDriver& driver, Tutorial tutorial, int32_t step) {
    if (!WebAPIRequest::Services(driver.engine()).http) return;
    std::make_shared<UpdateTutorialWebRequest>(driver.engine())->Send(tutorial, step);
}

// The battle display as a battle without a tutorial has it: the hand dealt, the buttons live,
// the bar in place and the camera free.
void StandInFreeTheBattle(TutorialDriver& driver) {
    driver.delayCardUI = false;
    auto* hud = dynamic_cast<GameplayHud*>(driver.RegisteredGameplayUI());
    if (!hud) return;
    for (const Platform::Ref<SpawnUnitButton>& button : hud->spawnButtons)
        if (button) button->SetButtonInteractability(true);
    if (hud->spawnButtonScroll) hud->spawnButtonScroll->SetAnchoredPosition({hud->spawnButtonScroll->anchoredPosition().x, 0.0f});
    for (const Platform::Ref<CardUI>& card : hud->cardDisplays)
        if (card) card->object().SetActive(true);
    hud->UpdateCardUI();
    auto& cameras = DrovnCameraControl::drovnCameras(driver.engine());
    if (hud->playerId >= 0 && hud->playerId < static_cast<int32_t>(cameras.size()))
        if (DrovnCameraControl* camera = cameras[static_cast<size_t>(hud->playerId)].get()) camera->SetScrollingState(true);
}

// A battle's stand-in: the opening frees the battle and waits for its end; the end moves past it.
TutorialDriver::StepScript StandInBattle(int32_t start, int32_t end) {
    return [start, end](TutorialDriver& driver, TutorialAction action, glm::vec2) {
        if (driver.completedTutorialActions == start && action == TutorialAction::None) {
            StandInFreeTheBattle(driver);
            driver.completedTutorialActions = end;
        } else if (driver.completedTutorialActions == end && action == TutorialAction::MatchComplete) {
            driver.DisableLabel();
            driver.StopUnitHighlights();
            driver.completedTutorialActions = end + 1;
        }
    };
}

void StandInLowerBlocker(TutorialDriver& driver) {
    if (driver.clickBlock) driver.clickBlock->SetActive(false);
}

}  // namespace

TutorialDriver::StepScript FirstMatchStandIn() { return StandInBattle(0, StandInFirstMatchEnd); }

TutorialDriver::StepScript SecondMatchStandIn() { return StandInBattle(StandInSecondMatchStart, StandInSecondMatchEnd); }

TutorialDriver::StepScript FirstMetagameStandIn() {
    return [](TutorialDriver& driver, TutorialAction action, glm::vec2) {
        if (action != TutorialAction::None || !driver.initializationTrigger) return;
        driver.initializationTrigger = false;
        // The tour's end: the second battle is next, and the battle page's button starts it.
        StandInSave(driver, Tutorial::TutorialSecondMatch, StandInSecondMatchStart);
        // The driver raises the blocker after this event: it comes down on the next frame.
        driver.InvokeInSecondsRealtime(0.0f, [&driver] { StandInLowerBlocker(driver); });
        TutorialUI::shared(driver.engine()).activeTutorial = Tutorial::TutorialSecondMatch;
        driver.completedTutorialActions = StandInSecondMatchStart;
    };
}

TutorialDriver::StepScript SecondMetagameStandIn() {
    return [](TutorialDriver& driver, TutorialAction action, glm::vec2) {
        if (action != TutorialAction::None || !driver.initializationTrigger) return;
        driver.initializationTrigger = false;
        // The tutorial's end.
        driver.SetSkipTutorialActive(false);
        StandInLowerBlocker(driver);
        TutorialUI::shared(driver.engine()).activeTutorial = Tutorial::None;
        driver.completedTutorialActions = StandInFinishedStep;
        StandInSave(driver, Tutorial::None, StandInFinishedStep);
        driver.ReportTutorialCompletion("play");
    };
}

}  // namespace Quarrystone::Drovn::Game
