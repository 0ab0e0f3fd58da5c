#pragma once
// The main menu and its screens as the coordinators, the server calls and the controller reach
// them: the main menu (root of its template, an IGameUI), the battle page with its replay list,
// the loading, login, news, options, leaderboard, challenges and account screens, the header
// animations and the card release popup (stand-ins: presentation/headless/).

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/instance.h"
#include "presentation/battle_interface.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "presentation/interface_toolkit.h"
#include "presentation/shop.h"
#include "rules/battle_log.h"
#include "rules/challenges.h"
#include "rules/leaderboard_rows.h"
#include "rules/player_inbox.h"
#include "rules/player_profile.h"
#include "rules/session_payloads.h"
#include "rules/shared_enums.h"
#include "platform/tween/tween.h"

namespace Quarrystone::Platform {
class Canvas;          // platform/ui/canvas.h
class RectTransform;   // platform/ui/rect_transform.h
class Text;            // platform/ui/graphic.h
class Slider;          // platform/ui/widgets.h
}  // namespace Quarrystone::Platform

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// ----- interfaces -----

// The account chooser: this device's character against the other account's.
class AssociateDeviceUI : public Platform::Component {
public:
    static AssociateDeviceUI* instance(Platform::Engine& engine) { return InstanceOf<AssociateDeviceUI>(engine); }
    virtual void Show(const SharedDataDefinitions::AssociateSocialIDPayload& payload,
                      SharedDataDefinitions::SocialSource platform) = 0;
};

// The replay list.
class ReplayUI : public Platform::Component {
public:
    virtual void Show() = 0;
    // The player's own replays tab.
    virtual void SelectReplays(bool animateTab) = 0;
    virtual void SelectFeatured(bool animateTab) = 0;
    virtual void RefreshShareButtons() = 0;
    virtual void OnReplaysLoaded(const std::vector<SharedDataDefinitions::BattleHeader>& headers) = 0;
    // Asks the server for the local player's stored battles again (not offline, not without a
    // player record); the list fills in when they arrive.
    virtual void LoadReplayHeaders() = 0;
    // Closes the list (its close control); ResetUI closes it when shown.
    virtual void Hide() {}
    virtual void ResetUI() {}
    // The viewed markers, one set for the list and the clan chat's shared replays: whether the
    // player has watched a battle, and a battle marked watched now (and stored) unless it is.
    virtual bool HasViewed(const std::string& /*matchId*/) { return false; }
    virtual void MarkViewed(const std::string& /*matchId*/) {}
};

// The battle transition: the emblem's flight into the loading screen and the full-screen black
// fade around leaving and entering battles. The last copy made keeps the class-wide instance.
class BattleTransitionUI : public Platform::Component {
public:
    static BattleTransitionUI* instance(Platform::Engine& engine) { return InstanceOf<BattleTransitionUI>(engine); }
    // Fades the screen to black over 0.4 s; it stays black until faded out.
    virtual void FadeToBlack() = 0;
    // Shows both canvases and holds the menu's scroll lock -80; HideUI hides them and releases it.
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    // The emblem flies from the battle button (its world position) to the screen's middle while
    // the screen darkens, bursts (the loading screen opens behind it) and shrinks away; the whole
    // animation's length in seconds.
    virtual float TransitionToLoading(glm::vec3 battleButtonPosition, bool fromRuneUI) = 0;
    // From black back to the screen over 0.4 s, stopping a fade to black where it stands.
    virtual void FadeOut() = 0;

    Platform::Ref<Platform::Canvas> mainCanvas;   // the black dimmer's
};

// One chest slot's display on the battle page, as the reward animation aims a won chest at it.
class ChestUnlockUI : public Platform::Component {
public:
    // Binds the display to the slot's chest (none: an empty slot), with the arrival's dust and
    // sound when showEffects, and restarts its countdown.
    virtual void Initialize(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::ChestSlot* chest,
                            int32_t chestIndex, bool showEffects) = 0;

    Platform::Ref<Platform::RectTransform> chestParent;   // holds the slot's chest art
    Platform::Ref<Platform::RectTransform> chestUI;       // the slot's chest art
};

class BattleScreenUI : public Platform::Component {
public:
    virtual void SetPlayerAvatarSprite(const Sprite& sp) = 0;
    // (Re)binds the battle page to the coordinator and redraws it.
    virtual void Initialize(PlayerModelCoordinator* coordinator) = 0;
    virtual void OpenLeaderboard() = 0;
    // Fetches the player's public profile and opens the profile screen when it arrives.
    virtual void ViewProfile(std::string_view publicProfileId) = 0;
    // Redraws the page from the player record.
    virtual void RefreshUI() = 0;
    // The page is left: its popups close.
    virtual void ResetUI() = 0;
    // The battle button: the battle flow, or the chest-slots-full warning first.
    virtual void TryStartBattle() = 0;
    // The news button: the news popup (NewsUI::Show without tab animation).
    virtual void ShowNewsUI() {}
    // The news badges from the news popup's unseen flags.
    virtual void SetNewsNotification() {}
    // The battle flow: rune selection once runes are unlocked, the transition, the battle.
    virtual void StartBattle() = 0;
    // A chest slot's press: the unlocking popup while it is locked or unlocking, the chest opened
    // once it is unlocked (what the menu tutorials call in place of the slot's button).
    virtual void StartOpenChest(int32_t /*chestIndex*/) {}
    // The battle button's container, as the menu tutorials frame it (null when the page has none).
    virtual Platform::RectTransform* BattleButtonTarget() const { return nullptr; }

    // ----- the hand-off of the victory reward animation -----
    // The rune point counter (also of the challenge progress track), with its punch effect.
    virtual void RefreshRunePoints(int32_t currentRunePoints, bool playPunchEffect) = 0;
    // The champion chest gauge from the reward overlay's points.
    virtual void RefreshChampionChest(bool animate) = 0;
    // Redraws one chest slot from the record (animate: the won chest lands in it).
    virtual void InitializeChestSlot(int32_t slot, bool animate) = 0;
    // The battle completed no objective: no champion point is coming.
    virtual void CancelPendingChampionChestUpdate() = 0;
    // Counts the victory points from oldPoints to the record's.
    virtual void DoVictoryPointChange(int32_t oldPoints) = 0;
    // Seconds the header's gold fly-in from prevGoldAmount to the record's gold takes (0: none).
    virtual float GetGoldIncreaseDuration(int32_t prevGoldAmount) = 0;
    virtual void DoGoldIncrease(int32_t prevGoldAmount) = 0;
    // The last step of the hand-off, also the fallback of a step that fails.
    virtual void EndVictoryRewardSequence() = 0;
    // The options popup's count of unread support messages reached the page's badge (a page
    // without the badge shows nothing).
    virtual void SetSupportNotifiction(bool /*show*/) {}
    // The openers the options dropdown's entries call: the options popup, the games service's
    // popup (GPGSUI::Show), and the dropdown itself.
    virtual void OpenOptions() {}
    virtual void ShowAchievements() {}
    virtual void OpenOptionsDropDown() {}
    virtual void CloseOptionsDropDown() {}

    // Class-wide: rune points announced by the animation and not yet counted onto the page;
    // while at least 1 a redraw leaves the rune counter alone.
    struct Shared {
        int32_t pendingRunePoints = 0;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    Platform::Ref<ReplayUI> replayPopup;
    Platform::Ref<Platform::GameObject> battleButtonIcon;   // the transition takes its place
    Platform::Ref<Platform::Text> victoryPointAmtLabel;
    Platform::Ref<Platform::RectTransform> runePointIcon;         // where rune points fly
    Platform::Ref<Platform::RectTransform> championChestShield;   // where shields fly
    std::vector<Platform::Ref<ChestUnlockUI>> chests;             // one per chest slot
    // While true the header's gold does not redraw itself.
    bool pendingHeaderUpdate = false;
    int32_t pendingChestSlotUpdate = -1;   // the slot a chest is flying into, -1 none
    bool pendingChampionChestUpdate = false;
    bool pendingChampionChestUpgrade = false;
};

class CardReleasePopup : public Platform::Component {
public:
    static CardReleasePopup* instance(Platform::Engine& engine) { return InstanceOf<CardReleasePopup>(engine); }
    // Queues and shows the release popup of the card.
    virtual void Show(int32_t theNewCard) = 0;

    // A release is announced and not yet closed (the menu's load events and the card of the day
    // wait for it).
    bool pendingNewCardReleasePopup = false;
};

// The card-of-the-day popup: today's boosted card, its boost, the countdown to the next card and,
// while the shop's card-of-the-day deal is open, a notice. It opens by itself once per
// card-of-the-day date and on demand (the battle page's tile, the level-up screen).
class CardOfTheDayUI : public Platform::Component {
public:
    // Opens the popup on the card (nothing below the feature's level or for a card not playable).
    virtual void Show(const SharedDataDefinitions::CardOfTheDayPayload& payload) = 0;
    // The automatic opening when a new card arrives: Show unless something else is up, the card's
    // date was shown already or the next card is less than 10 minutes away.
    virtual void ShowIfNotChangingSoon(const SharedDataDefinitions::CardOfTheDayPayload& payload) = 0;
    // Closes the popup, unless its opening still runs.
    virtual void Hide() = 0;

    Platform::Ref<PopupHandler> disabler;   // the popup's handler
};

// The vote for tomorrow's card of the day: the candidates dealt onto the screen in random order,
// a vote button each and a no-vote button; at most once per client date.
class CardOfDayVotingUI : public Platform::Component {
public:
    // Opens the vote on the candidates in the server's order (hidden when voted today).
    virtual void ShowVotingUI(const std::vector<int32_t>& cardOptions) = 0;
    // A vote or a no-vote is stored for today's client date.
    virtual bool VotedToday() = 0;

    Platform::Ref<PopupHandler> disabler;   // the popup's handler
};

// The challenge progress track of the challenges page, as the reward animation reaches it.
class ChallengeProgressUI : public Platform::Component {
public:
    // Class-wide: the one-time challenge reward that the battle's end screen hands over for the
    // track to give out (null when none waits).
    struct Shared {
        std::shared_ptr<const SharedDataDefinitions::GenericRewardPayload> pendingOneTimeReward;
        // The track's reward markers are not drawn (while the chest popup shows rewards); markers
        // made meanwhile start hidden.
        bool disableDividerRendering = false;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    virtual void ShowRunePoints() = 0;
    virtual void HideRunePoints() = 0;
    virtual void ShowChampionChestProgress() = 0;
    virtual void HideChampionChestProgress() = 0;
    // The track's win or loss step once the rewards have landed.
    virtual void AnimateWin() = 0;
    virtual void AnimateLoss() = 0;
    // Draws the challenge's run and shows the track (showRewardAnimation: a finished run opens its
    // end chest's display); Hide hides it.
    virtual void Show(const SharedDataDefinitions::ChallengeRule& challenge, bool showRewardAnimation) = 0;
    virtual void Hide() = 0;
    // Draws the reward markers or stops drawing them (disableDividerRendering follows); the chest
    // popup turns them back on once its queue is empty.
    virtual void SetDividerCanvases(bool isActive) = 0;

    // What the track plays when it next opens.
    bool victoryPending = false;
    bool lossPending = false;
    bool openPending = false;
    // A win or loss animation runs; the completion display of a finished run is up.
    bool animateWinInProgress = false;
    bool animateLossInProgress = false;
    bool challengeCompleteShowing = false;
    Platform::Ref<Platform::RectTransform> runePointsIcon;        // where rune points fly
    Platform::Ref<Platform::RectTransform> championChestShield;   // where shields fly
    Platform::Ref<Platform::GameObject> runePointsUI;
    Platform::Ref<Platform::GameObject> championChestProgressUI;
    // The battle page mirrors its rune counter and champion gauge here.
    Platform::Ref<Platform::Text> runePointsLabel, championProgressLabel;
    Platform::Ref<Platform::Slider> championProgressSlider;
};

// The challenges page's one popup describing a challenge, with its join button.
class ChallengeInfoPopup : public Platform::Component {
public:
    // Fills the popup for the challenge and opens it (a popup already open is refilled).
    virtual void Show(const SharedDataDefinitions::ChallengeRule& challenge) = 0;
    virtual void Hide() = 0;
};

// The challenges page: the locked screen, the list of challenges or the joined one's track. The
// last page made is the instance.
class ChallengesUI : public Platform::Component {
public:
    static ChallengesUI* instance(Platform::Engine& engine) { return InstanceOf<ChallengesUI>(engine); }
    virtual void RefreshUI(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) = 0;
    virtual void ShowChallengeSelectionScreen() = 0;
    // Shows the joined challenge's track (showRewardAnimation: see ChallengeProgressUI::Show);
    // nothing when the player has joined none of the current challenges.
    virtual void ShowChallengeProgress(bool showRewardAnimation) = 0;
    // Sets the page up (once, while the menu is built).
    virtual void Initialize() {}

    Platform::Ref<ChallengeProgressUI> challengeProgressUI;
    Platform::Ref<ChallengeInfoPopup> infoPopup;
    // The next RefreshUI hands it to the track as its showRewardAnimation, and clears it.
    bool checkForCompletedChallenge = false;
};

// The options screen's games-service buttons.
class GPGSUI : public Platform::Component {
public:
    static GPGSUI* instance(Platform::Engine& engine) { return InstanceOf<GPGSUI>(engine); }
    virtual void SetGPGConnectionState(bool isConnected) = 0;
    virtual void Show() {}
    virtual void Hide() {}
};

class HeaderStatAnimationUI : public Platform::Component {
public:
    static HeaderStatAnimationUI* instance(Platform::Engine& engine) { return InstanceOf<HeaderStatAnimationUI>(engine); }
    virtual void AddGoldDiff(int32_t diff) = 0;
    virtual void AddGemDiff(int32_t diff) = 0;
    // Queued for the experience bar's animation.
    virtual void AddXPDiff(int32_t diff) = 0;
    // The header's gold counter shows the amount (before a fly-in counts it up).
    virtual void SetGoldUI(int32_t gold) = 0;
    // Takes the first queued difference equal to `diff` out of the counters' animation (nothing
    // when none is equal).
    virtual void RemoveGoldDiff(int32_t diff) = 0;
    virtual void RemoveGemDiff(int32_t diff) = 0;

    // The fly-in's times (seconds): the icons spread, then move; one icon starts per interval.
    float spreadDuration = 0.4f, moveDuration = 1.0f, spawnDelayInterval = 0.1f;

    // A notice slides in under the header with the text.
    virtual void LoadNotification(const std::string& /*notification*/) {}
    // Drops the queued experience changes and stops their displays (a screen flies the
    // experience in itself later).
    virtual void CancelUpdateXPDisplay() {}
};

class LeaderboardUI : public Platform::Component {
public:
    using View = SharedDataDefinitions::LeaderboardView;
    static LeaderboardUI* instance(Platform::Engine& engine) { return InstanceOf<LeaderboardUI>(engine); }

    // Opens on the players of the world; Hide closes.
    virtual void Show(PlayerModelCoordinator* coordinator) = 0;
    virtual void Hide() = 0;

    // A board's rows; only shown when displayed, not empty and for the view shown.
    virtual void GotLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View dataView) = 0;
    // The friends board (the view is not read).
    virtual void GotFriendLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View lbView) = 0;
    // The top of the last season from lastSeasonResults.
    virtual void ShowTopLastSeason() = 0;

    Platform::Ref<PopupHandler> disabler;
    SharedDataDefinitions::LeaderboardRows lastSeasonResults;   // the last season's world board
};

// The pre-battle loading screen.
class LoadingUI : public Platform::Component {
public:
    static LoadingUI* instance(Platform::Engine& engine) { return InstanceOf<LoadingUI>(engine); }

    // The screen at loadPercent with no opponent and the next tip.
    virtual void ShowInitialLoad(float loadPercent) = 0;
    virtual void DisplayMyLoadingScreen() = 0;
    virtual void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles,
                                 int32_t playerIndex) = 0;
    virtual void ShowLoadPercent(float loadPercent) = 0;
    virtual void CloseUI() = 0;

    // The gates closing before a battle against another player, a routine for the caller to
    // start (on this display): the gates slide closed with their sound and shake, then after
    // 1.5 s EndGameGatesClosing. Until the screen has gates, only the wait and the end.
    virtual Platform::Routine GameGatesClosing();
    // Resets and hides the gates and the loading canvas; from now on loadingDelayFinished.
    virtual void EndGameGatesClosing() { loadingDelayFinished_ = true; }
    bool loadingDelayFinished() const noexcept { return loadingDelayFinished_; }

    std::vector<std::shared_ptr<Platform::SceneOp>> asyncLoads;   // their progress drives the bar
    Platform::Ref<Platform::Canvas> canvas;
    // A back-key press waiting to cancel matchmaking (the main menu sets it while this screen or
    // the battle transition shows).
    bool backbuttonhit = false;

protected:
    bool loadingDelayFinished_ = false;
};

// The name-entry screen.
class LoginUI : public Platform::Component {
public:
    static LoginUI* instance(Platform::Engine& engine) { return InstanceOf<LoginUI>(engine); }

    virtual void Show() = 0;
    virtual void PlayerNameAccepted() = 0;
    // Shows the localized text of the code.
    virtual void PlayerNameRejected(std::string_view errorCode) = 0;

    Platform::Ref<Platform::GameObject> disabler;   // active while the screen shows
};

class NewsUI : public Platform::Component {
public:
    static NewsUI* instance(Platform::Engine& engine) { return InstanceOf<NewsUI>(engine); }

    virtual void FetchTheNews() = 0;
    // The news document's text.
    virtual void GotTheNews(std::string_view json) = 0;
    // A customer service message (its localized-message JSON).
    virtual void DisplayCustomerServiceMessage(std::string_view message, bool newInboxItem) = 0;
    virtual void Show(PlayerModelCoordinator* pmc, bool forceTabAnimation) = 0;
    // Online: the inbox, then the stored news document, again (rows only while shown).
    virtual void RefreshUI() = 0;
    // Only while shown: hides, scrolls both lists up and redraws the battle page's badges.
    virtual void Hide() = 0;

    // An unseen inbox message, a claimable one listed, an unseen news item: the badges' sources.
    bool hasMessages = false;
    bool hasCollectMessages = false;
    bool hasNews = false;
};

class OptionsUI : public Platform::Component {
public:
    static OptionsUI* instance(Platform::Engine& engine) { return InstanceOf<OptionsUI>(engine); }
    virtual void GotDeviceLinkString(std::string_view deviceLinkString) = 0;
    virtual void GotDeviceLinkError() = 0;
    // The battle page's openers.
    virtual void Show(PlayerModelCoordinator* coordinator) = 0;
    virtual void Hide() = 0;
    // Every battle page redraw: the social-network button's text.
    virtual void RefreshUI() = 0;
    // Unread support messages wait (the battle page's badge).
    virtual bool hasUnreadMessages() const = 0;
};

// One player's public profile: identity, tier, castle and towers at their level, results, season
// history, weekly clan activity and the twelve cards of their deck.
class PlayerProfileUI : public Platform::Component {
public:
    virtual void Show(const SharedDataDefinitions::PlayerProfile& profile) = 0;
    // The clan member list's follow-up to Show: kick, promote, demote, message by the two ranks.
    virtual void ShowClanButtons(PlayerModelCoordinator* coordinator) = 0;
    virtual void Hide() = 0;
};

// The season reset screen: the last season's places and statistics, then the new season's start
// and the prestige chest the reset awarded.
class SeasonResetUI : public Platform::Component {
public:
    static SeasonResetUI* instance(Platform::Engine& engine) { return InstanceOf<SeasonResetUI>(engine); }
    // Opens the screen; newSeason: the start of a season rather than a look back.
    virtual void Initialize(bool newSeason) = 0;
    // Claims the prestige award (its chest opens); nothing once claimed.
    virtual void OnPrestigeChestOpenPress() = 0;

    Platform::Ref<PopupHandler> disabler;
    // The player's prestige award inbox entry that the screen claims; none once claimed.
    std::optional<SharedDataDefinitions::PlayerInboxEntry> prestigeAwardMessage;
};

// The player level-up screen.
class LevelUpUI : public Platform::Component {
public:
    // Plays the level-up display for the new zero-based level (below 1 shown as 1) and clears
    // the menu's levelUpPending.
    virtual void Initialize(int32_t newLevel) = 0;
};

// The dropdown under the battle page's options button: the options popup, the replay list, the
// games service, the news and the leaderboards, with the news and support badges.
class OptionsDropdownUI : public Platform::Component {
public:
    static OptionsDropdownUI* instance(Platform::Engine& engine) { return InstanceOf<OptionsDropdownUI>(engine); }
    virtual void Show(PlayerModelCoordinator* coordinator) = 0;
    virtual void Hide() = 0;
    virtual void updateBadges(bool hasNews, bool hasSupport) = 0;
};

// The credits, scrolled up the screen; they may be closed only a while after they start.
class EndCreditsCrawl : public Platform::Component {
public:
    virtual void Enable() = 0;
    virtual void ExitCredits() = 0;
};

class MainMenuUI : public Platform::Component, public IGameUI {
public:
    // Class-wide: a cancelled matchmaking holds back the card-of-the-day vote on the next return
    // to the menu.
    struct Shared {
        bool DisableCOTDVoteTrigger = false;
        // The page the next construction of the menu shows first (-1: the battle page); the
        // construction resets it, the replay screens' watch actions set 4.
        int32_t startingPage = -1;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    virtual void RefreshUIs() = 0;
    virtual void RefreshPillState() = 0;
    virtual void RefreshCalloutState() = 0;
    virtual void OnMenuSceneActivated(bool isFirstActivation) = 0;
    // The header animates the added amounts flying in from the five world positions; callback
    // (may be absent) runs at once when no gold, gems or experience are added, else after the
    // fly-in.
    virtual void AddHeaderStats(int32_t goldAdded, int32_t gemsAdded, int32_t xpAdded, int32_t dustAdded,
                                int32_t runesAdded, glm::vec3 goldOrigin, glm::vec3 gemOrigin, glm::vec3 xpOrigin,
                                glm::vec3 dustOrigin, glm::vec3 runeOrigin, std::function<void()> callback) = 0;
    virtual void RefreshSpecialChallengeCallout(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) = 0;
    virtual void ScrollToShopPage(bool goSlow) = 0;
    virtual void ScrollToDeckBuildingPage() = 0;
    virtual void ScrollToBattlePage() = 0;
    virtual void ScrollToClanPage() = 0;
    virtual void ScrollToChallengesPage() = 0;
    // The shop page at its gems, the card info panel closed (while a friendly battle is awaited,
    // only its floating text).
    virtual void GotoGemShop() {}
    // A set of lock ids; the menu scrolls only while it is empty (the popups' handlers lock it).
    virtual void SetScrollLock(bool isLocked, int32_t handlerID) = 0;
    virtual void ShowFloatingText(std::string_view text, Color color) = 0;
    // The level-up screen for the record's level, then the battle page's redraw.
    virtual void ShowLevelUpUI() = 0;
    // The icon of the footer's page button (0 shop ... 4 challenges), as the menu tutorials frame
    // it (null when the menu has none).
    virtual Platform::RectTransform* PageButtonIcon(int32_t /*page*/) const { return nullptr; }
    // The shop page, moved to slowly, at its gems (what the menu tutorial calls to show the gems).
    virtual void GotoGemShopSlow() {}

    // The header bar's redraw and its fly-in listen here while the header is shown.
    Platform::Event<> OnHeaderStatsRefreshed;
    Platform::Event<int32_t, int32_t, int32_t, int32_t, int32_t, glm::vec3, glm::vec3, glm::vec3, glm::vec3, glm::vec3,
                    std::function<void()>>
        OnHeaderStatsAdded;

    // The news popup has handled a news document (or given up on one); the splash may end.
    bool newsFetched = false;
    // An inner horizontal list is being dragged (`MainMenuHorizontalScrollLock`): the pages hold.
    bool mainMenuHorizontalLocked = false;

    Platform::Ref<InfoPanelUI> infoPanel;
    Platform::Ref<UnlockChestPopup> unlockChestPopup;
    Platform::Ref<CraftingUI> craftingUI;
    Platform::Ref<ChallengesUI> challengeUI;
    Platform::Ref<ClanUI> clanScreen;
    Platform::Ref<DeckBuildingUI> deckBuilder;
    Platform::Ref<TierUI> tierUI;
    Platform::Ref<RuneSelectionUI> runeSelectionUI;
    Platform::Ref<BattleScreenUI> battleScreen;
    Platform::Ref<ChestPopupUI> chestPopupUI;
    Platform::Ref<VictoryRewardUI> victoryRewardUI;
    Platform::Ref<LevelUpUI> levelUpUI;
    Platform::Ref<PlayerProfileUI> playerProfileUI;
    Platform::Ref<CardOfTheDayUI> cardOfTheDayUI;
    Platform::Ref<CardOfDayVotingUI> cardOfDayVotingUI;
    Platform::Ref<SeasonResetUI> seasonResetUI;
    Platform::Ref<SpecialOfferCarouselUI> launchCarousel;   // the launch offer's; may be absent
    Platform::Ref<DailyRewardUI> dailyRewardUI;             // may be absent
    Platform::Ref<EndCreditsCrawl> creditsUI;               // may be absent
    // The season reset screen in review mode.
    void ShowSeasonResetUI() {
        if (SeasonResetUI* screen = seasonResetUI.get()) screen->Initialize(false);
    }
    // The page shown: 0 shop, 1 deck building, 2 battle, 3 clan, 4 challenges.
    int32_t currentPage = 2;
    // The construction routine has run its last step: every page and popup is set up.
    bool constructed = false;
    bool socialAuthDone = false;
    bool levelUpPending = false;
    // A card level-up is on its way or showing: the player level-up waits for it.
    bool cardLevelUpPending = false, cardLevelingUp = false;
    bool scrollToGold = false;
    bool scrollToGems = false;
    bool scrollToChests = false;
    bool scrollToDeals = false;

    // What the offer carousels ask of the menu: whether it is moving between pages, whether the
    // launch offer may show, the visit of the shop once the launch carousel has closed, the slow
    // scroll to the gem packs, and the shop's offer mark of a track.
    virtual bool ChangingPages() const { return false; }
    virtual bool LaunchOfferCanShow() const { return false; }
    virtual bool ShopScrollPending() const { return false; }
    virtual void SetShopScrollPending(bool /*pending*/) {}
    virtual bool ScrollToGemsSlowRequested() const { return false; }
    virtual void SetHasSpecialOffer(bool /*hasOffer*/, std::string_view /*trackId*/) {}
};

// The season strip (the season's name, the days it has left and its slider) as the popups that
// carry one reach it.
class SeasonStatusStrip : public Platform::Component {
public:
    // Computes and shows the strip at the client clock; the slider at 0.
    virtual void Initialize() = 0;
    // The slider from its current value to its target (the caller may sequence it).
    virtual Platform::Tween DoSliderTween() = 0;
};

// ----- the screens of the main menu, each in its slot of the client's kit -----

// One screen as the kit holds it: the template that builds it (the screen's interface on the root
// it is given) and where the menu's assembly makes that root.
struct ScreenTemplate {
    enum class Place {
        InMenu,       // a child of the menu's root, named after the slot
        BesideMenu,   // beside the menu's root (same parent), named after the slot: it shows while
                      // the menu is switched off, over a battle's end screen
    };
    Platform::Prefab make;
    Place place = Place::InMenu;

    explicit operator bool() const noexcept { return static_cast<bool>(make); }
};

// Every screen of the main menu by its slot. A slot's comment names the root the assembly makes
// and the interface the menu finds there (its MainMenuUI member, for the screens the menu holds;
// the others are reached by their class-wide instance). An empty slot is left out.
struct MenuScreens {
    ScreenTemplate battleScreen;       // "BattleScreenUI": BattleScreenUI (MainMenuUI::battleScreen)
    ScreenTemplate chestPopup;         // "ChestPopupUI": ChestPopupUI (MainMenuUI::chestPopupUI)
    ScreenTemplate unlockChestPopup;   // "UnlockChestPopup": UnlockChestPopup (MainMenuUI::unlockChestPopup)
    ScreenTemplate crafting;           // "CraftingUI": CraftingUI (MainMenuUI::craftingUI)
    ScreenTemplate deckBuilding;       // "DeckBuildingUI": DeckBuildingUI (MainMenuUI::deckBuilder)
    ScreenTemplate infoPanel;          // "InfoPanelUI": InfoPanelUI (MainMenuUI::infoPanel)
    ScreenTemplate tiers;              // "TierUI": TierUI (MainMenuUI::tierUI)
    ScreenTemplate runeSelection;      // "RuneSelectionUI": RuneSelectionUI (MainMenuUI::runeSelectionUI)
    ScreenTemplate challenges;         // "ChallengesUI": ChallengesUI (MainMenuUI::challengeUI)
    ScreenTemplate clan;               // "ClanUI": ClanUI (MainMenuUI::clanScreen)
    ScreenTemplate victoryReward;      // "VictoryRewardUI": VictoryRewardUI (MainMenuUI::victoryRewardUI)
    ScreenTemplate loading;            // "LoadingUI": LoadingUI
    ScreenTemplate login;              // "LoginUI": LoginUI
    ScreenTemplate news;               // "NewsUI": NewsUI
    ScreenTemplate options;            // "OptionsUI": OptionsUI
    ScreenTemplate gamesService;       // "GPGSUI": GPGSUI
    ScreenTemplate leaderboard;        // "LeaderboardUI": LeaderboardUI
    ScreenTemplate headerStats;        // "HeaderStatAnimationUI": HeaderStatAnimationUI
    ScreenTemplate cardRelease;        // "CardReleasePopup": CardReleasePopup
    ScreenTemplate associateDevice;    // "AssociateDeviceUI": AssociateDeviceUI
    ScreenTemplate notEnoughGems;      // "NotEnoughGemsPopup": NotEnoughGemsPopup
    ScreenTemplate shop;               // "ShopUI": ShopUI
    ScreenTemplate infoPopup;          // "InfoPopupUI": InfoPopupUI
    ScreenTemplate levelUp;            // "LevelUpUI": LevelUpUI (MainMenuUI::levelUpUI)
    ScreenTemplate championChest;      // "ChampionChestUI": ChampionChestUI
    ScreenTemplate playerProfile;      // "PlayerProfileUI": PlayerProfileUI (MainMenuUI::playerProfileUI)
    ScreenTemplate cardOfTheDay;       // "CardOfTheDayUI": CardOfTheDayUI (MainMenuUI::cardOfTheDayUI)
    ScreenTemplate cardOfDayVoting;    // "CardOfDayVotingUI": CardOfDayVotingUI (MainMenuUI::cardOfDayVotingUI)
    ScreenTemplate seasonReset;        // "SeasonResetUI": SeasonResetUI (MainMenuUI::seasonResetUI)
    ScreenTemplate purchaseCoinsForGems;   // "PurchaseCoinsForGemsPopup": PurchaseCoinsForGemsPopup
    ScreenTemplate purchaseCoins;          // "PurchaseCoinsPopup": PurchaseCoinsPopup
    // "ReplayUI": ReplayUI, handed to the battle page (BattleScreenUI::replayPopup); left empty,
    // the battle page's own stays.
    ScreenTemplate replays;
    ScreenTemplate optionsDropdown;    // "OptionsDropdownUI": OptionsDropdownUI
    ScreenTemplate credits;            // "EndCreditsCrawl": EndCreditsCrawl (MainMenuUI::creditsUI)
    ScreenTemplate dailyReward;        // "DailyRewardUI": DailyRewardUI (MainMenuUI::dailyRewardUI)
    ScreenTemplate launchCarousel;     // "LaunchCarousel": SpecialOfferCarouselUI (MainMenuUI::launchCarousel)
};

// The main menu's template: `menu` on the root (a MainMenuUI at it, with the menu's own parts),
// then each screen of `screens` in slot order, its interface handed to the menu's member. A screen
// whose template puts no such interface at its root is logged and left unbound.
Platform::Prefab MainMenuTemplate(Platform::Prefab menu, MenuScreens screens);

}  // namespace Quarrystone::Drovn::Game
