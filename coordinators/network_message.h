#pragma once
// One message of the battle relay.

#include "battle/base/completion_info.h"

namespace Quarrystone::Drovn::Game {

struct NetworkMessage {
    // How a battle ended, as the end-of-battle message carries it.
    using CompletionInfo = Game::CompletionInfo;
};

}  // namespace Quarrystone::Drovn::Game
