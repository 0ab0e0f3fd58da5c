#pragma once
// The clan page's description and its slot in the client's kit.

#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

ScreenTemplate ClanPageScreen();

}  // namespace Quarrystone::Drovn::Game
