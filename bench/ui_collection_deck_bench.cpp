// One rendered frame of the deck building page, headless, in the offline client's menu scene with
// every card of the rules owned (a full library on the spell tab): at rest, and during the sort
// intro of the library (a sort change every 30 frames, the change itself outside the timing).
// allocs_per_frame counts the whole frame, layout included.

#include <benchmark/benchmark.h>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/menu_kit.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

// The offline client's menu on the deck page, every card owned; page null when it did not get there.
struct DeckScene {
    DeckScene() : client(Kit(), "deck", {.frameSeconds = 1.0f / 60}) {
        auto master = [&] { return GameMaster::instance(eng.engine()); };
        auto deck = [&]() -> DeckBuildingPage* {
            MainMenuUI* menu = master() && master()->pmc ? master()->pmc->mainMenu.get() : nullptr;
            auto* p = menu ? dynamic_cast<DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
            return p && p->spellTab() && !p->spellTab()->deckCards.empty() ? p : nullptr;
        };
        if (!eng.StepUntil([&] { return deck() != nullptr; }, 600)) return;
        SDD::Player& player = *master()->pmc->player;
        for (const SDD::MetaCardRule& rule : *master()->MetaRuleset->Cards)
            if (!player.HasCard(rule.CardId)) player.GetCardById(rule.CardId, true);
        page = deck();
        page->RefreshUI(true);
        master()->pmc->mainMenu->ScrollToDeckBuildingPage();
        eng.Step(120);
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        PutMainMenu(kit);
        kit.menuScreens.deckBuilding = DeckBuildingScreen();
        return kit;
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    DeckBuildingPage* page = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_DeckPageFrameAtRest(benchmark::State& state) {
    DeckScene scene;
    if (!scene.page) {
        state.SkipWithError("the deck page did not stand");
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
BENCHMARK(BM_DeckPageFrameAtRest);

void BM_DeckPageFrameDuringTheSortIntro(benchmark::State& state) {
    DeckScene scene;
    if (!scene.page) {
        state.SkipWithError("the deck page did not stand");
        return;
    }
    uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            scene.page->ToggleSort();
            state.ResumeTiming();
        }
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_DeckPageFrameDuringTheSortIntro);

}  // namespace

BENCHMARK_MAIN();
