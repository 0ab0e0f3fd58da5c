/*
 * Describes the leaderboard popup as trees of nodes bound to the members of the components that
 * run it; no board logic runs here. One row description serves both the smart list, as its row
 * template, and the fixed rows of last season's preview. LeaderboardDescription joins the parts
 * under a LeaderboardScreen root, and that tree becomes the screen's prefab. The screen reads its
 * bound lists by index, so tabs, filter buttons and preview rows must be added in the order of the
 * views, filters and places they stand for.
 */
#include "ui/menu/leaderboard/leaderboard_template.h"

#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
#include "ui/menu/leaderboard/leaderboard_ui.h"
#include "ui/menu/menu_template_parts.h"
#include "ui/menu/leaderboard/season_status_ui.h"
#include "ui/toolkit/smart_list_scroller.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;
using Platform::Color;
using Platform::TextAnchor;
namespace Anchor = Toolkit::Anchor;

// The rows' and the board's numbers (B: one name per table across the folder).
constexpr struct {
    Color row{0.16f, 0.18f, 0.26f, 1};
    Color oddTint{0.22f, 0.26f, 0.42f, 1}, evenTint{0.12f, 0.14f, 0.2f, 1};
    Color text{1, 1, 1, 1}, score{1.0f, 0.85f, 0.35f, 1};
    float fontSize = 34;
    // A row's columns are measured from both ends, and the name gets what is left between them. In
    // a row 960 wide it runs from 120 + 80 + 16 = 216 to 960 - (220 + 90 + 36) = 614, so widening
    // a column narrows the name.
    float rankWidth = 120, scoreWidth = 220, pictureSize = 80, arrowSize = 36, diffWidth = 90;
    float margin = 16;
    float itemHeight = 110;
    int32_t extraRows = 2;
    Color board{0.06f, 0.07f, 0.1f, 1};
    glm::vec2 stripSize{900, 120};
    Color strip{0.1f, 0.12f, 0.2f, 1}, sliderBack{0.2f, 0.2f, 0.25f, 1}, sliderFill{0.35f, 0.6f, 1.0f, 1};
    float stripFont = 30;
} B;

}  // namespace

// The root's image is bound twice, into bgImages and as ownImage, so the alternating background
// and the tint act on one image. Picture, arrow and diff start inactive, while the other labels
// start empty.
Node LeaderboardRowDescription(std::string name, const LeaderboardRowLook& look) {
    const float h = look.size.y;
    return Node(std::move(name)).Size(look.size).Preferred(-1, h).Image(B.row).With<LeaderboardEntryUI>()
        .Configure<LeaderboardEntryUI>([look](LeaderboardEntryUI& row) {
            // The lambda holds its own copy of look: it may run after this call has returned, and
            // the default look is a temporary.
            row.doSpriteColoring = look.tinted;
            row.disableEntrySpriteChange = look.keepSprite;
            row.spriteColors = {B.oddTint, B.evenTint};
        })
        .Bind(&LeaderboardEntryUI::bgImages).Bind(&LeaderboardEntryUI::ownImage)
        .Button().OnClick(&LeaderboardEntryUI::OnClick)
        .Children(
            Toolkit::Label("Rank", "", B.fontSize, B.text, TextAnchor::MiddleLeft)
                .Anchors({0, 0}, {0, 1}).Offsets({B.margin, 0}, {B.rankWidth, 0})
                .Bind(&LeaderboardEntryUI::rankDisplay),
            Node("Picture").Anchor(Anchor::Left).At({B.rankWidth + B.pictureSize / 2, 0})
                .Size({B.pictureSize, B.pictureSize}).Image().Hits(false).Active(false)
                .Bind(&LeaderboardEntryUI::profileImage),
            Toolkit::Label("Name", "", B.fontSize, B.text, TextAnchor::MiddleLeft)
                .Anchors({0, 0}, {1, 1})
                .Offsets({B.rankWidth + B.pictureSize + B.margin, 0}, {-(B.scoreWidth + B.diffWidth + B.arrowSize), 0})
                .Bind(&LeaderboardEntryUI::nameDisplay),
            Node("Arrow").Anchor(Anchor::Right).At({-(B.scoreWidth + B.diffWidth + B.arrowSize / 2), 0})
                .Size({B.arrowSize, B.arrowSize}).Image().Hits(false).Active(false).Bind(&LeaderboardEntryUI::arrow),
            Toolkit::Label("Diff", "", B.fontSize, B.text, TextAnchor::MiddleCenter)
                .Anchors({1, 0}, {1, 1}).Offsets({-(B.scoreWidth + B.diffWidth), 0}, {-B.scoreWidth, 0})
                .Active(false).Bind(&LeaderboardEntryUI::diffT),
            Toolkit::Label("Score", "", B.fontSize, B.score, TextAnchor::MiddleRight)
                .Anchors({1, 0}, {1, 1}).Offsets({-B.scoreWidth, 0}, {-B.margin, 0})
                .Bind(&LeaderboardEntryUI::victoryPointDisplay));
}

// The list sits on the same node as its scroll area and hears of each change through OnScroll.
// Content hangs from the viewport's top edge with its pivot there and starts with no height, so it
// grows downward.
Node SmartLeaderboardDescription(std::string name) {
    // Width 0 goes with anchors that span the parent from left to right: the row is as wide as its
    // parent, and only the height of 110 is its own.
    Platform::Prefab row = Toolkit::PrefabOf(
        LeaderboardRowDescription("Row", {.size = {0, B.itemHeight}, .tinted = true, .keepSprite = true})
            .Anchors({0, 1}, {1, 1}));
    return Node(std::move(name)).Stretch().Image(B.board)
        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
        .With<SmartListScroller>()
        .Configure<SmartListScroller>([row](SmartListScroller& list) {
            list.rowTemplate = row;
            // The same number as the row template's height; the two have to change together or the
            // rows overlap or drift apart.
            list.itemHeight = B.itemHeight;
            list.extraLeaderboardUIEntryCount = B.extraRows;
        })
        .Bind(&SmartListScroller::scrollRect)
        .On(&Platform::ScrollRect::onValueChanged, &SmartListScroller::OnScroll)
        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask().Part(Toolkit::Role::Viewport)
                      .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0})
                                    .Part(Toolkit::Role::Content)));
}

// The texts share the upper half and the slider takes the lower one. Of its 60 units, 16 go at the
// bottom and 8 at the top, which leaves a bar 36 high. It only displays a value from 0 to 1 and
// takes no input. FontSize after Label replaces the row's 34 with the strip's 30.
Node SeasonStatusDescription(std::string name) {
    return Node(std::move(name)).Size(B.stripSize).Preferred(-1, B.stripSize.y).Image(B.strip).With<SeasonStatusUI>()
        .Children(
            Toolkit::Label("Title", "", B.fontSize, B.text, TextAnchor::MiddleLeft)
                .Anchors({0, 0.5f}, {0.5f, 1}).Offsets({B.margin, 0}, {0, 0})
                .FontSize(B.stripFont).Bind(&SeasonStatusUI::seasonTitle),
            Toolkit::Label("DaysRemaining", "", B.fontSize, B.text, TextAnchor::MiddleRight)
                .Anchors({0.5f, 0.5f}, {1, 1}).Offsets({0, 0}, {-B.margin, 0})
                .FontSize(B.stripFont).Bind(&SeasonStatusUI::seasonDaysRemaining),
            Node("Slider").Anchors({0, 0}, {1, 0.5f}).Offsets({B.margin, B.margin}, {-B.margin, -B.margin / 2})
                .Image(B.sliderBack).Slider(0, 1, 0).Interactable(false).Bind(&SeasonStatusUI::daysRemainingSlider)
                .Children(Node("Fill").Stretch().Image(B.sliderFill).Hits(false).Part(Toolkit::Role::SliderFill)));
}

}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {

namespace {

using L = LeaderboardScreen;

// The popup's numbers on a 1080 × 1920 canvas (P: one name per table across the folder).
constexpr struct {
    int sortingOrder = 42;
    glm::vec2 reference{1080, 1920};
    Color dimmer{0, 0, 0, 0.75f};
    Platform::Padding pageInsets{30, 30, 120, 120};
    // Indexed by the view's number in SetViewColors, as is the light table below, so a new view
    // needs a colour in both.
    Color dark[4] = {{0.08f, 0.1f, 0.18f, 1}, {0.14f, 0.08f, 0.08f, 1}, {0.06f, 0.12f, 0.08f, 1}, {0.1f, 0.08f, 0.14f, 1}};
    Color light[4] = {{0.2f, 0.3f, 0.6f, 1}, {0.6f, 0.25f, 0.2f, 1}, {0.2f, 0.55f, 0.3f, 1}, {0.45f, 0.3f, 0.6f, 1}};
    glm::vec2 tabsAt{0, -40}, tabSize{300, 110};   // the middle tab's place, the others tabSpacing either side
    // Tabs are 300 wide and 320 apart, which leaves 20 between neighbours.
    float tabSpacing = 320;
    // The glow's alpha of 0.3 is its resting look; the same colour goes into tabGlowColors, where
    // the tab animation ends.
    Color tab{0.3f, 0.35f, 0.5f, 1}, shadow{0, 0, 0, 0.4f}, glow{1, 1, 1, 0.3f};
    glm::vec2 titleAt{0, -190}, titleSize{900, 70};
    float titleFont = 48;
    glm::vec2 filtersAt{0, -290}, filtersSize{960, 80}, filterSize{300, 80};
    float filterSpacing = 320;
    Color filter{0.25f, 0.3f, 0.45f, 1};
    glm::vec2 stripAt{0, -400};
    // The first place's banner.
    glm::vec2 bannerAt{0, -560}, bannerSize{960, 170}, shineSize{60, 170};
    glm::vec2 firstNameAt{0, -20}, firstNameSize{900, 70}, firstPointsAt{0, -100}, firstPointsSize{900, 60};
    Color banner{0.75f, 0.6f, 0.2f, 1};
    // The preview starts 20 above the page's bottom edge and is 480 high, so it ends at 500, and
    // 520 leaves a gap of 20 under the list. A taller preview needs a larger listBottom.
    float listTop = 750, listBottom = 520;   // below the banner, above the preview
    // Has to hold three rows of 110, the button of 100 and three gaps of 10, 460 in all.
    float previewHeight = 480;
    float buttonHeight = 100;
    glm::vec2 facebookAt{0, 40}, facebookSize{600, 100}, closeAt{-10, -10}, closeSize{90, 90};
    Color button{0.2f, 0.65f, 0.3f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    float font = 36;
} P;

// The text hangs from its parent's top edge, so a negative y in `at` moves it down.
Node Text(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Ref<Platform::Text> L::*member) {
    return Toolkit::Label(std::move(name), at, size, fontSize, B.text).Anchor(Anchor::Top).Bind(member);
}

// The view number gives both the place and the tap's argument: 0, 1 and 2 stand at x = -320, 0 and
// 320. Shadow and glow reach 6 and 10 past the button on each side and take no hits, so taps go to
// the button alone.
Node Tab(int32_t view, const char* name) {
    const float x = (static_cast<float>(view) - 1) * P.tabSpacing;
    return Node(std::string(name) + "Tab").Anchor(Anchor::Top).At(P.tabsAt + glm::vec2{x, 0}).Size(P.tabSize)
               .Bind(&L::tabRects).Children(
                             Node("Shadow").Stretch({-6, -6, -6, -6}).Image(P.shadow).Hits(false).Bind(&L::tabShadows),
                             Node("Glow").Stretch({-10, -10, -10, -10}).Image(P.glow).Hits(false).Bind(&L::tabGlows),
                             Node("Button").Stretch().Image(P.tab).Bind(&L::leaderboardTabImages).Button()
                                 .OnClick(&L::SetNowViewing, view)
                                 .Children(Node("Label").Stretch().Text(name).FontSize(P.font).Color(B.text)
                                               .Align(TextAnchor::MiddleCenter).Hits(false)));
}

// Placed like the tabs, but around the middle of the filter area. The number has to equal the
// LeaderboardFilter value, because SetFilterGreyscale compares it with the button's index.
Node FilterButton(int32_t filter, const char* name) {
    const float x = (static_cast<float>(filter) - 1) * P.filterSpacing;
    return Node(name).Anchor(Anchor::Center).At({x, 0}).Size(P.filterSize).Image(P.filter)
               .Bind(&L::filterButtonImages).Button().OnClick(&L::SetFilter, filter)
               .Children(Node("Label").Stretch().Text(name).FontSize(P.font).Color(B.text)
                                       .Align(TextAnchor::MiddleCenter).Hits(false));
}

// Takes the default look, so unlike the smart list's rows these are not tinted by position and may
// change their background sprite.
Node PreviewRow(int k) {
    return LeaderboardRowDescription("Row" + std::to_string(k), {.size = {960, B.itemHeight}}).Bind(&L::lastSeasonEntries);
}

}  // namespace

// Two members are called disabler. The Panel, inactive at first, is bound to the PopupHandler's;
// the screen's own is passed to PanelPopupRoot and is the one that Show and Hide call.
Node LeaderboardDescription() {
    Node root = Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, P.sortingOrder).Scaler(P.reference, 1)
                    .With<L>()
                    .Configure<L>([](L& screen) {
                                  screen.darkBackgrounds.assign(std::begin(P.dark), std::end(P.dark));
                                  screen.lightBackgrounds.assign(std::begin(P.light), std::end(P.light));
                                  // One resting colour per tab; a tab without an entry gets no
                                  // glow animation.
                                  screen.tabGlowColors = {P.glow, P.glow, P.glow};
                    });
    // Banner and List are both bound to HideIfEmpty, so they appear and vanish together.
    // ReturnButton takes the middle tab's place, and SetViewColors shows it when that tab is
    // hidden. Close calls Hide directly, while the back button goes through OnBackButtonPress,
    // which may just leave last season.
    return MenuParts::PanelPopupRoot(std::move(root), &L::disabler, &L::OnBackButtonPress)
        .Children(Node("Panel").Stretch().Image(P.dimmer).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Page").Stretch(P.pageInsets).Image(P.dark[0]).Bind(&L::pageContainer).Bind(&L::darkBackgroundImages).Children(
                Tab(0, "Players"), Tab(1, "Clans"), Tab(2, "Friends"),
                Text("Title", P.titleAt, P.titleSize, P.titleFont, &L::title),
                Node("Filters").Anchor(Anchor::Top).At(P.filtersAt).Size(P.filtersSize).Bind(&L::filterArea)
                    .Children(FilterButton(0, "Global"), FilterButton(1, "Regional"), FilterButton(2, "Country")),
                SeasonStatusDescription("SeasonStatus").Anchor(Anchor::Top).At(P.stripAt).Bind(&L::seasonStatusUI),
                Node("Banner").Anchor(Anchor::Top).At(P.bannerAt).Size(P.bannerSize).Image(P.light[0])
                    .Bind(&L::lightBackgroundImages).Bind(&L::HideIfEmpty).Button().OnClick(&L::ShowFirstPlaceInfo)
                    .Children(Node("Shine").Anchor(Anchor::Left).Size(P.shineSize).Image(Color{1, 1, 1, 0.25f})
                                  .Hits(false).Bind(&L::topLeaderShineRect),
                              Text("Name", P.firstNameAt, P.firstNameSize, P.titleFont, &L::FirstName),
                              Text("VictoryPoints", P.firstPointsAt, P.firstPointsSize, P.font, &L::FirstVP),
                              Node("Particles").Rect().With<Platform::ParticleSystem>().Bind(&L::leaderParticles)),
                Node("List").Anchors({0, 0}, {1, 1}).Offsets({0, P.listBottom}, {0, -P.listTop}).Bind(&L::HideIfEmpty)
                    .Children(SmartLeaderboardDescription("Board").Bind(&L::smartLeaderboardList)),
                Node("LastSeasonPreview").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Offsets({0, 20}, {0, 20 + P.previewHeight})
                    .Column(10).ControlChildSize(true, true).ExpandChildren(true, false).Bind(&L::lastSeasonPreviewArea)
                    .Children(PreviewRow(0), PreviewRow(1), PreviewRow(2),
                              Toolkit::ColumnItem("SeasonButton", P.buttonHeight).Image(P.button)
                                  .Button().OnClick(&L::GotoSeasonUI)
                                  .Children(Node("Label").Stretch().Text("Last season").FontSize(P.font).Color(B.text)
                                                .Align(TextAnchor::MiddleCenter).Hits(false))),
                Node("ReturnButton").Anchor(Anchor::Top).At(P.tabsAt).Size(P.tabSize).Image(P.button)
                    .Active(false).Bind(&L::lastReasonReturnButton).Button().OnClick(&L::ReturnToPlayers),
                Node("FacebookArea").Anchor(Anchor::Bottom).At(P.facebookAt).Size(P.facebookSize).Image(P.tab)
                    .Active(false).Bind(&L::facebookArea).Button().OnClick(&L::FacebookClick),
                Node("Close").Anchor(Anchor::TopRight).At(P.closeAt).Size(P.closeSize).Image(P.close).Button()
                    .OnClick(&L::Hide))));
}

ScreenTemplate LeaderboardScreenTemplate() { return {Toolkit::PrefabOf(LeaderboardDescription())}; }

}  // namespace Quarrystone::Drovn::Game
