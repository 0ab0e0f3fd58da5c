#pragma once
// The game's rune rules. No rune has effects here: every activation is refused, so the rune
// factory gives its mana back and the rune stays unplayed.

#include <cstdint>
#include <string>

#include "battle/simulation/rune_factory.h"

namespace Quarrystone::Drovn::Game {

class Z83RuneImplementation final : public IGameRuneImplementation {
public:
    void InitializeForRune(GameSimulationContext&, int32_t, int32_t, int32_t) override {}
    bool ActivateRune(GameSimulationContext&, int32_t, int32_t, int32_t) override { return false; }
    std::string GetRuneDescription(int32_t, int32_t) override { return {}; }
    std::string GetRuneUpgradeStat(int32_t, int32_t) override { return {}; }
};

}  // namespace Quarrystone::Drovn::Game
