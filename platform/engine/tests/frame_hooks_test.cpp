// The frame's walks of OnFrame, OnLateFrame and OnAfterRender pass by components whose type says
// it has none of the hook, and only those.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Trace;

// Writes each frame hook it gets; its type says which it has (a type that says wrongly is passed
// by all the same: what it says is what counts).
class HookNoter : public Component {
public:
    HookNoter(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}
    HookNoter(const HookNoter&) = default;

protected:
    void OnFrame() override { trace_->push_back(label_ + " OnFrame"); }
    void OnLateFrame() override { trace_->push_back(label_ + " OnLateFrame"); }
    void OnAfterRender() override { trace_->push_back(label_ + " OnAfterRender"); }

private:
    Trace* trace_;
    std::string label_;
};

class NoHooks final : public HookNoter {
public:
    using FrameHooks = FrameHooksOf<NoHooks, FrameHook::None>;
    using HookNoter::HookNoter;
};

class LateOnly final : public HookNoter {
public:
    using FrameHooks = FrameHooksOf<LateOnly, FrameHook::LateFrame>;
    using HookNoter::HookNoter;
};

class FrameAndRender final : public HookNoter {
public:
    using FrameHooks = FrameHooksOf<FrameAndRender, FrameHook::Frame | FrameHook::AfterRender>;
    using HookNoter::HookNoter;
};

// Derived from a type that says it has none, without saying anything itself: it has them all.
class Quiet : public HookNoter {
public:
    using FrameHooks = FrameHooksOf<Quiet, FrameHook::None>;
    using HookNoter::HookNoter;
};
class LoudChildOfQuiet final : public Quiet {
public:
    using Quiet::Quiet;
};

class FrameHookWalks : public ::testing::Test {
protected:
    FrameHookWalks() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    Trace trace;
    HeadlessEngine eng;
};

TEST_F(FrameHookWalks, OnlyTheHooksATypeSaysItHasAreCalledInTheOrderOfCreation) {
    GameObject& o = eng.engine().CreateObject("o");
    o.Add<HookNoter>(trace, "all");
    o.Add<NoHooks>(trace, "none");
    o.Add<LateOnly>(trace, "late");
    eng.engine().CreateObject("p").Add<FrameAndRender>(trace, "frame+render");
    o.Add<LoudChildOfQuiet>(trace, "child");
    o.Add<Quiet>(trace, "quiet");
    o.Add<HookNoter>(trace, "all again");
    eng.Step();
    EXPECT_EQ(trace, (Trace{"all OnFrame", "frame+render OnFrame", "child OnFrame", "all again OnFrame",
                            "all OnLateFrame", "late OnLateFrame", "child OnLateFrame", "all again OnLateFrame",
                            "all OnAfterRender", "frame+render OnAfterRender", "child OnAfterRender",
                            "all again OnAfterRender"}));
}

// A copy has its original's hooks; ones added in later frames join each walk in their place,
// and destroyed ones leave every walk.
TEST_F(FrameHookWalks, CopiesLateComersAndDestroyedOnesKeepEachWalkInOrder) {
    GameObject& first = eng.engine().CreateObject("first");
    first.Add<LateOnly>(trace, "late");
    GameObject& second = eng.engine().CreateObject("second");
    second.Add<HookNoter>(trace, "all");
    eng.Step();
    eng.engine().Clone(first);
    eng.engine().CreateObject("third").Add<NoHooks>(trace, "none");
    GameObject& fourth = eng.engine().CreateObject("fourth");
    fourth.Add<FrameAndRender>(trace, "frame+render");
    eng.Step();   // the new ones start here
    eng.engine().Destroy(second);
    trace.clear();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"all OnFrame", "frame+render OnFrame", "late OnLateFrame", "all OnLateFrame",
                            "late OnLateFrame", "frame+render OnAfterRender"}));
    trace.clear();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"frame+render OnFrame", "late OnLateFrame", "late OnLateFrame", "frame+render OnAfterRender"}));
}

}  // namespace
}  // namespace Quarrystone::Platform
