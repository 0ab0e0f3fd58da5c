// The session requests against the fake game server: the ping's fields and error mode, the
// follow-ups its flags ask for in their order (none in a battle), the session check's answer,
// the action queue and the record replies, which install only success bodies.

#include <gtest/gtest.h>

#include <algorithm>

#include "rules/json/record.h"
#include "server/session_requests.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Plays the session for the requests under test. Tests set the token, hash and level as plain
// fields; the replies land in the lists, and each one also adds a journal entry, so its place
// among the queue's own entries can be checked.
class RecordingSessionHost final : public ISessionHost {
public:
    explicit RecordingSessionHost(Journal& journal) : journal_(journal) {}
    std::string SessionToken() const override { return token; }
    std::string ChallengesHash() const override { return challengesHash; }
    void GotServerPing(const SDD::ServerPingPayload& ping) override {
        pings.push_back(ping);
        journal_.push_back("ping reply");
    }
    void RefreshRemotePlayer(std::unique_ptr<SDD::Player> player) override {
        // A null player and one without a name are both kept as "null", so a reply that installs
        // either still adds an entry and cannot pass as nothing installed.
        players.push_back(player && player->DisplayName ? *player->DisplayName : std::string("null"));
        journal_.push_back("refresh");
    }
    int32_t PlayerLevel() const override { return level; }
    void ActionQueueProcessed(SDD::ProcessActionQueuePayload payload, int32_t previousLevel, bool refresh,
                              int32_t runeId) override {
        // Only the number of actions is kept. A payload without a list counts as -1, which keeps
        // it apart from an empty list, counted as 0.
        actionQueue.push_back({previousLevel, refresh, runeId,
                               payload.ProcessedActions ? static_cast<int>(payload.ProcessedActions->size()) : -1});
        journal_.push_back("action queue");
    }

    struct ActionQueueCall {
        int32_t previousLevel;
        bool refresh;
        int32_t runeId;
        int actions;
        // Lets a test compare whole lists of calls at once, so an extra or missing call fails as
        // well as a wrong value.
        bool operator==(const ActionQueueCall&) const = default;
    };
    // The scripted paths contain this token, so a test that changes it has to script its answers
    // under the new one.
    std::string token = "tok-1";
    std::string challengesHash;
    int32_t level = 3;
    std::vector<SDD::ServerPingPayload> pings;
    std::vector<std::string> players;
    std::vector<ActionQueueCall> actionQueue;

private:
    Journal& journal_;
};

// Hooks the recording session into the engine for the length of one test. The pointer is plain, so
// the destructor takes it out again before the session member is destroyed.
class SessionRequestsTest : public ServerCallTest {
protected:
    SessionRequestsTest() { Session(engine()).host = &session; }
    ~SessionRequestsTest() override { Session(engine()).host = nullptr; }

    // The pointer made here is gone when the function returns, yet the reply still arrives: a
    // request keeps itself alive while it is out.
    void Ping() { std::make_shared<ServerPingWebRequest>(engine())->Send(); }

    // Holds a reference to the base fixture's journal, which is built before this member and
    // destroyed after it.
    RecordingSessionHost session{journal};
};

// The smallest useful player record. The name marks which answer it came from, and the session
// records exactly that name when the record is installed. The nested braces form a key and value
// pair, which nlohmann reads as an object.
const json NamedPlayer(std::string_view name) { return {{"DisplayName", name}}; }

TEST_F(SessionRequestsTest, ThePingPostsItsRegionAndTheChallengeRulesHashOrNoCache) {
    struct Case {
        std::string hash;
        std::string sent;
    };
    // An empty hash goes out as "nocache"; any other is sent unchanged, as "ch-9" shows.
    for (const Case& c : {Case{"", "nocache"}, Case{"ch-9", "ch-9"}}) {
        SCOPED_TRACE(c.sent);
        server.Standing("player/tok-1/ping", Answer::Json({{"ServerDateTime", "2026-03-04T05:06:07Z"}}));
        session.challengesHash = c.hash;
        // Both rounds use the same path and the server keeps its records, so the wait is for one
        // more than before: the first round waits for one ping reply, the second for two.
        const size_t before = server.RequestsTo("player/tok-1/ping").size();
        Ping();
        ASSERT_TRUE(RunUntil([&] { return session.pings.size() == before + 1; }));
        const RecordedRequest sent = server.RequestsTo("player/tok-1/ping").back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.Field("buildRegion"), "global");
        EXPECT_EQ(sent.Field("challengesHash"), c.sent);
        // Comparing ticks checks the clock parts themselves: 05:06:07 must come through with no
        // shift to another time zone.
        EXPECT_EQ(session.pings.back().ServerDateTime.Ticks(), DateTime::FromParts(2026, 3, 4, 5, 6, 7).Ticks());
        EXPECT_EQ(host.alertsShown, 0);
    }
}

// Every flag raised: six queued requests, one after another, in the fixed order.
void ScriptFollowUps(FakeGameServer& server) {
    // The order of the flags here does not set the order of the requests. CheckStoreContent stands
    // first, yet the store request is the third follow-up, after both chest requests.
    server.Standing("player/tok-1/ping", Answer::Json({{"ServerDateTime", "2026-03-04T05:06:07Z"},
                                                       {"CheckStoreContent", true},
                                                       {"CheckFreeChests", true},
                                                       {"CheckChampionChests", true},
                                                       {"CheckActionQueue", true},
                                                       {"CheckChallenges", true},
                                                       {"CheckChallengeRules", true}}));
    server.Standing("player/tok-1/processfreechests", Answer::Json(NamedPlayer("free")));
    server.Standing("player/tok-1/processchampionchests", Answer::Json(NamedPlayer("champion")));
    // The player in this reply is installed because NewStoreContent is true; with false it would
    // be left out.
    server.Standing("fetchstorecontents/tok-1", Answer::Json({{"NewStoreContent", true}, {"Player", NamedPlayer("store")}}));
    server.Standing("player/tok-1/processactionqueue",
                    Answer::Json({{"Player", NamedPlayer("queue")}, {"ProcessedActions", json::array()}}));
    // The path ends in "nocache" because the session's challenge hash is empty by default.
    server.Standing("currentchallengerules/nocache", Answer::Json({{"challengeRulesHash", "ch1"}, {"Challenges", json::array()}}));
    server.Standing("player/tok-1/checkchallenges", Answer::Json(NamedPlayer("challenges")));
}

TEST_F(SessionRequestsTest, APingWithAllSixFlagsSendsSixRequestsInTheirOrder) {
    ScriptFollowUps(server);
    Ping();
    // Six follow-ups bring only four players: the action queue's reply goes to its own handler and
    // the challenge rules install none. The last request is checked by its path as well.
    ASSERT_TRUE(RunUntil([&] { return session.players.size() == 4 && !server.RequestsTo("player/tok-1/checkchallenges").empty(); }));
    // Leaves time for an unwanted seventh request to appear before the paths are compared.
    RunFor(std::chrono::milliseconds(30));
    std::vector<std::string> paths;
    for (const RecordedRequest& r : server.Requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/player/tok-1/ping", "/api/player/tok-1/processfreechests",
                                               "/api/player/tok-1/processchampionchests", "/api/fetchstorecontents/tok-1",
                                               "/api/player/tok-1/processactionqueue", "/api/currentchallengerules/nocache",
                                               "/api/player/tok-1/checkchallenges"}));
    // The action queue's reply goes to its own handler, with the level from when it was sent.
    EXPECT_EQ(session.players, (std::vector<std::string>{"free", "champion", "store", "challenges"}));
    // Level 3 is the session's default, and a follow-up to a ping passes no refresh and rune 0.
    // The last 0 is the size of the empty action list.
    EXPECT_EQ(session.actionQueue, (std::vector<RecordingSessionHost::ActionQueueCall>{{3, false, 0, 0}}));
    // The ping itself is not queued: the first queued request starts after its reply.
    const auto at = [&](std::string_view entry) { return std::find(journal.begin(), journal.end(), entry) - journal.begin(); };
    EXPECT_LT(at("ping reply"), at("start queued"));
}

TEST_F(SessionRequestsTest, InABattleThePingOnlyKeepsTheTimeAndItsFailureIsDropped) {
    ScriptFollowUps(server);
    // The script still raises all six flags, so the battle alone is what holds the follow-ups
    // back.
    host.inBattle = true;
    Ping();
    ASSERT_TRUE(RunUntil([&] { return session.pings.size() == 1; }));
    // An absence has no event to wait for, so the loop runs on for a while before the count is
    // read.
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.RequestCount(), 1u);

    server.Standing("player/tok-1/ping", Answer::Status(500));
    Ping();
    RunFor(std::chrono::milliseconds(100));
    // The total covers both pings: one answered, one failed. A resend of the failed one would make
    // it three.
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(session.pings.size(), 1u) << "an error body is no ping reply";
    EXPECT_EQ(host.alertsShown, 0);
}

TEST_F(SessionRequestsTest, OneLostPingOutsideABattleBringsTheServerErrorAlert) {
    server.Standing("player/tok-1/ping", Answer::Unanswered());
    Ping();
    // No battle is on here, so a single unanswered ping is enough for the alert; the same loss is
    // not tried again.
    ASSERT_TRUE(RunUntil([&] { return host.alertsShown == 1; }));
    EXPECT_EQ(server.RequestsTo("player/tok-1/ping").size(), 1u) << "no retry";
    EXPECT_TRUE(session.pings.empty());
}

TEST_F(SessionRequestsTest, TheSessionCheckAnswersOnceAndNoAnswerIsNotValid) {
    struct Case {
        const char* name;
        Answer answer;
        bool inBattle;
        bool valid;
        int alerts;
    };
    // A failure always answers "not valid", but the alert depends on the battle: the unanswered
    // check brings one outside it and none inside.
    const Case cases[] = {
        {"success", Answer::Json(json::object()), false, true, 0},
        {"error status", Answer::Status(403), false, false, 1},
        {"no answer", Answer::Unanswered(), false, false, 1},
        {"no answer in a battle", Answer::Unanswered(), true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing("player/tok-1/refreshsession", c.answer);
        host.inBattle = c.inBattle;
        // The host is shared by all four cases, so the count starts again at zero for each.
        host.alertsShown = 0;
        // A list and not a flag, so that a second answer would show. The short run after the first
        // answer gives it time to come.
        std::vector<bool> answers;
        std::make_shared<SessionCheckWebRequest>(engine())->Send([&](bool valid) { answers.push_back(valid); });
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
        RunFor(std::chrono::milliseconds(20));
        EXPECT_EQ(answers, std::vector<bool>{c.valid});
        EXPECT_EQ(host.alertsShown, c.alerts);
        // The unanswered cases must be counted down too, or the count would stay raised after the
        // call has given up.
        EXPECT_EQ(host.outstanding, 0);
    }
}

TEST_F(SessionRequestsTest, ActionQueueErrorBodiesInstallNothing) {
    // A 500 page that happens to read as a payload: the call gives up quietly, nothing installed.
    server.Standing("player/tok-1/processactionqueue",
                    Answer::Json({{"Player", NamedPlayer("error page")}, {"ProcessedActions", json::array()}}, 500));
    std::make_shared<ProcessActionQueueWebRequest>(engine())->Send(true, 7);
    // Nothing outstanding does not by itself show that the request ever left, so the server's own
    // record is asked as well.
    ASSERT_TRUE(RunUntil([&] { return host.outstanding == 0 && !server.RequestsTo("player/tok-1/processactionqueue").empty(); }));
    RunFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(session.actionQueue.empty());
    EXPECT_EQ(host.alertsShown, 0);

    // Replaces the error answer on the same path. The list now holds one action with two fields,
    // which gives the count of 1 expected below.
    server.Standing("player/tok-1/processactionqueue",
                    Answer::Json({{"Player", NamedPlayer("queue")},
                                  {"ProcessedActions", {{{"donationXPReward", 4}, {"donationRequestID", "d1"}}}}}));
    session.level = 5;
    std::make_shared<ProcessActionQueueWebRequest>(engine())->Send(true, 7);
    session.level = 6;   // the level at send time counts
    ASSERT_TRUE(RunUntil([&] { return !session.actionQueue.empty(); }));
    // The true and the 7 given to Send come out again with the reply, next to level 5 from the
    // moment of sending and the one action.
    EXPECT_EQ(session.actionQueue, (std::vector<RecordingSessionHost::ActionQueueCall>{{5, true, 7, 1}}));
}

TEST_F(SessionRequestsTest, RecordRepliesInstallOnlyWhatTheyMean) {
    struct Case {
        const char* name;
        std::string path;
        Answer answer;
        std::function<void(Platform::Engine&)> send;
        std::vector<std::string> installed;
    };
    // The table needs one function type for requests of different classes. The tag carries the
    // class, and the function returned creates that request and sends it on the engine it is
    // given.
    const auto send = [](auto tag) {
        return [](Platform::Engine& e) { std::make_shared<typename decltype(tag)::type>(e)->Send(); };
    };
    // Pairs of cases differ in one thing. For the challenges it is the body, empty or a record;
    // for the store it is NewStoreContent, which decides whether the same player is installed.
    const Case cases[] = {
        {"challenges, empty body", "player/tok-1/checkchallenges", Answer::Text(""),
         send(std::type_identity<CheckChallengesWebRequest>{}), {}},
        {"challenges, a record", "player/tok-1/checkchallenges", Answer::Json(NamedPlayer("c")),
         send(std::type_identity<CheckChallengesWebRequest>{}), {"c"}},
        {"offers, empty body", "player/tok-1/checknewoffers", Answer::Text(""),
         send(std::type_identity<CheckNewOffersRequest>{}), {}},
        {"free chests", "player/tok-1/processfreechests", Answer::Json(NamedPlayer("f")),
         send(std::type_identity<ProcessFreeChestsWebRequest>{}), {"f"}},
        {"store unchanged", "fetchstorecontents/tok-1", Answer::Json({{"NewStoreContent", false}, {"Player", NamedPlayer("s")}}),
         send(std::type_identity<FetchStoreContentsWebRequest>{}), {}},
        {"store changed", "fetchstorecontents/tok-1", Answer::Json({{"NewStoreContent", true}, {"Player", NamedPlayer("s")}}),
         send(std::type_identity<FetchStoreContentsWebRequest>{}), {"s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.players.clear();
        server.Standing(c.path, c.answer);
        // Some cases share a path, and the server's records add up across them. The second
        // challenges case starts with one request on record and waits for two.
        const size_t before = server.RequestsTo(c.path).size();
        c.send(engine());
        ASSERT_TRUE(RunUntil([&] { return host.outstanding == 0 && server.RequestsTo(c.path).size() == before + 1; }));
        // Several cases expect nothing to be installed, so a late install gets some time to show
        // before the lists are compared.
        RunFor(std::chrono::milliseconds(20));
        EXPECT_EQ(session.players, c.installed);
    }
}

TEST_F(SessionRequestsTest, AChallengeCheckInABattleIgnoresAnErrorPage) {
    // In a battle the policy lets an error answer through to the reply; it is no record.
    host.inBattle = true;
    // The body would read as a proper player record, so the 404 status is the sole reason to leave
    // it out.
    server.Standing("player/tok-1/checkchallenges", Answer::Json(NamedPlayer("error page"), 404));
    std::make_shared<CheckChallengesWebRequest>(engine())->Send();
    ASSERT_TRUE(RunUntil([&] { return host.outstanding == 0 && !server.RequestsTo("player/tok-1/checkchallenges").empty(); }));
    RunFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(session.players.empty());
}

TEST_F(SessionRequestsTest, ANewOfferCheckSetsOfferInRouteAndItsReplyLeavesItSet) {
    server.Standing("player/tok-1/checknewoffers", Answer::Json(NamedPlayer("offer")));
    EXPECT_FALSE(CheckNewOffersRequest::OfferInRoute(engine()));
    std::make_shared<CheckNewOffersRequest>(engine())->Send();
    // The loop has not run since the send, so the flag is raised by Send itself and not by the
    // reply.
    EXPECT_TRUE(CheckNewOffersRequest::OfferInRoute(engine()));
    ASSERT_TRUE(RunUntil([&] { return !session.players.empty(); }));
    // The reply has been installed by now and the flag is still up. It therefore says that a check
    // was sent, not that one is still waiting for its answer.
    EXPECT_TRUE(CheckNewOffersRequest::OfferInRoute(engine()));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
