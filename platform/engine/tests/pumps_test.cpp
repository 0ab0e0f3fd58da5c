// The pumps' fixed order: by phase, then by their order, then as added, whichever module comes
// first; the fixed-step phase between the net pumps and OnStart.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Probe;
using Testing::Trace;

// Pumps that write their name when the engine calls them show in the trace the order in which a
// frame runs them. One test adds the same six in twelve different orders and expects one and the
// same frame; the other looks at ties and at a pump added while its phase is running. The engine
// is given the pumps by reference and they are declared after it, so they go first and each test
// removes them before it ends.
struct Named final : IFramePump {
    Trace* trace = nullptr;
    std::string name;
    void Pump() override { trace->push_back(name); }
};

TEST(PumpOrder, TheSameFrameWhateverOrderTheyAreAddedIn) {
    struct Spec {
        const char* name;
        FramePhase phase;
        int order;
    };
    const std::array<Spec, 6> specs = {{
        {"alerts", FramePhase::Events, PumpOrder::Alerts},
        {"input", FramePhase::Events, PumpOrder::Input},
        {"http", FramePhase::Net, PumpOrder::Default},
        {"physics", FramePhase::FixedStep, PumpOrder::Default},
        {"layout", FramePhase::Render, PumpOrder::Layout},
        {"world", FramePhase::Render, PumpOrder::Default},
    }};
    // The probe's OnStart is no pump; it marks where the engine starts components, between the
    // fixed step and rendering.
    const Trace expected{"alerts", "input", "http", "physics", "p OnStart", "layout", "world"};
    // Every rotation and the reverse of the list: first use differs, the frame does not.
    std::array<int, 6> order{0, 1, 2, 3, 4, 5};
    // Variants 0 to 5 rotate the list by that many places, 6 to 11 do the same and reverse it.
    // Variant 8 rotates by 2 to 2 3 4 5 0 1 and adds them as 1 0 5 4 3 2.
    for (int variant = 0; variant < 12; ++variant) {
        SCOPED_TRACE(variant);
        std::array<int, 6> used = order;
        std::rotate(used.begin(), used.begin() + variant % 6, used.end());
        if (variant >= 6) std::reverse(used.begin(), used.end());
        Trace trace;
        HeadlessEngine eng;
        std::array<Named, 6> pumps;
        for (int i : used) {
            pumps[static_cast<size_t>(i)].trace = &trace;
            pumps[static_cast<size_t>(i)].name = specs[static_cast<size_t>(i)].name;
            eng.engine().AddPump(specs[static_cast<size_t>(i)].phase, pumps[static_cast<size_t>(i)], specs[static_cast<size_t>(i)].order);
        }
        eng.engine().CreateObject("p").Add<Probe>(trace, "p");
        trace.clear();
        eng.Step();
        EXPECT_EQ(trace, expected);
        for (auto& p : pumps) eng.engine().RemovePump(p);
    }
}

TEST(PumpOrder, EqualOrdersRunAsAddedAndOneAddedDuringItsPhaseRunsAtOnce) {
    Trace trace;
    HeadlessEngine eng;
    Named a, b, late;
    a.trace = b.trace = late.trace = &trace;
    a.name = "a";
    b.name = "b";
    late.name = "late";
    struct Adder final : IFramePump {
        Engine* engine = nullptr;
        IFramePump* pump = nullptr;
        Trace* trace = nullptr;
        bool done = false;
        void Pump() override {
            trace->push_back("adder");
            // Only once, or the second frame would add the same pump again.
            if (!done) engine->AddPump(FramePhase::Net, *pump, PumpOrder::Alerts);
            done = true;
        }
    } adder;
    adder.engine = &eng.engine();
    adder.pump = &late;
    adder.trace = &trace;
    eng.engine().AddPump(FramePhase::Net, b);
    eng.engine().AddPump(FramePhase::Net, adder);
    eng.engine().AddPump(FramePhase::Net, a);
    eng.Step();
    // By its order "late" belongs before the others, but that place has already been passed in
    // this frame, so it runs after the rest of the phase. The next frame has it first.
    EXPECT_EQ(trace, (Trace{"b", "adder", "a", "late"}));
    trace.clear();
    eng.Step();   // from now on in its place
    EXPECT_EQ(trace, (Trace{"late", "b", "adder", "a"}));
    for (IFramePump* p : std::initializer_list<IFramePump*>{&a, &b, &late, &adder}) eng.engine().RemovePump(*p);
}

}  // namespace
}  // namespace Quarrystone::Platform
