#pragma once
// The daily login reward popup: today's reward of the consecutive-login run beside tomorrow's,
// the time left until tomorrow, the collect button, and afterwards a teaser of the shop's first
// daily deal. Below the rewards: the season strip and a leaderboard callout whose pages are the
// ranking rows of the top player, the top clan and the player's own global, friend and clan
// places, paged every 5 s. The main menu's start-up opens it with today's login entry and waits
// while it shows; its own timer opens it again when a new day's entry arrives while the menu
// stays up. Its slot of the main menu (MenuScreens::dailyReward).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/client_clock.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "rules/meta_ruleset.h"
#include "rules/player_inbox.h"
#include "rules/store_rules.h"
#include "ui/shop/daily/ranking_progress_ui.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/page_scroller.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// The rewards of one day as the popup reads them (dust is not shown).
struct DayRewards {
    int32_t gems = 0, gold = 0, runes = 0;
    int32_t cardId = 0, cardQuantity = 0;
    bool hasCard = false;
    int32_t chestId = 0, chestCount = 0;   // chestCount 0: no chest
};
DayRewards TodayRewards(const SharedDataDefinitions::PlayerInboxEntry& entry);
DayRewards TomorrowRewards(const SharedDataDefinitions::LoginDayReward& day);
// The index of tomorrow's reward in a list of `count` days: DayAward + 1, kept inside the list;
// none for an empty list.
std::optional<size_t> TomorrowIndex(size_t count, int32_t dayAward);

// The reward rows of a day's column, in the order they are counted.
enum class RewardRow { Gems, Gold, Runes, Universal, Card, Chest };
inline constexpr size_t kRewardRowCount = 6;

// A day's column: the deal that its single tile draws, which rows show and their amounts.
struct DayColumnPlan {
    SharedDataDefinitions::DailyDeal deal;
    std::array<bool, kRewardRowCount> shown{};
    std::array<std::string, kRewardRowCount> amount{};
    int32_t rows = 0;
    int32_t cardRarity = -1;   // the card's rarity, -1 without a card
};
// `prestigeTier`: the tier of a "Prestige" chest (today's first chest tier, when today has one).
DayColumnPlan PlanDayColumn(const DayRewards& rewards, const SharedDataDefinitions::MetaRuleset& rules,
                            std::optional<int32_t> prestigeTier);

// The tile that draws one deal: its art by kind, the amount and the price.
class RewardDealTile : public Platform::Component {
public:
    void Setup(const SharedDataDefinitions::DailyDeal& deal);

    Platform::Ref<Platform::Image> art;
    Platform::Ref<Platform::Text> amount, price, caption;
    SharedDataDefinitions::DailyDeal shownDeal;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The parts of one day's column (0 today, 1 tomorrow).
struct DayColumnParts {
    Platform::Ref<Platform::RectTransform> column;                 // leftContainer / rightContainer
    Platform::Ref<Platform::RectTransform> multiRewardContainer;   // the list of two rows or more
    // The rows and their amounts (tomorrow's are the "next" twins of today's).
    Platform::Ref<Platform::GameObject> multiRewardGems, multiRewardGold, multiRewardRune, multiRewardUniversal,
        multiRewardCard, multiRewardChest;
    Platform::Ref<Platform::Text> multiGemsAmt, multiGoldAmt, multiRuneAmt, multiUniversalAmt, multiCardAmt, multiChestAmt;
    Platform::Ref<RewardDealTile> singleRewardUI;
    Platform::Ref<Platform::Image> universalIcon, cardIcon, cardRarityIcon;
    Platform::Ref<ChestUI> chestUI;
    glm::vec2 singleStartSizeDelta{0}, multiStartSizeDelta{0};

    Platform::Ref<Platform::GameObject>& RowObject(RewardRow row);
    Platform::Ref<Platform::Text>& Amount(RewardRow row);
};

class DailyRewardScreen final : public DailyRewardUI, public IPageAdapter {
public:
    static constexpr float MOTION_TWEEN_DURATION = 0.25f, FADE_TWEEN_DURATION = 0.5f, FADE_TWEEN_AMT = 0.85f,
                           SUBTITLE_OFFSET = 44, FOOTER_OFFSET = 12, SMALL_SPRITE_OFFSET = 100,
                           LEADERBOARD_BG_DEFAULT_HEIGHT = 360, LEADERBOARD_BG_SHORT_HEIGHT = 286;
    static constexpr float kPageSeconds = 5;   // the callout pages after this much unscaled time

    // DailyRewardUI
    void DisplayDailyLoginBonusMessage(const SharedDataDefinitions::PlayerInboxEntry& message) override;
    bool IsDisplayed() const { return disabler && disabler->IsDisplayed(); }

    // Buttons.
    void OnCollectPress();
    void GoToShop();
    void HideIfShopButtonActive();
    void Hide();
    void OnTodayChestInfoPress();
    void OnTomorrowChestInfoPress();
    void OnTopLeaderPress();
    void OnTopClanPress();
    void OnMyRankingPress();
    void OnMyClanPress();

    // The three board replies (rows: a JSON array; the view is not read).
    void GlobalLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void FriendLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void ClanLeaderboardReceived(const SharedDataDefinitions::LeaderboardRows& rows, SharedDataDefinitions::LeaderboardView view);
    void ShowLeaderboardCallout();
    void OnRewardCollectComplete();
    Platform::Routine TimerRefresh();

    // IPageAdapter: the callout's pages are the rows that have been filled.
    int32_t ItemCount() const override;
    void Populate(Platform::GameObject& page, int32_t index) override;

    // ----- set in the template -----
    Platform::Ref<Platform::Image> backgroundFade;
    Platform::Ref<SeasonStatusStrip> seasonStatusUI;
    Platform::Ref<Platform::GameObject> collectButton, shopButton, okayButton, closeButton, seasonEndsContainer;
    Platform::Ref<Platform::RectTransform> background, foregroundRewards, leaderboardCalloutRect, leaderboardBackground,
        topPlayerContainer, topClanContainer, globalRankingContainer, friendRankingContainer, clanRankingContainer;
    Platform::Ref<Platform::Text> title, countdownLabel, leftHeaderText;
    Platform::Ref<InfinitePageScroller> lbCalloutScroll;
    Platform::Ref<RankingProgressUI> topPlayer, topClan, globalRanking, friendRanking, clanRanking;
    std::array<DayColumnParts, 2> columns;   // today, tomorrow
    // Where the ranking rows' holders wait while no callout page shows them (inactive).
    Platform::Ref<Platform::GameObject> rowsParking;
    float multiEntryHeight = 82;

    // ----- state -----
    std::optional<SharedDataDefinitions::PlayerInboxEntry> message;
    glm::vec2 bgStartSizeDelta{0};
    int32_t todayChestId = 0, tomorrowChestId = 0;
    std::string firstPlaceId, firstPlaceClanId;
    bool globalLBReceived = false, friendLBReceived = false, clanLBReceived = false, seasonChanged = false;
    // The clock the countdown and the day's turn read; the controller's when none (tests set one).
    const Platform::IClientClock* clock = nullptr;
    // The callout page last told it is centred (-1 none).
    int32_t centredIndex = -1;
    // The steps of the last deal teaser as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> teaserSteps;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void FillColumn(size_t index, const DayRewards& rewards, std::optional<int32_t> prestigeTier);
    void MaybeShowCallout();
    void ShowChestInfo(int32_t chestId);
    std::vector<RankingProgressUI*> Pages() const;
    Platform::RectTransform* PageHolder(RankingProgressUI* row) const;
    Platform::UtcTime Now() const;

    Platform::Sequence openSequence_, showShopDealSequence_, showLeaderboardSequence_;
    glm::vec2 foregroundStartSizeDelta_{0}, foregroundStartPosition_{0};
    std::array<float, 2> columnStartPreferred_{-1, -1};
};

}  // namespace Quarrystone::Drovn::Game
