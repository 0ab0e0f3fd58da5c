// What the player's own requests reach of the controller and its coordinator.

#include "app/game_master.h"
#include "app/player_model_seams.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

const SDD::Player* GameMaster::CurrentPlayer() const { return pmc ? pmc->player.get() : nullptr; }

void GameMaster::ReportAchievements(const std::optional<std::vector<SDD::AchievementReportPayload>>&) {
    // The games service's achievement reports join with the social manager; until then the
    // reports have nowhere to go.
}

MainMenuUI* GameMaster::MainMenu() const { return pmc ? pmc->mainMenu.get() : nullptr; }

const SDD::MetaRuleset* GameMaster::MetaRules() const { return MetaRuleset ? &*MetaRuleset : nullptr; }

void GameMaster::PlayerNameUpdated(std::unique_ptr<SDD::Player> player, std::string newName) {
    if (pmc) pmc->PlayerNameUpdated(std::move(player), std::move(newName));
}

void GameMaster::PlayerNameRejected(std::string_view errorCode) {
    if (LoginUI* login = LoginUI::instance(engine())) login->PlayerNameRejected(errorCode);
}

void GameMaster::TutorialFinished() {
    if (ISocialSignIn* social = PlayerModelSeams::Of(engine()).social) social->Initialize();
}

void GameMaster::SchedulePlayerNotifications() {
    if (INotificationSetUp* notifications = PlayerModelSeams::Of(engine()).notifications)
        notifications->SchedulePlayerNotifications();
}

}  // namespace Quarrystone::Drovn::Game
