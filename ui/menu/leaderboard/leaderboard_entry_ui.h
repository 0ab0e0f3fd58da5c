#pragma once
// A leaderboard's rows: the row record, the row view (rank, name, score, picture, the background
// that alternates with the row's position, the rank-change arrow, the tap that opens the player's
// profile or the clan), the rows of a long board on the toolkit's smart list, and the cycler that
// pages a short board up and down on its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/smart_list_scroller.h"

namespace Quarrystone::Drovn::Game {

struct LeaderboardEntryData {
    SharedDataDefinitions::LeaderboardView lbViewType = SharedDataDefinitions::LeaderboardView::Player;
    std::string name;
    int64_t score = 0;
    std::string scoreString;   // shown instead of score when not empty
    std::string Id;            // a player's public profile id or a clan's id; the row's identity
    int32_t rank = 0;
    std::string rankString;    // shown instead of rank when not empty
    Sprite image;              // a picture (a friend's); no name: none
};

// The score text of a row: scoreString read as a whole number (grouped), else as a number with
// two decimals, else as it stands; score grouped when scoreString is empty.
std::string LeaderboardScoreText(const LeaderboardEntryData& data);

class LeaderboardEntryUI : public Platform::Component {
public:
    // Fills the row from `data` at position `count` of its board (the alternating background and
    // tint); nothing at all when the row shows a record of the same Id already.
    void SetupItemData(const LeaderboardEntryData& data, int32_t count, bool doSpriteColoring);
    // A change of rank: up (positive) or down, in its colour with the arrow turned; 0 shows none.
    void ShowDiff(int32_t diff);
    // The row's button: the player's profile, or the clan page and then the clan's information.
    void OnClick();

    Platform::Ref<BattleScreenUI> BattleScreenUi;
    std::vector<Platform::Ref<Platform::Image>> bgImages;
    Platform::Ref<Platform::Text> rankDisplay, nameDisplay, victoryPointDisplay;
    Platform::Ref<Platform::Image> profileImage;
    Platform::Ref<Platform::Image> ownImage;   // the row's own image, tinted by position
    bool disableEntrySpriteChange = false;
    bool doSpriteColoring = false;
    std::vector<Platform::Color> spriteColors;
    Platform::Color increaseColor{0.3f, 0.85f, 0.35f, 1}, decreaseColor{0.9f, 0.3f, 0.25f, 1};
    Platform::Ref<Platform::Image> arrow;
    Platform::Ref<Platform::Text> diffT;

    const LeaderboardEntryData* myData() const noexcept { return hasData_ ? &myData_ : nullptr; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    LeaderboardEntryData myData_;
    bool hasData_ = false;
};

// A board of rows on a smart list: the rows are filled from `rows` (shared, so the list can keep
// them) and open profiles through `battleScreen`.
void ShowLeaderboard(SmartListScroller& list, std::shared_ptr<const std::vector<LeaderboardEntryData>> rows,
                     BattleScreenUI* battleScreen);

// Pages a board of two or three rows from top to bottom and back while it is shown, in real time:
// each stop for `pauseTime`, each move between stops for `moveTime`.
class SeasonLBCycler : public Platform::Component {
public:
    Platform::Ref<Platform::Image> background;
    std::string restingBG, motionBG;
    Platform::Ref<Platform::ScrollRect> lbScroll;
    float moveTime = 0.07f;
    float pauseTime = 3.0f;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine Cycle();
    void Stop(float position);
    void Move();

    Platform::RoutineId routine_{};
};

}  // namespace Quarrystone::Drovn::Game
