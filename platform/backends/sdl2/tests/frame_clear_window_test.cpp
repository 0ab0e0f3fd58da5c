// A frame's clear is left out only where it would show nowhere: when opaque drawings after it
// cover every pixel of the screen. Each case draws a red frame first, so a clear wrongly left
// out leaves red showing where the next frame draws nothing (or draws over it translucently).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

const Color FirstColour{1, 0, 0, 1};
const Color CoverColour{0, 0, 1, 1};
// The three colours share no channel, so a sampled pixel tells which step last wrote it: red is
// left from the frame before, black is the clear, blue is the cover.
constexpr Rgb FirstRgb{255, 0, 0};
constexpr Rgb ClearRgb{0, 0, 0};
constexpr Rgb CoverRgb{0, 0, 255};

// Bound while the tree is built; the test switches between the two frames by toggling these
// objects.
struct ClearScene {
    Ref<RectTransform> first, cover;
};

class FrameClearWindow : public WindowTest {};

TEST_F(FrameClearWindow, IsLeftOutOnlyWhenOpaqueDrawingsCoverEveryPixel) {
    struct Case {
        const char* what;
        // A function rather than a node, so the tree is made only when its case runs.
        std::function<Node()> cover;
        int x, y;        // a pixel the cover leaves (from the bottom-left corner)
        Rgb expected;
        // The check is exact both ways: true needs the count to rise by one, false needs it
        // unchanged.
        bool leftOut;    // whether the clear may be left out
    };
    const Case cases[] = {
        {"one backdrop over the whole screen", [] { return Node("Cover").Stretch().Children(Node("Back").Stretch().Image(CoverColour)); },
         160, 120, CoverRgb, true},
        {"two halves meeting on a column",
         [] {
             // With a width of 320, the left half ends where the right begins, at x = 160, and the
             // sampled column 160 is the first of the right half.
             return Node("Cover").Stretch().Children(Node("Left").Stretch({.right = Width / 2}).Image(CoverColour),
                                                     Node("Right").Stretch({.left = Width / 2}).Image(CoverColour));
         },
         Width / 2, 120, CoverRgb, true},
        {"a backdrop one column short of the right edge",
         [] { return Node("Cover").Stretch().Children(Node("Back").Stretch({.right = 1}).Image(CoverColour)); }, Width - 1, 120, ClearRgb, false},
        {"two halves with a row between them",
         [] {
             // With a height of 240, Low fills rows 0 to 119 and High starts at 121, so only row
             // 120 is left to the clear.
             return Node("Cover").Stretch().Children(Node("Low").Stretch({.top = Height / 2}).Image(CoverColour),
                                                     Node("High").Stretch({.bottom = Height / 2 + 1}).Image(CoverColour));
         },
         100, Height / 2, ClearRgb, false},
        {"a half-transparent backdrop over the whole screen",
         [] { return Node("Cover").Stretch().Children(Node("Back").Stretch().Image({0, 0, 1, 0.5f})); }, 160, 120, Rgb{0, 0, 128}, false},
        {"a backdrop a mask cuts short of the top",
         [] {
             // The image is as large as the screen, but the mask ends at row 238, so the sampled
             // row 239 must still be cleared. Judging by the image's own rectangle would get this
             // wrong.
             return Node("Cover").Stretch().Children(
                 Node("Mask").Stretch({.top = 2}).Mask().Children(Node("Back").Anchor(Anchor::BottomLeft).Pivot({0, 0}).Size({Width, Height}).Image(CoverColour)));
         },
         160, Height - 1, ClearRgb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScene scene = BuildRoot<ClearScene>(window->engine(), Node("Canvas").Canvas().Children(
                                                                       Node("First").Stretch().Image(FirstColour).Bind(&ClearScene::first),
                                                                       c.cover().Bind(&ClearScene::cover)));
        // Hidden first, so that the frame before holds red alone.
        scene.cover->object().SetActive(false);
        window->Step(2);
        EXPECT_TRUE(Near(PixelAt(DrawnFrame(), c.x, c.y), FirstRgb)) << "the red frame first";
        scene.first->object().SetActive(false);
        scene.cover->object().SetActive(true);
        // The count runs on across the cases in one window, so only its change over the next frame
        // is compared.
        const uint64_t leftOut = window->ClearsLeftOut();
        const Texture drawn = DrawnFrame();
        EXPECT_TRUE(Near(PixelAt(drawn, c.x, c.y), c.expected)) << PixelAt(drawn, c.x, c.y);
        EXPECT_EQ(window->ClearsLeftOut(), leftOut + (c.leftOut ? 1 : 0));
        // Switches off this case's whole canvas, which would otherwise still be drawn in the cases
        // after it.
        scene.first->object().parent()->SetActive(false);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
