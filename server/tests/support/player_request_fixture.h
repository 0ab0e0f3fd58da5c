#pragma once
// The fixture of the player's own requests: the server-call fixture with a recording player
// host (the coordinator's side: the record, its refresh, achievements, the rename, the social
// sign-in and the notifications) and the headless main menu and tutorial trees. The host writes
// its calls into the application's call log beside the stand-ins', "PMC.RefreshRemotePlayer("a")",
// so one list shows what happened before what.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/tutorial.h"
#include "server/player_requests.h"
#include "server/tests/support/server_test_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {

class RecordingPlayerHost final : public IPlayerRequestHost {
public:
    explicit RecordingPlayerHost(Platform::Engine& engine) : engine_(engine) {}

    std::string SessionToken() const override { return token; }
    const SharedDataDefinitions::Player* CurrentPlayer() const override { return player.get(); }
    // Logs the record's display name (or null) and keeps it as the current record.
    void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> p) override;
    void ReportAchievements(const std::optional<std::vector<SharedDataDefinitions::AchievementReportPayload>>& reports) override;
    MainMenuUI* MainMenu() const override { return menu; }
    const SharedDataDefinitions::MetaRuleset* MetaRules() const override { return meta ? &*meta : nullptr; }
    void PlayerNameUpdated(std::unique_ptr<SharedDataDefinitions::Player> p, std::string newName) override;
    void PlayerNameRejected(std::string_view errorCode) override;
    void TutorialFinished() override;
    void SchedulePlayerNotifications() override;
    std::vector<std::string> SocialFriendIds() const override { return friendIds; }

    std::string token = "tok-1";
    std::vector<std::string> friendIds;
    std::unique_ptr<SharedDataDefinitions::Player> player;
    MainMenuUI* menu = nullptr;
    std::optional<SharedDataDefinitions::MetaRuleset> meta;
    // Runs inside every RefreshRemotePlayer, before the record is replaced.
    std::function<void()> onRefresh;

private:
    Platform::Engine& engine_;
};

// One request as the server must see it: what sends it, the method, path and fields that reach
// the server, and the request's failure policy.
struct RequestCase {
    std::string name;
    std::function<std::shared_ptr<WebAPIRequest>(Platform::Engine&)> send;
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> fields;
    WebRequestErrorHandling mode;
};

class PlayerRequestTest : public ServerCallTest {
protected:
    PlayerRequestTest();
    ~PlayerRequestTest() override;

    // The call log's lines (the stand-ins' and the host's).
    const std::vector<std::string>& Calls() { return CallLog::Of(engine()).Lines(); }
    // The call log's lines after `mark` (a count taken before).
    std::vector<std::string> CallsSince(size_t mark);
    // Runs until the server saw `count` requests to the path and the engine settled a little.
    ::testing::AssertionResult RunUntilRequests(std::string_view path, size_t count);
    // Sends each case's request, the server answering `reply` on its path, and checks the
    // request's policy and the method and fields that the server saw.
    void ExpectEachRequestSent(const std::vector<RequestCase>& cases, const nlohmann::json& reply);
    // Runs until the call log holds `line`.
    ::testing::AssertionResult RunUntilCall(std::string_view line);
    // Sets the current record from JSON (a Player).
    void SetPlayer(const nlohmann::json& record);
    void SetMeta(const nlohmann::json& rules);
    bool BlockerActive();

    RecordingPlayerHost playerHost{engine()};
    HeadlessMainMenuUI* menu = nullptr;
    HeadlessTutorialUI* tutorial = nullptr;
};

// {"DisplayName": name}, a record the host logs by its name.
nlohmann::json NamedPlayer(std::string_view name);

}  // namespace Quarrystone::Drovn::Game::Testing
