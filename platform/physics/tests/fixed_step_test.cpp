// The physics' own phase of the frame: its fixed 0.02 s steps after the net pumps and before the
// components' OnStart and OnFrame, as many as the frames' time owes, at most 16 a frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/physics/physics.h"

namespace Quarrystone::Platform {
namespace {

using Trace = std::vector<std::string>;

TEST(FixedSteps, AsManyAsTheFramesOweAtMostSixteenAFrame) {
    struct Case {
        float frameSeconds;
        int frames;
        int64_t steps;
    };
    const Case cases[] = {
        {1.0f / 60, 61, 50},   // 1.0167 s
        {0.031f, 4, 6},        // 0.124 s: 1, 2, 1, 2
        {0.013f, 5, 3},        // 0.065 s: 0, 1, 0, 1, 1
        {0.5f, 2, 32},         // 25 owed each frame, 16 taken, the rest dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        HeadlessEngine eng({.frameSeconds = c.frameSeconds});
        PhysicsWorld& world = PhysicsWorld::Of(eng.engine());
        eng.Step(c.frames);
        EXPECT_EQ(world.StepCount(), c.steps);
    }
}

TEST(FixedSteps, StepAfterTheNetPumpsAndBeforeTheComponentsFrame) {
    Trace trace;
    HeadlessEngine eng({.frameSeconds = 0.05f});   // two steps in the first frame
    struct Net final : IFramePump {
        Trace* trace = nullptr;
        void Pump() override { trace->push_back("net"); }
    } net;
    net.trace = &trace;
    struct Hooks final : Component {
        Trace* trace = nullptr;
        void OnStart() override { trace->push_back("OnStart"); }
        void OnFrame() override { trace->push_back("OnFrame"); }
    };
    // The physics is made first, the net pump after: the phases decide, not the order of first use.
    PhysicsWorld& world = PhysicsWorld::Of(eng.engine());
    eng.engine().AddPump(FramePhase::Net, net);
    Hooks& hooks = eng.engine().CreateObject("hooks").Add<Hooks>();
    hooks.trace = &trace;
    world.OnStep(hooks, [&] { trace.push_back("step"); });
    eng.Step();
    EXPECT_EQ(trace, (Trace{"net", "step", "step", "OnStart", "OnFrame"}));
    eng.engine().RemovePump(net);
}

}  // namespace
}  // namespace Quarrystone::Platform
