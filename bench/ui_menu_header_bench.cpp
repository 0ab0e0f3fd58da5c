// The header bar's frame under the main menu, one rendered frame per iteration, headless and in
// SDL2's software renderer (540 × 960; SDL's dummy video driver without a display):
// - AtRest: the counters standing, nothing flying;
// - FlyIn: a reward of 20,000 gold and 7,000 gems flown in over and over, its icons spawned all
//   at once (spawn interval 0), so that 50 gold and 35 gem icons are in flight together, then
//   the counters count up; a new reward starts when the last one has been counted.
// allocs_per_frame counts every heap allocation of the frames (input, layout, drawing included);
// allocs_per_flight_frame only those of the frames in which the icons fly and none spawns (the
// spawns clone the icons and build their sequences). At rest no frame allocates.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/ui_system.h"
#include "ui/menu/header/header_stats.h"
#include "ui/menu/header/header_template.h"
#include "ui/menu/main_menu_template.h"
#include "ui/menu/main_menu_ui.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

constexpr glm::vec2 Screen{540, 960};
constexpr float Frame = 1.0f / 60;
constexpr int32_t Gold = 20000, Gems = 7000;   // 50 and 35 icons

// The menu with the header in its slot, built and past its start, on an engine of either backend.
template <class Backend>
struct HeaderScene {
    explicit HeaderScene(Backend& backend) : eng(backend) {
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        if constexpr (std::is_same_v<Backend, Platform::HeadlessEngine>) Platform::UiSystem::Of(engine()).SetScreen(Screen);
        Platform::GameObject& root = engine().CreateObject("GameMaster");
        auto& coordinator = root.template Add<PlayerModelCoordinator>();
        root.template Add<GameMaster>(coordinator, true);
        coordinator.player = std::make_unique<SDD::Player>();
        if (!coordinator.player->PlayerProgress) coordinator.player->PlayerProgress.emplace();
        coordinator.player->PlayerProgress->Gold = Gold;
        coordinator.player->PlayerProgress->Gems = Gems;
        MenuScreens screens;
        screens.headerStats = HeaderScreen();
        menu = engine().Instantiate(MainMenuTemplate(MainMenuRoot(), std::move(screens))).template Find<MainMenu>();
        coordinator.mainMenu = *menu;
        menu->StartRoutine(menu->InitializeMenuUI(&coordinator, nullptr));
        header = dynamic_cast<HeaderStats*>(HeaderStatAnimationUI::instance(engine()));
        eng.Step(25, Frame);
        while (engine().time().UnscaledNow() < menu->startTime + menu->startDelay + 0.5) eng.Step(1, Frame);
    }
    Platform::Engine& engine() { return eng.engine(); }
    void Reward() {
        const glm::vec3 at(270, 300, 0);
        header->AnimateRewards(Gold, Gems, 0, 0, 0, at, at, at, at, at, {});
    }
    bool Landed() const { return header->goldDiffs.empty() && header->gemDiffs.empty() && header->activeGoldCount == 0; }

    Backend& eng;
    MainMenu* menu = nullptr;
    HeaderStats* header = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

template <class Backend>
void AtRest(benchmark::State& state, Backend& backend) {
    HeaderScene<Backend> scene(backend);
    if (!scene.header) return state.SkipWithError("no header under the menu");
    scene.eng.Step(10, Frame);
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1, Frame);
        allocations += scope.Count();
    }
    Report(state, allocations);
}

template <class Backend>
void FlyIn(benchmark::State& state, Backend& backend) {
    HeaderScene<Backend> scene(backend);
    if (!scene.header) return state.SkipWithError("no header under the menu");
    scene.header->spawnDelayInterval = 0;
    uint64_t allocations = 0, flightAllocations = 0, flightFrames = 0;
    int32_t mostGold = 0, mostGems = 0;
    int sinceScheduled = -1;   // frames since the icons were scheduled (they spawn in the next one)
    for (auto _ : state) {
        if (scene.Landed()) {
            scene.Reward();
            sinceScheduled = -1;
        }
        const bool flying = sinceScheduled >= 2 && scene.header->activeGoldCount > 0;
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1, Frame);
        const uint64_t count = scope.Count();
        allocations += count;
        if (flying) {
            flightAllocations += count;
            ++flightFrames;
        }
        if (sinceScheduled >= 0) ++sinceScheduled;
        else if (scene.header->activeGoldCount > 0) sinceScheduled = 0;
        mostGold = std::max(mostGold, scene.header->activeGoldCount);
        mostGems = std::max(mostGems, scene.header->activeGemCount);
    }
    Report(state, allocations);
    state.counters["allocs_per_flight_frame"] =
        flightFrames ? static_cast<double>(flightAllocations) / static_cast<double>(flightFrames) : 0.0;
    state.counters["gold_in_flight"] = mostGold;
    state.counters["gems_in_flight"] = mostGems;
}

std::unique_ptr<Platform::SdlEngine> OpenWindow() {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    return std::make_unique<Platform::SdlEngine>(Platform::SdlConfig{.title = "Drovn header benchmark",
                                                                     .width = static_cast<int>(Screen.x),
                                                                     .height = static_cast<int>(Screen.y),
                                                                     .softwareRenderer = true,
                                                                     .audio = false,
                                                                     .seed = 1,
                                                                     .echoLog = false});
}

void BM_HeaderAtRestHeadless(benchmark::State& state) {
    Platform::HeadlessEngine eng{{.frameSeconds = Frame}};
    AtRest(state, eng);
}
BENCHMARK(BM_HeaderAtRestHeadless);

void BM_HeaderFlyInHeadless(benchmark::State& state) {
    Platform::HeadlessEngine eng{{.frameSeconds = Frame}};
    FlyIn(state, eng);
}
BENCHMARK(BM_HeaderFlyInHeadless);

void BM_HeaderAtRestSdl2(benchmark::State& state) {
    auto window = OpenWindow();
    AtRest(state, *window);
}
BENCHMARK(BM_HeaderAtRestSdl2)->Unit(benchmark::kMicrosecond);

void BM_HeaderFlyInSdl2(benchmark::State& state) {
    auto window = OpenWindow();
    FlyIn(state, *window);
}
BENCHMARK(BM_HeaderFlyInSdl2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
