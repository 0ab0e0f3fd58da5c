// One rendered frame of the chest reward popup, headless, in the offline client's menu scene: a
// chest of 20 cards dealt and fanned, at rest; and the same fan while the gold card's counter
// counts up (the reward opened anew, outside the timing, whenever a count has ended).
// allocs_per_frame counts the whole frame, layout included.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "platform/services/native_alerts.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace fs = std::filesystem;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The offline client's menu with the popup; popup null when the menu did not stand.
struct PopupScene {
    PopupScene() {
        std::random_device entropy;
        dir = fs::temp_directory_path() / ("drovn-bench-chest-" + std::to_string(entropy()));
        fs::create_directories(dir);
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        ClientServices& services = GameMaster::Services(eng.engine());
        services.prefs = prefs.get();
        services.alerts = &alerts;
        const fs::path rules = fs::path(DROVN_SOURCE_DIR) / "data" / "rules";
        ClientKit kit = ToolkitClientKit();
        kit.menuScreens.chestPopup = ChestPopupScreen();
        RegisterClientScenes(eng.engine(),
                             {.offline = true,
                              .playerId = 1,
                              .localMetaRulesJson = ReadText(rules / "local_meta_rules.json"),
                              .localBattleRulesJson = ReadText(rules / "battle_rules.json"),
                              .localChallengeRulesJson = ReadText(rules / "local_challenges.json")},
                             std::move(kit));
        eng.Boot(0);
        const auto find = [&]() -> ChestRewardPopup* {
            GameMaster* master = GameMaster::instance(eng.engine());
            MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
            return menu ? dynamic_cast<ChestRewardPopup*>(menu->chestPopupUI.get()) : nullptr;
        };
        if (!eng.StepUntil([&] { return find() != nullptr; }, 600)) return;
        popup = find();
        player = GameMaster::instance(eng.engine())->pmc->player.get();
        player->PlayerProgress->Gold = 1'000'000;
        reward.Gold = 100'000;
        reward.CardRewards = std::vector<SDD::CardRewardObject>(19, SDD::CardRewardObject{52, SDD::Rarity::Common, 1});
    }
    ~PopupScene() {
        GameMaster::Services(eng.engine()) = {};
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // The chest dropped, answered, opened and fanned.
    void Open() {
        popup->Initialize(1, 0);
        popup->ReceiveChestReward(reward, player);
        eng.StepUntil([&] { return !popup->chestOpening && !popup->chestDropping; }, 600);
        eng.Step(60);
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 1.0f / 60}};
    fs::path dir;
    std::unique_ptr<Platform::Preferences> prefs;
    Platform::NativeAlerts alerts;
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
