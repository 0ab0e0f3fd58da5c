#include "ui/menu/leaderboard/leaderboard_template.h"

#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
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
    return std::move(Node(std::move(name)).Anchors(anchorMin, anchorMax).Offsets(offsetMin, offsetMax).Text("")
                         .FontSize(B.fontSize).Color(color).Align(align).Hits(false));
}

}  // namespace

Node LeaderboardRowDescription(std::string name, const LeaderboardRowLook& look) {
    const float h = look.size.y;
    return std::move(
        Node(std::move(name)).Size(look.size).Preferred(-1, h).Image(B.row).With<LeaderboardEntryUI>()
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
                    .Bind(&LeaderboardEntryUI::victoryPointDisplay)));
}

Node SmartLeaderboardDescription(std::string name) {
    Platform::Prefab row = Toolkit::PrefabOf(
        LeaderboardRowDescription("Row", {.size = {0, B.itemHeight}, .tinted = true, .keepSprite = true})
            .Anchors({0, 1}, {1, 1}));
    return std::move(
        Node(std::move(name)).Stretch().Image(B.board)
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
                                        .Part(Toolkit::Role::Content))));
}

Node SeasonStatusDescription(std::string name) {
    return std::move(
        Node(std::move(name)).Size(B.stripSize).Preferred(-1, B.stripSize.y).Image(B.strip).With<SeasonStatusUI>()
            .Children(
                Label("Title", {0, 0.5f}, {0.5f, 1}, {B.margin, 0}, {0, 0}, TextAnchor::MiddleLeft, B.text)
                    .FontSize(B.stripFont).Bind(&SeasonStatusUI::seasonTitle),
                Label("DaysRemaining", {0.5f, 0.5f}, {1, 1}, {0, 0}, {-B.margin, 0}, TextAnchor::MiddleRight, B.text)
                    .FontSize(B.stripFont).Bind(&SeasonStatusUI::seasonDaysRemaining),
                Node("Slider").Anchors({0, 0}, {1, 0.5f}).Offsets({B.margin, B.margin}, {-B.margin, -B.margin / 2})
                    .Image(B.sliderBack).Slider(0, 1, 0).Interactable(false).Bind(&SeasonStatusUI::daysRemainingSlider)
                    .Children(Node("Fill").Stretch().Image(B.sliderFill).Hits(false).Part(Toolkit::Role::SliderFill))));
}

}  // namespace Quarrystone::Drovn::Game
