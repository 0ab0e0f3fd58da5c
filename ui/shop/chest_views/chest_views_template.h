#pragma once
// The descriptions of the shared chest views: a possible card of a chest (ChestPopupCard) and the
// guaranteed contents panel (ChestInfoPanelUI) with its bubble, for the chest screens to place.

#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node ChestPopupCardDescription(std::string name);
// The panel, hidden at first; its owner names the rect that slides (tweenTarget), if any.
Toolkit::Node ChestInfoPanelDescription(std::string name);

}  // namespace Quarrystone::Drovn::Game
