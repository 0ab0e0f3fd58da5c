// The battle display's refresh, once per rendered frame, in the offline client's trainer battle
// headless: the client's own scenes and bundled rules, the display's template in placeholder
// art, a computer player on each side. From the battle's 30th second:
// - BM_HubRefreshInARunningBattle: one iteration is one 50 ms frame of the battle (the engine's
//   frame, not timed) and then the display's refresh of it (timed): the mana, the hand's and the
//   troop buttons' costs and cooldowns, the towers and the zones as the battle changes them;
// - BM_HubRefreshOfAStillFrame: the refresh alone, the battle standing still (its floor).
// allocs_per_frame counts the refresh's heap allocations: none in a steady frame.

#include <benchmark/benchmark.h>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/game_simulation_context.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/backends/headless/headless_engine.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

// The offline client in its trainer battle, 30 s in; null members when it did not get there.
struct TrainerBattle {
    TrainerBattle() : client(Kit(), "hud", {.frameSeconds = 0.05f, .seed = 7}) {
        auto master = [&] { return GameMaster::instance(eng.engine()); };
        if (!eng.StepUntil([&] { return master() && master()->pmc && master()->pmc->mainMenu && master()->okToLoadBattle; }, 400))
            return;
        master()->pmc->PlayAppropriateTrainer();
        if (!eng.StepUntil(
                [&] {
                    trainer = dynamic_cast<TrainerGameCoordinator*>(GameCoordinator::instance(eng.engine()));
                    return trainer && trainer->gameSimulationContext && trainer->gameSimulationContext->score.gameRunning;
                },
                400))
            return;
        context = trainer->gameSimulationContext.get();
        auto& bot = context->Spawn<BotSmartyPants>(*context, *trainer->playerCommandForwarder, 7u);
        context->lockstepSimulation->AddPostFrameObserver(bot);
        hud = dynamic_cast<GameplayHud*>(master()->pmc->gameplayUI.get());
        if (!hud || !eng.StepUntil([&] { return context->lockstepSimulation->SimulationFrame() >= 600; }, 1000)) hud = nullptr;
        // The display's refresh is the benchmark's to run.
        if (hud) hud->SetEnabled(false);
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        kit.gameplayUI = GameplayTemplate();
        return kit;
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    TrainerGameCoordinator* trainer = nullptr;
    GameSimulationContext* context = nullptr;
    GameplayHud* hud = nullptr;
};

void BM_HubRefreshInARunningBattle(benchmark::State& state) {
    TrainerBattle battle;
    if (!battle.hud) {
        state.SkipWithError("the trainer battle did not reach its 30th second");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.eng.Step();
        state.ResumeTiming();
        const ::Drovn::Bench::AllocationScope scope;
        battle.hud->Refresh(0.05f);
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetLabel(battle.context->score.gameComplete ? "the battle ended on the way" : "");
}
// 60 s of battle, from its 30th second.
BENCHMARK(BM_HubRefreshInARunningBattle)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_HubRefreshOfAStillFrame(benchmark::State& state) {
    TrainerBattle battle;
    if (!battle.hud) {
        state.SkipWithError("the trainer battle did not reach its 30th second");
        return;
    }
    for (int i = 0; i < 30; ++i) battle.hud->Refresh(0.05f);
    const ::Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) battle.hud->Refresh(0.05f);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HubRefreshOfAStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
