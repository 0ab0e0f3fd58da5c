/*
 * Drives the single-device manager by hand with elapsed milliseconds and checks how that time
 * becomes simulation frames, lockstep turns and processed commands. The fixture wires the manager
 * and a scripted command queue into a test battle, and StartGame has to come before time counts.
 * At each turn boundary the manager processes the command it holds, fetches the next one from the
 * queue and offers it to the messenger, so a command takes effect one turn after its fetch.
 * Failures thrown or reported during a frame or a command end in a latched bad state. The last two
 * tests cover the messenger that goes with this manager.
 */
#include "battle/simulation/side_by_side_simulation_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/side_by_side_network_messenger.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/simulation/command_queue.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Simulation::LockstepCommand;
using Lockstep::Simulation::SimulationContext;
using SimulationState = SideBySideSimulationManager::SimulationState;
using Testing::ScriptedCommand;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Hands out the queued commands in order, then empty commands.
class ListCommandQueue final : public Lockstep::Simulation::ICommandQueue {
public:
    // The frame is recorded before the queue is checked, so a fetch that finds no command left is
    // counted in fetchFrames too.
    std::shared_ptr<LockstepCommand> GetCommandForFrame(Lockstep::Simulation::ILockstepSimulation& simulation) override {
        fetchFrames.push_back(simulation.SimulationFrame());
        // An empty command stands in for a missing one, so the caller gets an object it can
        // process and confirm rather than null.
        if (commands.empty()) return std::make_shared<Lockstep::Simulation::LockstepCommand_None>();
        auto next = commands.front();
        commands.pop_front();
        return next;
    }

    std::deque<std::shared_ptr<LockstepCommand>> commands;
    std::vector<int64_t> fetchFrames;
};

// Folds the frame number, so that every frame moves the hash on differently.
class SideBySideSimulationManagerFrameNumberContributor final : public Lockstep::Simulation::IHashContributor {
public:
    explicit SideBySideSimulationManagerFrameNumberContributor(Lockstep::Simulation::ILockstepSimulation& loop) : loop_(loop) {}
    uint64_t ContributeToHash(uint64_t hashValue) override {
        // The running hash goes in and the extended hash comes out, so the result depends on all
        // frames so far. The hash test relies on this to tell the value after frame 4 from the
        // value after frame 8.
        return Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(loop_.SimulationFrame(), hashValue);
    }

private:
    Lockstep::Simulation::ILockstepSimulation& loop_;
};

// The values are positional. With them the loop runs 20 frames a second, so a frame takes 50 ms
// and four frames close a turn of 200 ms; the expected numbers in the tests below are built on
// that.
Lockstep::Simulation::SimulationManagerParameters SingleDeviceParameters() {
    return {200, 50, 4, 5, 20, false};
}

// TestBattle with the single-device manager in place of the two-player one.
class SideBySideSimulationManagerTest : public ::testing::Test {
protected:
    SideBySideSimulationManagerTest() {
        // The context holds plain pointers to members of this fixture. They are set before the
        // manager is initialised, and the body runs after all members have been constructed, so
        // the pointers already refer to live objects.
        battle.context.simulationManager = &manager;
        battle.context.commandQueue = &queue;
        battle.loop.AddHashContributor(frameNumbers);
        manager.InitializeSimulationManager(SingleDeviceParameters(), battle.context, 1, 0);
    }

    int64_t Frame() const { return battle.loop.SimulationFrame(); }

    TestBattle battle;
    SideBySideSimulationManager manager;
    ListCommandQueue queue;
    // Binds to battle.loop while the members are being constructed, so battle must stay declared
    // ahead of it.
    SideBySideSimulationManagerFrameNumberContributor frameNumbers{battle.loop};
};

// Initialisation already leaves an empty command in place. The first turn boundary needs something
// to process, because nothing has been fetched from the queue by then.
TEST_F(SideBySideSimulationManagerTest, InitialisationSetsUpTheLoopForOnePlayer) {
    EXPECT_EQ(manager.state(), SimulationState::WaitingForStart);
    EXPECT_EQ(battle.loop.SimulationFramesPerSecond(), 20);
    EXPECT_EQ(battle.loop.NumberOfPlayers(), 1);
    EXPECT_EQ(manager.numberOfPlayers(), 1);
    EXPECT_EQ(manager.localPlayerIndex(), 0);
    EXPECT_EQ(manager.LockStepTurnID(), 0);
    EXPECT_FALSE(manager.badStateDetected());
    ASSERT_NE(manager.nextLocalPlayerCommand(), nullptr);
    EXPECT_NE(dynamic_cast<Lockstep::Simulation::LockstepCommand_None*>(manager.nextLocalPlayerCommand().get()), nullptr);
}

// A rejected call must leave the manager Uninitialized instead of half set up. The player count is
// checked in both directions, with zero and a negative number as well as two players.
TEST_F(SideBySideSimulationManagerTest, OnlyOnePlayerInABattleContextIsAccepted) {
    for (const int32_t players : {0, 2, -1}) {
        SideBySideSimulationManager other;
        try {
            other.InitializeSimulationManager(SingleDeviceParameters(), battle.context, players, 0);
            ADD_FAILURE() << players;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), "SideBySideSimulationManager only supports 1 player, but " +
                                                 std::to_string(players) + " were requested.");
        }
        EXPECT_EQ(other.state(), SimulationState::Uninitialized);
    }
    // Here the player count is valid and the context is at fault: a plain SimulationContext is
    // refused because the manager needs the battle's own context type.
    SimulationContext plain;
    SideBySideSimulationManager other;
    EXPECT_THROW(other.InitializeSimulationManager(SingleDeviceParameters(), plain, 1, 0), ArgumentException);
}

// Time passed in before the start is dropped, not saved up. The 500 ms leave nothing behind, so
// the 60 ms after the start give one frame and a remainder of 10.
TEST_F(SideBySideSimulationManagerTest, TimeBeforeTheStartIsIgnored) {
    manager.ProcessElapsedTime(500);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
    battle.context.StartGame();
    manager.ProcessElapsedTime(60);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 10);
}

// One row of the timing table: the milliseconds handed over call by call, then the totals expected
// after the last call. framesInTurn counts the frames since the last boundary, so it falls back to
// 0 whenever a turn closes.
struct TimingCase {
    // Also becomes the last part of the generated test's name, so it has to be unique within the
    // table and made of letters, digits or underscores.
    const char* name;
    std::vector<int64_t> calls;
    int64_t frames;
    int32_t turns;
    int64_t accumulated;
    int32_t framesInTurn;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// output instead of the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SideBySideTimingTest : public SideBySideSimulationManagerTest,
                             public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SideBySideTimingTest, ElapsedTimeBecomesFramesAndTurns) {
    const TimingCase& c = GetParam();
    battle.context.StartGame();
    for (const int64_t ms : c.calls) manager.ProcessElapsedTime(ms);
    EXPECT_EQ(Frame(), c.frames);
    EXPECT_EQ(manager.LockStepTurnID(), c.turns);
    EXPECT_EQ(manager.accumulatedMilliseconds(), c.accumulated);
    EXPECT_EQ(manager.simulationFramesCompleted(), c.framesInTurn);
}

// Within a turn, 50 ms are enough for a frame; after a boundary the same call runs one more frame
// only if more than 50 ms are left. For 230 ms, four frames use 200 and the 30 left over are kept.
// For 1000 ms, 800 are left after the boundary, so a fifth frame runs and the remainder is reset
// to 0. SmallSteps adds up to 220 ms and ends like a single call would, with 20 kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SideBySideTimingTest,
    ::testing::Values(
        // Two frames, 20 ms kept, no turn boundary yet.
        TimingCase{"HundredTwenty", {120}, 2, 0, 20, 2},
        // The turn advances and the leftover stays: no extra frame.
        TimingCase{"FourFramesAndThirty", {230}, 4, 1, 30, 0},
        // Exactly one frame left over is not more than a frame: it waits for the next call.
        TimingCase{"FourFramesAndFifty", {250}, 4, 1, 50, 0},
        // A backlog: four frames, the turn, one more frame at once; the rest is dropped.
        TimingCase{"ASecondAtOnce", {1000}, 5, 1, 0, 1},
        TimingCase{"SmallSteps", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, 4, 1, 20, 0},
        TimingCase{"TwoTurns", {200, 200}, 8, 2, 0, 0},
        TimingCase{"NothingAtAll", {0, 49}, 0, 0, 49, 0}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// Boundaries fall after frames 4, 8 and 12. The first command is fetched at 4 and processed at 8,
// the second is fetched at 8 and processed at 12. A change in the order of processing and fetching
// would shift these frames.
TEST_F(SideBySideSimulationManagerTest, ACommandFetchedAtOneBoundaryIsProcessedAtTheNext) {
    std::vector<int64_t> processedAt;
    auto first = std::make_shared<ScriptedCommand>([&](SimulationContext&) { processedAt.push_back(Frame()); });
    auto second = std::make_shared<ScriptedCommand>([&](SimulationContext&) { processedAt.push_back(Frame()); });
    queue.commands = {first, second};
    battle.context.StartGame();

    // The first boundary processes the empty command and fetches the first one.
    manager.ProcessElapsedTime(200);
    EXPECT_THAT(processedAt, IsEmpty());
    EXPECT_EQ(manager.nextLocalPlayerCommand(), first);
    EXPECT_THAT(queue.fetchFrames, ElementsAre(4));

    manager.ProcessElapsedTime(200);
    manager.ProcessElapsedTime(200);
    EXPECT_THAT(processedAt, ElementsAre(8, 12));
    EXPECT_EQ(first->timesProcessed, 1);
    EXPECT_EQ(second->timesProcessed, 1);
    EXPECT_EQ(manager.LockStepTurnID(), 3);
}

// The hash is stamped on the command at the fetch, when frame 4 has just ended, and the
// confirmation carries the new turn number, 1. The second boundary finds the queue empty, yet its
// empty command is still offered, as turn 2 with the hash after frame 8.
TEST_F(SideBySideSimulationManagerTest, EachFetchedCommandCarriesTheFrameHashAndIsOfferedToTheMessenger) {
    auto first = std::make_shared<ScriptedCommand>(nullptr);
    queue.commands = {first};
    battle.context.StartGame();
    manager.ProcessElapsedTime(200);
    const uint64_t hashAfterFourFrames = battle.loop.frameHashValue();
    manager.ProcessElapsedTime(200);

    EXPECT_EQ(first->simulationHashValue, hashAfterFourFrames);
    ASSERT_EQ(battle.messenger.confirmations.size(), 2u);
    EXPECT_EQ(battle.messenger.confirmations[0].lockstepTurnID, 1);
    EXPECT_EQ(battle.messenger.confirmations[0].command, first.get());
    EXPECT_EQ(battle.messenger.confirmations[0].simulationHashValue, hashAfterFourFrames);
    EXPECT_EQ(battle.messenger.confirmations[1].lockstepTurnID, 2);
    EXPECT_EQ(battle.messenger.confirmations[1].simulationHashValue, battle.loop.frameHashValue());
}

// The 1000 ms run four frames, close the turn and then start the fifth frame, which throws. The
// exception reaches the caller, but the state is latched first, so a second call runs no frame and
// logs nothing more.
TEST_F(SideBySideSimulationManagerTest, AFailingFrameLatchesTheBadStateOnceAndIsPassedOn) {
    battle.OnEveryFrameEnd([&] {
        if (Frame() == 5) throw InvalidOperationException("frame five");
    });
    battle.context.StartGame();
    // The failure comes in the extra frame run after the turn's boundary.
    EXPECT_THROW(manager.ProcessElapsedTime(1000), InvalidOperationException);
    EXPECT_TRUE(manager.badStateDetected());
    EXPECT_EQ(manager.badStateMessage(), "frame five");
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: frame five"));

    manager.ProcessElapsedTime(1000);
    EXPECT_EQ(Frame(), 5);
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: frame five"));
}

// The command is fetched at the first boundary without harm and throws at the second, when it is
// processed. The turn number stays 1 because it has not yet moved on at that point.
TEST_F(SideBySideSimulationManagerTest, AFailingCommandLatchesTheBadState) {
    queue.commands = {std::make_shared<ScriptedCommand>(
        [](SimulationContext&) { throw ArgumentOutOfRangeException("bad command"); })};
    battle.context.StartGame();
    manager.ProcessElapsedTime(200);
    EXPECT_THROW(manager.ProcessElapsedTime(200), ArgumentOutOfRangeException);
    EXPECT_EQ(manager.state(), SimulationState::BadState);
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: bad command"));
    EXPECT_EQ(manager.LockStepTurnID(), 1);
}

// No exception is involved here: the frame ends normally after reporting the bad state. The
// manager has to look at its state between frames, otherwise the 200 ms would run all four frames
// and close the turn.
TEST_F(SideBySideSimulationManagerTest, ABadStateReportedInsideAFrameStopsTheFrames) {
    battle.OnEveryFrameEnd([&] {
        if (Frame() == 2) manager.BadState("castle lost its mind");
    });
    battle.context.StartGame();
    manager.ProcessElapsedTime(200);
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(manager.LockStepTurnID(), 0);
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: castle lost its mind"));
}

// StartGame already moves the manager to Running, so a further PlayersAreReady is an illegal step.
// The message names the state held before the failure, not BadState.
TEST_F(SideBySideSimulationManagerTest, StartingTwiceOrBeforeInitialisationIsABadState) {
    battle.context.StartGame();
    manager.PlayersAreReady();
    EXPECT_TRUE(manager.badStateDetected());
    EXPECT_EQ(manager.badStateMessage(), "Trying to go from state Running to Running.");
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: Trying to go from state Running to Running."));

    // This manager was never given a context, so the outcome is read from the manager itself and
    // not from the battle's log.
    SideBySideSimulationManager fresh;
    fresh.PlayersAreReady();
    EXPECT_EQ(fresh.badStateMessage(), "Trying to go from state Uninitialized to Running.");
    EXPECT_EQ(fresh.state(), SimulationState::BadState);
}

// Pausing sets a flag and nothing else. ProcessElapsedTime still turns 100 ms into two frames
// while paused, so whoever calls it has to stop passing time in.
TEST_F(SideBySideSimulationManagerTest, PausingIsLeftToTheOwner) {
    battle.context.StartGame();
    manager.PauseGame();
    EXPECT_TRUE(manager.paused());
    manager.ProcessElapsedTime(100);
    EXPECT_EQ(Frame(), 2);
    manager.UnPauseGame();
    EXPECT_FALSE(manager.paused());
}

// Turn 7 is acknowledged through the messenger as soon as the command arrives, while the
// confirmation for turn 8 adds no notification. The 400 ms cross two boundaries, enough for a
// queued command to be processed, and the count stays 0.
TEST_F(SideBySideSimulationManagerTest, AnotherPlayersCommandIsOnlyConfirmed) {
    auto command = std::make_shared<ScriptedCommand>(nullptr);
    battle.context.StartGame();
    manager.OtherPlayerSentCommand(command, 1, 7);
    manager.OtherPlayerConfirmedCommand(1, 8);
    manager.ProcessElapsedTime(400);
    EXPECT_THAT(battle.messenger.notifications, ElementsAre(7));
    EXPECT_EQ(command->timesProcessed, 0);
}

// The four sending calls have no result to compare; the test passes as long as none of them
// throws.
TEST(SideBySideNetworkMessengerTest, SendsNothingAndSpeaksForPlayerZero) {
    TestBattle battle;
    SideBySideNetworkMessenger messenger(battle.context);
    EXPECT_EQ(messenger.localPlayerIndex(), 0);
    EXPECT_EQ(messenger.gameSimulationContext, &battle.context);
    messenger.SendGamePreparedMessage();
    messenger.AskPlayersToConfirmCommand(1, std::make_shared<ScriptedCommand>(nullptr));
    messenger.NotifyPlayersOfConfirmation(1);
    messenger.SendEmoteMessage(1, 3);
}

TEST(SideBySideNetworkMessengerTest, RunsABattleWithTheSingleDeviceManager) {
    TestBattle battle;
    SideBySideNetworkMessenger messenger(battle.context);
    SideBySideSimulationManager manager;
    ListCommandQueue queue;
    battle.context.networkMessenger = &messenger;
    battle.context.simulationManager = &manager;
    battle.context.commandQueue = &queue;
    manager.InitializeSimulationManager(SingleDeviceParameters(), battle.context, 1, 0);
    battle.context.StartGame();
    // Ten calls of 100 ms give the full 20 frames and 5 turns. The same second in a single call
    // would give 5 frames and 1 turn, because the backlog after a boundary is dropped.
    for (int i = 0; i < 10; ++i) manager.ProcessElapsedTime(100);
    EXPECT_EQ(battle.loop.SimulationFrame(), 20);
    EXPECT_EQ(manager.LockStepTurnID(), 5);
    EXPECT_FALSE(manager.badStateDetected());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
