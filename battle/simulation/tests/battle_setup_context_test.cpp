// The battle set-up on the bundled data: the services, the constants handed to them, the
// castles, towers, fixed blockers and battlefield objects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/game_tracking_timer.h"
#include "battle/simulation/turn_commands.h"
#include "battle/units/unit_bounds.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/navigation_blocker.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/side_by_side_simulation_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using Testing::BuiltBattle;
using Testing::BuiltBattleOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Leaves the battlefield out, so what is checked here comes from the service set-up alone, without
// castles, towers or blockers.
TEST(BattleSetupTest, EveryServiceIsInPlaceAndTheZonesStartOnTheirLines) {
    BuiltBattle battle({.createBattlefield = false});
    GameSimulationContext& c = battle.context;
    EXPECT_NE(c.battleServices.debugGraph, nullptr);
    // The cast checks the concrete manager behind the interface; a one-player battle gets a
    // different one, as a later test shows.
    EXPECT_NE(dynamic_cast<GameSimulationManager*>(c.simulationManager), nullptr);
    EXPECT_EQ(c.lockstepSimulation->SimulationFramesPerSecond(), 20);
    EXPECT_EQ(c.networkMessenger, &battle.messenger);
    EXPECT_NE(c.spatialPartition, nullptr);
    // The expected numbers are written out as literals, so a changed constant in the set-up fails
    // here and has to be confirmed on purpose.
    EXPECT_EQ(c.services.avoidanceAgentParameters->maxNeighbors, 10);
    EXPECT_EQ(c.services.avoidanceAgentParameters->timeHorizonFixed, 10000);
    EXPECT_EQ(c.services.avoidanceAgentParameters->neighborDistSquaredFixed, 1000);
    EXPECT_EQ(c.services.avoidanceAgentParameters->lowerPriorityContribution, 900);
    EXPECT_EQ(c.services.avoidanceAgentParameters->higherPriorityContribution, 100);
    // Presence is all that matters for these services. A failure reports just the flag and not
    // which entry was null, so check the list in order when it breaks.
    for (const bool present :
         {c.battleServices.manaManager != nullptr, c.services.unitBounds != nullptr, c.services.randomSystem != nullptr,
          c.battleServices.deckDealer != nullptr, c.battleServices.gameActionExecutor != nullptr,
          c.services.unitTracker != nullptr, c.services.unitFactory != nullptr, c.services.projectileFactory != nullptr,
          c.battleServices.cardFactory != nullptr, c.battleServices.runeFactory != nullptr,
          c.services.targetSearchLimiter != nullptr, c.battleServices.gameTimeFrameHandler != nullptr,
          c.battleServices.frameHashAddition != nullptr})
        EXPECT_TRUE(present);
    // A frame lasts 1000 / 20 = 50 ms, so 400 / 50 = 8 frames.
    EXPECT_EQ(c.gameActionFrameOffset, 8);  // 400 ms ahead
    // Previous, current and target lines are equal and the delays are zero, which means no zone is
    // moving when the battle begins.
    EXPECT_THAT(c.playZones.prevPlayZones, ElementsAre(-45000, 45000));
    EXPECT_THAT(c.playZones.currentPlayZones, ElementsAre(-45000, 45000));
    EXPECT_THAT(c.playZones.targetPlayZones, ElementsAre(-45000, 45000));
    EXPECT_THAT(c.playZones.playZoneChangeDelays, ElementsAre(0, 0));
    EXPECT_THAT(c.playZones.playZoneExtensions, ElementsAre(0, 0));
    // Setting up does not start the game; nothing in this test calls StartGame.
    EXPECT_FALSE(c.score.gameRunning);
    // Every deck card has its stats, and the castle, tower, destructible and deck units are
    // loaded before the battle.
    EXPECT_EQ(c.battleServices.cardFactory->playerCardStats[0].size(), 12u);
    EXPECT_EQ(c.battleServices.cardFactory->GetCardManaCost(72, 0), 5);
    // A superset check: order does not matter and further units may be loaded, but none of these
    // may be missing.
    EXPECT_THAT(battle.unitVisualizerFactory.loaded, ::testing::IsSupersetOf({1, 2, 3, 10, 11, 50, 13}));
}

// One row of the table below: the configured lead of commands in milliseconds and the whole frames
// it must become.
struct OffsetCase {
    int32_t futureTarget;
    int64_t frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OffsetCase. Failures then show the target in words instead of raw bytes.
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << "future target " << c.futureTarget; }

class BattleSetupOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(BattleSetupOffsetTest, TheCommandOffsetIsTheFutureTargetInWholeFrames) {
    // The ruleset is edited before the battle is built from it. GetParam is static, which is why
    // the lambda needs no capture.
    BuiltBattle battle({.editRuleset = [](auto& rules) { rules.MatchRuleset->ClientCommandFutureTarget = GetParam().futureTarget; },
                        .createBattlefield = false});
    EXPECT_EQ(battle.context.gameActionFrameOffset, GetParam().frames);
}

// With 50 ms frames the division cuts toward zero: 330 / 50 = 6.6 gives 6, 49 gives 0 and 50 gives
// 1. The negative row tells cutting from rounding down, since -120 / 50 = -2.4 must give -2 and
// not -3.
INSTANTIATE_TEST_SUITE_P(Targets, BattleSetupOffsetTest,
                         ::testing::Values(OffsetCase{330, 6}, OffsetCase{49, 0}, OffsetCase{50, 1},
                                           OffsetCase{-120, -2}));

TEST(BattleSetupTest, OneDeviceBattlesRunOnTheSingleDeviceManagerForOnePlayerOnly) {
    BuiltBattle single({.playerCount = 1, .createBattlefield = false});
    // One player selects the single-device manager, yet the frame rate stays at the 20 of a
    // two-player battle.
    EXPECT_NE(dynamic_cast<SideBySideSimulationManager*>(single.context.simulationManager), nullptr);
    EXPECT_EQ(single.context.lockstepSimulation->SimulationFramesPerSecond(), 20);
    // Written as try and catch because the message is checked too. An exception of another type is
    // not caught here and fails the test by itself.
    try {
        BuiltBattle three({.playerCount = 3, .createBattlefield = false});
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "three players were accepted";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "SideBySideSimulationManager only supports 1 player, but 3 were requested.");
    }
}

TEST(BattleSetupTest, BeforeTheFirstFrameTheHashHoldsTheDealtDecks) {
    BuiltBattle battle({.seed = 99, .createBattlefield = false});
    // Computes the hash by hand: the dealer folds its decks into the starting basis, and nothing
    // else does. Any other part that contributed before the first frame would make the two values
    // differ.
    const uint64_t expected =
        battle.context.battleServices.deckDealer->ContributeToHash(Lockstep::Math::FNVIncrementalHash::initialBasis);
    EXPECT_EQ(battle.context.lockstepSimulation->frameHashValue(), expected);
}

TEST(BattleSetupTest, TheCallbacksAreTheContextsEvents) {
    BuiltBattle battle({.createBattlefield = false});
    // The events are raised straight on the context, without a running game, to test just the
    // wiring from context to callbacks.
    battle.context.ShowPlayerEmote(1, 4);
    battle.context.EndGameSimulation(SharedDataDefinitions::BattleCompletedReason::GameComplete);
    // An exact count, so a callback that is connected twice fails as well as one that is missing.
    EXPECT_EQ(battle.battlesCompleted, 1);
    EXPECT_THAT(battle.emotesShown, ElementsAre(std::pair{1, 4}));
}

TEST(BattleSetupTest, ADeckThatCannotBeDealtFailsTheSetUp) {
    // Takes one card from the second player's deck and leaves the first player's whole, so the
    // set-up has to check both decks. The exception must come out of the constructor.
    EXPECT_THROW(BuiltBattle({.editProfiles = [](auto& profiles) { profiles[1].ActiveDeck->SpellCards->pop_back(); },
                              .createBattlefield = false}),
                 ArgumentException);
}

// Copies a tower's attack offsets into plain vectors that can be compared. The tower must carry a
// MultipleAttackStatModifier, as the reference cast throws std::bad_cast otherwise.
std::vector<Vector2Fixed> Offsets(const Unit& tower) {
    const auto& attack = dynamic_cast<const MultipleAttackStatModifier&>(*tower.unitStatsModifier->attackStat);
    std::vector<Vector2Fixed> offsets;
    for (const auto& offset : attack.attackPositionOffsets) offsets.emplace_back(offset.GetValueX(), offset.GetValueY());
    return offsets;
}

TEST(BattleSetupTest, CastlesAndTowersStandAtTheirPlacesAndTheForeTowersAimFromTheOtherSide) {
    BuiltBattle battle;
    const GameSimulationContext& c = battle.context;
    // The unit pointer is not owned and may be null, which the loop tests before it reads through
    // it.
    struct Expected {
        const Unit* unit;
        int32_t player;
        Vector2Fixed position;
    };
    // Player 1's places are player 0's with both signs flipped, a half turn about the centre: the
    // fore tower at (9000, -20000) faces one at (-9000, 20000).
    for (const Expected& e : {Expected{c.battlefield.castleUnits[0], 0, {0, -70000}},
                              Expected{c.battlefield.backTowerUnits[0], 0, {-9000, -41000}},
                              Expected{c.battlefield.foreTowerUnits[0], 0, {9000, -20000}},
                              Expected{c.battlefield.castleUnits[1], 1, {0, 70000}},
                              Expected{c.battlefield.backTowerUnits[1], 1, {9000, 41000}},
                              Expected{c.battlefield.foreTowerUnits[1], 1, {-9000, 20000}}}) {
        // Stops the test on a null unit, which the next lines would dereference.
        ASSERT_NE(e.unit, nullptr);
        EXPECT_EQ(e.unit->playerIndex(), e.player);
        EXPECT_EQ(e.unit->Position, e.position);
    }
    // The first and last of the six buildings are pinned to 1 and 6, so a changed creation order
    // that moves either of them is noticed.
    EXPECT_EQ(c.battlefield.castleUnits[0]->GetUnitNumber(), 1);
    EXPECT_EQ(c.battlefield.foreTowerUnits[1]->GetUnitNumber(), 6);
    // Counts the back and fore tower of each player; the castle is not included.
    EXPECT_EQ(c.score.towerCounts[0], 2);
    EXPECT_EQ(c.score.towerCounts[1], 2);

    // Within one player's pair, the fore tower's offsets are the back tower's with X negated and Y
    // kept: (1500, 800) would become (-1500, 800).
    for (const auto& [fore, back] : {std::pair{c.battlefield.foreTowerUnits[0], c.battlefield.backTowerUnits[0]},
                                     std::pair{c.battlefield.foreTowerUnits[1], c.battlefield.backTowerUnits[1]}}) {
        const auto foreOffsets = Offsets(*fore);
        const auto backOffsets = Offsets(*back);
        // Equal sizes keep the index below within both lists, and the check for an empty list
        // keeps the loop from passing without comparing anything.
        ASSERT_EQ(foreOffsets.size(), backOffsets.size());
        ASSERT_FALSE(foreOffsets.empty());
        for (std::size_t i = 0; i < foreOffsets.size(); ++i)
            EXPECT_EQ(foreOffsets[i], Vector2Fixed(-backOffsets[i].X, backOffsets[i].Y));
    }
}

TEST(BattleSetupTest, TheFixedBlockersComeFirstThenTheBattlefieldsObjects) {
    BuiltBattle battle;
    const GameSimulationContext& c = battle.context;
    ASSERT_EQ(c.battlefield.navigationBlockers.size(), 10u);  // 8 fixed, then one per blocking destructible
    // Compares position by index, so the fixed blockers must also keep the order of the constants
    // table.
    for (std::size_t i = 0; i < GameConstants::navigationBlockerDetails.size(); ++i) {
        EXPECT_EQ(c.battlefield.navigationBlockers[i]->spPosition(),
                  GameConstants::navigationBlockerDetails[i].position);
        EXPECT_EQ(c.battlefield.navigationBlockers[i]->spRadius(), 3000);
    }
    // Index 8 is the first one after the fixed blockers and lies at the place of the first
    // destructible object checked below.
    EXPECT_EQ(c.battlefield.navigationBlockers[8]->spPosition(), Vector2Fixed(-6000, 0));

    // Two objects and 8 fixed blockers account for the 10 above, so both objects block the way.
    ASSERT_EQ(c.battlefield.destructibleObjects.size(), 2u);
    EXPECT_EQ(c.battlefield.destructibleObjects[0]->Position, Vector2Fixed(-6000, 0));
    EXPECT_EQ(c.battlefield.destructibleObjects[1]->Position, Vector2Fixed(6000, 0));
    EXPECT_TRUE(c.battlefield.capturePoints.empty());
    // Joins the lists of all visualizers in their stored order. ElementsAre is strict about order
    // and length, so there must be exactly two connections, 1 before 2.
    std::vector<int32_t> connections;
    for (const auto& visualizer : battle.unitVisualizerFactory.visualizers)
        connections.insert(connections.end(), visualizer.connections.begin(), visualizer.connections.end());
    EXPECT_THAT(connections, ElementsAre(1, 2));
}

TEST(BattleSetupTest, ABattlefieldWithoutADestructibleListFailsTheSetUp) {
    try {
        // Removes the list altogether, which is different from an empty one. The battlefield
        // option stays at its default here, because this failure concerns the battlefield's own
        // data.
        BuiltBattle battle({.editRuleset = [](auto& rules) { rules.Kingdoms->front().Destructibles.reset(); }});
        ADD_FAILURE() << "the battlefield was accepted";
    } catch (const InvalidOperationException& error) {
        // Matches a part of the message only, so the text around it can change freely.
        EXPECT_THAT(error.what(), HasSubstr("has no destructible list"));
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {
namespace {

// A battle of the bundled data through the set-up entry point, run for a few empty turns.
struct SetUpRun {
    // Declared before battle on purpose: members are destroyed in reverse order, so the messenger
    // outlives the battle that points to it.
    Testing::RecordingNetworkMessenger messenger;
    std::unique_ptr<GameSimulationContext> battle;

    // Everything except trackTiming is the same for each run, so a difference between two runs can
    // come only from the timer.
    explicit SetUpRun(bool trackTiming) {
        BattleSetup setup;
        setup.ruleset = Testing::BundledRuleset();
        const auto profiles = Testing::BundledProfiles();
        setup.playerProfiles = {profiles[0], profiles[1]};
        // The battle keeps this member's address, so a SetUpRun has to stay where it was built.
        setup.networkMessenger = &messenger;
        // A fixed seed makes the hashes of separate runs comparable.
        setup.randomSeed = 5;
        setup.trackTiming = trackTiming;
        battle = SetUpBattle(std::move(setup));
    }

    // Runs count turns and returns the hash of each confirmation recorded so far. Meant for one
    // call per object, since it starts the game and numbers the turns from 1.
    std::vector<uint64_t> RunTurns(int32_t count) {
        battle->StartGame();
        for (int32_t turn = 1; turn <= count; ++turn)
            battle->simulationManager->OtherPlayerSentCommand(std::make_shared<ComboCommand>(), 1, turn);
        // Each turn takes 400 ms, or 8 frames, and all of them run in this one call: 4 turns are
        // 1600 ms and 32 frames. The other player's empty commands are queued beforehand so that
        // no turn has to wait for them.
        battle->simulationManager->ProcessElapsedTime(400 * static_cast<int64_t>(count));
        std::vector<uint64_t> hashes;
        for (const auto& confirmation : messenger.confirmations) hashes.push_back(confirmation.simulationHashValue);
        return hashes;
    }
};

TEST(BattleSetupEntryTest, TheTrackingTimerStandsBeforeTheLoopAndMessengerFromTheStartAndChangesNoHash) {
    SetUpRun plain(false);
    SetUpRun timed(true);
    // The context's simulation pointer must lead to the timer itself and not to the loop it wraps.
    auto* timer = dynamic_cast<GameTrackingTimer*>(timed.battle->lockstepSimulation);
    ASSERT_NE(timer, nullptr);
    // One timer object stands in both places, as simulation and as messenger, and passes messages
    // on to the real messenger checked next.
    EXPECT_EQ(timed.battle->networkMessenger, timer);
    EXPECT_EQ(timer->wrappedMessenger, &timed.messenger);
    // No service kept the loop behind the timer's back.
    EXPECT_EQ(timed.battle->services.unitBounds->lockstepSimulation, timer);
    // Without trackTiming the simulation is used directly, so the plain run is a true comparison.
    EXPECT_EQ(dynamic_cast<GameTrackingTimer*>(plain.battle->lockstepSimulation), nullptr);

    const std::vector<uint64_t> plainHashes = plain.RunTurns(4);
    // Fixes the number of hashes first, because two empty lists would also compare equal.
    ASSERT_EQ(plainHashes.size(), 4u);
    EXPECT_EQ(timed.RunTurns(4), plainHashes);
    // Shows that the timer was really at work during the run, so the equal hashes are not those of
    // an idle one.
    EXPECT_GT(timer->lastSimulateTimestamp, 0.0f);
}

TEST(BattleSetupEntryTest, AFailedSetUpLeavesNoBattle) {
    BattleSetup setup;
    setup.ruleset = Testing::BundledRuleset();
    auto profiles = Testing::BundledProfiles();
    // The same short deck as in the fixture test, this time through SetUpBattle itself.
    profiles[1].ActiveDeck->SpellCards->pop_back();
    setup.playerProfiles = {profiles[0], profiles[1]};
    std::unique_ptr<GameSimulationContext> battle;
    // The exception leaves SetUpBattle before the assignment takes place, so the pointer keeps its
    // initial null.
    EXPECT_ANY_THROW(battle = SetUpBattle(std::move(setup)));
    EXPECT_EQ(battle, nullptr);
}

// A battle of units alone: the units' services and nothing that needs rules, decks or a
// battlefield, even when asked for the battlefield; the generator is untouched by the set-up.
TEST(BattleSetupEntryTest, ABattleOfUnitsHasTheUnitsServicesAndNoMoreAndNeedsNoRules) {
    // Only scope and seed are filled in: no ruleset, no profiles and no messenger, which the
    // set-up has to accept for this scope.
    BattleSetup setup;
    setup.scope = BattleScope::Units;
    setup.randomSeed = 5;
    std::unique_ptr<GameSimulationContext> battle = SetUpBattle(std::move(setup));
    const GameSimulationContext& c = *battle;

    EXPECT_EQ(c.lockstepSimulation->SimulationFramesPerSecond(), 20);
    EXPECT_NE(dynamic_cast<GameSimulationManager*>(c.simulationManager), nullptr);
    // An ASSERT for the partition, checked apart from the flags below, which only record presence.
    ASSERT_NE(c.spatialPartition, nullptr);
    for (const bool present : {c.services.avoidanceAgentParameters != nullptr, c.services.unitBounds != nullptr,
                               c.services.randomSystem != nullptr, c.services.unitTracker != nullptr,
                               c.services.projectileFactory != nullptr, c.services.targetSearchLimiter != nullptr,
                               c.battleServices.frameHashAddition != nullptr, c.battleServices.debugGraph != nullptr})
        EXPECT_TRUE(present);
    // The flags are turned round: each is true when its part is absent. One castle and one tower
    // slot stand for the buildings.
    for (const bool absent : {c.battleServices.manaManager == nullptr, c.battleServices.deckDealer == nullptr,
                              c.battleServices.gameActionExecutor == nullptr, c.services.unitFactory == nullptr,
                              c.battleServices.cardFactory == nullptr, c.battleServices.runeFactory == nullptr,
                              c.battleServices.gameTimeFrameHandler == nullptr, c.battlefield.castleUnits[0] == nullptr,
                              c.battlefield.foreTowerUnits[1] == nullptr, c.battlefield.navigationBlockers.empty()})
        EXPECT_TRUE(absent);
    // Zero here, against 8 in a full battle, as there are no rules to supply a command lead.
    EXPECT_EQ(c.gameActionFrameOffset, 0);
    EXPECT_THAT(c.playZones.currentPlayZones, ElementsAre(-45000, 45000));

    // Nothing drew from the generator or folded itself into the hash before the first frame.
    Lockstep::Math::RandomSystem fresh;
    // A second generator with the same seed serves as the reference. peek_state reads the position
    // without drawing, so the comparison itself changes nothing.
    fresh.init_genrand(5);
    EXPECT_EQ(c.services.randomSystem->peek_state(), fresh.peek_state());
    // The plain basis, unlike a full battle, where the dealt decks are already folded in at this
    // point.
    EXPECT_EQ(c.lockstepSimulation->frameHashValue(), Lockstep::Math::FNVIncrementalHash::initialBasis);

    // The generator's position is in every frame's hash: one extra draw shows.
    BattleSetup again;
    again.scope = BattleScope::Units;
    again.randomSeed = 5;
    std::unique_ptr<GameSimulationContext> drawn = SetUpBattle(std::move(again));
    // The single difference between the two battles, whose scope and seed are equal.
    drawn->services.randomSystem->genrand_int32();
    // Frames are stepped directly on the simulation, so neither StartGame nor queued turns are
    // needed.
    battle->lockstepSimulation->SimulateOneFrame();
    drawn->lockstepSimulation->SimulateOneFrame();
    EXPECT_NE(battle->lockstepSimulation->frameHashValue(), drawn->lockstepSimulation->frameHashValue());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
