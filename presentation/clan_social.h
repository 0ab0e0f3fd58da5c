#pragma once
// The clan and social screens as the server calls and the player model reach them: the clan
// browser, the clan hub with its chat, the clan information screen, the shared-replay popup and
// the clan page (stand-ins: presentation/headless/).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/ui/widgets.h"
#include "rules/battle_log.h"
#include "rules/clan.h"
#include "rules/clan_message.h"
#include "rules/session_payloads.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// ----- interfaces -----

class BrowseClansUI : public Platform::Component {
public:
    // Lists the clans in the given order; an absent or empty list shows the no-results entry.
    virtual void GotClans(const std::optional<std::vector<SharedDataDefinitions::Clan>>& clans) = 0;
    // The browser's first search: the clans matching the text (empty: the suggested ones).
    virtual void RunDefaultSearch(std::string_view matchString) = 0;
    // A search ended without a list it could read: the waiting ends, and the player may search
    // again.
    virtual void SearchFailed() {}
    // Opens and closes the browser (over the hub for a clan member).
    virtual void Show() { object().SetActive(true); }
    virtual void Hide() { object().SetActive(false); }
    // Highlights one of its tabs (the hub's browse button: 3).
    virtual void AnimateTab(int /*tabIndex*/) {}

    bool initialSearchMade = false;
};

class ClanReplayPopupUI : public Platform::Component {
public:
    // One shared battle's header.
    virtual void Show(const SharedDataDefinitions::BattleHeader& header) = 0;
};

// The clan chest screen: the clan's shields towards the chest levels and the members by their
// shields; a child of the hub.
class ClanChestUI : public Platform::Component {
public:
    // Opens the screen on a clan record.
    virtual void Show(PlayerModelCoordinator* pmc, const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) = 0;
    // A newer record: redrawn only while the screen is open.
    virtual void RefreshInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) = 0;
    // Redraws the progress part (a screen without one has nothing to do).
    virtual void RefreshUI() {}
    virtual void Hide() { object().SetActive(false); }
};

class ClanHubUI : public Platform::Component {
public:
    using Message = SharedDataDefinitions::ClanMessage;
    // Class-wide: a friendly battle waits for the rune screen to close (the challenge rows set it,
    // the rune screen's Hide clears it; rune tiles ignore cooldowns meanwhile).
    struct Shared {
        bool FriendlyBattlePending = false;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    virtual void SetReadyForMessages(bool isReady) = 0;
    virtual void ClearOldMessages() = 0;
    virtual void Hide() = 0;
    virtual void RefreshRemainingDonations() = 0;
    virtual void UpdateOnlineLabel(const SharedDataDefinitions::ClanInfoPayload& clanInfo) = 0;
    virtual void ClanMessageReceived(const Message& message) = 0;
    virtual void ClanReplayMessageReceived(const Message& message) = 0;
    virtual void DonationSentMessageReceived(const Message& message) = 0;
    virtual void ClanActivityMessageReceived(const Message& message) = 0;
    virtual void JoinFriendlyBattleReceived(const Message& message) = 0;
    virtual void ClanRuneUpgradeMessageReceived(const Message& message) = 0;
    virtual void OnFriendlyBattleCancel() = 0;
    // The reward animation of each processed action at its donation request.
    virtual void AnimateDonationRewards(const std::vector<SharedDataDefinitions::ProcessedAction>& processedActions) = 0;
    virtual void AnimateDonationReward(std::string_view donationRequestID, int32_t goldReward, int32_t xpReward) = 0;
    virtual void SetDonateButtonInteractability(bool isInteractable) = 0;
    // The clan's place on the clans board (0-based), against the one stored before; hidden when
    // the board does not hold the clan.
    virtual void RefreshLeaderboardInfo(int32_t position) = 0;
    virtual void DisableLeaderboardDisplay() = 0;
    // Opens the hub (the clan page's home panel for a clan member).
    virtual void Show() { object().SetActive(true); }
    // The chat already shows a shared replay of this match.
    virtual bool HasSharedReplay(std::string_view /*matchGUID*/) const { return false; }

    bool readyForNewMessages = false;
    bool snapToTopFlag = false;
    // A friendly battle request is open: the main menu refuses page changes meanwhile.
    bool waitingForFriendlyBattle = false;
    // The chat input was cancelled this frame (its back key is the input's, not the menu's).
    bool inputFieldCanceled = false;
    Platform::Ref<Platform::InputField> messageInputField;
    Platform::Ref<ClanReplayPopupUI> replayPopup;   // where shared replays' headers go
    Platform::Ref<ClanChestUI> clanChestUI;   // the clan chest screen, a child of the hub

    // The header, the clan chest banner and an open clan chest screen from a record of the
    // player's own clan (the clan information panel's redraws).
    virtual void RefreshInfo(const SharedDataDefinitions::ClanInfoPayload& /*payload*/) {}
    // The clan chest banner opened or closed by the chest period's rules.
    virtual void RefreshClanBanner() {}
    // The clan tab's punch and glow (the browser's home tab while the hub is shown).
    virtual void AnimateClanTab() {}
    // Drops the card request with that message id from the list; whether it was there (a hub
    // without requests has none).
    virtual bool RemoveDonationMessage(std::string_view /*id*/) { return false; }

    static bool& FriendlyBattlePending(Platform::Engine& engine) { return shared(engine).FriendlyBattlePending; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        Platform::Component::VisitRefs(visit);
        visit(clanChestUI);
    }
};

class ClanInfoUI : public Platform::Component {
public:
    virtual void RefreshUI(const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) = 0;
    // Clears the member list and closes the screen (a screen without them has nothing to do).
    virtual void Hide() {}
    // Opens the message panel to that member (a screen without one has nothing to do).
    virtual void ShowMessageUI(std::string_view /*targetPlayerId*/) {}
    // Opens the screen on a clan (a screen without more to show just shows the record).
    virtual void Show(PlayerModelCoordinator* /*pmc*/, const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) {
        object().SetActive(true);
        RefreshUI(clanInfoPayload);
    }
    // Shows or hides the join and leave buttons (a screen without them has nothing to do).
    virtual void ShowInfoButtons(bool /*show*/) {}
};

class ClanUI : public Platform::Component {
public:
    virtual void ShowClanBrowser() = 0;
    // Sets the screen up for the coordinator's player and clan.
    virtual void Initialize(PlayerModelCoordinator* pmc) = 0;
    virtual void RefreshUI() = 0;
    // Hides the clan information screen when it is open.
    virtual void ResetUI() = 0;
    // The clan information view of the fetched clan.
    virtual void ShowClanInfo(const SharedDataDefinitions::ClanInfoPayload& /*clanInfo*/) {}
    // Shows the panel that fits the player's level and clan (the browser's home tab).
    virtual void ShowHomeScreen() {}
    // The settings form of the player's clan (the clan information's settings button).
    virtual void ShowClanOptions() {}
    // The clan information refreshed with the record, then the hub's clan chest screen opened on it.
    virtual void ShowChestInfo(const SharedDataDefinitions::ClanInfoPayload& /*clanInfo*/) {}
    // The clan creation form, as the browser's tabs open, close and ask about it.
    virtual void ShowClanCreationForm() {}
    virtual void HideClanCreationForm() {}
    virtual bool CreationFormShowing() const { return false; }
    // The page's list picker: one key of the (key, label) entries, in their order, handed to the
    // callback when chosen.
    virtual void ShowListSelection(std::vector<std::pair<std::string, std::string>> /*entries*/,
                                   std::string /*header*/, std::function<void(std::string_view)> /*callback*/) {}

    Platform::Ref<ClanHubUI> clanHub;
    Platform::Ref<BrowseClansUI> clanBrowser;
    Platform::Ref<ClanInfoUI> clanInfo;
};

}  // namespace Quarrystone::Drovn::Game
