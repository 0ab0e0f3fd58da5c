// The text and image effects and the small behaviours in a real window, drawn by the SDL2 painter:
// an outlined white text on black shows the outline's colour around the glyph and white inside, a
// blue-to-red gradient read at three heights, a click on a rich-text link reaching the recording
// URL opener, a mouse drag past 40 px moving a draggable tile (and one of 40 not), and a language's
// fallback face drawn once the switcher has appended it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_asset.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/interface_behaviours.h"
#include "ui/toolkit/text_effects.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::GameObject;
using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;

// Looks down the z axis: screen pixels are world x and y.
class FlatCamera : public Platform::Component, public Platform::IUiCamera {
public:
    glm::vec2 WorldToScreenPoint(glm::vec3 w) const override { return {w.x, w.y}; }
    void ScreenPointToRay(glm::vec2 s, glm::vec3& origin, glm::vec3& direction) const override {
        origin = {s.x, s.y, -10.0f};
        direction = {0, 0, 1};
    }
};

class EffectsWindow : public Platform::Testing::WindowTest {
protected:
    EffectsWindow() {
        // A black screen behind everything (on a canvas of its own, first drawn).
        GameObject& canvas = engine().CreateObject("Screen");
        Platform::RectOf(canvas);
        canvas.Add<Platform::Canvas>();
        canvas.Add<Platform::GraphicRaycaster>();
        screenCanvas = &canvas;
        GameObject& back = Element(canvas, "Black", {0, 0}, {Width, Height});
        Platform::Image& image = back.Add<Platform::Image>();
        image.color = Platform::Colors::Black;
        image.raycastTarget = false;
    }
    Platform::Engine& engine() { return window->engine(); }
    static GameObject& Element(GameObject& parent, std::string name, glm::vec2 min, glm::vec2 size) {
        GameObject& o = parent.AddChild(std::move(name));
        Platform::RectTransform& r = Platform::RectOf(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(min);
        return o;
    }
    Platform::Texture Shot() { return window->Screenshot(); }
    // The pixels of a box (x, y from the bottom-left corner) that satisfy the predicate.
    int Count(const Platform::Texture& shot, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& p) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += p(PixelAt(shot, x, y)) ? 1 : 0;
        return n;
    }
    static bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

    GameObject* screenCanvas = nullptr;
};

TEST_F(EffectsWindow, AnOutlinedTextShowsItsOutlineAroundTheGlyphAndWhiteInside) {
    // A full block (U+2588) in white, 40 px, centred in x 60..260, y 80..160; a red outline 3 px out.
    GameObject& label = Element(*screenCanvas, "Label", {60, 80}, {200, 80});
    Platform::Text& text = label.Add<Platform::Text>();
    text.fontSize = 40;
    text.alignment = Platform::TextAnchor::MiddleCenter;
    text.SetText("\xE2\x96\x88");
    text.raycastTarget = false;
    ImprovedOutline& outline = label.Add<ImprovedOutline>();
    outline.SetEffectColor({1, 0, 0, 1});
    outline.SetEffectDistance({3, -3});
    window->Step(2);
    const Platform::Texture shot = Shot();
    ASSERT_EQ(text.Mesh(Platform::UiSystem::Of(engine()).textMetrics()).size(), 54u);

    // The glyph's white run along the box's middle row.
    const int row = 120;
    int left = -1, right = -1;
    for (int x = 60; x < 260; ++x)
        if (White(PixelAt(shot, x, row))) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GT(left, 60) << "no white glyph drawn";
    ASSERT_GT(right - left, 8);
    EXPECT_TRUE(White(PixelAt(shot, (left + right) / 2, row)));
    const Rgb red{255, 0, 0};
    EXPECT_TRUE(Near(PixelAt(shot, left - 2, row), red, 40)) << PixelAt(shot, left - 2, row);
    EXPECT_TRUE(Near(PixelAt(shot, right + 2, row), red, 40)) << PixelAt(shot, right + 2, row);
    EXPECT_TRUE(Near(PixelAt(shot, left - 8, row), {0, 0, 0})) << PixelAt(shot, left - 8, row);

    // Disabled: black where the outline was, the glyph as before.
    outline.SetEnabled(false);
    window->Step(1);
    const Platform::Texture plain = Shot();
    EXPECT_TRUE(Near(PixelAt(plain, left - 2, row), {0, 0, 0})) << PixelAt(plain, left - 2, row);
    EXPECT_TRUE(White(PixelAt(plain, (left + right) / 2, row)));
}

TEST_F(EffectsWindow, AGradientRunsFromItsBottomColourToItsTopColour) {
    // Made inactive, so that the gradient is made once its colours are set.
    GameObject& o = Element(*screenCanvas, "Gradient", {110, 20}, {100, 200});
    o.SetActive(false);
    o.Add<Platform::RawImage>().raycastTarget = false;
    auto& g = o.Add<View::UserInterface::GradientTopDown>();
    g.topColor = {1, 0, 0, 1};
    g.bottomColor = {0, 0, 1, 1};
    o.SetActive(true);
    window->Step(2);
    const Platform::Texture shot = Shot();
    const Rgb bottom = PixelAt(shot, 160, 25), middle = PixelAt(shot, 160, 120), top = PixelAt(shot, 160, 215);
    EXPECT_TRUE(Near(bottom, {0, 0, 255}, 12)) << bottom;
    EXPECT_TRUE(Near(top, {255, 0, 0}, 12)) << top;
    // Blended between: both colours, about half of each.
    EXPECT_GT(middle.r, 90) << middle;
    EXPECT_GT(middle.b, 90) << middle;
    EXPECT_LT(middle.r, 170) << middle;
    EXPECT_LT(middle.b, 170) << middle;
}

TEST_F(EffectsWindow, AClickOnADrawnLinkReachesTheUrlOpener) {
    screenCanvas->SetActive(false);   // an overlay canvas would lie above the camera's
    std::vector<std::string> opened;
    window->SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    auto& camera = engine().CreateObject("Camera").Add<FlatCamera>();
    GameObject& canvas = engine().Instantiate([&](GameObject& root) {
        root.SetName("News");
        Platform::RectOf(root);
        Platform::Canvas& c = root.Add<Platform::Canvas>();
        c.renderMode = Platform::RenderMode::ScreenSpaceCamera;
        c.SetWorldCamera(&camera);
        c.sortingOrder = 1;
        root.Add<Platform::GraphicRaycaster>();
        GameObject& body = Element(root, "Body", {20, 100}, {280, 60});
        Platform::RichText& rich = body.Add<Platform::RichText>();
        rich.fontSize = 24;
        rich.SetText("Read <link=\"https://example.com/news\"><color=#FFFF00>more</color></link> now");
        body.Add<OpenHyperlinks>();
    });
    window->Step(2);
    Platform::RichText& rich = *canvas.transform().Child(0).object().Find<Platform::RichText>();
    ASSERT_EQ(rich.Links().size(), 1u);
    ASSERT_FALSE(rich.Links()[0].boxes.empty());
    const Platform::Rect box = rich.Links()[0].boxes[0];
    const glm::vec2 at = canvas.transform().Child(0).object().Find<Platform::RectTransform>()->LocalToScreen(box.center());
    // The link is drawn there, in its own colour.
    EXPECT_GT(Count(Shot(), static_cast<int>(at.x - box.width / 2), static_cast<int>(at.y - 8),
                    static_cast<int>(at.x + box.width / 2), static_cast<int>(at.y + 8),
                    [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 80; }),
              10);
    Click(static_cast<int>(at.x - box.width / 2 - 30), static_cast<int>(at.y));   // on "Read": no link
    EXPECT_TRUE(opened.empty());
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/news");
}

TEST_F(EffectsWindow, AMouseDragBeyondFortyPixelsMovesTheTile) {
    for (const int by : {40, 41}) {
        GameObject& tile = Element(*screenCanvas, "Tile", {0, 0}, {40, 40});
        Platform::RectTransform& r = *tile.Find<Platform::RectTransform>();
        r.SetPivot({0.5f, 0.5f});
        r.SetAnchoredPosition({100, 120});
        tile.Add<Platform::Image>().color = {1, 0, 0, 1};
        UIDraggable& drag = tile.Add<UIDraggable>();
        window->Step(1);
        PushMouseMove(100, 120);
        PushMouse(true, 100, 120);
        window->Step(1);
        for (int step = 1; step <= 4; ++step) {
            screen.PushMouseMove({100 + by * step / 4, 120}, true);
            window->Step(1);
        }
        window->Step(1);
        const Platform::Texture shot = Shot();
        if (by == 40) {
            EXPECT_EQ(drag.transform().Position(), glm::vec3(100, 120, 0));
            EXPECT_TRUE(Near(PixelAt(shot, 100, 120), {255, 0, 0}));
            EXPECT_TRUE(Near(PixelAt(shot, 100 + 41 + 15, 120), {0, 0, 0}));
        } else {
            EXPECT_EQ(drag.transform().Position(), glm::vec3(141, 120, 0));
            EXPECT_TRUE(Near(PixelAt(shot, 141 + 15, 120), {255, 0, 0}));   // drawn where it went
            EXPECT_TRUE(Near(PixelAt(shot, 100 - 15, 120), {0, 0, 0}));
        }
        PushMouse(false, 100 + by, 120);
        window->Step(2);
        engine().Destroy(tile);
        window->Step(1);
    }
}

TEST_F(EffectsWindow, TheLanguagesFallbackFaceIsDrawn) {
    // The main font's face lacks the full block; the language's font has it.
    auto light = [](std::string name) {
        return std::make_shared<Platform::FontAsset>(Platform::FontAsset{.name = std::move(name), .face = "DejaVuSans-ExtraLight"});
    };
    auto main = light("Main");
    main->fallbackFontAssetTable = {light("Latin")};
    Platform::FontAssets::Of(engine()).Register(main);
    auto japanese = std::make_shared<Platform::FontAsset>(Platform::FontAsset{.name = "Japanese", .face = "DejaVuSans"});
    engine().Instantiate([&](GameObject& root) {
        auto& s = root.Add<FontFallbackSwitcher>();
        s.mainFontAsset = main;
        s.fontFallbacks = {{"ja", japanese}};
    });
    GameObject& label = Element(*screenCanvas, "Label", {100, 80}, {120, 80});
    Platform::RichText& rich = label.Add<Platform::RichText>();
    rich.font = "Main";
    rich.fontSize = 48;
    rich.raycastTarget = false;
    rich.SetText("\xE2\x96\x88\xE2\x96\x88");
    window->Step(2);
    const int before = Count(Shot(), 100, 80, 220, 160, White);

    Platform::Localization::Of(engine()).SetLanguage("ja");
    ASSERT_EQ(main->fallbackFontAssetTable.size(), 2u);
    window->Step(2);
    const int after = Count(Shot(), 100, 80, 220, 160, White);
    // Two solid blocks of about 29 × 48 pixels each, against at most the outline of a box before.
    EXPECT_GT(after, 1500) << "before " << before;
    EXPECT_GT(after, 3 * before + 500);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
