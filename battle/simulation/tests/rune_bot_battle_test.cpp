// Two trainer bots play whole battles on the bundled rules in which each also activates its
// rune: the battle runs to its end by a rule, never into the bad state, and the same seeds
// give the same battle again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/same_battle.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

struct RunePair {
    std::array<int32_t, 2> runes;
    uint32_t seed;
};

void PrintTo(const RunePair& pair, std::ostream* os) { *os << "runes " << pair.runes[0] << " and " << pair.runes[1]; }

HeadlessBattleOptions RuneBattle(const RunePair& pair) {
    return {.seed = pair.seed,
            .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
            .botSeeds = {pair.seed * 7 + 1, pair.seed * 13 + 2},
            .editProfiles =
                [pair](auto& profiles) {
                    for (std::size_t player = 0; player < 2; ++player) {
                        auto& deck = *profiles[player].ActiveDeck;
                        deck.RuneId = pair.runes[player];
                        deck.RuneLevel = static_cast<int32_t>(player) * 2;
                        // Castle reinforcements need castle troops only: blue's field troops give way.
                        if (pair.runes[player] == 9 && player == 1) {
                            (*deck.TroopCards)[2].CardId = 70;
                            (*deck.TroopCards)[3].CardId = 71;
                        }
                    }
                },
            // Early enough that the runes' timed actions run their course in the battle.
            .runeFrames = {400, 700}};
}

class BotsPlayTheirRunes : public ::testing::TestWithParam<RunePair> {};

TEST_P(BotsPlayTheirRunes, ToTheBattlesEndTheSameOnTwoRuns) {
    HeadlessBattle first(RuneBattle(GetParam()));
    HeadlessBattle again(RuneBattle(GetParam()));
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();

    EXPECT_THAT(a.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << a.badStateMessage;
    EXPECT_TRUE(a.completed);
    EXPECT_THAT(first.built().log.errors, ::testing::IsEmpty());
    EXPECT_THAT(first.context().battleServices.runeFactory->runePlayed, ::testing::ElementsAre(true, true));

    ExpectSameBattle(a, b);
}

INSTANTIATE_TEST_SUITE_P(Runes, BotsPlayTheirRunes,
                         ::testing::Values(RunePair{{1, 2}, 3}, RunePair{{3, 4}, 4}, RunePair{{5, 6}, 5},
                                           RunePair{{7, 8}, 6}, RunePair{{10, 9}, 7}, RunePair{{11, 12}, 8},
                                           RunePair{{13, 14}, 9}, RunePair{{15, 16}, 10}));

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
