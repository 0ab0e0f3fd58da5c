// The endless page scroller on the headless backend: steps both ways wrapping past the ends, the
// two pages reused, the moving flag and the time of the last move, a change of the items, no step
// with fewer than two items or while one runs, and the drags that step it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/toolkit/page_scroller.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Each page remembers the item it was filled with in its name.
class NamedItems final : public IPageAdapter {
public:
    int32_t ItemCount() const override { return static_cast<int32_t>(names.size()); }
    void Populate(Platform::GameObject& page, int32_t index) override {
        page.SetName(names[static_cast<size_t>(index)]);
        ++fills;
    }
    std::vector<std::string> names;
    int fills = 0;
};

class PageScrollerTest : public Testing::ToolkitTest {
protected:
    PageScrollerTest() : Testing::ToolkitTest() {
        Platform::GameObject& band = Element("Band", {0, 0}, {600, 200});
        scroller = &band.Add<InfinitePageScroller>();
        eng.Step();
    }
    std::string Shown() { return scroller->ShownPage() && scroller->ShownPage()->ActiveSelf() ? scroller->ShownPage()->name() : ""; }
    void Settle() {
        for (int i = 0; i < 20 && scroller->IsMoving(); ++i) eng.Step();
    }

    InfinitePageScroller* scroller = nullptr;
    NamedItems items;
};

TEST_F(PageScrollerTest, StepsWrapBothWaysOnTwoPages) {
    items.names = {"A", "B", "C"};
    scroller->SetAdapter(&items);
    EXPECT_EQ(Shown(), "A");
    const std::vector<std::pair<int32_t, std::string>> steps = {{1, "B"}, {1, "C"}, {1, "A"}, {-1, "C"}, {-1, "B"}};
    for (const auto& [direction, shown] : steps) {
        const double before = Now();
        scroller->Step(direction);
        EXPECT_TRUE(scroller->IsMoving());
        eng.Step();
        scroller->Step(direction);   // refused while one runs
        Settle();
        EXPECT_FALSE(scroller->IsMoving());
        EXPECT_EQ(Shown(), shown) << direction;
        EXPECT_GT(scroller->LastMoveTime(), before);
        EXPECT_EQ(Platform::RectOf(*scroller->ShownPage()).offsetMin(), glm::vec2(0, 0)) << "it rests in place";
    }
    EXPECT_EQ(scroller->CurrentIndex(), 1);
    EXPECT_EQ(scroller->object().transform().ChildCount(), 2u) << "the two pages only";
}

// A drag steps once it ends more than a fifth of the band's width (600) to a side and more
// sideways than up or down: to the left brings the next item in, to the right the one before.
TEST_F(PageScrollerTest, ADragThatEndsFarEnoughSidewaysStepsTheWayTheFingerWent) {
    items.names = {"A", "B", "C"};
    scroller->SetAdapter(&items);
    const struct {
        const char* name;
        glm::vec2 moved;
        int32_t step;
    } cases[] = {
        {"to the left", {-130, 20}, 1},   {"to the right", {130, -20}, -1}, {"short of a fifth", {-110, 0}, 0},
        {"more up than sideways", {-130, 140}, 0}, {"back to the left", {-300, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = scroller->CurrentIndex();
        Platform::PointerEventData e;
        e.pressPosition = {300, 100};
        e.position = e.pressPosition + c.moved;
        scroller->OnBeginDrag(e);
        scroller->OnDrag(e);
        scroller->OnEndDrag(e);
        EXPECT_EQ(scroller->IsMoving(), c.step != 0);
        Settle();
        EXPECT_EQ(scroller->CurrentIndex(), ((before + c.step) % 3 + 3) % 3);
    }
}

TEST_F(PageScrollerTest, ANewItemListRefillsTheShownPageAndCountsAsAMove) {
    items.names = {"A", "B", "C"};
    scroller->SetAdapter(&items);
    scroller->Step(1);
    Settle();
    ASSERT_EQ(scroller->CurrentIndex(), 1);
    eng.Step();
    const double before = Now();
    eng.Step();
    items.names = {"X"};
    scroller->NotifyDataSetChanged();
    EXPECT_EQ(scroller->CurrentIndex(), 0) << "the shown item is gone";
    EXPECT_EQ(Shown(), "X");
    EXPECT_GT(scroller->LastMoveTime(), before);
    scroller->Step(1);
    EXPECT_FALSE(scroller->IsMoving()) << "one item does not move";
    items.names.clear();
    scroller->NotifyDataSetChanged();
    EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
