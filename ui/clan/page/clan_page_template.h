#pragma once
// The clan page's description and its slot in the client's kit.

#include "presentation/main_menu.h"
#include "ui/clan/donations/donations_template.h"

namespace Quarrystone::Drovn::Game {

// cardView: the card request picker's card tiles (none: a plain view of the card's name).
ScreenTemplate ClanPageScreen(const DonationCardViewDescription& cardView = {});

}  // namespace Quarrystone::Drovn::Game
