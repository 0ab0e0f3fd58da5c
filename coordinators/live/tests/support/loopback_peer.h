#pragma once
// A byte-level peer for the relay transport's tests: a TCP listener on 127.0.0.1, port 0,
// driven from the test's own thread with blocking calls that give up after a time-out. It
// accepts one client, writes scripted bytes (all at once or byte by byte), reads what the
// client sent, can stop reading (so that the client's sends back up) and closes.
//
//     LoopbackPeer peer;
//     connection.serverPort = peer.port();
//     ...Connect...
//     ASSERT_TRUE(peer.Accept());
//     peer.Write(frames);
//     Bytes got = peer.Read(8);

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace Quarrystone::Drovn::Game::Testing {

class LoopbackPeer {
public:
    using Bytes = std::vector<uint8_t>;

    LoopbackPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        acceptor_.non_blocking(true);
    }

    uint16_t port() const { return acceptor_.local_endpoint().port(); }

    // Waits for the client; false after the time-out.
    bool Accept(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::error_code error;
            asio::ip::tcp::socket socket(io_);
            acceptor_.accept(socket, error);
            if (!error) {
                client_.emplace(std::move(socket));
                client_->non_blocking(false);
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A second client waiting to be accepted (none expected).
    bool HasPendingClient() {
        std::error_code error;
        asio::ip::tcp::socket socket(io_);
        acceptor_.accept(socket, error);
        return !error;
    }

    void Write(const Bytes& bytes) { asio::write(*client_, asio::buffer(bytes)); }
    // One byte at a time, pausing between them so that each tends to arrive on its own.
    void WriteByteByByte(const Bytes& bytes, std::chrono::milliseconds pause = std::chrono::milliseconds(2)) {
        for (const uint8_t byte : bytes) {
            asio::write(*client_, asio::buffer(&byte, 1));
            std::this_thread::sleep_for(pause);
        }
    }

    // Exactly count bytes, or what came before the time-out; polls every pause (a zero pause
    // spins, for timing).
    Bytes Read(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5),
               std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
        Bytes bytes;
        bytes.reserve(count);
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        client_->non_blocking(true);
        uint8_t chunk[65536];
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::error_code error;
            const size_t want = std::min(sizeof chunk, count - bytes.size());
            const size_t got = client_->read_some(asio::buffer(chunk, want), error);
            if (error == asio::error::would_block) {
                if (pause.count() > 0) std::this_thread::sleep_for(pause);
                else std::this_thread::yield();
                continue;
            }
            if (error) break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        client_->non_blocking(false);
        return bytes;
    }

    // Shrinks the receive buffer so that a client's large sends back up while nobody reads.
    void ShrinkReceiveBuffer() { client_->set_option(asio::socket_base::receive_buffer_size(32768)); }

    // Closes the accepted connection (the client reads zero bytes).
    void Close() {
        if (!client_) return;
        std::error_code ignored;
        client_->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client_->close(ignored);
        client_.reset();
    }

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::optional<asio::ip::tcp::socket> client_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
