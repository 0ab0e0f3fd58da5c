#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/unit/game_unit.h"

using namespace Quarrystone::Lockstep;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::GameUnit;

namespace {

// A heading vector about 10 degrees to the left of +Y (a target near 350000).
constexpr Vector2Fixed kTenDegreesLeft{-174, 985};

struct TurnCase {
    const char* name;
    int64_t unitRotation;  // the unit's own Rotation field
    int64_t start;
    Vector2Fixed heading;
    int32_t turnSpeed;  // millidegrees per second; one 50 ms frame turns by a twentieth
    int64_t slop;
    int64_t expected;
};

}  // namespace

TEST(GameUnitTurning, TurnsTowardTheHeadingByTheRule) {
    const TurnCase cases[] = {
        {"no heading keeps the rotation", 1234, 1234, {0, 0}, 100000, 500, 1234},
        {"plain step toward +X", 80000, 80000, {1000, 0}, 100000, 500, 85000},
        {"plain step back toward +X", 100000, 100000, {1000, 0}, 80000, 500, 96000},
        {"arrives without overshooting", 80000, 80000, {1000, 0}, 400000, 500, 90000},
        {"across 0 from the right", 10000, 10000, kTenDegreesLeft, 100000, 500, 5000},
        {"across 0 wrapping below 0", 5000, 5000, kTenDegreesLeft, 160000, 500, 357000},
        {"across 0 from the left", 350000, 350000, {0, 1000}, 100000, 500, 355000},
        {"exactly a full turn stays 360000", 355000, 355000, {0, 1000}, 100000, 500, 360000},
        {"across 0 overshoots by a whole step", 358000, 358000, {35, 1000}, 100000, 500, 3000},
        {"negative heading normalised", 260000, 260000, {-1000, 0}, 100000, 500, 265000},
        // The long-way test measures from the unit's own Rotation, not from the start.
        // Target 270000 (along -X), 260000 from the start: the remaining angle becomes
        // Rotation - 270000.
        {"far case reads Rotation", 275000, 10000, {-1000, 0}, 160000, 500, 15000},
        {"far case as if Rotation were the start", 10000, 10000, {-1000, 0}, 160000, 500, 2000},
        {"far case within slop of Rotation", 270100, 10000, {-1000, 0}, 160000, 500, 10000},
    };
    Avoidance::AvoidanceAgentParameters avoidance;
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameUnit unit(avoidance);
        unit.Position = {-3000, 7000};  // the heading is relative to the unit's position
        unit.Rotation = c.unitRotation;
        EXPECT_EQ(unit.GetRotationTowardHeading(c.start, c.heading, c.turnSpeed, 50, c.slop), c.expected);
    }
}

TEST(GameUnitTurning, HeadingsWithinTheSlopLeaveTheRotationAlone) {
    Avoidance::AvoidanceAgentParameters avoidance;
    GameUnit unit(avoidance);
    const Vector2Fixed heading{1000, 300};
    const int64_t target = Vector2Fixed::Heading({0, 0}, heading);
    for (int64_t offset : {-500, -300, 0, 300, 500}) {
        unit.Rotation = target + offset;
        EXPECT_EQ(unit.GetRotationTowardHeading(target + offset, heading, 100000, 50, 500), target + offset) << offset;
    }
    unit.Rotation = target + 501;
    EXPECT_EQ(unit.GetRotationTowardHeading(target + 501, heading, 100000, 50, 500), target);
}

TEST(GameUnitTurning, ReferenceHeadingsAreWhereTheRuleExpectsThem) {
    // The cases above rely on these headings.
    EXPECT_EQ(Vector2Fixed::Heading({0, 0}, {1000, 0}), 90000);
    EXPECT_EQ(Vector2Fixed::Heading({0, 0}, {0, 1000}), 0);
    const int64_t tenLeft = Vector2Fixed::Heading({0, 0}, kTenDegreesLeft);
    EXPECT_GT(tenLeft, -10500);
    EXPECT_LT(tenLeft, -9500);
    const int64_t twoRight = Vector2Fixed::Heading({0, 0}, {35, 1000});
    EXPECT_GT(twoRight, 1500);
    EXPECT_LT(twoRight, 2500);
}

TEST(GameUnitTurning, ARepeatedOrChangedHeadingTurnsAsAFreshUnitWould) {
    // One unit turns through a sequence of headings, some repeated, some new, while it moves
    // and turns; each answer must be what a unit asked for the first time gives.
    struct Step {
        Vector2Fixed position;
        int64_t rotation;
        Vector2Fixed heading;
    };
    const Step steps[] = {
        {{0, 0}, 80000, {1000, 0}},
        {{0, 0}, 85000, {1000, 0}},            // the same heading again
        {{500, -200}, 85000, {1000, 0}},       // moved, same heading
        {{500, -200}, 85000, {-1000, 0}},      // the opposite way
        {{500, -200}, 85000, {1000, 0}},       // back to the first
        {{-70000, 90000}, 10000, kTenDegreesLeft},
        {{-70000, 90000}, 5000, kTenDegreesLeft},
        {{-70000, 90000}, 5000, {0, 0}},       // no heading between two equal ones
        {{-70000, 90000}, 5000, kTenDegreesLeft},
        {{3, 4}, 358000, {35, 1000}},
        {{3, 4}, 358000, {-35, -1000}},
        {{3, 4}, 180000, {0, -1000}},
        {{INT64_MAX, INT64_MIN}, 90000, {1000, 1}},  // the position plus the heading wraps
        {{INT64_MAX, INT64_MIN}, 90000, {1000, 1}},
    };
    Avoidance::AvoidanceAgentParameters avoidance;
    GameUnit unit(avoidance);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        GameUnit fresh(avoidance);
        fresh.Position = s.position;
        fresh.Rotation = s.rotation;
        unit.Position = s.position;
        unit.Rotation = s.rotation;
        const int64_t expected = fresh.GetRotationTowardHeading(s.rotation, s.heading, 100000, 50, 500);
        EXPECT_EQ(unit.GetRotationTowardHeading(s.rotation, s.heading, 100000, 50, 500), expected);
    }
}
