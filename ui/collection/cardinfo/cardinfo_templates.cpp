/*
 * Builds the node trees of the card info panel and the card level-up screen from the numbers of
 * one CardInfoLayout. Small functions each return one part, and the Bind calls name the member
 * each node fills, so renaming or moving a bound member means changing its part here. The stat row
 * serves twice: as a prefab handed to the panel, and as inactive slots in the warrior popup. Both
 * screens end up as siblings under one root, which gives them one canvas and one sorting order.
 */
#include "ui/collection/cardinfo/cardinfo_templates.h"

#include <string>
#include <utility>

#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using P = InfoPanelScreen;
using R = InfoStatUI;
using L = CardLevelUpUI;
using S = CardLevelUpStatUI;
using Fit = Platform::ContentSizeFitter::FitMode;

using Toolkit::Label;
using Toolkit::Box;

// The caption's label has the button's own size, so it stays centred at any size. The click
// handler, and a binding where one is needed, are chained on by the caller.
Node CardInfoButton(std::string name, glm::vec2 at, glm::vec2 size, Color color, std::string_view caption, float fontSize, Color text) {
    return Node(std::move(name)).Anchor(Anchor::Center).At(at).Size(size).Image(color).Button().Children(
        Label("Label", {0, 0}, size, fontSize, text, caption));
}

// A popup shown by activating its body, closed by the back key through `back`.
template <class C, class B>
Node& PopupOf(Node& node, Platform::Ref<PopupHandler> C::*handler, void (B::*back)()) {
    // C and B are separate so that the handler and the back method can be named through different
    // classes, as the panel does with InfoPanelUI::disabler and InfoPanelScreen::OnClosePress. The
    // result is the node passed in, not a copy.
    return node.Popup(back).Bind(handler);
}

Node Card(const CardInfoLayout& l) {
    // ArtBG is 12 larger than the art at the same centre, so with art of 300 it is 312 wide and
    // leaves a rim of 6 on each side. The mana box is moved in from the top left corner by half
    // its size, {35, -35} for a size of 70, which puts it inside the card's corner. The Ulmog box
    // starts inactive and also has zero alpha, so activating it is not enough to make it visible.
    return Box("Card", Anchor::Center, l.cardAt, l.cardSize, l.body).Bind(&P::cardBG).Children(
        Box("ArtBG", Anchor::Center, {0, 30}, l.artSize + glm::vec2(12), l.bar).Bind(&P::cardArtBG),
        Box("Art", Anchor::Center, {0, 30}, l.artSize, l.art).Bind(&P::cardIcon),
        Box("Ulmog", Anchor::Center, {0, 30}, l.artSize + glm::vec2(12), Color{1, 1, 1, 0}).Active(false)
            .Bind(&P::ulmogDecoration),
        Box("RarityBG", Anchor::Bottom, {0, 40}, {60, 60}, l.bar).Bind(&P::cardRarityBG),
        Box("RaritySprite", Anchor::Bottom, {0, 40}, {48, 48}, l.text).Bind(&P::raritySprite),
        Box("Mana", Anchor::TopLeft, {l.manaSize.x / 2, -l.manaSize.y / 2}, l.manaSize, l.mana).Children(
            Label("Cost", {0, 0}, l.manaSize, l.fontSize, l.text).Bind(&P::manaCost)));
}

Node Progress(const CardInfoLayout& l) {
    // The slider only displays progress: it is not interactable, and its range of 0 to 1 means it
    // must be given a fraction, not a count of cards. The arrow is a square as high as the bar.
    return Node("XP").Anchor(Anchor::Center).At(l.xpAt).Size(l.xpSize).Bind(&P::xpArea).Children(
        Node("Background").Stretch().Image(l.bar).Hits(false).Bind(&P::fillBG),
        Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&P::progresSlider).Children(
            Node("Fill").Stretch().Image(l.fill).Hits(false).Part(Toolkit::Role::SliderFill).Bind(&P::sliderFill)),
        Box("Arrow", Anchor::Left, {0, 0}, {l.xpSize.y, l.xpSize.y}, l.text).Bind(&P::levelUpArrow),
        Label("Text", {0, 0}, l.xpSize, l.smallFontSize, l.text).Bind(&P::levelProgressText));
}

Node StatList(const CardInfoLayout& l) {
    // The area's own image is fully transparent, there to be hit rather than seen, so a drag that
    // starts between two rows can still scroll. The content hangs from the viewport's top with its
    // pivot there and takes its height from its rows, so it grows downwards as rows are added.
    // With rows of 96 and a spacing of 10, six rows need 626 and fit the 700 of the area, while
    // seven need 732 and scroll.
    return Node("Stats").Anchor(Anchor::Center).At(l.statsAt).Size(l.statsSize).Image(Color{0, 0, 0, 0})
               .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped).Bind(&P::statScroll).Children(
                             Node("Viewport").Stretch().Part(Toolkit::Role::Viewport).Mask().Children(
                                 Node("Content")
                                     .Anchors({0, 1}, {1, 1})
                                     .Pivot({0.5f, 1})
                                     .Part(Toolkit::Role::Content)
                                     .Column(l.rowSpacing)
                                     .ControlChildSize(true, true)
                                     .ExpandChildren(true, false)
                                     .FitContent(Fit::Unconstrained, Fit::PreferredSize)
                                     .Bind(&P::statGrid)));
}

Node Buttons(const CardInfoLayout& l) {
    // The three buttons are 280 wide and 310 apart, which leaves gaps of 30. Upgrade is built by
    // hand because it holds a coin and a cost instead of a caption, and one node fills both
    // upgradeButton and upgradeButtonBG. Reward shares the x of Upgrade: its lower edge is at 100
    // - 30 = 70, just over the button's upper edge at 60. A change of buttonSize needs useX,
    // craftX and rewardY looked at too.
    return Node("Buttons").Anchor(Anchor::Center).At(l.buttonsAt).Size({l.foregroundSize.x, l.buttonSize.y}).Bind(&P::buttonArea)
               .Children(CardInfoButton("Use", {l.useX, 0}, l.buttonSize, l.use, "Use", l.fontSize, l.text)
                                       .OnClick(&P::OnUsePress).Bind(&P::useButton),
                                   Node("Upgrade").Anchor(Anchor::Center).At({l.upgradeX, 0}).Size(l.buttonSize).Image(l.upgrade)
                                       .Button().OnClick(&P::UpgradeCard).Bind(&P::upgradeButton).Bind(&P::upgradeButtonBG)
                                       .Children(Box("Coin", Anchor::Left, {40, 0}, {50, 50}, l.accent).Bind(&P::upgradeCoin),
                                                           Label("Cost", {30, 0}, {180, 80}, l.fontSize, l.text)
                                                               .Bind(&P::upgradeCostText)),
                                   Node("Reward").Anchor(Anchor::Center).At({l.upgradeX, l.rewardY}).Size({l.buttonSize.x, 60})
                                       .Bind(&P::upgradeRewardContainer)
                                       .Children(Label("Text", {0, 0}, {l.buttonSize.x, 60}, l.smallFontSize, l.accent)
                                                               .Bind(&P::upgradeRewardText)),
                                   CardInfoButton("Craft", {l.craftX, 0}, l.buttonSize, l.craft, "Craft", l.fontSize, l.text)
                                       .OnClick(&P::OnCraftPress).Bind(&P::craftButtonBG));
}

Node WarriorStats(const CardInfoLayout& l) {
    // Built apart from the rest because its rows are added in a loop; it is moved into the tree at
    // the end and must not be used after that.
    Node left("Left");
    left.Anchor(Anchor::Center).Size(l.warriorSize).Image(l.popup).Bind(&P::warriorLeftPivotRect).Children(
        Label("Title", {0, l.warriorSize.y / 2 - 50}, {l.warriorSize.x - 40, 70}, l.fontSize, l.accent).Bind(&P::warriorStatsTitle));
    // The slots are the list's stat row at two thirds of its height, 96 / 1.5 = 64, and a gap of 8
    // puts them 72 apart: -130, -202, -274, -346 and -418. They are fixed in number and start
    // inactive, so the popup can show at most warriorSlots stats.
    for (int i = 0; i < l.warriorSlots; ++i)
        left.Children(InfoStatRowDescription(l).Anchor(Anchor::Top)
                          .At({0, l.warriorRowsTop - static_cast<float>(i) * (l.rowSize.y / 1.5f + l.warriorRowGap)})
                          .Size({l.warriorSize.x - 30, l.rowSize.y / 1.5f}).Active(false).Bind(&P::warriorStatUis));
    // The shade fills the screen with a nearly invisible button, so a press beside the container
    // closes the popup just as the back key does. It comes before the container so that it lies
    // behind it.
    return Node("WarriorStats").Stretch().Active(false).ClosesOnBack(&P::CloseWarriorStatsPopup).Bind(&P::warriorStatsPopup).Children(
        Node("Shade").Stretch().Image(Color{0, 0, 0, 0.01f}).Button().OnClick(&P::CloseWarriorStatsPopup),
        Node("Container").Anchor(Anchor::Center).At({l.warriorX, 0}).Size(l.warriorSize).Bind(&P::warriorStatsContainer).Children(
            std::move(left), Node("Right").Anchor(Anchor::Center).Size({0, 0}).Bind(&P::warriorRightPivotRect)));
}

Node Panel(const CardInfoLayout& l) {
    // This node is the body that the popup handler switches, so it starts inactive while the root
    // above it stays active. Fade is a button too, which makes a press outside the foreground
    // close the panel. WarriorStats is a child of the panel and not of the foreground, so its
    // shade covers the full screen and it disappears together with the panel.
    return Node("Panel").Stretch().Active(false).Bind(&PopupHandler::disabler).Children(
        Node("Fade").Stretch().Image(l.dim).Group(0.75f).Button().OnClick(&P::OnClosePress).Bind(&P::backgroundFade),
        Node("Foreground").Anchor(Anchor::Center).Size(l.foregroundSize).Image(l.body).Bind(&P::foregroundContainer)
            .Children(Box("TitleBanner", Anchor::Center, l.bannerAt, l.bannerSize, l.banner).Bind(&P::titleBanner).Children(
                          Label("Title", {0, 0}, l.bannerSize, l.titleFontSize, l.text).Bind(&P::title)),
                      Label("Level", l.levelAt, l.infoSize, l.fontSize, l.accent).Bind(&P::rankLabel),
                      Label("Rarity", l.rarityAt, l.infoSize, l.smallFontSize, l.text).Bind(&P::cardRarityText),
                      Label("Type", l.typeAt, l.infoSize, l.smallFontSize, l.text).Bind(&P::cardTypeText),
                      Card(l),
                      Label("Description", l.descriptionAt, l.descriptionSize, l.smallFontSize, l.text)
                          .Bind(&P::description),
                      Progress(l), StatList(l),
                      Node("Video").Anchor(Anchor::Center).At(l.videoAt).Size(l.videoSize).Image(l.bar).Button()
                          .OnClick(&P::VideoButtonPress).Active(false).Bind(&P::videoLinkSection)
                          .Children(Node("Preview").Stretch({6, 6, 6, 6}).RawImage("").Hits(false).Bind(&P::videoLinkPreview)),
                      Buttons(l),
                      CardInfoButton("Close", l.closeAt, l.closeSize, l.close, "X", l.fontSize, l.text).OnClick(&P::OnClosePress)),
        WarriorStats(l));
}

// ----- the card level-up screen -----

Node LevelUpRow(int i, const CardInfoLayout& l) {
    // Rows are placed from the top of their container by their centres: with a height of 100 and a
    // spacing of 16, row 0 is at -50, row 1 at -166 and row 3 at -398. Every row binds to the same
    // list, statUis, so the loop's order is the order of the stats. The row and its Revealer are
    // inactive separately, so the row can be shown before its backing.
    const glm::vec2 size = l.levelRowSize;
    return Node("Row" + std::to_string(i)).Anchor(Anchor::Top).At({0, -static_cast<float>(i) * (size.y + l.levelRowSpacing) - size.y / 2})
               .Size(size).Active(false).With<S>().Bind(&L::statUis).Children(
                             Box("Revealer", Anchor::Center, {0, 0}, size, l.row).Active(false).Bind(&S::revealer),
                             Box("Icon", Anchor::Left, {50, 0}, {l.iconSize, l.iconSize}, l.text).Bind(&S::icon),
                             Label("Title", {-130, 0}, {300, size.y}, l.smallFontSize, l.text).Bind(&S::title),
                             Label("Value", {120, 0}, {200, size.y}, l.fontSize, l.text).Bind(&S::value),
                             Label("Upgrade", {320, 0}, {160, size.y}, l.fontSize, l.fill).Bind(&S::upgradeText));
}

Node CardLevelUp(const CardInfoLayout& l) {
    Node rows("Rows");
    // Four rows of 100 with 16 each make a height of 464; the rows are laid out from the top edge
    // of this box.
    rows.Anchor(Anchor::Center).At(l.rowsAt).Size({l.levelRowSize.x, 4 * (l.levelRowSize.y + l.levelRowSpacing)});
    for (int i = 0; i < l.levelRowCount; ++i) rows.Children(LevelUpRow(i, l));
    Node screen("CardLevelUp");
    // The component sits on this outer node, which stays active; only the child Screen, the
    // popup's body, starts inactive. The binding to cardLevelUpUI needs an InfoPanelScreen further
    // up, so this tree has to hang under the panel's root.
    screen.Stretch().With<L>().Bind(&P::cardLevelUpUI);
    PopupOf(screen, &L::disabler, &L::OnBackButtonPress);
    // Screen is itself the close button, and Dark and Window are set to take no hits, so a tap
    // anywhere, even on the card, reaches CloseWindow. A node added to the window that takes hits
    // would swallow that tap. The quantity bar starts full because the show drains it, and Dark
    // starts at zero alpha. Window is bound both as a rect and as a canvas group, so that it can
    // be moved and faded as one.
    return std::move(screen.Children(Node("Screen").Stretch().Image(l.levelUpDim).Button().OnClick(&L::CloseWindow).Active(false)
                                         .Bind(&PopupHandler::disabler).Children(
        Node("Dark").Stretch().Image(l.flashColour).Hits(false).Group(0, false, false).Bind(&L::darkBackground),
        Node("Window").Anchor(Anchor::Center).Size(l.windowSize).Image(l.window).Hits(false).Group(1, false, false)
            .Bind(&L::mainRect).Bind(&L::mainCanvasGroup).Children(
                Label("Name", l.nameAt, l.nameSize, l.titleFontSize, l.text).Bind(&L::cardName).Bind(&L::cardNameRect),
                Box("Card", Anchor::Center, l.levelCardAt, l.levelCardSize, l.body).Bind(&L::cardRect).Children(
                    Box("Border", Anchor::Center, {0, 0}, l.levelCardSize - glm::vec2(10), l.banner).Bind(&L::cardBorder),
                    Box("Face", Anchor::Center, {0, 40}, l.artSize, l.art).Bind(&L::cardFace),
                    Box("Ulmog", Anchor::Center, {0, 40}, l.artSize + glm::vec2(12), Color{1, 1, 1, 0}).Active(false)
                        .Bind(&L::cardUlmog),
                    Box("Rarity", Anchor::Bottom, {0, 50}, {56, 56}, l.text).Bind(&L::raritySprite),
                    Box("Brightness", Anchor::Center, {0, 0}, l.levelCardSize, Color{0, 0, 0, 0}).Bind(&L::cardBrightness)),
                Label("Level", l.levelAtWindow, l.levelSize, l.titleFontSize, l.accent).Bind(&L::cardLevel),
                Node("Bar").Anchor(Anchor::Center).At(l.qtyBarAt).Size(l.qtyBarSize).Image(l.bar).Slider(0, 1, 1)
                    .Interactable(false).Bind(&L::cardQtySlider).Bind(&L::cardSliderRect).Children(
                                  Node("Fill").Stretch().Image(l.fill).Hits(false).Part(Toolkit::Role::SliderFill),
                                  Label("Qty", {0, 0}, l.qtyBarSize, l.fontSize, l.text).Bind(&L::cardQty)),
                std::move(rows)))));
}

}  // namespace

Toolkit::Node InfoStatRowDescription(const CardInfoLayout& l) {
    const glm::vec2 size = l.rowSize;
    // A preferred width of -1 leaves the width to the column, while the preferred height is what
    // the list's content adds up to find its own. The flash is anchored to the full left edge, so
    // its size of {60, 0} means 60 wide and exactly as high as the row. Flash and button start
    // inactive.
    return Node("Row").Rect().Preferred(-1, size.y).With<R>().Children(
        Node("Background").Stretch().Image(l.row).Hits(false).Bind(&R::background),
        Box("Icon", Anchor::Left, {50, 0}, {l.iconSize, l.iconSize}, l.text).Bind(&R::icon),
        Label("Title", {-150, 0}, {360, size.y}, l.smallFontSize, l.text, "", Platform::TextAnchor::MiddleLeft)
            .Bind(&R::title),
        Label("Value", {160, 0}, {220, size.y}, l.fontSize, l.text).Bind(&R::value),
        Label("Upgrade", {330, 0}, {140, size.y}, l.fontSize, l.fill).Bind(&R::upgradeText),
        Node("Flash").Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size(l.flashSize).Image(l.flash).Hits(false).Active(false)
            .Bind(&R::upgradeFlash),
        Node("WarriorStats").Anchor(Anchor::Right).At(l.statsButtonAt).Size(l.statsButtonSize).Image(l.accent).Button()
            .OnClick(&R::OnWarriorStatsButtonClick).Active(false).Bind(&R::warriorStatsButton));
}

Toolkit::Node InfoPanelDescription(const CardInfoLayout& l) {
    // Captured by value below, so the configure step does not depend on this local.
    const Platform::Prefab row = Toolkit::PrefabOf(InfoStatRowDescription(l));
    Node root("");
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder).Scaler(l.reference, 1).With<P>()
        .Configure<P>([row](P& panel) {
            // Values that are not nodes of the tree cannot be bound, so they are set on the
            // component here.
            panel.infoStatUiPrefab = row;
            panel.rarityHighlights = {{0.45f, 0.45f, 0.5f, 1}, {0.3f, 0.55f, 0.35f, 1}, {0.3f, 0.4f, 0.75f, 1},
                                      {0.55f, 0.3f, 0.7f, 1}, {0.8f, 0.5f, 0.15f, 1}};
            // Placeholder icons: the row template's plain square for every key the rules name.
            for (const char* key : {"health", "damage", "attackSpeed", "speed", "count", "buildingDamage", "radius"})
                panel.statConfigs.push_back({key, ""});
        });
    PopupOf(root, &InfoPanelUI::disabler, &P::OnClosePress);
    // The two are siblings, so switching off the panel's body leaves the level-up screen running.
    // The level-up screen comes second to lie over the panel.
    return std::move(root.Children(Panel(l), CardLevelUp(l)));
}

ScreenTemplate InfoPanelScreenTemplate(const CardInfoLayout& layout) { return {Toolkit::PrefabOf(InfoPanelDescription(layout))}; }

}  // namespace Quarrystone::Drovn::Game
