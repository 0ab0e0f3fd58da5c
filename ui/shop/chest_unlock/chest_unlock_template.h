#pragma once
// The chest slot view's description (the content of one battle page slot: the battle page places
// it, makes it its button and binds it) and the unlock popup's slot in the menu's kit.

#include <string>

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// One chest slot named `name`, for a square slot of the battle page's size.
Toolkit::Node ChestSlotViewDescription(std::string name);

Toolkit::Node UnlockChestPopupDescription();
ScreenTemplate UnlockChestScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
