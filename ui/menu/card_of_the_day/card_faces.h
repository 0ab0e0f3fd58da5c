#pragma once
// Fills a card tile of the card-of-the-day screens: the card's art (with the card-of-the-day
// border where it is that card), its rarity colour on the border, its name and its level line.

#include <cstdint>

#include "platform/engine/engine.h"
#include "ui/menu/card_of_the_day/card_of_the_day_ui.h"

namespace Quarrystone::Drovn::Game {

// `boost` levels are added to the player's level of the card (0 for a card not owned).
void ShowCardFace(Platform::Engine& engine, const CardFace& face, int32_t cardId, int32_t boost, bool isCardOfTheDay);

}  // namespace Quarrystone::Drovn::Game
