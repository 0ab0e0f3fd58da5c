// A list scrolled in a masked viewport over an opaque backdrop is copied from a texture while it
// moves: each frame as drawn (read back from its screen capture) is pixel for pixel the frame
// drawn directly at the same place when it moves by whole pixels; what changes in it shows in
// the frame it changes in; the frame after it stops is drawn again, directly; a list over no
// opaque backdrop is drawn as it is. And the calls the replay leaves out as hidden are only those
// nothing of shows: an item under a half-transparent cover or peeking out of an opaque one shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/image/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

const Color BackdropColour{0.15f, 0.2f, 0.3f, 1.0f};
const Color RowColour{0.8f, 0.8f, 0.85f, 1.0f};
const Color ChangedRowColour{0.1f, 0.8f, 0.3f, 1.0f};
constexpr Rgb ChangedRowRgb{26, 204, 77};
constexpr int Rows = 12;

struct List {
    Ref<RectTransform> content;
    Ref<Image> backdrop, first;
    Ref<Text> label;
};

// A backdrop over the window and on it a viewport (x 20..300, y 30..210) masking a list of rows
// 280 × 40 each, 50 apart, each a row's colour, a half-transparent veil and a label; the list's
// top row at the viewport's top.
Node ListScene(Color backdrop) {
    Node content = Node("Content").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({0, 180 - Rows * 50}).Size({280, Rows * 50})
                       .Bind(&List::content);
    std::vector<Node> rows;
    for (int i = 0; i < Rows; ++i) {
        Node row = Node("Row").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({0, static_cast<float>(i * 50 + 5)}).Size({280, 40})
                       .Image(RowColour);
        Node label = Node("Label").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({120, 5}).Size({150, 30})
                         .Text("Row " + std::to_string(i)).FontSize(20).Color({0.1f, 0.1f, 0.1f, 1});
        if (i == Rows - 1) {
            row.Bind(&List::first);
            label.Bind(&List::label);
        }
        rows.push_back(std::move(row).Children(
            Node("Veil").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({10, 5}).Size({90, 30}).Image({0.9f, 0.3f, 0.1f, 0.5f}),
            std::move(label)));
    }
    for (Node& row : rows) content.Children(std::move(row));
    return Node("Canvas").Canvas().Children(
        Node("Backdrop").Stretch().Image(backdrop).Bind(&List::backdrop),
        Node("Viewport").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({20, 30}).Size({280, 180}).Mask().Children(std::move(content)));
}

class ScrollCacheWindow : public WindowTest {
protected:
    // The pixels where the two differ, as "x,y drawn/direct" (at most a few).
    static std::string Differences(const Texture& drawn, const Texture& direct) {
        const auto text = [](Rgb c) { return std::to_string(c.r) + ":" + std::to_string(c.g) + ":" + std::to_string(c.b); };
        std::string out;
        int found = 0;
        for (int y = 0; y < Height && found < 5; ++y)
            for (int x = 0; x < Width && found < 5; ++x)
                if (!(PixelAt(drawn, x, y) == PixelAt(direct, x, y))) {
                    out += " " + std::to_string(x) + "," + std::to_string(y) + " " + text(PixelAt(drawn, x, y)) + "/" +
                           text(PixelAt(direct, x, y));
                    ++found;
                }
        return out;
    }

    // Scrolls the list `steps` frames by `by` each, checking every frame as drawn against the
    // frame drawn directly at the same place (a screenshot, drawn with nothing moved since).
    void ScrollAndCompare(List& list, int steps, float by) {
        for (int i = 0; i < steps; ++i) {
            list.content->SetAnchoredPosition(list.content->anchoredPosition() + glm::vec2(0, by));
            const Texture drawn = DrawnFrame();
            const Texture direct = window->Screenshot();
            ASSERT_EQ(drawn.pixels.size(), direct.pixels.size());
            EXPECT_EQ(Differences(drawn, direct), "") << "frame " << i << " at " << list.content->anchoredPosition().y;
        }
    }
};

TEST_F(ScrollCacheWindow, AScrolledListIsCopiedFromItsTextureOntoTheSamePixelsAsDrawnDirectly) {
    List list = BuildRoot<List>(window->engine(), ListScene(BackdropColour));
    window->Step(2);
    const uint64_t copies = window->ScrollCopies(), redraws = window->ScrollRedraws();
    // Up through the list, past the texture's reach (a viewport each way), and back down.
    ScrollAndCompare(list, 40, 11);
    ScrollAndCompare(list, 20, -9);
    EXPECT_GT(window->ScrollCopies(), copies + 50) << "the moving list came from its texture";
    EXPECT_GE(window->ScrollRedraws(), redraws + 2) << "drawn again once it moved past the texture's edge";
    EXPECT_LE(window->ScrollRedraws(), redraws + 6) << "drawn into its texture only when it moved past its edge";
}

TEST_F(ScrollCacheWindow, WhatChangesInAScrolledListShowsInTheFrameItChangesIn) {
    List list = BuildRoot<List>(window->engine(), ListScene(BackdropColour));
    window->Step(2);
    ScrollAndCompare(list, 4, -3);
    const uint64_t copies = window->ScrollCopies();
    // A pixel of the top row's colour, left of its veil (the row stays over it as it moves here).
    const auto rowPixel = [&](const Texture& shot) { return PixelAt(shot, 25, 175); };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void(const Texture&)> check;
    };
    const Change changes[] = {
        {"a colour", [&] { list.first->color = ChangedRowColour; },
         [&](const Texture& shot) { EXPECT_TRUE(Near(rowPixel(shot), ChangedRowRgb)) << rowPixel(shot); }},
        {"a text", [&] { list.label->SetText("Changed row"); }, {}},
        {"an item hidden", [&] { list.label->object().SetActive(false); }, {}},
        {"the backdrop's colour", [&] { list.backdrop->color = {0.3f, 0.1f, 0.1f, 1}; }, {}},
    };
    for (const Change& change : changes) {
        list.content->SetAnchoredPosition(list.content->anchoredPosition() + glm::vec2(0, 3));
        change.make();
        const Texture drawn = DrawnFrame();
        const Texture direct = window->Screenshot();
        EXPECT_EQ(Differences(drawn, direct), "") << change.what;
        if (change.check) change.check(drawn);
        ScrollAndCompare(list, 3, -3);
        ScrollAndCompare(list, 3, 3);
    }
    EXPECT_GT(window->ScrollCopies(), copies) << "the list went on coming from its texture between the changes";
}

TEST_F(ScrollCacheWindow, TheFrameAfterTheListStopsIsDrawnAgainDirectly) {
    List list = BuildRoot<List>(window->engine(), ListScene(BackdropColour));
    window->Step(2);
    // Half pixels: the copies stand within a pixel's rounding of the list.
    for (int i = 0; i < 6; ++i) {
        list.content->SetAnchoredPosition(list.content->anchoredPosition() + glm::vec2(0, 0.5f));
        window->Step(1);
    }
    const uint64_t copies = window->ScrollCopies(), drawn = window->FramesDrawn();
    ASSERT_GT(copies, 0u);
    window->Step(1);   // at rest: drawn as it is, though its calls are the last frame's
    EXPECT_EQ(window->FramesDrawn(), drawn + 1);
    EXPECT_EQ(window->ScrollCopies(), copies);
    window->Step(2);   // and then left as it is
    EXPECT_EQ(window->FramesDrawn(), drawn + 1);
}

TEST_F(ScrollCacheWindow, AListOverNoOpaqueBackdropIsDrawnAsItIs) {
    List list = BuildRoot<List>(window->engine(), ListScene({0.15f, 0.2f, 0.3f, 0.5f}));
    window->Step(2);
    const uint64_t copies = window->ScrollCopies();
    ScrollAndCompare(list, 10, 7);
    EXPECT_EQ(window->ScrollCopies(), copies);
}

// An orange swatch (x 40..100, y 40..100) under a cover: what of it shows is drawn.
TEST_F(ScrollCacheWindow, AnItemShowingPastOrThroughACoverIsDrawn) {
    struct Case {
        const char* what;
        glm::vec2 at, size;
        Color cover;
        glm::ivec2 probe;   // a pixel of the swatch that shows, from the bottom left
    };
    const Case cases[] = {
        {"through a half-transparent cover", {30, 30}, {80, 80}, {1, 1, 1, 0.5f}, {70, 70}},
        {"a pixel past an opaque cover's edge", {41, 30}, {80, 80}, {1, 1, 1, 1}, {40, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct Scene {
            Ref<RectTransform> root;
        };
        Scene scene = BuildRoot<Scene>(window->engine(),
                         Node("Canvas").Canvas().Bind(&Scene::root).Children(
                             Node("Ground").Stretch().Image({0, 0, 0, 1}),
                             Node("Swatch").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At({40, 40}).Size({60, 60}).Image({1, 0.5f, 0, 1}),
                             Node("Cover").Anchor(Anchor::BottomLeft).Pivot({0, 0}).At(c.at).Size(c.size).Image(c.cover)));
        window->Step(2);
        const Rgb seen = PixelAt(window->Screenshot(), c.probe.x, c.probe.y);
        EXPECT_GT(seen.r, 200) << "the swatch shows: " << static_cast<int>(seen.r) << "," << static_cast<int>(seen.g) << ","
                               << static_cast<int>(seen.b);
        EXPECT_LT(seen.b, 200) << "and not the white cover over it";
        scene.root->object().SetActive(false);
        window->Step(1);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
