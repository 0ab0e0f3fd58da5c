// The simple download against the loopback server: the body's bytes exactly, and the two kinds
// of failure as flags with their texts.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/log/logger.h"
#include "platform/net/http_client.h"
#include "platform/net/testing/loopback_http_server.h"
#include "platform/net/web_download.h"

namespace Quarrystone::Platform {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackHttpServer;

// Runs WebDownload on a real HttpClient against a local server. The client gets on with its work
// and delivers answers while the test thread calls Pump, so a test that stops pumping would never
// see its download finish.
class WebDownloadTest : public ::testing::Test {
protected:
    WebDownloadTest() { log.ClearSinks(); }

    // Pumps like a frame loop until the download is over or ten seconds of real time passed.
    bool PumpUntilDone(const WebDownload& download) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!download.Done()) {
            // A download that never ends gives false here, so the test fails instead of hanging.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
            client.Pump();
        }
        return true;
    }

    // The order of these three matters: client is built from log, and members die in reverse, so
    // client goes before server and log.
    Logger log;
    LoopbackHttpServer server;
    HttpClient client{log};
};

TEST_F(WebDownloadTest, KeepsTheWholeBodyByteForByte) {
    // The explicit length keeps the zero bytes at 8 and 9; without it the string would stop after
    // the first 8 bytes.
    const std::string body("\x89PNG\r\n\x1a\n\0\0\xff tail", 16);
    server.Script("/chests/open.png", {.status = 200, .body = body, .contentType = "image/png"});
    auto download = WebDownload::Get(client, server.Url("/chests/open.png"));
    EXPECT_FALSE(download->Done());
    ASSERT_TRUE(PumpUntilDone(*download));
    EXPECT_FALSE(download->IsNetworkError());
    EXPECT_FALSE(download->IsHttpError());
    EXPECT_EQ(download->ResponseCode(), 200);
    EXPECT_EQ(download->Error(), "");
    EXPECT_EQ(download->Text(), body);
    // Asserted, as the indexing below would otherwise read past a short body.
    ASSERT_EQ(download->Data().size(), body.size());
    EXPECT_EQ(download->Data()[8], 0);
    EXPECT_EQ(download->Data()[10], 0xFF);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(WebDownloadTest, FailuresAreFlaggedWithTheirText) {
    server.Script("/missing.png", {.status = 404, .body = "gone"});
    server.Script("/cut.png", {.closeWithoutAnswer = true});
    const struct {
        std::string url;
        bool network;
        bool http;
        long code;
        const char* error;
    } cases[] = {
        {server.Url("/missing.png"), false, true, 404, "HTTP 404 Not Found"},
        {server.Url("/cut.png"), true, false, 0, "no response"},
        // Plain http leaves the device only for a loopback host: refused, never sent.
        {"http://images.example.com/a.png", true, false, 0, "no response"},
    };
    for (const auto& c : cases) {
        auto download = WebDownload::Get(client, c.url);
        // Must hold before the flags are read: both error flags are false until the download is
        // done.
        ASSERT_TRUE(PumpUntilDone(*download)) << c.url;
        EXPECT_EQ(download->IsNetworkError(), c.network) << c.url;
        EXPECT_EQ(download->IsHttpError(), c.http) << c.url;
        EXPECT_EQ(download->ResponseCode(), c.code) << c.url;
        EXPECT_EQ(download->Error(), c.error) << c.url;
    }
    for (const auto& request : server.Requests()) EXPECT_NE(request.path, "/a.png");
}

TEST_F(WebDownloadTest, ADroppedDownloadIsNotHeardOf) {
    server.Script("/slow.png", {.status = 200, .body = "x", .delay = 50ms});
    std::weak_ptr<WebDownload> weak;
    {
        auto download = WebDownload::Get(client, server.Url("/slow.png"));
        // Only the weak reference outlives this block, so the object dies at its end while the
        // answer is still held back by the 50 ms delay.
        weak = download;
    }
    EXPECT_TRUE(weak.expired());
    const auto until = std::chrono::steady_clock::now() + 300ms;
    // Ends as soon as nothing is pending; 300 ms leaves six times the server's delay before the
    // check below fails.
    while (std::chrono::steady_clock::now() < until && client.Pending() > 0) {
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client.Pending(), 0u);
}

}  // namespace
}  // namespace Quarrystone::Platform
