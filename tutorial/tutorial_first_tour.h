#pragma once
// The first tour of the main menu (steps 10 to 34, after the first tutorial battle is won): the
// first tutorial chest is awarded, unlocked, opened and revealed tap by tap; a new spell is put
// into the deck for the empty slot; one spell and one troop are upgraded with gold; and the battle
// page's button starts the second tutorial battle. Each step frames its target, points at it when
// the player hesitates, and on the faux press calls the screen's own operation as its button
// would; the screens and the server's replies report back with tutorial events.
//
// Saved on the server at its resume points only: 11 after the chest award, 24 after the swap, 29
// after the first upgrade, and the second battle's start (35) after the second upgrade. A restart
// resumes there on the initialization trigger.

#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

// The step script of "TutorialFirstMetagame".
TutorialDriver::StepScript FirstMetagameScript();

}  // namespace Quarrystone::Drovn::Game
