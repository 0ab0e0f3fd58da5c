/*
 * Replaces the clan screens with classes that draw nothing and turn calls into log lines. An
 * override passes its arguments to Record, which puts the type name given to StandIn in front and
 * adds the finished line to the engine's CallLog, so a caller can be checked by the order and text
 * of its calls. A little state is kept besides the log: two inherited flags that calls set, and
 * the set of replay ids from which the hub answers.
 */
#pragma once
// The headless stand-ins of presentation/clan_social.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include <set>
#include <string>

#include "presentation/clan_social.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

class HeadlessBrowseClansUI final : public BrowseClansUI, public StandIn {
public:
    HeadlessBrowseClansUI() : StandIn("BrowseClansUI") {}
    void GotClans(const std::optional<std::vector<SharedDataDefinitions::Clan>>& clans) override {
        // An absent list prints as null, an empty one as [0] and three clans as [3]; the clans
        // themselves do not reach the log.
        Record(engine(), "GotClans", clans);
    }
    void RunDefaultSearch(std::string_view matchString) override {
        // Set by the call itself, before any result arrives, because no search runs here; GotClans
        // leaves it alone.
        initialSearchMade = true;
        Record(engine(), "RunDefaultSearch", matchString);
    }
};

class HeadlessClanReplayPopupUI final : public ClanReplayPopupUI, public StandIn {
public:
    HeadlessClanReplayPopupUI() : StandIn("ClanReplayPopupUI") {}
    void Show(const SharedDataDefinitions::BattleHeader& header) override { Record(engine(), "Show", header); }
};

class HeadlessClanHubUI final : public ClanHubUI, public StandIn {
public:
    HeadlessClanHubUI() : StandIn("ClanHubUI") {}
    void RefreshLeaderboardInfo(int32_t position) override { Record(engine(), "RefreshLeaderboardInfo", position); }
    void DisableLeaderboardDisplay() override { Record(engine(), "DisableLeaderboardDisplay"); }
    // Answers from sharedReplays, unrecorded (the replay list asks on every redraw).
    bool HasSharedReplay(std::string_view matchGUID) const override { return sharedReplays.contains(std::string(matchGUID)); }
    // Empty at first, so HasSharedReplay answers false until an id is inserted here from outside.
    // The set has std::string keys and the default comparison, which is why the lookup first makes
    // a string of the view.
    std::set<std::string> sharedReplays;
    void SetReadyForMessages(bool isReady) override {
        // The last value wins: true followed by false leaves the flag false, while the log keeps
        // both calls.
        readyForNewMessages = isReady;
        Record(engine(), "SetReadyForMessages", isReady);
    }
    void ClearOldMessages() override { Record(engine(), "ClearOldMessages"); }
    void Hide() override { Record(engine(), "Hide"); }
    void RefreshRemainingDonations() override { Record(engine(), "RefreshRemainingDonations"); }
    void UpdateOnlineLabel(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override {
        Record(engine(), "UpdateOnlineLabel", clanInfo);
    }
    // The message handlers print their argument as {}, so only the operation name tells one kind
    // of message from another.
    void ClanMessageReceived(const Message& message) override { Record(engine(), "ClanMessageReceived", message); }
    void ClanReplayMessageReceived(const Message& message) override {
        Record(engine(), "ClanReplayMessageReceived", message);
    }
    void DonationSentMessageReceived(const Message& message) override {
        Record(engine(), "DonationSentMessageReceived", message);
    }
    void ClanActivityMessageReceived(const Message& message) override {
        Record(engine(), "ClanActivityMessageReceived", message);
    }
    void JoinFriendlyBattleReceived(const Message& message) override {
        Record(engine(), "JoinFriendlyBattleReceived", message);
    }
    void ClanRuneUpgradeMessageReceived(const Message& message) override {
        Record(engine(), "ClanRuneUpgradeMessageReceived", message);
    }
    void OnFriendlyBattleCancel() override { Record(engine(), "OnFriendlyBattleCancel"); }
    void AnimateDonationRewards(const std::vector<SharedDataDefinitions::ProcessedAction>& processedActions) override {
        Record(engine(), "AnimateDonationRewards", processedActions);
    }
    void AnimateDonationReward(std::string_view donationRequestID, int32_t goldReward, int32_t xpReward) override {
        // The id prints in quotes and the amounts bare: r1 with 50 and 10 gives
        // ClanHubUI.AnimateDonationReward("r1", 50, 10).
        Record(engine(), "AnimateDonationReward", donationRequestID, goldReward, xpReward);
    }
    void SetDonateButtonInteractability(bool isInteractable) override {
        Record(engine(), "SetDonateButtonInteractability", isInteractable);
    }
};

class HeadlessClanInfoUI final : public ClanInfoUI, public StandIn {
public:
    HeadlessClanInfoUI() : StandIn("ClanInfoUI") {}
    void RefreshUI(const SharedDataDefinitions::ClanInfoPayload& clanInfoPayload) override {
        Record(engine(), "RefreshUI", clanInfoPayload);
    }
    void Hide() override { Record(engine(), "Hide"); }
    void ShowMessageUI(std::string_view targetPlayerId) override { Record(engine(), "ShowMessageUI", targetPlayerId); }
};

class HeadlessClanUI final : public ClanUI, public StandIn {
public:
    HeadlessClanUI() : StandIn("ClanUI") {}
    void ShowClanBrowser() override { Record(engine(), "ShowClanBrowser"); }
    void Initialize(PlayerModelCoordinator* pmc) override {
        // Goes through ObjectText because CallArgText would follow the pointer and print the
        // object behind it as {}; this way the line names the type, or says null.
        Record(engine(), "Initialize", ObjectText(pmc, "PlayerModelCoordinator"));
    }
    void RefreshUI() override { Record(engine(), "RefreshUI"); }
    void ResetUI() override { Record(engine(), "ResetUI"); }
    void ShowClanInfo(const SharedDataDefinitions::ClanInfoPayload& clanInfo) override {
        // Records the clan's id instead of the whole payload, which would print as {}. The clan is
        // tested before its id is read, since a payload can come without one.
        Record(engine(), "ShowClanInfo", clanInfo.clan ? clanInfo.clan->id.value_or("") : std::string());
    }
};

}  // namespace Quarrystone::Drovn::Game
