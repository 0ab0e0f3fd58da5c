/*
 * Carries out the two match resets: each logs its call, then sets the application's shared active
 * tutorial and this component's own count of completed actions.
 */
#include "presentation/headless/tutorial.h"

namespace Quarrystone::Drovn::Game {

void HeadlessTutorialUI::ResetFirstMatchState() {
    Record(engine(), "ResetFirstMatchState");
    shared(engine()).activeTutorial = Tutorial::TutorialFirstMatch;
    completedTutorialActions = 0;
}

void HeadlessTutorialUI::ResetSecondMatchState() {
    Record(engine(), "ResetSecondMatchState");
    shared(engine()).activeTutorial = Tutorial::TutorialSecondMatch;
    completedTutorialActions = 35;
}

}  // namespace Quarrystone::Drovn::Game
