// The virtual list scroller on the headless backend: its measures, the window of shown entries,
// rows retired, inserted, appended and replaced as the content scrolls (the very row objects
// reused, their sibling order, their places), two templates, a disabled entry, the forced
// refresh, a new list and new data at a scrolled position, scrolling to the bottom under a finger,
// clearing with a filter, and entries that can have no row.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/headless_input.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/tests/support/list_fixture.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Testing::BuildList;
using Testing::Entries;
using Testing::LabelEntry;
using Testing::LabelRow;
using Testing::LabelRowTemplate;
using Testing::ListSettings;
using Testing::ListView;

constexpr float kEpsilon = 1e-3f;

class ListTest : public Testing::ToolkitTest {
protected:
    void Build(ListSettings settings = {}) {
        view = BuildList(eng.engine(), *canvasObject, settings);
        eng.Step();
    }
    VirtualListScroller& list() { return *view.scroller; }

    // Scrolls the content to an offset; the scroll rect's event refreshes the rows in the frame.
    void ScrollTo(float offset) {
        const glm::vec3 p = view.content->transform().localPosition();
        view.content->transform().SetLocalPosition({p.x, offset, p.z});
        eng.Step();
    }

    // The labels of the active rows, in display order.
    std::vector<int> Shown() {
        std::vector<int> labels;
        for (const auto& row : list().entryUIs) labels.push_back(static_cast<LabelRow&>(*row).label());
        return labels;
    }
    // The labels of the content's active children, in sibling order.
    std::vector<int> Siblings() {
        std::vector<int> labels;
        Transform& t = view.content->transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.Child(i).object();
            if (!child.ActiveSelf() || child.IsDestroyed()) continue;
            if (auto* row = child.Find<LabelRow>()) labels.push_back(row->label());
        }
        return labels;
    }
    LabelRow* RowOf(int label) {
        for (const auto& row : list().entryUIs)
            if (static_cast<LabelRow&>(*row).label() == label) return static_cast<LabelRow*>(row.get());
        return nullptr;
    }
    // The row's top edge and height in the content's space.
    glm::vec2 TopAndHeight(const LabelRow& row) {
        const RectTransform& r = *row.object().Find<RectTransform>();
        return {row.transform().localPosition().y + r.rect().max().y, r.rect().height};
    }
    size_t Pooled() {
        size_t n = 0;
        for (const auto& pool : list().disabledPrefabs) n += pool.size();
        return n;
    }

    ListView view;
};

// ---- records ----

TEST(VirtualEntryData, EachRecordGetsAnIdOfItsOwnAndACopyKeepsIt) {
    std::vector<EntryId> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back(VirtualEntryData().id);
    std::sort(ids.begin(), ids.end(), [](const EntryId& a, const EntryId& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    const LabelEntry record(7, 50.0f);
    EXPECT_TRUE(record.enabled);
    const LabelEntry copy = record;
    EXPECT_EQ(copy.id, record.id);
    const std::string text = record.id.ToString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[8], '-');
    EXPECT_EQ(text[14], '4');   // a random identifier's version
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
}

// ---- measures and the window ----

TEST_F(ListTest, AnEmptyListIsAsHighAsTheViewportOrItsPaddingsAndShowsNoRow) {
    struct Case {
        float top, bottom, spacing, expected;
    } cases[] = {
        {20, 30, 10, 300},     // 20 + 30 − 10 = 40 is less than the viewport
        {200, 250, 50, 400},   // 200 + 250 − 50
    };
    for (const Case& c : cases) {
        ListSettings s;
        s.topPadding = c.top;
        s.bottomPadding = c.bottom;
        s.spacing = c.spacing;
        Build(s);
        list().Initialize(std::make_shared<VirtualListScroller::EntryList>());
        EXPECT_NEAR(list().CalculateContentHeight(), c.top + c.bottom - c.spacing, kEpsilon);
        EXPECT_NEAR(view.content->rect().height, c.expected, kEpsilon);
        EXPECT_TRUE(list().entryUIs.empty());
        EXPECT_EQ(list().LastShownItemIndex(), -1);
        eng.engine().Destroy(view.scroller->object());
        eng.Step();
    }
}

TEST_F(ListTest, TheContentHeightCountsEnabledEntriesOnlyAndShrinksWhenOneIsSwitchedOff) {
    ListSettings s;
    s.topPadding = 5;
    s.bottomPadding = 7;
    s.spacing = 10;
    Build(s);
    auto entries = Entries({100, 50, 200, 100, 150, 80});
    (*entries)[3]->enabled = false;
    list().Initialize(entries);
    // 5 + (100 + 50 + 200 + 150 + 80) + 5 × 10 + 7 − 10
    EXPECT_NEAR(list().CalculateContentHeight(), 632, kEpsilon);
    EXPECT_NEAR(view.content->rect().height, 632, kEpsilon);
    EXPECT_NEAR(list().CalculateIndexHeight(4), 5 + 100 + 50 + 200 + 30, kEpsilon);

    (*entries)[2]->enabled = false;
    list().ForceDisplayRefresh();
    EXPECT_NEAR(view.content->rect().height, 632 - 210, kEpsilon);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_NEAR(TopAndHeight(*RowOf(4)).x, -(5 + 100 + 10 + 50 + 10), kEpsilon);
}

TEST_F(ListTest, TheFirstShownIndexAtTheTopIsZeroWhateverTheBufferAndIgnoresTheTopPadding) {
    struct Case {
        int32_t buffer;
        float topPadding, offset;
        int32_t first;
    } cases[] = {
        {0, 0, 0, 0},   {3, 0, 0, 0},   {0, 0, 250, 2},   {1, 0, 250, 1},   {3, 0, 250, 0},
        // The entry at 240..340 still shows at offset 330, yet without a buffer its index is
        // passed: the scan does not take the top padding off.
        {0, 40, 330, 3},
    };
    for (const Case& c : cases) {
        ListSettings s;
        s.buffer = c.buffer;
        s.topPadding = c.topPadding;
        Build(s);
        list().Initialize(Entries(std::vector<float>(20, 100)));
        ScrollTo(c.offset);
        EXPECT_EQ(list().FirstShownItemIndex(), c.first) << c.buffer << " " << c.offset;
        EXPECT_EQ(Shown().front(), c.first);
        eng.engine().Destroy(view.scroller->object());
        eng.Step();
    }
}

TEST_F(ListTest, DisabledEntriesCountInTheWindowsSizeAndTheRowsMadeBeyondItGoBackToTheirPool) {
    Build();
    auto entries = Entries(std::vector<float>(10, 100));
    (*entries)[2]->enabled = false;
    list().Initialize(entries);
    // From 0 the window runs to 6: entries 2 to 5 fill the viewport (2 counts, taking no space),
    // plus one and a buffer of one on each side.
    EXPECT_EQ(list().VisibleNumberItemsRequired(), 7);
    EXPECT_EQ(list().LastShownItemIndex(), 6);
    // The set-up made seven rows (0, 1, 3 ... 7); the refresh placed six and retired entry 7's.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 3, 4, 5, 6}));
    EXPECT_EQ(Pooled(), 1u);
    EXPECT_EQ(Siblings(), Shown());
    EXPECT_NEAR(TopAndHeight(*RowOf(3)).x, -200, kEpsilon);
}

// ---- scrolling ----

TEST_F(ListTest, ScrollingRetiresInsertsAndAppendsRowsReusingTheVeryRowObjects) {
    Build();
    list().Initialize(Entries(std::vector<float>(12, 100)));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    LabelRow* first = RowOf(0);
    LabelRow* fourth = RowOf(4);

    struct Step {
        float offset;
        std::vector<int> shown;
        size_t pooled;
    } steps[] = {
        {150, {0, 1, 2, 3, 4, 5}, 0},               // the first index is still 0: nothing moves
        {250, {1, 2, 3, 4, 5, 6}, 0},               // 0 leaves the front, 6 comes at the end
        {550, {4, 5, 6, 7, 8, 9}, 0},
        {250, {1, 2, 3, 4, 5, 6}, 3},               // three inserted at the front, 7 to 9 retired
        {0, {0, 1, 2, 3, 4, 5}, 3},
        {900, {7, 8, 9, 10, 11}, 4},                // to the end: the window is cut at the last entry
    };
    bool first250 = true;
    for (const Step& step : steps) {
        ScrollTo(step.offset);
        EXPECT_EQ(Shown(), step.shown) << step.offset;
        EXPECT_EQ(Siblings(), step.shown) << step.offset;
        EXPECT_EQ(Pooled(), step.pooled) << step.offset;
        for (const auto& row : list().entryUIs) {
            const auto& r = static_cast<LabelRow&>(*row);
            EXPECT_TRUE(r.object().ActiveSelf());
            EXPECT_NEAR(TopAndHeight(r).x, -100.0f * static_cast<float>(r.label()), kEpsilon) << r.label();
            EXPECT_NEAR(TopAndHeight(r).y, 100.0f, kEpsilon);
        }
        if (step.offset == 250 && first250) {
            // The row that left the front is the one that came in at the end.
            EXPECT_EQ(RowOf(6), first);
            EXPECT_EQ(RowOf(4), fourth);
            first250 = false;
        }
    }
    // No more rows than one window's and the pools' were ever made.
    EXPECT_LE(view.content->transform().ChildCount(), 6u + 3u);
}

TEST_F(ListTest, ScrollingUpInsertsAtTheFrontAndKeepsTheRowsOfEntriesStillShown) {
    Build();
    list().Initialize(Entries(std::vector<float>(12, 100)));
    ScrollTo(550);
    ASSERT_EQ(Shown(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    LabelRow* four = RowOf(4);
    LabelRow* five = RowOf(5);
    LabelRow* six = RowOf(6);
    const int bindsOfFour = four->binds;
    ScrollTo(250);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(RowOf(4), four);
    EXPECT_EQ(RowOf(5), five);
    EXPECT_EQ(RowOf(6), six);
    EXPECT_EQ(four->binds, bindsOfFour);   // kept, not bound again
}

TEST_F(ListTest, RowsReturnedInARefreshComeBackEarliestFirst) {
    Build();
    list().Initialize(Entries(std::vector<float>(12, 100)));
    ScrollTo(250);
    ScrollTo(0);   // entry 0 gets a new row; entry 6's row goes to the pool
    LabelRow* newFirst = RowOf(0);
    ASSERT_EQ(list().disabledPrefabs[0].size(), 1u);
    LabelRow* pooled = static_cast<LabelRow*>(list().disabledPrefabs[0][0].get());
    ScrollTo(250);
    // Entry 0's row went into the pool behind entry 6's old one during this refresh: it is the
    // one taken for entry 6, the older one stays.
    EXPECT_EQ(RowOf(6), newFirst);
    ASSERT_EQ(list().disabledPrefabs[0].size(), 1u);
    EXPECT_EQ(list().disabledPrefabs[0][0].get(), pooled);
    EXPECT_EQ(list().disabledInsertionsThisFrame, std::vector<int32_t>{0});
}

TEST_F(ListTest, RowsAreReusedOnlyForEntriesOfTheirOwnTemplate) {
    ListSettings s;
    s.templates = {LabelRowTemplate({0.5f, 1.0f}, "Plain"), LabelRowTemplate({0.5f, 0.0f}, "Tall")};
    Build(s);
    auto entries = std::make_shared<VirtualListScroller::EntryList>();
    for (int i = 0; i < 30; ++i) {
        const int32_t t = i % 3 == 0 ? 1 : 0;
        entries->push_back(std::make_shared<LabelEntry>(i, t == 1 ? 150.0f : 60.0f, t));
    }
    list().Initialize(entries);
    float tops[30];
    float at = 0;
    for (int i = 0; i < 30; ++i) {
        tops[i] = at;
        at += (*entries)[static_cast<size_t>(i)]->EntryHeight;
    }
    for (float offset : {100.0f, 400.0f, 900.0f, 1500.0f, 700.0f, 0.0f, 2200.0f, 1200.0f}) {
        ScrollTo(offset);
        ASSERT_FALSE(list().entryUIs.empty());
        for (const auto& row : list().entryUIs) {
            const auto& r = static_cast<LabelRow&>(*row);
            EXPECT_EQ(r.templateIndex(), r.data->UiPrefabIndex) << r.label();
            EXPECT_EQ(r.object().name(), r.data->UiPrefabIndex == 1 ? "Tall" : "Plain");
            // Both pivots put the top edge at the entry's top.
            EXPECT_NEAR(TopAndHeight(r).x, -tops[r.label()], kEpsilon) << r.label();
        }
        for (size_t t = 0; t < 2; ++t)
            for (const auto& pooled : list().disabledPrefabs[t]) {
                EXPECT_EQ(pooled->templateIndex(), static_cast<int32_t>(t));
                EXPECT_FALSE(pooled->object().ActiveSelf());
            }
    }
}

// ---- refreshes ----

TEST_F(ListTest, ForceDisplayRefreshBindsTheSameRowsAgainInTheirOrder) {
    Build();
    list().Initialize(Entries(std::vector<float>(12, 100)));
    ScrollTo(350);
    std::vector<LabelRow*> before;
    std::vector<int> binds;
    for (const auto& row : list().entryUIs) {
        before.push_back(static_cast<LabelRow*>(row.get()));
        binds.push_back(before.back()->binds);
    }
    list().ForceDisplayRefresh();
    ASSERT_EQ(list().entryUIs.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(list().entryUIs[i].get(), before[i]) << i;
        EXPECT_EQ(before[i]->binds, binds[i] + 1) << i;
    }
    EXPECT_EQ(Siblings(), Shown());
    EXPECT_EQ(Pooled(), 0u);
}

TEST_F(ListTest, ANewRecordAtAnIndexShowsAtTheNextRefreshThatPassesItsFirstStep) {
    Build();
    auto entries = Entries(std::vector<float>(12, 100));
    list().Initialize(entries);
    ScrollTo(250);
    LabelRow* one = RowOf(1);
    LabelRow* three = RowOf(3);
    (*entries)[3] = std::make_shared<LabelEntry>(33, 100.0f);
    ScrollTo(260);   // the same first index: nothing changes
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ScrollTo(350);   // the first index moves: the row is bound to the new record
    EXPECT_EQ(Shown(), (std::vector<int>{2, 33, 4, 5, 6, 7}));
    // The pool gave back its earliest row of this refresh (entry 1's, retired at the front) for
    // the new record, and entry 3's old row to the entry that came in at the end.
    EXPECT_EQ(RowOf(33), one);
    EXPECT_EQ(RowOf(7), three);

    // A field changed on the same record shows only after the forced refresh.
    LabelRow* four = RowOf(4);
    const int binds = four->binds;
    static_cast<LabelEntry&>(*(*entries)[4]).label = 44;
    ScrollTo(360);
    EXPECT_EQ(four->label(), 44);   // the row holds the record itself ...
    EXPECT_EQ(four->binds, binds);
    EXPECT_EQ(four->object().Find<Image>()->color, Testing::LabelColour(4));   // ... its widgets do not follow
    list().ForceDisplayRefresh();
    EXPECT_EQ(four->binds, binds + 1);
    EXPECT_EQ(four->object().Find<Image>()->color, Testing::LabelColour(44));
}

TEST_F(ListTest, TheListIsSharedWithItsCallerAndOutlivesTheCallersHandle) {
    Build();
    auto entries = Entries({100, 100});
    list().Initialize(entries);
    entries->push_back(std::make_shared<LabelEntry>(2, 250.0f));
    list().ForceDisplayRefresh();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(view.content->rect().height, 450, kEpsilon);
    const std::weak_ptr<VirtualListScroller::EntryList> watch = entries;
    entries.reset();
    EXPECT_FALSE(watch.expired());
    list().AddData(std::make_shared<LabelEntry>(3, 100.0f));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ListTest, InitializeAndAddDataMakeEveryRowAnewAndKeepTheScrollPosition) {
    Build();
    list().Initialize(Entries(std::vector<float>(12, 100)));
    ScrollTo(450);
    ASSERT_EQ(Shown(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    std::vector<LabelRow*> old;
    for (const auto& row : list().entryUIs) old.push_back(static_cast<LabelRow*>(row.get()));

    list().AddData(std::make_shared<LabelEntry>(100, 100.0f), true);
    // The viewport shows the same stretch of the content: every entry one row lower.
    EXPECT_NEAR(list().ScrollOffset(), 450, kEpsilon);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    for (const auto& row : list().entryUIs)
        for (LabelRow* gone : old) EXPECT_NE(row.get(), gone);
    EXPECT_NEAR(TopAndHeight(*RowOf(2)).x, -300, kEpsilon);
    eng.Step();   // the old rows are destroyed in the frame's flush
    EXPECT_EQ(view.content->transform().ChildCount(), list().entryUIs.size() + Pooled());
    EXPECT_EQ(Siblings(), Shown());

    list().AddData(std::make_shared<LabelEntry>(200, 100.0f));
    EXPECT_NEAR(view.content->rect().height, 1400, kEpsilon);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(ListTest, ClearContentsKeepsTheChildrenNamedInTheFilter) {
    Build();
    list().Initialize(Entries(std::vector<float>(5, 100)));
    GameObject& header = view.content->object().AddChild("Header");
    RectOf(header);
    eng.Step();   // the scroll event of the content's new height has run (it would make rows again)
    const std::vector<std::string> keep{"Header"};
    list().ClearContents(&keep);
    EXPECT_TRUE(list().entryUIs.empty());
    EXPECT_EQ(list().lastKnownFirstItemIndex, -1);
    eng.Step();
    ASSERT_EQ(view.content->transform().ChildCount(), 1u);
    EXPECT_EQ(view.content->transform().Child(0).object().name(), "Header");
    list().ClearContents();
    eng.Step();
    EXPECT_EQ(view.content->transform().ChildCount(), 0u);
}

TEST_F(ListTest, RowsTopEdgesSitBelowThePaddingAndExpandedRowsFillTheViewportInsideThePaddings) {
    ListSettings s;
    s.topPadding = 30;
    s.spacing = 12;
    s.leftPadding = 16;
    s.rightPadding = 6;
    s.forceChildExpand = true;
    s.templates = {[](GameObject& root) {
        RectTransform& r = RectOf(root);   // centre anchors: the width is the size delta
        r.SetPivot({0.5f, 0.25f});
        root.Add<Image>();
        root.Add<LabelRow>();
    }};
    Build(s);
    list().Initialize(Entries({80, 40, 120}));
    const float tops[] = {30, 30 + 92, 30 + 92 + 52};
    for (int i = 0; i < 3; ++i) {
        const LabelRow& row = *RowOf(i);
        EXPECT_NEAR(TopAndHeight(row).x, -tops[i], kEpsilon);
        const RectTransform& r = *row.object().Find<RectTransform>();
        EXPECT_NEAR(r.rect().width, 400 - 16 - 6, kEpsilon);
        EXPECT_NEAR(r.anchoredPosition().x, 16 - 6, kEpsilon);
    }
}

// ---- scrolling to the bottom ----

TEST_F(ListTest, ScrollToBottomWaitsForTheFingerOrTheMouseButtonUnlessForced) {
    Build();
    HeadlessInput input(eng.engine());
    list().Initialize(Entries(std::vector<float>(12, 100)));
    struct Case {
        const char* name;
        std::function<void()> hold, release;
    } cases[] = {
        {"touch", [&] { input.TouchDown(0, {10, 10}); }, [&] { input.TouchUp(0); }},
        {"mouse", [&] { input.Press({10, 10}); }, [&] { input.Release(); }},
    };
    for (const Case& c : cases) {
        ScrollTo(0);
        c.hold();
        eng.Step();
        list().ScrollToBottom();
        EXPECT_NEAR(list().ScrollOffset(), 0, kEpsilon) << c.name;
        list().ScrollToBottom(true);
        EXPECT_NEAR(list().ScrollOffset(), 1200 - 300, kEpsilon) << c.name;
        c.release();
        eng.Step(2);
        ScrollTo(0);
        list().ScrollToBottom();
        EXPECT_NEAR(list().ScrollOffset(), 900, kEpsilon) << c.name;
        eng.Step();   // the scroll event brings the last rows
        EXPECT_EQ(Shown().back(), 11) << c.name;
    }
}

// ---- entries that can have no row ----

TEST_F(ListTest, AnEntryOfNoTemplateGetsNoRowAndOneErrorButKeepsItsSpace) {
    Build();
    auto entries = Entries(std::vector<float>(12, 100));
    (*entries)[2]->UiPrefabIndex = 5;
    (*entries)[7]->UiPrefabIndex = -1;
    list().Initialize(entries);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_NEAR(TopAndHeight(*RowOf(3)).x, -300, kEpsilon);
    for (float offset : {450.0f, 650.0f, 250.0f, 0.0f, 850.0f}) {
        ScrollTo(offset);
        for (int label : Shown()) EXPECT_TRUE(label != 2 && label != 7);
        for (const auto& row : list().entryUIs) {
            const auto& r = static_cast<LabelRow&>(*row);
            EXPECT_NEAR(TopAndHeight(r).x, -100.0f * static_cast<float>(r.label()), kEpsilon);
        }
    }
    EXPECT_NEAR(view.content->rect().height, 1200, kEpsilon);
    int errors = 0;
    for (const auto& line : eng.logs().Lines())
        if (line.level == LogLevel::Error && line.text.find("gets no row") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(eng.logs().Contains("template index 5 lies outside the 1 row templates"));
}

TEST_F(ListTest, ATemplateWithoutARowComponentMakesNoRowAndIsNotTriedAgain) {
    ListSettings s;
    int made = 0;
    s.templates = {LabelRowTemplate(), [&made](GameObject& root) {
                       ++made;
                       RectOf(root);
                   }};
    Build(s);
    auto entries = Entries(std::vector<float>(12, 100));
    (*entries)[1]->UiPrefabIndex = 1;
    (*entries)[9]->UiPrefabIndex = 1;
    (*entries)[3] = nullptr;   // a null record counts as a disabled one
    list().Initialize(entries);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 4, 5, 6}));
    ScrollTo(650);
    ScrollTo(0);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(eng.logs().Contains("makes no VirtualListEntry at its root"));
    EXPECT_NEAR(list().CalculateContentHeight(), 1100, kEpsilon);
}

// ---- the player's drag ----

TEST_F(ListTest, APointerDragScrollsTheRowsThroughTheScrollEvent) {
    canvasObject->Add<GraphicRaycaster>();
    Build();
    list().Initialize(Entries(std::vector<float>(40, 100)));
    HeadlessInput input(eng.engine());
    // The viewport's middle on the 1080 × 1920 screen; up by 600 pixels in six steps (the first
    // step only starts the drag).
    input.Press({540, 960}).MoveTo({540, 1560}, 6).Release();
    eng.Step(9);
    EXPECT_NEAR(list().ScrollOffset(), 500, kEpsilon);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Siblings(), Shown());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
