#pragma once
// The holder of the logged-in player's state, reached as the application controller's `pmc`.
// So far: the login that ends the start-up and the end of the login chain, the interface
// building and the records, and the clan with its chat; the player operations join it with
// their own work.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "coordinators/live/clan_chat_connector.h"
#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/achievements.h"
#include "rules/cards.h"
#include "rules/clan.h"
#include "rules/clan_message.h"
#include "rules/player.h"
#include "rules/player_profile.h"
#include "rules/store_state.h"
#include "server/startup_requests.h"

namespace Quarrystone::Drovn::Game {

class UIFactory;

// A rune upgrade announcement held until both halves of the upgrade have arrived: the player's
// (the action queue reply) and the clan's (the clan information reply).
struct PendingRuneUpgradeMessage {
    SharedDataDefinitions::ClanMessage clanMessage;
    bool playerUpdated = false;
    bool clanUpdated = false;
};

class PlayerModelCoordinator : public Platform::Component, public IClanChatEventHandler {
public:
    using ClanMessage = SharedDataDefinitions::ClanMessage;

    // Starts the online login: splash 0.22 "Before Login web request", then the login request
    // with the device identifier, the platform and the game version.
    void Login();
    // The end of the login chain: logged in with this record; splash 0.35.
    void GotRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> p);
    void AutoJoinBattle(std::optional<std::string> battleToken);
    // The ban alert's button: opens the meta rules' support address, then closes the application.
    void QuitAppBanned();
    void TryARestart();
    // Passes each report with new progress to the social manager's achievement mirror.
    void ReportAchievements(const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& achievements);

    // ----- the interface and the records (player_model_login.cpp) -----
    // Waits for the splash's logo, then for both rule sets and the player, then lets the held
    // menu scene activate. Started by Login.
    Platform::Routine WaitForSplashThenLoadThings();
    // Builds the interface once the menu scene is active: starts StartUIFactory.
    void BuildUI();
    Platform::Routine StartUIFactory();
    // Installs a record from any reply that carries one and tells the screens.
    void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> p);
    // The player's battle profile under the meta rules; none before both are there.
    std::optional<SharedDataDefinitions::PlayerProfile> GetPlayerProfile() const;
    // The action queue's reply (see ISessionHost::ActionQueueProcessed).
    void ActionQueueProcessed(SharedDataDefinitions::ProcessActionQueuePayload payload, int32_t previousLevel,
                              bool refreshDonateButtons, int32_t runeId);

    // ----- the player operations (player_model_operations.cpp) -----
    // Each sends its request; the reply installs the returned record. The first six are the
    // ones the offline coordinator replaces.
    virtual void SetPlayerName(std::string_view newName);
    // The current deck's spell or troop at that index; SwapCardOutstanding until a record comes.
    virtual void SwapCardForCard(int32_t newCardId, int32_t cardIndex);
    virtual void SwapTroop(int32_t troopCardId, int32_t troopIndex);
    virtual void SwitchDeck(int32_t newDeckIndex);
    virtual void LevelUpCard(int32_t cardId, bool useGems);
    virtual void SetPlayerKingdom(int32_t kingdomId);
    // Nothing online.
    virtual void AddAllCards() {}
    void StartOpenChest(int32_t chestSlotIndex);
    void OpenChest(int32_t chestSlotIndex, bool spendGems);
    // The rename's answers: the accepted record takes the name and becomes the player as it is
    // (not through the record refresh); a refusal's code goes to the name-entry screen.
    void PlayerNameUpdated(std::unique_ptr<SharedDataDefinitions::Player> p, std::string newName);
    void PlayerNameRejected(std::string_view errorCode);
    // Re-installs the current record, refreshing the menus.
    void GotMatchReward(int32_t newChest);
    // The time until the chest in the slot opens on the client clock; zero when the player, its
    // progress, its chest list, the slot's chest, the controller, the meta rules or the chest's
    // rule is missing.
    SharedDataDefinitions::TimeSpanTicks TimeToOpenChestSlot(int32_t slotIndex) const;
    // A practice battle against the trainer of the player's tier.
    void PlayAppropriateTrainer();
    // The device-link replies, for the options screen.
    void GotDeviceLinkString(std::string_view deviceLink);
    void GotDeviceLinkError();

    // "CardRelease_" + the card's name, built once per card id and run; empty for an id outside
    // the card-name table.
    const std::string& GetPrefString(int32_t card);
    // Announces each playable card released since the player's next-to-last login, once per
    // device, to a player who was playing before; a release date moved into the future clears
    // the card's key.
    void CheckForNewCards();

    // ----- the card of the day (player_model_operations.cpp) -----
    // The client clock minus cardOfTheDayTimeDiff seconds.
    DateTime cardOfTheDayTime() const;
    // Sends a new fetch after that many seconds of real time, unless a fetch is already
    // scheduled.
    void RetryCardOfTheDayInSeconds(float seconds);
    void CardOfTheDayChanged(const SharedDataDefinitions::CardOfTheDayPayload& payload);
    void CardOfTheDayRefreshed(const SharedDataDefinitions::CardOfTheDayPayload& payload);

    std::optional<SharedDataDefinitions::CardOfTheDayPayload> cardOfTheDayInfo;
    float cardOfTheDayTimeDiff = 0;
    Platform::Event<const SharedDataDefinitions::CardOfTheDayPayload&> OnCardOfTheDayChanged;
    Platform::Event<const SharedDataDefinitions::CardOfTheDayPayload&> OnCardOfTheDayRefreshed;
    std::map<int32_t, std::string> cardPrefKeys;

    // ----- friendly battles within the clan (player_model_operations.cpp) -----
    // The server's token for the friendly battle the clan hub asked for: the offer ("create",
    // the chat text, the token as its chatGUID) goes straight into the chat; with the chat down
    // the hub's wait is cancelled instead.
    void GotCreateFriendlyBattleToken(std::string_view friendlyBattleToken, std::string_view chatMessage);
    // Accepts a clan mate's offer: "join" with the offer's targetClanMessageId, straight into the
    // chat; nothing while the chat is down.
    void JoinExistingFriendlyBattle(const ClanMessage& friendlyBattleMessage);
    // Shares a friendly battle's replay with the clan (the two players' names and clan emblems
    // under "CheckoutThisReplay"); nothing while the chat is down or without both profiles.
    void SendFriendlyBattleReplay(const std::string& matchGUID,
                                  const std::vector<SharedDataDefinitions::PlayerProfile>& playerProfiles);

    // ----- the clan and its chat (player_model_clan.cpp) -----
    // Creates the connector on first use; asks for a chat token from StartingUp or Disconnected.
    void ConnectClanChat();
    // The token reply: starts the connection from StartingUp or Disconnected.
    void GotClanChatToken(std::string chatToken, std::string sessionToken);
    // ConnectClanChat after that many seconds of real time.
    void RetryClanConnectInSeconds(int seconds);
    bool ClanChatIsAvailable() const;
    // Replays the connection's history through the dispatch, each message followed by a
    // synthetic heartbeat.
    void GetOldClanMessages();
    // The dispatch of one clan message by its type.
    void HandleClanMessage(const ClanMessage& message) override;
    // Stamps the player's clan and id on the message (also while the chat is down) and sends it
    // when connected; false when not sent.
    bool SendClanMessage(ClanMessage& message);
    // The member actions, sent as the clan's message generators build them, only when connected.
    void SendPromoteMessage(std::string_view promotingPlayer, std::string_view promoted);
    void SendDemoteMessage(std::string_view promotingPlayer, std::string_view demoted);
    void SendKickMessage(std::string_view promotingPlayer, std::string_view kickedId);
    void SendInviteMessage(std::string_view invitingPlayer, std::string_view invitedId);
    void SendUpdateScoreMessage();
    // Whether the message went out (the chat connected and the player in a clan).
    bool SendSpendRunePointsMessage(int32_t runeId, int32_t runePoints);
    void SendAutokickImmunityMessage(std::string_view targetPublicProfileId, bool isAutokickImmune);
    // Asks for the player's own clan (rune id 0 when no rune upgrade caused it).
    virtual void GetUpdatedClan(int32_t runeId);
    // The own clan's information: taken unless it is another clan's or older than the last.
    void ClanInfoUpdated(const SharedDataDefinitions::ClanInfoPayload& payload);
    // One half of a rune upgrade arrived; the held announcement shows once both have.
    void RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated);
    void ConnectionFailed() override;
    void ConnectionError(const std::string& error) override;
    void ConnectionLogMessage(const std::string& message) override;

    std::unique_ptr<ClanChatConnector> clanChat;
    DateTime lastSelfClanInfoUpdate;   // only grows
    std::map<int32_t, PendingRuneUpgradeMessage> pendingRuneUpgradeMessages;

    std::unique_ptr<SharedDataDefinitions::Player> prevPlayer;
    std::unique_ptr<SharedDataDefinitions::Player> player;
    std::optional<SharedDataDefinitions::Clan> playerClan;
    Platform::Ref<MainMenuUI> mainMenu;
    Platform::Ref<GameplayUI> gameplayUI;
    Platform::Ref<TutorialUI> tutorialUI;
    LoginState loginState = LoginState::NotLoggedIn;
    int32_t banDays = 0;
    std::string sessionToken;
    Platform::Ref<UIFactory> uiFactory;
    std::optional<std::string> activeBattleToken;
    bool isReJoiningBattle = false;
    int32_t selectedRuneId = 0;
    bool SwapCardOutstanding = false;

protected:
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // Whether the connector exists and is not Disconnected.
    bool ClanChatIsActive() const;
    ClanHubUI* ClanHub() const;
    bool SendMemberAction(const std::function<ClanMessage(const SharedDataDefinitions::Clan&)>& build);
};

}  // namespace Quarrystone::Drovn::Game
