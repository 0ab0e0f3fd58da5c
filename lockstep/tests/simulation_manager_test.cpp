/*
 * Runs one or more SimulationManagers in a single process, each with its own loop, context and
 * command queue, and with callbacks in place of a network. Time goes in by hand through
 * ProcessElapsedTime, so the test decides when frames may run. A device sends its command for the
 * current turn, the others confirm it, and the command runs two turns later; it also carries a
 * hash and timing averages for the peers to compare. Input that breaks this exchange latches a bad
 * state, after which no more frames run.
 */
#include "lockstep/simulation/simulation_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "lockstep/errors.h"
#include "lockstep/simulation/lockstep_simulation.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Simulation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using FrameRate = SimulationManager::FrameRate;

TEST(SimulationManagerFrameRateTest, FromTheLargestAverages) {
    struct Case {
        const char* name;
        int32_t networkMax;
        int32_t runtimeMax;
        FrameRate expected;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The 60/20 row works out as 2 * 60 + 1 = 121 ms, which holds six 20 ms frames with 1 ms over.
    // Frames of 21 ms make the turn 6 * 21 = 126 ms; 1000 / 126 gives 7 turns and 6 * 7 = 42
    // frames per second. In the 49/11 row the 99 ms divide evenly, so nothing is stretched.
    const Case cases[] = {
        {"uneven turn stretches the frame", 60, 20, {126, 21, 6, 7, 42}},
        {"even turn", 49, 11, {99, 11, 9, 10, 90}},
        {"turn shorter than a frame", 0, 20, {20, 20, 1, 50, 50}},
        {"zero frame time takes frames of 1 ms", 40, 0, {81, 1, 81, 12, 972}},
        {"negative frame time too", 40, -5, {81, 1, 81, 12, 972}},
        {"no players", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), {1, 1, 1, 1000, 1000}},
        {"huge network time holds the turn to 32 bits", kMax, 1000, {kMax, 1001, kMax / 1000, 1, kMax / 1000}},
    };
    // In the last row 2147483 frames of 1001 ms would pass the 32-bit limit, so the turn stays at
    // the maximum. 1000 divided by that is 0, yet the turn rate is still expected to be 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameRate rate = SimulationManager::ComputeFrameRate(c.networkMax, c.runtimeMax);
        EXPECT_EQ(rate.LockstepTurnLength, c.expected.LockstepTurnLength);
        EXPECT_EQ(rate.GameFrameTurnLength, c.expected.GameFrameTurnLength);
        EXPECT_EQ(rate.GameFramesPerLockstepTurn, c.expected.GameFramesPerLockstepTurn);
        EXPECT_EQ(rate.LockstepsPerSecond, c.expected.LockstepsPerSecond);
        EXPECT_EQ(rate.GameFramesPerSecond, c.expected.GameFramesPerSecond);
    }
}

// A higher sample replaces the average outright, while a lower one moves it a tenth of the way:
// 200 - (200 - 100) / 10 = 190. Growing delays thus count immediately and a single quick sample
// changes little.
TEST(RollingAverageTest, RisesAtOnceAndFallsByATenth) {
    RollingAverage average(2, 200);
    average.Add(100, 0);
    EXPECT_EQ(average.Average(0), 190);
    average.Add(300, 0);
    EXPECT_EQ(average.Average(0), 300);
    EXPECT_EQ(average.GetMax(), 300);
    // Samples are kept per player, so player 1 still has the starting value.
    EXPECT_EQ(average.Average(1), 200);
    EXPECT_THROW(average.Add(1, 2), ArgumentOutOfRangeException);
    // With no players the maximum is the lowest 32-bit number, the input that the "no players" row
    // of the frame rate test covers.
    EXPECT_EQ(RollingAverage(0, 5).GetMax(), std::numeric_limits<int32_t>::min());
}

// Keeps errors only, so a test can check that a bad state was logged exactly once.
class ErrorLog : public ILog {
public:
    void Log(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string& message) override { errors.push_back(message); }
    std::vector<std::string> errors;
};

// The context of a test device: it keeps the journal of the commands it ran.
struct JournalContext : SimulationContext {
    std::vector<std::string>* journal = nullptr;
};

// A command that notes its name in the journal of the device that runs it.
class NamedCommand : public LockstepCommand {
public:
    explicit NamedCommand(std::string name) : name_(std::move(name)) {}
    void Process(SimulationContext& context) override {
        // The journal comes from the context and not from the command, because peers in one
        // process share the same command object and each must note it in its own journal. The cast
        // holds only for contexts that are a JournalContext, as the one in Peer is.
        static_cast<JournalContext&>(context).journal->push_back(name_);
    }

private:
    std::string name_;
};

// Names every command by its player and the turn it was made in.
class NamingQueue : public ICommandQueue {
public:
    explicit NamingQueue(std::string player) : player_(std::move(player)) {}
    std::shared_ptr<LockstepCommand> GetCommandForFrame(ILockstepSimulation& simulation) override {
        // The name is fixed when the command is made, so the journal later shows the turn of
        // origin and not the turn in which it ran.
        return std::make_shared<NamedCommand>(player_ + "@" + std::to_string(simulation.LockStepTurnID()));
    }

private:
    std::string player_;
};

// One device: a loop, a context and a manager, with a messenger that hands everything to
// whoever is wired in.
struct Peer : INetworkMessenger {
    Peer(int32_t players, int32_t index, SimulationManagerParameters parameters, std::vector<std::string>& journal)
        : queue("p" + std::to_string(index)), manager([] { return int64_t{0}; }), index_(index) {
        context.journal = &journal;
        context.log = &log;
        context.lockstepSimulation = &loop;
        context.commandQueue = &queue;
        context.simulationManager = &manager;
        context.networkMessenger = this;
        // Comes last, since initialisation needs a context whose loop is already set.
        manager.InitializeSimulationManager(parameters, context, players, index);
    }

    int32_t localPlayerIndex() const override { return index_; }
    void SendGamePreparedMessage() override {}
    void AskPlayersToConfirmCommand(int32_t turn, const std::shared_ptr<LockstepCommand>& command) override {
        // Turns are noted even when nobody is wired in, so a lone peer simply sends into nothing.
        sent.push_back(turn);
        if (onSend) onSend(turn, command);
    }
    void NotifyPlayersOfConfirmation(int32_t turn) override {
        if (onConfirm) onConfirm(turn);
    }
    void SendEmoteMessage(int32_t, int32_t) override {}

    ErrorLog log;
    LockstepSimulation loop;
    NamingQueue queue;
    JournalContext context;
    SimulationManager manager;
    std::vector<int32_t> sent;
    std::function<void(int32_t, const std::shared_ptr<LockstepCommand>&)> onSend;
    std::function<void(int32_t)> onConfirm;

private:
    int32_t index_;
};

// The numbers agree with each other: 2 frames of 20 ms make a turn of 40 ms, 1000 / 40 is 25 turns
// and 25 * 2 is 50 frames per second. The final false keeps this rate whatever the peers report.
constexpr SimulationManagerParameters kFixed{40, 20, 2, 25, 50, false};

// Two peers that deliver to each other at once.
void Wire(Peer& a, Peer& b) {
    a.onSend = [&a, &b](int32_t turn, const std::shared_ptr<LockstepCommand>& command) {
        b.manager.OtherPlayerSentCommand(command, a.localPlayerIndex(), turn);
    };
    b.onSend = [&a, &b](int32_t turn, const std::shared_ptr<LockstepCommand>& command) {
        a.manager.OtherPlayerSentCommand(command, b.localPlayerIndex(), turn);
    };
    a.onConfirm = [&a, &b](int32_t turn) { b.manager.OtherPlayerConfirmedCommand(a.localPlayerIndex(), turn); };
    b.onConfirm = [&a, &b](int32_t turn) { a.manager.OtherPlayerConfirmedCommand(b.localPlayerIndex(), turn); };
}

TEST(SimulationManagerTest, TwoPeersRunTheSameTurnsAndCommands) {
    std::vector<std::string> journalA, journalB;
    Peer a(2, 0, kFixed, journalA);
    Peer b(2, 1, kFixed, journalB);
    Wire(a, b);
    a.manager.PlayersAreReady();
    b.manager.PlayersAreReady();

    // 20 calls of 20 ms allow 20 frames, and at 2 frames per turn that is 10 turns.
    for (int step = 0; step < 20; ++step) {
        a.manager.ProcessElapsedTime(20);
        b.manager.ProcessElapsedTime(20);
    }
    EXPECT_FALSE(a.manager.badStateDetected()) << a.manager.badStateMessage();
    EXPECT_FALSE(b.manager.badStateDetected()) << b.manager.badStateMessage();
    EXPECT_EQ(a.loop.SimulationFrame(), 20);
    EXPECT_EQ(a.loop.SimulationFrame(), b.loop.SimulationFrame());
    EXPECT_EQ(a.manager.LockStepTurnID(), 10);
    EXPECT_THAT(a.sent, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    // A command sent at turn T runs at turn T + 2, from turn 3 on, the first player rotating.
    ASSERT_GE(journalA.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(journalA.begin(), journalA.begin() + 4),
                ElementsAre("p0@1", "p1@1", "p1@2", "p0@2"));
    EXPECT_EQ(journalA, journalB);
    // Turns 3 to 10 run the commands made in turns 1 to 8, one from each of the two players. The
    // commands of turns 9 and 10 are sent but not yet due.
    EXPECT_EQ(journalA.size(), 2u * 8u);
}

TEST(SimulationManagerTest, WaitsForTheOtherPlayer) {
    std::vector<std::string> journal;
    Peer a(2, 0, kFixed, journal);
    a.manager.PlayersAreReady();
    for (int step = 0; step < 10; ++step) a.manager.ProcessElapsedTime(20);
    // Turn 1 needs nothing from the peer; turn 2 waits for its confirmation and commands.
    EXPECT_EQ(a.manager.LockStepTurnID(), 1);
    // Both frames belong to turn 1. The other eight calls bring enough time but cannot open turn
    // 2, and waiting like this is not a bad state.
    EXPECT_EQ(a.loop.SimulationFrame(), 2);
    EXPECT_FALSE(a.manager.badStateDetected());
    const auto missing = a.manager.pendingCommands()->WhosNotReady(a.manager.LockStepTurnID());
    ASSERT_TRUE(missing.has_value());
    EXPECT_THAT(*missing, ElementsAre(1));
}

TEST(SimulationManagerTest, AtMostTwoFramesPerCall) {
    std::vector<std::string> journal;
    Peer solo(1, 0, kFixed, journal);
    solo.manager.ProcessElapsedTime(500);
    EXPECT_EQ(solo.loop.SimulationFrame(), 0);  // not started yet
    solo.manager.PlayersAreReady();
    solo.manager.ProcessElapsedTime(500);
    EXPECT_EQ(solo.loop.SimulationFrame(), 2);
    // 500 - 2 * 20 = 460. The 500 ms passed in before the start are not in this figure, so time
    // does not build up until the players are ready.
    EXPECT_EQ(solo.manager.AccumulatedTime(), 460);
    solo.manager.PauseGame();
    // Paused: a turn cannot begin, but the time is still spent.
    solo.manager.ProcessElapsedTime(0);
    EXPECT_EQ(solo.loop.SimulationFrame(), 2);
    EXPECT_EQ(solo.manager.AccumulatedTime(), 420);
}

TEST(SimulationManagerTest, UnexpectedCommandsAndConfirmationsLatchTheBadState) {
    struct Case {
        const char* name;
        std::function<void(SimulationManager&)> act;
        std::string message;
    };
    const Case cases[] = {
        {"a command two turns ahead",
         [](SimulationManager& m) { m.OtherPlayerSentCommand(std::make_shared<LockstepCommand_None>(), 1, 2); },
         "Unexpected lockstepID recieved: 2"},
        {"two commands for one turn",
         [](SimulationManager& m) {
             m.OtherPlayerSentCommand(std::make_shared<LockstepCommand_None>(), 1, 0);
             m.OtherPlayerSentCommand(std::make_shared<LockstepCommand_None>(), 1, 0);
         },
         "(2) Received multiple commands for player 1 for turn 0"},
        {"a command from nobody",
         [](SimulationManager& m) { m.OtherPlayerSentCommand(std::make_shared<LockstepCommand_None>(), 7, 0); },
         "Received a command from unknown player 7 for turn 0"},
        {"an empty command",
         [](SimulationManager& m) { m.OtherPlayerSentCommand(nullptr, 1, 1); },
         "Received an empty command for player 1 for turn 1"},
        {"a confirmation of a future turn", [](SimulationManager& m) { m.OtherPlayerConfirmedCommand(1, 3); },
         "Unexpected lockstepID Confirmed : 3 from player: 1"},
        {"a confirmation from nobody", [](SimulationManager& m) { m.OtherPlayerConfirmedCommand(-1, 0); },
         "Unexpected lockstepID Confirmed : 0 from player: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        // A new peer for each case, because the bad state latches and the first message would
        // otherwise carry over.
        Peer a(2, 0, kFixed, journal);
        c.act(a.manager);
        EXPECT_TRUE(a.manager.badStateDetected());
        EXPECT_EQ(a.manager.badStateMessage(), c.message);
        EXPECT_THAT(a.log.errors, ElementsAre("Bad State: " + c.message));
        // Frames stop.
        a.manager.PlayersAreReady();
        a.manager.ProcessElapsedTime(100);
        EXPECT_EQ(a.loop.SimulationFrame(), 0);
    }
}

TEST(SimulationManagerTest, AConfirmationCountsOncePerPlayer) {
    std::vector<std::string> journal;
    Peer a(3, 0, kFixed, journal);
    a.manager.PlayersAreReady();
    a.manager.ProcessElapsedTime(20);  // turn 1
    a.manager.OtherPlayerConfirmedCommand(1, 1);
    a.manager.OtherPlayerConfirmedCommand(1, 1);  // a repeat must not stand in for player 2
    const auto missing = a.manager.confirmedCommands()->WhosNotConfirmed(1);
    ASSERT_TRUE(missing.has_value());
    // Player 0 is not listed as missing: the device does not wait for a message to count its own
    // confirmation.
    EXPECT_THAT(*missing, ElementsAre(2));
    EXPECT_FALSE(a.manager.confirmedCommands()->ReadyForNextTurn(1));
}

struct OffsetHash : IHashContributor {
    // Adds 1 per frame, so b's hash drifts from the first frame on while a, with no contributor,
    // keeps the starting hash.
    uint64_t ContributeToHash(uint64_t hash) override { return hash + 1; }
};

TEST(SimulationManagerTest, DifferentHashesAreOutOfSync) {
    std::vector<std::string> journalA, journalB;
    Peer a(2, 0, kFixed, journalA);
    Peer b(2, 1, kFixed, journalB);
    OffsetHash offset;
    b.loop.AddHashContributor(offset);
    Wire(a, b);
    a.manager.PlayersAreReady();
    b.manager.PlayersAreReady();
    // Stops at the first mismatch; the bound of 10 keeps the test finite should none be found.
    for (int step = 0; step < 10 && !a.manager.badStateDetected(); ++step) {
        a.manager.ProcessElapsedTime(20);
        b.manager.ProcessElapsedTime(20);
    }
    ASSERT_TRUE(a.manager.badStateDetected());
    EXPECT_THAT(a.manager.badStateMessage(), HasSubstr("Simulation Hash Out Of Sync! Player 0: hash="));
    EXPECT_THAT(a.manager.badStateMessage(), HasSubstr(" Player1: hash="));
}

TEST(SimulationManagerTest, TheFrameRateFollowsTheSlowestPeer) {
    std::vector<std::string> journal;
    const SimulationManagerParameters adaptive{40, 20, 2, 25, 50, true};
    Peer a(2, 0, adaptive, journal);
    // The other device answers at once, with a network time of 60 ms and frames of 20 ms.
    a.onSend = [&a](int32_t turn, const std::shared_ptr<LockstepCommand>&) {
        auto command = std::make_shared<LockstepCommand_None>();
        // The reply repeats a's own hash, since a different one would end the test as out of sync
        // before the averages count.
        command->simulationHashValue = a.loop.frameHashValue();
        command->NetworkAverage = 60;
        command->RuntimeAverage = 20;
        // Both messages are needed: a turn opens only when the previous one is confirmed and the
        // peer's commands have arrived.
        a.manager.OtherPlayerConfirmedCommand(1, turn);
        a.manager.OtherPlayerSentCommand(command, 1, turn);
    };
    a.manager.PlayersAreReady();
    // Turn 3 is the first to run commands, those sent in turn 1. The limit of 100 calls ends the
    // loop if the turns stall.
    for (int step = 0; step < 100 && a.manager.LockStepTurnID() < 3; ++step) a.manager.ProcessElapsedTime(20);
    ASSERT_FALSE(a.manager.badStateDetected()) << a.manager.badStateMessage();
    ASSERT_EQ(a.manager.LockStepTurnID(), 3);
    EXPECT_EQ(a.manager.networkAverage()->GetMax(), 60);
    EXPECT_EQ(a.manager.runtimeAverage()->GetMax(), 20);
    // The same result as the 60/20 row of the frame rate test, here reached through a peer's
    // reported averages and then handed to the loop.
    EXPECT_EQ(a.manager.frameRate(), (FrameRate{126, 21, 6, 7, 42}));
    EXPECT_EQ(a.loop.SimulationFramesPerSecond(), 42);
}

TEST(SimulationManagerTest, ZeroFrameLengthsDoNotDivideByZero) {
    std::vector<std::string> journal;
    // Everything that could serve as a divisor starts at 0, with the adaptive rate switched on.
    Peer solo(1, 0, SimulationManagerParameters{0, 0, 1, 0, 0, true}, journal);
    solo.manager.PlayersAreReady();
    for (int step = 0; step < 5; ++step) EXPECT_NO_THROW(solo.manager.ProcessElapsedTime(0));
    EXPECT_FALSE(solo.manager.badStateDetected()) << solo.manager.badStateMessage();
    // A frame of length 0 needs no accumulated time, so frames run even though every call passes
    // in 0 ms.
    EXPECT_GT(solo.loop.SimulationFrame(), 0);
    EXPECT_GE(solo.manager.frameRate().GameFrameTurnLength, 1);
}

TEST(SimulationManagerTest, AFailingCommandLatchesAndPassesOn) {
    struct Throwing : LockstepCommand {
        void Process(SimulationContext&) override { throw InvalidOperationException("boom"); }
    };
    struct ThrowingQueue : ICommandQueue {
        std::shared_ptr<LockstepCommand> GetCommandForFrame(ILockstepSimulation&) override {
            return std::make_shared<Throwing>();
        }
    } throwing;
    // Declared after the throwing queue, as the peer is, so both are destroyed before it.
    std::vector<std::string> journal;
    Peer solo(1, 0, kFixed, journal);
    // Swapped after initialisation, which works because the manager looks the queue up through the
    // context when it asks for a command.
    solo.context.commandQueue = &throwing;
    solo.manager.PlayersAreReady();
    bool thrown = false;
    // The failure waits for the two-turn delay: the command made in turn 1 runs in turn 3, after
    // the four frames of turns 1 and 2.
    for (int step = 0; step < 20 && !thrown; ++step) {
        try {
            solo.manager.ProcessElapsedTime(20);
        } catch (const InvalidOperationException&) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(solo.manager.badStateDetected());
    // The caller gets the exception and the manager keeps its text, so the cause can still be read
    // after the catch.
    EXPECT_EQ(solo.manager.badStateMessage(), "boom");
    EXPECT_THAT(solo.log.errors, ElementsAre("Bad State: boom"));
}

TEST(SimulationManagerTest, InitialisationChecksItsArguments) {
    SimulationManager manager;
    SimulationContext empty;
    // The context has no loop yet.
    EXPECT_THROW(manager.InitializeSimulationManager(kFixed, empty, 2, 0), ArgumentException);
    LockstepSimulation loop;
    empty.lockstepSimulation = &loop;
    // With two players the valid indices are 0 and 1. The failed attempts do not keep the last
    // call from initialising the same manager.
    EXPECT_THROW(manager.InitializeSimulationManager(kFixed, empty, 2, 2), ArgumentException);
    EXPECT_THROW(manager.OtherPlayerConfirmedCommand(0, 0), InvalidOperationException);
    EXPECT_EQ(manager.LockStepTurnID(), 0);
    // A loop is all the context has to offer here; no queue, log or messenger is set.
    manager.InitializeSimulationManager(kFixed, empty, 2, 1);
    EXPECT_EQ(loop.SimulationFramesPerSecond(), 50);
    EXPECT_EQ(loop.NumberOfPlayers(), 2);
}

TEST(SimpleCommandQueueTest, HandsOutEmptyCommands) {
    SimpleCommandQueue queue;
    LockstepSimulation loop;
    const auto first = queue.GetCommandForFrame(loop);
    const auto second = queue.GetCommandForFrame(loop);
    ASSERT_NE(first, nullptr);
    // Each call has to return an object of its own, since a command is filled with the hash and
    // averages of its turn.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<LockstepCommand_None*>(first.get()), nullptr);
}

}  // namespace
