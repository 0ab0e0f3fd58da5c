// The cone and rectangle of shaped searches and shaped damage.

#include <gtest/gtest.h>

#include "battle/units/targeting/search_shapes.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_object.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;

// These tests build cones and rectangles with SetParameters, compare the derived corner or edge
// points with exact integers, then ask ObjectInShape about small circles placed around them.
// Angles are in thousandths of a degree, heading 0 points along +Y and positive angles turn
// towards +X. Dot stands in for a battle object and supplies little more than a position and a
// radius.
class Dot final : public Lockstep::SpatialSystem::ISpatialObject {
public:
    Dot(int64_t x, int64_t y, int64_t radius = 0) : position_(x, y), radius_(radius) {}
    int64_t spRadius() const override { return radius_; }
    Vector2Fixed spPosition() const override { return position_; }
    Lockstep::Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return nullptr; }
    int32_t objectFlags() const override { return 0; }

private:
    Vector2Fixed position_;
    int64_t radius_;
};

// The inner braces build a Dot through its constructor, so a case that gives no radius tests a
// bare point.
struct ShapeCase {
    Dot object;
    bool inside;
};

TEST(ConeSearchTest, ASixtyDegreeConeAhead) {
    ConeSearch cone;
    cone.SetParameters({0, 0}, 5000, 0, -30000, 30000);
    // The tables truncate: sin 30 is 499.
    EXPECT_EQ(cone.leftLinePoint, Vector2Fixed(-2495, 4330));
    // Radius 5000 gives 5000 * 499 / 1000 = 2495 across and 5000 * 866 / 1000 = 4330 ahead.
    EXPECT_EQ(cone.rightLinePoint, Vector2Fixed(2495, 4330));
    EXPECT_EQ(cone.shapeRadius(), 5000);

    // The point (4000, 1000) lies within the radius but roughly 2965 outside the right edge line,
    // so radius 0 fails and radius 3000 passes.
    const ShapeCase cases[] = {
        {{0, 4000}, true},
        {{0, -4000}, false},
        {{4000, 1000}, false},
        // An edge line may be crossed by the object's circle, not by more.
        {{4000, 1000, 3000}, true},
        // Beyond the octagonal radius (5520 along an axis) even with the edges passed.
        {{0, 6000}, false},
        {{0, 6000, 600}, true},
        // The centre itself.
        {{0, 0}, true},
    };
    // Each case is copied out of the const array, which hands ObjectInShape a non-const Dot.
    for (ShapeCase c : cases) {
        SCOPED_TRACE(::testing::Message() << c.object.spPosition() << " r " << c.object.spRadius());
        EXPECT_EQ(cone.ObjectInShape(c.object), c.inside);
    }
}

TEST(ConeSearchTest, TheConeTurnsWithTheHeadingAndAwayFromTheCentre) {
    ConeSearch cone;
    // Facing +X from (1000, 1000); each edge is the whole degrees of heading + offset, truncated.
    cone.SetParameters({1000, 1000}, 4000, 90000, -20999, 20999);
    // 90000 - 20999 = 69001 truncates to 69 degrees, and 90000 + 20999 = 110999 truncates to 110,
    // so the two edges are not mirror images.
    EXPECT_EQ(cone.leftLinePoint, Vector2Fixed(1000 + 3732, 1000 + 1432));   // 69 degrees
    EXPECT_EQ(cone.rightLinePoint, Vector2Fixed(1000 + 3756, 1000 - 1368));  // 110 degrees
    Dot ahead(4000, 1000);
    Dot behind(-2000, 1000);
    Dot aside(1000, 4000);
    EXPECT_TRUE(cone.ObjectInShape(ahead));
    EXPECT_FALSE(cone.ObjectInShape(behind));
    EXPECT_FALSE(cone.ObjectInShape(aside));
}

TEST(ConeSearchTest, AZeroRadiusConeCannotMeasure) {
    ConeSearch cone;
    cone.SetParameters({0, 0}, 0, 0, -30000, 30000);
    Dot dot(0, 0);
    // The set-up accepts a zero radius; it is the later measurement that throws, even for a dot
    // exactly on the centre.
    EXPECT_THROW(cone.ObjectInShape(dot), DivideByZeroException);
}

TEST(RectangleSearchTest, ALongNarrowRectangleAlongY) {
    RectangleSearch rectangle;
    rectangle.SetParameters({0, 0}, 10000, 2000, 0);
    // The partition radius equals length plus width, 10000 + 2000, which reaches well past the
    // real corners.
    EXPECT_EQ(rectangle.shapeRadius(), 12000);
    // Corners lie at half the length and half the width, and run round the outline from the front
    // left.
    EXPECT_EQ(rectangle.cornerOne, Vector2Fixed(-1000, 5000));
    EXPECT_EQ(rectangle.cornerTwo, Vector2Fixed(-1000, -5000));
    EXPECT_EQ(rectangle.cornerThree, Vector2Fixed(1000, -5000));
    EXPECT_EQ(rectangle.cornerFour, Vector2Fixed(1000, 5000));

    // Touching counts as inside: the side is at -1000, so a circle at -1100 needs a radius of 100,
    // and 99 falls short.
    const ShapeCase cases[] = {
        {{900, 4900}, true},
        {{1100, 0}, false},
        {{1100, 0, 200}, true},
        {{-1100, 0, 100}, true},
        {{-1100, 0, 99}, false},
        {{0, 5001}, false},
        {{0, -5000}, true},
        // Far outside, no distance test rescues it, no matter the partition radius.
        {{0, 11000, 1000}, false},
    };
    for (ShapeCase c : cases) {
        SCOPED_TRACE(::testing::Message() << c.object.spPosition() << " r " << c.object.spRadius());
        EXPECT_EQ(rectangle.ObjectInShape(c.object), c.inside);
    }
}

TEST(RectangleSearchTest, ATurnedRectangleIsLongAlongItsHeading) {
    RectangleSearch rectangle;
    rectangle.SetParameters({2000, 3000}, 8000, 1000, 90500);  // 90 degrees: along +X
    EXPECT_EQ(rectangle.cornerOne, Vector2Fixed(2000 + 4000, 3000 + 500));
    EXPECT_EQ(rectangle.cornerThree, Vector2Fixed(2000 - 4000, 3000 - 500));
    Dot alongX(5500, 3000);
    Dot acrossY(2000, 4000);
    EXPECT_TRUE(rectangle.ObjectInShape(alongX));
    EXPECT_FALSE(rectangle.ObjectInShape(acrossY));

    // Calling SetParameters again replaces the earlier strip. Both dots lie 3900 from the centre,
    // within the half length of 4000, whichever end is the front.
    rectangle.SetParameters({0, 0}, 8000, 1000, -90000);  // the same strip, heading -X
    Dot left(-3900, 0);
    Dot right(3900, 0);
    EXPECT_TRUE(rectangle.ObjectInShape(left));
    EXPECT_TRUE(rectangle.ObjectInShape(right));
}

TEST(RectangleSearchTest, AZeroWidthRectangleCannotMeasure) {
    RectangleSearch rectangle;
    rectangle.SetParameters({0, 0}, 1000, 0, 0);
    Dot dot(0, 0);
    // With no width the corners coincide in pairs, and measuring throws although the length is not
    // zero.
    EXPECT_THROW(rectangle.ObjectInShape(dot), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
