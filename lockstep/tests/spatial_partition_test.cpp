// The partition's grid, filing, search patterns and shared geometry.
#include "lockstep/spatial/spatial_partition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "lockstep/errors.h"
#include "lockstep/simulation/lockstep_simulation.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::SpatialSystem;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Math::Vector2Int;
using Quarrystone::Lockstep::Simulation::LockstepSimulation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PartitionBody : public ISpatialObject {
public:
    PartitionBody(Vector2Fixed position, int64_t radius, int32_t flags = 1) : position_(position), radius_(radius), flags_(flags) {}
    int64_t spRadius() const override { return radius_; }
    Vector2Fixed spPosition() const override { return position_; }
    // No test in this file gathers neighbours, so a body without an agent is enough.
    Lockstep::Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return nullptr; }
    int32_t objectFlags() const override { return flags_; }

private:
    Vector2Fixed position_;
    int64_t radius_;
    int32_t flags_;
};

// A box is 2000 wide, and the offsets 10000 and 80000 put the origin in box (5, 40) of 10 by 80.
// The grid therefore spans X -10000 to 9999 and Y -80000 to 79999. Radii above 1000 count as big,
// those above 4000 also as huge; many expected values below rest on these figures.
constexpr SpatialPartitionParameters kBattle{2000, 10, 80, 10000, 80000, 1000, 4000, true};

class SpatialPartitionTest : public ::testing::Test {
protected:
    SpatialPartitionTest() {
        loop.SetSimulationFramesPerSecond(20);
        partition.InitializePartition(kBattle, loop);
    }

    // Declared before the partition, which registers itself here as a frame handler: members are
    // destroyed in reverse order, so the loop outlasts it.
    LockstepSimulation loop;
    SpatialPartition partition;
};

// The longer axis weighs about 0.92 and the shorter about 0.38, whatever the signs or the order of
// the axes: (-2000, 500) gives 1840 + 190 = 2030. Integer truncation swallows the smallest
// vectors, so (-1, -1) gives 0.
TEST(SpatialGeometry, OctagonalDistance) {
    const std::pair<Vector2Fixed, int64_t> cases[] = {
        {{1000, 0}, 920},  {{1000, 1000}, 1300}, {{3000, 4000}, 4822}, {{4000, 3000}, 4822},
        {{0, 0}, 0},       {{-2000, 500}, 2030}, {{0, -1000}, 920},    {{-1, -1}, 0},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(SpatialPartition::GetDnDStyleDistance(v), expected) << v;
}

TEST(SpatialGeometry, GapsBetweenFootprints) {
    const PartitionBody a({0, 0}, 500);
    const PartitionBody b({10000, 0}, 1000);
    const PartitionBody touching({1000, 0}, 1000);
    // The octagonal distance 9200 less both radii leaves 7700. The squared form is divided by 1000
    // to stay in the same fixed-point scale: 59290000 / 1000 = 59290.
    EXPECT_EQ(SpatialPartition::GetDistanceBetweenObjects(a, b), 9200 - 1500);
    EXPECT_EQ(SpatialPartition::GetSquareDistanceBetweenObjects(a, b), 7700 * 7700 / 1000);
    // 920 apart, radii 1500: overlapping footprints give a negative gap and a square of 0.
    EXPECT_EQ(SpatialPartition::GetDistanceBetweenObjects(a, touching), -580);
    // Squaring -580 as it stands would give 336 and make an overlap look like a gap, so negative
    // gaps count as 0.
    EXPECT_EQ(SpatialPartition::GetSquareDistanceBetweenObjects(a, touching), 0);
}

TEST(SpatialGeometry, ObjectInRadiusIsInclusiveAndValidObjectTestsFlagsFirst) {
    const PartitionBody b({10000, 0}, 1000, 4);  // edge 8200 from the origin
    EXPECT_TRUE(SpatialPartition::ObjectInRadius({0, 0}, 8200, b));
    // The edge lies at 9200 - 1000 = 8200, so one unit less already misses it.
    EXPECT_FALSE(SpatialPartition::ObjectInRadius({0, 0}, 8199, b));
    PartitionBody mutableBody({10000, 0}, 1000, 4);
    EXPECT_TRUE(SpatialPartition::ValidObjectInRadius({0, 0}, 8200, mutableBody, [](int32_t f) { return f == 4; }));
    // The radius would take the body in many times over; the flag test alone turns it down.
    EXPECT_FALSE(SpatialPartition::ValidObjectInRadius({0, 0}, 100000, mutableBody, [](int32_t f) { return f == 2; }));
}

// The distance to the infinite line is not enough: the segment from (2000, 0) to (5000, 0) points
// straight at the centre, yet its nearest end is 2000 away from a circle of radius 1000. A segment
// whose ends coincide has no direction and must be judged as a point.
TEST(SpatialGeometry, SegmentAgainstCircle) {
    struct Case {
        Vector2Fixed centre;
        int64_t radius;
        Vector2Fixed start, end;
        bool expected;
    };
    const Case cases[] = {
        {{0, 0}, 1000, {-5000, 0}, {5000, 0}, true},      // crosses through the centre
        {{0, 0}, 1000, {-5000, 999}, {5000, 999}, true},  // grazes inside
        {{0, 0}, 1000, {-5000, 1500}, {5000, 1500}, false},
        {{0, 0}, 1000, {2000, 0}, {5000, 0}, false},      // on the line, beyond the circle
        {{0, 0}, 1000, {500, 0}, {5000, 0}, true},        // starts inside
        {{0, 0}, 5000, {-1000, 0}, {1000, 0}, true},      // wholly inside
        {{0, 0}, 1000, {0, 0}, {0, 0}, true},             // a point inside
        {{0, 0}, 1000, {3000, 0}, {3000, 0}, false},      // a point outside
        {{0, 0}, 1000, {3000, 0}, {3010, 0}, false},      // too short for the 1000 scale
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpatialPartition::LineOverlapsCircle(c.centre, c.radius, c.start, c.end), c.expected)
            << c.start << " - " << c.end << " r " << c.radius;
}

TEST_F(SpatialPartitionTest, BoxIndicesOfCoordinates) {
    EXPECT_EQ(partition.CoordToBox({9999, 79999}), (Vector2Int{9, 79}));
    EXPECT_EQ(partition.CoordToBox({-10000, -80000}), (Vector2Int{0, 0}));
    EXPECT_EQ(partition.CoordToBox({0, 0}), (Vector2Int{5, 40}));
    // Truncating division: just left of the grid still lands on column 0 unclamped.
    EXPECT_EQ(partition.CoordToBox({-11999, 0}), (Vector2Int{0, 40}));
    // (-12500 + 10000) / 2000 is -1.25, cut to -1. Indices come back unclamped, so a caller must
    // clamp them or ask BoxIndexValid before using them.
    EXPECT_EQ(partition.CoordToBox({-12500, 0}), (Vector2Int{-1, 40}));
    EXPECT_EQ(partition.CoordToBox({25000, -100000}), (Vector2Int{17, -10}));
    // Sides whose reciprocal is exact, inexact, one and huge; dividends at the quotient's steps,
    // both signs and the ends of the range (the offset added to them wraps).
    for (const int64_t side : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{7}, int64_t{2000}, int64_t{2001},
                               int64_t{1} << 32, (int64_t{1} << 62) + 1, std::numeric_limits<int64_t>::max()}) {
        LockstepSimulation gridLoop;
        SpatialPartition grid;
        // With both offsets 0 the expected column is simply a / side.
        grid.InitializePartition({side, 4, 4, 0, 0, 1000, 4000, true}, gridLoop);
        std::vector<int64_t> dividends = {0, 1, -1, std::numeric_limits<int64_t>::max(),
                                          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 1};
        for (const int64_t k : {int64_t{1}, int64_t{2}, int64_t{5}, int64_t{1000003}, int64_t{1} << 31})
            for (const int64_t delta : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
                // Keeps k * side + 1 within int64_t, since signed overflow is undefined. For the
                // side 2^62 + 1 the limit is 1, so k = 2 and above are left out; for the largest
                // side it is 0 and only the fixed dividends remain.
                if (k > (std::numeric_limits<int64_t>::max() - 1) / side) continue;
                dividends.push_back(k * side + delta);
                dividends.push_back(-(k * side + delta));
            }
        for (const int64_t a : dividends) {
            const Vector2Int box = grid.CoordToBox({a, 0});
            // The quotient may exceed 32 bits, for instance with side 1, so the expected value is
            // narrowed as well: the index holds its low 32 bits.
            ASSERT_EQ(box.X, static_cast<int32_t>(a / side)) << a << " / " << side;
        }
    }
    EXPECT_TRUE(partition.BoxIndexValid({9, 79}));
    EXPECT_FALSE(partition.BoxIndexValid({10, 0}));
    EXPECT_FALSE(partition.BoxIndexValid({0, 80}));
    EXPECT_FALSE(partition.BoxIndexValid({-1, 0}));
}

// Each axis is clamped on its own: (25000, -100000) falls in box (17, -10) and is filed in (9, 0),
// while (-12500, 0) goes from column -1 to column 0.
TEST_F(SpatialPartitionTest, SmallObjectsOffTheGridAreFiledInTheNearestBorderBox) {
    PartitionBody west({-12500, 0}, 0, 1);
    PartitionBody corner({9999, 79999}, 0, 2);
    PartitionBody southEast({25000, -100000}, 0, 4);
    PartitionBody southEast2({25000, -100000}, 0, 8);
    for (PartitionBody* b : {&west, &corner, &southEast, &southEast2}) partition.AddObject(*b);
    EXPECT_THAT(partition.BoxContents({0, 40}), ElementsAre(&west));
    EXPECT_THAT(partition.BoxContents({9, 79}), ElementsAre(&corner));
    EXPECT_THAT(partition.BoxContents({9, 0}), ElementsAre(&southEast, &southEast2));
    // A box's word combines the flags of its objects, here 4 and 8, which lets a query pass over a
    // box without opening it.
    EXPECT_EQ(partition.BoxFlags({9, 0}), 12);
    EXPECT_EQ(partition.BoxFlags({5, 40}), 0);
}

// Both limits are inclusive for the smaller class: 1000 is still boxed and 4000 is not yet huge. A
// huge object is in the big list too, so a walk of the big list alone meets both kinds.
TEST_F(SpatialPartitionTest, RadiusDecidesBetweenBoxBigAndHugeLists) {
    PartitionBody small({0, 0}, 1000);
    PartitionBody big({0, 0}, 1001);
    PartitionBody bigOnly({0, 0}, 4000);
    PartitionBody huge({0, 0}, 4001);
    for (PartitionBody* b : {&small, &big, &bigOnly, &huge}) partition.AddObject(*b);
    EXPECT_THAT(partition.BoxContents({5, 40}), ElementsAre(&small));
    EXPECT_THAT(partition.bigUnits(), ElementsAre(&big, &bigOnly, &huge));
    EXPECT_THAT(partition.hugeUnits(), ElementsAre(&huge));
}

// Filing lasts for one frame only, so objects must be added again after each frame begins. The
// flag word is checked apart from the contents because it is stored for the box as a whole.
TEST_F(SpatialPartitionTest, FrameBeginEmptiesEverything) {
    PartitionBody small({0, 0}, 10, 3);
    PartitionBody huge({0, 0}, 5000);
    partition.AddObject(small);
    partition.AddObject(huge);
    loop.SimulateOneFrame();  // the partition is one of the loop's frame handlers
    EXPECT_THAT(partition.BoxContents({5, 40}), IsEmpty());
    EXPECT_EQ(partition.BoxFlags({5, 40}), 0);
    EXPECT_THAT(partition.bigUnits(), IsEmpty());
    EXPECT_THAT(partition.hugeUnits(), IsEmpty());
}

// Each axis counts |offset| - 1 boxes, at least 0. Diagonal steps cost 2828, straight ones 2000,
// and 2000 is taken off the sum, down to 0 at the lowest. For (-9, 79) that is 8 diagonal and 70
// straight steps: 22624 + 140000 - 2000.
TEST_F(SpatialPartitionTest, ClosestDistanceOfBoxOffsets) {
    const std::pair<Vector2Int, int64_t> cases[] = {
        {{0, 0}, 0},    {{1, 0}, 0},     {{2, 1}, 0},     {{1, 2}, 0},    {{2, 2}, 828},  {{-2, 2}, 828},
        {{3, 0}, 2000}, {{0, -3}, 2000}, {{3, 3}, 3656},  {{0, 5}, 6000}, {{2, 3}, 2828}, {{-9, 79}, 140000 + 22624 - 2000},
    };
    for (const auto& [offset, expected] : cases) EXPECT_EQ(partition.CalculateClosestDistance(offset), expected) << offset;
}

TEST_F(SpatialPartitionTest, EverySearchPatternCoversTheWholeGridInAFixedOrder) {
    for (int32_t start = 0; start < 10; ++start) {
        const auto& pattern = partition.patternByInitialRow(start).offsetSequence;
        // Ten columns times the 159 row offsets from -79 to 79. A pattern depends on the starting
        // column only, so it serves every row, and a walk must skip the entries whose row falls
        // off the grid.
        ASSERT_EQ(pattern.size(), 1590u);
        std::set<std::pair<int32_t, int32_t>> seen;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const SearchBoxOffset& e = pattern[i];
            EXPECT_GE(start + e.relativeCoordinates.X, 0);
            EXPECT_LT(start + e.relativeCoordinates.X, 10);
            EXPECT_LE(std::abs(e.relativeCoordinates.Y), 79);
            EXPECT_EQ(e.closestDistance, partition.CalculateClosestDistance(e.relativeCoordinates));
            seen.insert({e.relativeCoordinates.X, e.relativeCoordinates.Y});
            if (i > 0) {
                const SearchBoxOffset& p = pattern[i - 1];
                // Strictly increasing by distance, then X, then Y: no entry repeats, and boxes at
                // equal distance have one defined order, which decides ties between objects in
                // them.
                EXPECT_LT(std::tie(p.closestDistance, p.relativeCoordinates.X, p.relativeCoordinates.Y),
                          std::tie(e.closestDistance, e.relativeCoordinates.X, e.relativeCoordinates.Y));
            }
        }
        EXPECT_EQ(seen.size(), 1590u);
    }
    // From column 0 the zero-distance boxes come first, ordered by X and then Y.
    const auto& fromWestEdge = partition.patternByInitialRow(0).offsetSequence;
    std::vector<Vector2Int> head;
    // Column 0 has no boxes to its west, so X starts at 0. Row offsets -2 to 2 all have distance 0
    // there, which makes five entries before X moves on to 1.
    for (std::size_t i = 0; i < 7; ++i) head.push_back(fromWestEdge[i].relativeCoordinates);
    EXPECT_THAT(head, ElementsAre(Vector2Int{0, -2}, Vector2Int{0, -1}, Vector2Int{0, 0}, Vector2Int{0, 1},
                                  Vector2Int{0, 2}, Vector2Int{1, -2}, Vector2Int{1, -1}));
}

TEST(SpatialPartitionSetUp, GridWithoutBoxesIsRejected) {
    LockstepSimulation loop;
    SpatialPartition partition;
    SpatialPartitionParameters p = kBattle;
    p.boxesPerRow = 0;
    EXPECT_THROW(partition.InitializePartition(p, loop), ArgumentOutOfRangeException);
    // Starts again from valid values, so that the second throw can come only from the column
    // count.
    p = kBattle;
    p.boxesPerColumn = -1;
    EXPECT_THROW(partition.InitializePartition(p, loop), ArgumentOutOfRangeException);
    EXPECT_FALSE(partition.initialized());
}

TEST(SpatialPartitionSetUp, UninitialisedPartitionThrowsInsteadOfTouchingTheGrid) {
    SpatialPartition partition;
    PartitionBody small({0, 0}, 0);
    PartitionBody big({0, 0}, 10);
    partition.AddObject(big);  // without parameters every positive radius is big (and huge)
    EXPECT_THAT(partition.bigUnits(), ElementsAre(&big));
    // Radius 0 is not above the zero limit, so this body needs a box, and finding one divides by a
    // side of 0. That is undefined for C++ integers, hence the explicit exception.
    EXPECT_THROW(partition.AddObject(small), DivideByZeroException);
    // The query throws although a big object is already filed, because its walk also needs a
    // starting box.
    EXPECT_THROW(partition.GetNearestObject({0, 0}, [](int32_t) { return true; }), DivideByZeroException);
    EXPECT_FALSE(partition.BoxIndexValid({0, 0}));
}

TEST(SpatialPartitionSetUp, RegistersItselfWithTheLoop) {
    LockstepSimulation loop;
    loop.SetSimulationFramesPerSecond(20);
    SpatialPartition partition;
    partition.InitializePartition(kBattle, loop);
    PartitionBody b({0, 0}, 0);
    partition.AddObject(b);
    // Once removed, the partition no longer hears of new frames, so the body filed before is still
    // in its box afterwards. This shows that InitializePartition did the registering and that the
    // clearing comes through the loop.
    loop.RemoveFrameHandler(partition);
    loop.SimulateOneFrame();
    EXPECT_THAT(partition.BoxContents({5, 40}), ElementsAre(&b));  // no longer cleared
}

}  // namespace
