#pragma once
// The champion chest popup's description and its slot in the menu's kit.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node ChampionChestDescription();
ScreenTemplate ChampionChestScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
