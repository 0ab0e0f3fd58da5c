// The season reset screen's description: the header with its coins and titles, the two pages side
// by side in a horizontal scroll (each a vertical scroll of its sections), the page button, the
// effects, and the templates of its rows and entries.

#include "ui/menu/leaderboard/leaderboard_template.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;
using S = SeasonResetScreen;
using Toolkit::ColumnLabel;

// The screen's numbers on a 1080 × 1920 canvas (R: one name per table across the folder).
constexpr struct {
    // Sizes and positions in this table are canvas units, which the root's scaler fits to the real
    // screen, so they can be added up against the 1080 × 1920 reference.
    int sortingOrder = 45;   // over the menu's pages and popups
    glm::vec2 reference{1080, 1920};
    Color dimmer{0, 0, 0, 0.8f};
    // These insets fix the width of the content below: 1080 less 30 on each side leaves a box 1020
    // wide, and the header's 1000 fits inside it.
    Platform::Padding boxInsets{30, 30, 60, 60};
    Color box{0.09f, 0.1f, 0.16f, 1};
    glm::vec2 headerAt{0, -40}, headerSize{1000, 200};   // from the box's top edge
    Color header{0.45f, 0.2f, 0.6f, 1};
    glm::vec2 coinSize{120, 120};
    // The coins sit at -430 and 430 from the header's centre. With half a coin's width, 60, the
    // outer edge is at 490, just inside the header's half width of 500.
    float coinX = 430;
    Color coin{1.0f, 0.8f, 0.2f, 1};
    glm::vec2 titleSize{800, 90}, subSize{800, 50}, subAt{0, -70};
    float titleFont = 56, subFont = 32;
    Color title{1, 1, 1, 1};
    // The top inset clears the header, which ends 40 + 200 = 240 below the box's edge, and the
    // bottom inset clears the next button, which ends at 40 + 130 = 170. When either of those
    // grows, this line and the ScrollBar's offsets, which repeat 260 and 200, have to follow.
    Platform::Padding pagesInsets{0, 0, 260, 200};
    float spacing = 18;
    Platform::Padding column{30, 30, 20, 40};
    float labelHeight = 60, labelFont = 36;
    // The width is what a page leaves its rows: 1020 for the box less the column's padding of 30
    // on each side makes 960. Change it together with boxInsets or column.
    glm::vec2 rowSize{960, 110};
    float loadingHeight = 160;
    Color loading{0.4f, 0.4f, 0.5f, 1};
    float entryHeight = 220, thumbnailHeight = 300, chestHeight = 240, buttonHeight = 110;
    glm::vec2 pictureAt{110, 0}, pictureSize{180, 200};   // a new card's or kingdom's, from the entry's left edge
    // The width of 0 is added to anchors that span the whole button, so the label is as wide as
    // its parent. Its height of 60 fits in the 70 that the thumbnail leaves free at the bottom.
    glm::vec2 watchLabelSize{0, 60};   // across the video's bottom
    Color entry{0.14f, 0.15f, 0.24f, 1}, chest{0.75f, 0.55f, 0.2f, 1}, claim{0.2f, 0.65f, 0.3f, 1},
        link{0.25f, 0.35f, 0.7f, 1};
    glm::vec2 nextAt{0, 40}, nextSize{420, 130};
    Color next{0.2f, 0.65f, 0.3f, 1};
    float nextFont = 46;
    Color scrollBar{1, 1, 1, 0.3f};
    glm::vec2 scrollBarSize{8, 0};
} R;

// A vertical list of parts, as high as they are.
Node Column(std::string name) {
    // Children are stretched to the column's width but not in height, so spare height is not
    // shared out among them. The zero size is only a start value, as the column around it sets the
    // real one.
    return Node(std::move(name)).Size({0, 0}).Column(R.spacing).ControlChildSize(true, true).ExpandChildren(true, false);
}

// A page: a vertical scroll whose content is a column of its sections.
Node Page(std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax, Platform::Ref<Platform::ScrollRect> S::*scroll,
          Node content) {
    // The content hangs from the viewport's top edge with its pivot there, so it grows downward as
    // sections fill. Its width comes from the anchors, which is why the fitter leaves the
    // horizontal side unconstrained and sets only the height. The clear images draw nothing but
    // still take input, unlike the parts marked Hits(false), so a drag can start between the
    // sections. The scroll argument names the screen's member that receives this page's scroll.
    return Node(std::move(name)).Anchors(anchorMin, anchorMax).Offsets({0, 0}, {0, 0}).Image(Color{0, 0, 0, 0})
        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped).Bind(scroll)
        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Mask().Image(Color{0, 0, 0, 0}).Part(Toolkit::Role::Viewport)
                      .Children(std::move(content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0})
                                              .Column(R.spacing, R.column).ControlChildSize(true, true)
                                              .ExpandChildren(true, false)
                                              .FitContent(Platform::ContentSizeFitter::FitMode::Unconstrained,
                                                          Platform::ContentSizeFitter::FitMode::PreferredSize)
                                              .Part(Toolkit::Role::Content))));
}

// With both flags off the particles stay quiet when the screen is made, and one play ends by
// itself; the screen starts them through the members bound in SeasonResetTree.
Node Effect(std::string name) {
    return Node(std::move(name)).Rect().With<Platform::ParticleSystem>().Configure<Platform::ParticleSystem>(
        [](Platform::ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
        });
}

// Only the height is given, since the column decides the width. The handler is a member of the
// screen, so entries with their own component, such as a new card, set up their button themselves.
Node Button(std::string name, float height, Color color, void (S::*press)()) {
    return Toolkit::ColumnItem(std::move(name), height).Image(color).Button().OnClick(press);
}

// The texts are empty because this is a template, filled in for each copy through the bound
// members. The anchors split the 220 units of height into bands: title 44, name and rarity 44,
// description 88, and type, cost and tier 44. They start at 0.22 of the width, about 211 of 960,
// to leave the left side to the picture.
Node NewCardEntry() {
    using C = SeasonResetNewCardUI;
    // Anchors with zero offsets make each text a fraction of the entry, so it follows the entry's
    // size. Hits are off so that a tap on a text reaches the button on the entry itself.
    const auto text = [](std::string name, Platform::Ref<Platform::Text> C::*member, glm::vec2 min, glm::vec2 max) {
        return Node(std::move(name)).Anchors(min, max).Offsets({0, 0}, {0, 0}).Text("").FontSize(28).Color(R.title)
                   .Align(TextAnchor::MiddleLeft).Hits(false).Bind(member);
    };
    return Toolkit::ColumnItem("NewCard", R.entryHeight).Image(R.entry).With<C>().Button()
        .OnClick(&C::OnCardPress)
        .Children(Node("Art").Anchor(Anchor::Left).At(R.pictureAt).Size(R.pictureSize).Image().Hits(false).Bind(&C::cardImage),
                  Node("TitleContainer").Anchors({0.22f, 0.8f}, {1, 1}).Offsets({0, 0}, {0, 0}).Bind(&C::titleContainer)
                      .Children(text("Title", &C::title, {0, 0}, {1, 1})),
                  text("Name", &C::cardName, {0.22f, 0.6f}, {0.7f, 0.8f}),
                  text("Rarity", &C::cardRarityLabel, {0.7f, 0.6f}, {1, 0.8f}),
                  text("Description", &C::cardDescription, {0.22f, 0.2f}, {1, 0.6f}),
                  text("Type", &C::cardTypeLabel, {0.22f, 0}, {0.5f, 0.2f}),
                  text("Cost", &C::cardCostLabel, {0.5f, 0}, {0.7f, 0.2f}),
                  text("UnlockTier", &C::cardUnlockTierLabel, {0.7f, 0}, {1, 0.2f}));
}

// The same frame as a new card but without a button, so a tap on it does nothing. The description
// starts at the top left of its 132 units, so that longer text runs downward from the title.
Node NewKingdomEntry() {
    using K = SeasonResetNewKingdomUI;
    return Toolkit::ColumnItem("NewKingdom", R.entryHeight).Image(R.entry).With<K>().Children(
        Node("Banner").Anchor(Anchor::Left).At(R.pictureAt).Size(R.pictureSize).Image().Hits(false).Bind(&K::kingdomImage),
        Node("Title").Anchors({0.22f, 0.6f}, {1, 1}).Offsets({0, 0}, {0, 0}).Text("").FontSize(34).Color(R.title)
            .Align(TextAnchor::MiddleLeft).Hits(false).Bind(&K::kingdomTitle),
        Node("Description").Anchors({0.22f, 0}, {1, 0.6f}).Offsets({0, 0}, {0, 0}).Text("").FontSize(28).Color(R.title)
            .Align(TextAnchor::UpperLeft).Hits(false).Bind(&K::kingdomDescription));
}

// The player's row on one board.
Node OwnRow(std::string name, Platform::Ref<LeaderboardEntryUI> S::*member) {
    // Unlike the rows of the top lists, these are part of the tree itself, one for each board, and
    // are bound straight to the screen. They leave the tinted option unset.
    return LeaderboardRowDescription(std::move(name), {.size = R.rowSize}).Bind(member);
}

// The background comes first so that the coins and titles lie over it. Each coin node is bound
// twice, once as the coin and once as its image, so both members have to stay on the same node.
// Center draws nothing and only marks a position for the screen.
Node Header() {
    return Node("Header").Anchor(Anchor::Top).At(R.headerAt).Size(R.headerSize).Children(
        Node("Background").Stretch().Image(R.header).Hits(false).Bind(&S::headerBackground),
        Node("Center").Rect().Bind(&S::headerCenterReference),
        Node("CoinLeft").At({-R.coinX, 0}).Size(R.coinSize).Image(R.coin).Hits(false).Bind(&S::coinLeft)
            .Bind(&S::coinLeftImage),
        Node("CoinRight").At({R.coinX, 0}).Size(R.coinSize).Image(R.coin).Hits(false).Bind(&S::coinRight)
            .Bind(&S::coinRightImage),
        Node("OldSeasonTitle").Size(R.titleSize).Text("").FontSize(R.titleFont).Color(R.title)
            .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::oldSeasonTitle),
        Node("SubLabel").At(R.subAt).Size(R.subSize).Text("").FontSize(R.subFont).Color(R.title)
            .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::seasonSubLabel));
}

// Four sections bind the same sectionRects member, in page order: the player's rankings, top
// players, top clans and stats. A new section that should be treated like them needs that Bind
// too, and its place here decides its place among them. Each of the four also carries a Group.
Node LastSeasonPage() {
    // Some member names differ from what they receive: the Country row is bound to friendRanking,
    // and topPlayersScroll, topClansScroll and coolStatsScroll are plain columns, as the page
    // around them does the scrolling. Those columns are empty here.
    return Page("LastSeason", {0, 0}, {0.5f, 1}, &S::lastSeasonScroll, Node("Content").Children(
        Toolkit::ColumnItem("LoadingIcon", R.loadingHeight).Image(R.loading).Hits(false)
            .Bind(&S::loadingIcon),
        Column("SelfContent").Bind(&S::selfContent).Children(
            ColumnLabel("PlayerName", R.labelHeight, "", R.labelFont, R.title).Bind(&S::playerNameText),
            Column("PlayerRankings").Group().Bind(&S::playerRankingContainer).Bind(&S::sectionRects).Children(
                OwnRow("Global", &S::globalRanking), OwnRow("Regional", &S::regionalRanking),
                OwnRow("Country", &S::friendRanking),
                Column("ClanRanking").Children(Column("Holder").Children(OwnRow("Clan", &S::clanRanking))))),
        Column("TopPlayers").Group().Bind(&S::topPlayersContent).Bind(&S::sectionRects).Children(
            ColumnLabel("Title", R.labelHeight, "", R.labelFont, R.title).Bind(&S::seasonTopPlayers),
            Column("Rows").Bind(&S::topPlayersScroll)),
        Column("TopClans").Group().Bind(&S::topClansContent).Bind(&S::sectionRects).Children(
            ColumnLabel("Title", R.labelHeight, "", R.labelFont, R.title).Bind(&S::seasonTopClans),
            Column("Rows").Bind(&S::topClansScroll)),
        Column("Stats").Group().Bind(&S::statsContent).Bind(&S::statContainer).Bind(&S::sectionRects)
            .Children(Column("Rows").Bind(&S::coolStatsScroll))));
}

// The right half of the double-width content. New cards and kingdoms have no node here, because
// their entries are copied from the templates that SeasonResetTree sets.
Node NewSeasonPage() {
    // The chest stands in a slot because a column resizes its direct children: the slot takes the
    // full width, and the chest inside keeps its 240 × 240 square. The rune labels are bound under
    // opsContainer, so hiding that member hides the starting rune points but not seasonRuneTitle,
    // which stands outside it.
    return Page("NewSeason", {0.5f, 0}, {1, 1}, &S::newSeasonScroll, Node("Content").Bind(&S::newSeasonContent).Children(
        ColumnLabel("NewSeasonTitle", R.labelHeight, "", R.titleFont, R.title).Bind(&S::newSeasonTitle),
        ColumnLabel("PlayerName", R.labelHeight, "", R.labelFont, R.title).Bind(&S::playerNameText2),
        Column("Reset").Bind(&S::resetContainer).Children(
            Column("StartingTier").Bind(&S::startingTierContainer).Children(
                ColumnLabel("Tier", R.labelHeight, "", R.labelFont, R.title).Bind(&S::newTierText),
                ColumnLabel("VictoryPoints", R.labelHeight, "", R.labelFont, R.title).Bind(&S::newVictoryPoints)),
            Column("Prestige").Bind(&S::prestigeContainer).Children(
                ColumnLabel("Points", R.labelHeight, "", R.labelFont, R.title).Bind(&S::newPrestigePoints),
                ColumnLabel("Diff", R.labelHeight, "", R.labelFont, R.title).Bind(&S::prestigeDiff)),
            Column("Runes").Bind(&S::opsContainer).Children(
                ColumnLabel("Label", R.labelHeight, "", R.labelFont, R.title).Bind(&S::runePointsLabel),
                ColumnLabel("Points", R.labelHeight, "", R.labelFont, R.title).Bind(&S::startingRunePointsText))),
        ColumnLabel("RuneTitle", R.labelHeight, "", R.labelFont, R.title).Bind(&S::seasonRuneTitle),
        Column("PrestigeAward").Bind(&S::prestigeAwardContent).Children(
            Toolkit::ColumnItem("Reward", R.labelHeight).RichText("").FontSize(R.labelFont)
                .Color(R.title).Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::seasonRewardLabel),
            Toolkit::ColumnItem("ChestSlot", R.chestHeight).Children(
                Node("Chest").Size({R.chestHeight, R.chestHeight}).Image(R.chest).Hits(false).With<ChestUI>()
                    .Bind(&S::prestigeChest)),
            Button("Info", R.buttonHeight, R.link, &S::OnChestInfoPress),
            Button("Claim", R.buttonHeight, R.claim, &S::OnPrestigeChestOpenPress).Bind(&S::prestigeChestButtonBG)
                .Children(Node("Label").Stretch().Text("").FontSize(R.labelFont).Color(R.title)
                                        .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::prestigeChestButtonLabel))),
        Button("Video", R.thumbnailHeight, R.entry, &S::OnVideoPress).Bind(&S::videoContainer).Children(
            Node("Thumbnail").Stretch({10, 10, 10, 70}).RawImage("").Hits(false).Bind(&S::seasonVideoImage),
            Node("Label").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(R.watchLabelSize).Text("").FontSize(R.labelFont).Color(R.title)
                .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::watchSeasonLabel)),
        Button("Blog", R.buttonHeight, R.link, &S::OnBlogPress).Bind(&S::blogContainer)));
}

Node SeasonResetTree() {
    // The screen component goes on the root before the children are added, since their Bind and
    // OnClick calls name its members.
    Node root = Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, R.sortingOrder).Scaler(R.reference, 1)
                    .With<S>()
                    .Configure<S>([](S& screen) {
                                  // Templates are made as separate prefabs and not as children, so
                                  // none of them shows until the screen copies one. Top rows and
                                  // stat rows have the same description but separate members, so
                                  // one can change without the other.
                                  screen.topRowTemplate =
                                      Toolkit::PrefabOf(LeaderboardRowDescription("TopRow", {.size = R.rowSize, .tinted = true}));
                                  screen.statRowTemplate =
                                      Toolkit::PrefabOf(LeaderboardRowDescription("StatRow", {.size = R.rowSize, .tinted = true}));
                                  screen.newCardTemplate = Toolkit::PrefabOf(NewCardEntry());
                                  screen.newKingdomTemplate = Toolkit::PrefabOf(NewKingdomEntry());
                    });
    // Only the panel beneath the root starts inactive, so the screen's component exists and can be
    // called while nothing is visible. The pages' content is anchored from 0 to 2 across the
    // viewport, making it 2040 wide for a view of 1020: each page takes one half, and a full move
    // to the next page is one viewport's width. Both inner scrolls are vertical and this one is
    // horizontal.
    return MenuParts::PanelPopupRoot(std::move(root), &S::disabler, &S::OnBackPress)
        .Children(Node("Panel").Stretch().Image(R.dimmer).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Box").Stretch(R.boxInsets).Image(R.box).Bind(&S::popupTransform).Children(
                Header(),
                Node("Pages").Stretch(R.pagesInsets).ScrollArea(true, false, Platform::ScrollRect::MovementType::Clamped)
                    .Bind(&S::pageScroll)
                    .Children(Node("Viewport").Stretch().Pivot({0, 1}).Mask().Image(Color{0, 0, 0, 0})
                                  .Part(Toolkit::Role::Viewport)
                                  .Children(Node("Content").Anchors({0, 0}, {2, 1}).Pivot({0, 1}).Offsets({0, 0}, {0, 0})
                                                .Part(Toolkit::Role::Content)
                                                .Children(LastSeasonPage(), NewSeasonPage()))),
                Node("ScrollBar").Anchors({1, 0}, {1, 1}).Offsets({-12, 200}, {-4, -260}).Image(R.scrollBar).Hits(false)
                    .Group(1, false, false).Bind(&S::scrollBarCanvas),
                // Takes every tap while the pages move.
                Node("ScrollBlock").Stretch().Image(Color{0, 0, 0, 0}).Active(false).Bind(&S::scrollBlock),
                Node("Next").Anchor(Anchor::Bottom).At(R.nextAt).Size(R.nextSize).Image(R.next).Button()
                    .OnClick(&S::OnNextPress)
                    .Children(Node("Label").Stretch().Text("").FontSize(R.nextFont).Color(R.title)
                                            .Align(TextAnchor::MiddleCenter).Hits(false).Bind(&S::nextButtonText)),
                Effect("OpenExplosion").Bind(&S::openExplosion),
                Effect("OpenParticles").Bind(&S::openParticles))));
}

}  // namespace

// The whole tree is described anew on each call, so keep the result when several screens are to be
// made from it.
ScreenTemplate SeasonResetScreenTemplate() { return {Toolkit::PrefabOf(SeasonResetTree())}; }

}  // namespace Quarrystone::Drovn::Game
