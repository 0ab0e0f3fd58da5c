#pragma once
// One message of the battle relay: a message type and the fields that the type's layout
// carries (BattleRelayBinarySerializer). A new record has every field zero, empty or absent;
// fields that a type does not carry stay so when the record is read back.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/base/completion_info.h"
#include "rules/game_action.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class ComboCommand;

struct NetworkMessage {
    enum class MessageType : int32_t {
        KeepAlive = 0,
        Identification = 1,
        StartGame = 2,
        StartBattle = 3,
        RequestConfirmCommand = 4,
        NotifyConfirmCommand = 5,
        EndBattle = 6,
        HashValueCommand = 7,
        PlayerActionCommand = 8,
        PlayerDisconnected = 9,
        PlayerJoined = 10,
        PlayerActionAcknowledged = 11,
        PlayerHashAcknowledged = 12,
        CatchUpQuickly = 13,
        StartGates = 14,
        UnusedDummyEntry1 = 15,  // has no layout
        Emote = 16,
        InvalidMatch = 17,
    };

    // How a battle ended, as the end-of-battle message carries it; the battle context
    // fills it in (GameSimulationContext::GetCompletionInfo) with one entry per player.
    using CompletionInfo = Game::CompletionInfo;

    MessageType messageType = MessageType::KeepAlive;
    // The battle's seed in StartGame; the emote index in Emote.
    uint32_t gameSeed = 0;
    int32_t playerIndex = 0;
    // A lockstep turn; in EndBattle the frame on which the battle ended.
    int32_t lockStepTurnID = 0;
    // The confirmed command of one turn (RequestConfirmCommand).
    std::shared_ptr<ComboCommand> command;
    std::string player0Identification;
    std::string player1Identification;
    std::string playerAddress;
    uint64_t simulationHashValue = 0;
    std::optional<SharedDataDefinitions::GameAction> playerAction;
    std::optional<CompletionInfo> gameCompletionInfo;
};

}  // namespace Quarrystone::Drovn::Game
