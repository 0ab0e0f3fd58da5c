#pragma once
// The clan chest screen's description, a child of the clan hub over its whole rectangle: the body
// (inactive until the screen opens) between the menu's header and footer; its numbers in one table
// beside it.

#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct ClanChestLayout {
    float headerHeight = 170;   // under the menu's header
    float footerHeight = 200;   // over the menu's footer
};

Toolkit::Node ClanChestDescription(const ClanChestLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
