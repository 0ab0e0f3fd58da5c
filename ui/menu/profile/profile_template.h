#pragma once
// The player profile popup's description and its slot in the menu's kit: identity, tier,
// castle and tower strength, results, kingdom, weekly activity, last login and season history
// over the twelve card tiles (four troops, eight spells), the clan's buttons, the deck copy and
// the invite; the choice of the deck to copy into.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node PlayerProfileDescription();
ScreenTemplate PlayerProfileScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
