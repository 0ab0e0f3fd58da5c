#pragma once
// One headless application that logs in against the fake game server: the boot scene with the
// splash displays, the network-issue overlay and the controller with its coordinator; the menu
// scene with a second controller bringing the interface factory, the name-entry screen and the
// sprite manager. The coordinator's outside services (social sign-in, notifications, clan chat,
// the relay battle entry) are recording stand-ins. The scene flow builds the interface once the
// menu scene is active; BuildUI() waits for that build to end.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/player_model_seams.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/services/native_alerts.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game::Testing {

class RecordingSeams final : public ISocialSignIn, public INotificationSetUp, public IBattleEntry {
public:
    bool IsSignedIn() const override { return false; }
    void Initialize() override { calls.push_back("SocialInitialize"); }
    void InitializeNotifications() override { calls.push_back("InitializeNotifications"); }
    bool HasInitialized() const override { return notificationsInitialized; }
    void SchedulePlayerNotifications() override { calls.push_back("SchedulePlayerNotifications"); }
    void LoadBattleRelayScene(bool joinChallengeBattle, const SharedDataDefinitions::BattleTokenPayload& token) override {
        calls.push_back("LoadBattleRelayScene " + std::string(joinChallengeBattle ? "true " : "false ") +
                        token.battleToken.value_or("null") + " " + std::to_string(token.increaseRangeRequestInterval) +
                        (token.isCancelable ? " cancelable" : " not cancelable"));
    }

    bool notificationsInitialized = false;
    std::vector<std::string> calls;
};

// The standard answers of the start-up: status up, version accepted, the login with `login`
// merged over a normal one handing out `session`, the three rules, and the ping with `ping`
// merged over its time. Returns the login answer (the standing one until the next call).
nlohmann::json ScriptLogin(FakeGameServer& server, const nlohmann::json& login = nlohmann::json::object(),
                           const nlohmann::json& ping = nlohmann::json::object(),
                           const std::string& session = "session-1");

class LoggedInClient {
public:
    explicit LoggedInClient(FakeGameServer& server, bool offline = false);
    ~LoggedInClient();

    void Boot();
    Platform::Engine& engine() { return eng.engine(); }
    GameMaster* master() { return GameMaster::instance(engine()); }
    PlayerModelCoordinator* pmc() { return master() ? master()->pmc.get() : nullptr; }

    // Runs frames (a millisecond of real sleep before each) until `done`; fails after 10000 frames.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done);
    void RunFor(std::chrono::milliseconds span);
    // Boots, logs in and waits until the menu scene is active.
    ::testing::AssertionResult LogIn();
    // The scene flow's call once the menu scene is active, then frames until the build ends (or
    // waits for a name).
    ::testing::AssertionResult BuildUI();
    size_t LogCount(std::string_view fragment) const;
    // The progress fractions reported to the splash, in order.
    std::vector<float> Fractions() const;
    // The lines of the application's call log that begin with `prefix`.
    std::vector<std::string> Calls(std::string_view prefix);

    std::filesystem::path dir;
    Platform::HeadlessEngine eng{{.device = {.id = "device-1", .model = "M1", .operatingSystem = "OS 1"}}};
    std::unique_ptr<Platform::Preferences> prefs;
    std::unique_ptr<Platform::SecretStore> secrets;
    Platform::NativeAlerts alerts;
    RecordingSeams seams;
    std::vector<std::pair<float, std::string>> progress;
    std::vector<std::string> requestLog;   // the request log's lines
    Platform::Ref<Platform::GameObject> waitingPanel;
    // The name-entry screen's template, set before Boot (the recording stand-in when empty).
    Platform::Prefab loginUI;
    // The main menu's template, set before Boot (the stand-ins' menu when empty).
    Platform::Prefab mainMenuUI;
    // The tutorial driver's template, set before Boot (the recording stand-in when empty).
    Platform::Prefab tutorialUI;

private:
    void BuildController(Platform::Scene& scene, bool offline, bool withFactory);
};

}  // namespace Quarrystone::Drovn::Game::Testing
