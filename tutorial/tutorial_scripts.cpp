#include "tutorial/tutorial_scripts.h"

#include <memory>

#include "server/account_requests.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

// Where each stand-in leaves the counter: at the second battle's first step, or past the tour.
constexpr int32_t StandInSecondMatchStart = 35;
constexpr int32_t StandInFinishedStep = 200;

void StandInSave(TutorialDriver& driver, Tutorial tutorial, int32_t step) {
    if (!WebAPIRequest::Services(driver.engine()).http) return;
    std::make_shared<UpdateTutorialWebRequest>(driver.engine())->Send(tutorial, step);
}

void StandInLowerBlocker(TutorialDriver& driver) {
    if (driver.clickBlock) driver.clickBlock->SetActive(false);
}

}  // namespace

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
