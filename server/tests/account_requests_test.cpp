// The account's requests against the fake game server: the nine calls' methods, paths, fields
// and policies; the calls after a success, a refusal and an error reply; the refused tutorial
// chest, the end of the tutorial, the repair's restart and the inbox claim's order.

#include <gtest/gtest.h>

#include <functional>

#include "presentation/headless/call_log.h"
#include "server/account_requests.h"
#include "server/tests/support/player_request_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Mode = WebRequestErrorHandling;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Sends each account request to a scripted game server and compares what follows with exact lines
// from one shared call log. The fixture starts from a player named "old", so a record that
// replaces it can be recognised by its name. SendAndWait carries most tests: it marks the log,
// sends, waits for the request on the given path and returns the lines added since the mark. Cases
// of a table run one after another in the same engine, so the player record, restart count and log
// carry over, and the checks use marks, differences or the last accepted record.
class AccountRequestsTest : public PlayerRequestTest {
protected:
    AccountRequestsTest() { SetPlayer(NamedPlayer("old")); }

    // The path must be the one the send really asks for. Its request count is taken before
    // sending, so requests of earlier cases don't end the wait: with one already on the path, it
    // waits for the second. A missing request fails the expectation but still returns the lines
    // collected.
    Lines SendAndWait(const std::function<void()>& send, std::string_view path) {
        const size_t mark = Calls().size();
        const size_t before = server.RequestsTo(path).size();
        send();
        EXPECT_TRUE(RunUntilRequests(path, before + 1)) << path;
        return CallsSince(mark);
    }
    // Runs the header's pending fly-ins; the calls they made.
    Lines FinishFlyIn() {
        const size_t mark = Calls().size();
        menu->RunHeaderStatCallbacks();
        return CallsSince(mark);
    }
};

TEST_F(AccountRequestsTest, EachRequestSendsItsMethodPathFieldsAndPolicy) {
    using T = SDD::Tutorial;
    // Each lambda returns its request, so the shared helper still holds the object after Send. The
    // columns after it are method, path, form fields and failure policy. Enum values travel as
    // numbers: TutorialSecondMetagame with 12 actions becomes "settutorial/4/12". The player's
    // name goes in a POST field with its space intact, not in the path.
    const std::vector<RequestCase> cases = {
        {"tutorial chest 1", [](auto& e) { auto r = std::make_shared<AwardTutorialChestWebRequest>(e); r->Send(1); return r; },
         "GET", "player/tok-1/tutorialonechest/", {}, Mode::TimeoutRetryErrorRestart},
        {"tutorial chest 2", [](auto& e) { auto r = std::make_shared<AwardTutorialChestWebRequest>(e); r->Send(2); return r; },
         "GET", "player/tok-1/tutorialtwochest/", {}, Mode::TimeoutRetryErrorRestart},
        {"tutorial gems", [](auto& e) { auto r = std::make_shared<AwardTutorialGemsWebRequest>(e); r->Send(); return r; },
         "GET", "player/tok-1/awardtutorialgems/", {}, Mode::TimeoutRetryErrorRestart},
        {"store progress", [](auto& e) { auto r = std::make_shared<UpdateTutorialWebRequest>(e); r->Send(T::TutorialSecondMetagame, 12); return r; },
         "GET", "player/tok-1/settutorial/4/12", {}, Mode::TimeoutRetryErrorRestart},
        {"repair", [](auto& e) { auto r = std::make_shared<FixTutorialWebRequest>(e); r->Send(T::TutorialFirstMatch, 3); return r; },
         "GET", "player/tok-1/fixtutorial/1/3", {}, Mode::TimeoutRetryErrorRestart},
        {"kingdom", [](auto& e) { auto r = std::make_shared<SetKingdomWebRequest>(e); r->Send(6); return r; },
         "GET", "player/tok-1/setkingdom/6", {}, Mode::TimeoutRetryErrorRestart},
        {"name", [](auto& e) { auto r = std::make_shared<SetPlayerNameWebRequest>(e); r->Send("Ada Lovelace"); return r; },
         "POST", "player/tok-1/setnamev2", {{"newName", "Ada Lovelace"}}, Mode::FireAndForget},
        {"inbox claim", [](auto& e) { auto r = std::make_shared<RemoveInboxMessageRequest>(e); r->Send("msg-42", {}); return r; },
         "GET", "player/tok-1/removeinboxmessage/msg-42", {}, Mode::FireAndForget},
        {"season statistics", [](auto& e) { auto r = std::make_shared<SeasonStatsWebRequest>(e); r->Send({}); return r; },
         "GET", "player/tok-1/getseasonstats", {}, Mode::FireAndForget},
        {"public profile, no token", [](auto& e) { auto r = std::make_shared<PublicProfileWebRequest>(e); r->Send("pp-7", {}); return r; },
         "GET", "playerpublicprofile/pp-7", {}, Mode::FireAndForget},
    };
    ExpectEachRequestSent(cases, NamedPlayer("new"));
}

TEST_F(AccountRequestsTest, AnInvalidTutorialChestNumberLogsAndSendsNothing) {
    // 0 and 3 lie just outside the two accepted numbers, 1 and 2; -1 covers a negative one.
    for (int n : {0, 3, -1}) {
        std::make_shared<AwardTutorialChestWebRequest>(engine())->Send(n);
        // The number is part of the message, so each pass looks for its own line and expects it
        // once.
        EXPECT_EQ(LogLines("Invalid tutorial chest number given: " + std::to_string(n)).size(), 1u);
    }
    // Gives a request that was queued by mistake time to reach the server; without the wait the
    // zero count below could pass too early.
    RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestCount(), 0u);
    // A refused number must not leave a request marked as under way either.
    EXPECT_FALSE(QueuedWebAPIRequest::requestEnroute(engine()));
}

// The path serves twice: the answer is installed there, and the wait counts requests there. The
// calls are the full expected log, so an empty list means that the reply reaches nobody.
struct ReplyCase {
    std::string name;
    std::string path;
    std::function<void(Platform::Engine&)> send;
    Answer answer;
    Lines calls;
};

TEST_F(AccountRequestsTest, RepliesReachTheScreensAndTheCoordinatorInOrder) {
    using T = SDD::Tutorial;
    // The title comes from the localisation table; this entry makes "Problem" appear in the popup
    // line of the claim refused with text.
    host.localized["IAPErrorTitle"] = "Problem";
    // The callback writes its own log line, which lets a case check its place after the refresh
    // and the achievements, or its absence after a refusal. The id is captured by value because
    // the returned function outlives this call.
    const auto claim = [](std::string id) {
        return [id](Platform::Engine& e) {
            std::make_shared<RemoveInboxMessageRequest>(e)->Send(id, [&e] { CallLog::Of(e).Add("Caller.callback()"); });
        };
    };
    // Order matters in these lists. A tutorial chest refreshes the record before its tutorial
    // event, while the gems raise the event first. Refused gems still refresh the record but raise
    // no event. The tutorial ends only when both numbers are 0: 0/0 finishes it, 0/4 and 3/0 just
    // refresh. A refused claim neither refreshes nor calls back, and shows a popup only if the
    // server gave a text.
    const std::vector<ReplyCase> cases = {
        {"tutorial chest 1", "player/tok-1/tutorialonechest/", [](auto& e) { std::make_shared<AwardTutorialChestWebRequest>(e)->Send(1); },
         Answer::Json(NamedPlayer("chest1")), {"PMC.RefreshRemotePlayer(\"chest1\")", "TutorialUI.TriggerTutorialEvent(3, 15)"}},
        {"tutorial chest 2", "player/tok-1/tutorialtwochest/", [](auto& e) { std::make_shared<AwardTutorialChestWebRequest>(e)->Send(2); },
         Answer::Json(NamedPlayer("chest2")), {"PMC.RefreshRemotePlayer(\"chest2\")", "TutorialUI.TriggerTutorialEvent(4, 16)"}},
        {"tutorial gems, shop without a gem pack image", "player/tok-1/awardtutorialgems/",
         [](auto& e) { std::make_shared<AwardTutorialGemsWebRequest>(e)->Send(); },
         Answer::Json({{"Succeeded", true}, {"GemsAmount", 30}, {"Player", NamedPlayer("gems")}}),
         {"TutorialUI.TriggerTutorialEvent(4, 27)", "PMC.RefreshRemotePlayer(\"gems\")"}},
        {"tutorial gems refused", "player/tok-1/awardtutorialgems/", [](auto& e) { std::make_shared<AwardTutorialGemsWebRequest>(e)->Send(); },
         Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("no gems")}}), {"PMC.RefreshRemotePlayer(\"no gems\")"}},
        {"the tutorial is over", "player/tok-1/settutorial/0/0", [](auto& e) { std::make_shared<UpdateTutorialWebRequest>(e)->Send(T::None, 0); },
         Answer::Json({{"Player", NamedPlayer("done")}}), {"PMC.RefreshRemotePlayer(\"done\")", "PMC.TutorialFinished()"}},
        {"tutorial 0 with actions is not over", "player/tok-1/settutorial/0/4",
         [](auto& e) { std::make_shared<UpdateTutorialWebRequest>(e)->Send(T::None, 4); },
         Answer::Json({{"Player", NamedPlayer("step")}}), {"PMC.RefreshRemotePlayer(\"step\")"}},
        {"another tutorial at 0 actions is not over", "player/tok-1/settutorial/3/0",
         [](auto& e) { std::make_shared<UpdateTutorialWebRequest>(e)->Send(T::TutorialFirstMetagame, 0); },
         Answer::Json({{"Player", NamedPlayer("step")}}), {"PMC.RefreshRemotePlayer(\"step\")"}},
        {"kingdom", "player/tok-1/setkingdom/2", [](auto& e) { std::make_shared<SetKingdomWebRequest>(e)->Send(2); },
         Answer::Json(NamedPlayer("kingdom")), {"PMC.RefreshRemotePlayer(\"kingdom\")"}},
        {"name accepted", "player/tok-1/setnamev2", [](auto& e) { std::make_shared<SetPlayerNameWebRequest>(e)->Send("Ada"); },
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("Ada")}}), {"PMC.PlayerNameUpdated(\"Ada\")"}},
        {"name refused", "player/tok-1/setnamev2", [](auto& e) { std::make_shared<SetPlayerNameWebRequest>(e)->Send("x"); },
         Answer::Json({{"Succeeded", false}, {"errorCode", "NameLengthIssue"}}), {"PMC.PlayerNameRejected(\"NameLengthIssue\")"}},
        {"name error page", "player/tok-1/setnamev2", [](auto& e) { std::make_shared<SetPlayerNameWebRequest>(e)->Send("x"); },
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("error page")}}, 500), {}},
        {"inbox claim of a card only", "player/tok-1/removeinboxmessage/m1", claim("m1"),
         Answer::Json({{"Succeeded", true}, {"CardPayloads", {{{"CardId", 3}}}}, {"Player", NamedPlayer("claimed")},
                       {"AchievementPayloads", json::array()}}),
         {"MainMenuUI.AddHeaderStats(0, 0, 0, 0, 0, action)", "ChestPopupUI.QueueRewards([1], null, {}, null)",
          "PMC.RefreshRemotePlayer(\"claimed\")", "PMC.ReportAchievements([0])", "Caller.callback()"}},
        {"inbox claim of nothing", "player/tok-1/removeinboxmessage/m2", claim("m2"),
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("plain")}}),
         {"PMC.RefreshRemotePlayer(\"plain\")", "PMC.ReportAchievements(null)", "Caller.callback()"}},
        {"inbox claim refused with text", "player/tok-1/removeinboxmessage/m3", claim("m3"),
         Answer::Json({{"Succeeded", false}, {"ErrorMessage", "Already claimed"}, {"Player", NamedPlayer("x")}}),
         {"InfoPopupUI.ShowInfo(\"Already claimed\", \"Problem\", false, null, null, null, null, null, null)"}},
        {"inbox claim refused silently", "player/tok-1/removeinboxmessage/m4", claim("m4"),
         Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("x")}}), {}},
        {"inbox claim error page", "player/tok-1/removeinboxmessage/m5", claim("m5"),
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("error page")}}, 400), {}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed just before each send because several cases share a path: the three name cases
        // all use "setnamev2" and each needs its own answer.
        server.Standing(c.path, c.answer);
        EXPECT_EQ(SendAndWait([&] { c.send(engine()); }, c.path), c.calls);
    }
    // "plain" came with claim m2, the last accepted record. The claims after it, m3 to m5, carried
    // "x" and "error page", and neither may replace the player.
    EXPECT_EQ(playerHost.player->DisplayName, "plain");
    // Covers the error pages too: the 500 for the name and the 400 for the claim end without a
    // restart.
    EXPECT_EQ(host.restarts, 0);
}

TEST_F(AccountRequestsTest, TheTutorialGemsFlyInFromTheFirstGemPackOnlyWhileTheShopIsOpen) {
    ShopUI* shop = ShopUI::instance(engine());
    ASSERT_NE(shop, nullptr);
    Platform::GameObject& image = engine().CreateObject("GemImage");
    // A position away from the origin, so that it can be told apart from an origin nobody set.
    image.transform().SetPosition({3, 4, 0});
    shop->gemUIItems.push_back({image});
    const std::string path = "player/tok-1/awardtutorialgems/";
    server.Standing(path, Answer::Json({{"Succeeded", true}, {"GemsAmount", 30}, {"Player", NamedPlayer("gems")}}));
    // With an image in the shop's gem list, the fly-in of 30 gems appears between the tutorial
    // event and the refresh.
    EXPECT_EQ(SendAndWait([&] { std::make_shared<AwardTutorialGemsWebRequest>(engine())->Send(); }, path),
              (Lines{"TutorialUI.TriggerTutorialEvent(4, 27)", "MainMenuUI.AddHeaderStats(0, 30, 0, 0, 0, null)",
                     "PMC.RefreshRemotePlayer(\"gems\")"}));
    ASSERT_EQ(menu->headerOrigins.size(), 1u);
    // Index 1 is the gems' origin, matching the second amount of AddHeaderStats. The entry before
    // it stays at zero because only gems are awarded.
    EXPECT_EQ(menu->headerOrigins[0][1], glm::vec3(3, 4, 0));
    EXPECT_EQ(menu->headerOrigins[0][0], glm::vec3(0, 0, 0));

    // The shop is destroyed and the engine stepped before the same request goes out again. The
    // same answer then gives the event and the refresh, but no fly-in.
    engine().Destroy(shop->object());
    eng.Step();
    EXPECT_EQ(SendAndWait([&] { std::make_shared<AwardTutorialGemsWebRequest>(engine())->Send(); }, path),
              (Lines{"TutorialUI.TriggerTutorialEvent(4, 27)", "PMC.RefreshRemotePlayer(\"gems\")"}));
}

TEST_F(AccountRequestsTest, ATutorialRepairRestartsOnAnyReplyThatReachesIt) {
    struct Case {
        std::string name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"a record", Answer::Json(NamedPlayer("fixed"))},
        {"an empty body", Answer::Text("")},
        {"not JSON", Answer::BadJson()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host's count keeps growing through the table, so each case measures its own
        // difference.
        const int restarts = host.restarts;
        server.Standing("player/tok-1/fixtutorial/2/35", c.answer);
        // No lines are expected even for the readable record: "fixed" is not handed to the
        // coordinator, and the restart is the only effect.
        EXPECT_EQ(SendAndWait([&] { std::make_shared<FixTutorialWebRequest>(engine())->Send(SDD::Tutorial::TutorialSecondMatch, 35); },
                              "player/tok-1/fixtutorial/2/35"),
                  Lines{});
        EXPECT_EQ(host.restarts - restarts, 1);
    }
}

TEST_F(AccountRequestsTest, SeasonStatisticsAndProfilesReachTheirCallbacks) {
    std::vector<std::string> heard;
    // Writes the number of statistics and, if there are any, the first one's English name. An
    // empty list would be heard as "stats 0", which keeps it distinct from a callback that was
    // never called.
    const auto stats = [&](const std::vector<SDD::ServerStatTranslation>& s) {
        heard.push_back("stats " + std::to_string(s.size()) + (s.empty() ? "" : " " + s[0].NameFor("en")));
    };
    const std::string statsPath = "player/tok-1/getseasonstats";
    struct Case {
        std::string name;
        Answer answer;
        std::vector<std::string> heard;
    };
    // The second statistic has no names but still counts, hence "stats 2 Wins". The error page
    // holds a readable empty list, so reading it by mistake would add "stats 0".
    const std::vector<Case> cases = {
        {"two stats", Answer::Json({{"Stats", {{{"StatValue", 4}, {"StatNames", {{"en", "Wins"}}}}, {{"StatValue", 1}}}}}),
         {"stats 2 Wins"}},
        {"an empty reply calls nothing", Answer::Text(""), {}},
        {"an error page calls nothing", Answer::Json({{"Stats", json::array()}}, 500), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        server.Standing(statsPath, c.answer);
        // The returned log lines are ignored here; these replies are judged by what the callback
        // heard.
        SendAndWait([&] { std::make_shared<SeasonStatsWebRequest>(engine())->Send(stats); }, statsPath);
        EXPECT_EQ(heard, c.heard);
    }

    heard.clear();
    server.Standing("playerpublicprofile/pp-9", Answer::Json({{"DisplayName", "Rival"}}));
    SendAndWait([&] {
        std::make_shared<PublicProfileWebRequest>(engine())->Send("pp-9", [&](const SDD::PlayerProfile& p) {
            // A profile without a name would be heard as "profile ?" instead of failing on the
            // missing value.
            heard.push_back("profile " + p.DisplayName.value_or("?"));
        });
    }, "playerpublicprofile/pp-9");
    EXPECT_EQ(heard, std::vector<std::string>{"profile Rival"});
    // Counts over the whole test, so the failed statistics call must not have raised an alert
    // either.
    EXPECT_EQ(host.alertsShown, 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
