#include "battle/simulation/mana_manager.h"

#include <algorithm>

#include "battle/simulation/game_constants.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

bool ManaManager::AddMana(int32_t playerIndex, int32_t manaAmount) {
    if (playerIndex != 0 && playerIndex != 1) return false;
    int64_t& mana = currentPlayerMilliMana[static_cast<std::size_t>(playerIndex)];
    // The amount is scaled in 32 bits, as the record's whole-mana values are.
    const int64_t milliMana = Lockstep::Math::WrapMul32(manaAmount, 1000);
    mana = std::min(GameConstants::maximumMilliMana, Lockstep::Math::WrapAdd(mana, milliMana));
    return true;
}

}  // namespace Quarrystone::Drovn::Game
