#pragma once
// The chest reward popup's description and its slot in the menu's kit: a full-screen tap area
// over the menu holding the chest (its animator's triggers "DropInChest", "OpenChest",
// "HideChest"), the fan of face-down cards, the reward card with its information block, card
// counter and balance counters, the turning card (trigger "Flip", bool "Complete"), the draft
// choice buttons with their caption, and a close control.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node ChestPopupDescription();
// One draft choice button (DraftChoiceUI).
Toolkit::Node DraftChoiceDescription();
ScreenTemplate ChestPopupScreen();

}  // namespace Quarrystone::Drovn::Game
