#pragma once
// The replay list's descriptions and its slot in the menu's kit: a battle's item (its two player
// panels with their decks, the battlefield, tier, score, result, victory point change and age, the
// watch and share buttons) and the popup (the own and featured tabs, each a scrolled list with its
// empty notice, the loading sign, and the share popup with its message field).

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node ReplayItemDescription();
Toolkit::Node ReplayBrowserDescription();
ScreenTemplate ReplayScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
