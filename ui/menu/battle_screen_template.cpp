/*
 * Builds the battle page's prefab as a tree of nodes, with sizes, places and colours taken from
 * one layout value. Each helper returns a subtree, and BattlePageTemplate hangs them under a
 * canvas that carries the BattlePage. Nodes bind themselves to the page's members and their
 * buttons name its methods, so the page's code reaches its parts through those members alone. A
 * member bound by several nodes depends on the order in which they are added. Parts that await
 * data start inactive or empty, and the page fills them later.
 */
#include "ui/menu/battle_screen_template.h"

#include <string>
#include <utility>

#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
namespace Anchor = Toolkit::Anchor;
using Platform::Color;
using MenuParts::Box;
using MenuParts::Label;

// A chest's placeholder art (the sprite manager's template) in a holder of its own.
Node ChestArt(const char* name, glm::vec2 at, glm::vec2 size) {
    // The holder takes the place and the size in the layout while the art sits centred inside it,
    // so the art can be exchanged without moving anything around it.
    return Node(name).Anchor(Anchor::Center).At(at).Size(size).Children(
        Node("Art").Template(PlaceholderChestTemplate("Chest", size)).Anchor(Anchor::Center).Size(size));
}

// The news popup's button, its badge lit by unseen news or messages.
Node NewsButton(const BattlePageLayout& l) {
    // The badge starts inactive and is bound, so the button shows no mark until the page turns it
    // on. The label is as large as the button, which centres its text over the whole face.
    return Node("NewsButton")
               .Anchor(Anchor::Center)
               .At(l.newsButtonAt)
               .Size(l.newsButtonSize)
               .Image(l.news)
               .Button()
               .OnClick(&BattlePage::ShowNewsUI)
               .Children(Label("Label", {0, 0}, l.newsButtonSize, l.smallFontSize, l.text, "News"),
                                   Box("Badge", l.newsBadgeAt, {l.newsBadgeSize, l.newsBadgeSize}, l.badge)
                                       .Active(false)
                                       .Bind(&BattlePage::newsBadge));
}

Node PlayerInfo(const BattlePageLayout& l) {
    // The inner node is stretched with this margin on all four sides, so the contents keep their
    // distance from the panel's edge at every width.
    const float inset = l.playerInfoInset;
    const glm::vec2 size{0, l.playerInfoHeight};   // as wide as the body
    // The block hangs from the top edge: the anchors span the full width, the pivot is at the top,
    // and the zero width adds nothing to that span. The shine is a child of the crown, so it
    // scales and shakes with it during DoVictoryPointChange. The gain and loss label is one node
    // bound three times, as text, group and rect, because that method sets its colour, fades it
    // and moves it. Its group starts at alpha 0, so nothing shows before the first change.
    return Node("PlayerInfo")
        .Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Size(size)
        .Image(l.panel)
        .Hits(false)
        .Bind(&BattlePage::playerInfoPannel)
        .Children(Node("SubPlayerInfo")
                      .Stretch({inset, inset, inset, inset})
                      .Bind(&BattlePage::subPlayerInfoPannel)
                      .Children(Box("Avatar", {-380, 170}, {l.avatarSize, l.avatarSize}, l.kingdom).Bind(&BattlePage::playerAvatar),
                                Label("DisplayName", {60, 220}, {600, 70}, l.nameFontSize, l.text, "",
                                      Platform::TextAnchor::MiddleLeft)
                                    .Bind(&BattlePage::playerDisplayName),
                                Node("Clan").Anchor(Anchor::Center).At(l.clanAt).Size(l.clanSize).Children(
                                    Box("Background", {0, 0}, l.clanSize, l.banner).Bind(&BattlePage::clanBackground),
                                    Box("Border", {0, 0}, l.clanSize, l.text).Bind(&BattlePage::clanBorder),
                                    Box("Icon", {0, 0}, l.clanIconSize, l.text).Bind(&BattlePage::clanIcon)),
                                Label("ClanName", {120, 120}, {460, 60}, l.smallFontSize, l.text, "",
                                      Platform::TextAnchor::MiddleLeft)
                                    .Bind(&BattlePage::playerClanName),
                                Label("VictoryPoints", {-200, 20}, {300, 60}, l.smallFontSize, l.text)
                                    .Bind(&BattlePage::victoryPointAmtLabel),
                                Box("TierCrown", {-380, 20}, {l.crownSize, l.crownSize}, l.battle)
                                    .Bind(&BattlePage::tierCrownTransform)
                                    .Children(Box("Shine", {0, 0}, {l.crownSize / 3, l.crownSize / 3}, l.text)
                                                  .Bind(&BattlePage::tierCrownShine)),
                                Label("VictoryPointGainLoss", {-200, 80}, {300, 60}, l.smallFontSize, l.text)
                                    .Group(0, false, false)
                                    .Bind(&BattlePage::victoryPointGainLoss)
                                    .Bind(&BattlePage::gainLossGroup)
                                    .Bind(&BattlePage::gainLossRect),
                                Node("FreeChest").Anchor(Anchor::Center).At(l.freeChestAt).Size({l.freeChestSize, l.freeChestSize})
                                    .Image(l.chestSlot).Button().OnClick(&BattlePage::OpenFreeChestButtonClick)
                                    .Children(ChestArt("Chest", {0, 0}, {l.freeChestSize - 20, l.freeChestSize - 20})),
                                Label("Tier", {150, 20}, {300, 60}, l.smallFontSize, l.text).Bind(&BattlePage::tierLabel),
                                Box("RunePointIcon", {300, -60}, {60, 60}, l.battleIcon).Bind(&BattleScreenUI::runePointIcon),
                                Label("RunePoints", {400, -60}, {140, 60}, l.smallFontSize, l.text).Bind(&BattlePage::runePoints),
                                NewsButton(l),
                                Node("TierButton").Anchor(Anchor::Center).At(l.tierButtonAt).Size(l.tierButtonSize)
                                    .Image({0, 0, 0, 0}).Button().OnClick(&BattlePage::ShowTierUI)));
}

Node Kingdom(const BattlePageLayout& l) {
    // Both buttons are built in one loop, as they differ only in side and direction. Previous
    // comes first, so it is also bound first in kingdomButtons and kingdomButtonForegrounds, and
    // an index means the same side in both.
    Node buttons[2] = {Node("Previous"), Node("Next")};
    for (int i = 0; i < 2; ++i) {
        // The buttons sit inside the frame, flush with its edges. For a frame 1000 wide and a
        // button of 100, the centres are at -450 and 450, and the outer edges at -500 and 500.
        const float x = (i == 0 ? -1.0f : 1.0f) * (l.kingdomSize.x / 2 - l.kingdomButtonSize / 2);
        // The click passes whether this is the Next button, so Previous sends false and Next sends
        // true to ChangeKingdom.
        buttons[i]
            .Anchor(Anchor::Center)
            .At({x, l.kingdomButtonY})
            .Size({l.kingdomButtonSize, l.kingdomButtonSize})
            .Image(l.panel)
            .Button()
            .With<ButtonLimiter>()
            .OnClick(&BattlePage::ChangeKingdom, i == 1)
            .Bind(&BattlePage::kingdomButtons)
            .Children(Box("Foreground", {0, 0}, {l.kingdomButtonSize * 0.6f, l.kingdomButtonSize * 0.6f}, l.text)
                          .Bind(&BattlePage::kingdomButtonForegrounds));
    }
    // The frame and the border are the same node under two members. Inside the container, two
    // banners of equal size lie on each other, with the previous one added second so that it
    // covers the current one. The name stands just above the lower edge: in a frame 400 high its
    // centre is at -150 and its 80 units run from -190 to -110. The buttons are moved into the
    // tree last, so the array's nodes must not be used afterwards.
    return Node("Kingdom")
               .Anchor(Anchor::Center)
               .At(l.kingdomAt)
               .Size(l.kingdomSize)
               .Bind(&BattlePage::kingdomFrame)
               .Bind(&BattlePage::kingdomBorder)
               .Children(Node("BannerContainer").Stretch().Bind(&BattlePage::kingdomImageContainer).Children(
                                       Box("Banner", {0, 0}, l.kingdomSize, l.kingdom).Bind(&BattlePage::kingdomImage),
                                       Box("PreviousBanner", {0, 0}, l.kingdomSize, l.kingdom)
                                           .Bind(&BattlePage::kingdomImageForeground)),
                                   Label("KingdomName", {0, -l.kingdomSize.y / 2 + 50}, {l.kingdomSize.x - 260, 80},
                                         l.kingdomNameFontSize, l.text)
                                       .Bind(&BattlePage::kingdomName),
                                   Node("KingdomBonus").Anchor(Anchor::Center).At(l.kingdomBonusAt).Size(glm::vec2{l.kingdomBonusSize})
                                       .Bind(&BattlePage::kingdomBonusRect),
                                   std::move(buttons[0]), std::move(buttons[1]));
}

// The card-of-the-day tile (its placeholder until a card is known) and the rune button.
Node CardOfTheDayTile(const BattlePageLayout& l) {
    // The button itself is drawn fully transparent, and the tile or the placeholder gives it its
    // look. The art, the rarity and the bonus are children of the border, so activating that one
    // node shows the whole card. The tile starts inactive and the placeholder active, which is the
    // state for a card not yet known. The images inside take no hits, leaving the press to the
    // button around them.
    return Node("CardOfTheDay").Anchor(Anchor::Bottom).At(l.cotdAt).Size(l.cotdSize).Image({0, 0, 0, 0}).Button()
        .OnClick(&BattlePage::OnCardOfTheDayPress)
        .Children(Node("Tile").Stretch().Image(l.cotdBorder).Hits(false).Active(false).Bind(&BattlePage::cotdBorder).Children(
                      Node("Art").Stretch(l.cotdArtInsets).Image(l.cotdArt).Hits(false).Bind(&BattlePage::cotdImage),
                      Box("Rarity", l.cotdRarityAt, l.cotdRaritySize, l.text).Bind(&BattlePage::cotdRarity),
                      Label("Bonus", l.cotdBonusAt, l.cotdBonusSize, l.smallFontSize, l.text).Bind(&BattlePage::cotdBonus)),
                  Node("Placeholder").Stretch().Image(l.cotdPlaceholder).Hits(false).Bind(&BattlePage::cotdPlaceholder));
}

Node RuneButton(const BattlePageLayout& l) {
    // The button is anchored to the bottom like the card tile, so the two keep their distance from
    // the lower edge together.
    return Node("RuneButton").Anchor(Anchor::Bottom).At(l.runeButtonAt).Size(l.runeButtonSize).Image(l.runeButton)
               .Button().OnClick(&BattlePage::OnRuneSelectionPress)
               .Children(Label("Label", {0, 0}, l.runeButtonSize, l.smallFontSize, l.text, "Runes"));
}

// The carousel's scroller, its pages clipped to the banner's band. A drag on it turns the banners
// and holds the menu's pages still.
Node BannerScroll() {
    // The scroller gets its page template through Configure, since the template is a value of the
    // component and not a node in this tree. The mask belongs to the same node as the scroller, so
    // the banners are cut off at the edges of the area in which they are dragged.
    return Node("Scroll").Stretch().Mask().With<InfinitePageScroller>().With<MainMenuHorizontalScrollLock>()
               .Configure<InfinitePageScroller>([](InfinitePageScroller& s) { s.pageTemplate = BannerPageTemplate(); })
               .Bind(&BattlePage::bannerScroll);
}

Node ChestSlots(const BattlePageLayout& l, const ChestSlotDescription& described) {
    Node slots("Chests");
    // The row covers its whole parent and draws nothing itself, so the slots' places are measured
    // from the parent's centre.
    slots.Anchors({0, 0}, {1, 1}).Offsets({0, 0}, {0, 0});
    // An empty description leaves the row without slots, and the page then has no chest displays
    // to fill. The slots must be added in rising order, because they are bound one after another
    // to chests, which InitializeChestSlot indexes by slot number.
    for (int slot = 0; described && slot < 4; ++slot) {
        // Subtracting 1.5 centres four slots around zero. With a spacing of 200 they stand at
        // -300, -100, 100 and 300. A different number of slots needs a different offset.
        const float x = (static_cast<float>(slot) - 1.5f) * l.chestSlotSpacing;
        // The caller's description supplies the slot's content, while its place, size, image and
        // click are set here. The slot number goes along with the click, so StartOpenChest knows
        // which chest was pressed.
        slots.Children(std::move(described("Slot" + std::to_string(slot), slot)
                                     .Anchor(Anchor::Center)
                                     .At({x, l.chestRowY})
                                     .Size({l.chestSlotSize, l.chestSlotSize})
                                     .Image(l.chestSlot)
                                     .Button()
                                     .OnClick(&BattlePage::StartOpenChest, slot)
                                     .Bind(&BattleScreenUI::chests)));
    }
    return slots;
}

// The champion chest's row: the shield the won shields fly to, the gauge, the chest (a button
// while one is available) and the countdown to the next.
Node ChampionChest(const BattlePageLayout& l) {
    // The parts are placed from the panel's centre by its half width and height. For a panel of
    // 900 by 120 the shield is 110 wide at -390, which leaves 5 units to the left edge, and the
    // chest is centred at 340.
    const float w = l.championSize.x, h = l.championSize.y;
    // The available and the unavailable chest share one place and one size, and
    // RefreshChampionChest activates exactly one of them. Only the available one is a button. The
    // slider runs from 0 to 1 because the page sets it with a normalized fraction. The art inside
    // is bound by itself, since the page replaces it when the chest's bump changes. The countdown
    // is centred 8 units above the panel's lower edge, so a label taller than 16 reaches past it.
    return Node("ChampionChest").Anchor(Anchor::Center).At(l.championAt).Size(l.championSize).Image(l.panel).Hits(false).Children(
        Box("Shield", {-w / 2 + h / 2, 0}, {h - 10, h - 10}, l.shield).Bind(&BattleScreenUI::championChestShield),
        Node("Progress").Anchor(Anchor::Center).At(l.gaugeAt).Size(l.gaugeSize).Image(l.gaugeBack).Hits(false)
            .Slider(0, 1, 0).Bind(&BattlePage::championProgressSlider).Children(
                Node("Area").Stretch().Children(Node("Fill").Stretch().Image(l.gaugeFill).Hits(false).Part(Toolkit::Role::SliderFill))),
        Node("Available").Anchor(Anchor::Center).At({w / 2 - 110, 10}).Size({h, h - 20}).Image(l.battle).Button()
            .OnClick(&BattlePage::OpenChampionChestButtonClick)
            .Bind(&BattlePage::championChestAvailableContainer)
            .Children(Node("Art").Template(PlaceholderChestTemplate("ChampionChest", {h - 30, h - 30})).Anchor(Anchor::Center)
                          .Size({h - 30, h - 30}).Bind(&BattlePage::championChest)),
        Box("Unavailable", {w / 2 - 110, 10}, {h, h - 20}, l.chestSlot).Bind(&BattlePage::championChestUnAvailableContainer),
        Node("Countdown").Anchor(Anchor::Center).At({w / 2 - 110, -h / 2 + 8}).Size(l.countdownSize)
            .Bind(&BattlePage::championCountdownGroup)
            .Children(Label("TimeLeft", {0, 0}, l.countdownSize, l.slotFontSize, l.text).Bind(&BattlePage::championChestTimeLeft)));
}

Node BattleButton(const BattlePageLayout& l) {
    // The node is bound as the button and as its container, so the page can treat its press and
    // its presence apart. The press goes through TryStartBattle, while the confirm button of the
    // chest slot warning calls StartBattle directly.
    return Node("BattleButton")
               .Anchor(Anchor::Bottom)
               .At(l.battleButtonAt)
               .Size(l.battleButtonSize)
               .Image(l.battle)
               .Button()
               .OnClick(&BattlePage::TryStartBattle)
               .Bind(&BattlePage::battleButton)
               .Bind(&BattlePage::battleButtonContainer)
               .Children(Box("Icon", {-170, 0}, {120, 120}, l.battleIcon).Bind(&BattleScreenUI::battleButtonIcon),
                                   Label("Label", {50, 0}, {320, 120}, l.battleFontSize, l.text, "Battle"));
}

// The own profile's, the leaderboard's and the options' buttons, in a row under the header.
Node PopupOpeners(const BattlePageLayout& l) {
    // The holder fills its parent and has no image, so it only groups the buttons, and each is
    // placed from the top edge. The mark on the options button starts inactive and is bound for
    // the page to turn on.
    return Node("Openers").Stretch().Children(
        Node("ProfileButton").Anchor(Anchor::Top).At(l.profileButtonAt).Size(l.profileButtonSize)
                                    .Image(l.panel).Button().OnClick(&BattlePage::OpenMyProfile)
                                    .Children(Label("Label", {0, 0}, l.profileButtonSize, l.smallFontSize, l.text, "Profile")),
        Node("OptionsButton").Anchor(Anchor::Top).At(l.optionsButtonAt)
                                    .Size({l.optionsButtonSize, l.optionsButtonSize}).Image(l.panel).Button()
                                    .OnClick(&BattlePage::OpenOptionsDropDown).Children(
                                        Label("Label", {0, 0}, {l.optionsButtonSize, l.optionsButtonSize}, l.smallFontSize, l.text, "..."),
                                        Box("Notification", l.optionsBadgeAt, {l.optionsBadgeSize, l.optionsBadgeSize}, l.badge)
                                            .Active(false).Bind(&BattlePage::optionsNotif)));
}

Node ChestSlotsFullWarning(const BattlePageLayout& l) {
    // The dialogue is divided by quarters of its size. At 800 by 400 the text is centred at 100
    // above the middle and is 720 by 160. The two buttons are 320 by 140 at -200 and 200, 100
    // below it, which leaves 40 units to each side and 80 between them.
    const float w = l.warningSize.x, h = l.warningSize.y;
    // The popup's own closing and the Close button both lead to HideChestSlotsFullWarning, so
    // there is one way back to the page. The dimming panel is the node the popup handler holds as
    // its disabler, and the dialogue is its child, so the two appear and vanish together. Confirm
    // starts the battle although the slots are full.
    return Node("ChestSlotsFullWarning")
        .Stretch()
        .Popup(&BattlePage::HideChestSlotsFullWarning)
        .Bind(&BattlePage::chestSlotsFullWarning)
        .Children(Node("Panel").Stretch().Image(l.dim).Bind(&PopupHandler::disabler).Children(
            Node("Dialogue")
                .Anchor(Anchor::Center)
                .Size(l.warningSize)
                .Image(l.panel)
                .Bind(&BattlePage::chestSlotFullDialogue)
                .Children(Label("Text", {0, h / 4}, {w - 80, h / 2 - 40}, l.smallFontSize, l.text, "Chest slots full"),
                          Node("Confirm").Anchor(Anchor::Center).At({-w / 4, -h / 4}).Size({w / 2 - 80, 140})
                              .Image(l.confirm).Button().OnClick(&BattlePage::StartBattle)
                              .Children(Label("Text", {0, 0}, {w / 2 - 80, 140}, l.smallFontSize, l.text, "Battle")),
                          Node("Close").Anchor(Anchor::Center).At({w / 4, -h / 4}).Size({w / 2 - 80, 140})
                              .Image(l.close).Button().OnClick(&BattlePage::HideChestSlotsFullWarning)
                              .Children(Label("Text", {0, 0}, {w / 2 - 80, 140}, l.smallFontSize, l.text, "Back")))));
}

}  // namespace

// The layout is taken by value and handed to the helpers by reference, and they read it while the
// tree is being built.
Platform::Prefab BattlePageTemplate(BattlePageLayout l, Platform::Prefab kingdomBenefit, ChestSlotDescription chestSlot) {
    // The banner band across the body, under the player's block.
    const glm::vec2 bannersAt{0, -l.playerInfoHeight}, bannersSize{0, l.bannerHeight};
    // The order of the children is the drawing order: the background lies at the back and the
    // warning comes last, over everything else. The bonus template is captured by value, because
    // Configure's function belongs to the prefab and may run after this call has returned. The
    // banner band starts where the player's block ends: with a block 500 high and a band of 300,
    // it reaches from 500 to 800 below the top. Inside the foreground, the kingdom and the buttons
    // follow the banners and so lie above them.
    return Toolkit::PrefabOf(
        Node("")
            .Stretch()
            .Canvas(Platform::RenderMode::ScreenSpaceOverlay, l.sortingOrder)
            .Scaler({1080, 1920}, 1)
            .With<BattlePage>()
            .Configure<BattlePage>([kingdomBenefit](BattlePage& page) { page.kingdomBonusTemplate = kingdomBenefit; })
            .Children(Node("Background").Stretch().Image(l.background).Hits(false),
                      Node("Foreground")
                          .Anchors({0, 1}, {1, 1})
                          .Pivot({0.5f, 1})
                          .Size(l.bodySize)
                          .Bind(&BattlePage::foregroundContainer)
                          .Children(PlayerInfo(l),
                                    Node("Banners")
                                        .Anchors({0, 1}, {1, 1})
                                        .Pivot({0.5f, 1})
                                        .At(bannersAt)
                                        .Size(bannersSize)
                                        .Image(l.banner)
                                        .Hits(false)
                                        .Bind(&BattlePage::bannerGroup)
                                        .Children(BannerScroll()),
                                    Kingdom(l), CardOfTheDayTile(l), RuneButton(l), ChampionChest(l), ChestSlots(l, chestSlot),
                                    BattleButton(l), PopupOpeners(l),
                                    Node("Leaderboard").Anchor(Anchor::Top).At(l.leaderboardAt).Size(l.leaderboardSize)
                                        .Image(l.leaderboard).Button().OnClick(&BattlePage::OpenLeaderboard)
                                        .Children(Label("Label", {0, 0}, l.leaderboardSize, l.slotFontSize, l.text, "Ranks"))),
                      ChestSlotsFullWarning(l)));
}

}  // namespace Quarrystone::Drovn::Game
