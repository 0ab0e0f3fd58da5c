// The effect components' cost per rendered frame on the headless backend: 50 trail emitters of 32
// streaks each, every streak in flight, and 100 targeted lines following moving targets through
// their fade. One frame per iteration; allocs_per_frame shows that once the pools exist a frame
// (emissions, flights, fades and trail paths included) allocates nothing.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/effects/effect_player.h"
#include "visuals/tests/support/effect_parts.h"

namespace Platform = Quarrystone::Platform;
namespace Game = Quarrystone::Drovn::Game;
using Game::Visuals::TargetedLineRenderer;
using Game::Visuals::TrailEmitter;

namespace {

constexpr int Emitters = 50;
constexpr int Streaks = 32;
constexpr int Lines = 100;

// Emitters whose rate outruns their pools: 32 streaks of about 0.65 s at one a frame, so
// that nearly every streak is in flight and emissions are skipped.
void AddEmitters(Platform::HeadlessEngine& eng) {
    for (int i = 0; i < Emitters; ++i) {
        Platform::GameObject& o = eng.engine().CreateObject("Emitter");
        o.transform().SetPosition({static_cast<float>(i % 10) * 3, 0, static_cast<float>(i / 10) * 3});
        TrailEmitter& e = Game::Testing::AddTrailEmitter(o, Streaks, 64, {0.6f, 0.7f}, {1, 0.6f, 0.2f, 1});
        e.playOnStart = true;
        e.trailTemplate->fadeCurve = Platform::AnimationCurve::EaseInOut();
    }
}

// Lines with a fade far longer than the run, each to a target of its own that circles.
class Orbit final : public Platform::Component {
protected:
    void OnFrame() override {
        angle_ += engine().time().Delta();
        transform().SetLocalPosition({std::cos(angle_) * 4, 0, std::sin(angle_) * 4});
    }

private:
    float angle_ = 0;
};

void AddLines(Platform::HeadlessEngine& eng) {
    for (int i = 0; i < Lines; ++i) {
        Platform::GameObject& root = eng.engine().CreateObject("Beam");
        root.transform().SetPosition({static_cast<float>(i), 0, -5});
        auto& player = root.Add<Game::Visuals::EffectPlayer>();
        TargetedLineRenderer& line = Game::Testing::AddTargetedLine(root, {0.2f, 0.6f, 1, 1}, 1e6f);
        line.lineFadeCurve = Platform::AnimationCurve::Linear();
        player.targetedLineRenderers = {line};
        Platform::GameObject& target = root.AddChild("Target");
        target.Add<Orbit>();
        player.targetTransform = target;
        player.targetRadius = 0.5f;
        player.playOnStart = true;
    }
}

// Streaks in flight and lines shown, over every object of the scene.
void CountInFlight(benchmark::State& state, Platform::HeadlessEngine& eng) {
    int streaks = 0, lines = 0;
    Platform::Scene& scene = eng.engine().scenes().Active();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        Platform::GameObject& root = scene.Root(i);
        if (const auto* e = root.Find<TrailEmitter>())
            for (const auto& t : e->trails) streaks += t->active ? 1 : 0;
        if (const auto* l = root.FindInChildren<TargetedLineRenderer>()) lines += l->isVisible ? 1 : 0;
    }
    state.counters["streaks_in_flight"] = streaks;
    state.counters["lines_shown"] = lines;
}

void RunFrames(benchmark::State& state, Platform::HeadlessEngine& eng) {
    eng.Step(120);   // two seconds: pools built, every flight begun and ended more than once
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) eng.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    CountInFlight(state, eng);
}

void BM_TrailEmitters50x32(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    AddEmitters(eng);
    RunFrames(state, eng);
}
BENCHMARK(BM_TrailEmitters50x32);

void BM_TargetedLines100(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    AddLines(eng);
    RunFrames(state, eng);
}
BENCHMARK(BM_TargetedLines100);

void BM_EmittersAndLinesInFlight(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    AddEmitters(eng);
    AddLines(eng);
    RunFrames(state, eng);
}
BENCHMARK(BM_EmittersAndLinesInFlight);

}  // namespace

BENCHMARK_MAIN();
