#pragma once
// Plays cards: checks the hand and the mana, spends it and hands the card to its
// implementation.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class CardFactory {
public:
    CardFactory() = default;
    CardFactory(const CardFactory&) = delete;
    CardFactory& operator=(const CardFactory&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
