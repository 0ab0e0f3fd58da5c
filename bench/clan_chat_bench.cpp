// The stall of the clan chat's blocking connect, which runs on the main thread inside a frame:
// one TcpClientSerializedConnection<ClanMessage> per iteration, as the connector makes one per
// attempt, connected to a loopback port that listens (the kernel completes the handshake; the
// peer accepts and closes between iterations) and to one that refuses (nothing listens).
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "coordinators/live/clan_chat_binary_serializer.h"
#include "coordinators/live/tcp_client_serialized_connection.h"

namespace {

using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::ClanMessage;

const asio::ip::address Loopback = asio::ip::make_address("127.0.0.1");

bool ConnectOnce(asio::io_context& io, ClanChatBinarySerializer& serializer, uint16_t port) {
    TcpClientSerializedConnection<ClanMessage> connection(io);
    connection.serializer = &serializer;
    connection.serverAddress = Loopback;
    connection.serverPort = port;
    connection.bufferSize = 4096;
    return connection.Connect();
}

void BM_ConnectStallListeningPort(benchmark::State& state) {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(Loopback, 0));
    acceptor.listen(asio::socket_base::max_listen_connections);
    const uint16_t port = acceptor.local_endpoint().port();
    ClanChatBinarySerializer serializer;
    for (auto _ : state) {
        if (!ConnectOnce(io, serializer, port)) state.SkipWithError("the connect failed");
        state.PauseTiming();
        asio::ip::tcp::socket peer(io);
        acceptor.accept(peer);
        peer.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConnectStallListeningPort)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ConnectStallRefusingPort(benchmark::State& state) {
    asio::io_context io;
    uint16_t port = 0;
    {
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(Loopback, 0));
        port = probe.local_endpoint().port();
    }
    ClanChatBinarySerializer serializer;
    for (auto _ : state) {
        if (ConnectOnce(io, serializer, port)) state.SkipWithError("the connect succeeded");
    }
}
BENCHMARK(BM_ConnectStallRefusingPort)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
