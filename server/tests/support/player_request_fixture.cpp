/*
 * Logs what player requests ask of their host, and runs the engine until the effects of a request
 * can be checked. The constructor attaches the host to the engine and builds the menu and tutorial
 * trees; the destructor detaches the host. Host calls and test helpers meet in the engine's call
 * log, which the host appends to and the helpers wait on or slice.
 */
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/tutorial.h"
#include "server/tests/support/player_request_fixture.h"

#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace SDD = SharedDataDefinitions;

void RecordingPlayerHost::RefreshRemotePlayer(std::unique_ptr<SDD::Player> p) {
    CallLog::Of(engine_).Add(CallLine("PMC", "RefreshRemotePlayer",
                                      p && p->DisplayName ? std::optional<std::string>(*p->DisplayName) : std::nullopt));
    if (onRefresh) onRefresh();
    // A null record is logged but leaves the current one in place, whereas PlayerNameUpdated
    // stores whatever it is given, null included.
    if (p) player = std::move(p);
}

void RecordingPlayerHost::ReportAchievements(const std::optional<std::vector<SDD::AchievementReportPayload>>& reports) {
    CallLog::Of(engine_).Add(CallLine("PMC", "ReportAchievements", reports));
}

void RecordingPlayerHost::PlayerNameUpdated(std::unique_ptr<SDD::Player> p, std::string newName) {
    CallLog::Of(engine_).Add(CallLine("PMC", "PlayerNameUpdated", newName));
    player = std::move(p);
}

void RecordingPlayerHost::PlayerNameRejected(std::string_view errorCode) {
    CallLog::Of(engine_).Add(CallLine("PMC", "PlayerNameRejected", errorCode));
}

void RecordingPlayerHost::TutorialFinished() { CallLog::Of(engine_).Add(CallLine("PMC", "TutorialFinished")); }

void RecordingPlayerHost::SchedulePlayerNotifications() {
    CallLog::Of(engine_).Add(CallLine("PMC", "SchedulePlayerNotifications"));
}

PlayerRequestTest::PlayerRequestTest() {
    PlayerRequests(engine()).host = &playerHost;
    Platform::GameObject& menuRoot = engine().Instantiate(HeadlessMainMenuTemplate());
    menu = menuRoot.FindInChildren<HeadlessMainMenuUI>(true);
    Platform::GameObject& tutorialRoot = engine().Instantiate(HeadlessTutorialTemplate());
    tutorial = tutorialRoot.FindInChildren<HeadlessTutorialUI>(true);
    playerHost.menu = menu;
    eng.Step();
    // Lines logged while the trees were built and stepped are dropped, so a test starts from an
    // empty log.
    CallLog::Of(engine()).Clear();
}

// The engine belongs to the base class and outlives playerHost, so the pointer is cleared before
// the host is destroyed.
PlayerRequestTest::~PlayerRequestTest() { PlayerRequests(engine()).host = nullptr; }

std::vector<std::string> PlayerRequestTest::CallsSince(size_t mark) {
    const auto& lines = Calls();
    // With 5 lines, a mark of 2 returns the last three. The clamp makes a mark beyond the end, as
    // after a clear, return an empty list instead of an invalid range.
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())), lines.end()};
}

::testing::AssertionResult PlayerRequestTest::RunUntilRequests(std::string_view path, size_t count) {
    ::testing::AssertionResult seen = RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    // The reply's handler runs a few frames after the server answered.
    RunUntil([&] { return !QueuedWebAPIRequest::requestEnroute(engine()); });
    // Gives handlers further frames to finish. Only the first wait decides the result: a request
    // still en route after the second one does not fail this call.
    RunFor(std::chrono::milliseconds(20));
    return seen;
}

void PlayerRequestTest::ExpectEachRequestSent(const std::vector<RequestCase>& cases, const nlohmann::json& reply) {
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing(c.path, Answer::Json(reply));
        // Cases may share a path and earlier requests stay in the server's log, so the wait is for
        // one more than before: with 2 logged, it waits for 3.
        const size_t before = server.RequestsTo(c.path).size();
        const std::shared_ptr<WebAPIRequest> request = c.send(engine());
        EXPECT_EQ(request->errorBehavior, c.mode);
        if (!RunUntilRequests(c.path, before + 1)) {
            ADD_FAILURE() << "the server never saw " << c.path;
            // Without a new request, back() would return an older one, or be undefined on an empty
            // list.
            continue;
        }
        const RecordedRequest seen = server.RequestsTo(c.path).back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.fields, c.fields);
    }
}

::testing::AssertionResult PlayerRequestTest::RunUntilCall(std::string_view line) {
    // Lines already in the log count too, so a line logged before this call ends the wait.
    return RunUntil([&] { return CallLog::Of(engine()).Contains(line); });
}

void PlayerRequestTest::SetPlayer(const nlohmann::json& record) {
    std::optional<SDD::Player> p = Json::ReadJson<SDD::Player>(record.dump());
    // A failed assertion returns from this method only; the test body goes on with the previous
    // record still set. SetMeta assigns before it checks, so a failed read there leaves the rules
    // empty.
    ASSERT_TRUE(p.has_value());
    playerHost.player = std::make_unique<SDD::Player>(std::move(*p));
}

void PlayerRequestTest::SetMeta(const nlohmann::json& rules) {
    playerHost.meta = Json::ReadJson<SDD::MetaRuleset>(rules.dump());
    ASSERT_TRUE(playerHost.meta.has_value());
}

bool PlayerRequestTest::BlockerActive() {
    Platform::GameObject* block = tutorial ? tutorial->clickBlock.get() : nullptr;
    // False also covers a missing tutorial or click block, not just an inactive one.
    return block && block->ActiveSelf();
}

nlohmann::json NamedPlayer(std::string_view name) { return {{"DisplayName", name}}; }

}  // namespace Quarrystone::Drovn::Game::Testing
