// The leaderboard, card-of-the-day, device-link, push token and attribution requests against
// the fake game server: paths and fields as the server saw them, what reached the screens and
// the hosts, and the flags that clear when a call ends without an answer.

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "server/card_of_the_day_requests.h"
#include "server/leaderboard_requests.h"
#include "server/social_requests.h"
#include "server/tests/support/player_request_fixture.h"
#include "server/tests/support/test_files.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Lines = std::vector<std::string>;
using View = SDD::LeaderboardView;
using Filter = SDD::LeaderboardFilter;

// Answers card-of-the-day requests from plain fields, so a test sets the known card and the clock
// beforehand and reads back what the request stored, which events it raised and which retries it
// asked for.
class RecordingCardHost final : public ICardOfTheDayHost {
public:
    explicit RecordingCardHost(Journal& journal) : journal_(journal) {}
    // Points into info itself, so the pointer holds only until info is reset. Null means that no
    // card is known yet, which differs from a known card numbered 0.
    const SDD::CardOfTheDayPayload* CardOfTheDayInfo() const override { return info ? &*info : nullptr; }
    // The clock stands still at now, so the time differences and retry delays in the tests come
    // out as exact numbers.
    Platform::UtcTime ClientTimeUTC() const override { return ToUtcTime(now); }
    // Overwrites the known card. A request that has to tell a new card from the same one must
    // compare the numbers before it calls this.
    void SetCardOfTheDay(SDD::CardOfTheDayPayload payload, float diff) override {
        info = std::move(payload);
        timeDiff = diff;
    }
    // The card clock is the client clock less timeDiff: with 2.5 s it reads 17:59:57.5 when now is
    // 18:00. The product is taken in double because a float holds only about seven digits, too few
    // for a tick count.
    DateTime CardOfTheDayTime() const override {
        return now.AddTicks(-static_cast<int64_t>(static_cast<double>(timeDiff) * DateTime::TicksPerSecond));
    }
    // Only notes the delay and starts no timer, so a scheduled retry doesn't send a second fetch
    // during a test.
    void RetryCardOfTheDayInSeconds(float seconds) override { retries.push_back(seconds); }
    void CardOfTheDayChanged(const SDD::CardOfTheDayPayload& p) override {
        journal_.push_back("Changed " + std::to_string(p.CardOfTheDay));
    }
    void CardOfTheDayRefreshed(const SDD::CardOfTheDayPayload& p) override {
        journal_.push_back("Refreshed " + std::to_string(p.CardOfTheDay));
    }

    // Six hours before midnight UTC, which is where the 6 * 3600 seconds expected after a new card
    // come from.
    DateTime now = DateTime::FromParts(2026, 3, 1, 18, 0, 0, 0, DateTimeKind::Utc);
    std::optional<SDD::CardOfTheDayPayload> info;
    // Seconds by which the client clock runs ahead of the reply's time stamp; negative when it
    // runs behind.
    float timeDiff = 0;
    std::vector<float> retries;

private:
    // The journal is inherited by the fixture, so it is built before this host and outlives it.
    Journal& journal_;
};

// Answers the device link and attribution requests. Calls that report a result go to the journal,
// where tests find them by prefix; holdsData is the one answer a test can switch.
class RecordingSocialHost final : public ISocialRequestHost {
public:
    explicit RecordingSocialHost(Journal& journal) : journal_(journal) {}
    void GotDeviceLinkString(std::string_view link) override { journal_.push_back("GotDeviceLinkString " + std::string(link)); }
    void GotDeviceLinkError() override { journal_.push_back("GotDeviceLinkError"); }
    bool HoldsAttributionData() const override { return holdsData; }
    // A fixed name, which the attribution test expects to find again in the platform field.
    std::string PlatformName() const override { return "Android"; }
    // Puts the result in the same line as the event, so one comparison shows both that the call
    // ended, and how often, and whether the data was accepted.
    void AttributionDataUpdateEnded(bool accepted) override {
        journal_.push_back(std::string("AttributionDataUpdateEnded ") + (accepted ? "true" : "false"));
    }
    bool holdsData = false;

private:
    Journal& journal_;
};

// Connects both recording hosts and a preferences file of its own to the engine, on top of the
// player fixture. The hosts write to the one inherited journal, so their lines stand there in the
// order of the calls.
class SocialAndBoardRequestsTest : public PlayerRequestTest {
protected:
    SocialAndBoardRequestsTest() {
        CardOfTheDay(engine()).host = &cardHost;
        SocialRequests(engine()).host = &socialHost;
        // The flag belongs to the engine and not to a request object, so it is cleared here to let
        // each test begin with no fetch counted as running.
        GetCardOfTheDayWebRequest::requestInProgress(engine()) = false;
        WebAPIRequest::Services(engine()).prefs = &prefs;
        // One location code is set and one is empty: regional paths built from this player end in
        // EU, and country paths end in null.
        SetPlayer({{"DisplayName", "Ada"}, {"Info", {{"ContinentCode", "EU"}, {"CountryCode", ""}}}});
    }
    // The members are destroyed right after this body, while the engine lives on in the base
    // class. The pointers are taken out first so that the engine is not left pointing at destroyed
    // objects.
    ~SocialAndBoardRequestsTest() override {
        WebAPIRequest::Services(engine()).prefs = nullptr;
        CardOfTheDay(engine()).host = nullptr;
        SocialRequests(engine()).host = nullptr;
    }
    // rfind with start position 0 can match only at the very beginning of a line, so this is a
    // starts-with test and not a search inside the line.
    Lines Journaled(std::string_view prefix) const {
        Lines out;
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Calls to the screen are kept in the engine's call log and not in the journal, so clearing
    // the journal does not clear them.
    Lines BoardCalls() { return CallLog::Of(engine()).LinesStartingWith("LeaderboardUI."); }

    // Has to be declared before prefs, whose file lies in this folder: members are built in this
    // order and destroyed in reverse, so the preferences go before the folder does.
    TempFolder dir{"drovn-social"};
    Platform::Preferences prefs{dir.path() / "prefs.db", eng.log()};
    RecordingCardHost cardHost{journal};
    RecordingSocialHost socialHost{journal};
};

// ----- leaderboards -----

TEST_F(SocialAndBoardRequestsTest, CurrentBoardsGoByViewFilterAndLocationCode) {
    struct Case {
        View view;
        Filter filter;
        json info;
        std::string path;
    };
    // The path is view, filter, code. A global board sends null even though the continent is
    // known, and an empty code and a missing one both become null as well. Clans with Country and
    // no Info fields gives leaderboards/1/2/null.
    const std::vector<Case> cases = {
        {View::Clans, Filter::Global, {{"ContinentCode", "EU"}}, "leaderboards/1/0/null"},
        {View::Player, Filter::Regional, {{"ContinentCode", "EU"}}, "leaderboards/0/1/EU"},
        {View::Player, Filter::Regional, {{"ContinentCode", ""}}, "leaderboards/0/1/null"},
        {View::Player, Filter::Country, {{"CountryCode", "FR"}}, "leaderboards/0/2/FR"},
        {View::Clans, Filter::Country, json::object(), "leaderboards/1/2/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.Standing(c.path, Answer::Text(R"([{"DisplayName":"Bo"}])"));
        // The player is read from JSON that holds nothing but Info, so the location code in the
        // path can come only from the case.
        const SDD::Player p = *Json::ReadJson<SDD::Player>(json{{"Info", c.info}}.dump());
        Lines got;
        // The test keeps no pointer to the request, which has to stay alive by itself until its
        // answer. The callback writes to locals by reference, so the wait below must end before
        // they go out of scope.
        std::make_shared<LeaderboadWebRequest>(engine())->Send(c.view, c.filter, p, [&](const SDD::LeaderboardRows& rows, View v) {
            // Writing the rows back as JSON brings the key names and the default values into the
            // comparison, which shows by which set of keys the row was read.
            got.push_back(SDD::WriteLeaderboardRows(rows, v == View::Clans) + " " + std::to_string(static_cast<int>(v)));
        });
        ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
        EXPECT_EQ(server.RequestsTo(c.path).back().method, "GET");
        // Read by the board's own keys: a clan board has no "DisplayName".
        const std::string read = c.view == View::Clans ? R"([{"Name":"","Score":"0","id":""}])"
                                                       : R"([{"DisplayName":"Bo","PublicProfileID":"","VictoryPoints":"0"}])";
        EXPECT_EQ(got, Lines{read + " " + std::to_string(static_cast<int>(c.view))});
    }
}

// The friends board has a path of its own, with the session token in it and neither filter nor
// location code, so the Country filter passed here leaves no trace. The ids travel in a form
// field, as the text of a JSON array.
TEST_F(SocialAndBoardRequestsTest, TheFriendsBoardPostsTheIdsAndNeverCallsItsCallback) {
    playerHost.friendIds = {"fb-1", "gp-2"};
    server.Standing("leaderboards/friends/tok-1", Answer::Text(R"([{"DisplayName":"Cy"}])"));
    bool called = false;
    std::make_shared<LeaderboadWebRequest>(engine())->Send(View::Friends, Filter::Country, *playerHost.player,
                                                           [&](const SDD::LeaderboardRows&, View) { called = true; });
    // Waits for the screen's call, because on this route the callback gives no sign that the
    // answer has arrived.
    ASSERT_TRUE(RunUntil([&] { return BoardCalls().size() == 1; }));
    EXPECT_EQ(BoardCalls()[0].rfind("LeaderboardUI.GotFriendLeaderboardData(", 0), 0u);
    // The last four characters hold the final argument, the view: 2 is Friends. The rows in the
    // middle of the logged call are left out of the comparison.
    EXPECT_EQ(BoardCalls()[0].substr(BoardCalls()[0].size() - 4), ", 2)");
    const RecordedRequest seen = server.RequestsTo("leaderboards/friends/tok-1").back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.fields, (std::vector<std::pair<std::string, std::string>>{{"friends", R"(["fb-1","gp-2"])"}}));
    EXPECT_FALSE(called);

    // Through SendFriendLB alone the view is still Player, and the screen gets Player data.
    CallLog::Of(engine()).Clear();
    Lines got;
    // The same path and answer as before, but entered without a view. The callback does run this
    // time and gets 0, the number of Player, and the screen gets the general data call instead of
    // the friends one.
    std::make_shared<LeaderboadWebRequest>(engine())->SendFriendLB(
        [&](const SDD::LeaderboardRows&, View v) { got.push_back(std::to_string(static_cast<int>(v))); });
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, Lines{"0"});
    ASSERT_EQ(BoardCalls().size(), 1u);
    EXPECT_EQ(BoardCalls()[0].rfind("LeaderboardUI.GotLeaderboardData(", 0), 0u);
    EXPECT_EQ(BoardCalls()[0].substr(BoardCalls()[0].size() - 4), ", 0)");
}

// Each of the five boards reports view 3, whatever its path, but only the world board hands its
// rows to the screen. The region path takes EU from the fixture's player, while the empty country
// code turns into null.
TEST_F(SocialAndBoardRequestsTest, LastSeasonBoardsReportLastSeasonAndTheWorldBoardFillsTheScreen) {
    const std::string rows = R"([{"DisplayName":"Di"}])";
    for (const char* path : {"leaderboards/lastseason", "leaderboards/lastseasonclan", "leaderboards/lastseasonregion/EU",
                             "leaderboards/lastseasoncountry/null", "leaderboards/lastseasonfriend/tok-1"})
        server.Standing(path, Answer::Text(rows));
    Lines got;
    auto cb = [&](const SDD::LeaderboardRows& r, View v) {
        // Gives "Di| 3" for one row named Di without an id. Any other number of rows turns into
        // "?", so a wrong count fails the comparison instead of reading past the end.
        got.push_back((r.size() == 1 ? r[0].name + "|" + r[0].id : "?") + " " + std::to_string(static_cast<int>(v)));
    };
    std::make_shared<LastSeasonLeaderboadWebRequest>(engine())->Send(cb);
    std::make_shared<LastSeasonClanLeaderboadWebRequest>(engine())->Send(cb);
    std::make_shared<LastSeasonRegionLeaderboadWebRequest>(engine())->Send(cb);
    std::make_shared<LastSeasonCountryLeaderboadWebRequest>(engine())->Send(cb);
    std::make_shared<LastSeasonFriendLeaderboadWebRequest>(engine())->Send(cb);
    // The five calls are under way together and may be answered in any order, which is why the
    // results are sorted before they are compared.
    ASSERT_TRUE(RunUntil([&] { return got.size() == 5; }));
    // The clan board reads its rows by the clan keys, the others by the player keys.
    std::sort(got.begin(), got.end());
    // The clan row has neither name nor id, so it reads "| 3". It comes last because the bar sorts
    // after the letter D.
    EXPECT_EQ(got, (Lines{"Di| 3", "Di| 3", "Di| 3", "Di| 3", "| 3"}));
    ASSERT_EQ(LeaderboardUI::instance(engine())->lastSeasonResults.size(), 1u);
    EXPECT_EQ(LeaderboardUI::instance(engine())->lastSeasonResults[0].name, "Di");
    EXPECT_EQ(BoardCalls(), Lines{"LeaderboardUI.ShowTopLastSeason()"});
    // With no friends the field is still sent, holding an empty list.
    EXPECT_EQ(server.RequestsTo("leaderboards/lastseasonfriend/tok-1").back().fields,
              (std::vector<std::pair<std::string, std::string>>{{"friends", "[]"}}));
}

// Four bodies that give no list of rows. Each must leave a single warning with its own reason, and
// must reach neither the callback nor the screen.
TEST_F(SocialAndBoardRequestsTest, AnEmptyOrNonArrayBodyCallsNothingAndSaysWhy) {
    const struct {
        const char* name;
        Answer answer;
        std::string warning;
    } cases[] = {
        {"empty", Answer::Text(""), "The leaderboard rows could not be read (the reply is empty): "},
        {"an object", Answer::Text(R"({"a":1})"), "The leaderboard rows could not be read (the reply is no list of rows): "},
        {"a number", Answer::Text("12"), "The leaderboard rows could not be read (the reply is no list of rows): "},
        {"not JSON", Answer::BadJson(), "The leaderboard rows could not be read (Leaderboard rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing("leaderboards/0/0/null", c.answer);
        bool called = false;
        // All cases use one path, and both the server's record and the log keep growing, so each
        // case measures its increase from the counts taken here.
        const size_t before = server.RequestsTo("leaderboards/0/0/null").size();
        const size_t warned = LogLines(c.warning).size();
        std::make_shared<LeaderboadWebRequest>(engine())->Send(View::Player, Filter::Global, *playerHost.player,
                                                               [&](const SDD::LeaderboardRows&, View) { called = true; });
        // Nothing is called back in these cases, so the request's arrival at the server is the
        // event to wait for. The extra 30 ms give a wrong callback the time to show up.
        ASSERT_TRUE(RunUntilRequests("leaderboards/0/0/null", before + 1));
        RunFor(std::chrono::milliseconds(30));
        EXPECT_FALSE(called);
        EXPECT_EQ(LogLines(c.warning).size(), warned + 1);
    }
    // The call log is not cleared between the cases, so this one check covers all four.
    EXPECT_TRUE(BoardCalls().empty());
}

// ----- the card of the day -----

json CardReply(int card, const DateTime& stamp) {
    return {{"CardOfTheDay", card}, {"CardsToVoteForTomorrow", {4, 5, 6}}, {"TimeStamp", stamp.ToIsoString()}};
}

// The next fetch depends on the card. A new card waits for midnight on the card clock, the same
// card asks again shortly after the clock difference has passed, and a known card 0 that comes
// back as 0 asks for no retry.
TEST_F(SocialAndBoardRequestsTest, CardOfTheDayScheduleAfterANewCardTheSameCardAndCardZero) {
    struct Case {
        std::string name;
        // Empty means no card is known, which must be told apart from the known card 0.
        std::optional<int> known;
        int card;
        double offsetSeconds;   // client clock minus the reply's time
        Lines events;
        std::vector<float> retries;
    };
    // The client clock stands at 18:00; a reply 2.5 s behind it puts the card clock at 17:59:57.5.
    const std::vector<Case> cases = {
        {"first fetch", std::nullopt, 17, 0, {"Changed 17"}, {6 * 3600}},
        {"new card", 16, 17, 2.5, {"Changed 17"}, {6 * 3600 + 2.5f}},
        {"same card", 17, 17, 2.5, {"Refreshed 17"}, {2.6f}},
        {"card zero known", 0, 0, 2.5, {"Refreshed 0"}, {}},
        // A client clock behind the server's would retry at once, again and again.
        {"clock behind", 17, 17, -4, {"Refreshed 17"}, {GetCardOfTheDayWebRequest::MinimumRetrySeconds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        cardHost.retries.clear();
        // The host keeps the last case's card, so without this reset "first fetch" would depend on
        // what ran before it.
        cardHost.info.reset();
        if (c.known) cardHost.info = *Json::ReadJson<SDD::CardOfTheDayPayload>(json{{"CardOfTheDay", *c.known}}.dump());
        // Moves the stamp back by the offset: 2.5 gives 17:59:57.5, and -4 gives 18:00:04, a
        // server ahead of the client.
        const DateTime stamp = cardHost.now.AddTicks(-static_cast<int64_t>(c.offsetSeconds * DateTime::TicksPerSecond));
        server.Standing("getcardoftheday", Answer::Json(CardReply(c.card, stamp)));
        std::make_shared<GetCardOfTheDayWebRequest>(engine())->Send(true);
        // Send sets the flag itself, before any answer can arrive; its fall then marks the end of
        // the call, also in the case that asks for no retry.
        EXPECT_TRUE(GetCardOfTheDayWebRequest::requestInProgress(engine()));
        ASSERT_TRUE(RunUntil([&] { return !GetCardOfTheDayWebRequest::requestInProgress(engine()); }));
        // The journal holds lines from the fixture's own hosts too, so only the two card events
        // are picked out, in their order.
        Lines events;
        for (const auto& line : journal)
            if (line.rfind("Changed", 0) == 0 || line.rfind("Refreshed", 0) == 0) events.push_back(line);
        EXPECT_EQ(events, c.events);
        // Stops the test on a different count, since the loop below indexes both lists.
        ASSERT_EQ(cardHost.retries.size(), c.retries.size());
        for (size_t i = 0; i < c.retries.size(); ++i) EXPECT_NEAR(cardHost.retries[i], c.retries[i], 0.01);
        EXPECT_NEAR(cardHost.timeDiff, c.offsetSeconds, 1e-3);
        EXPECT_EQ(cardHost.info->CardOfTheDay, c.card);
    }
}

// Without an answer there is no card event and no retry to wait for, so the fall of the flag is
// the only sign that the call has ended.
TEST_F(SocialAndBoardRequestsTest, AFetchWithoutAnAnswerClearsItsInProgressFlag) {
    server.Standing("getcardoftheday", Answer::Unanswered());
    std::make_shared<GetCardOfTheDayWebRequest>(engine())->Send(true);
    ASSERT_TRUE(RunUntil([&] { return !GetCardOfTheDayWebRequest::requestInProgress(engine()); }));
    EXPECT_TRUE(Journaled("Changed").empty());
    EXPECT_TRUE(Journaled("Refreshed").empty());
    EXPECT_TRUE(cardHost.retries.empty());
}

TEST_F(SocialAndBoardRequestsTest, TheVoteSendsThePositionOrMinusOneAndRunsItsCallback) {
    // Positions count from zero: 6 is the third card of {4, 5, 6} and gives 2, while 9 is not
    // among them and gives -1.
    EXPECT_EQ(CardOfTheDayVoteIndex({4, 5, 6}, 6), 2);
    EXPECT_EQ(CardOfTheDayVoteIndex({4, 5, 6}, 9), -1);
    // The -1 is not held back but goes into the path as it is.
    server.Standing("cardoftheday/tok-1/-1", Answer::Text("voted"));
    bool done = false;
    auto vote = std::make_shared<VoteForCardOfDayWebRequest>(engine());
    vote->Send(CardOfTheDayVoteIndex({4, 5, 6}, 9), [&] { done = true; });
    // Read after Send, which is why the test holds on to this request.
    EXPECT_EQ(vote->errorBehavior, WebRequestErrorHandling::ErrorRestart);
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(LogLines("voted").size(), 1u);
}

// ----- device links, push token, attribution -----

TEST_F(SocialAndBoardRequestsTest, DeviceLinkCodeAndLinkAnswers) {
    server.Standing("player/tok-1/generatedevicelink", Answer::Text("ABC-123"));
    auto generate = std::make_shared<GenerateDeviceLinkWebRequest>(engine());
    generate->Send();
    EXPECT_EQ(generate->errorBehavior, WebRequestErrorHandling::ErrorRestart);
    ASSERT_TRUE(RunUntilRequests("player/tok-1/generatedevicelink", 1));
    EXPECT_EQ(Journaled("GotDeviceLink"), Lines{"GotDeviceLinkString ABC-123"});

    struct Case {
        std::string body;
        int restarts;
        Lines calls;
    };
    // Only the exact text OK restarts the game. The lower-case ok counts as an error, like any
    // other word here, and an error leaves the restart count at zero.
    for (const Case& c : {Case{"OK", 1, {}}, Case{"ok", 0, {"GotDeviceLinkError"}}, Case{"Expired", 0, {"GotDeviceLinkError"}}}) {
        SCOPED_TRACE(c.body);
        journal.clear();
        host.restarts = 0;
        server.Standing("player/tok-1/linkdevicetoplayer/XYZ", Answer::Text(c.body));
        const size_t before = server.RequestsTo("player/tok-1/linkdevicetoplayer/XYZ").size();
        std::make_shared<LinkDeviceWebRequest>(engine())->Send("XYZ");
        ASSERT_TRUE(RunUntilRequests("player/tok-1/linkdevicetoplayer/XYZ", before + 1));
        const RecordedRequest seen = server.RequestsTo("player/tok-1/linkdevicetoplayer/XYZ").back();
        EXPECT_EQ(seen.method, "POST");
        // Pins the number of fields and the first one's name; their values are left open.
        ASSERT_EQ(seen.fields.size(), 4u);
        EXPECT_EQ(seen.fields[0].first, "deviceID");
        EXPECT_EQ(host.restarts, c.restarts);
        EXPECT_EQ(Journaled("GotDeviceLink"), c.calls);
    }
}

TEST_F(SocialAndBoardRequestsTest, PushTokenUpdatesOneAtATimeAndTheFlagClearsWithoutAnAnswer) {
    const std::string path = "player/tok-1/pushtokenupdate/Android/tkn";
    // The sequence is used up before the standing answer applies, so the first request gets no
    // answer and the next one gets the player record.
    server.Sequence(path, {Answer::Unanswered()});
    server.Standing(path, Answer::Json(NamedPlayer("pushed")));
    EXPECT_TRUE(std::make_shared<PushTokenUpdateWebRequest>(engine())->Send("Android", "tkn"));
    // The first call is still under way, as nothing has run between the two, so this Send is
    // turned down and returns false.
    EXPECT_FALSE(std::make_shared<PushTokenUpdateWebRequest>(engine())->Send("Android", "tkn"));
    ASSERT_TRUE(RunUntil([&] { return !PushTokenUpdateWebRequest::requestEnRoute(engine()); }));
    // The Send that was turned down was not kept for later either: the server has seen one
    // request.
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    // The next one goes out and installs its record.
    EXPECT_TRUE(std::make_shared<PushTokenUpdateWebRequest>(engine())->Send("Android", "tkn"));
    ASSERT_TRUE(RunUntilCall("PMC.RefreshRemotePlayer(\"pushed\")"));
    EXPECT_FALSE(PushTokenUpdateWebRequest::requestEnRoute(engine()));
}

TEST_F(SocialAndBoardRequestsTest, AttributionFieldsOnlyWithDataAndTheFlagsByAnswer) {
    const std::string path = "player/tok-1/attributiondataupdate";
    SDD::AttributionData data;
    data.Network = "net";
    struct Case {
        bool holds;
        Answer answer;
        size_t fields;
        Lines ended;
    };
    // The fields depend on whether the host holds data: none without it, two with it. Only the
    // upper-case SUCCESS counts as accepted; success in lower case and a missing answer both end
    // as false.
    const std::vector<Case> cases = {
        {false, Answer::Text("SUCCESS"), 0, {"AttributionDataUpdateEnded true"}},
        {true, Answer::Text("success"), 2, {"AttributionDataUpdateEnded false"}},
        {true, Answer::Unanswered(), 2, {"AttributionDataUpdateEnded false"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        socialHost.holdsData = c.holds;
        server.Standing(path, c.answer);
        const size_t before = server.RequestsTo(path).size();
        const size_t attemptsBefore = Journaled("start queued").size();
        std::make_shared<AttributionDataUpdateWebRequest>(engine())->Send(data);
        // The end is reported even when no answer comes, and this wait relies on it in the third
        // case.
        ASSERT_TRUE(RunUntil([&] { return !Journaled("AttributionDataUpdateEnded").empty(); }));
        // One attempt of the call: the quiet policy never sends again. (The HTTP client itself
        // re-sends once when a kept-alive connection closes before any byte of the answer, as
        // the unanswered case's does; the server then sees two.)
        EXPECT_EQ(Journaled("start queued").size(), attemptsBefore + 1);
        ASSERT_GT(server.RequestsTo(path).size(), before);
        const RecordedRequest seen = server.RequestsTo(path).back();
        EXPECT_EQ(seen.method, "POST");
        ASSERT_EQ(seen.fields.size(), c.fields);
        if (c.fields) {
            // The first field carries the whole record as JSON text, not one field for each of its
            // members.
            EXPECT_EQ(seen.fields[0].second, Json::WriteJson(data));
            EXPECT_EQ(seen.fields[1], (std::pair<std::string, std::string>{"platform", "Android"}));
        }
        EXPECT_EQ(Journaled("AttributionDataUpdateEnded"), c.ended);
    }
}

// The ids are kept in one text with a comma before each. A plain search in ",gp-12,fb-7" would
// also find gp-1, 12 and even "gp-12,fb-7", so the lookup has to compare whole entries.
TEST_F(SocialAndBoardRequestsTest, DontAskToLinkComparesWholeIds) {
    AddDontAskToLink(engine(), "gp-12");
    AddDontAskToLink(engine(), "fb-7");
    EXPECT_TRUE(DontAskToLinkHolds(engine(), "gp-12"));
    EXPECT_TRUE(DontAskToLinkHolds(engine(), "fb-7"));
    EXPECT_FALSE(DontAskToLinkHolds(engine(), "gp-1"));
    EXPECT_FALSE(DontAskToLinkHolds(engine(), "12"));
    EXPECT_FALSE(DontAskToLinkHolds(engine(), "gp-12,fb-7"));
    EXPECT_EQ(DontAskToLinkText(engine()), ",gp-12,fb-7");
    // An id only part of a listed one is sent.
    server.Standing("player/tok-1/associatesocialidV2/GP", Answer::Json({{"ReturnCode", "Associated"}}));
    EXPECT_TRUE(std::make_shared<AssociateSocialIDWebRequest>(engine())->Send("GP", "gp-1", nullptr, nullptr));
    // Send returns false for a listed id, which tells the caller that no request went out.
    EXPECT_FALSE(std::make_shared<AssociateSocialIDWebRequest>(engine())->Send("GP", "gp-12", nullptr, nullptr));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
