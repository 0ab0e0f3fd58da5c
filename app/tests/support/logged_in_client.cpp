#include "app/tests/support/logged_in_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/client_scenes.h"
#include "app/headless/headless_client_kit.h"
#include "app/network_issue_display.h"
#include "app/splash.h"
#include "app/ui_factory.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using nlohmann::json;

const std::string& BattleRulesText() {
    // The file is read on the first call only and shared afterwards. The path is relative, so it
    // depends on the working directory; if the file can't be opened the text is empty and no error
    // is raised here.
    static const std::string text = [] {
        std::ifstream in("data/rules/battle_rules.json", std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }();
    return text;
}

const std::string MetaRulesText = R"({"RulesetVersion":"meta-7","askReviewRuleset":{"supportEmail":"help@drovn.example"}})";

}  // namespace

// The session is baked into several request paths, so change it through the parameter: a
// sessionToken overridden in the login patch would alter the answer but not those paths.
json ScriptLogin(FakeGameServer& server, const json& login, const json& ping, const std::string& session) {
    server.Standing(std::string(FakeGameServer::StatusPath), Answer::Json({{"status", "up"}, {"key", "k"}}));
    server.Standing("versioncheck3/1.15.76/Android/k", Answer::Json({{"status", 0}}));
    json answer = {{"Player", {{"DisplayName", "Ada"}, {"PublicProfileID", "pp-1"}, {"currentActiveTutorial", 0}}},
                   {"sessionToken", session},
                   {"LoginResult", "Normal"},
                   {"currentEmoteSet", "set-2"}};
    // A merge patch works recursively: {"Player": {"DisplayName": "Bo"}} changes the name and
    // keeps PublicProfileID, while a null value removes its key.
    answer.merge_patch(login);
    server.Standing("authenticate", Answer::Json(answer));
    // The rules travel as JSON text inside a string field, not as a nested object. The hash given
    // here must match the last path segment of the cached variant below, mh1 in both.
    server.Standing("currentmetarules/" + session + "/nocache", Answer::Json({{"metaRulesJSON", MetaRulesText}, {"metaRulesHash", "mh1"}}));
    server.Standing("currentchallengerules/nocache",
                    Answer::Json({{"challengeRulesHash", "ch1"}, {"Challenges", json::array({{{"ChallengeID", "c1"}}})}}));
    server.Standing("currentbattlerules/" + session + "/nocache",
                    Answer::Json({{"battleRulesJSON", BattleRulesText()}, {"battleRulesHash", "bh1"}}));
    // A second login (after a restart) sends the cached copies' hashes and keeps the copies.
    server.Standing("currentmetarules/" + session + "/mh1", Answer::Json({{"metaRulesJSON", ""}, {"metaRulesHash", "mh1"}}));
    server.Standing("currentchallengerules/ch1", Answer::Json({{"challengeRulesHash", "ch1"}, {"Challenges", json::array()}}));
    server.Standing("currentbattlerules/" + session + "/bh1", Answer::Json({{"battleRulesJSON", ""}, {"battleRulesHash", "bh1"}}));
    json pingAnswer = {{"ServerDateTime", "2030-06-01T12:00:00Z"}};
    pingAnswer.merge_patch(ping);
    server.Standing("player/" + session + "/ping", Answer::Json(pingAnswer));
    server.Standing("recorddeviceevent", Answer::Json(json::object()));
    server.Standing("clearsessiontoken/" + session, Answer::Json(json::object()));
    return answer;
}

LoggedInClient::LoggedInClient(FakeGameServer& server, bool offline) {
    std::random_device entropy;
    // Two random numbers in the name keep clients that run at the same time from sharing a
    // directory.
    dir = std::filesystem::temp_directory_path() / ("drovn-login-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(dir);
    prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
    secrets = std::make_unique<Platform::SecretStore>(dir / "secrets.db", eng.log());
    EXPECT_TRUE(WebAPIRequest::ConfigureServer(engine(), server.Settings()));
    WebAPIRequest::fileLog(engine()).writer = [this](std::string_view line) { requestLog.emplace_back(line); };
    ClientServices& services = GameMaster::Services(engine());
    // Resetting first drops whatever was set before. The pointers that follow are borrowed from
    // this object's members, so the destructor has to clear them.
    services = {};
    services.prefs = prefs.get();
    services.secrets = secrets.get();
    services.alerts = &alerts;
    PlayerModelSeams::Of(engine()) = {.social = &seams, .notifications = &seams, .battleEntry = &seams};
    // The builder runs when the scene loads, not here, so it copies the offline flag. Only this
    // scene's controller receives that flag; the menu's is always built with false.
    eng.scenes().Register(0, "Boot", [this, offline](Platform::Scene& scene) {
        Platform::GameObject& waiting = AddSplashAndOverlay(scene);
        if (!waitingPanel) waitingPanel = waiting;
        BuildController(scene, offline, false);
    });
    eng.scenes().Register(1, "Menu", [this](Platform::Scene& scene) {
        Platform::GameObject& login = scene.CreateRoot("LoginUI");
        if (loginUI) {
            loginUI(login);
        } else {
            Platform::GameObject& panel = login.AddChild("Panel");
            panel.SetActive(false);
            login.Add<HeadlessLoginUI>().disabler = panel;
        }
        BuildSpriteManager(scene.CreateRoot("SpriteManager"));
        BuildController(scene, false, true);
    });
}

// The body runs while all members still exist. Since the engine is declared before the stores,
// alerts and seams, it outlives them during member destruction, so its pointers to them and the
// writer capturing this are cleared first.
LoggedInClient::~LoggedInClient() {
    WebAPIRequest::Services(engine()) = {};
    GameMaster::Services(engine()) = {};
    PlayerModelSeams::Of(engine()) = {};
    WebAPIRequest::fileLog(engine()).writer = nullptr;
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error, so a failed
    // clean-up does not end the process from a destructor.
    std::filesystem::remove_all(dir, ignored);
}

// The coordinator is added first because GameMaster takes it as a constructor argument.
void LoggedInClient::BuildController(Platform::Scene& scene, bool offline, bool withFactory) {
    Platform::GameObject& root = scene.CreateRoot("GameMaster");
    auto& coordinator = root.Add<PlayerModelCoordinator>();
    root.Add<GameMaster>(coordinator, offline);
    if (withFactory) {
        Platform::GameObject& factoryObject = scene.CreateRoot("UIFactory");
        // Templates are chosen when the menu scene is built, so one assigned after that has no
        // effect on this factory.
        coordinator.uiFactory = factoryObject.Add<UIFactory>(mainMenuUI ? mainMenuUI : HeadlessClientMainMenuTemplate(),
                                                             HeadlessGameplayTemplate(),
                                                             tutorialUI ? tutorialUI : HeadlessTutorialTemplate());
    }
}

void LoggedInClient::Boot() {
    eng.Boot(0);
    // The splash is looked up only after scene 0 has been booted. Without one, progress stays
    // empty and so does Fractions().
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine()))
        splash->reported.Subscribe([this](float f, std::string_view name) { progress.emplace_back(f, name); });
}

::testing::AssertionResult LoggedInClient::RunUntil(const std::function<bool()>& done) {
    return Platform::Testing::RunUntil(eng, done);
}

void LoggedInClient::RunFor(std::chrono::milliseconds span) { Platform::Testing::RunFor(eng, span); }

::testing::AssertionResult LoggedInClient::LogIn() {
    Boot();
    return RunUntil([&] {
        // Looked up afresh on each check, because the menu scene brings a second controller and an
        // earlier pointer could be stale.
        GameMaster* gm = master();
        return gm && gm->pmc && gm->pmc->loginState == LoginState::LoggedIn && gm->allowMenuLoadToFinish &&
               engine().scenes().Active().BuildIndex() == 1;
    });
}

::testing::AssertionResult LoggedInClient::BuildUI() {
    if (!pmc()) return ::testing::AssertionFailure() << "no player model coordinator";
    // The scene flow builds the interface once the menu scene is up; the build ends with the interactible device event, or waits at the name entry after 0.46.
    return RunUntil([&] {
        const std::vector<float> f = Fractions();
        // The exact comparison expects the same float literal to have been reported. Looking only
        // on every 30th frame gives a build that is merely passing 0.46 time to move on: if it is
        // reported at frame 31, it counts at frame 60 only if it is still the latest.
        return GameMaster::Shared(engine()).sentInteractibleDeviceEvent || (!f.empty() && f.back() == 0.46f && eng.FrameCount() % 30 == 0);
    });
}

size_t LoggedInClient::LogCount(std::string_view fragment) const {
    size_t n = 0;
    // Adds one per matching line, however often the fragment occurs in it; an empty fragment
    // matches every line.
    for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

std::vector<float> LoggedInClient::Fractions() const {
    std::vector<float> out;
    for (const auto& [fraction, name] : progress) out.push_back(fraction);
    return out;
}

std::vector<std::string> LoggedInClient::Calls(std::string_view prefix) {
    return CallLog::Of(engine()).LinesStartingWith(prefix);
}

}  // namespace Quarrystone::Drovn::Game::Testing
