// The image cache's record map, read from the preferences and written back whole by every
// operation: a clear of an empty folder against maps of a few hundred stamps (the map's cost and
// nothing else), and a load of one cached picture among them (the map, the file and its decoding).
// The argument is the number of stamps.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/headless/headless_engine.h"
#include "platform/prefs/preferences.h"
#include "rules/client_time.h"
#include "server/web_api_request.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace fs = std::filesystem;

namespace {

// A 1 by 1 PNG.
const uint8_t TinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

struct CacheBench {
    explicit CacheBench(int stamps) {
        std::string pattern = (fs::temp_directory_path() / "drovn-cache-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root = pattern;
        eng = std::make_unique<Platform::HeadlessEngine>(Platform::HeadlessConfig{.dataPath = root / "data"});
        prefs = std::make_unique<Platform::Preferences>(root / "prefs.sqlite", eng->log());
        WebAPIRequest::Services(eng->engine()).prefs = prefs.get();
        WebAPIRequest::Services(eng->engine()).clock = &clock;
        // Stamps of a day ago, none aged: every operation writes back what it read.
        std::string record = "{";
        const std::string stamp = Drovn::ToDateTime(clock.ClientTimeUTC() - std::chrono::hours(24)).ToIsoString();
        for (int i = 0; i < stamps; ++i) {
            if (i) record += ",";
            record += "\"offer_art_" + std::to_string(i) + "_retina.png\":\"" + stamp + "\"";
        }
        prefs->SetString("ImageRecord", record + "}");
        WebAPIRequest::SaveImageToCache(eng->engine(), "https://files.example.com/offers/offer_art_0_retina.png",
                                        TinyPng, "offers");
        fs::create_directories(root / "data" / "news");
    }
    ~CacheBench() {
        prefs.reset();
        eng.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root;
    Platform::ManualClientClock clock{Platform::UtcTime(Platform::UtcTicks(17'723'664'000'000'000))};
    std::unique_ptr<Platform::HeadlessEngine> eng;
    std::unique_ptr<Platform::Preferences> prefs;
};

void BM_ClearOldOfAnEmptyFolder(benchmark::State& state) {
    CacheBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) WebAPIRequest::ClearOldImageRecords(bench.eng->engine(), "news");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["map_bytes"] = static_cast<double>(bench.prefs->GetString("ImageRecord").size());
}
BENCHMARK(BM_ClearOldOfAnEmptyFolder)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LoadOneCachedPicture(benchmark::State& state) {
    CacheBench bench(static_cast<int>(state.range(0)));
    const std::string url = "https://files.example.com/offers/offer_art_0_retina.png";
    for (auto _ : state) {
        auto texture = WebAPIRequest::LoadImageFromCache(bench.eng->engine(), url, "offers");
        if (!texture) state.SkipWithError("not cached");
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_LoadOneCachedPicture)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
