#pragma once
// Stand-ins of the four step scripts until the tutorial's own are written: each hands the player
// the part it stands for at once, so that a new player goes from the first tutorial battle to the
// first real battle: the first battle is played free (the hand dealt, the buttons live) and ends
// as a tutorial battle does; each menu tour saves the state it would end in and lowers the click
// blocker.

#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

TutorialDriver::StepScript FirstMatchStandIn();
TutorialDriver::StepScript SecondMatchStandIn();
TutorialDriver::StepScript FirstMetagameStandIn();
TutorialDriver::StepScript SecondMetagameStandIn();

}  // namespace Quarrystone::Drovn::Game
