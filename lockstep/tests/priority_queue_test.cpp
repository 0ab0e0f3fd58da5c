/*
 * Checks the heap layout, pop order and position tracking of PriorityQueue, HasIndexPriorityQueue
 * and PrioritySet. Some tests compare the inner list itself, because entries that compare equal
 * leave in an order that depends on the exact swaps. The queue that records positions in its
 * entries is run beside the mapped one to show that both build the same heap.
 */
#include "lockstep/collections/heaps/priority_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Collections::Heaps;
using ::testing::ElementsAre;

namespace {

// Index, inherited from HasIndex, is -1 while a job is outside the queue and its place in the heap
// while queued.
struct Job : HasIndex {
    Job(std::string n, int32_t p) : name(std::move(n)), priority(p) {}
    std::string name;
    int32_t priority;
    // Comparing instead of subtracting avoids signed overflow for priorities that lie far apart.
    int32_t CompareTo(const Job& other) const { return priority < other.priority ? -1 : (priority > other.priority ? 1 : 0); }
};

// Empties the queue it is given, so the caller can't inspect its entries afterwards.
template <class Queue>
std::vector<std::string> PopNames(Queue& queue) {
    std::vector<std::string> names;
    while (queue.Count() > 0) names.push_back(queue.Pop()->name);
    return names;
}

TEST(PriorityQueueTest, HeapShapeAndPopOrderOfIntegers) {
    PriorityQueue<int32_t> queue;
    for (const int32_t v : {5, 3, 8, 1}) queue.Push(v);
    // 1 arrives last at place 3 and rises past 5 and then 3, which turns 3, 5, 8, 1 into 1, 3, 8,
    // 5.
    EXPECT_THAT(queue.getInnerList(), ElementsAre(1, 3, 8, 5));
    EXPECT_EQ(queue.Peek(), 1);
    EXPECT_EQ(queue.Pop(), 1);
    // The last entry, 5, moves to the root and sinks below 3, the smaller child.
    EXPECT_THAT(queue.getInnerList(), ElementsAre(3, 5, 8));
    EXPECT_EQ(queue.Pop(), 3);
    EXPECT_EQ(queue.Pop(), 5);
    EXPECT_EQ(queue.Pop(), 8);
    EXPECT_EQ(queue.Pop(), 0);  // empty: the empty value
    EXPECT_EQ(queue.Peek(), 0);
}

TEST(PriorityQueueTest, EqualEntriesPopInHeapOrder) {
    Job a("a", 1), b("b", 1), c("c", 1);
    PriorityQueue<Job*> queue;
    for (Job* job : {&a, &b, &c}) queue.Push(job);
    // Popping a moves the last entry, c, to the root. It equals b and does not sink, so c leaves
    // before b: ties don't follow arrival order.
    EXPECT_THAT(PopNames(queue), ElementsAre("a", "c", "b"));
}

TEST(PriorityQueueTest, PositionRecordsFollowTheHeap) {
    std::vector<std::unique_ptr<Job>> jobs;
    HasIndexPriorityQueue<Job*> intrusive;
    PriorityQueue<Job*> mapped;
    for (const int32_t p : {7, 2, 9, 4, 4, 1, 8}) {
        jobs.push_back(std::make_unique<Job>("j" + std::to_string(p), p));
        EXPECT_EQ(jobs.back()->Index, -1);
        intrusive.Push(jobs.back().get());
        mapped.Push(jobs.back().get());
        const auto& heap = intrusive.getInnerList();
        // Checked after every push, since a rising entry also shifts the ones it passes and their
        // Index must follow.
        for (size_t i = 0; i < heap.size(); ++i) EXPECT_EQ(heap[i]->Index, static_cast<int32_t>(i));
    }
    // Both keep the same heap: the position record does not change the order.
    EXPECT_EQ(intrusive.getInnerList(), mapped.getInnerList());

    Job* root = intrusive.Pop();
    EXPECT_EQ(root->priority, 1);
    EXPECT_EQ(root->Index, -1);
    EXPECT_FALSE(intrusive.Contains(root));
    mapped.Pop();
    EXPECT_FALSE(mapped.Contains(root));
    EXPECT_TRUE(mapped.Contains(jobs[0].get()));

    intrusive.Clear();
    for (const auto& job : jobs) EXPECT_EQ(job->Index, -1);
    EXPECT_EQ(intrusive.Count(), 0);
}

TEST(PriorityQueueTest, UpdateMovesAnEntryUpOrDown) {
    Job a("a", 10), b("b", 20), c("c", 20), d("d", 30), e("e", 40);
    HasIndexPriorityQueue<Job*> queue;
    for (Job* job : {&a, &b, &c, &d, &e}) queue.Push(job);

    // The last entry becomes the lowest: it rises to the root.
    e.priority = 0;
    // The queue can't notice a changed priority, so Update must follow the write.
    queue.Update(&e);
    EXPECT_EQ(queue.Peek(), &e);
    EXPECT_EQ(e.Index, 0);

    // The root becomes the highest: it sinks, taking the left child's place first when the
    // children compare equal.
    Job f("f", 50), g("g", 50);
    HasIndexPriorityQueue<Job*> ties;
    for (Job* job : {&a, &f, &g}) ties.Push(job);
    a.priority = 99;
    ties.Update(&a);
    EXPECT_THAT(ties.getInnerList(), ElementsAre(&f, &a, &g));

    Job stranger("s", 1);
    queue.Update(&stranger);  // not queued: nothing happens
    EXPECT_EQ(queue.Count(), 5);
}

TEST(PriorityQueueTest, CustomOrderAndEmptyReferences) {
    // A negative result means that the first argument leaves first, so reversing the test makes 8
    // the root.
    auto descending = [](const int32_t& x, const int32_t& y) { return y < x ? -1 : (x < y ? 1 : 0); };
    PriorityQueue<int32_t, decltype(descending)> queue(descending);
    for (const int32_t v : {5, 3, 8, 1}) queue.Push(v);
    EXPECT_EQ(queue.Pop(), 8);

    PriorityQueue<Job*> refs;
    EXPECT_THROW(refs.Push(nullptr), ArgumentNullException);
    EXPECT_EQ(refs.Count(), 0);
    EXPECT_EQ(refs.Pop(), nullptr);
}

TEST(PrioritySetTest, RefusesQueuedEntries) {
    Job x("x", 1), y("y", 2);
    PrioritySet<Job*> set;
    set.Push(&x);
    set.Push(&x);
    EXPECT_EQ(set.Count(), 1);
    set.Push(&y);
    EXPECT_EQ(set.Pop(), &x);
    EXPECT_FALSE(set.Contains(&x));
    set.Push(&x);
    EXPECT_EQ(set.Count(), 2);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    // y was still queued when Clear ran. If its membership outlived the clearing, this push would
    // be refused.
    set.Push(&y);
    EXPECT_TRUE(set.Contains(&y));
    EXPECT_EQ(set.Pop(), &y);
    EXPECT_EQ(set.Pop(), nullptr);
    EXPECT_EQ(set.Peek(), nullptr);
}

}  // namespace
