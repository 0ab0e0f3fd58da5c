#pragma once
// The colour of a price on the shop's screens: the shop page's affordable or unaffordable colour,
// or the shop's default colours while no shop page stands.

#include "platform/engine/engine.h"
#include "platform/ui/ui_types.h"
#include "presentation/shop.h"

namespace Quarrystone::Drovn::Game {

inline Platform::Color ShopPriceColour(Platform::Engine& engine, bool canAfford) {
    if (const ShopUI* shop = ShopUI::instance(engine)) return canAfford ? shop->canAffordColor : shop->cantAffordColor;
    const Platform::Color kCanAfford{1, 1, 1, 1}, kCantAfford{1, 0.3f, 0.25f, 1};
    return canAfford ? kCanAfford : kCantAfford;
}

}  // namespace Quarrystone::Drovn::Game
