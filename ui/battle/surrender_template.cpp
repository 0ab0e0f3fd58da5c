#include "ui/battle/surrender_template.h"

#include "ui/battle/gameplay_hud.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/expanding_menu.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

Node MenuLabel(float width, const SurrenderMenuLayout& l, std::string_view text) {
    return Node("Text").Anchor(Anchor::Center).Size({width, l.buttonSize}).Text(text).FontSize(l.fontSize)
        .Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}

}  // namespace

Node SurrenderMenu(const SurrenderMenuLayout& l) {
    const float open = l.openWidth;
    const float confirmWidth = l.openWidth - 2 * l.spacing;
    // The container grows to the toggle's left and masks the confirm button while closed.
    Node confirm = Node("Confirm")
                       .Anchor(Anchor::Right)
                       .At({-l.spacing, 0})
                       .Size({confirmWidth, l.buttonSize})
                       .Image(l.surrenderColor)
                       .Button()
                       .OnClick(&GameplayHud::ActivateSurrender)
                       .Children(MenuLabel(confirmWidth, l, "Surrender"));
    return Node("Surrender")
                    .Anchor(Anchor::Right)
                    .At({-l.margin, l.aboveMiddle})
                    .Size({l.buttonSize, l.buttonSize})
                    .Image(l.buttonColor)
                    .Button()
                    .Group()   // dimmed while the button is disabled
                    .With<ExpandingMenuUI>()
                    .Configure<ExpandingMenuUI>([open](ExpandingMenuUI& m) { m.openDistance = open; })
                    .OnClick(&ExpandingMenuUI::ToggleDisplay)
                    .Bind(&GameplayHud::surrenderButton)
                    .Children(MenuLabel(l.buttonSize, l, "Give up"),
                              Node("Container")
                                  .Anchors({0, 0.5f}, {0, 0.5f})
                                  .Pivot({1, 0.5f})
                                  .Size({0, l.buttonSize})
                                  .Mask()
                                  .Image({0, 0, 0, 0.35f})
                                  .Hits(false)
                                  .Bind(&ExpandingMenuUI::expandingContainer)
                                  .Children(Node("Contents")
                                                .Anchor(Anchor::Right)
                                                .Size({open, l.buttonSize})
                                                .Group(0)
                                                .Bind(&ExpandingMenuUI::fadeCanvasGroup)
                                                .Children(std::move(confirm))));
}

}  // namespace Quarrystone::Drovn::Game
