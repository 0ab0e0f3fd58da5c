#include "lockstep/avoidance/avoidance_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Avoidance;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

struct AgentSpec {
    int64_t px, py, vx, vy, fx, fy;
    int64_t radius;
    int32_t maxSpeed;
    int32_t priority;
};

// A set of agents that see each other as neighbours in the order they were created
// (the agent itself included, as the spatial search of a unit would not, so that the
// self-skip is exercised).
class Crowd {
public:
    explicit Crowd(const std::vector<AgentSpec>& specs) {
        for (const AgentSpec& s : specs) {
            AvoidanceAgent& a = agents.emplace_back(parameters);
            a.SetParams({s.px, s.py}, {s.vx, s.vy}, {s.fx, s.fy}, s.radius, s.maxSpeed, s.priority);
        }
        acquire = [this](AvoidanceNeighborList& list, int64_t rangeSq) {
            ++acquireCalls;
            lastRangeSq = rangeSq;
            for (AvoidanceAgent& a : agents) list.emplace_back(0, &a);
        };
    }

    AvoidanceAgentParameters parameters;
    std::deque<AvoidanceAgent> agents;
    AcquireNeighborsCallback acquire;
    int acquireCalls = 0;
    int64_t lastRangeSq = 0;
};

struct GoldenCase {
    const char* scene;
    size_t agent;
    Vector2Fixed expectedVelocity;
    std::vector<Line> expectedLines;
};

struct Scene {
    const char* name;
    std::vector<AgentSpec> agents;
};

// Scenes chosen so that every way of forming a line (both legs of the cone, the cut-off
// circle, overlap), every priority share and both the second and third program occur.
const std::vector<Scene> kScenes = {
    {"ConeLeftLegHeadOn", {{0, 0, 0, 2000, 0, 3000, 500, 2000, 0}, {300, 6000, 0, -2000, 0, -3000, 500, 2000, 0}}},
    {"ConeRightLeg", {{0, 0, 0, 100, 0, 100, 500, 2000, 0}, {0, 1500, 0, -100, 0, -100, 500, 2000, 0}}},
    {"CutOffCircle", {{0, 0, 20, 50, 0, 800, 500, 2000, 0}, {300, 1500, 0, -50, 0, 0, 500, 2000, 0}}},
    {"MixedLegsAndPriorities",
     {{0, 0, 0, 1500, 0, 1500, 400, 1500, 1}, {-1200, 3000, 0, 0, 0, 0, 400, 1500, 0},
      {1500, 2500, -300, 0, 0, 0, 400, 1500, 2}}},
    {"OverlappingPair", {{0, 0, 0, 1000, 0, 2000, 600, 2000, 0}, {400, 300, 0, -500, 0, -2000, 600, 2000, 0}}},
    {"ImmobileBlocker", {{0, 0, 0, 2000, 0, 2000, 500, 2000, 3}, {100, 1500, 0, 0, 0, 0, 800, 0, 0}}},
    {"SqueezedCrowd",
     {{0, 0, 0, 0, 1500, 0, 500, 1500, 1},
      {700, 0, -1000, 0, -1500, 0, 500, 1500, 0},
      {-700, 0, 1000, 0, 1500, 0, 500, 1500, 0},
      {0, 700, 0, -1000, 0, -1500, 500, 1500, 0},
      {0, -700, 0, 1000, 0, 1500, 500, 1500, 0},
      {600, 600, 0, 0, 0, 0, 500, 0, 0}}},
    {"PrioritySharesAndSkips",
     {{0, 0, 0, 2000, 0, 2000, 500, 2000, 5},
      {300, 2500, 0, 0, 0, 0, 500, 2000, 5},
      {300, 2500, 0, 0, 0, 0, 500, 2000, 4},
      {300, 2500, 0, 0, 0, 0, 500, 0, 9},
      {300, 2500, 0, 0, 0, 0, 500, 2000, 6}}},
};

// Worked out independently of this code with exact integer arithmetic. The comment
// names how each line was formed and which program gave the result.
const std::vector<GoldenCase> kGolden = {
    {"ConeLeftLegHeadOn", 0, {-233, 1985}, {{{-232, 1972}, {-117, 993}}}},  // left leg, lp2
    {"ConeLeftLegHeadOn", 1, {233, -1985}, {{{232, -1972}, {117, -993}}}},  // left leg, lp2
    {"ConeRightLeg", 0, {49, 56}, {{{49, 56}, {-666, -745}}}},               // right leg, lp2
    {"ConeRightLeg", 1, {-49, -56}, {{{-49, -56}, {666, 745}}}},             // right leg, lp2
    {"CutOffCircle", 0, {-204, 62}, {{{14, 19}, {-1136, 227}}}},             // cut-off, lp2
    {"CutOffCircle", 1, {0, 0}, {{{6, -19}, {1136, -227}}}},                 // cut-off, lp2
    {"MixedLegsAndPriorities", 0, {0, 1500}, {{{-171, 1475}, {129, -991}}}},  // right leg; prio 2 skipped
    {"MixedLegsAndPriorities", 1, {0, 0}, {}},                               // both others yield to it
    {"MixedLegsAndPriorities", 2, {0, 0}, {{{-384, 27}, {-259, -965}}, {{-295, -29}, {-993, -112}}}},
    {"OverlappingPair", 0, {-1742, -980}, {{{-6454, -2631}, {-490, 871}}}},  // overlap, lp3
    {"OverlappingPair", 1, {1742, 980}, {{{6454, 3131}, {490, -871}}}},      // overlap, lp3
    {"ImmobileBlocker", 0, {-925, 621}, {{{-923, 620}, {-829, 557}}}},       // full share against it
    {"ImmobileBlocker", 1, {0, 0}, {}},                                      // immobile: no lines at all
    {"SqueezedCrowd", 0, {-3, -3},
     {{{-6300, 0}, {0, 1000}}, {{6300, 0}, {0, -1000}}, {{0, -6300}, {-1000, 0}}, {{0, 6300}, {1000, 0}},
      {{-2142, -2142}, {-707, 707}}}},  // five overlaps, lp3 with parallel projections
    {"SqueezedCrowd", 1, {124, -1494},
     {{{-487, 498}, {698, -714}}, {{-429, -571}, {-707, -707}}, {{-429, 571}, {707, -707}}, {{-340, -7927}, {-996, -83}}}},
    {"SqueezedCrowd", 2, {-141, 1},
     {{{487, -498}, {-698, 714}}, {{429, -571}, {-707, 707}}, {{429, 571}, {707, 707}}, {{885, -314}, {-941, 334}}}},
    {"SqueezedCrowd", 3, {-1494, 124},
     {{{-571, -429}, {707, 707}}, {{571, -429}, {707, -707}}, {{-498, -487}, {714, 698}}, {{-7927, -340}, {83, 996}}}},
    {"SqueezedCrowd", 4, {1, -141},
     {{{-571, 429}, {-707, 707}}, {{571, 429}, {-707, -707}}, {{498, 487}, {-714, -698}}, {{-314, 885}, {-334, 941}}}},
    {"SqueezedCrowd", 5, {0, 0}, {}},
    // Equal priority takes 500, a smaller number 900; an immobile agent with a larger
    // number and a mobile one with a larger number are both skipped.
    {"PrioritySharesAndSkips", 0, {-491, 1853}, {{{-273, 1918}, {-285, 958}}, {{-491, 1852}, {-285, 958}}}},
    {"PrioritySharesAndSkips", 1, {273, 82}, {{{273, 82}, {285, -958}}}},
    {"PrioritySharesAndSkips", 2, {0, 0}, {}},
    {"PrioritySharesAndSkips", 3, {0, 0}, {}},
    {"PrioritySharesAndSkips", 4, {491, 147}, {{{491, 148}, {285, -958}}}},
};

const Scene& FindScene(const std::string& name) {
    for (const Scene& s : kScenes)
        if (name == s.name) return s;
    throw std::runtime_error("no scene " + name);
}

}  // namespace

TEST(AvoidanceAgent, MatchesWorkedValuesForEveryKindOfLine) {
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(std::string(c.scene) + " agent " + std::to_string(c.agent));
        Crowd crowd(FindScene(c.scene).agents);
        AvoidanceAgent& agent = crowd.agents[c.agent];
        agent.computeNewVelocity(50, crowd.acquire);
        EXPECT_EQ(agent.newVelocity_, c.expectedVelocity);
        const std::vector<Line>& lines = crowd.parameters.orcaLines;
        if (agent.immobile) continue;  // the lines of a previous agent may remain
        ASSERT_EQ(lines.size(), c.expectedLines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].point, c.expectedLines[i].point) << "line " << i;
            EXPECT_EQ(lines[i].direction, c.expectedLines[i].direction) << "line " << i;
        }
    }
}

// The cone's quotients by the time horizon skip their checks only for a positive horizon:
// tiny, negative and zero horizons give the values (or the exception) they always gave.
TEST(AvoidanceAgent, TimeHorizonsAtTheEdgesKeepTheirQuotients) {
    struct Case {
        const char* scene;
        int32_t timeHorizon;
        Vector2Fixed expectedVelocity;
        Line expectedLine;
    };
    const Case cases[] = {
        {"CutOffCircle", 1, {0, 800}, {{51921, 259555}, {-980, 196}}},
        {"ConeLeftLegHeadOn", 1, {0, 2000}, {{122585, 2498746}, {-998, 49}}},
        {"CutOffCircle", 7, {0, 800}, {{7425, 37078}, {-980, 196}}},
        {"ConeLeftLegHeadOn", 7, {0, 2000}, {{17784, 356968}, {-998, 50}}},
        {"CutOffCircle", -1, {390, 296}, {{39, 23}, {-789, -613}}},
        {"ConeLeftLegHeadOn", -1, {-233, 1985}, {{-232, 1972}, {-117, 993}}},
        {"CutOffCircle", -10000, {390, 296}, {{39, 23}, {-789, -613}}},
        {"ConeLeftLegHeadOn", -10000, {-233, 1985}, {{-232, 1972}, {-117, 993}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " horizon " << c.timeHorizon);
        Crowd crowd(FindScene(c.scene).agents);
        crowd.parameters.timeHorizonFixed = c.timeHorizon;
        crowd.agents[0].computeNewVelocity(50, crowd.acquire);
        EXPECT_EQ(crowd.agents[0].newVelocity_, c.expectedVelocity);
        ASSERT_EQ(crowd.parameters.orcaLines.size(), 1u);
        EXPECT_EQ(crowd.parameters.orcaLines[0].point, c.expectedLine.point);
        EXPECT_EQ(crowd.parameters.orcaLines[0].direction, c.expectedLine.direction);
    }
    for (const char* scene : {"CutOffCircle", "ConeLeftLegHeadOn"}) {
        Crowd crowd(FindScene(scene).agents);
        crowd.parameters.timeHorizonFixed = 0;
        EXPECT_THROW(crowd.agents[0].computeNewVelocity(50, crowd.acquire), DivideByZeroException) << scene;
    }
}

// A line depends on the agent and one neighbour alone: among neighbours of changing radii
// (what is worked out once per radius must follow each change) every line is the one that
// neighbour gives on its own.
TEST(AvoidanceAgent, EachLineIsTheOneItsNeighbourGivesAlone) {
    const std::vector<AgentSpec> specs = {
        {0, 0, 20, 50, 0, 800, 500, 2000, 0},          // the agent
        {300, 1500, 0, -50, 0, 0, 500, 2000, 0},       // cut-off circle
        {-400, 1600, 0, -60, 0, 0, 700, 2000, 0},      // another radius, cut-off circle
        {350, 1450, 10, -40, 0, 0, 500, 2000, 0},      // the first radius again
        {2500, 4000, -300, -900, 0, 0, 300, 2000, 0},  // a leg of the cone
        {200, 300, 0, 0, 0, 0, 700, 2000, 0},          // overlapping
        {-300, 1400, 0, -50, 0, 0, 700, 2000, 0},      // cut-off circle after the overlap
    };
    Crowd all(specs);
    all.agents[0].computeNewVelocity(50, all.acquire);
    ASSERT_EQ(all.parameters.orcaLines.size(), specs.size() - 1);
    for (size_t n = 1; n < specs.size(); ++n) {
        Crowd pair({specs[0], specs[n]});
        pair.agents[0].computeNewVelocity(50, pair.acquire);
        ASSERT_EQ(pair.parameters.orcaLines.size(), 1u) << n;
        EXPECT_EQ(all.parameters.orcaLines[n - 1].point, pair.parameters.orcaLines[0].point) << n;
        EXPECT_EQ(all.parameters.orcaLines[n - 1].direction, pair.parameters.orcaLines[0].direction) << n;
    }
}

TEST(AvoidanceAgent, ImmobileAgentZeroesItsVelocitiesAndNeverAsksForNeighbours) {
    Crowd crowd({{0, 0, 700, 800, 900, 100, 500, 0, 0}, {100, 0, 0, 0, 0, 0, 500, 2000, 0}});
    AvoidanceAgent& agent = crowd.agents[0];
    EXPECT_TRUE(agent.immobile);
    EXPECT_EQ(agent.velocity_, Vector2Fixed::Zero);
    EXPECT_EQ(agent.prefVelocity_, Vector2Fixed::Zero);
    agent.newVelocity_ = {5, 5};
    agent.computeNewVelocity(50, crowd.acquire);
    EXPECT_EQ(agent.newVelocity_, Vector2Fixed::Zero);
    EXPECT_EQ(crowd.acquireCalls, 0);
    // Not even an elapsed time of zero or a missing callback matters to it.
    EXPECT_NO_THROW(agent.computeNewVelocity(0, AcquireNeighborsCallback{}));

    // A later maximum speed makes it mobile again.
    agent.SetParams({0, 0}, {0, 300}, {0, 400}, 500, 1000, 0);
    EXPECT_FALSE(agent.immobile);
    EXPECT_EQ(agent.velocity_, Vector2Fixed(0, 300));
}

TEST(AvoidanceAgent, WithoutNeighboursKeepsThePreferredVelocityOrItsDirectionAtMaximumSpeed) {
    struct Case {
        Vector2Fixed pref;
        int32_t maxSpeed;
        Vector2Fixed expected;
    };
    const Case cases[] = {
        {{0, 3000}, 2000, {0, 2000}},
        {{300, -400}, 2000, {300, -400}},
        {{3000, 4000}, 1000, {600, 800}},
        // Squared length 3999, below 2000*2000/1000: kept as it is.
        {{1789, 894}, 2000, {1789, 894}},
        // Squared length exactly 4000: kept, although scaling it would give (1330, 1492).
        {{1331, 1493}, 2000, {1331, 1493}},
        // Squared length 4093: scaled.
        {{1264, 1580}, 2000, {1248, 1562}},
        // 50000*50000 overflows the 32-bit product and wraps negative, so even a slow
        // preferred velocity is scaled up to the maximum speed.
        {{100, 0}, 50000, {50000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pref << " max " << c.maxSpeed);
        Crowd crowd({{0, 0, 0, 0, c.pref.X, c.pref.Y, 500, c.maxSpeed, 0}});
        crowd.agents[0].computeNewVelocity(50, crowd.acquire);
        EXPECT_EQ(crowd.agents[0].newVelocity_, c.expected);
        EXPECT_TRUE(crowd.parameters.orcaLines.empty());
    }
}

TEST(AvoidanceAgent, CoincidentAgentsWithEqualVelocitiesAreSkipped) {
    Crowd crowd({{100, 100, 0, 500, 0, 700, 500, 2000, 0}, {100, 100, 0, 500, 0, 700, 500, 2000, 0}});
    crowd.agents[0].computeNewVelocity(50, crowd.acquire);
    EXPECT_TRUE(crowd.parameters.orcaLines.empty());
    EXPECT_EQ(crowd.agents[0].newVelocity_, Vector2Fixed(0, 700));
}

TEST(AvoidanceAgent, GathersNeighboursOnlyWhenAllowedAndWithTheSharedRange) {
    Crowd crowd({{0, 0, 0, 0, 0, 1000, 500, 2000, 0}, {0, 900, 0, 0, 0, 0, 500, 2000, 0}});
    crowd.parameters.neighborList.emplace_back(7, &crowd.agents[1]);  // left over from another agent
    crowd.parameters.neighborDistSquaredFixed = 4321;
    crowd.agents[0].computeNewVelocity(50, crowd.acquire);
    EXPECT_EQ(crowd.acquireCalls, 1);
    EXPECT_EQ(crowd.lastRangeSq, 4321);
    EXPECT_EQ(crowd.parameters.neighborList.size(), 2u);  // emptied before the refill
    EXPECT_EQ(crowd.parameters.orcaLines.size(), 1u);

    crowd.parameters.maxNeighbors = 0;
    crowd.agents[0].computeNewVelocity(50, crowd.acquire);
    EXPECT_EQ(crowd.acquireCalls, 1);
    EXPECT_TRUE(crowd.parameters.neighborList.empty());
    EXPECT_EQ(crowd.agents[0].newVelocity_, Vector2Fixed(0, 1000));
}

TEST(AvoidanceAgent, FailsCleanlyOnAZeroFrameOrAMissingNeighbourSearch) {
    Crowd crowd({{0, 0, 0, 0, 0, 1000, 500, 2000, 0}});
    EXPECT_THROW(crowd.agents[0].computeNewVelocity(0, crowd.acquire), DivideByZeroException);
    EXPECT_THROW(crowd.agents[0].computeNewVelocity(50, AcquireNeighborsCallback{}), ArgumentNullException);
}

TEST(AvoidanceAgent, TwoAgentsHeadOnPassEachOtherWithoutOverlapping) {
    // Mirror images of each other: the reciprocal rule must keep them mirror images,
    // pass them by each other and keep their footprints apart.
    AvoidanceAgentParameters parameters;
    AvoidanceAgent a(parameters), b(parameters);
    Vector2Fixed pa{-100, -8000}, pb{100, 8000}, va{}, vb{};
    const Vector2Fixed goalA{-100, 8000}, goalB{100, -8000};
    const int64_t radius = 500;
    AcquireNeighborsCallback acquire = [&](AvoidanceNeighborList& list, int64_t) {
        list.emplace_back(0, &a);
        list.emplace_back(0, &b);
    };
    int64_t closestSq = INT64_MAX;
    for (int frame = 0; frame < 200; ++frame) {
        a.SetParams(pa, va, goalA - pa, radius, 2000, 0);
        b.SetParams(pb, vb, goalB - pb, radius, 2000, 0);
        a.computeNewVelocity(50, acquire);
        b.computeNewVelocity(50, acquire);
        va = a.newVelocity_;
        vb = b.newVelocity_;
        ASSERT_EQ(va, -vb) << "frame " << frame;
        pa = pa + va * 50;
        pb = pb + vb * 50;
        closestSq = std::min(closestSq, (pb - pa).LengthSquared());
    }
    EXPECT_GT(pa.Y, 7000);
    EXPECT_LT(pb.Y, -7000);
    // Footprints may touch within rounding but never overlap noticeably.
    EXPECT_GE(closestSq, 950 * 950 / 1000);
}
