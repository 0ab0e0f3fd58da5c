// The debug options panel as state: its order, reading and copying, changing within the ranges,
// and what it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/debugpanel/debug_panel.h"

namespace Quarrystone::Platform {
namespace {

std::vector<std::string> Names(const DebugPanel& panel) {
    std::vector<std::string> names;
    for (const auto& o : panel.Options()) names.push_back(o.name);
    return names;
}

// The panel is fetched anew on each line, so the first expectation also shows that one engine
// keeps returning the same panel.
TEST(DebugPanel, OneFreshPanelPerEngine) {
    HeadlessEngine a, b;
    DebugPanel::Of(a.engine()).AddButton("Reload", [] {});
    EXPECT_EQ(DebugPanel::Of(a.engine()).Options().size(), 1u);
    EXPECT_TRUE(DebugPanel::Of(b.engine()).Options().empty());
    EXPECT_FALSE(DebugPanel::Of(b.engine()).visible);
}

// The options are added out of order, with priorities 2, 1, 0, 2 and -1. The two that share
// priority 2 must keep the order in which they were added.
TEST(DebugPanel, OptionsSortByPriorityThenTheOrderAdded) {
    DebugPanel panel;
    panel.AddText("MatchGUID", [] { return std::string(); }, {}, 2);
    panel.AddText("PlayerID", [] { return std::string(); }, {}, 1);
    panel.AddToggle("Grid", [] { return false; });
    panel.AddText("SelectableMatchGUID", [] { return std::string(); }, {}, 2);
    panel.AddButton("Reload", [] {}, -1);
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Reload", "Grid", "PlayerID", "MatchGUID", "SelectableMatchGUID"}));

    // A name in use is replaced: in place at the same priority, moved at another.
    panel.AddText("PlayerID", [] { return std::string("new"); }, {}, 1);
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Reload", "Grid", "PlayerID", "MatchGUID", "SelectableMatchGUID"}));
    EXPECT_EQ(panel.Read("PlayerID"), "new");
    // Going from priority 1 to 9 takes the option out and inserts it again, now behind both
    // options of priority 2.
    panel.AddText("PlayerID", [] { return std::string("last"); }, {}, 9);
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Reload", "Grid", "MatchGUID", "SelectableMatchGUID", "PlayerID"}));
    EXPECT_TRUE(panel.Remove("Grid"));
    EXPECT_FALSE(panel.Remove("Grid"));
    // Five names were added and one removed; the two replacements of PlayerID must not have left
    // duplicates.
    EXPECT_EQ(panel.Options().size(), 4u);
}

TEST(DebugPanel, ReadsEveryKindAsText) {
    DebugPanel panel;
    double speed = 0.1;
    bool grid = true;
    panel.AddText("PlayerID", [] { return std::string("#P2Q8"); });
    panel.AddNumber("Speed", [&] { return speed; });
    panel.AddToggle("Grid", [&] { return grid; });
    panel.AddButton("Reload", [] {});
    struct Case {
        const char* name;
        const char* text;
    };
    // 0.1 has no exact binary form, yet it must read as "0.1", the shortest text that converts
    // back to the same double. A missing name reads as empty text.
    for (const Case& c : {Case{"PlayerID", "#P2Q8"}, Case{"Speed", "0.1"}, Case{"Grid", "true"}, Case{"Reload", "Reload"},
                          Case{"Missing", ""}})
        EXPECT_EQ(panel.Read(c.name), c.text) << c.name;
    // The getters capture these locals by reference, so the new values must show without adding
    // the options again. At this size the exponent form is the shorter one.
    speed = 1e21;
    grid = false;
    EXPECT_EQ(panel.Read("Speed"), "1e+21");
    EXPECT_EQ(panel.Read("Grid"), "false");
}

TEST(DebugPanel, NumbersChangeWithinTheirRangeByTheirIncrement) {
    DebugPanel panel;
    double volume = 0.5;
    panel.AddNumber("Volume", [&] { return volume; }, [&](double v) { volume = v; }, {.increment = 0.25, .min = 0, .max = 1});
    struct Case {
        double set;
        double expected;
    };
    // Values inside the range pass through unchanged and the others land exactly on a bound, so
    // exact comparison is fine. The infinite case comes last and leaves the volume at 1, where the
    // checks below start.
    for (const Case& c : {Case{0.3, 0.3}, Case{7, 1}, Case{-2, 0}, Case{std::numeric_limits<double>::infinity(), 1}}) {
        EXPECT_TRUE(panel.SetNumber("Volume", c.set));
        EXPECT_EQ(volume, c.expected) << c.set;
    }
    EXPECT_FALSE(panel.SetNumber("Volume", std::nan("")));
    EXPECT_EQ(volume, 1);
    // 1 - 0.25 is exact in binary, so no tolerance is needed.
    EXPECT_TRUE(panel.Step("Volume", -1));
    EXPECT_EQ(volume, 0.75);
    // 0.75 - 2.5 is -1.75, which is clamped to the lower bound. The step still counts as taken and
    // returns true.
    EXPECT_TRUE(panel.Step("Volume", -10));
    EXPECT_EQ(volume, 0);

    // A range given upside down is turned over; an increment that is no step becomes 1.
    double n = 0;
    panel.AddNumber("N", [&] { return n; }, [&](double v) { n = v; }, {.increment = -3, .min = 10, .max = -10});
    // Four steps of the substituted increment 1 lead from 0 to 4; with the given -3 the sum would
    // have been -12.
    EXPECT_TRUE(panel.Step("N", 4));
    EXPECT_EQ(n, 4);
    // 10 was given as the minimum and serves as the maximum once the bounds are swapped.
    EXPECT_TRUE(panel.SetNumber("N", 50));
    EXPECT_EQ(n, 10);
}

TEST(DebugPanel, RefusesWhatAnOptionCannotTake) {
    DebugPanel panel;
    // The setters and the button write to these locals, so a refused call that still reached its
    // callback would show in them.
    int presses = 0;
    std::string name = "before";
    bool on = false;
    panel.AddText("SelectablePlayerID", [] { return std::string("#P2Q8"); });   // read and copy only
    panel.AddText("Name", [&] { return name; }, [&](const std::string& v) { name = v; });
    panel.AddToggle("Grid", [&] { return on; }, [&](bool v) { on = v; });
    panel.AddToggle("Locked", [] { return true; });
    panel.AddButton("Reload", [&] { ++presses; });
    panel.AddNumber("Fixed", [] { return 3.0; });

    EXPECT_TRUE(panel.Find("SelectablePlayerID")->ReadOnly());
    EXPECT_FALSE(panel.Find("Name")->ReadOnly());
    EXPECT_FALSE(panel.SetText("SelectablePlayerID", "x"));
    EXPECT_FALSE(panel.SetToggle("Locked", false));
    EXPECT_FALSE(panel.SetNumber("Fixed", 1));
    // Fixed has a getter, so the step gets as far as computing 4 and is refused only for want of a
    // setter.
    EXPECT_FALSE(panel.Step("Fixed", 1));
    // The wrong kind, or no such option.
    EXPECT_FALSE(panel.SetText("Grid", "true"));
    // Name has a text setter and can be changed, so it is the kind alone that refuses the call.
    EXPECT_FALSE(panel.SetToggle("Name", true));
    EXPECT_FALSE(panel.Press("Name"));
    EXPECT_FALSE(panel.Press("Missing"));
    EXPECT_EQ(name, "before");
    EXPECT_FALSE(on);

    // The same options accept calls of their own kind, which shows that the refusals above did not
    // come from broken callbacks.
    EXPECT_TRUE(panel.SetText("Name", "after"));
    EXPECT_TRUE(panel.SetToggle("Grid", true));
    EXPECT_TRUE(panel.Press("Reload"));
    EXPECT_EQ(name, "after");
    EXPECT_TRUE(on);
    // Exactly one press: neither of the refused ones reached this button.
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace Quarrystone::Platform
