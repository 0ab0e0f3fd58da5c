#pragma once
// The main menu and its screens as the coordinators, the server calls and the controller reach
// them: the main menu (root of its template, an IGameUI), the battle page with its replay list,
// the loading, login, news, options, leaderboard, challenges and account screens, the header
// animations and the card release popup, with their headless stand-ins.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/call_log.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "presentation/interface_toolkit.h"
#include "presentation/shop.h"
#include "rules/battle_log.h"
#include "rules/challenges.h"
#include "rules/player_profile.h"
#include "rules/session_payloads.h"
#include "rules/shared_enums.h"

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
};

class BattleScreenUI : public Platform::Component {
public:
    virtual void SetPlayerAvatarSprite(const Sprite& sp) = 0;
    // (Re)binds the battle page to the coordinator and redraws it.
    virtual void Initialize(PlayerModelCoordinator* coordinator) = 0;
    virtual void OpenLeaderboard() = 0;

    Platform::Ref<ReplayUI> replayPopup;
};

class CardReleasePopup : public Platform::Component {
public:
    static CardReleasePopup* instance(Platform::Engine& engine) { return InstanceOf<CardReleasePopup>(engine); }
    // Queues and shows the release popup of the card.
    virtual void Show(int32_t theNewCard) = 0;
};

class ChallengesUI : public Platform::Component {
public:
    virtual void RefreshUI(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) = 0;
    virtual void ShowChallengeSelectionScreen() = 0;
};

// The options screen's games-service buttons.
class GPGSUI : public Platform::Component {
public:
    static GPGSUI* instance(Platform::Engine& engine) { return InstanceOf<GPGSUI>(engine); }
    virtual void SetGPGConnectionState(bool isConnected) = 0;
};

class HeaderStatAnimationUI : public Platform::Component {
public:
    static HeaderStatAnimationUI* instance(Platform::Engine& engine) { return InstanceOf<HeaderStatAnimationUI>(engine); }
    virtual void AddGoldDiff(int32_t diff) = 0;
    virtual void AddGemDiff(int32_t diff) = 0;
    // Queued for the experience bar's animation.
    virtual void AddXPDiff(int32_t diff) = 0;
};

class LeaderboardUI : public Platform::Component {
public:
    using View = SharedDataDefinitions::LeaderboardView;
    static LeaderboardUI* instance(Platform::Engine& engine) { return InstanceOf<LeaderboardUI>(engine); }

    // The rows of a JSON array; only shown when displayed, not empty and for the view shown.
    virtual void GotLeaderboardData(std::string_view lbDataToDisplay, View dataView) = 0;
    // The friends board (the view is not read).
    virtual void GotFriendLeaderboardData(std::string_view lbDataToDisplay, View lbView) = 0;
    // The top of the last season from lastSeasonResults.
    virtual void ShowTopLastSeason() = 0;

    Platform::Ref<PopupHandler> disabler;
    std::string lastSeasonResults;   // a JSON array
};

// The pre-battle loading screen.
class LoadingUI : public Platform::Component {
public:
    static LoadingUI* instance(Platform::Engine& engine) { return InstanceOf<LoadingUI>(engine); }

    virtual void DisplayMyLoadingScreen() = 0;
    virtual void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles,
                                 int32_t playerIndex) = 0;
    virtual void ShowLoadPercent(float loadPercent) = 0;
    virtual void CloseUI() = 0;

    std::vector<std::shared_ptr<Platform::SceneOp>> asyncLoads;   // their progress drives the bar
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
};

class OptionsUI : public Platform::Component {
public:
    static OptionsUI* instance(Platform::Engine& engine) { return InstanceOf<OptionsUI>(engine); }
    virtual void GotDeviceLinkString(std::string_view deviceLinkString) = 0;
    virtual void GotDeviceLinkError() = 0;
};

class MainMenuUI : public Platform::Component, public IGameUI, public IScrollLock {
public:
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
    // A set of lock ids; the menu scrolls only while it is empty (the popups' handlers lock it).
    void SetScrollLock(bool isLocked, int32_t handlerID) override = 0;
    virtual void ShowFloatingText(std::string_view text, Color color) = 0;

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
    bool socialAuthDone = false;
    bool levelUpPending = false;
    bool scrollToGold = false;
    bool scrollToGems = false;
    bool scrollToChests = false;
    bool scrollToDeals = false;
};

// ----- headless stand-ins -----

class HeadlessAssociateDeviceUI final : public AssociateDeviceUI, public StandIn {
public:
    HeadlessAssociateDeviceUI() : StandIn("AssociateDeviceUI") {}
    void Show(const SharedDataDefinitions::AssociateSocialIDPayload& payload,
              SharedDataDefinitions::SocialSource platform) override {
        Record(engine(), "Show", payload, platform);
    }

protected:
    void OnCreate() override { RegisterInstance<AssociateDeviceUI>(*this); }
};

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
};

class HeadlessBattleScreenUI final : public BattleScreenUI, public StandIn {
public:
    HeadlessBattleScreenUI() : StandIn("BattleScreenUI") {}
    void SetPlayerAvatarSprite(const Sprite& sp) override { Record(engine(), "SetPlayerAvatarSprite", sp.name); }
    void Initialize(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Initialize", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void OpenLeaderboard() override { Record(engine(), "OpenLeaderboard"); }
};

class HeadlessCardReleasePopup final : public CardReleasePopup, public StandIn {
public:
    HeadlessCardReleasePopup() : StandIn("CardReleasePopup") {}
    void Show(int32_t theNewCard) override { Record(engine(), "Show", theNewCard); }

protected:
    void OnCreate() override { RegisterInstance<CardReleasePopup>(*this); }
};

class HeadlessChallengesUI final : public ChallengesUI, public StandIn {
public:
    HeadlessChallengesUI() : StandIn("ChallengesUI") {}
    void RefreshUI(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) override {
        Record(engine(), "RefreshUI", challenges);
    }
    void ShowChallengeSelectionScreen() override { Record(engine(), "ShowChallengeSelectionScreen"); }
};

class HeadlessGPGSUI final : public GPGSUI, public StandIn {
public:
    HeadlessGPGSUI() : StandIn("GPGSUI") {}
    void SetGPGConnectionState(bool isConnected) override { Record(engine(), "SetGPGConnectionState", isConnected); }

protected:
    void OnCreate() override { RegisterInstance<GPGSUI>(*this); }
};

class HeadlessHeaderStatAnimationUI final : public HeaderStatAnimationUI, public StandIn {
public:
    HeadlessHeaderStatAnimationUI() : StandIn("HeaderStatAnimationUI") {}
    void AddGoldDiff(int32_t diff) override { Record(engine(), "AddGoldDiff", diff); }
    void AddGemDiff(int32_t diff) override { Record(engine(), "AddGemDiff", diff); }
    void AddXPDiff(int32_t diff) override { Record(engine(), "AddXPDiff", diff); }

protected:
    void OnCreate() override { RegisterInstance<HeaderStatAnimationUI>(*this); }
};

class HeadlessLeaderboardUI final : public LeaderboardUI, public StandIn {
public:
    HeadlessLeaderboardUI() : StandIn("LeaderboardUI") {}
    void GotLeaderboardData(std::string_view lbDataToDisplay, View dataView) override {
        Record(engine(), "GotLeaderboardData", lbDataToDisplay, dataView);
    }
    void GotFriendLeaderboardData(std::string_view lbDataToDisplay, View lbView) override {
        Record(engine(), "GotFriendLeaderboardData", lbDataToDisplay, lbView);
    }
    void ShowTopLastSeason() override { Record(engine(), "ShowTopLastSeason"); }

protected:
    void OnCreate() override { RegisterInstance<LeaderboardUI>(*this); }
};

class HeadlessLoadingUI final : public LoadingUI, public StandIn {
public:
    HeadlessLoadingUI() : StandIn("LoadingUI") {}
    void DisplayMyLoadingScreen() override { Record(engine(), "DisplayMyLoadingScreen"); }
    void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles,
                         int32_t playerIndex) override {
        Record(engine(), "DisplayOpponent", playerProfiles, playerIndex);
    }
    void ShowLoadPercent(float loadPercent) override { Record(engine(), "ShowLoadPercent", loadPercent); }
    void CloseUI() override { Record(engine(), "CloseUI"); }

protected:
    void OnCreate() override { RegisterInstance<LoadingUI>(*this); }
};

class HeadlessLoginUI final : public LoginUI, public StandIn {
public:
    HeadlessLoginUI() : StandIn("LoginUI") {}
    void Show() override { Record(engine(), "Show"); }
    void PlayerNameAccepted() override { Record(engine(), "PlayerNameAccepted"); }
    void PlayerNameRejected(std::string_view errorCode) override { Record(engine(), "PlayerNameRejected", errorCode); }

protected:
    void OnCreate() override { RegisterInstance<LoginUI>(*this); }
};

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

protected:
    void OnCreate() override { RegisterInstance<NewsUI>(*this); }
};

class HeadlessOptionsUI final : public OptionsUI, public StandIn {
public:
    HeadlessOptionsUI() : StandIn("OptionsUI") {}
    void GotDeviceLinkString(std::string_view deviceLinkString) override {
        Record(engine(), "GotDeviceLinkString", deviceLinkString);
    }
    void GotDeviceLinkError() override { Record(engine(), "GotDeviceLinkError"); }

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
    void SetScrollLock(bool isLocked, int32_t handlerID) override;
    void ShowFloatingText(std::string_view text, Color color) override;

    bool ScrollLocked() const noexcept { return !scrollLocks.empty(); }

    int menuFrames = 2;
    std::vector<float> progress{0.56f, 0.99f};
    std::function<void(float fraction, std::string_view eventName)> reportProgress;
    std::function<void(PlayerModelCoordinator* coordinator, MainMenuUI& menu)> registerWithCoordinator;
    std::vector<int32_t> scrollLocks;   // the held lock ids, in the order taken
    // The five fly-in start points of each AddHeaderStats call: gold, gems, experience, dust, runes.
    std::vector<std::array<glm::vec3, 5>> headerOrigins;
    // Callbacks of AddHeaderStats with something to animate, run by RunHeaderStatCallbacks.
    std::vector<std::function<void()>> pendingHeaderCallbacks;
    void RunHeaderStatCallbacks();
};

}  // namespace Quarrystone::Drovn::Game
