/*
 * Describes the surrender menu as a tree of nodes: a toggle button, a masked container that widens
 * from the toggle's left edge, and the confirm button inside it. The toggle's press goes to the
 * ExpandingMenuUI on the same node, which drives the bound container and fade group. Only the
 * confirm button's press reaches GameplayHud.
 */
#include "ui/battle/surrender_template.h"

#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/expanding_menu.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

}  // namespace

Node SurrenderMenu(const SurrenderMenuLayout& l) {
    const float open = l.openWidth;
    // Leaves one spacing free on either side of the button: 320 - 2 × 20 = 280 with the default
    // layout.
    const float confirmWidth = l.openWidth - 2 * l.spacing;
    const glm::vec2 button{l.buttonSize, l.buttonSize};
    const glm::vec2 confirmSize{confirmWidth, l.buttonSize};
    const glm::vec2 closed{0, l.buttonSize};   // the container's size while the menu is closed
    // The container grows to the toggle's left and masks the confirm button while closed.
    Node confirm = Node("Confirm")
                       .Anchor(Anchor::Right)
                       .At({-l.spacing, 0})
                       .Size(confirmSize)
                       .Image(l.surrenderColor)
                       .Button()
                       .OnClick(&GameplayHud::ActivateSurrender)
                       .Children(Toolkit::Label("Text", HudParts::Zero, confirmSize, l.fontSize, Platform::Colors::White, "Surrender"));
    // The container's pivot is its right edge, pinned to the toggle's left edge, so added width
    // extends to the left. The contents keep their full width and hang from the right: at half
    // width the mask shows their right half. The lambda copies the width because the default
    // layout is a temporary that ends with the caller's expression.
    return Node("Surrender")
                    .Anchor(Anchor::Right)
                    .At({-l.margin, l.aboveMiddle})
                    .Size(button)
                    .Image(l.buttonColor)
                    .Button()
                    .Group()   // dimmed while the button is disabled
                    .With<ExpandingMenuUI>()
                    .Configure<ExpandingMenuUI>([open](ExpandingMenuUI& m) { m.openDistance = open; })
                    .OnClick(&ExpandingMenuUI::ToggleDisplay)
                    .Bind(&GameplayHud::surrenderButton)
                    .Children(Toolkit::Label("Text", HudParts::Zero, button, l.fontSize, Platform::Colors::White, "Give up"),
                              Node("Container")
                                  .Anchors({0, 0.5f}, {0, 0.5f})
                                  .Pivot({1, 0.5f})
                                  .Size(closed)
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
