// The engine layer's own cost per rendered frame on the headless backend: one frame per
// benchmark iteration, so the time column is the frame's overhead; allocs_per_frame shows that a
// steady frame allocates nothing.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"

using namespace Quarrystone::Platform;

namespace {

int64_t g_sink = 0;

class Ticker final : public Component {
public:
    using FrameHooks = FrameHooksOf<Ticker, FrameHook::Frame>;

protected:
    void OnFrame() override { ++g_sink; }
};

class Late final : public Component {
public:
    using FrameHooks = FrameHooksOf<Late, FrameHook::LateFrame>;

protected:
    void OnLateFrame() override { ++g_sink; }
};

class Idle final : public Component {
public:
    using FrameHooks = FrameHooksOf<Idle, FrameHook::None>;
};

Routine EveryFrame() {
    for (;;) {
        ++g_sink;
        co_await NextFrame();
    }
}

Routine Sleeping() {
    for (;;) co_await WaitSeconds(3600);
}

void ReportAllocations(benchmark::State& state, const Drovn::Bench::AllocationScope& scope) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}

void RunFrames(benchmark::State& state, HeadlessEngine& eng) {
    eng.Step(3);   // every component started, every routine at its first wait
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) eng.Step();
    ReportAllocations(state, scope);
    benchmark::DoNotOptimize(g_sink);
}

void BM_EmptyFrame(benchmark::State& state) {
    HeadlessEngine eng;
    RunFrames(state, eng);
}
BENCHMARK(BM_EmptyFrame);

// 1,000 objects of 3 components under one root: one with a per-frame hook, one with a late hook,
// one idle.
GameObject& AddThousandObjects(HeadlessEngine& eng) {
    GameObject& root = eng.engine().CreateObject("root");
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = root.AddChild("object");
        o.Add<Ticker>();
        o.Add<Late>();
        o.Add<Idle>();
    }
    return root;
}

void BM_Frame1000Objects3Components(benchmark::State& state) {
    HeadlessEngine eng;
    AddThousandObjects(eng);
    RunFrames(state, eng);
}
BENCHMARK(BM_Frame1000Objects3Components);

// The same 1,000 objects beside components that never start, `state.range(0)` of them: half
// disabled, half on inactive objects (as a scene holds hidden screens and switched-off parts;
// the battle in the client's window holds some 7,000 of them). A frame's cost should not grow
// with them.
void BM_Frame1000ObjectsBesideWaiting(benchmark::State& state) {
    HeadlessEngine eng;
    GameObject& root = AddThousandObjects(eng);
    GameObject& hidden = root.AddChild("hidden");
    hidden.SetActive(false);
    for (int64_t i = 0; i < state.range(0); ++i) {
        if (i % 2 == 0) root.AddChild("waiting").Add<Idle>().SetEnabled(false);
        else hidden.AddChild("part").Add<Ticker>();
    }
    RunFrames(state, eng);
}
BENCHMARK(BM_Frame1000ObjectsBesideWaiting)->Arg(2000)->Arg(7000);

// 1,000 live routines on 100 components; `state.range(0)` 0: each resumes every frame, 1: each
// sleeps (its wait is tested every frame).
void BM_Frame1000Routines(benchmark::State& state) {
    HeadlessEngine eng;
    for (int i = 0; i < 100; ++i) {
        auto& c = eng.engine().CreateObject("owner").Add<Idle>();
        for (int j = 0; j < 10; ++j) c.StartRoutine(state.range(0) == 0 ? EveryFrame() : Sleeping());
    }
    RunFrames(state, eng);
    state.SetLabel(state.range(0) == 0 ? "resuming every frame" : "sleeping");
}
BENCHMARK(BM_Frame1000Routines)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
