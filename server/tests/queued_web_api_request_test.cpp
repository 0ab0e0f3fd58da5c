/*
 * Drives queued and direct web requests against a scripted server and checks the order in which
 * calls leave, the interface steps around each answer, and how failures and retries move the queue
 * on. Each test scripts the answers, sends, runs the loop until a callback count or the queue
 * state says it is done, and then reads the results. Requests, buttons and overlay share one
 * journal, so their relative order is a matter of comparing positions in it.
 */
#include "server/queued_web_api_request.h"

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

using QueuedRequestTest = ServerCallTest;

// Position of the first journal entry equal to `entry` at or after `from`; npos when none.
size_t Find(const Journal& journal, const std::string& entry, size_t from = 0) {
    // A missing entry yields npos, the largest size_t, so it compares as later than any real
    // position. In EXPECT_LT(Find(a), Find(b)) an absent a fails, while an absent b passes; check
    // b's presence separately where it matters.
    for (size_t i = from; i < journal.size(); ++i)
        if (journal[i] == entry) return i;
    return std::string::npos;
}

TEST_F(QueuedRequestTest, ThreeSentInOneFrameLeaveInOrderTheNextBeforeTheCallback) {
    for (auto path : {"one", "two", "three"}) server.Standing(path, Answer::Json({{"p", path}}));
    std::vector<std::shared_ptr<QueuedRequest>> calls;
    for (auto path : {"one", "two", "three"}) {
        calls.push_back(std::make_shared<QueuedRequest>(engine(), journal, path));
        calls.back()->Send({.path = path});
    }
    // The loop has not run yet, so the first call is still out. It is not part of the count: three
    // sent, one en route, two waiting.
    EXPECT_TRUE(QueuedWebAPIRequest::requestEnroute(engine()));
    EXPECT_EQ(QueuedWebAPIRequest::QueuedCount(engine()), 2u);
    ASSERT_TRUE(RunUntil([&] { return calls[2]->result.callbacks == 1; }));

    const auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, "/api/one");
    EXPECT_EQ(sent[1].path, "/api/two");
    EXPECT_EQ(sent[2].path, "/api/three");

    // Each answer ends its call, gives the buttons back, hides the overlay and starts the next
    // request before its own callback runs. That is why the start for "two" stands ahead of
    // "callback one". The third call has nothing behind it, so its callback follows the overlay
    // step directly.
    const Journal expected = {
        "start queued", "buttons off " + server.ApiBase() + "one",
        "end queued", "buttons on", "overlay hide", "start queued", "buttons off " + server.ApiBase() + "two",
        "callback one",
        "end queued", "buttons on", "overlay hide", "start queued", "buttons off " + server.ApiBase() + "three",
        "callback two",
        "end queued", "buttons on", "overlay hide", "callback three",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(QueuedWebAPIRequest::requestEnroute(engine()));
    EXPECT_FALSE(buttons.disabled);
    EXPECT_EQ(host.outstanding, 0);
}

TEST_F(QueuedRequestTest, RetryWaitsBehindTheTwoAlreadyWaiting) {
    // The one scripted answer is used up by the first try; the resend then falls through to the
    // standing answer below.
    server.Sequence("first", {Answer::Unanswered()});
    for (auto path : {"first", "second", "third"}) server.Standing(path, Answer::Json({{"p", path}}));
    std::vector<std::shared_ptr<QueuedRequest>> calls;
    for (auto path : {"first", "second", "third"}) {
        calls.push_back(std::make_shared<QueuedRequest>(engine(), journal, path));
        calls.back()->Send({.path = path, .mode = Mode::TimeoutRetry});
    }
    ASSERT_TRUE(RunUntil([&] { return calls[0]->result.callbacks == 1; }));
    const auto sent = server.Requests();
    // Three calls make four requests, because the lost first one is sent again. It goes to the
    // back: first, second, third, first.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].path, "/api/first");
    EXPECT_EQ(sent[1].path, "/api/second");
    EXPECT_EQ(sent[2].path, "/api/third");
    EXPECT_EQ(sent[3].path, "/api/first");
    EXPECT_EQ(calls[0]->retryLimit, 4);
    // The wait above watches the first call alone, so these two show that both waiting calls had
    // finished before the retried one did.
    EXPECT_EQ(calls[1]->result.callbacks, 1);
    EXPECT_EQ(calls[2]->result.callbacks, 1);
    // The overlay shown for the retry is hidden by the next answer, the second call's.
    EXPECT_LT(Find(journal, "overlay show"), Find(journal, "callback second"));
    EXPECT_FALSE(overlay.visible);
}

TEST_F(QueuedRequestTest, RetryWithNothingWaitingIsResentAtOnceAndCountedAgain) {
    server.Sequence("only", {Answer::Unanswered()});
    server.Standing("only", Answer::Json({{"ok", true}}));
    auto call = std::make_shared<QueuedRequest>(engine(), journal, "only");
    call->Send({.path = "only", .mode = Mode::TimeoutRetryErrorRestart});
    ASSERT_TRUE(RunUntil([&] { return call->result.callbacks == 1; }));
    EXPECT_EQ(server.RequestCount(), 2u);
    // Each try is counted up and down by itself: 1, 0 for the lost one, then 1, 0 for the resend.
    EXPECT_EQ(host.outstandingHistory, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(QueuedRequestTest, ButtonsAreBackBeforeTheCallbackWhateverTheResult) {
    server.Standing("ok", Answer::Json({{"ok", true}}));
    server.Standing("bad", Answer::Status(404));
    server.Standing("gone", Answer::Unanswered());
    for (auto path : {"ok", "bad", "gone"}) {
        // The journal is emptied each round, so the positions found below belong to this path's
        // call and not to an earlier one.
        journal.clear();
        auto call = std::make_shared<QueuedRequest>(engine(), journal, path);
        call->Send({.path = path});
        // A callback count cannot end this wait, since "gone" never gets a callback. A free queue
        // with no pending transfer holds for all three results.
        ASSERT_TRUE(RunUntil([&] { return !QueuedWebAPIRequest::requestEnroute(engine()) && http.Pending() == 0; }));
        EXPECT_FALSE(buttons.disabled) << path;
        const size_t on = Find(journal, "buttons on");
        ASSERT_NE(on, std::string::npos) << path;
        const size_t cb = Find(journal, std::string("callback ") + path);
        if (cb != std::string::npos) {
            EXPECT_LT(on, cb) << path;
        }
        // The string_view makes this compare text; path is a plain char pointer. A 404 still
        // reaches the callback once, an unanswered request does not.
        EXPECT_EQ(call->result.callbacks, std::string_view(path) == "gone" ? 0 : 1) << path;
    }
}

TEST_F(QueuedRequestTest, AnAlertOrRestartStillReleasesTheQueueForTheNext) {
    server.Standing("down", Answer::Status(503));
    server.Standing("next", Answer::Json({{"ok", true}}));
    auto down = std::make_shared<QueuedRequest>(engine(), journal, "down");
    auto next = std::make_shared<QueuedRequest>(engine(), journal, "next");
    down->Send({.path = "down", .mode = Mode::ErrorRestart});
    next->Send({.path = "next"});
    // The failed call restarts the game instead of calling back, so the callback of the call
    // behind it is what proves the queue was released.
    ASSERT_TRUE(RunUntil([&] { return next->result.callbacks == 1; }));
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(down->result.callbacks, 0);
}

TEST_F(QueuedRequestTest, DirectRequestsRunBesideAQueuedOne) {
    // The 300 ms delay keeps the queued call open while the direct one is sent and answered. A
    // direct call that waited its turn would call back second.
    server.Standing("slow", Answer::Json({{"ok", true}}).After(300ms));
    server.Standing("ping", Answer::Json({{"ok", true}}));
    auto slow = std::make_shared<QueuedRequest>(engine(), journal, "slow");
    auto ping = std::make_shared<DirectRequest>(engine(), journal, "ping");
    slow->Send({.path = "slow"});
    ping->Send({.path = "ping"});
    ASSERT_TRUE(RunUntil([&] { return slow->result.callbacks == 1; }));
    EXPECT_LT(Find(journal, "callback ping"), Find(journal, "callback slow"));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
