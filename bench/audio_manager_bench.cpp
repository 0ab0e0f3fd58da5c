// The audio manager's positional sounds in a big fight: 300 requests a frame from 300 sources at
// their own distances from the listener, over 20 clips, queued nearest first and thinned, then
// played in the late audio band. One iteration is one rendered frame on the headless engine
// (its empty frame's cost included, see bench_platform_engine); the sources move every frame so
// that the queue's order changes. The engine's audio output is a null one: the cost is the
// manager's and the sources', not a recorder's.
// - queued_per_frame: the requests left after thinning (the one-shots started);
// - allocs_per_frame: zero once the queue and the sources' one-shot lists have their capacity
//   (after twenty seconds of the fight; before, a source's list still grows now and then).
// The second run bypasses the thinning (ByPass3DAudioOptimizations): every request plays.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_manager.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game::Visuals;

namespace {

constexpr int kRequests = 300;
constexpr int kClips = 20;

class NullOutput final : public Platform::IAudioOutput {
public:
    void Report(const Platform::AudioRecord&) override {}
};

struct Fight {
    explicit Fight(bool bypass) {
        eng.scenes().Register(0, "Boot", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::AudioSystem::Of(eng.engine()).SetOutput(&output);
        Platform::GameObject& root = eng.engine().CreateObject("AudioManager");
        Platform::GameObject& listener = root.AddChild("Listener");
        listener.Add<Platform::AudioListener>();
        listener.Add<AudioListenerSingleton>();
        manager = &root.Add<AudioManager>();
        manager->ByPass3DAudioOptimizations = bypass;
        for (int c = 0; c < kClips; ++c) {
            auto clip = std::make_shared<Platform::AudioClip>();
            clip->name = "Clip" + std::to_string(c);
            clip->length = 0.2f + 0.05f * static_cast<float>(c % 5);
            clips.push_back(std::move(clip));
        }
        for (int i = 0; i < kRequests; ++i) {
            Platform::GameObject& unit = eng.engine().CreateObject("Unit" + std::to_string(i));
            sources.push_back(&unit.Add<Platform::AudioSource>());
        }
        eng.Step();
    }
    // One frame of the fight: every source moves, asks for its clip, and the frame runs.
    void Frame() {
        ++frame;
        for (int i = 0; i < kRequests; ++i) {
            const float x = static_cast<float>((i * 37 + frame * 11) % 200) - 100.0f;
            const float z = static_cast<float>((i * 53 + frame * 7) % 160) - 80.0f;
            sources[static_cast<size_t>(i)]->transform().SetPosition({x, 0.0f, z});
            manager->Play3DAudio(sources[static_cast<size_t>(i)], clips[static_cast<size_t>((i + frame) % kClips)]);
        }
        queued += manager->audioRequests().size();
        eng.Step();
    }

    NullOutput output;
    Platform::HeadlessEngine eng{{.frameSeconds = 1.0f / 60.0f}};
    AudioManager* manager = nullptr;
    std::vector<Platform::AudioClipPtr> clips;
    std::vector<Platform::AudioSource*> sources;
    int frame = 0;
    size_t queued = 0;
};

void Run(benchmark::State& state, bool bypass) {
    Fight fight(bypass);
    for (int i = 0; i < 1200; ++i) fight.Frame();   // twenty seconds: capacities reached
    fight.queued = 0;
    const ::Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) fight.Frame();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
    state.counters["queued_per_frame"] = static_cast<double>(fight.queued) / frames;
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_PositionalRequestsOfAFrame(benchmark::State& state) { Run(state, false); }
void BM_PositionalRequestsOfAFrameUnthinned(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PositionalRequestsOfAFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PositionalRequestsOfAFrameUnthinned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
