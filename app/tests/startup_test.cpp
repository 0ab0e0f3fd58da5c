// The headless start-up against the fake game server: the controller's creation, the start-up
// routine with its progress, the version statuses, the offline start, the hand-over of a later
// scene's interface factory, and the splash displays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/local_rules_loader.h"
#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "app/ui_factory.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/services/recording.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "server/startup_requests.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "ui/toolkit/button_limiter.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Testing::Answer;
using Testing::FakeGameServer;
using Progress = std::vector<std::pair<float, std::string>>;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a wrong working directory shows up only later as missing rules.
std::string ReadStartupFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string& BattleRulesText() {
    // The file is read on first use and kept for the whole test run. The path is relative, so the
    // tests have to run from the folder that holds data.
    static const std::string text = ReadStartupFile("data/rules/battle_rules.json");
    return text;
}

// Serves both the online answers and the offline loader. The version meta-7 is what the login test
// looks for in the delivered rules.
const std::string MetaRulesText = R"({"RulesetVersion":"meta-7","askReviewRuleset":{"supportEmail":"help@drovn.example"}})";

// The tests declare it before their client, so it is destroyed after it and the client's files are
// closed by then.
struct ScratchDir : Testing::TempFolder {
    ScratchDir() : Testing::TempFolder("drovn-app") {}
};

struct ClientOptions {
    bool offline = false;
    bool factoryInMenuScene = true;   // else the boot scene brings the factory
};

// One application: a headless engine whose boot scene holds the splash displays and the
// controller with its coordinator, and whose menu scene brings a second controller with the
// interface factory. Preferences and secrets live in `dir`, which may outlive the client.
class Client {
public:
    // Nothing runs yet: the constructor opens the stores, sets the services and registers the
    // scenes. A test can therefore still write preferences or localized texts before Boot, and the
    // start-up will see them.
    Client(FakeGameServer& server, const std::filesystem::path& dir, ClientOptions options = {}) {
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        secrets = std::make_unique<Platform::SecretStore>(dir / "secrets.db", eng.log());
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(engine(), server.Settings()));
        // The services hold pointers to members of this client and a lambda that captures it. They
        // must not be used after the client is gone, which is why the destructor empties them.
        GameMaster::Services(engine()) = {.prefs = prefs.get(),
                                          .secrets = secrets.get(),
                                          .alerts = &alerts,
                                          .attribution = &attribution,
                                          .localize = [this](std::string_view key) {
                                              auto found = localized.find(std::string(key));
                                              // An unknown key gives an empty text, which the
                                              // controller answers with its English wording.
                                              return found == localized.end() ? std::string() : found->second;
                                          },
                                          .attributionKeys = {.developerKey = "dev-key", .messagingProjectKey = "msg-key"}};
        // The builder runs at every load of the scene, so a restart gets fresh displays and a
        // fresh controller. The options are captured by value because the constructor's argument
        // is gone by then.
        eng.scenes().Register(0, "Boot", [this, options](Platform::Scene& scene) {
            Platform::GameObject& splash = scene.CreateRoot("Splash");
            Platform::GameObject& canvas = splash.AddChild("Canvas");
            canvas.SetActive(false);
            splash.Add<SplashLoadingUI>(canvas);
            Platform::GameObject& panel = splash.AddChild("Panel");
            splash.Add<SplashAnimation>(panel);
            Platform::GameObject& errors = scene.CreateRoot("BootErrors");
            errors.Add<BootErrorCanvas>(errors.AddChild("Version"), errors.AddChild("Status"));
            // Offline the three rule sets come from this loader instead of the server, with a
            // single challenge in the list.
            if (options.offline) {
                auto& local = scene.CreateRoot("LocalRules").Add<LocalRulesLoader>();
                local.localMetaRulesJson = MetaRulesText;
                local.localBattleRulesJson = BattleRulesText();
                local.localChallengeRulesJson = R"({"Challenges":[{"ChallengeID":"local-1"}]})";
            }
            // The factory is built in exactly one of the two scenes as far as the boot controller
            // is concerned; by default it arrives with the menu scene.
            BuildController(scene, options.offline, !options.factoryInMenuScene);
        });
        // This second controller is there to hand its factory over to the first one and then to
        // go.
        eng.scenes().Register(1, "Menu", [this](Platform::Scene& scene) { BuildController(scene, false, true); });
    }

    // The engine goes last and destroys the controller: what its hooks reach is withdrawn first.
    ~Client() {
        WebAPIRequest::Services(engine()) = {};
        GameMaster::Services(engine()) = {};
    }

    // The splash exists only after the engine has booted, so the subscription comes second. It
    // still catches the first step, 0.01, because the start-up reports nothing before this
    // returns. A splash made by a later restart is not subscribed.
    void Boot() {
        eng.Boot(0);
        SplashLoadingUI* splash = SplashLoadingUI::instance(engine());
        if (splash) splash->reported.Subscribe([this](float f, std::string_view name) { progress.emplace_back(f, name); });
    }

    Platform::Engine& engine() { return eng.engine(); }
    // The controller is looked up anew on each call, since a restart replaces it. A pointer kept
    // from before a restart must not be used.
    GameMaster* master() { return GameMaster::instance(engine()); }
    // Gives null while there is no controller, so a wait condition can test it before it reads the
    // login state.
    PlayerModelCoordinator* pmc() { return master() ? master()->pmc.get() : nullptr; }

    // Runs frames (a millisecond of real sleep before each) until `done`.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done) { return Platform::Testing::RunUntil(eng, done); }
    void RunFor(std::chrono::milliseconds span) { Platform::Testing::RunFor(eng, span); }
    // Counts the lines that contain the fragment, so a line that holds it twice counts once.
    size_t LogCount(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    // Declared first because the stores are built with its log, and so that it is destroyed after
    // everything below it.
    Platform::HeadlessEngine eng{{.device = {.id = "device-1", .model = "M1", .operatingSystem = "OS 1"}}};
    std::unique_ptr<Platform::Preferences> prefs;
    std::unique_ptr<Platform::SecretStore> secrets;
    Platform::NativeAlerts alerts;
    Platform::RecordingAttribution attribution;
    std::map<std::string, std::string> localized;
    // Filled by the subscription in Boot; tests compare it in full or clear it to look at a later
    // part.
    Progress progress;
    // Counts every template copied through the factory, whichever of the three it is.
    int templatesCopied = 0;

private:
    // The coordinator is added before the controller because the controller's constructor takes
    // it. The offline flag goes to the controller alone.
    void BuildController(Platform::Scene& scene, bool offline, bool withFactory) {
        Platform::GameObject& root = scene.CreateRoot("GameMaster");
        auto& coordinator = root.Add<PlayerModelCoordinator>();
        root.Add<GameMaster>(coordinator, offline);
        if (withFactory) {
            Platform::GameObject& factoryObject = scene.CreateRoot("UIFactory");
            // Wraps a template so that each copy made from it raises the counter. The inner lambda
            // holds the template by value because the factory calls it long after this function
            // has returned.
            auto counted = [this](Platform::Prefab prefab) -> Platform::Prefab {
                return [this, prefab](Platform::GameObject& copy) {
                    ++templatesCopied;
                    prefab(copy);
                };
            };
            // The reference is stored in this scene's own coordinator. For the menu scene that is
            // the second one, and the first has to receive it from there.
            coordinator.uiFactory = factoryObject.Add<UIFactory>(counted(HeadlessClientMainMenuTemplate()),
                                                                 counted(HeadlessGameplayTemplate()),
                                                                 counted(HeadlessTutorialTemplate()));
        }
    }
};

// Scripts a complete online start. With rules the client is expected to ask with nocache and gets
// the full texts. Without them it is expected to send the hashes of the last start, such as mh1,
// and the answers have empty texts.
void ScriptOnlineStart(FakeGameServer& server, bool withRules = true) {
    // Logged in, the client pings at once; an unanswered ping would bring the server error alert.
    server.Standing("player/session-1/ping", Answer::Json({{"ServerDateTime", "2026-01-01T00:00:00Z"}}));
    server.Standing("versioncheck3/1.15.76/Android/test-key", Answer::Json({{"status", 0}}));
    // The token given here appears in the paths of the requests that follow, so all of them are
    // scripted under session-1.
    server.Standing("authenticate", Answer::Json({{"Player", {{"DisplayName", "Ada"}}},
                                                  {"sessionToken", "session-1"},
                                                  {"LoginResult", "Normal"},
                                                  {"currentEmoteSet", "set-2"}}));
    server.Standing(std::string("currentmetarules/session-1/") + (withRules ? "nocache" : "mh1"),
                    Answer::Json({{"metaRulesJSON", withRules ? MetaRulesText : ""}, {"metaRulesHash", "mh1"}}));
    // Unlike the other two rule paths this one has no session token, and its answer holds the
    // challenges as an array and not as text.
    server.Standing(std::string("currentchallengerules/") + (withRules ? "nocache" : "ch1"),
                    Answer::Json({{"challengeRulesHash", "ch1"},
                                  {"Challenges", withRules ? json::array({{{"ChallengeID", "c1"}}}) : json::array()}}));
    server.Standing(std::string("currentbattlerules/session-1/") + (withRules ? "nocache" : "bh1"),
                    Answer::Json({{"battleRulesJSON", withRules ? BattleRulesText() : ""}, {"battleRulesHash", "bh1"}}));
}

// ----- the online start-up -----

TEST(StartupTest, FromEmptyPreferencesTheStartUpLogsInAndDeliversTheRules) {
    FakeGameServer server;
    ScratchDir dir;
    ScriptOnlineStart(server);
    Client client(server, dir.path());
    client.Boot();
    // Both the controller and its coordinator have to exist before the state can be read, hence
    // the check in front.
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->loginState == LoginState::LoggedIn; }));

    // The whole list is compared, so a step that is added, dropped, renamed or reported out of
    // order fails the test. The values are written as the same float literals, which makes an
    // exact comparison possible.
    EXPECT_EQ(client.progress, (Progress{
                                   {0.01f, ""},
                                   {0.05f, ""},
                                   {0.10f, ""},
                                   {0.11f, ""},
                                   {0.12f, ""},
                                   {0.19f, ""},
                                   {0.21f, ""},
                                   {0.22f, "Before Login web request"},
                                   {0.26f, "Login request finished"},
                                   {0.27f, "Sending meta ruleset request"},
                                   {0.28f, "Got meta ruleset"},
                                   {0.29f, "sending challenge rules request"},
                                   {0.3f, "got challenge rules response"},
                                   {0.31f, "sending battle rules request"},
                                   {0.33f, "got battle rules response"},
                                   {0.35f, "PMC got remote player"},
                               }));
    GameMaster& master = *client.master();
    // The three rule sets are checked before they are read, because the lines below dereference
    // them.
    ASSERT_TRUE(master.MetaRuleset && master.BattleRuleset && master.CurrentChallenges);
    EXPECT_EQ(master.MetaRuleset->RulesetVersion, "meta-7");
    EXPECT_EQ(master.CurrentChallenges->challengeRulesHash, "ch1");
    EXPECT_EQ(client.pmc()->player->DisplayName, "Ada");
    EXPECT_EQ(client.pmc()->sessionToken, "session-1");
    EXPECT_EQ(GameMaster::Shared(client.engine()).CurrentEmoteSet, "set-2");
    EXPECT_TRUE(GameMaster::Shared(client.engine()).hasAlreadyStartedUp);
    EXPECT_EQ(client.LogCount("********* Client Version: 1.15.76 *********"), 1u);
    EXPECT_EQ(master.GameVersion, "1.15.76");
    EXPECT_FALSE(client.engine().application().MultiTouch());
    EXPECT_FALSE(client.engine().application().ScreenSleep());
    // The menu scene is already loading, although the login has only just finished.
    ASSERT_TRUE(master.menuSceneLoad);
    EXPECT_TRUE(master.menuSceneLoad->ActivationHeld()) << "the menu scene waits in the background";
    EXPECT_EQ(client.LogCount("session-1"), 0u) << "the session token never reaches the log";
    ASSERT_EQ(server.RequestsTo("authenticate").size(), 1u);
    EXPECT_EQ(server.RequestsTo("authenticate")[0].Field("deviceID"), "device-1");
    // With empty preferences there is no earlier session to name. The next test shows the token
    // being sent on a second start.
    EXPECT_EQ(server.RequestsTo("authenticate")[0].Field("lastKnownSessionToken"), "");
}

TEST(StartupTest, ASecondStartWithMatchingHashesLeavesTheCachedRulesByteIdentical) {
    FakeGameServer server;
    ScratchDir dir;
    std::map<std::string, std::string> first;
    {
        ScriptOnlineStart(server);
        Client client(server, dir.path());
        client.Boot();
        ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->loginState == LoginState::LoggedIn; }));
        // The cached texts are taken while the first client lives. The end of this block destroys
        // it, so the second client opens stores that nobody else is using.
        for (auto key : {PrefKeys::CachedMetaRules, PrefKeys::CachedChallengeRules, PrefKeys::CachedBattleRules})
            first[std::string(key)] = client.prefs->GetString(key);
    }
    // From here on the server also answers the paths that end in the hashes. Their empty texts
    // mean that the cached copy is to be used.
    ScriptOnlineStart(server, false);
    Client client(server, dir.path());
    client.Boot();
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->loginState == LoginState::LoggedIn; }));
    // An empty text in the answer must not overwrite the cache, so each entry has to be filled and
    // equal to the one of the first start.
    for (const auto& [key, text] : first) {
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(client.prefs->GetString(key), text) << key;
    }
    // Both starts talked to the same server, so index 1 is the second login. The token was kept
    // between the two clients.
    EXPECT_EQ(server.RequestsTo("authenticate")[1].Field("lastKnownSessionToken"), "session-1");
    EXPECT_TRUE(client.master()->BattleRuleset) << "the cached battle rules are in use";
}

// ----- the version statuses -----

struct VersionCase {
    const char* name = "";
    std::vector<json> answers{};       // in turn to the version check's path
    // The status document gives this key, and the version check puts it at the end of its path.
    // When it is empty the path ends in bprk.
    std::string statusKey = "test-key";
    // A version stored here before the start silences an offer of that same version.
    std::string declined{};            // "DeclinedUpdateToVersion"
    // Whether the login goes out without a button being pressed.
    bool loginSent = false;
    std::string alertTitle{};          // empty: none
    std::string press{};               // a button to press afterwards
    bool loginAfterPress = false;
    std::string openedAfterPress{};    // a link handed to the platform
};

// Each case boots a client of its own, waits until it either logs in or shows an alert, and then
// checks that the other did not happen. Cases with a button go on to press it and look at what
// follows.
TEST(StartupTest, EachVersionStatusGoesOnOrStopsAsItSays) {
    // Three cases share this offer. They differ in whether it was declined before, is declined now
    // or is taken.
    const json offer = {{"status", 1}, {"versionCanUpdateTo", "1.16.0"}, {"updateURL", "market://details?id=drovn"}};
    const std::vector<VersionCase> cases = {
        {.name = "0 okay", .answers = {{{"status", 0}}}, .loginSent = true},
        {.name = "1 an offer", .answers = {offer}, .loginSent = false, .alertTitle = "Update Available!",
         .press = "No Thanks", .loginAfterPress = true},
        {.name = "1 the offer declined before", .answers = {offer}, .declined = "1.16.0", .loginSent = true},
        {.name = "1 the offer taken", .answers = {offer}, .loginSent = false, .alertTitle = "Update Available!",
         .press = "Get New Version", .openedAfterPress = "market://details?id=drovn"},
        {.name = "2 must update", .answers = {{{"status", 2}, {"updateURL", "https://store.drovn.example/app"}}},
         .loginSent = false, .alertTitle = "Update Required!", .press = "Get New Version",
         .openedAfterPress = "https://store.drovn.example/app"},
        {.name = "2 must update, a link of no store", .answers = {{{"status", 2}, {"updateURL", "javascript:alert(1)"}}},
         .loginSent = false, .alertTitle = "Update Required!", .press = "Get New Version"},
        {.name = "4 passcode fail", .answers = {{{"status", 4}}}, .loginSent = false, .alertTitle = "Update Required!"},
        {.name = "5 config strings", .answers = {{{"status", 5}}}, .loginSent = false, .alertTitle = "Server Status",
         .press = "Try Again"},
        {.name = "6 client string", .answers = {{{"status", 6}}}, .loginSent = false, .alertTitle = "Server Status"},
        {.name = "9 unknown", .answers = {{{"status", 9}}}, .loginSent = false, .alertTitle = "Server Status"},
        {.name = "3 twice", .answers = {{{"status", 3}, {"updateURL", ""}}, {{"status", 3}, {"updateURL", ""}}},
         .loginSent = false, .alertTitle = "Server Status"},
        {.name = "an empty key sends bprk", .answers = {{{"status", 0}}}, .statusKey = "", .loginSent = true},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ScratchDir dir;
        ScriptOnlineStart(server);
        // Replaces the answer for the status document so that it carries the key of this case.
        server.Standing(std::string(FakeGameServer::StatusPath), Answer::Json({{"status", "up"}, {"key", c.statusKey}}));
        const std::string path = "versioncheck3/1.15.76/Android/" + (c.statusKey.empty() ? std::string("bprk") : c.statusKey);
        // VERSION_AHEAD names this very server's base.
        std::vector<json> answers = c.answers;
        // The address is known only once the server runs, so it is put in here. Because it names
        // the same server, the second version check arrives at the same path as the first.
        for (json& answer : answers)
            if (answer["status"] == 3) answer["updateURL"] = server.ApiBase();
        // All answers but the last are given once, in order, and the last one stays. For the case
        // with two, the loop queues the first and the second stands; with a single answer the loop
        // does nothing.
        for (size_t i = 0; i + 1 < answers.size(); ++i) server.Sequence(path, {Answer::Json(answers[i])});
        server.Standing(path, Answer::Json(answers.back()));
        Client client(server, dir.path());
        if (!c.declined.empty()) client.prefs->SetString("DeclinedUpdateToVersion", c.declined);
        client.Boot();

        const auto loginSent = [&] { return !server.RequestsTo("authenticate").empty(); };
        // Either outcome ends the wait, so a wrong one fails in the comparisons below instead of
        // running into a time-out.
        ASSERT_TRUE(client.RunUntil([&] { return loginSent() || client.alerts.Current().has_value(); }));
        // The extra time lets a login or a repeated check that should not happen still reach the
        // server.
        client.RunFor(std::chrono::milliseconds(20));
        EXPECT_EQ(loginSent(), c.loginSent);
        // The case that is told twice to move asks twice and then stops with an alert, so it
        // cannot go round for ever.
        EXPECT_EQ(server.RequestsTo(path).size(), answers.size());
        EXPECT_EQ(client.alerts.Current() ? client.alerts.Current()->title : std::string(), c.alertTitle);
        if (c.press.empty()) continue;
        ASSERT_TRUE(client.alerts.Click(c.press));
        // Declining lets the start-up go on to the login and stores the refused version, which the
        // case of the offer declined before relies on.
        if (c.loginAfterPress) {
            EXPECT_TRUE(client.RunUntil(loginSent));
            EXPECT_EQ(client.prefs->GetString("DeclinedUpdateToVersion"), "1.16.0");
        }
        // The client quits a moment after the button, so more than a second of game time and one
        // further frame pass first. It also quits when the link was refused; in that case nothing
        // is opened.
        if (c.press == "Get New Version") {
            client.eng.Step(1, 1.1f);
            client.eng.Step();
            EXPECT_TRUE(client.engine().application().HasQuit());
            EXPECT_EQ(client.eng.OpenedUrls(),
                      c.openedAfterPress.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.openedAfterPress});
        }
    }
}

TEST(StartupTest, VersionAheadMovesTheApiBaseAndTheNewBaseServesTheRest) {
    FakeGameServer server;
    ScratchDir dir;
    // The new base lies on the same fake server under another path. A script path with a leading
    // slash is taken from the server's root, one without it from the usual API base.
    const std::string newBase = server.FileStoreBase() + "v2/api/";
    server.Standing("versioncheck3/1.15.76/Android/test-key", Answer::Json({{"status", 3}, {"updateURL", newBase}}));
    server.Standing("/v2/api/versioncheck3/1.15.76/Android/test-key", Answer::Json({{"status", 0}}));
    // This login result ends the start-up with an alert, so no rules have to be scripted under the
    // new base.
    server.Standing("/v2/api/authenticate", Answer::Json({{"LoginResult", "AlreadyLoggedIn"}}));
    Client client(server, dir.path());
    client.Boot();
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc()->loginState != LoginState::NotLoggedIn; }));
    EXPECT_EQ(server.RequestsTo("/v2/api/authenticate").size(), 1u);
    // The old base must see no login at all: the move applies to every request after the version
    // check.
    EXPECT_TRUE(server.RequestsTo("authenticate").empty());
    EXPECT_EQ(client.alerts.Current()->title, "Already Logged In");
}

TEST(StartupTest, AServerThatIsDownStopsTheStartUpBehindItsAlert) {
    FakeGameServer server;
    ScratchDir dir;
    server.Standing(std::string(FakeGameServer::StatusPath),
                    Answer::Json({{"status", "down"}, {"message", {{{"language", "en"}, {"text", "Back soon"}}}}}));
    Client client(server, dir.path());
    // Only the button has a localized text. The title has none and shows the English fallback, so
    // both ways are covered in one alert.
    client.localized["ServerStatusButton"] = "Again";
    client.Boot();
    GameMaster* first = client.master();
    ASSERT_TRUE(client.RunUntil([&] { return client.alerts.Current().has_value(); }));
    EXPECT_EQ(client.alerts.Current()->title, "Server Status") << "an empty table text falls back to English";
    EXPECT_EQ(client.alerts.Current()->text, "Back soon");
    client.RunFor(std::chrono::milliseconds(20));
    // Besides the start's device event, only the status document was asked for.
    const auto statusRequests = [&] { return server.RequestsTo(FakeGameServer::StatusPath).size(); };
    EXPECT_EQ(statusRequests(), 1u);
    EXPECT_EQ(server.RequestCount(), 2u);
    // The start-up stopped at this step, well before the login request at 0.22.
    EXPECT_EQ(client.progress.back().first, 0.11f);
    ASSERT_TRUE(client.alerts.Click("Again"));
    // The restart: the controller goes, the boot scene loads again and its controller asks anew.
    ASSERT_TRUE(client.RunUntil([&] { return statusRequests() == 2; }));
    EXPECT_NE(client.master(), first);
    // The version line is written once for each controller that starts, which makes two with the
    // restart.
    EXPECT_EQ(client.LogCount("********* Client Version"), 2u);
}

// ----- offline -----

TEST(StartupTest, OfflineTheServerSeesNothingAndBattlesAreAllowedAtOnce) {
    FakeGameServer server;
    ScratchDir dir;
    Client client(server, dir.path(), {.offline = true});
    client.Boot();
    // There is no server to wait for, so a few frames are enough to finish the start-up.
    client.eng.Step(3);
    GameMaster& master = *client.master();
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(master.ReadyToJoinBattle());
    // The scene that is active, the boot scene, takes the part of the menu scene.
    EXPECT_EQ(master.menuScene, &client.engine().scenes().Active());
    EXPECT_FALSE(master.menuSceneLoad) << "no menu scene load in the background";
    ASSERT_TRUE(master.MetaRuleset && master.BattleRuleset && master.CurrentChallenges);
    // This fixed hash marks the challenges as coming from the local loader.
    EXPECT_EQ(master.CurrentChallenges->challengeRulesHash, SDD::CurrentChallengesPayload::LocalRulesHash);
    EXPECT_EQ(master.CurrentChallenges->Challenges->size(), 1u);
    EXPECT_TRUE(GameMaster::Shared(client.engine()).hasAlreadyStartedUp);
    // Offline only two steps are reported; those for the server, the login and the rules are left
    // out.
    EXPECT_EQ(client.progress, (Progress{{0.01f, ""}, {0.21f, ""}}));
}

// ----- creation -----

TEST(StartupTest, TheQualityLevelSetsTheFrameRate) {
    // Level 1 gives 60 frames per second and the other levels tried here give 45. Without a stored
    // level the client behaves as for level 0.
    const std::vector<std::pair<std::optional<int>, int>> cases = {{1, 60}, {0, 45}, {2, 45}, {std::nullopt, 45}};
    for (const auto& [quality, fps] : cases) {
        SCOPED_TRACE(quality.value_or(-1));
        FakeGameServer server;
        ScratchDir dir;
        Client client(server, dir.path(), {.offline = true});
        // A level that is not set stays out of the preferences, which is a different case from a
        // stored 0.
        if (quality) client.prefs->SetInt("QualityLevel", *quality);
        // These values are read while the controller is created, so they have to be stored before
        // Boot.
        client.prefs->SetInt("RuneId", 7);
        client.prefs->SetInt("RedZoneTactics", 1);
        client.Boot();
        EXPECT_EQ(client.engine().application().TargetFrameRate(), fps);
        EXPECT_EQ(client.engine().application().QualityLevel(), quality.value_or(0));
        EXPECT_EQ(client.pmc()->selectedRuneId, 7);
        EXPECT_TRUE(client.master()->isRedZoneTacticsAllowed);
        // A missing record falls back to empty settings, so the comparison fails cleanly instead
        // of reading an empty optional.
        EXPECT_EQ(client.attribution.settings.value_or(Platform::AttributionSettings{}).developerKey, "dev-key");
        EXPECT_EQ(client.attribution.settings.value_or(Platform::AttributionSettings{}).messagingProjectKey, "msg-key");
    }
}

// The menu scene brings a second controller. It must leave its factory with the first one and
// vanish without starting up again, and the rest of the test uses that factory.
TEST(StartupTest, ASecondControllerHandsOverItsFactoryAndGoes) {
    FakeGameServer server;
    ScratchDir dir;
    ScriptOnlineStart(server);
    Client client(server, dir.path());
    client.prefs->SetInt("RuneId", 7);
    client.Boot();
    GameMaster* first = client.master();
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc()->loginState == LoginState::LoggedIn; }));
    // The boot scene has no factory by default, so the one found later can only have come from the
    // menu scene.
    EXPECT_FALSE(client.pmc()->uiFactory);

    // The scale is set to zero so that the second controller's reset to 1 can be seen.
    client.engine().time().SetScale(0.0f);
    // The start-up left the menu scene waiting; letting it go creates the second controller.
    first->menuSceneLoad->HoldActivation(false);
    ASSERT_TRUE(client.RunUntil([&] { return first->menuSceneLoad->Done(); }));
    client.eng.Step();
    EXPECT_EQ(client.master(), first);
    EXPECT_EQ(client.engine().time().Scale(), 1.0f) << "the copy set the time scale before it went";
    ASSERT_TRUE(client.pmc()->uiFactory);
    // The first coordinator keeps its own state and takes over nothing but the factory.
    EXPECT_EQ(client.pmc()->selectedRuneId, 7);
    EXPECT_EQ(client.LogCount("********* Client Version"), 1u);
    // Looks through the roots of every loaded scene. The live controller is not among them, so any
    // hit would be a copy that failed to go.
    size_t controllers = 0;
    for (int i = 0; i < client.engine().scenes().Count(); ++i) {
        Platform::Scene& scene = client.engine().scenes().At(i);
        for (size_t r = 0; r < scene.RootCount(); ++r) controllers += scene.Root(r).Find<GameMaster>() != nullptr;
    }
    EXPECT_EQ(controllers, 0u) << "the live controller is kept across loads; the copy is gone";

    // The battle interface is built once and handed out again.
    UIFactory& factory = *client.pmc()->uiFactory;
    GameplayUI* battle = factory.FactoryGameUI();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(factory.FactoryGameUI(), battle);
    // Only the battle template has been copied so far; the repeated request above did not add
    // another.
    EXPECT_EQ(client.templatesCopied, 1);
    EXPECT_EQ(&battle->object().parent()->transform(), &factory.transform());

    // Once the menu is built, queued requests switch the server buttons through its limiter.
    client.progress.clear();
    // The menu is built by a routine over several frames, and its handle tells when the work has
    // finished.
    const auto menu = factory.FactoryMainMenuUI(client.pmc());
    ASSERT_TRUE(client.RunUntil([&] { return !client.engine().IsRoutineLive(menu); }));
    EXPECT_TRUE(client.pmc()->mainMenu) << "the menu writes itself into the coordinator";
    EXPECT_EQ(client.progress, (Progress{{0.56f, "MainMenu"}, {0.99f, "MainMenu"}}));
    const auto& limiters = ButtonLimiter::ButtonCollection(client.engine());
    ASSERT_EQ(limiters.size(), 1u);
    Platform::Button& serverButton = *limiters[0]->myButton;
    // The button must be on before the request, or the check that it goes off would prove nothing.
    ASSERT_TRUE(serverButton.interactable);
    std::make_shared<CurrentChallengeRulesWebRequest>(client.engine())->Send(false);
    EXPECT_FALSE(serverButton.interactable) << "off while the request is pending";
    ASSERT_TRUE(client.RunUntil([&] { return serverButton.interactable; }));
    // The list of disabled buttons has to be empty again, not just the button switched back on.
    EXPECT_TRUE(ButtonLimiter::DisabledButtons(client.engine()).empty());
}

TEST(StartupTest, TheBootDisplaysGoOnceTheMainMenuExists) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Boot", [](Platform::Scene& scene) {
        Platform::GameObject& errors = scene.CreateRoot("BootErrors");
        errors.Add<BootErrorCanvas>(errors.AddChild("Version"), errors.AddChild("Status"));
        scene.CreateRoot("Logo").Add<DestroyOnMenuLoad>(1);
        // An offline controller needs no server, and the menu scene below is empty, so no main
        // menu appears by itself.
        Platform::GameObject& master = scene.CreateRoot("GameMaster");
        master.Add<GameMaster>(master.Add<PlayerModelCoordinator>(), true);
    });
    eng.scenes().Register(1, "Menu", [](Platform::Scene&) {});
    eng.Boot(0);
    BootErrorCanvas* errors = BootErrorCanvas::instance(eng.engine());
    ASSERT_NE(errors, nullptr);
    EXPECT_FALSE(errors->versionErrorDisplay->ActiveSelf());
    EXPECT_FALSE(errors->serverStatusDisplay->ActiveSelf());
    // The logo is the second root made, hence index 1. The reference turns false when the object
    // is destroyed, which the last check uses.
    Platform::Ref<Platform::GameObject> logo = eng.scenes().At(0).Root(1);
    eng.Step();

    eng.scenes().LoadAsync(1, Platform::LoadMode::Additive);
    // The additive load leaves the boot scene in place, so a logo that is gone would have been
    // removed by its own component.
    eng.Step(3);
    ASSERT_TRUE(logo) << "no main menu yet";
    EXPECT_TRUE(logo->Find<DestroyOnMenuLoad>()->checkForMainMenu);
    auto& menu = eng.engine().Instantiate(HeadlessMainMenuTemplate());
    // The coordinator is given its menu by hand because there is no factory here. This reference
    // is what the logo waits for.
    GameMaster::instance(eng.engine())->pmc->mainMenu = *menu.Find<MainMenuUI>();
    eng.Step();
    EXPECT_FALSE(logo);
}

// ----- the interface factory -----

TEST(UIFactoryTest, TheMenuIsBuiltOnceAndInitializedOnEveryRequest) {
    Platform::HeadlessEngine eng;
    eng.Boot(0);
    // The templates are passed in directly, without any scene, so that the factory can be tested
    // alone.
    auto& factory = eng.engine().CreateObject("UIFactory").Add<UIFactory>(HeadlessMainMenuTemplate(),
                                                                             HeadlessGameplayTemplate(),
                                                                             HeadlessTutorialTemplate());
    auto& coordinator = eng.engine().CreateObject("PMC").Add<PlayerModelCoordinator>();

    const auto first = factory.FactoryMainMenuUI(&coordinator);
    EXPECT_TRUE(eng.StepUntil([&] { return !eng.engine().IsRoutineLive(first); }, 20));
    const auto menu = factory.instantiatedMainMenuUI;
    // The second request runs a routine of its own but must find the existing menu. Initializing
    // and the final notice therefore each appear twice for one menu.
    const auto second = factory.FactoryMainMenuUI(&coordinator);
    EXPECT_TRUE(eng.StepUntil([&] { return !eng.engine().IsRoutineLive(second); }, 20));
    EXPECT_EQ(factory.instantiatedMainMenuUI, menu);
    EXPECT_EQ(CallLog::Of(eng.engine()).Count("MainMenuUI.InitializeMenuUI({PlayerModelCoordinator}, null)"), 2u);
    EXPECT_EQ(CallLog::Of(eng.engine()).Count("MainMenuUI.MenuBuilt()"), 2u);

    // Without a coordinator the interface is still built, but nothing is registered. The second
    // call returns the same object and registers the coordinator, which leaves one line in the
    // log.
    TutorialUI* tutorial = factory.FactoryTutorialUI(nullptr);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(factory.FactoryTutorialUI(&coordinator), tutorial);
    EXPECT_EQ(CallLog::Of(eng.engine()).LinesStartingWith("TutorialUI.RegisterPlayerModelCoordinator"),
              std::vector<std::string>{"TutorialUI.RegisterPlayerModelCoordinator({PlayerModelCoordinator})"});
}

// ----- the splash displays -----

TEST(SplashTest, TheLabelRoundsToTheNearestPercentTiesToEven) {
    Platform::HeadlessEngine eng;
    eng.Boot(0);
    auto& object = eng.engine().CreateObject("Splash");
    auto& splash = object.Add<SplashLoadingUI>(object.AddChild("Canvas"));
    // 0.125 is exact in binary and gives 12.5, a tie that goes to the even 12. 0.135 gives about
    // 13.5 and becomes 14. Values outside 0 to 1 are clamped, so 1.7 shows 100% and -0.2 shows 0%.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.46f, "46%"}, {0.125f, "12%"}, {0.135f, "14%"}, {0.01f, "1%"}, {0.99f, "99%"}, {0.0f, "0%"}, {1.0f, "100%"},
        {1.7f, "100%"}, {-0.2f, "0%"},
    };
    for (const auto& [fraction, text] : cases) {
        splash.ShowInitialLoad(fraction, "step");
        EXPECT_EQ(splash.percentText, text) << fraction;
    }
    // The text is still the 0% of the last case above, so a call that is not ignored would change
    // it to 50%.
    splash.tempHide = true;
    splash.ShowInitialLoad(0.5f, "hidden");
    EXPECT_EQ(splash.percentText, "0%") << "ignored while hidden";
}

// The bar has two reasons to stay: it was asked to, or a load in its list is unfinished. The test
// takes them apart by clearing stayActive while the load is held.
TEST(SplashTest, TheBarFollowsItsLoadsAndStaysWhileAsked) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Boot", [](Platform::Scene&) {});
    eng.scenes().Register(1, "Menu", [](Platform::Scene&) {});
    eng.Boot(0);
    auto& object = eng.engine().CreateObject("Splash");
    auto& splash = object.Add<SplashLoadingUI>(object.AddChild("Canvas"));

    auto load = eng.scenes().LoadAsync(1, Platform::LoadMode::Additive);
    // Held back, the load cannot finish, so it stays pending for as long as the test needs it.
    load->HoldActivation(true);
    splash.asyncLoads.push_back(load);
    splash.ShowInitialLoad(0.3f, "");
    splash.DoneInitialLoad();
    eng.Step(2);
    EXPECT_FALSE(splash.Visible()) << "a pending load does not bring it back by itself";
    splash.ShowInitialLoad(0.4f, "");
    // The call above shows the bar and this withdraws the request to stay, which leaves the
    // pending load as the only reason.
    splash.stayActive = false;
    eng.Step();
    EXPECT_TRUE(splash.Visible()) << "the held load keeps it up";
    load->HoldActivation(false);
    eng.StepUntil([&] { return load->Done(); }, 10);
    eng.Step();
    EXPECT_FALSE(splash.Visible());
    // A finished load is removed from the list, so it cannot keep a later display up.
    EXPECT_TRUE(splash.asyncLoads.empty());
}

TEST(SplashTest, TheLogoSequenceLastsOneAndThreeQuarterSeconds) {
    // Frames of 0.05 s place the checks on both sides of the end at 1.75 s: 33 frames make 1.65 s
    // and 36 make 1.80 s.
    Platform::HeadlessEngine eng({.frameSeconds = 0.05f});
    eng.Boot(0);
    auto& object = eng.engine().CreateObject("Splash");
    auto& logo = object.Add<SplashAnimation>(object.AddChild("Panel"));
    eng.Step();
    ASSERT_TRUE(logo.IsAnimating());
    EXPECT_TRUE(logo.disabler->ActiveSelf());
    eng.Step(32);   // 1.65 s after the start
    EXPECT_TRUE(logo.IsAnimating());
    EXPECT_GT(logo.logoAlpha, 0.0f);
    eng.Step(3);    // 1.80 s
    EXPECT_FALSE(logo.IsAnimating());
    EXPECT_EQ(logo.logoAlpha, 0.0f);
    // The panel is switched off at the end, so a faded logo does not stay active over the menu.
    EXPECT_FALSE(logo.disabler->ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
