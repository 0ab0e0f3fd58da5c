#pragma once
// The two shaped areas of searches and shaped damage, for the spatial partition's overlap
// listing. Their owners create them empty, fill them with SetParameters before each use and
// reuse them. All arithmetic is signed 64-bit with quotients truncated toward zero.
//
// A shape with a zero radius, length or width has no area to measure against: testing an
// object against it is a DivideByZeroException, which ends a battle in its bad state.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

// A circle sector: the circle of shapeRadius around centerPoint cut by the two half-planes
// through the centre toward leftLinePoint and rightLinePoint. Beyond 180 degrees between the
// edges the half-planes no longer describe the arc between them; the edge tests stand as they
// are.
class ConeSearch final : public Lockstep::SpatialSystem::IOverlapShape {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // Headings and offsets in millidegrees (0 along +Y, 90000 along +X); the edges point at
    // whole degrees of centerHeading + offset.
    void SetParameters(Vector2Fixed centerPoint, int64_t radius, int32_t centerHeading, int32_t leftHeadingOffset,
                       int32_t rightHeadingOffset);

    Vector2Fixed centerPoint() const override { return centerPoint_; }
    void SetCenterPoint(Vector2Fixed center) noexcept { centerPoint_ = center; }
    int64_t shapeRadius() const override { return shapeRadius_; }
    void SetShapeRadius(int64_t radius) noexcept { shapeRadius_ = radius; }
    // The object's circle reaches past neither edge line and lies within the partition's
    // octagonal radius of the centre.
    bool ObjectInShape(Lockstep::SpatialSystem::ISpatialObject& spatialObject) const override;

    // The ends of the two edges, one radius out from the centre.
    Vector2Fixed leftLinePoint = Vector2Fixed::Zero;
    Vector2Fixed rightLinePoint = Vector2Fixed::Zero;

private:
    // Signed distance of p from the line through the centre toward a, positive on its
    // clockwise side.
    int64_t Side(Vector2Fixed a, Vector2Fixed p) const;

    Vector2Fixed centerPoint_ = Vector2Fixed::Zero;
    int64_t shapeRadius_ = 0;
};

// A rectangle centred on centerPoint, length along the heading and width across it. Its
// shapeRadius (length + width) only bounds the partition boxes searched; the corner edges
// alone decide what is inside.
class RectangleSearch final : public Lockstep::SpatialSystem::IOverlapShape {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // heading in millidegrees, taken in whole degrees.
    void SetParameters(Vector2Fixed centerPoint, int64_t length, int64_t width, int64_t heading);

    Vector2Fixed centerPoint() const override { return centerPoint_; }
    void SetCenterPoint(Vector2Fixed center) noexcept { centerPoint_ = center; }
    int64_t shapeRadius() const override { return shapeRadius_; }
    void SetShapeRadius(int64_t radius) noexcept { shapeRadius_ = radius; }
    // The object's circle reaches past none of the four edges.
    bool ObjectInShape(Lockstep::SpatialSystem::ISpatialObject& spatialObject) const override;

    int64_t length = 0;
    int64_t width = 0;
    // Front left, back left, back right, front right (left and right seen along the heading).
    Vector2Fixed cornerOne = Vector2Fixed::Zero;
    Vector2Fixed cornerTwo = Vector2Fixed::Zero;
    Vector2Fixed cornerThree = Vector2Fixed::Zero;
    Vector2Fixed cornerFour = Vector2Fixed::Zero;

private:
    Vector2Fixed centerPoint_ = Vector2Fixed::Zero;
    int64_t shapeRadius_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
