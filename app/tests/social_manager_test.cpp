// The social manager on a logged-in headless client against the fake game server, with
// recording stand-ins of the games service and the social network: the automatic sign-in and
// its preference, the association and the account chooser's two answers, the friends and their
// pictures, the friends query's bounded retry, achievements and the rating prompt.

#include <gtest/gtest.h>

#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/services/recording.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/social_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::ServiceResult;
using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;
using nlohmann::json;

// The last segment tells the two services apart: GP after a games service sign-in, FB after a
// social network login. The tests use each constant both to script the answer and to look up the
// recorded request.
constexpr std::string_view AssociateGP = "player/session-1/associatesocialidV2/GP";
constexpr std::string_view AssociateFB = "player/session-1/associatesocialidV2/FB";

// The fixture keeps one fake server, one client and the recording services for a test. A test
// scripts its own answers and preferences first and then calls Start, which logs in and builds the
// objects. Initialize is left to the test, so nothing signs in before the test asks for it.
class SocialManagerTest : public ::testing::Test {
protected:
    // The login answers must be in place before Start runs the login. The services belong to the
    // client's engine and are emptied before they are filled, so a field not set here has its
    // default value.
    void SetUp() override {
        Testing::ScriptLogin(server);
        SocialServices& services = SocialServices::Of(client.engine());
        services = {};
        services.games = &games;
        services.social = &sdk;
        services.applicationId = "com.example.drovn";
        // This is the id that the GP association, move and link requests are expected to carry as
        // socialID.
        games.localUserId = "gp-1";
    }
    // The games and sdk members are declared after the client and so are destroyed before it.
    // Emptying the services here keeps the engine from holding pointers to them while it shuts
    // down.
    void TearDown() override { SocialServices::Of(client.engine()) = {}; }

    // The login comes first because the tutorial state is written into the player it delivers. The
    // manager is returned uninitialized, so a test can still change preferences, services or
    // player data that Initialize looks at.
    SocialManager& Start(SDD::Tutorial tutorial = SDD::Tutorial::None) {
        EXPECT_TRUE(client.LogIn());
        client.pmc()->player->currentActiveTutorial = tutorial;
        // The manager and the recording interface parts are built under one root in one call. The
        // parts write their calls to the log that Calls reads, under names such as
        // AssociateDeviceUI and GPGSUI.
        client.engine().Instantiate([&](Platform::GameObject& root) {
            manager = &root.Add<SocialManager>();
            menu = &root.AddChild("Menu").Add<HeadlessMainMenuUI>();
            root.AddChild("Chooser").Add<HeadlessAssociateDeviceUI>();
            root.AddChild("Popup").Add<HeadlessInfoPopupUI>();
            root.AddChild("GPGS").Add<HeadlessGPGSUI>();
        });
        // Tests read socialAuthDone from this menu, so the coordinator has to point at it and not
        // at another one.
        client.pmc()->mainMenu = Platform::Ref<MainMenuUI>(*menu);
        return *manager;
    }

    // Signs in to the games service and waits for the association request.
    void SignIn() {
        // The service reports itself signed in before the answer is delivered, so code that the
        // answer runs already sees the new state. A sign-in must be waiting, or the assertion
        // fails; that failure leaves this helper only and the calling test goes on.
        games.authenticated = true;
        ASSERT_TRUE(games.authentications.AnswerOldest(ServiceResult::Success, ""));
    }
    ::testing::AssertionResult WaitFor(std::string_view path, size_t count = 1) {
        // The wait ends at count or more requests. A test that wants exactly one has to compare
        // the number itself afterwards.
        return client.RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    }
    std::vector<std::string> Calls(std::string_view prefix) { return client.Calls(prefix); }
    // Answers the oldest waiting graph query of the path.
    bool Reply(std::string_view path, SDD::LeaderboardView = {}, std::string text = {}, std::string error = {},
                std::vector<uint8_t> image = {}) {
        // With the path alone the answer has no error, no text and no image, which is how the
        // tests send a picture that is missing. The result is false when no query could be
        // answered, so callers assert it.
        return sdk.AnswerQuery(path, {.error = std::move(error), .text = std::move(text), .image = std::move(image)});
    }
    // Counts the unanswered queries whose path matches exactly; each comparison adds 0 or 1. An
    // answered query no longer counts, which lets the retry test see when a new one is sent.
    size_t Waiting(std::string_view path) const {
        size_t n = 0;
        for (const auto& query : sdk.queries) n += query.path == path;
        return n;
    }

    FakeGameServer server;
    // The client is built from the server, so the server has to be declared above it. Destruction
    // runs the other way round and the server outlives the client.
    LoggedInClient client{server};
    Platform::RecordingGamesService games;
    Platform::RecordingSocialSdk sdk;
    // Both pointers are null until Start and are not owned here: the objects belong to the engine.
    SocialManager* manager = nullptr;
    HeadlessMainMenuUI* menu = nullptr;
};

// While the tutorial runs, Initialize asks for no authentication and leaves socialActivated false.
// TutorialFinished then makes the one request that Initialize held back.
TEST_F(SocialManagerTest, ATutorialPlayerIsNotSignedInAndFinishingTheTutorialSignsIn) {
    SocialManager& social = Start(SDD::Tutorial::TutorialFirstMatch);
    social.Initialize();
    EXPECT_EQ(games.authentications.Count(), 0u);
    EXPECT_FALSE(social.socialActivated);

    client.pmc()->player->currentActiveTutorial = SDD::Tutorial::None;
    social.TutorialFinished();
    EXPECT_EQ(games.authentications.Count(), 1u);
    // The first request is still unanswered, so the count would rise to 2 if this call started
    // another.
    social.TutorialFinished();   // once per run
    EXPECT_EQ(games.authentications.Count(), 1u);
}

// Wherever no sign-in starts, the menu's splash has none to wait for (it waits online until the
// flag is set).
struct NoSignInCase {
    // The name labels the case in the test's own name and in failure messages.
    const char* name;
    SDD::Tutorial tutorial;
    // False takes the games service away before the manager is made.
    bool gamesService;
    // True signs in after the first Initialize and then calls it again. Such a case needs a games
    // service and no tutorial, or there would be no sign-in to answer.
    bool secondInitialize;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const NoSignInCase& c, std::ostream* os) { *os << c.name; }
class SocialManagerNoSignInTest : public SocialManagerTest, public ::testing::WithParamInterface<NoSignInCase> {};

TEST_P(SocialManagerNoSignInTest, TheMenuIsMarkedDone) {
    const NoSignInCase& c = GetParam();
    // SetUp has already filled in the recording service, so the case removes it again, and does so
    // before Start.
    if (!c.gamesService) SocialServices::Of(client.engine()).games = nullptr;
    SocialManager& social = Start(c.tutorial);
    social.Initialize();
    if (c.secondInitialize) {
        SignIn();
        menu->socialAuthDone = false;   // as a menu made anew has it
        social.Initialize();
    }
    // For SecondInitialize the flag was cleared by hand just before the second call and no frame
    // has run since, so only that call can have set it.
    EXPECT_TRUE(menu->socialAuthDone);
}
// The lambda turns each name into the suffix of the test's name. GoogleTest wants these suffixes
// unique and made of letters, digits and underscores, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Cases, SocialManagerNoSignInTest,
                         ::testing::Values(NoSignInCase{"TutorialPlayer", SDD::Tutorial::TutorialFirstMatch, true, false},
                                           NoSignInCase{"NoGamesService", SDD::Tutorial::None, false, false},
                                           NoSignInCase{"SecondInitialize", SDD::Tutorial::None, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialManagerTest, AutoSignInOffSkipsWithItsLogLineAndMarksTheMenuDone) {
    // The preference has to be stored before Initialize, which reads it. The expected log line
    // ends with the stored value.
    client.prefs->SetString("AUTO_SOCIAL_AUTH", "NO");
    SocialManager& social = Start();
    social.Initialize();
    EXPECT_EQ(games.authentications.Count(), 0u);
    EXPECT_TRUE(menu->socialAuthDone);
    EXPECT_EQ(client.LogCount("Skipping social auth because player prefs: NO"), 1u);
}

// The failure is remembered in the preferences: it stores NO, the value that makes Initialize skip
// the sign-in in the test above. One refusal therefore also affects later starts that use the same
// preferences.
TEST_F(SocialManagerTest, AFailedSignInTurnsTheAutomaticSignInOff) {
    SocialManager& social = Start();
    social.Initialize();
    ASSERT_TRUE(games.authentications.AnswerOldest(ServiceResult::Failure, "no account"));
    EXPECT_FALSE(social.sociallyAuthenticated);
    EXPECT_EQ(client.prefs->GetString("AUTO_SOCIAL_AUTH"), "NO");
    EXPECT_EQ(client.LogCount("******SOCIAL AUTHENTICATE BPRK:  no account"), 1u);
    EXPECT_TRUE(menu->socialAuthDone) << "a failed sign-in has finished: the splash may go";
}

// Follows a whole sign-in. The answer stores YES and shows the button connected, the association
// request goes out with the local id, and the menu is marked done only when the friends have
// arrived.
TEST_F(SocialManagerTest, ASignInAssociatesTheIdLoadsFriendsAndShowsTheButtonConnected) {
    server.Standing(AssociateGP, Answer::Json({{"Player", {{"DisplayName", "Ada"}}}, {"ReturnCode", "Associated"}}));
    SocialManager& social = Start();
    social.Initialize();
    SignIn();
    EXPECT_EQ(client.prefs->GetString("AUTO_SOCIAL_AUTH"), "YES");
    // Only the last call counts here, so earlier connection states shown by the button do not
    // matter.
    EXPECT_TRUE(Calls("GPGSUI.").back() == "GPGSUI.SetGPGConnectionState(true)");
    ASSERT_TRUE(WaitFor(AssociateGP));
    // The id sent is the localUserId that SetUp gave the recording service.
    EXPECT_EQ(server.RequestsTo(AssociateGP)[0].Field("socialID"), "gp-1");
    ASSERT_TRUE(client.RunUntil([&] { return client.LogCount("Not prompting to link, was told not to ask to") == 1; }));

    // The flag is the coordinator's menu's: the scene flow may have built its own menu since.
    MainMenuUI& coordinatorMenu = *client.pmc()->mainMenu;
    // The sign-in and the association are finished, but the friends load is still unanswered, so
    // the splash has to go on waiting.
    EXPECT_FALSE(coordinatorMenu.socialAuthDone);
    ASSERT_TRUE(games.friendLoads.AnswerOldest(ServiceResult::Success, {{"f1", "Bo"}, {"gp-1", "Me"}}));
    EXPECT_TRUE(coordinatorMenu.socialAuthDone);
    // The player's own id, gp-1, stays in the list when the service returns it among the friends.
    EXPECT_EQ(social.GetFriendIDs(), (std::vector<std::string>{"f1", "gp-1"}));
    EXPECT_EQ(social.myFriends.at("f1").source, SDD::SocialSource::GooglePlay);
}

// The association is answered with another character that already owns the id, which opens the
// chooser. The test then makes the call for keeping the present character directly on the manager.
TEST_F(SocialManagerTest, AlreadyAssociatedOpensTheChooserAndKeepingThisCharacterMovesTheIdAndStopsOffers) {
    server.Standing(AssociateGP, Answer::Json({{"Player", {{"DisplayName", "Ada"}}},
                                               {"ReturnCode", "AlreadyAssociated"},
                                               {"OtherPlayerName", "Zed"},
                                               {"OtherPlayerLevel", 9},
                                               {"OtherPlayerTier", 4}}));
    server.Standing("player/session-1/movesocialidtoplayer/GP", Answer::Json({{"DisplayName", "Ada"}}));
    SocialManager& social = Start();
    social.Initialize();
    SignIn();
    ASSERT_TRUE(client.RunUntil([&] { return !Calls("AssociateDeviceUI.Show").empty(); }));
    // Comparing the whole list also proves that the chooser was shown once and received no other
    // call.
    EXPECT_EQ(Calls("AssociateDeviceUI."), (std::vector<std::string>{"AssociateDeviceUI.Show({}, 2)"}));

    social.MoveSocialIDToPlayer("GP");
    ASSERT_TRUE(WaitFor("player/session-1/movesocialidtoplayer/GP"));
    EXPECT_EQ(server.RequestsTo("player/session-1/movesocialidtoplayer/GP")[0].Field("socialID"), "gp-1");
    // The key ends in the device id, so the list is kept per device. Each noted id is appended
    // behind a comma, which is why a list of one already starts with a comma.
    EXPECT_EQ(client.prefs->GetString("DontaskToLink:device-1"), ",gp-1");

    // A later sign-in offers nothing for that id; the list holds whole ids, so a part of one is
    // still offered.
    EXPECT_FALSE(std::make_shared<AssociateSocialIDWebRequest>(client.engine())->Send("GP", "gp-1", nullptr, nullptr));
    // A plain text search would find gp- inside ,gp-1 and hold this request back. Send returns
    // true when it lets the request go.
    EXPECT_TRUE(std::make_shared<AssociateSocialIDWebRequest>(client.engine())->Send("GP", "gp-", nullptr, nullptr));
    EXPECT_TRUE(std::make_shared<AssociateSocialIDWebRequest>(client.engine())->Send("GP", "gp-2", nullptr, nullptr));
}

// The reply is compared with its letter case: OK links and restarts, while ok has no effect at
// all. OtherPlayerLoggedIn brings up the popup and does not restart.
TEST_F(SocialManagerTest, TakingTheOtherAccountLinksTheDeviceAndRestartsOnOk) {
    struct Case {
        const char* body;
        bool restarts;
        size_t popups;
    };
    for (const Case& c : {Case{"OK", true, 0}, Case{"ok", false, 0}, Case{"OtherPlayerLoggedIn", false, 1}}) {
        SCOPED_TRACE(c.body);
        // Every case gets a server and a client of its own, so that request and log counts start
        // at zero and a restart cannot reach the next case.
        FakeGameServer localServer;
        Testing::ScriptLogin(localServer);
        LoggedInClient local{localServer};
        localServer.Standing("player/session-1/linkdevicetoplayersocial/GP", Answer::Text(c.body));
        SocialServices& services = SocialServices::Of(local.engine());
        // These are the services of the local engine and not of the fixture's. The recording
        // services are shared, so the id sent is still gp-1.
        services = {};
        services.games = &games;
        services.social = &sdk;
        ASSERT_TRUE(local.LogIn());
        // The interface build makes the menu's own popup box; the box below must come after it
        // to be the one the client shows.
        ASSERT_TRUE(local.BuildUI());
        SocialManager* social = nullptr;
        HeadlessInfoPopupUI* popup = nullptr;
        local.engine().Instantiate([&](Platform::GameObject& root) {
            social = &root.Add<SocialManager>();
            popup = &root.AddChild("Popup").Add<HeadlessInfoPopupUI>();
        });
        bool cancelled = false;
        SocialServices::Of(local.engine()).cancelMatchmaking = [&] { cancelled = true; };
        social->AssociateDeviceUsingSocialID("GP");
        // No frame has run since the call, so the matchmaking is cancelled at once and not when
        // the reply arrives.
        EXPECT_TRUE(cancelled);
        ASSERT_TRUE(local.RunUntil([&] { return !localServer.RequestsTo("player/session-1/linkdevicetoplayersocial/GP").empty(); }));
        const auto sent = localServer.RequestsTo("player/session-1/linkdevicetoplayersocial/GP")[0];
        // The fields are compared as an ordered list, so a missing, extra or moved field fails the
        // test.
        EXPECT_EQ(sent.fields, (std::vector<std::pair<std::string, std::string>>{
                                   {"deviceID", "device-1"}, {"platform", "Android"}, {"osVersion", "OS 1"},
                                   {"deviceModel", "M1"}, {"socialID", "gp-1"}}));
        // The reply's effect, when it has one, is awaited (the machine may be busy); a reply
        // that changes nothing is given 100 ms to show that it does not.
        if (c.restarts) { ASSERT_TRUE(local.RunUntil([&] { return local.LogCount("Social linking success") > 0; })); }
        else if (c.popups > 0) { ASSERT_TRUE(local.RunUntil([&] { return popup && popup->shown; })); }
        else local.RunFor(std::chrono::milliseconds(100));
        EXPECT_EQ(local.LogCount("Social linking success"), c.restarts ? 1u : 0u);
        EXPECT_EQ(popup && popup->shown ? 1u : 0u, c.popups);
        // The hook refers to a local variable that is destroyed before the client. Emptying the
        // services drops the hook while the variable still exists.
        SocialServices::Of(local.engine()) = {};
    }
}

TEST_F(SocialManagerTest, ACrossLinkRefusalIsNotedSoTwoRefusalsListBothIds) {
    // Without Initialize no sign-in begins, so the two requests below are the only associations
    // sent.
    Start();
    server.Standing(AssociateGP, Answer::Json({{"ReturnCode", "CrossLinkNotAllowed"}}));
    for (std::string id : {"a-1", "b-2"}) {
        bool refused = false;
        // The third argument runs on the refusal. Waiting for it before the next id makes sure
        // that a-1 is noted before b-2, and the list then reads ,a-1,b-2.
        ASSERT_TRUE(std::make_shared<AssociateSocialIDWebRequest>(client.engine())->Send("GP", id, [&] { refused = true; }, nullptr));
        ASSERT_TRUE(client.RunUntil([&] { return refused; }));
    }
    EXPECT_EQ(client.prefs->GetString("DontaskToLink:device-1"), ",a-1,b-2");
}

// ----- the social network -----

TEST_F(SocialManagerTest, TheProfileAssociatesFriendsLoadAndTheBoardWaitsForEveryPicture) {
    // The login leads to the profile query, and the profile's id to the association and the
    // friends query. The friends lead to the pictures, and the last picture answer releases the
    // leaderboard request.
    server.Standing(AssociateFB, Answer::Json({{"ReturnCode", "Associated"}}));
    server.Standing("leaderboards/friends/session-1", Answer::Text(R"([{"DisplayName":"Bo"}])"));
    SocialManager& social = Start();
    Platform::ISocialSdk& api = sdk;
    PopupHandler* shown = nullptr;
    client.engine().Instantiate([&](Platform::GameObject& root) {
        auto& board = root.Add<HeadlessLeaderboardUI>();
        shown = &root.AddChild("Disabler").Add<PopupHandler>();
        shown->disableType = UIDisableType::GameObjectDeactivate;
        shown->disabler = shown->object().AddChild("Panel");
        board.disabler = Platform::Ref<PopupHandler>(*shown);
    });
    // The board is open from here on, long before the friends are known, yet its request must wait
    // for the pictures.
    shown->Show();
    bool connected = false;
    social.connectivityCallbacks.Subscribe([&](bool on) { connected = on; });
    sdk.initialized = true;
    // The network is ready but logged out, which is the state in which the call below has to ask
    // for a login.
    sdk.loggedIn = false;
    social.CallFBLogin();
    ASSERT_EQ(sdk.loginPermissions.size(), 1u);
    EXPECT_EQ(sdk.loginPermissions[0], (std::vector<std::string>{"public_profile", "user_friends"}));
    // The state is switched before the login is answered, so code that the answer runs finds a
    // logged-in network.
    sdk.loggedIn = true;
    ASSERT_TRUE(sdk.logins.AnswerOldest({.result = ServiceResult::Success, .error = "", .raw = "{\"ok\":1}"}));
    EXPECT_TRUE(connected);
    EXPECT_TRUE(api.IsLoggedIn());

    ASSERT_TRUE(Reply("/me?fields=id, name", {}, R"({"id":"me-1","name":"Ada"})"));
    ASSERT_TRUE(WaitFor(AssociateFB));
    EXPECT_EQ(server.RequestsTo(AssociateFB)[0].Field("socialID"), "me-1");
    ASSERT_TRUE(Reply("/me/friends?fields=id,name", {}, R"({"data":[{"id":"f-1","name":"Bo"},{"id":"f-2","name":"Cy"}]})"));
    // Two friends and the player make three pictures to wait for.
    EXPECT_EQ(social.fbFriendImageRequests, 3);

    // No texture: no picture; the board waits while any answer is missing.
    ASSERT_TRUE(Reply("/f-1/picture?width=128&height=128"));
    ASSERT_TRUE(Reply("/f-2/picture?width=128&height=128"));
    // A short run gives a request sent too early the time to reach the server; two of the three
    // pictures are answered by now.
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.RequestsTo("leaderboards/friends/session-1").empty());
    ASSERT_TRUE(Reply("/me-1/picture?width=128&height=128"));
    ASSERT_TRUE(WaitFor("leaderboards/friends/session-1"));
    // An answer without a texture leaves the sprite null but still counts as an answer. If it did
    // not, one friend without a picture would hold the board back for good.
    EXPECT_EQ(social.GetFriendSprite("f-1"), nullptr);
    // Both sides are parsed, so spacing is ignored, but the order of the ids is compared. The
    // player's own id goes along with the friends.
    EXPECT_EQ(json::parse(server.RequestsTo("leaderboards/friends/session-1")[0].Field("friends")),
              json::parse(R"(["f-1","f-2","me-1"])"));
    ASSERT_TRUE(client.RunUntil([&] { return !Calls("LeaderboardUI.GotFriendLeaderboardData").empty(); }));
    client.RunFor(std::chrono::milliseconds(50));
    // The further frames after the data arrived would show a repeated request; the count has to
    // stay at one.
    EXPECT_EQ(server.RequestsTo("leaderboards/friends/session-1").size(), 1u);
}

// The first query and three retries make four failures in all, and each one writes its log line.
TEST_F(SocialManagerTest, AFailedFriendsQueryIsAskedAgainAtMostThreeTimesTwoSecondsApart) {
    SocialManager& social = Start();
    sdk.initialized = true;
    sdk.loggedIn = true;
    // A missing login result is only logged and must not crash the manager.
    social.HandleLoginResult(nullptr);
    EXPECT_EQ(client.LogCount("Null Response\n"), 1u);
    sdk.loggedIn = true;
    const Platform::SocialLoginResult ok{.result = ServiceResult::Success, .error = "", .raw = "x"};
    social.HandleLoginResult(&ok);
    ASSERT_TRUE(Reply("/me?fields=id, name", {}, R"({"id":"me-1","name":"Ada"})"));
    // Attempts 0 to 2 are followed by a retry, which the first assertion of the next round checks.
    // Attempt 3 is the last one and must leave nothing waiting.
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(Waiting("/me/friends?fields=id,name"), 1u);
        ASSERT_TRUE(Reply("/me/friends?fields=id,name", {}, "", "timeout"));
        EXPECT_EQ(Waiting("/me/friends?fields=id,name"), 0u);   // not at once
        // 1.9 s is still short of the two seconds. The 0.2 s step below brings the total to 2.1 s,
        // when the retry is due.
        client.eng.Step(1, 1.9f);
        EXPECT_EQ(Waiting("/me/friends?fields=id,name"), 0u);
        client.eng.Step(1, 0.2f);
        if (attempt == 3) {
            EXPECT_EQ(Waiting("/me/friends?fields=id,name"), 0u);
        }
    }
    EXPECT_EQ(client.LogCount("Problem with getting user data"), 4u);
}

// ----- achievements -----

TEST_F(SocialManagerTest, AOneStepAchievementReportedWithOneIsCompleteAnyOtherIsIncremented) {
    SocialManager& social = Start();
    // Two achievements are enough to tell the paths apart: Id 0 is complete after one step, Id 1
    // after ten.
    client.master()->MetaRuleset = Json::ReadJson<SDD::MetaRuleset>(
        R"({"AchievementRules":[{"Id":0,"GooglePlayID":"g-win","NumberToComplete":1},)"
        R"({"Id":1,"GooglePlayID":"g-winb","NumberToComplete":10}]})");
    // The reference stays valid because the vector keeps its single element. The cases below
    // change that element in place and report it again.
    std::optional<std::vector<SDD::AchievementReportPayload>> reports;
    SDD::AchievementReportPayload& report = reports.emplace(1)[0];
    report.NewProgress = true;
    report.Increment = 1;
    report.AchievementId = SDD::AchievementId::WinA;
    client.pmc()->ReportAchievements(reports);   // not signed in: nothing
    EXPECT_TRUE(games.reports.empty());

    // The flag is set directly, so the achievements are tested without the requests of a real
    // sign-in.
    social.sociallyAuthenticated = true;
    struct Case {
        SDD::AchievementId id;
        int32_t increment;
        bool newProgress;
        std::vector<std::string> reported, incremented;
    };
    // WinA needs one step and gets one, so it is reported as complete. WinA with 2 and WinB with 1
    // of 10 are passed on as increments. Without new progress nothing is sent.
    for (const Case& c : {Case{SDD::AchievementId::WinA, 1, true, {"g-win"}, {}},
                          Case{SDD::AchievementId::WinA, 2, true, {}, {"g-win"}},
                          Case{SDD::AchievementId::WinB, 1, true, {}, {"g-winb"}},
                          Case{SDD::AchievementId::WinA, 1, false, {}, {}}}) {
        // Both records are emptied so that each case sees only its own calls.
        games.reports.clear();
        games.increments.clear();
        report.AchievementId = c.id;
        report.Increment = c.increment;
        report.NewProgress = c.newProgress;
        client.pmc()->ReportAchievements(reports);
        std::vector<std::string> reported, incremented;
        for (const auto& r : games.reports) {
            reported.push_back(r.achievementId);
            EXPECT_EQ(r.percent, 100.0);
        }
        for (const auto& s : games.increments) {
            incremented.push_back(s.achievementId);
            EXPECT_EQ(s.steps, c.increment);
        }
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(incremented, c.incremented);
    }
}

// ----- the rating prompt -----

class RatingTest : public SocialManagerTest {
protected:
    // Sets up a player who meets every criterion: 6 wins of at least 5, 8 games of at least 6, a
    // ratio of 6/8 = 0.75 against 0.5, a streak of 2 and one win this session. It needs the player
    // and the manager, so Start has to come first.
    void Ready() {
        client.master()->MetaRuleset = Json::ReadJson<SDD::MetaRuleset>(
            R"({"askReviewRuleset":{"DaysSinceFirstLogin":3,"DaysSinceLastReview":30,"MinimumWins":5,"MinWinRatio":0.5,)"
            R"("MinimumDisplayTier":1,"MinimumDisplayLevel":1,"MinimumGames":6,"MinimumWinStreak":2,"MinimumWinsSession":1}})");
        client.pmc()->player->PlayerProgress.emplace();
        // Emplacing replaces the statistics as a whole, so nothing that an earlier case spoiled
        // remains.
        SDD::PlayerStats& stats = client.pmc()->player->Stats.emplace();
        // The dates are counted from the client's own clock, so the result does not depend on the
        // day the test runs.
        const DateTime now = ToDateTime(client.master()->ClientTimeUTC());
        stats.FirstLogin = DateTime(now.Ticks() - 10 * int64_t{864'000'000'000}, DateTimeKind::Utc);
        stats.Wins = 6;
        stats.TotalGames = 8;
        stats.CurrentWinStreak = 2;
        manager->GamesWonThisSession = 1;
    }
};

// The first menu load does not arm the prompt even though every criterion is met; the second one
// does. The test then accepts the prompt and checks that it does not come back.
TEST_F(RatingTest, TwoMenuLoadsWithEveryCriterionMetPromptOnceAtTheNextVictoryEnd) {
    server.Standing("player/session-1/hasratedgame/1.15.76", Answer::Text(""));
    SocialManager& social = Start();
    Ready();
    social.OnMainMenuLoaded();
    EXPECT_FALSE(social.isReadyForRatingPrompt);
    social.OnMainMenuLoaded();
    EXPECT_TRUE(social.isReadyForRatingPrompt);

    social.DoAppRating();
    ASSERT_TRUE(client.alerts.Current().has_value());
    EXPECT_EQ(client.alerts.Current()->button1, "Yes");
    EXPECT_TRUE(client.alerts.Click("Yes"));
    ASSERT_TRUE(client.RunUntil([&] { return social.hasRatedApp; }));
    ASSERT_TRUE(WaitFor("player/session-1/hasratedgame/1.15.76"));
    // The link is made from the applicationId set in SetUp.
    EXPECT_EQ(client.eng.OpenedUrls(), (std::vector<std::string>{"market://details?id=com.example.drovn"}));

    social.DoAppRating();   // shown once
    // Two more loads would be enough to arm the prompt again if the rating given had not closed
    // the gate.
    social.OnMainMenuLoaded();
    social.OnMainMenuLoaded();
    EXPECT_FALSE(social.isReadyForRatingPrompt);
}

// Each case starts from the full set of Ready and spoils it in one respect, then loads the menu
// twice.
TEST_F(RatingTest, EachCriterionHoldsTheGateShut) {
    struct Case {
        const char* name;
        std::function<void(SDD::Player&, SocialManager&)> spoil;
        bool ready;
    };
    // Some cases need their numbers. The first login moves from 10 units back to 2, below the 3
    // required. 6 wins in 20 games give 0.3, below 0.5. The case with 5 games also sets 5 wins, so
    // that wins and ratio still pass and only the number of games fails.
    const std::vector<Case> cases = {
        {"all met", [](SDD::Player&, SocialManager&) {}, true},
        {"this version rated", [](SDD::Player& p, SocialManager&) { p.Stats->LastRatedVersion = "1.15.76"; }, false},
        {"another version rated long ago", [](SDD::Player& p, SocialManager&) { p.Stats->LastRatedVersion = "1.15.75"; }, true},
        {"first login too recent", [](SDD::Player& p, SocialManager&) { p.Stats->FirstLogin = DateTime(p.Stats->FirstLogin.Ticks() + 8 * int64_t{864'000'000'000}, DateTimeKind::Utc); }, false},
        {"too few wins", [](SDD::Player& p, SocialManager&) { p.Stats->Wins = 4; }, false},
        {"streak too short", [](SDD::Player& p, SocialManager&) { p.Stats->CurrentWinStreak = 1; }, false},
        {"no win this session", [](SDD::Player&, SocialManager& s) { s.GamesWonThisSession = 0; }, false},
        {"too few games", [](SDD::Player& p, SocialManager&) { p.Stats->TotalGames = 5; p.Stats->Wins = 5; }, false},
        {"ratio below the minimum", [](SDD::Player& p, SocialManager&) { p.Stats->TotalGames = 20; }, false},
        {"exactly one win: push flag only", [](SDD::Player& p, SocialManager&) { p.Stats->Wins = 1; }, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One manager serves all cases, so its counter and flags are put back by hand; a count
        // left over would shift which load is the second.
        manager->activateCount = 0;
        manager->isReadyForRatingPrompt = false;
        manager->isReadyForPushnotifications = false;
        Ready();
        c.spoil(*client.pmc()->player, *manager);
        manager->OnMainMenuLoaded();
        manager->OnMainMenuLoaded();
        EXPECT_EQ(manager->isReadyForRatingPrompt, c.ready);
    }
    EXPECT_TRUE(manager->isReadyForPushnotifications);   // the last case
    // The counter starts over after the second load even when the prompt was not armed, so the
    // criteria are looked at again two loads later.
    EXPECT_EQ(manager->activateCount, 0);
}

TEST_F(RatingTest, NoGamesAtAllPassesTheRatioAndLaterAnswersWithoutOpeningTheStore) {
    server.Standing("player/session-1/hasratedgame/1.15.76", Answer::Text(""));
    SocialManager& social = Start();
    // Only the ratio is given, and the other minimums keep their defaults. With 0 wins in 0 games
    // there is no ratio to compute, and the gate must open all the same.
    client.master()->MetaRuleset = Json::ReadJson<SDD::MetaRuleset>(R"({"askReviewRuleset":{"MinWinRatio":0.5}})");
    client.pmc()->player->Stats.emplace();
    client.pmc()->player->PlayerProgress.emplace();
    social.OnMainMenuLoaded();
    social.OnMainMenuLoaded();
    ASSERT_TRUE(social.isReadyForRatingPrompt);
    social.DoAppRating();
    EXPECT_TRUE(client.alerts.Click("No Thanks"));
    ASSERT_TRUE(WaitFor("player/session-1/hasratedgame/1.15.76"));
    // A refusal is treated as an answer: the server is told and the player counts as having rated,
    // but no link is opened.
    EXPECT_TRUE(social.hasRatedApp);
    EXPECT_EQ(client.LogCount("App review later"), 1u);
    EXPECT_TRUE(client.eng.OpenedUrls().empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
