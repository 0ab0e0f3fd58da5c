// What the player's own requests reach of the controller and its coordinator.

#include "app/game_master.h"
#include "app/player_model_seams.h"
#include "app/social_manager.h"
#include "rules/client_time.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// The record stays owned by the coordinator. The result is null while there is no coordinator or
// it has no record, so callers test it and should not keep the pointer across a record change.
const SDD::Player* GameMaster::CurrentPlayer() const { return pmc ? pmc->player.get() : nullptr; }

void GameMaster::ReportAchievements(const std::optional<std::vector<SDD::AchievementReportPayload>>&) {
    // The games service's achievement reports join with the social manager; until then the
    // reports have nowhere to go.
}

MainMenuUI* GameMaster::MainMenu() const { return pmc ? pmc->mainMenu.get() : nullptr; }

const SDD::MetaRuleset* GameMaster::MetaRules() const { return MetaRuleset ? &*MetaRuleset : nullptr; }

// Takes ownership of the new record. Without a coordinator the record is simply destroyed when
// this returns, and the new name goes with it.
void GameMaster::PlayerNameUpdated(std::unique_ptr<SDD::Player> player, std::string newName) {
    if (pmc) pmc->PlayerNameUpdated(std::move(player), std::move(newName));
}

void GameMaster::PlayerNameRejected(std::string_view errorCode) {
    if (pmc) pmc->PlayerNameRejected(errorCode);
}

void GameMaster::TutorialFinished() {
    if (ISocialSignIn* social = PlayerModelSeams::Of(engine()).social) social->Initialize();
}

void GameMaster::SchedulePlayerNotifications() {
    if (INotificationSetUp* notifications = PlayerModelSeams::Of(engine()).notifications)
        notifications->SchedulePlayerNotifications();
}

// Points into the coordinator's own optional, which SetCardOfTheDay overwrites, so read it at once
// rather than holding it. Null means no coordinator or no card stored yet.
const SDD::CardOfTheDayPayload* GameMaster::CardOfTheDayInfo() const {
    return pmc && pmc->cardOfTheDayInfo ? &*pmc->cardOfTheDayInfo : nullptr;
}

// The card and its time difference are stored as a pair. Without a coordinator neither is kept.
void GameMaster::SetCardOfTheDay(SDD::CardOfTheDayPayload payload, float timeDiff) {
    if (!pmc) return;
    pmc->cardOfTheDayInfo = std::move(payload);
    pmc->cardOfTheDayTimeDiff = timeDiff;
}

// Falls back to ClientTimeUTC while no coordinator exists, so callers get a usable time either
// way.
DateTime GameMaster::CardOfTheDayTime() const { return pmc ? pmc->cardOfTheDayTime() : ToDateTime(ClientTimeUTC()); }

void GameMaster::RetryCardOfTheDayInSeconds(float seconds) {
    if (pmc) pmc->RetryCardOfTheDayInSeconds(seconds);
}

void GameMaster::CardOfTheDayChanged(const SDD::CardOfTheDayPayload& payload) {
    if (pmc) pmc->CardOfTheDayChanged(payload);
}

void GameMaster::CardOfTheDayRefreshed(const SDD::CardOfTheDayPayload& payload) {
    if (pmc) pmc->CardOfTheDayRefreshed(payload);
}

void GameMaster::GotDeviceLinkString(std::string_view deviceLink) {
    if (pmc) pmc->GotDeviceLinkString(deviceLink);
}

void GameMaster::GotDeviceLinkError() {
    if (pmc) pmc->GotDeviceLinkError();
}

// Closes the upload CheckAttributionUpload opened. If A was sent and B arrived meanwhile,
// AttributionDataSent is A and AttributionData is B, so the changed flag stays set and a later
// check sends B. A refused upload leaves the flag set too, so the same data goes out again.
void GameMaster::AttributionDataUpdateEnded(bool accepted) {
    SharedState& shared = Shared(engine());
    shared.AttributionDataUpdateInProgress = false;
    // Attribution that arrived while the upload was on its way still waits for its own.
    if (accepted && shared.AttributionDataSent == shared.AttributionData) shared.AttributionDataChanged = false;
}

// Called each frame by OnFrame. It waits for a player record and stays quiet during a battle or
// while rejoining one.
void GameMaster::CheckAttributionUpload() {
    SharedState& shared = Shared(engine());
    if (!pmc || !pmc->player || isInBattle || pmc->isReJoiningBattle) return;
    if (!shared.AttributionDataChanged || shared.AttributionDataUpdateInProgress) return;
    // Set before sending, so the next frame's check does not start a second upload while this one
    // is unanswered.
    shared.AttributionDataUpdateInProgress = true;
    // The copy records what this upload carries; AttributionDataUpdateEnded compares it with the
    // data current by then.
    shared.AttributionDataSent = shared.AttributionData;
    std::make_shared<AttributionDataUpdateWebRequest>(engine())->Send(shared.AttributionData.value_or(SDD::AttributionData{}));
}

void GameMaster::StartAttribution(const SDD::Player& player) {
    Platform::IAttribution* attribution = Services(engine()).attribution;
    if (!attribution) return;
    // Both ids are set before Start, so they are in place when attribution begins.
    attribution->SetCustomerId(player.PublicProfileID.value_or(""));
    attribution->SetAppId(SocialServices::Of(engine()).applicationId);
    // The engine lives for the process; the controller may not (a restart replaces it).
    attribution->Start([eng = &engine()](Platform::ServiceResult result, const std::map<std::string, std::string>& fields) {
        GotAttributionConversion(*eng, result, fields);
    });
}

// Works from the engine alone and keeps its result in the shared state, so an answer that comes
// after a restart still counts.
void GameMaster::GotAttributionConversion(Platform::Engine& engine, Platform::ServiceResult result,
                                          const std::map<std::string, std::string>& fields) {
    if (result != Platform::ServiceResult::Success) {
        engine.log().Info("No install attribution: " + std::string(Platform::ServiceResultName(result)));
        return;
    }
    // A field missing from the answer becomes nullopt, which keeps it distinct from one that is
    // present but empty.
    const auto field = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = fields.find(std::string(name));
        if (found == fields.end()) return std::nullopt;
        return found->second;
    };
    using A = Platform::IAttribution;
    SDD::AttributionData data{.AdGroup = field(A::AdGroupField),
                              .Campaign = field(A::CampaignField),
                              .ClickLabel = field(A::ClickLabelField),
                              .Creative = field(A::CreativeField),
                              .Network = field(A::NetworkField),
                              .TrackerName = field(A::TrackerNameField),
                              .TrackerToken = field(A::TrackerTokenField)};
    // An answer without a single known field attributes nothing.
    if (data == SDD::AttributionData{}) return;
    SharedState& shared = Shared(engine);
    // An answer equal to the stored data leaves the changed flag alone, so a repeat causes no new
    // upload.
    if (shared.AttributionData == data) return;
    shared.AttributionData = std::move(data);
    shared.AttributionDataChanged = true;
}

// Without a social manager the list is empty, the same result as having no friends.
std::vector<std::string> GameMaster::SocialFriendIds() const {
    const SocialManager* social = SocialManager::instance(engine());
    return social ? social->GetFriendIDs() : std::vector<std::string>{};
}

}  // namespace Quarrystone::Drovn::Game
