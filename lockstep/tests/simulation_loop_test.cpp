/*
 * Drives a LockstepSimulation one frame at a time with objects that journal their callbacks, and
 * compares the exact sequence of calls. A frame calls the begin handlers, takes in the waiting
 * simulants, runs the pre-update, update and post-update steps, carries out removals, calls the
 * end handlers and then folds the hash. Many tests change the loop's lists from inside a callback,
 * because the effect then depends on which list is being walked at that moment. The expected
 * journals therefore pin down when each change takes effect, not just that it does.
 */
#include "lockstep/simulation/lockstep_simulation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Simulation;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;
using ::testing::ElementsAre;

namespace {

// Every callback of every test object lands here, in call order.
using Journal = std::vector<std::string>;

// Plays all three roles, so a single object can be registered as simulant, handler and
// contributor, and its entries still tell which call it got.
class Recorder : public ILockstepSimulant, public ILockstepFrameHandler, public IHashContributor {
public:
    Recorder(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

    // Runs for each phase the object receives, so a test that wants to act in one phase has to
    // compare the name itself.
    std::function<void(const std::string& phase)> onCall;
    std::vector<ILockstepSimulant*> lastCleanup;
    // Stays at -1 until the first step, which keeps a real frame length of 0 distinguishable from
    // no step at all.
    int64_t lastElapsed = -1;
    int32_t hashValue = 0;

    void SimulationPreUpdate(int64_t ms) override { Note("pre", &ms); }
    void SimulationUpdate(int64_t ms) override { Note("update", &ms); }
    void SimulationPostUpdate(int64_t ms) override { Note("post", &ms); }
    void CleanupReferences(const std::vector<ILockstepSimulant*>& others) override {
        // Stored before Note, so that a callback reacting to "cleanup" already sees the new list.
        lastCleanup = others;
        Note("cleanup");
    }
    void RemovedFromSimulation() override { Note("removed"); }
    void FrameBegin() override { Note("begin"); }
    void FrameEnd() override { Note("end"); }
    uint64_t ContributeToHash(uint64_t h) override {
        Note("hash");
        // hashValue is read after Note, so a callback could still change what this fold puts in.
        return FNVIncrementalHash::CalculateIncrementalHash(hashValue, h);
    }

private:
    // The entry is written before the callback runs, so whatever the callback sets off appears
    // after it in the journal. Phases without a time pass no pointer and leave lastElapsed as it
    // was.
    void Note(const std::string& phase, const int64_t* ms = nullptr) {
        if (ms != nullptr) lastElapsed = *ms;
        journal_.push_back(name_ + ":" + phase);
        if (onCall) onCall(phase);
    }

    std::string name_;
    Journal& journal_;
};

// A simulant stepped through its pre-update alone (an obstacle filing itself): should the loop
// call either of its other steps anyway, the journal shows it.
class PreUpdateOnlySimulant final : public ILockstepSimulant {
public:
    // The PreUpdateOnly tag given to the base is what makes SteppedAfterPreUpdate() false; the
    // overrides below exist only to expose a call that should not come.
    PreUpdateOnlySimulant(std::string name, Journal& journal)
        : ILockstepSimulant(PreUpdateOnly{}), name_(std::move(name)), journal_(journal) {}

    void SimulationPreUpdate(int64_t) override { journal_.push_back(name_ + ":pre"); }
    void SimulationUpdate(int64_t) override { journal_.push_back(name_ + ":update"); }
    void SimulationPostUpdate(int64_t) override { journal_.push_back(name_ + ":post"); }
    void CleanupReferences(const std::vector<ILockstepSimulant*>&) override { journal_.push_back(name_ + ":cleanup"); }
    void RemovedFromSimulation() override { journal_.push_back(name_ + ":removed"); }

private:
    std::string name_;
    Journal& journal_;
};

class LockstepLoopTest : public ::testing::Test {
protected:
    LockstepLoopTest() { loop.SetSimulationFramesPerSecond(20); }

    // Each Recorder sits in its own allocation, so the returned reference and the addresses held
    // by the loop stay valid when objects grows.
    Recorder& Make(const std::string& name) {
        objects.push_back(std::make_unique<Recorder>(name, journal));
        return *objects.back();
    }

    // The journal entries of one frame.
    Journal Frame() {
        // Entries left by earlier frames would otherwise be compared too.
        journal.clear();
        loop.SimulateOneFrame();
        return journal;
    }

    LockstepSimulation loop;
    // Declared ahead of objects, so it is destroyed after the recorders that refer to it.
    Journal journal;
    std::vector<std::unique_ptr<Recorder>> objects;
};

TEST_F(LockstepLoopTest, NewLoopStartsAtFrameZeroWithTheOffsetBasisAndAnEmptyFrameKeepsTheHash) {
    EXPECT_EQ(loop.SimulationFrame(), 0);
    EXPECT_EQ(loop.frameHashValue(), 0xCBF29CE484222325ull);
    EXPECT_EQ(loop.LockStepTurnID(), 0);
    loop.SimulateOneFrame();
    EXPECT_EQ(loop.SimulationFrame(), 1);
    // With no contributors nothing is folded in, so the frame counter moves while the hash does
    // not.
    EXPECT_EQ(loop.frameHashValue(), 0xCBF29CE484222325ull);
}

TEST_F(LockstepLoopTest, FramePhasesRunInOrderWithSimulantsInListOrder) {
    Recorder& handler = Make("H");
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& contributor = Make("C");
    loop.AddFrameHandler(handler);
    loop.AddSimulant(a);
    loop.AddSimulant(b);
    loop.AddHashContributor(contributor);
    // A has already had its update when B asks for its removal. A still gets its post-update and
    // the cleanup call, and leaves before the end handlers and the hash.
    b.onCall = [&](const std::string& phase) {
        if (phase == "update") loop.RemoveSimulant(a);
    };

    EXPECT_THAT(Frame(), ElementsAre("H:begin", "A:pre", "B:pre", "A:update", "B:update", "A:post", "B:post",
                                     "A:cleanup", "B:cleanup", "A:removed", "H:end", "C:hash"));
}

// The full list drives the pre-update and cleanup, while update and post-update pass over the
// simulants that opted out. Both views have to keep the same relative order as entries come and
// go.
TEST_F(LockstepLoopTest, PreUpdateOnlySimulantsSitOutTheOtherStepsAsTheOthersJoinAndLeave) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    PreUpdateOnlySimulant o("O", journal);
    PreUpdateOnlySimulant p("P", journal);
    loop.AddSimulant(a);
    loop.AddSimulant(o);
    loop.AddSimulant(b);
    loop.AddSimulant(a);  // listed twice
    EXPECT_FALSE(o.SteppedAfterPreUpdate());
    EXPECT_TRUE(a.SteppedAfterPreUpdate());

    EXPECT_THAT(Frame(), ElementsAre("A:pre", "O:pre", "B:pre", "A:pre", "A:update", "B:update", "A:update",
                                     "A:post", "B:post", "A:post"));

    // Both kinds join at the end and leave by their first occurrence, the stepped ones in the
    // other steps too.
    bool once = true;
    b.onCall = [&](const std::string& phase) {
        if (phase == "post" && once) {
            once = false;
            loop.RemoveSimulant(a);
            loop.RemoveSimulant(o);
            loop.AddSimulant(p);
            loop.AddSimulant(c);
        }
    };
    // Cleanup goes to each entry rather than each object, so A gets it twice, but its one removal
    // request gives one "removed".
    EXPECT_THAT(Frame(), ElementsAre("A:pre", "O:pre", "B:pre", "A:pre", "A:update", "B:update", "A:update",
                                     "A:post", "B:post", "A:post", "A:cleanup", "O:cleanup", "B:cleanup",
                                     "A:cleanup", "A:removed", "O:removed"));
    // From A, O, B, A the first A and O are gone, leaving B, A, and then P and C join at the end.
    // The other two steps go from A, B, A to B, A, C.
    EXPECT_THAT(Frame(), ElementsAre("B:pre", "A:pre", "P:pre", "C:pre", "B:update", "A:update", "C:update", "B:post",
                                     "A:post", "C:post"));
    // Iterating the loop shows the full list, P included, although P only takes part in the
    // pre-update.
    EXPECT_THAT(std::vector<ILockstepSimulant*>(loop.begin(), loop.end()), ElementsAre(&b, &a, &p, &c));

    loop.RemoveSimulant(b);
    loop.RemoveSimulant(p);
    // Requests made between frames wait as well: B and P still run in this frame, and only the
    // next one is without them.
    Frame();  // taken out at this frame's end
    EXPECT_THAT(Frame(), ElementsAre("A:pre", "C:pre", "A:update", "C:update", "A:post", "C:post"));
}

TEST_F(LockstepLoopTest, HashFoldsContributorsInRegistrationOrder) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    a.hashValue = 7;
    b.hashValue = 11;
    const uint64_t start = FNVIncrementalHash::initialBasis;
    // The inner call is the contributor that folds first; its result is the starting hash for the
    // second.
    const uint64_t ab = FNVIncrementalHash::CalculateIncrementalHash(
        11, FNVIncrementalHash::CalculateIncrementalHash(7, start));
    const uint64_t ba = FNVIncrementalHash::CalculateIncrementalHash(
        7, FNVIncrementalHash::CalculateIncrementalHash(11, start));
    // If both orders gave the same value, the comparisons below would prove nothing about order.
    ASSERT_NE(ab, ba);

    loop.AddHashContributor(a);
    loop.AddHashContributor(b);
    loop.SimulateOneFrame();
    EXPECT_EQ(loop.frameHashValue(), ab);

    // A second loop is needed because the hash carries over from frame to frame, and the first one
    // has already folded.
    LockstepSimulation other;
    other.SetSimulationFramesPerSecond(20);
    other.AddHashContributor(b);
    other.AddHashContributor(a);
    other.SimulateOneFrame();
    EXPECT_EQ(other.frameHashValue(), ba);
}

// The hash is never reset between frames: the one-off fold and the two registered frames chain
// into three folds of the value 3.
TEST_F(LockstepLoopTest, HashRunsOnAcrossFramesAndOneOffFoldsApplyAtOnce) {
    Recorder& a = Make("A");
    a.hashValue = 3;
    loop.ApplyHashContribution(a);
    const uint64_t once = FNVIncrementalHash::CalculateIncrementalHash(3, FNVIncrementalHash::initialBasis);
    EXPECT_EQ(loop.frameHashValue(), once);
    loop.SimulateOneFrame();  // not registered: nothing folds
    EXPECT_EQ(loop.frameHashValue(), once);

    loop.AddHashContributor(a);
    loop.SimulateOneFrame();
    loop.SimulateOneFrame();
    EXPECT_EQ(loop.frameHashValue(), FNVIncrementalHash::CalculateIncrementalHash(
                                         3, FNVIncrementalHash::CalculateIncrementalHash(3, once)));
    loop.RemoveHashContributor(a);
    const uint64_t before = loop.frameHashValue();
    loop.SimulateOneFrame();
    EXPECT_EQ(loop.frameHashValue(), before);
}

// When a simulant is added decides the frame it joins.
struct JoinCase {
    const char* addedDuring;  // the phase of the adding object's callback
    bool joinsSameFrame;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of JoinCase.
void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << "added during " << c.addedDuring << (c.joinsSameFrame ? ", joins the same frame" : ", joins the next frame");
}

class LockstepJoinTest : public LockstepLoopTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(LockstepJoinTest, SimulantJoinsInTheFrameItsAdditionAllows) {
    Recorder& host = Make("Host");  // a frame handler and a simulant
    Recorder& late = Make("Late");
    loop.AddFrameHandler(host);
    loop.AddSimulant(host);
    // Run once with no callback, so that the host is an active simulant before the frame under
    // test.
    loop.SimulateOneFrame();
    // The host goes through the same phase again in the second frame, where it must not add late a
    // second time.
    bool added = false;
    host.onCall = [&](const std::string& phase) {
        if (!added && phase == GetParam().addedDuring) {
            added = true;
            loop.AddSimulant(late);
        }
    };

    const Journal first = Frame();
    const bool lateRanFirstFrame = std::find(first.begin(), first.end(), "Late:pre") != first.end();
    EXPECT_EQ(lateRanFirstFrame, GetParam().joinsSameFrame);
    if (!GetParam().joinsSameFrame) {
        // The check above looks only for "Late:pre". This one counts any entry that starts with
        // "Late", so a stray update or post-update would fail as well.
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const std::string& s) { return s.rfind("Late", 0) == 0; }),
                  0);
        EXPECT_THAT(Frame(), ElementsAre("Host:begin", "Host:pre", "Late:pre", "Host:update", "Late:update",
                                         "Host:post", "Late:post", "Host:end"));
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, LockstepJoinTest,
                         ::testing::Values(JoinCase{"begin", true}, JoinCase{"pre", false},
                                           JoinCase{"update", false}, JoinCase{"post", false},
                                           JoinCase{"end", false}));

TEST_F(LockstepLoopTest, SimulantRemovedDuringPreUpdateFinishesTheFrameThenLeaves) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    loop.AddSimulant(a);
    loop.AddSimulant(b);
    loop.SimulateOneFrame();
    // Both flags start at the opposite of the expected value, so a callback that never ran makes
    // the test fail.
    bool pendingDuringFrame = false;
    bool pendingAtFrameEnd = true;
    Recorder& handler = Make("H");
    loop.AddFrameHandler(handler);
    handler.onCall = [&](const std::string& phase) {
        // By the time the end handlers run, the removals are finished and the request is no longer
        // pending.
        if (phase == "end") pendingAtFrameEnd = loop.SimulantPendingRemoval(&a);
    };
    a.onCall = [&](const std::string& phase) {
        if (phase == "pre") {
            loop.RemoveSimulant(a);
            pendingDuringFrame = loop.SimulantPendingRemoval(&a);
        }
    };

    EXPECT_THAT(Frame(), ElementsAre("H:begin", "A:pre", "B:pre", "A:update", "B:update", "A:post", "B:post",
                                     "A:cleanup", "B:cleanup", "A:removed", "H:end"));
    EXPECT_TRUE(pendingDuringFrame);
    EXPECT_FALSE(pendingAtFrameEnd);
    // The leaving simulant is still listed during cleanup, so A is handed a list that contains A
    // itself.
    EXPECT_THAT(a.lastCleanup, ElementsAre(&a));
    EXPECT_THAT(b.lastCleanup, ElementsAre(&a));
    EXPECT_THAT(Frame(), ElementsAre("H:begin", "B:pre", "B:update", "B:post", "H:end"));
    EXPECT_FALSE(loop.SimulantPendingRemoval(nullptr));
    EXPECT_FALSE(loop.SimulantPendingRemoval(&b));
}

// The requests come as B then A although A stands first in the list, so the last two entries show
// whose order counts. A is told it was removed even though its other entry keeps stepping.
TEST_F(LockstepLoopTest, RemovalsLeaveInRequestOrderAndOnlyTheFirstOccurrenceGoes) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    loop.AddSimulant(a);
    loop.AddSimulant(b);
    loop.AddSimulant(a);  // listed twice
    loop.AddSimulant(c);
    loop.SimulateOneFrame();
    c.onCall = [&](const std::string& phase) {
        if (phase == "post") {
            loop.RemoveSimulant(b);
            loop.RemoveSimulant(a);
        }
    };
    const Journal frame = Frame();
    EXPECT_THAT(Journal(frame.end() - 2, frame.end()), ElementsAre("B:removed", "A:removed"));
    // Otherwise the next frame would request both removals again and take out the remaining A.
    c.onCall = nullptr;
    EXPECT_THAT(Frame(), ElementsAre("A:pre", "C:pre", "A:update", "C:update", "A:post", "C:post"));
    EXPECT_THAT(std::vector<ILockstepSimulant*>(loop.begin(), loop.end()), ElementsAre(&a, &c));
}

// The loss is limited to the one walk. The end walk starts from the first slot again, which by
// then is H2, so H2 gets its end call in the same frame.
TEST_F(LockstepLoopTest, HandlerRemovingItselfMakesTheNextOneMissThatCall) {
    Recorder& h1 = Make("H1");
    Recorder& h2 = Make("H2");
    Recorder& h3 = Make("H3");
    loop.AddFrameHandler(h1);
    loop.AddFrameHandler(h2);
    loop.AddFrameHandler(h3);
    h1.onCall = [&](const std::string& phase) {
        if (phase == "begin") loop.RemoveFrameHandler(h1);
    };
    // H2 slides into H1's slot while the walk moves on past it.
    EXPECT_THAT(Frame(), ElementsAre("H1:begin", "H3:begin", "H2:end", "H3:end"));
    EXPECT_THAT(Frame(), ElementsAre("H2:begin", "H3:begin", "H2:end", "H3:end"));
}

// The walk has to look at the list's current length as it goes, since H2 is appended after the
// walk has begun.
TEST_F(LockstepLoopTest, HandlerAddedDuringAWalkIsCalledInThatSameWalk) {
    Recorder& h1 = Make("H1");
    Recorder& h2 = Make("H2");
    loop.AddFrameHandler(h1);
    bool added = false;
    h1.onCall = [&](const std::string& phase) {
        if (phase == "begin" && !added) {
            added = true;
            loop.AddFrameHandler(h2);
        }
    };
    EXPECT_THAT(Frame(), ElementsAre("H1:begin", "H2:begin", "H1:end", "H2:end"));
}

// The fold walks its list the way the handler walk does, so removing A moves B into the slot
// already passed. B's value is then absent from that frame's hash, which makes the moment of
// removal part of the shared state.
TEST_F(LockstepLoopTest, ContributorRemovedDuringTheFoldSkipsTheNext) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& c = Make("C");
    loop.AddHashContributor(a);
    loop.AddHashContributor(b);
    loop.AddHashContributor(c);
    a.onCall = [&](const std::string&) { loop.RemoveHashContributor(a); };
    EXPECT_THAT(Frame(), ElementsAre("A:hash", "C:hash"));
    EXPECT_THAT(Frame(), ElementsAre("B:hash", "C:hash"));
}

TEST_F(LockstepLoopTest, RemovingAnUnregisteredHandlerOrContributorChangesNothing) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    loop.AddFrameHandler(a);
    loop.AddHashContributor(a);
    loop.RemoveFrameHandler(b);
    loop.RemoveHashContributor(b);
    EXPECT_THAT(Frame(), ElementsAre("A:begin", "A:end", "A:hash"));
}

// The length is 1000 / fps in integer division, cut towards zero: 1000 / 30 gives 33, 1000 / 3000
// gives 0 and 1000 / -3 gives -333. Simulants are stepped even with a length of 0 or below.
TEST_F(LockstepLoopTest, ElapsedTimeIsTheTruncatedFrameLength) {
    Recorder& a = Make("A");
    loop.AddSimulant(a);
    for (auto [fps, ms] : {std::pair{20, 50}, {30, 33}, {1000, 1}, {3000, 0}, {-3, -333}}) {
        loop.SetSimulationFramesPerSecond(fps);
        loop.SimulateOneFrame();
        EXPECT_EQ(a.lastElapsed, ms) << fps;
    }
}

TEST_F(LockstepLoopTest, ZeroFrameRateThrowsAfterFrameBegin) {
    Recorder& h = Make("H");
    Recorder& a = Make("A");
    loop.AddFrameHandler(h);
    loop.AddSimulant(a);
    loop.SetSimulationFramesPerSecond(0);
    // Cleared by hand because Frame() would not get to return the journal when the frame throws.
    journal.clear();
    EXPECT_THROW(loop.SimulateOneFrame(), DivideByZeroException);
    EXPECT_THAT(journal, ElementsAre("H:begin"));
    // The counter has already moved and the begin handlers have been called when the division
    // fails, so a throwing frame leaves the loop partly advanced. A is never stepped.
    EXPECT_EQ(loop.SimulationFrame(), 1);
}

TEST_F(LockstepLoopTest, ProcessVisitsActiveSimulantsOnlyInListOrder) {
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Recorder& waiting = Make("W");
    loop.AddSimulant(a);
    loop.AddSimulant(b);
    loop.SimulateOneFrame();
    // Added between frames, it only waits; the next frame would make it active, and none is run
    // here.
    loop.AddSimulant(waiting);
    std::vector<ILockstepSimulant*> seen;
    loop.Process([&](ILockstepSimulant& s) { seen.push_back(&s); });
    EXPECT_THAT(seen, ElementsAre(&a, &b));
}

TEST_F(LockstepLoopTest, RemovalRequestedWhileLeavingIsCarriedOutInTheSameFrame) {
    // A removal requested from RemovedFromSimulation lands in the list being walked.
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    loop.AddSimulant(a);
    loop.AddSimulant(b);
    loop.SimulateOneFrame();
    a.onCall = [&](const std::string& phase) {
        if (phase == "post") loop.RemoveSimulant(a);
        // Cleanup is already over at this point, so B leaves without anyone being given a list
        // that names it.
        if (phase == "removed") loop.RemoveSimulant(b);
    };
    const Journal frame = Frame();
    EXPECT_THAT(Journal(frame.end() - 4, frame.end()), ElementsAre("A:cleanup", "B:cleanup", "A:removed", "B:removed"));
    // Both are out of the active list, so the request made during the walk was really carried out
    // and not just reported.
    EXPECT_EQ(loop.begin(), loop.end());
    EXPECT_FALSE(loop.SimulantPendingRemoval(&b));
}

// A removal looks in the active list only. late is still waiting, so it is told it was removed but
// its place among the waiting is untouched, and it gets no cleanup call.
TEST_F(LockstepLoopTest, SimulantRemovedBeforeItJoinedIsToldSoAndStillJoinsNextFrame) {
    Recorder& host = Make("Host");
    Recorder& late = Make("Late");
    loop.AddSimulant(host);
    loop.SimulateOneFrame();
    host.onCall = [&](const std::string& phase) {
        if (phase == "update") loop.AddSimulant(late);
        if (phase == "post") loop.RemoveSimulant(late);
    };
    EXPECT_THAT(Frame(), ElementsAre("Host:pre", "Host:update", "Host:post", "Host:cleanup", "Late:removed"));
    // With the callback left in place, the next frame would add and remove late all over again.
    host.onCall = nullptr;
    EXPECT_THAT(Frame(), ElementsAre("Host:pre", "Late:pre", "Host:update", "Late:update", "Host:post", "Late:post"));
}

TEST_F(LockstepLoopTest, LockStepTurnIdAndPlayerCountAreSettable) {
    loop.SetLockStepTurnID(5);
    loop.SetNumberOfPlayers(2);
    EXPECT_EQ(loop.LockStepTurnID(), 5);
    EXPECT_EQ(loop.NumberOfPlayers(), 2);
    EXPECT_EQ(loop.SimulationFramesPerSecond(), 20);
    // The same number a new loop reports as its turn before any has been set.
    EXPECT_EQ(LockstepSimulation::FirstLockStepTurnID, 0);
}

}  // namespace
