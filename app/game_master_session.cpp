// The application controller's server clock, ping, waiting display, focus, quit, close and
// device events.

#include "app/game_master.h"
#include "app/network_issue_display.h"
#include "app/player_model_coordinator.h"
#include "rules/client_time.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The clock

Platform::UtcTime GameMaster::ClientTimeUTC() const {
    // Offline play sends no pings, so the device's clock is used instead of the one that server
    // times feed.
    if (offlineMode) return engine().time().DeviceUtcNow();
    return clock_.ClientTimeUTC();
}

// The arrival time and the server's time are kept together, and the same server time then corrects
// the clock behind ClientTimeUTC.
void GameMaster::GotServerPing(const SDD::ServerPingPayload& ping) {
    lastServerPingResponseTime = engine().time().RealSinceStart();
    lastServerTime = ToUtcTime(ping.ServerDateTime);
    clock_.OnServerTime(lastServerTime);
}

// ---------------------------------------------------------------------------------------------
// Once per frame

void GameMaster::OnFrame() {
    // A controller that is not live does no per-frame work, so it neither pings nor uploads.
    if (!live_) return;
    Platform::Engine& eng = engine();
    // Time spent typing in the system keyboard is not an absence.
    if (lostFocus && eng.application().KeyboardVisible()) lostFocusTimestamp = eng.time().MonotonicNow();
    UpdatePing();
    CheckAttributionUpload();
    UpdateQueuedRequestDisplay();
}

void GameMaster::UpdatePing() {
    if (isRestarting || !pmc || pmc->loginState != LoginState::LoggedIn || offlineMode) return;
    const double now = engine().time().RealSinceStart();
    // Zero means no ping has been sent yet, so the first one goes out at once after login.
    if (lastServerPing != 0 && now <= lastServerPing + PingIntervalSeconds) return;
    // The interval counts from the sending, not the answer, so a slow or lost reply does not bring
    // on a ping every frame.
    lastServerPing = now;
    std::make_shared<ServerPingWebRequest>(engine())->Send();
}

// Shows the waiting display once at least one queued request has been outstanding for longer than
// QueuedRequestWaitTime. It stays away during battles, restarts and offline play.
void GameMaster::UpdateQueuedRequestDisplay() {
    if (isRestarting || !pmc || pmc->loginState != LoginState::LoggedIn || offlineMode || IsInABattle() ||
        OutstandingQueuedRequests < 1)
        return;
    if (engine().time().UnscaledNow() - startedQueuedRequests <= QueuedRequestWaitTime) return;
    if (NetworkIssueDisplay* display = NetworkIssueDisplay::instance(engine())) display->ShowWaitingDisplay();
}

// ---------------------------------------------------------------------------------------------
// Pause, focus and quit

void GameMaster::OnAppPause(bool paused) {
    if (!live_) return;
    // Time spent in the background would count in the session's length. While this flag is set,
    // DeviceEventBasics leaves Seconds out.
    if (paused) Shared(engine()).sessionTimingInvalid = true;
    FocusChange(!paused);
}

void GameMaster::OnAppFocus(bool focused) {
    if (!live_) return;
    if (!focused) Shared(engine()).sessionTimingInvalid = true;
    FocusChange(focused);
}

// Pause and focus events both end up here and may come in pairs. Two losses in a row just move the
// timestamp to the later one. On return the first event clears lostFocus, so the second does
// nothing and cannot ask for another restart.
void GameMaster::FocusChange(bool isFocused) {
    const auto now = engine().time().MonotonicNow();
    if (!isFocused) {
        lostFocusTimestamp = now;
        lostFocus = true;
        return;
    }
    if (!lostFocus || isRestarting) return;
    lostFocus = false;
    // Only an absence strictly longer than AbsenceLimit asks for a restart. OnFrame moves the
    // timestamp forward while the system keyboard is up, so typing does not add to it.
    if (now - lostFocusTimestamp > AbsenceLimit) TryARestart();
}

// Clears the session token on the server when the app quits. It skips this after CloseAfterDelay,
// which has already sent the request.
void GameMaster::OnAppQuit() {
    if (!live_ || offlineMode || cleanQuitApp) return;
    std::make_shared<ClearSessionTokenWebRequest>(engine())->Send();
}

Platform::Routine GameMaster::CloseAfterDelay() {
    std::make_shared<ClearSessionTokenWebRequest>(engine())->Send();
    // The pause gives the request a second to go out before the app ends.
    co_await Platform::WaitSeconds(1.0f);
    engine().log().Info("Closing App");
    // Must be set before Quit, or OnAppQuit would send the token request a second time.
    cleanQuitApp = true;
    engine().application().Quit();
}

// ---------------------------------------------------------------------------------------------
// Device events

int32_t GameMaster::GetAppRunNumber() {
    SharedState& shared = Shared(engine());
    if (shared.appRunNumber != 0) return shared.appRunNumber;
    Platform::Preferences* prefs = Services(engine()).prefs;
    shared.appRunNumber = (prefs ? prefs->GetInt("AppRunNumber", 0) : 0) + 1;
    if (prefs) {
        prefs->SetInt("AppRunNumber", shared.appRunNumber);
        prefs->Save();
    }
    return shared.appRunNumber;
}

SDD::DeviceEvent GameMaster::DeviceEventBasics() const {
    Platform::Engine& eng = engine();
    SDD::DeviceEvent event;
    event.DeviceIDHash = DeviceIdentifier();
    if (!Shared(eng).sessionTimingInvalid) event.Seconds = static_cast<float>(eng.time().RealSinceStart());
    // Reads the stored number without creating it: it is 0 until GetAppRunNumber has run, which
    // SendStartDeviceEvent sees to before it sends.
    event.RunNumber = Shared(eng).appRunNumber;
    event.Build = GameVersion;
    return event;
}

void GameMaster::SendStartDeviceEvent() {
    SharedState& shared = Shared(engine());
    // Comes before the early return, so an offline start still counts as a run.
    GetAppRunNumber();
    // Offline there is no server to tell.
    if (shared.sentStartDeviceEvent || offlineMode) return;
    // Set only once sending is certain; an offline call leaves it clear, so a later online call
    // can still send the event.
    shared.sentStartDeviceEvent = true;
    std::optional<SDD::UserData> data;
    Platform::Preferences* prefs = Services(engine()).prefs;
    // The device details go along while the preference reads 0, or when there are no preferences
    // to ask. This method reads the preference but does not set it.
    if (!prefs || prefs->GetInt(PrefKeys::SentDeviceDetailMetric, 0) == 0) {
        const Platform::DeviceInfo& device = engine().application().Device();
        data.emplace();
        data->Device = SDD::DeviceDetails{.Type = device.typeName,
                                          .Model = device.model,
                                          .OS = device.operatingSystem,
                                          .SystemMem = device.systemMemoryMb,
                                          .GraphicsMem = device.graphicsMemoryMb};
    }
    std::make_shared<SendDeviceEvent>(engine())->Send("CLIENT_START", std::move(data));
}

void GameMaster::RecordInteractibleDeviceEvent() {
    SharedState& shared = Shared(engine());
    if (shared.sentInteractibleDeviceEvent || offlineMode) return;
    shared.sentInteractibleDeviceEvent = true;
    std::make_shared<SendDeviceEvent>(engine())->Send("CLIENT_INTERACTIBLE", std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// What the session requests reach

std::string GameMaster::SessionToken() const { return pmc ? pmc->sessionToken : std::string(); }

// Empty when no challenges are held, and also when they carry no hash.
std::string GameMaster::ChallengesHash() const {
    return CurrentChallenges ? CurrentChallenges->challengeRulesHash.value_or("") : std::string();
}

void GameMaster::RefreshRemotePlayer(std::unique_ptr<SDD::Player> player) {
    if (pmc) pmc->RefreshRemotePlayer(std::move(player));
}

// Level 0 stands for no coordinator, no record or no progress in the record.
int32_t GameMaster::PlayerLevel() const { return pmc && pmc->player && pmc->player->PlayerProgress ? pmc->player->PlayerProgress->Level : 0; }

void GameMaster::ActionQueueProcessed(SDD::ProcessActionQueuePayload payload, int32_t previousLevel,
                                      bool refreshDonateButtons, int32_t runeId) {
    if (pmc) pmc->ActionQueueProcessed(std::move(payload), previousLevel, refreshDonateButtons, runeId);
}

// Works at either stage of LoadingMenuScene. Called before the load starts, the flag means
// activation is never held; called during the wait, the hold is released here at once and the
// routine sees the flag on its next frame.
void GameMaster::FinishLoadingMenuScene() {
    allowMenuLoadToFinish = true;
    if (menuSceneLoad) menuSceneLoad->HoldActivation(false);
}

}  // namespace Quarrystone::Drovn::Game
