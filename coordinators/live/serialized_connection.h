#pragma once
// SerializedConnection<T>: a client TCP connection that carries length-prefixed records of one
// type T, turned into bytes by an ISerializer<T>. It resolves the host, tries every address in
// the resolver's order, then receives and sends with one operation of each kind in flight over
// one buffer of 2 x bufferSize bytes (the receive half, then the send half).
//
// Threads: the socket's completions run on an I/O thread of the connection (an io_context of
// its own); every socket operation runs there, so the socket is never touched by two threads.
// What the owner must react to crosses to the owner's thread through two locked queues and
// atomic flags, and is raised by ProcessMessages, once per rendered frame, in this order:
// connection made, the records read, the connection error, connection failed.
//
// Ownership: the state that completions touch (socket, buffer, queues, flags, events) lives in
// a block shared by the connection and every outstanding operation, so a completion that
// arrives after a close or Dispose finds its operation dropped and touches nothing freed. A
// handler raised by ProcessMessages may Dispose the connection, or destroy it: the rest of that
// ProcessMessages runs on the shared block.
//
// Owner-thread operations: Connect, WriteMessage, ProcessMessages, Disconnect, ShutdownSend,
// Dispose. Set serializer, serverAddress, serverPort, tcpNoDelay and bufferSize before Connect.

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "battle/coordinators/relay/byte_stream.h"
#include "coordinators/live/connection_event.h"
#include "coordinators/live/connection_state.h"
#include "coordinators/live/socket_error_name.h"

namespace Quarrystone::Drovn::Game {

template <class T>
class SerializedConnection {
    struct Shared;

    // First: the events below refer into the shared block.
    std::unique_ptr<asio::io_context> io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;

public:
    // Every address of a host in the resolver's order; throws std::exception on failure.
    using Resolver = std::function<std::vector<asio::ip::address>(const std::string& host)>;

    SerializedConnection()
        : io_(std::make_unique<asio::io_context>(1)),
          work_(asio::make_work_guard(*io_)),
          shared_(std::make_shared<Shared>(*io_)),
          onConnectionComplete(shared_->onConnectionComplete),
          onConnectionFailed(shared_->onConnectionFailed),
          onReadMessage(shared_->onReadMessage),
          onConnectionError(shared_->onConnectionError) {
        thread_ = std::thread([io = io_.get()] { io->run(); });
    }
    ~SerializedConnection() {
        Dispose();
        work_.reset();
        io_->stop();
        thread_.join();
        // The I/O thread has ended: nothing else can touch the socket now.
        shared_->DropSocket();
    }
    SerializedConnection(const SerializedConnection&) = delete;
    SerializedConnection& operator=(const SerializedConnection&) = delete;

    ISerializer<T>* serializer = nullptr;  // not owned
    std::string serverAddress;
    int32_t serverPort = 0;
    bool tcpNoDelay = true;
    int32_t bufferSize = 1024;
    // Replaces the platform resolver (tests give loopback addresses).
    Resolver resolver;

    ConnectionEvent<>& onConnectionComplete;
    ConnectionEvent<>& onConnectionFailed;
    ConnectionEvent<T>& onReadMessage;
    ConnectionEvent<std::string>& onConnectionError;

    ConnectionState connectionState() const noexcept { return shared_->state.load(); }
    bool isConnected() const noexcept { return connectionState() == ConnectionState::Connected; }
    // The end points of the connection once made.
    std::optional<asio::ip::tcp::endpoint> localEndPoint() const { return shared_->LocalEndPoint(); }
    std::optional<asio::ip::tcp::endpoint> remoteEndPoint() const { return shared_->RemoteEndPoint(); }
    int32_t currentConnectAddressIndex() const noexcept { return shared_->addressIndex.load(); }

    // Resolves serverAddress; false, with the error to be reported, when it gives nothing.
    bool ResolveServerAddresses() {
        std::vector<asio::ip::address> addresses;
        try {
            addresses = resolver ? resolver(serverAddress) : Resolve(serverAddress);
        } catch (const std::exception& e) {
            shared_->addresses.clear();
            shared_->Fail(std::string("Unabled to resolve host address: ") + e.what());
            return false;
        }
        if (addresses.empty()) {
            shared_->addresses.clear();
            shared_->Fail("No addresses found for host: " + serverAddress);
            return false;
        }
        shared_->addresses = std::move(addresses);
        shared_->addressIndex = 0;
        return true;
    }

    // Starts a connection; false when refused at once (not Unconnected, a connection still
    // running, or no address).
    bool Connect() {
        Shared& s = *shared_;
        if (s.state.load() != ConnectionState::Unconnected) return false;
        if (s.addresses.empty() && !ResolveServerAddresses()) return false;
        int32_t idle = 0;
        if (!s.receiveCount.compare_exchange_strong(idle, 1)) return false;
        s.needToClose = 0;
        s.ClearError();
        s.serializer = serializer;
        s.port = static_cast<uint16_t>(serverPort);
        s.noDelay = tcpNoDelay;
        s.requestedHalf = bufferSize > 0 ? static_cast<size_t>(bufferSize) : 1;
        s.state = ConnectionState::Connecting;
        asio::post(*io_, [shared = shared_] { shared->StartConnection(); });
        return true;
    }

    // Queues a record; sends it once connected. Records queued before the connection is made
    // are dropped when it is.
    void WriteMessage(T message) {
        {
            std::lock_guard lock(shared_->sendLock);
            shared_->sendQueue.push_back(std::move(message));
        }
        if (isConnected()) asio::post(*io_, [shared = shared_] { shared->StartSend(); });
    }

    void ProcessMessages() {
        // Held for the whole call: a handler may destroy this connection.
        const std::shared_ptr<Shared> s = shared_;
        int32_t set = 1;
        if (s->signalConnectionComplete.compare_exchange_strong(set, 0)) s->onConnectionComplete.Raise();
        for (;;) {
            {
                // An idle frame makes no queue of its own.
                std::lock_guard lock(s->readLock);
                if (s->readQueue.empty()) break;
            }
            std::deque<T> batch;
            {
                std::lock_guard lock(s->readLock);
                batch.swap(s->readQueue);
            }
            for (const T& message : batch) s->onReadMessage.Raise(message);
        }
        ConnectionState error = ConnectionState::Error;
        if (s->state.load() == ConnectionState::Error) {
            const std::string text = s->TakeError();
            s->onConnectionError.Raise(text);
            s->state.compare_exchange_strong(error, ConnectionState::Unconnected);
        }
        set = 1;
        if (s->signalConnectionFailed.compare_exchange_strong(set, 0)) s->onConnectionFailed.Raise();
    }

    void ShutdownSend() {
        asio::post(*io_, [shared = shared_] { shared->Shutdown(asio::ip::tcp::socket::shutdown_send); });
    }

    // Asks the connection to close: the pending receive then ends and the error is reported.
    // While connecting, the pending connect is cancelled, so its completion closes the socket
    // and reports the error (rather than the connection staying Connecting).
    void Disconnect() {
        if (connectionState() == ConnectionState::Disconnecting) return;
        shared_->needToClose = 1;
        asio::post(*io_, [shared = shared_] {
            shared->Shutdown(asio::ip::tcp::socket::shutdown_both);
            if (shared->socket && shared->state.load() == ConnectionState::Connecting) {
                std::error_code ignored;
                shared->socket->cancel(ignored);
            }
        });
    }

    // Closes the socket at once and lets go of it, waiting at most 50 ms; raises no event and
    // leaves the state as it is.
    void Dispose() {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        asio::post(*io_, [shared = shared_, done] {
            shared->Drop();
            done->set_value();
        });
        finished.wait_for(std::chrono::milliseconds(50));
    }

    // The text of the address to be tried next; empty when there is none.
    std::string nextConnectIPString() {
        if (shared_->addresses.empty() && !ResolveServerAddresses()) return {};
        const auto index = static_cast<size_t>(shared_->addressIndex.load());
        return index < shared_->addresses.size() ? shared_->addresses[index].to_string() : std::string();
    }

private:
    static std::vector<asio::ip::address> Resolve(const std::string& host) {
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        std::vector<asio::ip::address> addresses;
        for (const auto& entry : resolver.resolve(host, "")) addresses.push_back(entry.endpoint().address());
        return addresses;
    }

    // What the owner thread and the I/O thread share. Fields marked (I/O) are touched only on
    // the I/O thread.
    struct Shared : std::enable_shared_from_this<Shared> {
        explicit Shared(asio::io_context& context) : io(context) {}

        asio::io_context& io;
        ConnectionEvent<> onConnectionComplete;
        ConnectionEvent<> onConnectionFailed;
        ConnectionEvent<T> onReadMessage;
        ConnectionEvent<std::string> onConnectionError;

        // Copied from the connection by Connect, before the attempt starts.
        ISerializer<T>* serializer = nullptr;
        uint16_t port = 0;
        bool noDelay = true;
        size_t requestedHalf = 1024;
        std::vector<asio::ip::address> addresses;  // written by the owner thread before an attempt only
        std::atomic<int32_t> addressIndex{0};

        std::mutex sendLock;
        std::deque<T> sendQueue;
        std::mutex readLock;
        std::deque<T> readQueue;

        std::atomic<ConnectionState> state{ConnectionState::Unconnected};
        std::atomic<int32_t> receiveCount{0};
        std::atomic<int32_t> sendCount{0};
        std::atomic<int32_t> needToClose{0};
        std::atomic<int32_t> signalConnectionComplete{0};
        std::atomic<int32_t> signalConnectionFailed{0};

        std::mutex errorLock;
        std::string connectionError;

        std::mutex endPointLock;
        std::optional<asio::ip::tcp::endpoint> localEnd, remoteEnd;

        std::unique_ptr<asio::ip::tcp::socket> socket;  // (I/O)
        // Bumped whenever the operations of the current socket are dropped; a completion
        // carries the generation it was posted in. (I/O)
        uint64_t generation = 0;
        bool recordsBound = false;  // (I/O)
        std::vector<uint8_t> buffer;  // allocated at the first connection and kept (I/O)
        size_t half = 0;              // (I/O)
        size_t receiveBytes = 0;      // (I/O)
        size_t sendBytes = 0;         // (I/O)

        void SetErrorIfEmpty(const std::string& text) {
            std::lock_guard lock(errorLock);
            if (connectionError.empty()) connectionError = text;
        }
        void ClearError() {
            std::lock_guard lock(errorLock);
            connectionError.clear();
        }
        std::string TakeError() {
            std::lock_guard lock(errorLock);
            return std::exchange(connectionError, std::string());
        }
        // A failure found on the owner thread: it replaces any earlier text.
        void Fail(const std::string& text) {
            {
                std::lock_guard lock(errorLock);
                connectionError = text;
            }
            state = ConnectionState::Error;
        }
        std::optional<asio::ip::tcp::endpoint> LocalEndPoint() {
            std::lock_guard lock(endPointLock);
            return localEnd;
        }
        std::optional<asio::ip::tcp::endpoint> RemoteEndPoint() {
            std::lock_guard lock(endPointLock);
            return remoteEnd;
        }

        void Shutdown(asio::ip::tcp::socket::shutdown_type what) {
            if (!socket) return;
            std::error_code ignored;
            socket->shutdown(what, ignored);
        }
        void DropSocket() {
            ++generation;
            recordsBound = false;
            if (socket) {
                std::error_code ignored;
                socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                socket->close(ignored);
                socket.reset();
            }
            std::lock_guard lock(endPointLock);
            localEnd.reset();
            remoteEnd.reset();
        }

        // ---- connecting (I/O) --------------------------------------------------------------

        void StartConnection() {
            const size_t index = static_cast<size_t>(addressIndex.load());
            DropSocket();
            signalConnectionComplete = 0;
            signalConnectionFailed = 0;
            std::error_code error;
            if (index >= addresses.size()) error = asio::error::address_family_not_supported;
            asio::ip::tcp::endpoint end;
            if (!error) {
                end = asio::ip::tcp::endpoint(addresses[index], port);
                socket = std::make_unique<asio::ip::tcp::socket>(io);
                socket->open(end.protocol(), error);
            }
            if (error) {
                SetErrorIfEmpty(error.message());
                DropSocket();
                state = ConnectionState::Error;
                receiveCount = 0;
                signalConnectionFailed = 1;
                return;
            }
            socket->async_connect(end, [self = this->shared_from_this(), attempt = generation](const std::error_code& e) {
                self->ConnectionCompleted(attempt, e);
            });
        }

        void ConnectionCompleted(uint64_t attempt, const std::error_code& error) {
            if (attempt != generation) return;  // disposed meanwhile
            if (needToClose.load() != 0) {
                // Disconnected while connecting: close and report, rather than stay Connecting.
                SetErrorIfEmpty(error ? SocketErrorName(error) : std::string("Disconnected while connecting"));
                DropSocket();
                state = ConnectionState::Error;
                receiveCount = 0;
                signalConnectionFailed = 1;
                return;
            }
            if (error) {
                const int32_t next = addressIndex.load() + 1;
                if (static_cast<size_t>(next) < addresses.size()) {
                    addressIndex = next;
                    StartConnection();
                    return;
                }
                addressIndex = 0;
                SetErrorIfEmpty(SocketErrorName(error));
                DropSocket();
                state = ConnectionState::Error;
                receiveCount = 0;
                signalConnectionFailed = 1;
                return;
            }
            {
                std::lock_guard lock(sendLock);
                sendQueue.clear();
            }
            if (buffer.empty()) {
                half = requestedHalf;
                buffer.assign(2 * half, 0);
            }
            receiveBytes = 0;
            sendBytes = 0;
            recordsBound = true;
            std::error_code ignored;
            socket->set_option(asio::ip::tcp::no_delay(noDelay), ignored);
            {
                std::lock_guard lock(endPointLock);
                localEnd = socket->local_endpoint(ignored);
                remoteEnd = socket->remote_endpoint(ignored);
            }
            state = ConnectionState::Connected;
            signalConnectionComplete = 1;
            StartReceive();
            // A record queued between the state change and here waits for this send cycle.
            StartSend();
        }

        // ---- receiving (I/O) ---------------------------------------------------------------

        void StartReceive() {
            socket->async_read_some(
                asio::buffer(buffer.data() + receiveBytes, half - receiveBytes),
                [self = this->shared_from_this(), posted = generation](const std::error_code& e, size_t bytes) {
                    self->ReceiveCompleted(posted, e, bytes);
                });
        }

        void ReceiveCompleted(uint64_t posted, const std::error_code& error, size_t bytes) {
            if (posted != generation || !recordsBound) return;
            if (error == asio::error::eof || (!error && bytes == 0)) {
                SetErrorIfEmpty("Zero bytes transferred, connection must have closed");
                needToClose = 1;
            } else if (error) {
                SetErrorIfEmpty("Socket error: " + SocketErrorName(error));
                needToClose = 1;
            }
            if (needToClose.load() != 0) {
                CloseConnection();
                return;
            }
            try {
                receiveBytes += bytes;
                ByteStream stream{std::span<uint8_t>(buffer.data(), half)};
                stream.SetLength(receiveBytes);
                stream.SetPosition(0);
                size_t consumed = 0;
                for (;;) {
                    std::optional<T> message;
                    try {
                        message = ReadMessage(stream);
                    } catch (const std::exception& e) {
                        SetErrorIfEmpty(std::string("Serialization error reading message: ") + e.what());
                        needToClose = 1;
                        CloseConnection();
                        return;
                    }
                    if (!message) break;
                    consumed = stream.Position();
                    std::lock_guard lock(readLock);
                    readQueue.push_back(std::move(*message));
                }
                if (consumed > 0) {
                    receiveBytes -= consumed;
                    std::memmove(buffer.data(), buffer.data() + consumed, receiveBytes);
                }
            } catch (const std::exception& e) {
                SetErrorIfEmpty(std::string("Message processing error: ") + e.what());
                needToClose = 1;
                CloseConnection();
                return;
            }
            StartReceive();
        }

        // One message when the whole of it is in the stream; nothing yet otherwise.
        std::optional<T> ReadMessage(ByteStream& stream) {
            const size_t start = stream.Position();
            int32_t length = 0;
            if (!serializer->TryReadLengthPrefix(stream, length)) {
                stream.SetPosition(start);
                return std::nullopt;
            }
            const size_t afterPrefix = stream.Position();
            stream.SetPosition(start);
            // A negative length is the serializer's to refuse. A frame whose prefix and body
            // would not fit in the receive half can never be completed: it is refused now,
            // rather than waited for until the relay's silence limit.
            if (length >= 0) {
                const size_t frameBytes = (afterPrefix - start) + static_cast<size_t>(length);
                if (frameBytes > half) {
                    throw std::length_error("Message of " + std::to_string(frameBytes) +
                                            " bytes is larger than the receive buffer of " + std::to_string(half) +
                                            " bytes");
                }
                if (stream.Length() - afterPrefix < static_cast<size_t>(length)) return std::nullopt;
            }
            return serializer->DeserializeWithLengthPrefix(stream);
        }

        // ---- sending (I/O) -----------------------------------------------------------------

        void StartSend() {
            int32_t idle = 0;
            if (!sendCount.compare_exchange_strong(idle, 1)) return;
            if (!recordsBound || state.load() != ConnectionState::Connected) {
                sendCount = 0;
                return;
            }
            {
                std::lock_guard lock(sendLock);
                ByteStream stream{std::span<uint8_t>(buffer.data() + half, half)};
                stream.SetPosition(sendBytes);
                while (!sendQueue.empty()) {
                    const size_t before = stream.Position();
                    try {
                        serializer->SerializeWithLengthPrefix(stream, sendQueue.front());
                        sendQueue.pop_front();
                        sendBytes = stream.Position();
                    } catch (const std::exception&) {
                        stream.SetPosition(before);
                        if (sendBytes == 0) {
                            sendQueue.pop_front();
                            SetErrorIfEmpty("Unable to serialize outgoing message, must be too big for the communication buffer");
                            needToClose = 1;
                            sendCount = 0;
                            return;
                        }
                        break;
                    }
                }
            }
            if (sendBytes == 0) {
                sendCount = 0;
                return;
            }
            socket->async_write_some(
                asio::buffer(buffer.data() + half, sendBytes),
                [self = this->shared_from_this(), posted = generation](const std::error_code& e, size_t bytes) {
                    self->SendCompleted(posted, e, bytes);
                });
        }

        void SendCompleted(uint64_t posted, const std::error_code& error, size_t bytes) {
            // Dropped with its socket; the close released the send flag already.
            if (posted != generation || !recordsBound) return;
            if (error) {
                SetErrorIfEmpty("Send Socket Error: " + SocketErrorName(error));
                needToClose = 1;
                Shutdown(asio::ip::tcp::socket::shutdown_both);
            }
            if (needToClose.load() != 0) {
                sendCount = 0;
                return;
            }
            sendBytes -= bytes;
            std::memmove(buffer.data() + half, buffer.data() + half + bytes, sendBytes);
            sendCount = 0;
            StartSend();
        }

        // ---- closing (I/O) -----------------------------------------------------------------

        // On the I/O thread that found the failure. A send in flight is cancelled with the
        // socket; its completion finds it dropped, so there is nothing to wait for.
        void CloseConnection() {
            needToClose = 1;
            DropSocket();
            state = ConnectionState::Error;
            receiveCount = 0;
            sendCount = 0;
        }

        // Dispose: the socket and its operations go without an event or a change of state.
        void Drop() {
            DropSocket();
            receiveCount = 0;
            sendCount = 0;
        }
    };

};

}  // namespace Quarrystone::Drovn::Game
