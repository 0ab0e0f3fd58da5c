// The unit visualizers' cost per rendered frame for 300 units of a battle: each visual pulls its
// unit's position and heading from the battle's coordinator and registers its health bar, while
// the units move. On the headless engine (one frame per iteration: the visuals' step, their
// animators, shadows and the health bar list), and in an SDL2 window with the software renderer,
// 540 × 960, drawing the battlefield's ground, the 300 placeholder units with their shadows and
// their bars (under a virtual display, xvfb-run; without a display on SDL's dummy driver).
// allocs_per_frame counts the heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/tests/support/inert_components.h"
#include "bench/alloc_counter.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/camera.h"
#include "visuals/battle_visuals.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_templates.h"
#ifdef DROVN_BENCH_SDL2
#include "platform/backends/sdl2/sdl_engine.h"
#endif

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

constexpr int kUnits = 300;

class StillCoordinator final : public GameCoordinator {};

class FullLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return 100000; }
};

// A battle's 300 units and their visuals, in rows across the field.
struct Field {
    explicit Field(Platform::Engine& engine) {
        StillCoordinator& coordinator = engine.CreateObject("GameCoordinator").Add<StillCoordinator>();
        coordinator.gameSimulationContext = std::make_unique<GameSimulationContext>();
        AddBattlefieldGround(engine.CreateObject("Battlefield"));
        AddCamera(engine);
        const Platform::Prefab prefab = UnitVisualizerTemplate(5);
        for (int i = 0; i < kUnits; ++i) {
            const Lockstep::Math::Vector2Fixed at{(i % 20) * 1000 - 10000, (i / 20) * 2000 - 15000};
            units.push_back(std::make_unique<Testing::LooseUnit>(i % 2, at, 500));
            Unit& unit = units.back()->unit;
            unit.Alive = true;
            unit.doAvoidance = true;
            unit.unitLife = &life;
            Platform::GameObject& copy = engine.Instantiate(prefab);
            copy.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(at));
            auto* visual = copy.Find<UnitVisualizer>();
            visual->canPlaySpawnEffect = false;
            visual->Init(unit);
            unit.unitVisualizer = visual;
        }
    }
    static void AddCamera(Platform::Engine& engine) {
        Platform::GameObject& eye = engine.CreateObject("BattleCamera");
        eye.transform().SetPosition({0, 22, -32});
        eye.transform().SetRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
        Platform::Camera& camera = eye.Add<Platform::Camera>();
        camera.isMain = true;
        eye.Add<Visuals::CameraHealthBars>();
    }
    // Every unit a step along the field.
    void Move(int frame) {
        for (auto& loose : units) {
            Unit& unit = loose->unit;
            unit.lastSimulationPosition = unit.Position;
            unit.Position.Y += (frame % 2 == 0 ? 50 : -50);
            unit.Rotation = (unit.Rotation + 1000) % 360000;
        }
    }

    FullLife life;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

void BM_ThreeHundredUnitVisualizersAFrame(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Bench", [](Platform::Scene&) {});
    eng.Boot(0);
    Field field(eng.engine());
    eng.Step(5);
    int frame = 0;
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) {
        field.Move(++frame);
        eng.Step(1);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["bars"] = Visuals::CameraHealthBars::shared(eng.engine()).healthBarCount;
}
BENCHMARK(BM_ThreeHundredUnitVisualizersAFrame)->Unit(benchmark::kMicrosecond);

#ifdef DROVN_BENCH_SDL2
void BM_SdlFrameDrawingThreeHundredUnits(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    Platform::SdlEngine window(Platform::SdlConfig{.title = "Drovn unit visualizers", .width = 540, .height = 960,
                                                   .softwareRenderer = true, .audio = false, .seed = 1, .echoLog = false});
    window.scenes().Register(0, "Bench", [](Platform::Scene&) {});
    window.Boot(0);
    Field field(window.engine());
    window.Step(5);   // textures made
    int frame = 0;
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) {
        field.Move(++frame);
        window.Step(1);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SdlFrameDrawingThreeHundredUnits)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
