// The partition's point queries, overlap listing and neighbour searches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::SpatialSystem;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgent;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgentParameters;
using Quarrystone::Lockstep::Avoidance::AvoidanceNeighbor;
using Quarrystone::Lockstep::Avoidance::AvoidanceNeighborList;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Simulation::LockstepSimulation;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int32_t kPlain = 1;
constexpr int32_t kOther = 2;
constexpr int32_t kQueryPriority = 16;

AvoidanceAgentParameters& QuerySharedAgentParameters() {
    static AvoidanceAgentParameters parameters;
    return parameters;
}

class QueryBody : public ISpatialObject {
public:
    QueryBody(Vector2Fixed position, int64_t radius, int32_t flags = kPlain)
        : position(position), radius(radius), flags(flags), agent(QuerySharedAgentParameters()) {}
    int64_t spRadius() const override { return radius; }
    Vector2Fixed spPosition() const override { return position; }
    AvoidanceAgent* spAvoidanceAgent() override { return &agent; }
    int32_t objectFlags() const override { return flags; }
    bool spFlagsFixed() const noexcept override { return fixedFlags; }

    Vector2Fixed position;
    int64_t radius;
    int32_t flags;
    bool fixedFlags = false;  // read when filed
    AvoidanceAgent agent;
};

bool AnyPlain(int32_t flags) { return (flags & kPlain) != 0; }
bool IsPriority(ISpatialObject& o) { return (o.objectFlags() & kQueryPriority) != 0; }

class SpatialQueryTest : public ::testing::Test {
protected:
    SpatialQueryTest() {
        loop.SetSimulationFramesPerSecond(20);
        partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
    }

    // Makes and files a body. Along the X axis from the origin the octagonal distance is
    // x * 920 / 1000, so a body at (x, 0) with radius r lies x*0.92 - r from the origin.
    QueryBody& File(Vector2Fixed position, int64_t radius, int32_t flags = kPlain, bool fixedFlags = false) {
        bodies.push_back(std::make_unique<QueryBody>(position, radius, flags));
        bodies.back()->fixedFlags = fixedFlags;
        partition.AddObject(*bodies.back());
        return *bodies.back();
    }

    std::vector<ISpatialObject*> Overlapped(const IOverlapShape& shape, int32_t flags = kPlain) {
        std::vector<ISpatialObject*> out;
        for (ISpatialObject* o : partition.ListOverlappedObjects(shape, [flags](int32_t f) { return (f & flags) != 0; }))
            out.push_back(o);
        return out;
    }

    LockstepSimulation loop;
    SpatialPartition partition;
    std::vector<std::unique_ptr<QueryBody>> bodies;
};

// ---- Nearest ----

TEST_F(SpatialQueryTest, NearestReturnsTheSmallestEdgeDistance) {
    File({5000, 0}, 0);                      // 4600
    QueryBody& nearest = File({0, -3000}, 500);   // 2260
    File({-3000, 3000}, 0);                  // 3902
    EXPECT_EQ(partition.GetNearestObject({0, 0}, AnyPlain), &nearest);
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit, AnyPlain), &nearest);
}

TEST_F(SpatialQueryTest, NearestRadiusAndMinimumDistanceAreStrict) {
    QueryBody& b = File({6000, 0}, 520);  // 5520 - 520 = 5000
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, 5000, AnyPlain), nullptr);
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, 5001, AnyPlain), &b);
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, 6000, AnyPlain, int64_t{5000}), nullptr);
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, 6000, AnyPlain, int64_t{4999}), &b);
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, 6000, AnyPlain,
                                                 [](ISpatialObject&) { return false; }),
              nullptr);
}

TEST_F(SpatialQueryTest, TiesGoToTheObjectMetFirst) {
    // Equal distances 2760: box (3, 40) at offset (-2, 0) precedes box (6, 40) at (1, 0).
    File({3000, 0}, 0);
    QueryBody& west = File({-3000, 0}, 0);
    File({-3000, 0}, 0);  // same box, later in its list
    EXPECT_EQ(partition.GetNearestObject({0, 0}, AnyPlain), &west);

    // A big object at the same distance beats every boxed one, whenever it was filed.
    QueryBody& big = File({10000, 0}, 6440);  // 9200 - 6440 = 2760
    EXPECT_EQ(partition.GetNearestObject({0, 0}, AnyPlain), &big);
}

TEST_F(SpatialQueryTest, NearestStopsOnceNoFartherBoxCanHoldABetterObject) {
    QueryBody& near = File({1000, 0}, 0);
    File({0, 60000}, 0);
    File({0, -60000}, 0);
    int validityChecks = 0;
    auto counting = [&](ISpatialObject&) {
        ++validityChecks;
        return true;
    };
    EXPECT_EQ(partition.GetNearestObject({0, 0}, AnyPlain, counting), &near);
    EXPECT_EQ(validityChecks, 1);
}

TEST_F(SpatialQueryTest, BoxesWhoseFlagsDoNotMatchAreNotOpened) {
    File({0, 0}, 0, kOther);
    QueryBody& plain = File({0, 20000}, 0, kPlain);
    int validityChecks = 0;
    auto counting = [&](ISpatialObject&) {
        ++validityChecks;
        return true;
    };
    EXPECT_EQ(partition.GetNearestObject({0, 0}, AnyPlain, counting), &plain);
    EXPECT_EQ(validityChecks, 1);
}

TEST_F(SpatialQueryTest, QueryFromOffTheGridStartsInTheClampedBox) {
    QueryBody& b = File({9000, 79000}, 0);
    EXPECT_EQ(partition.GetNearestObject({50000, 200000}, AnyPlain), &b);
}

// ---- Nearest with a priority kind ----

TEST_F(SpatialQueryTest, PriorityObjectWithinThePriorityRadiusBeatsANearerPlainOne) {
    File({1000, 0}, 0);                                  // 920
    QueryBody& priority = File({3000, 0}, 0, kPlain | kQueryPriority);  // 2760
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, 100000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                         3000, IsPriority),
              &priority);
}

TEST_F(SpatialQueryTest, PriorityInTheBoxWalkTakesTheBestPlaceEvenBeyondThePriorityRadius) {
    // Box (5, 40) comes before box (6, 40): the plain object is met first.
    File({1000, 0}, 0);                                   // 920
    QueryBody& priority = File({3000, 0}, 0, kPlain | kQueryPriority);  // 2760 > 2000
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, 100000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                         2000, IsPriority),
              &priority);
}

TEST_F(SpatialQueryTest, PriorityAmongBigObjectsCountsOnlyWithinThePriorityRadius) {
    QueryBody& plain = File({3000, 0}, 2000);               // big, 760
    File({6000, 0}, 2000, kPlain | kQueryPriority);         // big, 3520 > 3000
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, 100000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                         3000, IsPriority),
              &plain);
}

TEST_F(SpatialQueryTest, OncePriorityIsFoundOnlyNearerPriorityObjectsReplaceIt) {
    // Walk order from box (5, 40): (4, 40) before (5, 40).
    File({-2000, 0}, 0, kPlain | kQueryPriority);                 // 1840, box (4, 40): found
    File({500, 0}, 0);                                       // 460, plain: ignored now
    QueryBody& nearer = File({1000, 0}, 0, kPlain | kQueryPriority);   // 920
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, 100000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                         5000, IsPriority),
              &nearer);
}

TEST_F(SpatialQueryTest, PrioritySearchStopsAtThePriorityRadiusUntilSomethingIsFound) {
    File({0, 20000}, 0);  // 18400: beyond every box the walk looks at
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, SpatialPartition::kNoRadiusLimit, AnyPlain,
                                                         SpatialPartition::allObjectsAreValid, 1000, IsPriority),
              nullptr);
    EXPECT_NE(partition.GetNearestObject({0, 0}, AnyPlain), nullptr);
}

TEST_F(SpatialQueryTest, PriorityQueryIgnoresObjectsAtOrBelowTheMinimumDistance) {
    File({1000, 0}, 0, kPlain | kQueryPriority);  // 920
    QueryBody& far = File({3000, 0}, 0);          // 2760
    EXPECT_EQ(partition.GetNearestObjectInRadiusPriority({0, 0}, 100000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                         5000, IsPriority, 920),
              &far);
}

// ---- Best score ----

class PriorityValueTest : public SpatialQueryTest {
protected:
    ISpatialObject* Query(int64_t radius, int64_t prioritySearchRadius, int64_t minimumDistance = SpatialPartition::kNoMinimumDistance) {
        return partition.GetPriorityValueObjectInRadius(
            {0, 0}, radius, AnyPlain, SpatialPartition::allObjectsAreValid, prioritySearchRadius,
            [this](ISpatialObject& o) {
                ++valueCalls;
                return values[&o];
            },
            minimumDistance);
    }
    std::map<ISpatialObject*, int64_t> values;
    int valueCalls = 0;
};

TEST_F(PriorityValueTest, HigherValueWinsWithinThePriorityRadiusWhateverTheDistance) {
    QueryBody& a = File({1000, 0}, 0);
    QueryBody& b = File({3000, 0}, 0);
    values[&a] = 1;
    values[&b] = 5;
    EXPECT_EQ(Query(100000, 5000), &b);
    values[&b] = 1;  // equal values: the nearer
    EXPECT_EQ(Query(100000, 5000), &a);
}

TEST_F(PriorityValueTest, BeyondThePriorityRadiusOnlyDistanceCountsAndTheWalkGoesOnUntilFound) {
    QueryBody& far = File({0, 20000}, 0);
    values[&far] = 100;
    EXPECT_EQ(Query(SpatialPartition::kNoRadiusLimit, 1000), &far);
    EXPECT_EQ(valueCalls, 0);
}

TEST_F(PriorityValueTest, NegativeValueWithinThePriorityRadiusNeverWins) {
    QueryBody& a = File({1000, 0}, 0);
    values[&a] = -1;
    EXPECT_EQ(Query(100000, 5000), nullptr);
    values[&a] = 0;  // zero ties the starting value and is nearer than the radius
    EXPECT_EQ(Query(100000, 5000), &a);
    EXPECT_EQ(Query(100000, 5000, 920), nullptr);
}

// ---- Farthest ----

TEST_F(SpatialQueryTest, FarthestBelowTheRadius) {
    QueryBody& near = File({1000, 0}, 0);  // 920
    QueryBody& far = File({3000, 0}, 0);   // 2760
    auto query = [&](int64_t radius, int64_t prio) {
        return partition.GetFarthestObjectInRadiusPriority({0, 0}, radius, AnyPlain,
                                                           SpatialPartition::allObjectsAreValid, prio, IsPriority);
    };
    EXPECT_EQ(query(5000, 0), &far);
    EXPECT_EQ(query(2760, 0), &near);  // exactly at the radius is out
    far.flags |= kQueryPriority;
    near.flags |= kQueryPriority;
    // The first priority object within the priority radius settles it, then only a
    // farther priority object below the radius replaces it.
    EXPECT_EQ(query(5000, 1000), &far);
    EXPECT_EQ(query(2000, 1000), &near);
}

TEST_F(SpatialQueryTest, FarthestNeverPicksAnObjectCoveringThePoint) {
    File({0, 0}, 500);  // -500
    EXPECT_EQ(partition.GetFarthestObjectInRadiusPriority({0, 0}, 5000, AnyPlain, SpatialPartition::allObjectsAreValid,
                                                          1000, IsPriority),
              nullptr);
}

// ---- Overlap listing ----

TEST_F(SpatialQueryTest, CircleOfRadiusZeroFindsFootprintsTouchingItsCentre) {
    QueryBody& touching = File({1000, 0}, 920);
    File({1000, 0}, 919);
    const OverlapCircle circle({0, 0}, 0);
    EXPECT_THAT(Overlapped(circle), ElementsAre(&touching));
}

TEST_F(SpatialQueryTest, CircleCanRequireTheCentreInside) {
    QueryBody& b = File({1000, 0}, 900);  // centre 920 away
    OverlapCircle circle({0, 0}, 500);
    EXPECT_THAT(Overlapped(circle), ElementsAre(&b));
    circle.SetRequireCenterOverlap(true);
    EXPECT_THAT(Overlapped(circle), IsEmpty());
    circle.SetShapeRadius(920);
    EXPECT_THAT(Overlapped(circle), ElementsAre(&b));
}

TEST_F(SpatialQueryTest, OverlapListsBigObjectsFirstThenBoxesInPatternOrderAndFiltersFlags) {
    QueryBody& east = File({3000, 0}, 0);
    QueryBody& west = File({-3000, 0}, 0);
    File({0, 0}, 0, kOther);
    QueryBody& big = File({0, 4000}, 2000);
    EXPECT_THAT(Overlapped(OverlapCircle({0, 0}, 5000)), ElementsAre(&big, &west, &east));
}

TEST_F(SpatialQueryTest, OverlapStopsAtTheShapeRadius) {
    File({0, 20000}, 0);
    const OverlapCircle everywhere({0, 0}, 100000);
    int inside = 0;
    struct CountingShape : IOverlapShape {
        int* tests;
        Vector2Fixed centerPoint() const override { return {0, 0}; }
        int64_t shapeRadius() const override { return 5000; }
        bool ObjectInShape(ISpatialObject&) const override {
            ++*tests;
            return true;
        }
    } shape;
    shape.tests = &inside;
    EXPECT_THAT(Overlapped(shape), IsEmpty());
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(Overlapped(everywhere).size(), 1u);
}

TEST_F(SpatialQueryTest, EachWalkIsIndependentAndSeesObjectsFiledMeanwhile) {
    QueryBody& first = File({0, 0}, 0);
    const OverlapCircle circle({0, 0}, 10000);
    auto sequence = partition.ListOverlappedObjects(circle, AnyPlain);
    std::vector<ISpatialObject*> seen;
    for (ISpatialObject* o : sequence) {
        seen.push_back(o);
        if (o == &first) File({0, 8000}, 0);  // a box the walk has not reached yet
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], bodies.back().get());

    std::vector<ISpatialObject*> again;
    for (ISpatialObject* o : sequence) again.push_back(o);
    EXPECT_EQ(again, seen);

    auto a = sequence.begin();
    auto b = sequence.begin();
    ++a;
    EXPECT_EQ(*b, &first);
    EXPECT_EQ(*a, seen[1]);
}

// The overlap sequence refers to its shape, so a temporary shape is refused.
template <typename Shape>
concept CanListOverlaps = requires(const SpatialPartition& p, Shape&& shape) {
    p.ListOverlappedObjects(std::forward<Shape>(shape), AnyPlain);
};
static_assert(CanListOverlaps<OverlapCircle&>);
static_assert(CanListOverlaps<const OverlapRect&>);
static_assert(!CanListOverlaps<OverlapCircle>);

TEST_F(SpatialQueryTest, RectangleTakesCentresInsideAndFootprintsAcrossAnEdge) {
    OverlapRect rect;
    rect.SetCenterPoint({0, 0});
    rect.SetWidth(4000);   // X from -2000 to 2000
    rect.SetHeight(2000);  // Y from -1000 to 1000
    rect.SetShapeRadius(5000);
    struct Case {
        Vector2Fixed position;
        int64_t radius;
        bool inside;
    };
    const Case cases[] = {
        {{1500, 500}, 0, true},     {{-2000, -1000}, 0, true},  // edges are inclusive
        {{2500, 0}, 600, true},     {{2500, 0}, 400, false},    {{0, 1500}, 600, true},
        {{0, -1700}, 600, false},   {{2300, 1300}, 400, false}, {{2200, 1200}, 400, true},
    };
    for (const Case& c : cases) {
        QueryBody b(c.position, c.radius);
        EXPECT_EQ(rect.ObjectInShape(b), c.inside) << c.position << " r " << c.radius;
    }
}

// ---- Neighbours ----

TEST_F(SpatialQueryTest, NeighboursNeedBothFlagsAndLieWithinTheSquaredRange) {
    QueryBody& self = File({0, 0}, 100, 1 | 4);
    QueryBody& near = File({1000, 0}, 100, 1 | 4);       // gap 720, squared 518
    File({1000, 0}, 100, 1);                         // lacks the required bit
    File({1000, 0}, 100, 4);                         // lacks the target bit
    File({1800, 0}, 100, 1 | 4);                     // gap 1456, squared 2119: too far
    AvoidanceNeighborList list;
    list.emplace_back(7, nullptr);  // the search appends, never clears
    partition.AccquireNeighbors(self, list, 1000, 1, false, 4);
    EXPECT_THAT(list, ElementsAre(AvoidanceNeighbor{7, nullptr}, AvoidanceNeighbor{518, &near.agent}));
}

TEST_F(SpatialQueryTest, NeighboursComeFromBigObjectsThenTheNineBoxesInTheirOrder) {
    QueryBody& self = File({1000, 1000}, 0);  // box (5, 40)
    const Vector2Fixed cells[] = {{3000, 1000}, {-1000, 1000}, {1000, 3000}, {3000, -1000},
                                  {1000, 1000}, {-1000, 3000}, {1000, -1000}, {3000, 3000}, {-1000, -1000}};
    std::map<AvoidanceAgent*, int> order;
    for (int i = 0; i < 9; ++i) order[&File(cells[i], 0).agent] = i;
    QueryBody& big = File({1000, 5000}, 1500);
    order[&big.agent] = 100;
    File({1000, 6000}, 0);  // two boxes away: never looked at

    AvoidanceNeighborList list;
    partition.AccquireNeighbors(self, list, SpatialPartition::kNoRadiusLimit, 1, false, 1);
    std::vector<int> got;
    for (const auto& [key, agent] : list) got.push_back(order.at(agent));
    // Big first; then (x,y), (x-1,y), (x+1,y), (x,y+1), (x-1,y+1), (x+1,y+1), (x,y-1), ...
    EXPECT_THAT(got, ElementsAre(100, 4, 1, 0, 2, 5, 7, 6, 8, 3));
}

// The big objects are found through a grid of their own: what it gives must be what a scan of
// every big object gives, in filing order, wherever the objects and the seeker stand (off the
// grid's area too) and whatever the range.
TEST_F(SpatialQueryTest, BigNeighboursAreThoseOfTheFullScanInFilingOrder) {
    std::vector<QueryBody*> big;
    for (int64_t x = -30000; x <= 30000; x += 2700)
        for (int64_t y = -90000; y <= 90000; y += 7300)
            big.push_back(&File({x, y}, 1001 + (x * 7 + y * 3 + 1000000) % 2500, (x / 2700) % 3 == 0 ? kOther : kPlain,
                                (x / 2700) % 2 == 0));  // blockers' words beside units' live ones
    const auto expected = [&](const QueryBody& self, int64_t range) {
        AvoidanceNeighborList out;
        for (QueryBody* other : big) {
            if ((other->flags & kPlain) == 0) continue;
            const int64_t g = SpatialPartition::GetSquareDistanceBetweenObjects(self, *other);
            if (g <= range) out.emplace_back(g, &other->agent);
        }
        return out;
    };
    const Vector2Fixed seekers[] = {{0, 0}, {9999, 79999}, {-10000, -80000}, {25000, 3000}, {-40000, 95000}, {1350, -7300}};
    const int64_t ranges[] = {0, 1000, 9000, 40000, 250000, SpatialPartition::kNoRadiusLimit};
    for (const Vector2Fixed at : seekers) {
        QueryBody& self = File(at, 400);
        for (const int64_t range : ranges) {
            AvoidanceNeighborList list;
            partition.AccquireNeighbors(self, list, range, kPlain, false, kPlain);
            EXPECT_EQ(list, expected(self, range)) << at << " range " << range;
        }
    }
    // Seekers across the grid's cell borders, where a walk starts in the middle of the cells that
    // objects cover: each neighbour once, none missed. Then the same without the grid (an object
    // beyond what it measures leaves every gathering to the scan, sixty-four objects at a time).
    const auto sweep = [&](const char* how, int64_t fromY) {
        for (int64_t x = -8000; x <= 8000; x += 1300)
            for (int64_t y = fromY; y <= fromY + 16000; y += 1700) {
                const QueryBody self({x, y}, 300 + (x + y + 100000) % 700);  // not filed: no small neighbours
                for (const int64_t range : {int64_t{1000}, int64_t{40000}}) {
                    AvoidanceNeighborList list;
                    partition.AccquireNeighbors(self, list, range, kPlain, false, kPlain);
                    EXPECT_EQ(list, expected(self, range)) << how << " " << x << "," << y << " range " << range;
                }
            }
    };
    sweep("grid", 30000);

    // A big object moved after its filing, with the notice: found where it now stands.
    QueryBody& self = File({0, 40000}, 400);
    QueryBody& far = *big.front();
    far.position = {500, 40000};
    far.flags = kPlain;
    partition.ObjectsMoved();
    AvoidanceNeighborList list;
    partition.AccquireNeighbors(self, list, 1000, kPlain, false, kPlain);
    EXPECT_EQ(list, expected(self, 1000));
    EXPECT_EQ(list.front().second, &far.agent);
#ifndef NDEBUG
    // Without it the grid would miss it; debug builds say so.
    far.position = {-30000, -90000};
    partition.ObjectsMoved();
    list.clear();
    partition.AccquireNeighbors(self, list, 1000, kPlain, false, kPlain);
    far.position = {500, 40000};
    EXPECT_THROW(partition.AccquireNeighbors(self, list, 1000, kPlain, false, kPlain),
                 InvalidOperationException);
#endif

    big.push_back(&File({int64_t{1} << 40, 0}, 1200));
    sweep("scan", -46000);  // away from the seekers filed above
    // Beside every object in turn, so that each place of each sixty-four is asked for.
    for (std::size_t i = 0; i + 1 < big.size(); ++i) {
        const QueryBody self(big[i]->position + Vector2Fixed(1500, 0), 300);
        AvoidanceNeighborList list;
        partition.AccquireNeighbors(self, list, 1000, kPlain, false, kPlain);
        EXPECT_EQ(list, expected(self, 1000)) << "beside " << i;
    }
}

// With fewer big objects than that, the gathering finds them through the rows of that grid, kept
// from frame to frame while the objects stand still and moved along with those that do not: a
// few objects refiled every frame, some walking across the rows, some growing, one leaving and
// coming back, must give what the scan gives, frame after frame.
TEST_F(SpatialQueryTest, AFewBigNeighboursAreFollowedFromFrameToFrame) {
    std::vector<std::unique_ptr<QueryBody>> big;
    for (int i = 0; i < 12; ++i)
        big.push_back(std::make_unique<QueryBody>(Vector2Fixed(-9000 + 1600 * i, -60000 + 11000 * i), 1001 + 350 * i,
                                                  i % 4 == 3 ? kOther : kPlain));
    big[5]->fixedFlags = true;
    // Two whose reach (1840 * 1000 / 920 + 2 = 2002) ends exactly on a row's border (Y 0 and 4000,
    // offset 80000, rows of 4000): the row of a border is the quotient exactly, not one less.
    big.push_back(std::make_unique<QueryBody>(Vector2Fixed(-3000, -2002), 1840));
    big.push_back(std::make_unique<QueryBody>(Vector2Fixed(4000, 1998), 1840));
    const auto expected = [&](const QueryBody& self, int64_t range, const std::vector<QueryBody*>& filed) {
        AvoidanceNeighborList out;
        for (QueryBody* other : filed) {
            if ((other->flags & kPlain) == 0) continue;
            const int64_t g = SpatialPartition::GetSquareDistanceBetweenObjects(self, *other);
            if (g <= range) out.emplace_back(g, &other->agent);
        }
        return out;
    };
    int met = 0;
    for (int frame = 0; frame < 40; ++frame) {
        partition.ClearObjects();
        // Two walk along Y (across rows, now and then within one), one grows; the sixth is away
        // for frames 10 to 19, so the objects after it change places in the list.
        big[1]->position.Y += 1900;
        big[8]->position.Y -= 700;
        big[10]->radius = 1001 + (frame * 277) % 3000;
        std::vector<QueryBody*> filed;
        for (int i = 0; i < 14; ++i) {
            if (i == 6 && frame >= 10 && frame < 20) continue;
            partition.AddObject(*big[i]);
            filed.push_back(big[i].get());
        }
        for (int64_t y = -70000; y <= 80000; y += 3100) {
            const QueryBody self({(y / 3100) % 9 * 1000, y}, 400);  // not filed: no small neighbours
            for (const int64_t range : {int64_t{1000}, int64_t{60000}}) {
                AvoidanceNeighborList list;
                partition.AccquireNeighbors(self, list, range, kPlain, false, kPlain);
                EXPECT_EQ(list, expected(self, range, filed)) << "frame " << frame << " at " << y << " range " << range;
                met += static_cast<int>(list.size());
            }
        }
    }
    EXPECT_GT(met, 400);  // the seekers meet the objects often
}

// A gathering passes over the big objects that a bound on the distance puts beyond its range
// without measuring them: at the very edge of the range, along the axes and across them, for
// ranges and radii of every size, what it keeps must be what measuring every object keeps.
TEST_F(SpatialQueryTest, BigNeighboursAtTheEdgeOfTheRangeAreThoseOfTheFullScan) {
    struct Direction {
        int64_t x, y;
    };
    const Direction directions[] = {{1, 0}, {0, -1}, {-1, 1}, {2, 1}, {-1, -3}, {5, 4}};
    const int64_t ranges[] = {0, 1, 999, 1000, 4000, 123457, 9000000};
    const int64_t radii[] = {1001, 1777, 4000};
    const int64_t seekerRadii[] = {0, 400, 999};
    int edgeCases = 0;
    for (const int64_t range : ranges)
        for (const int64_t radius : radii)
            for (const int64_t seekerRadius : seekerRadii)
                for (const Direction d : directions) {
                    // The step along d near which the object leaves the range: the gap's root,
                    // both radii, over the octagonal length of d.
                    const int64_t reach = Lockstep::Math::IntExtensions::ISqrt(1000 * range + 999) + radius + seekerRadius;
                    const int64_t unit = SpatialPartition::GetDnDStyleDistance({d.x * 1000, d.y * 1000});
                    const int64_t edge = reach * 1000 / unit;
                    bool sawIn = false;
                    bool sawOut = false;
                    for (int64_t step = edge - 12; step <= edge + 12; ++step) {
                        partition.ClearObjects();
                        QueryBody& self = File({-1300, 700}, seekerRadius);
                        QueryBody& other = File({-1300 + d.x * step, 700 + d.y * step}, radius);
                        AvoidanceNeighborList list;
                        partition.AccquireNeighbors(self, list, range, kPlain, false, kPlain);
                        AvoidanceNeighborList expected;
                        const int64_t g = SpatialPartition::GetSquareDistanceBetweenObjects(self, other);
                        if (g <= range) expected.emplace_back(g, &other.agent);
                        EXPECT_EQ(list, expected) << "range " << range << " radius " << radius << " seeker "
                                                  << seekerRadius << " step " << step << " along " << d.x << ","
                                                  << d.y;
                        (expected.empty() ? sawOut : sawIn) = true;
                    }
                    edgeCases += sawIn && sawOut;
                }
    // The steps straddle the edge for most of the cases (the root's truncation moves it a little).
    EXPECT_GT(edgeCases, 340);
}

TEST_F(SpatialQueryTest, BigNeighboursBeyondWhatTheGridMeasuresAreThoseOfTheFullScan) {
    // Positions far beyond the field (where the squared gap wraps, as it always has): every big
    // object is scanned, for every seeker.
    QueryBody& self = File({0, 0}, 400);
    QueryBody& near = File({1500, 0}, 1200);
    QueryBody& remote = File({int64_t{1} << 40, 0}, 1200);
    QueryBody& outside = File({(int64_t{1} << 40) + 2000, 0}, 400);
    for (QueryBody* seeker : {&self, &outside}) {
        AvoidanceNeighborList list;
        partition.AccquireNeighbors(*seeker, list, 1000, kPlain, false, kPlain);
        AvoidanceNeighborList expected;
        for (QueryBody* other : {&near, &remote}) {
            const int64_t g = SpatialPartition::GetSquareDistanceBetweenObjects(*seeker, *other);
            if (g <= 1000) expected.emplace_back(g, &other->agent);
        }
        EXPECT_EQ(list, expected);
    }
    AvoidanceNeighborList list;
    partition.AccquireNeighbors(outside, list, 1000, kPlain, false, kPlain);
    EXPECT_THAT(list, ::testing::Contains(AvoidanceNeighbor{57, &remote.agent}));
}

TEST_F(SpatialQueryTest, WithoutTheDistanceCheckEveryBoxedNeighbourIsTakenAtTheRangeKey) {
    LockstepSimulation otherLoop;
    SpatialPartition unchecked;
    unchecked.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, false}, otherLoop);
    QueryBody self({0, 0}, 0);
    QueryBody farInNextBox({3900, 3900}, 0);
    QueryBody farBig({0, 9000}, 2000);
    for (QueryBody* b : {&self, &farInNextBox, &farBig}) unchecked.AddObject(*b);
    AvoidanceNeighborList list;
    unchecked.AccquireNeighbors(self, list, 1000, 1, false, 1);
    EXPECT_THAT(list, ElementsAre(AvoidanceNeighbor{1000, &farInNextBox.agent}));
}

TEST_F(SpatialQueryTest, ForcedMovementOnlySeesHugeObjects) {
    QueryBody& self = File({0, 0}, 0);
    File({500, 0}, 0);
    File({1500, 0}, 2000);            // big
    QueryBody& huge = File({5000, 0}, 4700);  // huge, overlapping: squared gap 0
    AvoidanceNeighborList list;
    partition.AccquireNeighbors(self, list, 1000, 1, true, 1);
    EXPECT_THAT(list, ElementsAre(AvoidanceNeighbor{0, &huge.agent}));
}

TEST_F(SpatialQueryTest, NeighbourSearchFromOffTheGridSkipsMissingBoxes) {
    QueryBody& self = File({-12500, 0}, 0);  // filed in column 0, searched from column -1
    QueryBody& inColumnZero = File({-9000, 0}, 0);
    AvoidanceNeighborList list;
    partition.AccquireNeighbors(self, list, SpatialPartition::kNoRadiusLimit, 1, false, 1);
    EXPECT_THAT(list, ElementsAre(AvoidanceNeighbor{SpatialPartition::GetSquareDistanceBetweenObjects(self, inColumnZero),
                                                    &inColumnZero.agent}));
}

}  // namespace
