// The headless backend as a fixture: repeatable runs, input in the next frame, real time apart
// from frame time.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/engine/tests/support/probe.h"

namespace Quarrystone::Platform {
namespace {

using Testing::Scripted;

// Both the waits and the logged draws come from the engine's seeded generator, so a change in
// frame timing or in the order of draws shows up in the text of the log.
Routine Chatter(Engine* e) {
    for (int i = 0; i < 5; ++i) {
        co_await WaitSeconds(e->random().Range(0.0f, 0.2f));
        e->log().Info("tick " + std::to_string(i) + " at frame " + std::to_string(e->time().FrameCount()) +
                      " draw " + std::to_string(e->random().Range(0, 1000)));
    }
    co_await WaitRealSeconds(1);
    e->log().Warning("done at " + std::to_string(e->time().RealSinceStart()));
}

std::vector<std::string> OneRun() {
    HeadlessEngine eng({.seed = 42});
    eng.scenes().Register(0, "Boot", [](Scene& s) {
        auto& c = s.CreateRoot("chatter").Add<Scripted>();
        c.onStart = [](Scripted& self) { self.Run(Chatter(&self.engine())); };
    });
    eng.scenes().Register(1, "Menu", [](Scene& s) { s.CreateRoot("menu"); });
    eng.Boot(0);
    // Subscribed after Boot, so that the only load it logs is Menu's.
    eng.scenes().loaded.Subscribe([&](Scene& s) { eng.log().Info("loaded " + s.Name()); });
    eng.Step(30);
    eng.scenes().LoadAsync(1, LoadMode::Additive);
    // With the 30 frames before, this makes 2.5 s. The five waits take at most 1 s and the
    // real-time wait 1 s more, which leaves room for each wait to end on a frame boundary.
    eng.Step(120);
    std::vector<std::string> lines;
    for (const auto& line : eng.logs().Lines()) lines.push_back(line.text);
    return lines;
}

TEST(Headless, TwoRunsWriteOneLog) {
    const auto first = OneRun();
    // Five ticks, the closing warning and one "loaded" line.
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first, OneRun());
}

// A long run keeps no lines of its own: what it logs reaches the sinks it was given and no more.
TEST(Headless, ARunThatRecordsNoLogKeepsNoLineAndStillReachesItsSinks) {
    HeadlessEngine eng({.recordLog = false});
    auto sink = std::make_shared<RecordingLogSink>();
    eng.log().AddSink(sink);
    eng.log().Warning("the first");
    eng.log().Info("the second");
    // The recorder exists even when it is not attached to the log, so logs() can still be called
    // and is empty.
    EXPECT_TRUE(eng.logs().Lines().empty());
    ASSERT_EQ(sink->Lines().size(), 2u);
    EXPECT_EQ(sink->Lines()[0].text, "the first");
}

TEST(Headless, FocusLandsInTheNextFrame) {
    HeadlessEngine eng;
    std::vector<int64_t> seenAt;
    struct Watcher : Component {
        std::vector<int64_t>* seen = nullptr;
        void OnAppFocus(bool) override { seen->push_back(engine().time().FrameCount()); }
    };
    eng.engine().CreateObject("w").Add<Watcher>().seen = &seenAt;
    eng.Step(2);
    eng.SetFocus(false);
    // SetFocus only posts the change; nothing reaches the component until a frame runs.
    EXPECT_TRUE(seenAt.empty());
    eng.Step();
    // Two frames have run before, and the count already reads 3 when the third delivers the event.
    EXPECT_EQ(seenAt, std::vector<int64_t>{3});
}

TEST(Headless, AdvancingRealTimeAddsNoFrameTime) {
    HeadlessEngine eng;
    eng.Step(3);
    const double unscaled = eng.time().UnscaledNow();
    const double game = eng.time().Now();
    eng.AdvanceRealtime(31);
    EXPECT_DOUBLE_EQ(eng.time().UnscaledNow(), unscaled);
    EXPECT_DOUBLE_EQ(eng.time().Now(), game);
    // 31 s plus three frames of 1/60 s; the tolerance covers the rounding of each frame to whole
    // nanoseconds.
    EXPECT_NEAR(eng.time().RealSinceStart(), 31.05, 1e-6);
    eng.Step();
    EXPECT_FLOAT_EQ(eng.time().UnscaledDelta(), eng.FrameSeconds()) << "the next frame is an ordinary one";
    eng.Step(1, 2.0f);
    EXPECT_FLOAT_EQ(eng.time().Delta(), 2.0f);
    // 3 + 1 + 1: the 2 s frame counts as one, and the 31 s add none.
    EXPECT_EQ(eng.FrameCount(), 5);
}

TEST(Headless, StepUntilStopsWhenThePredicateHolds) {
    HeadlessEngine eng;
    EXPECT_TRUE(eng.StepUntil([&] { return eng.FrameCount() == 10; }, 600));
    EXPECT_EQ(eng.FrameCount(), 10);
    EXPECT_TRUE(eng.StepUntil([] { return true; }, 600));
    EXPECT_EQ(eng.FrameCount(), 10) << "a predicate that holds runs no frame";
    EXPECT_FALSE(eng.StepUntil([] { return false; }, 5));
    // The five frames of the failed wait were still run, on top of the ten.
    EXPECT_EQ(eng.FrameCount(), 15);
}

}  // namespace
}  // namespace Quarrystone::Platform
