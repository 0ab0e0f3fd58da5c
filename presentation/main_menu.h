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
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "presentation/battle_interface.h"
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

// The challenge progress track's class-wide slot: the one-time challenge reward that the battle's
// end screen hands over for the track to give out (null when none waits).
class ChallengeProgressUI {
public:
    struct Shared {
        std::shared_ptr<const SharedDataDefinitions::GenericRewardPayload> pendingOneTimeReward;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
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

    // The gates closing before a battle against another player, a routine for the caller to
    // start (on this display): the gates slide closed with their sound and shake, then after
    // 1.5 s EndGameGatesClosing. Until the screen has gates, only the wait and the end.
    virtual Platform::Routine GameGatesClosing();
    // Resets and hides the gates and the loading canvas; from now on loadingDelayFinished.
    virtual void EndGameGatesClosing() { loadingDelayFinished_ = true; }
    bool loadingDelayFinished() const noexcept { return loadingDelayFinished_; }

    std::vector<std::shared_ptr<Platform::SceneOp>> asyncLoads;   // their progress drives the bar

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
};

class OptionsUI : public Platform::Component {
public:
    static OptionsUI* instance(Platform::Engine& engine) { return InstanceOf<OptionsUI>(engine); }
    virtual void GotDeviceLinkString(std::string_view deviceLinkString) = 0;
    virtual void GotDeviceLinkError() = 0;
};

class MainMenuUI : public Platform::Component, public IGameUI {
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
    virtual void SetScrollLock(bool isLocked, int32_t handlerID) = 0;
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

}  // namespace Quarrystone::Drovn::Game
