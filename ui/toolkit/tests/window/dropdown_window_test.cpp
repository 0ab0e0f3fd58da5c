// The dropdown on both backends, described with the builder: a click opens its list, an item's
// click picks its option (the caption shows it, the list closes, one change is told), values past
// the options are clamped, a dropdown that is not interactable stays shut, and parts without a
// dropdown above them are a fault of the description.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform {
namespace {

using Drovn::Game::Toolkit::Node;
using Drovn::Game::Toolkit::Role;

Node DropdownNode(const std::vector<std::string>& options, int value) {
    std::vector<Node> items;
    for (size_t i = 0; i < options.size(); ++i)
        items.push_back(std::move(Node("Item" + std::to_string(i)).Anchor({0, 1}).At({0, -30.0f * static_cast<float>(i)}).Size({120, 30})
                                      .Image({0.3f, 0.3f, 0.4f, 1}).Part(Role::DropdownItem)
                                      .Children(Node("Label").Stretch().Text(options[i]).Hits(false))));
    return std::move(Node("Choice").Anchor({0, 1}).At({10, -10}).Size({120, 30}).Image({0.2f, 0.2f, 0.25f, 1}).Dropdown(options, value)
                         .Children(Node("Label").Stretch().Text("").Hits(false).Part(Role::DropdownCaption),
                                   std::move(Node("List").Active(false).Anchors({1, 1}, {1, 1}).Pivot({0, 1}).At({4, 0})
                                                 .Size({120, 30.0f * static_cast<float>(options.size())}).Part(Role::DropdownList)
                                                 .Children(std::move(items)))));
}

class DropdownScreen : public Drovn::Game::ScreenTesting::ScreenTest {
protected:
    Dropdown& Make(const std::vector<std::string>& options, int value = 0) {
        GameObject& o = Drovn::Game::Toolkit::Build(screen.canvas(), DropdownNode(options, value));
        Dropdown& d = *o.Find<Dropdown>();
        d.onValueChanged.Subscribe([this](int v) { told.push_back(v); });
        screen.Step(1);
        return d;
    }
    std::vector<int> told;
};

TEST_P(DropdownScreen, AnItemsClickPicksItsOptionAndClosesTheList) {
    Dropdown& d = Make({"one", "ten", "fifty"}, 0);
    EXPECT_EQ(screen.ReadText("Choice/Label"), "one");
    EXPECT_FALSE(d.IsExpanded());
    screen.Click("Choice");
    ASSERT_TRUE(d.IsExpanded());
    ASSERT_TRUE(screen.Find("Choice/List").ActiveSelf());
    screen.Click("Choice/List/Item2");
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(screen.ReadText("Choice/Label"), "fifty");
    EXPECT_FALSE(screen.Find("Choice/List").ActiveSelf());
    EXPECT_EQ(told, std::vector<int>{2});
    // The same option again tells nothing; a second click on the dropdown closes it unpicked.
    screen.Click("Choice");
    screen.Click("Choice/List/Item2");
    screen.Click("Choice");
    screen.Click("Choice");
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(told, std::vector<int>{2});
    if (screen.HasPixels()) {
        // The list is drawn only while open.
        const glm::vec2 item = screen.PointIn("Choice/List/Item1");
        screen.Click("Choice");
        EXPECT_TRUE(Drovn::Game::ScreenTesting::Near(screen.Pixel(glm::ivec2(item)), {77, 77, 102}));
        screen.Click("Choice");
        EXPECT_FALSE(Drovn::Game::ScreenTesting::Near(screen.Pixel(glm::ivec2(item)), {77, 77, 102}));
    }
}

TEST_P(DropdownScreen, ValuesPastTheOptionsAreClampedAndADisabledDropdownStaysShut) {
    Dropdown& d = Make({"a", "b", "c"}, 7);
    EXPECT_EQ(d.value(), 2);   // the description's value, clamped
    struct Case {
        int set, value;
    };
    for (const Case& c : {Case{10, 2}, Case{-3, 0}, Case{1, 1}, Case{3, 2}}) {
        d.SetValue(c.set);
        EXPECT_EQ(d.value(), c.value) << c.set;
    }
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2}));
    d.SetOptions({"x"});
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(screen.ReadText("Choice/Label"), "x");
    d.SetOptions({});
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(screen.ReadText("Choice/Label"), "");
    EXPECT_EQ(told.size(), 3u);   // a change of options tells nothing

    d.interactable = false;
    screen.Click("Choice");
    EXPECT_FALSE(d.IsExpanded());
}

INSTANTIATE_TEST_SUITE_P(Backends, DropdownScreen, Drovn::Game::ScreenTesting::BothBackends, Drovn::Game::ScreenTesting::BackendName);

TEST(DropdownParts, APartWithNoDropdownAboveIsAFaultOfTheDescription) {
    Drovn::Game::ScreenTesting::Screen screen(Drovn::Game::ScreenTesting::Backend::Headless);
    for (Role role : {Role::DropdownCaption, Role::DropdownList, Role::DropdownItem}) {
        Node lone = Node("Panel").Size({50, 50}).Children(std::move(Node("Part").Size({10, 10}).Text("").Part(role)));
        EXPECT_THROW(Drovn::Game::Toolkit::Build(screen.canvas(), lone), std::logic_error);
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
