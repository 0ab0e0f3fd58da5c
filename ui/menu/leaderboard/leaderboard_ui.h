#pragma once
// The leaderboards popup: the best players, the best clans, the player's friends and last
// season's final list, each as a leader banner for first place and a smart list of the other
// rows; players and clans filtered to the world, the continent or the country. Under the player
// view it previews last season's top three, with a button to the season reset screen. Replies of
// the clans board also keep the clan hub's place ("ClanHubRank"), whoever asked for them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "ui/menu/leaderboard/leaderboard_entry_ui.h"
#include "ui/menu/leaderboard/season_status_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/smart_list_scroller.h"

namespace Quarrystone::Drovn::Game {

// The row records of a board's rows, each ranked by its place in the reply, for the view given.
std::vector<LeaderboardEntryData> LeaderboardRecords(const SharedDataDefinitions::LeaderboardRows& rows,
                                                     SharedDataDefinitions::LeaderboardView view);

class LeaderboardScreen final : public LeaderboardUI {
public:
    static constexpr int32_t lastTabObjectIndex = 7;
    static constexpr int32_t lastSeasonPreviewCount = 3;

    // LeaderboardUI
    void Show(PlayerModelCoordinator* coordinator) override;
    void Hide() override;
    void GotLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View dataView) override;
    void GotFriendLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View view) override;
    void ShowTopLastSeason() override;

    View currentView() const noexcept { return view_; }
    void SetCurrentView(View view);
    SharedDataDefinitions::LeaderboardFilter CurrentFilter() const noexcept { return filter_; }
    void SetCurrentFilter(SharedDataDefinitions::LeaderboardFilter filter);
    // The tabs and the filter buttons (by number, as the buttons carry them).
    void SetNowViewing(int32_t view) { SetCurrentView(static_cast<View>(view)); }
    void SetFilter(int32_t filter) { SetCurrentFilter(static_cast<SharedDataDefinitions::LeaderboardFilter>(filter)); }
    void QueryLB();
    void GotLastSeasonData(const SharedDataDefinitions::LeaderboardRows& rows);
    void ShowLastSeason();
    void ShowFirstPlaceInfo();
    void GotoSeasonUI();
    void FacebookClick();
    void OnBackButtonPress();
    void ReturnToPlayers() { SetCurrentView(View::Player); }
    void SetViewColors(bool animateTab);
    void SetFilterGreyscale();
    void AnimateTab(int32_t tabIndex);
    void ResetTabTweens();
    void LeaderShine();
    void PlayOpenTween();

    // ----- the layout -----
    Platform::Ref<SmartListScroller> smartLeaderboardList;
    Platform::Ref<SeasonStatusUI> seasonStatusUI;
    std::vector<Platform::Ref<Platform::Image>> filterButtonImages;
    Platform::Ref<Platform::Text> title;
    std::vector<Platform::Ref<Platform::Image>> leaderboardTabImages, tabShadows, tabGlows;
    std::vector<Platform::Ref<Platform::RectTransform>> tabRects;
    std::vector<Platform::Color> tabGlowColors;
    Platform::Ref<BattleScreenUI> battleScreenUi;
    Platform::Ref<Platform::GameObject> filterArea, facebookArea, lastSeasonPreviewArea, lastReasonReturnButton;
    Platform::Ref<Platform::RectTransform> pageContainer;
    std::vector<Platform::Ref<Platform::Image>> darkBackgroundImages, lightBackgroundImages;
    std::vector<Platform::Color> darkBackgrounds, lightBackgrounds;   // by view
    std::vector<Platform::Ref<LeaderboardEntryUI>> lastSeasonEntries;
    std::vector<Platform::Ref<Platform::GameObject>> HideIfEmpty;
    Platform::Ref<Platform::Text> FirstName, FirstVP;
    Platform::Ref<Platform::RectTransform> topLeaderShineRect;
    Platform::Ease leaderShineCurve = Platform::Ease::InOutSine;
    Platform::Ref<Platform::ParticleSystem> leaderParticles;
    float startingTweenPos = -93;
    int32_t selectedFilterSprite = 0, deselectedFilterSprite = 1;
    float tabScaleDuration = 0.3f, tabScaleX = 0.15f, tabScaleY = 0.15f, tabGlowDuration = 0.4f;

    std::string FirstPublicProfileID, FirstClanID;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void ShowRows(std::vector<LeaderboardEntryData> records, View view);
    void SetHideIfEmpty(bool shown);
    PlayerModelCoordinator* Coordinator() const;

    View view_ = View::Player;
    SharedDataDefinitions::LeaderboardFilter filter_ = SharedDataDefinitions::LeaderboardFilter::Global;
    Platform::Sequence openSequence, topLeaderShineSequence;
    Platform::Tween tabPunchTween, tabGlowTween;
    std::optional<bool> facebookShown_;
};

ScreenTemplate LeaderboardScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
