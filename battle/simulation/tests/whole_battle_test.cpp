// Whole battles on the bundled rules, judged by what happens in them rather than by their
// hashes: troops march on the enemy, buildings fall, battles end by a rule, and the same
// inputs give the same battle.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/tests/support/same_battle.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;

// Troops that see no enemy stand where they entered play, so marching on the enemy needs a
// search that reaches the enemy's buildings from the castle: a lone pair of troops walks the
// whole field to the nearest enemy tower and wears it down.
TEST(WholeBattle, ALoneCastleTroopMarchesOnTheNearestEnemyTowerAndAttacksIt) {
    BuiltBattle battle;
    battle.context.StartGame();
    std::vector<Unit*> troops;
    battle.context.services.unitFactory->OnUnitSpawned.Subscribe([&](Unit& unit) { troops.push_back(&unit); });
    Z83CardImplementation().PlayCard(battle.context, 0, 70, {});
    ASSERT_EQ(troops.size(), 2u);
    Unit& tower = *battle.context.battlefield.foreTowerUnits[1];
    const int64_t towerLife = tower.unitLife->currentLife();

    battle.RunTurns(25);  // 10 s: the troops are on their way
    for (const Unit* troop : troops) EXPECT_GT(troop->Position.Y, -55000) << troop->GetUnitNumber();
    battle.RunTurns(125);  // 60 s in all
    EXPECT_LT(tower.unitLife->currentLife(), towerLife);
    EXPECT_FALSE(battle.context.simulationManager->badStateDetected());
}

TEST(WholeBattle, ScriptedBattlesEndByARuleWithUnitsDeadAndTowersDown) {
    int32_t buildingsLost = 0;
    for (uint32_t seed : {1u, 2u, 4u}) {
        HeadlessBattle battle({.seed = seed});
        const HeadlessBattleResult& r = battle.Run();
        SCOPED_TRACE(seed);
        EXPECT_TRUE(r.completed);
        EXPECT_THAT(r.end, ::testing::AnyOf(BattleEnd::DestructionPoints, BattleEnd::TimeLimit, BattleEnd::Overtime))
            << r.badStateMessage;
        EXPECT_EQ(r.turnHashes.size(), static_cast<std::size_t>(r.turns));
        EXPECT_GE(r.frames, 3600);
        EXPECT_GT(r.actionsSent[0], 10);
        EXPECT_GT(r.actionsSent[1], 10);
        EXPECT_GT(r.unitsDied, 20);
        EXPECT_GT(r.peakLiveUnits, 20);
        // Every action named a frame still to come when it reached the executor.
        EXPECT_THAT(battle.built().log.warnings, ::testing::IsEmpty());
        EXPECT_THAT(battle.built().log.errors, ::testing::IsEmpty());
        // Each fallen tower is a point for the other side; a fallen castle makes it three.
        const bool castleLost = std::any_of(r.buildingsLost.begin(), r.buildingsLost.end(),
                                            [](const BuildingLoss& loss) { return loss.castle; });
        if (!castleLost) {
            EXPECT_EQ(static_cast<int32_t>(r.buildingsLost.size()), r.destructionPoints[0] + r.destructionPoints[1]);
        }
        buildingsLost += static_cast<int32_t>(r.buildingsLost.size());
        // The winner is the side with more points; a tie is a draw.
        const auto expected = r.destructionPoints[0] > r.destructionPoints[1]   ? SharedDataDefinitions::WinningPlayer::Player0
                              : r.destructionPoints[1] > r.destructionPoints[0] ? SharedDataDefinitions::WinningPlayer::Player1
                                                                                : SharedDataDefinitions::WinningPlayer::Draw;
        EXPECT_EQ(r.winner, expected);
    }
    EXPECT_GE(buildingsLost, 1);
}

TEST(WholeBattle, TroopsFacingNoDefenceTakeTheTowersAndTheCastleAndEndTheBattleAtThreePoints) {
    // Red's hand slots hold troops too.
    HeadlessBattle battle({.seed = 1,
                           .players = {HeadlessPlayer::Scripted, HeadlessPlayer::Idle},
                           .editProfiles = [](auto& profiles) {
                               profiles[0].ActiveDeck->SpellCards.emplace();
                               for (int32_t id : {74, 79, 73, 80, 81, 84, 86, 111})
                                   profiles[0].ActiveDeck->SpellCards->push_back({.CardId = id, .Level = 6});
                           }});
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_EQ(r.end, BattleEnd::DestructionPoints) << r.badStateMessage;
    EXPECT_TRUE(r.completed);
    EXPECT_LT(r.frames, 3600);
    EXPECT_EQ(r.destructionPoints, (std::array<int32_t, 2>{3, 0}));
    EXPECT_EQ(r.winner, SharedDataDefinitions::WinningPlayer::Player0);
    EXPECT_EQ(r.actionsSent[1], 0);
    // Both blue towers, then the castle, in whose frame the battle ends.
    ASSERT_EQ(r.buildingsLost.size(), 3u);
    EXPECT_EQ(r.buildingsLost[0].player, 1);
    EXPECT_FALSE(r.buildingsLost[0].castle);
    EXPECT_EQ(r.buildingsLost[1].player, 1);
    EXPECT_FALSE(r.buildingsLost[1].castle);
    EXPECT_EQ(r.buildingsLost[2], (BuildingLoss{1, true, r.frames}));
    EXPECT_EQ(battle.context().score.towerCounts[1], 0);
    EXPECT_FALSE(battle.context().battlefield.castleUnits[1]->Alive);
}

TEST(WholeBattle, TheSameSeedGivesTheSameBattleAndAnotherSeedAnother) {
    HeadlessBattle first({.seed = 9, .maxTurns = 200});
    HeadlessBattle again({.seed = 9, .maxTurns = 200});
    HeadlessBattle other({.seed = 10, .maxTurns = 200});
    const HeadlessBattleResult& a = first.Run();
    const HeadlessBattleResult& b = again.Run();
    const HeadlessBattleResult& c = other.Run();
    ASSERT_EQ(a.turnHashes.size(), 200u);
    ExpectSameBattle(a, b);
    EXPECT_NE(a.turnHashes, c.turnHashes);
}

TEST(WholeBattle, ABattleStillRunningAtTheTurnCapStopsThereUnended) {
    HeadlessBattle battle({.seed = 3, .maxTurns = 30});
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_EQ(r.end, BattleEnd::NotEnded);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.turns, 30);
    EXPECT_EQ(r.frames, 240);
    EXPECT_FALSE(battle.RunTurn());
}

TEST(WholeBattle, AFailingFrameEndsTheRunInTheBadStateWithItsMessage) {
    // Red's first hand card is one the card rules cannot play; the script plays it when it
    // comes up.
    HeadlessBattle battle(
        {.seed = 1,
         .editRuleset =
             [](SharedDataDefinitions::BattleRuleset& rules) {
                 SharedDataDefinitions::CardRule rule = *rules.GetCardRule(74);
                 rule.CardId = 60;
                 rules.Cards->push_back(rule);
             },
         .editProfiles = [](auto& profiles) { profiles[0].ActiveDeck->SpellCards->at(0).CardId = 60; }});
    const HeadlessBattleResult& r = battle.Run();
    EXPECT_EQ(r.end, BattleEnd::BadState);
    EXPECT_EQ(r.badStateMessage, "Unknown card identifier: 60 cannot play card");
    EXPECT_FALSE(r.completed);
    EXPECT_LT(r.turns, 450);
    EXPECT_THAT(battle.built().log.errors, ::testing::Contains("Bad State: " + r.badStateMessage));
    EXPECT_FALSE(battle.RunTurn());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
