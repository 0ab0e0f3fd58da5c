#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_math.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Avoidance;
using Quarrystone::Lockstep::Math::Vector2Fixed;

TEST(AvoidanceMath, DeterminateAndLeftOfLineDivideTheWholeDifferenceOnce) {
    // 1*1 - 0 = 1 -> 0; 999*2 - (-1)*3 = 2001 -> 2.
    EXPECT_EQ(AvoidanceMath::Determinate({1, 0}, {0, 1}), 0);
    EXPECT_EQ(AvoidanceMath::Determinate({999, -1}, {3, 2}), 2);
    EXPECT_EQ(AvoidanceMath::Determinate({1000, 0}, {0, 1000}), 1000);
    EXPECT_EQ(AvoidanceMath::Determinate({0, 1000}, {1000, 0}), -1000);
    EXPECT_EQ(AvoidanceMath::Determinate({-1500, 0}, {0, 1}), -1);  // truncated toward zero

    EXPECT_GT(AvoidanceMath::LeftOfLine({0, 0}, {0, 1000}, {-1000, 500}), 0);
    EXPECT_LT(AvoidanceMath::LeftOfLine({0, 0}, {0, 1000}, {1000, 500}), 0);
    EXPECT_EQ(AvoidanceMath::LeftOfLine({0, 0}, {0, 1000}, {0, 500}), 0);
}

TEST(AvoidanceLinearProgram, OneDimensionalTreatsDeterminantsUpToOneAsParallel) {
    AvoidanceAgentParameters parameters;
    AvoidanceAgent agent(parameters);
    struct Case {
        Vector2Fixed otherDirection;
        int64_t expectedDet;
        bool expectedOk;
    };
    // L is the line y = 0 pointing along +X; the earlier line passes through (0, 10)
    // and points along about +X as well, so L's point lies on its forbidden side
    // (num < 0). Treated as parallel that makes L infeasible; treated as crossing, the
    // intersection 5000 along L still leaves a feasible interval.
    const Case cases[] = {
        {{1000, 0}, 0, false},
        {{1000, 1}, 1, false},
        {{1000, -1}, -1, false},
        {{1000, 2}, 2, true},
        {{1000, -2}, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "other direction " << c.otherDirection);
        const Line L{{0, 0}, {1000, 0}};
        const Line earlier{{0, 10}, c.otherDirection};
        ASSERT_EQ(AvoidanceMath::Determinate(L.direction, earlier.direction), c.expectedDet);
        ASSERT_LT(AvoidanceMath::Determinate(earlier.direction, L.point - earlier.point), 0);
        std::vector<Line> lines{earlier, L};
        Vector2Fixed result{11, 22};
        EXPECT_EQ(agent.linearProgram1(lines, 1, 40000, {0, 0}, false, result), c.expectedOk);
        if (!c.expectedOk) {
            EXPECT_EQ(result, Vector2Fixed(11, 22));
        }
    }
}

TEST(AvoidanceLinearProgram, OneDimensionalPicksTheClosestPointOnTheLineInsideTheCircle) {
    AvoidanceAgentParameters parameters;
    AvoidanceAgent agent(parameters);
    const std::vector<Line> lines{{{0, 1000}, {1000, 0}}};  // the line y = 1000
    Vector2Fixed result;
    // Optimum projected onto the line.
    ASSERT_TRUE(agent.linearProgram1(lines, 0, 2000, {300, -50}, false, result));
    EXPECT_EQ(result, Vector2Fixed(300, 1000));
    // Clipped to the circle of radius 2000: |x| <= sqrt(3) * 1000 = 1732.
    ASSERT_TRUE(agent.linearProgram1(lines, 0, 2000, {5000, 0}, false, result));
    EXPECT_EQ(result, Vector2Fixed(1732, 1000));
    ASSERT_TRUE(agent.linearProgram1(lines, 0, 2000, {-5000, 0}, false, result));
    EXPECT_EQ(result, Vector2Fixed(-1732, 1000));
    // Direction optimisation goes to the end that the direction favours.
    ASSERT_TRUE(agent.linearProgram1(lines, 0, 2000, {-1, 0}, true, result));
    EXPECT_EQ(result, Vector2Fixed(-1732, 1000));
    // A line that misses the circle is infeasible and leaves the result alone.
    result = {7, 7};
    EXPECT_FALSE(agent.linearProgram1(lines, 0, 900, {0, 0}, false, result));
    EXPECT_EQ(result, Vector2Fixed(7, 7));
    EXPECT_THROW(agent.linearProgram1(lines, 1, 900, {0, 0}, false, result), ArgumentOutOfRangeException);
}

TEST(AvoidanceLinearProgram, TwoDimensionalReportsTheFirstInfeasibleLineAndKeepsTheLastGoodResult) {
    AvoidanceAgentParameters parameters;
    AvoidanceAgent agent(parameters);
    // Allowed: y >= 500 (the left side of a line along +X through (0, 500)).
    const Line above{{0, 500}, {1000, 0}};
    // Allowed: y <= -500 (the left side of a line along -X through (0, -500)).
    const Line below{{0, -500}, {-1000, 0}};
    std::vector<Line> lines{above};
    Vector2Fixed result;
    EXPECT_EQ(agent.linearProgram2(lines, 2000, {100, 0}, false, result), 1);
    EXPECT_EQ(result, Vector2Fixed(100, 500));

    lines.push_back(below);
    EXPECT_EQ(agent.linearProgram2(lines, 2000, {100, 0}, false, result), 1);
    EXPECT_EQ(result, Vector2Fixed(100, 500));  // restored to what satisfied line 0
}

TEST(AvoidanceLinearProgram, ThirdProgramFindsTheLeastViolatingVelocity) {
    AvoidanceAgentParameters parameters;
    AvoidanceAgent agent(parameters);
    // y >= 500 and y <= -500 cannot both hold; the least violation of both is y = 0.
    const std::vector<Line> lines{{{0, 500}, {1000, 0}}, {{0, -500}, {-1000, 0}}};
    Vector2Fixed result{100, 500};
    agent.linearProgram3(lines, 0, 1, 2000, result);
    // The projected line is y = 0 pointing along -X; optimising along line 1's inward
    // normal direction runs to the edge of the speed circle.
    EXPECT_EQ(result, Vector2Fixed(-2000, 0));
    EXPECT_EQ(parameters.program3Lines.size(), 1u);
    EXPECT_THROW(agent.linearProgram3(parameters.program3Lines, 0, 0, 2000, result), InvalidOperationException);
    EXPECT_THROW(agent.linearProgram3(lines, 3, 0, 2000, result), ArgumentOutOfRangeException);
}

TEST(AvoidanceNeighbourInsertion, KeepsTheClosestNeighboursSortedAndNarrowsTheRange) {
    AvoidanceAgentParameters parameters;
    parameters.maxNeighbors = 3;
    AvoidanceAgent self(parameters);
    self.SetParams({0, 0}, {}, {}, 100, 1000, 0);
    std::vector<std::unique_ptr<AvoidanceAgent>> others;
    auto at = [&](int64_t x) -> AvoidanceAgent& {
        others.push_back(std::make_unique<AvoidanceAgent>(parameters));
        others.back()->SetParams({x, 0}, {}, {}, 100, 1000, 0);
        return *others.back();
    };
    int64_t rangeSq = 100000;
    self.insertAvoidanceAgentNeighbor(self, rangeSq);  // itself: ignored
    self.insertAvoidanceAgentNeighbor(at(5000), rangeSq);
    self.insertAvoidanceAgentNeighbor(at(2000), rangeSq);
    self.insertAvoidanceAgentNeighbor(at(20000), rangeSq);  // 400000: out of range
    EXPECT_EQ(rangeSq, 100000);
    self.insertAvoidanceAgentNeighbor(at(3000), rangeSq);
    auto keys = [&] {
        std::vector<int64_t> k;
        for (auto& [key, agent] : parameters.neighborList) k.push_back(key);
        return k;
    };
    EXPECT_EQ(keys(), (std::vector<int64_t>{4000, 9000, 25000}));
    EXPECT_EQ(rangeSq, 25000);  // full: only closer ones can enter now
    self.insertAvoidanceAgentNeighbor(at(1000), rangeSq);
    EXPECT_EQ(keys(), (std::vector<int64_t>{1000, 4000, 9000}));
    EXPECT_EQ(parameters.neighborList[0].second, others.back().get());
    EXPECT_EQ(rangeSq, 9000);
    self.insertAvoidanceAgentNeighbor(at(3000), rangeSq);  // 9000 is not below 9000
    EXPECT_EQ(keys(), (std::vector<int64_t>{1000, 4000, 9000}));
}

TEST(AvoidanceNeighbourInsertion, WithNoRoomAtAllNothingIsInserted) {
    AvoidanceAgentParameters parameters;
    parameters.maxNeighbors = 0;
    AvoidanceAgent self(parameters), other(parameters);
    other.SetParams({1000, 0}, {}, {}, 100, 1000, 0);
    int64_t rangeSq = 100000;
    EXPECT_NO_THROW(self.insertAvoidanceAgentNeighbor(other, rangeSq));
    EXPECT_TRUE(parameters.neighborList.empty());
    EXPECT_EQ(rangeSq, 100000);
}

// The kept list is the nearest cap of the candidates in range, those at one distance in the
// order offered (the later ones drop out first), and the range ends at the farthest kept once
// the list is full: checked against a stable sort on crowded grids full of equal distances,
// for caps from one to more than the candidates.
TEST(AvoidanceNeighbourInsertion, KeepsTheNearestInOfferOrderLikeAStableSort) {
    for (const int cap : {1, 2, 3, 10, 200}) {
        SCOPED_TRACE(testing::Message() << "cap " << cap);
        AvoidanceAgentParameters parameters;
        parameters.maxNeighbors = cap;
        AvoidanceAgent self(parameters);
        self.SetParams({0, 0}, {}, {}, 100, 1000, 0);
        std::vector<std::unique_ptr<AvoidanceAgent>> others;
        uint64_t s = 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(cap);
        for (int i = 0; i < 120; ++i) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // A 9 x 9 grid of spots 1000 apart: many candidates share a distance.
            const int64_t x = static_cast<int64_t>((s >> 33) % 9) * 1000 - 4000;
            const int64_t y = static_cast<int64_t>((s >> 45) % 9) * 1000 - 4000;
            others.push_back(std::make_unique<AvoidanceAgent>(parameters));
            others.back()->SetParams({x, y}, {}, {}, 100, 1000, 0);
        }
        const int64_t initialRange = 20000;  // squared distances below it are in range
        int64_t rangeSq = initialRange;
        for (size_t i = 0; i < others.size(); ++i) {
            if (i == 50) self.insertAvoidanceAgentNeighbor(self, rangeSq);  // never its own neighbour
            self.insertAvoidanceAgentNeighbor(*others[i], rangeSq);
        }

        std::vector<AvoidanceNeighbor> expected;
        for (const auto& other : others) {
            const int64_t distSq = other->position_.LengthSquared();
            if (distSq < initialRange) expected.emplace_back(distSq, other.get());
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const AvoidanceNeighbor& a, const AvoidanceNeighbor& b) { return a.first < b.first; });
        if (expected.size() > static_cast<size_t>(cap)) expected.resize(static_cast<size_t>(cap));
        EXPECT_EQ(parameters.neighborList, expected);
        EXPECT_EQ(rangeSq, expected.size() == static_cast<size_t>(cap) ? expected.back().first : initialRange);
    }
}
