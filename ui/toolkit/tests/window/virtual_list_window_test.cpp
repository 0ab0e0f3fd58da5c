// A long virtual list drawn in a real SDL2 window: placeholder rows, each painted in its entry's
// own colour, in a clipping scroll view of 200 × 200 pixels (x 60..260, y 20..220 of the 320 × 240
// window, points from the lower left). The pixels read back at the rows' middles name the entries
// shown, before and after a mouse drag through SDL's event queue scrolls the list.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/tests/support/list_fixture.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Platform::Testing::Near;
using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using Platform::Testing::WindowTest;

constexpr struct {
    float rowHeight = 40, spacing = 4;
    int entries = 200;
    float viewTop = 220, viewBottom = 20, viewLeft = 60, viewRight = 260;
    Rgb background{26, 26, 26};   // the viewport's own grey, between the rows
} N;

Rgb ToRgb(Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

class ListWindow : public WindowTest {
protected:
    ListWindow() {
        GameObject& canvas = window->engine().CreateObject("Canvas");
        RectOf(canvas);
        canvas.Add<Canvas>();
        canvas.Add<GraphicRaycaster>();
        Testing::ListSettings s;
        s.viewSize = {200, 200};
        s.spacing = N.spacing;
        s.buffer = 1;
        view = Testing::BuildList(window->engine(), canvas, s);
        view.scroller->Initialize(Testing::Entries(std::vector<float>(N.entries, N.rowHeight)));
        window->Step(2);
    }

    // What the window shows at a height inside the viewport: the entry whose row covers it, or
    // -1 for the gap between rows.
    int EntryAt(float y) const {
        const float contentY = view.scroller->ScrollOffset() + (N.viewTop - y);
        const float pitch = N.rowHeight + N.spacing;
        const int index = static_cast<int>(std::floor(contentY / pitch));
        return contentY - static_cast<float>(index) * pitch < N.rowHeight ? index : -1;
    }
    // Every row middle inside the viewport shows its entry's colour.
    void ExpectRowsDrawn(const char* when) {
        const Texture shot = window->Screenshot();
        int rowsSeen = 0;
        for (int y = static_cast<int>(N.viewBottom) + 2; y < static_cast<int>(N.viewTop) - 2; y += 7) {
            const int entry = EntryAt(static_cast<float>(y) + 0.5f);
            // Keep away from the rows' edges, where a pixel's centre may fall either way.
            if (entry != EntryAt(static_cast<float>(y) - 1.5f) || entry != EntryAt(static_cast<float>(y) + 2.5f)) continue;
            const Rgb expected = entry < 0 ? N.background : ToRgb(Testing::LabelColour(entry));
            EXPECT_TRUE(Near(PixelAt(shot, 160, y), expected, 4)) << when << ": y " << y << " entry " << entry << " "
                                                                  << PixelAt(shot, 160, y);
            rowsSeen += entry >= 0;
        }
        EXPECT_GE(rowsSeen, 10) << when;
        // The rows are clipped to the viewport: above and below it nothing of them is drawn.
        EXPECT_TRUE(Near(PixelAt(shot, 160, 230), {0, 0, 0})) << PixelAt(shot, 160, 230);
        EXPECT_TRUE(Near(PixelAt(shot, 160, 10), {0, 0, 0})) << PixelAt(shot, 160, 10);
    }

    Testing::ListView view;
};

TEST_F(ListWindow, TheDrawnRowsAreTheEntriesAtTheOffsetBeforeAndAfterAMouseDrag) {
    ExpectRowsDrawn("at the top");
    EXPECT_EQ(EntryAt(219), 0);
    const auto rows = [&] { return view.scroller->entryUIs.size(); };
    EXPECT_LE(rows(), 8u);   // 200 entries, a window's worth of rows

    // Up by 210 pixels in seven steps: the first only starts the drag, the content follows the
    // other six (180 pixels).
    screen.Press({160, 30});
    screen.MoveTo({160, 240}, 7);
    screen.Release();
    window->Step(2);
    EXPECT_NEAR(view.scroller->ScrollOffset(), 180, 0.01f);
    ExpectRowsDrawn("after the drag");
    EXPECT_EQ(EntryAt(219), 4);   // 180 + 1 into the fifth row (176..216)
    EXPECT_LE(rows(), 8u);

    // Far down the list: the rows there are drawn from the same few objects.
    view.scroller->ScrollToBottom();
    window->Step(2);
    EXPECT_NEAR(view.scroller->ScrollOffset(), N.entries * (N.rowHeight + N.spacing) - N.spacing - 200, 0.01f);
    ExpectRowsDrawn("at the bottom");
    EXPECT_EQ(EntryAt(N.viewBottom + 1), N.entries - 1);
    EXPECT_LE(view.content->transform().ChildCount(), 16u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
