#pragma once
// One message of the battle relay.

#include <array>
#include <cstdint>

#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

struct NetworkMessage {
    // How a battle ended, as the end-of-battle message carries it; the battle context
    // fills it in (GameSimulationContext::GetCompletionInfo).
    struct CompletionInfo {
        SharedDataDefinitions::BattleCompletedReason completedReason =
            SharedDataDefinitions::BattleCompletedReason::GameComplete;
        SharedDataDefinitions::WinningPlayer winner = SharedDataDefinitions::WinningPlayer::Draw;
        std::array<int32_t, 2> playerDestructionPoints{};
        std::array<bool, 2> playerUsedRune{};
    };
};

}  // namespace Quarrystone::Drovn::Game
