// The controller's session side on the headless engine's virtual clocks: the ping at login and
// every 30 s of real time, the server clock, the waiting display, focus and absences, quitting
// and closing, the restart and what survives it.

#include <gtest/gtest.h>

#include "app/network_issue_display.h"
#include "app/tests/support/logged_in_client.h"
#include "rules/client_time.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The path carries the session token, so a ping sent under another token is not counted.
size_t Pings(const FakeGameServer& server) { return server.RequestsTo("player/session-1/ping").size(); }

// The device events the server has been sent, by name.
std::vector<std::string> DeviceEvents(const FakeGameServer& server) {
    // The names come in the order in which the server recorded the requests. The field itself
    // holds JSON text, hence the parse.
    std::vector<std::string> names;
    for (const RecordedRequest& r : server.RequestsTo("recorddeviceevent"))
        names.push_back(json::parse(r.Field("deviceEvent"))["EventName"].get<std::string>());
    return names;
}

// Runs an action once, inside the next frame (where the application's own calls happen).
class InNextFrame final : public Platform::Component {
public:
    explicit InNextFrame(std::function<void()> action) : action_(std::move(action)) {}

protected:
    void OnFrame() override {
        // The action is moved out before it runs, so later frames find nothing to do. The local
        // copy also keeps the function alive if the action restarts the application and this
        // component goes with it.
        if (auto action = std::exchange(action_, nullptr)) action();
    }

private:
    std::function<void()> action_;
};

// The same moment as the ServerDateTime in the ping reply of the clock test.
Platform::UtcTime ServerTime() { return ToUtcTime(DateTime::FromParts(2030, 6, 1, 12, 0, 0)); }

TEST(SessionTest, APingAtLoginThenEveryThirtySecondsOfRealTime) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.RunUntil([&] { return Pings(server) == 1; }));
    EXPECT_EQ(server.RequestsTo("player/session-1/ping").front().Field("challengesHash"), "ch1");

    GameMaster& master = *client.master();
    // A paused game (time scale 0) does not stop the real-time ping.
    client.engine().time().SetScale(0.0f);
    const double sent = master.lastServerPing;
    // Moves real time to 29 s after the ping, whatever has passed since: if it went out at 2 s and
    // it is now 5 s, the step is 26 s. The frame that follows adds no time of its own.
    client.eng.AdvanceRealtime(sent + 29.0 - client.engine().time().RealSinceStart());
    client.eng.Step(1, 0.0f);
    // A request needs a moment to reach the server, so this wait gives a ping sent too early the
    // chance to be counted.
    client.RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(Pings(server), 1u) << "not before 30 s";
    client.eng.AdvanceRealtime(sent + 30.05 - client.engine().time().RealSinceStart());
    client.eng.Step(1, 0.0f);
    ASSERT_TRUE(client.RunUntil([&] { return Pings(server) == 2; }));
    client.RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(Pings(server), 2u);
    EXPECT_EQ(client.alerts.Current(), std::nullopt);
}

TEST(SessionTest, TheClockIsTheDevicesBeforeTheFirstReplyAndTheServersAfterWhateverTheDeviceDoes) {
    FakeGameServer server;
    ScriptLogin(server);
    // The ping goes unanswered until the test lets it through.
    server.Standing("player/session-1/ping", Answer::Json({{"ServerDateTime", "2030-06-01T12:00:00Z"}}).After(std::chrono::milliseconds(300)));
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    GameMaster& master = *client.master();
    // No reply has arrived yet, so there is no server time to count from and the device clock is
    // used.
    EXPECT_EQ(master.ClientTimeUTC(), client.engine().time().DeviceUtcNow());
    ASSERT_TRUE(client.RunUntil([&] { return master.lastServerPingResponseTime != 0; }));
    const Platform::UtcTime atReply = master.ClientTimeUTC();
    // The reply gives 12:00:00, and some real time may pass between its arrival and this reading;
    // hence a range of one second and not an exact value.
    EXPECT_GE(atReply, ServerTime());
    EXPECT_LT(atReply, ServerTime() + seconds(1));

    // The device clock set wrong by hours moves nothing; real time does.
    client.eng.SetDeviceUtc(client.engine().time().DeviceUtcNow() - hours(7));
    // Exact equality holds because no time passes between the two readings. Had the clock been
    // based on the device, it would have jumped back seven hours.
    EXPECT_EQ(master.ClientTimeUTC(), atReply);
    client.eng.AdvanceRealtime(10);
    EXPECT_EQ(master.ClientTimeUTC(), atReply + seconds(10));
    // The rules read the time through clientClock and must get the same tick as the controller's
    // own method.
    EXPECT_EQ(ClientTimeUTC(master.clientClock()).Ticks(), ToDateTime(atReply + seconds(10)).Ticks());
}

TEST(SessionTest, TheWaitingDisplayShowsOneSecondAfterTheFirstOfAnUnbrokenRun) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.RunUntil([&] { return client.master()->lastServerPingResponseTime != 0; }));
    // Lets requests still under way finish, so the count starts from 0 and the delay measured
    // below belongs to the two requests of the test.
    client.RunFor(std::chrono::milliseconds(30));
    GameMaster& master = *client.master();
    ASSERT_EQ(master.OutstandingQueuedRequests, 0);
    ASSERT_TRUE(client.waitingPanel);
    const auto waiting = [&] { return client.waitingPanel->ActiveSelf(); };

    // The delay runs from the first request: nothing at 0.8 + 0.15 = 0.95 s, shown at 1.05 s.
    // Counted from the second request, the display would still be hidden then, at 0.25 s.
    master.StartQueuedRequest();
    client.eng.Step(1, 0.8f);
    master.StartQueuedRequest();   // 0.8 s after the first
    client.eng.Step(1, 0.15f);
    EXPECT_FALSE(waiting()) << "0.95 s";
    client.eng.Step(1, 0.1f);
    EXPECT_TRUE(waiting()) << "1.05 s after the first, though the second is 0.25 s old";
    master.EndQueuedRequest();
    client.eng.Step();
    EXPECT_TRUE(waiting()) << "one still out";
    master.EndQueuedRequest();
    client.eng.Step();
    EXPECT_FALSE(waiting());

    // Never in a battle.
    master.isInBattle = true;
    master.StartQueuedRequest();
    client.eng.Step(1, 2.0f);
    EXPECT_FALSE(waiting());
    // Balances the request started above, as the count is raised and lowered by separate calls.
    master.EndQueuedRequest();
}

// An absence of `away`, with the keyboard up while away or the device clock moved meanwhile.
struct AbsenceCase {
    const char* name;
    Platform::UtcTicks away;
    bool typing;
    Platform::UtcTicks deviceClockMove;
    bool restarts;
};

// The limit is tested two seconds apart, at 4:59 and 5:01. The last two cases show that the length
// is measured in real time: an hour added to the device clock does not cause a restart, and an
// hour taken off does not prevent one.
TEST(SessionTest, AnAbsenceOfMoreThanFiveMinutesRestartsAndTypingOrAClockChangeDoNotCount) {
    const AbsenceCase cases[] = {
        {"4:59", minutes(4) + seconds(59), false, {}, false},
        {"5:01", minutes(5) + seconds(1), false, {}, true},
        {"ten minutes of typing", minutes(10), true, {}, false},
        {"one minute, the device clock set an hour on", minutes(1), false, hours(1), false},
        {"5:01, the device clock set an hour back", minutes(5) + seconds(1), false, -hours(1), true},
    };
    for (const AbsenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ScriptLogin(server);
        LoggedInClient client(server);
        ASSERT_TRUE(client.LogIn());
        GameMaster* before = client.master();
        client.eng.GoToBackground();
        // The controller notices the lost focus while a frame runs; the assertion after it makes
        // sure that the absence has really begun.
        client.eng.Step();
        ASSERT_TRUE(before->lostFocus);
        EXPECT_TRUE(GameMaster::Shared(client.engine()).sessionTimingInvalid);
        if (c.typing) {
            client.eng.SetKeyboardVisible(true);
            // Frames keep running under the system keyboard.
            for (int s = 0; s < 600; s += 20) client.eng.Step(1, 20.0f);
            client.eng.SetKeyboardVisible(false);
        } else {
            client.eng.SetDeviceUtc(client.engine().time().DeviceUtcNow() + c.deviceClockMove);
            // Real time passes in one jump without frames, as for an application that is
            // suspended.
            client.eng.AdvanceRealtime(std::chrono::duration<double>(c.away).count());
        }
        client.eng.ReturnFromBackground();
        client.eng.Step();
        client.eng.Step();
        // A restart makes a new controller. The old pointer is compared but not dereferenced,
        // since its object may be gone. The version line in the log, written once per start,
        // confirms the result.
        EXPECT_EQ(client.master() != before, c.restarts);
        EXPECT_EQ(client.LogCount("********* Client Version"), c.restarts ? 2u : 1u);
    }
}

TEST(SessionTest, TryARestartTwiceInAFrameRestartsOnceAndSentDeviceEventsStaySent) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.RunUntil([&] { return DeviceEvents(server).size() == 2; }));
    EXPECT_EQ(DeviceEvents(server), (std::vector<std::string>{"CLIENT_START", "CLIENT_GOT_PLAYER"}));
    const json start = json::parse(server.RequestsTo("recorddeviceevent").front().Field("deviceEvent"));
    EXPECT_EQ(start["RunNumber"], 1);
    EXPECT_TRUE(start["Seconds"].is_number());
    EXPECT_EQ(start["UserData"]["Device"]["Model"], "M1");

    GameMaster* before = client.master();
    // Both calls are made from inside a frame, before the engine can act on the first, so the
    // second meets a restart that is already requested.
    client.engine().CreateObject("Caller").Add<InNextFrame>([&client] {
        GameMaster* master = client.master();
        master->TryARestart();
        master->TryARestart();
    });
    client.eng.Step();
    // The null check covers the time between the two controllers, when there may be none.
    ASSERT_TRUE(client.RunUntil([&] { return client.master() && client.master() != before; }));
    EXPECT_EQ(client.master()->ClientTimeUTC(), client.engine().time().DeviceUtcNow())
        << "the new controller's clock starts from the device's until its first reply";
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() && client.pmc()->loginState == LoginState::LoggedIn; }));
    EXPECT_EQ(client.LogCount("********* Client Version"), 2u);
    // One login per controller: a restart carried out twice would have produced a third request.
    EXPECT_EQ(server.RequestsTo("authenticate").size(), 2u);
    // The interface's event may take a while on a busy machine; then nothing more comes.
    ASSERT_TRUE(client.RunUntil([&] { return DeviceEvents(server).size() >= 3; }));
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(DeviceEvents(server), (std::vector<std::string>{"CLIENT_START", "CLIENT_GOT_PLAYER", "CLIENT_INTERACTIBLE"}))
        << "events already sent are not sent again after the restart; the interface, built once the menu is up again, sends its first";
    EXPECT_TRUE(GameMaster::Shared(client.engine()).sessionTimingInvalid);
}

TEST(SessionTest, TheDetailsOfTheDeviceGoOnlyUntilTheServerHasThem) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    // Both values are stored before the login, because the start reads them. Run number 6 becomes
    // 7, which is sent with the event and written back, and the device details are left out as
    // already delivered.
    client.prefs->SetInt("SentDeviceDetailMetric", 1);
    client.prefs->SetInt("AppRunNumber", 6);
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.RunUntil([&] { return !DeviceEvents(server).empty(); }));
    const json start = json::parse(server.RequestsTo("recorddeviceevent").front().Field("deviceEvent"));
    EXPECT_TRUE(start["UserData"].is_null());
    EXPECT_EQ(start["RunNumber"], 7);
    EXPECT_EQ(client.prefs->GetInt("AppRunNumber", 0), 7);
}

TEST(SessionTest, EachWayOfQuittingReleasesTheSessionOnce) {
    struct Case {
        const char* name;
        bool offline;
        bool closeApp;
        size_t releases;
    };
    const Case cases[] = {
        {"CloseApp", false, true, 1},
        {"the system quits", false, false, 1},
        {"offline", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ScriptLogin(server);
        LoggedInClient client(server, c.offline);
        if (c.offline) {
            client.Boot();
            client.eng.Step(3);
            // Gives the offline client a token that could be released, so the expected 0 comes
            // from being offline and not from an empty store.
            client.secrets->Set(Platform::SecretKeys::SessionToken, "session-1");
        } else {
            ASSERT_TRUE(client.LogIn());
        }
        if (c.closeApp) {
            client.master()->CloseApp();
            // CloseApp waits a second before quitting: at 0.5 s the application is still running,
            // and the next step brings it to 1.1 s.
            client.eng.Step(1, 0.5f);
            EXPECT_FALSE(client.engine().application().HasQuit()) << "a second's delay";
            client.eng.Step(1, 0.6f);
            client.eng.Step();
        } else {
            client.engine().application().Quit();
            client.eng.Step();
        }
        EXPECT_TRUE(client.engine().application().HasQuit());
        size_t releases = 0;
        // Counts requests when they start, because the application may be gone before an answer to
        // the release could arrive.
        for (const std::string& line : client.requestLog)
            releases += line.starts_with("START ") && line.find("/clearsessiontoken/") != std::string::npos;
        EXPECT_EQ(releases, c.releases);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
