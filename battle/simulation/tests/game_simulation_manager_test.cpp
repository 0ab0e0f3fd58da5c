/*
 * Checks how the manager turns elapsed milliseconds into simulation frames and lockstep turns.
 * After the start, time is spent in frames of 50 ms; after eight frames the next queued command is
 * run, the turn number rises and a confirmation with the current hash is sent. Without a command
 * the manager waits and keeps its time. The fixture shares one TestBattle among manager, loop,
 * context and messenger, so a test queues commands, feeds time and then reads all of them. The
 * last part makes battles fail and checks that the bad state is final and the exception still
 * reaches the caller.
 */
#include "battle/simulation/game_simulation_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>
#include <stdexcept>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Simulation::LockstepCommand;
using Lockstep::Simulation::SimulationContext;
using SimulationState = GameSimulationManager::SimulationState;
using Testing::RecordingNetworkMessenger;
using Testing::ScriptedCommand;
using Testing::TestBattle;
using Testing::ValueContributor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Folds the current frame number, so that every frame changes the hash differently.
class GameSimulationManagerFrameNumberContributor final : public Lockstep::Simulation::IHashContributor {
public:
    explicit GameSimulationManagerFrameNumberContributor(Lockstep::Simulation::ILockstepSimulation& loop) : loop_(loop) {}
    uint64_t ContributeToHash(uint64_t hashValue) override {
        // The incoming hash serves as the basis, so the result depends on what was folded before
        // as well as on the frame number.
        return Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(loop_.SimulationFrame(), hashValue);
    }

private:
    Lockstep::Simulation::ILockstepSimulation& loop_;
};

class GameSimulationManagerTest : public ::testing::Test {
protected:
    // The body runs after all members have been initialised, so frameNumbers is ready although it
    // is declared last.
    GameSimulationManagerTest() { battle.loop.AddHashContributor(frameNumbers); }

    void Start() { battle.context.StartGame(); }
    int64_t Frame() const { return battle.loop.SimulationFrame(); }

    // Must stay the first member: the ones below bind to parts of it, and members are initialised
    // in the order of declaration.
    TestBattle battle;
    GameSimulationManager& manager = battle.manager;
    RecordingNetworkMessenger& messenger = battle.messenger;
    GameSimulationManagerFrameNumberContributor frameNumbers{battle.loop};
};

// Nothing has been started yet, so this is the state the other tests of the fixture begin from. 20
// frames per second means 50 ms a frame, the figure behind the times used below.
TEST_F(GameSimulationManagerTest, InitialisationKeepsTheSettingsAndSetsUpTheLoop) {
    EXPECT_EQ(manager.state(), SimulationState::WaitingForStart);
    EXPECT_EQ(battle.loop.SimulationFramesPerSecond(), 20);
    EXPECT_EQ(battle.loop.NumberOfPlayers(), 2);
    EXPECT_EQ(manager.numberOfPlayers(), 2);
    EXPECT_EQ(manager.localPlayerIndex(), 0);
    EXPECT_EQ(manager.LockStepTurnID(), 0);
    EXPECT_FALSE(manager.badStateDetected());
    EXPECT_EQ(manager.badStateMessage(), "");
}

// A plain base context compiles as an argument but is refused at run time. The manager must stay
// uninitialised afterwards, not half set up.
TEST_F(GameSimulationManagerTest, ANonBattleContextIsRejected) {
    SimulationContext plain;
    GameSimulationManager other;
    EXPECT_THROW(other.InitializeSimulationManager(TestBattle::TwoPlayerParameters(), plain, 2, 0), ArgumentException);
    EXPECT_EQ(other.state(), SimulationState::Uninitialized);
}

// The 1000 ms are dropped, not saved up. If they were kept, the call with 0 ms after the start
// would run frames at once, since a command is already queued.
TEST_F(GameSimulationManagerTest, BeforeTheStartTimeIsNeitherRunNorCredited) {
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(1000);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
    EXPECT_EQ(manager.totalAccumulatedMilliseconds(), 0);

    Start();
    manager.ProcessElapsedTime(0);
    EXPECT_EQ(Frame(), 0);
}

// 400 / 50 = 8 frames make up the whole turn. The command is then taken from the queue, the turn
// goes from 0 to 1 and the count of frames within the turn starts again at 0.
TEST_F(GameSimulationManagerTest, OneCommandAndOneTurnOfTimeRunEightFramesAndSendTurnOne) {
    Start();
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(400);

    EXPECT_EQ(Frame(), 8);
    EXPECT_EQ(manager.LockStepTurnID(), 1);
    EXPECT_EQ(manager.simulationFramesCompleted(), 0);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
    EXPECT_EQ(manager.totalAccumulatedMilliseconds(), 400);
    EXPECT_EQ(manager.CommandQueueLength(), 0);
    ASSERT_EQ(manager.simulationFrameHashes().size(), 8u);
    ASSERT_EQ(messenger.confirmations.size(), 1u);
    EXPECT_EQ(messenger.confirmations[0].lockstepTurnID, 1);
    // Index 7 is the eighth frame. An empty turn adds nothing to the hash, so the value sent
    // equals both the recorded one and the loop's current one.
    EXPECT_EQ(messenger.confirmations[0].simulationHashValue, manager.simulationFrameHashes()[7]);
    EXPECT_EQ(messenger.confirmations[0].simulationHashValue, battle.loop.frameHashValue());
}

TEST_F(GameSimulationManagerTest, TheSentHashIsTakenAfterTheCommandRan) {
    ValueContributor oneOff(42);
    Start();
    // The command itself changes the hash, which makes the moment of sampling visible: the
    // recorded hash of frame eight lacks the contribution, while the confirmation must contain it.
    manager.OtherPlayerSentCommand(std::make_shared<ScriptedCommand>([&](SimulationContext& context) {
                                       context.lockstepSimulation->ApplyHashContribution(oneOff);
                                   }),
                                   1, 1);
    manager.ProcessElapsedTime(400);

    const uint64_t afterFrameEight = manager.simulationFrameHashes().at(7);
    ASSERT_EQ(messenger.confirmations.size(), 1u);
    EXPECT_EQ(messenger.confirmations[0].simulationHashValue, oneOff.ContributeToHash(afterFrameEight));
}

// The command object is reused from turn to turn, so the hash has to travel beside it in the
// confirmation. A hash kept inside the shared object would be overwritten by the next turn.
TEST_F(GameSimulationManagerTest, TheSameHashCommandCarriesEveryTurn) {
    Start();
    battle.QueueEmptyTurns(2);
    manager.ProcessElapsedTime(800);
    ASSERT_EQ(messenger.confirmations.size(), 2u);
    EXPECT_EQ(messenger.confirmations[0].command, messenger.confirmations[1].command);
    EXPECT_NE(messenger.confirmations[0].simulationHashValue, messenger.confirmations[1].simulationHashValue);
    EXPECT_EQ(messenger.confirmations[1].simulationHashValue, manager.simulationFrameHashes().at(15));
}

// The remainder is carried over between calls: 49 ms run nothing, and one more makes the 50 a
// frame costs.
TEST_F(GameSimulationManagerTest, TimeBelowOneFrameWaitsForTheRest) {
    Start();
    manager.ProcessElapsedTime(49);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 49);
    manager.ProcessElapsedTime(1);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
}

// The frames of a turn run without its command, but the next turn may not begin before the command
// is there: 8 frames use 400 of the 1000 ms and 600 stay.
TEST_F(GameSimulationManagerTest, WithoutACommandItRunsOneTurnAndWaitsKeepingTheTime) {
    Start();
    manager.ProcessElapsedTime(1000);

    EXPECT_EQ(Frame(), 8);
    EXPECT_TRUE(manager.blockedOnLockstep());
    EXPECT_EQ(manager.accumulatedMilliseconds(), 600);
    EXPECT_EQ(manager.LockStepTurnID(), 0);
    EXPECT_THAT(messenger.confirmations, IsEmpty());

    // Waiting longer runs nothing more.
    manager.ProcessElapsedTime(100);
    EXPECT_EQ(Frame(), 8);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 700);

    // The command, once it comes, is processed at once; as the only one, it drops the wait.
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(0);
    EXPECT_EQ(Frame(), 8);
    EXPECT_EQ(manager.LockStepTurnID(), 1);
    EXPECT_FALSE(manager.blockedOnLockstep());
    // The 700 ms spent waiting are thrown away, so the battle does not rush forward to make up for
    // the delay.
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
    ASSERT_EQ(messenger.confirmations.size(), 1u);
    // No frame ran while waiting, so the hash sent is still that of frame eight.
    EXPECT_EQ(messenger.confirmations[0].simulationHashValue, manager.simulationFrameHashes().at(7));
}

TEST_F(GameSimulationManagerTest, AShortWaitDoesNotCountAsBlocked) {
    Start();
    manager.ProcessElapsedTime(450);  // 8 frames, 50 ms left: not more than 50
    EXPECT_EQ(Frame(), 8);
    EXPECT_FALSE(manager.blockedOnLockstep());
    // 51 ms are now left, one more than the limit, and the wait counts as blocked.
    manager.ProcessElapsedTime(1);
    EXPECT_TRUE(manager.blockedOnLockstep());
}

// 1200 ms pay for three turns of 400 within a single call, with a confirmation after each.
TEST_F(GameSimulationManagerTest, QueuedCommandsRunTheirTurnsAtOnce) {
    Start();
    battle.QueueEmptyTurns(3);
    manager.ProcessElapsedTime(1200);

    EXPECT_EQ(Frame(), 24);
    EXPECT_EQ(manager.LockStepTurnID(), 3);
    EXPECT_EQ(manager.CommandQueueLength(), 0);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
    ASSERT_EQ(messenger.confirmations.size(), 3u);
    for (int turn = 1; turn <= 3; ++turn) {
        EXPECT_EQ(messenger.confirmations[turn - 1].lockstepTurnID, turn);
        // Turn n ends with frame 8 * n, stored at index 8 * n - 1: 7, 15 and 23.
        EXPECT_EQ(messenger.confirmations[turn - 1].simulationHashValue,
                  manager.simulationFrameHashes().at(static_cast<std::size_t>(turn * 8 - 1)));
    }
}

TEST_F(GameSimulationManagerTest, OnlyTheLastQueuedCommandDropsTheUnspentTime) {
    // With further commands queued the 50 ms left after a turn run the next turn's first
    // frame; after the last queued command they are dropped.
    Start();
    battle.QueueEmptyTurns(2);
    // The first turn takes 400 ms. One command is still queued after it, so the remaining 50 ms
    // run frame 9.
    manager.ProcessElapsedTime(450);
    EXPECT_EQ(manager.LockStepTurnID(), 1);
    EXPECT_EQ(Frame(), 9);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);

    // Seven frames are missing from the second turn and cost 350 ms. The 50 ms left over are
    // dropped, because the queue is empty after this command.
    manager.ProcessElapsedTime(400);
    EXPECT_EQ(manager.LockStepTurnID(), 2);
    EXPECT_EQ(Frame(), 16);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);
}

TEST_F(GameSimulationManagerTest, CommandsRunInTheOrderTheyCame) {
    std::string order;
    Start();
    // The letter is captured by value, since the loop variable is gone when the command runs; the
    // string is captured by reference to collect the result. Each of the three turns takes one
    // command.
    for (char c : std::string("xyz"))
        manager.OtherPlayerSentCommand(std::make_shared<ScriptedCommand>([&, c](SimulationContext&) { order += c; }),
                                       1, 0);
    manager.ProcessElapsedTime(1200);
    EXPECT_EQ(order, "xyz");
}

// 3 frames before the pause and 250 / 50 = 5 after it complete the turn. The 1000 ms in between
// appear neither in the frames nor in the total.
TEST_F(GameSimulationManagerTest, APausedManagerCreditsNothingAndResumesWhereItStopped) {
    Start();
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(150);
    EXPECT_EQ(Frame(), 3);

    manager.PauseGame();
    EXPECT_TRUE(manager.paused());
    manager.ProcessElapsedTime(1000);
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(manager.totalAccumulatedMilliseconds(), 150);

    manager.UnPauseGame();
    manager.ProcessElapsedTime(250);
    EXPECT_EQ(Frame(), 8);
    EXPECT_EQ(manager.LockStepTurnID(), 1);
}

// Each queued command allows 8 more frames on top of the current turn, less those already done in
// it: 8 at first, then 8 + 8 - 3 = 13. The command is still queued after 150 ms because its turn
// is not over.
TEST_F(GameSimulationManagerTest, FramesCompletableCountsTheQueuedTurns) {
    Start();
    EXPECT_EQ(manager.simulationFramesCompletable(), 8);
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(150);
    EXPECT_EQ(manager.simulationFramesCompleted(), 3);
    EXPECT_EQ(manager.simulationFramesCompletable(), 13);
}

// StartGame has already moved the manager to Running, so a second request is not a permitted
// change. It is latched as a bad state and logged, without an exception.
TEST_F(GameSimulationManagerTest, StartingTwiceLatchesTheBadState) {
    Start();
    manager.PlayersAreReady();

    EXPECT_TRUE(manager.badStateDetected());
    EXPECT_EQ(manager.state(), SimulationState::BadState);
    EXPECT_EQ(manager.badStateMessage(), "Trying to go from state Running to Running.");
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: Trying to go from state Running to Running."));

    // Final: time changes nothing any more, and starting again names the bad state.
    battle.QueueEmptyTurns(1);
    manager.ProcessElapsedTime(400);
    EXPECT_EQ(Frame(), 0);
    manager.PlayersAreReady();
    // A further refused change replaces the message, but the state stays the same.
    EXPECT_EQ(manager.badStateMessage(), "Trying to go from state BadState to Running.");
}

// Built without the fixture, which would have initialised the manager already.
TEST(GameSimulationManagerStateTest, StartingBeforeInitialisationIsABadState) {
    GameSimulationManager manager;
    manager.PlayersAreReady();
    EXPECT_TRUE(manager.badStateDetected());
    EXPECT_EQ(manager.badStateMessage(), "Trying to go from state Uninitialized to Running.");
}

// The target turn is turned into time: 10 * 400 = 4000 ms are credited at once, to both the open
// and the total time.
TEST_F(GameSimulationManagerTest, CatchingUpCreditsTheMissedTurnsAndDoesNotBlockUntilThere) {
    Start();
    manager.CatchUpToLockstepTurn(10);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 4000);
    EXPECT_EQ(manager.totalAccumulatedMilliseconds(), 4000);
    EXPECT_EQ(manager.catchUpToLockstepTurn(), 10);

    manager.ProcessElapsedTime(0);
    EXPECT_EQ(Frame(), 8);
    // 3600 ms are waiting and the queue is empty, which would normally count as blocked. Below the
    // target turn it does not.
    EXPECT_FALSE(manager.blockedOnLockstep());
    EXPECT_EQ(manager.accumulatedMilliseconds(), 3600);

    // The missed commands arrive: the ten turns run at once; their time is spent exactly.
    battle.QueueEmptyTurns(10);
    manager.ProcessElapsedTime(0);
    // The first 8 frames had already run; the 3600 ms pay for the other 72, and the tenth command
    // falls exactly on frame 80.
    EXPECT_EQ(Frame(), 80);
    EXPECT_EQ(manager.LockStepTurnID(), 10);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 0);

    // Caught up: an empty queue now blocks.
    manager.ProcessElapsedTime(1000);
    EXPECT_EQ(Frame(), 88);
    EXPECT_TRUE(manager.blockedOnLockstep());
    EXPECT_EQ(manager.accumulatedMilliseconds(), 600);
}

// The first call credits 2 turns and the second just the 3 beyond them, so the sum is 5 * 400 =
// 2000 ms and not 7 * 400.
TEST_F(GameSimulationManagerTest, CatchingUpAgainCreditsOnlyTheNewTurns) {
    Start();
    manager.CatchUpToLockstepTurn(2);
    manager.CatchUpToLockstepTurn(5);
    EXPECT_EQ(manager.accumulatedMilliseconds(), 5 * 400);
    EXPECT_EQ(manager.catchUpToLockstepTurn(), 5);
}

// Each step pays for exactly one frame, so the loop's hash can be read after every one. Ten steps
// cross the end of a turn, showing that the list is carried on and not started anew.
TEST_F(GameSimulationManagerTest, EveryFrameHashIsRecordedInFrameOrder) {
    Start();
    battle.QueueEmptyTurns(1);
    std::vector<uint64_t> seen;
    for (int i = 0; i < 10; ++i) {
        manager.ProcessElapsedTime(50);
        seen.push_back(battle.loop.frameHashValue());
    }
    EXPECT_EQ(manager.simulationFrameHashes(), seen);
}

// The battle ends inside a running call that still has time and commands for many frames. The
// pause must be noticed before the next frame; the third frame is still paid for, leaving 1850 ms.
TEST_F(GameSimulationManagerTest, ABattleEndedInsideAFrameStopsTheFramesAtOnce) {
    Start();
    battle.QueueEmptyTurns(5);
    battle.OnEveryFrameEnd([&] {
        if (battle.loop.SimulationFrame() == 3)
            battle.context.EndGameSimulation(SharedDataDefinitions::BattleCompletedReason::GameComplete);
    });
    manager.ProcessElapsedTime(2000);

    EXPECT_EQ(Frame(), 3);
    EXPECT_TRUE(manager.paused());
    EXPECT_FALSE(manager.badStateDetected());
    EXPECT_EQ(manager.accumulatedMilliseconds(), 2000 - 3 * 50);
}

// ---- Failures inside a battle -----------------------------------------------------------

struct FailureCase {
    // Also becomes the last part of the test's name, so it must be unique and hold nothing but
    // characters GoogleTest accepts there.
    const char* name;
    // Makes the battle fail during the next turn; returns the message expected.
    std::string (*arrange)(TestBattle&);
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The divisor is the frame number less 5: -4 to -1 in the first four frames, 0 in the fifth. Div
// reports this as an exception, where a plain integer division would be undefined behaviour.
std::string DivisionByZeroInAFrame(TestBattle& battle) {
    battle.OnEveryFrameEnd([&battle] {
        const int64_t divisor = battle.loop.SimulationFrame() - 5;
        static_cast<void>(Lockstep::Math::Div(100, divisor));
    });
    battle.QueueEmptyTurns(1);
    return "Attempted to divide by zero.";
}

// The lowest int64_t divided by -1 would be 2^63, one more than the type can hold, so this is an
// overflow although the divisor is not zero.
std::string OverflowingDivisionInAFrame(TestBattle& battle) {
    battle.OnEveryFrameEnd([&battle] {
        if (battle.loop.SimulationFrame() == 5)
            static_cast<void>(Lockstep::Math::Div(std::numeric_limits<int64_t>::min(), -1));
    });
    battle.QueueEmptyTurns(1);
    return "Arithmetic operation resulted in an overflow.";
}

// The rate is changed while frames are being run, and the 0 shows up as a divisor with the same
// message as a plain division by zero.
std::string ZeroFrameRate(TestBattle& battle) {
    battle.OnEveryFrameEnd([&battle] {
        if (battle.loop.SimulationFrame() == 5) battle.loop.SetSimulationFramesPerSecond(0);
    });
    battle.QueueEmptyTurns(1);
    return "Attempted to divide by zero.";
}

// Fails in the command and not in a frame, so the eight frames of the turn run first. The
// exception is a standard one, and its text must arrive unchanged.
std::string ThrowingCommand(TestBattle& battle) {
    battle.manager.OtherPlayerSentCommand(
        std::make_shared<ScriptedCommand>([](SimulationContext&) { throw std::out_of_range("no such card slot"); }),
        1, 1);
    return "no such card slot";
}

// Queuing a null command raises nothing; the gap is noticed when the turn that needs the command
// is due.
std::string MissingCommand(TestBattle& battle) {
    battle.manager.OtherPlayerSentCommand(nullptr, 1, 1);
    return "A lockstep turn came without its command.";
}

// With no tower left, the loss in frame 5 asks for the boost at index -1. The failure starts in
// the context and has to pass through loop and manager.
std::string TowerBoostOutOfRange(TestBattle& battle) {
    battle.context.score.towerCounts[0] = 0;
    battle.OnEveryFrameEnd([&battle] {
        if (battle.loop.SimulationFrame() == 5) battle.context.TowerDestroyed(0);
    });
    battle.QueueEmptyTurns(1);
    return "Index was outside the bounds of the array.";
}

class GameSimulationManagerFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GameSimulationManagerFailureTest, AFailureLatchesTheBadStateWithItsMessageAndReachesTheCaller) {
    TestBattle battle;
    battle.context.StartGame();
    // Arranged after the start and outside the try block, so an exception from the setup itself
    // would not pass for the expected failure.
    const std::string message = GetParam().arrange(battle);

    bool thrown = false;
    try {
        // 1000 ms cover a full turn of 400 and the command after it, so both kinds of failure are
        // reached, in a frame or in a command.
        battle.manager.ProcessElapsedTime(1000);
    } catch (const std::exception& e) {
        thrown = true;
        EXPECT_EQ(std::string(e.what()), message);
    }
    // Without this flag the test would pass when nothing is thrown, as the comparison sits in the
    // catch block.
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(battle.manager.badStateDetected());
    EXPECT_EQ(battle.manager.badStateMessage(), message);
    EXPECT_THAT(battle.log.errors, ElementsAre("Bad State: " + message));

    // The bad state is final: more time runs nothing and raises nothing.
    const int64_t frame = battle.loop.SimulationFrame();
    const std::size_t sent = battle.messenger.confirmations.size();
    // Commands and time for further turns are both supplied, so the bad state is the one thing
    // that can hold the frames back.
    battle.QueueEmptyTurns(3);
    EXPECT_NO_THROW(battle.manager.ProcessElapsedTime(2000));
    EXPECT_EQ(battle.loop.SimulationFrame(), frame);
    EXPECT_EQ(battle.messenger.confirmations.size(), sent);
    // Still the single entry from the failure itself: later calls must not log it again.
    EXPECT_EQ(battle.log.errors.size(), 1u);
}

// The function at the end names each test after its case, so a failing one can be told apart by
// name instead of by index.
INSTANTIATE_TEST_SUITE_P(Failures, GameSimulationManagerFailureTest,
                         ::testing::Values(FailureCase{"DivisionByZeroInAFrame", DivisionByZeroInAFrame},
                                           FailureCase{"OverflowingDivisionInAFrame", OverflowingDivisionInAFrame},
                                           FailureCase{"ZeroFrameRate", ZeroFrameRate},
                                           FailureCase{"ThrowingCommand", ThrowingCommand},
                                           FailureCase{"MissingCommand", MissingCommand},
                                           FailureCase{"TowerBoostOutOfRange", TowerBoostOutOfRange}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The suite above catches std::exception and compares the text, which would also accept a
// different type with the same message. Here the type itself is checked.
TEST(GameSimulationManagerFailureTypeTest, TheCallerReceivesTheOriginalExceptionType) {
    TestBattle battle;
    battle.context.StartGame();
    DivisionByZeroInAFrame(battle);
    EXPECT_THROW(battle.manager.ProcessElapsedTime(400), DivideByZeroException);
    // The frame was counted before the failing callback ran, so the number stays at 5 and no later
    // frame followed.
    EXPECT_EQ(battle.loop.SimulationFrame(), 5);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
