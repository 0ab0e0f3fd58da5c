#pragma once
// The battle clock: the end-game speed-up, the play-zone movement and the end of the
// battle at its time limit or after overtime.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class GameTimeFrameHandler {
public:
    GameTimeFrameHandler() = default;
    GameTimeFrameHandler(const GameTimeFrameHandler&) = delete;
    GameTimeFrameHandler& operator=(const GameTimeFrameHandler&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
