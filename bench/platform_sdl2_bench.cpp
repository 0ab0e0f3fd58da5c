// The SDL2 backend's whole frame with SDL's software renderer: events, the engine's frame, drawing
// from state and presenting, for 500 sprites and 50 texts in a 540 × 960 window; one frame per
// iteration. The sprites are textured quads of the placeholder art, either in the world (mesh
// renderers seen by an orthographic camera) or on an overlay canvas (images); the texts sit on the
// canvas, either unchanged (their rendered glyphs are reused) or all changing every frame (each
// one set again in the font, as countdowns and counters do).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using namespace Quarrystone::Platform;

namespace {

constexpr int kSprites = 500;
constexpr int kTexts = 50;
constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::unique_ptr<SdlEngine> OpenWindow() {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = std::make_unique<SdlEngine>(SdlConfig{.title = "Drovn frame benchmark", .width = kWidth, .height = kHeight,
                                                        .softwareRenderer = true, .audio = false, .seed = 1, .echoLog = false});
    window->scenes().Register(0, "Bench", [](Scene&) {});
    window->Boot(0);
    return window;
}

GameObject& Canvas_(Engine& engine) {
    GameObject& o = engine.CreateObject("Canvas");
    RectOf(o);
    o.Add<Canvas>();
    return o;
}

GameObject& Element(GameObject& parent, const std::string& name, glm::vec2 min, glm::vec2 size) {
    GameObject& o = parent.AddChild(name);
    RectTransform& r = RectOf(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(min);
    return o;
}

std::vector<Text*> AddTexts(GameObject& canvas) {
    std::vector<Text*> texts;
    for (int i = 0; i < kTexts; ++i) {
        GameObject& o = Element(canvas, "Text", {10.0f + static_cast<float>(i % 2) * 270, 20.0f + static_cast<float>(i / 2) * 37}, {260, 36});
        Text& t = o.Add<Text>();
        t.fontSize = 24;
        t.SetText("Label " + std::to_string(i) + ": 1,234");
        texts.push_back(&t);
    }
    return texts;
}

void WorldSprites(Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.Add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 16;
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    PlaceholderAssets& assets = PlaceholderAssets::Of(engine);
    const char* kinds[] = {"knight", "archer", "giant", "goblin"};
    std::vector<MaterialPtr> materials;
    for (int side = 0; side < 2; ++side)
        for (const char* kind : kinds) {
            auto m = std::make_shared<Material>("Sprites/Default");
            m->SetMainTexture(assets.Unit(kind, side));
            materials.push_back(m);
        }
    for (int i = 0; i < kSprites; ++i) {
        GameObject& o = engine.CreateObject("Sprite");
        // Spread over the view, front to back in rows.
        o.transform().SetLocalPosition({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) * 1.2f - 15.0f,
                                        static_cast<float>(i % 7)});
        o.Add<MeshFilter>().mesh = quad;
        o.Add<MeshRenderer>().SetSharedMaterial(materials[static_cast<size_t>(i) % materials.size()]);
    }
}

void CanvasSprites(GameObject& canvas) {
    const char* icons[] = {"icons/sword", "icons/shield", "icons/gold", "icons/gem", "cards/knight/3", "cards/archer/4"};
    for (int i = 0; i < kSprites; ++i) {
        GameObject& o = Element(canvas, "Image", {static_cast<float>(i % 20) * 26, static_cast<float>(i / 20) * 38}, {48, 48});
        o.Add<Image>().sprite = icons[i % 6];
    }
}

void Run(benchmark::State& state, SdlEngine& window, const std::vector<Text*>& texts, bool changing) {
    window.Step(3);   // textures made, texts rendered once
    int frame = 0;
    for (auto _ : state) {
        if (changing) {
            ++frame;
            for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText("Label " + std::to_string(i) + ": " + std::to_string(frame));
        }
        window.Step(1);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame500WorldSprites50Texts(benchmark::State& state) {
    auto window = OpenWindow();
    WorldSprites(window->engine());
    const auto texts = AddTexts(Canvas_(window->engine()));
    Run(state, *window, texts, state.range(0) != 0);
}
BENCHMARK(BM_Frame500WorldSprites50Texts)->ArgName("changingTexts")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Frame500CanvasImages50Texts(benchmark::State& state) {
    auto window = OpenWindow();
    GameObject& canvas = Canvas_(window->engine());
    CanvasSprites(canvas);
    const auto texts = AddTexts(canvas);
    Run(state, *window, texts, state.range(0) != 0);
}
BENCHMARK(BM_Frame500CanvasImages50Texts)->ArgName("changingTexts")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
