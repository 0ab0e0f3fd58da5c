#pragma once
// The holder of the logged-in player's state, reached as the application controller's `pmc`.
// So far: the login that ends the start-up and the end of the login chain; the interface
// building, the player operations and the clan chat join it with their own work.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/achievements.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "rules/player_profile.h"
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
