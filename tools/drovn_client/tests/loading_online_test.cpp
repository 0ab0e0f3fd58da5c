// drovn-client headless and online, in-process, against the fake game server and the loopback
// test relay playing the other side: the loading screen follows the relay coordinator from
// connecting through waiting (with its cancel button) and setting up to the battle, closes its
// gates over itself and is gone once the battle shows; the battle then ends by the relay side's
// surrender.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "ui/menu/loading_ui.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using State = Game::BattleRelayGameCoordinator::CoordinatorState;
namespace fs = std::filesystem;

struct DataFolder {
    DataFolder() {
        std::random_device entropy;
        path = fs::temp_directory_path() / ("drovn-loading-" + std::to_string(entropy()) + std::to_string(entropy()));
    }
    ~DataFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// What the loading screen showed, frame by frame, as far as it changed.
struct Seen {
    std::vector<std::string> statuses;   // the status line each time it changed while shown
    bool cancelWhileWaiting = false;
    bool gatesRan = false;
    bool gatesClosed = false;            // the gates ran and the screen went with them
    bool shownOverTheBattle = false;     // shown on a frame the battle was displayable, gates done
    int64_t battleFrames = 0;
};

TEST(LoadingOnlineTest, TheLoadingScreenWalksTheRelayStatesToTheBattleAndClosesItsGates) {
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);

    DataFolder data;
    Tools::ClientOptions options;
    options.dataDir = data.path;
    options.seed = 6;
    options.server = server.ApiBase();
    options.store = server.FileStoreBase();

    Seen seen;
    bool surrendered = false;
    // The relay answers only once the screen has been seen waiting for the opponent (or after a
    // while regardless), so that the wait is a state the screen shows for frames.
    int framesWithoutRelay = 0;
    options.afterHeadlessFrame = [&](Platform::HeadlessEngine& headless) {
        Platform::Engine& engine = headless.engine();
        auto* loading = dynamic_cast<Game::LoadingScreen*>(Game::LoadingUI::instance(engine));
        auto* battle = dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(engine));
        const bool waited = std::find(seen.statuses.begin(), seen.statuses.end(), "Waiting for Opponent") != seen.statuses.end();
        if (waited || ++framesWithoutRelay > 400) relay.Poll();
        if (!loading) return;
        if (loading->Shown()) {
            const std::string status(loading->connectionStatusValueText->text());
            if (seen.statuses.empty() || seen.statuses.back() != status) seen.statuses.push_back(status);
            if (battle && battle->state == State::WaitingForOpponent && loading->cancelMatchButton->ActiveInHierarchy())
                seen.cancelWhileWaiting = true;
            if (battle && battle->ReadyToDisplayBattle() && loading->loadingDelayFinished() && !loading->gatesAnimating)
                seen.shownOverTheBattle = true;
        }
        if (loading->gatesAnimating) seen.gatesRan = true;
        if (seen.gatesRan && loading->loadingDelayFinished() && !loading->Shown()) seen.gatesClosed = true;
        Game::GameSimulationContext* context = battle ? battle->gameSimulationContext.get() : nullptr;
        if (!context || !context->score.gameRunning) return;
        seen.battleFrames = static_cast<int64_t>(context->lockstepSimulation->SimulationFrame());
        // Well into the battle, behind the closed gates: the relay's side gives up.
        if (!surrendered && seen.gatesClosed && seen.battleFrames >= 60) {
            SharedDataDefinitions::GameAction surrender;
            surrender.playerId = 1;
            surrender.actionId = 1;
            surrender.actionType = SharedDataDefinitions::ActionType::Surrender;
            surrender.targetSimulationFrame = static_cast<int32_t>(seen.battleFrames) + 24;
            relay.QueueAction("G", surrender);
            surrendered = true;
        }
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunClient(options, out, err), 0) << err.str();

    // The statuses in the relay's order; a state the coordinator passes within one frame (the
    // connection, the opponent getting ready) may not show, the wait and the set-up do.
    const std::vector<std::string> walked = {"Loading", "Connecting", "Waiting for Opponent", "Setting Up",
                                             "Opponent Getting Ready"};
    auto next = walked.begin();
    for (const std::string& status : seen.statuses) {
        next = std::find(next, walked.end(), status);
        ASSERT_NE(next, walked.end()) << status << " out of the relay's order";
    }
    for (const char* shown : {"Waiting for Opponent", "Setting Up"})
        EXPECT_NE(std::find(seen.statuses.begin(), seen.statuses.end(), shown), seen.statuses.end()) << shown;
    EXPECT_TRUE(seen.cancelWhileWaiting) << "the join is cancelable while waiting";
    EXPECT_TRUE(seen.gatesRan);
    EXPECT_TRUE(seen.gatesClosed);
    EXPECT_FALSE(seen.shownOverTheBattle) << "the screen goes with its gates";
    EXPECT_TRUE(surrendered) << "the battle ran behind the closed gates; frames " << seen.battleFrames;
    EXPECT_NE(out.str().find("winner"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
