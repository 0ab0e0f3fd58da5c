// A template's copy made under a parent keeps its elements at their anchors: a corner's child and
// an edge's child land where the template says inside a parent of any width.

#include <gtest/gtest.h>

#include "platform/ui/ui_system.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/placed_copy.h"

namespace Quarrystone::Drovn::Game::Toolkit {
namespace {

using namespace Platform;
using ScreenTesting::Backend;
using ScreenTesting::Screen;

TEST(PlacedCopy, ACopysElementsStayAtTheirAnchorsInAParentOfAnyWidth) {
    Screen screen{Backend::Headless};   // 320 × 240
    const Prefab row = PrefabOf(Node("Row").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 60}).Children(
        Node("Corner").Anchor(Anchor::TopRight).At({-5, -5}).Size({20, 20}),
        Node("Left").Anchor(Anchor::Left).At({10, 0}).Size({20, 20})));
    for (const float width : {100.0f, 300.0f}) {
        SCOPED_TRACE(width);
        GameObject& parent = Build(screen.canvas(), Node("Parent").Anchor(Anchor::TopLeft).Size({width, 200}));
        GameObject& placed = InstantiateUnder(screen.engine(), row, parent.transform());
        UiSystem::Of(screen.engine()).ForceUpdateCanvases();
        const Rect p = screen.ScreenRect(parent);
        const Rect corner = screen.ScreenRect(placed.transform().Child(0).object());
        EXPECT_FLOAT_EQ(corner.x + corner.width, p.x + width - 5);
        EXPECT_FLOAT_EQ(corner.y + corner.height, p.y + p.height - 5);
        const Rect left = screen.ScreenRect(placed.transform().Child(1).object());
        EXPECT_FLOAT_EQ(left.x, p.x + 10);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Toolkit
