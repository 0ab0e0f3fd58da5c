#pragma once
// The descriptions of the options dropdown, the games service popup, the account chooser and the
// end credits, and their slots in the menu's kit.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node OptionsDropdownDescription();
Toolkit::Node GamesServiceDescription();
Toolkit::Node AssociateDeviceDescription();
Toolkit::Node EndCreditsDescription();

ScreenTemplate OptionsDropdownScreenTemplate();
ScreenTemplate GamesServiceScreenTemplate();
ScreenTemplate AssociateDeviceScreenTemplate();
ScreenTemplate EndCreditsScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
