#pragma once
// The level-up screen's description and its slot in the menu's kit: a full-screen panel (a tap
// on it closes the screen once the show has ended) with the level header, the castle's and the
// towers' stat boxes of two rows each, and the new kingdom's banner, name and bonus.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node LevelUpDescription();
ScreenTemplate LevelUpScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
