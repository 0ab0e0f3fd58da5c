#pragma once
// Plays cards: checks the hand and the mana, spends it and hands the card to its
// implementation.
// One per battle, created and owned by the battle context.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class CardFactory {
public:
    CardFactory() = default;
    CardFactory(const CardFactory&) = delete;
    CardFactory& operator=(const CardFactory&) = delete;

    // Plays cardId for playerIndex at position; called only by the game action executor,
    // at the end of the action's target frame, for an action that passed its checks.
    // Until cards have their rules this changes nothing.
    void PlayCard(int32_t cardId, int32_t playerIndex, Lockstep::Math::Vector2Fixed position) {
        static_cast<void>(cardId);
        static_cast<void>(playerIndex);
        static_cast<void>(position);
    }
};

}  // namespace Quarrystone::Drovn::Game
