/*
 * Builds the node trees of four battle overlays and turns each into a prefab. Every template
 * starts from Root, hangs its children below it and ties them to component members by member
 * pointer, then ends in PrefabOf. The trainer's and the replay's templates share SquareButton and
 * ExpandingMenu and differ in their buttons. The controls components skip references that are not
 * set, so a lost Bind shows up as a button without effect, not as an error.
 */
#include "ui/battle/battle_notices_template.h"

#include <string>
#include <vector>

#include "ui/battle/battle_controls.h"
#include "ui/battle/connection_notices.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/expanding_menu.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;

// A canvas of its own over the battle display, with the component S at its root.
template <class S>
Node Root(const BattleNoticesLayout& l) {
    Node root("");
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder).Scaler({1080, 1920}, 1).With<S>();
    return root;
}

// The caption's label has the same square as the button. The node is returned unbound, because the
// member it belongs to differs from caller to caller.
Node SquareButton(std::string name, const BattleNoticesLayout& l, Color color, std::string_view caption) {
    Node button(std::move(name));
    const glm::vec2 square{l.menuButtonSize, l.menuButtonSize};
    button.Size(square).Image(color).Button().Children(
        Toolkit::Label("Text", HudParts::Zero, square, l.menuCaptionFontSize, Platform::Colors::White, caption));
    return button;
}

// The expanding menu: the toggle at the top left, the buttons sliding out to its right. The
// container masks its contents, so that a closed menu shows (and takes hits on) none of them.
Node ExpandingMenu(const BattleNoticesLayout& l, Node toggle, std::vector<Node> buttons) {
    const float step = l.menuButtonSize + l.menuButtonSpacing;
    // Buttons are placed in vector order, one step apart: with size 120 and spacing 20 the step is
    // 140, and four buttons get the offsets 20, 160, 300 and 440. The last offset plus its button,
    // 440 + 120 = 560, stays within the open width of 660; check that sum when adding a button.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i].Anchor(Anchor::Left).At({l.menuButtonSpacing + static_cast<float>(i) * step, 0});
    const float open = l.menuOpenWidth;
    const glm::vec2 closed{0, l.menuButtonSize};   // the container's size while the menu is closed
    // The container is anchored to the toggle's right edge and has its pivot on its own left edge,
    // so a growing width extends it to the right only. The contents keep the full open width from
    // the start; the buttons therefore hold their places while the mask uncovers them.
    return Node("Menu")
        .Anchor(Anchor::TopLeft)
        .At({l.menuMargin, -l.menuMargin})
        .Size({l.menuButtonSize, l.menuButtonSize})
        .With<ExpandingMenuUI>()
        .Configure<ExpandingMenuUI>([open](ExpandingMenuUI& menu) { menu.openDistance = open; })
        .Children(std::move(toggle.Stretch()),
                  Node("Container")
                      .Anchors({1, 0.5f}, {1, 0.5f})
                      .Pivot({0, 0.5f})
                      .Size(closed)
                      .Mask()
                      .Image({0, 0, 0, 0.35f})
                      .Hits(false)
                      .Bind(&ExpandingMenuUI::expandingContainer)
                      .Children(Node("Contents")
                                    .Anchor(Anchor::Left)
                                    .Size({open, l.menuButtonSize})
                                    .Group(0)
                                    .Bind(&ExpandingMenuUI::fadeCanvasGroup)
                                    .Children(std::move(buttons))));
}

}  // namespace

Platform::Prefab ConnectionBannerTemplate(BattleNoticesLayout l) {
    // Copied out so that the lambda holds the number itself and does not refer to the parameter,
    // which ends with this call.
    const float fadeDelay = l.fadeDelay;
    Node root = Root<ConnectionBanner>(l);
    root.Configure<ConnectionBanner>([fadeDelay](ConnectionBanner& banner) { banner.fadeDelay = fadeDelay; })
        .Children(Toolkit::Label("Notice", l.bannerAt, l.bannerSize, l.bannerFontSize, l.bannerColor)
                      .Bind(&ConnectionBanner::opponentConnectionDisplay));
    return Toolkit::PrefabOf(std::move(root));
}

Platform::Prefab RelayStatusTemplate(BattleNoticesLayout l) {
    using S = BattleRelayStatusDisplay;
    Node root = Root<S>(l);
    // Status text and bot button both hang under the panel bound to disablerObject, so switching
    // that one object hides them together.
    root.Children(Node("Panel")
                      .Stretch()
                      .Image(l.panelColor)
                      .Bind(&S::disablerObject)
                      .Children(Toolkit::Label("Status", HudParts::Zero, l.statusSize, l.statusFontSize, Platform::Colors::White)
                                    .Bind(&S::connectionStatusValueText),
                                Node("BattleABot")
                                    .Anchor(Anchor::Center)
                                    .At(l.botButtonAt)
                                    .Size(l.botButtonSize)
                                    .Image(l.normalColor)
                                    .Button()
                                    .Bind(&S::battleABotButton)
                                    .Children(Toolkit::Label("Text", HudParts::Zero, l.botButtonSize, l.botFontSize,
                                                             Platform::Colors::White, "Battle a Bot"))));
    return Toolkit::PrefabOf(std::move(root));
}

Platform::Prefab TrainerControlsTemplate(BattleNoticesLayout l) {
    using S = TrainerControls;
    std::vector<Node> buttons;
    buttons.push_back(SquareButton("Exit", l, l.exitColor, "Exit").Bind(&S::exitButton));
    Node menu = ExpandingMenu(l, SquareButton("Toggle", l, l.menuColor, "=").Bind(&S::menuButton), std::move(buttons));
    menu.Bind(&S::exitMenuExpander);
    Node root = Root<S>(l);
    // uiDisabler is a child and not the root: hiding it hides the menu while the object that
    // carries the component stays active.
    root.Children(Node("Controls").Stretch().Bind(&S::uiDisabler).Children(std::move(menu)));
    return Toolkit::PrefabOf(std::move(root));
}

Platform::Prefab ReplayControlsTemplate(BattleNoticesLayout l) {
    using S = ReplayControls;
    std::vector<Node> buttons;
    buttons.push_back(SquareButton("Pause", l, l.pauseColor, "II").Bind(&S::pauseButton));
    buttons.push_back(SquareButton("Normal", l, l.normalColor, ">").Bind(&S::normalButton));
    buttons.push_back(SquareButton("Fast", l, l.fastColor, ">>").Bind(&S::fastButton));
    buttons.push_back(SquareButton("Exit", l, l.exitColor, "Exit").Bind(&S::exitButton));
    Node menu = ExpandingMenu(l, SquareButton("Toggle", l, l.menuColor, "=").Bind(&S::menuButton), std::move(buttons));
    menu.Bind(&S::expandingMenu);
    Node switchSide = SquareButton("SwitchSide", l, l.switchColor, "<>");
    // One node serves two members: changeViewpointUI to show or hide it, switchButton for its
    // clicks. It sits beside "Controls", not inside, which is why ReplayControls switches it
    // separately from uiDisabler.
    switchSide.Anchor(Anchor::TopRight).At({-l.menuMargin, -l.menuMargin}).Bind(&S::changeViewpointUI).Bind(&S::switchButton);
    Node root = Root<S>(l);
    root.Children(Node("Controls").Stretch().Bind(&S::uiDisabler).Children(std::move(menu)), std::move(switchSide));
    return Toolkit::PrefabOf(std::move(root));
}

}  // namespace Quarrystone::Drovn::Game
