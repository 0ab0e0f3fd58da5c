// The builder's events, repeated rows, grids and fitters on both backends: a description's
// handlers reached by a player's click, drag and typing, ended with their node; rows made from a
// list; cells laid out by a grid; a list's rectangle that grows with its rows.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using namespace Platform;
using Toolkit::Node;
using Toolkit::Role;
namespace Anchor = Toolkit::Anchor;
using Fit = ContentSizeFitter::FitMode;

// A screen of our own that records what its controls tell it.
class Counter final : public Component {
public:
    // Each method adds one entry to the same log, so the tests can check order and number of calls
    // as well as their arguments.
    void Add() { log.push_back("add"); }
    void Take(int row, const std::string& item) { log.push_back("take " + std::to_string(row) + " " + item); }
    void Switch(bool on) { log.push_back(on ? "on" : "off"); }
    // The fraction is dropped, so a level of 50.9 would also read "level 50".
    void Level(float value) { log.push_back("level " + std::to_string(static_cast<int>(value))); }
    void Named(const std::string& name) { log.push_back("name " + name); }
    void Done(const std::string& name) { log.push_back("done " + name); }
    std::vector<std::string> log;
};

// The list gives both the node names and the row numbers: pear is the node Items/pear and row 1.
// The names have to differ for the tests' paths to find one row each.
const std::vector<std::string> kItems{"apple", "pear", "plum"};

// In the 320 × 240 screen: the Add button (x 0..100, y 200..240), a column of one row per item
// (each 100 × 30, from y 200 down), a toggle, a slider and a name field along the right edge.
Node CounterTree() {
    // The handlers name a method of Counter but no object; Build looks for the Counter on the
    // control's node or above it, so the component sits on the root, over every control.
    return Node("Counter").Stretch().With<Counter>().Children(
        Node("Add").Anchor(Anchor::TopLeft).Size({100, 40}).Image().Button().OnClick(&Counter::Add),
        Node("Items").Anchor(Anchor::TopLeft).At({0, -40}).Column().ControlChildSize(false, false)
            .ExpandChildren(false, false).FitContent(Fit::PreferredSize, Fit::PreferredSize)
            .Repeat(kItems, [](const std::string& item, size_t row) {
                // Row and item are stored with the handler when the row is built, so a click on
                // the second row logs "take 1 pear".
                return std::move(Node(item).Size({100, 30}).Image().Button()
                                     .OnClick(&Counter::Take, static_cast<int>(row), item));
            }),
        Node("Switch").Anchor(Anchor::TopRight).Size({60, 40}).Image().Toggle().OnValueChanged(&Counter::Switch),
        Node("Level").Anchor(Anchor::Right).Size({100, 20}).Image().Slider(0, 100, 0, true)
            .OnValueChanged(&Counter::Level),
        Node("Name").Anchor(Anchor::BottomRight).Size({100, 30}).Image().InputField()
            .OnValueChanged(&Counter::Named).OnEndEdit(&Counter::Done)
            .Children(Node("Text").Stretch().Text("").Hits(false).Part(Role::InputText)));
}

// The base class makes the screen before `counter` is initialised, so the tree can be built on its
// canvas there. The reference points into that tree and dies with it: a test that destroys the
// tree must not read the log afterwards. One frame has run before a test's body starts.
class BuilderEvents : public ScreenTest {
protected:
    BuilderEvents() : counter(*Toolkit::Build(screen.canvas(), CounterTree()).Find<Counter>()) { screen.Step(1); }
    Counter& counter;
};

TEST_P(BuilderEvents, EachControlCallsItsScreensMethod) {
    screen.Click("Counter/Add");
    screen.Click("Items/pear");
    screen.Click("Items/plum");
    screen.Click("Counter/Switch");
    screen.DragAt(screen.PointIn("Counter/Level", {0.05f, 0.5f}), screen.PointIn("Counter/Level", {0.5f, 0.5f}), 2);
    const std::vector<std::string> clicked{"add", "take 1 pear", "take 2 plum", "on"};
    // How many levels the drag logs depends on its steps, so only the first four entries and the
    // last are compared. The size is asserted first, because `begin() + 4` must not pass the end.
    ASSERT_GE(counter.log.size(), clicked.size());
    EXPECT_EQ(std::vector<std::string>(counter.log.begin(), counter.log.begin() + 4), clicked);
    EXPECT_EQ(counter.log.back(), "level 50");
    counter.log.clear();
    screen.Click("Counter/Name");
    screen.Type("Al");
    // Both letters arrive in one frame and make one change, "name Al" without a "name A" before
    // it. No "done" follows, as the edit has not ended.
    EXPECT_EQ(counter.log, std::vector<std::string>{"name Al"});
}

TEST_P(BuilderEvents, RepeatedRowsAreLaidOutAndTheListFitsThem) {
    // The rectangles are read without running a frame, so the layout is brought up to date first.
    UiSystem::Of(screen.engine()).ForceUpdateCanvases();
    const Rect list = screen.ScreenRect("Counter/Items");
    EXPECT_FLOAT_EQ(list.width, 100);
    EXPECT_FLOAT_EQ(list.height, 90);   // three rows of 30
    for (size_t row = 0; row < kItems.size(); ++row) {
        const Rect r = screen.ScreenRect("Items/" + kItems[row]);
        // `y` is a row's bottom edge. The list's top is at 200, so the rows stand at 170, 140 and
        // 110, and the last bottom is also the list's: 200 - 90.
        EXPECT_FLOAT_EQ(r.y, 170 - 30.0f * static_cast<float>(row)) << kItems[row];
        EXPECT_FLOAT_EQ(r.x, 0) << kItems[row];
    }
}

TEST_P(BuilderEvents, AButtonThatOutlivesItsScreenCallsNothing) {
    GameObject& addNode = screen.Find("Counter/Add");
    Button& add = *addNode.Find<Button>();
    EXPECT_EQ(add.onClick.Count(), 1u);
    EXPECT_EQ(addNode.Find<Toolkit::BoundEvents>()->Count(), 1u);
    // Moved out of its screen, which then goes: its handler reaches a dead Ref and calls nothing.
    addNode.transform().SetParent(&screen.canvas().transform(), false);
    // The path to the button is now Canvas/Add, since it hangs directly on the canvas. From the
    // destruction on, `counter` is a dangling reference, which is why the log is not checked
    // below.
    screen.engine().Destroy(screen.Find("Canvas/Counter"));
    screen.Step(1);
    screen.Click("Canvas/Add");
    // Still one: the handler stays subscribed and the click does run it. What the test shows is
    // that running it without its Counter does no harm.
    EXPECT_EQ(add.onClick.Count(), 1u);
}

TEST_P(BuilderEvents, ACopiedTreeCallsItsOwnScreen) {
    GameObject& original = screen.Find("Canvas/Counter");
    GameObject& copy = screen.engine().Clone(original, &screen.canvas().transform());
    // The new name gives the copy's nodes paths of their own; Find throws on a path that names two
    // nodes.
    copy.SetName("Copy");
    screen.Step(1);
    Counter& second = *copy.Find<Counter>();
    ASSERT_NE(&second, &counter);
    copy.Find<RectTransform>()->SetAnchoredPosition({0, 0});
    // Both trees lie at the same place: drive their buttons directly.
    screen.Find("Copy/Add").Find<Button>()->onClick.Raise();
    EXPECT_EQ(second.log, std::vector<std::string>{"add"});
    // An empty log here shows that the copied handler found the Counter of its own tree instead of
    // keeping the original's.
    EXPECT_TRUE(counter.log.empty());
    screen.Find("Copy/Items/plum").Find<Button>()->onClick.Raise();
    // The arguments given at build time, row 2 and "plum", are carried into the copy too.
    EXPECT_EQ(second.log.back(), "take 2 plum");
}

// Runs every test of the suite once headless and once in the window, each time with a new screen
// and tree.
INSTANTIATE_TEST_SUITE_P(Backends, BuilderEvents, BothBackends, BackendName);

class BuilderGrid : public ScreenTest {};

TEST_P(BuilderGrid, CellsFillRowsOfTheGivenColumns) {
    // Five cells in three columns make two rows, so the fitter replaces the height of 200 with 40
    // + 5 + 40 = 85, while the unconstrained width keeps its 300.
    Toolkit::Build(screen.canvas(), Node("Grid").Anchor(Anchor::TopLeft).Size({300, 200}).Grid({50, 40}, {10, 5}, 3)
                                        .FitContent(Fit::Unconstrained, Fit::PreferredSize)
                                        .Repeat(std::vector<int>{0, 1, 2, 3, 4}, [](int i) {
                                            return std::move(Node("Cell" + std::to_string(i)).Image());
                                        }));
    UiSystem::Of(screen.engine()).ForceUpdateCanvases();
    struct Case {
        const char* path;
        float x, y;
    };
    // Cell i is in column i % 3 and row i / 3, with x = 60 × column and bottom edge y = 200 - 45 ×
    // row. Cell4 is in column 1 of row 1: (60, 155).
    const Case cases[] = {{"Grid/Cell0", 0, 200}, {"Grid/Cell2", 120, 200}, {"Grid/Cell3", 0, 155}, {"Grid/Cell4", 60, 155}};
    for (const Case& c : cases) {
        const Rect r = screen.ScreenRect(c.path);
        EXPECT_FLOAT_EQ(r.x, c.x) << c.path;
        EXPECT_FLOAT_EQ(r.y, c.y) << c.path;
        EXPECT_FLOAT_EQ(r.width, 50) << c.path;
        EXPECT_FLOAT_EQ(r.height, 40) << c.path;
    }
    // Two rows of 40 and their spacing; the width stays the node's.
    const Rect grid = screen.ScreenRect("Canvas/Grid");
    EXPECT_FLOAT_EQ(grid.height, 85);
    EXPECT_FLOAT_EQ(grid.width, 300);
}

TEST_P(BuilderGrid, AHandlerWithoutItsControlOrScreenIsAFaultOfTheDescription) {
    struct Case {
        Node node;
        const char* message;
    };
    // Each description has a single fault, so the message can be compared whole. Plain has a
    // Counter above it and lacks only the button; Lonely has the button, but neither it nor the
    // canvas carries a Counter. The second message spells out Counter's full name, so moving or
    // renaming the class changes it.
    Case cases[] = {
        {std::move(Node("Screen").With<Counter>().Children(Node("Plain").Image().OnClick(&Counter::Add))),
         "Screen/Plain: an event handler on a node without a Quarrystone::Platform::Button"},
        {std::move(Node("Lonely").Image().Button().OnClick(&Counter::Add)),
         "Lonely: a handler of Quarrystone::Drovn::Game::ScreenTesting::(anonymous namespace)::Counter, which no node at "
         "or above it has"},
        {std::move(Node("Start").GridStart(GridLayoutGroup::Corner::LowerLeft, GridLayoutGroup::Axis::Vertical)),
         "Start: GridStart on a node without a grid"},
    };
    for (const Case& c : cases) {
        try {
            Toolkit::Build(screen.canvas(), c.node);
            // Reached only when Build accepts the faulty description; the failure is not fatal, so
            // the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BuilderGrid, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
