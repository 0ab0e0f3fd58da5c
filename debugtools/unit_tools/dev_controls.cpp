/*
 * Builds the nodes for the development canvases, each returned as a description that the caller
 * places and extends. The dropdown and the button take their labels from one shared helper, so
 * both look alike; the plain text node carries its text itself. Labels and texts are built with
 * hits off, so the control beneath gets the click.
 */
#include "debugtools/unit_tools/dev_controls.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;
using Toolkit::Role;

namespace {
Node DevLabel(const std::string& text, const DevControlLook& look) {
    return Node("Label").Stretch().Text(text).FontSize(look.fontSize).Color(look.text)
               .Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}
}  // namespace

Node DevDropdown(std::string name, const std::vector<std::string>& options, int value, glm::vec2 at, const DevControlLook& look) {
    std::vector<Node> items;
    // Item i hangs i item heights below the list's top; y grows upwards, hence the minus. With a
    // height of 40, item 2 sits at -80.
    for (size_t i = 0; i < options.size(); ++i)
        items.push_back(Node("Item" + std::to_string(i)).Anchor(Toolkit::Anchor::TopLeft)
                            .At({0, -look.itemHeight * static_cast<float>(i)}).Size({look.size.x, look.itemHeight})
                            .Image(look.item).Part(Role::DropdownItem).Children(DevLabel(options[i], look)));
    const float listHeight = look.itemHeight * static_cast<float>(options.size());
    // The list's upper left corner is pinned to the dropdown's upper right one, listGap further
    // right: 226 from the left edge at a width of 220 and a gap of 6.
    return Node(std::move(name)).Anchor(Toolkit::Anchor::TopLeft).At(at).Size(look.size).Image(look.back).Dropdown(options, value)
        .Children(DevLabel("", look).Part(Role::DropdownCaption),
                  Node("List").Active(false).Anchors({1, 1}, {1, 1}).Pivot({0, 1}).At({look.listGap, 0})
                      .Size({look.size.x, listHeight}).Part(Role::DropdownList).Children(std::move(items)));
}

Node DevButton(std::string name, std::string label, glm::vec2 at, const DevControlLook& look) {
    return Node(std::move(name)).Anchor(Toolkit::Anchor::TopLeft).At(at).Size(look.size).Image(look.item).Button()
               .Children(DevLabel(label, look));
}

Node DevText(std::string name, std::string text, glm::vec2 at, const DevControlLook& look) {
    return Node(std::move(name)).Anchor(Toolkit::Anchor::TopLeft).At(at).Size(look.size).Text(text)
               .FontSize(look.fontSize).Color(look.text).Align(Platform::TextAnchor::MiddleLeft).Hits(false);
}

}  // namespace Quarrystone::Drovn::Game
