// One rendered frame of the tier list, headless, in the offline client's menu scene: at rest
// (scrolled to the player's tier, the intros over), and during the tier-up from tier 4 to 5 (a new
// change every 90 frames, the list's rebuild itself outside the timing). allocs_per_frame counts
// the whole frame, layout included.

#include <benchmark/benchmark.h>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "ui/collection/tiers/tier_template.h"
#include "ui/collection/tiers/tier_ui.h"
#include "ui/menu/menu_kit.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

// The offline client's menu with the tier list shown at tier 5; list null when it did not get there.
struct TierScene {
    TierScene() : client(Kit(), "tiers", {.frameSeconds = 1.0f / 60}) {
        auto master = [&] { return GameMaster::instance(eng.engine()); };
        auto tiers = [&]() -> TierScreen* {
            MainMenuUI* menu = master() && master()->pmc ? master()->pmc->mainMenu.get() : nullptr;
            return menu && menu->constructed ? dynamic_cast<TierScreen*>(menu->tierUI.get()) : nullptr;
        };
        if (!eng.StepUntil([&] { return tiers() != nullptr; }, 600)) return;
        master()->pmc->player->PlayerProgress->Tier = 5;
        pmc = master()->pmc.get();
        list = tiers();
        list->Show(pmc, false);
        eng.Step(120);
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        PutMainMenu(kit);
        kit.menuScreens.tiers = TierListScreenTemplate();
        return kit;
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    TierScreen* list = nullptr;
    PlayerModelCoordinator* pmc = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_TierListFrameAtRest(benchmark::State& state) {
    TierScene scene;
    if (!scene.list) {
        state.SkipWithError("the tier list did not stand");
        return;
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_TierListFrameAtRest);

void BM_TierListFrameDuringTheTierUp(benchmark::State& state) {
    TierScene scene;
    if (!scene.list) {
        state.SkipWithError("the tier list did not stand");
        return;
    }
    uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 90 == 0) {
            state.PauseTiming();
            scene.list->DoTierChangeAnimation(scene.pmc, 4);
            state.ResumeTiming();
        }
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_TierListFrameDuringTheTierUp);

}  // namespace

BENCHMARK_MAIN();
