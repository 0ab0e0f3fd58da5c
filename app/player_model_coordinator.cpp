#include "app/player_model_coordinator.h"

#include "app/game_master.h"
#include "app/social_manager.h"
#include "app/splash.h"

namespace Quarrystone::Drovn::Game {

void PlayerModelCoordinator::Login() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine()))
        splash->ShowInitialLoad(0.22f, "Before Login web request");
    const Platform::DeviceInfo& device = engine().application().Device();
    std::make_shared<LoginWebRequest>(engine())->Send({.deviceID = master->DeviceIdentifier(),
                                                       .platform = master->GetPlatform(),
                                                       .build = master->GameVersion,
                                                       .osVersion = device.operatingSystem,
                                                       .deviceModel = device.model,
                                                       .language = master->LanguageCode()});
    StartRoutine(WaitForSplashThenLoadThings());
}

void PlayerModelCoordinator::GotRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> p) {
    loginState = LoginState::LoggedIn;
    player = std::move(p);
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine())) splash->ShowInitialLoad(0.35f, "PMC got remote player");
}

void PlayerModelCoordinator::AutoJoinBattle(std::optional<std::string> battleToken) {
    isReJoiningBattle = battleToken.has_value();
    activeBattleToken = std::move(battleToken);
}

void PlayerModelCoordinator::QuitAppBanned() {
    GameMaster* master = GameMaster::instance(engine());
    if (!master) return;
    const std::string support = master->SupportEmail();
    if (!support.empty()) engine().application().OpenUrl("mailto:" + support);
    master->CloseApp();
}

void PlayerModelCoordinator::TryARestart() {
    if (GameMaster* master = GameMaster::instance(engine())) master->TryARestart();
}

void PlayerModelCoordinator::ReportAchievements(
    const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& achievements) {
    SocialManager* social = SocialManager::instance(engine());
    if (!social || !achievements) return;
    for (const SharedDataDefinitions::AchievementReportPayload& report : *achievements)
        if (report.NewProgress) social->ReportAchievmenetProgress(report);
}

}  // namespace Quarrystone::Drovn::Game
