// The tween phase's cost per rendered frame with 1,000 live tweens on the headless backend: one
// frame per iteration (the empty frame's overhead included, see bench_platform_engine);
// allocs_per_frame shows that a steady frame allocates nothing.

#include <benchmark/benchmark.h>

#include <array>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/tween/tween.h"

using namespace Quarrystone::Platform;

namespace {

constexpr int kTweens = 1000;

void Run(benchmark::State& state, HeadlessEngine& eng) {
    eng.Step(3);   // every tween started
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) eng.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["live_tweens"] = static_cast<double>(Tweens::Of(eng.engine()).ActiveCount());
}

// 1,000 float tweens looping back and forth without end, eased, with an update callback.
void BM_Frame1000FloatTweens(benchmark::State& state) {
    HeadlessEngine eng;
    std::array<float, kTweens> values{};
    int updates = 0;
    Tweens& tweens = Tweens::Of(eng.engine());
    for (float& v : values)
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.75f)
            .SetEase(Ease::InOutCubic)
            .SetLoops(-1, LoopType::Yoyo)
            .OnUpdate([&updates] { ++updates; });
    Run(state, eng);
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_Frame1000FloatTweens);

// 250 looping sequences of four steps each (a move joined by a fade, a rest, a callback,
// a scale): 1,000 tweens driven through sequences.
void BM_Frame250SequencesOf4Tweens(benchmark::State& state) {
    HeadlessEngine eng;
    struct Element {
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::vec4 colour{1.0f};
        float glow = 0;
    };
    std::array<Element, kTweens / 4> elements{};
    int calls = 0;
    Tweens& tweens = Tweens::Of(eng.engine());
    for (Element& e : elements) {
        Sequence s = tweens.NewSequence();
        s.Append(tweens.To([&e] { return e.position; }, [&e](glm::vec3 p) { e.position = p; }, glm::vec3(0, 20, 0), 0.5f)
                     .SetRelative())
            .Join(tweens.To([&e] { return e.colour; }, [&e](glm::vec4 c) { e.colour = c; }, glm::vec4(1, 1, 1, 0), 0.5f))
            .AppendInterval(0.25f)
            .AppendCallback([&calls] { ++calls; })
            .Append(tweens.To([&e] { return e.scale; }, [&e](glm::vec3 s) { e.scale = s; }, glm::vec3(1.2f), 0.5f))
            .Join(tweens.To([&e] { return e.glow; }, [&e](float g) { e.glow = g; }, 1.0f, 0.5f).SetEase(Ease::OutBack));
        s.SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    }
    Run(state, eng);
    benchmark::DoNotOptimize(elements.data());
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Frame250SequencesOf4Tweens);

}  // namespace

BENCHMARK_MAIN();
