#pragma once
// Holds the players' game actions until the simulation frame that each names, and runs
// them at the end of that frame. One per battle, created and owned by the battle context.

#include <vector>

#include "rules/game_action.h"

namespace Quarrystone::Drovn::Game {

class GameActionExecutor {
public:
    GameActionExecutor() = default;
    GameActionExecutor(const GameActionExecutor&) = delete;
    GameActionExecutor& operator=(const GameActionExecutor&) = delete;

    // Appends the action to the pending list.
    void AddGameAction(const SharedDataDefinitions::GameAction& action) { gameActionList.push_back(action); }

    // Pending actions in the order they were added.
    std::vector<SharedDataDefinitions::GameAction> gameActionList;
};

}  // namespace Quarrystone::Drovn::Game
