// The health bars' cost per frame for 400 bars (a quarter of them with armour) registered by
// their visualizers and drawn after the battle camera renders, on the headless engine: one frame
// per iteration. And one decal added to a full pool of 256, which rewrites all of its particles.
// allocs_per_frame and allocs_per_decal count what a steady frame or decal takes from the heap:
// both must be 0.

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/health/camera_health_bars.h"

using namespace Quarrystone::Platform;
using namespace Quarrystone::Drovn::Game::Visuals;

namespace {

constexpr int kBars = 400;
constexpr int kDecals = 256;

class Registrants final : public Component {
protected:
    void OnFrame() override {
        for (int i = 0; i < kBars; ++i) {
            const glm::vec3 at{static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 2.0f - 20.0f};
            CameraHealthBars::AddHealthBar(engine(), at, 0.25f + 0.5f * static_cast<float>(i % 3) / 2.0f, i % 2,
                                           i % 7 == 0 ? HealthBarType::Ulmog : HealthBarType::Warrior, i % 4 == 0 ? 0.5f : 0.0f,
                                           nullptr, false);
        }
    }
};

void BM_FourHundredHealthBarsAFrame(benchmark::State& state) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Bench", [](Scene&) {});
    eng.Boot(0);
    GameObject& eye = eng.engine().CreateObject("BattleCamera");
    eye.transform().SetPosition({0, 30, -30});
    eye.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    eye.Add<Camera>();
    eye.Add<CameraHealthBars>();
    eng.engine().CreateObject("Units").Add<Registrants>();
    eng.Step(5);   // the list grown to 800, the drawing's storage at its size
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) eng.Step(1);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] =
        static_cast<double>(RenderWorld::Of(eng.engine()).draw().Commands().empty() ? 0 : RenderWorld::Of(eng.engine()).draw().Commands()[0].vertices.size());
}
BENCHMARK(BM_FourHundredHealthBarsAFrame)->Unit(benchmark::kMicrosecond);

void BM_ADecalIntoAPoolOf256(benchmark::State& state) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Bench", [](Scene&) {});
    eng.Boot(0);
    GameObject& pool = eng.engine().CreateObject("Craters");
    auto& ps = pool.Add<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionEnabled = false;
    ps.SetMaxParticles(kDecals);
    auto& decals = pool.Add<DecalPool>();
    eng.Step(1);
    for (int i = 0; i < kDecals; ++i) decals.AddDecal({static_cast<float>(i % 16), 0, static_cast<float>(i / 16)}, 1.0f);
    int i = 0;
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) {
        decals.AddDecal({static_cast<float>(i % 16), 0, static_cast<float>(i / 16 % 16)}, 1.5f);
        ++i;
    }
    state.counters["allocs_per_decal"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ADecalIntoAPoolOf256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
