/*
 * Exercises the I/O thread pool, the queue that carries results out of it, and the blocking and
 * asynchronous socket helpers, with real sockets on the loopback address. In the asynchronous
 * tests, handlers run on the I/O threads and mostly push a result into a LockedQueue, which the
 * test thread empties while it polls; the checks are then made on the test thread. The blocking
 * socket tests use a bare io_context that is never run. Where handlers refer to local objects, the
 * order of shutdown and destruction matters.
 */
#include "platform/net/net_io.h"
#include "platform/net/sockets.h"

#include "platform/net/testing/stalled_listener.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quarrystone::Platform {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using asio::ip::udp;

const asio::ip::address Loopback = asio::ip::make_address("127.0.0.1");

// Drains like a per-frame pump until `done` or ten seconds of real time.
template <typename Done>
bool PollUntil(Done done) {
    // This loop runs no handlers itself; the I/O threads or the kernel make the progress, and done
    // does the draining. It returns false after ten seconds, so a lost result fails the test
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A port with nothing listening: bound once, then released.
unsigned short ClosedPort(asio::io_context& context) {
    // Port 0 takes any free port. Its number is read before the probe is destroyed on return,
    // after which a connect to it is refused.
    tcp::acceptor probe(context, tcp::endpoint(Loopback, 0));
    return probe.local_endpoint().port();
}

// The thread check has to be made in the handler and carried along, since the test thread that
// reads the result could no longer find it out.
struct Result {
    std::error_code error;
    std::string text;
    bool onIoThread = false;
};

TEST(NetIoTest, HandlersRunOnTheIoThreadsAndResultsComeBackThroughALockedQueue) {
    NetIo io(2);
    EXPECT_EQ(io.ThreadCount(), 2);
    EXPECT_FALSE(io.IsIoThread());
    LockedQueue<Result> results;
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value because the loop moves on while handlers are still
        // waiting to run. With two threads the results may arrive in any order, so only their
        // number and their thread are checked.
        asio::post(io.Context(), [&, i] { results.Push({{}, std::to_string(i), io.IsIoThread()}); });
    }
    std::deque<Result> taken;
    ASSERT_TRUE(PollUntil([&] {
        for (Result& r : results.TakeAll()) taken.push_back(std::move(r));
        return taken.size() == 8;
    }));
    for (const Result& r : taken) EXPECT_TRUE(r.onIoThread);
    io.Shutdown();
    // A second shutdown must be harmless.
    io.Shutdown();
}

TEST(NetIoTest, NothingRunsAfterShutdown) {
    NetIo io(1);
    io.Shutdown();
    std::atomic<int> ran{0};
    // Posting to the context is still allowed after the shutdown, but no thread is left to run the
    // handler. The short sleep gives a wrongly surviving thread time to show itself.
    asio::post(io.Context(), [&] { ++ran; });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran.load(), 0);
}

TEST(NetIoTest, ALockedQueueKeepsEachProducersOrderWhileDrainedConcurrently) {
    NetIo io(2);
    // Each item is a producer number and that producer's running count. The two streams may mix
    // freely, but within one of them the counts must come out as 0, 1, 2 and so on.
    LockedQueue<std::pair<int, int>> queue;
    constexpr int perProducer = 2000;
    for (int producer = 0; producer < 2; ++producer) {
        asio::post(io.Context(), [&, producer] {
            for (int i = 0; i < perProducer; ++i) queue.Push({producer, i});
        });
    }
    std::array<int, 2> next{0, 0};
    bool ordered = true;
    ASSERT_TRUE(PollUntil([&] {
        queue.DrainLocked([&](std::pair<int, int> item) {
            // The expected count is kept per producer. After (0,0), (1,0), (0,1) next holds {2,
            // 1}; if (0,3) came now, 3 would not equal 2 and ordered would stay false for good.
            // Both variables are touched by the test thread alone and need no lock.
            ordered = ordered && item.second == next[static_cast<std::size_t>(item.first)];
            ++next[static_cast<std::size_t>(item.first)];
        });
        return next[0] == perProducer && next[1] == perProducer;
    }));
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(queue.Empty());
}

// An echo server on the I/O threads for one connection.
class EchoServer {
public:
    explicit EchoServer(asio::io_context& context) : acceptor_(context, tcp::endpoint(Loopback, 0)), peer_(context) {
        // The handlers capture this, so the server must not be destroyed while one of them can
        // still run. The test that uses it shuts the I/O threads down first.
        acceptor_.async_accept(peer_, [this](std::error_code error) {
            if (!error) Echo();
        });
    }
    unsigned short Port() const { return acceptor_.local_endpoint().port(); }

private:
    void Echo() {
        // The next read starts only after the write has completed, because both use the same
        // buffer and an earlier read could overwrite bytes still being sent. Any error ends the
        // chain, since nothing starts another step.
        peer_.async_read_some(asio::buffer(buffer_), [this](std::error_code error, std::size_t n) {
            if (error) return;
            asio::async_write(peer_, asio::buffer(buffer_, n), [this](std::error_code written, std::size_t) {
                if (!written) Echo();
            });
        });
    }

    tcp::acceptor acceptor_;
    tcp::socket peer_;
    std::array<char, 256> buffer_{};
};

TEST(NetIoTest, AnAsynchronousTcpRoundTripCompletesOnTheIoThreads) {
    NetIo io(2);
    LockedQueue<Result> results;
    {
        EchoServer server(io.Context());
        tcp::socket client(io.Context());
        // The receive buffer gets its full size of 11 characters up front, because async_read
        // completes only once the whole buffer is filled, even if the echo comes back in pieces.
        std::string sent = "hello relay", received(sent.size(), '\0');
        AsyncConnectWithTimeout(client, {Loopback, server.Port()}, 2s, [&](std::error_code connected) {
            // Each step either pushes its error and stops or starts the next one, so exactly one
            // result comes out of the chain. The text names the step that failed.
            if (connected) return results.Push({connected, "connect", io.IsIoThread()});
            asio::async_write(client, asio::buffer(sent), [&](std::error_code written, std::size_t) {
                if (written) return results.Push({written, "write", io.IsIoThread()});
                asio::async_read(client, asio::buffer(received), [&](std::error_code read, std::size_t) {
                    results.Push({read, received, io.IsIoThread()});
                });
            });
        });
        std::deque<Result> taken;
        ASSERT_TRUE(PollUntil([&] {
            taken = results.TakeAll();
            return !taken.empty();
        }));
        ASSERT_FALSE(taken.front().error) << taken.front().text << ": " << taken.front().error.message();
        EXPECT_EQ(taken.front().text, "hello relay");
        EXPECT_TRUE(taken.front().onIoThread);
        // This has to happen inside the block: server, socket and strings are destroyed at its
        // end, and the handlers refer to them.
        io.Shutdown();   // the echo server's pending read is dropped unrun
    }
}

TEST(NetIoTest, AnAsynchronousConnectThatHangsTimesOutAndARefusedOneIsNamed) {
    NetIo io(2);
    Testing::StalledListener stalled;
    const unsigned short closed = ClosedPort(io.Context());
    tcp::socket hanging(io.Context()), refused(io.Context());
    LockedQueue<Result> results;
    // The two attempts end for different reasons and in no fixed order, so each result carries a
    // name and the checks go by that. The refused one gets 5 seconds, ample time for the refusal
    // to come before the time-out.
    AsyncConnectWithTimeout(hanging, {Loopback, static_cast<unsigned short>(stalled.Port())}, 200ms,
                            [&](std::error_code e) { results.Push({e, "hanging", io.IsIoThread()}); });
    AsyncConnectWithTimeout(refused, {Loopback, closed}, 5s,
                            [&](std::error_code e) { results.Push({e, "refused", io.IsIoThread()}); });
    std::deque<Result> taken;
    ASSERT_TRUE(PollUntil([&] {
        for (Result& r : results.TakeAll()) taken.push_back(std::move(r));
        return taken.size() == 2;
    }));
    for (const Result& r : taken) {
        EXPECT_TRUE(r.onIoThread);
        if (r.text == "hanging") {
            EXPECT_EQ(r.error, asio::error::timed_out);
            EXPECT_EQ(SocketErrorName(r.error), "TimedOut");
        } else {
            EXPECT_EQ(r.error, asio::error::connection_refused);
            EXPECT_EQ(SocketErrorName(r.error), "ConnectionRefused");
        }
    }
    io.Shutdown();
}

TEST(NetIoTest, AConnectWhoseTimeOutHasAlreadyPassedEndsOnceAndTimedOut) {
    // The time-out can fire on an I/O thread before the caller has left the call.
    LockedQueue<std::error_code> results;   // outlives the I/O threads
    NetIo io(2);
    Testing::StalledListener stalled;
    // Repeated because the race between the timer and the returning call depends on thread timing,
    // and a single attempt might miss it.
    constexpr int Attempts = 40;
    std::vector<std::unique_ptr<tcp::socket>> sockets;
    for (int i = 0; i < Attempts; ++i) {
        // Held by pointer, so that a growing vector never moves a socket whose connect is still
        // under way.
        sockets.push_back(std::make_unique<tcp::socket>(io.Context()));
        AsyncConnectWithTimeout(*sockets.back(), {Loopback, static_cast<unsigned short>(stalled.Port())}, 0ms,
                                [&](std::error_code e) { results.Push(e); });
    }
    std::deque<std::error_code> taken;
    ASSERT_TRUE(PollUntil([&] {
        for (std::error_code& e : results.TakeAll()) taken.push_back(e);
        return taken.size() == Attempts;
    }));
    for (const std::error_code& e : taken) EXPECT_EQ(e, asio::error::timed_out) << e.message();
    // All 40 results are in by now; the pause gives a second completion of the same attempt time
    // to appear in the queue.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(results.Empty()) << "each attempt ends once";
    io.Shutdown();
}

TEST(NetIoTest, ShuttingDownWithAReceivePendingRunsNoHandler) {
    auto io = std::make_unique<NetIo>(2);
    tcp::acceptor acceptor(io->Context(), tcp::endpoint(Loopback, 0));
    tcp::socket client(io->Context()), peer(io->Context());
    ASSERT_FALSE(ConnectWithTimeout(client, acceptor.local_endpoint(), 2s));
    acceptor.accept(peer);
    std::atomic<int> ran{0};
    // The handler shares ownership of the buffer, so the memory stays valid for as long as the
    // pending read exists, whichever of the two is released first.
    auto buffer = std::make_shared<std::array<char, 16>>();
    client.async_read_some(asio::buffer(*buffer), [&ran, buffer](std::error_code, std::size_t) { ++ran; });
    std::this_thread::sleep_for(10ms);
    io->Shutdown();
    // Data now arrives for a read that was pending at the shutdown. The kernel still takes the
    // bytes, but no thread is left to run the handler, so the counter must stay at 0.
    asio::write(peer, asio::buffer("late", 4));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ran.load(), 0);
    client.close();
    peer.close();
    acceptor.close();
}

TEST(SocketsTest, ABlockingConnectGivesUpAtItsTimeOutAndNamesARefusal) {
    asio::io_context context;
    Testing::StalledListener stalled;
    tcp::socket socket(context);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ConnectWithTimeout(socket, {Loopback, static_cast<unsigned short>(stalled.Port())}, 200ms),
              asio::error::timed_out);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);   // ours, not the system's two minutes
    // A failed connect leaves the socket closed, which is what lets the same object be used for
    // the next attempt below.
    EXPECT_FALSE(socket.is_open());
    const std::error_code refused = ConnectWithTimeout(socket, {Loopback, ClosedPort(context)}, 2s);
    EXPECT_EQ(SocketErrorName(refused), "ConnectionRefused");
    EXPECT_FALSE(socket.is_open());
}

TEST(SocketsTest, APolledTcpConnectionExchangesBytesWithoutBlockingAndSeesThePeerClose) {
    asio::io_context context;
    tcp::acceptor acceptor(context, tcp::endpoint(Loopback, 0));
    tcp::socket client(context), peer(context);
    // Connecting before accepting works on a single thread because the kernel completes the
    // handshake from the listen queue; accept then just picks up the finished connection. An error
    // code that tests false means success.
    ASSERT_FALSE(ConnectWithTimeout(client, acceptor.local_endpoint(), 2s));
    EXPECT_TRUE(client.non_blocking());
    acceptor.accept(peer);

    std::array<char, 64> buffer{};
    std::error_code error;
    EXPECT_EQ(client.available(), 0u);
    client.read_some(asio::buffer(buffer), error);
    EXPECT_EQ(error, asio::error::would_block);   // nothing waiting: no wait either
    EXPECT_FALSE(PeerHasClosed(client));

    asio::write(client, asio::buffer("chat", 4));
    EXPECT_EQ(asio::read(peer, asio::buffer(buffer, 4)), 4u);
    asio::write(peer, asio::buffer("pong", 4));
    // The reply may not be readable the moment write returns, and a non-blocking read would then
    // fail, so the test waits until all four bytes are there.
    ASSERT_TRUE(PollUntil([&] { return client.available() >= 4; }));
    EXPECT_EQ(client.read_some(asio::buffer(buffer), error), 4u);
    EXPECT_EQ(std::string(buffer.data(), 4), "pong");

    peer.close();
    // Polled, since the peer's close also takes a moment to arrive. The earlier check showed that
    // a merely idle connection does not count as closed.
    EXPECT_TRUE(PollUntil([&] { return PeerHasClosed(client); }));
}

TEST(SocketsTest, TheUdpSideChannelTalksOnlyWithItsPeer) {
    asio::io_context context;
    udp::socket relay(context, udp::endpoint(Loopback, 0)), stranger(context, udp::endpoint(Loopback, 0));
    udp::socket channel(context);
    ASSERT_FALSE(OpenUdpChannel(channel, udp::v4(), 0, 10240, relay.local_endpoint()));
    EXPECT_TRUE(channel.non_blocking());
    const udp::endpoint channelEnd(Loopback, channel.local_endpoint().port());

    channel.send(asio::buffer("starter", 7));
    std::array<char, 64> buffer{};
    udp::endpoint from;
    EXPECT_EQ(relay.receive_from(asio::buffer(buffer), from), 7u);
    EXPECT_EQ(from.port(), channelEnd.port());

    // The stranger sends first on purpose: if its datagram got through, the receive below would
    // yield the 5 bytes of spoof instead of the 7 of confirm.
    stranger.send_to(asio::buffer("spoof", 5), channelEnd);
    relay.send_to(asio::buffer("confirm", 7), channelEnd);
    ASSERT_TRUE(PollUntil([&] { return channel.available() > 0; }));
    std::error_code error;
    EXPECT_EQ(channel.receive(asio::buffer(buffer), 0, error), 7u);
    EXPECT_EQ(std::string(buffer.data(), 7), "confirm");
    channel.receive(asio::buffer(buffer), 0, error);
    EXPECT_EQ(error, asio::error::would_block);   // the stranger's datagram never arrives
}

TEST(SocketsTest, ALiteralAddressResolvesToItselfAndLocalhostToLoopback) {
    asio::io_context context;
    const ResolvedHost literal = ResolveHost(context, "127.0.0.1");
    ASSERT_EQ(literal.addresses.size(), 1u);
    EXPECT_EQ(literal.addresses[0], Loopback);
    const ResolvedHost local = ResolveHost(context, "localhost");
    ASSERT_FALSE(local.addresses.empty()) << local.error;
    // The name may resolve to the IPv4 or the IPv6 loopback address or to both, depending on the
    // machine, so the test checks the kind of each address and not their number.
    for (const auto& address : local.addresses) EXPECT_TRUE(address.is_loopback()) << address.to_string();
}

}  // namespace
}  // namespace Quarrystone::Platform
