// The game coordinator base on the headless engine, with real battles built from the bundled
// rules on the single-device manager and the presentation's recording stand-ins: time from
// rendered frames, interpolation, celebrations, the bad state, the battlefield and leaving.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/turn_commands.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/unit.h"
#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/frame_interpolation.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/tutorial.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::WinningPlayer;

// Hands out an empty command for every turn, as a local battle with nobody playing.
class EmptyTurns final : public Lockstep::Simulation::ICommandQueue {
public:
    // Each call makes a new command, so no two turns share one, and the queue never runs dry: the
    // simulation can be stepped for as long as a test likes.
    std::shared_ptr<Lockstep::Simulation::LockstepCommand> GetCommandForFrame(Lockstep::Simulation::ILockstepSimulation&) override {
        return std::make_shared<ComboCommand>();
    }
};

// The application controller as the coordinators see it; its calls go to the call log.
class RecordingHost final : public IGameCoordinatorHost {
public:
    explicit RecordingHost(Platform::Engine& engine) : engine_(engine) {}
    GameplayUI* PlayerGameplayUI() override { return gameplay.get(); }
    MainMenuUI* MainMenu() override { return menu.get(); }
    // Only the call is recorded and no scene is loaded, so a test can go on stepping and
    // inspecting the coordinator after it has left the battle.
    void GoBackToMenuScene() override { CallLog::Of(engine_).Add("GameMaster.GoBackToMenuScene()"); }

    // Both references stay empty until a test instantiates the templates and fills them, so most
    // tests here run the coordinator with no interface to talk to.
    Platform::Ref<GameplayUI> gameplay;
    Platform::Ref<MainMenuUI> menu;

private:
    Platform::Engine& engine_;
};

// A coordinator as a derived one uses the base: it builds the battle and hands the battle's
// events to the base (or to a replacement given by the test).
class TestCoordinator final : public GameCoordinator {
public:
    // The count and the test's replacement come before the base's own handling. A replacement that
    // leaves the battle therefore takes the context away before the base gets to the celebrations.
    void OnBattleCompleted() override {
        ++battlesCompleted;
        if (onCompleted) onCompleted();
        GameCoordinator::OnBattleCompleted();
    }
    // The count shows when the kingdoms were reported: within LoadKingdoms itself when the scene
    // has no loader, or some frames later when it has one.
    void KingdomsLoaded() override {
        ++kingdomsLoaded;
        GameCoordinator::KingdomsLoaded();
    }

    int battlesCompleted = 0;
    int kingdomsLoaded = 0;
    std::function<void()> onCompleted;
};

// The speed is in thousandths, 1000 being normal. Without the command queue the battle starts but
// cannot get past its first turn boundary, which is how a test brings about a bad state.
struct BattleOptions {
    int32_t gameSpeed = 1000;
    bool commandQueue = true;
};

class GameCoordinatorTest : public ::testing::Test {
protected:
    static constexpr int BattleScene = 3;

    explicit GameCoordinatorTest(float frameSeconds = 1.0f / 60) : eng({.frameSeconds = frameSeconds}) {
        // The scene is only described here and is built at Boot. That lets a derived fixture set
        // withLoader in its own constructor, and lets one test boot several times, with a new
        // coordinator each time.
        eng.scenes().Register(BattleScene, "TrainerBattle", [this](Platform::Scene& scene) {
            Platform::GameObject& logObject = scene.CreateRoot("GameLog");
            logObject.Add<EngineGameLog>();
            Platform::GameObject& tracker = scene.CreateRoot("KingdomAssetTracker");
            TestCoordinator& made = scene.CreateRoot("GameCoordinator").Add<TestCoordinator>();
            made.logObject = logObject;
            made.kingdomAssetTracker = tracker.Add<KingdomAssetTracker>();
            if (withLoader) {
                HeadlessKingdomLoader& loader = scene.CreateRoot("KingdomLoader").Add<HeadlessKingdomLoader>();
                loader.unloadFrames = 2;
                made.kingdomLoader = loader;
            }
            coordinator = made;
        });
        GameCoordinator::Host(eng.engine()) = &host;
    }

    void Boot() {
        eng.Boot(BattleScene);
        ASSERT_TRUE(coordinator);
    }

    // The battle a derived coordinator would build, without its battlefield (KingdomsLoaded
    // builds that), given to the coordinator.
    GameSimulationContext& Build(BattleOptions options = {}) {
        BattleSetup setup;
        setup.ruleset = Testing::BundledRuleset();
        setup.ruleset->MatchRuleset->GameSpeedMultiplier = options.gameSpeed;
        const auto profiles = Testing::BundledProfiles();
        setup.playerProfiles = {profiles[0], profiles[1]};
        setup.log = coordinator->log();
        setup.networkMessenger = &messenger;
        setup.unitVisualizerFactory = &unitVisuals;
        setup.projectileVisualizerFactory = &unitVisuals;
        setup.spellVisualizerFactory = &spellVisuals;
        setup.playerCount = 1;
        // A fixed seed gives every test the same battle on each run.
        setup.randomSeed = 5;
        TestCoordinator* owner = coordinator.get();
        // The battle's end comes back through this callback, whether a test ends the battle or a
        // bad state does, so battlesCompleted counts both kinds.
        setup.battleCompleted = [owner] { owner->OnBattleCompleted(); };
        setup.createBattlefield = false;
        coordinator->gameSimulationContext = SetUpBattle(std::move(setup));
        if (options.commandQueue) coordinator->gameSimulationContext->commandQueue = &turns;
        return *coordinator->gameSimulationContext;
    }

    // Picks one recorder's lines out of the shared log in the order they were made, so a test can
    // compare the whole list and catch extra or repeated calls too.
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(eng.engine()).LinesStartingWith(prefix); }

    bool withLoader = false;
    // Declared ahead of the host and the visualizer factories because their initializers call
    // eng.engine(), and members are initialized in the order of their declaration.
    Platform::HeadlessEngine eng;
    RecordingHost host{eng.engine()};
    Platform::Ref<TestCoordinator> coordinator;
    Testing::RecordingNetworkMessenger messenger;
    EmptyTurns turns;
    HeadlessUnitVisualizerFactory unitVisuals{eng.engine()};
    HeadlessSpellVisualizerFactory spellVisuals{eng.engine()};
};

// ----- the instance and the log -----

TEST_F(GameCoordinatorTest, TheLiveCoordinatorIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(GameCoordinator::instance(eng.engine()), nullptr);
    Boot();
    EXPECT_EQ(GameCoordinator::instance(eng.engine()), coordinator.get());
    EXPECT_EQ(coordinator->gameTimeMultiplier, 1.0f);
    EXPECT_EQ(coordinator->currentFrameInterpolationT, 1.0f);
    EXPECT_EQ(coordinator->teamMaterialIndex, (std::array<int32_t, 2>{0, 1}));
    eng.engine().Destroy(coordinator->object());
    eng.Step();
    EXPECT_FALSE(coordinator);
    EXPECT_EQ(GameCoordinator::instance(eng.engine()), nullptr);
}

TEST_F(GameCoordinatorTest, TheBattleLogWritesTheSimulationsLinesUnchangedAtTheirLevels) {
    Boot();
    Lockstep::Simulation::ILog* log = coordinator->log();
    ASSERT_NE(log, nullptr);
    // The braces check that the text is written as it stands and is not taken for a format string
    // with a placeholder.
    log->Log("Turn 3 {x}");
    log->LogWarning("Game Action scheduled for simulation frame 7, but executed on simulation frame 9");
    log->LogError("Bad State: boom");
    const auto& lines = eng.logs().Lines();
    ASSERT_GE(lines.size(), 3u);
    // Only the last three lines are compared, because booting the scene may have written lines of
    // its own before them.
    const auto tail = std::vector<Platform::RecordingLogSink::Line>(lines.end() - 3, lines.end());
    EXPECT_EQ(tail[0].level, Platform::LogLevel::Info);
    EXPECT_EQ(tail[0].text, "Turn 3 {x}");
    EXPECT_EQ(tail[1].level, Platform::LogLevel::Warning);
    EXPECT_EQ(tail[1].text, "Game Action scheduled for simulation frame 7, but executed on simulation frame 9");
    EXPECT_EQ(tail[2].level, Platform::LogLevel::Error);
    EXPECT_EQ(tail[2].text, "Bad State: boom");
}

// ----- rendered frames into simulation time -----

class FrameTimeTest : public GameCoordinatorTest {
protected:
    // The frame length must equal the 0.0167f the test below feeds to ConvertFrameTime, or its
    // expected time would not be that of the rendered frames.
    FrameTimeTest() : GameCoordinatorTest(0.0167f) {}
};

TEST_F(FrameTimeTest, RenderedFramesRunTheSimulationAtTheRulesetsSpeed) {
    for (int32_t speed : {1000, 2000, 500}) {
        SCOPED_TRACE(speed);
        Boot();
        GameSimulationContext& battle = Build({.gameSpeed = speed});
        coordinator->StartBattle();
        eng.Step(3600);
        // The simulation ran the whole frames of the time the frames passed, carry and all (at
        // other speeds than normal the carry is scaled twice, so a minute is not quite a minute).
        int64_t passed = 0;
        float carry = 0.0f;
        // Repeats the conversion frame by frame instead of multiplying once, since both the cut to
        // whole milliseconds and the scaled carry depend on the frame before.
        for (int frame = 0; frame < 3600; ++frame) {
            const FrameTime step = ConvertFrameTime(0.0167f, carry, 1.0f, speed);
            passed += step.milliseconds;
            carry = step.carry;
        }
        if (speed == 1000) {
            EXPECT_NEAR(static_cast<double>(passed), 3600 * 16.7, 1.0);
        } else if (speed == 500) {
            // The first frame gives 8.35, so 8 with 0.35 carried; the next gives (16.7 + 0.35) / 2
            // = 8.525, again 8. The carry closes in on 0.7, where the frame gives 8.7, and so
            // never reaches the next millisecond.
            EXPECT_EQ(passed, 3600 * 8);   // the carry, halved each frame, never makes a millisecond
        }
        // A simulation frame lasts 50 ms. At normal speed 60120 ms hold 1202 whole frames, and one
        // frame either way is allowed for where the count begins and ends.
        EXPECT_NEAR(static_cast<double>(battle.lockstepSimulation->SimulationFrame()), static_cast<double>(passed / 50), 1.0);
        EXPECT_FALSE(battle.simulationManager->badStateDetected());
        // The coordinator of this round is removed before the next Boot, so that the next speed
        // starts with a single live coordinator and a new battle.
        eng.engine().Destroy(coordinator->object());
        eng.Step();
    }
}

// The factor is 1 until the simulation frame first changes, 0 from every change, and follows the
// real time through the frame once two changes give it the frame's length.
TEST_F(GameCoordinatorTest, TheInterpolationFactorFollowsTheSimulationFrames) {
    Boot();
    GameSimulationContext& battle = Build();
    coordinator->StartBattle();
    int changes = 0;
    int64_t frame = battle.lockstepSimulation->SimulationFrame();
    float last = 0, beforeLast = 0;
    // Forty rendered frames at 1/60 s are about 667 ms, or some 13 simulation frames of 50 ms,
    // which leaves room above the 10 changes asked for at the end.
    for (int rendered = 0; rendered < 40; ++rendered) {
        eng.Step();
        const float now = static_cast<float>(eng.time().RealSinceStart());
        const int64_t current = battle.lockstepSimulation->SimulationFrame();
        const float t = coordinator->currentFrameInterpolationT;
        if (current != frame) {
            ++changes;
            frame = current;
            // The test keeps the last two change times just as the factor needs them. The older
            // one must be saved before the newer is overwritten, or the frame's length would come
            // out as 0.
            beforeLast = last;
            last = now;
            EXPECT_EQ(t, 0.0f) << "a frame that changes the simulation frame starts again from 0";
        } else if (changes == 0) {
            EXPECT_EQ(t, 1.0f) << "rendered frame " << rendered;
        } else if (changes == 1) {
            EXPECT_EQ(t, 0.0f) << "rendered frame " << rendered << ": one change gives no frame length yet";
        } else {
            // The length of the previous simulation frame serves as the estimate for the current
            // one. A frame that takes longer than the one before holds at 1 and does not
            // overshoot.
            EXPECT_NEAR(t, std::clamp((now - last) / (last - beforeLast), 0.0f, 1.0f), 1e-5f);
            EXPECT_GT(t, 0.0f);
        }
        EXPECT_EQ(coordinator->lastFrameNumber, current);
    }
    EXPECT_GE(changes, 10);
}

// ----- drawing between frames -----

TEST_F(GameCoordinatorTest, UnitsAndProjectilesAreDrawnBetweenTheirLastAndCurrentPositions) {
    Boot();
    Lockstep::Avoidance::AvoidanceAgentParameters avoidance;
    Unit unit(avoidance, 1);
    // Simulation positions are in thousandths, and their y becomes the drawn z: {1000, -2000} is
    // drawn at (1, 0, -2). Rotations are thousandths of a degree, so 350000 is 350.
    unit.lastSimulationPosition = {1000, -2000};
    unit.Position = {3000, 2000};
    unit.lastSimulationRotation = 350000;
    unit.Rotation = 10000;
    Projectile projectile;
    projectile.lastSimulationPosition = {0, 45000};
    projectile.Position = {-4000, 41000};

    // At t 0.25 the unit's x is 1 + (3 - 1) * 0.25 = 1.5 and its heading 350 + 20 * 0.25 = 355.
    // With smoothing off t plays no part: the current position and the plain heading of 10 are
    // drawn, not 370.
    const struct {
        bool smoothing;
        float t;
        glm::vec3 unitAt;
        float heading;
        glm::vec3 projectileAt;
    } cases[] = {
        {true, 0.0f, {1.0f, 0.0f, -2.0f}, 350.0f, {0.0f, 0.0f, 45.0f}},
        {true, 0.5f, {2.0f, 0.0f, 0.0f}, 360.0f, {-2.0f, 0.0f, 43.0f}},   // through 0, not 180
        {true, 0.25f, {1.5f, 0.0f, -1.0f}, 355.0f, {-1.0f, 0.0f, 44.0f}},
        {true, 1.0f, {3.0f, 0.0f, 2.0f}, 370.0f, {-4.0f, 0.0f, 41.0f}},
        {false, 0.25f, {3.0f, 0.0f, 2.0f}, 10.0f, {-4.0f, 0.0f, 41.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothing " << c.smoothing << " t " << c.t);
        coordinator->doPositionSmoothing = c.smoothing;
        // The factor is set by hand and read back with no Step in between, so that the table's
        // value is the one the drawing uses.
        coordinator->currentFrameInterpolationT = c.t;
        const glm::vec3 at = coordinator->GetInterpolatedUnitPosition(unit);
        EXPECT_FLOAT_EQ(at.x, c.unitAt.x);
        EXPECT_FLOAT_EQ(at.y, c.unitAt.y);
        EXPECT_FLOAT_EQ(at.z, c.unitAt.z);
        EXPECT_FLOAT_EQ(coordinator->GetInterpolatedUnitRotation(unit), c.heading);
        const glm::vec3 flying = coordinator->GetInterpolatedProjectilePosition(projectile);
        EXPECT_FLOAT_EQ(flying.x, c.projectileAt.x);
        EXPECT_FLOAT_EQ(flying.z, c.projectileAt.z);
    }
}

TEST_F(GameCoordinatorTest, ThePlayZoneEdgeMovesBetweenFramesOnlyWhileItChanges) {
    Boot();
    GameSimulationContext& battle = Build();
    coordinator->currentFrameInterpolationT = 0.25f;
    coordinator->doPositionSmoothing = false;   // the edge does not look at it
    // Resting on the start lines: the edge is the spawn limit itself.
    EXPECT_FLOAT_EQ(coordinator->GetInterpolatedPlayZonePosition(0), battle.GetFieldSpawnMaxY(0) / 1000.0f);
    EXPECT_FLOAT_EQ(coordinator->GetInterpolatedPlayZonePosition(1), battle.GetFieldSpawnMaxY(1) / 1000.0f);
    // Player 0's zone on its way forwards: a quarter of the way from last frame's limit.
    battle.playZones.prevPlayZones[0] = -45000;
    battle.playZones.currentPlayZones[0] = -44000;
    battle.playZones.targetPlayZones[0] = -30000;
    // A zone counts as changing only on its way to a target. This makes sure that the check below
    // takes the interpolated path and not the resting one.
    ASSERT_TRUE(battle.PlayZoneChanging(0));
    // Both limits are read through the battle's own getters, so the expected edge follows the same
    // mapping from zone to spawn limit that the coordinator uses.
    const float previous = battle.GetPreviousSpawnMaxY(0) / 1000.0f;
    const float current = battle.GetFieldSpawnMaxY(0) / 1000.0f;
    // With equal limits any factor would give the same edge and the check below would prove
    // nothing.
    ASSERT_NE(previous, current);
    EXPECT_FLOAT_EQ(coordinator->GetInterpolatedPlayZonePosition(0), previous + (current - previous) * 0.25f);
    // The change is judged for each player alone: while player 0's edge moves, player 1's still
    // rests on its limit.
    EXPECT_FLOAT_EQ(coordinator->GetInterpolatedPlayZonePosition(1), battle.GetFieldSpawnMaxY(1) / 1000.0f);
}

// ----- the end of a battle -----

TEST_F(GameCoordinatorTest, LivingUnitsCelebrateByTheWinnerAndADrawMakesEveryoneLose) {
    // In the last row player 0 has the three points that win the first row, yet the bad state
    // makes it a draw: the reason goes before the score.
    const struct {
        const char* what;
        std::array<int32_t, 2> points;
        BattleCompletedReason reason;
        WinningPlayer winner;
    } cases[] = {
        {"red wins", {3, 0}, BattleCompletedReason::GameComplete, WinningPlayer::Player0},
        {"blue wins", {1, 3}, BattleCompletedReason::GameComplete, WinningPlayer::Player1},
        {"a draw", {3, 0}, BattleCompletedReason::BadState, WinningPlayer::Draw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        GameSimulationContext& battle = Build();
        // The battlefield has to be built before the battle is ended, since its towers and castles
        // are among the units that celebrate.
        coordinator->LoadKingdoms();
        coordinator->StartBattle();
        eng.Step(10);
        // One fore tower has fallen: it plays nothing.
        Unit& fallen = *battle.battlefield.foreTowerUnits[1];
        fallen.Alive = false;
        // Cleared after the ten frames of play, so that the only visualizer calls left to compare
        // are those made by the battle's end.
        CallLog::Of(eng.engine()).Clear();
        battle.score.playerDestructionPoints = c.points;
        battle.EndGameSimulation(c.reason);
        ASSERT_EQ(battle.score.winner, c.winner);
        EXPECT_EQ(coordinator->battlesCompleted, 1);

        // In a draw the winner is -1, which matches neither player's index, so every unit is
        // expected to play the losing celebration.
        const int32_t winning = c.winner == WinningPlayer::Player0 ? 0 : c.winner == WinningPlayer::Player1 ? 1 : -1;
        std::vector<std::string> expected;
        // The expected lines are gathered in the order in which the simulation walks its
        // simulants, so the comparison fixes the order of the celebrations as well as their
        // number.
        battle.lockstepSimulation->Process([&](Lockstep::Simulation::ILockstepSimulant& simulant) {
            auto* unit = dynamic_cast<Unit*>(&simulant);
            if (!unit || !unit->unitVisualizer || !unit->Alive) return;
            const auto* visual = dynamic_cast<RecordingVisualizer*>(unit->unitVisualizer);
            ASSERT_NE(visual, nullptr);
            expected.push_back(visual->standInName() + ".PlayCelebration(" +
                               (unit->playerIndex() == winning ? "true" : "false") + ")");
        });
        // Guards the comparison: were no units found, an empty list would equal an empty log and
        // the test would pass without checking anything.
        EXPECT_GE(expected.size(), 5u);
        EXPECT_EQ(Calls("UnitVisualizer#"), expected);
        if (c.winner == WinningPlayer::Draw) {
            for (const std::string& line : expected) EXPECT_NE(line.find("(false)"), std::string::npos) << line;
        }
        eng.engine().Destroy(coordinator->object());
        eng.Step();
    }
}

TEST_F(GameCoordinatorTest, TheBattleInterfaceLetsGoOfTheContextWhenTheBattleEnds) {
    Boot();
    host.gameplay = *eng.engine().Instantiate(HeadlessGameplayTemplate()).Find<GameplayUI>();
    GameSimulationContext& battle = Build();
    coordinator->StartBattle();
    battle.EndGameSimulation(BattleCompletedReason::GameComplete);
    // Comparing the whole list also shows that the interface is told once and gets no other call
    // during this short battle.
    EXPECT_EQ(Calls("GameplayUI."), std::vector<std::string>{"GameplayUI.OnContextRemoved()"});
}

TEST_F(GameCoordinatorTest, ABadStateEndsTheBattleOnce) {
    // Without a command queue the first turn boundary (after four frames) fails.
    Boot();
    GameSimulationContext& battle = Build({.commandQueue = false});
    coordinator->StartBattle();
    // A second of rendered time is about 20 simulation frames, well past the fourth. The many
    // frames after the failure are there to show that it is not reported again.
    eng.Step(60);
    EXPECT_TRUE(battle.simulationManager->badStateDetected());
    EXPECT_TRUE(battle.score.gameComplete);
    EXPECT_FALSE(battle.score.gameRunning);
    EXPECT_EQ(battle.score.gameCompletedReason, BattleCompletedReason::BadState);
    EXPECT_EQ(battle.score.winner, WinningPlayer::Draw);
    EXPECT_EQ(coordinator->battlesCompleted, 1);
    EXPECT_TRUE(eng.logs().Contains("Bad State: The battle context has no command queue."));
}

TEST_F(GameCoordinatorTest, ABadStateAfterTheEndDoesNotEndTheBattleAgain) {
    Boot();
    GameSimulationContext& battle = Build();
    coordinator->StartBattle();
    eng.Step(10);
    // Three points for player 1 decide the battle first; the bad state that follows must change
    // neither this winner nor the reason.
    battle.score.playerDestructionPoints = {0, 3};
    battle.EndGameSimulation(BattleCompletedReason::GameComplete);
    battle.simulationManager->BadState("late");
    // Taken after the bad state, so that the 30 rendered frames that follow show the simulation
    // standing still.
    const int64_t frame = battle.lockstepSimulation->SimulationFrame();
    eng.Step(30);
    EXPECT_EQ(coordinator->battlesCompleted, 1);
    EXPECT_EQ(battle.score.gameCompletedReason, BattleCompletedReason::GameComplete);
    EXPECT_EQ(battle.score.winner, WinningPlayer::Player1);
    EXPECT_EQ(battle.lockstepSimulation->SimulationFrame(), frame);
}

TEST_F(GameCoordinatorTest, StartBattleStartsOnceAndTellsTheTutorial) {
    Boot();
    coordinator->StartBattle();   // no battle yet: nothing
    eng.engine().Instantiate(HeadlessTutorialTemplate());
    GameSimulationContext& battle = Build();
    coordinator->StartBattle();
    EXPECT_TRUE(battle.score.gameRunning);
    coordinator->StartBattle();
    // Read after both starts: a second start that ran again would repeat these events, and the
    // exact list would no longer match.
    EXPECT_EQ(Calls("TutorialUI."), (std::vector<std::string>{"TutorialUI.TriggerTutorialEvent(1, 0)",
                                                               "TutorialUI.TriggerTutorialEvent(2, 0)"}));
}

// ----- the battlefield and leaving -----

TEST_F(GameCoordinatorTest, WithoutALoaderTheBattlefieldIsBuiltAtOnceAndLeavingWaitsForNothing) {
    Boot();
    GameSimulationContext& battle = Build();
    // With no loader in the scene KingdomsLoaded runs inside this call, so the castles and towers
    // are there without a Step.
    coordinator->LoadKingdoms();
    EXPECT_EQ(coordinator->kingdomsLoaded, 1);
    ASSERT_NE(battle.battlefield.castleUnits[0], nullptr);
    ASSERT_NE(battle.battlefield.foreTowerUnits[1], nullptr);
    EXPECT_EQ(coordinator->kingdomAssetTracker->navigationBlockers, battle.NavigationBlockers());
    // Without this the comparison above could hold between two empty lists, and would not show
    // that the tracker was given the blockers.
    EXPECT_FALSE(battle.NavigationBlockers().empty());

    coordinator->LeaveBattle();
    // The context is dropped within LeaveBattle, so the reference taken from Build must not be
    // used from here on.
    EXPECT_FALSE(coordinator->gameSimulationContext);
    EXPECT_EQ(Calls("GameMaster."), std::vector<std::string>{"GameMaster.GoBackToMenuScene()"});
    EXPECT_TRUE(eng.logs().Contains("**Loading Main Menu: "));
}

class LoaderTest : public GameCoordinatorTest {
protected:
    // Set after the base constructor has registered the scene, yet in time, because the flag is
    // not read until Boot builds it.
    LoaderTest() { withLoader = true; }
};

TEST_F(LoaderTest, TheLoaderBuildsTheBattlefieldWhenLoadedAndLeavingWaitsForItsUnload) {
    Boot();
    host.gameplay = *eng.engine().Instantiate(HeadlessGameplayTemplate()).Find<GameplayUI>();
    Platform::GameObject& menu = eng.engine().Instantiate(HeadlessMainMenuTemplate());
    host.menu = *menu.Find<MainMenuUI>();
    // The share buttons are reached through the menu's battle screen and its replay popup. If one
    // were missing, the call expected below could not be made, so the test stops here.
    ASSERT_TRUE(host.menu && host.menu->battleScreen && host.menu->battleScreen->replayPopup);

    GameSimulationContext& battle = Build();
    coordinator->LoadKingdoms();
    EXPECT_EQ(coordinator->kingdomsLoaded, 0);
    EXPECT_EQ(battle.battlefield.castleUnits[0], nullptr);
    // Until the loader reports back the battlefield stays empty; two frames are enough for it, and
    // only then do the units and blockers exist.
    eng.Step(2);
    EXPECT_EQ(coordinator->kingdomsLoaded, 1);
    EXPECT_NE(battle.battlefield.castleUnits[0], nullptr);
    EXPECT_EQ(coordinator->kingdomAssetTracker->navigationBlockers, battle.NavigationBlockers());
    coordinator->StartBattle();
    eng.Step(5);

    CallLog::Of(eng.engine()).Clear();
    // The pointer is taken while the context is still held, since the coordinator no longer leads
    // to it after leaving. It is good only until the next Step.
    Lockstep::Simulation::ISimulationManager* manager = battle.simulationManager;
    coordinator->LeaveBattle();
    EXPECT_FALSE(coordinator->gameSimulationContext);
    EXPECT_TRUE(manager->paused());   // the left battle is freed only after this frame's updates
    std::vector<std::string> calls = CallLog::Of(eng.engine()).Lines();
    // The interface lets go of the battle before the unloading begins, and the menu is not asked
    // for yet: that waits for the loader.
    EXPECT_EQ(calls, (std::vector<std::string>{"GameplayUI.OnContextRemoved()", "ReplayUI.RefreshShareButtons()",
                                               "KingdomLoader.UnloadKingdoms()"}));
    // The loader takes two frames to unload, so after one of them the menu must still not have
    // been called for.
    eng.Step(1);
    EXPECT_EQ(Calls("GameMaster."), std::vector<std::string>{});
    eng.Step(2);
    EXPECT_EQ(Calls("GameMaster."), std::vector<std::string>{"GameMaster.GoBackToMenuScene()"});
    calls = CallLog::Of(eng.engine()).Lines();
    EXPECT_EQ(calls.back(), "GameMaster.GoBackToMenuScene()");
    // The unload's own line stands directly before the return to the menu, which shows that the
    // loader's report is what sets it off.
    EXPECT_EQ(calls[calls.size() - 2], "KingdomLoader.KingdomsUnloaded()");
    EXPECT_TRUE(eng.logs().Contains("**Loading Main Menu: "));
    // Frames go on without a battle.
    eng.Step(3);
}

TEST_F(GameCoordinatorTest, LeavingFromInsideTheBattlesOwnEndIsSafe) {
    Boot();
    GameSimulationContext& battle = Build();
    TestCoordinator* owner = coordinator.get();
    // LeaveBattle runs here from within EndGameSimulation, through the battleCompleted callback,
    // while the battle's own code is still on the stack. The battle must therefore outlive the
    // call, although the coordinator drops it at once.
    owner->onCompleted = [owner] { owner->LeaveBattle(); };
    coordinator->LoadKingdoms();
    coordinator->StartBattle();
    eng.Step(5);
    CallLog::Of(eng.engine()).Clear();
    battle.score.playerDestructionPoints = {3, 0};
    battle.EndGameSimulation(BattleCompletedReason::GameComplete);   // left first: nobody celebrates
    EXPECT_FALSE(coordinator->gameSimulationContext);
    EXPECT_EQ(Calls("UnitVisualizer#"), std::vector<std::string>{});
    // The left battle is released during these frames, after EndGameSimulation has returned, and
    // the coordinator must get through them without a context.
    eng.Step(3);
    EXPECT_EQ(Calls("GameMaster."), std::vector<std::string>{"GameMaster.GoBackToMenuScene()"});
}

// ----- the factories the scene's objects carry -----

class UnitVisualsComponent final : public Platform::Component, public IUnitVisualizerFactory {
public:
    // The methods may return null because the test compares only the factory's address and never
    // has it create a visual.
    IUnitVisualizer* CreateVisualizer(int32_t, Unit&, int32_t) override { return nullptr; }
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t, Unit&) override { return nullptr; }
    void LoadUnitResources(int32_t) override {}
};

TEST_F(GameCoordinatorTest, TheFactoriesAreTheComponentsTheirObjectsCarry) {
    Boot();
    EXPECT_EQ(coordinator->UnitVisualizers(), nullptr);
    Platform::GameObject& visuals = eng.engine().CreateObject("UnitVisualizerFactory");
    UnitVisualsComponent& factory = visuals.Add<UnitVisualsComponent>();
    // The coordinator is given only the scene object and finds the component on it by its
    // interface, so any component that implements the factory will do.
    coordinator->unitVisualizerFactory = visuals;
    EXPECT_EQ(coordinator->UnitVisualizers(), &factory);
    // The three factories are looked up separately: an object set for units does not serve
    // projectiles or spells, and an unset one gives null.
    EXPECT_EQ(coordinator->ProjectileVisualizers(), nullptr);
    EXPECT_EQ(coordinator->SpellVisualizers(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
