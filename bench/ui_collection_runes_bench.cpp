// The season rune screen, headless, in the offline client's menu scene with a season of twenty
// runes (five a rank), every one of them the player's and cooling down: the screen's opening
// (its Show: the tiles rebuilt and drawn, the open sequence built) and one frame of its open
// sequence with the twenty countdowns running. allocs_per_frame counts the whole frame, layout
// included.

#include <benchmark/benchmark.h>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "rules/client_time.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/collection/runes/rune_templates.h"
#include "ui/menu/menu_kit.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

constexpr int kRunes = 20;

// The offline client's menu with the rune screen in its slot and twenty cooling runes; screen null
// when the menu did not stand.
struct RuneScene {
    RuneScene() : client(Kit(), "runes", {.frameSeconds = 1.0f / 60}) {
        auto master = [&] { return GameMaster::instance(eng.engine()); };
        auto runes = [&]() -> RuneSelectionScreen* {
            MainMenuUI* menu = master() && master()->pmc ? master()->pmc->mainMenu.get() : nullptr;
            return menu ? dynamic_cast<RuneSelectionScreen*>(menu->runeSelectionUI.get()) : nullptr;
        };
        if (!eng.StepUntil([&] { return runes() != nullptr; }, 600)) return;
        eng.Step(10);
        SDD::MetaRuleset& meta = *master()->MetaRuleset;
        SDD::Player& player = *master()->pmc->player;
        const DateTime now = Quarrystone::Drovn::ToDateTime(master()->ClientTimeUTC());
        std::vector<SDD::SeasonRuneInfo> season;
        player.Season->Runes->clear();
        for (int32_t id = 1; id <= kRunes; ++id) {
            season.push_back({id, static_cast<SDD::RuneRank>(id % 4), std::vector<int32_t>{10, 20, 40, 80, 160}});
            meta.CreateRuneRule(id).CooldownMinutes = 600;
            SDD::RuneStat stat;
            stat.RuneId = id;
            stat.Level = 1;
            stat.LastUsed = now;
            player.Season->Runes->push_back(stat);
        }
        meta.SeasonRule->RuneInfo = season;
        player.ClanID = "bench";
        player.PlayerProgress->Level = meta.RuneUnlockLevel;
        // Nothing presented over the screen: help seen, every rank's unlock seen.
        Platform::Preferences& prefs = *GameMaster::Services(eng.engine()).prefs;
        prefs.SetInt("RuneHelpSeen", 1);
        for (int rank = 0; rank < 4; ++rank) prefs.SetInt("Unlock" + std::to_string(rank) + "Seen", player.Season->SeasonId);
        screen = runes();
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        PutMainMenu(kit);
        kit.menuScreens.runeSelection = RuneSelectionScreenTemplate();
        return kit;
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    RuneSelectionScreen* screen = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_RuneScreenShow(benchmark::State& state) {
    RuneScene scene;
    if (!scene.screen) {
        state.SkipWithError("the rune screen did not stand");
        return;
    }
    for (auto _ : state) {
        scene.screen->Show(false, {});
        state.PauseTiming();
        scene.eng.Step(1);   // the old tiles go
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RuneScreenShow);

void BM_RuneScreenOpenSequenceFrame(benchmark::State& state) {
    RuneScene scene;
    if (!scene.screen) {
        state.SkipWithError("the rune screen did not stand");
        return;
    }
    uint64_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        // A fresh opening every 30 frames, outside the timing: its sequence and countdowns run.
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            scene.screen->Show(false, {});
            state.ResumeTiming();
        }
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_RuneScreenOpenSequenceFrame);

}  // namespace
