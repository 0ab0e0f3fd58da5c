/*
 * Supplies relay tests with their input and with their check. OneOfEachType fills a record in
 * full, takes its actions from SampleAction, and then blanks the fields that the record's type
 * does not carry; SameMessage tells whether two such records still hold the same contents. The two
 * functions go together: a field added to the message needs a sample value and a blanking rule in
 * the first and a comparison in the second.
 */
#pragma once
// Relay messages for tests: one filled-in record of every type that has a layout (type order,
// 15 left out), and a field-by-field comparison of two records.

#include <memory>
#include <vector>

#include "battle/coordinators/network_message.h"
#include "battle/simulation/turn_commands.h"

namespace Quarrystone::Drovn::Game::Testing {

// Spreads the seed over the fields so that different seeds give different actions. Seed 3 gives
// player 1, X -1503, frame 103, action id 7 and action number 10.
inline SharedDataDefinitions::GameAction SampleAction(int32_t seed) {
    SharedDataDefinitions::GameAction a;
    a.playerId = seed % 2;
    a.actionPositionX = -1500 - seed;
    // The shift binds tighter than the bar, so seed 3 gives 2^40 + 3. That does not fit in 32
    // bits, so a coordinate narrowed on the way no longer compares equal.
    a.actionPositionY = int64_t{1} << 40 | seed;
    a.targetSimulationFrame = 100 + seed;
    a.actionId = 2 * seed + 1;
    a.actionType = SharedDataDefinitions::ActionType::PlayCard;
    a.actionNumber = 7 + seed;
    return a;
}

inline std::vector<NetworkMessage> OneOfEachType() {
    using Type = NetworkMessage::MessageType;
    std::vector<NetworkMessage> all;
    for (int32_t t = 0; t <= 17; ++t) {
        if (t == 15) continue;
        NetworkMessage m;
        m.messageType = static_cast<Type>(t);
        m.playerIndex = 1;
        m.lockStepTurnID = 40 + t;
        m.gameSeed = 0xDEADBEEFu;
        m.simulationHashValue = 0xCBF29CE484222325ull;
        m.player0Identification = "p0:id";
        m.player1Identification = "secret";
        m.playerAddress = "addr";
        m.playerAction = SampleAction(t);
        auto command = std::make_shared<ComboCommand>();
        command->simulationHashValue = 0x0123456789ABCDEFull;
        command->gameActions = {SampleAction(1), SampleAction(2)};
        m.command = command;
        NetworkMessage::CompletionInfo info;
        info.completedReason = SharedDataDefinitions::BattleCompletedReason::BadState;
        info.winner = SharedDataDefinitions::WinningPlayer::Player1;
        info.playerDestructionPoints = {3, 1};
        info.playerUsedRune = {false, true};
        m.gameCompletionInfo = info;
        // Keep only what the type carries, so that a record read back compares equal.
        const bool texts = t == 1 || t == 2;
        // Type 2 keeps the texts, address, seed, action, player index and turn 42; type 7 keeps
        // the hash value, the player index and turn 47.
        if (!texts) m.player0Identification.clear(), m.player1Identification.clear();
        if (t != 2 && t != 3) m.playerAddress.clear();
        if (t != 2 && t != 16) m.gameSeed = 0;
        if (t != 7) m.simulationHashValue = 0;
        if (t != 2 && t != 8 && t != 11) m.playerAction.reset();
        if (t != 4) m.command.reset();
        if (t != 6) m.gameCompletionInfo.reset();
        if (t == 0 || t == 1 || t == 13 || t == 14 || t == 17) m.playerIndex = 0;
        if (t == 0 || t == 1 || t == 8 || t == 9 || t == 10 || t == 11 || t == 14 || t == 17) m.lockStepTurnID = 0;
        all.push_back(std::move(m));
    }
    return all;
}

inline bool SameMessage(const NetworkMessage& a, const NetworkMessage& b) {
    // Commands are held by pointer and compared by content: two nulls match, a single null does
    // not, and the contents are read only when both are set.
    const bool commands = (a.command == nullptr) == (b.command == nullptr) &&
                          (a.command == nullptr || (a.command->simulationHashValue == b.command->simulationHashValue &&
                                                    a.command->gameActions == b.command->gameActions));
    return a.messageType == b.messageType && a.gameSeed == b.gameSeed && a.playerIndex == b.playerIndex &&
           a.lockStepTurnID == b.lockStepTurnID && commands && a.player0Identification == b.player0Identification &&
           a.player1Identification == b.player1Identification && a.playerAddress == b.playerAddress &&
           a.simulationHashValue == b.simulationHashValue && a.playerAction == b.playerAction &&
           a.gameCompletionInfo == b.gameCompletionInfo;
}

}  // namespace Quarrystone::Drovn::Game::Testing
