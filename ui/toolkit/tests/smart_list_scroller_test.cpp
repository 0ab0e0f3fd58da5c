// The smart list on the headless backend, built from its description: the row objects a viewport
// needs, the first and last indices with spares, rows re-placed (and refilled) only when the
// first index changes, their places and sizes, an empty and a short list, a new list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/builder.h"
#include "ui/toolkit/smart_list_scroller.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Toolkit::Node;

// A row that counts its fills and remembers the item it shows.
class CountingRow : public Component {
public:
    // Stays -1 until the list fills the row, so a test can tell a fresh row object from one that
    // was given an item.
    int item = -1;
    int fills = 0;
};

// Filled by the builder through the Bind calls in Build; a later Build replaces both refs.
struct ListRefs {
    Ref<SmartListScroller> list;
    Ref<RectTransform> content;
};

// Tests call Build first, then Show, then ScrollTo: list() dereferences refs, which is empty until
// Build has run. Each Build adds another board to the same canvas and leaves the earlier one in
// place.
class SmartList : public ::testing::Test, public Testing::Stage {
protected:
    // A 400 × `viewHeight` view; rows `rowHeight` high; e = `extra`.
    void Build(float viewHeight, float rowHeight, int32_t extra) {
        // The row is anchored to both ends of the content's top edge, so its width follows the
        // content while its height is left to the list.
        const Prefab row = Toolkit::PrefabOf(Node("Row").Anchors({0, 1}, {1, 1}).Image().With<CountingRow>());
        // Unrestricted movement keeps the content wherever ScrollTo puts it, even far past the end
        // of a short list. The On line is what carries a scroll to the list: without it OnScroll
        // would not hear of a new offset.
        refs = Toolkit::Build<ListRefs>(
            *canvasObject,
            Node("Board").Size({400, viewHeight}).Image().ScrollArea(false, true, ScrollRect::MovementType::Unrestricted)
                .With<SmartListScroller>()
                .Configure<SmartListScroller>([row, rowHeight, extra](SmartListScroller& s) {
                    s.rowTemplate = row;
                    s.itemHeight = rowHeight;
                    s.extraLeaderboardUIEntryCount = extra;
                })
                .Bind(&SmartListScroller::scrollRect).Bind(&ListRefs::list)
                .On(&ScrollRect::onValueChanged, &SmartListScroller::OnScroll)
                .Children(Node("Viewport").Stretch().Pivot({0, 1}).Mask().Part(Toolkit::Role::Viewport).Children(
                    Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}).Part(Toolkit::Role::Content)
                        .Bind(&ListRefs::content))));
        eng.Step();
    }
    SmartListScroller& list() { return *refs.list; }
    // The fill callback is the one place where rows get their item. totalFills is kept in the
    // fixture, so it goes on counting when the row objects are thrown away and made anew.
    void Show(int32_t count) {
        list().Initialize(count, [this](GameObject& row, int32_t i) {
            auto* r = row.Find<CountingRow>();
            r->item = i;
            ++r->fills;
            ++totalFills;
        });
    }
    // The content scrolled to `offset` (its anchored y); the scroll view's event re-places rows.
    void ScrollTo(float offset) {
        // The content is moved directly, with no drag, and the frame after it lets the scroll view
        // notice and raise its event. A positive y lifts the content: 300 with rows of 100 puts
        // row 3 at the top of the viewport.
        refs.content->SetAnchoredPosition({0, offset});
        eng.Step();
    }
    std::vector<int> Items() {
        std::vector<int> items;
        for (const auto& row : list().leaderboardEntryUIs) items.push_back(row->Find<CountingRow>()->item);
        return items;
    }
    // Measured from the content's top edge, where its pivot lies, to the row's middle, so row 0 of
    // height 100 reads -50.
    float RowY(size_t k) { return list().leaderboardEntryUIs[k]->transform().localPosition().y; }

    ListRefs refs;
    int totalFills = 0;
};

// Each spare count e adds 2e row objects: 500 / 100 = 5 in view, plus 4 for e = 2, gives 9, capped
// by the item count. The first index is the row at the top less e div 2, not below 0: offset 350
// gives 3 - 1 = 2.
TEST_F(SmartList, IndicesAndRowObjectsFollowTheFormulas) {
    struct Case {
        const char* name;
        float view, row;
        int32_t extra, count;
        float offset;
        int32_t needed, first, last;
    };
    const std::vector<Case> cases = {
        {"a viewport of 5 rows, no spares", 500, 100, 0, 100, 0, 5, 0, 4},
        {"e = 2: four spare objects, one spare above", 500, 100, 2, 100, 350, 9, 2, 11},
        {"e = 2 at the top: no row above the first", 500, 100, 2, 100, 50, 9, 0, 9},
        {"near the end: the last index stops at n - 1", 500, 100, 2, 20, 1800, 9, 17, 19},
        {"a list shorter than the viewport", 500, 100, 2, 3, 0, 3, 0, 2},
        {"heights brought to whole units first", 499.6f, 99.6f, 0, 100, 0, 5, 0, 4},
        {"e = 3: one above (3 div 2)", 500, 100, 3, 100, 1000, 11, 9, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.view, c.row, c.extra);
        Show(c.count);
        ScrollTo(c.offset);
        EXPECT_EQ(list().VisibleNumberItemsRequired(), c.needed);
        EXPECT_EQ(list().FirstShownItemIndex(), c.first);
        EXPECT_EQ(list().LastShownItemIndex(), c.last);
        EXPECT_EQ(list().leaderboardEntryUIs.size(), static_cast<size_t>(c.needed));
        // The content takes the row height as given, not the rounded one: 100 rows of 99.6 make
        // 9960, not 10000.
        EXPECT_FLOAT_EQ(refs.content->sizeDelta().y, c.row * static_cast<float>(c.count)) << "the content is H x n high";
        // The next case builds its own board on this canvas, so the finished one is switched off
        // first.
        refs.list->object().SetActive(false);
    }
}

TEST_F(SmartList, AnEmptyListHasNoRowsAndNoHeightAndIndicesAreZeroWithoutData) {
    Build(500, 100, 2);
    // Initialize has not been called yet, so these three answers come from a list without data.
    EXPECT_EQ(list().FirstShownItemIndex(), 0);
    EXPECT_EQ(list().LastShownItemIndex(), 0);
    EXPECT_EQ(list().VisibleNumberItemsRequired(), 0);
    Show(0);
    EXPECT_TRUE(list().leaderboardEntryUIs.empty());
    EXPECT_EQ(refs.content->sizeDelta().y, 0);
    EXPECT_EQ(refs.content->transform().ChildCount(), 0u);
    EXPECT_EQ(totalFills, 0);
}

TEST_F(SmartList, RowsArePlacedByTheirItemAndWalkedInListOrder) {
    Build(500, 100, 2);
    Show(100);
    EXPECT_EQ(Items(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Row k has its middle half a row below its top edge: k = 2 gives -50 - 200 = -250.
    for (size_t k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(RowY(k), -50 - 100 * static_cast<float>(k));
    const RectTransform& first = RectOf(*list().leaderboardEntryUIs[0]);
    EXPECT_FLOAT_EQ(first.rect().height, 100);
    EXPECT_FLOAT_EQ(first.rect().width, 400) << "as wide as the viewport";

    ScrollTo(1234);   // row 12 at the top: one spare above it
    EXPECT_EQ(Items(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Item 11 starts 1100 below the content's top, so its middle is at -1150 although it sits in
    // the first row object.
    EXPECT_FLOAT_EQ(RowY(0), -50 - 1100);
}

TEST_F(SmartList, ScrollingWithinOneRowReplacesNothing) {
    Build(500, 100, 2);
    Show(1000);
    ScrollTo(300);
    const int fills = totalFills;
    const std::vector<int> items = Items();
    // From 300 up to 399 the top row is 3 and the first index 2, so no fill may happen; 400 moves
    // them to 4 and 3.
    for (const float offset : {310.0f, 350.0f, 399.0f}) {
        ScrollTo(offset);
        EXPECT_EQ(totalFills, fills) << offset;
        EXPECT_EQ(Items(), items) << offset;
    }
    ScrollTo(400);
    EXPECT_EQ(totalFills, fills + 9) << "every row object refilled once the first index moved";
    EXPECT_EQ(Items().front(), 3);
}

TEST_F(SmartList, ScrollingAThousandRowsKeepsTheSameRowObjects) {
    Build(500, 100, 2);
    Show(1000);
    // Raw pointers are enough: they are compared for identity only, to show that rows are reused
    // and not recreated.
    std::vector<GameObject*> objects;
    for (const auto& row : list().leaderboardEntryUIs) objects.push_back(row.get());
    for (float offset = 0; offset <= 99500; offset += 1700) {
        ScrollTo(offset);
        ASSERT_EQ(list().leaderboardEntryUIs.size(), objects.size());
        for (size_t k = 0; k < objects.size(); ++k) EXPECT_EQ(list().leaderboardEntryUIs[k].get(), objects[k]);
    }
    EXPECT_EQ(refs.content->transform().ChildCount(), objects.size());
    // 99500 is the furthest useful offset, 1000 x 100 - 500. The top row is 995, so nine objects
    // would cover 994 to 1002, but only the first six have an item to show.
    ScrollTo(99500);   // the last five rows at the bottom of the viewport, one spare above
    EXPECT_EQ(list().FirstShownItemIndex(), 994);
    EXPECT_EQ(list().LastShownItemIndex(), 999);
    EXPECT_EQ(Items()[5], 999) << "the objects past the end keep their last rows";
}

TEST_F(SmartList, ANewListMakesItsRowsAnewAndSpareObjectsKeepTheirLastPlace) {
    Build(500, 100, 0);
    Show(100);
    ScrollTo(2000);
    EXPECT_EQ(Items().front(), 20);
    // Three new row objects replace the five. The offset is still 2000, so the first index stays
    // 20 and none of them gets an item until the content is scrolled back to 0.
    Show(3);   // the content stays where it was scrolled: the first index is past the list
    eng.Step();
    EXPECT_EQ(list().leaderboardEntryUIs.size(), 3u);
    EXPECT_EQ(list().lastKnownFirstItemIndex, 20);
    EXPECT_EQ(Items(), (std::vector<int>{-1, -1, -1})) << "nothing to fill past the end";
    ScrollTo(0);
    EXPECT_EQ(Items(), (std::vector<int>{0, 1, 2}));
    list().ClearContents();
    EXPECT_TRUE(list().leaderboardEntryUIs.empty());
    EXPECT_EQ(list().lastKnownFirstItemIndex, -1);
    // The list forgets its rows at once, but the objects leave the content only when a frame has
    // run.
    eng.Step();
    EXPECT_EQ(refs.content->transform().ChildCount(), 0u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
