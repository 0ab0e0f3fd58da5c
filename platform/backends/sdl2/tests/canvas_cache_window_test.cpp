// A canvas below a root canvas that moves by whole pixels (a menu page swiped across) is drawn
// from a texture of its own: each frame as drawn (read back from its screen capture) is pixel for
// pixel the frame drawn directly at the same place, inside and outside the mask over it; what
// changes on it while it moves shows in the frame it changes in; it is drawn into its texture once
// while only it moves; a canvas whose items reach outside its backdrop, or that has no opaque
// backdrop, is drawn as it is. A page at rest for a second is drawn into its texture ahead (its
// first moving frame copies it, what changes at rest before it moves shows), and a page that costs
// more than a frame's part is drawn into its texture over its first moving frames, drawn as it
// is meanwhile.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

const Color PageColour{0.2f, 0.3f, 0.6f, 1.0f};
const Color SwatchColour{0.9f, 0.5f, 0.1f, 1.0f};
const Color ChangedColour{0.1f, 0.8f, 0.3f, 1.0f};
constexpr Rgb ChangedRgb{26, 204, 77};

struct Page {
    Ref<RectTransform> page;
    Ref<Image> backdrop, swatch, veil;
    Ref<Text> label;
};

// A masked band across the window (x 20..300, y 30..210) and on it, as a canvas of its own, a page
// of 160 × 120 with its backdrop, an orange swatch, a half-transparent veil over part of it and a
// label.
Node PageScene(std::function<void(Node&)> backdrop, std::function<void(Node&)> swatch) {
    Node band = Node("Band").Anchor(Anchor::BottomLeft).At({20, 30}).Size({280, 180}).Mask();
    Node page = Node("Page").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({0, 30}).Size({160, 120}).Canvas().Bind(&Page::page);
    Node back = Node("Backdrop").Stretch().Image(PageColour).Bind(&Page::backdrop);
    if (backdrop) backdrop(back);
    Node sw = Node("Swatch").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({10, 10}).Size({40, 30}).Image(SwatchColour).Bind(&Page::swatch);
    if (swatch) swatch(sw);
    page.Children(std::move(back), std::move(sw),
                  Node("Veil").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({30, 20}).Size({60, 50}).Image({1, 1, 1, 0.5f}).Bind(&Page::veil),
                  Node("Label").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({60, 70}).Size({90, 40}).Text("Page").FontSize(24)
                      .Bind(&Page::label));
    return Node("Canvas").Canvas().Children(std::move(band).Children(std::move(page)));
}

// A page of 160 × 120 with its backdrop and a grid of 25 × 16 small swatches: more drawing calls
// than one frame draws into a texture.
Node CrowdedPageScene() {
    Node page = Node("Page").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({0, 30}).Size({160, 120}).Canvas().Bind(&Page::page);
    std::vector<Node> items;
    items.push_back(Node("Backdrop").Stretch().Image(PageColour).Bind(&Page::backdrop));
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 25; ++column)
            items.push_back(Node("Cell").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({5.0f + 6 * column, 10.0f + 6 * row}).Size({4, 4})
                                .Image({0.1f * static_cast<float>(column % 10), 0.06f * static_cast<float>(row), 0.5f, 1}));
    items.back().Bind(&Page::swatch);
    page.Children(std::move(items));
    Node band = Node("Band").Anchor(Anchor::BottomLeft).At({20, 30}).Size({280, 180}).Mask();
    return Node("Canvas").Canvas().Children(std::move(band).Children(std::move(page)));
}

class CanvasCacheWindow : public WindowTest {
protected:
    static std::string ToString(Rgb c) {
        return std::to_string(c.r) + ":" + std::to_string(c.g) + ":" + std::to_string(c.b);
    }
    // The pixels where the two differ, as "x,y drawn/direct" (at most a few).
    static std::string Differences(const Texture& drawn, const Texture& direct) {
        std::string out;
        int found = 0;
        for (int y = 0; y < Height && found < 5; ++y)
            for (int x = 0; x < Width && found < 5; ++x)
                if (!(PixelAt(drawn, x, y) == PixelAt(direct, x, y))) {
                    out += " " + std::to_string(x) + "," + std::to_string(y) + " " + ToString(PixelAt(drawn, x, y)) + "/" +
                           ToString(PixelAt(direct, x, y));
                    ++found;
                }
        return out;
    }

    // Moves the page `steps` frames by (dx, dy) each, checking every frame as drawn against the
    // frame drawn directly at the same place (a screenshot, drawn with nothing moved since).
    void MoveAndCompare(Page& page, int steps, glm::vec2 by) {
        for (int i = 0; i < steps; ++i) {
            page.page->SetAnchoredPosition(page.page->anchoredPosition() + by);
            const Texture drawn = DrawnFrame();
            const Texture direct = window->Screenshot();
            ASSERT_EQ(drawn.pixels.size(), direct.pixels.size());
            EXPECT_EQ(Differences(drawn, direct), "") << "frame " << i << " at " << page.page->anchoredPosition().x;

        }
    }
};

TEST_F(CanvasCacheWindow, AMovingPageIsCopiedFromItsTextureOntoTheSamePixelsAsDrawnDirectly) {
    Page page = BuildRoot<Page>(window->engine(), PageScene({}, {}));
    window->Step(2);
    const uint64_t copies = window->CanvasCopies(), redraws = window->CanvasRedraws();
    // Across the band's left edge and back out of it, then up across its top.
    MoveAndCompare(page, 12, {-7, 0});
    MoveAndCompare(page, 30, {9, 0});
    MoveAndCompare(page, 12, {0, 6});
    EXPECT_GT(window->CanvasCopies(), copies + 40) << "the moving page came from its texture";
    EXPECT_EQ(window->CanvasRedraws(), redraws + 1) << "drawn into its texture once: only its place changed";
}

TEST_F(CanvasCacheWindow, WhatChangesOnAMovingPageShowsInTheFrameItChangesIn) {
    Page page = BuildRoot<Page>(window->engine(), PageScene({}, {}));
    window->Step(2);
    MoveAndCompare(page, 4, {5, 0});
    const uint64_t copies = window->CanvasCopies();
    const auto swatchPixel = [&](const Texture& shot) {
        const glm::vec2 at = page.page->anchoredPosition();
        return PixelAt(shot, 20 + static_cast<int>(at.x) + 15, 30 + static_cast<int>(at.y) + 15);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void(const Texture&)> check;
    };
    const Change changes[] = {
        {"a colour", [&] { page.swatch->color = ChangedColour; },
         [&](const Texture& shot) { EXPECT_TRUE(Near(swatchPixel(shot), ChangedRgb)) << swatchPixel(shot); }},
        {"a text", [&] { page.label->SetText("Pages of text"); }, {}},
        {"an item hidden", [&] { page.veil->object().SetActive(false); }, {}},
        {"an item moved inside it", [&] { page.swatch->object().transform().SetLocalPosition({70, 40, 0}); }, {}},
    };
    for (const Change& change : changes) {
        page.page->SetAnchoredPosition(page.page->anchoredPosition() + glm::vec2(5, 0));
        change.make();
        const Texture drawn = DrawnFrame();
        const Texture direct = window->Screenshot();
        EXPECT_EQ(Differences(drawn, direct), "") << change.what;
        if (change.check) change.check(drawn);
        MoveAndCompare(page, 3, {-4, 0});
    }
    EXPECT_GT(window->CanvasCopies(), copies) << "the page went on coming from its texture between the changes";
}

TEST_F(CanvasCacheWindow, APageHeldBetweenWholePixelsComesFromItsTextureForAMomentThenIsDrawnAsItStands) {
    Page page = BuildRoot<Page>(window->engine(), PageScene({}, {}));
    window->Step(2);
    const auto moveBy = [&](float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            page.page->SetAnchoredPosition(page.page->anchoredPosition() + glm::vec2(dx, 0));
            window->Step(1);
        }
    };
    // Half a pixel off the grid, as a finger leaves a page when it pauses mid-swipe.
    moveBy(6.5f, 2);
    page.page->SetAnchoredPosition(page.page->anchoredPosition() + glm::vec2(6.5f, 0));
    const Texture moving = DrawnFrame();
    uint64_t copies = window->CanvasCopies();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Differences(DrawnFrame(), moving), "") << "held frame " << i;
    EXPECT_EQ(window->CanvasCopies(), copies + 10) << "held, it came from its texture";

    // A change while it is held shows in the frame it changes in.
    page.swatch->color = ChangedColour;
    const Texture changed = DrawnFrame();
    const int swatchX = 20 + static_cast<int>(std::lround(page.page->anchoredPosition().x)) + 15;
    EXPECT_TRUE(Near(PixelAt(changed, swatchX, 30 + 30 + 15), ChangedRgb)) << PixelAt(changed, swatchX, 75);

    // Held for longer than a moment: drawn as it stands.
    moveBy(-4.0f, 3);
    window->Step(60);
    copies = window->CanvasCopies();
    window->Step(5);
    EXPECT_EQ(window->CanvasCopies(), copies) << "a page at rest is drawn as it stands, even between pixels";

    // Held on whole pixels: drawn as it stands at once.
    moveBy(-0.5f, 1);
    moveBy(-6.0f, 3);
    copies = window->CanvasCopies();
    window->Step(3);
    EXPECT_EQ(window->CanvasCopies(), copies) << "a page at rest on whole pixels is drawn as it stands";
}

TEST_F(CanvasCacheWindow, APageAtRestForASecondIsDrawnIntoItsTextureAheadAndCopiedFromItsFirstMovingFrame) {
    Page page = BuildRoot<Page>(window->engine(), PageScene({}, {}));
    window->Step(60);
    const uint64_t redraws = window->CanvasRedraws();
    EXPECT_GE(redraws, 1u) << "drawn into its texture ahead, at rest";
    window->Step(200);
    EXPECT_EQ(window->CanvasRedraws(), redraws) << "its texture kept while it stands as it was drawn";
    const uint64_t copies = window->CanvasCopies();
    MoveAndCompare(page, 6, {-7, 0});
    EXPECT_EQ(window->CanvasCopies(), copies + 6) << "copied from its first moving frame";
    EXPECT_EQ(window->CanvasRedraws(), redraws) << "not drawn into its texture while it moves";
}

TEST_F(CanvasCacheWindow, APageChangedAtRestShowsItsNewContentFromItsFirstMovingFrame) {
    Page page = BuildRoot<Page>(window->engine(), PageScene({}, {}));
    window->Step(60);   // drawn into its texture ahead
    const auto swatchPixel = [&](const Texture& shot) {
        const glm::vec2 at = page.page->anchoredPosition();
        return PixelAt(shot, 20 + static_cast<int>(at.x) + 15, 30 + static_cast<int>(at.y) + 15);
    };
    struct Case {
        const char* what;
        int restFrames;   // between the change and the move
    };
    const Case cases[] = {{"moved at once", 0}, {"moved in the next frame", 1}, {"moved after standing a second", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page.swatch->color = page.swatch->color == ChangedColour ? SwatchColour : ChangedColour;
        const Rgb wanted = page.swatch->color == ChangedColour ? ChangedRgb : Rgb{230, 128, 26};
        window->Step(c.restFrames);
        const uint64_t redraws = window->CanvasRedraws();
        page.page->SetAnchoredPosition(page.page->anchoredPosition() + glm::vec2(-5, 0));
        const Texture drawn = DrawnFrame();
        EXPECT_TRUE(Near(swatchPixel(drawn), wanted)) << swatchPixel(drawn);
        EXPECT_EQ(Differences(drawn, window->Screenshot()), "");
        MoveAndCompare(page, 4, {-5, 0});
        if (c.restFrames > 45) {
            EXPECT_EQ(window->CanvasRedraws(), redraws) << "drawn ahead again at rest";
        }
        MoveAndCompare(page, 5, {4, 0});
        window->Step(60);
    }
}

TEST_F(CanvasCacheWindow, ACrowdedPageIsDrawnIntoItsTextureAPartAFrameAndAsItIsMeanwhile) {
    Page page = BuildRoot<Page>(window->engine(), CrowdedPageScene());
    window->Step(2);
    uint64_t copies = window->CanvasCopies(), redraws = window->CanvasRedraws();
    MoveAndCompare(page, 1, {-7, 0});
    EXPECT_EQ(window->CanvasCopies(), copies) << "drawn as it is while its texture is drawn";
    EXPECT_EQ(window->CanvasRedraws(), redraws) << "not drawn into its texture whole in one frame";
    MoveAndCompare(page, 5, {-7, 0});
    EXPECT_GE(window->CanvasCopies(), copies + 4) << "copied once its texture is drawn";
    EXPECT_EQ(window->CanvasRedraws(), redraws + 1);

    // A change while its texture is drawn: drawn again from the start, what shows the new.
    window->Step(2);
    page.swatch->color = ChangedColour;
    window->Step(2);
    copies = window->CanvasCopies();
    MoveAndCompare(page, 1, {6, 0});
    page.backdrop->color = Color{0.3f, 0.2f, 0.5f, 1.0f};
    MoveAndCompare(page, 6, {6, 0});
    EXPECT_GE(window->CanvasCopies(), copies + 3) << "copied once drawn again";
}

TEST_F(CanvasCacheWindow, APageThatReachesOutsideItsBackdropOrHasNoneIsDrawnAsItIs) {
    struct Case {
        const char* what;
        std::function<void(Node&)> backdrop, swatch;
    };
    const Case cases[] = {
        {"an item reaching past its right edge", {}, [](Node& n) { n.At({140, 10}); }},
        {"a backdrop half transparent", [](Node& n) { n.Color({0.2f, 0.3f, 0.6f, 0.5f}); }, {}},
        {"no backdrop: the first item holds only a corner of the rest", [](Node& n) { n.Stretch({.right = 120}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = BuildRoot<Page>(window->engine(), PageScene(c.backdrop, c.swatch));
        window->Step(2);
        const uint64_t copies = window->CanvasCopies();
        MoveAndCompare(page, 10, {6, 0});
        EXPECT_EQ(window->CanvasCopies(), copies);
        page.page->object().parent()->parent()->SetActive(false);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
