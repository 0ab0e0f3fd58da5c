/*
 * Builds the node tree for a scrolling list of tiers and packs it as a screen template. The work
 * runs from the inside out: chest and card pieces go into the entry description, the entry is
 * turned into a prefab, and the list description stores that prefab on its screen component for
 * entries to be made from later. Nothing here fills in game data; nodes are tied to component
 * members through Bind and to handlers through OnClick, Popup and On. Parts that depend on a
 * tier's state therefore start inactive or blank, and the bound components have to switch them on
 * or fill them.
 */
#include "ui/collection/tiers/tier_template.h"

#include <string>
#include <utility>

#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/collection/tiers/tier_ui.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::Label;
namespace Anchor = Toolkit::Anchor;
using Toolkit::Role;
using Platform::Color;
using E = TierEntryUI;
using L = TierScreen;
using Fit = Platform::ContentSizeFitter::FitMode;


// A chest's placeholder picture in a pressable holder.
Node TierChest(std::string name, float x, void (E::*press)(), Platform::Ref<ChestUI> E::*member, const TierListLayout& l) {
    // The holder takes the press and the art inside it carries the ChestUI, so the button area
    // (180 square by default) can be larger than the picture (160). Passing the handler and the
    // target as member pointers lets both chests of an entry share this code.
    return Node(std::move(name)).Anchor(Anchor::Left).At({x, 0}).Size(l.chestSize).Image(l.chestSlot).Button().OnClick(press)
               .Children(Node("Chest").Template(PlaceholderChestTemplate("Chest", l.chestArtSize)).Anchor(Anchor::Center)
                                       .Size(l.chestArtSize).Bind(member));
}

Node Prestige(const TierListLayout& l) {
    Node prestige("Prestige");
    // The strip is anchored across the entry's bottom edge, so its size in x is relative to the
    // entry's width: an inset of 20 gives -40, which leaves 20 free on each side. It follows the
    // bottom edge if the entry's height changes, and it stays hidden until
    // prestigeChestRewardBackground is activated.
    prestige.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).At({0, l.prestigeInset}).Size({-2 * l.prestigeInset, l.prestigeHeight})
        .Image(l.prestige).Hits(false).Active(false).Bind(&E::prestigeChestRewardBackground)
        .Children(Node("SeasonRewardBG").Stretch().Image(l.reward).Material(std::string(Platform::UiMaterials::Grayscale))
                      .Hits(false).Bind(&E::seasonRewardBG),
                  TierChest("PrestigeChest", l.prestigeChestX, &E::OnChestPress, &E::prestigeChestReward, l),
                  Node("Fanfare").Anchor(Anchor::Left).At({l.prestigeChestX, 0}).Size(l.chestSize).Image(Color{1, 0.9f, 0.4f, 0.35f})
                      .Hits(false).Active(false).Bind(&E::prestigeChestFanfare),
                  TierChest("BattleChest", l.battleChestX, &E::OnBattleChestPress, &E::prestigeBattleReward, l),
                  Node("BattleChestInfo").Anchor(Anchor::Left).At(l.infoAt).Size(l.infoSize).Image(l.info).Button()
                      .OnClick(&E::OnBattleChestInfoPress)
                      .Children(Label("Label", Anchor::Center, {0, 0}, l.infoSize, l.smallFontSize, l.text, "?")));
    // With the default layout the cards sit at x 520, 640 and 760, and a width of 100 on a step of
    // 120 leaves gaps of 20. All three passes bind to the same three members, so a card, its
    // quantity and its chance belong together only by their order; keep the three binds inside one
    // pass.
    for (int i = 0; i < 3; ++i)
        prestige.Children(Node("Bonus" + std::to_string(i)).Anchor(Anchor::Left).At({l.bonusX0 + l.bonusStep * static_cast<float>(i), 0})
                              .Size(l.bonusSize).Image(l.bonus).Hits(false).Active(false).Bind(&E::bonusCards)
                              .Children(Label("Quantity", Anchor::Bottom, l.bonusQuantityAt, {l.bonusSize.x, l.bonusLineHeight},
                                              l.smallFontSize, l.text)
                                            .Bind(&E::bonusCardQuantity),
                                        Label("Chance", Anchor::Top, l.bonusChanceAt, {l.bonusSize.x, l.bonusLineHeight},
                                              l.smallFontSize, l.accent)
                                            .Bind(&E::bonusCardChance)));
    // The slider is a gauge, not a control: it is not interactable, and its value comes from code
    // through dropRateSlider. The Fill child has to carry the SliderFill role, as that is what
    // marks it as the part the slider resizes.
    prestige.Children(Node("DropRate").Anchor(Anchor::Right).At(l.dropRateAt).Size(l.dropRateSize).Image(l.track).Slider(0, 9, 0, true)
                          .Interactable(false).Bind(&E::dropRateSlider)
                          .Children(Node("Fill").Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Image(l.fill).Hits(false)
                                                  .Part(Role::SliderFill)));
    return prestige;
}

}  // namespace

// Cards are placed from the entry's top and the prestige strip from its bottom, so the entry's
// height decides whether they overlap. By default the card area ends 330 + 520 = 850 below the top
// and the strip takes the lowest 300, so showing both in full needs 1150. The area holds two rows
// of five: 5 * 180 + 4 * 12 = 948 of 980 wide, and 2 * 250 + 12 = 512 of 520 high. TierLabel and
// PrestigeBanner share one place, so only one should be active at a time.
Toolkit::Node TierEntryDescription(const TierListLayout& l) {
    DeckPageLayout tile;
    // The tile is laid out for the same cell size that the Cards grid below gives its children; if
    // the two differed, the tile's contents would not match its frame.
    tile.cell = l.cell;
    tile.artHeight = 130;
    tile.manaSize = 44;
    tile.tileFontSize = 20;
    const Platform::Prefab card = Toolkit::PrefabOf(CardTileDescription(tile, false));
    return Node("TierEntry").Rect().Preferred(-1, E::PlainHeight).With<E>()
               .Configure<E>([card](E& entry) {
                             // Spell and warrior cards use one and the same tile prefab here. The
                             // lambda holds its own copy, so it does not depend on this function's
                             // locals.
                             entry.spellCardTemplate = card;
                             entry.warriorCardTemplate = card;
               })
               .Children(Node("Background").Stretch().Image(l.panel).Hits(false).Bind(&E::imagesToGreyscale),
                                   Node("Battlefield").Anchor(Anchor::Top).At(l.battlefieldAt).Size(l.battlefieldSize)
                                       .Bind(&E::battlefieldContainer)
                                       .Children(Node("Banner").Stretch().Image(l.banner).Hits(false).Mask()
                                                               .Bind(&E::battlefieldImage).Bind(&E::imagesToGreyscale)
                                                               .Children(Node("Shine").Anchor(Anchor::Center).Size(l.shineSize)
                                                                                       .Image(l.shine).Hits(false).Active(false)
                                                                                       .Bind(&E::iconShine)),
                                                           Label("Name", Anchor::Bottom, {0, 30}, {l.battlefieldSize.x, 50},
                                                                               l.smallFontSize, l.text)
                                                               .Bind(&E::battlefieldName)),
                                   Label("TierLabel", Anchor::TopLeft, l.labelAt, l.labelSize,
                                         l.fontSize, l.text).Bind(&E::tierLabel),
                                   Node("PrestigeBanner").Anchor(Anchor::TopLeft).At(l.labelAt).Size(l.labelSize).Active(false)
                                       .Bind(&E::prestigeBannerParent)
                                       .Children(Label("Label", Anchor::Center, {0, 0}, l.labelSize, l.fontSize, l.accent)
                                                               .Bind(&E::prestigeBannerLabel)),
                                   Node("VictoryPoints").Anchor(Anchor::TopRight).At(l.pointsAt).Size(l.labelSize).Group(1, false, false)
                                       .Bind(&E::victoryPointsAlpha)
                                       .Children(Label("Label", Anchor::Center, {0, 0}, l.labelSize, l.fontSize, l.accent)
                                                               .Bind(&E::requiredVictoryPoints)),
                                   Label("SeasonMarker", Anchor::TopRight, l.markerAt, l.labelSize, l.smallFontSize, l.text)
                                       .Active(false).Bind(&E::seasonMarkerBar),
                                   Node("Cards").Anchor(Anchor::Top).At(l.cardsAt).Pivot({0.5f, 1}).Size(l.cardsSize)
                                       .Grid(l.cell, l.cellSpacing, l.columns).ChildAlign(Platform::TextAnchor::UpperCenter)
                                       .Bind(&E::cardUIContainer),
                                   Prestige(l));
}

Toolkit::Node TierListDescription(const TierListLayout& l) {
    // The entry is made into a prefab once, from the same layout as the list, so both agree on
    // sizes.
    const Platform::Prefab entry = Toolkit::PrefabOf(TierEntryDescription(l));
    Node stripes("Stripes");
    // The column hangs from the top edge with no height of its own and grows downwards to fit its
    // stripes: 16 of 300 make 4800 by default. Without the fitter the scroll content would stay at
    // height 0.
    stripes.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}).Column().ControlChildSize(true, true).ExpandChildren(true, false)
        .FitContent(Fit::Unconstrained, Fit::PreferredSize);
    // Even stripes take the background colour and odd ones the stripe colour, so the pattern
    // repeats every two stripes, or 600 units.
    for (int i = 0; i < l.stripes; ++i)
        stripes.Children(Node("Stripe" + std::to_string(i)).Rect().Preferred(-1, l.stripeHeight).Image(i % 2 ? l.stripe : l.background)
                             .Hits(false));
    Node info("PrestigeInfo");
    // The outer node stays active and only its Panel starts switched off, so the popup component
    // is there to open it. The Popup call and the Close button are given the same method, which
    // keeps one way of closing.
    info.Stretch().Popup(&L::HidePrestigeBattleChestInfo).Bind(&L::prestigeBattleChestInfo)
        .Children(Node("Panel").Stretch().Image(l.dim).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Dialogue").Anchor(Anchor::Center).Size(l.dialogueSize).Image(l.panel).Children(
                Label("Text", Anchor::Center, l.dialogueTextAt, l.dialogueTextSize, l.fontSize, l.text,
                          "Win battles at this tier for its battle chest and its bonus cards."),
                Node("Close").Anchor(Anchor::Center).At(l.dialogueCloseAt).Size(l.dialogueCloseSize).Image(l.close).Button()
                    .OnClick(&L::HidePrestigeBattleChestInfo)
                    .Children(Label("Label", Anchor::Center, {0, 0}, l.dialogueCloseSize, l.fontSize, l.text, "Close")))));
    Node root("");
    // The prefab and the offset are captured by value rather than through the layout reference,
    // because the layout may be a default argument that is gone once the call has ended.
    root.Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder).Scaler(l.reference, 1).With<L>()
        .Configure<L>([entry, offset = l.scrollOffset](L& list) {
            list.entryTemplate = entry;
            list.scrollPositionOffset = offset;
        })
        .Popup(&L::Hide)
        .Bind(&TierUI::disabler);
    // Order matters among siblings, as later ones draw over earlier ones: stripes, then entries,
    // then the top bar, then the information dialogue. The stripes take no hits, so drags reach
    // Scroll, whose ScrollValueChanged handler can react to them; the background is unrestricted
    // while the entries are clamped to their content. Content starts with a group value of 0 and
    // no entries, so contentGroup must be raised for them to show. Spares is a sibling of Panel
    // and inactive, so what is parented there stays inactive whatever Panel does.
    return std::move(root.Children(
        Node("Panel").Stretch().Image(l.background).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("BackgroundScroll").Stretch().Image(l.clear).Hits(false)
                .ScrollArea(false, true, Platform::ScrollRect::MovementType::Unrestricted).Bind(&L::backgroundScroll)
                .Children(Node("Viewport").Stretch().Part(Role::Viewport).Mask().Children(std::move(stripes.Part(Role::Content)))),
            Node("Scroll").Stretch({0, 0, l.topHeight, 0}).Image(l.clear).ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
                .Bind(&L::scroll).On(&Platform::ScrollRect::onValueChanged, &L::ScrollValueChanged)
                .Children(Node("Viewport").Stretch().Part(Role::Viewport).Mask().Children(
                    Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}).Part(Role::Content).Column(l.entrySpacing)
                        .ControlChildSize(true, true).ExpandChildren(true, false).FitContent(Fit::Unconstrained, Fit::PreferredSize)
                        .Group(0).Bind(&L::tierEntryContainer).Bind(&L::contentGroup))),
            Node("Top").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, l.topHeight}).Image(l.panel).Children(
                Label("Title", Anchor::Center, {0, 0}, l.titleSize, l.titleFontSize, l.text, "Tiers"),
                Node("Close").Anchor(Anchor::Right).At(l.closeAt).Size(l.closeSize).Image(l.close).Button().OnClick(&L::Hide)
                    .Children(Label("Label", Anchor::Center, {0, 0}, l.closeSize, l.fontSize, l.text, "X"))),
            std::move(info)),
        // What the next build takes, made ahead while the list is closed.
        Node("Spares").Rect().Active(false).Bind(&L::spareHolder)));
}

// Each call builds the whole tree again, so a caller should keep the returned template rather than
// ask for it repeatedly.
ScreenTemplate TierListScreenTemplate(const TierListLayout& layout) { return {Toolkit::PrefabOf(TierListDescription(layout))}; }

}  // namespace Quarrystone::Drovn::Game
