// The conversions between the simulation's milli-units and the engine's units, and the side rule.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
namespace Conversions = Vector2FixedEngineExtensions;

// Dividing by 1000 gives the engine's units: 1500 becomes 1.5. The simulation's plane lies flat in
// the engine, so Y goes to z and the height is 0. The comparison is exact, with no tolerance for
// rounding.
TEST(EngineConversions, MilliUnitsBecomeEngineUnitsWithTheSimulationsYAsZ) {
    struct Case {
        Vector2Fixed from;
        glm::vec3 to;
    };
    for (const Case& c : {Case{{1500, -2500}, {1.5f, 0.0f, -2.5f}}, Case{{0, 0}, {0.0f, 0.0f, 0.0f}},
                          Case{{-70000, 70000}, {-70.0f, 0.0f, 70.0f}}, Case{{1, -1}, {0.001f, 0.0f, -0.001f}}}) {
        EXPECT_EQ(Conversions::ToVector3(c.from), c.to) << c.from.X << ", " << c.from.Y;
        // The two-component form keeps Y as its second component, so it is compared with the x and
        // z of the expected vector.
        EXPECT_EQ(Conversions::ToVector2(c.from), glm::vec2(c.to.x, c.to.z)) << c.from.X << ", " << c.from.Y;
    }
}

// 1.2345 is 1234.5 milli-units and becomes 1234; -0.0019 is -1.9 and becomes -1, where rounding
// down would give -2. The height of 9 leaves no trace.
TEST(EngineConversions, EngineUnitsBecomeMilliUnitsTruncatedTowardZeroWithoutTheHeight) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Casting a float that is out of range or not a number to an integer is undefined in C++, so
    // these cases need handling before the cast.
    constexpr int64_t most = std::numeric_limits<int64_t>::max(), least = std::numeric_limits<int64_t>::min();
    struct Case {
        glm::vec3 from;
        Vector2Fixed to;
    };
    for (const Case& c : {Case{{1.2345f, 9.0f, -0.0019f}, {1234, -1}}, Case{{-1.9999f, 0.0f, 0.9999f}, {-1999, 999}},
                          Case{{70.0f, -3.0f, -45.0f}, {70000, -45000}}, Case{{0.0004f, 1e9f, -0.0004f}, {0, 0}},
                          // beyond the 64-bit range: its ends; not a number: 0
                          Case{{1e20f, 0.0f, -1e20f}, {most, least}}, Case{{inf, 0.0f, -inf}, {most, least}},
                          Case{{nan, 0.0f, nan}, {0, 0}}}) {
        const Vector2Fixed v = Conversions::ToVector2Fixed(c.from);
        EXPECT_EQ(v.X, c.to.X) << c.from.x;
        EXPECT_EQ(v.Y, c.to.Y) << c.from.z;
    }
}

// The values 2 and -1 tell the rule "not zero" apart from a test for 1 or for a positive number.
TEST(EngineConversions, TheRedSideIsZeroAndEveryOtherValueBlue) {
    for (const auto& [material, side] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{-1, 1}})
        EXPECT_EQ(TeamSide(material), side) << material;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
