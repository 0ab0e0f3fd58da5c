// The coordinator after the login: the menu released once the splash, the rules and the player
// are there, the interface built in its order (waiting for a new player's name, rejoining a
// running battle), each new record installed with the screens told, and the action queue.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/splash.h"
#include "presentation/headless/call_log.h"
#include "rules/json/record.h"
#include "app/tests/support/logged_in_client.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Compares floats exactly. That works as long as a caller writes the same literal as the step
// reports; a computed fraction could miss by rounding.
bool Contains(const std::vector<float>& fractions, float f) {
    return std::find(fractions.begin(), fractions.end(), f) != fractions.end();
}

// Goes through text and the record reader, so fields left out get the reader's defaults. Fields
// that cannot be read give null, which RefreshRemotePlayer ignores, so a slip in a test's fields
// shows up as a refresh that did nothing.
std::unique_ptr<SDD::Player> Record(const json& fields) {
    auto player = Json::ReadJson<SDD::Player>(fields.dump());
    return player ? std::make_unique<SDD::Player>(std::move(*player)) : nullptr;
}

// Login and splash run side by side and either may finish first. The test waits for the login,
// then checks that the menu is held back if the logo is still running, and that it is released
// once both are done.
TEST(LoginTest, TheMenuSceneIsReleasedOnlyAfterTheLogoTheRulesAndThePlayer) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    client.Boot();
    // The logo runs 1.75 s of game time; the chain answers well within it.
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->loginState == LoginState::LoggedIn; }));
    GameMaster& master = *client.master();
    // Skipped when the logo ended before the login was seen, since the menu may then rightly be
    // released already.
    if (SplashAnimation::instance(client.engine())->IsAnimating()) {
        EXPECT_FALSE(master.allowMenuLoadToFinish);
        ASSERT_TRUE(client.RunUntil([&] { return !SplashAnimation::instance(client.engine())->IsAnimating(); }));
    }
    ASSERT_TRUE(client.RunUntil([&] { return master.allowMenuLoadToFinish; }));
    EXPECT_TRUE(master.MetaRuleset && master.BattleRuleset && client.pmc()->player);
    ASSERT_TRUE(client.RunUntil([&] { return client.engine().scenes().Active().BuildIndex() == 1; }));
    const std::vector<float> f = client.Fractions();
    // Leaves out the first seven fractions and compares all the rest, so a missing, repeated or
    // extra step fails. The list ends at 0.35; the interface test goes on from 0.4.
    EXPECT_EQ(std::vector<float>(f.begin() + 7, f.end()),
              (std::vector<float>{0.22f, 0.26f, 0.27f, 0.28f, 0.29f, 0.3f, 0.31f, 0.33f, 0.35f}));
}

TEST(LoginTest, TheInterfaceIsBuiltInItsOrderAndOnlyOnce) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    // Drops the fractions of the login so that the first entry below belongs to the build.
    client.progress.clear();
    ASSERT_TRUE(client.BuildUI());
    PlayerModelCoordinator& pmc = *client.pmc();
    EXPECT_TRUE(pmc.mainMenu && pmc.tutorialUI && pmc.gameplayUI);
    const std::vector<float> f = client.Fractions();
    // Has to stop the test when too few were reported, because the next check takes a slice of
    // five.
    ASSERT_GE(f.size(), 5u);
    EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 5), (std::vector<float>{0.4f, 0.45f, 0.46f, 0.47f, 0.48f}))
        << "the menu scene's last steps, then the interface";
    EXPECT_TRUE(Contains(f, 0.56f) && Contains(f, 0.99f)) << "the menu's own building";
    EXPECT_FALSE(SplashLoadingUI::instance(client.engine())->Visible()) << "done with the initial load";
    EXPECT_EQ(SpriteManager::CurrentEmoteSet(client.engine()), "set-2");
    EXPECT_EQ(client.seams.calls, (std::vector<std::string>{"SocialInitialize", "InitializeNotifications"}))
        << "clanless: no clan chat";
    const std::vector<std::string> order = client.Calls("");
    // The helper below gives a line's position, or the size of the list when the line is missing.
    // A missing activation would so pass the comparison of the two positions, which is why a
    // separate check rules that out.
    const auto at = [&](std::string_view line) { return std::find(order.begin(), order.end(), line) - order.begin(); };
    EXPECT_LT(at("TutorialUI.CheckForTutorialFight()"), at("MainMenuUI.OnMenuSceneActivated(true)"));
    EXPECT_NE(at("MainMenuUI.OnMenuSceneActivated(true)"), static_cast<long>(order.size()));
    // The events are sent in real time, so the test waits for the third to arrive before it reads
    // the last one.
    ASSERT_TRUE(client.RunUntil([&] { return server.RequestsTo("recorddeviceevent").size() == 3; }));
    EXPECT_EQ(json::parse(server.RequestsTo("recorddeviceevent").back().Field("deviceEvent"))["EventName"], "CLIENT_INTERACTIBLE");

    // A second run ends after 0.47: the menu and the tutorial exist.
    client.progress.clear();
    CallLog::Of(client.engine()).Clear();
    pmc.BuildUI();
    client.eng.Step(5);
    // Starts at 0.46, not 0.4: the two steps before it belong to the menu scene, which is not
    // loaded again.
    EXPECT_EQ(client.Fractions(), (std::vector<float>{0.46f, 0.47f}));
    EXPECT_TRUE(client.Calls("MainMenuUI.").empty());
}

// One login answer and what has to follow from it. The expected calls are compared as whole lists,
// so an unexpected extra call fails just like a missing one.
struct StartCase {
    const char* name;
    json login;
    bool waitsForName;
    std::vector<std::string> seamCalls;
    // Whether the menu is told of its activation. It is not in the tutorial case, nor when a
    // battle is rejoined.
    bool firstActivation;
    // Expected right after the login, before the interface is built. An empty token sets it too,
    // yet loads no battle scene: the token being there decides the flag, its content decides the
    // loading.
    bool rejoining;
};

TEST(LoginTest, ANewPlayerWaitsForANameAndABattleTokenRejoins) {
    const std::string token = "10.0.0.1:9000:bracket:guid:v7:secret";
    const StartCase cases[] = {
        {"a new player outside a tutorial", {{"Player", {{"DisplayName", "NewPlayer"}}}}, true,
         {"SocialInitialize", "InitializeNotifications"}, true, false},
        {"a new player in a tutorial", {{"Player", {{"DisplayName", "NewPlayer"}, {"currentActiveTutorial", 1}}}}, false,
         {"SocialInitialize", "InitializeNotifications"}, false, false},
        {"a battle token", {{"activeBattleToken", token}}, false,
         {"SocialInitialize", "InitializeNotifications", "LoadBattleRelayScene false " + token + " 60 not cancelable"}, false,
         true},
        {"an empty battle token", {{"activeBattleToken", ""}}, false, {"SocialInitialize", "InitializeNotifications"}, true,
         true},
        {"a clan", {{"Player", {{"ClanID", "clan-1"}}}}, false, {"SocialInitialize", "InitializeNotifications"}, true, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ScriptLogin(server, c.login);
        LoggedInClient client(server);
        ASSERT_TRUE(client.LogIn());
        PlayerModelCoordinator& pmc = *client.pmc();
        EXPECT_EQ(pmc.isReJoiningBattle, c.rejoining);
        client.progress.clear();
        // Lets the build run as far as it can by itself. A new player outside a tutorial must come
        // to a halt in it, the others go on.
        client.eng.Step(10);
        if (c.waitsForName) {
            // The name entry comes once the server's replies are in (the machine may be busy).
            ASSERT_TRUE(client.RunUntil([&] { return !client.Calls("LoginUI.").empty(); }));
            EXPECT_EQ(client.Fractions(), (std::vector<float>{0.4f, 0.45f, 0.46f}));
            EXPECT_EQ(client.Calls("LoginUI."), std::vector<std::string>{"LoginUI.Show()"});
            EXPECT_FALSE(SplashLoadingUI::instance(client.engine())->Visible()) << "the splash canvas gives way";
            // The build stops after 0.46, before the menu is made. Reaching 0.47 below thus shows
            // that the renamed record set it going again.
            EXPECT_FALSE(pmc.mainMenu);
            // The name-entry's reply brings the renamed record.
            pmc.RefreshRemotePlayer(Record({{"DisplayName", "Ada"}}));
            client.eng.Step();
            EXPECT_TRUE(Contains(client.Fractions(), 0.47f));
        } else {
            EXPECT_TRUE(client.Calls("LoginUI.").empty());
        }
        // Both branches come together here: the flag marks a finished build, whether or not a name
        // had to be entered on the way.
        ASSERT_TRUE(client.RunUntil([&] { return GameMaster::Shared(client.engine()).sentInteractibleDeviceEvent; }));
        EXPECT_TRUE(pmc.mainMenu && pmc.gameplayUI);
        EXPECT_EQ(client.seams.calls, c.seamCalls);
        // A player with a clan asks for the chat's token once the interface is built.
        const bool inAClan = c.login.contains("Player") && c.login["Player"].contains("ClanID");
        if (inAClan) {
            // The request goes out in the background, so it is waited for. Exactly one is
            // expected.
            EXPECT_TRUE(client.RunUntil([&] { return server.RequestsTo("clans/getclanchattoken/session-1").size() == 1; }));
        } else {
            EXPECT_TRUE(server.RequestsTo("clans/getclanchattoken/session-1").empty());
        }
        EXPECT_EQ(client.Calls("MainMenuUI.OnMenuSceneActivated"),
                  c.firstActivation ? std::vector<std::string>{"MainMenuUI.OnMenuSceneActivated(true)"}
                                    : std::vector<std::string>{});
    }
}

// The address is taken from the rules when the button is clicked. Only the plain address may be
// opened, as a mailto link; the other two open nothing, and the client quits in all three cases.
TEST(LoginTest, TheBanAlertsButtonOpensTheSupportAddressOnlyAsMailAndCloses) {
    struct Case {
        const char* name;
        std::string support;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"an address", "help@drovn.example", {"mailto:help@drovn.example"}},
        {"a link posing as an address", "javascript:alert(1)", {}},
        {"none known", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ScriptLogin(server, {{"LoginResult", "Banned"}, {"banDays", -1}});
        LoggedInClient client(server);
        client.Boot();
        ASSERT_TRUE(client.RunUntil([&] { return client.alerts.Current().has_value(); }));
        EXPECT_EQ(client.pmc()->loginState, LoginState::Banned);
        GameMaster& master = *client.master();
        // The login stops at the ban, so no rules have arrived. They are made by hand while the
        // alert is up, which is early enough because the address is not needed before the click.
        master.MetaRuleset.emplace();
        master.MetaRuleset->askReviewRuleset.emplace();
        master.MetaRuleset->askReviewRuleset->supportEmail = c.support;
        ASSERT_TRUE(client.alerts.Click("Ok"));
        client.eng.Step(1, 1.1f);
        client.eng.Step();
        // Compares the whole list, so the cases with an empty list require that nothing at all was
        // opened.
        EXPECT_EQ(client.eng.OpenedUrls(), c.opened);
        EXPECT_TRUE(client.engine().application().HasQuit());
        EXPECT_TRUE(server.RequestsTo("currentmetarules/session-1/nocache").empty()) << "the chain stops at a ban";
    }
}

// A built interface, logged in with a clan, the chat as the case says.
class RefreshTest : public ::testing::Test {
protected:
    // The token request is answered with 404, so the build leaves a connector behind without a
    // working chat. The logs are cleared only after that request has been made and its answer has
    // had time to come in; otherwise leftovers of the build would mix with a test's own calls.
    void SetUp() override {
        ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}, {"CurrentDeck", 0}, {"PlayerProgress", {{"Tier", 2}}}}}});
        server.Standing("clans/getclanchattoken/session-1", Answer::Status(404));
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        // The build's chat token request (a player with a clan) has been answered.
        ASSERT_TRUE(client.RunUntil([&] { return server.RequestsTo("clans/getclanchattoken/session-1").size() == 1; }));
        // The server having seen the request does not mean that the client has handled the answer,
        // hence the extra 20 ms.
        client.RunFor(std::chrono::milliseconds(20));
        client.seams.calls.clear();
        CallLog::Of(client.engine()).Clear();
    }
    PlayerModelCoordinator& pmc() { return *client.pmc(); }

    // Must be declared before the client, which is built with it and has to be destroyed first.
    FakeGameServer server;
    LoggedInClient client{server};
};

// The new record names another clan while a connector exists. The hub must be reset without an
// immediate new token request, unlike the case with the chat down in the next test.
TEST_F(RefreshTest, AClanChangeWhileChatIsUpResetsTheHubAndDisconnectsCarefully) {
    // The build asked for a token: the connector exists and is not disconnected.
    ASSERT_TRUE(pmc().clanChat);
    ASSERT_NE(pmc().clanChat->state(), ClanChatConnector::ConnectionState::Disconnected);
    const size_t tokenRequests = server.RequestsTo("clans/getclanchattoken/session-1").size();
    // Filled in by hand so that there is an old clan to drop; without it the check that it is gone
    // would prove nothing.
    pmc().playerClan.emplace();
    pmc().playerClan->id = "clan-1";
    pmc().RefreshRemotePlayer(Record({{"ClanID", "clan-2"}, {"PlayerProgress", {{"Tier", 2}}}}));
    // Gives a request sent by mistake time to reach the server, so that the unchanged count means
    // something.
    client.RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestsTo("clans/getclanchattoken/session-1").size(), tokenRequests) << "no connect at once";
    EXPECT_FALSE(pmc().playerClan) << "the old clan no longer matches";
    // The replaced record stays available as the previous one, still with the old clan.
    EXPECT_EQ(pmc().prevPlayer->ClanID, "clan-1");
    const std::vector<std::string> expected = {
        "ClanHubUI.SetReadyForMessages(false)", "ClanHubUI.ClearOldMessages()", "ClanHubUI.Hide()",
        "ClanUI.ShowClanBrowser()", "ClanHubUI.RefreshRemainingDonations()", "ReplayUI.RefreshShareButtons()",
        "ClanHubUI.RefreshRemainingDonations()", "MainMenuUI.RefreshUIs()", "MainMenuUI.RefreshPillState()",
        "MainMenuUI.RefreshCalloutState()"};
    // Compares the full sequence, so the order matters as well: the hub is reset first and the
    // menu refreshed last. The donations are refreshed twice in it.
    EXPECT_EQ(client.Calls(""), expected);
}

TEST_F(RefreshTest, EachChangeOfTheRecordTellsItsScreen) {
    struct Case {
        const char* name;
        json record;
        bool asksForToken;       // the chat is down: a new clan connects at once
        std::string extraCall;   // besides the menu's three refreshes
    };
    // Every case changes at most one thing against the login's record of clan-1, deck 0 and tier
    // 2. The tier case goes from 2 to 3 and expects 2 in the call, so the animation is given the
    // old tier.
    const Case cases[] = {
        {"nothing changed", {{"ClanID", "clan-1"}, {"PlayerProgress", {{"Tier", 2}}}}, false, ""},
        {"the deck", {{"ClanID", "clan-1"}, {"CurrentDeck", 2}, {"PlayerProgress", {{"Tier", 2}}}}, {}, "DeckBuildingUI.AnimateDeckChange()"},
        {"the tier", {{"ClanID", "clan-1"}, {"PlayerProgress", {{"Tier", 3}}}}, false, "TierUI.DoTierChangeAnimation({PlayerModelCoordinator}, 2)"},
        {"into another clan, chat down", {{"ClanID", "clan-3"}, {"PlayerProgress", {{"Tier", 2}}}}, true, "ClanUI.ShowClanBrowser()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the login's record.
        pmc().player = Record({{"ClanID", "clan-1"}, {"CurrentDeck", 0}, {"PlayerProgress", {{"Tier", 2}}}});
        client.seams.calls.clear();
        CallLog::Of(client.engine()).Clear();
        // Set beforehand so that its reset can be seen. It is checked straight after the refresh,
        // before another frame runs.
        pmc().SwapCardOutstanding = true;
        pmc().clanChat.reset();   // the chat is down
        const size_t tokenRequests = server.RequestsTo("clans/getclanchattoken/session-1").size();
        pmc().RefreshRemotePlayer(Record(c.record));
        EXPECT_FALSE(pmc().SwapCardOutstanding);
        EXPECT_TRUE(client.seams.calls.empty());
        ASSERT_TRUE(client.RunUntil([&] {
            // Where no token is wanted, the counts are equal from the start and the wait ends at
            // once. Otherwise it lasts until exactly one more request has come in.
            return server.RequestsTo("clans/getclanchattoken/session-1").size() == tokenRequests + (c.asksForToken ? 1 : 0);
        }));
        const std::vector<std::string> calls = client.Calls("");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "MainMenuUI.RefreshUIs()"), 1);
        if (c.extraCall.empty()) {
            // With nothing changed there are the menu's three refreshes and one further call. The
            // other cases only require their own call to appear once and do not fix the total.
            EXPECT_EQ(calls.size(), 4u);
        } else {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), c.extraCall), 1) << c.extraCall;
        }
    }
    CallLog::Of(client.engine()).Clear();
    pmc().RefreshRemotePlayer(nullptr);
    EXPECT_TRUE(client.Calls("").empty()) << "a null record is ignored";
    EXPECT_TRUE(pmc().player);
}

// Follows one chain: the ping's answer asks for the action queue, the queue's answer brings a
// record with a higher level, and that record marks a level-up on the menu and reschedules the
// notifications.
TEST_F(RefreshTest, ThePingsActionQueueRaisesTheLevelAndReschedulesTheNotifications) {
    server.Standing("player/session-1/ping",
                    Answer::Json({{"ServerDateTime", "2030-06-01T12:00:00Z"}, {"CheckActionQueue", true}}));
    // The processed action carries gold but no experience. The expected absence of the donation
    // animation below thus shows that gold alone does not start it.
    server.Standing("player/session-1/processactionqueue",
                    Answer::Json({{"Player", {{"ClanID", "clan-1"}, {"PlayerProgress", {{"Tier", 2}, {"Level", 1}}}}},
                                  {"ProcessedActions", {{{"donationXPReward", 0}, {"donationGoldReward", 5}}}}}));
    // Moves the real-time clock ahead so that the ping falls due without the test having to wait
    // for it.
    client.eng.AdvanceRealtime(31);
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("player/session-1/processactionqueue").empty(); }));
    // The request is seen before its answer is handled, so the new level needs a wait of its own.
    ASSERT_TRUE(client.RunUntil([&] { return pmc().player->PlayerProgress && pmc().player->PlayerProgress->Level == 1; }));
    EXPECT_TRUE(pmc().mainMenu->levelUpPending);
    EXPECT_TRUE(client.Calls("ClanHubUI.AnimateDonationRewards").empty()) << "no donation earned experience";
    EXPECT_EQ(client.seams.calls, std::vector<std::string>{"SchedulePlayerNotifications"});
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
