/*
 * Checks that GameTrackingTimer can stand in front of a battle's lockstep loop and network
 * messenger without changing the battle. Install points the context at the timer, which keeps the
 * originals as wrappedSimulation and wrappedMessenger and passes calls on, stamping some of them
 * with the clock it was given. The smaller tests follow single calls through the timer to the loop
 * or the messenger. The last one runs a scripted battle twice, with and without the timer, and
 * compares frames, turns, hashes and confirmations.
 */
#include "battle/simulation/game_tracking_timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Simulation::SimulationContext;
using Testing::RecordingNetworkMessenger;
using Testing::ScriptedCommand;
using Testing::TestBattle;
using Testing::ValueContributor;
using ::testing::ElementsAre;

// A clock that advances by a quarter second at every reading.
struct SteppingClock {
    // Shared so that copies of the clock go on counting from the same value.
    std::shared_ptr<float> now = std::make_shared<float>(0.0f);
    // Steps first and then returns, so the nth reading is n x 0.25: the first gives 0.25 and the
    // eighth 2.0.
    float operator()() const { return *now += 0.25f; }
};

TEST(GameTrackingTimerTest, InstallingPutsTheTimerInFrontOfTheLoopAndTheMessenger) {
    TestBattle battle;
    GameTrackingTimer& timer = GameTrackingTimer::Install(battle.context, SteppingClock{});

    EXPECT_EQ(battle.context.lockstepSimulation, &timer);
    EXPECT_EQ(battle.context.networkMessenger, &timer);
    EXPECT_EQ(timer.wrappedSimulation, &battle.loop);
    EXPECT_EQ(timer.wrappedMessenger, &battle.messenger);

    battle.context.lockstepSimulation->SimulateOneFrame();
    EXPECT_EQ(battle.loop.SimulationFrame(), 1);
    EXPECT_EQ(timer.SimulationFrame(), 1);
}

TEST(GameTrackingTimerTest, ItNeedsALoopAndAMessengerToWrap) {
    GameSimulationContext context;
    EXPECT_THROW(GameTrackingTimer::Install(context), InvalidOperationException);
}

TEST(GameTrackingTimerTest, ItStampsFramesTurnHashesAndConfirmationsInRealTime) {
    TestBattle battle;
    GameTrackingTimer& timer = GameTrackingTimer::Install(battle.context, SteppingClock{});
    battle.context.StartGame();
    battle.QueueEmptyTurns(1);

    // 400 ms are 8 frames of 50 ms, one turn. Readings 1 to 8 stamp the frames and leave 2.0; the
    // ninth, for the turn's hash, gives 2.25. The confirmation time stays 0 until
    // NotifyPlayersOfConfirmation below takes the tenth reading, 2.5.
    battle.manager.ProcessElapsedTime(400);  // 8 frame stamps, then the turn's hash
    EXPECT_FLOAT_EQ(timer.lastSimulateTimestamp, 2.0f);
    EXPECT_FLOAT_EQ(timer.lastLockstepTimestamp, 2.25f);
    EXPECT_FLOAT_EQ(timer.lastConfirmTimestamp, 0.0f);

    timer.NotifyPlayersOfConfirmation(1);
    EXPECT_FLOAT_EQ(timer.lastConfirmTimestamp, 2.5f);
    EXPECT_THAT(battle.messenger.notifications, ElementsAre(1));
    ASSERT_EQ(battle.messenger.confirmations.size(), 1u);
    EXPECT_EQ(battle.messenger.confirmations[0].lockstepTurnID, 1);
}

TEST(GameTrackingTimerTest, EveryOtherCallIsPassedOnUnchanged) {
    TestBattle battle({.localPlayerIndex = 1});
    GameTrackingTimer& timer = GameTrackingTimer::Install(battle.context, SteppingClock{});

    EXPECT_EQ(timer.localPlayerIndex(), 1);
    timer.SendGamePreparedMessage();
    timer.SendEmoteMessage(4, 9);
    EXPECT_EQ(battle.messenger.gamePreparedMessages, 1);
    EXPECT_THAT(battle.messenger.emotes, ElementsAre(RecordingNetworkMessenger::Emote{4, 9}));

    // Each value is read back from the loop and through the timer, so a timer that kept it to
    // itself without passing it on would fail.
    timer.SetSimulationFramesPerSecond(30);
    timer.SetNumberOfPlayers(3);
    timer.SetLockStepTurnID(6);
    EXPECT_EQ(battle.loop.SimulationFramesPerSecond(), 30);
    EXPECT_EQ(battle.loop.NumberOfPlayers(), 3);
    EXPECT_EQ(battle.loop.LockStepTurnID(), 6);
    EXPECT_EQ(timer.SimulationFramesPerSecond(), 30);
    EXPECT_EQ(timer.NumberOfPlayers(), 3);
    EXPECT_EQ(timer.LockStepTurnID(), 6);

    ValueContributor contributor(5);
    timer.ApplyHashContribution(contributor);
    EXPECT_EQ(timer.frameHashValue(), battle.loop.frameHashValue());
    EXPECT_EQ(battle.loop.frameHashValue(),
              contributor.ContributeToHash(Lockstep::Math::FNVIncrementalHash::initialBasis));

    Testing::FrameStep hook([] {});
    timer.AddFrameHandler(hook);
    timer.RemoveFrameHandler(hook);
    timer.AddHashContributor(contributor);
    const uint64_t before = timer.frameHashValue();
    timer.SimulateOneFrame();
    // A registered contributor is folded in once per frame, whereas ApplyHashContribution above
    // did it at once, without a frame. After the removal the next frame leaves the hash as it was.
    EXPECT_EQ(timer.frameHashValue(), contributor.ContributeToHash(before));
    timer.RemoveHashContributor(contributor);
    timer.SimulateOneFrame();
    EXPECT_EQ(timer.frameHashValue(), contributor.ContributeToHash(before));
}

// A simulant that folds itself into the hash and asks to leave after a few frames.
class Walker final : public Lockstep::Simulation::ILockstepSimulant, public Lockstep::Simulation::IHashContributor {
public:
    Walker(GameSimulationContext& context, int64_t step) : context_(context), step_(step) {}
    void SimulationPreUpdate(int64_t) override {}
    void SimulationUpdate(int64_t elapsed) override {
        // Drawing from the battle's shared random generator makes the position depend on the order
        // of draws, so an extra draw or a changed update order can show up in the hashes.
        position += step_ * elapsed + context_.services.randomSystem->genrand_intToN(7);
        if (++frames == 5) context_.lockstepSimulation->RemoveSimulant(*this);
        pendingRemoval = context_.lockstepSimulation->SimulantPendingRemoval(this);
    }
    void SimulationPostUpdate(int64_t) override {}
    void CleanupReferences(const std::vector<ILockstepSimulant*>&) override {}
    // The walker leaves the hash together with the loop; otherwise its position would go on being
    // folded in after its updates stopped.
    void RemovedFromSimulation() override { context_.lockstepSimulation->RemoveHashContributor(*this); }
    uint64_t ContributeToHash(uint64_t hash) override {
        return Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(position, hash);
    }

    int64_t position = 0;
    int frames = 0;
    bool pendingRemoval = false;

private:
    GameSimulationContext& context_;
    int64_t step_;
};

struct BattleRecord {
    std::vector<uint64_t> frameHashes;
    std::vector<RecordingNetworkMessenger::Confirmation> confirmations;
    int64_t frames = 0;
    int32_t turns = 0;
};

// Runs the same scripted battle with or without the timer.
BattleRecord RunBattle(bool withTimer) {
    TestBattle battle({.randomSeed = 2024});
    auto& context = battle.context;
    context.battleServices.frameHashAddition = std::make_unique<GameSimulationContext::FrameHashAddition>(context);
    context.lockstepSimulation->AddHashContributor(*context.battleServices.frameHashAddition);
    // Has to come before the deck is folded in and the game starts, so that those calls and the
    // walkers' go through the timer. frameHashAddition was registered with the loop directly.
    if (withTimer) GameTrackingTimer::Install(context, SteppingClock{});

    ValueContributor deckFold(31);
    context.lockstepSimulation->ApplyHashContribution(deckFold);
    context.StartGame();

    // Every turn spawns a walker, which joins the loop and the hash through the context.
    for (int turn = 1; turn <= 6; ++turn) {
        // turn is captured by value because the command runs later, inside ProcessElapsedTime,
        // when the loop variable is gone.
        context.simulationManager->OtherPlayerSentCommand(
            std::make_shared<ScriptedCommand>([turn](SimulationContext& simulationContext) {
                auto& battleContext = static_cast<GameSimulationContext&>(simulationContext);
                Walker& walker = battleContext.Spawn<Walker>(battleContext, turn * 10);
                battleContext.lockstepSimulation->AddSimulant(walker);
                battleContext.lockstepSimulation->AddHashContributor(walker);
            }),
            1, turn);
    }
    // The uneven steps add up to 2635 ms, enough for 52 frames, but only six turns of 8 frames are
    // queued, so the battle stops at 48.
    for (int64_t elapsed : {130, 270, 400, 10, 990, 35, 800}) context.simulationManager->ProcessElapsedTime(elapsed);

    BattleRecord record;
    record.frameHashes = battle.manager.simulationFrameHashes();
    for (const auto& confirmation : battle.messenger.confirmations) {
        record.confirmations.push_back(confirmation);
        record.confirmations.back().command = nullptr;  // the object's address is not part of the battle
    }
    record.frames = battle.loop.SimulationFrame();
    record.turns = battle.manager.LockStepTurnID();
    return record;
}

TEST(GameTrackingTimerTest, ABattleComputesTheSameWithTheTimerAsWithout) {
    const BattleRecord plain = RunBattle(false);
    const BattleRecord timed = RunBattle(true);

    // The fixed totals come first so that two battles that never ran cannot pass as equal.
    ASSERT_EQ(plain.turns, 6);
    ASSERT_EQ(plain.frames, 48);
    EXPECT_EQ(timed.frames, plain.frames);
    EXPECT_EQ(timed.turns, plain.turns);
    EXPECT_EQ(timed.frameHashes, plain.frameHashes);
    EXPECT_EQ(timed.confirmations, plain.confirmations);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
