// The engine's shared services in a real window: texts measured in the fonts they are drawn with
// (a layout sizes a text to its drawn glyphs), pointer enter and exit from SDL's mouse motion, the
// interface's sorting layers and the particle systems drawn among its items.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/particles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Gaps = WindowTest;

GameObject& OverlayCanvas(SdlEngine& window) {
    GameObject& canvas = window.engine().CreateObject("Canvas");
    RectOf(canvas);
    canvas.Add<Canvas>();
    canvas.Add<GraphicRaycaster>();
    return canvas;
}

TEST_F(Gaps, ALayoutSizesATextToTheGlyphsTheWindowDraws) {
    GameObject& canvas = OverlayCanvas(*window);
    GameObject& row = canvas.AddChild("Row");
    RectTransform& r = RectOf(row);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({300, 60});
    r.SetAnchoredPosition({10, 100});   // x 10..310, y 100..160
    auto& group = row.Add<HorizontalLayoutGroup>();
    group.childControlWidth = true;
    group.childForceExpandWidth = false;
    GameObject& label = row.AddChild("Label");
    RectOf(label);
    Text& text = label.Add<Text>();
    text.fontSize = 32;

    ITextMetrics& metrics = UiSystem::Of(window->engine()).textMetrics();
    EXPECT_EQ(dynamic_cast<FixedTextMetrics*>(&metrics), nullptr);   // the window's fonts
    std::vector<float> widths;
    for (const char* s : {"il", "WWW", "Drovn 1,234", "mmmm"}) {
        SCOPED_TRACE(s);
        text.SetText(s);
        window->Step(2);
        const float width = label.Find<RectTransform>()->rect().width;
        EXPECT_NEAR(width, metrics.LineWidth("", 32, false, s), 1e-3);
        widths.push_back(width);
        // The white glyphs' horizontal extent on the screen: inside the laid-out box, filling it.
        const Texture shot = window->Screenshot();
        int left = Width, right = -1;
        for (int y = 100; y < 160; ++y)
            for (int x = 0; x < Width; ++x)
                if (PixelAt(shot, x, y).r > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left);
        EXPECT_GE(left, 10);
        EXPECT_LE(right, 10 + static_cast<int>(width) + 1);
        EXPECT_GE(right - left + 1, static_cast<int>(width) - 8);   // the glyphs' side bearings at most
    }
    EXPECT_LT(widths[0], widths[1]);   // real metrics: "il" is narrower than "WWW"
    EXPECT_LT(widths[1], widths[2]);
}

class HoverNote : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::vector<std::string>* trace = nullptr;
    void OnPointerEnter(PointerEventData&) override { trace->push_back(object().name() + " Enter"); }
    void OnPointerExit(PointerEventData&) override { trace->push_back(object().name() + " Exit"); }
};

TEST_F(Gaps, TheMouseMovingOverAnImageEntersAndLeavesIt) {
    GameObject& canvas = OverlayCanvas(*window);
    GameObject& tile = canvas.AddChild("Tile");
    RectTransform& r = RectOf(tile);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({100, 100});
    r.SetAnchoredPosition({50, 50});   // x 50..150, y 50..150
    tile.Add<Image>();
    std::vector<std::string> trace;
    tile.Add<HoverNote>().trace = &trace;
    window->Step(1);
    struct Move {
        int x, y;
        std::vector<std::string> events;
    };
    const Move moves[] = {{20, 20, {}}, {100, 100, {"Tile Enter"}}, {120, 60, {}}, {200, 200, {"Tile Exit"}}};
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
        trace.clear();
        PushMouseMove(m.x, m.y);
        window->Step(1);
        EXPECT_EQ(trace, m.events);
    }
}

// A panel on its own canvas in the "Effects_ForeGround" layer draws over a screen of a higher order
// in "Default" (the moved emote panel over the end-of-battle screen), and goes back under it when
// its canvas stops overriding the sorting.
TEST_F(Gaps, ASortingLayerDrawsAboveHigherOrdersOfTheLayerBelow) {
    GameObject& low = OverlayCanvas(*window);
    GameObject& high = OverlayCanvas(*window);
    high.Find<Canvas>()->sortingOrder = 40;
    const auto tile = [](GameObject& parent, const char* name, Color color) -> GameObject& {
        GameObject& o = parent.AddChild(name);
        RectTransform& r = RectOf(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta({100, 100});
        r.SetAnchoredPosition({50, 50});   // x 50..150, y 50..150
        o.Add<Image>().color = color;
        return o;
    };
    tile(high, "Screen", {0, 0, 1, 1});
    GameObject& panel = tile(low, "Panel", {1, 0, 0, 1});
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 100, 100), {0, 0, 255}));
    Canvas& own = panel.Add<Canvas>();
    own.overrideSorting = true;
    own.sortingLayerName = "Effects_ForeGround";
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 100, 100), {255, 0, 0}));
    own.overrideSorting = false;
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 100, 100), {0, 0, 255}));
}

// A particle system inside an overlay canvas is drawn in its place among the canvas's items: over
// what comes before it, under what comes after it, each particle where it lies in screen pixels.
TEST_F(Gaps, AParticleSystemOnAnOverlayCanvasIsDrawnInItsPlaceAmongItsItems) {
    GameObject& canvas = OverlayCanvas(*window);
    const auto tile = [&canvas](const char* name, glm::vec2 at, glm::vec2 size, Color color) {
        GameObject& o = canvas.AddChild(name);
        RectTransform& r = RectOf(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(at);
        o.Add<Image>().color = color;
    };
    tile("Under", {50, 50}, {100, 100}, {1, 0, 0, 1});   // x 50..150, y 50..150
    GameObject& sparks = canvas.AddChild("Sparks");
    RectOf(sparks);
    auto& ps = sparks.Add<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionEnabled = false;
    ps.renderMode = ParticleSystem::RenderMode::Billboard;
    ps.startLifetime = std::numeric_limits<float>::infinity();
    ps.startColor = {0, 1, 0, 1};
    ps.SetMaxParticles(2);
    ps.Emit(2);
    std::vector<ParticleSystem::Particle> p(2);
    ASSERT_EQ(ps.GetParticles(p), 2);
    p[0].position = {80, 100, 0};
    p[1].position = {130, 100, 0};
    for (auto& one : p) one.startSize = 10;
    ps.SetParticles(p);
    tile("Over", {120, 50}, {30, 100}, {0, 0, 1, 1});   // x 120..150
    window->Step(1);
    const Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 80, 100), {0, 255, 0})) << "over the tile before it: " << PixelAt(shot, 80, 100);
    EXPECT_TRUE(Near(PixelAt(shot, 86, 100), {255, 0, 0})) << "10 pixels across: " << PixelAt(shot, 86, 100);
    EXPECT_TRUE(Near(PixelAt(shot, 130, 100), {0, 0, 255})) << "under the tile after it: " << PixelAt(shot, 130, 100);
}

// A notch the desktop lacks: the window's start setting is the interface's safe area.
class NotchedWindow : public WindowTest {
protected:
    NotchedWindow() : WindowTest({.width = Width, .height = Height, .safeArea = {0, 12, 320, 204}}) {}
};

TEST_F(NotchedWindow, AWindowStartedWithASafeAreaReportsIt) {
    window->Step(1);
    EXPECT_EQ(UiSystem::Of(window->engine()).SafeArea(), (Rect{0, 12, 320, 204}));
    EXPECT_EQ(UiSystem::Of(window->engine()).ScreenSize(), glm::vec2(Width, Height));
}

TEST_F(Gaps, AWindowStartedWithoutASafeAreaReportsTheWholeWindow) {
    window->Step(1);
    EXPECT_EQ(UiSystem::Of(window->engine()).SafeArea(), (Rect{0, 0, Width, Height}));
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
