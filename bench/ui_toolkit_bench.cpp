// The interface toolkit's animated widgets live in numbers on the headless backend, one rendered
// frame per iteration (the empty frame's overhead included, see bench_platform_engine):
// - 1,000 looping tween behaviours (200 each of bouncer, slider, alpha tweener, scaler and
//   bouncing object, with rests at the head of their cycles and the three loop types);
// - 1,000 per-frame behaviours (looping flashers, breathing alphas, rotators, floating objects);
// - both together with 100 pulsers and 50 expanding menus that open, wait and close.
// allocs_per_frame shows that a steady frame allocates nothing; a menu's opening allocates one
// thing, the frame of its retract wait's routine (menu_openings_per_frame gives the rate).
// And the eight-direction outline: 200 outlined texts whose meshes are read as the painter reads
// them each frame, steady (no rebuild) and with every text changed each iteration (200 rebuilds
// of 54 vertices); allocs_per_iteration shows that a rebuild reuses the outline's one list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/expanding_menu.h"
#include "ui/toolkit/motion_behaviours.h"
#include "ui/toolkit/text_effects.h"
#include "ui/toolkit/tween_behaviours.h"

using namespace Quarrystone::Platform;
using namespace Quarrystone::Drovn::Game;

namespace {

struct Stage {
    Stage() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
        canvas = &eng.engine().CreateObject("Canvas");
        RectOf(*canvas);
        canvas->Add<Canvas>();
    }
    GameObject& Element(int i) {
        GameObject& o = canvas->AddChild("Element" + std::to_string(i));
        RectOf(o).SetAnchoredPosition({float(i % 40) * 20, float(i / 40) * 20});
        o.Add<Image>();
        return o;
    }
    HeadlessEngine eng;
    GameObject* canvas = nullptr;
};

void AddLoopingTweens(Stage& s, int count) {
    const LoopType loops[] = {LoopType::Yoyo, LoopType::Restart, LoopType::Incremental};
    for (int i = 0; i < count; ++i) {
        GameObject& o = s.Element(i);
        const LoopType loop = loops[i % 3];
        const float delay = 0.1f * float(i % 4);
        switch (i % 5) {
        case 0: {
            auto& b = o.Add<UIBouncer>();
            b.bounceDelay = delay;
            b.bounceLoop = loop;
            b.bounceEase = Ease::InOutSine;
            break;
        }
        case 1: {
            auto& b = o.Add<UISlider>();
            b.bounceDelay = delay;
            b.bounceLoop = loop;
            break;
        }
        case 2: {
            auto& a = o.Add<UIAlphaTweener>();
            a.fadeDelay = delay;
            a.fadeLoop = loop;
            break;
        }
        case 3: {
            auto& sc = o.Add<UIScaler>();
            sc.scaleSize = glm::vec3(1.2f);
            sc.scaleLoop = loop;
            break;
        }
        default: {
            auto& b = o.Add<BouncingObject>();
            b.bounceDirection = {0, 1, 0};
            b.bounceDelay = delay;
            b.bounceLoop = loop;
            break;
        }
        }
    }
}

void AddPerFrameBehaviours(Stage& s, int count, int first) {
    for (int i = 0; i < count; ++i) {
        GameObject& o = s.Element(first + i);
        switch (i % 4) {
        case 0: {
            auto& f = o.Add<UIFlasher>();
            f.loop = true;
            f.flashDuration = 0.3f;
            f.Flash();
            break;
        }
        case 1: o.Add<UIFadeInOut>(); break;
        case 2: o.Add<UIRotator>().rotationSpeed = 45; break;
        default: {
            auto& f = o.Add<FloatingObject>();
            f.rotationAngle = 10;
            f.rotationFrequency = 1;
            break;
        }
        }
    }
}

// Menus that are toggled open every two seconds of the benchmark's frames: they open, wait and
// close by themselves, and are opened again.
int g_openings = 0;

class MenuCycler : public Component {
public:
    ExpandingMenuUI* menu = nullptr;
    int frame = 0;

protected:
    void OnFrame() override {
        if (++frame % 120 == 0 && menu && !menu->isOpen()) {
            menu->ToggleDisplay();
            ++g_openings;
        }
    }
};

void AddMenus(Stage& s, int count, int first) {
    for (int i = 0; i < count; ++i) {
        GameObject& o = s.eng.engine().Instantiate(
            [i, first](GameObject& root) {
                root.SetName("Menu" + std::to_string(first + i));
                RectOf(root);
                GameObject& container = root.AddChild("Container");
                RectOf(container).SetSizeDelta({40, 40});
                GameObject& contents = container.AddChild("Contents");
                RectOf(contents);
                CanvasGroup& group = contents.Add<CanvasGroup>();
                auto& m = root.Add<ExpandingMenuUI>();
                m.expandingContainer = *container.Find<RectTransform>();
                m.fadeCanvasGroup = group;
                m.autoRetractDelay = 0.5f;
                root.Add<MenuCycler>().menu = &m;
            },
            &s.canvas->transform());
        o.Find<MenuCycler>()->frame = i;   // spread over the frames
    }
}

void Run(benchmark::State& state, Stage& s) {
    // A minute of frames first: every behaviour started, each menu through a cycle, every lazy
    // buffer of the engine grown to its working size.
    s.eng.Step(3600);
    g_openings = 0;
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) s.eng.Step();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    // Each opening of a menu starts its retract wait, a routine whose frame is allocated.
    if (g_openings > 0)
        state.counters["menu_openings_per_frame"] =
            benchmark::Counter(static_cast<double>(g_openings), benchmark::Counter::kAvgIterations);
    state.counters["live_tweens"] = static_cast<double>(Tweens::Of(s.eng.engine()).ActiveCount());
    state.counters["live_routines"] = static_cast<double>(s.eng.engine().LiveRoutineCount());
}

void BM_Frame1000LoopingTweenBehaviours(benchmark::State& state) {
    Stage s;
    AddLoopingTweens(s, 1000);
    Run(state, s);
}
BENCHMARK(BM_Frame1000LoopingTweenBehaviours);

void BM_Frame1000PerFrameBehaviours(benchmark::State& state) {
    Stage s;
    AddPerFrameBehaviours(s, 1000, 0);
    Run(state, s);
}
BENCHMARK(BM_Frame1000PerFrameBehaviours);

void BM_FrameAllTogetherWithPulsersAndMenus(benchmark::State& state) {
    Stage s;
    AddLoopingTweens(s, 1000);
    AddPerFrameBehaviours(s, 1000, 1000);
    for (int i = 0; i < 100; ++i) s.Element(2000 + i).Add<UIPulser>().pulseDelay = 0.5f;
    AddMenus(s, 50, 2100);
    Run(state, s);
}
BENCHMARK(BM_FrameAllTogetherWithPulsersAndMenus);

void RunOutlines(benchmark::State& state, bool change) {
    Stage s;
    std::vector<Text*> texts;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = s.Element(i);
        Text& t = o.Add<Text>();
        t.SetText("Gold");
        o.Add<Quarrystone::Drovn::ImprovedOutline>();
        texts.push_back(&t);
    }
    FixedTextMetrics metrics;
    const char* words[] = {"Gold", "Gems", "Wins"};
    size_t vertices = 0;
    for (Text* t : texts) vertices += t->Mesh(metrics).size();   // every list at its working size
    int n = 0;
    Drovn::Bench::AllocationScope scope;
    for (auto _ : state) {
        ++n;
        for (Text* t : texts) {
            if (change) t->SetText(words[n % 3]);
            benchmark::DoNotOptimize(t->Mesh(metrics).data());
        }
    }
    state.counters["allocs_per_iteration"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_200OutlinedTextsSteady(benchmark::State& state) { RunOutlines(state, false); }
BENCHMARK(BM_200OutlinedTextsSteady);

void BM_200OutlinedTextsRebuilt(benchmark::State& state) { RunOutlines(state, true); }
BENCHMARK(BM_200OutlinedTextsRebuilt);

}  // namespace


BENCHMARK_MAIN();
