#pragma once
// The client side of the clan chat: reads the chat token that the game server hands out
// ("clanGUID:host:port:chatGUID"), finds the chat server's addresses, opens a polled
// TcpClientSerializedConnection<ClanMessage> (4096-byte buffers, no-delay), authenticates,
// sends a heartbeat whenever more than 10000 ms have passed since the last one (or since the
// socket opened), and hands every received message but the acceptance to its event handler
// and to the message history of the current connection.
//
// The state is Connected only once the server has accepted this player; the owner sends only
// then. After a failure the owner asks for a new token and starts the connector again, which
// connects to the next address of its lookup.
//
// The connector guards the chat server and the main thread against a few things:
// - the blocking connect waits at most connectTimeout (5 s), not the system's minutes;
// - the attempts after a failure wait 1 s, then 2, 4 ... up to 60 s from the failure (the
//   attempt is held, state Connecting, and made by Process once the wait is over); the wait
//   starts again from 1 s once the server has accepted the player;
// - a token whose port is not a decimal 32-bit number is ignored like a short token;
// - the name is looked up again when a token names another host than the one looked up;
// - it writes no log line of its own, and none it passes on holds the session token.
//
// Main thread only: every handler call is made from StartConnectionProcess, Process,
// SendMessage or the connector's own operations. The handler may start, disconnect or destroy
// the connector from inside its calls; a connection left behind raises nothing more.

#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coordinators/live/clan_chat_binary_serializer.h"
#include "coordinators/live/clan_message_history.h"
#include "coordinators/live/tcp_client_serialized_connection.h"
#include "platform/engine/time.h"
#include "platform/net/sockets.h"
#include "rules/clan_message.h"

namespace Quarrystone::Drovn::Game {

class IClanChatEventHandler {
public:
    virtual ~IClanChatEventHandler() = default;
    // The attempt failed or the connection was lost; once per attempt.
    virtual void ConnectionFailed() = 0;
    // Connection errors and protocol complaints.
    virtual void ConnectionError(const std::string& error) = 0;
    // A log line of the connect step.
    virtual void ConnectionLogMessage(const std::string& message) = 0;
    // A received message of any type but ConnectionAccepted.
    virtual void HandleClanMessage(const SharedDataDefinitions::ClanMessage& message) = 0;
};

class ClanChatConnector {
public:
    using ClanMessage = SharedDataDefinitions::ClanMessage;
    using Connection = TcpClientSerializedConnection<ClanMessage>;

    enum class ConnectionState : int32_t { StartingUp = 0, Connecting = 1, Connected = 2, Disconnected = 3 };

    static constexpr int64_t heartBeatInterval = 10000;  // milliseconds
    static constexpr int32_t bufferSize = 4096;
    static constexpr int64_t firstReconnectDelay = 1000;  // milliseconds
    static constexpr int64_t longestReconnectDelay = 60000;

    // Every address of a host, in order; an empty list with a text when the lookup failed.
    using Resolver = std::function<Platform::ResolvedHost(const std::string& host)>;

    // The heartbeat and reconnect waits time the chat server: they run on the engine's wall clock.
    explicit ClanChatConnector(const Platform::Time& time);
    ~ClanChatConnector();
    ClanChatConnector(const ClanChatConnector&) = delete;
    ClanChatConnector& operator=(const ClanChatConnector&) = delete;

    // How long the blocking connect may wait for the handshake.
    std::chrono::milliseconds connectTimeout{5000};
    // Replaces the platform's name lookup (tests give their own addresses).
    Resolver resolver;

    // One connection attempt (see the header comment); the old connection is closed first.
    void StartConnectionProcess(IClanChatEventHandler& eventHandler, std::string_view clanChatToken,
                                std::string sessionToken, std::string publicProfileId);
    // The per-frame poll: a held attempt once its wait is over, the connection, the heartbeat.
    void Process();
    // Writes one frame; nothing unless the socket is connected.
    void SendMessage(const ClanMessage& message);
    // Shuts down the sending direction only; the server then ends the connection.
    void CarefulDisconnect();
    // Closes and forgets the connection without an event; the state stays.
    void Disconnect();
    // The same, for the owner's end.
    void Destroy();

    ConnectionState state() const noexcept { return state_; }
    const ClanMessageHistory& messageHistory() const noexcept { return messageHistory_; }
    int32_t packetsSent() const noexcept { return serializer_.packetsSent(); }
    int64_t bytesSent() const noexcept { return serializer_.bytesSent(); }
    int32_t packetsReceived() const noexcept { return serializer_.packetsReceived(); }
    int64_t bytesReceived() const noexcept { return serializer_.bytesReceived(); }

    const std::string& clanChatAddress() const noexcept { return clanChatAddress_; }
    int32_t clanChatPort() const noexcept { return clanChatPort_; }
    const std::string& clanGUID() const noexcept { return clanGUID_; }
    const std::string& clanChatGUID() const noexcept { return clanChatGUID_; }
    int32_t currentConnectAddressIndex() const noexcept { return currentConnectAddressIndex_; }
    // How long the next attempt waits after the last failure: 0 before any failure and after
    // an acceptance, then 1 s doubling up to 60 s.
    int64_t reconnectDelayMilliseconds() const noexcept;
    // The current connection, if any (tests look at its socket).
    const Connection* connection() const noexcept { return clanChatConnection_.get(); }

private:
    void OnConnectionComplete();
    void OnConnectionFailed();
    void OnConnectionError(const std::string& error);
    void OnReadMessage(const ClanMessage& message);
    void OnConnectionLog(const std::string& line);
    // Drops the current connection: its events are cleared, its socket closed.
    void DropConnection();
    // Connects the current connection now (blocking).
    void ConnectNow();
    bool ReconnectWaitOver() const;

    // Before the connection: its socket is made on this context.
    asio::io_context io_;

    std::string clanChatAddress_ = "127.0.0.1";
    int32_t clanChatPort_ = 14000;
    std::string clanGUID_;
    std::string publicProfileId_;
    std::string clanChatGUID_;
    std::string sessionToken_;
    ConnectionState state_ = ConnectionState::StartingUp;
    ClanMessageHistory messageHistory_;
    IClanChatEventHandler* eventHandler_ = nullptr;
    std::shared_ptr<Connection> clanChatConnection_;
    ClanChatBinarySerializer serializer_;
    Platform::Stopwatch heartbeatTimer_;
    std::optional<std::vector<asio::ip::address>> resolvedServerAddresses_;
    std::string resolvedHost_;
    int32_t currentConnectAddressIndex_ = 2147483647;

    // Failures since the last acceptance, and the time since the last one.
    int32_t consecutiveFailures_ = 0;
    Platform::Stopwatch sinceFailure_;
    // An attempt waiting for its reconnect delay.
    bool connectHeld_ = false;
};

}  // namespace Quarrystone::Drovn::Game
