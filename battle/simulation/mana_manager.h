#pragma once
// Each player's mana in milli-mana (1000 = one mana), capped at
// GameConstants::maximumMilliMana.

#include <array>
#include <cstdint>

namespace Quarrystone::Drovn::Game {

class ManaManager {
public:
    ManaManager() = default;
    ManaManager(const ManaManager&) = delete;
    ManaManager& operator=(const ManaManager&) = delete;

    // Adds manaAmount whole mana, capped at the maximum. False, changing nothing, for a
    // player index other than 0 and 1.
    bool AddMana(int32_t playerIndex, int32_t manaAmount);

    // Index = player, 0..10000.
    std::array<int64_t, 2> currentPlayerMilliMana{0, 0};
};

}  // namespace Quarrystone::Drovn::Game
