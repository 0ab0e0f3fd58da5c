#pragma once
// Plays each player's rune, at most once per battle.

#include <array>

namespace Quarrystone::Drovn::Game {

class RuneFactory {
public:
    RuneFactory() = default;
    RuneFactory(const RuneFactory&) = delete;
    RuneFactory& operator=(const RuneFactory&) = delete;

    // Index = player: the rune has been played.
    std::array<bool, 2> runePlayed{false, false};
};

}  // namespace Quarrystone::Drovn::Game
