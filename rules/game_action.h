#pragma once
// One player input to a battle: a card, rune or emote played, a surrender, or (from the relay)
// the boosted card of the match. Actions travel in lockstep commands, over the relay and in
// battle logs, always as this seven-key JSON object, and run at the end of the simulation frame
// that they name.

#include <cstdint>

#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct GameAction {
    // Index of the acting player, 0 or 1.
    int32_t playerId = 0;
    // Target position of a spell card in milli-units (a Vector2Fixed); 0, 0 for anything else.
    int64_t actionPositionX = 0;
    int64_t actionPositionY = 0;
    // The simulation frame at whose end the action runs.
    int32_t targetSimulationFrame = 0;
    // Per-player serial number (GameActionIdCounter); 0 when the builder keeps no counter.
    // Pending mana is filed under (playerId, actionId).
    int32_t actionId = 0;
    ActionType actionType = ActionType::PlayCard;
    // The operand: the card id for PlayCard and SetBoostedCard, the emote index for PlayEmote,
    // 0 otherwise.
    int32_t actionNumber = 0;

    friend bool operator==(const GameAction&, const GameAction&) = default;

    static constexpr auto JsonSchema = Json::Record("GameAction",
        Json::Field("playerId", &GameAction::playerId),
        Json::Field("actionPositionX", &GameAction::actionPositionX),
        Json::Field("actionPositionY", &GameAction::actionPositionY),
        Json::Field("targetSimulationFrame", &GameAction::targetSimulationFrame),
        Json::Field("actionId", &GameAction::actionId),
        Json::Field("actionType", &GameAction::actionType),
        Json::Field("actionNumber", &GameAction::actionNumber));
};

// The action ids of one player. The counter starts at the player's index and steps by 2 before
// each use, so player 0 numbers its actions 2, 4, 6, ... and player 1 numbers them 3, 5, 7, ...:
// the two players' ids never collide, which the pending-mana bookkeeping relies on.
class GameActionIdCounter {
public:
    // Throws ArgumentOutOfRangeException unless playerIndex is 0 or 1.
    explicit GameActionIdCounter(int32_t playerIndex);

    // The id for the next action. Throws OverflowException once the ids would leave the 32-bit
    // range (after about a billion actions), rather than handing out an id already used.
    int32_t Next();
    // The id handed out last; the player's index before the first call.
    int32_t Last() const noexcept { return last_; }

private:
    int32_t last_;
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/game_action.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::GameAction)
