#pragma once
// How a battle ended: the reason, the winner, each player's destruction points and whether
// each player used a rune. The battle context fills it in at the end; the end-of-battle relay
// message and the replay checker carry it.

#include <array>
#include <cstdint>

#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

struct CompletionInfo {
    SharedDataDefinitions::BattleCompletedReason completedReason =
        SharedDataDefinitions::BattleCompletedReason::GameComplete;
    SharedDataDefinitions::WinningPlayer winner = SharedDataDefinitions::WinningPlayer::Draw;
    std::array<int32_t, 2> playerDestructionPoints{};
    std::array<bool, 2> playerUsedRune{};
};

}  // namespace Quarrystone::Drovn::Game
