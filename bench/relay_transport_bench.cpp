// The relay transport on loopback sockets: a 24-byte frame sent by the connection, echoed by a
// peer thread and raised again by ProcessMessages (round trip), and batches of small frames
// written by the connection and read by the peer (throughput).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "battle/coordinators/relay/battle_relay_binary_serializer.h"
#include "coordinators/live/serialized_connection.h"
#include "coordinators/live/tests/support/loopback_peer.h"

using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::Game::Testing::LoopbackPeer;

namespace {

// Every message carries the same hash and differs only in its turn. The reads and the byte rate
// below count on a frame of 24 bytes, so a change of message type or layout must be carried into
// them.
NetworkMessage Hash(int32_t turn) {
    NetworkMessage m;
    m.messageType = NetworkMessage::MessageType::HashValueCommand;
    m.lockStepTurnID = turn;
    m.simulationHashValue = 0x0123456789ABCDEFull;
    return m;
}

struct Link {
    Link() {
        connection.serializer = &serializer;
        connection.serverAddress = "127.0.0.1";
        connection.serverPort = peer.port();
        connection.bufferSize = 100000;
        connection.onReadMessage.Subscribe([this](const NetworkMessage&) { ++received; });
        connection.Connect();
        peer.Accept();
        while (!connection.isConnected()) std::this_thread::sleep_for(std::chrono::microseconds(50));
        connection.ProcessMessages();
    }
    // Declared before the connection, which holds a pointer to the serializer: members are
    // destroyed in reverse order, so the connection goes first.
    LoopbackPeer peer;
    BattleRelayBinarySerializer serializer;
    SerializedConnection<NetworkMessage> connection;
    int64_t received = 0;
};

void BM_RoundTripSmallFrame(benchmark::State& state) {
    Link link;
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        while (!stop) {
            // The short limit lets the loop look at stop again when nothing arrives; an incomplete
            // read is not echoed.
            const auto bytes = link.peer.Read(24, std::chrono::milliseconds(100), std::chrono::microseconds(0));
            if (bytes.size() == 24) link.peer.Write(bytes);
        }
    });
    int32_t turn = 0;
    for (auto _ : state) {
        // Taken before the write. One message is in flight at a time, and the wait below spins so
        // that no sleep enters the round trip.
        const int64_t before = link.received;
        link.connection.WriteMessage(Hash(turn++));
        while (link.received == before) link.connection.ProcessMessages();
    }
    stop = true;
    echo.join();
}
// Wall time, because the echo's work on its own thread is missing from the benchmark thread's CPU
// time.
BENCHMARK(BM_RoundTripSmallFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SmallFrameThroughput(benchmark::State& state) {
    Link link;
    const auto frames = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Reads while the writes go on, so a batch (240,000 bytes at 10,000 frames) need not fit
        // into the socket buffers. The join keeps the iteration open until the reader returns.
        std::thread reader([&] {
            link.peer.Read(static_cast<size_t>(frames) * 24, std::chrono::seconds(30), std::chrono::microseconds(0));
        });
        for (int32_t turn = 0; turn < frames; ++turn) link.connection.WriteMessage(Hash(turn));
        reader.join();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * frames * 24);
}
BENCHMARK(BM_SmallFrameThroughput)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
