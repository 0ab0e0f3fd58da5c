// What drovn-client holds across battles: six offline battles in one window, one after another as
// a person plays them (entered from the battle page, given up after ten seconds, left through the
// end screen), each measured back on the menu. The window runs on the real clock at the
// application's frame rate, as a player's does (the battles' gates and the loading wait in real
// time), on SDL's dummy driver unless a display is named, with the software renderer.
//
// Reported: the process's resident memory (RSS), the heap in use (mallinfo2's bytes in use) and
// what malloc has taken from the system after battles 1 and 6 and their growth, and the growth of
// the engine's live components and routines; the label lists every battle's figures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/battles_in_one_window.h"
#include "tools/drovn_client/tests/support/window_client.h"

namespace {

using namespace Quarrystone::Drovn;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

constexpr int kBattles = 6;

void BM_MemoryAcrossSixBattlesInOneWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    for (auto _ : state) {
        FakeGameServer server;
        TempFolder data;
        Tools::ClientOptions options = Tools::Testing::OfflineWindowOptions(data.path(), server, 3);
        options.bundledData = std::filesystem::path(DROVN_SOURCE_DIR) / "data";
        options.windowFrameSeconds = 0;   // the real clock
        Tools::Testing::ClientWindow client(std::move(options));
        std::vector<Tools::Testing::Held> held;
        Tools::Testing::PlayBattlesInOneWindow(client, kBattles, held);
        const int code = client.Run();
        if (code != Tools::kClientExitRun || !client.Finished() || held.size() != static_cast<size_t>(kBattles)) {
            state.SkipWithError(("the battles were not played: exit " + std::to_string(code) + ", " + client.Report()).c_str());
            return;
        }
        const Tools::Testing::Held& first = held.front();
        const Tools::Testing::Held& last = held.back();
        state.counters["rssAfterBattle1MiB"] = first.rssMiB;
        state.counters["rssAfterBattle6MiB"] = last.rssMiB;
        state.counters["rssGrowthMiB"] = last.rssMiB - first.rssMiB;
        state.counters["heapAfterBattle1MiB"] = first.heapMiB;
        state.counters["heapAfterBattle6MiB"] = last.heapMiB;
        state.counters["heapGrowthMiB"] = last.heapMiB - first.heapMiB;
        state.counters["reservedAfterBattle1MiB"] = first.reservedMiB;
        state.counters["reservedAfterBattle6MiB"] = last.reservedMiB;
        state.counters["componentGrowth"] = static_cast<double>(last.components) - static_cast<double>(first.components);
        state.counters["routineGrowth"] = static_cast<double>(last.routines) - static_cast<double>(first.routines);
        std::ostringstream label;
        label.precision(4);
        for (size_t i = 0; i < held.size(); ++i)
            label << (i ? "; " : "") << i + 1 << ": " << held[i].rssMiB << "/" << held[i].heapMiB << "/" << held[i].reservedMiB;
        state.SetLabel("RSS/heap/reserved MiB after each battle " + label.str());
    }
}
BENCHMARK(BM_MemoryAcrossSixBattlesInOneWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
