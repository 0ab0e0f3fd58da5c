// Two trainer bots play whole battles on the bundled rules, each through its own forwarder,
// player 0 thinking first after every frame: fifty battles, each to its end by a rule and
// never into the bad state; and the same battle and bot seeds give the same battle again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/simulation/tests/support/headless_battle.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

constexpr uint32_t kBattles = 50;

HeadlessBattleOptions BotBattle(uint32_t battle) {
    return {.seed = 1000 + battle,
            .players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants},
            .botSeeds = {7 * battle + 1, 13 * battle + 2}};
}

class BotsPlayAWholeBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BotsPlayAWholeBattle, ToItsEndByARule) {
    HeadlessBattle battle(BotBattle(GetParam()));
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
        << r.badStateMessage;
    EXPECT_TRUE(r.completed);
    EXPECT_THAT(battle.built().log.errors, ::testing::IsEmpty());
    // Both bots took part and their troops fought.
    EXPECT_GT(r.actionsSent[0], 3);
    EXPECT_GT(r.actionsSent[1], 3);
    EXPECT_GT(r.unitsDied, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotsPlayAWholeBattle, ::testing::Range<uint32_t>(0, kBattles));

class BotsReplayTheirBattle : public ::testing::TestWithParam<uint32_t> {};

TEST_P(BotsReplayTheirBattle, WithTheSameSeeds) {
    HeadlessBattle first(BotBattle(GetParam()));
    HeadlessBattle again(BotBattle(GetParam()));
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();
    EXPECT_EQ(a.turnHashes, b.turnHashes);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.destructionPoints, b.destructionPoints);
    EXPECT_EQ(a.actionsSent, b.actionsSent);
    EXPECT_EQ(a.buildingsLost, b.buildingsLost);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotsReplayTheirBattle, ::testing::Values(0u, 33u));

TEST(BotsPlayAWholeBattle, OtherBotSeedsPlayAnotherBattleOnTheSameBattleSeed) {
    HeadlessBattleOptions options = BotBattle(5);
    options.maxTurns = 100;
    HeadlessBattle first(options);
    options.botSeeds = {options.botSeeds[0] + 1, options.botSeeds[1]};
    HeadlessBattle other(options);
    EXPECT_NE(first.Run().turnHashes, other.Run().turnHashes);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
