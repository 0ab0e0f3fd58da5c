/*
 * Sends real request objects at a fake game server and checks what each one does about the reply.
 * A test sets the server's answers, sends a DirectRequest, runs frames until the call has ended,
 * then compares the request counts, callbacks, alerts, overlay and log lines. The first half is a
 * table of error mode, reply and battle state, run by a single parameterised test. The later tests
 * cover what the table leaves out: time-outs, form fields, alert texts, a missing controller, the
 * session token in logs, and a moved API base.
 */
#include "server/web_api_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/tests/support/server_test_fixture.h"
#include "server/tests/support/test_requests.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Mode = WebRequestErrorHandling;
using namespace std::chrono_literals;

// ---------------------------------------------------------------------------------------------
// Each mode against each kind of reply, in a battle and outside one.

enum class Reply { Success, NoAnswer, Error500, Error404, Error503 };

// One row of the table: the first three fields are the set-up, the rest the expected counts.
// Cases() fills rows by position, so a new field belongs at the end, with a default.
struct PolicyCase {
    Mode mode;
    Reply reply;
    bool inBattle;
    // Counts the first attempt too, so a call that uses up its five retries has 6 here.
    int sends;
    // Callbacks need a reply to hand over, so this is 0 in the NoAnswer rows even where the call
    // ends quietly.
    int callbacks;
    int alerts;
    int restarts;
    // Defaults to 0 because a single row, the unanswered ClanChatRetry outside a battle, expects a
    // delayed clan reconnect.
    int clanRetries = 0;
};

std::string ReplyName(Reply r) {
    switch (r) {
    case Reply::Success: return "Success";
    case Reply::NoAnswer: return "NoAnswer";
    case Reply::Error500: return "Error500";
    case Reply::Error404: return "Error404";
    case Reply::Error503: return "Error503";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers that warn
    // about unhandled enumerators can point out a new one.
    return "?";
}

// GoogleTest builds a new fixture object for each row, so counts in the fixture's members start
// afresh.
class PolicyTable : public ServerCallTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTable, DecidesCallbackSendsAlertAndRestart) {
    const PolicyCase c = GetParam();
    // Set before sending, because the request asks the host about the battle when the outcome
    // arrives, not when the call is made.
    host.inBattle = c.inBattle;
    switch (c.reply) {
    // A standing answer serves repeated attempts, which the rows with six sends rely on.
    case Reply::Success: server.Standing("player/t/thing", Answer::Json({{"ok", true}})); break;
    case Reply::NoAnswer: server.Standing("player/t/thing", Answer::Unanswered()); break;
    case Reply::Error500: server.Standing("player/t/thing", Answer::Status(500, "busy")); break;
    case Reply::Error404: server.Standing("player/t/thing", Answer::Status(404)); break;
    case Reply::Error503: server.Standing("player/t/thing", Answer::Status(503)); break;
    }
    auto call = std::make_shared<DirectRequest>(engine(), journal, "thing");
    call->Send({.path = "player/t/thing", .method = "POST", .mode = c.mode, .fields = {{"a", "1"}}});
    // Waits for the HTTP client to run dry rather than for a callback, since many rows expect
    // none. A retry is sent from inside the completion of the attempt before it.
    ASSERT_TRUE(RunUntil([&] { return http.Pending() == 0; }));
    RunFor(20ms);   // nothing further happens

    EXPECT_EQ(static_cast<int>(server.RequestCount()), c.sends);
    EXPECT_EQ(call->result.callbacks, c.callbacks);
    EXPECT_EQ(host.alertsShown, c.alerts);
    EXPECT_EQ(host.restarts, c.restarts);
    EXPECT_EQ(static_cast<int>(host.clanRetries.size()), c.clanRetries);
    // The list is empty in the other rows, so it is indexed only where an entry is expected. The
    // 10 is the delay in seconds that the request passes to the host.
    if (c.clanRetries) {
        EXPECT_EQ(host.clanRetries[0], 10);
    }
    EXPECT_EQ(overlay.shows, c.sends - 1);   // shown for each retry
    EXPECT_FALSE(overlay.visible);           // and hidden by what ended the call
    // Each retry takes one from a limit of 5: a single send leaves 5, six sends leave 0.
    EXPECT_EQ(call->retryLimit, 5 - (c.sends - 1));
    // A retry builds a new form from the stored fields; this catches a resend that lost them.
    for (const auto& r : server.Requests()) EXPECT_EQ(r.Field("a"), "1");
}

// Builds the 60 rows, six modes by five replies by two battle states, each combination once. After
// mode, reply and battle the numbers are sends, callbacks, alerts, restarts and, where given, clan
// retries.
std::vector<PolicyCase> Cases() {
    const Mode FF = Mode::FireAndForget, ER = Mode::ErrorRestart, TR = Mode::TimeoutRetry,
               TRER = Mode::TimeoutRetryErrorRestart, CC = Mode::ClanChatRetry, TRERT = Mode::TimeoutRetryErrorRetry;
    std::vector<PolicyCase> v;
    // A success returns before the mode or the battle is looked at, so all twelve rows expect the
    // same.
    for (Mode m : {FF, ER, TR, TRER, CC, TRERT})
        for (bool battle : {false, true}) v.push_back({m, Reply::Success, battle, 1, 1, 0, 0});
    // No answer: in a battle every mode gives up at once and quietly.
    v.push_back({FF, Reply::NoAnswer, false, 1, 0, 0, 0});
    // ErrorRestart treats silence as an error: it alerts on the first time-out without resending.
    v.push_back({ER, Reply::NoAnswer, false, 1, 0, 1, 0});
    // When the retries run out this mode permits the callback, but there is no response to pass,
    // so callbacks stays 0.
    v.push_back({TR, Reply::NoAnswer, false, 6, 0, 0, 0});
    v.push_back({TRER, Reply::NoAnswer, false, 6, 0, 1, 0});
    // The request does not resend itself here; it asks the host for a later reconnect, hence one
    // send and the trailing 1.
    v.push_back({CC, Reply::NoAnswer, false, 1, 0, 0, 0, 1});
    v.push_back({TRERT, Reply::NoAnswer, false, 6, 0, 1, 0});
    // The battle check comes before the mode switch, so even the retrying modes stop after one
    // send.
    for (Mode m : {FF, ER, TR, TRER, CC, TRERT}) v.push_back({m, Reply::NoAnswer, true, 1, 0, 0, 0});
    // 500 every time: the retrying modes retry five times, in a battle too.
    v.push_back({FF, Reply::Error500, false, 1, 1, 0, 0});
    v.push_back({ER, Reply::Error500, false, 1, 0, 1, 0});
    // A 500 counts as a time-out for retrying. After the fifth retry the callback gets the last
    // 500, as this mode neither alerts nor restarts.
    v.push_back({TR, Reply::Error500, false, 6, 1, 0, 0});
    v.push_back({TRER, Reply::Error500, false, 6, 0, 1, 0});
    // Unlike silence, a 500 is resent directly in this mode, so no clan reconnect is asked for.
    v.push_back({CC, Reply::Error500, false, 6, 1, 0, 0});
    v.push_back({TRERT, Reply::Error500, false, 6, 0, 1, 0});
    v.push_back({FF, Reply::Error500, true, 1, 1, 0, 0});
    // In a battle the alert is held back and the callback gets the error reply instead, hence 1
    // and 0 where the row outside a battle has 0 and 1.
    v.push_back({ER, Reply::Error500, true, 1, 1, 0, 0});
    v.push_back({TR, Reply::Error500, true, 6, 1, 0, 0});
    v.push_back({TRER, Reply::Error500, true, 6, 1, 0, 0});
    v.push_back({CC, Reply::Error500, true, 6, 1, 0, 0});
    v.push_back({TRERT, Reply::Error500, true, 6, 1, 0, 0});
    // 404: only the error-retrying mode retries; restarting modes alert.
    v.push_back({FF, Reply::Error404, false, 1, 1, 0, 0});
    v.push_back({ER, Reply::Error404, false, 1, 0, 1, 0});
    v.push_back({TR, Reply::Error404, false, 1, 1, 0, 0});
    v.push_back({TRER, Reply::Error404, false, 1, 0, 1, 0});
    v.push_back({CC, Reply::Error404, false, 1, 1, 0, 0});
    // This mode retries on any failing status while retries are left, so a 404 costs six sends
    // before the alert.
    v.push_back({TRERT, Reply::Error404, false, 6, 0, 1, 0});
    for (Mode m : {FF, ER, TR, TRER, CC}) v.push_back({m, Reply::Error404, true, 1, 1, 0, 0});
    v.push_back({TRERT, Reply::Error404, true, 6, 1, 0, 0});
    // 503: restarting modes restart at once, without an alert.
    v.push_back({FF, Reply::Error503, false, 1, 1, 0, 0});
    v.push_back({ER, Reply::Error503, false, 1, 0, 0, 1});
    v.push_back({TR, Reply::Error503, false, 1, 1, 0, 0});
    v.push_back({TRER, Reply::Error503, false, 1, 0, 0, 1});
    v.push_back({CC, Reply::Error503, false, 1, 1, 0, 0});
    // The retries come first even for a 503; the restart follows only when the sixth reply is a
    // 503 as well.
    v.push_back({TRERT, Reply::Error503, false, 6, 0, 0, 1});
    for (Mode m : {FF, ER, TR, TRER, CC}) v.push_back({m, Reply::Error503, true, 1, 1, 0, 0});
    v.push_back({TRERT, Reply::Error503, true, 6, 1, 0, 0});
    return v;
}

INSTANTIATE_TEST_SUITE_P(AllModes, PolicyTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                             // Gives names such as "Mode0Success_0" for a mode whose value is 0.
                             // GoogleTest accepts only letters, digits and underscores here.
                             return "Mode" + std::to_string(static_cast<int>(info.param.mode)) +
                                    ReplyName(info.param.reply) + (info.param.inBattle ? "InBattle" : "") + "_" +
                                    std::to_string(info.index);
                         });

// ---------------------------------------------------------------------------------------------

using WebApiRequestTest = ServerCallTest;

// Two attempts time out at 0.3 s against answers held for 1.5 s, and the third succeeds, giving
// three sends and a retry limit of 5 - 2 = 3.
TEST_F(WebApiRequestTest, TimedOutPostIsResentWithBothFieldsUntilItSucceeds) {
    // Each attempt's time-out is 0.3 s; the first two answers come too late.
    server.Sequence("player/t/deck", {Answer::Json({{"late", 1}}).After(1500ms), Answer::Json({{"late", 2}}).After(1500ms)});
    // Takes over once the two queued answers are used, so the third attempt is answered at once.
    server.Standing("player/t/deck", Answer::Json({{"deck", 7}}));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "deck");
    call->Send({.path = "player/t/deck", .method = "POST", .mode = Mode::TimeoutRetry,
                .fields = {{"deckId", "7"}, {"cards", "[1,2]"}}, .timeout = 0.3});
    ASSERT_TRUE(RunUntil([&] { return call->result.callbacks > 0; }));
    // Runs on a little, so that a stray fourth send or second callback would show in the counts
    // below.
    RunFor(20ms);

    const auto sent = server.RequestsTo("player/t/deck");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.fields.size(), 2u);
        EXPECT_EQ(r.Field("deckId"), "7");
        EXPECT_EQ(r.Field("cards"), "[1,2]");
    }
    // Still two: a retry copies the stored fields into the new form and does not store them again.
    EXPECT_EQ(call->postData.size(), 2u);
    EXPECT_EQ(call->retryLimit, 3);
    EXPECT_EQ(call->result.callbacks, 1);
    EXPECT_EQ(call->result.lastBody, R"({"deck":7})");
    EXPECT_EQ(overlay.shows, 2);
    EXPECT_FALSE(overlay.visible);
    EXPECT_EQ(LogLines("Request Timed Out!  Web server not responsive: ").size(), 2u);
}

// Fields go into the form whatever the method is; the method here is the GET that CallSpec
// defaults to.
TEST_F(WebApiRequestTest, FieldsRideOnGetToo) {
    server.Standing("player/t/ping", Answer::Json({{"ok", true}}));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "ping");
    call->Send({.path = "player/t/ping", .fields = {{"flag", "True"}, {"n", "12"}}});
    ASSERT_TRUE(RunUntil([&] { return call->result.callbacks > 0; }));
    const auto sent = server.RequestsTo("player/t/ping");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].Field("flag"), "True");
    EXPECT_EQ(sent[0].Field("n"), "12");
}

// A 404 is not retried in this mode, so the first reply already logs the error and raises the
// alert, and the callback is skipped.
TEST_F(WebApiRequestTest, UnretriedErrorIsLoggedWithItsStatusAndAlertButtonRestarts) {
    server.Standing("player/t/chest", Answer::Status(404));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "chest");
    call->Send({.path = "player/t/chest", .mode = Mode::TimeoutRetryErrorRestart});
    ASSERT_TRUE(RunUntil([&] { return host.alertsShown > 0; }));
    const auto lines = LogLines("(404) Not Found : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "(404) Not Found : " + server.ApiBase() + "player/t/chest");
    EXPECT_EQ(call->result.callbacks, 0);

    ASSERT_TRUE(alerts.Current().has_value());
    EXPECT_EQ(alerts.Current()->title, "Server Status");
    EXPECT_EQ(alerts.Current()->text, "Cannot reach server.  Please try again later.");
    EXPECT_EQ(alerts.Current()->button1, "Try Again");
    EXPECT_EQ(alerts.Current()->button2, "");
    // The alert alone restarts nothing; the restart hangs on the button, which the next two lines
    // press.
    EXPECT_EQ(host.restarts, 0);
    EXPECT_TRUE(alerts.Click("Try Again"));
    EXPECT_EQ(host.restarts, 1);
}

// An empty localized text counts as missing: the title and button come out translated while the
// body falls back to English.
TEST_F(WebApiRequestTest, ServerErrorAlertUsesLocalizedTextsWhereTheyExist) {
    host.localized = {{"ServerStatus", "Estado"}, {"DefaultServerUnavailable", ""}, {"ServerStatusButton", "Otra vez"}};
    WebAPIRequest::ShowServerErrorAlert(engine(), true);
    ASSERT_TRUE(alerts.Current().has_value());
    EXPECT_EQ(alerts.Current()->title, "Estado");
    EXPECT_EQ(alerts.Current()->text, "Cannot reach server.  Please try again later.");
    EXPECT_EQ(alerts.Current()->button1, "Otra vez");

    WebAPIRequest::Services(engine()).host = nullptr;   // no controller: no alert
    WebAPIRequest::ShowServerErrorAlert(engine(), true);
    // Still 1 from the first call, so the second one showed nothing.
    EXPECT_EQ(host.alertsShown, 1);
}

// The request is still sent and answered, but without a host the reply is dropped before the
// callback, which would otherwise have written to the journal.
TEST_F(WebApiRequestTest, WithoutAnApplicationControllerNothingHappens) {
    server.Standing("player/t/x", Answer::Json({{"ok", true}}));
    WebAPIRequest::Services(engine()).host = nullptr;
    auto call = std::make_shared<DirectRequest>(engine(), journal, "x");
    call->Send({.path = "player/t/x", .mode = Mode::TimeoutRetryErrorRestart});
    ASSERT_TRUE(RunUntil([&] { return http.Pending() == 0; }));
    EXPECT_EQ(call->result.callbacks, 0);
    EXPECT_TRUE(journal.empty());
}

// The mode alone decides the retries: one send and five resends for a standing 500, with an empty
// callback that must not be called at the end.
TEST_F(WebApiRequestTest, RequestWithoutCallbackFollowsItsMode) {
    server.Standing("clearsessiontoken/t", Answer::Status(500));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "clear");
    call->Send({.path = "clearsessiontoken/t", .mode = Mode::TimeoutRetry, .withCallback = false});
    ASSERT_TRUE(RunUntil([&] { return http.Pending() == 0; }));
    EXPECT_EQ(server.RequestCount(), 6u);
    EXPECT_EQ(call->result.callbacks, 0);
}

TEST_F(WebApiRequestTest, RequestLogLinesNameTheOutcome) {
    server.Standing("a", Answer::Json({{"ok", true}}));
    server.Standing("b", Answer::Unanswered());
    auto a = std::make_shared<DirectRequest>(engine(), journal, "a");
    auto b = std::make_shared<DirectRequest>(engine(), journal, "b");
    a->Send({.path = "a"});
    b->Send({.path = "b", .mode = Mode::ClanChatRetry});
    ASSERT_TRUE(RunUntil([&] { return http.Pending() == 0; }));
    // Looks for both pieces anywhere in an END line, because a generated id stands between "END"
    // and the text.
    auto has = [&](std::string_view start, std::string_view end) {
        return std::any_of(fileLogLines.begin(), fileLogLines.end(), [&](const std::string& l) {
            return l.rfind("END ", 0) == 0 && l.find(start) != std::string::npos && l.find(end) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("SUCCESS " + server.ApiBase() + "a  (", "ms)"));
    EXPECT_TRUE(has("Doing a delayed retry", ""));
    // Fractions are cut off, not rounded: 99.6 ms gives 99, and 2000.9 ms below gives 2000.
    EXPECT_EQ(WebAPIRequest::ElapsedMilliseconds(0.0, 0.0996), 99);
    EXPECT_EQ(WebAPIRequest::ElapsedMilliseconds(2.5, 2.5), 0);
    EXPECT_EQ(WebAPIRequest::ElapsedMilliseconds(1.0, 3.0009), 2000);
}

// The token holds a space on purpose, so its form in a URL differs from its plain form and both
// have to be kept out of the logs.
TEST_F(WebApiRequestTest, NoLogLineHoldsTheSessionToken) {
    const std::string token = "ab12:Cd34 ef56";
    WebAPIRequest::RegisterSessionToken(engine(), token);
    const std::string path = FormatPath("player/{0}/ping", {token});
    EXPECT_EQ(path, "player/ab12:Cd34%20ef56/ping");
    // Answers under both spellings, so the 404 comes back whichever one the server looks up.
    server.Standing(path, Answer::Status(404));
    server.Standing("player/" + token + "/ping", Answer::Status(404));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "ping");
    call->Send({.path = path, .mode = Mode::ErrorRestart});
    ASSERT_TRUE(RunUntil([&] { return http.Pending() == 0; }));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/api/player/" + token + "/ping");   // the server sees it decoded
    const auto lines = LogLines("(404)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[redacted]"), std::string::npos);
    for (const auto& line : eng.logs().Lines()) {
        // Searches for pieces of the token rather than the whole, so a token that was only partly
        // replaced fails too.
        EXPECT_EQ(line.text.find("ab12:Cd34"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Cd34%20ef56"), std::string::npos) << line.text;
    }
    // The request log names the URL too, at its start and its end.
    ASSERT_GE(fileLogLines.size(), 2u);
    // At least two lines are needed for this loop to prove anything: the START line and the END
    // line both carry the URL.
    for (const auto& line : fileLogLines) {
        EXPECT_EQ(line.find("ab12:Cd34"), std::string::npos) << line;
        EXPECT_EQ(line.find("Cd34%20ef56"), std::string::npos) << line;
    }
}

// Adds fields without sending. A missing name drops the field, a missing value is stored as an
// empty string, and a repeated name keeps the first entry, so "again" is refused and one empty
// value remains.
TEST_F(WebApiRequestTest, MissingFieldNamesAndValuesWarn) {
    auto call = std::make_shared<DirectRequest>(engine(), journal, "f");
    call->request = call->CreateNewRequest(server.ApiBase() + "f", "POST", nullptr, 5, 20);
    call->AddPostData(call->request, std::nullopt, "v");
    call->AddPostData(call->request, "name", std::nullopt);
    call->AddPostData(call->request, "name", "again");
    EXPECT_EQ(LogLines("Trying to add a null fieldname postdata to a form, value: v").size(), 1u);
    EXPECT_EQ(LogLines("Trying to add a null value postdata to a form, fieldName: name").size(), 1u);
    ASSERT_EQ(call->postData.size(), 1u);
    EXPECT_EQ(call->postData[0].second, "");
    EXPECT_EQ(call->request.http.form.Fields().size(), 1u);
}

// The base moves after the send but before any frame has run, so the 500 and its retry both come
// after the move.
TEST_F(WebApiRequestTest, RetryAfterAnOverrideKeepsTheOldBase) {
    FakeGameServer moved;
    server.Sequence("player/t/x", {Answer::Status(500)});
    server.Standing("player/t/x", Answer::Json({{"old", true}}));
    moved.Standing("player/t/x", Answer::Json({{"new", true}}));
    auto call = std::make_shared<DirectRequest>(engine(), journal, "x");
    call->Send({.path = "player/t/x", .mode = Mode::TimeoutRetry});
    // Asserted because a refused move would let the rest pass without testing anything.
    ASSERT_TRUE(WebAPIRequest::OverrideServerPathAPI(engine(), moved.ApiBase()));
    ASSERT_TRUE(RunUntil([&] { return call->result.callbacks > 0; }));
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(moved.RequestCount(), 0u);
    EXPECT_EQ(call->result.lastBody, R"({"old":true})");

    // A new request reads the API base when it is sent, so this one goes to the moved server.
    auto later = std::make_shared<DirectRequest>(engine(), journal, "later");
    later->Send({.path = "player/t/x"});
    ASSERT_TRUE(RunUntil([&] { return later->result.callbacks > 0; }));
    EXPECT_EQ(later->result.lastBody, R"({"new":true})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
