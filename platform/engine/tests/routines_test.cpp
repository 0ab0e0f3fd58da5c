// Routines: start, waits, ends and errors.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Scripted;
using Testing::Trace;

// Runs coroutines owned by a component and checks, through traces and counters, in which frame
// each goes on and what ends it. Run carries a body to its first wait at once, and each Step then
// resumes the ones whose wait is over, until they return, throw, are stopped, or their object goes
// inactive or is destroyed. The bodies get pointers to the test's variables and write through them
// when resumed, so those variables must outlive the routine's last resume.
class Routines : public ::testing::Test {
protected:
    // The owner is made from the engine, so the engine must stay declared above it.
    Routines() : owner(eng.engine().CreateObject("owner").Add<Scripted>()) {}
    int64_t Frame() { return eng.time().FrameCount(); }

    Trace trace;
    HeadlessEngine eng;
    Scripted& owner;
};

// Each body notes where it is with the frame number.
Routine Noting(Engine* e, Trace* trace, RoutineWait (*wait)()) {
    trace->push_back("begin " + std::to_string(e->time().FrameCount()));
    co_await wait();
    trace->push_back("end " + std::to_string(e->time().FrameCount()));
}

// Never returns by itself. It counts once when started and once per resume, so n frames after its
// start the count is n + 1.
Routine Counting(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

TEST_F(Routines, TheBodyRunsAtOnceUpToItsFirstWait) {
    const RoutineId id = owner.Run(Noting(&eng.engine(), &trace, [] { return NextFrame(); }));
    EXPECT_TRUE(id);
    // Written before any Step, hence frame 0: Run does not return until the body has reached its
    // wait.
    EXPECT_EQ(trace, Trace{"begin 0"});
    EXPECT_TRUE(eng.engine().IsRoutineLive(id));
    eng.Step();
    EXPECT_EQ(trace, (Trace{"begin 0", "end 1"}));
    EXPECT_FALSE(eng.engine().IsRoutineLive(id));
    EXPECT_EQ(eng.engine().LiveRoutineCount(), 0u);
}

TEST_F(Routines, EveryWaitOfNothingStillYieldsOneFrame) {
    using Wait = RoutineWait (*)();
    const std::pair<const char*, Wait> waits[] = {
        {"next frame", [] { return NextFrame(); }},
        {"0 game seconds", [] { return WaitSeconds(0); }},
        {"0 real seconds", [] { return WaitRealSeconds(0); }},
    };
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        trace.clear();
        // Started in a frame's OnFrame: it goes on in the next frame, not in this frame's routines.
        owner.onFrame = [&, wait = wait](Scripted& s) {
            s.Run(Noting(&s.engine(), &trace, wait));
            // Taken off after one call, so that the three frames start one routine and not three.
            s.onFrame = nullptr;
        };
        // The hook runs in the first frame of the coming Step, one past the current number.
        const int64_t start = Frame() + 1;
        eng.Step(3);
        EXPECT_EQ(trace, (Trace{"begin " + std::to_string(start), "end " + std::to_string(start + 1)}));
    }
}

Routine Timed(Engine* e, bool real, float seconds, int64_t* endedAt) {
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
    *endedAt = e->time().FrameCount();
}

TEST_F(Routines, GameSecondsStallAtScaleZeroRealSecondsDoNot) {
    struct Case {
        bool real;
        float scale;
        int64_t endsAt;   // -1: not within 120 frames
    };
    // The wait is 0.5 s and a frame is 1/60 s. At scale 3 a frame adds 3/60 s of game time, so 10
    // frames are enough instead of 30; at scale 0 it adds nothing and the wait never ends. Real
    // seconds take 30 frames at each scale.
    const Case cases[] = {{false, 1, 30}, {false, 3, 10}, {false, 0, -1}, {true, 1, 30}, {true, 0, 30}, {true, 3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.real ? "real" : "game") + " seconds at scale " + std::to_string(c.scale));
        // A new engine for each case starts at frame 0 with no scale left over, so the frame
        // number at the end is also the number of frames waited.
        HeadlessEngine e;
        auto& s = e.engine().CreateObject("timer").Add<Scripted>();
        e.time().SetScale(c.scale);
        int64_t endedAt = -1;
        s.Run(Timed(&e.engine(), c.real, 0.5f, &endedAt));
        e.Step(120);
        EXPECT_EQ(endedAt, c.endsAt);
    }
}

TEST_F(Routines, DeactivationEndsThemDisablingTheComponentDoesNot) {
    int count = 0;
    const RoutineId id = owner.Run(Counting(&count));
    eng.Step(2);
    EXPECT_EQ(count, 3);
    owner.SetEnabled(false);
    eng.Step(2);
    EXPECT_EQ(count, 5) << "a disabled component's routines go on";
    owner.object().SetActive(false);
    // Checked before the next Step: deactivating ends the routine within the call.
    EXPECT_FALSE(eng.engine().IsRoutineLive(id));
    eng.Step(2);
    owner.object().SetActive(true);
    owner.SetEnabled(true);
    eng.Step(2);
    EXPECT_EQ(count, 5) << "an ended routine never comes back";
}

TEST_F(Routines, AParentObjectGoingInactiveEndsTheChildrensRoutines) {
    GameObject& parent = eng.engine().CreateObject("parent");
    auto& child = parent.AddChild("child").Add<Scripted>();
    int count = 0;
    child.Run(Counting(&count));
    parent.SetActive(false);
    eng.Step(3);
    // Only the count made at the start. The child's own switch is still on; the parent's is enough
    // to end the routine.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(eng.engine().LiveRoutineCount(), 0u);
}

TEST_F(Routines, DestructionEndsThemAtTheFlush) {
    int count = 0;
    owner.Run(Counting(&count));
    eng.engine().Destroy(owner.object());
    // Destroy only marks the object, so its routine is still live here and gets one more resume
    // before the object is removed.
    EXPECT_EQ(eng.engine().LiveRoutineCount(), 1u);
    eng.Step(3);
    EXPECT_EQ(count, 2) << "it still ran in the frame of the Destroy";
    EXPECT_EQ(eng.engine().LiveRoutineCount(), 0u);
}

Routine Conditional(bool until, const bool* flag, Trace* trace, Engine* e) {
    // The two branches wait for the same thing, the flag being on, so the test expects the same
    // trace from both. The lambdas hold the pointer and read the flag anew at each test, which is
    // how a later change by the test reaches them.
    if (until) co_await WaitUntil([flag] { return *flag; });
    else co_await WaitWhile([flag] { return !*flag; });
    trace->push_back("on " + std::to_string(e->time().FrameCount()));
}

TEST_F(Routines, ConditionsAreTestedAtOnceThenOncePerFrame) {
    for (const bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        bool flag = true;
        trace.clear();
        owner.Run(Conditional(until, &flag, &trace, &eng.engine()));
        // No Step has run since the start: unlike a wait of 0 seconds, a condition that already
        // holds does not cost a frame.
        EXPECT_EQ(trace, Trace{"on " + std::to_string(Frame())}) << "a condition that holds goes on at once";

        flag = false;
        trace.clear();
        owner.Run(Conditional(until, &flag, &trace, &eng.engine()));
        eng.Step(3);
        EXPECT_TRUE(trace.empty());
        flag = true;
        eng.Step();
        EXPECT_EQ(trace, Trace{"on " + std::to_string(Frame())});
    }
}

Routine Child(Trace* trace, int frames) {
    trace->push_back("child begins");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    trace->push_back("child ends");
}

// Run carries the child to its own first wait before the parent starts waiting, so "child begins"
// comes first. The id is handed out so that the test can stop the child from outside.
Routine Parent(Scripted* self, Trace* trace, RoutineId* child) {
    trace->push_back("parent begins");
    *child = self->Run(Child(trace, 2));
    co_await WaitFor(*child);
    trace->push_back("parent goes on in frame " + std::to_string(self->engine().time().FrameCount()));
}

TEST_F(Routines, AParentWaitsForItsChild) {
    RoutineId child;
    owner.Run(Parent(&owner, &trace, &child));
    eng.Step(4);
    // Started in frame 0, the child waits two frames and ends in frame 2; the parent goes on in
    // the frame after.
    EXPECT_EQ(trace, (Trace{"parent begins", "child begins", "child ends", "parent goes on in frame 3"}));

    trace.clear();
    owner.Run(Parent(&owner, &trace, &child));
    // This is frame 4, with the child still in its first wait. It never writes "child ends", and
    // the parent goes on in frame 5.
    owner.StopRoutine(child);
    eng.Step();
    EXPECT_EQ(trace, (Trace{"parent begins", "child begins", "parent goes on in frame 5"}))
        << "a stopped child lets its parent go on";
}

TEST_F(Routines, ResumesComeInStartOrder) {
    // The lambda captures nothing and takes the name by value: a coroutine keeps copies of its
    // parameters across waits, but not of what a lambda captured.
    auto note = [](Trace* t, std::string name) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            t->push_back(name);
        }
    };
    auto& other = eng.engine().CreateObject("other").Add<Scripted>();
    owner.Run(note(&trace, "a"));
    // Started between two of the owner's routines, to show that the order runs across components
    // and is not grouped by owner.
    other.Run(note(&trace, "b"));
    owner.Run(note(&trace, "c"));
    eng.Step(2);
    EXPECT_EQ(trace, (Trace{"a", "b", "c", "a", "b", "c"}));
}

Routine StopsItself(Scripted* self, Trace* trace, bool deactivate) {
    trace->push_back("before");
    co_await NextFrame();
    if (deactivate) self->object().SetActive(false);
    else self->StopAllRoutines();
    // Ending a routine from inside does not cut it off at that point. It runs on to its next wait
    // and is not resumed from there.
    trace->push_back("rest of this resume");
    co_await NextFrame();
    trace->push_back("never");
}

TEST_F(Routines, ARoutineMayEndItselfWhileItRuns) {
    for (const bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "deactivates its object" : "stops all");
        trace.clear();
        // The body switches its object off in the second round, and Run starts nothing on an
        // inactive object.
        owner.object().SetActive(true);
        owner.Run(StopsItself(&owner, &trace, deactivate));
        eng.Step(3);
        EXPECT_EQ(trace, (Trace{"before", "rest of this resume"}));
        EXPECT_EQ(eng.engine().LiveRoutineCount(), 0u);
    }
}

Routine Throws(Trace* trace) {
    // The wait comes first so that the throw happens in a frame's resume and not inside Run.
    co_await NextFrame();
    trace->push_back("threw");
    throw std::runtime_error("bad routine");
}

TEST_F(Routines, AThrowEndsTheRoutineAndIsLoggedWithItsOwner) {
    int count = 0;
    owner.Run(Throws(&trace));
    owner.Run(Counting(&count));
    eng.Step(3);
    EXPECT_EQ(trace, Trace{"threw"});
    EXPECT_TRUE(eng.logs().Contains("Exception in a routine of owner: bad routine"));
    // Once at the start and once in each of three frames, the frame of the throw included.
    EXPECT_EQ(count, 4) << "the other routine goes on";
    EXPECT_EQ(eng.engine().LiveRoutineCount(), 1u);
}

TEST_F(Routines, OnAnInactiveObjectARoutineWarnsAndNeverRuns) {
    owner.object().SetActive(false);
    const RoutineId id = owner.Run(Noting(&eng.engine(), &trace, [] { return NextFrame(); }));
    // The id is empty and the body has not run at all: even its "begin" line is missing.
    EXPECT_FALSE(id);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(eng.logs().Contains("Routine not started: owner is not active"));
}

TEST_F(Routines, StopRoutineEndsOnlyItsOwnersRoutine) {
    int a = 0, b = 0;
    auto& other = eng.engine().CreateObject("other").Add<Scripted>();
    const RoutineId first = owner.Run(Counting(&a));
    other.Run(Counting(&b));
    other.StopRoutine(first);   // not other's: ignored
    eng.Step();
    owner.StopRoutine(first);
    eng.Step();
    // The first routine counted at its start and in one frame before its owner stopped it. The
    // other counted at its start and in both frames.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    // A stale id never names a later routine in the same slot.
    const RoutineId second = owner.Run(Counting(&a));
    owner.StopRoutine(first);
    EXPECT_TRUE(eng.engine().IsRoutineLive(second));
}


// Hold their own numbers across waits (in a small frame, or in one of several kilobytes), then
// write their sum where they were told.
Routine HoldingLocals(int seed, int frames, int* out) {
    // Read again after the waits, so the values have to live in the routine's frame. Their sum is
    // seed times 1 + 2 + 3 + 4, or 10 * seed.
    int held[4] = {seed, seed * 2, seed * 3, seed * 4};
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    *out = held[0] + held[1] + held[2] + held[3];
}

Routine HoldingManyLocals(int seed, int frames, int* out) {
    // Three of these are read from the front, middle and back of the array; with 7 * seed added
    // the result is again 10 * seed, so one check serves both bodies.
    std::array<int, 1024> held{};
    held.fill(seed);
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    *out = held.front() + held[512] + held.back() + 7 * seed;
}

// Frames of ended routines are used again for new ones: many routines at once, more than are
// kept, ending in a mixed order and started again while others live, each keep their own state.
TEST_F(Routines, RoutinesStartedAsOthersEndKeepTheirOwnState) {
    constexpr int kCount = 150;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Sized once and never grown, because the routines hold pointers to its elements. The -1
        // marks a routine that never finished, as no seed is negative.
        std::vector<int> results(kCount, -1);
        for (int i = 0; i < kCount; ++i) {
            int* out = &results[static_cast<size_t>(i)];
            // The waits are mixed from 1 to 5 frames: i = 0, 1, 2, 3, 4 give 1, 3, 5, 2, 4.
            // Routines therefore end in another order than they started.
            if (i % 10 == 0) owner.Run(HoldingManyLocals(i + round, 1 + (i * 7) % 5, out));
            else owner.Run(HoldingLocals(i + round, 1 + (i * 7) % 5, out));
            if (i % 3 == 0) eng.Step();   // some end while later ones start
        }
        // One more than the longest wait, so even the last one started has ended.
        eng.Step(6);
        for (int i = 0; i < kCount; ++i) {
            // The round is part of the seed, so a value left over from the same place in an
            // earlier round would not pass.
            const int seed = i + round;
            EXPECT_EQ(results[static_cast<size_t>(i)], 10 * seed) << i;
        }
        EXPECT_EQ(eng.engine().LiveRoutineCount(), 0u);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
