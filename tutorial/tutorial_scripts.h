#pragma once
// Stand-ins of the two menu tours' step scripts until their own are written: each saves the state
// it would end in and lowers the click blocker, so that a new player goes on from the tutorial
// battles to the first real battle.

#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

TutorialDriver::StepScript FirstMetagameStandIn();
TutorialDriver::StepScript SecondMetagameStandIn();

}  // namespace Quarrystone::Drovn::Game
