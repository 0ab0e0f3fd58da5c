// A battle built from a ruleset, two profiles and a seed computes the same turn hashes every
// time; its hash carries the dealt decks from the first frame on and the generator's position
// in every frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::BuiltBattle;
using Testing::BuiltBattleOptions;
using ::testing::Ne;

constexpr int kTurns = 6;

std::vector<uint64_t> RunBattle(BuiltBattleOptions options) {
    BuiltBattle battle(std::move(options));
    battle.context.StartGame();
    battle.RunTurns(kTurns);
    EXPECT_FALSE(battle.context.simulationManager->badStateDetected()) << (battle.log.errors.empty() ? std::string() : battle.log.errors.front());
    return battle.TurnHashes();
}

TEST(BattleSetupHashTest, TheSameBattleGivesTheSameTurnHashes) {
    const auto first = RunBattle({.seed = 4242});
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kTurns));
    EXPECT_EQ(RunBattle({.seed = 4242}), first);
    EXPECT_NE(RunBattle({.seed = 4243}), first);
}

TEST(BattleSetupHashTest, TheFirstFrameHashCarriesTheDealtDecks) {
    // The same cards in another order deal another hand from the same draws: only the
    // deck fold differs.
    auto reordered = [](auto& profiles) {
        auto& spells = *profiles[0].ActiveDeck->SpellCards;
        std::reverse(spells.begin(), spells.end());
    };
    BuiltBattle plain({.seed = 7});
    BuiltBattle other({.seed = 7, .editProfiles = reordered});
    ASSERT_NE(plain.context.battleServices.deckDealer->playerHands[0],
              other.context.battleServices.deckDealer->playerHands[0]);
    EXPECT_EQ(plain.context.services.randomSystem->peek_state(), other.context.services.randomSystem->peek_state());
    plain.context.lockstepSimulation->SimulateOneFrame();
    other.context.lockstepSimulation->SimulateOneFrame();
    EXPECT_NE(plain.context.lockstepSimulation->frameHashValue(), other.context.lockstepSimulation->frameHashValue());
}

TEST(BattleSetupHashTest, OneExtraDrawOnOneDeviceChangesItsNextTurnHash) {
    BuiltBattle device({.seed = 11});
    BuiltBattle drifting({.seed = 11});
    for (BuiltBattle* battle : {&device, &drifting}) {
        battle->context.StartGame();
        battle->RunTurns(2);
    }
    ASSERT_EQ(device.TurnHashes(), drifting.TurnHashes());
    drifting.context.services.randomSystem->genrand_int32();
    device.RunTurns(1);
    drifting.RunTurns(1);
    ASSERT_EQ(device.TurnHashes().size(), 3u);
    EXPECT_NE(device.TurnHashes()[2], drifting.TurnHashes()[2]);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
