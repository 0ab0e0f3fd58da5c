// The battle entry and result requests against the fake game server: their paths (with and
// without the session token), methods and failure modes, the join's empty token on an error,
// replies bound to the coordinator that asked, the reward reply's steps in order, and the
// statistics record's JSON.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/json/record.h"
#include "server/battle_requests.h"
#include "server/session_requests.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Plays the battle requests against a scripted server, with a session, a battle host and a
// coordinator that each write text lines into one shared journal, so the order of calls across all
// three can be compared. The fixture hooks the session and the battle host into the engine for the
// length of a test. The coordinator is a shared pointer passed to the sends, which lets a test
// drop it while answers are pending. A typical test installs an answer, sends, runs the engine
// until the journal or the server shows the effect, and then compares. The joins report through a
// callback instead of the coordinator.
class RecordingSession final : public ISessionHost {
public:
    explicit RecordingSession(Journal& journal) : journal_(journal) {}
    // This token is the "T" in the "player/T/..." paths; paths without it, such as
    // "battlerules/V", show that the call goes out without a session.
    std::string SessionToken() const override { return "T"; }
    std::string ChallengesHash() const override { return {}; }
    void GotServerPing(const SDD::ServerPingPayload&) override {}
    // Drops the record and keeps only the call's place in the order.
    void RefreshRemotePlayer(std::unique_ptr<SDD::Player>) override { journal_.push_back("RefreshRemotePlayer"); }
    int32_t PlayerLevel() const override { return 0; }
    void ActionQueueProcessed(SDD::ProcessActionQueuePayload, int32_t, bool, int32_t) override {}

private:
    Journal& journal_;
};

// The public fields are what a test sets before sending, and the journal lines are what the
// requests did. Without a clan set, the player counts as clanless.
class BattleHost final : public IBattleRequestsHost {
public:
    explicit BattleHost(Journal& journal) : journal_(journal) {}
    bool InFriendlyBattle() const override { return friendly; }
    // Stores the value as well as journalling it, so a test can read the flag after the reply.
    void SetInFriendlyBattle(bool value) override {
        friendly = value;
        journal_.push_back(std::string("SetInFriendlyBattle ") + (value ? "true" : "false"));
    }
    bool LatestBattleRequestIsChallenge() const override { return challenge; }
    const SDD::Player* CurrentPlayer() const override { return &player; }
    // Null until a test fills the clan; otherwise a pointer into this host, which keeps ownership.
    const SDD::Clan* PlayerClan() const override { return clan ? &*clan : nullptr; }
    void AddGoldDiff(int32_t gold) override { journal_.push_back("AddGoldDiff " + std::to_string(gold)); }
    void AddGemDiff(int32_t gems) override { journal_.push_back("AddGemDiff " + std::to_string(gems)); }
    void SendFriendlyBattleReplay(const std::string& guid, const std::vector<SDD::PlayerProfile>& profiles) override {
        // Only the number of profiles is kept, so two clan mates in match G give
        // "SendFriendlyBattleReplay G 2".
        journal_.push_back("SendFriendlyBattleReplay " + guid + " " + std::to_string(profiles.size()));
    }
    void TierChangeAnimationPending(int32_t tier) override { journal_.push_back("TierChange " + std::to_string(tier)); }
    void ReportAchievements(std::vector<SDD::AchievementReportPayload> achievements) override {
        journal_.push_back("ReportAchievements " + std::to_string(achievements.size()));
    }

    bool friendly = false;
    bool challenge = false;
    SDD::Player player;
    std::optional<SDD::Clan> clan;

private:
    Journal& journal_;
};

// Plays the coordinator whose battle the requests belong to. Index 0 is alice and any other index
// is bob, so a profile request for index 1 asks for "getbattleprofile/bob".
class Requester final : public IRelayBattleRequester {
public:
    explicit Requester(Journal& journal) : journal_(journal) {}
    std::string PlayerId(int32_t index) const override { return index == 0 ? "alice" : "bob"; }
    void BattleProfileReceived(int32_t index, SDD::PlayerProfile profile) override {
        journal_.push_back("profile " + std::to_string(index) + " " + profile.DisplayName.value_or(""));
    }
    void BattleProfileFailed(int32_t index) override { journal_.push_back("profile failed " + std::to_string(index)); }
    void HandleIncreaseMatchMakingResponse(bool success, const std::optional<SDD::BattleTokenPayload>& payload) override {
        // A missing payload and a payload without a token both read "none", so a refusal becomes
        // "increase false none".
        journal_.push_back(std::string("increase ") + (success ? "true " : "false ") +
                           (payload && payload->battleToken ? *payload->battleToken : "none"));
    }
    void LeaveBattle() override { journal_.push_back("LeaveBattle"); }
    bool ClientWonBattle() const override { return won; }
    void BattleResultsFromServer(const SDD::PlayerBattleRewardPayload& payload) override {
        journal_.push_back("BattleResultsFromServer " + std::to_string(payload.VictoryPoints));
    }

    // Victory is the default because the trace for empty rewards needs a client that thinks it
    // won.
    bool won = true;

private:
    Journal& journal_;
};

class BattleRequestsTest : public ServerCallTest {
protected:
    // The members below are already built when this body runs, so their addresses can be handed
    // out here.
    BattleRequestsTest() {
        Game::Session(engine()).host = &session;
        BattleRequests(engine()).host = &battle;
    }
    // The hosts are members of this class and are destroyed before the base fixture. Clearing the
    // pointers first keeps the base's teardown from reaching hosts that are gone.
    ~BattleRequestsTest() override {
        Game::Session(engine()).host = nullptr;
        BattleRequests(engine()).host = nullptr;
    }
    // Matches only at the start of a line. A short prefix gathers several kinds: "profile" finds
    // both "profile 0 Alice" and "profile failed 1".
    std::vector<std::string> Journaled(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // The journal comes from the base fixture, so it is built before these members and outlives
    // the references they keep to it.
    RecordingSession session{journal};
    BattleHost battle{journal};
    std::shared_ptr<Requester> requester = std::make_shared<Requester>(journal);
};

TEST_F(BattleRequestsTest, EachCallGoesToItsPathWithItsMethod) {
    const std::string token = "K:127.0.0.1:14000:B:G:V";
    // One reply serves the whole table, since only the outgoing path and method are checked.
    const json tokenReply = {{"battleToken", token}, {"increaseRangeRequestInterval", 10}, {"isCancelable", true}};
    const struct {
        const char* name;
        std::string path;
        const char* method;
        std::function<void()> send;
    } cases[] = {
        {"join", "player/T/joinbattle/7", "GET", [&] { std::make_shared<JoinBattleWebRequest>(engine())->Send(nullptr, 7); }},
        {"join challenge", "player/T/joinchallengebattle/7", "GET",
         [&] { std::make_shared<JoinChallengeBattleWebRequest>(engine())->Send(nullptr, 7); }},
        {"cancel", "player/T/cancelbattle/" + token, "GET",
         [&] { std::make_shared<CancelMatchmakingWebRequest>(engine())->Send(requester, token); }},
        // The range starts at 1 and grows before the first request; the token goes as it is.
        {"increase", "player/T/increasematchmaking/" + token + "/2", "GET",
         [&] { std::make_shared<IncreaseMatchmakingWebRequest>(engine())->Send(requester, token, 2); }},
        {"ruleset", "battlerules/V", "GET",
         [&] { std::make_shared<LoadBattleRulesetWebRequest>(engine())->Send("V", nullptr); }},
        {"profile", "getbattleprofile/bob", "GET",
         [&] { std::make_shared<BattleProfileWebRequest>(engine())->Send(requester, 1); }},
        {"reward", "player/T/getmatchreward/B/G", "GET",
         [&] { std::make_shared<MatchRewardWebRequest>(engine())->Send(requester, "B", "G", {}); }},
        {"experience", "player/T/battleexperience", "POST",
         [&] { std::make_shared<ReportBattleExperience>(engine())->Send(BattleExperience{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing(c.path, Answer::Json(tokenReply));
        c.send();
        // Stops the test if the request never comes, so the access to the first request below
        // can't touch an empty list.
        ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(c.path).size() == 1; }));
        EXPECT_EQ(server.RequestsTo(c.path)[0].method, c.method);
    }
}

TEST_F(BattleRequestsTest, AJoinThatFailsInABattleHandsOnAnEmptyCancelableToken) {
    host.inBattle = true;   // the error reaches the reply instead of restarting
    // The error page carries a readable token. Getting an empty one below shows that the body of a
    // failed join is not used.
    server.Standing("player/T/joinbattle/0", Answer::Status(404, "{\"battleToken\":\"K:h:1:B:G:V\"}"));
    std::vector<SDD::BattleTokenPayload> tokens;
    std::make_shared<JoinBattleWebRequest>(engine())->Send([&](const SDD::BattleTokenPayload& t) { tokens.push_back(t); }, 0);
    ASSERT_TRUE(RunUntil([&] { return !tokens.empty(); }));
    EXPECT_EQ(tokens[0].battleToken, "");
    // The token handed on stays cancelable, and its interval of 0 is the value expected when no
    // server interval applies.
    EXPECT_TRUE(tokens[0].isCancelable);
    EXPECT_EQ(tokens[0].increaseRangeRequestInterval, 0);
    EXPECT_EQ(host.restarts, 0);
}

TEST_F(BattleRequestsTest, AJoinAnsweredWithFiveServerErrorsThenNotFoundOutsideABattleNeverCallsTheAction) {
    // These five answers are used up first; after them the standing 404 takes over. Each 500 is
    // asked again and the 404 is not, which makes 5 + 1 = 6 requests.
    server.Sequence("player/T/joinbattle/7", {Answer::Status(500), Answer::Status(500), Answer::Status(500),
                                              Answer::Status(500), Answer::Status(500)});
    server.Standing("player/T/joinbattle/7", Answer::Status(404));
    int calls = 0;
    std::make_shared<JoinBattleWebRequest>(engine())->Send([&](const SDD::BattleTokenPayload&) { ++calls; }, 7);
    ASSERT_TRUE(RunUntil([&] { return host.alertsShown > 0; }));
    // Leaves time for a late callback or a seventh request to show up before the counts are
    // compared.
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.RequestsTo("player/T/joinbattle/7").size(), 6u);
}

TEST_F(BattleRequestsTest, AnUnreadableJoinOrRewardReplyIsAFailedCall) {
    // Not JSON, and JSON nested far past what the reader takes.
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* name;
        Answer reply;
        bool inBattle;
        // Outside a battle the server error alert; in one the join's empty token (the reward
        // has no failure path of its own there).
        int alerts;
        size_t emptyTokens;
    } cases[] = {
        {"not JSON", Answer::BadJson(), false, 1, 0},
        {"nested", Answer::Text(nested), false, 1, 0},
        {"not JSON in a battle", Answer::BadJson(), true, 0, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.inBattle = c.inBattle;
        host.alertsShown = 0;
        journal.clear();
        // The two initialisers run in order. In the first pass the rune is "0" and the GUID "G0",
        // and n is 1 afterwards, which is why the join below is sent with n - 1. Fresh paths in
        // each pass keep the request counts at one.
        const std::string rune = std::to_string(n), guid = "G" + std::to_string(n++);
        server.Standing("player/T/joinbattle/" + rune, c.reply);
        server.Standing("player/T/getmatchreward/B/" + guid, c.reply);
        std::vector<SDD::BattleTokenPayload> tokens;
        std::make_shared<JoinBattleWebRequest>(engine())->Send([&](const SDD::BattleTokenPayload& t) { tokens.push_back(t); },
                                                               n - 1);
        std::make_shared<MatchRewardWebRequest>(engine())->Send(requester, "B", guid, {});
        ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("player/T/getmatchreward/B/" + guid).size() == 1 &&
                                          server.RequestsTo("player/T/joinbattle/" + rune).size() == 1; }));
        // The wait above ends when the requests arrive, not when their replies have been handled.
        // The extra time lets alerts, callbacks or an unwanted retry appear.
        RunFor(std::chrono::milliseconds(80));
        // The join and the reward fail separately, so outside a battle one alert each makes two.
        EXPECT_EQ(host.alertsShown, 2 * c.alerts);
        EXPECT_EQ(tokens.size(), c.emptyTokens);
        for (const auto& token : tokens) EXPECT_EQ(token.battleToken, "");
        EXPECT_TRUE(Journaled("BattleResultsFromServer").empty());
        EXPECT_TRUE(Journaled("RefreshRemotePlayer").empty());
        EXPECT_EQ(host.restarts, 0);
        // Asked once: an unreadable success is not retried.
        EXPECT_EQ(server.RequestsTo("player/T/joinbattle/" + rune).size(), 1u);
    }
}

TEST_F(BattleRequestsTest, RepliesReachOnlyTheCoordinatorThatAskedAndOnlySuccessBodiesAreRead) {
    host.inBattle = true;
    server.Standing("getbattleprofile/alice", Answer::Json({{"DisplayName", "Alice"}}));
    // The name in the error body is a marker: were the body read, bob would be reported as "error
    // page" instead of as failed.
    server.Standing("getbattleprofile/bob", Answer::Status(404, "{\"DisplayName\":\"error page\"}"));
    // A single call asks for both players, index 0 and index 1.
    BattleProfileWebRequest::FetchBattlePlayerProfiles(engine(), requester);
    ASSERT_TRUE(RunUntil([&] { return Journaled("profile").size() == 2; }));
    EXPECT_EQ(Journaled("profile 0"), std::vector<std::string>{"profile 0 Alice"});
    EXPECT_EQ(Journaled("profile failed"), std::vector<std::string>{"profile failed 1"});

    // The coordinator is gone before the answers come: nobody is called.
    journal.clear();
    // The delay of 30 ms keeps the answers back until the coordinator has been released below.
    server.Standing("player/T/increasematchmaking/K/2", Answer::Json({{"battleToken", "K2"}}).After(std::chrono::milliseconds(30)));
    server.Standing("getbattleprofile/bob", Answer::Json({{"DisplayName", "Bob"}}).After(std::chrono::milliseconds(30)));
    std::make_shared<IncreaseMatchmakingWebRequest>(engine())->Send(requester, "K", 2);
    std::make_shared<BattleProfileWebRequest>(engine())->Send(requester, 1);
    // Releases the test's only shared pointer. A request that held a shared one of its own would
    // keep the coordinator alive and its lines would appear in the journal.
    requester.reset();
    // bob was already asked once in the first half, so this request is the second on that path.
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("getbattleprofile/bob").size() == 2 &&
                                      server.RequestsTo("player/T/increasematchmaking/K/2").size() == 1; }));
    RunFor(std::chrono::milliseconds(80));
    // Lines starting with "overlay" may still appear; any other line would mean that somebody was
    // called.
    for (const std::string& line : journal) EXPECT_EQ(line.rfind("overlay", 0), 0u) << line;
}

TEST_F(BattleRequestsTest, ARangeIncreaseAnsweredWithAnErrorInABattleIsARefusal) {
    host.inBattle = true;
    // The refused reply offers the readable token "K9", which must not reach the coordinator.
    server.Standing("player/T/increasematchmaking/K/3", Answer::Status(404, "{\"battleToken\":\"K9\"}"));
    std::make_shared<IncreaseMatchmakingWebRequest>(engine())->Send(requester, "K", 3);
    ASSERT_TRUE(RunUntil([&] { return !Journaled("increase").empty(); }));
    EXPECT_EQ(Journaled("increase"), std::vector<std::string>{"increase false none"});
}

TEST_F(BattleRequestsTest, ACancelLeavesOnlyOnSuccess) {
    // The third case says it succeeded but arrives with status 500, so the status decides before
    // the body does.
    const struct {
        json reply;
        int status;
        bool leaves;
    } cases[] = {{{{"Succeeded", true}}, 200, true}, {{{"Succeeded", false}}, 200, false}, {{{"Succeeded", true}}, 500, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        journal.clear();
        // Each case gets its own token, K0 to K2, and so its own path. The token to send is cut
        // back out of the path after the last slash.
        const std::string path = "player/T/cancelbattle/K" + std::to_string(n++);
        server.Standing(path, Answer::Json(c.reply, c.status));
        std::make_shared<CancelMatchmakingWebRequest>(engine())->Send(requester, path.substr(path.rfind('/') + 1));
        ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(path).size() == 1; }));
        // Two of the cases end with nothing happening, which can't be waited for, so a fixed time
        // passes before the journal is checked.
        RunFor(std::chrono::milliseconds(30));
        EXPECT_EQ(Journaled("LeaveBattle").size(), c.leaves ? 1u : 0u);
    }
}

TEST_F(BattleRequestsTest, TheRewardReplyRunsItsStepsInOrder) {
    battle.friendly = false;
    // The reply says only that the tier changed. The 4 in "TierChange 4" comes from this player's
    // progress.
    battle.player.PlayerProgress.emplace().Tier = 4;
    // Three chests cover the amounts: 30 gold with 0 gems, no reward at all, and 0 gold with 5
    // gems. They give one gold line and one gem line, so zero amounts and the empty chest add
    // nothing. There is no player record in the reply, yet the refresh is still expected among the
    // steps.
    const json reward = {
        {"VictoryPoints", 0},
        {"TierChanged", true},
        {"PlayerWon", true},
        {"achievementPayloads", json::array({json::object(), json::object()})},
        {"ChallengeRewards",
         {{"ChestPayloads", json::array({{{"Reward", {{"Gold", 30}, {"Gems", 0}}}},
                                         json::object(),
                                         {{"Reward", {{"Gold", 0}, {"Gems", 5}}}}})}}},
    };
    server.Standing("player/T/getmatchreward/B/G", Answer::Json(reward));
    server.Standing("maintenance/trace/T/Client: Empty Match Rewards", Answer::Json(json::object()));
    std::make_shared<MatchRewardWebRequest>(engine())->Send(requester, "B", "G", {});
    // The achievements are the last step, so once they are journalled the earlier steps are there
    // too.
    ASSERT_TRUE(RunUntil([&] { return !Journaled("ReportAchievements").empty(); }));
    Journal steps;
    // Overlay lines share the journal but are not part of the reply's own steps.
    for (const std::string& line : journal)
        if (line.rfind("overlay", 0) != 0) steps.push_back(line);
    EXPECT_EQ(steps, (Journal{"BattleResultsFromServer 0", "AddGoldDiff 30", "AddGemDiff 5", "SetInFriendlyBattle false",
                                "TierChange 4", "RefreshRemotePlayer", "ReportAchievements 2"}));
    // A won ranked battle with no victory points is traced, with the match's GUID.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= 2; }));
    // The first of the two requests was the reward itself; the second must be this trace, sent
    // exactly once.
    const auto traces = server.RequestsTo("maintenance/trace/T/Client: Empty Match Rewards");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].Field("message"), "Client thought they won match G but got 0 victory points.");
}

TEST_F(BattleRequestsTest, NoEmptyRewardTraceForFriendlyOrChallengeBattlesOrLosses) {
    // Each case changes just one of the conditions for a trace: friendly, challenge or not won. A
    // trace in any of them points to that one condition.
    const struct {
        const char* name;
        bool friendly, challenge, won;
    } cases[] = {{"friendly", true, false, true}, {"challenge", false, true, true}, {"lost", false, false, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle.friendly = c.friendly;
        battle.challenge = c.challenge;
        requester->won = c.won;
        const std::string guid = "G" + std::to_string(n++);
        server.Standing("player/T/getmatchreward/B/" + guid, Answer::Json({{"VictoryPoints", 0}}));
        std::make_shared<MatchRewardWebRequest>(engine())->Send(requester, "B", guid, {});
        // The journal is not cleared between cases, so the reports add up: one after the first
        // case, two after the second.
        ASSERT_TRUE(RunUntil([&] { return Journaled("ReportAchievements").size() == static_cast<size_t>(n); }));
        // The friendly flag is cleared by every reward reply.
        EXPECT_FALSE(battle.friendly);
    }
    // A trace would be sent separately from the reward, so it gets time to arrive before its
    // absence is checked.
    RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.RequestsTo("maintenance/trace/T/Client: Empty Match Rewards").empty());
}

TEST_F(BattleRequestsTest, AFriendlyBattleBetweenClanMatesIsSharedInTheClanChat) {
    battle.friendly = true;
    // The clan's id equals the ClanID of both profiles sent below, which makes this a battle
    // between mates.
    battle.clan.emplace().id = "clan-1";
    SDD::PlayerProfile mate;
    mate.ClanID = "clan-1";
    server.Standing("player/T/getmatchreward/friendly/G", Answer::Json({{"VictoryPoints", 0}}));
    std::make_shared<MatchRewardWebRequest>(engine())->Send(requester, "friendly", "G", {mate, mate});
    ASSERT_TRUE(RunUntil([&] { return !Journaled("ReportAchievements").empty(); }));
    EXPECT_EQ(Journaled("SendFriendlyBattleReplay"), std::vector<std::string>{"SendFriendlyBattleReplay G 2"});
}

TEST_F(BattleRequestsTest, TheStatisticsRecordIsOneCompactObjectOfItsFieldsInOrder) {
    BattleExperience record;
    record.matchGUID = "G";
    // 2.5 has an exact binary form, so the float survives the text and compares equal to the
    // double below.
    record.battleDuration = 2.5f;
    record.frameCommandCount = 12;
    record.avgPing = 40;
    const std::string text = record.ToJson();
    // None of the values set here contains a space, so any space found would come from the
    // formatting.
    EXPECT_EQ(text.find(' '), std::string::npos);
    const json parsed = json::parse(text);
    // A text that was not set is written as null; the key is not left out.
    EXPECT_TRUE(parsed["relayAddress"].is_null());
    EXPECT_EQ(parsed["matchGUID"], "G");
    EXPECT_EQ(parsed["battleDuration"], 2.5);
    EXPECT_EQ(parsed["frameCommandCount"], 12);
    // These keys come back sorted, so they serve only for counting; the order is checked on the
    // text itself.
    std::vector<std::string> keys;
    for (const auto& item : parsed.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {
        "matchGUID", "relayAddress", "battleLoadDuration", "battleDuration", "frameDurationMean", "frameDurationDeviation",
        "blockedDuration", "frameCommandCount", "disconnectCount", "slowerFrames", "fasterFrames", "blockedFrames",
        "networkIssueFrames", "networkIssueInstances", "udpCommandCount", "tcpCommandCount", "udpCommandsUsed",
        "tcpCommandsUsed", "udpExceptions", "focusLostCount", "minPing", "maxPing", "avgPing"};
    // nlohmann's json sorts keys; the text keeps the declaration order.
    size_t at = 0;
    for (const std::string& key : expected) {
        // Each search starts where the previous key was found, so a key that comes too early in
        // the text is not found. The quotes and the colon make the whole key match:
        // "battleDuration" can't be found inside another key.
        const size_t found = text.find("\"" + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // Every expected key was found above, so an equal count, 23, also rules out an extra field.
    EXPECT_EQ(keys.size(), expected.size());

    server.Standing("player/T/battleexperience", Answer::Json(json::object()));
    std::make_shared<ReportBattleExperience>(engine())->Send(record);
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("player/T/battleexperience").size() == 1; }));
    // The record travels as one form field holding exactly the text that ToJson gave.
    EXPECT_EQ(server.RequestsTo("player/T/battleexperience")[0].Field("experience"), text);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
