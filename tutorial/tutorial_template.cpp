/*
 * Builds the tutorial's interface in code: a canvas tree driven by TutorialDriver, and a separate
 * pointer prefab driven by UIPointer. Sizes, colors, positions and step scripts all come from a
 * TutorialLayout, which DefaultTutorialLayout fills with the four scripts and TutorialTemplate
 * reads. The nodes are tied to the two components through member pointers given to Bind, and the
 * buttons through handlers given to OnClick, so a node that loses its Bind leaves its field
 * without that node. Most panels start inactive, in a group at 0, or both, and wait for the driver
 * to show them.
 */
#include "tutorial/tutorial_template.h"

#include <utility>

#include "tutorial/tutorial_battle_scripts.h"
#include "tutorial/tutorial_first_tour.h"
#include "tutorial/tutorial_scripts.h"
#include "tutorial/tutorial_second_tour.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;

namespace {

// One of the four dark panels around the cut-out. The member pointer says which driver field
// receives the panel's rectangle, so one helper serves all four sides, and each call must pass a
// different member.
Node TemplateDarkPanel(const char* name, Platform::Ref<Platform::RectTransform> TutorialDriver::*member, const TutorialLayout& l) {
    // The panel is stretched over its whole parent here; nothing in the template shapes the
    // cut-out, so the bound rectangle is what the driver has to work with. Unlike the decorative
    // images there is no Hits(false), because the dark area must keep taps from the controls
    // beneath it.
    return Node(name).Stretch().Image(l.dark).Bind(member);
}

// A bar of the selection frame along one edge of its rectangle.
Node TemplateSelectionBar(const char* name, glm::vec2 min, glm::vec2 max, glm::vec2 size, const TutorialLayout& l) {
    // The size adds to the span between the anchors, so the 0 in it means "as long as the edge".
    // The centered pivot makes the bar straddle the edge: with a thickness of 8, the left bar ({0,
    // 0} to {0, 1}, size {8, 0}) runs the full height, 4 units inside the rectangle and 4 outside.
    // Since the bars hang on the anchors, they follow the frame whenever it is resized.
    // Hits(false) lets a tap on the bar through to the framed control.
    return Node(name).Anchors(min, max).Pivot({0.5f, 0.5f}).At({0, 0}).Size(size).Image(l.selectionColor).Hits(false);
}

// An arrow of the objective panel, in a group of its own for its fade.
Node TemplateObjectiveArrow(const char* name, glm::vec2 at, Platform::Color color,
                            Platform::Ref<Platform::RectTransform> TutorialDriver::*member, const TutorialLayout& l) {
    // The group starts at 0, so the arrow is invisible although its node is active. All the
    // objective arrows sit under the BattleInfo node, which has a group of its own at 0 and starts
    // inactive, so showing one arrow takes both levels. Position is measured from the center of
    // that full-size parent.
    return Node(name).Anchor(Anchor::Center).At(at).Size(l.objectiveArrowSize).Image(color).Hits(false).Group(0, false, false)
               .Bind(member);
}

// A button of the leave confirmation, placed relative to the bottom of its box. The name is only
// the node's name, while the text is a key for LocalizedTextDefault, which is called while the
// template is being built. Thus "Yes" names the node and "LeaveTutorialYes" selects its caption.
Node TemplateButton(const char* name, const char* text, glm::vec2 at, Platform::Color color, void (TutorialDriver::*click)(),
                    const TutorialLayout& l) {
    // The image takes the tap for the button, and the caption stretched over it has Hits(false) so
    // that it does not get in the way. The caller chooses the side by the sign of x: with
    // confirmButtonX at 120, Yes stands at 120 and No at -120.
    return Node(name).Anchor(Anchor::Bottom).At(at).Size(l.confirmButtonSize).Image(color).Button().OnClick(click)
               .Children(Node("Text").Stretch().Text(TutorialDriver::LocalizedTextDefault(text)).FontSize(l.confirmFontSize)
                                       .Align(Platform::TextAnchor::MiddleCenter).Hits(false));
}

}  // namespace

// The layout to pass to TutorialTemplate when nothing needs changing. Only the scripts are
// assigned here; all other values are those of a default-constructed TutorialLayout. A layout
// built by hand instead has to set the scripts itself, since the template copies them to the
// driver as they are.
TutorialLayout DefaultTutorialLayout() {
    TutorialLayout layout;
    layout.firstMatchScript = FirstMatchScript();
    layout.firstMetagameScript = FirstMetagameScript();
    layout.secondMatchScript = SecondMatchScript();
    layout.secondMetagameScript = SecondMetagameScript();
    return layout;
}

// The pointing hand, kept as a prefab of its own and handed to the driver instead of being placed
// in the tutorial's tree. The configuring callback captures the layout by value, so it does not
// depend on how long the caller's reference lives.
Platform::Prefab UIPointerTemplate(const TutorialLayout& l) {
    // The main group starts at 0, so nothing shows until it is raised, even though HandUp is
    // active. The ring, both swipe arrows and HandDown start inactive as well. Root has no image:
    // it gathers the graphics so that they can be moved together without moving the Pointer node.
    // No graphic takes hits, because the hand lies over the very control the player should tap.
    return Toolkit::PrefabOf(
        Node("Pointer")
            .Anchor(Anchor::Center)
            .Size(l.pointerSize)
            .With<UIPointer>()
            .Configure<UIPointer>([l](UIPointer& p) {
                // The same value also places the HandUp and HandDown nodes below, so the resting
                // picture and the component's starting position agree. Changing one without the
                // other would make the hand jump when it is first moved.
                p.handUpPos = l.handUpPos;
                // Reaches the component only; in the tree, HandDown is laid at handUpPos too.
                p.handDownPos = l.handDownPos;
                p.handTouchDuration = l.handTouchDuration;
                p.swipeDistance = l.swipeDistance;
                p.swipeDuration = l.swipeDuration;
                p.fadeInDuration = l.fadeInDuration;
                p.ringScaleEase = l.ringScaleEase;
            })
            .Group(0, false, false)
            .Bind(&UIPointer::mainGroup)
            .Children(Node("Root")
                          .Stretch()
                          .Bind(&UIPointer::pointerRoot)
                          .Children(Node("Ring").Anchor(Anchor::Center).Size(l.ringSize).Image(l.ringColor).Hits(false).Active(false)
                                        .Bind(&UIPointer::touchRing),
                                    Node("SwipeUpArrow").Anchor(Anchor::Center).At(l.swipeUpArrowOffset).Size(l.swipeArrowSize)
                                        .Image(l.swipeArrowColor).Hits(false).Active(false).Bind(&UIPointer::swipeUpArrow),
                                    Node("SwipeDownArrow").Anchor(Anchor::Center).At(l.swipeDownArrowOffset).Size(l.swipeArrowSize)
                                        .Image(l.swipeArrowColor).Hits(false).Active(false).Bind(&UIPointer::swipeDownArrow),
                                    Node("HandUp").Anchor(Anchor::Center).At(l.handUpPos).Size(l.handSize).Image(l.handUpColor)
                                        .Hits(false).Bind(&UIPointer::handUpRect)
                                        .Children(Node("Glow").Stretch().Image(l.glowColor).Hits(false).Bind(&UIPointer::handUpFlash)),
                                    Node("HandDown").Anchor(Anchor::Center).At(l.handUpPos).Size(l.handSize).Image(l.handDownColor)
                                        .Hits(false).Active(false).Bind(&UIPointer::handDownRect))));
}

// Assembles the tutorial canvas. The skip button opens the leave confirmation; its No button and
// the back button both end in HideLeaveConfirmation, so the two ways of declining behave alike,
// while Yes goes to OnLeaveConfirmPress. The confirmation's back button component has
// registerOnEnable off, so enabling the node does not register it, and it is bound to the
// PopupHandler beside it as backButtonHandler. The message uses 0.8 of the title's font size, for
// example 24 against 30.
Platform::Prefab TutorialTemplate(TutorialLayout l) {
    // Built before the tree because the driver's callback below captures both prefabs by value.
    const Platform::Prefab pointer = UIPointerTemplate(l);
    // A plain image without component or bindings, so whoever creates one from the template has to
    // position it. It takes no hits, like the pointer.
    const Platform::Prefab arrow =
        Toolkit::PrefabOf(Node("Arrow").Anchor(Anchor::Center).Size(l.arrowSize).Image(l.arrowColor).Hits(false));
    // Thickness of the selection frame, used as the width of the left and right bars and the
    // height of the top and bottom ones.
    const float bar = l.selectionBar;
    // ClickBlock and FauxButton use the clear color but keep their hits: they are invisible and
    // still catch taps. The SelectionFrame and BattleInfo nodes are both inactive and in a group
    // at 0, so activating them is not enough to make them visible. The battle text is bound twice,
    // as text and as group, so it can fade apart from its panel; the two icons share one position
    // and have separate groups, so only one should be raised at a time. CastFireballPointer,
    // SwipeArrow and SwipeUpArrow have no image and merely mark places.
    return Toolkit::PrefabOf(
        Node("TutorialUI")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler(l.referenceResolution, 1)
            .With<TutorialDriver>()
            .Configure<TutorialDriver>([l, pointer, arrow](TutorialDriver& d) {
                // The driver receives the prefabs themselves, not instances, so no pointer or
                // arrow exists in the tree built here.
                d.pointerTemplate = pointer;
                d.arrowTemplate = arrow;
                // The captured layout is constant inside the callback, so the scripts are copied
                // out and not moved, and running it again would configure another driver with the
                // same scripts.
                d.firstMatchScript = l.firstMatchScript;
                d.firstMetagameScript = l.firstMetagameScript;
                d.secondMatchScript = l.secondMatchScript;
                d.secondMetagameScript = l.secondMetagameScript;
            })
            .Children(
                Node("ClickBlock").Stretch().Image(l.clear).Active(false).Bind(&TutorialUI::clickBlock),
                Node("DarkenBackground").Stretch().Image(l.dark).Active(false).Bind(&TutorialDriver::darkenBackground),
                Node("DarkenFrame")
                    .Stretch()
                    .Active(false)
                    .Bind(&TutorialDriver::darkenFrameContainer)
                    .Children(TemplateDarkPanel("Left", &TutorialDriver::darkenFrameLeft, l),
                              TemplateDarkPanel("Right", &TutorialDriver::darkenFrameRight, l),
                              TemplateDarkPanel("Top", &TutorialDriver::darkenFrameTop, l),
                              TemplateDarkPanel("Bottom", &TutorialDriver::darkenFrameBottom, l),
                              Node("FauxButton").Stretch().Image(l.clear).Button().OnClick(&TutorialDriver::OnFauxButtonPress)
                                  .Bind(&TutorialDriver::fauxButton)),
                Node("SelectionFrame")
                    .Stretch()
                    .Group(0, false, false)
                    .Active(false)
                    .Bind(&TutorialDriver::selectionFrame)
                    .Children(TemplateSelectionBar("Left", {0, 0}, {0, 1}, {bar, 0}, l),
                              TemplateSelectionBar("Right", {1, 0}, {1, 1}, {bar, 0}, l),
                              TemplateSelectionBar("Top", {0, 1}, {1, 1}, {0, bar}, l),
                              TemplateSelectionBar("Bottom", {0, 0}, {1, 0}, {0, bar}, l)),
                Node("TimerBorder").Anchor(Anchor::Top).At(l.timerBorderAt).Size(l.timerBorderSize).Image(Platform::Colors::White)
                    .Hits(false).Active(false).Bind(&TutorialDriver::timerBorder),
                Node("CastFireballPointer").Anchor(Anchor::Center).At(l.castFireballAt).Size(l.pointerAnchorSize).Bind(&TutorialDriver::castFireballPointer),
                Node("SwipeArrow").Anchor(Anchor::Center).At(l.swipeArrowAt).Size(l.pointerAnchorSize).Bind(&TutorialDriver::swipeArrow),
                Node("SwipeUpArrow").Anchor(Anchor::Center).At(l.swipeUpArrowAt).Size(l.pointerAnchorSize).Bind(&TutorialDriver::swipeUpArrow),
                Node("BattleInfo")
                    .Stretch()
                    .Group(0, false, false)
                    .Active(false)
                    .Bind(&TutorialDriver::battleInfoContainer)
                    .Children(Node("Panel").Anchor(Anchor::Top).At(l.battleInfoAt).Size(l.battleInfoSize).Image(l.battleInfoColor)
                                  .Hits(false)
                                  .Children(Node("Text").Anchor(Anchor::Center).Size(l.battleInfoTextSize).Text("")
                                                .FontSize(l.battleInfoFontSize).Color(l.battleInfoTextColor)
                                                .Align(Platform::TextAnchor::MiddleCenter).Hits(false).Group(0, false, false)
                                                .Bind(&TutorialDriver::battleInfoText).Bind(&TutorialDriver::battleInfoTextGroup),
                                            Node("ProtectIcon").Anchor(Anchor::Center).At(l.battleInfoIconAt).Size(l.battleInfoIconSize)
                                                .Image(l.protectIconColor).Hits(false).Group(0, false, false)
                                                .Bind(&TutorialDriver::protectIcon),
                                            Node("DestroyIcon").Anchor(Anchor::Center).At(l.battleInfoIconAt).Size(l.battleInfoIconSize)
                                                .Image(l.destroyIconColor).Hits(false).Group(0, false, false)
                                                .Bind(&TutorialDriver::destroyIcon)),
                              TemplateObjectiveArrow("PlayerCastleArrow", l.playerCastleArrowAt, l.playerArrowColor,
                                                     &TutorialDriver::playerCastleArrow, l),
                              TemplateObjectiveArrow("EnemyCastleArrow", l.enemyCastleArrowAt, l.enemyArrowColor,
                                                     &TutorialDriver::enemyCastleArrow, l),
                              TemplateObjectiveArrow("LeftTowerArrow", l.leftTowerArrowAt, l.playerArrowColor,
                                                     &TutorialDriver::leftTowerArrow, l),
                              TemplateObjectiveArrow("RightTowerArrow", l.rightTowerArrowAt, l.playerArrowColor,
                                                     &TutorialDriver::rightTowerArrow, l)),
                Node("Label")
                    .Anchor(Anchor::Center)
                    .Size(l.labelSize)
                    .Image(l.labelColor)
                    .Hits(false)
                    .Active(false)
                    .Bind(&TutorialDriver::labelBubble)
                    .Children(Node("Text")
                                  .Stretch({l.labelPadding, l.labelPadding, l.labelPadding, l.labelPadding})
                                  .Text("")
                                  .FontSize(l.labelFontSize)
                                  .Color(l.labelTextColor)
                                  .Align(Platform::TextAnchor::MiddleCenter)
                                  .Hits(false)
                                  .Bind(&TutorialDriver::textLabel)),
                Node("LeavePopup")
                    .Stretch()
                    .Active(false)
                    .Bind(&TutorialDriver::leavePopup)
                    .Children(
                        Node("SkipButton")
                            .Anchor(Anchor::TopRight)
                            .At(l.skipAt)
                            .Size(l.skipSize)
                            .Image(l.skipColor)
                            .Button()
                            .OnClick(&TutorialDriver::ShowLeaveConfirmation)
                            .Bind(&TutorialDriver::exitButton)
                            .Children(Node("Text").Stretch().Text(TutorialDriver::LocalizedTextDefault("SkipTutorial"))
                                          .FontSize(l.skipFontSize).Align(Platform::TextAnchor::MiddleCenter).Hits(false)),
                        Node("Confirmation")
                            .Stretch()
                            .With<PopupHandler>()
                            .Configure<PopupHandler>([](PopupHandler& h) { h.disableType = UIDisableType::GameObjectDeactivate; })
                            .With<BackButtonComponent>()
                            .Configure<BackButtonComponent>([](BackButtonComponent& b) { b.registerOnEnable = false; })
                            .On(&BackButtonComponent::OnBackButton, &TutorialDriver::HideLeaveConfirmation)
                            .Bind(&PopupHandler::backButtonHandler)
                            .Bind(&TutorialDriver::popupDisabler)
                            .Children(Node("Panel")
                                          .Stretch()
                                          .Image(l.dark)
                                          .Bind(&PopupHandler::disabler)
                                          .Children(Node("Box")
                                                        .Anchor(Anchor::Center)
                                                        .Size(l.confirmSize)
                                                        .Image(l.confirmColor)
                                                        .Children(Node("Title").Anchor(Anchor::Top).At(l.confirmTitleAt)
                                                                      .Size({l.confirmSize.x, l.confirmLineHeight})
                                                                      .Text(TutorialDriver::LocalizedTextDefault("LeaveTutorialTitle"))
                                                                      .FontSize(l.confirmFontSize).Align(Platform::TextAnchor::MiddleCenter)
                                                                      .Hits(false),
                                                                  Node("Message").Anchor(Anchor::Top).At(l.confirmTextAt)
                                                                      .Size({l.confirmSize.x, l.confirmLineHeight})
                                                                      .Text(TutorialDriver::LocalizedTextDefault("LeaveTutorialText"))
                                                                      .FontSize(l.confirmFontSize * 0.8f)
                                                                      .Align(Platform::TextAnchor::MiddleCenter).Hits(false),
                                                                  TemplateButton("Yes", "LeaveTutorialYes", {l.confirmButtonX, l.confirmButtonY},
                                                                                 l.confirmYesColor, &TutorialDriver::OnLeaveConfirmPress, l),
                                                                  TemplateButton("No", "LeaveTutorialNo", {-l.confirmButtonX, l.confirmButtonY},
                                                                                 l.confirmNoColor, &TutorialDriver::HideLeaveConfirmation,
                                                                                 l)))))));
}

}  // namespace Quarrystone::Drovn::Game
