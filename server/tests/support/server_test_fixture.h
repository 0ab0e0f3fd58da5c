#pragma once
// The fixture of server-call tests: a headless engine, the real libcurl client pumped in the
// engine's net phase, the fake game server, and recording stand-ins for what the calls reach
// of the application controller, the interface's server buttons and the network-issue panel.
// One journal keeps their calls in order, so tests can check what happened before what.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/net/http_client.h"
#include "platform/services/native_alerts.h"
#include "server/queued_web_api_request.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game::Testing {

using Journal = std::vector<std::string>;

class RecordingHost final : public IServerCallHost {
public:
    RecordingHost(Journal& journal, Platform::NativeAlerts& alerts);
    ~RecordingHost() override;

    bool IsInABattle() const override { return inBattle; }
    void TryARestart() override;
    void ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button,
                         std::function<void()> onButton) override;
    std::string LocalizedText(std::string_view key) const override;
    void RetryClanConnectInSeconds(int seconds) override;
    void StartQueuedRequest() override;
    void EndQueuedRequest() override;

    bool inBattle = false;
    int restarts = 0;
    int alertsShown = 0;
    int outstanding = 0;
    std::vector<int> outstandingHistory;   // the count after each change
    std::vector<int> clanRetries;
    std::map<std::string, std::string, std::less<>> localized;

private:
    Journal& journal_;
    Platform::NativeAlerts& alerts_;
    std::function<void()> onButton_;
    uint64_t token_ = 0;
};

class RecordingButtons final : public IServerButtons {
public:
    explicit RecordingButtons(Journal& journal) : journal_(journal) {}
    void DisableServerButtons(std::string_view reason) override;
    void EnableServerButtons() override;
    bool disabled = false;

private:
    Journal& journal_;
};

class RecordingOverlay final : public INetworkIssueOverlay {
public:
    explicit RecordingOverlay(Journal& journal) : journal_(journal) {}
    void ShowIssueDisplay() override;
    void HideIssueDisplay() override;
    bool visible = false;
    int shows = 0;

private:
    Journal& journal_;
};

// Pumps an HTTP client in the engine's net phase.
class HttpPump final : public Platform::IFramePump {
public:
    explicit HttpPump(Platform::HttpClient& client) : client_(client) {}
    void Pump() override { client_.Pump(); }

private:
    Platform::HttpClient& client_;
};

class ServerCallTest : public ::testing::Test {
protected:
    ServerCallTest();
    ~ServerCallTest() override;

    Platform::Engine& engine() { return eng.engine(); }
    // Runs frames (really sleeping a millisecond before each) until `done`; fails after 10000 frames.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done);
    // Runs frames for a span of real time.
    void RunFor(std::chrono::milliseconds span);
    // The log lines that contain `fragment`.
    std::vector<std::string> LogLines(std::string_view fragment) const;

    Platform::HeadlessEngine eng;
    FakeGameServer server;
    Platform::HttpClient http{eng.log()};
    HttpPump pump{http};
    Journal journal;
    Platform::NativeAlerts alerts;
    RecordingHost host{journal, alerts};
    RecordingButtons buttons{journal};
    RecordingOverlay overlay{journal};
    std::vector<std::string> fileLogLines;
};

}  // namespace Quarrystone::Drovn::Game::Testing
