#pragma once
// Plays each player's rune, at most once per battle.

#include <array>
#include <cstdint>

namespace Quarrystone::Drovn::Game {

class RuneFactory {
public:
    RuneFactory() = default;
    RuneFactory(const RuneFactory&) = delete;
    RuneFactory& operator=(const RuneFactory&) = delete;

    // Plays playerIndex's rune; called only by the game action executor, at the end of the
    // action's target frame. Until runes have their rules this changes nothing.
    void PlayRune(int32_t playerIndex) { static_cast<void>(playerIndex); }

    // Index = player: the rune has been played.
    std::array<bool, 2> runePlayed{false, false};
};

}  // namespace Quarrystone::Drovn::Game
