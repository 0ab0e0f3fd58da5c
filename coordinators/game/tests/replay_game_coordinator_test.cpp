// The replay coordinator, headless: the strict order in which recorded turns and events are
// fed, the banners across viewpoint swaps, the end after the log's last frame, the gates on real
// time, the ruleset check, hostile logs from the fake game server, and a trainer battle replayed
// from its log to the same frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/coordinators/game_replayer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "presentation/headless/call_log.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
namespace fs = std::filesystem;

const std::string kFloatingUnavailable = "MainMenuUI.ShowFloatingText(\"<ReplayUnavailable>\", (1, 1, 1, 1))";

const std::vector<uint64_t>& FrameHashes(GameCoordinator& coordinator) {
    return dynamic_cast<GameSimulationManager&>(*coordinator.gameSimulationContext->simulationManager)
        .simulationFrameHashes();
}

class ReplayTest : public LocalBattleTest {
protected:
    // One camera control per side.
    ReplayTest() { cameraCount = 2; }

    // Runs until the battle runs (the gates are 4.8 s: 96 frames and a few).
    bool UntilRunning() {
        return eng.StepUntil([this] { return replay && replay->gameSimulationContext && replay->gameSimulationContext->score.gameRunning; },
                             120);
    }
    // The turn the battle has reached: the events of this turn have been shown.
    int32_t Turn() const { return replay->gameSimulationContext->simulationManager->LockStepTurnID(); }
};

// A battle between the two bundled commanders' bots, recorded as the replay checker records it:
// every entry numbered 0, the outcome in the log.
SDD::BattleLog BotRecording(uint32_t seed) {
    GameReplayer recorder;
    SDD::BattleLog log = LogWithTurns({}, seed);
    recorder.PlayBotVsBotGame(log, BundledRuleset(), [](const std::string&) {}, std::array<uint32_t, 2>{seed, seed + 1});
    return recorder.log;
}

// The same battle as a device logs it: only the turns with actions, each under its own number.
SDD::BattleLog Renumbered(SDD::BattleLog log) {
    std::vector<SDD::LockstepFrameActions> kept;
    for (size_t turn = 0; turn < log.lockstepFrameActions->size(); ++turn) {
        SDD::LockstepFrameActions entry = (*log.lockstepFrameActions)[turn];
        if (!entry.frameActions || entry.frameActions->empty()) continue;
        entry.lockstepFrameNumber = static_cast<int32_t>(turn);
        kept.push_back(std::move(entry));
    }
    log.lockstepFrameActions = std::move(kept);
    return log;
}

// The scene plays a log's turns as the replay checker does (entries in list order, each in the
// turn it names or the next free one, the turns between empty), so that both compute the same
// frames to the same end, at any speed and whichever side is watched.
TEST_F(ReplayTest, ALogReplaysToTheCheckersFramesAtAnySpeedAndFromEitherSide) {
    const SDD::BattleLog recorded = BotRecording(5);
    ASSERT_GT(recorded.lastSimulationFrame, 1000);
    ASSERT_EQ(recorded.header->winningPlayer, SDD::WinningPlayer::Player0) << "the seed's battle, a win for player 0";
    struct Case {
        const char* name;
        SDD::BattleLog log;
        float speed;
        bool swapSides;
    };
    const std::vector<Case> cases = {
        {"as recorded, normal speed", recorded, 1.0f, false},
        {"as recorded, fast", recorded, 3.0f, false},
        {"numbered as a device does, fast, sides swapped", Renumbered(recorded), 3.0f, true},
    };
    GameReplayer checker;
    ASSERT_TRUE(checker.ReplayGame(recorded, BundledRuleset(), false, [](const std::string& e) { ADD_FAILURE() << e; }));
    const std::vector<uint64_t> reference = checker.simulationFrameHashes();
    ASSERT_EQ(static_cast<int64_t>(reference.size()), recorded.lastSimulationFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartReplay(c.log, 0);
        ASSERT_TRUE(UntilRunning());
        eng.time().SetScale(c.speed);
        int frames = 0;
        ASSERT_TRUE(RunToEnd(*replay, 20000, [&](int64_t) {
            if (c.swapSides && ++frames % 150 == 0) replay->ChangeViewpointPlayer();
        }));
        const GameSimulationContext& context = *replay->gameSimulationContext;
        EXPECT_EQ(context.score.winner, checker.completionInfo.winner);
        EXPECT_EQ(context.score.gameCompletedReason, checker.completionInfo.completedReason);
        EXPECT_EQ(context.lockstepSimulation->SimulationFrame(), checker.lastSimulationFrame);
        EXPECT_EQ(FrameHashes(*replay), reference);
        replay->LeaveBattle();
        eng.Step(3);
    }
}

// Entries in the turns the checker gives them, whatever their numbers: repeated, out of order,
// all 0. Player 1's surrender, the last entry, ends both runs in the same frame.
TEST_F(ReplayTest, EntriesArePlacedAsTheCheckerPlacesThem) {
    for (const std::vector<int32_t>& entryTurns : std::vector<std::vector<int32_t>>{{0, 3, 4}, {0, 0, 0}, {3, 1, 5}, {2, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(entryTurns));
        std::vector<std::pair<int32_t, std::vector<SDD::GameAction>>> turns;
        for (int32_t turn : entryTurns) turns.push_back({turn, {}});
        turns.back().second = {SurrenderOf(1)};
        const SDD::BattleLog log = LogWithTurns(turns);
        GameReplayer checker;
        ASSERT_TRUE(checker.ReplayGame(log, BundledRuleset(), false, {}));
        StartReplay(log, 0);
        ASSERT_TRUE(UntilRunning());
        ASSERT_TRUE(RunToEnd(*replay, 400));
        EXPECT_EQ(replay->gameSimulationContext->lockstepSimulation->SimulationFrame(), checker.lastSimulationFrame);
        EXPECT_EQ(replay->gameSimulationContext->score.winner, SDD::WinningPlayer::Player0);
        EXPECT_EQ(FrameHashes(*replay), checker.simulationFrameHashes());
    }
}

TEST_F(ReplayTest, ARecordedSurrenderEndsTheBattleInItsTurnAndTheViewersSideSeesTheResult) {
    SDD::BattleLog log = LogWithTurns({{3, {SurrenderOf(0)}}});
    StartReplay(log, 1);
    ASSERT_TRUE(UntilRunning());
    EXPECT_EQ(replay->teamMaterialIndex, (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(Count("ReplayControlUI.ActivateReplayControls()"), 1u);
    EXPECT_EQ(Count("GameplayUI.DisableSurrenderButton()"), 1u);
    ASSERT_TRUE(RunToEnd(*replay, 200));
    GameSimulationContext& context = *replay->gameSimulationContext;
    EXPECT_EQ(context.score.winner, SDD::WinningPlayer::Player1);
    // The surrender ran at the end of turn 3 (frames 25 to 32).
    EXPECT_LE(context.lockstepSimulation->SimulationFrame(), 34);
    // The length in seconds of battle time, not cut to whole seconds.
    const float length = static_cast<float>(static_cast<double>(context.lockstepSimulation->SimulationFrame()) / 20);
    EXPECT_NE(length, std::floor(length));
    EXPECT_EQ(Calls("GameplayUI.EndGame("),
              (std::vector<std::string>{"GameplayUI.EndGame({GameSimulationContext}, true, " + Game::detail::FloatText(length) +
                                        ", {})"}));
}

struct BannerStep {
    int32_t untilTurn;        // run until this turn has been fed (-1: swap the viewpoint)
    std::vector<std::string> banner;   // the banner's calls since the previous step
};

TEST_F(ReplayTest, BannersFollowTheConnectionEventsAndTheWatchedSide) {
    SDD::BattleLog log = LogWithTurns({});
    log.playerConnectionEvents = std::vector<SDD::PlayerConnectionEvent>{
        {2, 0, false},   // a reconnect of a player who never left: no banner
        {4, 1, true},    // the opponent of side 0 leaves
        {9, 1, false},   // and comes back
        {3, 0, true},    // out of order: never played
    };
    StartReplay(log, 0);
    ASSERT_TRUE(UntilRunning());
    const std::vector<BannerStep> steps = {
        {3, {}},
        {5, {"PlayerConnectNotificationUI.OnOpponentDisconnect()"}},
        {-1, {"PlayerConnectNotificationUI.ClearText()"}},   // watching side 1: player 1 is not the opponent
        {-1, {"PlayerConnectNotificationUI.ClearText()", "PlayerConnectNotificationUI.OnOpponentDisconnect()"}},
        {10, {"PlayerConnectNotificationUI.OnOpponentReconnect()"}},
        {-1, {"PlayerConnectNotificationUI.ClearText()"}},
        {-1, {"PlayerConnectNotificationUI.ClearText()"}},
        {14, {}},
    };
    size_t seen = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].untilTurn < 0) {
            replay->ChangeViewpointPlayer();
        } else {
            ASSERT_TRUE(eng.StepUntil([&] { return Turn() >= steps[i].untilTurn; }, 400));
        }
        const auto calls = Calls("PlayerConnectNotificationUI.");
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(seen), calls.end()), steps[i].banner);
        seen = calls.size();
    }
    EXPECT_TRUE(replay->p1DisconnectedAtLeastOnce);
    EXPECT_FALSE(replay->p0DisconnectedAtLeastOnce);
    size_t eventLines = 0;
    for (const auto& line : eng.logs().Lines())
        if (line.text.rfind("Player event: player index ", 0) == 0) ++eventLines;
    EXPECT_EQ(eventLines, 3u);
    // The viewpoint swaps move the forwarder and the cameras; the messenger keeps the start.
    EXPECT_EQ(replay->currentViewpointPlayerIndex, 0);
    EXPECT_EQ(replay->localPlayerIndex(), 0);
}

TEST_F(ReplayTest, EmotesShowOnTheWatchedSideInTheirTurn) {
    SDD::BattleLog log = LogWithTurns({});
    log.playerEmoteEvents = std::vector<SDD::PlayerEmoteEvent>{{1, 0, 7}, {2, 1, 3}};
    StartReplay(log, 1);
    ASSERT_TRUE(UntilRunning());
    ASSERT_TRUE(eng.StepUntil([&] { return Turn() >= 2; }, 100));
    EXPECT_EQ(Calls("GameplayUI.ShowEmote("),
              (std::vector<std::string>{"GameplayUI.ShowEmote(false, 7)", "GameplayUI.ShowEmote(true, 3)"}));
}

TEST_F(ReplayTest, TheBattleEndsAfterTheLogsLastFrameWithTheHeadersReason) {
    SDD::BattleLog log = LogWithTurns({});
    log.lastSimulationFrame = 1200;
    log.header->completionReason = SDD::BattleCompletedReason::LostConnection;
    StartReplay(log, 0);
    ASSERT_TRUE(UntilRunning());
    ASSERT_TRUE(RunToEnd(*replay, 1400));
    GameSimulationContext& context = *replay->gameSimulationContext;
    EXPECT_EQ(context.lockstepSimulation->SimulationFrame(), 1201);
    EXPECT_EQ(context.score.gameCompletedReason, SDD::BattleCompletedReason::LostConnection);
    EXPECT_EQ(context.score.winner, SDD::WinningPlayer::Draw);
    EXPECT_EQ(Calls("GameplayUI.EndGame(").size(), 1u);
}

TEST_F(ReplayTest, APausedReplayOpensItsGatesOnRealTimeButRunsNoFrame) {
    StartReplay(LogWithTurns({}), 0, 1);
    eng.time().SetScale(0.0f);
    ASSERT_TRUE(UntilRunning());
    eng.Step(40);
    EXPECT_EQ(replay->gameSimulationContext->lockstepSimulation->SimulationFrame(), 0);
    // Fast: three simulation frames per rendered frame.
    eng.time().SetScale(3.0f);
    eng.Step(2);
    const int64_t from = replay->gameSimulationContext->lockstepSimulation->SimulationFrame();
    eng.Step(10);
    // At most one turn's command per rendered frame: the time past a turn without its command
    // is dropped, so fast is a little less than three times as fast.
    EXPECT_GT(replay->gameSimulationContext->lockstepSimulation->SimulationFrame(), from + 20);
    replay->LeaveBattle();
    EXPECT_EQ(eng.time().Scale(), 1.0f);
    EXPECT_EQ(Count("GameMaster.hideHealthBars = true"), 1u);
}

TEST_F(ReplayTest, ALogOfAnotherRulesetVersionAsksForItAndPlaysOnlyWithThatVersion) {
    struct Case {
        std::optional<std::string> served;   // the version of the ruleset the server gives (none: no ruleset)
        bool plays;
    };
    for (const Case& c : {Case{"v-old", true}, Case{"v-other", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.served.value_or("none"));
        CallLog::Of(engine()).Clear();
        SDD::BattleLog log = LogWithTurns({});
        log.rulesetId = "v-old";
        StartReplay(log, 0);
        EXPECT_EQ(Calls("GameMaster.LoadBattleRuleset"), (std::vector<std::string>{"GameMaster.LoadBattleRuleset(\"v-old\")"}));
        ASSERT_TRUE(host.pendingRuleset);
        std::optional<SDD::BattleRuleset> served;
        if (c.served) {
            served = *BundledRuleset();
            served->RulesetVersion = *c.served;
        }
        host.pendingRuleset(std::move(served));
        host.pendingRuleset = nullptr;
        eng.Step(3);
        EXPECT_EQ(replay->gameSimulationContext != nullptr, c.plays);
        EXPECT_EQ(Count(kFloatingUnavailable), c.plays ? 0u : 1u);
        EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), c.plays ? 0u : 1u);
    }
}

// Every file of the replay checker's hostile-log corpus, served by the fake game server: the
// ones the checker refuses end in "ReplayUnavailable" (at the request, or at the set-up and out
// of the replay), the others play; none crashes.
TEST_F(ReplayTest, HostileLogsFromTheServerEndInReplayUnavailableAndLeaveTheReplay) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator("battle/coordinators/tests/corpus")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        const FetchedLog fetched = FetchLogFromServer("6f9619ff-8b86-d011-b42d-00c04fc964ff", body.str());
        const bool refused = file.filename().string().rfind("reject_", 0) == 0;
        if (!fetched.log) {
            EXPECT_TRUE(refused);
            EXPECT_EQ(fetched.floatingTexts, (std::vector<std::string>{"ReplayUnavailable"}));
            continue;
        }
        CallLog::Of(engine()).Clear();
        StartReplay(*fetched.log, 0, 3);
        if (refused) {
            EXPECT_EQ(Count(kFloatingUnavailable), 1u);
            EXPECT_EQ(replay->gameSimulationContext, nullptr);
            eng.Step(3);
            EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 1u);
            continue;
        }
        // A log that plays: the first few turns, which hold what it has of oddities.
        ASSERT_TRUE(UntilRunning());
        eng.Step(200);
        EXPECT_EQ(Count(kFloatingUnavailable), 0u);
    }
}

// ----- a trainer battle, replayed from its log -----

TEST_F(ReplayTest, ATrainerBattlesLogServedByTheServerReplaysToTheSameFramesAndResult) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    // The player deploys a troop every 40 frames, plays a card every 90, and gives up at frame 1500.
    int32_t slot = 0;
    ASSERT_TRUE(RunToEnd(*trainer, 6000, [&](int64_t frame) {
        if (frame % 40 == 5) trainer->playerCommandForwarder->PlayerActionSpawnUnit(slot++ % 4);
        if (frame % 90 == 7) trainer->playerCommandForwarder->PlayerActionPlayCard(0, {0, -20000});
        if (frame == 1500) trainer->playerCommandForwarder->PlayerActionSurrender();
    }));
    GameSimulationContext& played = *trainer->gameSimulationContext;
    SDD::BattleLog log = trainer->battleLog;
    ASSERT_GT(log.lockstepFrameActions->size(), 20u);
    // What a stored log has and the trainer's does not.
    log.lastSimulationFrame = played.lockstepSimulation->SimulationFrame();
    log.header->completionReason = played.score.gameCompletedReason;
    const std::vector<uint64_t> hashes = FrameHashes(*trainer);
    const auto winner = played.score.winner;
    const auto points = played.score.playerDestructionPoints;
    const auto reason = played.score.gameCompletedReason;

    const FetchedLog fetched = FetchLogFromServer("trainer-battle", Json::WriteJson(log));
    ASSERT_TRUE(fetched.log);
    ASSERT_EQ(fetched.requests.size(), 1u);
    EXPECT_EQ(fetched.requests[0].method, "GET");
    EXPECT_EQ(fetched.requests[0].path, "/api/getbattlelogwithversion/trainer-battle/1.15.76");

    StartReplay(*fetched.log, 0);
    ASSERT_TRUE(UntilRunning());
    ASSERT_TRUE(RunToEnd(*replay, 6000));
    GameSimulationContext& replayed = *replay->gameSimulationContext;
    EXPECT_EQ(replayed.lockstepSimulation->SimulationFrame(), log.lastSimulationFrame);
    EXPECT_EQ(replayed.score.winner, winner);
    EXPECT_EQ(replayed.score.playerDestructionPoints, points);
    EXPECT_EQ(replayed.score.gameCompletedReason, reason);
    EXPECT_EQ(FrameHashes(*replay), hashes);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
