#pragma once
// The currency popups' descriptions and their slots in the menu's kit.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node NotEnoughGemsDescription();
Toolkit::Node PurchaseCoinsForGemsDescription();
Toolkit::Node PurchaseCoinsDescription();
ScreenTemplate NotEnoughGemsScreenTemplate();
ScreenTemplate PurchaseCoinsForGemsScreenTemplate();
ScreenTemplate PurchaseCoinsScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
