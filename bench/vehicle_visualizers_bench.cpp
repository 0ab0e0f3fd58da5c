// The tanks' cost per rendered frame: 40 tanks of a battle drive up and down the field, each visual
// pulling its unit's position from the battle's coordinator, checking the tread water line,
// turning its turret toward a target (half of them) or holding and returning it, and crushing
// small scenery (200 fences with their triggers) every quarter second while its engine runs.
// allocs_per_frame counts the heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/tests/support/inert_components.h"
#include "bench/alloc_counter.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/material.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"
#include "visuals/waterline_manager.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

// Sets up tanks and fences on the headless engine and measures a frame in which every tank has
// moved. TankField writes the units' positions itself: Move shifts the units, and the engine step
// after it lets the visuals follow. Units, attacks and visuals refer to each other by plain
// pointers, so the field is completed before the first step and its lists are left unchanged while
// frames run.
constexpr int kTanks = 40;
constexpr int kFences = 200;

class TankBenchCoordinator final : public GameCoordinator {};

class TankBenchLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return 100000; }
};

class TankBenchAttack final : public Testing::InertUnitAttack {
public:
    Unit* currentTarget() const override { return target; }
    Unit* target = nullptr;
};

struct TankField {
    explicit TankField(Platform::Engine& engine) {
        TankBenchCoordinator& coordinator = engine.CreateObject("GameCoordinator").Add<TankBenchCoordinator>();
        coordinator.gameSimulationContext = std::make_unique<GameSimulationContext>();
        engine.CreateObject("DestructionManager").Add<Visuals::DestructionManager>();
        engine.CreateObject("Water").Add<Visuals::WaterlineManager>().tankTreadsWaterline = 1000.0f;
        for (int i = 0; i < kFences; ++i) {
            Platform::GameObject& o = engine.CreateObject("Fence");
            // Twenty columns 2 apart and ten rows 3 apart, X from -20 to 18 and Z from -15 to 12;
            // fence 47 stands at (-6, 0, -9).
            o.transform().SetPosition({static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f, static_cast<float>(i / 20) * 3.0f - 15.0f});
            o.Add<Platform::LodGroup>().SetLevels({{0.5f, {}}, {0.1f, {}}});
            auto& fence = o.Add<Visuals::DestructibleObject>();
            fence.isSmallDestructible = true;
            fence.radius = 300;
        }
        const Platform::Prefab prefab = UnitVisualizerTemplate(52);
        attacks.resize(kTanks);
        for (int i = 0; i < kTanks; ++i) {
            const Lockstep::Math::Vector2Fixed at{(i % 10) * 4000 - 20000, (i / 10) * 6000 - 12000};
            // The list may move its pointers as it grows, but the units they own stay put, so
            // addresses handed to visuals and attacks remain valid.
            units.push_back(std::make_unique<Testing::LooseUnit>(i % 2, at, 1300));
            Unit& unit = units.back()->unit;
            unit.Alive = true;
            unit.unitLife = &life;
            attacks[static_cast<size_t>(i)] = std::make_unique<TankBenchAttack>();
            unit.unitAttack = attacks[static_cast<size_t>(i)].get();
            Platform::GameObject& copy = engine.Instantiate(prefab);
            copy.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(at));
            auto* tank = copy.Find<TankUnitVisualizer>();
            tank->canPlaySpawnEffect = false;
            tank->Init(unit);
            unit.unitVisualizer = tank;
            tanks.push_back(tank);
        }
        // Half the tanks aim at a tank of the other row.
        for (int i = 0; i < kTanks; i += 2) {
            // Even tanks belong to player 0 and i + 11 is odd, so the target is player 1's: tank 0
            // aims at 11, tank 30 wraps round to 1. This needs a loop of its own because a target
            // may be created after the tank that aims at it.
            const int other = (i + 11) % kTanks;
            attacks[static_cast<size_t>(i)]->target = &units[static_cast<size_t>(other)]->unit;
            tanks[static_cast<size_t>(i)]->AttackStarted(0, tanks[static_cast<size_t>(other)]);
        }
        for (TankUnitVisualizer* tank : tanks) tank->AnimateRun();
    }
    void Move(int frame) {
        for (auto& loose : units) {
            Unit& unit = loose->unit;
            unit.lastSimulationPosition = unit.Position;
            // Frames 1 to 99 add 60 each, 100 to 199 take it away, and so on: the offset climbs to
            // 5940, falls to -60 and swings between the two however long the run.
            unit.Position.Y += (frame / 100 % 2 == 0 ? 60 : -60);
        }
    }

    // Declared before units, as attacks is, and so destroyed after them: the units hold plain
    // pointers to both.
    TankBenchLife life;
    std::vector<std::unique_ptr<TankBenchAttack>> attacks;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
    std::vector<TankUnitVisualizer*> tanks;
};

void BM_FortyTanksDrivingAFrame(benchmark::State& state) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Bench", [](Platform::Scene&) {});
    eng.Boot(0);
    TankField field(eng.engine());
    // Five frames run before the allocation count starts, which keeps what the first frames
    // allocate out of the figure.
    eng.Step(5);
    int frame = 0;
    ::Drovn::Bench::AllocationScope scope;
    for (auto _ : state) {
        field.Move(++frame);
        eng.Step(1);
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FortyTanksDrivingAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
