#include "battle/simulation/card_stat.h"

#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

void CardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    playerIndex = player;
    cardLevel = level;
    manaCost = rule.ManaCost;
    bounds = rule.Bounds;
}

}  // namespace Quarrystone::Drovn::Game
