// Post-frame observers of the lockstep loop: after the whole frame and its hash, in the order
// they were added, reached whoever drives the loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lockstep/simulation/lockstep_simulation.h"

namespace Quarrystone::Lockstep::Simulation {
namespace {

// One object serves as both observer and hash contributor, so both kinds of call land in one
// journal and their order can be compared. It keeps only a pointer to that journal, which must
// outlive it.
class Watcher final : public ILockstepFrameObserver, public IHashContributor {
public:
    Watcher(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(&journal) {}

    void FrameSimulated() override {
        journal_->push_back(name_);
        if (onFrame) onFrame();
    }
    // The value goes back unchanged; only the moment of the call matters here.
    uint64_t ContributeToHash(uint64_t hashValue) override {
        journal_->push_back("hash");
        return hashValue;
    }

    std::function<void()> onFrame;

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

class FrameObserverTest : public ::testing::Test {
protected:
    // At 20 frames per second a step is 1000 / 20 = 50 ms. A rate of 0 would make SimulateOneFrame
    // throw.
    FrameObserverTest() { loop.SetSimulationFramesPerSecond(20); }

    std::vector<std::string> Frame() {
        journal.clear();
        loop.SimulateOneFrame();
        return journal;
    }

    LockstepSimulation loop;
    std::vector<std::string> journal;
};

TEST_F(FrameObserverTest, ObserversRunAfterTheHashInTheOrderTheyWereAdded) {
    Watcher first("first", journal), second("second", journal);
    loop.AddHashContributor(first);
    loop.AddPostFrameObserver(first);
    loop.AddPostFrameObserver(second);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"hash", "first", "second"}));
}

TEST_F(FrameObserverTest, OneAddedWhileTheOthersRunWaitsForTheNextFrame) {
    Watcher first("first", journal), late("late", journal);
    first.onFrame = [&] {
        loop.AddPostFrameObserver(late);
        // Without this, the second frame would add late once more.
        first.onFrame = nullptr;
    };
    loop.AddPostFrameObserver(first);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"first", "late"}));
}

TEST_F(FrameObserverTest, ARemovedObserverIsNoLongerCalledAndRemovingTwiceChangesNothing) {
    Watcher first("first", journal), second("second", journal);
    loop.AddPostFrameObserver(first);
    loop.AddPostFrameObserver(second);
    loop.RemovePostFrameObserver(first);
    // The second removal finds nothing to take out, and second must keep its place all the same.
    loop.RemovePostFrameObserver(first);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"second"}));
}

TEST_F(FrameObserverTest, AnObserverRemovingItselfDoesNotReachPastTheList) {
    Watcher only("only", journal);
    // The list shrinks to empty while it is being walked, so the walk has to look at the current
    // length before its next step.
    only.onFrame = [&] { loop.RemovePostFrameObserver(only); };
    loop.AddPostFrameObserver(only);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"only"}));
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace Quarrystone::Lockstep::Simulation
