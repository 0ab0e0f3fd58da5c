/*
 * Compares two battle results field by field with non-fatal expectations, so a single failure
 * report lists every field that differs.
 */
#include "battle/simulation/tests/support/same_battle.h"

#include <gtest/gtest.h>

namespace Quarrystone::Drovn::Game::Testing {

void ExpectSameBattle(const HeadlessBattleResult& a, const HeadlessBattleResult& b) {
    // Two runs can drift apart and still reach equal totals; the per-turn hashes show that too.
    EXPECT_EQ(a.turnHashes, b.turnHashes);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.badStateMessage, b.badStateMessage);
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.turns, b.turns);
    EXPECT_EQ(a.destructionPoints, b.destructionPoints);
    EXPECT_EQ(a.unitsCreated, b.unitsCreated);
    EXPECT_EQ(a.unitsDied, b.unitsDied);
    EXPECT_EQ(a.peakLiveUnits, b.peakLiveUnits);
    EXPECT_EQ(a.actionsSent, b.actionsSent);
    EXPECT_EQ(a.cardsSent, b.cardsSent);
    EXPECT_EQ(a.buildingsLost, b.buildingsLost);
}

}  // namespace Quarrystone::Drovn::Game::Testing
