#pragma once
// The header bar's description and its slot in the menu's kit: the five counters with their
// fly-in targets, the two slide-in bars, the inactive templates of the flying icons, the floating
// number and the notice, and the notice area that a notice can be dragged up in.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node HeaderDescription();
ScreenTemplate HeaderScreen();

}  // namespace Quarrystone::Drovn::Game
