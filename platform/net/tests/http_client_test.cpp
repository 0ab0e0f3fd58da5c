/*
 * Runs the HTTP client against a scripted server on the loopback interface and checks what reaches
 * each callback, the server and the log. A test scripts a reply, sends a request with a callback
 * that writes into a local Outcome, and then pumps the client, since callbacks are delivered from
 * the pump alone. A null response stands for every ending without a usable reply: time-out,
 * dropped connection, refused request, oversized body or failed TLS handshake. Requests with a
 * forbidden URL serve as a quick way to get endings that need no network. The URL rules also have
 * a test of their own, which needs no client.
 */
#include "platform/net/http_client.h"

#include "platform/log/logger.h"
#include "platform/net/testing/loopback_http_server.h"
#include "platform/net/testing/stalled_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quarrystone::Platform {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackHttpServer;
using Testing::ScriptedReply;

// What a callback saw; `calls` counts them, so a second call shows.
struct Outcome {
    // More than a flag: a request must end exactly once, and a flag could not tell one call from
    // two.
    int calls = 0;
    bool hadResponse = false;
    HttpResponse response;

    // The returned callback holds a pointer to this Outcome, so the object must stay at the same
    // address until the request has ended or the client has dropped it. The response is copied
    // because the test reads it after the callback has returned.
    HttpCallback Callback() {
        return [this](const HttpResponse* r) {
            ++calls;
            hadResponse = r != nullptr;
            if (r) response = *r;
        };
    }
};

// Members are built in declaration order and destroyed in reverse: the client is built on a logger
// that already exists, and it goes away before the server and the logger do. Keep log first and
// client last.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // This runs after the members are built, so the sink sees nothing that was logged while
        // the client was constructed. Clearing first leaves the recording sink as the only one.
        log.ClearSinks();
        log.AddSink(sink);
    }

    // The default of 20 seconds is longer than the ten that PumpUntil waits, so a reply that never
    // comes fails the test's wait instead of passing for an ordinary ending without a response.
    HttpRequest Get(std::string path, double timeout = 20) {
        return {.url = server.Url(path), .method = "GET", .timeout = timeout};
    }

    // Pumps like a frame loop until `done` or ten seconds of real time.
    template <typename Done>
    bool PumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The condition is tested before the first pump, so a condition that already holds returns
        // true without pumping at all. The false on a missed deadline is meant for ASSERT_TRUE,
        // which ends the test there.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
            client.Pump();
        }
        return true;
    }

    // Used to prove that nothing more happens: it keeps pumping for the whole span, so a late or
    // repeated callback gets its chance to show up in the counters.
    void PumpFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            client.Pump();
            std::this_thread::sleep_for(1ms);
        }
    }

    Logger log;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    LoopbackHttpServer server;
    HttpClient client{log};
};

TEST_F(HttpClientTest, GetCarriesItsFieldsInTheQueryAndCompletesOnlyInThePump) {
    server.Script("/status", {.status = 200, .body = R"({"up":true})"});
    // The URL already has a query, so the form fields must be joined to it and not start a second
    // one. The expected list below therefore has v first, then token and empty in the order they
    // were added.
    HttpRequest request = Get("/status?v=1");
    // The value contains a blank, & and =, which would split or alter the field if they were sent
    // unescaped. The empty value checks that a field without content is still sent.
    request.form.Add("token", "a b&c=d");
    request.form.Add("empty", "");
    Outcome outcome;
    client.Send(request, outcome.Callback());

    EXPECT_EQ(outcome.calls, 0);   // nothing before a pump
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.hadResponse);
    EXPECT_EQ(outcome.response.status, 200);
    EXPECT_EQ(outcome.response.statusMessage, "OK");
    EXPECT_TRUE(outcome.response.IsSuccess());
    EXPECT_EQ(outcome.response.body, R"({"up":true})");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/status");
    const std::vector<std::pair<std::string, std::string>> fields{{"v", "1"}, {"token", "a b&c=d"}, {"empty", ""}};
    EXPECT_EQ(requests[0].fields, fields);
    EXPECT_EQ(client.Pending(), 0u);
    PumpFor(20ms);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(HttpClientTest, PostCarriesItsFieldsAsAFormBodyInOrder) {
    server.Script("/login", {.status = 200, .body = "ok"});
    HttpRequest request{.url = server.Url("/login"), .method = "POST"};
    request.form.Add("deviceId", "\xc3\xbc-+/%");
    request.form.Add("profile", "{\"a\":[1,2]}");
    Outcome outcome;
    client.Send(request, outcome.Callback());
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.hadResponse);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Bytes are escaped one by one: the two UTF-8 bytes c3 bc become %C3%BC, the hyphen stays as
    // it is, and + / % become %2B %2F %25. A plus must be escaped because form decoding reads a
    // bare one as a blank.
    EXPECT_EQ(requests[0].body, "deviceId=%C3%BC-%2B%2F%25&profile=%7B%22a%22%3A%5B1%2C2%5D%7D");
    EXPECT_EQ(requests[0].Field("deviceId"), "\xc3\xbc-+/%");
    EXPECT_EQ(requests[0].Field("profile"), "{\"a\":[1,2]}");
}

TEST_F(HttpClientTest, EveryStatusIsAResponseAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        const char* message;
    };
    const Case cases[] = {{500, "Internal Server Error"}, {404, "Not Found"}, {503, "Service Unavailable"},
                          {301, "Moved Permanently"}, {204, "No Content"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A 204 reply has no body by definition of HTTP, so it is scripted empty. It is also the
        // only success among the cases, which is why the IsSuccess check compares with it.
        ScriptedReply reply{.status = c.status, .body = c.status == 204 ? "" : "why"};
        // Each reply names another location, not only the 301, so a client that followed redirects
        // would leave a request for /elsewhere in the server's list. The loop at the end of the
        // test looks for that.
        reply.headers = {{"Location", server.Url("/elsewhere")}};
        server.Script("/call", reply);
        Outcome outcome;
        client.Send(Get("/call"), outcome.Callback());
        ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
        ASSERT_TRUE(outcome.hadResponse);
        EXPECT_EQ(outcome.response.status, c.status);
        EXPECT_EQ(outcome.response.statusMessage, c.message);
        EXPECT_EQ(outcome.response.IsSuccess(), c.status == 204);
        EXPECT_EQ(outcome.response.body, c.status == 204 ? "" : "why");
    }
    for (const auto& request : server.Requests()) EXPECT_EQ(request.path, "/call");
}

TEST_F(HttpClientTest, AConnectThatHangsEndsAtItsConnectTimeOutWithoutAResponse) {
    // The stalled port never completes a handshake, so neither a reply nor a refusal can end the
    // request. The limits are far apart, 0.3 against 60 seconds, so an ending within nine seconds
    // can only come from the connect limit.
    Testing::StalledListener stalled;
    HttpRequest request{.url = "http://127.0.0.1:" + std::to_string(stalled.Port()) + "/status",
                        .connectTimeout = 0.3,
                        .timeout = 60};
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    client.Send(request, outcome.Callback());
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.hadResponse);
    // Well before the whole-request limit: the connect limit ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
    EXPECT_TRUE(sink->Contains("ended without a response"));
}

TEST_F(HttpClientTest, AStalledReplyEndsAtTheWholeRequestTimeOutWithoutAResponse) {
    // The connection itself succeeds here and the server counts the request; only the answer is
    // held back. The delay of 30 seconds is far beyond the request's 0.3, so the reply cannot win
    // the race.
    server.Script("/slow", {.status = 200, .body = "late", .delay = 30s});
    Outcome outcome;
    client.Send(Get("/slow", 0.3), outcome.Callback());
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.hadResponse);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpClientTest, ReplyCutShortOrNeverGivenIsNoResponse) {
    // One connection is closed at once and the other after 50 ms, so the second has already been
    // waiting for a reply when it breaks.
    server.Script("/drop", {.closeWithoutAnswer = true});
    server.Script("/dropLater", {.delay = 50ms, .closeWithoutAnswer = true});
    Outcome now, later;
    client.Send(Get("/drop"), now.Callback());
    client.Send(Get("/dropLater"), later.Callback());
    ASSERT_TRUE(PumpUntil([&] { return now.calls > 0 && later.calls > 0; }));
    EXPECT_FALSE(now.hadResponse);
    EXPECT_FALSE(later.hadResponse);
}

TEST_F(HttpClientTest, BodiesAreCappedAt16MiB) {
    // The cap is inclusive: a body of exactly MaxBodyBytes arrives whole, and one byte more turns
    // the result into no response, not into a truncated body.
    const std::string atCap(HttpClient::MaxBodyBytes, 'x');
    const std::string overCap(HttpClient::MaxBodyBytes + 1, 'x');
    server.Script("/at", {.body = atCap});
    server.Script("/over", {.body = overCap});
    // A chunked reply does not announce its length in advance, so the cap has to hold while the
    // bytes are being counted as well as for a declared size.
    server.Script("/overChunked", {.body = overCap, .chunked = true});
    Outcome at, over, overChunked;
    client.Send(Get("/at"), at.Callback());
    client.Send(Get("/over"), over.Callback());
    client.Send(Get("/overChunked"), overChunked.Callback());
    ASSERT_TRUE(PumpUntil([&] { return at.calls && over.calls && overChunked.calls; }));
    ASSERT_TRUE(at.hadResponse);
    EXPECT_EQ(at.response.body.size(), HttpClient::MaxBodyBytes);
    EXPECT_FALSE(over.hadResponse);
    EXPECT_FALSE(overChunked.hadResponse);
    EXPECT_TRUE(sink->Contains("larger than 16 MiB"));
}

TEST_F(HttpClientTest, ACancelledRequestIsNeverCalledBack) {
    // The delay keeps both transfers open across the single pump below, so the cancel meets a
    // request that has been started. The second request shares the path and shows that cancelling
    // one leaves the other alone.
    server.Script("/a", {.body = "a", .delay = 20ms});
    Outcome cancelled, kept;
    const HttpId id = client.Send(Get("/a"), cancelled.Callback());
    client.Send(Get("/a"), kept.Callback());
    client.Pump();
    client.Cancel(id);
    client.Cancel(id);        // twice is harmless
    client.Cancel(id + 100);  // so is an unknown id
    ASSERT_TRUE(PumpUntil([&] { return kept.calls > 0; }));
    PumpFor(50ms);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, ACallbackMayCancelARequestThatEndedInTheSamePump) {
    // Refused requests end together at the next pump, in the order they were sent.
    Outcome second;
    // The first callback captures secondId by reference, before the second request exists. That
    // works because no callback runs inside Send; by the time of the pump the variable holds the
    // real id.
    HttpId secondId = 0;
    int firstCalls = 0;
    client.Send({.url = "ftp://127.0.0.1/"}, [&](const HttpResponse*) {
        ++firstCalls;
        client.Cancel(secondId);
    });
    secondId = client.Send({.url = "ftp://127.0.0.1/"}, second.Callback());
    // Both requests have ended when this pump begins, and the first callback withdraws the second
    // before its turn. The further pump shows that the cancelled ending was not merely put off.
    client.Pump();
    client.Pump();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 0);
}

TEST_F(HttpClientTest, ACallbackMaySendAgainAndTheNewRequestEndsAtALaterPump) {
    // The queued 500 is used up by the first request, after which the scripted 200 answers. The
    // statuses thus come out as 500, 200, and the callback stops sending because it retries on 500
    // alone.
    server.Enqueue("/flaky", {.status = 500, .body = "busy"});
    server.Script("/flaky", {.status = 200, .body = "fine"});
    std::vector<long> statuses;
    // A std::function and not a plain lambda, because the callback has to name itself to be sent
    // again. It is captured by reference, so it must outlive both requests.
    std::function<void(const HttpResponse*)> retry = [&](const HttpResponse* response) {
        statuses.push_back(response ? response->status : 0);
        if (response && response->status == 500) client.Send(Get("/flaky"), retry);
    };
    client.Send(Get("/flaky"), retry);
    ASSERT_TRUE(PumpUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (std::vector<long>{500, 200}));
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(HttpClientTest, RefusedRequestsEndWithoutAResponseAtTheNextPumpAndAreLoggedRedacted) {
    // The token is registered before anything is sent, and the first URL contains it. The log must
    // then show the placeholder in its place, while still saying that the request was refused.
    log.redactor().Register("secret-token-42");
    const HttpRequest refused[] = {
        {.url = "http://example.com/login/secret-token-42"},   // plain http off the machine
        {.url = "http://127.0.0.1.example.com/"},
        {.url = "ftp://127.0.0.1/file"},
        {.url = "file:///etc/passwd"},
        {.url = "not a url"},
        {.url = server.Url("/status"), .method = "GET /x HTTP/1.1\r\nHost: y\r\n"},
        {.url = server.Url("/status"), .method = "get"},
    };
    // Sized once and never grown: each callback points at its own element, and a reallocation
    // would leave those pointers dangling.
    std::vector<Outcome> outcomes(std::size(refused));
    for (std::size_t i = 0; i < std::size(refused); ++i) client.Send(refused[i], outcomes[i].Callback());
    for (const Outcome& o : outcomes) EXPECT_EQ(o.calls, 0);
    client.Pump();
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].url + " " + refused[i].method);
        EXPECT_EQ(outcomes[i].calls, 1);
        EXPECT_FALSE(outcomes[i].hadResponse);
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(sink->Contains("refused"));
    EXPECT_TRUE(sink->Contains("[redacted]"));
    EXPECT_FALSE(sink->Contains("secret-token-42"));
}

TEST(HttpUrlTest, HttpsGoesAnywhereAndPlainHttpOnlyToLoopback) {
    // Scheme and host are compared without regard to case, the whole 127.x.x.x range counts as
    // loopback, and a query may follow the host without a slash. With https the host is free, as
    // are port, path and fragment.
    for (const char* allowed : {"https://example.com/api/", "HTTPS://example.com", "http://localhost:8080/x",
                                "http://127.0.0.1/", "http://127.9.8.7:1/", "http://[::1]:9/",
                                "https://files.example.com:8443/a/b.png?v=2&x=%20#top", "http://LOCALHOST?q"}) {
        EXPECT_TRUE(IsAllowedHttpUrl(allowed)) << allowed;
    }
    for (const char* refused : {"http://example.com/", "http://10.0.0.1/", "http://[::2]/", "http://localhost.evil/",
                                "ws://127.0.0.1/", "//127.0.0.1/", "",
                                // A user part, a blank or a byte that is no visible ASCII, an odd
                                // port, an address not written in full: refused, whatever libcurl
                                // would make of them.
                                "http://127.0.0.1@example.com/", "http://example.com\\@127.0.0.1/",
                                "http://127.0.0.1 /", "http://127.0.0.1/\xc3\xa9", "http://127.0.0.1:99999/",
                                "http://127.0.0.1:/", "http://127.0.0.1:8x/", "http://127.1/", "http://[::1/",
                                "https:///path", "https://[example]/"}) {
        EXPECT_FALSE(IsAllowedHttpUrl(refused)) << refused;
    }
}

// libcurl is loaded at the first request; where it cannot be (not installed, or a library that
// is not libcurl), every request ends without a response saying so, the error is logged once, and
// the client still cancels and shuts down as usual.
TEST_F(HttpClientTest, WithoutLibcurlEveryRequestEndsWithoutAResponseSayingWhy) {
    // The first library does not exist; the second loads but lacks the needed function. Both must
    // end in the same way, with the named text telling them apart.
    const struct {
        const char* library;
        const char* named;   // in the failure and the log
    } cases[] = {
        {"libdrovn-no-such-curl.so.4", "libdrovn-no-such-curl.so.4"},
        {"libm.so.6", "libm.so.6 has no curl_global_init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        sink->Clear();
        HttpClient missing(log, c.library);
        std::vector<std::string> reasons;
        // The failure is read inside the callback, while it is current. If the pointer check
        // fails, ASSERT_NE leaves only this lambda, so no reason is recorded and the count after
        // the pump fails the test.
        auto callback = [&](const HttpResponse* response) {
            EXPECT_EQ(response, nullptr);
            ASSERT_NE(missing.CurrentFailure(), nullptr);
            EXPECT_FALSE(missing.CurrentFailure()->timedOut);
            reasons.push_back(missing.CurrentFailure()->reason);
        };
        missing.Send(Get("/status"), callback);
        const HttpId cancelled = missing.Send(Get("/status"), callback);
        missing.Send({.url = server.Url("/login"), .method = "POST"}, callback);
        missing.Cancel(cancelled);
        EXPECT_TRUE(reasons.empty());   // only in the pump
        missing.Pump();
        // Three requests were sent and one was cancelled, so two callbacks ran. The log still has
        // a single line, because the load error is reported once per client and not once per
        // request.
        ASSERT_EQ(reasons.size(), 2u);
        for (const std::string& reason : reasons) {
            EXPECT_NE(reason.find("libcurl could not be loaded"), std::string::npos) << reason;
            EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
        }
        EXPECT_EQ(server.RequestCount(), 0u);
        ASSERT_EQ(sink->Lines().size(), 1u);
        EXPECT_EQ(sink->Lines()[0].level, LogLevel::Error);
        EXPECT_NE(sink->Lines()[0].text.find("HTTP requests fail: libcurl could not be loaded"), std::string::npos);
        EXPECT_NE(sink->Lines()[0].text.find(c.named), std::string::npos);
        missing.Shutdown();
        Outcome afterwards;
        // An id of 0 means that the request was not taken on, and its callback is never run.
        EXPECT_EQ(missing.Send(Get("/status"), afterwards.Callback()), 0u);
        missing.Pump();
        EXPECT_EQ(afterwards.calls, 0);
    }
    // The process's own libcurl is unaffected.
    server.Script("/status", {.status = 200, .body = "up"});
    Outcome outcome;
    client.Send(Get("/status"), outcome.Callback());
    ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
    EXPECT_TRUE(outcome.hadResponse);
}

TEST_F(HttpClientTest, ShuttingDownWithRequestsPendingCallsNothingAfterwards) {
    server.Script("/slow", {.body = "late", .delay = 200ms});
    Outcome slow, refused, afterwards;
    client.Send(Get("/slow"), slow.Callback());
    client.Send(Get("/slow"), slow.Callback());
    // Waiting for the server's count, not for a callback, makes sure that both transfers are
    // really open when the client shuts down. The refused request sent next adds one that has no
    // transfer but is still waiting for a pump.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount() == 2; }));   // both on the wire
    client.Send({.url = "ftp://127.0.0.1/"}, refused.Callback());
    client.Shutdown();
    EXPECT_EQ(client.Pending(), 0u);
    EXPECT_EQ(client.Send(Get("/slow"), afterwards.Callback()), 0u);
    // Longer than the 200 ms the replies are held back, so a transfer that survived the shutdown
    // would have time to call back. The second Shutdown checks that repeating it does no harm.
    PumpFor(300ms);
    client.Shutdown();
    EXPECT_EQ(slow.calls + refused.calls + afterwards.calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientWithTransfersInFlightLeavesNothingBehind) {
    server.Script("/slow", {.body = "late", .delay = 200ms});
    // Declared outside the block, so the counter is still there should a callback run while the
    // client is being destroyed.
    int calls = 0;
    {
        HttpClient other(log);
        for (int i = 0; i < 4; ++i) other.Send(Get("/slow"), [&](const HttpResponse*) { ++calls; });
        other.Pump();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ACallbackMayShutTheClientDown) {
    int calls = 0;
    // Here the client is shut down from inside its own pump, with another ended request still
    // undelivered. That one must be dropped, so the total stays at 1 even after a second pump.
    client.Send({.url = "ftp://127.0.0.1/"}, [&](const HttpResponse*) {
        ++calls;
        client.Shutdown();
    });
    client.Send({.url = "ftp://127.0.0.1/"}, [&](const HttpResponse*) { ++calls; });
    client.Pump();
    client.Pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ACallbackThatThrowsLeavesTheOthersForTheNextPump) {
    int later = 0;
    client.Send({.url = "ftp://127.0.0.1/"}, [](const HttpResponse*) { throw std::runtime_error("screen gone"); });
    client.Send({.url = "ftp://127.0.0.1/"}, [&](const HttpResponse*) { ++later; });
    // The exception passes through Pump to its caller. The request whose callback threw counts as
    // finished, while the one behind it keeps its place and is delivered by the next pump, exactly
    // once.
    EXPECT_THROW(client.Pump(), std::runtime_error);
    EXPECT_EQ(later, 0);
    client.Pump();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(HttpsTest, APeerWhoseCertificateIsNotTrustedGivesNoResponse) {
    Logger log;
    log.ClearSinks();
    LoopbackHttpServer server({.tls = true});
    server.Script("/status", {.body = "secret reply"});
    HttpClient client(log);
    // Three states are needed: no callback yet, ended without a response, and ended with one. The
    // optional keeps a missed deadline from looking like the expected failure.
    std::optional<bool> hadResponse;
    client.Send({.url = server.Url("/status")}, [&](const HttpResponse* r) { hadResponse = r != nullptr; });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!hadResponse && std::chrono::steady_clock::now() < deadline) {
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(hadResponse.has_value());
    EXPECT_FALSE(*hadResponse);
    // The handshake fails before any HTTP is sent, so the server must not have seen the request,
    // let alone answered it.
    EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
}  // namespace Quarrystone::Platform
