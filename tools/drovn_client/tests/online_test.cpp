// drovn-client online, as separate processes: the fake game server and the test relay on
// loopback, two clients that log in, are paired, play a whole battle, get their match reward and
// print the same final hash; a 503 brings a client back to the menu through a restart.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "coordinators/live/tests/support/relay/test_relay.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/client_process.h"
#include "tools/drovn_client/tests/support/online_answers.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
using namespace Testing;
namespace fs = std::filesystem;
using Game::Testing::TempFolder;

class OnlineClientTest : public ::testing::Test {
protected:
    explicit OnlineClientTest(TestRelay::Options options = Options()) : relay(std::move(options)) { AnswerStartUp(server); }

    static TestRelay::Options Options() {
        TestRelay::Options options;
        options.turnsAhead = 2;
        options.gameSeed = 4242;
        return options;
    }

    // The answers for one logged-in player.
    void Player(const std::string& session, const std::string& profileId, int32_t victoryPoints) {
        logins.push_back(AnswerPlayer(server, rules, session, profileId, victoryPoints));
    }
    void Join(const std::string& session, std::initializer_list<Answer> before = {}) {
        AnswerJoin(server, relay, rules, session, before);
    }
    // Two players, S1 then S2, log in and join the same match.
    void TwoPlayersJoin() {
        Player("S1", "p1", 10);
        Player("S2", "p2", 0);
        LoginsInOrder();
        Join("S1");
        Join("S2");
    }
    // A client of this server, playing by itself.
    ClientProcess Client(const std::string& name) {
        return ClientProcess(folder.path(), name,
                             {"--data", (folder.path() / name).string(), "--server", server.ApiBase(), "--store",
                              server.FileStoreBase(), "--autoplay", "--seed", "5"});
    }
    void LoginsInOrder() {
        if (logins.empty()) return;
        // A later login (after a restart) is the first player's again.
        server.Standing("authenticate", logins.front());
        if (logins.size() > 1) server.Sequence("authenticate", {logins[0], logins[1]});
    }

    // Polls the relay until the server has seen `count` requests to the path; false after 60 s.
    bool RunUntilRequests(const std::string& path, size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server.RequestsTo(path).size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            relay.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    // Polls the relay until every process has ended; false after `limit`.
    bool RunUntilEnded(std::vector<ClientProcess*> processes, std::chrono::seconds limit = std::chrono::seconds(120)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            relay.Poll();
            bool all = true;
            for (ClientProcess* p : processes) all = p->Poll() && all;
            if (all) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // What the server saw, for a failure's message.
    std::string Seen() const {
        std::string out;
        for (const auto& r : server.Requests()) out += r.method + " " + r.path + "\n";
        return out;
    }
    static void NoSanitizerReport(const ClientProcess& p) {
        const std::string err = p.err();
        EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
        EXPECT_EQ(err.find("LeakSanitizer"), std::string::npos) << err;
    }

    FakeGameServer server;
    TestRelay relay;
    OnlineRules rules;
    std::vector<Answer> logins;
    TempFolder folder;
};

TEST_F(OnlineClientTest, TwoClientsArePairedPlayAWholeBattleAndPrintTheSameFinalHash) {
    TwoPlayersJoin();
    ClientProcess alice = Client("alice");
    ClientProcess bob = Client("bob");
    ASSERT_TRUE(RunUntilEnded({&alice, &bob})) << alice.err() << bob.err();
    ASSERT_EQ(alice.code(), 0) << alice.err() << Seen();
    ASSERT_EQ(bob.code(), 0) << bob.err();
    const json a = json::parse(alice.out());
    const json b = json::parse(bob.out());
    EXPECT_EQ(a["finalHash"], b["finalHash"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["winner"], b["winner"]);
    EXPECT_EQ(a["destructionPoints"], b["destructionPoints"]);
    // Both logged in, were paired in one match and asked for their reward once.
    EXPECT_EQ(server.RequestsTo("authenticate").size(), 2u);
    const TestRelay::Match* match = relay.match("G");
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->hashMismatches.empty());
    EXPECT_EQ(server.RequestsTo("player/S1/getmatchreward/B/G").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S2/getmatchreward/B/G").size(), 1u);
    // Each run ended through the application's quit: its session released once.
    EXPECT_EQ(server.RequestsTo("clearsessiontoken/S1").size(), 1u);
    EXPECT_EQ(server.RequestsTo("clearsessiontoken/S2").size(), 1u);
    NoSanitizerReport(alice);
    NoSanitizerReport(bob);
}

TEST_F(OnlineClientTest, A503RestartsTheClientInsideTheProcessBackToTheMenu) {
    Player("S1", "p1", 10);
    Player("S2", "p2", 0);
    LoginsInOrder();
    // A later login (after the restart) is the second player's again.
    server.Standing("authenticate", logins.back());
    // The second player's first join fails with a 503: that client restarts inside the process,
    // logs in again, comes back to the menu and joins again; then both play their battle. The
    // second client starts once the first has logged in, so that the logins keep their order.
    Join("S1");
    Join("S2", {Answer::Status(503, "busy")});
    // A 503 that arrives while the battle scene is still loading, before its coordinator is up,
    // counts as in a battle: it reaches the coordinator as an empty token, whose empty ruleset
    // version the coordinator then asks for. The server is busy there too, and that 503 (outside
    // a battle) restarts the client the same way, so the test does not hang on the scene's timing.
    server.Standing("battlerules/", Answer::Status(503, "busy"));
    ClientProcess alice = Client("alice");
    ASSERT_TRUE(RunUntilRequests("authenticate", 1)) << alice.err();
    ClientProcess bob = Client("bob");
    ASSERT_TRUE(RunUntilEnded({&alice, &bob})) << alice.err() << bob.err();
    EXPECT_EQ(alice.code(), 0) << alice.err() << Seen();
    EXPECT_EQ(bob.code(), 0) << bob.err() << Seen();
    EXPECT_EQ(server.RequestsTo("authenticate").size(), 3u);
    EXPECT_EQ(server.RequestsTo("player/S2/joinbattle/0").size(), 2u);
    EXPECT_EQ(server.RequestsTo("player/S2/getmatchreward/B/G").size(), 1u);
    EXPECT_EQ(json::parse(alice.out())["finalHash"], json::parse(bob.out())["finalHash"]);
    // One battle, seen from its two sides.
    EXPECT_NE(json::parse(alice.out())["localPlayer"], json::parse(bob.out())["localPlayer"]);
    NoSanitizerReport(alice);
    NoSanitizerReport(bob);
}

// A slow network: everything the relay sends arrives a second late. The clients run their frames
// far faster than real time, but the relay's silence limit and the heartbeats count real seconds,
// so neither client takes the late turns for a dead relay and redials.
class SlowRelayTest : public OnlineClientTest {
protected:
    SlowRelayTest() : OnlineClientTest(SlowOptions()) {}
    static TestRelay::Options SlowOptions() {
        TestRelay::Options options = Options();
        options.latency = std::chrono::seconds(1);
        // Turns a second in flight: enough of them ahead that the battle goes on meanwhile.
        options.turnsAhead = 40;
        return options;
    }
};

TEST_F(SlowRelayTest, TurnsASecondLateStillGiveAWholeBattleWithoutAReconnect) {
    TwoPlayersJoin();
    ClientProcess alice = Client("alice");
    ClientProcess bob = Client("bob");
    ASSERT_TRUE(RunUntilEnded({&alice, &bob}, std::chrono::seconds(240))) << alice.err() << bob.err();
    ASSERT_EQ(alice.code(), 0) << alice.err() << Seen();
    ASSERT_EQ(bob.code(), 0) << bob.err();
    EXPECT_EQ(json::parse(alice.out())["finalHash"], json::parse(bob.out())["finalHash"]);
    // One connection each, never closed by a client before the battle's end.
    EXPECT_EQ(relay.ClientCount(), 2u);
    EXPECT_EQ(server.RequestsTo("player/S1/getmatchreward/B/G").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S2/getmatchreward/B/G").size(), 1u);
    NoSanitizerReport(alice);
    NoSanitizerReport(bob);
}

TEST_F(OnlineClientTest, AClientWaitingFiveSecondsForItsOpponentNeitherRedialsNorWidensItsRange) {
    TwoPlayersJoin();
    ClientProcess alice = Client("alice");
    // Alice waits at the relay, alone, for five seconds of real time.
    const auto identified = [&] { return relay.ClientCount() > 0 && relay.client(0).identified; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!identified() && std::chrono::steady_clock::now() < deadline) {
        relay.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(identified()) << alice.err();
    const auto waited = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < waited) {
        relay.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_EQ(relay.ClientCount(), 1u) << "alice redialled while she waited";
    ClientProcess bob = Client("bob");
    ASSERT_TRUE(RunUntilEnded({&alice, &bob})) << alice.err() << bob.err();
    EXPECT_EQ(alice.code(), 0) << alice.err() << Seen();
    EXPECT_EQ(bob.code(), 0) << bob.err();
    EXPECT_EQ(relay.ClientCount(), 2u);
    // Her range widens every 15 s of real time: not once in those five seconds.
    for (const auto& request : server.Requests())
        EXPECT_EQ(request.path.find("increasematchmaking"), std::string::npos) << request.path;
    NoSanitizerReport(alice);
    NoSanitizerReport(bob);
}

// The relay at the real game's pace: a turn every 400 ms of real time, the gates a second after
// both are ready. A run lasts as long as its battle does (minutes), however many loop frames it
// takes meanwhile.
class RealPaceRelayTest : public OnlineClientTest {
protected:
    RealPaceRelayTest() : OnlineClientTest(PacedOptions()) {}
    static TestRelay::Options PacedOptions() {
        TestRelay::Options options = Options();
        options.turnsAhead = -1;   // on cue, below
        options.autoStart = false;
        return options;
    }
};

TEST_F(RealPaceRelayTest, ABattleAtTheRealPaceEndsWithItsSummary) {
    TwoPlayersJoin();
    ClientProcess alice = Client("alice");
    ClientProcess bob = Client("bob");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(12);
    std::optional<std::chrono::steady_clock::time_point> readyAt, nextTurn;
    while (!(alice.Poll() && bob.Poll())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << alice.err() << bob.err();
        relay.Poll();
        const TestRelay::Match* match = relay.match("G");
        const auto now = std::chrono::steady_clock::now();
        if (match && match->ready[0] && match->ready[1] && !readyAt) readyAt = now;
        if (readyAt && !nextTurn && now >= *readyAt + std::chrono::seconds(1)) {
            relay.StartBattle("G");
            nextTurn = now;
        }
        if (nextTurn && match && !match->ended && now >= *nextTurn) {
            relay.SendTurn("G");
            *nextTurn += std::chrono::milliseconds(400);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_EQ(alice.code(), 0) << alice.err() << Seen();
    ASSERT_EQ(bob.code(), 0) << bob.err();
    const json a = json::parse(alice.out());
    const json b = json::parse(bob.out());
    EXPECT_EQ(a["reason"], "GameComplete");
    EXPECT_EQ(a["finalHash"], b["finalHash"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    const TestRelay::Match* match = relay.match("G");
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->hashMismatches.empty());
    EXPECT_GT(match->turns.size(), 300u);   // minutes of battle
    NoSanitizerReport(alice);
    NoSanitizerReport(bob);
}

TEST_F(OnlineClientTest, AMatchRewardThatCannotBeReadEndsInTheServerAlertAfterTheBattleItSummarizes) {
    TwoPlayersJoin();
    // Not JSON for one, JSON nested past the reader for the other.
    server.Standing("player/S1/getmatchreward/B/G", Answer::BadJson());
    server.Standing("player/S2/getmatchreward/B/G", Answer::Text(std::string(200000, '[') + std::string(200000, ']')));
    ClientProcess alice = Client("alice");
    ClientProcess bob = Client("bob");
    ASSERT_TRUE(RunUntilEnded({&alice, &bob})) << alice.err() << bob.err();
    const TestRelay::Match* match = relay.match("G");
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->ended);
    EXPECT_TRUE(match->hashMismatches.empty());
    for (ClientProcess* client : {&alice, &bob}) {
        // The alert a refused reward brings, with what could not be read named before it.
        EXPECT_EQ(client->code(), kClientExitAlert) << client->err();
        EXPECT_NE(client->err().find("reply could not be read : "), std::string::npos) << client->err();
        // The server answered: the alert says its reply could not be read, not that it was out of reach.
        const std::string alert = "Server Status: The server's reply could not be read.  Please try again later.";
        EXPECT_NE(client->err().find("drovn-client: " + alert), std::string::npos) << client->err();
        EXPECT_EQ(client->err().find("Cannot reach server"), std::string::npos) << client->err();
        NoSanitizerReport(*client);
    }
    // The battle ended with matching hashes before the reward failed: both summaries say so, and
    // name the failure.
    const json a = json::parse(alice.out());
    const json b = json::parse(bob.out());
    for (const json* summary : {&a, &b}) {
        EXPECT_EQ((*summary)["reason"], "GameComplete") << *summary;
        EXPECT_EQ((*summary)["failure"], "Server Status: The server's reply could not be read.  Please try again later.");
    }
    EXPECT_EQ(a["finalHash"], b["finalHash"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    // Asked once each: an unreadable answer is not asked again.
    EXPECT_EQ(server.RequestsTo("player/S1/getmatchreward/B/G").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S2/getmatchreward/B/G").size(), 1u);
}

// The relay plays the other side: one client alone is paired at once.
class ScriptedOpponentTest : public OnlineClientTest {
protected:
    ScriptedOpponentTest() : OnlineClientTest(ScriptedOptions()) {}
    static TestRelay::Options ScriptedOptions() {
        TestRelay::Options options = Options();
        options.scriptedOpponent = true;
        return options;
    }
};

// Polls the relay until the process ends, noting when the server saw each request to `path`;
// false after three minutes.
bool RunNotingRequests(TestRelay& relay, const FakeGameServer& server, ClientProcess& process, const std::string& path,
                       std::vector<std::chrono::steady_clock::time_point>& asked) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!process.Poll()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        relay.Poll();
        if (server.RequestsTo(path).size() > asked.size()) asked.push_back(std::chrono::steady_clock::now());
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// Eleven entries of one battle, each after a longer wait: the k-th failure waited at least k
// quarter-seconds before the next entry (each entry sends `path` once); then the run ends.
void ExpectElevenEntriesAtGrowingIntervals(const ClientProcess& process, const FakeGameServer& server, const std::string& path,
                                           const std::vector<std::chrono::steady_clock::time_point>& asked) {
    EXPECT_EQ(process.code(), kClientExitAlert) << process.err();
    EXPECT_NE(process.err().find("drovn-client: no battle could be entered: 11 attempts in a row failed"), std::string::npos)
        << process.err();
    ASSERT_EQ(server.RequestsTo(path).size(), 11u);
    ASSERT_EQ(asked.size(), 11u);
    for (size_t k = 1; k < asked.size(); ++k)
        EXPECT_GE(asked[k] - asked[k - 1], std::chrono::milliseconds(250 * static_cast<int>(k)) - std::chrono::milliseconds(5))
            << "entry " << k;
}

TEST_F(ScriptedOpponentTest, ABattleProfileThatCannotBeReadIsAskedAgainAtGrowingIntervalsThenTheRunEnds) {
    Player("S1", "p1", 10);
    LoginsInOrder();
    Join("S1");
    const std::string nested(200000, '{');
    server.Standing("getbattleprofile/p1", Answer::Text(nested));
    server.Standing("getbattleprofile/scripted-opponent", Answer::Text(nested));
    ClientProcess alice = Client("alice");
    std::vector<std::chrono::steady_clock::time_point> asked;
    ASSERT_TRUE(RunNotingRequests(relay, server, alice, "getbattleprofile/p1", asked)) << alice.err();
    ExpectElevenEntriesAtGrowingIntervals(alice, server, "getbattleprofile/p1", asked);
    // One battle token, one secret: the same relay identification at every entry.
    std::set<std::string> secrets;
    for (size_t c = 0; c < relay.ClientCount(); ++c) secrets.insert(relay.client(static_cast<int>(c)).secret);
    EXPECT_EQ(secrets.size(), 1u);
    NoSanitizerReport(alice);
}

TEST_F(OnlineClientTest, ARelayThatRefusesIsJoinedAgainAtGrowingIntervalsThenTheRunEnds) {
    Player("S1", "p1", 10);
    LoginsInOrder();
    // The token names a port nothing listens on.
    int port = 0;
    {
        TestRelay gone;
        port = gone.port();
    }
    const std::string token = "K:127.0.0.1:" + std::to_string(port) + ":B:G:" + rules.battleVersion;
    server.Standing("player/S1/joinbattle/0",
                    Answer::Json({{"battleToken", token}, {"increaseRangeRequestInterval", 15}, {"isCancelable", true}}));
    server.Standing("maintenance/trace/S1/Relay Server Unresponsive", Answer::Json(json::object()));
    ClientProcess alice = Client("alice");
    std::vector<std::chrono::steady_clock::time_point> asked;
    ASSERT_TRUE(RunNotingRequests(relay, server, alice, "player/S1/joinbattle/0", asked)) << alice.err() << Seen();
    ExpectElevenEntriesAtGrowingIntervals(alice, server, "player/S1/joinbattle/0", asked);
    NoSanitizerReport(alice);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
