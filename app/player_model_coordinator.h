#pragma once
// The holder of the logged-in player's state, reached as the application controller's `pmc`.
// So far: the login that ends the start-up and the end of the login chain; the interface
// building, the player operations and the clan chat join it with their own work.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/achievements.h"
#include "rules/cards.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "rules/player_profile.h"
#include "rules/store_state.h"
#include "server/startup_requests.h"

namespace Quarrystone::Drovn::Game {

class UIFactory;

class PlayerModelCoordinator : public Platform::Component {
public:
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
};

}  // namespace Quarrystone::Drovn::Game
