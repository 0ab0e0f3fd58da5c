#pragma once
// The second tour of the main menu (steps 42 to 66), after the second tutorial battle has been
// won; it ends the tutorial as a whole. The second tutorial chest is awarded and its unlocking
// started; the player gets free gems (a tap on the shop's first gem tile, marked free, or at once
// when the store is gem-free) and opens the chest with them, taps through its reveal, buys a daily
// deal, swaps the bought card into the deck, chooses a name, and starts the first battle against a
// real opponent. At the end the tutorial is "None" with step 200 on the server and the two SDKs
// hear of the completion.
//
// Each step frames its target (the faux button fills the cut-out, so a tap on the framed control is
// the only tap that reaches the driver), shows a pointer when the player is slow, and on the press
// calls the screen's own operation, as the control would. The progress is saved at 43, 50, 59, 64
// and at the end; a restart resumes at the saved step, whose handler runs on the initialization
// trigger.

#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

TutorialDriver::StepScript SecondMetagameScript();

}  // namespace Quarrystone::Drovn::Game
