// The toolkit's widgets in a real window, drawn by the SDL2 painter in placeholder art: the
// information popup before and after a click on its primary button, the back key closing the top
// one of two popups, and a card face with its card-of-the-day frame beside a grey one.

#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/tests/support/table_sprite_rules.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::GameObject;
using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;

// Draws toolkit widgets in a real window and checks them by comparing single screenshot pixels
// with expected colours. The fixture lays a white full-window image on a canvas of its own, so
// that dimming, hiding and uncovering all show against a known colour. Each test builds its
// widgets, steps the window so that they are drawn, reads pixels through At, and, where input
// matters, sends a click or key and steps again before the next reading. Points count from the
// window's lower-left corner. The ToRgb overloads bring float colours and packed texels to the one
// form the comparisons use.
Rgb ToRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}
// Red sits in the top byte and the low byte, alpha, is dropped: 0xFF8000FF gives {255, 128, 0}.
Rgb ToRgb(uint32_t rgba) { return {int(rgba >> 24), int(rgba >> 16 & 255), int(rgba >> 8 & 255)}; }

class ToolkitWindow : public Platform::Testing::WindowTest {
protected:
    ToolkitWindow() {
        // A white screen behind everything, so that the popup's backdrop shows.
        GameObject& canvas = engine().CreateObject("Screen");
        Platform::RectOf(canvas);
        canvas.Add<Platform::Canvas>();
        canvas.Add<Platform::GraphicRaycaster>();
        backdrop = &canvas;
        GameObject& back = Element(canvas, "White", {0, 0}, {Width, Height});
        // The image fills the window, so it is kept out of raycasts and cannot take a click meant
        // for a widget.
        back.Add<Platform::Image>().raycastTarget = false;
        engine().CreateObject("BackButtonProcessor").Add<BackButtonProcessor>();
    }
    Platform::Engine& engine() { return window->engine(); }
    // With both anchors and the pivot at the parent's lower-left corner, the size delta is the
    // plain size and the anchored position is the element's own lower-left corner. Min {40, 40}
    // with size {160, 120} covers x 40..200 and y 40..160.
    static GameObject& Element(GameObject& parent, std::string name, glm::vec2 min, glm::vec2 size) {
        GameObject& o = parent.AddChild(std::move(name));
        Platform::RectTransform& r = Platform::RectOf(o);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(min);
        return o;
    }
    // The screen point at the middle of an element.
    glm::ivec2 Middle(const GameObject& o) {
        // Brings the layout up to date first, so that the rectangle read below is current.
        Platform::UiSystem::Of(engine()).ForceUpdateCanvases();
        auto* rect = o.Find<Platform::RectTransform>();
        const glm::vec2 p = rect->LocalToScreen(rect->rect().center());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // Takes a new screenshot at each call, so step the window after a change before reading.
    Rgb At(glm::ivec2 p) { return PixelAt(window->Screenshot(), p.x, p.y); }

    GameObject* backdrop = nullptr;   // the white canvas
};

TEST_F(ToolkitWindow, AClickOnTheDrawnPrimaryButtonRunsBothListsAndHidesTheBox) {
    // The popup is built from this layout and the expected colours are read from it too, so the
    // two cannot drift apart.
    const InfoPopupLayout layout;
    engine().Instantiate(InfoPopupTemplate(layout));
    window->Step(1);
    InfoPopupUI* popup = InfoPopupUI::instance(engine());
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> ran;
    popup->ShowInfo("The first", "Title", false, [&] { ran.push_back("first"); });
    // Sent before the first message is dismissed. Its callback must join the earlier one, not
    // replace it: a single click is expected to run both, in the order they were given.
    popup->ShowInfo("The second", "Title", false, [&] { ran.push_back("second"); }, "Fine");
    window->Step(1);

    const glm::ivec2 primary = Middle(*popup->primaryButton);
    const glm::ivec2 corner{4, 4};   // the backdrop, outside the box
    // The box between the buttons' row and the text's background.
    GameObject& boxObject = popup->disabler->disabler->transform().Child(0).object();
    // The box is found by its place among the children, so its name is checked before any pixel is
    // read from it.
    ASSERT_EQ(boxObject.name(), "Box");
    const auto* boxRect = boxObject.Find<Platform::RectTransform>();
    const Platform::Rect r = boxRect->rect();
    // Halfway across and 31% of the height above the lower edge; in a box 200 high that is 62 up.
    const glm::vec2 b = boxRect->LocalToScreen({r.x + r.width / 2, r.y + r.height * 0.31f});
    const glm::ivec2 box{static_cast<int>(b.x), static_cast<int>(b.y)};
    // The same sum as alpha blending over the white screen: a black backdrop with alpha 0.6 would
    // leave 0.4 of white, or 102 in each channel.
    const Rgb dimmed = ToRgb(glm::mix(Platform::Colors::White, layout.backdrop, layout.backdrop.a));
    EXPECT_TRUE(Near(At(primary), ToRgb(layout.primary), 12)) << At(primary);
    EXPECT_TRUE(Near(At(corner), dimmed)) << At(corner);
    EXPECT_TRUE(Near(At(box), ToRgb(layout.panel))) << At(box);
    EXPECT_FALSE(popup->secondaryButton->ActiveSelf());

    Click(primary.x, primary.y);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(popup->disabler->IsDisplayed());
    // The box already counts as hidden, but another frame is stepped before the pixels are read.
    window->Step(1);
    EXPECT_TRUE(Near(At(primary), {255, 255, 255})) << At(primary);
    EXPECT_TRUE(Near(At(corner), {255, 255, 255})) << At(corner);
}

// A popup of its own: a coloured panel over part of the screen, closed by its back button.
struct Panel {
    Platform::Ref<PopupHandler> handler;
    Platform::Ref<GameObject> panel;
};

TEST_F(ToolkitWindow, TheBackKeyClosesTheTopOneOfTwoPopups) {
    const auto make = [&](std::string name, glm::vec2 min, Platform::Color color, int order) {
        Panel p;
        engine().Instantiate([&](GameObject& root) {
            root.SetName(name);
            Platform::RectOf(root);
            auto& canvas = root.Add<Platform::Canvas>();
            canvas.overrideSorting = true;
            // The order decides which panel covers the other where they overlap.
            canvas.sortingOrder = order;
            GameObject& panel = Element(root, "Panel", min, {160, 120});
            panel.Add<Platform::Image>().color = color;
            auto& handler = root.Add<PopupHandler>();
            handler.disableType = UIDisableType::GameObjectDeactivate;
            handler.disabler = panel;
            auto& back = root.Add<BackButtonComponent>();
            back.registerOnEnable = false;
            // The subscription holds a reference that is tested before use, so a call after the
            // handler is gone does nothing.
            Platform::Ref<PopupHandler> self(handler);
            back.OnBackButton.Subscribe([self] {
                if (self) self->Hide();
            });
            handler.backButtonHandler = back;
            // Filled in while Instantiate runs the callback, so the handles are set by the time p
            // is returned.
            p = {handler, panel};
        });
        return p;
    };
    Panel lower = make("Lower", {40, 40}, {1, 0, 0, 1}, 10);
    Panel upper = make("Upper", {120, 80}, {0, 0, 1, 1}, 20);
    lower.handler->Show();
    // Shown last and sorted highest, so this popup is the top one by either measure.
    upper.handler->Show();
    window->Step(1);
    // Lower covers 40..200 × 40..160 and Upper 120..280 × 80..200. They share 120..200 × 80..160,
    // so {150, 110} lies in both and {60, 60} in Lower alone.
    const glm::ivec2 lowerOnly{60, 60}, both{150, 110};
    EXPECT_TRUE(Near(At(lowerOnly), {255, 0, 0})) << At(lowerOnly);
    EXPECT_TRUE(Near(At(both), {0, 0, 255})) << At(both);

    screen.PushKey(true, Platform::KeyCode::Escape);
    window->Step(5);   // held over several frames: one popup closes
    // The release gets a frame of its own, so the next Escape counts as a new press.
    screen.PushKey(false, Platform::KeyCode::Escape);
    window->Step(1);
    EXPECT_FALSE(upper.handler->IsDisplayed());
    EXPECT_TRUE(lower.handler->IsDisplayed());
    // Red where blue was: the upper panel is gone and the lower one is still drawn beneath it.
    EXPECT_TRUE(Near(At(both), {255, 0, 0})) << At(both);

    screen.PushKey(true, Platform::KeyCode::Escape);
    window->Step(1);
    screen.PushKey(false, Platform::KeyCode::Escape);
    window->Step(1);
    EXPECT_FALSE(lower.handler->IsDisplayed());
    EXPECT_TRUE(Near(At(lowerOnly), {255, 255, 255})) << At(lowerOnly);
}

TEST_F(ToolkitWindow, ACardOfTheDayWearsItsFrameAndAGreyCardIsGrey) {
    auto rules = std::make_shared<Testing::TableSpriteRules>();
    rules->cards[7] = {.battleRarity = 1};
    rules->cardOfTheDay = 7;
    SpriteManager::SetRules(engine(), rules);
    SpriteManager& sprites = BuildSpriteManager(engine().CreateObject("SpriteManager"));

    constexpr int W = Platform::PlaceholderAssets::kCardWidth, H = Platform::PlaceholderAssets::kCardHeight;
    const auto card = [&](std::string name, glm::vec2 min) -> Platform::Image& {
        // The art is a child of a holder because the frame is added beside it, under the same
        // parent.
        GameObject& holder = Element(*backdrop, name, min, {W, H});
        GameObject& art = holder.AddChild("Art");
        Platform::RectOf(art).Stretch();
        return art.Add<Platform::Image>();
    };
    Platform::Image& framed = card("Framed", {20, 40});
    Platform::Image& grey = card("Grey", {172, 40});
    sprites.SetCardArt(7, &framed, nullptr, nullptr, 1);
    // Both images show card 7, so the frame's presence must follow from the call made and not from
    // the card.
    sprites.SetCardArt(7, &grey, false);
    // Set on this image alone; the framed one has to keep its colours.
    grey.material = sprites.grayscaleMat;
    window->Step(1);
    ASSERT_EQ(framed.object().parent()->transform().ChildCount(), 2u);   // the art and its frame

    Platform::PlaceholderAssets& art = Platform::PlaceholderAssets::Of(engine());
    // The source textures are loaded so that drawn pixels can be compared with the texels they
    // came from.
    const Platform::TexturePtr face = art.Load(sprites.cardSprites[7]);
    const Platform::TexturePtr frame = art.Load("frames/cardOfTheDay");
    ASSERT_TRUE(face && frame);
    // A texel (u, v from the top left) of a card whose lower-left corner is at `min`.
    const auto at = [&](glm::ivec2 min, int u, int v) { return At({min.x + u, min.y + H - 1 - v}); };
    // Half the frame's width in from the left edge, the middle of its border.
    const int ring = Platform::PlaceholderAssets::kFrameWidth / 2;
    const Rgb ringColour = ToRgb(frame->PixelAt(ring, 80));
    EXPECT_TRUE(Near(at({20, 40}, ring, 80), ringColour)) << at({20, 40}, ring, 80);
    EXPECT_TRUE(Near(at({20, 40}, 64, 71), ToRgb(face->PixelAt(64, 71)))) << "the picture shows through the frame";
    EXPECT_FALSE(Near(at({172, 40}, ring, 80), ringColour)) << "the other card has no frame";

    for (const auto& [u, v] : {std::pair{64, 71}, {30, 50}, {64, 134}}) {
        SCOPED_TRACE(testing::Message() << u << ", " << v);
        const Rgb colour = ToRgb(face->PixelAt(u, v));
        const Rgb shown = at({172, 40}, u, v);
        // The weights add up to 1, so white stays 255, while pure red becomes 76 (0.299 × 255 =
        // 76.2). The tolerance of 3 below leaves room for rounding.
        const int luminance = static_cast<int>(std::lround(0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b));
        EXPECT_TRUE(Near(shown, {luminance, luminance, luminance}, 3)) << shown << " for " << colour;
        EXPECT_TRUE(Near(at({20, 40}, u, v), colour)) << "the framed card keeps its colours";
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
