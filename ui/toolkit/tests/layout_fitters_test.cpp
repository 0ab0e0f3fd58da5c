// The safe-area and layout fitters on the headless backend: the canvas match on tall and ordinary
// screens, panels anchored to the safe area (a full screen leaves them as they are), the element
// that spans its parent again, the fit between neighbours and the panel left above the footer bar.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/layout_fitters.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;

// For anchors that come out of a division by the screen size, where float results need not be
// exact.
constexpr float kEpsilon = 1e-4f;

class FitterTest : public Testing::ToolkitTest {
protected:
    UiSystem& ui() { return UiSystem::Of(eng.engine()); }
    // Counts whole lines that match exactly. The log keeps growing during a test, so a caller that
    // repeats the same line has to compare with an earlier count.
    int LinesWith(const std::string& text) {
        int n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text == text;
        return n;
    }

    // A root canvas with a scaler and a fixer that shortens one panel (stretched over the canvas
    // with no size delta), built as a scene builds it.
    struct Fixed {
        // These point into the objects of the built scene and are valid only until its canvas is
        // destroyed.
        CanvasScaler* scaler = nullptr;
        RectTransform* panel = nullptr;
        RectTransform* canvas = nullptr;
    };
    // The first value is the match the scaler starts with, the second the one the fixer puts in
    // its place on a tall screen.
    Fixed BuildFixed(float match, float widthOrHeight) {
        Fixed f;
        eng.engine().Instantiate([&](GameObject& root) {
            root.SetName("MenuCanvas");
            f.canvas = &RectOf(root);
            root.Add<Canvas>();
            auto& scaler = root.Add<CanvasScaler>();
            scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            scaler.referenceResolution = {1080, 1920};
            scaler.matchWidthOrHeight = match;
            f.scaler = &scaler;
            GameObject& panel = root.AddChild("Panel");
            f.panel = &RectOf(panel);
            // Anchors from corner to corner are the starting point that a full safe area has to
            // leave unchanged.
            f.panel->Stretch();
            auto& fixer = root.Add<IphoneXCanvasFixer>();
            fixer.widthOrHeight = widthOrHeight;
            // Filled inside the callback, so the list is complete when the fixer wakes. Its work
            // is done when Instantiate returns, and the tests read the results without a frame.
            fixer.panelsToShorten.emplace_back(*f.panel);
        });
        return f;
    }
};

TEST_F(FitterTest, OnlyATallScreenChangesTheCanvasMatch) {
    // The screens taller than about 2.16 times their width change the match. 1920 and 1960 on
    // 1080, about 1.78 and 1.81, do not, so a slightly longer screen still counts as ordinary.
    struct Case {
        glm::vec2 screen;
        bool scaled;
    } cases[] = {{{1080, 2340}, true}, {{1080, 1920}, false}, {{1125, 2436}, true}, {{1080, 1960}, false}};
    for (const Case& c : cases) {
        // Has to come before the canvas is built, because the fixer looks at the screen only as it
        // is created here.
        ui().SetScreen(c.screen);
        // The earlier cases have logged the same text, so only the difference belongs to this one.
        const int before = LinesWith("Scaler: scaling");
        const Fixed f = BuildFixed(0.0f, 1.0f);
        EXPECT_EQ(f.scaler->matchWidthOrHeight, c.scaled ? 1.0f : 0.0f) << c.screen.x << " x " << c.screen.y;
        EXPECT_EQ(LinesWith("Scaler: scaling") - before, c.scaled ? 1 : 0);
    }
}

TEST_F(FitterTest, APanelCoversTheSafeAreaAndAFullScreenOneLeavesItAsItIs) {
    // An empty rectangle stands for the whole screen, as the expected line shows. The anchors are
    // the edges divided by the screen: 117 / 2340 = 0.05 and (117 + 2106) / 2340 = 0.95, and
    // likewise 54 and 1026 over 1080.
    struct Case {
        Rect safe;
        glm::vec2 min, max;
        const char* line;
    } cases[] = {
        {{}, {0, 0}, {1, 1}, "New safe area applied to MenuCanvas: x=0, y=0, w=1080, h=2340 on full extents w=1080, h=2340"},
        {{0, 117, 1080, 2106}, {0, 0.05f}, {1, 0.95f},
         "New safe area applied to MenuCanvas: x=0, y=117, w=1080, h=2106 on full extents w=1080, h=2340"},
        {{54, 0, 972, 2340}, {0.05f, 0}, {0.95f, 1},
         "New safe area applied to MenuCanvas: x=54, y=0, w=972, h=2340 on full extents w=1080, h=2340"},
    };
    for (const Case& c : cases) {
        ui().SetScreen({1080, 2340});
        ui().SetSafeArea(c.safe);
        const Fixed f = BuildFixed(0.0f, 1.0f);
        EXPECT_NEAR(f.panel->anchorMin().x, c.min.x, kEpsilon);
        EXPECT_NEAR(f.panel->anchorMin().y, c.min.y, kEpsilon);
        EXPECT_NEAR(f.panel->anchorMax().x, c.max.x, kEpsilon);
        EXPECT_NEAR(f.panel->anchorMax().y, c.max.y, kEpsilon);
        // Size delta and position stay: the panel covers the safe area exactly, on the screen.
        EXPECT_EQ(f.panel->sizeDelta(), glm::vec2(0, 0));
        EXPECT_EQ(f.panel->anchoredPosition(), glm::vec2(0, 0));
        // The corners are read without a frame in between, so the layout has to be brought up to
        // date by hand.
        ui().ForceUpdateCanvases();
        // Corner 0 is the lower left and corner 2 the upper right. They are in screen pixels even
        // though the scaler enlarges the canvas, so they compare directly with the safe area.
        const auto corners = f.panel->WorldCorners();
        const Rect r = ui().SafeArea();
        EXPECT_NEAR(corners[0].x, r.x, 0.05f);
        EXPECT_NEAR(corners[0].y, r.y, 0.05f);
        EXPECT_NEAR(corners[2].x, r.x + r.width, 0.05f);
        EXPECT_NEAR(corners[2].y, r.y + r.height, 0.05f);
        // Each case has a line of its own, so the total over the whole log can be used here.
        EXPECT_EQ(LinesWith(c.line), 1) << c.line;
        eng.engine().Destroy(f.canvas->object());
        eng.Step();
    }
}

TEST_F(FitterTest, TheSimulatedNotchIsTheFirstOfTheTwoSafeAreas) {
    // The area keeps the full width and takes fixed shares of the height: on 2340 it starts at
    // about 98 and is about 2115 high, which leaves about 127 free at the top.
    const Rect r = SimulatedNotch({1080, 2340});
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 0.04187192f * 2340);
    EXPECT_FLOAT_EQ(r.width, 1080);
    EXPECT_FLOAT_EQ(r.height, 0.9039409f * 2340);
}

TEST_F(FitterTest, TheAntiFixerSpansItsParentAndRisesByTheBottomInsetEachTimeItIsEnabled) {
    // On the 1920 high screen this leaves 96 at the bottom and 64 at the top, so taking the wrong
    // inset would show.
    ui().SetSafeArea({0, 96, 1080, 1760});
    // As large as the safe area, like a panel that has already been fitted to it.
    GameObject& parent = Element("SafePanel", {0, 0}, {1080, 1760});
    AntiIphoneXCanvasFixer* fixer = nullptr;
    RectTransform* rect = nullptr;
    eng.engine().Instantiate(
        [&](GameObject& o) {
            o.SetName("Backdrop");
            rect = &RectOf(o);
            rect->SetSizeDelta({0, 0});
            fixer = &o.Add<AntiIphoneXCanvasFixer>();   // no panel: its own rectangle
        },
        &parent.transform());
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 96));
    // The line names the element itself, because its own rectangle was used in the absence of a
    // panel.
    EXPECT_EQ(LinesWith("New safe area applied to Backdrop: x=0, y=96, w=1080, h=1760 on full extents w=1080, h=1920"), 1);

    // Moved out of place so that enabling has something to put right. The position ends at (0, 96)
    // and not at (5, 101): it is set anew, not raised from where it was, so repeated enabling does
    // not add up.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({5, 5});
    // Switched off first, because only a change from off to on enables it again.
    fixer->SetEnabled(false);
    fixer->SetEnabled(true);
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 96));
}

// ---- the fit between neighbours ----

class NegativeSpaceTest : public FitterTest {
protected:
    // Siblings under a 600 × 400 parent; the fitted element's own starting rectangle.
    UINegativeSpaceFitter& Fitter(UINegativeSpaceFitter::Padding padding, bool horizontal, bool vertical) {
        GameObject& parent = Element("Parent", {0, 0}, {600, 400});
        // The position given is that of the pivot, so an edge depends on pivot and size too: the
        // right neighbour at 160 begins at 160 - 0.25 x 40 = 150, and the bottom one at -110 ends
        // at -110 + 0.5 x 40 = -90.
        const auto neighbour = [&](const char* name, glm::vec2 at, glm::vec2 size, glm::vec2 pivot) {
            RectTransform& r = RectOf(Element(name, {0, 0}, size, &parent));
            r.SetPivot(pivot);
            r.SetAnchoredPosition(at);
            return Ref<RectTransform>(r);
        };
        UINegativeSpaceFitter* fitter = nullptr;
        eng.engine().Instantiate(
            [&](GameObject& o) {
                o.SetName("Fitted");
                RectTransform& r = RectOf(o);
                // Size and position differ from every expected result, so a value that the fitter
                // failed to set cannot pass by chance.
                r.SetSizeDelta({50, 60});
                r.SetAnchoredPosition({33, 44});
                fitter = &o.Add<UINegativeSpaceFitter>();
                fitter->padding = padding;
            },
            &parent.transform());
        // Left ends at x = −100 (pivot at its right edge), right starts at 150 (pivot 0.25 of 40).
        if (horizontal) {
            // Assigned after Instantiate has returned, which is early enough because the fitting
            // waits for the first frame.
            fitter->left = neighbour("Left", {-100, 0}, {80, 30}, {1, 0.5f});
            fitter->right = neighbour("Right", {160, 0}, {40, 30}, {0.25f, 0.5f});
        }
        // Top starts at y = 120 going up, bottom ends at y = −90.
        if (vertical) {
            fitter->top = neighbour("Top", {0, 120}, {200, 50}, {0.5f, 0});
            fitter->bottom = neighbour("Bottom", {0, -110}, {200, 40}, {0.5f, 0.5f});
        }
        return *fitter;
    }
};

TEST_F(NegativeSpaceTest, BetweenLeftAndRightTheWidthHoldsTheGapAndThePivotTakesTheRightPadding) {
    UINegativeSpaceFitter& f = Fitter({.top = 0, .bottom = 0, .left = 10, .right = 20}, true, false);
    EXPECT_FLOAT_EQ(UINegativeSpaceFitter::GetBound(*f.left, UINegativeSpaceFitter::LocalBoundary::Right), -100);
    EXPECT_FLOAT_EQ(UINegativeSpaceFitter::GetBound(*f.right, UINegativeSpaceFitter::LocalBoundary::Left), 150);
    eng.Step();   // it fits before its first rendered frame
    RectTransform& r = *f.object().Find<RectTransform>();
    // The gap from -100 to 150 is 250, and both paddings are added to it, so positive padding
    // makes the element wider than the gap.
    EXPECT_FLOAT_EQ(r.sizeDelta().x, 280);
    // The pivot stays at the parent's centre, x = 0, and divides the width into 120 on its left
    // and 160 on its right.
    EXPECT_FLOAT_EQ(r.pivot().x, (100.0f + 20) / 280);
    EXPECT_FLOAT_EQ(r.transform().localPosition().x, 0);
    // No vertical pair: the element spans the parent's height, both anchor x at the centre.
    EXPECT_EQ(r.anchorMin(), glm::vec2(0.5f, 0));
    EXPECT_EQ(r.anchorMax(), glm::vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(r.sizeDelta().y, 0);
    EXPECT_FLOAT_EQ(r.rect().height, 400);
}

TEST_F(NegativeSpaceTest, BetweenTopAndBottomTheHeightFillsTheGapAndTheElementSpansTheWidth) {
    UINegativeSpaceFitter& f = Fitter({.top = 6, .bottom = 4, .left = 0, .right = 0}, false, true);
    eng.Step();
    RectTransform& r = *f.object().Find<RectTransform>();
    EXPECT_FLOAT_EQ(r.sizeDelta().y, 120 + 90 + 6 + 4);
    // The height of 220 is split at y = 0 into 94 below and 126 above, so the element passes each
    // neighbour's edge by the padding of that side.
    EXPECT_FLOAT_EQ(r.pivot().y, (90.0f + 4) / 220);
    EXPECT_FLOAT_EQ(r.transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(r.rect().width, 600);
    EXPECT_FLOAT_EQ(r.anchorMin().x, 0);
    EXPECT_FLOAT_EQ(r.anchorMax().x, 1);
}

TEST_F(NegativeSpaceTest, WithoutEitherPairBothAnchorXComeFromTheMinimum) {
    UINegativeSpaceFitter& f = Fitter({}, false, false);
    eng.Step();
    RectTransform& r = *f.object().Find<RectTransform>();
    EXPECT_EQ(r.anchorMin(), glm::vec2(0, 0));
    // Both x anchors are 0, so with no size delta the element has no width at all, while it still
    // spans the parent's full height.
    EXPECT_EQ(r.anchorMax(), glm::vec2(0, 1));
    EXPECT_EQ(r.sizeDelta(), glm::vec2(0, 0));
}

TEST_F(NegativeSpaceTest, AGapOfNoSizeLeavesThePivotAsItIs) {
    UINegativeSpaceFitter& f = Fitter({}, true, true);
    // Right's left edge onto left's right edge, bottom's top onto top's bottom.
    f.right->SetAnchoredPosition({-90, 0});
    // The edges now coincide: -90 - 10 = -100 for the right neighbour and 100 + 20 = 120 for the
    // bottom one. Without padding both sizes are 0, and the pivot cannot be had by dividing by
    // them.
    f.bottom->SetAnchoredPosition({0, 100});
    eng.Step();
    RectTransform& r = *f.object().Find<RectTransform>();
    EXPECT_EQ(r.sizeDelta(), glm::vec2(0, 0));
    EXPECT_EQ(r.pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(r.transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(r.transform().localPosition().y, 0);
}

// ---- the panel above the footer bar ----

TEST_F(FitterTest, ThePanelResizerLeavesTheFooterBarAndSixtyEightUnits) {
    // The footer bar's height is the width divided by 6.07, about 177.9 on 1080, which leaves
    // about 1674.1 of 1920. A panel placed 50 lower loses another 50.
    struct Case {
        float anchoredY;
        float height;
    } cases[] = {{0, 1920 - 68 - 1080 / 6.07f}, {-50, 1920 - 50 - 68 - 1080 / 6.07f}};
    for (const Case& c : cases) {
        RectTransform* panel = nullptr;
        eng.engine().Instantiate(
            [&](GameObject& o) {
                o.SetName("Panel");
                panel = &RectOf(o);
                // The height of 10 is there to be replaced, while the width of 900 has to survive
                // the resizing.
                panel->SetSizeDelta({900, 10});
                panel->SetAnchoredPosition({0, c.anchoredY});
                o.Add<UIPanelResizer>();
            },
            &Element("Page", {0, 0}, {1080, 1920}).transform());
        eng.Step();
        EXPECT_FLOAT_EQ(panel->sizeDelta().y, c.height);
        EXPECT_FLOAT_EQ(panel->sizeDelta().x, 900);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
