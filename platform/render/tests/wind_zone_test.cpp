// The wind zone's direction: the object's world forward through its parents, a spherical zone's
// outward direction within its radius.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/wind_zone.h"

namespace Quarrystone::Platform {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(WindZone, TheWindBlowsAlongTheWorldForwardOfItsObjectThroughItsParents) {
    HeadlessEngine eng;
    GameObject& parent = eng.engine().CreateObject("Kingdom");
    parent.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.transform().SetLocalScale(glm::vec3(3.0f));
    GameObject& zone = parent.AddChild("Wind");
    WindZone& wind = zone.Add<WindZone>();
    // Unturned under a quarter turn about up: +z becomes +x, whatever the parent's scale.
    ExpectNear(wind.Forward(), {1, 0, 0});
    zone.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ExpectNear(wind.Forward(), {0, 0, -1});
    // A directional zone blows the same way everywhere.
    ExpectNear(wind.DirectionAt({100, 5, -40}), {0, 0, -1});
}

TEST(WindZone, ASphericalZoneBlowsOutwardWithinItsRadiusOnly) {
    HeadlessEngine eng;
    GameObject& zone = eng.engine().CreateObject("Wind");
    zone.transform().SetPosition({10, 0, 0});
    WindZone& wind = zone.Add<WindZone>();
    wind.mode = WindZone::Mode::Spherical;
    wind.radius = 5.0f;
    struct Case {
        glm::vec3 at;
        glm::vec3 expected;
    };
    for (const Case& c : {Case{{13, 0, 0}, {1, 0, 0}}, Case{{10, 0, -4}, {0, 0, -1}}, Case{{16, 0, 0}, {0, 0, 0}},
                          Case{{10, 0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.at.x);
        ExpectNear(wind.DirectionAt(c.at), c.expected);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
