/*
 * Tests how a GameUnit turns its seek behaviour, speed limit and neighbours into a velocity and a
 * position. Battle connects a loop, a partition and avoidance settings; Spawn adds a unit to them,
 * and a test then sets orders or flags before Run steps the frames. Lengths and speeds are
 * fixed-point integers with a scale of 1000, and a frame lasts 50 ms, so a velocity of 2000 moves
 * a unit 100 per frame. The last tests call Truncate directly, without a battle.
 */
#include "lockstep/unit/game_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::GameUnit;
using Quarrystone::Lockstep::Unit::SeekBehaviors;

namespace {

constexpr int32_t kTeam = 1;

// A loop with the battle's partition and avoidance settings; owns its units.
struct Battle {
    Simulation::LockstepSimulation loop;
    SpatialSystem::SpatialPartition partition;
    Avoidance::AvoidanceAgentParameters avoidance;
    Simulation::SimulationContext context;
    // Last member, so the units are destroyed before the loop, partition and context that they
    // use.
    std::vector<std::unique_ptr<GameUnit>> units;

    Battle() {
        loop.SetSimulationFramesPerSecond(20);
        partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
        context.lockstepSimulation = &loop;
        context.spatialPartition = &partition;
    }

    // The unit joins the simulation before the caller has it, so tests adjust it afterwards and
    // before the next Run. The reference survives later spawns, since the vector holds pointers. A
    // maxSpeed of 0 makes an immobile blocker.
    GameUnit& Spawn(Vector2Fixed position, int64_t radius = 500, int32_t maxSpeed = 2000) {
        units.push_back(std::make_unique<GameUnit>(avoidance));
        GameUnit& u = *units.back();
        u.Position = position;
        u.RadiusFixed = radius;
        u.MaxVelocityFixed = maxSpeed;
        u.gameUnitObjectFlags = kTeam;
        u.avoidanceSearchFlags = kTeam;
        u.requiredSearchFlags = kTeam;
        u.AddToSimulation(context);
        return u;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) loop.SimulateOneFrame();
    }
};

}  // namespace

TEST(GameUnitMovement, SeeksAPointAtMaximumSpeed) {
    Battle battle;
    GameUnit& unit = battle.Spawn({0, 0});
    unit.SetSeekPoint({0, 3000}, 100);
    battle.Run(1);
    EXPECT_EQ(unit.avoidanceAgent.prefVelocity_, Vector2Fixed(0, 3000));  // the whole difference
    EXPECT_EQ(unit.distToDestination, 3000);
    // The preferred 3000 is cut to the maximum of 2000, and 2000 * 50 / 1000 gives the step of 100
    // below.
    EXPECT_EQ(unit.Velocity, Vector2Fixed(0, 2000));
    EXPECT_EQ(unit.Position, Vector2Fixed(0, 100));
    EXPECT_TRUE(unit.Alive);

    // Within 2000 of the point the preferred velocity shrinks with the distance, so the
    // unit closes in gradually and stops within the minimum distance.
    battle.Run(100);
    EXPECT_EQ(unit.Velocity, Vector2Fixed::Zero);
    EXPECT_LE(unit.distToDestination, 100);
    // The measured distance is coarse: 104 * 104 / 1000 is 10, whose fixed-point root is 100, so
    // the unit may already stop 104 short, at 2896. The bound leaves a little room below that.
    EXPECT_GE(unit.Position.Y, 2890);
}

TEST(GameUnitMovement, StopsSeekingOnlyWithinTheMinimumDistance) {
    struct Case {
        int64_t distance;
        Vector2Fixed expectedVelocity;
    };
    // At 110 the measure gives 110 * 110 / 1000 = 12, whose fixed-point root is 109. That is over
    // 100, so the unit still moves, with the remaining difference as its velocity.
    const Case cases[] = {
        {99, {0, 0}},
        {100, {0, 0}},
        // 101*101/1000 = 10 and the fixed-point root of 10 is 100: still "within" 100.
        {101, {0, 0}},
        {110, {0, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Battle battle;
        GameUnit& unit = battle.Spawn({1000, 2000});
        unit.SetSeekPoint({1000, 2000 + c.distance}, 100);
        battle.Run(1);
        EXPECT_EQ(unit.Velocity, c.expectedVelocity);
        EXPECT_EQ(unit.Position, Vector2Fixed(1000, 2000) + c.expectedVelocity * 50);
    }
}

TEST(GameUnitMovement, MoveKeepsTheCurrentVelocityWithinTheMaximumSpeed) {
    Battle battle;
    GameUnit& unit = battle.Spawn({0, 0});
    // Sets a nonzero minimum distance first, so the check after SetMove proves that it is reset.
    unit.SetSeekPoint({5000, 5000}, 100);
    unit.Velocity = {300, -400};
    unit.SetMove();
    EXPECT_EQ(unit.MinimumSeekDistanceFixed, 0);
    battle.Run(3);
    EXPECT_EQ(unit.Velocity, Vector2Fixed(300, -400));
    // The speed is 500, under the cap, so the velocity is kept. A frame adds (15, -20), and three
    // add (45, -60).
    EXPECT_EQ(unit.Position, Vector2Fixed(45, -60));

    GameUnit& fast = battle.Spawn({5000, 0});
    fast.Velocity = {0, 3000};
    fast.SetMove();
    battle.Run(1);
    EXPECT_EQ(fast.Velocity, Vector2Fixed(0, 2000));
}

TEST(GameUnitMovement, AnImmobileUnitNeverMoves) {
    for (SeekBehaviors behaviour : {SeekBehaviors::None, SeekBehaviors::Move, SeekBehaviors::SeekPoint}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        Battle battle;
        GameUnit& unit = battle.Spawn({100, 200}, 500, 0);
        unit.SeekPoint = {100, 9000};
        unit.Velocity = {700, 700};
        // Assigned directly, because the setters would also change other fields. The nonzero
        // velocity above must be cleared under each behaviour, not merely left unused.
        unit.SeekBehavior = behaviour;
        // A neighbour pressing on it makes no difference either.
        GameUnit& other = battle.Spawn({400, 200});
        other.SetSeekPoint({-5000, 200}, 100);
        battle.Run(5);
        EXPECT_EQ(unit.Position, Vector2Fixed(100, 200));
        EXPECT_EQ(unit.Velocity, Vector2Fixed::Zero);
    }
}

TEST(GameUnitMovement, StopsWhenTheUnitItSeeksLeavesTheBattle) {
    Battle battle;
    GameUnit& hunter = battle.Spawn({0, 0});
    GameUnit& prey = battle.Spawn({0, 10000});
    hunter.SetSeekOther(&prey, 1000);
    battle.Run(1);
    // The gap between the footprints by the octagonal measure: 10000 * 0.92 - 2 * 500.
    EXPECT_EQ(hunter.distToDestination, 8200);
    EXPECT_EQ(hunter.Velocity, Vector2Fixed(0, 2000));

    prey.RemoveFromSimulation();
    battle.Run(1);  // still moves in this frame, then drops the reference
    EXPECT_FALSE(prey.Alive);
    EXPECT_EQ(hunter.SeekOther, nullptr);
    // The behaviour stays SeekOther with a null target, so later frames must treat that pair as
    // standing still.
    EXPECT_EQ(hunter.SeekBehavior, SeekBehaviors::SeekOther);
    const Vector2Fixed where = hunter.Position;
    battle.Run(2);
    EXPECT_EQ(hunter.Velocity, Vector2Fixed::Zero);
    EXPECT_EQ(hunter.Position, where);
}

TEST(GameUnitMovement, SeekingAnotherUnitStopsAtTheMinimumGap) {
    Battle battle;
    GameUnit& hunter = battle.Spawn({0, 0});
    GameUnit& prey = battle.Spawn({0, 6000}, 500, 0);
    hunter.SetSeekOther(&prey, 1000);
    battle.Run(60);
    EXPECT_EQ(hunter.Velocity, Vector2Fixed::Zero);
    EXPECT_LE(hunter.distToDestination, 1000);
    // Along the axis a full step of 100 shortens the gap by 92, so the first gap at or below 1000
    // is at least 908. A gap of 800 would mean centres about 1957 apart.
    EXPECT_GT(hunter.distToDestination, 800);  // stopped at the gap, not at the centre
}

TEST(GameUnitMovement, AvoidsNeighboursThatItsSearchFlagsSelect) {
    struct Case {
        const char* name;
        bool doAvoidance;
        int32_t requiredFlags;
        bool expectSwerve;
    };
    const Case cases[] = {
        {"searching", true, kTeam, true},
        {"avoidance off", false, kTeam, false},
        {"required flag not shared", true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle battle;
        GameUnit& walker = battle.Spawn({0, 0});
        // It stands 100 off the walker's line, and the radii add up to 1300, so the straight path
        // runs through it.
        battle.Spawn({100, 3000}, 800, 0);  // a blocker right in the way
        walker.SetSeekPoint({0, 8000}, 100);
        walker.doAvoidance = c.doAvoidance;
        // With 4 here the blocker's flag 1 gives 1 & 4 = 0, so it is passed over although
        // avoidanceSearchFlags still matches.
        walker.requiredSearchFlags = c.requiredFlags;
        int64_t maxSideways = 0;
        for (int i = 0; i < 80; ++i) {
            battle.Run(1);
            // Records the largest offset over the run, because the target has X = 0 and the walker
            // may be back on its line at the end.
            maxSideways = std::max(maxSideways, Math::IntExtensions::Abs(walker.Position.X));
        }
        if (c.expectSwerve) {
            EXPECT_GT(maxSideways, 500);
        } else {
            // Start and target share X = 0, so only avoidance can bring in a sideways part, and
            // the result must be exactly 0.
            EXPECT_EQ(maxSideways, 0);
        }
    }
}

TEST(GameUnitMovement, DuringForcedMovementOnlyHugeObjectsAreAvoided) {
    struct Case {
        int64_t blockerRadius;
        bool expectSwerve;
    };
    // 4000 is big but not huge; 4001 is huge.
    const Case cases[] = {{600, false}, {4000, false}, {4001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockerRadius);
        Battle battle;
        GameUnit& walker = battle.Spawn({0, 0});
        // The centre moves back with the radius, so the near edge is about 2000 ahead whatever the
        // size: 600 puts it at Y 2600 and 4001 at Y 6001. Only the size class differs between
        // cases.
        battle.Spawn({100, c.blockerRadius + 2000}, c.blockerRadius, 0);
        walker.SetSeekPoint({0, 20000}, 100);
        walker.isForcedMovement = true;
        battle.Run(20);
        if (c.expectSwerve) {
            EXPECT_NE(walker.Position.X, 0);
        } else {
            EXPECT_EQ(walker.Position.X, 0);
        }
    }
}

TEST(GameUnitMovement, AnUnknownSeekBehaviourFailsTheFrame) {
    Battle battle;
    GameUnit& unit = battle.Spawn({0, 0});
    unit.SeekBehavior = static_cast<SeekBehaviors>(4);
    // The exception leaves through SimulateOneFrame and Run, so a bad value stops the frame
    // instead of being treated as None.
    EXPECT_THROW(battle.Run(1), ArgumentOutOfRangeException);
}

TEST(GameUnitMovement, AUnitOutsideABattleFailsCleanly) {
    Avoidance::AvoidanceAgentParameters avoidance;
    GameUnit unit(avoidance);
    EXPECT_TRUE(unit.doAvoidance);
    EXPECT_EQ(unit.MinimumSeekDistanceFixed, 100);
    EXPECT_EQ(unit.spAvoidanceAgent(), &unit.avoidanceAgent);
    // The exception type tells what is absent: a unit with no battle gives
    // InvalidOperationException, an agent with no neighbour search gives ArgumentNullException.
    EXPECT_THROW(unit.SimulationPreUpdate(50), InvalidOperationException);
    unit.MaxVelocityFixed = 1000;
    unit.avoidanceAgent.SetParams({}, {}, {}, 500, 1000, 0);
    EXPECT_THROW(unit.SimulationUpdate(50), ArgumentNullException);  // no neighbour search bound yet
    EXPECT_THROW(unit.RemoveFromSimulation(), InvalidOperationException);
}

TEST(GameUnitMovement, ClosestOtherReturnsTheNearestUnitWhoseFlagsPass) {
    Battle battle;
    GameUnit& seeker = battle.Spawn({0, 0});
    GameUnit& far = battle.Spawn({0, 9000});
    GameUnit& near = battle.Spawn({0, -5000});
    GameUnit& wrongKind = battle.Spawn({0, 2000});
    far.gameUnitObjectFlags = near.gameUnitObjectFlags = 2;
    // The unit at 2000 is nearest but has flag 1, and 1 & 2 is 0, so it is rejected. Of the two
    // that pass, 5000 beats 9000.
    seeker.targetVerificationPredicate = [](int32_t flags) { return (flags & 2) != 0; };
    battle.Run(1);
    EXPECT_EQ(seeker.ClosestOther(), &near);
    (void)wrongKind;
}

TEST(GameUnitMovement, TruncateLimitsTheLengthAndKeepsTheDirection) {
    EXPECT_EQ(GameUnit::Truncate({300, 400}, 2000), Vector2Fixed(300, 400));
    EXPECT_EQ(GameUnit::Truncate({3000, 4000}, 5000), Vector2Fixed(3000, 4000));  // length exactly 5000
    // The length is 5000, so the direction is (600, 800) in thousandths; times 1000 and divided by
    // 1000 it stays (600, 800).
    EXPECT_EQ(GameUnit::Truncate({3000, 4000}, 1000), Vector2Fixed(600, 800));
    EXPECT_EQ(GameUnit::Truncate({0, -3000}, 2000), Vector2Fixed(0, -2000));
    EXPECT_EQ(GameUnit::Truncate({-1, 1}, 0), Vector2Fixed(-1, 1));  // too short to normalise
}

TEST(GameUnitMovement, TruncateKeepsAVectorExactlyWhenItsLengthIsWithinTheCap) {
    // Around each vector's own length (the cap one below, at and one above it), on vectors whose
    // squared length sits just below, at and above a whole square, and on ones whose squared
    // length wraps or goes negative: kept exactly when Length() is at most the cap, otherwise
    // the normalised direction scaled to the cap.
    const Vector2Fixed vectors[] = {
        {0, 0}, {1, 0}, {-31, 0}, {32, 0}, {1000, 0}, {0, -1001}, {3000, 4000}, {-2999, 4001},
        {707, 707}, {708, -707}, {12345, -6789}, {1 << 20, 1 << 20}, {-(1 << 28), 3},
        {3037000499, 0}, {INT64_MAX, INT64_MAX}, {INT64_MIN, 5}, {4000000000, -4000000000},
    };
    // The list includes 3037000499, the largest integer whose square fits in int64_t, and larger
    // components whose squares do not.
    for (const Vector2Fixed v : vectors) {
        const int64_t length = v.Length();
        for (const int64_t cap : {length - 1, length, length + 1, int64_t{0}, int64_t{-1}, int64_t{INT32_MAX}}) {
            // Truncate takes an int32_t cap, so neighbours of a longer length are skipped; casting
            // them would test a different cap.
            if (cap < INT32_MIN || cap > INT32_MAX) continue;
            const int32_t max = static_cast<int32_t>(cap);
            SCOPED_TRACE(testing::Message() << v.X << "," << v.Y << " cap " << max);
            Vector2Fixed expected = v;
            if (!(length <= max)) {
                const Vector2Fixed n = v.Normalized();
                // Multiplying before dividing keeps the precision: 600 / 1000 first would already
                // be 0. The division drops fractions toward zero, and the expected value must
                // round the same way.
                expected = Vector2Fixed(Math::WrapMul(n.X, max) / 1000, Math::WrapMul(n.Y, max) / 1000);
            }
            EXPECT_EQ(GameUnit::Truncate(v, max), expected);
        }
    }
}
