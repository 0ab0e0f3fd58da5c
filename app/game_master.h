#pragma once
// The application controller: one live instance for the life of the application, created from
// the boot scene and kept across every scene change. It runs the start-up (server status,
// version check, then the coordinator's login, or the offline rules), holds the three rule sets
// that every screen reads and the client version, and answers the server calls (alerts,
// restarts, the queued-request count). Class-wide state lives in the engine's Statics.
//
// The start-up reports these fractions to the splash loading display: 0.01 at its start, 0.05
// once the menu scene loads in the background (online), 0.10 with the status request, 0.11
// once it is handled, 0.12 before the version check, 0.19 once the check has a result, 0.21
// when the version is accepted (or offline); the login chain goes on from 0.22.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/secret_store.h"
#include "platform/services/native_alerts.h"
#include "platform/services/services.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/challenges.h"
#include "rules/identity.h"
#include "rules/meta_ruleset.h"
#include "rules/session_payloads.h"
#include "server/card_of_the_day_requests.h"
#include "server/challenge_requests.h"
#include "server/clan_requests.h"
#include "server/device_requests.h"
#include "server/player_requests.h"
#include "server/session_requests.h"
#include "server/social_requests.h"
#include "server/startup_requests.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game {

class UIFactory;

// What the application brings to its controller; set by the program (or a test) before the boot
// scene loads. Each service may be absent.
struct ClientServices {
    Platform::Preferences* prefs = nullptr;
    Platform::SecretStore* secrets = nullptr;
    Platform::INativeAlerts* alerts = nullptr;
    Platform::IAttribution* attribution = nullptr;
    // The localized text of a key, empty when there is none; unset: the localization table's.
    std::function<std::string(std::string_view key)> localize;
    std::string languageCode = "en";
    // The version check's passcode when the status document names no key.
    std::string defaultPasscode = "bprk";
    // The install-attribution SDK's developer key and cloud messaging project key.
    Platform::AttributionSettings attributionKeys{};
};

class GameMaster final : public Platform::Component,
                         public IServerCallHost,
                         public IStartupHost,
                         public ISessionHost,
                         public IPlayerRequestHost,
                         public ICardOfTheDayHost,
                         public ISocialRequestHost,
                         public IClanRequestHost,
                         public IFriendlyBattleHost,
                         public IDeviceEventSource {
public:
    static constexpr std::string_view ClientVersion = "1.15.76";
    static constexpr float QueuedRequestWaitTime = 1.0f;
    static constexpr double PingIntervalSeconds = 30.0;
    static constexpr std::chrono::minutes AbsenceLimit{5};

    // Class-wide fields: they live for the whole process and survive restarts.
    struct SharedState {
        Platform::Ref<GameMaster> instance;
        bool loadInProgress = false;
        bool playingTrainer = false;
        bool playingReplay = false;
        bool hasAlreadyStartedUp = false;
        std::string CurrentEmoteSet;
        int32_t appRunNumber = 0;
        bool sessionTimingInvalid = false;
        std::optional<SharedDataDefinitions::AttributionData> AttributionData;
        bool AttributionDataChanged = false;
        bool AttributionDataUpdateInProgress = false;
        // What the upload on its way carries.
        std::optional<SharedDataDefinitions::AttributionData> AttributionDataSent;
        bool sentStartDeviceEvent = false;
        bool sentGotPlayerDeviceEvent = false;
        bool sentInteractibleDeviceEvent = false;
        std::string pushRegistration;
        int32_t totalTestTimes = 20;
        int32_t testTimes = 0;
    };
    static SharedState& Shared(Platform::Engine& engine) { return engine.Statics<SharedState>(); }
    static GameMaster* instance(Platform::Engine& engine) { return Shared(engine).instance.get(); }
    static ClientServices& Services(Platform::Engine& engine) { return engine.Statics<ClientServices>(); }

    // `pmc` is the scene's coordinator, which holds the scene's interface factory.
    GameMaster(PlayerModelCoordinator& pmc, bool offlineMode = false) : offlineMode(offlineMode), pmc(pmc) {}

    // ----- start-up -----
    Platform::Routine DoVersionCheck(std::string passcode);
    void HandleServerStatus(bool isServerUp, const std::string& login, const std::string& txt);
    void HandleVersionResponse(const SharedDataDefinitions::VersionCheckPayload& payload);
    void DeclineGameUpdate();
    void CloseForUpdate();
    // Quits through the controller's own close path (the session is released first).
    void CloseApp();
    // An interface button's entry point: the same as CloseApp.
    void GetNewVersionClick() { CloseApp(); }

    // ----- rules -----
    void GotMetaRules(SharedDataDefinitions::MetaRuleset rules) override;
    void GotBattleRules(SharedDataDefinitions::BattleRuleset rules) override;
    void GotCurrentChallengeRules(SharedDataDefinitions::CurrentChallengesPayload challenges) override;
    void PlayerLoggedIn(const SharedDataDefinitions::Player& player) override;

    // ----- device -----
    std::string GetPlatform() const;
    std::string DeviceIdentifier() const;

    // ----- scenes and battle entry (game_master_scenes.cpp) -----
    // Each entry call returns without effect while a load runs or battles are not allowed (a
    // refused relay entry also clears inFriendlyBattle); tokenPayload null asks the server to join.
    void LoadBattleRelayScene(bool joinChallengeBattle, const SharedDataDefinitions::BattleTokenPayload* tokenPayload);
    // A trainer index past the list plays the last trainer; negative indexes are refused.
    void PlayTrainer(int32_t trainerIndex);
    void PlayTutorial(int32_t tutorialIndex);
    // Fetches the battle log; OnReplayLogDownloaded enters the replay when it arrives.
    void PlayReplay(const std::string& matchGUID, int32_t viewpointPlayerIndex);
    void OnReplayLogDownloaded(SharedDataDefinitions::BattleLog battleLog, int32_t viewpointPlayerIndex);
    // Leaves the battle scene for the menu; battles are allowed again once it has unloaded.
    void GoBackToMenuScene();
    void DisableMainMenu();

    // ----- navigation, alerts and device details (game_master_navigation.cpp) -----
    // Navigates the main menu by one of its 13 keywords (exact case); anything else does nothing.
    void DoAppNavigation(std::string_view location);
    // An in-app message's buttons: every "NAV" entry navigates, in the map's order.
    void InAppMessageAction(const std::map<std::string, std::string>& actions, std::string_view actionString);
    // The native dialog's button callback.
    void alertViewClickedButton(const std::string& buttonTitle);
    // Location key -> localized name, 253 entries in the order the clan screens list them.
    static std::vector<std::pair<std::string, std::string>> GetLocationCodeStrings(Platform::Engine& engine);
    // Drops old and oversized chest artwork, then fetches every override image not cached yet.
    void CacheChestOverrides();
    // Twenty timed GETs of the API base's "values", one after another; each appends its line to sb.
    void InternetSpeedTestUnitEngine(std::shared_ptr<std::string> sb);

    // ----- what the server calls need (IServerCallHost) -----
    bool IsInABattle() const override;
    void TryARestart() override;
    void ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button,
                         std::function<void()> onButton) override;
    // A two-button alert; each button runs its action.
    void ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button1,
                         std::function<void()> action1, std::string_view button2, std::function<void()> action2);
    std::string LocalizedText(std::string_view key) const override;
    void RetryClanConnectInSeconds(int seconds) override;
    void StartQueuedRequest() override;
    void EndQueuedRequest() override;
    std::string LanguageCode() const override { return Services(engine()).languageCode; }
    // Offline play without a session: no server call has anywhere to go.
    bool IsOffline() const override;

    // ----- what the login chain reports (IStartupHost) -----
    void ShowInitialLoad(float fraction, std::string_view eventName) override;
    void SetCurrentEmoteSet(std::string_view emoteSet) override { Shared(engine()).CurrentEmoteSet = emoteSet; }
    void LoginAnswered(LoginState state, const SharedDataDefinitions::LoginPayload& payload) override;
    void QuitAppBanned() override;
    std::string SupportEmail() const override;
    void GotRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> player) override;
    void AutoJoinBattle(std::optional<std::string> battleToken) override;
    void AnimateDonationRewards(const std::vector<SharedDataDefinitions::ProcessedAction>& actions) override;

    // ----- the server clock, ping, focus, quit and restart (game_master_session.cpp) -----
    // The server's time of the last ping reply plus the real time since it arrived; the
    // device's UTC time before the first reply and offline.
    Platform::UtcTime ClientTimeUTC() const override;
    const Platform::IClientClock& clientClock() const noexcept { return clock_; }
    void GotServerPing(const SharedDataDefinitions::ServerPingPayload& ping) override;
    void FocusChange(bool isFocused);
    // Lets the held menu scene activate.
    void FinishLoadingMenuScene();
    // The application run number: the preference "AppRunNumber" plus one, stored once per process.
    int32_t GetAppRunNumber();
    // "CLIENT_INTERACTIBLE", once per process.
    void RecordInteractibleDeviceEvent();

    // ----- what the clan and friendly battle replies need (game_master_clan.cpp) -----
    PlayerModelCoordinator* Coordinator() override;
    void SetPlayerClan(SharedDataDefinitions::Clan clan) override;
    void GotClanChatToken(std::string chatToken, std::string sessionToken) override;
    void HandleClanMessage(const SharedDataDefinitions::ClanMessage& message) override;
    void RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) override;
    bool RuneUpgradeHeldWithPlayerHalf(int32_t runeId) const override;
    void EnterFriendlyBattle(const SharedDataDefinitions::BattleTokenPayload& token) override;
    void GotCreateFriendlyBattleToken(std::string battleToken, std::string chatMessage) override;

    // ----- what the session requests need (ISessionHost, IDeviceEventSource) -----
    std::string SessionToken() const override;
    std::string ChallengesHash() const override;
    void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> player) override;
    int32_t PlayerLevel() const override;
    void ActionQueueProcessed(SharedDataDefinitions::ProcessActionQueuePayload payload, int32_t previousLevel,
                              bool refreshDonateButtons, int32_t runeId) override;
    SharedDataDefinitions::DeviceEvent DeviceEventBasics() const override;

    // ----- what the player's own requests need (IPlayerRequestHost, game_master_requests.cpp) -----
    const SharedDataDefinitions::Player* CurrentPlayer() const override;
    void ReportAchievements(const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& reports) override;
    MainMenuUI* MainMenu() const override;
    const SharedDataDefinitions::MetaRuleset* MetaRules() const override;
    void PlayerNameUpdated(std::unique_ptr<SharedDataDefinitions::Player> player, std::string newName) override;
    void PlayerNameRejected(std::string_view errorCode) override;
    void TutorialFinished() override;
    void SchedulePlayerNotifications() override;
    std::vector<std::string> SocialFriendIds() const override;

    // ----- what the card-of-the-day and social replies need (game_master_requests.cpp) -----
    const SharedDataDefinitions::CardOfTheDayPayload* CardOfTheDayInfo() const override;
    void SetCardOfTheDay(SharedDataDefinitions::CardOfTheDayPayload payload, float timeDiff) override;
    DateTime CardOfTheDayTime() const override;
    void RetryCardOfTheDayInSeconds(float seconds) override;
    void CardOfTheDayChanged(const SharedDataDefinitions::CardOfTheDayPayload& payload) override;
    void CardOfTheDayRefreshed(const SharedDataDefinitions::CardOfTheDayPayload& payload) override;
    void GotDeviceLinkString(std::string_view deviceLink) override;
    void GotDeviceLinkError() override;
    bool HoldsAttributionData() const override { return Shared(engine()).AttributionData.has_value(); }
    std::string PlatformName() const override { return GetPlatform(); }
    void AttributionDataUpdateEnded(bool accepted) override;
    // Sends the held attribution data once it changed, while the player is in the menu.
    void CheckAttributionUpload();
    // The install-attribution SDK's conversion answer: install attribution that differs from the
    // held record replaces it and waits for the upload. Class-wide, so that an answer arriving
    // after a restart is kept too.
    static void GotAttributionConversion(Platform::Engine& engine, Platform::ServiceResult result,
                                         const std::map<std::string, std::string>& fields);

    // ----- fields -----
    bool offlineMode = false;
    std::string GameVersion;
    std::optional<SharedDataDefinitions::MetaRuleset> MetaRuleset;
    std::optional<SharedDataDefinitions::BattleRuleset> BattleRuleset;
    std::optional<SharedDataDefinitions::CurrentChallengesPayload> CurrentChallenges;
    Platform::UtcTime lastServerTime{};
    double lastServerPing = 0;
    double lastServerPingResponseTime = 0;
    Platform::Event<Platform::Scene*, Platform::Scene&> sceneWasLoaded;
    bool allowMenuLoadToFinish = false;
    Platform::Scene* menuScene = nullptr;
    std::shared_ptr<Platform::SceneOp> menuSceneLoad;
    bool serverStatusChecked = false;
    bool versionChecked = false;
    bool versionOkay = false;
    bool serverIsUp = false;
    std::string versionLink;
    std::string loginKey;
    bool isInBattle = false;
    bool inFriendlyBattle = false;
    std::map<std::string, std::function<void()>, std::less<>> alertButtonActions;
    bool isRestarting = false;
    bool isRedZoneTacticsAllowed = false;
    std::string latestGameVersion;
    Platform::Ref<PlayerModelCoordinator> pmc;
    int32_t OutstandingQueuedRequests = 0;
    double startedQueuedRequests = 0;
    bool okToLoadBattle = false;
    bool cleanQuitApp = false;
    bool lostFocus = false;
    // When focus went, on the device's monotonic clock: a change of the device's clock or time
    // zone neither fakes nor hides an absence.
    std::chrono::steady_clock::time_point lostFocusTimestamp{};

    bool ReadyToJoinBattle() const noexcept override { return okToLoadBattle; }
    bool latestBattleRequestIsChallenge = false;
    bool hideGameUI = false;
    bool hideHealthBars = false;
    Platform::Event<> menuSceneActivated;
    Platform::Event<> menuSceneDeactivated;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

private:
    Platform::Routine StartUp();
    Platform::Routine UpdateAfterDelay();
    Platform::Routine CloseAfterDelay();
    void SendStartDeviceEvent();
    void UpdatePing();
    void UpdateQueuedRequestDisplay();
    void StartLoadingMenuScene();
    void SendVersionCheck(const std::string& passcode);
    void OfflineStart();
    std::string Text(std::string_view key, std::string_view english) const;
    Platform::Routine LoadingMenuScene();
    Platform::Routine LoadGameCoordinatorScene(int sceneIndex);
    Platform::Routine UnloadScene(Platform::Scene& scene);
    Platform::Routine BackToMenuOnceLoaded();
    Platform::Routine GetChestImage(std::string url);
    Platform::Routine InternetSpeedTest(std::shared_ptr<std::string> sb);
    // The player's id as the install-attribution SDK's customer id, the package identifier as its
    // application id, then its start with the conversion callback.
    void StartAttribution(const SharedDataDefinitions::Player& player);
    void RegisterWithCoordinators(bool live);
    std::optional<SharedDataDefinitions::PlayerProfile> FightProfile() const;

    // The request base's server buttons: the interface's button limiter, once it exists.
    class ServerButtons final : public IServerButtons {
    public:
        explicit ServerButtons(Platform::Engine& engine) : engine_(engine) {}
        void DisableServerButtons(std::string_view reason) override;
        void EnableServerButtons() override;

    private:
        Platform::Engine& engine_;
    };

    bool live_ = false;              // this is the live controller (not a copy giving way)
    bool backOnceLoaded_ = false;    // a battle left while its scene still loads goes back after
    std::unique_ptr<ServerButtons> serverButtons_;
    int versionAheadAnswers_ = 0;    // VERSION_AHEAD answers in this start-up
    Platform::EventToken sceneSubscription_ = 0;
    uint64_t alertSubscription_ = 0;
    Platform::ServerSyncedClock clock_;
};

}  // namespace Quarrystone::Drovn::Game
