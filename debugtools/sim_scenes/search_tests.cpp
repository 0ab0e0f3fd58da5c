/*
 * Each frame a search shape is set from its scene object's transform, its outline is drawn, and
 * the partition is asked for the objects it overlaps. The transform is the only source of place
 * and heading, so dragging or turning the object moves the search in the next frame. The outline
 * is drawn even without a spatial system; only the overlap lines need one.
 */
#include "debugtools/sim_scenes/search_tests.h"

#include "lockstep/math/trig.h"
#include "platform/render/debug_lines.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Vector2FixedEngineExtensions::ToVector3;

void DrawSimSceneOverlaps(Platform::Engine& engine, const Lockstep::SpatialSystem::SpatialPartition& partition,
                          const Lockstep::SpatialSystem::IOverlapShape& shape, Vector2Fixed centre) {
    Platform::DebugLines& lines = Platform::DebugLines::Of(engine);
    // The filter accepts any flags, so the shape alone decides what is listed. The rectangle's
    // search comes through here too and uses the cone's filter.
    for (Lockstep::SpatialSystem::ISpatialObject* overlapped : partition.ListOverlappedObjects(shape, &ConeTest::matchesObjectFlags))
        lines.DrawLine(ToVector3(centre), ToVector3(overlapped->spPosition()), SimSceneColors::Overlap);
}

void ConeTest::OnFrame() {
    coneCenterPoint = SimScenePosition(transform());
    centerHeading = SimSceneHeading(transform());
    // Must come before the drawing and the overlap query: both read the points and bounds held in
    // coneSearch.
    coneSearch.SetParameters(coneCenterPoint, coneRadius, centerHeading, leftHeadingOffset, rightHeadingOffset);
    Platform::DebugLines& lines = Platform::DebugLines::Of(engine());
    lines.DrawLine(ToVector3(coneCenterPoint), ToVector3(coneSearch.leftLinePoint), SimSceneColors::Edge);
    lines.DrawLine(ToVector3(coneCenterPoint), ToVector3(coneSearch.rightLinePoint), SimSceneColors::Edge);
    if (TestSpatialSystem* system = spatialSystem.get())
        DrawSimSceneOverlaps(engine(), system->spatialPartition(), coneSearch, coneCenterPoint);
}

Vector2Fixed RectangleTest::CenterAhead(Vector2Fixed position, int32_t heading, int64_t length) {
    // Whole division drops the part of a degree: heading 90500 is looked up as 90, where sine is
    // 1000 and cosine 0, so the centre lies length / 2 further along x. An odd length loses its
    // half as well, 5001 giving 2500.
    const Vector2Fixed direction(Lockstep::Math::Trig::Sin(heading / 1000), Lockstep::Math::Trig::Cos(heading / 1000));
    return position + direction * (length / 2);
}

void RectangleTest::OnFrame() {
    const Vector2Fixed position = SimScenePosition(transform());
    heading = SimSceneHeading(transform());
    rectangleCenterPoint = CenterAhead(position, heading, length);
    Platform::DebugLines& lines = Platform::DebugLines::Of(engine());
    const glm::vec3 centre = ToVector3(rectangleCenterPoint);
    lines.DrawLine(centre, centre + glm::vec3(0, 1, 0), SimSceneColors::Centre);
    // The shape takes the centre, not the object's own place, which is the middle of the near
    // side. The corners drawn next are read from the shape after this call.
    rectangleSearch.SetParameters(rectangleCenterPoint, length, width, heading);
    lines.DrawLine(ToVector3(rectangleSearch.cornerOne), ToVector3(rectangleSearch.cornerTwo), SimSceneColors::SideOne);
    lines.DrawLine(ToVector3(rectangleSearch.cornerTwo), ToVector3(rectangleSearch.cornerThree), SimSceneColors::SideTwo);
    lines.DrawLine(ToVector3(rectangleSearch.cornerThree), ToVector3(rectangleSearch.cornerFour), SimSceneColors::SideThree);
    lines.DrawLine(ToVector3(rectangleSearch.cornerFour), ToVector3(rectangleSearch.cornerOne), SimSceneColors::SideFour);
    if (TestSpatialSystem* system = testSpatialSystem.get())
        DrawSimSceneOverlaps(engine(), system->spatialPartition(), rectangleSearch, rectangleCenterPoint);
}

}  // namespace Quarrystone::Drovn::Game
