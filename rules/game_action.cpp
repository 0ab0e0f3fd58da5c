#include "rules/game_action.h"

#include <limits>
#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

GameActionIdCounter::GameActionIdCounter(int32_t playerIndex) : last_(playerIndex) {
    if (playerIndex != 0 && playerIndex != 1) {
        throw ArgumentOutOfRangeException("playerIndex must be 0 or 1, got " + std::to_string(playerIndex));
    }
}

int32_t GameActionIdCounter::Next() {
    if (last_ > std::numeric_limits<int32_t>::max() - 2) {
        throw OverflowException("Game action ids of player " + std::to_string(last_ % 2) + " are used up");
    }
    last_ += 2;
    return last_;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/game_action.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::GameAction)
