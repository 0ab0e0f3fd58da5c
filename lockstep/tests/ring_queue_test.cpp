/*
 * Tests the ring queue that holds items in arrival order and the recycler that hands out command
 * objects again. The queue tests grow the ring with its oldest element at different places and
 * check that taken or cleared slots let go of what they held. The recycler tests rest on shared
 * ownership: a command may be handed out again only once nobody else holds it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lockstep/collections/ring_queue.h"
#include "lockstep/errors.h"
#include "lockstep/simulation/command_recycler.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Collections;
using Quarrystone::Lockstep::Simulation::CommandRecycler;
using Quarrystone::Lockstep::Simulation::LockstepCommand;
using ::testing::ElementsAreArray;

namespace {

std::vector<int> Drain(RingQueue<int>& queue) {
    std::vector<int> out;
    while (!queue.empty()) out.push_back(queue.pop_front());
    return out;
}

TEST(RingQueueTest, KeepsArrivalOrderWhenItGrowsWhileWrapped) {
    // Fill, take some so that the next arrivals wrap past the ring's end, then overfill so that
    // it grows with its oldest element in the middle of the ring.
    for (const std::size_t taken : {0u, 1u, 3u, 5u, 7u}) {
        RingQueue<int> queue(8);
        int next = 0;
        std::vector<int> expected;
        for (; next < 8; ++next) queue.push_back(next);
        // With 5 taken, 5 to 7 remain and 8 to 18 arrive, so 14 elements must come out in order
        // from a ring that was asked to hold 8.
        for (std::size_t i = 0; i < taken; ++i) ASSERT_EQ(queue.pop_front(), static_cast<int>(i));
        for (int i = static_cast<int>(taken); i < 8; ++i) expected.push_back(i);
        for (; next < 8 + 11; ++next) {
            queue.push_back(next);
            expected.push_back(next);
        }
        EXPECT_EQ(queue.size(), expected.size()) << taken;
        EXPECT_THAT(Drain(queue), ElementsAreArray(expected)) << taken;
    }
}

TEST(RingQueueTest, ASteadyQueueStopsGrowing) {
    RingQueue<int> queue;
    for (int i = 0; i < 3; ++i) queue.push_back(i);
    // Each round below peaks at four elements, so the room measured after three must already hold
    // a fourth.
    const std::size_t room = queue.capacity();
    for (int i = 3; i < 1000; ++i) {
        queue.push_back(i);
        ASSERT_EQ(queue.pop_front(), i - 3);
    }
    EXPECT_EQ(queue.capacity(), room);
    EXPECT_EQ(queue.size(), 3u);
}

TEST(RingQueueTest, ATakenElementIsNotKeptAliveAndAnEmptyQueueThrows) {
    RingQueue<std::shared_ptr<int>> queue;
    auto value = std::make_shared<int>(4);
    queue.push_back(value);
    EXPECT_EQ(*queue.pop_front(), 4);
    // The returned temporary is gone by now, so a count of 1 means that the slot dropped its
    // pointer too.
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_THROW(queue.pop_front(), InvalidOperationException);
    EXPECT_THROW(queue.front(), InvalidOperationException);
    queue.push_back(value);
    queue.clear();
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_TRUE(queue.empty());
}

struct ListCommand final : LockstepCommand {
    void Process(Lockstep::Simulation::SimulationContext&) override {}
    std::vector<int> gameActions;
};

TEST(CommandRecyclerTest, ReusesOnlyACommandThatNobodyHoldsAndHandsItOutEmpty) {
    CommandRecycler<ListCommand> recycler;
    std::shared_ptr<ListCommand> first = recycler.Take();
    first->gameActions = {1, 2, 3};
    first->NetworkAverage = 5;
    first->RuntimeAverage = 6;
    first->simulationHashValue = 7;
    // A raw pointer remembers the address without counting as a holder, which would keep the
    // command from being reused.
    ListCommand* const firstAddress = first.get();

    // Still held: the next turn gets another one.
    std::shared_ptr<ListCommand> second = recycler.Take();
    EXPECT_NE(second.get(), firstAddress);

    first.reset();
    std::shared_ptr<ListCommand> third = recycler.Take();
    ASSERT_EQ(third.get(), firstAddress);
    EXPECT_TRUE(third->gameActions.empty());
    // The list is emptied but keeps its storage, so refilling a reused command with up to three
    // items needs no allocation.
    EXPECT_GE(third->gameActions.capacity(), 3u);
    EXPECT_EQ(third->NetworkAverage, 0);
    EXPECT_EQ(third->RuntimeAverage, 0);
    EXPECT_EQ(third->simulationHashValue, 0u);
}

TEST(CommandRecyclerTest, CommandsHeldLongerThanItsPlacesStayIntact) {
    CommandRecycler<ListCommand> recycler;
    std::vector<std::shared_ptr<ListCommand>> held;
    for (int turn = 0; turn < 10; ++turn) {
        held.push_back(recycler.Take());
        // Had an earlier command been handed out again while held, this write would replace its
        // number, and the check below would find a later turn in it.
        held.back()->gameActions = {turn};
    }
    for (int turn = 0; turn < 10; ++turn) {
        EXPECT_THAT(held[static_cast<std::size_t>(turn)]->gameActions, ElementsAreArray({turn})) << turn;
        for (int other = 0; other < turn; ++other)
            EXPECT_NE(held[static_cast<std::size_t>(turn)], held[static_cast<std::size_t>(other)]);
    }
}

}  // namespace
