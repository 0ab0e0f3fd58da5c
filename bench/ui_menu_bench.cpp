// One rendered frame of the main menu, headless: at rest only the shown page's canvas is enabled
// and drawn; mid-swipe the finger holds a horizontal drag that moves every frame, all five pages
// are enabled and the view follows. allocs_per_frame counts the whole frame, input and layout
// included: none at rest; mid-swipe the moving pointer's hit test takes two (as many with the
// menu's swipe locked off), the menu's own part none.

#include <benchmark/benchmark.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/ui_system.h"
#include "ui/menu/main_menu_template.h"
#include "ui/menu/main_menu_ui.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

constexpr glm::vec2 Screen{540, 960};

struct Menu {
    Menu() {
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::UiSystem::Of(engine()).SetScreen(Screen);
        Platform::GameObject& root = engine().CreateObject("GameMaster");
        auto& coordinator = root.Add<PlayerModelCoordinator>();
        root.Add<GameMaster>(coordinator, true);
        coordinator.player = std::make_unique<Quarrystone::Drovn::SharedDataDefinitions::Player>();
        menu = engine().Instantiate(MainMenuRoot()).Find<MainMenu>();
        menu->StartRoutine(menu->InitializeMenuUI(&coordinator, nullptr));
        eng.Step(25);
        while (engine().time().UnscaledNow() < menu->startTime + menu->startDelay + 0.5) eng.Step(1);
    }
    Platform::Engine& engine() { return eng.engine(); }
    void Post(Platform::InputEvent::Kind kind, glm::vec2 at) {
        Platform::InputEvent e;
        e.kind = kind;
        e.position = at;
        Platform::UiSystem::Of(engine()).input().Post(e);
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 1.0f / 60}};
    MainMenu* menu = nullptr;
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_MenuFrameAtRest(benchmark::State& state) {
    Menu m;
    m.eng.Step(10);
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        m.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_MenuFrameAtRest);

void BM_MenuFrameMidSwipe(benchmark::State& state) {
    Menu m;
    const glm::vec2 centre = Screen * 0.5f;
    m.Post(Platform::InputEvent::Kind::MouseMove, centre);
    m.Post(Platform::InputEvent::Kind::MouseDown, centre);
    m.eng.Step(1);
    m.Post(Platform::InputEvent::Kind::MouseMove, centre - glm::vec2(150, 0));
    m.eng.Step(1);
    if (!m.menu->swipeIsHorizontal) {
        state.SkipWithError("the drag did not lock horizontally");
        return;
    }
    float offset = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        offset = offset > 100 ? 0 : offset + 7;   // to and fro within a page's width
        ::Drovn::Bench::AllocationScope scope;
        m.Post(Platform::InputEvent::Kind::MouseMove, centre - glm::vec2(150 + offset, 0));
        m.eng.Step(1);
        allocations += scope.Count();
    }
    Report(state, allocations);
}
BENCHMARK(BM_MenuFrameMidSwipe);

}  // namespace

BENCHMARK_MAIN();
