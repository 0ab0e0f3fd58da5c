#pragma once
// How a battle ended: the reason, the winner, each player's destruction points and whether
// each player used a rune. The battle context fills it in at the end; the end-of-battle relay
// message and the replay checker carry it.

#include <cstdint>
#include <vector>

#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

struct CompletionInfo {
    SharedDataDefinitions::BattleCompletedReason completedReason =
        SharedDataDefinitions::BattleCompletedReason::GameComplete;
    SharedDataDefinitions::WinningPlayer winner = SharedDataDefinitions::WinningPlayer::Draw;
    // One entry per player; the relay's end-of-battle message carries any count.
    std::vector<int32_t> playerDestructionPoints{0, 0};
    std::vector<bool> playerUsedRune{false, false};

    friend bool operator==(const CompletionInfo&, const CompletionInfo&) = default;
};

}  // namespace Quarrystone::Drovn::Game
