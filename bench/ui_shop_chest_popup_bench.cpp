// One rendered frame of the chest reward popup, headless, in the offline client's menu scene: a
// chest of 20 cards dealt and fanned, at rest; and the same fan while the gold card's counter
// counts up (the reward opened anew, outside the timing, whenever a count has ended).
// allocs_per_frame counts the whole frame, layout included.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

// The offline client's menu with the popup; popup null when the menu did not stand.
struct PopupScene {
    PopupScene() : client(Kit(), "chest", {.frameSeconds = 1.0f / 60}) {
        const auto find = [&]() -> ChestRewardPopup* {
            GameMaster* master = client.master();
            MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
            return menu ? dynamic_cast<ChestRewardPopup*>(menu->chestPopupUI.get()) : nullptr;
        };
        if (!eng.StepUntil([&] { return find() != nullptr; }, 600)) return;
        popup = find();
        player = client.master()->pmc->player.get();
        player->PlayerProgress->Gold = 1'000'000;
        reward.Gold = 100'000;
        reward.CardRewards = std::vector<SDD::CardRewardObject>(19, SDD::CardRewardObject{52, SDD::Rarity::Common, 1});
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        kit.menuScreens.chestPopup = ChestPopupScreen();
        return kit;
    }
    // The chest dropped, answered, opened and fanned.
    void Open() {
        popup->Initialize(1, 0);
        popup->ReceiveChestReward(reward, player);
        eng.StepUntil([&] { return !popup->chestOpening && !popup->chestDropping; }, 600);
        eng.Step(60);
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    ChestRewardPopup* popup = nullptr;
    SDD::Player* player = nullptr;
    SDD::ChestReward reward;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_ChestPopupFanOfTwentyAtRest(benchmark::State& state) {
    PopupScene scene;
    if (!scene.popup) return state.SkipWithError("the menu did not stand");
    scene.Open();
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
    state.counters["face_down"] = static_cast<double>(scene.popup->faceDownCards.size());
}
BENCHMARK(BM_ChestPopupFanOfTwentyAtRest);

void BM_ChestPopupGoldCounting(benchmark::State& state) {
    PopupScene scene;
    if (!scene.popup) return state.SkipWithError("the menu did not stand");
    const auto count = [&] {
        scene.popup->CloseUI();
        scene.Open();
        scene.popup->OnNextClick();
        scene.popup->OnNextClick();   // the gold card lands at once and its count begins
        scene.eng.Step(static_cast<int>(scene.popup->fillDelay * 60) + 1);
    };
    count();
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (!scene.popup->textTween.IsActive()) {
            state.PauseTiming();
            count();
            state.ResumeTiming();
        }
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_ChestPopupGoldCounting);

}  // namespace

BENCHMARK_MAIN();
