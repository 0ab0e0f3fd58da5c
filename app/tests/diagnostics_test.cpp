// What the application tells about itself, on a headless client against the fake game server:
// the connection test's trace, and the request log, which never holds the session token (this
// run's or the last run's, as written or percent-encoded in a path).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_master.h"
#include "app/tests/support/logged_in_client.h"
#include "server/server_paths.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;
using nlohmann::json;

constexpr std::string_view TracePath = "maintenance/trace/session-1/Connectivity Test (Engine)";

TEST(DiagnosticsTest, TheConnectionTestSendsItsTraceWithTheTextAtTheCall) {
    FakeGameServer server;
    Testing::ScriptLogin(server);
    server.Standing("values", Answer::Text("[]"));
    server.Standing(TracePath, Answer::Json(json::object()));
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());

    auto sb = std::make_shared<std::string>("Device: M1\nBefore the runs\n");
    client.master()->InternetSpeedTestUnitEngine(sb);
    ASSERT_TRUE(client.RunUntil([&] { return GameMaster::Shared(client.engine()).testTimes == 0; }));
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo(TracePath).empty(); }));
    client.RunFor(std::chrono::milliseconds(20));

    const auto traces = server.RequestsTo(TracePath);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].Field("message"), "Device: M1\nBefore the runs\n");
    EXPECT_EQ(client.LogCount("Device: M1\nBefore the runs"), 1u);
    // The runs went on appending to the text after the trace left.
    EXPECT_EQ(server.RequestsTo("values").size(), 20u);
    EXPECT_GT(sb->size(), std::string("Device: M1\nBefore the runs\n").size());
}

// Every line of the request log, and of the application's log, without the token in any form.
void ExpectNoToken(LoggedInClient& client, const std::string& token) {
    const std::string encoded = EncodePathSegment(token);
    ASSERT_NE(encoded, token) << "the token must change when encoded";
    bool masked = false;
    for (const std::string& line : client.requestLog) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(encoded), std::string::npos) << line;
        masked = masked || line.find("[redacted]") != std::string::npos;
    }
    EXPECT_TRUE(masked) << "no request log line named a URL with the token";
    for (const auto& line : client.eng.logs().Lines()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(encoded), std::string::npos) << line.text;
    }
}

TEST(DiagnosticsTest, TheRequestLogNeverSeesThisRunsSessionToken) {
    const std::string token = "s3ss/10n tok:7f1e";
    FakeGameServer server;
    Testing::ScriptLogin(server, json::object(), json::object(), token);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    // The rules requests carry the token in their paths, percent-encoded.
    ASSERT_EQ(server.RequestsTo("currentmetarules/" + token + "/nocache").size(), 1u);
    ASSERT_EQ(server.RequestsTo("currentbattlerules/" + token + "/nocache").size(), 1u);
    ExpectNoToken(client, token);
}

TEST(DiagnosticsTest, TheRequestLogNeverSeesTheLastRunsSessionTokenReleasedBeforeTheLogin) {
    const std::string stored = "last/run tok:42ab";
    FakeGameServer server;
    Testing::ScriptLogin(server);
    // An update the player must take closes the application before any login.
    server.Standing("versioncheck3/1.15.76/Android/k",
                    Answer::Json({{"status", 2}, {"updateURL", "https://store.drovn.example/app"}}));
    server.Standing("clearsessiontoken/" + stored, Answer::Json(json::object()));
    LoggedInClient client(server);
    client.secrets->Set(Platform::SecretKeys::SessionToken, stored);
    client.Boot();
    ASSERT_TRUE(client.RunUntil([&] { return client.alerts.Current().has_value(); }));
    ASSERT_TRUE(client.alerts.Click("Get New Version"));
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("clearsessiontoken/" + stored).empty(); }));
    client.RunFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(server.RequestsTo("authenticate").empty());
    ExpectNoToken(client, stored);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
