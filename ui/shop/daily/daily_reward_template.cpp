// The daily login reward popup's description: the dimmer, the box with the title and the
// countdown, today's and tomorrow's columns side by side (each a single deal tile or a list of
// reward rows), the collect, shop and close buttons, and the leaderboard part with the season
// strip and the callout's page scroller over the parked ranking rows.

#include "ui/shop/daily/daily_reward_template.h"

#include <utility>

#include "platform/render/particles.h"
#include "ui/shop/daily/daily_reward_screen.h"
#include "ui/shop/shop_parts.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Toolkit::ColumnItem;
using Toolkit::Label;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using S = DailyRewardScreen;
using R = RankingProgressUI;
using C = DayColumnParts;

// The popup's numbers on the 1080 × 1920 canvas.
constexpr struct {
    int order = 22;   // over the pages, under the chest information (26), the profile (72) and the reward popup (75)
    // At 0.85 alpha, 15% of the page behind the Panel still shows through.
    Color dim{0, 0, 0, 0.85f};
    glm::vec2 boxAt{0, 0}, boxSize{960, 1450};
    Color box{0.1f, 0.12f, 0.2f, 1};
    glm::vec2 titleAt{0, -70}, titleSize{900, 90}, countdownAt{0, -150}, countdownSize{900, 50};
    float titleFont = 56, font = 40, smallFont = 32;
    Color text{1, 1, 1, 1}, countdown{0.85f, 0.85f, 0.6f, 1};
    // The rewards fill the box between the countdown and the buttons: as the box loses a column's
    // shrink, so do they.
    Platform::Padding rewardsInsets{30, 30, 190, 640};
    // The 1450-high box less the insets' 190 and 640 leaves 620, which is columnHeight. Its 960
    // width less 30 on each side and this spacing leaves 440 for each of the two columns, enough
    // for the 420-wide header and the 400-wide tile and list. A change to the box, the insets or
    // the spacing has to keep these sums.
    float columnSpacing = 20, columnHeight = 620;
    Color column{0.16f, 0.19f, 0.3f, 1};
    glm::vec2 headerAt{0, -35}, headerSize{420, 60};
    // The tile and the list share the place (0, -80) under the same anchor, so with both active in
    // one column they would cover each other.
    glm::vec2 tileAt{0, -80}, tileSize{400, 520};
    Color tile{0.22f, 0.26f, 0.4f, 1};
    // These are offsets from the tile's centre, with y upwards. The art, 240 high and centred at
    // 60, covers -60 to 180; the amount (-150 to -90) and the price (-230 to -170) lie under it,
    // within the tile's half height of 260.
    glm::vec2 tileArtAt{0, 60}, tileArtSize{240, 240}, tileAmountAt{0, -120}, tileCaptionAt{0, 200}, tilePriceAt{0, -200},
        tileLabelSize{380, 60};
    glm::vec2 listAt{0, -80}, listSize{400, 500};
    // Six rows of 82 make 492, and the list's padding of 4 above and 4 below brings that to 500,
    // exactly the height in listSize. A seventh kind of reward needs a smaller row height or a
    // taller list.
    float rowHeight = 82;
    Color row{0.2f, 0.24f, 0.37f, 1};
    glm::vec2 iconAt{50, 0}, iconSize{64, 64}, rarityAt{110, -20}, raritySize{30, 30};
    Color gold{0.95f, 0.78f, 0.25f, 1}, gems{0.35f, 0.85f, 0.5f, 1}, runes{0.6f, 0.4f, 0.9f, 1}, universal{1, 1, 1, 1};
    // The button's offset plus its height is 610, below the 640 that the rewards leave free at the
    // box's bottom, while the leaderboard part ends by 30 + 360 = 390. The button therefore has
    // the band between the two to itself.
    glm::vec2 buttonAt{0, 480}, buttonSize{440, 130};   // from the box's bottom, over the leaderboard part
    Color collect{0.3f, 0.7f, 0.35f, 1}, shop{0.25f, 0.45f, 0.8f, 1}, okay{0.3f, 0.7f, 0.35f, 1}, close{0.7f, 0.25f, 0.2f, 1};
    glm::vec2 closeAt{-20, -20};
    float closeSize = 90;
    // Of these 360 units the callout takes up to 20 + 180 = 200 from the bottom, which leaves 160
    // at the top for the season strip and its gap of 10.
    glm::vec2 boardAt{0, 30}, boardSize{900, 360};
    Color board{0.07f, 0.08f, 0.14f, 1};
    glm::vec2 stripAt{0, -10};
    glm::vec2 calloutAt{0, 20}, calloutSize{860, 180};
    Color callout{0.12f, 0.14f, 0.24f, 1};
    // A ranking row.
    Color first{1, 0.85f, 0.35f, 1}, firstIcon{0.95f, 0.5f, 0.15f, 1}, other{0.2f, 0.24f, 0.36f, 1}, up{0.3f, 0.85f, 0.4f, 1}, down{0.9f, 0.3f, 0.25f, 1},
        shine{1, 1, 0.9f, 0.5f};
    // The name and the points use anchors as fractions of the row: both run from 15% to 70% of the
    // width, the name in the upper half and the points in the lower. In the 860 × 180 callout that
    // is x 129 to 602 and 90 units of height each.
    glm::vec2 rankAt{60, 0}, rankSize{100, 80}, nameAnchorMin{0.15f, 0.5f}, nameAnchorMax{0.7f, 1}, vpAnchorMin{0.15f, 0},
        vpAnchorMax{0.7f, 0.5f};
    // The shine rests left of the row's edge, out of view under the scroller's mask. Its x has to
    // agree with RankingProgressUI's shineStartPos (-120), because each run of the shine sets x
    // back to that value and keeps the y given here.
    glm::vec2 diffAt{-90, 0}, diffSize{160, 80}, arrowAt{-50, 0}, arrowSize{40, 40}, shineAt{-120, 0}, shineSize{80, 180};
} kDaily;


// Makes a node whose particles stay still until code calls Play on them, and then run through
// once.
Node DailyEffect(const char* name) {
    return Node(name).Rect().With<Platform::ParticleSystem>().Configure<Platform::ParticleSystem>(
        [](Platform::ParticleSystem& p) {
            // With playOnAwake on, the burst would fire as soon as the row is activated instead of
            // when it is centred.
            p.playOnAwake = false;
            p.loop = false;
        });
}

// One reward row of a day's list: the kind's icon and its amount.
Node RewardRowNode(const char* name, size_t day, Platform::Ref<Platform::GameObject> C::*row, Platform::Ref<Platform::Text> C::*amount,
               Color icon, Platform::Ref<Platform::Image> C::*iconRef = nullptr) {
    // The `C::*` parameters choose which fields of `columns[day]` this row fills, so the same
    // function builds every kind of row for both days.
    const auto& k = kDaily;
    Node iconNode = Node("Icon").Anchor(Anchor::Left).At(k.iconAt).Size(k.iconSize).Image(icon).Hits(false);
    // The universal and card rows pass an iconRef, as their picture depends on the reward; the
    // other kinds keep the fixed colour given here and need no reference.
    if (iconRef) iconNode.Bind(&S::columns, day, iconRef);
    // The row takes no hits by default, so taps pass through it. The chest row turns hits on again
    // in DayColumn, because its button would get no taps otherwise. The amount starts at 30% of
    // the row's width, to the right of the icon.
    return ColumnItem(name, k.rowHeight).Image(k.row).Hits(false)
               .Bind(&S::columns, day, row).Children(
                             std::move(iconNode),
                             Node("Amount").Anchors({0.3f, 0}, {1, 1}).Offsets({0, 0}, {0, 0}).Text("").FontSize(k.font)
                                 .Color(k.text).Align(TextAnchor::MiddleLeft).Hits(false).Bind(&S::columns, day, amount));
}

// Builds one day's column with both of its forms, the single tile and the list, and binds them
// into `columns[day]`; the screen decides which one to show. `day` has to be a valid index of
// S::columns: 0 is today and 1 tomorrow. `chestInfo` is attached twice, to the tile and to the
// list's chest row, so a tap describes the chest in either form.
Node DayColumn(const char* name, size_t day, const char* header, void (S::*chestInfo)()) {
    const auto& k = kDaily;
    using T = RewardDealTile;
    Node headerLabel = Label("Header", Anchor::Top, k.headerAt, k.headerSize, k.font, k.text, header);
    // Today's header is created empty and bound, so the screen can write it at run time.
    // Tomorrow's header keeps the fixed text passed in and has no reference.
    if (day == 0) headerLabel.Bind(&S::leftHeaderText);
    // Equal flexible weights give both days the same share of the row's width, whatever their
    // contents.
    return ColumnItem(name, k.columnHeight).Flexible(1, 1).Image(k.column).Hits(false)
        .Bind(&S::columns, day, &C::column).Children(
            std::move(headerLabel),
            // A tap on the tile describes its chest.
            Node("Single").Anchor(Anchor::Top).At(k.tileAt).Size(k.tileSize).Image(k.tile).With<T>().Button()
                .OnClick(chestInfo).Bind(&S::columns, day, &C::singleRewardUI).Children(
                              Node("Art").Anchor(Anchor::Center).At(k.tileArtAt).Size(k.tileArtSize).Image().Hits(false).Bind(&T::art),
                              Label("Caption", k.tileCaptionAt, k.tileLabelSize, k.smallFont, k.text).Bind(&T::caption),
                              Label("Amount", k.tileAmountAt, k.tileLabelSize, k.font, k.text).Bind(&T::amount),
                              Label("Price", k.tilePriceAt, k.tileLabelSize, k.smallFont, k.text).Bind(&T::price)),
            Node("List").Anchor(Anchor::Top).At(k.listAt).Size(k.listSize).Column(0, {0, 0, 4, 4})
                .ControlChildSize(true, true).ExpandChildren(true, false)
                .Bind(&S::columns, day, &C::multiRewardContainer).Children(
                              RewardRowNode("Gems", day, &C::multiRewardGems, &C::multiGemsAmt, k.gems),
                              RewardRowNode("Gold", day, &C::multiRewardGold, &C::multiGoldAmt, k.gold),
                              RewardRowNode("Runes", day, &C::multiRewardRune, &C::multiRuneAmt, k.runes),
                              RewardRowNode("Universal", day, &C::multiRewardUniversal, &C::multiUniversalAmt, k.universal,
                                        &C::universalIcon),
                              RewardRowNode("Card", day, &C::multiRewardCard, &C::multiCardAmt, k.universal, &C::cardIcon)
                                  .Children(Node("Rarity").Anchor(Anchor::Left).At(k.rarityAt).Size(k.raritySize)
                                                          .Image().Hits(false).Bind(&S::columns, day, &C::cardRarityIcon)),
                              // A tap on the chest row describes the chest.
                              RewardRowNode("Chest", day, &C::multiRewardChest, &C::multiChestAmt, k.row).Hits(true)
                                  .Button().OnClick(chestInfo)
                                  .Children(Node("ChestView").Template(PlaceholderChestTemplate("Chest", k.iconSize))
                                                          .Anchor(Anchor::Left).At(k.iconAt).Size(k.iconSize)
                                                          .Bind(&S::columns, day, &C::chestUI))));
}

// Wraps a ranking row in a stretched holder and binds the two separately: the holder's rect lets
// the screen place the page as a whole, while `row` reaches the component to fill. The button sits
// on the row itself, whose background image takes the tap.
Node RankingHolder(const char* name, Platform::Ref<Platform::RectTransform> S::*holder, Platform::Ref<R> S::*row, void (S::*press)()) {
    return Node(name).Stretch().Bind(holder).Children(
        RankingRowDescription("Row").Bind(row).Button().OnClick(press));
}

}  // namespace

// The first-place icon and the rank label share one spot, as do the up and down arrows. This works
// because RankingProgressUI::Init shows the icon at rank 0 and the label at other ranks, and turns
// both arrows off before it turns one on. The difference label keeps to the left 60% of its
// container, 96 of 160 units, clear of the arrows.
Node RankingRowDescription(std::string name) {
    const auto& k = kDaily;
    // The root's image is both the row's background, which Init recolours, and the surface that a
    // holder's button reacts to.
    return Node(std::move(name)).Stretch().Image(k.other).With<R>()
        .Configure<R>([](R& r) {
            // These replace the component's own default colours, so the popup's palette is changed
            // in kDaily. The lambda captures nothing and therefore reads kDaily directly instead
            // of `k`.
            r.firstPlaceColor = kDaily.first;
            r.defaultColor = kDaily.other;
        })
        .Bind(&R::rankingBackground)
        .Children(
            Node("FirstPlaceIcon").Anchor(Anchor::Left).At(k.rankAt).Size(k.iconSize).Image(k.firstIcon).Hits(false)
                .Bind(&R::firstPlaceIcon),
            Label("Rank", Anchor::Left, k.rankAt, k.rankSize, k.font, k.text).Bind(&R::rankLabel),
            Node("Name").Anchors(k.nameAnchorMin, k.nameAnchorMax).Offsets({0, 0}, {0, 0}).Text("").FontSize(k.font)
                .Color(k.text).Align(TextAnchor::MiddleLeft).Hits(false).Bind(&R::nameLabel),
            Node("Points").Anchors(k.vpAnchorMin, k.vpAnchorMax).Offsets({0, 0}, {0, 0}).Text("").FontSize(k.smallFont)
                .Color(k.text).Align(TextAnchor::MiddleLeft).Hits(false).Bind(&R::vpLabel),
            Node("Diff").Anchor(Anchor::Right).At(k.diffAt).Size(k.diffSize).Bind(&R::diffContainer).Children(
                Node("Up").Anchor(Anchor::Right).At(k.arrowAt).Size(k.arrowSize).Image(k.up).Hits(false).Bind(&R::upArrow),
                Node("Down").Anchor(Anchor::Right).At(k.arrowAt).Size(k.arrowSize).Image(k.down).Hits(false).Bind(&R::downArrow),
                Node("Label").Anchors({0, 0}, {0.6f, 1}).Offsets({0, 0}, {0, 0}).Text("").FontSize(k.font)
                    .Color(k.text).Align(TextAnchor::MiddleCenter).Hits(false).Bind(&R::diffLabel)),
            Node("Shine").Anchor(Anchor::Left).At(k.shineAt).Size(k.shineSize).Image(k.shine).Hits(false)
                .Bind(&R::firstPlaceShineRect),
            DailyEffect("ShineEffect").Bind(&R::firstPlaceShineEffect));
}

// Takes the strip by value and moves it into the tree, so the caller gives it up. The strip's root
// is bound twice, as the component that shows the season's status and as the container the screen
// can address on its own.
Node DailyRewardDescription(Node seasonStrip) {
    const auto& k = kDaily;
    // The Panel starts inactive, so the popup stays hidden until something activates it. Collect,
    // Shop and Okay share the same place and size; Collect starts active and the others inactive,
    // and two active at once would cover each other. The Close button also starts inactive. In the
    // callout, the five ranking rows wait under an inactive parent, so even an active row is not
    // drawn while it is parked there. Global and Friend share one press handler, as both stand for
    // the player's own ranking.
    return ShopParts::PopupRoot(k.order, &S::disabler, &S::Hide).Children(
        Node("Panel").Stretch().Image(k.dim).Active(false).Bind(&PopupHandler::disabler).Bind(&S::backgroundFade).Children(
            Node("Box").Anchor(Anchor::Center).At(k.boxAt).Size(k.boxSize).Image(k.box).Bind(&S::background).Children(
                Label("Title", Anchor::Top, k.titleAt, k.titleSize, k.titleFont, k.text).Bind(&S::title),
                Label("Countdown", Anchor::Top, k.countdownAt, k.countdownSize, k.smallFont, k.countdown)
                    .Bind(&S::countdownLabel),
                Node("Rewards").Stretch(k.rewardsInsets).Row(k.columnSpacing)
                    .ControlChildSize(true, true).ExpandChildren(true, false).Bind(&S::foregroundRewards).Children(
                                  DayColumn("Today", 0, "", &S::OnTodayChestInfoPress),
                                  DayColumn("Tomorrow", 1, "Tomorrow", &S::OnTomorrowChestInfoPress)),
                ShopParts::CaptionButton("Collect", {0, 0}, k.buttonSize, k.collect, &S::OnCollectPress)
                    .Anchor(Anchor::Bottom).At(k.buttonAt).Bind(&S::collectButton)
                    .Children(ShopParts::Label("Caption", {0, 0}, k.buttonSize, k.font, k.text, "Collect")),
                ShopParts::CaptionButton("Shop", {0, 0}, k.buttonSize, k.shop, &S::GoToShop)
                    .Anchor(Anchor::Bottom).At(k.buttonAt).Active(false).Bind(&S::shopButton)
                    .Children(ShopParts::Label("Caption", {0, 0}, k.buttonSize, k.font, k.text, "Shop")),
                ShopParts::CaptionButton("Okay", {0, 0}, k.buttonSize, k.okay, &S::HideIfShopButtonActive)
                    .Anchor(Anchor::Bottom).At(k.buttonAt).Active(false).Bind(&S::okayButton)
                    .Children(ShopParts::Label("Caption", {0, 0}, k.buttonSize, k.font, k.text, "OK")),
                ShopParts::CaptionButton("Close", {0, 0}, {k.closeSize, k.closeSize}, k.close, &S::Hide)
                    .Anchor(Anchor::TopRight).At(k.closeAt).Active(false).Bind(&S::closeButton)
                    .Children(ShopParts::Label("Caption", {0, 0}, {k.closeSize, k.closeSize}, k.titleFont, k.text, "X")),
                Node("Leaderboard").Anchor(Anchor::Bottom).At(k.boardAt).Size(k.boardSize).Image(k.board)
                    .Bind(&S::leaderboardBackground).Children(
                                  std::move(seasonStrip.Anchor(Anchor::Top).At(k.stripAt).Bind(&S::seasonStatusUI)
                                                .Bind(&S::seasonEndsContainer)),
                                  Node("Callout").Anchor(Anchor::Bottom).At(k.calloutAt).Size(k.calloutSize)
                                      .Image(k.callout).Group().Bind(&S::leaderboardCalloutRect).Children(
                                                    Node("Scroller").Stretch().Mask().Image(k.callout).With<InfinitePageScroller>()
                                                        .Active(false).Bind(&S::lbCalloutScroll),
                                                    Node("Rows").Stretch().Active(false).Bind(&S::rowsParking).Children(
                                                        RankingHolder("TopPlayer", &S::topPlayerContainer, &S::topPlayer, &S::OnTopLeaderPress),
                                                        RankingHolder("TopClan", &S::topClanContainer, &S::topClan, &S::OnTopClanPress),
                                                        RankingHolder("Global", &S::globalRankingContainer, &S::globalRanking,
                                                               &S::OnMyRankingPress),
                                                        RankingHolder("Friend", &S::friendRankingContainer, &S::friendRanking,
                                                               &S::OnMyRankingPress),
                                                        RankingHolder("Clan", &S::clanRankingContainer, &S::clanRanking,
                                                               &S::OnMyClanPress)))))));
}

ScreenTemplate DailyRewardScreenTemplate(Node seasonStrip) {
    // The description is turned into a prefab here, and the strip is moved along with it, so each
    // template needs a strip node of its own.
    return {Toolkit::PrefabOf(DailyRewardDescription(std::move(seasonStrip)))};
}

}  // namespace Quarrystone::Drovn::Game
