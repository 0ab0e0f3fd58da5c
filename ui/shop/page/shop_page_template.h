#pragma once
// The shop page's description and its slot in the menu's kit:
//
//   ShopUI (ShopScreen, on its own canvas)
//     Background, Title
//     Scroll / Viewport / Content
//       Deals: Title, ResetLabel, ResetTimer, Deal0..Deal5 (ShopCardUI), Lock0..Lock5 / Text
//       CarouselA / Carousel (the first offer carousel), Chests / Chest0..Chest2, Gold / Gold0..Gold2,
//       CarouselB / Carousel (the second), Gems / Gem0..Gem2
//     DealPopup / Panel / Dim, Window / Card (ShopCardUI), Progress, Buy, Info, Close
//     ShopChestPopup (ShopChestPopup) / Panel / Window / Name, Tier, Chest, Info, Buy, Close
//
// A deal tile shows its card through the card view the kit hands in (the collection's card tile);
// without one a card deal shows its name, rarity and amount only.

#include <functional>

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// A card view's description: a node with a CardViewUI (presentation/collection.h) at its root.
using ShopCardViewDescription = std::function<Toolkit::Node()>;

Toolkit::Node ShopPageDescription(const ShopCardViewDescription& cardView = {});
ScreenTemplate ShopPageScreen(const ShopCardViewDescription& cardView = {});

}  // namespace Quarrystone::Drovn::Game
