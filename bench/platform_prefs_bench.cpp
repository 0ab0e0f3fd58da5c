// The stores' share of a first start: a fresh data folder's secret store and preferences opened,
// the device's identifier made, a handful of settings saved in the separate saves a start-up
// makes, and both closed. Wall time, since the disk's syncs are what it measures.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/log/logger.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/secret_store.h"

namespace {

using namespace Quarrystone::Platform;
namespace fs = std::filesystem;

void BM_FirstStartStores(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "drovn-bench-prefs";
    Logger log;
    log.ClearSinks();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = root / std::to_string(run++);
        fs::remove_all(folder);
        state.ResumeTiming();
        {
            SecretStore secrets(folder / "secrets.db", log);
            benchmark::DoNotOptimize(secrets.DeviceId());
            Preferences prefs(folder / "prefs.db", log);
            for (int save = 0; save < 4; ++save) {
                prefs.SetInt("setting" + std::to_string(save), save);
                prefs.Save();
            }
        }
    }
    fs::remove_all(root);
}
BENCHMARK(BM_FirstStartStores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
