/*
 * Checks which parts of a GameUnit go into the frame hash, in what order and with what width.
 * Populate puts units into one known state; one test repeats the fold by hand through Fold, and
 * another changes fields one at a time against a common baseline. The last test runs a real loop
 * to show how a unit's contribution joins the running hash and when it ends. A change to the set,
 * order or type of the hashed fields has to be made here too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "lockstep/unit/game_unit.h"

using namespace Quarrystone::Lockstep;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::GameUnit;
using Quarrystone::Lockstep::Unit::SeekBehaviors;

namespace {

// Gives the hashed fields values that differ from one another, some of them negative, so that a
// swapped field or a lost sign changes the result. The expected fold in the next test spells out
// the same numbers, so the two must be edited together.
void Populate(GameUnit& u) {
    u.SeekBehavior = SeekBehaviors::SeekPoint;
    u.SeekPoint = {-1234567, 7654321};
    u.MinimumSeekDistanceFixed = 111;
    u.AvoidancePriority = 222;
    u.Position = {-5000, 60000};
    u.Rotation = 123456;
    u.RadiusFixed = 700;
    u.MaxVelocityFixed = 1800;
    u.doAvoidance = false;
    u.gameUnitObjectFlags = 0x15;
    u.avoidanceSearchFlags = 0x2A;
    u.Velocity = {-333, 444};
    // Not part of the hash.
    u.TurnSpeed = 9;
    u.distToDestination = 99;
    u.isForcedMovement = true;
    u.requiredSearchFlags = 7;
}

// Passes the result of one step to the next, so the order of the list is the order of the fold.
// With no steps it returns h.
uint64_t Fold(const std::vector<std::function<uint64_t(uint64_t)>>& steps, uint64_t h) {
    for (const auto& step : steps) h = step(h);
    return h;
}

}  // namespace

TEST(GameUnitHash, FoldsTheMovementStateInItsFixedOrder) {
    Avoidance::AvoidanceAgentParameters avoidance;
    GameUnit u(avoidance);
    Populate(u);
    using H = FNVIncrementalHash;
    // An arbitrary start rather than the basis shows that the unit continues the hash it is given
    // instead of starting afresh.
    const uint64_t start = 0x0123456789ABCDEFull;
    // The integer types matter as much as the order: a radius of 700 is folded as eight bytes,
    // while the speed of 1800 takes four and doAvoidance one. The leading 2 is the number behind
    // SeekBehaviors::SeekPoint.
    const uint64_t expected = Fold(
        {
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{2}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{-1234567}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{7654321}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{111}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{222}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{-5000}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{60000}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{123456}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{700}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{1800}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(uint8_t{0}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{0x15}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int32_t{0x2A}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{-333}, h); },
            [](uint64_t h) { return H::CalculateIncrementalHash(int64_t{444}, h); },
        },
        start);
    EXPECT_EQ(u.ContributeToHash(start), expected);
}

TEST(GameUnitHash, EveryHashedFieldChangesTheHashAndOthersDoNot) {
    Avoidance::AvoidanceAgentParameters avoidance;
    // Raising AvoidancePriority from 222 to 223 alters one folded byte. Xor and multiplication by
    // an odd prime can both be undone modulo 2^64, so such a change cannot cancel out later in the
    // fold.
    const std::vector<std::pair<const char*, std::function<void(GameUnit&)>>> hashed = {
        {"SeekBehavior", [](GameUnit& u) { u.SeekBehavior = SeekBehaviors::Move; }},
        {"SeekPoint.X", [](GameUnit& u) { u.SeekPoint.X += 1; }},
        {"SeekPoint.Y", [](GameUnit& u) { u.SeekPoint.Y += 1; }},
        {"MinimumSeekDistanceFixed", [](GameUnit& u) { u.MinimumSeekDistanceFixed += 1; }},
        {"AvoidancePriority", [](GameUnit& u) { u.AvoidancePriority += 1; }},
        {"Position", [](GameUnit& u) { u.Position.Y += 1; }},
        {"Rotation", [](GameUnit& u) { u.Rotation += 1; }},
        {"RadiusFixed", [](GameUnit& u) { u.RadiusFixed += 1; }},
        {"MaxVelocityFixed", [](GameUnit& u) { u.MaxVelocityFixed += 1; }},
        {"doAvoidance", [](GameUnit& u) { u.doAvoidance = true; }},
        {"gameUnitObjectFlags", [](GameUnit& u) { u.gameUnitObjectFlags ^= 0x100; }},
        {"avoidanceSearchFlags", [](GameUnit& u) { u.avoidanceSearchFlags ^= 0x100; }},
        {"Velocity", [](GameUnit& u) { u.Velocity.X += 1; }},
        // Same values, different fields: the order matters.
        {"priority and minimum swapped", [](GameUnit& u) { std::swap(u.MinimumSeekDistanceFixed, u.AvoidancePriority); }},
    };
    GameUnit base(avoidance);
    Populate(base);
    const uint64_t baseHash = base.ContributeToHash(FNVIncrementalHash::initialBasis);
    for (const auto& [name, change] : hashed) {
        // Starts from a fresh unit for each entry, so that a change is compared alone and does not
        // add to earlier ones.
        GameUnit u(avoidance);
        Populate(u);
        change(u);
        EXPECT_NE(u.ContributeToHash(FNVIncrementalHash::initialBasis), baseHash) << name;
    }
    GameUnit other(avoidance);
    Populate(other);
    other.TurnSpeed = 1;
    other.distToDestination = 1;
    other.isForcedMovement = false;
    other.requiredSearchFlags = 1;
    other.isCapturePoint = true;
    other.isDestructibleObject = true;
    // The target pointer must stay out of the hash: an address differs between processes and
    // devices even when the battles are the same.
    other.SeekOther = &base;
    EXPECT_EQ(other.ContributeToHash(FNVIncrementalHash::initialBasis), baseHash);
}

TEST(GameUnitHash, ARemovedUnitStopsContributingAtOnceAndLeavesAtTheFrameEnd) {
    // The unit is declared last, so it is destroyed before the loop, partition and context it is
    // attached to.
    Simulation::LockstepSimulation loop;
    loop.SetSimulationFramesPerSecond(20);
    SpatialSystem::SpatialPartition partition;
    partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
    Simulation::SimulationContext context;
    context.lockstepSimulation = &loop;
    context.spatialPartition = &partition;
    Avoidance::AvoidanceAgentParameters avoidance;
    GameUnit unit(avoidance);
    unit.MaxVelocityFixed = 1000;
    unit.RadiusFixed = 300;

    unit.AddToSimulation(context);
    EXPECT_TRUE(unit.Alive);
    EXPECT_EQ(unit.simulationContext, &context);
    // Read before the frame, because the frame folds its units on top of this value.
    const uint64_t before = loop.frameHashValue();
    loop.SimulateOneFrame();
    // The equality holds because this unit is the only contributor and the frame mixes in nothing
    // else, such as a frame number.
    EXPECT_EQ(loop.frameHashValue(), unit.ContributeToHash(before));

    unit.RemoveFromSimulation();
    // Removal is only requested at this point; Alive turns false during the next simulated frame.
    EXPECT_TRUE(unit.Alive);
    const uint64_t atRemoval = loop.frameHashValue();
    loop.SimulateOneFrame();
    EXPECT_FALSE(unit.Alive);
    // With no contributor left, a frame passes the hash through unchanged.
    EXPECT_EQ(loop.frameHashValue(), atRemoval);
}
