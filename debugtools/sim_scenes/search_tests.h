#pragma once
// The overlap shapes of the battle's searches run against the test partition: each rendered
// frame a cone or a rectangle is set from its scene object and every object of the partition's
// current step that overlaps it gets a blue debug line from the shape's centre.

#include <cstdint>

#include "battle/units/targeting/search_shapes.h"
#include "debugtools/sim_scenes/test_spatial.h"
#include "lockstep/math/vector2_fixed.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

// The debug lines' colours of the searches.
namespace SimSceneColors {
inline constexpr glm::vec4 Edge{0, 1, 0, 1};      // the cone's edges (green)
inline constexpr glm::vec4 Overlap{0, 0, 1, 1};   // centre to each overlapped object (blue)
inline constexpr glm::vec4 Centre{0, 1, 1, 1};    // the rectangle's centre, one unit up (cyan)
// The rectangle's sides, corner one to two, two to three, three to four, four to one; as given
// (a channel above 1 shows as full).
inline constexpr glm::vec4 SideOne{0, 256, 0, 1};
inline constexpr glm::vec4 SideTwo{0, 0, 256, 1};
inline constexpr glm::vec4 SideThree{256, 0, 0, 1};
inline constexpr glm::vec4 SideFour{128, 128, 0, 1};
}  // namespace SimSceneColors

// A cone from the scene object's place along its heading, with green edges.
class ConeTest final : public Platform::Component {
public:
    Platform::Ref<TestSpatialSystem> spatialSystem;
    Lockstep::Math::Vector2Fixed coneCenterPoint{};
    int64_t coneRadius = 0;
    int32_t centerHeading = 0;        // millidegrees
    int32_t leftHeadingOffset = 0;
    int32_t rightHeadingOffset = 0;
    ConeSearch coneSearch;
    static bool matchesObjectFlags(int32_t) noexcept { return true; }

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(spatialSystem); }
};

// A rectangle that starts at the scene object and reaches `length` ahead along its heading,
// `width` across, its sides in four colours.
class RectangleTest final : public Platform::Component {
public:
    Platform::Ref<TestSpatialSystem> testSpatialSystem;
    Lockstep::Math::Vector2Fixed rectangleCenterPoint{};
    int64_t length = 0;
    int64_t width = 0;
    int32_t heading = 0;              // millidegrees
    RectangleSearch rectangleSearch;
    static bool matchesObjectFlags(int32_t) noexcept { return true; }

    // The rectangle's centre: half its length ahead of `position` along the whole degrees of the
    // heading, (sin, cos) of the trigonometry tables (1000 scale) scaled by length / 2.
    static Lockstep::Math::Vector2Fixed CenterAhead(Lockstep::Math::Vector2Fixed position, int32_t heading, int64_t length);

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override { visit(testSpatialSystem); }
};

// Blue lines from `centre` to every object of the partition's step that overlaps the shape.
void DrawSimSceneOverlaps(Platform::Engine& engine, const Lockstep::SpatialSystem::SpatialPartition& partition,
                          const Lockstep::SpatialSystem::IOverlapShape& shape, Lockstep::Math::Vector2Fixed centre);

}  // namespace Quarrystone::Drovn::Game
