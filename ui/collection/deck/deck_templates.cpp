/*
 * Describes the deck page as a tree of nodes and turns it into a prefab. The layout gives places,
 * sizes and colours, Bind names the member that receives a node, and OnClick names the method a
 * press runs. DeckBuildingScreen starts the build, DeckBuildingDescription puts the page together,
 * and TabPage builds the same column once for spells and once for troops. One tile description
 * serves both as the tabs' card prefab and as the card inside the selection popup. The order of
 * children matters: it sets the order in the columns, what lies over what, and the indices by
 * which the deck buttons' pips are found.
 */
#include "ui/collection/deck/deck_templates.h"

#include <string>
#include <utility>

#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_card_tab.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using T = DeckBuildingCardUI;
using P = DeckBuildingPage;
using Fit = Platform::ContentSizeFitter::FitMode;

using Toolkit::Label;
using Toolkit::Box;

// A button with its caption.
Node Button(std::string name, glm::vec2 at, glm::vec2 size, Color color, std::string_view caption, float fontSize, Color text) {
    // The position is an offset from the parent's centre. The caption stretches over the button,
    // so it follows the size given. The button's own node is what comes back, so an OnClick,
    // Active or Bind chained by the caller acts on the whole button and not on its caption.
    return Node(std::move(name)).Anchor(Anchor::Center).At(at).Size(size).Image(color).Button().Children(
        Label("Label", caption, fontSize, text).Stretch());
}

// The page's members come in as pointers, so the dust and the universal popup share one tree and
// differ in what they bind, what closes them and their body text.
Node InfoPopup(std::string name, Platform::Ref<PopupHandler> P::*handler, Platform::Ref<Platform::Text> P::*unlock,
               void (P::*close)(), std::string_view body, const DeckPageLayout& l) {
    // The same close method goes to the popup itself and to its Close button, so both ways out run
    // the same page code. The dimming panel, with the dialogue inside it, is bound to the
    // handler's disabler, so switching that object off hides both together. The unlock text starts
    // empty and is filled through the bound page member.
    return Node(std::move(name)).Stretch().Popup(close).Bind(handler).Children(
        Node("Panel").Stretch().Image(l.dim).Bind(&PopupHandler::disabler).Children(
            Node("Dialogue").Anchor(Anchor::Center).Size(l.dialogueSize).Image(l.panel).Children(
                Label("Text", body, l.fontSize, l.text).Anchor(Anchor::Center).At(l.dialogueTextAt).Size(l.dialogueTextSize),
                Label("UnlockText", "", l.smallFontSize, l.accent).Anchor(Anchor::Center).At(l.dialogueUnlockAt).Size(l.dialogueUnlockSize)
                    .Bind(unlock),
                Button("Close", l.dialogueCloseAt, l.dialogueCloseSize, l.close, "Close", l.fontSize, l.text).OnClick(close))));
}

template <class Tab>
Node Grid(std::string name, Platform::Ref<Platform::RectTransform> Tab::*member, const DeckPageLayout& l, float bottom) {
    // Left, right and top use the common list padding, and the bottom is given by the caller
    // because the library needs a different one. The bound rect is the parent under which a tab's
    // tiles belong.
    return Node(std::move(name))
               .Rect()
               .Grid(l.cell, l.spacing, l.columns, {l.listPadding, l.listPadding, l.listPadding, bottom})
               .ChildAlign(Platform::TextAnchor::UpperCenter)
               .Bind(member);
}

template <class Tab>
Node Heading(std::string name, std::string_view text, Platform::Ref<Platform::GameObject> Tab::*member, const DeckPageLayout& l) {
    // A heading starts hidden, so a tab without such cards shows no title over an empty grid until
    // code turns it on through the bound member. Only the height is fixed here; the width comes
    // from the column.
    return Label(std::move(name), text, l.fontSize, l.text).Preferred(-1, l.headingHeight).Active(false).Bind(member);
}

template <class Tab>
Node SelectionPopup(const DeckPageLayout& l) {
    // Two buttons 16 apart, centred in the popup.
    const float y0 = (l.popupButtonSize.y + 16) / 2;
    // The popup is a child of the library grid, so IgnoreLayout is needed: without it the popup
    // would take a cell and push the cards along. With buttons 80 high, y0 is 48 and the lower
    // button sits at 48 - 80 - 16 = -48, which leaves 16 between their edges. Upgrade and Info
    // share the upper place and the same handler; Info starts shown, Upgrade and its glow hidden,
    // so showing one calls for hiding the other.
    return Node("SelectionPopup")
        .Anchors({0, 1}, {0, 1})
        .Pivot(l.popupPivot)
        .Size(l.popupSize)
        .Image(l.popup)
        .Group(1)
        .IgnoreLayout()
        .Active(false)
        .Bind(&Tab::cardSelectionUI)
        .Children(Box("UpgradeGlow", Anchor::Center, {0, y0}, l.popupButtonSize + glm::vec2(16), l.upgradeGlow)
                      .Active(false)
                      .Bind(&Tab::cardSelectionUIUpgradeGlow),
                  Button("Upgrade", {0, y0}, l.popupButtonSize, l.upgrade, "Upgrade", l.smallFontSize, l.text)
                      .OnClick(&P::OnSelectionInfo)
                      .Active(false)
                      .Bind(&Tab::cardSelectionUIUpgrade),
                  Button("Info", {0, y0}, l.popupButtonSize, l.info, "Info", l.smallFontSize, l.text)
                      .OnClick(&P::OnSelectionInfo)
                      .Bind(&Tab::cardSelectionUIInfo),
                  Button("Use", {0, y0 - l.popupButtonSize.y - 16}, l.popupButtonSize, l.use, "Use", l.smallFontSize, l.text)
                      .OnClick(&P::OnSelectionUse)
                      .Bind(&Tab::cardSelectionUIUse),
                  // The chosen card as the popup shows it (taking no presses).
                  CardTileDescription(l, false).Active(false).Bind(&Tab::infoCard));
}

// A universal card counter: the count of the rarity's universal cards; a press opens the
// universal card information.
template <class Tab>
Node Counter(size_t rarity, const DeckPageLayout& l) {
    // One colour for each rarity, indexed directly, so rarity must stay below 5. A further rarity
    // needs an entry here as well as a higher bound in TabPage's loop.
    static constexpr Color colours[5] = {{0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.8f, 0.4f, 1}, {0.35f, 0.55f, 0.95f, 1},
                                         {0.75f, 0.4f, 0.9f, 1}, {0.95f, 0.6f, 0.15f, 1}};
    // The counter carries the tile component, but of the tile's parts this node binds just
    // levelProgressText, the text that shows the count. Code that handles a counter as a full card
    // tile would meet references that were not set here. Counters past universalCountersShown are
    // still built and bound, only inactive: with 3 shown, rarities 0 to 2 are visible while slots
    // 3 and 4 stay filled.
    return std::move(Node("Universal" + std::to_string(rarity))
                         .Rect()
                         .Preferred(l.counterSize.x, l.counterSize.y)
                         .Image(colours[rarity])
                         .Button()
                         .Group(1)
                         .With<T>()
                         .OnClick(&P::OpenUniversalInfoUI)   // whether or not the rules hold the universal cards
                         .Active(rarity < l.universalCountersShown)
                         .Bind(&Tab::universalCardUIs, rarity)
                         .Children(Label("Count", "0", l.fontSize, l.text).Stretch().Bind(&T::levelProgressText)));
}

template <class Tab>
Node TabPage(std::string name, SharedDataDefinitions::CardType type, Platform::Ref<Platform::RectTransform> P::*page,
             const DeckPageLayout& l) {
    // The tile prefab is made once for the tab, and the configure step below keeps its own copy of
    // it.
    const Platform::Prefab tile = Toolkit::PrefabOf(CardTileDescription(l));
    // Copied out of the layout so that the configure lambda holds a plain number and not a
    // reference to l, which may be gone by the time the lambda runs.
    const float selectionY = l.selectionPositionY;
    Node counters("Universal");
    counters.Rect().Row(16).ChildAlign(Platform::TextAnchor::MiddleCenter).ControlChildSize(true, true).ExpandChildren(false, false)
        .Preferred(-1, l.counterSize.y);
    // Slot r of universalCardUIs gets the counter of rarity r, so the loop order is also the order
    // of the row from left to right.
    for (size_t r = 0; r < 5; ++r) counters.Children(Counter<Tab>(r, l));
    // The centre of a cell lying against the left and top padding. The y is negative because the
    // node hangs from the top-left corner and up is positive: with a padding of 20 and cells of
    // 200 by 300 it is (120, -170).
    const glm::vec2 flyAt{l.listPadding + l.cell.x / 2, -(l.listPadding + l.cell.y / 2)};
    // The children run down the column in this order: title, deck, count, counters, library, then
    // the two groups of cards the player can't use yet. Fitting the height to the content lets the
    // page grow with its grids, and the scroll content above it grows in turn. FlyParent sits in
    // the library grid without taking a cell, for the same reason as the popup. The library's
    // bottom padding is the spell tab's ClosedPadding for both tabs.
    return std::move(
        Node(std::move(name))
            .Anchors({0, 1}, {1, 1})
            .Pivot({0.5f, 1})
            .Column(0, {0, 0, 20, 40})
            .ControlChildSize(true, true)
            .ExpandChildren(true, false)
            .FitContent(Fit::Unconstrained, Fit::PreferredSize)
            .With<Tab>()
            .template Configure<Tab>([tile, type, selectionY](Tab& tab) {
                // These values are set on the tab component itself, as they are data and not nodes
                // of the tree that Bind could supply.
                tab.cardPrefab = tile;
                tab.tabCardType = type;
                tab.selectionPositionY = selectionY;
            })
            .Bind(page)
            .Children(Label("DeckTitle", type == SharedDataDefinitions::CardType::Spell ? "Spells" : "Troops", l.fontSize, l.text)
                          .Preferred(-1, l.headingHeight),
                      Grid<Tab>("Deck", &Tab::deckContainer, l, l.listPadding),
                      Label("Count", "0 / 0", l.fontSize, l.text).Preferred(-1, l.headingHeight).Bind(&Tab::cardCountText),
                      std::move(counters),
                      Grid<Tab>("Library", &Tab::LibraryContainer, l, DeckCardTab<DeckBuildingSpellTabUI>::ClosedPadding)
                          .Children(SelectionPopup<Tab>(l),
                                              Node("FlyParent").Anchors({0, 1}, {0, 1}).At(flyAt).Size(l.point).IgnoreLayout()
                                                  .Bind(&Tab::cardTweenVisualParent)),
                      Heading<Tab>("NotFoundLabel", "Not Found Yet", &Tab::notFoundLabel, l),
                      Grid<Tab>("NotFound", &Tab::notFoundContainer, l, l.listPadding),
                      Heading<Tab>("ComingSoonLabel", "Coming Soon", &Tab::comingSoonLabel, l),
                      Grid<Tab>("ComingSoon", &Tab::comingSoonContainer, l, l.listPadding)));
}

Node DeckButtons(const DeckPageLayout& l) {
    // The highlight is added before the buttons so that it lies behind them, and it starts at the
    // first deck's place.
    Node decks("Decks");
    decks.Stretch().Children(Box("Highlight", Anchor::Center, {l.deckButtonX0, l.deckButtonsY}, l.highlightSize, l.highlight)
                                 .Bind(&P::deckSelectionHighlight));
    // The caption counts from 1 but SelectDeck gets i, counting from 0: the button marked 2
    // selects deck 1. The three buttons are bound to the same member in this order, so an index
    // into it matches the deck index.
    for (int32_t i = 0; i < 3; ++i) {
        // With a first x of -200 and a step of 150, the buttons stand at -200, -50 and 100.
        const float x = l.deckButtonX0 + l.deckButtonStep * static_cast<float>(i);
        // Children 1 and 2 (the pips) punch when the deck is chosen.
        decks.Children(Node("Deck" + std::to_string(i + 1))
                           .Anchor(Anchor::Center)
                           .At({x, l.deckButtonsY})
                           .Size(l.deckButtonSize)
                           .Image(l.button)
                           .Button()
                           .OnClick(&P::SelectDeck, i)
                           .Bind(&P::deckSelectionButton)
                           .Children(Label("Label", std::to_string(i + 1), l.fontSize, l.text).Stretch(),
                                               Box("Pip1", Anchor::Bottom, {-14, 12}, l.pipSize, l.text),
                                               Box("Pip2", Anchor::Bottom, {14, 12}, l.pipSize, l.text)));
    }
    // Added after the buttons so that the flash plays over them. It has the highlight's place and
    // size, and it takes no hits, since otherwise it would swallow the presses of the button
    // beneath.
    decks.Children(Node("FlashContainer").Anchor(Anchor::Center).At({l.deckButtonX0, l.deckButtonsY}).Size(l.highlightSize)
                       .Bind(&P::deskSelectionFlashContainer)
                       .Children(Node("Flash").Stretch().Image(l.flash).Hits(false).Bind(&P::deckSelectionFlash)));
    return decks;
}

Node Top(const DeckPageLayout& l) {
    // The bar spans the parent's width, so a width of 0 means nothing added to it, and with the
    // pivot on the top edge its y is simply the header's height downwards. Crafting starts hidden
    // and is shown through craftingButton. The sort caption is empty until the page writes the
    // current order into it. The Universal button opens the same information as the counters in
    // the tabs.
    return Node("Top").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -l.headerHeight}).Size({0, l.topHeight}).Image(l.panel).Children(
        DeckButtons(l),
        Label("AverageMana", "0.0", l.fontSize, l.accent).Anchor(Anchor::Center).At(l.averageAt).Size(l.averageSize)
            .Bind(&P::averageMana),
        Node("Sort").Anchor(Anchor::Center).At(l.sortAt).Size(l.sortSize).Image(l.button).Button().OnClick(&P::ToggleSort)
            .Children(Label("Label", "", l.smallFontSize, l.text).Stretch().Bind(&P::sortButtonText)),
        Label("Dust", "0", l.fontSize, l.text).Anchor(Anchor::Center).At(l.dustAt).Size(l.dustSize).Bind(&P::dustAmt),
        Button("DustInfo", l.dustInfoAt, {80, 80}, l.info, "?", l.fontSize, l.text).OnClick(&P::OpenDustInfoUI),
        Button("Crafting", l.craftingAt, l.smallButtonSize, l.accent, "Craft", l.smallFontSize, l.text)
            .Active(false)
            .OnClick(&P::OnCraftingPress)
            .Bind(&P::craftingButton),
        Button("UniversalInfo", l.universalInfoAt, l.smallButtonSize, l.info, "Universal", l.smallFontSize, l.text)
            .OnClick(&P::OpenUniversalInfoUI),
        Button("Trainer", l.trainerAt, l.smallButtonSize, l.use, "Trainer", l.smallFontSize, l.text)
            .OnClick(&P::FightTrainer));
}

Node TabButton(std::string name, float x, Color color, std::string_view caption, void (P::*open)(),
               Platform::Ref<Platform::RectTransform> P::*button, Platform::Ref<Platform::RectTransform> P::*punch,
               Platform::Ref<Platform::Image> P::*glow, const DeckPageLayout& l) {
    // The glow and the caption sit under Punch, apart from the node that takes the press. Scaling
    // or moving Punch therefore carries both along while the coloured background and the press
    // area stay in place. The glow starts fully transparent and takes no hits, so it can be faded
    // in without blocking the tab.
    return Node(std::move(name)).Anchor(Anchor::Center).At({x, 0}).Size(l.tabSize).Image(color).Button().OnClick(open)
               .Bind(button)
               .Children(Node("Punch").Stretch().Bind(punch).Children(
                             Node("Glow").Stretch().Image(Color{1, 1, 1, 0}).Hits(false).Bind(glow),
                             Label("Label", caption, l.fontSize, l.text).Stretch()));
}

Node Tabs(const DeckPageLayout& l) {
    // The strip starts where the top bar ends, at header plus top height. Each shadow comes just
    // before its tab so that it lies behind it, at the same x and shadowDrop lower. Spells are
    // left of the centre at -tabX and troops right at +tabX; swapping a sign for the button alone
    // would part it from its shadow.
    return Node("Tabs").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).At({0, -l.headerHeight - l.topHeight}).Size({0, l.tabsHeight}).Children(
        Box("SpellShadow", Anchor::Center, {-l.tabX, -l.shadowDrop}, l.tabSize, l.shadow).Bind(&P::cardShadow),
        TabButton("SpellTab", -l.tabX, l.spellTab, "Spells", &P::OpenSpellTab, &P::cardTabButton, &P::spellsRect, &P::spellsGlow, l),
        Box("UnitShadow", Anchor::Center, {l.tabX, -l.shadowDrop}, l.tabSize, l.shadow).Bind(&P::unitShadow),
        TabButton("UnitTab", l.tabX, l.unitTab, "Troops", &P::OpenUnitTab, &P::unitTabButton, &P::warriorsRect, &P::warriorsGlow, l));
}

}  // namespace

Toolkit::Node CardTileDescription(const DeckPageLayout& l, bool withButton) {
    // The art is narrower than the tile by the glow inset on both sides: a cell 200 wide with an
    // inset of 10 gives art 180 wide.
    const glm::vec2 inner{l.cell.x - 2 * l.glowInset, l.artHeight};
    Node tile("Card");
    // The root image is fully transparent: it draws nothing but gives the button a surface to be
    // pressed on, over the whole cell. The preferred size repeats the cell so that the tile also
    // keeps it in a layout that asks for one.
    tile.Size(l.cell).Image(Color{0, 0, 0, 0}).Group(1).Preferred(l.cell.x, l.cell.y).With<T>();
    // Without a button the root stops taking hits and T::button stays unbound, so code that uses
    // the button has to allow for null.
    if (withButton) tile.Button().OnClick(&T::OnClicked).Bind(&T::button);
    else tile.Hits(false);
    // Later children lie over earlier ones, so the card back covers the art, texts and progress,
    // and the coming-soon block lies over the card back. Level shares its place with LevelBar, and
    // UnlockTier with Progress, so changing levelAt or progressAt moves both of a pair. The slider
    // runs from 0 to 1, so its value is a fraction: 5 of 10 cards is 0.5. The flash starts from
    // the constant the sweep uses, which keeps the resting place and the animation in step.
    // Selection, name, upgrade glow, card back and coming-soon block start hidden.
    tile.Children(Node("Content").Stretch().Bind(&T::contentRoot).Children(
        Node("Selection").Stretch({-l.glowInset, -l.glowInset, -l.glowInset, -l.glowInset}).Image(l.glow).Hits(false)
            .Active(false).Bind(&T::selection),
        Node("Shadow").Stretch({6, -6, -6, 6}).Image(l.tileShadow).Hits(false).Bind(&T::cardShadow),
        Node("Border").Stretch().Image(l.tileBorder).Hits(false).Bind(&T::border).Children(
            Node("Inner").Stretch({6, 6, 6, 6}).Image(l.tileInner).Hits(false).Bind(&T::innerBorder),
            Box("Art", Anchor::Top, {0, -l.glowInset}, inner, Color{1, 1, 1, 1}).Bind(&T::icon),
            Node("UlmogBorder").Stretch().Image(Color{1, 1, 1, 0}).Hits(false).Active(false).Bind(&T::ulmogBorder)),
        Box("ManaCost", Anchor::TopLeft, {l.manaSize / 2 - 6, -l.manaSize / 2 + 6}, {l.manaSize, l.manaSize}, l.mana)
            .Bind(&T::manaCostBlock)
            .Children(Label("Cost", "", l.fontSize, l.text).Stretch().Bind(&T::costText)),
        Box("Rarity", Anchor::TopRight, {-l.raritySize / 2 - 6, -l.raritySize / 2 - 6}, {l.raritySize, l.raritySize}, l.text)
            .Bind(&T::raritySprite),
        // Hidden except where a location shows it (the card of the day): elsewhere the level line
        // carries the name of a card not found yet, and an owned card reads its level there.
        Label("Name", "", l.tileFontSize, l.text).Anchor(Anchor::Bottom).At(l.nameAt).Size({l.cell.x - 12, 36})
            .Active(false)
            .Bind(&T::displayNameText),
        Box("LevelBar", Anchor::Bottom, l.levelAt, {l.cell.x - 24, 30}, l.bar).Bind(&T::levelBar),
        Label("Level", "", l.tileFontSize, l.text).Anchor(Anchor::Bottom).At(l.levelAt).Size({l.cell.x - 24, 30})
            .Bind(&T::levelText),
        Node("Progress").Anchor(Anchor::Bottom).At(l.progressAt).Size({l.cell.x - 24, 30}).Bind(&T::progressionDisplay).Children(
            Node("Background").Stretch().Image(l.bar).Hits(false).Bind(&T::fillBG),
            Node("Bar").Stretch().Slider(0, 1, 0).Interactable(false).Bind(&T::progresSlider).Children(
                Node("Fill").Stretch().Image(l.fill).Hits(false).Part(Toolkit::Role::SliderFill).Bind(&T::sliderFill)),
            Box("Arrow", Anchor::Left, {0, 0}, {30, 30}, l.text).Bind(&T::levelUpArrow),
            Label("Text", "", l.tileFontSize, l.text).Stretch().Bind(&T::levelProgressText)),
        Node("UpgradeGlow").Stretch().Image(l.upgradeGlow).Hits(false).Active(false).Bind(&T::cardUpgradeGlow).Children(
            Box("Flash", Anchor::Left, T::FlashStart, {40, l.cell.y}, l.sweep).Bind(&T::upgradeCardFlash)),
        Label("UnlockTier", "", l.tileFontSize, l.accent).Anchor(Anchor::Bottom).At(l.progressAt).Size({l.cell.x - 12, 30})
            .Bind(&T::tierUnlockText),
        Node("CardBack").Stretch().Image(l.cardBack).Hits(false).Active(false).Bind(&T::cardBack),
        Box("ComingSoon", Anchor::Bottom, {0, 50}, {l.cell.x - 12, 90}, l.comingSoon).Active(false)
            .Bind(&T::comingSoonContainer)
            .Children(Label("ReleasedText", "", l.tileFontSize, l.text).Anchor(Anchor::Top).At(l.releasedAt)
                                    .Size({l.cell.x - 20, 36}).Bind(&T::comingSoonText),
                                Label("ReleasedCountdown", "", l.tileFontSize, l.accent).Anchor(Anchor::Bottom)
                                    .At(l.releasedCountdownAt).Size({l.cell.x - 20, 36}).Bind(&T::comingSoonCountdownText))));
    return tile;
}

Toolkit::Node DeckBuildingDescription(const DeckPageLayout& l) {
    // The scroll area begins below the three fixed strips. With heights of 100, 300 and 120, the
    // top bar starts 100 down, the tabs 400 down and the list 520 down, so a new strip has to be
    // added to this sum too.
    const float top = l.headerHeight + l.topHeight + l.tabsHeight;
    // The list comes before the top bar and tabs, and the two popups come last so that they cover
    // everything else when open. Scrolling is vertical and clamped, and the content's height
    // follows the active tab page. The unit page starts inactive, so the spells are what a new
    // page shows. Each tab page is bound twice, as a rect for the page and as a tab component for
    // DeckBuildingUI, so replacing one means keeping both bindings.
    return std::move(
        // The page's own size (not stretched): the menu moves it into its page while the page is
        // not laid out yet, and a page that takes its size from there keeps its parts in place.
        Node("")
            .Anchor(Anchor::Center)
            .Size(l.reference)
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler(l.reference, 1)
            .With<P>()
            .Children(Node("Background").Stretch().Image(l.background).Hits(false),
                      Node("Scroll")
                          .Stretch({0, 0, top, l.footerHeight})
                          .Image(Color{0, 0, 0, 0})
                          .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
                          .Bind(&P::scrollRect)
                          .Children(Node("Viewport").Stretch().Pivot({0.5f, 0}).Part(Toolkit::Role::Viewport).Mask().Children(
                              Node("Content")
                                  .Anchors({0, 1}, {1, 1})
                                  .Pivot({0.5f, 1})
                                  .Part(Toolkit::Role::Content)
                                  .Column()
                                  .ControlChildSize(true, true)
                                  .ExpandChildren(true, false)
                                  .FitContent(Fit::Unconstrained, Fit::PreferredSize)
                                  .Bind(&P::verticalScroll)
                                  .Children(TabPage<DeckBuildingSpellTab>("SpellPage", SharedDataDefinitions::CardType::Spell,
                                                                                    &P::spellPage, l)
                                                .Bind(&DeckBuildingUI::spellTabUI),
                                            TabPage<DeckBuildingWarriorTab>("UnitPage", SharedDataDefinitions::CardType::Troop,
                                                                                      &P::unitPage, l)
                                                .Active(false)
                                                .Bind(&DeckBuildingUI::warriorTabUI)))),
                      Top(l), Tabs(l),
                      InfoPopup("DustInfoPopup", &P::dustInfoDisabler, &P::unlockText, &P::CloseDustInfoUI,
                                "Dust crafts the cards you lack.", l),
                      InfoPopup("UniversalInfoPopup", &P::universalInfoDisabler, &P::unlockText2, &P::CloseUniversalInfoUI,
                                "Universal cards level up any card of their rarity.", l)));
}

// The layout is read while the prefab is built, so changing it afterwards has no effect on a
// template already made; a different layout needs another call.
ScreenTemplate DeckBuildingScreen(const DeckPageLayout& layout) { return {Toolkit::PrefabOf(DeckBuildingDescription(layout))}; }

}  // namespace Quarrystone::Drovn::Game
