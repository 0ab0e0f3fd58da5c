/*
 * Decides whether an object's circle overlaps a cone or a rectangle. SetParameters turns a heading
 * into edge or corner points, and ObjectInShape then measures the object's signed distance from
 * the lines through them. Both shapes share SignedDistance, whose sign tells the side of the line,
 * so the order of the points matters.
 */
#include "battle/units/targeting/search_shapes.h"

#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_object.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::Div32;
using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapNeg;
using Lockstep::Math::WrapSub;
using Lockstep::SpatialSystem::ISpatialObject;
using Lockstep::SpatialSystem::SpatialPartition;

namespace {

// ((b.Y - a.Y)(p.X - a.X)/1000 - (b.X - a.X)(p.Y - a.Y)/1000) * 1000 / n: how far p lies on
// the clockwise side of the line from a toward b, in units of n.
int64_t SignedDistance(Vector2Fixed a, Vector2Fixed b, Vector2Fixed p, int64_t n) {
    // With a at (0, 0), b at (0, 1000), p at (500, 0) and n 1000, first is 500, second is 0 and
    // the result is 500: p lies to the right of the line. The result is a true distance only when
    // n is the length from a to b.
    const int64_t first = WrapMul(WrapSub(b.Y, a.Y), WrapSub(p.X, a.X)) / 1000;
    const int64_t second = WrapMul(WrapSub(b.X, a.X), WrapSub(p.Y, a.Y)) / 1000;
    return Div(WrapMul(WrapSub(first, second), 1000), n);
}

// The point one radius out from center toward whole degree `degrees`.
Vector2Fixed EdgePoint(Vector2Fixed center, int64_t radius, int32_t degrees) {
    // Sine goes to X and cosine to Y because heading 0 points along +Y.
    return center + Vector2Fixed(WrapMul(Trig::Sin(degrees), radius) / 1000, WrapMul(Trig::Cos(degrees), radius) / 1000);
}

}  // namespace

void ConeSearch::SetParameters(Vector2Fixed centerPoint, int64_t radius, int32_t centerHeading,
                               int32_t leftHeadingOffset, int32_t rightHeadingOffset) {
    centerPoint_ = centerPoint;
    shapeRadius_ = radius;
    // Heading and offset are summed before the cut to whole degrees: 1500 and -800 give 700, so
    // degree 0, where cutting each first would give 1. SetCenterPoint and SetShapeRadius do not
    // move these edge points.
    leftLinePoint = EdgePoint(centerPoint, radius, Div32(WrapAdd32(centerHeading, leftHeadingOffset), 1000));
    rightLinePoint = EdgePoint(centerPoint, radius, Div32(WrapAdd32(centerHeading, rightHeadingOffset), 1000));
}

int64_t ConeSearch::Side(Vector2Fixed a, Vector2Fixed p) const {
    return SignedDistance(centerPoint_, a, p, shapeRadius_);
}

bool ConeSearch::ObjectInShape(ISpatialObject& spatialObject) const {
    const Vector2Fixed p = spatialObject.spPosition();
    const int64_t radius = spatialObject.spRadius();
    // Left of the left edge is negative, hence the negated radius. An object of radius 500 passes
    // at -500 and fails at -501, so touching counts as inside.
    if (Side(leftLinePoint, p) < WrapNeg(radius)) return false;
    if (Side(rightLinePoint, p) > radius) return false;
    return SpatialPartition::ObjectInRadius(centerPoint_, shapeRadius_, spatialObject);
}

void RectangleSearch::SetParameters(Vector2Fixed centerPoint, int64_t length, int64_t width, int64_t heading) {
    centerPoint_ = centerPoint;
    this->length = length;
    this->width = width;
    shapeRadius_ = Lockstep::Math::WrapAdd(length, width);

    // Whole degrees; the tables bring any angle into 0..359.
    const auto degrees = static_cast<int32_t>(heading / 1000);
    const int64_t c = Trig::Cos(degrees);
    const int64_t s = Trig::Sin(degrees);
    const int64_t hl = length / 2;
    const int64_t hw = width / 2;

    const int64_t a = WrapMul(hl, s) / 1000;
    const int64_t b = WrapMul(hw, c) / 1000;
    const int64_t d = WrapMul(hl, c) / 1000;
    const int64_t e = WrapMul(hw, s) / 1000;
    const int64_t aBack = WrapMul(WrapNeg(hl), s) / 1000;
    const int64_t dBack = WrapMul(WrapNeg(hl), c) / 1000;

    // At the origin with heading 0, length 4000 and width 2000, the corners are (-1000, 2000),
    // (-1000, -2000), (1000, -2000) and (1000, 2000). This counterclockwise order puts the inside
    // on the negative side of each edge.
    cornerOne = centerPoint + Vector2Fixed(WrapSub(a, b), Lockstep::Math::WrapAdd(d, e));
    cornerTwo = centerPoint + Vector2Fixed(WrapSub(aBack, b), Lockstep::Math::WrapAdd(dBack, e));
    cornerThree = centerPoint + Vector2Fixed(Lockstep::Math::WrapAdd(aBack, b), WrapSub(dBack, e));
    cornerFour = centerPoint + Vector2Fixed(Lockstep::Math::WrapAdd(a, b), WrapSub(d, e));
}

bool RectangleSearch::ObjectInShape(ISpatialObject& spatialObject) const {
    const Vector2Fixed p = spatialObject.spPosition();
    const int64_t radius = spatialObject.spRadius();
    // Each edge is divided by its own side length, so length and width must alternate with the
    // corners. The edges count as endless lines: near a corner, a circle within its radius of both
    // lines passes even if it does not reach the corner itself.
    if (SignedDistance(cornerOne, cornerTwo, p, length) > radius) return false;
    if (SignedDistance(cornerTwo, cornerThree, p, width) > radius) return false;
    if (SignedDistance(cornerThree, cornerFour, p, length) > radius) return false;
    if (SignedDistance(cornerFour, cornerOne, p, width) > radius) return false;
    return true;
}

}  // namespace Quarrystone::Drovn::Game
