#pragma once
// Deals both players' troop slots, hands and spell decks, and refills a hand when a
// card is played.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class DeckDealer {
public:
    DeckDealer() = default;
    DeckDealer(const DeckDealer&) = delete;
    DeckDealer& operator=(const DeckDealer&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
