/*
 * Begins the online login, takes the record it ends with, and passes a few small actions on to the
 * controller or the social manager. Login sends the request and also starts a routine that polls
 * for the player; GotRemotePlayer stores the record that lets this routine go on. AutoJoinBattle
 * only stores a token, which the interface building reads near its end, so it has to be called
 * before then. Where the controller, the splash or the social manager is absent, the step that
 * needs it is skipped.
 */
#include "app/player_model_coordinator.h"

#include "app/game_master.h"
#include "app/social_manager.h"
#include "app/splash.h"

namespace Quarrystone::Drovn::Game {
namespace {

// One "@" between a non-empty local part and domain, and none of the characters that would make
// the link more than an address (a scheme, a path, a query, headers) or break it.
bool IsPlainMailAddress(std::string_view address) {
    const size_t at = address.find('@');
    // The domain needs at least one character: in "a@" the size is 2 and the "@" is at 1, so 1 + 1
    // >= 2 refuses it, while "a@b" passes.
    if (at == 0 || at == std::string_view::npos || at + 1 >= address.size() || address.find('@', at + 1) != std::string_view::npos)
        return false;
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // be refused like control characters.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == ':' || c == '/' || c == '?' || c == '#' || c == '&' || c == '%' ||
            c == '\\' || c == '<' || c == '>' || c == '"' || c == 0x7f)
            return false;
    return true;
}

}  // namespace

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
    // Stored directly rather than through RefreshRemotePlayer, so prevPlayer keeps its value and
    // no menu is refreshed.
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
    // The address comes from the server's rules: only a plain mail address becomes a link.
    const std::string support = master->SupportEmail();
    if (IsPlainMailAddress(support)) {
        engine().application().OpenUrl("mailto:" + support);
    } else if (!support.empty()) {
        engine().log().Warning("The support address is not a mail address; not opened");
    }
    // Closes the application whether or not a link was opened.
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
