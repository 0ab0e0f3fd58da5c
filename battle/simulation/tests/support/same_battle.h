#pragma once
// The check that two runs of a battle played the same battle, for the replay tests.

#include "battle/simulation/tests/support/headless_battle.h"

namespace Quarrystone::Drovn::Game::Testing {

// Expects the two results to agree on everything a run records: the turn hashes, the end, the
// winner, the frames and turns, the destruction points, the units created, died and alive at
// the peak, the actions and cards each player sent and the buildings lost.
void ExpectSameBattle(const HeadlessBattleResult& a, const HeadlessBattleResult& b);

}  // namespace Quarrystone::Drovn::Game::Testing
