#pragma once
// Whole battles that play the unit kits: both players field a test deck of the mortar,
// commando, radioman and combat engineer as troops and the medic, mechanic, the radioman's
// three air supports and three bundled troops as hand cards; the medium tank is made an ulmog
// so that mechanics, commandos and artillery barrages have one to work on.
//
//     HeadlessBattle battle(KitDeckBattle(7));

#include <cstdint>

#include "battle/simulation/tests/support/headless_battle.h"

namespace Quarrystone::Drovn::Game::Testing {

// Both players' trainer bots on the kit deck.
HeadlessBattleOptions KitDeckBattle(uint32_t seed);
// The kit deck battle with six radiomen to every radioman card.
HeadlessBattleOptions RadiomenDeckBattle(uint32_t seed);

}  // namespace Quarrystone::Drovn::Game::Testing
