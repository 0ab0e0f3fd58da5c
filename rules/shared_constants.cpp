/*
 * Converts between Rarity and RarityPriority, two numberings of the same five rarities that agree
 * only for Common and Uncommon. The two switches mirror each other, so a new rarity needs a case
 * in both.
 */
#include "rules/shared_constants.h"

#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

Rarity SharedConstants::ToRarity(RarityPriority priority) {
    switch (priority) {
        case RarityPriority::Common: return Rarity::Common;
        case RarityPriority::Uncommon: return Rarity::Uncommon;
        case RarityPriority::Ulmog: return Rarity::Ulmog;
        case RarityPriority::Rare: return Rarity::Rare;
        case RarityPriority::Heroic: return Rarity::Heroic;
        default: break;
    }
    // MAX ends here, and so does a number that names no member, such as 7 passed through the
    // int32_t overload.
    throw NotImplementedException("ToRarity: no rarity has the priority " +
                                  std::to_string(static_cast<int32_t>(priority)));
}

// Ulmog goes from 4 to 2; a plain cast would make it Heroic.
RarityPriority SharedConstants::ToRarityPriority(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common: return RarityPriority::Common;
        case Rarity::Uncommon: return RarityPriority::Uncommon;
        case Rarity::Rare: return RarityPriority::Rare;
        case Rarity::Heroic: return RarityPriority::Heroic;
        case Rarity::Ulmog: return RarityPriority::Ulmog;
        default: break;
    }
    throw NotImplementedException("ToRarityPriority: no priority for the rarity " +
                                  std::to_string(static_cast<int32_t>(rarity)));
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
