/*
 * Checks that navigation blockers make units walk around them, and how they join and leave the
 * simulation loop. The helpers spawn a plain moving unit and a blocker in a test battle, and
 * WalkPast steps the loop while it keeps the smallest gap between the two. That gap tells the
 * outcomes apart: close to zero means the unit went around, far below zero that it walked through.
 * The later tests look at the blocker's agent, its place in the spatial partition and its hash,
 * and most of this needs a simulated frame first, since a blocker joins only then.
 */
#include "battle/units/navigation_blocker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/spatial/spatial_partition.h"
#include "lockstep/unit/game_unit.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::FNVIncrementalHash;
using Lockstep::Math::Vector2Fixed;
using Lockstep::SpatialSystem::SpatialPartition;
using Lockstep::Unit::GameUnit;
using Testing::TestBattle;

// A bare moving unit of the lockstep engine walking north through the field.
GameUnit& SpawnWalker(TestBattle& battle, Vector2Fixed start, Vector2Fixed destination) {
    auto& walker = battle.context.Spawn<GameUnit>(*battle.context.services.avoidanceAgentParameters);
    walker.Position = start;
    walker.RadiusFixed = 500;
    walker.MaxVelocityFixed = 2000;
    // The object flags say what the unit is, and the avoidance flags below say what it steers
    // around. To make it a flyer, both have to be changed together.
    walker.gameUnitObjectFlags = ObjectFlags::Team1 | ObjectFlags::OnGround;
    walker.avoidanceSearchFlags = ObjectFlags::OnGround;
    walker.requiredSearchFlags = ObjectFlags::OnGround | ObjectFlags::InAir;
    walker.SetSeekPoint(destination, 100);
    walker.AddToSimulation(battle.context);
    return walker;
}

// The capture-point mark decides where the blocker stands in the way: on the ground alone if set,
// otherwise on the ground and in the air.
NavigationBlocker& SpawnBlocker(TestBattle& battle, Vector2Fixed position, int64_t radius, bool capturePoint = false) {
    auto& blocker = battle.context.Spawn<NavigationBlocker>();
    blocker.isCapturePoint = capturePoint;
    blocker.Initialize(battle.context, position, radius);
    return blocker;
}

struct Walk {
    // Negative while the footprints overlap. With radii of 500 and 3000 it can't fall below -3500,
    // which is reached when both centres meet.
    int64_t smallestGap;  // between the walker's and the blocker's footprints, measured exactly
    Vector2Fixed end;
};

Walk WalkPast(TestBattle& battle, GameUnit& walker, const NavigationBlocker& blocker, int32_t frames) {
    // Starts at the largest value so that the first frame replaces it. With no frames to run, it
    // would be returned as it is.
    Walk walk{INT64_MAX, {}};
    for (int32_t i = 0; i < frames; ++i) {
        battle.loop.SimulateOneFrame();
        // Measured after each frame, so the starting position isn't counted, and a closest point
        // between two frames may be missed by part of a step.
        const int64_t gap = (walker.Position - blocker.spPosition()).Length() - walker.RadiusFixed - blocker.spRadius();
        walk.smallestGap = std::min(walk.smallestGap, gap);
    }
    walk.end = walker.Position;
    return walk;
}

// ---- Avoidance ----------------------------------------------------------------------------

TEST(NavigationBlockerAvoidanceTest, AUnitWalksAroundTheBlockerAndOnToItsDestination) {
    TestBattle battle;
    auto& blocker = SpawnBlocker(battle, {0, 0}, 3000);
    // The straight path runs 300 beside the blocker's centre. Walking through would bring the gap
    // down to about 300 - 500 - 3000 = -3200.
    auto& walker = SpawnWalker(battle, {300, -8000}, {300, 10000});

    const Walk walk = WalkPast(battle, walker, blocker, 300);

    // The walker takes the whole avoidance: its footprint barely touches the circle, while a
    // straight walk would have gone right through its middle.
    EXPECT_GE(walk.smallestGap, -100);
    // The blocker's far edge is at Y 3000, so an end beyond 8000 shows that the unit got past and
    // didn't stay stuck in front of it.
    EXPECT_GT(walk.end.Y, 8000);
}

TEST(NavigationBlockerAvoidanceTest, AUnitWithANegativePriorityWalksStraightThrough) {
    TestBattle battle;
    auto& blocker = SpawnBlocker(battle, {0, 0}, 3000);
    auto& walker = SpawnWalker(battle, {300, -8000}, {300, 10000});
    walker.AvoidancePriority = -1;  // yields to nobody: the blocker's priority 0 is larger

    const Walk walk = WalkPast(battle, walker, blocker, 300);

    // The limit of -3000 lies just above the -3200 of a straight walk, so it is met only if the
    // unit passes close to the centre.
    EXPECT_LT(walk.smallestGap, -3000);
    // An X that is still exactly 300 shows that the blocker didn't push the unit aside at all.
    EXPECT_EQ(walk.end.X, 300);
}

TEST(NavigationBlockerAvoidanceTest, FlyingUnitsPassOverACapturePointsBlockerButNotOverOthers) {
    for (const bool capturePoint : {false, true}) {
        // Each case gets a battle of its own, so the first blocker can't stand in the way of the
        // second flyer.
        TestBattle battle;
        auto& blocker = SpawnBlocker(battle, {0, 0}, 3000, capturePoint);
        auto& flyer = SpawnWalker(battle, {300, -8000}, {300, 10000});
        flyer.gameUnitObjectFlags = ObjectFlags::Team1 | ObjectFlags::InAir;
        // The flyer looks for objects in the air only, so a blocker that stands just on the ground
        // is not among the things it avoids.
        flyer.avoidanceSearchFlags = ObjectFlags::InAir;

        const Walk walk = WalkPast(battle, flyer, blocker, 300);

        if (capturePoint)
            EXPECT_LT(walk.smallestGap, -3000) << "a capture point's blocker is only on the ground";
        else
            EXPECT_GE(walk.smallestGap, -100) << "an ordinary blocker is on the ground and in the air";
    }
}

TEST(NavigationBlockerAvoidanceTest, AnImmobileAgentOfPriorityZeroIsWhatTheNeighboursMeet) {
    TestBattle battle;
    auto& blocker = SpawnBlocker(battle, {2000, -3000}, 2500);
    // Start and destination are the same, so the walker has nowhere to go. It stands 3000 from the
    // blocker, exactly the two radii of 500 and 2500 added up.
    auto& walker = SpawnWalker(battle, {2000, -6000}, {2000, -6000});
    battle.loop.SimulateOneFrame();  // both join, file themselves and meet

    const auto* agent = blocker.spAvoidanceAgent();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->immobile);
    EXPECT_EQ(agent->priority, 0);
    EXPECT_EQ(agent->radiusFixed, 2500);
    EXPECT_EQ(agent->position_, (Vector2Fixed{2000, -3000}));
    EXPECT_EQ(agent->velocity_, Vector2Fixed::Zero);

    Lockstep::Avoidance::AvoidanceNeighborList neighbours;
    battle.context.spatialPartition->AccquireNeighbors(walker, neighbours, 1000000, ObjectFlags::OnGround, false,
                                                        ObjectFlags::OnGround | ObjectFlags::InAir);
    ASSERT_EQ(neighbours.size(), 1u);
    // Compares addresses: the partition hands out the blocker's own agent. The size of 1 checked
    // above also shows that the walker isn't listed as its own neighbour.
    EXPECT_EQ(neighbours[0].second, agent);
}

// ---- Life in the loop ------------------------------------------------------------------

TEST(NavigationBlockerLoopTest, FiledFromTheNextFrameOnUntilItIsRemoved) {
    TestBattle battle;
    auto& partition = *battle.context.spatialPartition;
    auto& blocker = SpawnBlocker(battle, {0, 10000}, 3000);
    const auto filed = [&] {
        // Only the partition's list of big units is looked through, so this works for a blocker
        // whose radius counts as big there, as 3000 does.
        for (auto* object : partition.bigUnits())
            if (object == &blocker) return true;
        return false;
    };

    EXPECT_FALSE(filed()) << "joins at the next frame";
    battle.loop.SimulateOneFrame();
    EXPECT_TRUE(filed());
    battle.loop.SimulateOneFrame();
    EXPECT_TRUE(filed()) << "files itself anew every frame";

    battle.loop.RemoveSimulant(blocker);
    battle.loop.SimulateOneFrame();  // leaves at the end of this frame's updates
    // The second frame is needed because the blocker is still part of the first one. Only the next
    // filing goes without it.
    battle.loop.SimulateOneFrame();
    EXPECT_FALSE(filed());
}

TEST(NavigationBlockerLoopTest, AUnitWalksThroughWhereARemovedBlockerStood) {
    TestBattle battle;
    auto& blocker = SpawnBlocker(battle, {0, 0}, 3000);
    auto& walker = SpawnWalker(battle, {300, -8000}, {300, 10000});
    // Removed before a single frame has run. The object itself must live on, because WalkPast
    // still reads its position and radius to measure the gap.
    battle.loop.RemoveSimulant(blocker);

    const Walk walk = WalkPast(battle, walker, blocker, 300);

    EXPECT_LT(walk.smallestGap, -3000);
}

TEST(NavigationBlockerLoopTest, BlockersStayOutOfTheFrameHash) {
    TestBattle withBlockers;
    TestBattle without;
    // Both battles are alike except for these blockers, so if one of them added to the frame hash,
    // the two values below would differ.
    for (const auto& detail : GameConstants::navigationBlockerDetails)
        SpawnBlocker(withBlockers, detail.position, detail.radius);
    for (int32_t i = 0; i < 5; ++i) {
        withBlockers.loop.SimulateOneFrame();
        without.loop.SimulateOneFrame();
    }
    EXPECT_EQ(withBlockers.loop.frameHashValue(), without.loop.frameHashValue());
}

TEST(NavigationBlockerLoopTest, InitializeNeedsTheAvoidanceParametersAndTheLoop) {
    TestBattle battle;
    // Built directly and not spawned through the context, so it is still uninitialised and has no
    // agent yet.
    NavigationBlocker blocker;
    EXPECT_EQ(blocker.spAvoidanceAgent(), nullptr);

    // The parameters are moved out to make Initialize fail and moved back afterwards, so that the
    // second check fails for the missing loop alone.
    auto parameters = std::move(battle.context.services.avoidanceAgentParameters);
    EXPECT_THROW(blocker.Initialize(battle.context, {0, 0}, 3000), InvalidOperationException);
    battle.context.services.avoidanceAgentParameters = std::move(parameters);

    auto* loop = battle.context.lockstepSimulation;
    battle.context.lockstepSimulation = nullptr;
    EXPECT_THROW(blocker.Initialize(battle.context, {0, 0}, 3000), InvalidOperationException);
    // The loop pointer is put back so that the battle is whole again when it is torn down at the
    // end of the test.
    battle.context.lockstepSimulation = loop;
}

// ---- Flags and hash --------------------------------------------------------------------

TEST(NavigationBlockerHashTest, FoldsFlagsPositionAndRadius) {
    TestBattle battle;
    for (const bool capturePoint : {false, true}) {
        NavigationBlocker& blocker = SpawnBlocker(battle, {-11000, 16000}, 3000, capturePoint);
        // The ground bit is 4 and the air bit 8: a capture point's blocker carries 4, any other 4
        // + 8 = 12.
        const int32_t flags = capturePoint ? 4 : 12;
        EXPECT_EQ(blocker.objectFlags(), flags);

        // The order is part of the result: flags, X, Y, then radius, each fold starting from the
        // one before. The flags go in as a 32-bit value and the other three as 64-bit values.
        // Starting from 77 shows that the blocker continues the hash it is given.
        uint64_t expected = FNVIncrementalHash::CalculateIncrementalHash(flags, 77u);
        expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{-11000}, expected);
        expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{16000}, expected);
        expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{3000}, expected);
        EXPECT_EQ(blocker.ContributeToHash(77u), expected);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
