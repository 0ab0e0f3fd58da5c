#pragma once
// TcpClientSerializedConnection<T>: a client TCP connection that carries length-prefixed
// records of one type T over an ISerializer<T>, on the thread that calls it: Connect blocks
// for the handshake (at most connectTimeout), then the socket is non-blocking and polled by
// ProcessMessages, once per rendered frame. Every event is raised on the calling thread,
// inside Connect or ProcessMessages; nothing runs in the background.
//
// The owner makes a new connection for every attempt: set serializer, serverAddress,
// serverPort, tcpNoDelay and bufferSize, subscribe the events, then Connect. A failed connect
// is reported at once (the log line, onConnectionFailed, false) and again at the next poll
// (onConnectionError with the failure's message, onConnectionFailed).
//
// Two fixed buffers of bufferSize bytes, allocated at the connect: the received bytes not yet
// consumed, and the encoded bytes that the socket has not taken yet. A send that would block
// keeps its bytes; they go out with the next written record (polling never sends). A frame
// too large for the receive buffer ends the connection with an error.
//
// A handler may dispose of the connection, or drop the owner's reference to it, while the
// connection raises events, provided the caller of Connect or ProcessMessages holds a
// reference of its own (the connection is held by a shared_ptr) for the rest of the call.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "battle/coordinators/relay/byte_stream.h"
#include "coordinators/live/connection_event.h"
#include "coordinators/live/connection_state.h"
#include "coordinators/live/frame_reader.h"
#include "platform/net/sockets.h"

namespace Quarrystone::Drovn::Game {

// A failed socket call, with the socket error's name in its full text.
class PolledSocketError : public std::system_error {
public:
    explicit PolledSocketError(std::error_code code) : std::system_error(code) {}
};

template <class T>
class TcpClientSerializedConnection {
public:
    // The sockets are made on `context`, which the connection never runs; it must outlive
    // the connection.
    explicit TcpClientSerializedConnection(asio::io_context& context) : context_(context) {}
    ~TcpClientSerializedConnection() { Dispose(); }
    TcpClientSerializedConnection(const TcpClientSerializedConnection&) = delete;
    TcpClientSerializedConnection& operator=(const TcpClientSerializedConnection&) = delete;

    ISerializer<T>* serializer = nullptr;  // not owned
    asio::ip::address serverAddress;
    int32_t serverPort = 0;
    bool tcpNoDelay = true;
    int32_t bufferSize = 1024;
    // How long Connect waits for the handshake before it fails with "timed out".
    std::chrono::milliseconds connectTimeout{5000};

    ConnectionEvent<> onConnectionComplete;
    ConnectionEvent<> onConnectionFailed;
    ConnectionEvent<T> onReadMessage;
    ConnectionEvent<std::string> onConnectionError;
    ConnectionEvent<std::string> onConnectionLog;

    ConnectionState connectionState() const noexcept { return connectionState_; }
    bool isConnected() const noexcept { return connectionState_ == ConnectionState::Connected; }
    // Encoded bytes waiting for the socket to take them.
    int32_t pendingSendBytes() const noexcept { return currentSendBufferBytes_; }

    // True when connected; blocks for the handshake. False, raising nothing, unless Unconnected.
    bool Connect() {
        if (connectionState_ != ConnectionState::Unconnected) return false;
        connectionState_ = ConnectionState::Connecting;
        connectionError_.reset();
        const std::string where = serverAddress.to_string() + " on port " + std::to_string(serverPort);
        onConnectionLog.Raise("Attempting to connect to " + where);
        try {
            if (serializer == nullptr) throw std::invalid_argument("No serializer for the connection");
            if (serverPort < 0 || serverPort > 65535) {
                throw std::out_of_range("Port " + std::to_string(serverPort) + " is outside 0 to 65535");
            }
            if (bufferSize < 0) throw std::out_of_range("Negative buffer size " + std::to_string(bufferSize));
            tcpClient_.emplace(context_);
            const asio::ip::tcp::endpoint endpoint(serverAddress, static_cast<uint16_t>(serverPort));
            // Opens the socket for the address's family and leaves it non-blocking.
            if (const std::error_code error = Platform::ConnectWithTimeout(*tcpClient_, endpoint, connectTimeout)) {
                throw PolledSocketError(error);
            }
            tcpClient_->set_option(asio::ip::tcp::no_delay(tcpNoDelay));
            const auto size = static_cast<size_t>(bufferSize);
            receiveBuffer_.assign(size, 0);
            sendBuffer_.assign(size, 0);
            currentReceiveBufferBytes_ = 0;
            currentSendBufferBytes_ = 0;
            connectionState_ = ConnectionState::Connected;
            onConnectionComplete.Raise();
            return true;
        } catch (const std::exception& e) {
            onConnectionLog.Raise("Exception when connecting to " + where + " message: " + FullText(e));
            connectionError_ = e.what();
            connectionState_ = ConnectionState::Error;
            CloseSocket();
            onConnectionFailed.Raise();
            return false;
        }
    }

    // Encodes one record and offers the bytes to the socket. Dropped silently unless
    // connected; a failure is reported by the next poll.
    void WriteMessage(const T& message) {
        if (connectionState_ != ConnectionState::Connected) return;
        try {
            ByteStream stream{std::span<uint8_t>(sendBuffer_)};
            stream.SetPosition(static_cast<size_t>(currentSendBufferBytes_));
            serializer->SerializeWithLengthPrefix(stream, message);
            currentSendBufferBytes_ = static_cast<int32_t>(stream.Position());
            std::error_code error;
            const size_t sent =
                Socket().send(asio::buffer(sendBuffer_.data(), static_cast<size_t>(currentSendBufferBytes_)), 0, error);
            if (error && error != asio::error::would_block) throw PolledSocketError(error);
            const size_t taken = error ? 0 : sent;
            const size_t left = static_cast<size_t>(currentSendBufferBytes_) - taken;
            if (left > 0 && taken > 0) std::memmove(sendBuffer_.data(), sendBuffer_.data() + taken, left);
            currentSendBufferBytes_ = static_cast<int32_t>(left);
        } catch (const std::exception& e) {
            connectionError_ = e.what();
            connectionState_ = ConnectionState::Error;
        }
    }

    // The poll: reads what has arrived, raises onReadMessage for each complete record, then
    // reports an error (onConnectionError, onConnectionFailed) or a peer that has gone
    // (onConnectionFailed).
    void ProcessMessages() {
        while (connectionState_ == ConnectionState::Connected) {
            try {
                std::error_code error;
                const size_t available = Socket().available(error);
                if (error) throw PolledSocketError(error);
                if (available == 0) break;
                const size_t held = static_cast<size_t>(currentReceiveBufferBytes_);
                const size_t room = receiveBuffer_.size() - held;
                if (room == 0) throw std::length_error("The receive buffer is full");
                const size_t got = Socket().receive(asio::buffer(receiveBuffer_.data() + held, room), 0, error);
                // The peer's end of the stream: the connected check below notices it.
                if (error == asio::error::eof || error == asio::error::would_block) break;
                if (error) throw PolledSocketError(error);
                currentReceiveBufferBytes_ += static_cast<int32_t>(got);
            } catch (const std::exception& e) {
                connectionError_ = e.what();
                connectionState_ = ConnectionState::Error;
                break;
            }
            const FrameScan scan = ReadHeldFrames(*serializer, std::span<uint8_t>(receiveBuffer_),
                                                  static_cast<size_t>(currentReceiveBufferBytes_), readMessageQueue_);
            if (scan.consumed > 0) {
                const size_t left = static_cast<size_t>(currentReceiveBufferBytes_) - scan.consumed;
                std::memmove(receiveBuffer_.data(), receiveBuffer_.data() + scan.consumed, left);
                currentReceiveBufferBytes_ = static_cast<int32_t>(left);
            }
            if (scan.error) {
                connectionError_ = *scan.error;
                connectionState_ = ConnectionState::Error;
            }
        }
        while (!readMessageQueue_.empty()) {
            T message = std::move(readMessageQueue_.front());
            readMessageQueue_.pop_front();
            onReadMessage.Raise(message);
        }
        if (connectionState_ == ConnectionState::Error) {
            connectionState_ = ConnectionState::Unconnected;
            onConnectionError.Raise(connectionError_.value_or(std::string()));
            connectionError_.reset();
            Disconnect();
            onConnectionFailed.Raise();
        } else if (connectionState_ == ConnectionState::Connected && (!tcpClient_ || Platform::PeerHasClosed(*tcpClient_))) {
            connectionState_ = ConnectionState::Unconnected;
            onConnectionFailed.Raise();
        }
    }

    // The peer sees the end of the stream; receiving goes on. Nothing without a socket.
    void ShutdownSend() {
        if (!tcpClient_) return;
        std::error_code ignored;
        tcpClient_->shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }

    // Closes and forgets the socket; Unconnected.
    void Disconnect() {
        CloseSocket();
        connectionState_ = ConnectionState::Unconnected;
    }

    // Closes and forgets the socket, ignoring any failure; the state stays.
    void Dispose() noexcept { CloseSocket(); }

private:
    static std::string FullText(const std::exception& e) {
        if (const auto* socket = dynamic_cast<const PolledSocketError*>(&e)) {
            return "SocketException (" + Platform::SocketErrorName(socket->code()) + "): " + socket->what();
        }
        return e.what();
    }

    // The socket of a connected connection; a disposed one has none.
    asio::ip::tcp::socket& Socket() {
        if (!tcpClient_) throw std::logic_error("The connection has no socket");
        return *tcpClient_;
    }

    void CloseSocket() noexcept {
        if (!tcpClient_) return;
        std::error_code ignored;
        tcpClient_->close(ignored);
        tcpClient_.reset();
    }

    asio::io_context& context_;
    std::deque<T> readMessageQueue_;
    ConnectionState connectionState_ = ConnectionState::Unconnected;
    std::optional<asio::ip::tcp::socket> tcpClient_;
    std::vector<uint8_t> receiveBuffer_;
    int32_t currentReceiveBufferBytes_ = 0;
    std::vector<uint8_t> sendBuffer_;
    int32_t currentSendBufferBytes_ = 0;
    std::optional<std::string> connectionError_;
};

}  // namespace Quarrystone::Drovn::Game
