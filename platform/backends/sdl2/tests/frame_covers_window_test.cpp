// What opaque drawings later in a frame cover is left undrawn only where it would show nowhere:
// a clear only when they cover every pixel of the screen, a large drawing only where they hold
// one of its edges whole. Each case draws a frame of another colour first, so what is wrongly
// left out shows that colour (or the clear's black) where the frame should show its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

const Color FirstColour{1, 0, 0, 1};
const Color CoverColour{0, 0, 1, 1};
constexpr Rgb FirstRgb{255, 0, 0};
constexpr Rgb ClearRgb{0, 0, 0};
constexpr Rgb CoverRgb{0, 0, 255};

struct ClearScene {
    Ref<RectTransform> first, cover;
};

class FrameCoversWindow : public WindowTest {
protected:
    // A frame all in `first` (checked at the pixel x, y), then the frame that shows `content` in
    // its place, as drawn; leftOut counts the clears that frame left out.
    Texture DrawnAfter(Color first, Rgb firstRgb, Node content, int x, int y) {
        ClearScene scene = BuildRoot<ClearScene>(window->engine(), Node("Canvas").Canvas().Children(
                                                                       Node("First").Stretch().Image(first).Bind(&ClearScene::first),
                                                                       std::move(content).Bind(&ClearScene::cover)));
        scene.cover->object().SetActive(false);
        window->Step(2);
        EXPECT_TRUE(Near(PixelAt(DrawnFrame(), x, y), firstRgb)) << "the frame before";
        scene.first->object().SetActive(false);
        scene.cover->object().SetActive(true);
        const uint64_t before = window->ClearsLeftOut();
        Texture drawn = DrawnFrame();
        leftOut = window->ClearsLeftOut() - before;
        scene.first->object().parent()->SetActive(false);
        return drawn;
    }
    uint64_t leftOut = 0;
};

TEST_F(FrameCoversWindow, AClearIsLeftOutOnlyWhenOpaqueDrawingsCoverEveryPixel) {
    struct Case {
        const char* what;
        std::function<Node()> cover;
        int x, y;        // a pixel the cover leaves (from the bottom-left corner)
        Rgb expected;
        bool leftOut;    // whether the clear may be left out
    };
    const Case cases[] = {
        {"one backdrop over the whole screen", [] { return Node("Cover").Stretch().Children(Node("Back").Stretch().Image(CoverColour)); },
         160, 120, CoverRgb, true},
        {"two halves meeting on a column",
         [] {
             return Node("Cover").Stretch().Children(Node("Left").Stretch({.right = Width / 2}).Image(CoverColour),
                                                     Node("Right").Stretch({.left = Width / 2}).Image(CoverColour));
         },
         Width / 2, 120, CoverRgb, true},
        {"a backdrop one column short of the right edge",
         [] { return Node("Cover").Stretch().Children(Node("Back").Stretch({.right = 1}).Image(CoverColour)); }, Width - 1, 120, ClearRgb, false},
        {"two halves with a row between them",
         [] {
             return Node("Cover").Stretch().Children(Node("Low").Stretch({.top = Height / 2}).Image(CoverColour),
                                                     Node("High").Stretch({.bottom = Height / 2 + 1}).Image(CoverColour));
         },
         100, Height / 2, ClearRgb, false},
        {"a half-transparent backdrop over the whole screen",
         [] { return Node("Cover").Stretch().Children(Node("Back").Stretch().Image({0, 0, 1, 0.5f})); }, 160, 120, Rgb{0, 0, 128}, false},
        {"a backdrop a mask cuts short of the top",
         [] {
             return Node("Cover").Stretch().Children(
                 Node("Mask").Stretch({.top = 2}).Mask().Children(Node("Back").Anchor(Anchor::BottomLeft).Pivot({0, 0}).Size({Width, Height}).Image(CoverColour)));
         },
         160, Height - 1, ClearRgb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Texture drawn = DrawnAfter(FirstColour, FirstRgb, c.cover(), c.x, c.y);
        EXPECT_TRUE(Near(PixelAt(drawn, c.x, c.y), c.expected)) << PixelAt(drawn, c.x, c.y);
        EXPECT_EQ(leftOut, c.leftOut ? 1u : 0u);
    }
}

TEST_F(FrameCoversWindow, ALargeDrawingIsCutOnlyWhereOpaqueDrawingsAfterItCoverIt) {
    constexpr Rgb StaleRgb{0, 255, 0};
    constexpr Rgb BackRgb{255, 0, 0};
    const auto back = [] { return Node("Back").Stretch().Image(FirstColour); };
    const auto lowerHalf = [](Color colour, float right = 0) {
        return Node("Cover").Stretch({.right = right, .top = Height / 2}).Image(colour);
    };
    struct Case {
        const char* what;
        std::function<Node()> content;   // the backdrop and what covers it
        int x, y;                        // a pixel (from the bottom-left corner)
        Rgb expected;
    };
    const Case cases[] = {
        {"above an opaque cover of its lower half", [&] { return Node("Content").Stretch().Children(back(), lowerHalf(CoverColour)); },
         100, Height / 2, BackRgb},
        {"on the opaque cover", [&] { return Node("Content").Stretch().Children(back(), lowerHalf(CoverColour)); }, 100, Height / 2 - 1,
         CoverRgb},
        {"under a half-transparent cover",
         [&] { return Node("Content").Stretch().Children(back(), lowerHalf({0, 0, 1, 0.5f})); }, 100, 20, Rgb{128, 0, 128}},
        {"beside a cover short of its right edge",
         [&] { return Node("Content").Stretch().Children(back(), lowerHalf(CoverColour, 40)); }, Width - 20, 20, BackRgb},
        {"over a cover drawn before it",
         [&] { return Node("Content").Stretch().Children(lowerHalf(CoverColour), back()); }, 100, 20, BackRgb},
        {"above a cover a mask cuts to its lowest quarter",
         [&] {
             return Node("Content").Stretch().Children(
                 back(), Node("Mask").Stretch({.top = Height * 3 / 4}).Mask().Children(
                             Node("Cover").Anchor(Anchor::BottomLeft).Pivot({0, 0}).Size({Width, Height / 2}).Image(CoverColour)));
         },
         100, Height / 2 - 10, BackRgb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Texture drawn = DrawnAfter({0, 1, 0, 1}, StaleRgb, c.content(), c.x, c.y);
        EXPECT_TRUE(Near(PixelAt(drawn, c.x, c.y), c.expected)) << PixelAt(drawn, c.x, c.y);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
