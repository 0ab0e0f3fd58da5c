// The per-frame budget of target searches: 40 required and 50 in all, first in first out, dead
// units dropped without using budget, answers routed to the right attack call.

#include <gtest/gtest.h>

#include <vector>

#include "battle/units/target_search_limiter.h"
#include "battle/units/tests/support/search_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SearchTesting::Answer;
using SearchTesting::SearchBattle;
using SearchTesting::SearchUnit;

// A finder that answers a fixed unit and counts its calls.
class FixedFinder final : public IFindTarget {
public:
    void Initialize(Unit&) override {}
    Unit* Find(Unit&, int32_t targetIndex) override {
        indices.push_back(targetIndex);
        return answer;
    }
    Unit* answer = nullptr;
    std::vector<int32_t> indices;
};

class TargetSearchLimiterTest : public ::testing::Test {
protected:
    TargetSearchLimiterTest()
        : finder(battle.Spawn<FixedFinder>()),
          searcher(battle.Make({.player = 0, .position = {0, -10000}, .finder = &finder})),
          enemy(battle.Make({.player = 1, .position = {0, 10000}})) {
        finder.answer = &enemy.unit;
    }

    // Queues count searches of searcher with indices first, first + 1, ...
    void Queue(int32_t count, bool optional, int32_t first = 0) {
        for (int32_t i = 0; i < count; ++i) {
            if (optional)
                battle.limiter.ScheduleOptionalTargetSearch(searcher.unit, first + i);
            else
                battle.limiter.ScheduleTargetSearch(searcher.unit, first + i);
        }
    }

    int32_t Answered(bool optional) const {
        int32_t n = 0;
        for (const Answer& answer : searcher.attack.answers) n += answer.optional == optional ? 1 : 0;
        return n;
    }

    SearchBattle battle;
    FixedFinder& finder;
    SearchUnit& searcher;
    SearchUnit& enemy;
};

TEST_F(TargetSearchLimiterTest, BudgetsAndCarryOver) {
    struct Case {
        int32_t required;
        int32_t optional;
        int32_t requiredAnswered;
        int32_t optionalAnswered;
    };
    // 40 required at most; the optional ones get what is left of 50.
    const Case cases[] = {
        {60, 10, 40, 10}, {60, 30, 40, 10}, {5, 60, 5, 45}, {0, 70, 0, 50}, {40, 0, 40, 0}, {3, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.required << " required, " << c.optional << " optional");
        SearchBattle local;
        auto& localFinder = local.Spawn<FixedFinder>();
        SearchUnit& unit = local.Make({.finder = &localFinder});
        for (int32_t i = 0; i < c.required; ++i) local.limiter.ScheduleTargetSearch(unit.unit, i);
        for (int32_t i = 0; i < c.optional; ++i) local.limiter.ScheduleOptionalTargetSearch(unit.unit, i);

        local.limiter.FrameEnd();

        int32_t required = 0;
        int32_t optional = 0;
        for (const Answer& answer : unit.attack.answers) (answer.optional ? optional : required) += 1;
        EXPECT_EQ(required, c.requiredAnswered);
        EXPECT_EQ(optional, c.optionalAnswered);
        EXPECT_EQ(local.limiter.RequiredSearchesWaiting(), static_cast<size_t>(c.required - c.requiredAnswered));
        EXPECT_EQ(local.limiter.OptionalSearchesWaiting(), static_cast<size_t>(c.optional - c.optionalAnswered));
    }
}

TEST_F(TargetSearchLimiterTest, SixtyRequiredSearchesTakeTwoFramesInQueueOrder) {
    Queue(60, false);
    Queue(10, true, 100);

    battle.limiter.FrameEnd();
    ASSERT_EQ(searcher.attack.answers.size(), 50u);
    // Required first, in order, then the optional ones.
    for (int32_t i = 0; i < 40; ++i)
        EXPECT_EQ(searcher.attack.answers[i], (Answer{false, i, &enemy.unit})) << i;
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(searcher.attack.answers[40 + i], (Answer{true, 100 + i, &enemy.unit})) << i;

    battle.limiter.FrameEnd();
    ASSERT_EQ(searcher.attack.answers.size(), 70u);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(searcher.attack.answers[50 + i].targetIndex, 40 + i);
    EXPECT_EQ(battle.limiter.RequiredSearchesWaiting(), 0u);
}

TEST_F(TargetSearchLimiterTest, DeadUnitsAreDroppedWithoutUsingBudget) {
    SearchUnit& doomed = battle.Make({.player = 0, .position = {2000, -10000}});
    for (int32_t i = 0; i < 10; ++i) battle.limiter.ScheduleTargetSearch(doomed.unit, i);
    Queue(45, false);
    for (int32_t i = 0; i < 3; ++i) battle.limiter.ScheduleOptionalTargetSearch(doomed.unit, i);
    Queue(12, true, 100);
    doomed.unit.Alive = false;

    battle.limiter.FrameEnd();

    EXPECT_TRUE(doomed.attack.answers.empty());
    EXPECT_EQ(Answered(false), 40);
    EXPECT_EQ(Answered(true), 10);
    EXPECT_EQ(finder.indices.size(), 50u);
    // What is left waits, the dead entries are gone for good.
    EXPECT_EQ(battle.limiter.RequiredSearchesWaiting(), 5u);
    EXPECT_EQ(battle.limiter.RequiredSearchAt(0), (PendingTargetSearch{&searcher.unit, 40}));
    EXPECT_EQ(battle.limiter.OptionalSearchesWaiting(), 2u);
    EXPECT_EQ(battle.limiter.OptionalSearchAt(0), (PendingTargetSearch{&searcher.unit, 110}));
}

TEST_F(TargetSearchLimiterTest, AnEmptySearchStillCountsAndIsAnsweredWithNone) {
    finder.answer = nullptr;
    Queue(45, false);
    battle.limiter.FrameEnd();
    EXPECT_EQ(Answered(false), 40);
    for (const Answer& answer : searcher.attack.answers) EXPECT_EQ(answer.target, nullptr);
    EXPECT_EQ(battle.limiter.RequiredSearchesWaiting(), 5u);
}

TEST_F(TargetSearchLimiterTest, SearchesQueuedByAnAnswerAreServedWhileTheBudgetLasts) {
    // Each required answer queues one more required search and one optional search.
    int32_t next = 1000;
    searcher.attack.onAnswer = [&](Unit& unit, const Answer& answer) {
        if (answer.optional) return;
        battle.limiter.ScheduleTargetSearch(unit, next++);
        battle.limiter.ScheduleOptionalTargetSearch(unit, next++);
    };
    Queue(1, false);

    battle.limiter.FrameEnd();

    // The required chain runs until the 40 are used, then the 10 optional ones of the first
    // answers follow; the last required search and 30 optional ones wait.
    EXPECT_EQ(Answered(false), 40);
    EXPECT_EQ(Answered(true), 10);
    EXPECT_EQ(battle.limiter.RequiredSearchesWaiting(), 1u);
    EXPECT_EQ(battle.limiter.OptionalSearchesWaiting(), 30u);
    EXPECT_EQ(searcher.attack.answers[40], (Answer{true, 1001, &enemy.unit}));
}

TEST_F(TargetSearchLimiterTest, QueueOrderHoldsAcrossManyFramesOfSteadyTraffic) {
    // 60 new required searches per frame against 40 answered: the queue wraps round its
    // storage and grows past it several times; answers must still come in the order asked.
    int32_t asked = 0;
    for (int32_t frame = 0; frame < 40; ++frame) {
        for (int32_t i = 0; i < 60; ++i) battle.limiter.ScheduleTargetSearch(searcher.unit, asked++);
        battle.limiter.FrameEnd();
    }
    EXPECT_EQ(battle.limiter.RequiredSearchesWaiting(), 800u);
    EXPECT_EQ(battle.limiter.RequiredSearchAt(0).targetIndex, 1600);
    EXPECT_EQ(battle.limiter.RequiredSearchAt(799).targetIndex, 2399);
    while (battle.limiter.RequiredSearchesWaiting() > 0) battle.limiter.FrameEnd();

    ASSERT_EQ(searcher.attack.answers.size(), static_cast<size_t>(asked));
    for (int32_t i = 0; i < asked; ++i) ASSERT_EQ(searcher.attack.answers[i].targetIndex, i);
}

TEST_F(TargetSearchLimiterTest, SearchesQueuedDuringTheUpdatesAreAnsweredAtThatFrameEnd) {
    // The limiter is a frame handler of the battle: a search asked in a unit's update is
    // answered after every unit has updated, in the same frame, from the partition of that frame.
    int64_t askedOnFrame = -1;
    searcher.attack.onAttack = [&](Unit& unit) {
        if (askedOnFrame >= 0) return;
        askedOnFrame = battle.loop.SimulationFrame();
        battle.limiter.ScheduleTargetSearch(unit, 0);
    };
    int64_t answeredOnFrame = -1;
    searcher.attack.onAnswer = [&](Unit&, const Answer&) { answeredOnFrame = battle.loop.SimulationFrame(); };

    battle.Frames(2);

    ASSERT_EQ(searcher.attack.answers.size(), 1u);
    EXPECT_EQ(answeredOnFrame, askedOnFrame);
}

TEST_F(TargetSearchLimiterTest, AUnitWithoutFinderIsAnError) {
    searcher.unit.unitTarget = nullptr;
    Queue(1, false);
    EXPECT_THROW(battle.limiter.FrameEnd(), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
