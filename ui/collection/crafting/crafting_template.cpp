/*
 * Describes the crafting popup as a tree of nodes, which CraftingScreenTemplate turns into a
 * prefab. Small builders make labels, boxes, buttons and sliders from the numbers in
 * CraftingLayout; the tabs, the two pages and the effects layer are put together from them, and
 * CraftingDescription gathers these under one root. Bind ties a node to a member of CraftingScreen
 * and OnClick ties a press to one of its methods, so a renamed member or method there must be
 * followed here. Later children are drawn over earlier ones, which makes the order of the nodes
 * matter.
 */
#include "ui/collection/crafting/crafting_template.h"

#include <string>
#include <utility>

#include "ui/collection/crafting/crafting_ui.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Toolkit::Role;
using Platform::Color;
using S = CraftingScreen;
using TextRef = Platform::Ref<Platform::Text> S::*;

// Positions count from the parent's upper-left corner with y negative going down, so {560, -60}
// lies 560 to the right of the corner and 60 below it.
Node CraftLabel(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Color color, std::string_view text = "") {
    return Node(std::move(name)).Anchors(Anchor::TopLeft, Anchor::TopLeft).At(at).Size(size).Text(text).FontSize(fontSize).Color(color)
               .Align(Platform::TextAnchor::MiddleCenter).Hits(false);
}

Node CraftBox(std::string name, glm::vec2 at, glm::vec2 size, Color color) {
    return Node(std::move(name)).Anchors(Anchor::TopLeft, Anchor::TopLeft).At(at).Size(size).Image(color).Hits(false);
}

// The caption is a child stretched over the button; it takes no hits itself, so a press on the
// text still lands on the button.
Node CraftButton(std::string name, glm::vec2 at, glm::vec2 size, Color color, std::string_view caption, void (S::*press)(),
                 const CraftingLayout& l) {
    return Node(std::move(name)).Anchors(Anchor::TopLeft, Anchor::TopLeft).At(at).Size(size).Image(color).Button().OnClick(press).Children(
        Node("Label").Stretch().Text(caption).FontSize(l.fontSize).Color(l.text).Align(Platform::TextAnchor::MiddleCenter).Hits(false));
}

// A slider of whole copies from 0 with its minus and plus buttons either side.
std::vector<Node> CraftSlider(const std::string& name, glm::vec2 at, glm::vec2 size, float stepX, Platform::Ref<Platform::Slider> S::*member,
                              void (S::*changed)(float), void (S::*down)(), void (S::*up)(), const CraftingLayout& l) {
    // The three nodes go back as a flat list and become siblings on the page, so their positions
    // are page positions. For the dust page, at.x 480 and stepX 360 put the step buttons at 120
    // and 840, which leaves 360 - 280 - 40 = 40 units between the track's end and a button.
    std::vector<Node> nodes;
    // The range starts as 0 to 0, so the slider stays at 0 until UpdateSliderLimits gives it a
    // maximum.
    nodes.push_back(Node(name + "Slider").Anchors(Anchor::TopLeft, Anchor::TopLeft).At(at).Size(size).Image(l.track).Slider(0, 0, 0, true)
                        .OnValueChanged(changed).Bind(member).Children(
                                      Node("Fill").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Image(l.fill).Hits(false)
                                          .Part(Role::SliderFill),
                                      Node("Handle").Anchor(Anchor::Left).Size(l.handleSize).Image(l.handle).Hits(false)
                                          .Part(Role::SliderHandle)));
    nodes.push_back(CraftButton(name + "Down", {at.x - stepX, at.y}, l.stepSize, l.tab, "-", down, l));
    nodes.push_back(CraftButton(name + "Up", {at.x + stepX, at.y}, l.stepSize, l.tab, "+", up, l));
    return nodes;
}

Node Value(std::string name, glm::vec2 at, TextRef member, const CraftingLayout& l) {
    return CraftLabel(std::move(name), at, l.valueSize, l.fontSize, l.text).Bind(member);
}

// Both pages call this, so craftedCard receives two tiles, and RefreshUI loops over them to draw
// the same card on either page.
Node CraftedCard(const CraftingLayout& l) {
    return CardTileDescription({}, false).Anchors(Anchor::TopLeft, Anchor::TopLeft).At(l.cardAt).Bind(&S::craftedCard);
}

Node Tabs(const CraftingLayout& l) {
    // A size of zero between spread anchors makes the node fill exactly its share of the row: 0 to
    // 0.5 is the left half, 0.5 to 1 the right.
    const auto tab = [&l](std::string name, glm::vec2 min, glm::vec2 max, Color color, std::string_view caption) {
        return Node(std::move(name)).Anchors(min, max).Size({0, 0}).Image(color).Children(
            Node("Label").Stretch().Text(caption).FontSize(l.fontSize).Color(l.text).Align(Platform::TextAnchor::MiddleCenter).Hits(false));
    };
    // Each shadow comes just before its tab, so the tab covers it; the tab press methods keep that
    // order when they bring a pair to the front. The universal tab has separate bindings for its
    // rect, its control and its label, since the screen resizes the first, switches the second and
    // writes the third.
    return Node("Tabs").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(l.tabsAt).Size(l.tabsSize).Children(
        std::move(tab("DustShadow", {0, 0}, {0.5f, 1}, l.shadow, "").Hits(false).At(l.tabShadowAt).Bind(&S::dustShadow)),
        std::move(tab("DustTab", {0, 0}, {0.5f, 1}, l.tab, "Dust").Button().OnClick(&S::OnDustTabPress).Bind(&S::dustTabButton)),
        std::move(tab("UniversalShadow", {0.5f, 0}, {1, 1}, l.shadow, "").Hits(false).At(l.tabShadowAt).Bind(&S::universalShadow)),
        Node("UniversalTab").Anchors({0.5f, 0}, {1, 1}).Size({0, 0}).Image(l.tab).Button().OnClick(&S::OnUniversalTabPress)
            .Bind(&S::universalTabButton).Bind(&S::universalTabControl)
            .Children(Node("Label").Stretch().Text("").FontSize(l.fontSize).Color(l.text).Align(Platform::TextAnchor::MiddleCenter)
                                    .Hits(false).Bind(&S::universalTabText)));
}

// Two pairs of panels share a place and take turns: NormalBG and HeroicBG by rarity in
// OnDustTabPress, NormalCraftBG and CappedCraftBG by the cap in UpdateSliderLimits. They are added
// before the sliders and buttons and so lie behind them. The lowest control, the salvage button,
// has its centre 870 down and is 90 high, so it ends at 915, inside the page's 925.
Node DustPage(const CraftingLayout& l) {
    Node page("DustPage");
    page.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(l.pageAt).Size(l.dustPageSize).Bind(&S::dustPage).Children(
        Node("NormalBG").Stretch().Image(l.panel).Hits(false).Bind(&S::normalDustBG),
        Node("HeroicBG").Stretch().Image(l.heroicPanel).Hits(false).Active(false).Bind(&S::heroicDustBG),
        CraftedCard(l),
        CraftLabel("TotalDust", l.totalDustAt, l.infoSize, l.titleFontSize, l.dust).Bind(&S::totalDust),
        CraftLabel("DustPer", l.perAt, l.infoSize, l.smallFontSize, l.dust).Bind(&S::dustCostPer),
        CraftLabel("GoldPer", l.goldPerAt, l.infoSize, l.smallFontSize, l.accent).Bind(&S::goldCostPer),
        CraftBox("NormalCraftBG", l.craftBGAt, l.craftBGSize, l.body).Bind(&S::normalCraftBG),
        CraftBox("CappedCraftBG", l.craftBGAt, l.craftBGSize, l.capped).Active(false).Bind(&S::cappedCraftBG));
    page.Children(CraftSlider("Craft", l.craftSliderAt, l.sliderSize, l.stepX, &S::craftSlider, &S::UpdateCraftSlider, &S::OnCraftDownPress,
                              &S::OnCraftUpPress, l));
    page.Children(Value("GoldCost", l.goldCostAt, &S::goldCost, l), Value("DustCost", l.dustCostAt, &S::dustCost, l),
                  Value("CraftCount", l.craftCountAt, &S::cardCraftCount, l),
                  CraftButton("Craft", l.craftButtonAt, l.actionSize, l.button, "Craft", &S::OnCraftPress, l),
                  CraftLabel("DustPerCard", l.dustPerCardAt, l.infoSize, l.smallFontSize, l.dust).Bind(&S::dustPerCard));
    page.Children(CraftSlider("Salvage", l.salvageSliderAt, l.sliderSize, l.stepX, &S::salvageSlider, &S::UpdateSalvageSlider,
                              &S::OnSalvageDownPress, &S::OnSalvageUpPress, l));
    page.Children(Value("DustQuantity", l.dustQuantityAt, &S::dustQuantity, l), Value("SalvageCount", l.salvageCountAt, &S::cardSalvageCount, l),
                  CraftButton("Salvage", l.salvageButtonAt, l.actionSize, l.salvage, "Salvage", &S::OnSalvagePress, l));
    return page;
}

// This page starts inactive and the dust page active; InitializeCraftingUI chooses between them
// before the popup is shown.
Node UniversalPage(const CraftingLayout& l) {
    Node page("UniversalPage");
    page.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At(l.pageAt).Size(l.universalPageSize).Active(false).Bind(&S::universalPage)
        .Children(Node("Background").Stretch().Image(l.panel).Hits(false), CraftedCard(l),
                  CraftLabel("TotalUniversal", l.totalUniversalAt, l.infoSize, l.titleFontSize, l.text).Bind(&S::totalUniversal));
    // The cards stand at x 400, 530 and 660 and are 100 wide, which leaves 30 between them.
    // Binding inside the loop adds three images to each of the two list members, which
    // TintUniversalCards then goes through.
    for (int i = 0; i < 3; ++i)
        page.Children(CraftBox("Universal" + std::to_string(i), {l.universalAt.x + l.universalStep * static_cast<float>(i), l.universalAt.y},
                                         l.universalSize, l.universalCard)
                          .Children(Node("Inner").Stretch({8, 8, 8, 30}).Image(l.universalInner).Hits(false)
                                                  .Bind(&S::universalCardInner),
                                              Node("Rarity").Anchor(Anchor::Bottom).At(l.universalRarityAt).Size(l.universalRaritySize).Image(l.text)
                                                  .Hits(false).Bind(&S::universalCardRarity)));
    page.Children(CraftSlider("Universal", l.universalSliderAt, l.universalSliderSize, l.universalStepX, &S::universalSlider,
                              &S::UpdateUniversalSlider, &S::OnUniversalDownPress, &S::OnUniversalUpPress, l));
    page.Children(Value("UniversalCost", l.universalCostAt, &S::universalCardCost, l),
                  Value("UniversalCount", l.universalCountAt, &S::universalCardCraftCount, l),
                  CraftButton("UniversalCraft", l.universalButtonAt, l.universalButtonSize, l.button, "Craft", &S::OnUniversalCraftPress, l));
    return page;
}

// One node carries two bindings: craftingProcessEffects switches the whole layer on and off, and
// craftingProcessBG fades its image. The moving cards and the dust icon are its children, so they
// cannot be seen while the layer is off.
Node Effects(const CraftingLayout& l) {
    // The lambda returns a Node by value. The tile is its own parameter, so std::move hands the
    // contents to the result and no reference to the parameter gets out.
    const auto centred = [](Node tile, glm::vec2 anchor, glm::vec2 at) { return std::move(tile.Anchor(anchor).At(at)); };
    // The dissolve images start clear, and OnSalvagePress makes them opaque before fading them.
    // Flip is a node of its own inside the animated card, so the scale of the flips and the scale
    // of the card's growth do not overwrite each other.
    return Node("Effects").Stretch().Image(l.backdrop).Active(false).Bind(&S::craftingProcessEffects).Bind(&S::craftingProcessBG).Children(
        std::move(centred(CardTileDescription({}, false), Anchor::TopRight, l.topCornerAt).Bind(&S::topCornerCard)),
        std::move(centred(CardTileDescription({}, false), Anchor::Center, l.salvageCardAt).Bind(&S::salvageCard).Children(
            Node("DissolveMask").Stretch().Image(l.clear).Hits(false).Bind(&S::salvageCardDissolveMask),
            Node("DissolveColor").Stretch().Image(l.clear).Hits(false).Bind(&S::salvageCardDissolveColor))),
        Node("DustIcon").Anchor(Anchor::Center).At(l.dustIconAt).Size(l.dustIconSize).Image(l.dust).Hits(false)
            .Bind(&S::salvageDustIcon)
            .Children(Node("Count").Stretch().Text("").FontSize(l.titleFontSize).Color(l.text).Align(Platform::TextAnchor::MiddleCenter)
                                    .Hits(false).Bind(&S::salvageDustCount)),
        std::move(centred(CardTileDescription({}, false), Anchor::Center, {0, 0}).Bind(&S::universalAnimCard).Children(
            Node("Flip").Stretch().Bind(&S::universalAnimCardFlipRect).Children(
                Node("Border").Stretch().Image(l.universalCard).Hits(false).Bind(&S::universalAnimCardBorder),
                Node("Inner").Stretch({10, 10, 10, 10}).Image(l.universalInner).Hits(false).Bind(&S::universalAnimCardBorderInner),
                Node("Back").Stretch().Image(l.cardBack).Hits(false).Active(false).Bind(&S::universalAnimCardBack)))));
}

}  // namespace

Toolkit::Node CraftingDescription(const CraftingLayout& l) {
    Node root("");
    // The root carries the screen and the popup handler and is not switched off here. Panel, which
    // starts inactive, is bound as the handler's own disabler, so showing the popup means
    // switching Panel.
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder).Scaler(l.reference, 1).With<S>()
        .Popup(&S::DisableUI)
        .Bind(&S::disabler);
    // Fade dims what is behind, Foreground lies over it, and Effects covers both during an action.
    // Foreground is bound twice: as foregroundContainer for scaling and resizing, and as
    // background for its colour. The fade, the Close button and the popup's own close action lead
    // to DisableUI, so its refusal to close holds for all three.
    return std::move(root.Children(
        Node("Panel").Stretch().Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Fade").Stretch().Image(l.dim).Group(0.75f).Button().OnClick(&S::DisableUI).Bind(&S::backgroundFade),
            Node("Foreground").Anchor(Anchor::Center).Size(l.foregroundSize).Image(l.body).Bind(&S::foregroundContainer)
                .Bind(&S::background)
                .Children(Node("Title").Anchor(Anchor::Top).At(l.titleAt).Size(l.titleSize).Text("")
                                        .FontSize(l.titleFontSize).Color(l.text).Align(Platform::TextAnchor::MiddleCenter)
                                        .Hits(false).Bind(&S::craftingTitle),
                                    Tabs(l), DustPage(l), UniversalPage(l),
                                    Node("Close").Anchor(Anchor::TopRight).At(l.closeAt).Size(l.closeSize).Image(l.close)
                                        .Button().OnClick(&S::DisableUI)
                                        .Children(Node("Label").Stretch().Text("X").FontSize(l.fontSize).Align(Platform::TextAnchor::MiddleCenter)
                                                                .Color(l.text).Hits(false))),
            Effects(l))));
}

ScreenTemplate CraftingScreenTemplate(const CraftingLayout& layout) { return {Toolkit::PrefabOf(CraftingDescription(layout))}; }

}  // namespace Quarrystone::Drovn::Game
