// One frame of drovn-client's window in the offline trainer battle, as a person sees it at 60
// frames a second: the window's events, the engine's frame (the battle's coordinator, its
// simulation steps every third frame, the views' interpolation), drawing everything the battle
// scene holds with SDL's software renderer into a 540 × 960 window, and presenting. The computer
// plays both sides. The run goes to the battle's 30th second on 50 ms frames, settles for a
// second, then measures 600 frames of 1/60 s (ten seconds of battle) and closes the window.
// The whole-battle runs measure from the battle's third second to its 173rd (10,200 frames):
// every event of the battle (the troops' deploys and deaths, each kind of cast, the shots' hits)
// and not only a stretch of it.
//
// Reported: CPU time per frame (the main thread's), the wall time, and the heap allocations per
// frame in that steady state ("allocationsPerFrame"); the label names the video driver's renderer.
// The same battle headless (nothing drawn) shows what the engine's frame costs alone.
//
// Under callgrind (--collect-atstart=no) only the measured frames are counted: their instructions
// do not move with the machine's load as their times do. With DROVN_ALLOC_TRACE=FILE the measured
// frames' allocations write their stacks there (bench/alloc_stacks.py groups them).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define DROVN_CALLGRIND 1
#endif

#include "battle/simulation/game_simulation_context.h"
#include "bench/alloc_counter.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "tools/drovn_client/client_tool.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarrystone::Drovn;

constexpr int64_t kMeasureFromBattleFrame = 600;   // 30 s into the battle
constexpr int kFrames = 600;
constexpr int64_t kWholeBattleFromFrame = 60;       // 3 s in: the kingdoms are up
constexpr int kWholeBattleFrames = 10200;           // to battle frame 3460 of the 3600

// Under callgrind, starts or stops counting; nothing otherwise.
void ToggleCounting() {
#ifdef DROVN_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

int64_t BattleFrame(Quarrystone::Platform::Engine& engine) {
    Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine);
    Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    return context && context->lockstepSimulation ? context->lockstepSimulation->SimulationFrame() : -1;
}

// Settles for a second of 1/60 s frames, then measures the benchmark's frames: their allocations
// per frame as a counter, their instructions under callgrind.
template <class Frames>
void MeasureSteadyFrames(benchmark::State& state, Frames& frames) {
    frames.Step(60, 1.0f / 60.0f);
    const ::Drovn::Bench::AllocationScope allocations;
    ::Drovn::Bench::TraceAllocations(true);
    ToggleCounting();
    for (auto _ : state) frames.Step(1, 1.0f / 60.0f);
    ToggleCounting();
    ::Drovn::Bench::TraceAllocations(false);
    state.counters["allocationsPerFrame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// The offline trainer battle, the computer playing both sides, in a data folder of its own;
// `measured` says whether the options' frame hook reached the battle's measured frames.
void RunTrainerBattle(benchmark::State& state, Tools::ClientOptions options, const bool& measured) {
    std::random_device entropy;
    const fs::path data = fs::temp_directory_path() / ("drovn-bench-client-" + std::to_string(entropy()));
    options.dataDir = data;
    options.bundledData = fs::path(DROVN_SOURCE_DIR) / "data";
    options.seed = 7;
    options.autoplay = true;
    std::ostringstream out;
    std::ostringstream err;
    const int code = Tools::RunClient(options, out, err);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (!measured) state.SkipWithError(("the battle was not reached: exit " + std::to_string(code) + " " + err.str()).c_str());
}

void WindowFramesFrom(benchmark::State& state, int64_t fromBattleFrame) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);

    Tools::ClientOptions options;
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    bool measured = false;
    options.afterWindowFrame = [&](Quarrystone::Platform::SdlEngine& window) {
        if (measured || BattleFrame(window.engine()) < fromBattleFrame) return;
        measured = true;
        MeasureSteadyFrames(state, window);
        state.SetLabel(std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ", " +
                       window.RendererName() + ", " + std::to_string(window.PixelSize().x) + "x" +
                       std::to_string(window.PixelSize().y));
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = window.WindowId();
        SDL_PushEvent(&close);
    };
    RunTrainerBattle(state, std::move(options), measured);
}

void HeadlessFramesFrom(benchmark::State& state, int64_t fromBattleFrame) {
    Tools::ClientOptions options;
    bool measured = false;
    options.afterHeadlessFrame = [&](Quarrystone::Platform::HeadlessEngine& eng) {
        if (measured || BattleFrame(eng.engine()) < fromBattleFrame) return;
        measured = true;
        MeasureSteadyFrames(state, eng);
        eng.application().Quit();
    };
    RunTrainerBattle(state, std::move(options), measured);
}

void BM_WindowFrameInTrainerBattle(benchmark::State& state) { WindowFramesFrom(state, kMeasureFromBattleFrame); }
BENCHMARK(BM_WindowFrameInTrainerBattle)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameInTrainerBattle(benchmark::State& state) { HeadlessFramesFrom(state, kMeasureFromBattleFrame); }
BENCHMARK(BM_HeadlessFrameInTrainerBattle)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_WindowFramesOfAWholeTrainerBattle(benchmark::State& state) { WindowFramesFrom(state, kWholeBattleFromFrame); }
BENCHMARK(BM_WindowFramesOfAWholeTrainerBattle)->Iterations(kWholeBattleFrames)->Unit(benchmark::kMillisecond);

void BM_HeadlessFramesOfAWholeTrainerBattle(benchmark::State& state) { HeadlessFramesFrom(state, kWholeBattleFromFrame); }
BENCHMARK(BM_HeadlessFramesOfAWholeTrainerBattle)->Iterations(kWholeBattleFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
