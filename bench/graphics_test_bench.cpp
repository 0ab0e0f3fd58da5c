// The kingdom graphics test at MaxAction (400 units and the four heavy units, attacking on their
// timer, with spells cast at random) over two of the battle's kingdom scenes: one frame on the
// headless engine, and one frame drawn in an SDL2 window with the software renderer (under a
// virtual display, xvfb-run; without a display on SDL's dummy driver).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/alloc_counter.h"
#include "debugtools/graphics_test/graphics_test_kingdom_loader.h"
#include "debugtools/graphics_test/graphics_test_scene.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_scenes.h"
#ifdef DROVN_BENCH_SDL2
#include "platform/backends/sdl2/sdl_engine.h"
#endif

namespace Quarrystone::Drovn::Game {
namespace {

GraphicsTestSetup BenchKingdoms() {
    GraphicsTestSetup setup;
    setup.kingdomScene = Visuals::KingdomSceneBuilder();
    setup.kingdoms = 3;
    setup.staticMeshesOf = [](Platform::GameObject& root) -> Platform::GameObject* {
        auto* tracker = root.Find<Visuals::KingdomAssetTracker>();
        return tracker ? tracker->staticMeshes.get() : nullptr;
    };
    return setup;
}

// Boots the test, loads kingdoms 1 (red) and 2 (blue) and sets MaxAction; `step` runs frames.
template <class Step>
GraphicsTestKingdomLoader& BenchMaxAction(Platform::Engine& engine, Step step) {
    SetUpGraphicsTestScenes(engine, BenchKingdoms());
    engine.Boot(0);
    step(2);
    GraphicsTestKingdomLoader* loader = nullptr;
    Platform::Scene& scene = engine.scenes().Active();
    for (size_t i = 0; i < scene.RootCount() && !loader; ++i) loader = scene.Root(i).Find<GraphicsTestKingdomLoader>();
    loader->redKingdomDropdown->SetValue(1);
    loader->blueKingdomDropdown->SetValue(2);
    loader->LoadKingdoms();
    step(12);
    loader->MaxAction();
    step(5);
    return *loader;
}

void BM_KingdomGraphicsAtMaxActionAFrame(benchmark::State& state) {
    Platform::HeadlessEngine eng({.seed = 1, .screenWidth = 1280, .screenHeight = 720});
    GraphicsTestKingdomLoader& loader = BenchMaxAction(eng.engine(), [&](int frames) { eng.Step(frames); });
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) eng.Step(1);
    state.counters["units"] = static_cast<double>(loader.currentActiveUnits.size());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KingdomGraphicsAtMaxActionAFrame)->Unit(benchmark::kMicrosecond);

#ifdef DROVN_BENCH_SDL2
void BM_SdlKingdomGraphicsAtMaxActionAFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    Platform::SdlEngine window(Platform::SdlConfig{.title = "Drovn kingdom graphics test", .width = 1280, .height = 720,
                                                   .softwareRenderer = true, .audio = false, .seed = 1, .echoLog = false});
    GraphicsTestKingdomLoader& loader = BenchMaxAction(window.engine(), [&](int frames) { window.Step(frames); });
    for (auto _ : state) window.Step(1);
    state.counters["units"] = static_cast<double>(loader.currentActiveUnits.size());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlKingdomGraphicsAtMaxActionAFrame)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace Quarrystone::Drovn::Game

BENCHMARK_MAIN();
