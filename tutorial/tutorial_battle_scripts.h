#pragma once
// The step scripts of the two tutorial battles. The first (steps 0 to 9) opens with a 21 s tour
// of what to defend and what to destroy, then has the player scroll home, deploy two troops of
// slot 0 and two of slot 1 one at a time, watch the camera go to the front and cast spell 82; the
// second (steps 35 to 41) shows the battle's timer, has the player deploy two troops of slot 0,
// tours the capture points and has the player cast spell 83. While the player is asked to tap,
// the battle is paused (time scale 0) and only the pointed control is interactable; the tutorial
// bot answers each deployment with one spawn of its own and plays by itself only once the spell
// has been cast. Both end in free play with the contextual tips until the battle ends.

#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

TutorialDriver::StepScript FirstMatchScript();
TutorialDriver::StepScript SecondMatchScript();

}  // namespace Quarrystone::Drovn::Game
