#pragma once
// Writes the turns that carried actions into a battle's log. The log keeps every such turn for
// the replay and the server, so it grows with the battle's plays; the room for a battle's usual
// count is made when the battle is set up, so that a play in mid-battle is recorded without
// taking memory from the heap. A battle with more turns or actions than prepared grows its log
// as a plain list would: nothing is lost.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/battle_log.h"

namespace Quarrystone::Drovn::Game {

class BattleLogTurns {
public:
    // Turns a battle records (a play or emote of either side every second or so, over a battle
    // with its overtime), and the actions of one turn.
    static constexpr size_t kTurnsPrepared = 320;
    static constexpr size_t kActionsPrepared = 2;

    // Room in `log` (whose list of turns must exist) for kTurnsPrepared more turns.
    void Prepare(SharedDataDefinitions::BattleLog& log);
    // Appends the turn's actions, in their order, to the log's list of turns.
    void Append(SharedDataDefinitions::BattleLog& log, int32_t turn,
                const std::vector<SharedDataDefinitions::GameAction>& actions);

private:
    std::vector<std::vector<SharedDataDefinitions::GameAction>> spare_;
};

}  // namespace Quarrystone::Drovn::Game
