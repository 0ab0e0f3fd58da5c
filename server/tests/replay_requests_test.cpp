// The replay requests against the fake game server: their paths, methods and form fields, and
// what they hand on or show for good, empty and unreadable replies.

#include <gtest/gtest.h>

#include "rules/json/record.h"
#include "server/replay_requests.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

// Keeps each text in the order shown, so a test can count the notices as well as compare their
// wording.
class RecordingNotice final : public IReplayNotice {
public:
    void ShowFloatingText(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class ReplayRequestsTest : public ServerCallTest {
protected:
    // The engine gets a plain pointer to a member of this fixture. The destructor clears it in its
    // body, which runs before the member and the base fixture are destroyed, so the engine is
    // never left holding a dead notice.
    ReplayRequestsTest() {
        ReplayNotice(engine()) = &notice;
        host.localized["ReplayUnavailable"] = "This replay is no longer available";
    }
    ~ReplayRequestsTest() override { ReplayNotice(engine()) = nullptr; }

    // A log that FetchBattleLog accepts. The two players matter: with one removed, the same log is
    // refused in a later test.
    static SDD::BattleLog TwoPlayerLog() {
        SDD::BattleLog log;
        log.header.emplace();
        log.header->matchGUID = "g-1";
        log.header->players = std::vector<SDD::PlayerProfile>(2);
        log.rulesetId = "v1";
        log.gameSeed = 77;
        // Out of order: kept, the replay stops at it.
        log.lockstepFrameActions = std::vector<SDD::LockstepFrameActions>{{3, std::vector<SDD::GameAction>{}},
                                                                          {1, std::vector<SDD::GameAction>{}}};
        return log;
    }

    RecordingNotice notice;
};

TEST_F(ReplayRequestsTest, TheLogFetchAsksForTheGuidAndTheClientVersionWithoutFields) {
    const SDD::BattleLog served = TwoPlayerLog();
    // Send gets the GUID alone, so the version at the end of this path has to be added by the
    // request itself. Without it the server would have no answer for the call.
    server.Standing("getbattlelogwithversion/a b:c/1.15.76", Answer::Text(Json::WriteJson(served)));
    std::optional<SDD::BattleLog> got;
    std::make_shared<FetchBattleLog>(engine())->Send("a b:c", [&](SDD::BattleLog log) { got = std::move(log); });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    // The whole record is compared, including the lockstep frames, which must arrive as served:
    // frame 3 and then frame 1, not sorted.
    EXPECT_EQ(*got, served);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The server shows the path decoded; the GUID went as one encoded segment.
    EXPECT_EQ(requests[0].path, "/api/getbattlelogwithversion/a b:c/1.15.76");
    EXPECT_TRUE(requests[0].fields.empty());
    EXPECT_TRUE(notice.texts.empty());
}

TEST_F(ReplayRequestsTest, AnEmptyOrUnreadableLogOrHeaderShowsReplayUnavailableAndHandsNothingOn) {
    SDD::BattleLog onePlayer = TwoPlayerLog();
    onePlayer.header->players->pop_back();
    // Four ways to be unusable: nothing at all, text that is no JSON, JSON that is null, and a
    // well-formed log with one player too few.
    const std::vector<std::string> bodies = {"", "<html>error</html>", "null", Json::WriteJson(onePlayer)};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        notice.texts.clear();
        server.Standing("getbattlelogwithversion/g-1/1.15.76", Answer::Text(body));
        // The one-player log tests a rule of the log fetch, so the header fetch gets an array in
        // its place, where a record is expected.
        server.Standing("getbattleheader/g-1", Answer::Text(body == Json::WriteJson(onePlayer) ? "[1]" : body));
        bool handedOn = false;
        std::make_shared<FetchBattleLog>(engine())->Send("g-1", [&](SDD::BattleLog) { handedOn = true; });
        // The log fetch has to finish before the header fetch is sent. Waiting for one notice and
        // then for two ties each notice to its own request.
        ASSERT_TRUE(RunUntil([&] { return notice.texts.size() == 1; }));
        std::make_shared<GetBattleHeaderWebRequest>(engine())->Send("g-1", [&](SDD::BattleHeader) { handedOn = true; });
        ASSERT_TRUE(RunUntil([&] { return notice.texts.size() == 2; }));
        EXPECT_FALSE(handedOn);
        EXPECT_EQ(notice.texts, (std::vector<std::string>(2, "This replay is no longer available")));
    }
    // An error status is a response too: its body is read like any other.
    notice.texts.clear();
    // An empty object is enough to make a header, so the callback runs here although the status is
    // 500.
    server.Standing("getbattleheader/g-2", Answer::Status(500, "{}"));
    std::optional<SDD::BattleHeader> header;
    std::make_shared<GetBattleHeaderWebRequest>(engine())->Send("g-2", [&](SDD::BattleHeader h) { header = h; });
    ASSERT_TRUE(RunUntil([&] { return header.has_value(); }));
}

TEST_F(ReplayRequestsTest, TheHeaderListsGetAndPostWithTheSecretFromTheSettings) {
    SDD::BattleHeader first;
    first.matchGUID = "m-1";
    server.Standing("getplayerbattleheaders/p-9", Answer::Text(Json::WriteJson(std::vector<SDD::BattleHeader>{first})));
    server.Standing("getplayerbattleheaderscount/p-9/10/1.15.76", Answer::Text(""));
    server.Standing("getplayerbattleheaders/p-bad", Answer::BadJson());

    // Two levels of optional tell three outcomes apart. The outer one is set when the callback
    // ran, the inner one when it brought a list. After the replies, listed holds a list, counted
    // holds an empty inner optional, and bad is still unset.
    std::optional<std::optional<std::vector<SDD::BattleHeader>>> listed, counted, bad;
    std::make_shared<FetchReplayHeaders>(engine())->Send("p-9", [&](auto headers) { listed = std::move(headers); });
    // Giving a count and a version selects the other form of the call: a POST whose path ends in
    // those two values, here 10 and 1.15.76. Without them the same class sends a GET.
    std::make_shared<FetchReplayHeaders>(engine())->Send("p-9", [&](auto headers) { counted = std::move(headers); }, 10,
                                                         "1.15.76");
    std::make_shared<FetchReplayHeaders>(engine())->Send("p-bad", [&](auto headers) { bad = std::move(headers); });
    // The unreadable reply never reaches its callback, so the wait can watch only for its request
    // arriving at the server. The 50 ms after that give a wrongly made callback time to show.
    ASSERT_TRUE(RunUntil([&] { return listed && counted && server.RequestsTo("getplayerbattleheaders/p-bad").size() == 1; }));
    RunFor(std::chrono::milliseconds(50));

    ASSERT_TRUE(*listed);
    // The first star opens the outer optional and the arrow the inner one; the assertion before it
    // has made sure that a list is there.
    ASSERT_EQ((*listed)->size(), 1u);
    EXPECT_EQ((**listed)[0].matchGUID, "m-1");
    // An empty reply hands on no list; an unreadable one nothing at all.
    EXPECT_FALSE(*counted);
    EXPECT_FALSE(bad);

    const auto get = server.RequestsTo("getplayerbattleheaders/p-9");
    ASSERT_EQ(get.size(), 1u);
    EXPECT_EQ(get[0].method, "GET");
    EXPECT_TRUE(get[0].fields.empty());
    const auto post = server.RequestsTo("getplayerbattleheaderscount/p-9/10/1.15.76");
    ASSERT_EQ(post.size(), 1u);
    EXPECT_EQ(post[0].method, "POST");
    EXPECT_EQ(post[0].fields, (std::vector<std::pair<std::string, std::string>>{{"secretKey", "old filler never send"}}));
    // The secret never shows in the log.
    for (const auto& line : eng.logs().Lines()) EXPECT_EQ(line.text.find("old filler never send"), std::string::npos);

    // The secret is a setting.
    ServerSettings settings = server.Settings();
    settings.replaySecret = "another secret";
    // Reconfiguring takes effect on the same running engine. The request sent next is the second
    // to this path, hence index 1 below, and it must carry the new value.
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(engine(), settings));
    std::make_shared<FetchReplayHeaders>(engine())->Send("p-9", [](auto) {}, 10, "1.15.76");
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("getplayerbattleheaderscount/p-9/10/1.15.76").size() == 2; }));
    EXPECT_EQ(server.RequestsTo("getplayerbattleheaderscount/p-9/10/1.15.76")[1].Field("secretKey"), "another secret");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
