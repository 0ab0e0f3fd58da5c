// The clan requests against the fake game server: the eight calls' methods, paths, fields and
// policies; the sort of a search; the replies' calls to the screens and the coordinator in their
// order; the chat token taken only from a success that names a chat server.

#include <gtest/gtest.h>

#include <functional>

#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/interface_toolkit.h"
#include "rules/json/record.h"
#include "server/clan_requests.h"
#include "server/tests/support/player_request_fixture.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Mode = WebRequestErrorHandling;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;
using Sort = SDD::ClanSearchSortOrder;

// The coordinator's clan side, writing its calls into the call log beside the stand-ins'.
class RecordingClanHost final : public IClanRequestHost {
public:
    // The engine is held by reference and looked up again for each logged call, so it has to
    // outlive this host. The fixture builds the host from its own engine, which meets that.
    explicit RecordingClanHost(Platform::Engine& engine) : engine_(engine) {}

    // There is no coordinator object in these tests. What the requests tell the coordinator is
    // observed through the other overrides of this interface.
    PlayerModelCoordinator* Coordinator() override { return nullptr; }
    // The name alone is logged, which is why the expected lines read PMC.SetPlayerClan("Owls")
    // whatever else the clan holds.
    void SetPlayerClan(SDD::Clan clan) override { Log("SetPlayerClan", clan.Name); }
    void GotClanChatToken(std::string chatToken, std::string sessionToken) override {
        Log("GotClanChatToken", chatToken, sessionToken);
    }
    void HandleClanMessage(const SDD::ClanMessage& message) override { Log("HandleClanMessage", message.id); }
    void RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) override {
        Log("RuneUpgradeUpdateReceived", runeId, playerUpdated, clanUpdated);
    }
    // A canned answer that writes no log line, so the expected call lists don't show that the
    // question was asked.
    bool RuneUpgradeHeldWithPlayerHalf(int32_t) const override { return heldWithPlayerHalf; }

    // Tests set this to choose the answer above. It starts false, so a test about the donate view
    // has to turn it on.
    bool heldWithPlayerHalf = false;

private:
    // Each line gets the prefix "PMC", so coordinator calls and screen calls can be told apart in
    // one ordered list.
    template <class... Args>
    void Log(std::string_view method, const Args&... args) {
        CallLog::Of(engine_).Add(CallLine("PMC", method, args...));
    }
    Platform::Engine& engine_;
};

// Base fixture plus a recording clan host plugged into the engine's clan requests. The base is
// built first, so engine() is already usable when clanHost is initialized and when the constructor
// body registers it.
class ClanRequestsTest : public PlayerRequestTest {
protected:
    ClanRequestsTest() {
        ClanRequests(engine()).host = &clanHost;
        // The starting level matters: the donation test answers with level 5 and expects a pending
        // level-up because the player stands at 4 here.
        SetPlayer({{"DisplayName", "old"}, {"PlayerProgress", {{"Level", 4}}}});
    }
    // clanHost is destroyed before the base fixture, so the pointer is cleared first. Otherwise it
    // would dangle while the base part is torn down.
    ~ClanRequestsTest() override { ClanRequests(engine()).host = nullptr; }

    // Sends, waits for the request and its follow-ups to settle, and returns the calls made.
    Lines SendAndWait(const std::function<void()>& send, std::string_view path) {
        // Both marks are taken before sending. A request may log calls while it is being sent, as
        // the chest popup's opening shows, and those belong in the result too.
        const size_t mark = Calls().size();
        // Requests to the path are counted from here, so a test can send to the same path again
        // and again in a loop and still wait for the newest one.
        const size_t before = server.RequestsTo(path).size();
        send();
        // An EXPECT rather than an ASSERT, because gtest's ASSERT macros need a function returning
        // void. After a timeout the calls made so far are still returned for comparison.
        EXPECT_TRUE(RunUntilRequests(path, before + 1)) << path;
        return CallsSince(mark);
    }

    // The braces call the base's engine(), so the host logs into the same engine whose screens the
    // tests watch.
    RecordingClanHost clanHost{engine()};
};

json NamedClan(std::string_view name) { return {{"id", "c-1"}, {"Name", name}}; }

TEST_F(ClanRequestsTest, EachRequestSendsItsMethodPathFieldsAndPolicy) {
    using Loc = SDD::ClanLocationType;
    // Each row pairs a lambda that builds, sends and returns a request with the method, path,
    // fields and error policy expected of it. Session token "tok-1" is part of each path, though
    // its place varies: last for the clans/ paths, second for the player/ ones. The default search
    // is given Sort::Score, yet its expected fields hold no sort, so the order is applied on the
    // client after the reply.
    const std::vector<RequestCase> cases = {
        {"clan read", [](auto& e) { auto r = std::make_shared<ClanInfoWebRequest>(e); r->Send("c-1", {}, 0); return r; },
         "GET", "clans/getclaninfo/c-1/tok-1", {}, Mode::FireAndForget},
        {"create",
         [](auto& e) {
             auto r = std::make_shared<CreateClanWebRequest>(e);
             // Enums travel by name ("Country", "Private"), numbers as decimal text and this bool
             // as "True" with a capital T. The open, private and closed flags of the search below
             // use "1" and "0" instead, so the two forms must not be merged.
             r->Send({.clanName = "Iron Owls", .locType = Loc::Country, .locString = "NO", .desc = "We fight",
                      .icon = 3, .background = 4, .border = 5, .minTier = 2, .recruitment = SDD::ClanRecruitmentType::Private,
                      .inactiveDaysAutoKick = 14, .inactiveDaysAutoDemote = 30, .useGems = true});
             return r;
         },
         "POST", "clans/createclan/tok-1",
         {{"clanName", "Iron Owls"}, {"locationType", "Country"}, {"location", "NO"}, {"clanDesc", "We fight"},
          {"icon", "3"}, {"background", "4"}, {"border", "5"}, {"minTier", "2"}, {"recruitment", "Private"},
          {"inactiveDaysAutoKick", "14"}, {"inactiveDaysAutoDemote", "30"}, {"useGems", "True"}},
         Mode::FireAndForget},
        {"join", [](auto& e) { auto r = std::make_shared<JoinClanWebRequest>(e); r->Send("c-1"); return r; },
         "GET", "clans/joinclan/c-1/tok-1", {}, Mode::TimeoutRetryErrorRestart},
        {"chat token", [](auto& e) { auto r = std::make_shared<JoinClanChatWebRequest>(e); r->Send(); return r; },
         "GET", "clans/getclanchattoken/tok-1", {}, Mode::ClanChatRetry},
        {"default search",
         [](auto& e) { auto r = std::make_shared<SearchClansDefaultWebRequest>(e); r->Send(Loc::Continent, "DE", "EU", Sort::Score); return r; },
         "POST", "clans/defaultclansearch/tok-1",
         {{"locationType", "Continent"}, {"locationCountry", "DE"}, {"locationContinent", "EU"}}, Mode::FireAndForget},
        {"search, open only",
         [](auto& e) {
             auto r = std::make_shared<SearchClansWebRequest>(e);
             // With isOpen alone set, the other two recruitment flags are still sent, as "0",
             // rather than left out.
             r->Send({.searchString = "owl", .minScore = 100, .maxScore = 900, .locType = Loc::All, .locCountry = "",
                      .locContinent = "", .minMembers = 5, .maxMembers = 50, .isOpen = true});
             return r;
         },
         "POST", "clans/searchclans/tok-1",
         {{"searchString", "owl"}, {"locationType", "All"}, {"locationCountry", ""}, {"locationContinent", ""},
          {"minMembers", "5"}, {"maxMembers", "50"}, {"minScore", "100"}, {"maxScore", "900"},
          {"open", "1"}, {"private", "0"}, {"closed", "0"}},
         Mode::FireAndForget},
        {"donate", [](auto& e) { auto r = std::make_shared<DonateCardWebRequest>(e); r->Send(true, "m-9", 1); return r; },
         "GET", "player/tok-1/donatecards/m-9/1", {}, Mode::TimeoutRetryErrorRestart},
        {"clan chest", [](auto& e) { auto r = std::make_shared<OpenClanChestWebRequest>(e); r->Send(); return r; },
         "GET", "player/tok-1/openclanchest", {}, Mode::FireAndForget},
    };
    ExpectEachRequestSent(cases, json::object());
}

// SortClans works on a plain vector, so no engine or server is needed here.
TEST(ClanSort, OrdersByTheChosenKeyAndKeepsTiesInPlace) {
    // A short form of a clan with just what the sort looks at. The name is optional because a clan
    // from the server may come without one.
    struct Clan {
        std::optional<std::string> name;
        int members;
        int score;
    };
    auto make = [](const std::vector<Clan>& specs) {
        std::vector<SDD::Clan> clans;
        for (const Clan& spec : specs) {
            SDD::Clan clan;
            clan.Name = spec.name;
            clan.Score = spec.score;
            // Members is optional in the record, so the map has to be created before it is filled.
            // A spec with 0 members would give an empty map, not an absent one.
            clan.Members.emplace();
            // The keys m0, m1 and so on are distinct, so the map's size equals the wanted member
            // count.
            for (int i = 0; i < spec.members; ++i) (*clan.Members)["m" + std::to_string(i)] = SDD::ClanRank::Member;
            clans.push_back(std::move(clan));
        }
        return clans;
    };
    // The specs are picked to hold ties: indices 2 and 3 both have 20 members, and 1, 3 and 4 all
    // score 100. An unstable sort could swap those and fail the table.
    const std::vector<Clan> specs = {{"bravo", 10, 500}, {"Alpha", 30, 100}, {"charlie", 20, 900},
                                     {std::nullopt, 20, 100}, {"alpha", 5, 100}};
    struct Case {
        Sort sorting;
        std::vector<int> order;   // indices into specs
    };
    // For the two name orders no names are equal, so NameZA is the exact reverse of NameAZ: 3, 4,
    // 1, 0, 2 read backwards gives 2, 0, 1, 4, 3. The absent name therefore moves from first to
    // last. Case is a tie-breaker, not the main key, since "Alpha" still sorts before "bravo"
    // while following "alpha".
    const std::vector<Case> cases = {
        {Sort::Members, {1, 2, 3, 0, 4}},   // 30, 20, 20 (as they came), 10, 5
        {Sort::Score, {2, 0, 1, 3, 4}},     // 900, 500, then the 100s as they came
        {Sort::MAX, {2, 0, 1, 3, 4}},       // any other value sorts by score
        {Sort::NameAZ, {3, 4, 1, 0, 2}},    // absent first; "alpha" before "Alpha"
        {Sort::NameZA, {2, 0, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sorting));
        // Sorting happens in place, so every case starts from a fresh copy in the original order.
        std::vector<SDD::Clan> clans = make(specs);
        SortClans(clans, c.sorting);
        std::vector<SDD::Clan> expected = make(specs);
        // The five names, counting the absent one, are all different, so comparing names is enough
        // to identify the clans and gives readable failures.
        std::vector<std::optional<std::string>> got, want;
        for (const SDD::Clan& clan : clans) got.push_back(clan.Name);
        for (int i : c.order) want.push_back(expected[static_cast<size_t>(i)].Name);
        EXPECT_EQ(got, want);
    }
}

TEST_F(ClanRequestsTest, ASearchHandsTheBrowserItsClans) {
    // The lower score is listed first on purpose, so the reply is not already in the requested
    // order.
    server.Standing("clans/searchclans/tok-1",
                    Answer::Json({{"Clans", json::array({{{"Name", "low"}, {"Score", 10}}, {{"Name", "high"}, {"Score", 90}}})}}));
    const Lines calls = SendAndWait([&] { std::make_shared<SearchClansWebRequest>(engine())->Send({.sorting = Sort::Score}); },
                                    "clans/searchclans/tok-1");
    // The order itself is the sort's (above); the browser is told once, with both clans.
    EXPECT_EQ(calls, Lines{"BrowseClansUI.GotClans([2])"});
}

// One join request covers two entry points. With a message id it comes from an invitation in the
// inbox, and some results then also remove that message through a second request. Without an id no
// removal is expected.
TEST_F(ClanRequestsTest, JoinRepliesTouchTheInboxAndShowPopupsByResult) {
    // The popups look their texts up by key, so the expected lines below contain these values and
    // not the keys.
    host.localized = {{"ClanFullDesc", "It is full"}, {"ClanFullTitle", "Full"}, {"ClanTierReqDesc", "Tier too low"},
                      {"ClanTierReqTitle", "Tier"}};
    server.Standing("player/tok-1/removeinboxmessage/msg-1", Answer::Json({{"Succeeded", true}}));
    // The invitation's removal: its reply's (absent) record and achievements, then the news again.
    const Lines inboxClaimed = {"PMC.RefreshRemotePlayer(null)", "PMC.ReportAchievements(null)"};
    // The last call of a removal, used below both as the sign that a case expects one and as the
    // event to wait for.
    const std::string inboxRemoved = "NewsUI.Show(null, true)";
    struct Case {
        std::string name;
        // Set when the join answers an invitation; absent when it starts from the clan screen.
        std::optional<std::string> messageId;
        json reply;
        Lines calls;
    };
    const json success = {{"result", 0}, {"Clan", NamedClan("Owls")}, {"Player", NamedPlayer("member")}};
    // Results 0 and 1 settle the invitation: after joining, or after hearing that the clan is
    // full, the message goes. Results 2 and 3 leave it in the inbox and show nothing. Result 4
    // shows the tier popup. On success the clan is set before the player record is refreshed, and
    // the clan screen is opened after both.
    const std::vector<Case> cases = {
        {"from an invitation, joined", "msg-1", success,
         {"PMC.SetPlayerClan(\"Owls\")", "PMC.RefreshRemotePlayer(\"member\")", "ClanUI.Initialize(null)", inboxClaimed[0],
          inboxClaimed[1], inboxRemoved}},
        {"from an invitation, full", "msg-1", {{"result", 1}},
         {"InfoPopupUI.ShowInfo(\"It is full\", \"Full\", false, null, null, null, null, null, null)", inboxClaimed[0],
          inboxClaimed[1], inboxRemoved}},
        {"from an invitation, closed", "msg-1", {{"result", 2}}, {}},
        {"from an invitation, pending", "msg-1", {{"result", 3}}, {}},
        {"from the clan screen, joined", std::nullopt, success,
         {"PMC.SetPlayerClan(\"Owls\")", "PMC.RefreshRemotePlayer(\"member\")", "ClanUI.Initialize(null)"}},
        {"below the tier", std::nullopt, {{"result", 4}}, {"InfoPopupUI.ShowInfo(\"Tier too low\", \"Tier\", false, null, null, null, null, null, null)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the previous case's answer for the same path, so the cases can share one clan
        // id.
        server.Standing("clans/joinclan/c-1/tok-1", Answer::Json(c.reply));
        // The server's request list grows over all cases, so the check at the end of the loop
        // compares against this count and not against zero.
        const size_t inboxBefore = server.RequestsTo("player/tok-1/removeinboxmessage/msg-1").size();
        // A separate mark is needed because the calls returned by SendAndWait may stop short of
        // the removal's reply. Reading from here after the wait below gives the join and the
        // removal as one list.
        const size_t mark = Calls().size();
        SendAndWait([&] { std::make_shared<JoinClanWebRequest>(engine())->Send("c-1", c.messageId); }, "clans/joinclan/c-1/tok-1");
        const bool removes = std::find(c.calls.begin(), c.calls.end(), inboxRemoved) != c.calls.end();
        if (removes) {
            // The removal is a request of its own with its own reply, so its final call is awaited
            // before the lists are compared.
            ASSERT_TRUE(RunUntilCall(inboxRemoved));
        }
        EXPECT_EQ(CallsSince(mark), c.calls);
        // Also checks the cases that expect no removal, where a stray request might otherwise go
        // unnoticed.
        EXPECT_EQ(server.RequestsTo("player/tok-1/removeinboxmessage/msg-1").size(), inboxBefore + (removes ? 1 : 0));
    }
}

TEST_F(ClanRequestsTest, TheChatTokenIsOnlyASuccessThatNamesAChatServer) {
    struct Case {
        std::string name;
        Answer answer;
        bool handedOn;
    };
    // A token has four parts split by colons, with the host second and the port third. The 500 row
    // carries a well-formed token, so its status alone must reject it. Ports run from 1 to 65535
    // in decimal: 0, 65536 and 0x10 each fall outside. The accepted text is passed on as received,
    // trailing space and newline included.
    const std::vector<Case> cases = {
        {"a token, untrimmed", Answer::Text("clan-1:127.0.0.1:4100:chat-9 \n"), true},
        {"an error page naming a host", Answer::Status(500, "clan-1:evil.example:443:chat-9"), false},
        {"an error body of a quiet failure", Answer::Status(404, "Not found"), false},
        {"three parts", Answer::Text("clan-1:127.0.0.1:4100"), false},
        {"no host", Answer::Text("clan-1::4100:chat-9"), false},
        {"port 0", Answer::Text("clan-1:127.0.0.1:0:chat-9"), false},
        {"port 65536", Answer::Text("clan-1:127.0.0.1:65536:chat-9"), false},
        {"port not decimal", Answer::Text("clan-1:127.0.0.1:0x10:chat-9"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing("clans/getclanchattoken/tok-1", c.answer);
        const Lines calls =
            SendAndWait([&] { std::make_shared<JoinClanChatWebRequest>(engine())->Send(); }, "clans/getclanchattoken/tok-1");
        // The second argument is the session token of the request, handed on beside the chat
        // token. Refused answers must leave the log empty, with no popup either.
        if (c.handedOn) { EXPECT_EQ(calls, Lines{"PMC.GotClanChatToken(\"clan-1:127.0.0.1:4100:chat-9 \n\", \"tok-1\")"}); }
        else EXPECT_EQ(calls, Lines{});
    }
    // No log line names the session token or the refused page's host.
    for (const auto& line : eng.logs().Lines()) EXPECT_EQ(line.text.find("evil.example"), std::string::npos) << line.text;
}

// Two separate results are checked: the caller's callback, which needs a success, and the rune
// report, which needs a rune id other than 0. A 500 still yields the report, while a body that is
// not a readable record yields neither.
TEST_F(ClanRequestsTest, TheClanReadCallsBackOnSuccessAndReportsTheRunesHalfWhateverTheReply) {
    const json info = {{"clan", NamedClan("Owls")}, {"onlineCount", 3}};
    struct Case {
        std::string name;
        Answer answer;
        int32_t runeId;
        bool held;
        Lines calls;
    };
    // In the reports the arguments are the rune id, then false for the player's half and true for
    // the clan's half. The last row holds the player's half but leaves the popup hidden, so the
    // donate view stays closed. The next test shows the other side.
    const std::vector<Case> cases = {
        {"success, no rune", Answer::Json(info), 0, false, {"Caller.callback(3)"}},
        {"success with a rune", Answer::Json(info), 7, false, {"Caller.callback(3)", "PMC.RuneUpgradeUpdateReceived(7, false, true)"}},
        {"error with a rune", Answer::Status(500), 7, false, {"PMC.RuneUpgradeUpdateReceived(7, false, true)"}},
        {"not a record", Answer::BadJson(), 7, false, {}},
        {"held with the player's half, popup hidden", Answer::Json(info), 7, true,
         {"Caller.callback(3)", "PMC.RuneUpgradeUpdateReceived(7, false, true)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clanHost.heldWithPlayerHalf = c.held;
        server.Standing("clans/getclaninfo/c-1/tok-1", c.answer);
        const Lines calls = SendAndWait(
            [&] {
                // The callback writes into the same log as the coordinator, which lets the test
                // check that it runs before the rune report.
                std::make_shared<ClanInfoWebRequest>(engine())->Send(
                    "c-1", [this](const SDD::ClanInfoPayload& p) { CallLog::Of(engine()).Add(CallLine("Caller", "callback", p.onlineCount)); },
                    c.runeId);
            },
            "clans/getclaninfo/c-1/tok-1");
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ClanRequestsTest, TheClanReadOpensTheDonateViewWhenThePlayersHalfIsInAndThePopupShows) {
    // The cast is unchecked and relies on the menu being built from the headless screens. The
    // assertion after it catches a missing screen.
    HeadlessRuneSelectionUI* runes = static_cast<HeadlessRuneSelectionUI*>(menu->runeSelectionUI.get());
    ASSERT_NE(runes, nullptr);
    // Three things have to hold together for the donate view: the popup handler is shown, the rune
    // info popup is active and the player's half is held.
    runes->popupHandler->Show();
    runes->runeInfoPopup->object().SetActive(true);
    clanHost.heldWithPlayerHalf = true;
    server.Standing("clans/getclaninfo/c-1/tok-1", Answer::Json({{"clan", NamedClan("Owls")}}));
    const Lines calls = SendAndWait([&] { std::make_shared<ClanInfoWebRequest>(engine())->Send("c-1", {}, 7); },
                                    "clans/getclaninfo/c-1/tok-1");
    // The view opens before the update is reported. No callback was passed, so there is no Caller
    // line.
    EXPECT_EQ(calls, (Lines{"RuneInfoUI.ShowDonateRunePoints()", "PMC.RuneUpgradeUpdateReceived(7, false, true)"}));
}

TEST_F(ClanRequestsTest, ADonationHandsItsMessageOnBeforeTheRecordIsRefreshed) {
    // The player's level here is one above the fixture's 4, and the reward numbers differ from
    // each other so that swapped arguments would show.
    server.Standing("player/tok-1/donatecards/m-9/1",
                    Answer::Json({{"Player", {{"DisplayName", "donor"}, {"PlayerProgress", {{"Level", 5}}}}},
                                  {"donatedCardCount", 1},
                                  {"donationGoldReward", 20},
                                  {"donationXPReward", 3},
                                  {"donationRequestID", "m-9"},
                                  {"donationMessage", {{"id", "msg-d"}, {"messageType", 2}}}}));
    const Lines calls = SendAndWait([&] { std::make_shared<DonateCardWebRequest>(engine())->Send(true, "m-9", 1); },
                                    "player/tok-1/donatecards/m-9/1");
    // The order is part of the contract: the reward is animated with 20 gold and 3 XP, the message
    // is handed over, the record is refreshed, and the donate button is enabled again last.
    EXPECT_EQ(calls, (Lines{"ClanHubUI.AnimateDonationReward(\"m-9\", 20, 3)", "PMC.HandleClanMessage(\"msg-d\")",
                            "PMC.RefreshRemotePlayer(\"donor\")", "ClanHubUI.SetDonateButtonInteractability(true)"}));
    // Level 4 before and 5 in the reply, so a level-up is waiting to be shown.
    EXPECT_TRUE(menu->levelUpPending);
}

TEST_F(ClanRequestsTest, ACreatedClanBecomesThePlayersAndAsksForTheChatToken) {
    server.Standing("clans/createclan/tok-1",
                    Answer::Json({{"Succeeded", true}, {"Clan", NamedClan("Owls")}, {"Player", NamedPlayer("leader")}}));
    // The chat token request follows a successful creation by itself, so it needs an answer ready
    // before the creation is sent.
    server.Standing("clans/getclanchattoken/tok-1", Answer::Text("clan-1:127.0.0.1:4100:chat-9"));
    const Lines calls = SendAndWait([&] { std::make_shared<CreateClanWebRequest>(engine())->Send({.clanName = "Owls"}); },
                                    "clans/createclan/tok-1");
    ASSERT_TRUE(RunUntilRequests("clans/getclanchattoken/tok-1", 1));
    // The follow-up may already have added its own line, so the first three calls are compared.
    // With fewer than three the whole list is used, which avoids reading past its end and lets the
    // failure show what came.
    EXPECT_EQ(calls.size() >= 3 ? Lines(calls.begin(), calls.begin() + 3) : calls,
              (Lines{"PMC.SetPlayerClan(\"Owls\")", "PMC.RefreshRemotePlayer(\"leader\")", "ClanUI.Initialize(null)"}));

    server.Standing("clans/createclan/tok-1", Answer::Json({{"Succeeded", false}, {"Error", "NameTaken"}}));
    // The reply's Error is a localization key, so giving it a text lets the test tell the
    // translated reason from the raw key.
    Platform::Localization::Of(engine()).Set("en", "NameTaken", "That name is taken");
    const Lines refused = SendAndWait([&] { std::make_shared<CreateClanWebRequest>(engine())->Send({.clanName = "Owls"}); },
                                      "clans/createclan/tok-1");
    // A refusal changes nothing; it tells the player the reply's reason, in words.
    ASSERT_EQ(refused.size(), 1u);
    // rfind with position 0 tests for a prefix, leaving the text's remaining display arguments
    // unchecked.
    EXPECT_EQ(refused[0].rfind("MainMenuUI.ShowFloatingText(\"That name is taken\"", 0), 0u) << refused[0];
    // Still the one request from the successful creation, so the refusal asked for no token.
    EXPECT_EQ(server.RequestsTo("clans/getclanchattoken/tok-1").size(), 1u);
}

TEST_F(ClanRequestsTest, TheClanChestWaitsOnTheClanChestAndShowsItsReward) {
    // The wanted chest is second in the list, so taking the first entry would open chest 4 instead
    // of 9.
    SetMeta({{"ChestRewardRuleset",
              {{"ChestRewardsV2", json::array({{{"ChestId", 4}, {"ChestName", "Wood"}}, {{"ChestId", 9}, {"ChestName", "Clan"}}})}}}});
    server.Standing("player/tok-1/openclanchest",
                    Answer::Json({{"Reward", {{"ChestId", 9}}}, {"Player", NamedPlayer("opened")}, {"achievementPayloads", json::array()}}));
    const Lines calls = SendAndWait([&] { std::make_shared<OpenClanChestWebRequest>(engine())->Send(); }, "player/tok-1/openclanchest");
    ASSERT_EQ(calls.size(), 4u);
    // The popup opens before the reply is handled. Its id cannot come from the reply, since the
    // failing send below opens it with 9 as well; it comes from the ruleset set above.
    EXPECT_EQ(calls[0], "ChestPopupUI.Initialize(9, 0)");
    EXPECT_EQ(calls[1].rfind("ChestPopupUI.ReceiveChestReward(", 0), 0u) << calls[1];
    EXPECT_EQ(calls[2], "PMC.RefreshRemotePlayer(\"opened\")");
    // An empty achievement list is reported as [0], a list of length zero. That differs from the
    // null in the join test, where the reply had no list at all.
    EXPECT_EQ(calls[3], "PMC.ReportAchievements([0])");

    server.Standing("player/tok-1/openclanchest", Answer::Status(500));
    const Lines failed = SendAndWait([&] { std::make_shared<OpenClanChestWebRequest>(engine())->Send(); }, "player/tok-1/openclanchest");
    // On an error the waiting popup must be closed again, or the player would be left in front of
    // a chest that gets no reward.
    EXPECT_EQ(failed, (Lines{"ChestPopupUI.Initialize(9, 0)", "ChestPopupUI.CloseUI()"}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
