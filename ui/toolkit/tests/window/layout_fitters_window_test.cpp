// Panels fitted to the safe area a window was started with, drawn in a real SDL2 window: a tall
// 188 × 406 window (a notched phone's screen at a sixth of its size), a white backdrop over the
// whole screen and a blue panel that the canvas fixer shortens to the safe area, with a red footer
// strip along the panel's bottom edge. Points from the lower left.

#include <gtest/gtest.h>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/layout_fitters.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using Platform::Testing::WindowTest;

constexpr int kWidth = 188, kHeight = 406;
constexpr Rgb White{255, 255, 255}, Blue{0, 0, 255}, Red{255, 0, 0};

class FittedWindow : public WindowTest {
protected:
    explicit FittedWindow(Rect safeArea)
        : WindowTest({.width = kWidth, .height = kHeight, .title = "Drovn fitted panel", .safeArea = safeArea}) {
        window->engine().Instantiate([](GameObject& root) {
            root.SetName("MenuCanvas");
            RectOf(root);
            root.Add<Canvas>();
            auto& scaler = root.Add<CanvasScaler>();
            scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = {kWidth, kHeight};   // a canvas unit is a pixel
            GameObject& backdrop = root.AddChild("Backdrop");
            RectOf(backdrop).Stretch();
            backdrop.Add<Image>().color = {1, 1, 1, 1};
            GameObject& panel = root.AddChild("Panel");
            RectTransform& p = RectOf(panel);
            p.Stretch();
            panel.Add<Image>().color = {0, 0, 1, 1};
            GameObject& footer = panel.AddChild("Footer");
            RectTransform& f = RectOf(footer);
            f.SetAnchors({0, 0}, {1, 0});
            f.SetPivot({0.5f, 0});
            f.SetSizeDelta({0, 30});
            f.SetAnchoredPosition({0, 0});
            footer.Add<Image>().color = {1, 0, 0, 1};
            auto& fixer = root.Add<IphoneXCanvasFixer>();
            fixer.widthOrHeight = 1;
            fixer.panelsToShorten.emplace_back(p);
        });
        window->Step(2);
    }
    Rgb At(int x, int y) { return PixelAt(window->Screenshot(), x, y); }
};

class NotchWindow : public FittedWindow {
protected:
    // The simulated notch on 406 pixels: a safe area from y 17 to 384.
    NotchWindow() : FittedWindow(SimulatedNotch({kWidth, kHeight})) {}
};

TEST_F(NotchWindow, ThePanelIsDrawnFromTheBottomInsetToTheNotch) {
    const Rect safe = UiSystem::Of(window->engine()).SafeArea();
    ASSERT_NEAR(safe.y, 17, 0.01f);
    ASSERT_NEAR(safe.y + safe.height, 384, 0.01f);
    for (int x : {1, 94, 186}) {
        EXPECT_TRUE(Near(At(x, 15), White)) << x << " " << At(x, 15);     // below the safe area
        EXPECT_TRUE(Near(At(x, 19), Red)) << x << " " << At(x, 19);       // the footer on the panel's bottom edge
        EXPECT_TRUE(Near(At(x, 45), Red)) << x << " " << At(x, 45);
        EXPECT_TRUE(Near(At(x, 49), Blue)) << x << " " << At(x, 49);      // the footer ends 30 pixels up
        EXPECT_TRUE(Near(At(x, 382), Blue)) << x << " " << At(x, 382);    // the panel's top edge
        EXPECT_TRUE(Near(At(x, 386), White)) << x << " " << At(x, 386);   // the notch
        EXPECT_TRUE(Near(At(x, 404), White)) << x << " " << At(x, 404);
    }
}

class InsetWindow : public FittedWindow {
protected:
    InsetWindow() : FittedWindow({20, 40, 148, 320}) {}
};

TEST_F(InsetWindow, ThePanelsFourEdgesAreTheSafeAreas) {
    // Left edge at 20, right at 168, bottom at 40, top at 360.
    EXPECT_TRUE(Near(At(18, 200), White)) << At(18, 200);
    EXPECT_TRUE(Near(At(22, 200), Blue)) << At(22, 200);
    EXPECT_TRUE(Near(At(166, 200), Blue)) << At(166, 200);
    EXPECT_TRUE(Near(At(170, 200), White)) << At(170, 200);
    EXPECT_TRUE(Near(At(94, 38), White)) << At(94, 38);
    EXPECT_TRUE(Near(At(94, 42), Red)) << At(94, 42);
    EXPECT_TRUE(Near(At(94, 358), Blue)) << At(94, 358);
    EXPECT_TRUE(Near(At(94, 362), White)) << At(94, 362);
    EXPECT_TRUE(Near(At(18, 42), White)) << At(18, 42);   // the footer spans the panel only
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
