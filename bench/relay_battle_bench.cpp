// The relay coordinator in its Battling state against the loopback test relay, whose scripted
// opponent plays player 1; the match ruleset's pacing band is 400 ms behind with 200 ms of
// slack (4 to 16 completable frames). The relay makes a turn (eight frames) every 400 ms of
// the engine's real time, as a relay does, and carries a troop of each side every 2 s; the
// turns reach the coordinator over TCP and as UDP copies, as in a battle.
//
// - BM_RelayBattleFrame: one rendered frame (1/60 s of the engine's virtual clock) of the
//   whole engine: the connector's pump, the turns handed on and confirmed, the 50 ms steps
//   that fall due (one in three frames) and the overlay's bookkeeping. The relay is polled
//   every frame (its share is part of the figure) or every 16 frames (nearly all of it is
//   the client).
// - BM_CatchUpAfterATwoSecondStall: the device stalls for 2 s while the relay goes on (five
//   turns, 40 frames, wait in the socket); the real clock jumps 2 s and one rendered frame
//   runs every step that has fallen due, the pacing's faster steps included. One iteration
//   is that whole frame; between iterations the battle runs a steady second, untimed.
//
// Counters per iteration: 50 ms steps, simulation frames run, steps that the pacing made
// slower and faster, frame steps that found the simulation blocked, heap allocations; and the
// units on the field at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/units/unit_tracker.h"
#include "bench/alloc_counter.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "server/tests/support/fake_game_server.h"

using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::Testing;

namespace {

using State = BattleRelayGameCoordinator::CoordinatorState;

constexpr float kRenderedFrameSeconds = 1.0f / 60.0f;
constexpr double kTurnSeconds = 0.4;   // eight 50 ms frames
constexpr int64_t kTroopEveryFrames = 120;

// Player 1's actions made as its own device makes them, handed to the relay to carry.
class OpponentForwarder final : public CommandForwarder {
public:
    OpponentForwarder(GameSimulationContext& context, TestRelay& relay) : CommandForwarder(context, 1), relay_(relay) {}

private:
    void SendAction(const Quarrystone::Drovn::SharedDataDefinitions::GameAction& action) override {
        relay_.QueueAction("G", action);
    }
    TestRelay& relay_;
};

// The bundled rules and profiles are read relative to the source tree.
void InSourceTree() { std::filesystem::current_path(DROVN_SOURCE_DIR); }

class RelayBattleSession {
public:
    RelayBattleSession() : relay(RelayOptions()) {
        AnswerBattleCalls(server, {"alice", "scripted-opponent"});
        client = std::make_unique<RelayBattleClient>(server, "alice", "T0", kRenderedFrameSeconds);
        client->ruleset->MatchRuleset->ClientRenderBehindTarget = 400;
        client->ruleset->MatchRuleset->ClientRenderBehindSlack = 200;
        client->Enter(relay.Token("G"));
        for (int round = 0; round < 20000 && !Battling(); ++round) {
            client->Step();
            relay.Poll();
            Breathe();
        }
        if (!Battling()) return;
        nextTurnAt_ = client->eng.engine().time().RealSinceStart();
        opponent = std::make_unique<OpponentForwarder>(*coordinator().gameSimulationContext, relay);
        // Ten seconds of battle, so that both sides have troops on the field.
        for (int i = 0; i < 600; ++i) Frame(true);
    }

    static TestRelay::Options RelayOptions() {
        TestRelay::Options options;
        options.scriptedOpponent = true;
        options.gameSeed = 987;
        return options;
    }

    BattleRelayGameCoordinator& coordinator() const { return *client->coordinator; }
    GameSimulationManager& manager() const { return *coordinator().simulationManager; }
    bool Battling() const { return client->coordinator && client->state() == State::Battling; }
    int64_t SimulationFrame() const { return coordinator().gameSimulationContext->lockstepSimulation->SimulationFrame(); }
    // Troops and buildings on the field.
    int32_t Units() const {
        const auto& counts = coordinator().gameSimulationContext->services.unitTracker->activePlayerUnitCount;
        return counts[0] + counts[1];
    }
    // 50 ms steps handed to the simulation manager so far.
    int64_t Steps() const { return manager().totalAccumulatedMilliseconds() / 50; }

    // The relay's own clock: a turn every 400 ms of real time from the start of the battle.
    void MakeTurns() {
        const double now = client->eng.engine().time().RealSinceStart();
        for (; nextTurnAt_ <= now; nextTurnAt_ += kTurnSeconds) relay.SendTurn("G");
    }

    // One rendered frame, the relay polled after it when `pollRelay`.
    void Frame(bool pollRelay) {
        ++frame_;
        MakeTurns();
        if (frame_ % kTroopEveryFrames == 0)
            coordinator().commandForwarder->PlayerActionSpawnUnit(static_cast<int32_t>(frame_ / kTroopEveryFrames % 4));
        if (frame_ % kTroopEveryFrames == kTroopEveryFrames / 2)
            opponent->PlayerActionSpawnUnit(static_cast<int32_t>(frame_ / kTroopEveryFrames % 4));
        client->Step();
        if (pollRelay) relay.Poll();
    }
    int64_t frame() const noexcept { return frame_; }

    FakeGameServer server;
    TestRelay relay;
    std::unique_ptr<RelayBattleClient> client;
    std::unique_ptr<OpponentForwarder> opponent;

private:
    int64_t frame_ = 0;
    double nextTurnAt_ = 0;
};

// What the pacing and the simulation did over a stretch of frames.
struct Tally {
    explicit Tally(const RelayBattleSession& session)
        : session_(session),
          frame_(session.SimulationFrame()),
          steps_(session.Steps()),
          slower_(session.coordinator().battleExperience.slowerFrames),
          faster_(session.coordinator().battleExperience.fasterFrames),
          blocked_(session.coordinator().battleExperience.blockedFrames) {}

    void Report(benchmark::State& state, double iterations, uint64_t allocations) const {
        const BattleExperience& experience = session_.coordinator().battleExperience;
        state.counters["sim_frames"] = static_cast<double>(session_.SimulationFrame() - frame_) / iterations;
        state.counters["steps"] = static_cast<double>(session_.Steps() - steps_) / iterations;
        state.counters["slower"] = static_cast<double>(experience.slowerFrames - slower_) / iterations;
        state.counters["faster"] = static_cast<double>(experience.fasterFrames - faster_) / iterations;
        state.counters["blocked"] = static_cast<double>(experience.blockedFrames - blocked_) / iterations;
        state.counters["allocs"] = static_cast<double>(allocations) / iterations;
        state.counters["units_at_end"] = session_.Units();
    }

private:
    const RelayBattleSession& session_;
    int64_t frame_, steps_;
    int32_t slower_, faster_, blocked_;
};

void BM_RelayBattleFrame(benchmark::State& state) {
    InSourceTree();
    const int64_t pollEvery = state.range(0);
    RelayBattleSession session;
    if (!session.Battling()) return state.SkipWithError("the battle did not start");
    const Tally tally(session);
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) session.Frame(session.frame() % pollEvery == 0);
    const uint64_t allocated = allocations.Count();
    if (!session.Battling()) return state.SkipWithError("the battle ended");
    tally.Report(state, static_cast<double>(state.iterations()), allocated);
    state.SetItemsProcessed(state.iterations());
}
// A minute of battle after the first ten seconds.
BENCHMARK(BM_RelayBattleFrame)->ArgName("relay_poll_every")->Arg(1)->Arg(16)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_CatchUpAfterATwoSecondStall(benchmark::State& state) {
    InSourceTree();
    RelayBattleSession session;
    if (!session.Battling()) return state.SkipWithError("the battle did not start");
    int64_t simulated = 0, steps = 0;
    int32_t slower = 0, faster = 0, blocked = 0;
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) session.Frame(true);
        // The relay goes on through the stall: its five turns of those 2 s are in the socket
        // by the time the device runs again.
        session.client->eng.AdvanceRealtime(2.0);
        session.MakeTurns();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const int64_t before = session.SimulationFrame(), stepsBefore = session.Steps();
        const BattleExperience counted = session.coordinator().battleExperience;
        const Drovn::Bench::AllocationScope allocations;
        state.ResumeTiming();

        session.client->Step();

        state.PauseTiming();
        allocated += allocations.Count();
        simulated += session.SimulationFrame() - before;
        steps += session.Steps() - stepsBefore;
        const BattleExperience& experience = session.coordinator().battleExperience;
        slower += experience.slowerFrames - counted.slowerFrames;
        faster += experience.fasterFrames - counted.fasterFrames;
        blocked += experience.blockedFrames - counted.blockedFrames;
        session.relay.Poll();
        state.ResumeTiming();
    }
    if (!session.Battling()) return state.SkipWithError("the battle ended");
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_frames"] = static_cast<double>(simulated) / n;
    state.counters["steps"] = static_cast<double>(steps) / n;
    state.counters["slower"] = static_cast<double>(slower) / n;
    state.counters["faster"] = static_cast<double>(faster) / n;
    state.counters["blocked"] = static_cast<double>(blocked) / n;
    state.counters["allocs"] = static_cast<double>(allocated) / n;
    state.counters["units_at_end"] = session.Units();
}
// Each iteration is three seconds of battle: forty of them end well before the battle's time.
BENCHMARK(BM_CatchUpAfterATwoSecondStall)->Iterations(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
