// The unit's frame steps: entering play and walking in, the avoidance throttle, the field end
// limit, and the hash fold.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_time_frame_handler.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "lockstep/math/fnv_incremental_hash.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// Builds a small battle for each test, then either steps the whole loop with Frames or calls one
// of a unit's methods directly. The test components standing in for movement and attack count
// their calls, so a test can tell which parts of a frame ran as well as where the unit ended up. A
// unit passes through a few states that decide what its frame does: hidden by a delay, walking in,
// in play, or dead. Options given to Make are fixed at assembly, so services a unit reads while
// joining must be set up before it is made.
TEST(UnitFrame, AnOrdinaryUnitRecomputesItsAvoidanceOneFrameInFour) {
    // Unit number 5: (5 ^ 12) & 3 = 1, so frame 12 keeps the old velocity; (5 ^ 13) & 3 = 0.
    UnitTestBattle battle;
    // The throttle depends on the unit number, and numbers follow creation order, so these four
    // fillers must come first for the next unit to get number 5.
    for (int i = 0; i < 4; ++i) battle.Make({.position = {-8000 + 4000 * i, -30000}});
    TestUnit& fifth = battle.Make({.position = {0, -20000}, .maxVelocity = 2000});
    TestUnit& ulmog = battle.Make({.position = {6000, -20000}, .isUlmog = true, .maxVelocity = 2000});
    TestUnit& pushed = battle.Make({.position = {-6000, -20000}, .maxVelocity = 2000});
    ASSERT_EQ(fifth.unit.GetUnitNumber(), 5);
    // With self control off the unit counts as under forced movement, which exempts it from the
    // throttle just as the ulmog flag does.
    pushed.movement.selfControlled = false;
    // Each unit gets a goal 20000 ahead of it, so a recomputed velocity cannot come out as zero
    // and be mistaken for a skipped frame.
    for (TestUnit* t : {&fifth, &ulmog, &pushed}) t->unit.SetSeekPoint(t->unit.Position + Vector2Fixed{0, 20000}, 100);

    // Forget every frame's velocity, so that a velocity after the frame shows an update.
    battle.EveryFrame({}, [&] {
        for (TestUnit* t : {&fifth, &ulmog, &pushed}) t->unit.Velocity = Vector2Fixed::Zero;
    });
    std::vector<int64_t> recomputed;
    std::vector<int64_t> ulmogRecomputed;
    std::vector<int64_t> pushedRecomputed;
    // Sixteen frames are four full rounds of the throttle: four updates for the ordinary unit,
    // sixteen for the two exempt ones.
    for (int i = 0; i < 16; ++i) {
        battle.Frames(1);
        const int64_t frame = battle.loop.SimulationFrame();
        if (fifth.unit.Velocity != Vector2Fixed::Zero) recomputed.push_back(frame);
        if (ulmog.unit.Velocity != Vector2Fixed::Zero) ulmogRecomputed.push_back(frame);
        if (pushed.unit.Velocity != Vector2Fixed::Zero) pushedRecomputed.push_back(frame);
    }
    // The low two bits of 5 are 01, so the frames that pass are those ending in the same bits: 1,
    // 5, 9 and 13.
    EXPECT_EQ(recomputed, (std::vector<int64_t>{1, 5, 9, 13}));
    EXPECT_EQ(ulmogRecomputed.size(), 16u);
    EXPECT_EQ(pushedRecomputed.size(), 16u);
    EXPECT_TRUE(pushed.unit.isForcedMovement);
    EXPECT_FALSE(fifth.unit.isForcedMovement);
}

TEST(UnitFrame, TheFieldEndHoldsEachSideJustInside) {
    struct Case {
        int32_t player;
        int64_t y;
        int64_t after;
    };
    // Past the limit a unit is set to 64999, one inside, while exactly 65000 is left alone. The
    // limit applies at the far end only: positive Y for player 0, negative Y for player 1. Player
    // 0 at -70000 and the neutral unit at 70000 therefore keep their places.
    const std::vector<Case> cases = {
        {0, 65001, 64999}, {0, 65000, 65000}, {0, 70000, 64999}, {0, -70000, -70000},
        {1, -65001, -64999}, {1, -65000, -65000}, {1, 70000, 70000}, {2, 70000, 70000},
    };
    for (const Case& c : cases) {
        UnitTestBattle battle;
        // The tracker keeps only players 0 and 1: a neutral unit is assembled without it.
        TestUnit& t = battle.Make({.player = c.player, .position = {0, c.y}, .initialize = c.player < 2});
        // A unit that is not alive does not move, so the flag is set by hand for the neutral one,
        // which skips initialization.
        t.unit.Alive = true;
        t.unit.SimulationPostUpdate(50);
        EXPECT_EQ(t.unit.Position.Y, c.after) << c.player << " " << c.y;
        // The movement step runs once whether or not the limit changed the position.
        EXPECT_EQ(t.movement.moves, 1);
    }
}

TEST(UnitFrame, AUnitEnteringFarBehindItsCastleLineWalksToTheEnemyCastleFirst) {
    UnitTestBattle battle;
    // The walk needs a goal, so the enemy castle has to stand before the first frame runs.
    TestUnit& enemyCastle = battle.MakeCastle(1);
    TestUnit& t = battle.Make({.position = {0, -66000}, .walkIn = true});
    ASSERT_FALSE(t.unit.doAvoidance);
    ASSERT_TRUE(t.unit.canEnterPlay);

    // At -66000 the unit is still short of the line, so the frame spends itself on the approach
    // and leaves avoidance off.
    battle.Frames(1);
    EXPECT_FALSE(t.unit.doAvoidance);
    EXPECT_EQ(t.movement.approached, &enemyCastle.unit);
    EXPECT_EQ(t.attack.attacks, 0);  // not yet in play

    // Standing exactly at -65000 already counts as having arrived, so the next frame puts the unit
    // in play.
    t.unit.Position.Y = -65000;
    battle.Frames(1);
    EXPECT_TRUE(t.unit.doAvoidance);
    // The count stays at 1 because the second frame attacks instead of approaching again.
    EXPECT_EQ(t.movement.approaches, 1);
    EXPECT_EQ(t.attack.attacks, 1);
}

TEST(UnitFrame, CastlesAndTowersAreInPlayOnAllLayersAtOnce) {
    UnitTestBattle battle;
    TestUnit& castle = battle.MakeCastle(1);
    EXPECT_TRUE(castle.unit.doAvoidance);
    EXPECT_FALSE(castle.unit.canEnterPlay);
    EXPECT_EQ(castle.unit.gameUnitObjectFlags, ObjectFlags::Team2 | ObjectFlags::LayerMask);
    EXPECT_EQ(castle.unit.requiredSearchFlags, ObjectFlags::OnGround | ObjectFlags::InAir);
    EXPECT_EQ(castle.unit.RadiusFixed, 3500);
    EXPECT_EQ(castle.unit.TurnSpeed, 0);  // Face "None"

    // A walking-in troop is the contrast: it gets its own layer only, and avoidance waits until it
    // has entered play.
    TestUnit& troop = battle.Make({.player = 1, .radius = 700, .flying = true, .walkIn = true});
    EXPECT_FALSE(troop.unit.doAvoidance);
    EXPECT_TRUE(troop.unit.canEnterPlay);
    EXPECT_EQ(troop.unit.gameUnitObjectFlags, ObjectFlags::Team2 | ObjectFlags::InAir);
    EXPECT_EQ(troop.unit.avoidanceSearchFlags, ObjectFlags::InAir);
    EXPECT_EQ(troop.unit.TurnSpeed, 90000);
    // The castle and the troop both count, so a unit is tracked from assembly and not from the
    // moment it enters play.
    EXPECT_EQ(battle.context.services.unitTracker->activePlayerUnitCount[1], 2);
}

TEST(UnitFrame, TheEnteringPlayDelayHidesTheUnitUntilItRunsOut) {
    UnitTestBattle battle;
    // Taken before Make, so the comparison below covers assembly as well as the delay. The random
    // sequence is shared, and one extra draw would shift every later result.
    const uint32_t before = battle.context.services.randomSystem->peek_state();
    TestUnit& plain = battle.Make({.enterPlayfieldMilliseconds = 120});
    plain.unit.SetEnteringPlayDelay();
    EXPECT_EQ(battle.context.services.randomSystem->peek_state(), before);  // no offset, no draw
    EXPECT_EQ(plain.unit.enteringPlayMillisecondsRemaining, 120);
    EXPECT_FALSE(plain.unit.Alive);
    EXPECT_EQ(plain.unit.gameUnitObjectFlags, ObjectFlags::OnGround);  // untargetable

    // A frame lasts 50 milliseconds, so two frames leave 120 - 100 = 20 and the unit stays hidden.
    battle.Frames(2);
    EXPECT_FALSE(plain.unit.Alive);
    battle.Frames(1);  // 120 - 150 <= 0
    EXPECT_TRUE(plain.unit.Alive);
    EXPECT_EQ(plain.unit.enteringPlayMillisecondsRemaining, 0);
    EXPECT_EQ(plain.unit.gameUnitObjectFlags, ObjectFlags::OnGround | ObjectFlags::Team1);

    TestUnit& wisp = battle.Make({.enterPlayfieldMilliseconds = 1000, .enterPlayfieldMaxOffset = 500,
                                  .noAvoidanceOnSpawn = true});
    const uint32_t beforeDraw = battle.context.services.randomSystem->peek_state();
    wisp.unit.SetEnteringPlayDelay();
    // An offset above zero costs a draw, which lands below 500 and is added to the fixed 1000,
    // hence the half-open range from 1000 to 1500.
    EXPECT_NE(battle.context.services.randomSystem->peek_state(), beforeDraw);
    EXPECT_GE(wisp.unit.enteringPlayMillisecondsRemaining, 1000);
    EXPECT_LT(wisp.unit.enteringPlayMillisecondsRemaining, 1500);
    // Without avoidance on spawn the unit loses its layer bit too, whereas the plain unit above
    // kept OnGround while it waited.
    EXPECT_EQ(wisp.unit.gameUnitObjectFlags, 0);
    EXPECT_EQ(wisp.unit.avoidanceSearchFlags, ObjectFlags::WispPhase);

    // No delay at all: nothing changes.
    TestUnit& none = battle.Make({});
    none.unit.SetEnteringPlayDelay();
    EXPECT_TRUE(none.unit.Alive);
}

TEST(UnitFrame, AUnitLeavingTheSimulationDoesNotComeBackFromItsDelay) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.enterPlayfieldMilliseconds = 500});
    t.unit.SetEnteringPlayDelay();
    t.unit.RemoveFromSimulation();
    // The order matters: once the unit has left the simulation, ending the delay must do nothing,
    // so the remaining time stays at the full 500 and the unit is not revived.
    t.unit.RemoveEnteringPlayStatus();
    EXPECT_FALSE(t.unit.Alive);
    EXPECT_EQ(t.unit.enteringPlayMillisecondsRemaining, 500);
}

TEST(UnitFrame, ADeadUnitRecordsItsLastPlaceAndStopsActing) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.isTower = true, .turnSpeed = std::nullopt});
    t.life.TakeDamage(t.unit, 200000);
    ASSERT_FALSE(t.unit.Alive);
    // The position is changed after the death, so the recorded place can match only if the frames
    // of a dead unit still write it.
    t.unit.Position = {123, -456};
    battle.Frames(2);  // a destroyed tower stays in the simulation
    EXPECT_EQ(t.unit.lastSimulationPosition, (Vector2Fixed{123, -456}));
    EXPECT_EQ(t.attack.attacks, 0);
    EXPECT_EQ(t.movement.moves, 0);
    EXPECT_EQ(t.movement.preUpdates, 0);
}

TEST(UnitFrame, AUnitJoiningInTheEndGameTakesTheSpeedReachedSoFar) {
    UnitTestBattle battle;
    // The handler must be in place before Make, because the unit picks up the speed increase while
    // it is being assembled.
    battle.context.battleServices.gameTimeFrameHandler = std::make_unique<GameTimeFrameHandler>();
    battle.context.battleServices.gameTimeFrameHandler->currentSpeedIncrease = 200;
    TestUnit& t = battle.Make({.turnSpeed = 90000});
    // The increase is in thousandths: 90000 * (1000 + 200) / 1000 = 108000.
    EXPECT_EQ(static_cast<int32_t>(t.unit.unitStatsModifier->facingStat->turnSpeed), 108000);
    EXPECT_EQ(t.visualizer->Count("HandleAttackSpeedChange 200"), 1);
}

TEST(UnitFrame, TheHashFoldsTheBaseUnitThenTheLifeAsEightBytes) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 77777});
    t.life.TakeDamage(t.unit, 7);
    const uint64_t start = 0x1234;
    // The qualified call runs the base class part alone, giving the value from which the life must
    // be folded on.
    const uint64_t base = t.unit.GameUnit::ContributeToHash(start);
    // The life left is 77777 - 7 = 77770. The explicit int64_t matters, since folding the same
    // number at another width or in another order would give a different hash.
    EXPECT_EQ(t.unit.ContributeToHash(start), FNVIncrementalHash::CalculateIncrementalHash(int64_t{77770}, base));
}

}  // namespace
