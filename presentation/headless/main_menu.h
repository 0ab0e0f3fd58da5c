#pragma once
// The headless stand-ins of presentation/main_menu.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include <set>
#include <string>

#include "presentation/main_menu.h"
#include "presentation/headless/call_log.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class HeadlessAssociateDeviceUI final : public AssociateDeviceUI, public StandIn {
public:
    HeadlessAssociateDeviceUI() : StandIn("AssociateDeviceUI") {}
    void Show(const SharedDataDefinitions::AssociateSocialIDPayload& payload,
              SharedDataDefinitions::SocialSource platform) override {
        Record(engine(), "Show", payload, platform);
    }

protected:
    // Registered as the interface type, because callers ask for AssociateDeviceUI and do not know
    // the headless class.
    void OnCreate() override { RegisterInstance<AssociateDeviceUI>(*this); }
};

// Loads nothing by itself: LoadReplayHeaders only leaves an entry, and OnReplaysLoaded has to be
// called by whoever has the headers. The single piece of state is the set of viewed matches.
class HeadlessReplayUI final : public ReplayUI, public StandIn {
public:
    HeadlessReplayUI() : StandIn("ReplayUI") {}
    void Show() override { Record(engine(), "Show"); }
    void SelectReplays(bool animateTab) override { Record(engine(), "SelectReplays", animateTab); }
    void SelectFeatured(bool animateTab) override { Record(engine(), "SelectFeatured", animateTab); }
    void RefreshShareButtons() override { Record(engine(), "RefreshShareButtons"); }
    void OnReplaysLoaded(const std::vector<SharedDataDefinitions::BattleHeader>& headers) override {
        Record(engine(), "OnReplaysLoaded", headers);
    }
    void LoadReplayHeaders() override { Record(engine(), "LoadReplayHeaders"); }
    // Keeps the markers for the run, as the list does.
    bool HasViewed(const std::string& matchId) override { return viewed_.contains(matchId); }
    // Each call is logged, but the set holds an id once: marking "m1" twice gives two entries and
    // one marker. HasViewed leaves no entry, so asking does not disturb an expected log.
    void MarkViewed(const std::string& matchId) override {
        Record(engine(), "MarkViewed", matchId);
        viewed_.insert(matchId);
    }

private:
    std::set<std::string> viewed_;
};

// Records the fade; the last copy made is the instance.
class HeadlessBattleTransitionUI final : public BattleTransitionUI, public StandIn {
public:
    HeadlessBattleTransitionUI() : StandIn("BattleTransitionUI") {}
    void FadeToBlack() override { Record(engine(), "FadeToBlack"); }
    void ShowUI() override { Record(engine(), "ShowUI"); }
    void HideUI() override { Record(engine(), "HideUI"); }
    float TransitionToLoading(glm::vec3 battleButtonPosition, bool fromRuneUI) override {
        // Logs the answer along with the arguments, so the log shows the duration the caller was
        // given. It is the field's value at the time of the call; changing transitionSeconds later
        // affects later calls only.
        RecordAnswer(engine(), CallArgText(transitionSeconds), "TransitionToLoading", battleButtonPosition, fromRuneUI);
        return transitionSeconds;
    }
    void FadeOut() override { Record(engine(), "FadeOut"); }

    float transitionSeconds = 0;   // what TransitionToLoading answers

protected:
    void OnCreate() override { ClaimInstance<BattleTransitionUI>(*this); }
};

// Initialize hands the page to the victory reward overlay of its menu when that is visible, as
// the page does on its return from a battle: the chest slot and the champion chest held back, the
// header's update pending, then the overlay's AnimateRewards. The hand-off steps record their
// calls and clear the marks they own; GetGoldIncreaseDuration answers `goldIncreaseSeconds`.
class HeadlessBattleScreenUI final : public BattleScreenUI, public StandIn {
public:
    HeadlessBattleScreenUI() : StandIn("BattleScreenUI") {}
    // Only the sprite's name goes to the log; two sprites with the same name cannot be told apart
    // there.
    void SetPlayerAvatarSprite(const Sprite& sp) override { Record(engine(), "SetPlayerAvatarSprite", sp.name); }
    void Initialize(PlayerModelCoordinator* coordinator) override;
    void OpenLeaderboard() override { Record(engine(), "OpenLeaderboard"); }
    void ViewProfile(std::string_view publicProfileId) override { Record(engine(), "ViewProfile", publicProfileId); }
    void RefreshUI() override { Record(engine(), "RefreshUI"); }
    void ResetUI() override { Record(engine(), "ResetUI"); }
    void TryStartBattle() override { Record(engine(), "TryStartBattle"); }
    void StartBattle() override { Record(engine(), "StartBattle"); }
    void ShowNewsUI() override { Record(engine(), "ShowNewsUI"); }
    void SetNewsNotification() override { Record(engine(), "SetNewsNotification"); }
    void RefreshRunePoints(int32_t currentRunePoints, bool playPunchEffect) override {
        Record(engine(), "RefreshRunePoints", currentRunePoints, playPunchEffect);
    }
    // Only logs: the champion chest mark stays up until CancelPendingChampionChestUpdate,
    // EndVictoryRewardSequence or an Initialize without a visible overlay lowers it.
    void RefreshChampionChest(bool animate) override { Record(engine(), "RefreshChampionChest", animate); }
    void InitializeChestSlot(int32_t slot, bool animate) override;
    void CancelPendingChampionChestUpdate() override;
    void DoVictoryPointChange(int32_t oldPoints) override { Record(engine(), "DoVictoryPointChange", oldPoints); }
    float GetGoldIncreaseDuration(int32_t prevGoldAmount) override;
    void DoGoldIncrease(int32_t prevGoldAmount) override;
    void EndVictoryRewardSequence() override;
    void SetSupportNotifiction(bool show) override { Record(engine(), "SetSupportNotifiction", show); }

    // Zero by default, so a caller that waits for the gold count-up has no time to wait unless a
    // test sets a longer one.
    float goldIncreaseSeconds = 0;
};

// Records as "ChestUnlockUI.Initialize(slot, chest or null, showEffects)".
class HeadlessChestUnlockUI final : public ChestUnlockUI, public StandIn {
public:
    HeadlessChestUnlockUI() : StandIn("ChestUnlockUI") {}
    void Initialize(PlayerModelCoordinator* /*coordinator*/, const SharedDataDefinitions::ChestSlot* chest, int32_t chestIndex,
                    bool showEffects) override {
        // A null chest is a valid argument and has to be tested before ToString. RecordText
        // carries text that is already formatted, and the coordinator is left out of the entry.
        Record(engine(), "Initialize", chestIndex, RecordText{chest ? chest->ToString() : "null"}, showEffects);
    }
};

// Unlike the plain recorders, Initialize also reaches out of its own object: it clears
// levelUpPending on the menu found among its parents. Placed outside a menu, it only records.
class HeadlessLevelUpUI final : public LevelUpUI, public StandIn {
public:
    HeadlessLevelUpUI() : StandIn("LevelUpUI") {}
    void Initialize(int32_t newLevel) override;
};

// Logs the card id it is given and does not check that such a card exists.
class HeadlessCardReleasePopup final : public CardReleasePopup, public StandIn {
public:
    HeadlessCardReleasePopup() : StandIn("CardReleasePopup") {}
    void Show(int32_t theNewCard) override { Record(engine(), "Show", theNewCard); }

protected:
    void OnCreate() override { RegisterInstance<CardReleasePopup>(*this); }
};

// Records its calls.
class HeadlessCardOfTheDayUI final : public CardOfTheDayUI, public StandIn {
public:
    HeadlessCardOfTheDayUI() : StandIn("CardOfTheDayUI") {}
    void Show(const SharedDataDefinitions::CardOfTheDayPayload& payload) override {
        // Just the card id is logged; a test that cares about other parts of the payload will not
        // find them in this entry.
        Record(engine(), "Show", payload.CardOfTheDay);
    }
    // Makes no check of the time and does not go on to Show. The log therefore holds one
    // ShowIfNotChangingSoon entry per call, which proves that the request was made, not that a
    // card would have appeared.
    void ShowIfNotChangingSoon(const SharedDataDefinitions::CardOfTheDayPayload& payload) override {
        Record(engine(), "ShowIfNotChangingSoon", payload.CardOfTheDay);
    }
    void Hide() override { Record(engine(), "Hide"); }
};

// VotedToday answers `votedToday`; ShowVotingUI keeps the candidates in `shownCards`.
class HeadlessCardOfDayVotingUI final : public CardOfDayVotingUI, public StandIn {
public:
    HeadlessCardOfDayVotingUI() : StandIn("CardOfDayVotingUI") {}
    void ShowVotingUI(const std::vector<int32_t>& cards) override {
        Record(engine(), "ShowVotingUI", cards);
        // Replaces the earlier candidates instead of adding to them: after {1, 2} and then {3},
        // shownCards is {3}. An empty list clears it.
        shownCards = cards;
    }
    // Not logged, and not changed by ShowVotingUI: the answer stays as the test set it.
    bool VotedToday() override { return votedToday; }

    bool votedToday = false;
    std::vector<int32_t> shownCards;
};

// Both requests are only logged; pressing the prestige chest grants nothing and changes no state
// here.
class HeadlessSeasonResetUI final : public SeasonResetUI, public StandIn {
public:
    HeadlessSeasonResetUI() : StandIn("SeasonResetUI") {}
    void Initialize(bool newSeason) override { Record(engine(), "Initialize", newSeason); }
    void OnPrestigeChestOpenPress() override { Record(engine(), "OnPrestigeChestOpenPress"); }

protected:
    void OnCreate() override { RegisterInstance<SeasonResetUI>(*this); }
};

class HeadlessChallengesUI final : public ChallengesUI, public StandIn {
public:
    HeadlessChallengesUI() : StandIn("ChallengesUI") {}
    void RefreshUI(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) override {
        Record(engine(), "RefreshUI", challenges);
    }
    void ShowChallengeSelectionScreen() override { Record(engine(), "ShowChallengeSelectionScreen"); }
    void ShowChallengeProgress(bool showRewardAnimation) override {
        Record(engine(), "ShowChallengeProgress", showRewardAnimation);
    }
    void Initialize() override { Record(engine(), "Initialize"); }

protected:
    // Claims the instance as the battle transition does, so with several copies the latest one
    // created is found.
    void OnCreate() override { ClaimInstance<ChallengesUI>(*this); }
};

// Apart from its log entries it owns one effect, the divider flag. That flag lives in the state
// shared per engine, so it is visible without a pointer to this object.
class HeadlessChallengeProgressUI final : public ChallengeProgressUI, public StandIn {
public:
    HeadlessChallengeProgressUI() : StandIn("ChallengeProgressUI") {}
    void ShowRunePoints() override { Record(engine(), "ShowRunePoints"); }
    void HideRunePoints() override { Record(engine(), "HideRunePoints"); }
    void ShowChampionChestProgress() override { Record(engine(), "ShowChampionChestProgress"); }
    void HideChampionChestProgress() override { Record(engine(), "HideChampionChestProgress"); }
    void AnimateWin() override { Record(engine(), "AnimateWin"); }
    void AnimateLoss() override { Record(engine(), "AnimateLoss"); }
    // The rule is reduced to its Id, which keeps the entry short; changes to other fields of the
    // rule do not show in it.
    void Show(const SharedDataDefinitions::ChallengeRule& challenge, bool showRewardAnimation) override {
        Record(engine(), "Show", challenge.Id, showRewardAnimation);
    }
    void Hide() override { Record(engine(), "Hide"); }
    void SetDividerCanvases(bool isActive) override {
        Record(engine(), "SetDividerCanvases", isActive);
        // The flag has the opposite sense of the argument: SetDividerCanvases(false) sets
        // disableDividerRendering to true. HeadlessChestPopupUI::OnFrame reads it and calls back
        // with true to turn the dividers on again, so both sides must keep this inversion.
        shared(engine()).disableDividerRendering = !isActive;
    }
};

// Logs the reported connection state without storing it; the last SetGPGConnectionState entry is
// the only trace of it.
class HeadlessGPGSUI final : public GPGSUI, public StandIn {
public:
    HeadlessGPGSUI() : StandIn("GPGSUI") {}
    void SetGPGConnectionState(bool isConnected) override { Record(engine(), "SetGPGConnectionState", isConnected); }

protected:
    void OnCreate() override { RegisterInstance<GPGSUI>(*this); }
};

// Adds nothing up: AddGoldDiff(50) followed by RemoveGoldDiff(50) leaves two entries and no total.
// A test that needs a balance has to work it out from the log.
class HeadlessHeaderStatAnimationUI final : public HeaderStatAnimationUI, public StandIn {
public:
    HeadlessHeaderStatAnimationUI() : StandIn("HeaderStatAnimationUI") {}
    void AddGoldDiff(int32_t diff) override { Record(engine(), "AddGoldDiff", diff); }
    void AddGemDiff(int32_t diff) override { Record(engine(), "AddGemDiff", diff); }
    void AddXPDiff(int32_t diff) override { Record(engine(), "AddXPDiff", diff); }
    void SetGoldUI(int32_t gold) override { Record(engine(), "SetGoldUI", gold); }
    void RemoveGoldDiff(int32_t diff) override { Record(engine(), "RemoveGoldDiff", diff); }
    void RemoveGemDiff(int32_t diff) override { Record(engine(), "RemoveGemDiff", diff); }
    void LoadNotification(const std::string& notification) override { Record(engine(), "LoadNotification", notification); }

protected:
    void OnCreate() override { RegisterInstance<HeaderStatAnimationUI>(*this); }
};

// Besides logging, Show and Hide pass the change on to the optional disabler, so what it governs
// follows the leaderboard as it opens and closes.
class HeadlessLeaderboardUI final : public LeaderboardUI, public StandIn {
public:
    HeadlessLeaderboardUI() : StandIn("LeaderboardUI") {}
    void Show(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Show", ObjectText(coordinator, "PlayerModelCoordinator"));
        // The disabler may be absent, as in a scene built without one. It is called after the
        // entry is made, so anything it logs comes after this Show.
        if (disabler) disabler->Show();
    }
    void Hide() override {
        Record(engine(), "Hide");
        if (disabler) disabler->Hide();
    }
    void GotLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View dataView) override {
        // The rows are written out as text, and the flag tells the writer whether they are clan
        // rows. It is derived from dataView, so View::Clans gives true and the other views give
        // false.
        Record(engine(), "GotLeaderboardData", SharedDataDefinitions::WriteLeaderboardRows(rows, dataView == View::Clans), dataView);
    }
    void GotFriendLeaderboardData(const SharedDataDefinitions::LeaderboardRows& rows, View lbView) override {
        // Friend rows are written as player rows whatever lbView says, hence the fixed false; the
        // view itself is still logged as the last argument.
        Record(engine(), "GotFriendLeaderboardData", SharedDataDefinitions::WriteLeaderboardRows(rows, false), lbView);
    }
    void ShowTopLastSeason() override { Record(engine(), "ShowTopLastSeason"); }

protected:
    void OnCreate() override { RegisterInstance<LeaderboardUI>(*this); }
};

// The percentages are logged as given, with no range check and no memory of the previous one. Only
// the closing of the gates also runs the base class's code.
class HeadlessLoadingUI final : public LoadingUI, public StandIn {
public:
    HeadlessLoadingUI() : StandIn("LoadingUI") {}
    void ShowInitialLoad(float loadPercent) override { Record(engine(), "ShowInitialLoad", loadPercent); }
    void DisplayMyLoadingScreen() override { Record(engine(), "DisplayMyLoadingScreen"); }
    void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles,
                         int32_t playerIndex) override {
        Record(engine(), "DisplayOpponent", playerProfiles, playerIndex);
    }
    void ShowLoadPercent(float loadPercent) override { Record(engine(), "ShowLoadPercent", loadPercent); }
    void CloseUI() override { Record(engine(), "CloseUI"); }
    Platform::Routine GameGatesClosing() override {
        Record(engine(), "GameGatesClosing");
        // This is an ordinary function that returns the base routine, not a coroutine of its own.
        // The entry is therefore made at the moment of the call, even if the caller runs the
        // routine later or not at all.
        return LoadingUI::GameGatesClosing();
    }
    void EndGameGatesClosing() override {
        Record(engine(), "EndGameGatesClosing");
        // Must still reach the base class, which also supplied the routine returned by
        // GameGatesClosing; logging alone would skip its part of the ending.
        LoadingUI::EndGameGatesClosing();
    }

protected:
    void OnCreate() override { RegisterInstance<LoadingUI>(*this); }
};

// Takes no input and sends no name. The outcome arrives through PlayerNameAccepted or
// PlayerNameRejected, and a rejection's error code is logged unchanged.
class HeadlessLoginUI final : public LoginUI, public StandIn {
public:
    HeadlessLoginUI() : StandIn("LoginUI") {}
    void Show() override { Record(engine(), "Show"); }
    void PlayerNameAccepted() override { Record(engine(), "PlayerNameAccepted"); }
    void PlayerNameRejected(std::string_view errorCode) override { Record(engine(), "PlayerNameRejected", errorCode); }

protected:
    void OnCreate() override { RegisterInstance<LoginUI>(*this); }
};

// FetchTheNews starts no request, so GotTheNews does not follow from it; a test passes the JSON
// itself. The text is logged without being parsed, so malformed JSON goes through as well.
class HeadlessNewsUI final : public NewsUI, public StandIn {
public:
    HeadlessNewsUI() : StandIn("NewsUI") {}
    void FetchTheNews() override { Record(engine(), "FetchTheNews"); }
    void GotTheNews(std::string_view json) override { Record(engine(), "GotTheNews", json); }
    void DisplayCustomerServiceMessage(std::string_view message, bool newInboxItem) override {
        Record(engine(), "DisplayCustomerServiceMessage", message, newInboxItem);
    }
    void Show(PlayerModelCoordinator* pmc, bool forceTabAnimation) override {
        Record(engine(), "Show", ObjectText(pmc, "PlayerModelCoordinator"), forceTabAnimation);
    }
    void RefreshUI() override { Record(engine(), "RefreshUI"); }
    void Hide() override { Record(engine(), "Hide"); }

protected:
    void OnCreate() override { RegisterInstance<NewsUI>(*this); }
};

// The whole profile goes into the Show entry, so a test comparing that text is sensitive to each
// field the log writes for a profile.
class HeadlessPlayerProfileUI final : public PlayerProfileUI, public StandIn {
public:
    HeadlessPlayerProfileUI() : StandIn("PlayerProfileUI") {}
    void Show(const SharedDataDefinitions::PlayerProfile& profile) override { Record(engine(), "Show", profile); }
    void ShowClanButtons(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "ShowClanButtons", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void Hide() override { Record(engine(), "Hide"); }
};

// The device link string is only logged, not kept for a later RefreshUI.
class HeadlessOptionsUI final : public OptionsUI, public StandIn {
public:
    HeadlessOptionsUI() : StandIn("OptionsUI") {}
    void GotDeviceLinkString(std::string_view deviceLinkString) override {
        Record(engine(), "GotDeviceLinkString", deviceLinkString);
    }
    void GotDeviceLinkError() override { Record(engine(), "GotDeviceLinkError"); }
    void Show(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Show", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void Hide() override { Record(engine(), "Hide"); }
    void RefreshUI() override { Record(engine(), "RefreshUI"); }
    // Fixed and not logged: code that asks here is told there are no unread messages, whatever the
    // news page was given.
    bool hasUnreadMessages() const override { return false; }

protected:
    void OnCreate() override { RegisterInstance<OptionsUI>(*this); }
};

// InitializeMenuUI first hands itself to `registerWithCoordinator` (the menu writes itself into
// the coordinator's mainMenu), reports the first of `progress` (0.56, then 0.99) through
// `reportProgress` at once, waits `menuFrames` frames, reports the rest and records
// "MainMenuUI.MenuBuilt()".
// The scroll locks are kept; AddHeaderStats keeps the callbacks of a fly-in for the test.
class HeadlessMainMenuUI final : public MainMenuUI, public StandIn {
public:
    HeadlessMainMenuUI() : StandIn("MainMenuUI") {}

    void InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                          GameSimulationContext* gameSimulationContext) override;
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) override;
    void RefreshUIs() override { Record(engine(), "RefreshUIs"); }
    void RefreshPillState() override { Record(engine(), "RefreshPillState"); }
    void RefreshCalloutState() override { Record(engine(), "RefreshCalloutState"); }
    // Independent of InitializeMenuUI: it neither waits for constructed nor changes it, so the
    // order of the two shows only in the log.
    void OnMenuSceneActivated(bool isFirstActivation) override {
        Record(engine(), "OnMenuSceneActivated", isFirstActivation);
    }
    void AddHeaderStats(int32_t goldAdded, int32_t gemsAdded, int32_t xpAdded, int32_t dustAdded, int32_t runesAdded,
                        glm::vec3 goldOrigin, glm::vec3 gemOrigin, glm::vec3 xpOrigin, glm::vec3 dustOrigin,
                        glm::vec3 runeOrigin, std::function<void()> callback) override;
    void RefreshSpecialChallengeCallout(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) override {
        Record(engine(), "RefreshSpecialChallengeCallout", challenges);
    }
    void ScrollToShopPage(bool goSlow) override { Record(engine(), "ScrollToShopPage", goSlow); }
    void ScrollToDeckBuildingPage() override { Record(engine(), "ScrollToDeckBuildingPage"); }
    void ScrollToBattlePage() override { Record(engine(), "ScrollToBattlePage"); }
    void ScrollToClanPage() override { Record(engine(), "ScrollToClanPage"); }
    void ScrollToChallengesPage() override { Record(engine(), "ScrollToChallengesPage"); }
    void GotoGemShop() override { Record(engine(), "GotoGemShop"); }
    void SetScrollLock(bool isLocked, int32_t handlerID) override;
    void ShowFloatingText(std::string_view text, Color color) override;
    // Only the request is logged. levelUpPending stays as it is until a HeadlessLevelUpUI under
    // this menu is initialized.
    void ShowLevelUpUI() override { Record(engine(), "ShowLevelUpUI"); }

    // True while at least one handler holds a lock: with 3 and 7 held, releasing 3 still leaves
    // the menu locked.
    bool ScrollLocked() const noexcept { return !scrollLocks.empty(); }

    // Frames between the first progress report and the rest; zero or less means no wait, and the
    // whole build then runs without a pause.
    int menuFrames = 2;
    // May be empty, in which case nothing is reported but the menu is still built. A single value
    // is reported before the wait, with nothing after it.
    std::vector<float> progress{0.56f, 0.99f};
    // Optional; when empty, the steps are skipped silently. It is tested at each report, so it can
    // be set or cleared while the menu is building.
    std::function<void(float fraction, std::string_view eventName)> reportProgress;
    // Runs before the first report and the first wait, so the coordinator can already know the
    // menu while it is being built. When unset, nothing registers the menu from here.
    std::function<void(PlayerModelCoordinator* coordinator, MainMenuUI& menu)> registerWithCoordinator;
    std::vector<int32_t> scrollLocks;   // the held lock ids, in the order taken
    // The five fly-in start points of each AddHeaderStats call: gold, gems, experience, dust, runes.
    std::vector<std::array<glm::vec3, 5>> headerOrigins;
    // Callbacks of AddHeaderStats with something to animate, run by RunHeaderStatCallbacks.
    std::vector<std::function<void()>> pendingHeaderCallbacks;
    // Ends the fly-ins on the test's command: callbacks run in the order in which they were added,
    // each one once.
    void RunHeaderStatCallbacks();
};

class HeadlessOptionsDropdownUI final : public OptionsDropdownUI, public StandIn {
public:
    HeadlessOptionsDropdownUI() : StandIn("OptionsDropdownUI") {}
    // The coordinator is not logged, so the entry reads the same for any argument, null included.
    void Show(PlayerModelCoordinator*) override { Record(engine(), "Show"); }
    void Hide() override { Record(engine(), "Hide"); }
    void updateBadges(bool hasNews, bool hasSupport) override { Record(engine(), "updateBadges", hasNews, hasSupport); }

protected:
    void OnCreate() override { RegisterInstance<OptionsDropdownUI>(*this); }
};

// The crawl does not run or end by itself; Enable and ExitCredits are separate entries, with no
// check that one came before the other.
class HeadlessEndCreditsCrawl final : public EndCreditsCrawl, public StandIn {
public:
    HeadlessEndCreditsCrawl() : StandIn("EndCreditsCrawl") {}
    void Enable() override { Record(engine(), "Enable"); }
    void ExitCredits() override { Record(engine(), "ExitCredits"); }
};

}  // namespace Quarrystone::Drovn::Game
