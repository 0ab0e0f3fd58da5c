/*
 * Turns a chat token into one connection attempt at a time and drives a small state machine from
 * the events the connection raises. StartConnectionProcess replaces the old connection, picks an
 * address and either connects or holds the attempt for Process. An opened socket only leads to the
 * authentication request; the server's acceptance makes the state Connected and clears the failure
 * count. OnConnectionFailed sets the wait that the next start must respect.
 */
#include "coordinators/live/clan_chat_connector.h"

#include <algorithm>
#include <utility>

#include "lockstep/math/integer_text.h"

namespace Quarrystone::Drovn::Game {

namespace {

using SharedDataDefinitions::ClanMessageType;

// Empty fields are kept: "a::b" gives three parts, and an empty token gives one empty part. The
// parts are views into the token, so its text must outlive them.
std::vector<std::string_view> SplitAtColons(std::string_view token) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = token.find(':', start);
        parts.push_back(token.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

SharedDataDefinitions::ClanMessage HeartBeat() {
    SharedDataDefinitions::ClanMessage message;
    message.messageType = ClanMessageType::HeartBeat;
    return message;
}

}  // namespace

ClanChatConnector::ClanChatConnector(const Platform::Time& time)
    : heartbeatTimer_(time, Platform::Stopwatch::Clock::Wall), sinceFailure_(time, Platform::Stopwatch::Clock::Wall) {}

ClanChatConnector::~ClanChatConnector() { Destroy(); }

// With consecutiveFailures_ at 1 there are no doublings and the wait is 1000 ms; at 6 it is 1000
// << 5 = 32000; at 7, 1000 << 6 = 64000 is cut to 60000.
int64_t ClanChatConnector::reconnectDelayMilliseconds() const noexcept {
    if (consecutiveFailures_ == 0) return 0;
    // 1 s << 6 is past the longest wait already.
    const int32_t doublings = std::min(consecutiveFailures_ - 1, 6);
    return std::min(firstReconnectDelay << doublings, longestReconnectDelay);
}

// The wait is measured from the failure, not from the new start: after three failures it is 4000
// ms, so a token that arrives 5 s later connects at once.
bool ClanChatConnector::ReconnectWaitOver() const {
    return consecutiveFailures_ == 0 || sinceFailure_.ElapsedMilliseconds() >= reconnectDelayMilliseconds();
}

void ClanChatConnector::StartConnectionProcess(IClanChatEventHandler& eventHandler, std::string_view clanChatToken,
                                               std::string sessionToken, std::string publicProfileId) {
    DropConnection();
    publicProfileId_ = std::move(publicProfileId);
    eventHandler_ = &eventHandler;
    sessionToken_ = std::move(sessionToken);

    const std::vector<std::string_view> parts = SplitAtColons(clanChatToken);
    if (parts.size() < 4) return;
    int32_t port = 0;
    // A port that is not a decimal number leaves the token unused, like a short one.
    if (!Lockstep::Math::Detail::ParseInt32(parts[2], port)) return;
    // Stored only after both checks: a refused token leaves the previous address and ids in place,
    // though the old connection is already closed.
    clanGUID_ = std::string(parts[0]);
    clanChatAddress_ = std::string(parts[1]);
    clanChatPort_ = port;
    clanChatGUID_ = std::string(parts[3]);

    auto connection = std::make_shared<Connection>(io_);
    connection->serializer = &serializer_;
    connection->serverPort = clanChatPort_;
    connection->tcpNoDelay = true;
    connection->bufferSize = bufferSize;
    connection->connectTimeout = connectTimeout;
    connection->onConnectionComplete.Subscribe([this] { OnConnectionComplete(); });
    connection->onConnectionFailed.Subscribe([this] { OnConnectionFailed(); });
    connection->onConnectionError.Subscribe([this](const std::string& error) { OnConnectionError(error); });
    connection->onReadMessage.Subscribe([this](const ClanMessage& message) { OnReadMessage(message); });
    connection->onConnectionLog.Subscribe([this](const std::string& line) { OnConnectionLog(line); });
    clanChatConnection_ = connection;

    // Looked up once, and again whenever a token names another host.
    if (!resolvedServerAddresses_ || resolvedServerAddresses_->empty() || resolvedHost_ != clanChatAddress_) {
        Platform::ResolvedHost found = resolver ? resolver(clanChatAddress_) : Platform::ResolveHost(io_, clanChatAddress_);
        if (found.addresses.empty()) {
            resolvedServerAddresses_.reset();
            OnConnectionFailed();
            return;
        }
        resolvedServerAddresses_ = std::move(found.addresses);
        resolvedHost_ = clanChatAddress_;
        // A new list may be shorter than the old one, so the rotation restarts at a valid index.
        currentConnectAddressIndex_ = 0;
    }
    const auto count = static_cast<int32_t>(resolvedServerAddresses_->size());
    connection->serverAddress = (*resolvedServerAddresses_)[static_cast<size_t>(currentConnectAddressIndex_)];
    // Moves on before the outcome is known, so the next start takes the following address: with
    // three, 0, 1, 2, then 0 again. The list is not empty here, which keeps the modulo valid.
    currentConnectAddressIndex_ = (currentConnectAddressIndex_ + 1) % count;

    // Set before connecting because OnConnectionFailed ignores a failure in any state but
    // Connecting and Connected.
    state_ = ConnectionState::Connecting;
    if (!ReconnectWaitOver()) {
        // Set before the log call: a handler that disconnects from there clears the flag, and
        // setting it afterwards would undo that.
        connectHeld_ = true;
        OnConnectionLog("Waiting " + std::to_string(reconnectDelayMilliseconds()) +
                        " ms after the last failure before connecting to the clan chat");
        return;
    }
    ConnectNow();
}

void ClanChatConnector::ConnectNow() {
    // Held for the call: a handler may drop the connector's reference.
    const std::shared_ptr<Connection> connection = clanChatConnection_;
    if (connection) connection->Connect();
}

void ClanChatConnector::Process() {
    if (!clanChatConnection_) return;
    if (connectHeld_) {
        if (!ReconnectWaitOver()) return;
        // Cleared first, since a handler called during the connect may start a new attempt that
        // sets it again.
        connectHeld_ = false;
        ConnectNow();
    }
    if (const std::shared_ptr<Connection> connection = clanChatConnection_) connection->ProcessMessages();
    // Read again from the member, as a handler run by ProcessMessages may have dropped or replaced
    // the connection.
    if (clanChatConnection_ && clanChatConnection_->isConnected() &&
        heartbeatTimer_.ElapsedMilliseconds() > heartBeatInterval) {
        heartbeatTimer_.Restart();
        clanChatConnection_->WriteMessage(HeartBeat());
    }
}

void ClanChatConnector::SendMessage(const ClanMessage& message) {
    if (clanChatConnection_ && clanChatConnection_->isConnected()) clanChatConnection_->WriteMessage(message);
}

void ClanChatConnector::CarefulDisconnect() {
    if (clanChatConnection_) clanChatConnection_->ShutdownSend();
}

void ClanChatConnector::Disconnect() { DropConnection(); }

void ClanChatConnector::Destroy() { DropConnection(); }

void ClanChatConnector::DropConnection() {
    connectHeld_ = false;
    const std::shared_ptr<Connection> old = std::exchange(clanChatConnection_, nullptr);
    if (!old) return;
    // The subscriptions capture this; clearing them before the close keeps the closing from
    // calling back into the connector.
    old->onConnectionComplete.Clear();
    old->onConnectionFailed.Clear();
    old->onConnectionError.Clear();
    old->onReadMessage.Clear();
    old->onConnectionLog.Clear();
    old->Disconnect();
    old->Dispose();
}

void ClanChatConnector::OnConnectionComplete() {
    // Emptied when the new socket opens, not when the old one closes, so the messages of a lost
    // connection stay readable until then.
    messageHistory_ = ClanMessageHistory();
    heartbeatTimer_.Restart();
    if (clanChatConnection_) {
        clanChatConnection_->WriteMessage(
            ClanMessage::RequestAuthentication(clanGUID_, publicProfileId_, clanChatGUID_, sessionToken_));
    }
}

void ClanChatConnector::OnReadMessage(const ClanMessage& message) {
    if (message.messageType == ClanMessageType::ConnectionAccepted) {
        if (message.TargetPlayerId == publicProfileId_) {
            if (state_ == ConnectionState::Connecting) {
                state_ = ConnectionState::Connected;
                consecutiveFailures_ = 0;
            } else if (eventHandler_) {
                eventHandler_->ConnectionError("Got connection accepted more than once!");
            }
        } else if (eventHandler_) {
            eventHandler_->ConnectionError("Got connection accepted for somebody else!");
        }
        return;
    }
    if (eventHandler_) eventHandler_->HandleClanMessage(message);
    messageHistory_.AddMessage(message);
}

void ClanChatConnector::OnConnectionFailed() {
    heartbeatTimer_.Reset();
    // A failure already handled has left the state Disconnected, so a second report from the same
    // attempt is not counted again.
    if (state_ != ConnectionState::Connecting && state_ != ConnectionState::Connected) return;
    state_ = ConnectionState::Disconnected;
    if (consecutiveFailures_ < 1000) ++consecutiveFailures_;
    // Count and clock are updated before the handler is called, because it may start the next
    // attempt at once and that start reads both.
    sinceFailure_.Restart();
    if (eventHandler_) eventHandler_->ConnectionFailed();
}

void ClanChatConnector::OnConnectionError(const std::string& error) {
    if (eventHandler_) eventHandler_->ConnectionError(error);
}

void ClanChatConnector::OnConnectionLog(const std::string& line) {
    if (eventHandler_) eventHandler_->ConnectionLogMessage(line);
}

}  // namespace Quarrystone::Drovn::Game
