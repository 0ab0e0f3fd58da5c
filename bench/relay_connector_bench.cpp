// The relay connector's Process() once per rendered frame (60 per second of the engine's
// virtual clock) in a battle against the loopback test relay: idle, and with a turn command
// every 400 ms that arrives over TCP and as a UDP copy and is confirmed back. The relay is
// polled once per frame as well; its share is part of the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/alloc_counter.h"
#include "coordinators/live/tests/support/relay_harness.h"

using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::Testing;

namespace {


// A connector in Battling, its handler confirming every TCP turn as a coordinator does.
struct BattleSession {
    BattleSession() : harness(Options()), player(harness.AddPlayer()) {
        player.Connect(harness.relay.Token("G"), "P");
        harness.PumpUntil([&] { return player.connector.state() == BattleRelayConnector::ConnectionState::Setup; });
        player.connector.NotifyReadyForBattleStart("V", 0);
        harness.PumpUntil(
            [&] { return player.connector.state() == BattleRelayConnector::ConnectionState::Battling; });
        // Virtual time runs far ahead of the relay's answers here; the silence limit is not
        // what is measured.
        player.connector.millisecondsSinceLastRelayMessageTimeout = 1 << 30;
        player.handler.react = [this](const std::string& event) {
            if (event.rfind("CommandReceived:", 0) == 0 && event.find(":tcp:") != std::string::npos) {
                player.connector.NotifyPlayersOfConfirmation(++confirmed);
            }
            // Keep the records from growing over a long run.
            if (player.handler.events.size() > 1024) player.handler.events.clear();
            if (player.handler.commands.size() > 1024) player.handler.commands.clear();
        };
    }
    static TestRelay::Options Options() {
        TestRelay::Options options;
        options.scriptedOpponent = true;
        return options;
    }
    bool Battling() const { return player.connector.state() == BattleRelayConnector::ConnectionState::Battling; }
    // One rendered frame; the relay is polled every `relayEvery` frames.
    void Frame(int64_t frame = 0, int64_t relayEvery = 1) {
        harness.Advance(16);
        if (frame % relayEvery == 0) harness.relay.Poll();
        player.connector.Process();
    }

    RelayHarness harness;
    RelayPlayer& player;
    int32_t confirmed = 0;
};

void BM_ConnectorProcessIdle(benchmark::State& state) {
    BattleSession session;
    Drovn::Bench::AllocationScope allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        session.Frame();
        ++frames;
    }
    if (!session.Battling()) state.SkipWithError("the battle ended");
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_ConnectorProcessIdle);

// The same with the relay polled once every 64 frames: nearly all of it is the connector.
void BM_ConnectorProcessIdleAlone(benchmark::State& state) {
    BattleSession session;
    Drovn::Bench::AllocationScope allocations;
    int64_t frames = 0;
    for (auto _ : state) session.Frame(frames++, 64);
    if (!session.Battling()) state.SkipWithError("the battle ended");
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
}
BENCHMARK(BM_ConnectorProcessIdleAlone);

void BM_ConnectorProcessTurnEvery400ms(benchmark::State& state) {
    BattleSession session;
    int64_t frames = 0;
    for (auto _ : state) {
        // 400 ms of 60 frames per second: every 24th frame.
        if (frames % 24 == 0) session.harness.relay.SendTurn("G");
        session.Frame();
        ++frames;
    }
    if (!session.Battling()) state.SkipWithError("the battle ended");
    state.counters["turns"] = static_cast<double>(frames / 24);
    state.counters["commands"] = session.confirmed;
}
BENCHMARK(BM_ConnectorProcessTurnEvery400ms);

}  // namespace

BENCHMARK_MAIN();
