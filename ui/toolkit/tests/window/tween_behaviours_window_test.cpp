// The toolkit's animated widgets drawn in a real SDL2 window, in placeholder art: an expanding
// menu opened and closed by clicks on its toggle (its width read back from the pixels), a bouncer
// caught mid-bounce and a flasher at its peak. In a 320 × 240 window, points from the lower left.

#include <gtest/gtest.h>

#include <string>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "ui/toolkit/expanding_menu.h"
#include "ui/toolkit/motion_behaviours.h"
#include "ui/toolkit/tween_behaviours.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using Platform::Testing::WindowTest;

constexpr Rgb Black{0, 0, 0};
constexpr Rgb TweenRed{255, 0, 0};
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb TweenWhite{255, 255, 255};
constexpr Rgb Cyan{0, 255, 255};
constexpr Rgb Magenta{255, 0, 255};

// An element by its lower-left corner and size in pixels.
GameObject& Element(GameObject& parent, std::string name, glm::vec2 min, glm::vec2 size, Color color) {
    GameObject& o = parent.AddChild(std::move(name));
    RectTransform& r = RectOf(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(min);
    Image& image = o.Add<Image>();
    image.color = color;
    image.raycastTarget = false;
    return o;
}

class AnimatedWidgetsWindow : public WindowTest {
protected:
    AnimatedWidgetsWindow() {
        Engine& engine = window->engine();
        GameObject& canvas = engine.Instantiate([](GameObject& root) {
            root.SetName("Canvas");
            RectOf(root);
            root.Add<Canvas>();
            root.Add<GraphicRaycaster>();
            // The toggle (red, 10..70 × 10..50) and the menu beside it: a yellow container 20
            // wide that opens to 200, holding a white strip that fades in.
            GameObject& toggle = Element(root, "Toggle", {10, 10}, {60, 40}, {1, 0, 0, 1});
            toggle.Find<Image>()->raycastTarget = true;
            Button& button = toggle.Add<Button>();
            GameObject& container = Element(root, "Container", {80, 10}, {20, 40}, {1, 1, 0, 1});
            GameObject& contents = Element(container, "Contents", {0, 30}, {20, 10}, {1, 1, 1, 1});
            contents.Find<RectTransform>()->SetAnchors({0, 0}, {1, 0});   // as wide as the container
            contents.Find<RectTransform>()->SetSizeDelta({0, 10});
            CanvasGroup& group = contents.Add<CanvasGroup>();
            group.alpha = 0;
            ExpandingMenuUI& m = root.Add<ExpandingMenuUI>();
            m.expandingContainer = *container.Find<RectTransform>();
            m.fadeCanvasGroup = group;
            m.openDistance = 200;
            Ref<ExpandingMenuUI> menuRef(m);
            button.onClick.Subscribe([menuRef] {
                if (menuRef) menuRef->ToggleDisplay();
            });
            // A cyan bouncer (10..50 × 120..160) going up 40 over 0.5 s and back.
            GameObject& bouncer = Element(root, "Bouncer", {10, 120}, {40, 40}, {0, 1, 1, 1});
            UIBouncer& b = bouncer.Add<UIBouncer>();
            b.bounceHeight = 40;
            b.bounceTime = 0.5f;
            // A magenta flasher (260..300 × 120..160), transparent at rest.
            GameObject& flash = Element(root, "Flasher", {260, 120}, {40, 40}, {1, 0, 1, 0});
            flash.Add<UIFlasher>().flashDuration = 0.5f;
        });
        menu = canvas.Find<ExpandingMenuUI>();
        bouncer = canvas.transform().Child(2).object().Find<UIBouncer>();
        flasher = canvas.transform().Child(3).object().Find<UIFlasher>();
    }

    // The menu container's drawn width: yellow pixels along its lower row from its left edge.
    int ContainerWidth(const Texture& shot) {
        int x = 80;
        while (x < Width && Near(PixelAt(shot, x, 15), Yellow)) ++x;
        return x - 80;
    }

    ExpandingMenuUI* menu = nullptr;
    UIBouncer* bouncer = nullptr;
    UIFlasher* flasher = nullptr;
};

TEST_F(AnimatedWidgetsWindow, ClicksOnTheToggleOpenAndCloseTheMenu) {
    window->Step(2);
    Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 40, 30), TweenRed)) << PixelAt(shot, 40, 30);   // the toggle
    EXPECT_EQ(ContainerWidth(shot), 20);
    EXPECT_TRUE(Near(PixelAt(shot, 90, 45), Yellow)) << PixelAt(shot, 90, 45);   // contents not faded in

    Click(40, 30);
    EXPECT_TRUE(menu->isOpen());
    window->Step(60);   // a second: open, contents faded in
    shot = window->Screenshot();
    EXPECT_NEAR(ContainerWidth(shot), 200, 1);
    EXPECT_TRUE(Near(PixelAt(shot, 270, 45), TweenWhite)) << PixelAt(shot, 270, 45);
    EXPECT_TRUE(Near(PixelAt(shot, 285, 15), Black)) << PixelAt(shot, 285, 15);
    EXPECT_EQ(menu->retractState(), AnimState::Delaying);

    Click(40, 30);
    EXPECT_FALSE(menu->isOpen());
    window->Step(60);
    shot = window->Screenshot();
    EXPECT_EQ(ContainerWidth(shot), 20);
    EXPECT_TRUE(Near(PixelAt(shot, 90, 45), Yellow)) << PixelAt(shot, 90, 45);
    EXPECT_TRUE(Near(PixelAt(shot, 150, 15), Black)) << PixelAt(shot, 150, 15);
    EXPECT_EQ(menu->retractState(), AnimState::Begin);
}

TEST_F(AnimatedWidgetsWindow, AFrameMidBounceShowsTheElementMovedAndTheFlashAtItsPeak) {
    window->Step(1);
    Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 30, 125), Cyan)) << PixelAt(shot, 30, 125);
    EXPECT_TRUE(Near(PixelAt(shot, 280, 140), Black)) << PixelAt(shot, 280, 140);
    flasher->Flash();
    window->Step(14, 1.0f / 60);   // a quarter of a second in all: half way up, the flash at its peak
    shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 30, 125), Black)) << "left its place: " << PixelAt(shot, 30, 125);
    EXPECT_TRUE(Near(PixelAt(shot, 30, 170), Cyan)) << "drawn higher: " << PixelAt(shot, 30, 170);
    EXPECT_TRUE(Near(PixelAt(shot, 30, 185), Black)) << PixelAt(shot, 30, 185);
    EXPECT_TRUE(Near(PixelAt(shot, 280, 140), Magenta, 16)) << PixelAt(shot, 280, 140);
    window->Step(45);   // a second in all: back down, the flash over
    shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 30, 125), Cyan)) << PixelAt(shot, 30, 125);
    EXPECT_TRUE(Near(PixelAt(shot, 280, 140), Black)) << PixelAt(shot, 280, 140);
    EXPECT_FALSE(flasher->isFlashing());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
