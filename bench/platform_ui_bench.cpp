// The interface's cost per frame for a canvas of 500 images and 50 texts (a tenth of them rich
// texts with a link, laid out for their hits every frame), and some of it in layout groups and a
// grid: one frame per iteration. allocs_per_frame counts what a steady frame takes from the heap
// (the layout pass, the draw list built in the render phase, the rich texts' link boxes and, in
// the window, the drawing from the list): it must be 0.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#ifdef DROVN_BENCH_WINDOW
#include "platform/backends/sdl2/sdl_engine.h"
#endif

using namespace Quarrystone::Platform;

namespace {

constexpr int kImages = 500;
constexpr int kTexts = 50;

GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
    GameObject& o = parent.AddChild(name);
    RectTransform& r = RectOf(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(min);
    return o;
}

// 400 images loose on the canvas, 100 in a grid; 45 plain texts (10 in a row group) and 5 rich.
void BuildCanvas(Engine& engine) {
    GameObject& canvas = engine.CreateObject("Canvas");
    RectOf(canvas);
    canvas.Add<Canvas>();
    canvas.Add<GraphicRaycaster>();
    const char* icons[] = {"icons/sword", "icons/shield", "icons/gold", "icons/gem", "cards/knight/3", "cards/archer/4"};
    for (int i = 0; i < kImages - 100; ++i) {
        GameObject& o = Element(canvas, "Image", {static_cast<float>(i % 20) * 26, static_cast<float>(i / 20) * 38}, {48, 48});
        o.Add<Image>().sprite = icons[i % 6];
    }
    GameObject& gridObject = Element(canvas, "Grid", {0, 760}, {540, 200});
    auto& grid = gridObject.Add<GridLayoutGroup>();
    grid.cellSize = {20, 20};
    grid.spacing = {6, 6};
    for (int i = 0; i < 100; ++i) Element(gridObject, "Cell", {0, 0}, {20, 20}).Add<Image>().sprite = icons[i % 6];
    GameObject& row = Element(canvas, "Row", {0, 700}, {540, 40});
    auto& rowGroup = row.Add<HorizontalLayoutGroup>();
    rowGroup.childControlWidth = true;
    rowGroup.childForceExpandWidth = false;
    for (int i = 0; i < kTexts; ++i) {
        const bool inRow = i < 10;
        GameObject& o = Element(inRow ? row : canvas, "Text", {10.0f + static_cast<float>(i % 2) * 270, 20.0f + static_cast<float>(i / 2) * 26},
                                {260, 24});
        if (i >= kTexts - 5) {
            RichText& t = o.Add<RichText>();
            t.fontSize = 18;
            t.SetText("Read the <color=#FF0000><link=\"rules\">rules</link></color> " + std::to_string(i));
        } else {
            Text& t = o.Add<Text>();
            t.fontSize = 18;
            t.SetText("Label " + std::to_string(i) + ": 1,234");
        }
    }
}

template <class Window>
void RunFrames(benchmark::State& state, Window& window) {
    window.Step(5);   // started, laid out, every list and cache at its size
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) window.Step(1);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["draw_items"] = static_cast<double>(UiSystem::Of(window.engine()).FrameDrawList().size());
}

void BM_Canvas500Images50TextsHeadless(benchmark::State& state) {
    HeadlessEngine eng;
    eng.scenes().Register(0, "Bench", [](Scene&) {});
    eng.Boot(0);
    UiSystem::Of(eng.engine()).SetScreen({540, 960});
    BuildCanvas(eng.engine());
    RunFrames(state, eng);
}
BENCHMARK(BM_Canvas500Images50TextsHeadless)->Unit(benchmark::kMicrosecond);

#ifdef DROVN_BENCH_WINDOW
void BM_Canvas500Images50TextsWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlEngine window(SdlConfig{.title = "Drovn interface benchmark", .width = 540, .height = 960, .softwareRenderer = true,
                               .audio = false, .seed = 1, .echoLog = false});
    window.scenes().Register(0, "Bench", [](Scene&) {});
    window.Boot(0);
    BuildCanvas(window.engine());
    RunFrames(state, window);
}
BENCHMARK(BM_Canvas500Images50TextsWindow)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
