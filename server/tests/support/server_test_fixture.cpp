#include "server/tests/support/server_test_fixture.h"

#include <thread>

namespace Quarrystone::Drovn::Game::Testing {

RecordingHost::RecordingHost(Journal& journal, Platform::NativeAlerts& alerts) : journal_(journal), alerts_(alerts) {
    token_ = alerts_.clicked().Subscribe([this](const std::string&) {
        // The slot is emptied before the handler runs, so a handler may show another alert and
        // store a new one, and a second click does not repeat the first.
        if (auto press = std::exchange(onButton_, nullptr)) press();
    });
}

// The subscription captures this, so it must end before the host does.
RecordingHost::~RecordingHost() { alerts_.clicked().Unsubscribe(token_); }

void RecordingHost::TryARestart() {
    ++restarts;
    journal_.push_back("restart");
}

void RecordingHost::ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button,
                                    std::function<void()> onButton) {
    ++alertsShown;
    journal_.push_back("alert " + std::string(title));
    // Stored before the alert is shown, so a click finds its handler. A newer alert replaces the
    // handler of an unanswered one.
    onButton_ = std::move(onButton);
    alerts_.Show(title, text, button);
}

std::string RecordingHost::LocalizedText(std::string_view key) const {
    auto found = localized.find(key);
    return found == localized.end() ? std::string() : found->second;
}

void RecordingHost::RetryClanConnectInSeconds(int seconds) {
    clanRetries.push_back(seconds);
    journal_.push_back("clan retry " + std::to_string(seconds));
}

void RecordingHost::StartQueuedRequest() {
    // Start, start, end records 1, 2, 1; an end without a start would show as -1.
    outstandingHistory.push_back(++outstanding);
    journal_.push_back("start queued");
}

void RecordingHost::EndQueuedRequest() {
    outstandingHistory.push_back(--outstanding);
    journal_.push_back("end queued");
}

void RecordingButtons::DisableServerButtons(std::string_view reason) {
    disabled = true;
    journal_.push_back("buttons off " + std::string(reason));
}

void RecordingButtons::EnableServerButtons() {
    disabled = false;
    journal_.push_back("buttons on");
}

void RecordingOverlay::ShowIssueDisplay() {
    visible = true;
    ++shows;
    journal_.push_back("overlay show");
}

void RecordingOverlay::HideIssueDisplay() {
    visible = false;
    journal_.push_back("overlay hide");
}

ServerCallTest::ServerCallTest() {
    eng.scenes().Register(0, "Boot", [](Platform::Scene&) {});
    eng.Boot(0);
    eng.engine().AddPump(Platform::FramePhase::Net, pump);
    EXPECT_TRUE(WebAPIRequest::ConfigureServer(engine(), server.Settings()));
    WebApiServices& services = WebAPIRequest::Services(engine());
    // These point at members of the fixture, so they are valid only until the destructor resets
    // them.
    services = {.http = &http, .host = &host, .buttons = &buttons, .overlay = &overlay};
    WebAPIRequest::fileLog(engine()).writer = [this](std::string_view line) { fileLogLines.emplace_back(line); };
}

ServerCallTest::~ServerCallTest() {
    // The engine is declared first and so destroyed last. Removing the pump and clearing the
    // services here keeps it from holding pointers to members already gone.
    eng.engine().RemovePump(pump);
    http.Shutdown();
    WebAPIRequest::Services(engine()) = {};
}

::testing::AssertionResult ServerCallTest::RunUntil(const std::function<bool()>& done) {
    return Platform::Testing::RunUntil(eng, done);
}

void ServerCallTest::RunFor(std::chrono::milliseconds span) { Platform::Testing::RunFor(eng, span); }

std::vector<std::string> ServerCallTest::LogLines(std::string_view fragment) const {
    std::vector<std::string> out;
    for (const auto& line : eng.logs().Lines())
        if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    return out;
}

}  // namespace Quarrystone::Drovn::Game::Testing
