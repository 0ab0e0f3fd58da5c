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
    float rankWidth = 120, scoreWidth = 220, pictureSize = 80, arrowSize = 36, diffWidth = 90;
    float margin = 16;
    float itemHeight = 110;
    int32_t extraRows = 2;
    Color board{0.06f, 0.07f, 0.1f, 1};
    glm::vec2 stripSize{900, 120};
    Color strip{0.1f, 0.12f, 0.2f, 1}, sliderBack{0.2f, 0.2f, 0.25f, 1}, sliderFill{0.35f, 0.6f, 1.0f, 1};
    float stripFont = 30;
} B;

Node Label(std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax,
           TextAnchor align, Color color) {
    return Node(std::move(name)).Anchors(anchorMin, anchorMax).Offsets(offsetMin, offsetMax).Text("")
               .FontSize(B.fontSize).Color(color).Align(align).Hits(false);
}

}  // namespace

Node LeaderboardRowDescription(std::string name, const LeaderboardRowLook& look) {
    const float h = look.size.y;
    return Node(std::move(name)).Size(look.size).Preferred(-1, h).Image(B.row).With<LeaderboardEntryUI>()
        .Configure<LeaderboardEntryUI>([look](LeaderboardEntryUI& row) {
            row.doSpriteColoring = look.tinted;
            row.disableEntrySpriteChange = look.keepSprite;
            row.spriteColors = {B.oddTint, B.evenTint};
        })
        .Bind(&LeaderboardEntryUI::bgImages).Bind(&LeaderboardEntryUI::ownImage)
        .Button().OnClick(&LeaderboardEntryUI::OnClick)
        .Children(
            Label("Rank", {0, 0}, {0, 1}, {B.margin, 0}, {B.rankWidth, 0}, TextAnchor::MiddleLeft, B.text)
                .Bind(&LeaderboardEntryUI::rankDisplay),
            Node("Picture").Anchor(Anchor::Left).At({B.rankWidth + B.pictureSize / 2, 0})
                .Size({B.pictureSize, B.pictureSize}).Image().Hits(false).Active(false)
                .Bind(&LeaderboardEntryUI::profileImage),
            Label("Name", {0, 0}, {1, 1}, {B.rankWidth + B.pictureSize + B.margin, 0},
                  {-(B.scoreWidth + B.diffWidth + B.arrowSize), 0}, TextAnchor::MiddleLeft, B.text)
                .Bind(&LeaderboardEntryUI::nameDisplay),
            Node("Arrow").Anchor(Anchor::Right).At({-(B.scoreWidth + B.diffWidth + B.arrowSize / 2), 0})
                .Size({B.arrowSize, B.arrowSize}).Image().Hits(false).Active(false).Bind(&LeaderboardEntryUI::arrow),
            Label("Diff", {1, 0}, {1, 1}, {-(B.scoreWidth + B.diffWidth), 0}, {-B.scoreWidth, 0},
                  TextAnchor::MiddleCenter, B.text)
                .Active(false).Bind(&LeaderboardEntryUI::diffT),
            Label("Score", {1, 0}, {1, 1}, {-B.scoreWidth, 0}, {-B.margin, 0}, TextAnchor::MiddleRight, B.score)
                .Bind(&LeaderboardEntryUI::victoryPointDisplay));
}

Node SmartLeaderboardDescription(std::string name) {
    Platform::Prefab row = Toolkit::PrefabOf(
        LeaderboardRowDescription("Row", {.size = {0, B.itemHeight}, .tinted = true, .keepSprite = true})
            .Anchors({0, 1}, {1, 1}));
    return Node(std::move(name)).Stretch().Image(B.board)
        .ScrollArea(false, true, Platform::ScrollRect::MovementType::Clamped)
        .With<SmartListScroller>()
        .Configure<SmartListScroller>([row](SmartListScroller& list) {
            list.rowTemplate = row;
            list.itemHeight = B.itemHeight;
            list.extraLeaderboardUIEntryCount = B.extraRows;
        })
        .Bind(&SmartListScroller::scrollRect)
        .On(&Platform::ScrollRect::onValueChanged, &SmartListScroller::OnScroll)
        .Children(Node("Viewport").Stretch().Pivot({0, 1}).Image(Color{0, 0, 0, 0}).Mask().Part(Toolkit::Role::Viewport)
                      .Children(Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0})
                                    .Part(Toolkit::Role::Content)));
}

Node SeasonStatusDescription(std::string name) {
    return Node(std::move(name)).Size(B.stripSize).Preferred(-1, B.stripSize.y).Image(B.strip).With<SeasonStatusUI>()
        .Children(
            Label("Title", {0, 0.5f}, {0.5f, 1}, {B.margin, 0}, {0, 0}, TextAnchor::MiddleLeft, B.text)
                .FontSize(B.stripFont).Bind(&SeasonStatusUI::seasonTitle),
            Label("DaysRemaining", {0.5f, 0.5f}, {1, 1}, {0, 0}, {-B.margin, 0}, TextAnchor::MiddleRight, B.text)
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
    Color dark[4] = {{0.08f, 0.1f, 0.18f, 1}, {0.14f, 0.08f, 0.08f, 1}, {0.06f, 0.12f, 0.08f, 1}, {0.1f, 0.08f, 0.14f, 1}};
    Color light[4] = {{0.2f, 0.3f, 0.6f, 1}, {0.6f, 0.25f, 0.2f, 1}, {0.2f, 0.55f, 0.3f, 1}, {0.45f, 0.3f, 0.6f, 1}};
    float tabY = -40, tabWidth = 300, tabHeight = 110, tabSpacing = 320;
    Color tab{0.3f, 0.35f, 0.5f, 1}, shadow{0, 0, 0, 0.4f}, glow{1, 1, 1, 0.3f};
    float titleY = -190, titleHeight = 70, titleFont = 48;
    float filterY = -290, filterWidth = 300, filterHeight = 80, filterSpacing = 320;
    Color filter{0.25f, 0.3f, 0.45f, 1};
    float stripY = -400;
    float bannerY = -560, bannerHeight = 170;
    Color banner{0.75f, 0.6f, 0.2f, 1};
    float listTop = 750, listBottom = 520;   // below the banner, above the preview
    float previewHeight = 480;
    float buttonHeight = 100;
    Color button{0.2f, 0.65f, 0.3f, 1}, close{0.7f, 0.2f, 0.2f, 1};
    float font = 36;
} P;

Node Text(std::string name, glm::vec2 at, glm::vec2 size, float fontSize, Platform::Ref<Platform::Text> L::*member) {
    return Node(std::move(name)).Anchor(Anchor::Top).At(at).Size(size).Text("").FontSize(fontSize)
               .Color(B.text).Align(TextAnchor::MiddleCenter).Hits(false).Bind(member);
}

Node Tab(int32_t view, const char* name) {
    const float x = (static_cast<float>(view) - 1) * P.tabSpacing;
    return Node(std::string(name) + "Tab").Anchor(Anchor::Top).At({x, P.tabY}).Size({P.tabWidth, P.tabHeight})
               .Bind(&L::tabRects).Children(
                             Node("Shadow").Stretch({-6, -6, -6, -6}).Image(P.shadow).Hits(false).Bind(&L::tabShadows),
                             Node("Glow").Stretch({-10, -10, -10, -10}).Image(P.glow).Hits(false).Bind(&L::tabGlows),
                             Node("Button").Stretch().Image(P.tab).Bind(&L::leaderboardTabImages).Button()
                                 .OnClick(&L::SetNowViewing, view)
                                 .Children(Node("Label").Stretch().Text(name).FontSize(P.font).Color(B.text)
                                               .Align(TextAnchor::MiddleCenter).Hits(false)));
}

Node FilterButton(int32_t filter, const char* name) {
    const float x = (static_cast<float>(filter) - 1) * P.filterSpacing;
    return Node(name).Anchor(Anchor::Center).At({x, 0}).Size({P.filterWidth, P.filterHeight}).Image(P.filter)
               .Bind(&L::filterButtonImages).Button().OnClick(&L::SetFilter, filter)
               .Children(Node("Label").Stretch().Text(name).FontSize(P.font).Color(B.text)
                                       .Align(TextAnchor::MiddleCenter).Hits(false));
}

Node PreviewRow(int k) {
    return LeaderboardRowDescription("Row" + std::to_string(k), {.size = {960, B.itemHeight}}).Bind(&L::lastSeasonEntries);
}

}  // namespace

Node LeaderboardDescription() {
    Node root = Node("").Stretch().Canvas(Platform::RenderMode::ScreenSpaceOverlay, P.sortingOrder).Scaler(P.reference, 1)
                    .With<L>()
                    .Configure<L>([](L& screen) {
                                  screen.darkBackgrounds.assign(std::begin(P.dark), std::end(P.dark));
                                  screen.lightBackgrounds.assign(std::begin(P.light), std::end(P.light));
                                  screen.tabGlowColors = {P.glow, P.glow, P.glow};
                    });
    return MenuParts::PanelPopupRoot(std::move(root), &L::disabler, &L::OnBackButtonPress)
        .Children(Node("Panel").Stretch().Image(P.dimmer).Active(false).Bind(&PopupHandler::disabler).Children(
            Node("Page").Stretch(P.pageInsets).Image(P.dark[0]).Bind(&L::pageContainer).Bind(&L::darkBackgroundImages).Children(
                Tab(0, "Players"), Tab(1, "Clans"), Tab(2, "Friends"),
                Text("Title", {0, P.titleY}, {900, P.titleHeight}, P.titleFont, &L::title),
                Node("Filters").Anchor(Anchor::Top).At({0, P.filterY}).Size({960, P.filterHeight}).Bind(&L::filterArea)
                    .Children(FilterButton(0, "Global"), FilterButton(1, "Regional"), FilterButton(2, "Country")),
                SeasonStatusDescription("SeasonStatus").Anchor(Anchor::Top).At({0, P.stripY}).Bind(&L::seasonStatusUI),
                Node("Banner").Anchor(Anchor::Top).At({0, P.bannerY}).Size({960, P.bannerHeight}).Image(P.light[0])
                    .Bind(&L::lightBackgroundImages).Bind(&L::HideIfEmpty).Button().OnClick(&L::ShowFirstPlaceInfo)
                    .Children(Node("Shine").Anchor(Anchor::Left).Size({60, P.bannerHeight}).Image(Color{1, 1, 1, 0.25f})
                                  .Hits(false).Bind(&L::topLeaderShineRect),
                              Text("Name", {0, -20}, {900, 70}, P.titleFont, &L::FirstName),
                              Text("VictoryPoints", {0, -100}, {900, 60}, P.font, &L::FirstVP),
                              Node("Particles").Rect().With<Platform::ParticleSystem>().Bind(&L::leaderParticles)),
                Node("List").Anchors({0, 0}, {1, 1}).Offsets({0, P.listBottom}, {0, -P.listTop}).Bind(&L::HideIfEmpty)
                    .Children(SmartLeaderboardDescription("Board").Bind(&L::smartLeaderboardList)),
                Node("LastSeasonPreview").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Offsets({0, 20}, {0, 20 + P.previewHeight})
                    .Column(10).ControlChildSize(true, true).ExpandChildren(true, false).Bind(&L::lastSeasonPreviewArea)
                    .Children(PreviewRow(0), PreviewRow(1), PreviewRow(2),
                              Node("SeasonButton").Size({0, P.buttonHeight}).Preferred(-1, P.buttonHeight).Image(P.button)
                                  .Button().OnClick(&L::GotoSeasonUI)
                                  .Children(Node("Label").Stretch().Text("Last season").FontSize(P.font).Color(B.text)
                                                .Align(TextAnchor::MiddleCenter).Hits(false))),
                Node("ReturnButton").Anchor(Anchor::Top).At({0, P.tabY}).Size({P.tabWidth, P.tabHeight}).Image(P.button)
                    .Active(false).Bind(&L::lastReasonReturnButton).Button().OnClick(&L::ReturnToPlayers),
                Node("FacebookArea").Anchor(Anchor::Bottom).At({0, 40}).Size({600, P.buttonHeight}).Image(P.tab)
                    .Active(false).Bind(&L::facebookArea).Button().OnClick(&L::FacebookClick),
                Node("Close").Anchor(Anchor::TopRight).At({-10, -10}).Size({90, 90}).Image(P.close).Button()
                    .OnClick(&L::Hide))));
}

ScreenTemplate LeaderboardScreenTemplate() { return {Toolkit::PrefabOf(LeaderboardDescription())}; }

}  // namespace Quarrystone::Drovn::Game
