// The start phase: which components get OnStart in which frame, and in what order, however they
// were enabled, disabled, activated, added or destroyed before and during the phase.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Only;
using Testing::Probe;
using Testing::Scripted;
using Testing::Trace;

class Starts : public ::testing::Test {
public:
    Starts() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    // A probe of its own object, tracing its frame hooks too.
    Probe& Make(const std::string& label, int band = ExecutionBand::Default) {
        Probe& p = eng.engine().CreateObject(label).Add<Probe>(trace, label, band);
        p.TraceFrames(true);
        probes[label] = &p;
        return p;
    }
    Trace StepStarts() {
        trace.clear();
        eng.Step();
        return Only(trace, "OnStart");
    }
    Trace trace;   // outlives the engine, whose shut-down still runs hooks
    HeadlessEngine eng;
    std::map<std::string, Probe*> probes;
};

// Switched before the first frame, in whatever order: they start in the order of creation, once.
TEST_F(Starts, SwitchingsBeforeTheFrameKeepTheOrderOfCreation) {
    for (const char* label : {"a", "b", "c", "d"}) Make(label);
    GameObject& hidden = eng.engine().CreateObject("hidden");
    hidden.SetActive(false);
    Probe& e = hidden.Add<Probe>(trace, "e");
    probes["d"]->SetEnabled(false);
    probes["b"]->SetEnabled(false);
    probes["d"]->SetEnabled(true);
    probes["b"]->SetEnabled(true);
    probes["a"]->SetEnabled(false);
    probes["a"]->SetEnabled(true);
    probes["c"]->object().SetActive(false);
    probes["c"]->object().SetActive(true);
    e.SetEnabled(false);
    e.SetEnabled(true);   // its object is still inactive
    EXPECT_EQ(StepStarts(), (Trace{"a OnStart", "b OnStart", "c OnStart", "d OnStart"}));

    // Started ones never start again; the one whose object comes alive starts in the next frame.
    probes["b"]->SetEnabled(false);
    probes["b"]->SetEnabled(true);
    hidden.SetActive(true);
    probes["c"]->object().SetActive(false);
    probes["c"]->object().SetActive(true);
    EXPECT_EQ(StepStarts(), Trace{"e OnStart"});
    EXPECT_EQ(StepStarts(), Trace{});
}

// One that waits disabled for many frames starts when enabled, among others of its frame by its
// creation, not by when it was enabled.
TEST_F(Starts, ALongDisabledOneStartsInItsPlaceOfCreation) {
    Probe& old = Make("old");
    old.SetEnabled(false);
    Make("first");
    EXPECT_EQ(StepStarts(), Trace{"first OnStart"});
    EXPECT_EQ(StepStarts(), Trace{});
    Probe& fresh = Make("fresh");
    fresh.SetEnabled(false);
    fresh.SetEnabled(true);
    old.SetEnabled(true);
    EXPECT_EQ(StepStarts(), (Trace{"old OnStart", "fresh OnStart"}));
}

// What an OnStart does to the others: one that comes later in the frame's order (band, then
// creation) starts in this frame, once; one the start phase has gone by, or one added now,
// starts in the next frame; one disabled or being destroyed does not start.
struct StartCase {
    const char* name;
    std::function<void(Starts&, Scripted&)> inStart;
    Trace thisFrame;    // OnStart lines, the starter's own left out
    Trace nextFrame;
    Trace ticked;       // the OnFrame lines of this frame
};

TEST_F(Starts, WhatAnOnStartSwitchesStartsByItsPlaceInTheOrder) {
    auto probe = [](Starts& t, const char* label) -> Probe& { return *t.probes.at(label); };
    const StartCase cases[] = {
        {"a later one enabled starts now", [&](Starts& t, Scripted&) { probe(t, "later").SetEnabled(true); },
         {"later OnStart", "last OnStart"}, {}, {"later OnFrame", "last OnFrame"}},
        {"an earlier one enabled waits for the next frame",
         [&](Starts& t, Scripted&) { probe(t, "early").SetEnabled(true); },
         {"last OnStart"}, {"early OnStart"}, {"last OnFrame"}},
        {"enabled, disabled and enabled again starts once",
         [&](Starts& t, Scripted&) {
             Probe& p = probe(t, "later");
             p.SetEnabled(true);
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         {"later OnStart", "last OnStart"}, {}, {"later OnFrame", "last OnFrame"}},
        {"enabled and disabled again never starts",
         [&](Starts& t, Scripted&) {
             probe(t, "later").SetEnabled(true);
             probe(t, "later").SetEnabled(false);
         },
         {"last OnStart"}, {}, {"last OnFrame"}},
        {"two later ones enabled the other way round start in their order",
         [&](Starts& t, Scripted&) {
             probe(t, "later two").SetEnabled(true);
             probe(t, "later").SetEnabled(true);
         },
         {"later OnStart", "last OnStart", "later two OnStart"}, {},
         {"later OnFrame", "last OnFrame", "later two OnFrame"}},
        {"a later one disabled does not start", [&](Starts& t, Scripted&) { probe(t, "last").SetEnabled(false); },
         {}, {}, {}},
        {"a later one's object switched off and on starts now",
         [&](Starts& t, Scripted&) {
             probe(t, "last").object().SetActive(false);
             probe(t, "last").object().SetActive(true);
         },
         {"last OnStart"}, {}, {"last OnFrame"}},
        {"an inactive object made active starts its later components in order",
         [&](Starts& t, Scripted&) { probe(t, "hidden one").object().SetActive(true); },
         {"last OnStart", "hidden one OnStart", "hidden two OnStart"}, {},
         {"last OnFrame", "hidden one OnFrame", "hidden two OnFrame"}},
        {"a later one being destroyed does not start",
         [&](Starts& t, Scripted&) { t.eng.engine().Destroy(probe(t, "last").object()); }, {}, {}, {}},
        {"one added by the starter waits for the next frame",
         [&](Starts& t, Scripted& s) { s.object().Add<Probe>(t.trace, "added").TraceFrames(true); },
         {"last OnStart"}, {"added OnStart"}, {"last OnFrame"}},
        {"one added on an object made by the starter waits for the next frame",
         [&](Starts& t, Scripted&) { t.Make("made"); }, {"last OnStart"}, {"made OnStart"}, {"last OnFrame"}},
        {"one of a later band created earlier starts now",
         [&](Starts& t, Scripted&) { probe(t, "audio").SetEnabled(true); },
         {"last OnStart", "audio OnStart"}, {}, {"last OnFrame", "audio OnFrame"}},
        {"one of an earlier band created later waits for the next frame",
         [&](Starts& t, Scripted&) { probe(t, "coordinator").SetEnabled(true); },
         {"last OnStart"}, {"coordinator OnStart"}, {"last OnFrame"}},
    };
    // Each case twice: with everything made just before the frame, and with the disabled ones
    // already gone by in an earlier frame's start phase.
    for (const bool waited : {false, true}) {
        for (const StartCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (waited ? ", after a frame with the starter disabled" : ""));
            // A fresh world for each case, in the same order of creation.
            eng.engine().scenes().Load(0, LoadMode::Single);
            probes.clear();
            Make("audio", ExecutionBand::LateAudio).SetEnabled(false);
            Make("early").SetEnabled(false);
            Scripted& starter = eng.engine().CreateObject("starter").Add<Scripted>();
            Make("later").SetEnabled(false);
            Make("last");
            Make("later two").SetEnabled(false);
            GameObject& hidden = eng.engine().CreateObject("hidden");
            hidden.SetActive(false);
            for (const char* label : {"hidden one", "hidden two"}) {
                Probe& p = hidden.Add<Probe>(trace, label);
                p.TraceFrames(true);
                probes[label] = &p;
            }
            Make("coordinator", ExecutionBand::Coordinator).SetEnabled(false);
            if (waited) {
                starter.SetEnabled(false);
                probes.at("last")->SetEnabled(false);
                EXPECT_EQ(StepStarts(), Trace{});
                starter.SetEnabled(true);
                probes.at("last")->SetEnabled(true);
            }
            bool started = false;
            starter.onStart = [&](Scripted& s) {
                started = true;
                c.inStart(*this, s);
            };
            const Trace starts = StepStarts();
            EXPECT_TRUE(started);
            EXPECT_EQ(starts, c.thisFrame);
            EXPECT_EQ(Only(trace, "OnFrame"), c.ticked);
            EXPECT_EQ(StepStarts(), c.nextFrame);
            EXPECT_EQ(StepStarts(), Trace{});
        }
    }
}

// Each OnStart may enable the next one along: the whole chain starts in one frame when each link
// comes later in the order, and one link at a time when each comes earlier.
TEST_F(Starts, ChainsOfEnablingStartInOnePassOnlyForwards) {
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwards" : "backwards");
        eng.engine().scenes().Load(0, LoadMode::Single);
        std::vector<Scripted*> links;
        for (int i = 0; i < 4; ++i) links.push_back(&eng.engine().CreateObject("link").Add<Scripted>());
        Trace started;
        for (int i = 0; i < 4; ++i) {
            const int next = forwards ? i + 1 : i - 1;
            links[static_cast<size_t>(i)]->onStart = [&, i, next](Scripted&) {
                started.push_back(std::to_string(i));
                if (next >= 0 && next < 4) links[static_cast<size_t>(next)]->SetEnabled(true);
            };
            if (i != (forwards ? 0 : 3)) links[static_cast<size_t>(i)]->SetEnabled(false);
        }
        std::vector<Trace> frames;
        for (int f = 0; f < 5; ++f) {
            started.clear();
            eng.Step();
            frames.push_back(started);
        }
        if (forwards) {
            EXPECT_EQ(frames, (std::vector<Trace>{{"0", "1", "2", "3"}, {}, {}, {}, {}}));
        } else {
            EXPECT_EQ(frames, (std::vector<Trace>{{"3"}, {"2"}, {"1"}, {"0"}, {}}));
        }
    }
}

// Enabled, disabled and enabled again in one frame's later phases: it starts once, in the next
// frame, and gets no OnFrame before it has started.
TEST_F(Starts, SwitchedDuringAFrameItStartsOnceInTheNext) {
    Probe& target = Make("target");
    target.SetEnabled(false);
    Scripted& switcher = eng.engine().CreateObject("switcher").Add<Scripted>();
    int frame = 0;
    switcher.onFrame = [&](Scripted&) {
        if (++frame != 2) return;
        target.SetEnabled(true);
        target.SetEnabled(false);
        target.SetEnabled(true);
    };
    switcher.onLateFrame = [&](Scripted&) {
        if (frame != 2) return;
        target.SetEnabled(false);
        target.SetEnabled(true);
    };
    eng.Step();
    trace.clear();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"target OnEnabled", "target OnDisabled", "target OnEnabled", "target OnDisabled",
                            "target OnEnabled"}));
    trace.clear();
    eng.Step();
    EXPECT_EQ(trace, (Trace{"target OnStart", "target OnFrame", "target OnLateFrame", "target OnAfterRender"}));
    EXPECT_EQ(StepStarts(), Trace{});
}

// Added in this frame before its start phase (by a pump of the fixed steps): it starts in the
// next frame, as one added later in the frame does.
TEST_F(Starts, OneAddedBeforeTheStartPhaseOfItsFrameStartsInTheNext) {
    struct Adder final : IFramePump {
        Starts* test = nullptr;
        int frame = 0;
        void Pump() override {
            if (++frame == 2) test->Make("pumped");
        }
    } adder;
    adder.test = this;
    eng.engine().AddPump(FramePhase::FixedStep, adder);
    Make("first");
    EXPECT_EQ(StepStarts(), Trace{"first OnStart"});
    EXPECT_EQ(StepStarts(), Trace{});
    EXPECT_EQ(Only(trace, "pumped"), (Trace{"pumped OnCreate", "pumped OnEnabled"}));
    EXPECT_EQ(StepStarts(), Trace{"pumped OnStart"});
    eng.engine().RemovePump(adder);
}

// Ones that never started go away in every state the start phase may hold them in: disabled,
// being destroyed, on an object destroyed with its parent, in a scene unloaded; the frames after
// go on with the others (a start phase that held on to them would reach freed memory).
TEST_F(Starts, ThoseDestroyedBeforeTheyStartLeaveNothingBehind) {
    Probe& disabled = Make("disabled");
    disabled.SetEnabled(false);
    Probe& enabledThenDisabled = Make("flicker");
    Make("doomed");
    GameObject& parent = eng.engine().CreateObject("parent");
    parent.AddChild("child").Add<Scripted>();
    Make("survivor");
    enabledThenDisabled.SetEnabled(false);
    enabledThenDisabled.SetEnabled(true);
    enabledThenDisabled.SetEnabled(false);
    eng.engine().Destroy(disabled.object());
    eng.engine().Destroy(enabledThenDisabled.object());
    eng.engine().Destroy(probes.at("doomed")->object());
    eng.engine().Destroy(parent);
    EXPECT_EQ(StepStarts(), Trace{"survivor OnStart"});
    // Made and left unstarted, then the whole scene goes.
    Make("unstarted");
    Make("also unstarted").SetEnabled(false);
    eng.engine().scenes().Load(0, LoadMode::Single);
    Make("after");
    EXPECT_EQ(StepStarts(), Trace{"after OnStart"});
    EXPECT_EQ(StepStarts(), Trace{});
}

// A renewed object starts again as one added now: OnStart once more in the frame after its
// activation (no second OnCreate), and every frame hook after those of components created after
// it, in the order of its own components; a renewed object that stays inactive starts nothing.
class Renewals : public Starts {
public:
    // Frames until the trace's lines of these hooks, with the frame's hooks traced.
    Trace StepHooks(const std::string& fragment) {
        trace.clear();
        eng.Step();
        return Only(trace, fragment);
    }
};

TEST_F(Renewals, ARenewedObjectStartsAgainAfterThoseCreatedBeforeIt) {
    Probe& a = Make("a");
    GameObject& kept = a.object();
    Probe& a2 = kept.AddChild("a2").Add<Probe>(trace, "a2");
    a2.TraceFrames(true);
    Make("b");
    eng.Step();
    Make("c");   // created before the renewal: a runs after it from now on
    kept.SetActive(false);
    ASSERT_TRUE(eng.engine().Renew(kept));
    EXPECT_EQ(StepHooks("OnStart"), (Trace{"c OnStart"}));   // still inactive: nothing of a starts
    trace.clear();
    kept.SetActive(true);
    EXPECT_EQ(trace, (Trace{"a OnEnabled", "a2 OnEnabled"}));   // no second OnCreate
    trace.clear();
    eng.Step();
    EXPECT_EQ(Only(trace, "OnStart"), (Trace{"a OnStart", "a2 OnStart"}));
    EXPECT_EQ(Only(trace, "OnFrame"), (Trace{"b OnFrame", "c OnFrame", "a OnFrame", "a2 OnFrame"}));
    EXPECT_EQ(Only(trace, "OnLateFrame"), (Trace{"b OnLateFrame", "c OnLateFrame", "a OnLateFrame", "a2 OnLateFrame"}));
    EXPECT_EQ(Only(trace, "OnAfterRender"),
              (Trace{"b OnAfterRender", "c OnAfterRender", "a OnAfterRender", "a2 OnAfterRender"}));
    EXPECT_EQ(StepHooks("OnStart"), Trace{});   // once
    // A second renewal, and one within the frame of the first, keep the component once in each walk.
    kept.SetActive(false);
    ASSERT_TRUE(eng.engine().Renew(kept));
    ASSERT_TRUE(eng.engine().Renew(kept));
    kept.SetActive(true);
    trace.clear();
    eng.Step();
    EXPECT_EQ(Only(trace, "OnStart"), (Trace{"a OnStart", "a2 OnStart"}));
    EXPECT_EQ(Only(trace, "OnFrame"), (Trace{"b OnFrame", "c OnFrame", "a OnFrame", "a2 OnFrame"}));
    EXPECT_EQ(eng.engine().LiveComponentCount(), 4u);
}

TEST_F(Renewals, OnlyALiveInactiveObjectRenews) {
    Probe& a = Make("a");
    eng.Step();
    EXPECT_FALSE(eng.engine().Renew(a.object()));   // active
    EXPECT_EQ(StepHooks("OnStart"), Trace{});
    GameObject& parent = eng.engine().CreateObject("parent");
    GameObject& child = parent.AddChild("child");
    child.Add<Probe>(trace, "child");
    parent.SetActive(false);
    EXPECT_TRUE(eng.engine().Renew(child));   // inactive in the hierarchy through its parent
    eng.engine().Destroy(parent);
    EXPECT_FALSE(eng.engine().Renew(child));   // being destroyed
    eng.Step();
    EXPECT_EQ(Only(trace, "child OnStart"), Trace{});
}

// Renewed in the frame it was added (before it ever joined the lists): it starts once, in its place.
TEST_F(Renewals, AnObjectAddedThisFrameRenewsInPlace) {
    Probe& a = Make("a");
    Make("b");
    a.object().SetActive(false);
    ASSERT_TRUE(eng.engine().Renew(a.object()));
    a.object().SetActive(true);
    EXPECT_EQ(StepHooks("OnStart"), (Trace{"b OnStart", "a OnStart"}));
    EXPECT_EQ(StepHooks("OnStart"), Trace{});
    EXPECT_EQ(eng.engine().LiveComponentCount(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Platform
