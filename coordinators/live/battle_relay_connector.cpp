/*
 * Connects one player to the battle relay and turns its messages into calls on an event handler.
 * StartConnectionProcess reads the token and opens a TCP connection; once that stands, the player
 * is identified and a UDP channel is opened beside it. TCP carries the whole conversation, while
 * UDP takes a second copy of player actions and brings in command messages. The connection state
 * decides which messages may be sent and how an error is reported. Process has to be called
 * regularly, since it reads both channels, sends heartbeats and notices a silent relay.
 */
#include "coordinators/live/battle_relay_connector.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "battle/simulation/turn_commands.h"
#include "platform/net/sockets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Type = NetworkMessage::MessageType;
using State = BattleRelayConnector::ConnectionState;

// Keeps empty parts, so "a::b" gives "a", "" and "b", and an empty token gives one empty part. The
// parts are views into the token and are valid only as long as its text is.
std::vector<std::string_view> SplitToken(std::string_view token) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = token.find(':', start);
        parts.push_back(token.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

// A TCP port as decimal digits only, 1 to 65535.
std::optional<int32_t> ParsePort(std::string_view text) {
    int32_t port = 0;
    // from_chars stops at the first character that is no digit, hence the test that it reached the
    // end: "8080" passes and "80x" does not. A number too large for 32 bits comes back as an
    // error, and a leading minus is refused separately because from_chars would accept it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-') {
        return std::nullopt;
    }
    // Catches what is a number but no usable port, such as 0 or 70000.
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

NetworkMessage MessageOf(Type type) {
    NetworkMessage message;
    message.messageType = type;
    return message;
}

// Serves the log line for commands that cannot be sent. The specific types are tested before the
// general name, which also covers any other derived command.
std::string_view CommandName(const Lockstep::Simulation::LockstepCommand* command) {
    if (command == nullptr) return "null";
    if (dynamic_cast<const ComboCommand*>(command) != nullptr) return "ComboCommand";
    if (dynamic_cast<const Lockstep::Simulation::LockstepCommand_None*>(command) != nullptr) {
        return "LockstepCommand_None";
    }
    return "LockstepCommand";
}

}  // namespace

// All four stopwatches run on the wall clock. The constructor opens no connection; Process tests
// Running() on the heartbeat and silence watches before it acts on them.
BattleRelayConnector::BattleRelayConnector(const Platform::Time& time)
    : UDPHeartbeat_(time, Platform::Stopwatch::Clock::Wall),
      lastRelayMessageStopwatch_(time, Platform::Stopwatch::Clock::Wall),
      lastSentHeartbeatStopwatch_(time, Platform::Stopwatch::Clock::Wall),
      responseTimingStopwatch_(time, Platform::Stopwatch::Clock::Wall) {}

BattleRelayConnector::~BattleRelayConnector() {
    // Unsubscribing comes first in the teardown: the callbacks hold a pointer to this object and
    // must not run while it is being destroyed.
    DropTransport(true);
    retired_.clear();
    CloseUdpChannel();
}

std::string_view BattleRelayConnector::StateName(ConnectionState state) noexcept {
    switch (state) {
        case State::StartingUp: return "StartingUp";
        case State::Connecting: return "Connecting";
        case State::WaitingForOpponent: return "WaitingForOpponent";
        case State::Setup: return "Setup";
        case State::ReadyForBattle: return "ReadyForBattle";
        case State::Battling: return "Battling";
        case State::BattleComplete: return "BattleComplete";
        case State::Disconnected: return "Disconnected";
    }
    return "Unknown";
}

std::string_view BattleRelayConnector::MessageTypeName(Type type) {
    // Indexed by the numeric value of the message type, so the order here must follow the enum. A
    // value outside the table, which could come from a cast, gives "Unknown" instead of reading
    // past the end.
    static constexpr std::string_view names[] = {
        "KeepAlive",          "Identification",         "StartGame",
        "StartBattle",        "RequestConfirmCommand",  "NotifyConfirmCommand",
        "EndBattle",          "HashValueCommand",       "PlayerActionCommand",
        "PlayerDisconnected", "PlayerJoined",           "PlayerActionAcknowledged",
        "PlayerHashAcknowledged", "CatchUpQuickly",     "StartGates",
        "UnusedDummyEntry1",  "Emote",                  "InvalidMatch",
    };
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < static_cast<int32_t>(std::size(names)) ? names[index] : std::string_view("Unknown");
}

void BattleRelayConnector::Log(const std::string& line) {
    // Lines go through the event handler's log, so without a handler they are dropped.
    if (eventHandler_ != nullptr) eventHandler_->log().Log(line);
}
void BattleRelayConnector::LogError(const std::string& line) {
    if (eventHandler_ != nullptr) eventHandler_->log().LogError(line);
}

// ---- connecting ------------------------------------------------------------------------------

void BattleRelayConnector::StartConnectionProcess(std::string_view battleRelayToken, std::string_view publicProfileId,
                                                  std::string_view clientSecret) {
    // The token reads key:address:port:bracket:GUID:ruleset version. Since it is split at every
    // colon, none of these fields can hold one itself, or those after it would shift. Parts beyond
    // the sixth are ignored.
    const std::vector<std::string_view> parts = SplitToken(battleRelayToken);
    // A port that is not a decimal number in the port range cannot be connected to: the token
    // is as bad as a short one.
    const std::optional<int32_t> port = parts.size() >= 6 ? ParsePort(parts[2]) : std::nullopt;
    // Refused before anything is changed: an existing connection, its state and the stored match
    // data stay as they were.
    if (!port) {
        LogError("Bad battle relay token");
        if (eventHandler_ != nullptr) eventHandler_->RelayConnectionFailed();
        return;
    }
    publicProfileId_ = publicProfileId;
    profileKey_ = parts[0];
    relayAddress_ = parts[1];
    relayPort_ = *port;
    matchBracket_ = parts[3];
    matchGUID_ = parts[4];
    matchRulesetVersion_ = parts[5];
    clientSecret_ = clientSecret;

    // The old transport has to go before the new one subscribes, because subscriptions_ holds just
    // one set of handles and overwriting them would leave the old callbacks attached.
    DropTransport(true);
    relayConnection_ = std::make_unique<Transport>();
    Transport& transport = *relayConnection_;
    transport.serializer = &serializer_;
    transport.serverAddress = relayAddress_;
    transport.serverPort = relayPort_;
    transport.tcpNoDelay = true;
    transport.bufferSize = relayBufferSize;
    // Subscribed before Connect is called, so that no event of the attempt can be missed.
    subscriptions_.complete = transport.onConnectionComplete.Subscribe([this] { OnConnectionComplete(); });
    subscriptions_.failed = transport.onConnectionFailed.Subscribe([this] { OnConnectionFailed(); });
    subscriptions_.error =
        transport.onConnectionError.Subscribe([this](const std::string& error) { OnConnectionError(error); });
    subscriptions_.read = transport.onReadMessage.Subscribe([this](const NetworkMessage& m) { OnReadMessage(m); });

    ClearPingStatistics();
    warningPingThreshold_ = 400;
    // Send times of an earlier connection were taken on the clock just restarted: an
    // acknowledgement of one of them would give a meaningless round trip.
    hashSentTimestamps_.clear();

    Log("StartConnectionProcess");
    // Set before Connect, so that a failure raised during the attempt is handled as one in the
    // Connecting state.
    state_ = State::Connecting;
    // The connect is bounded by the silence limit, counted from here.
    lastRelayMessageStopwatch_.Restart();
    transport.Connect();
}

void BattleRelayConnector::OnConnectionComplete() {
    state_ = State::WaitingForOpponent;
    Log("Connection Complete");
    if (eventHandler_ != nullptr) {
        eventHandler_->MarkMessageReceivedTime();
        eventHandler_->MarkWaitForBattleStartTime();
    }
    lastRelayMessageStopwatch_.Restart();
    if (relayConnection_ == nullptr) return;  // a handler let go of the connection

    // The first field joins five values with colons, in the form key:profile:bracket:GUID:version.
    // The client secret travels in a field of its own.
    NetworkMessage identification = MessageOf(Type::Identification);
    identification.player0Identification = fmt::format("{0}:{1}:{2}:{3}:{4}", profileKey_, publicProfileId_,
                                                       matchBracket_, matchGUID_, matchRulesetVersion_);
    identification.player1Identification = clientSecret_;
    SendTcp(std::move(identification));

    // Has to wait for the TCP connection, whose local and remote end points the UDP channel takes
    // over.
    OpenUdpChannel();
}

void BattleRelayConnector::OpenUdpChannel() {
    CloseUdpChannel();
    // The UDP socket is opened on the TCP connection's local port number and aimed at the same
    // remote address and port. The number can be used twice because TCP and UDP ports are
    // separate.
    const auto local = relayConnection_->localEndPoint();
    const auto remote = relayConnection_->remoteEndPoint();
    try {
        // Thrown so that missing end points end in the same catch as a socket that cannot be
        // opened.
        if (!local || !remote) throw std::runtime_error("the TCP connection has no end points");
        const asio::ip::udp::endpoint remoteEnd(remote->address(), remote->port());
        auto socket = std::make_unique<asio::ip::udp::socket>(udpContext_);
        const asio::ip::udp protocol = local->address().is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4();
        if (const std::error_code error =
                Platform::OpenUdpChannel(*socket, protocol, local->port(), udpReceiveBufferBytes, remoteEnd)) {
            throw std::system_error(error);
        }
        // The socket becomes a member only once it is open, so a failed attempt leaves no unusable
        // socket behind.
        udpClient_ = std::move(socket);
        remoteUdpEndPoint_ = remoteEnd;
        ByteStream starter;
        BattleRelayBinarySerializer::WriteUDPStarter(starter, matchGUID_, clientSecret_);
        // Match GUID and secret do not change during a connection, so the heartbeat's bytes are
        // built once and sent again each time.
        udpHeartbeatBytes_ = starter.ToArray();
    } catch (const std::exception& e) {
        // A UDP failure does not touch the connection state: the handler is told, and the battle
        // goes on over TCP alone.
        if (eventHandler_ != nullptr) eventHandler_->UdpException();
        LogError(std::string("Exception establishing UDP socket: ") + e.what());
        CloseUdpChannel();
        return;
    }
    // Sent whatever the interval says, because the heartbeat watch may have been restarted shortly
    // before by an earlier channel.
    SendUDPHeartbeat(true);
}

void BattleRelayConnector::CloseUdpChannel() noexcept {
    // Can be called again on a closed channel. The error code overload of close keeps a failure
    // from throwing, which would end the program in a noexcept function.
    if (udpClient_ != nullptr) {
        std::error_code ignored;
        udpClient_->close(ignored);
        udpClient_.reset();
    }
    remoteUdpEndPoint_.reset();
}

// Gives no value when there is no socket or when the system cannot name its end point.
std::optional<asio::ip::udp::endpoint> BattleRelayConnector::udpLocalEndPoint() const {
    if (udpClient_ == nullptr) return std::nullopt;
    std::error_code error;
    auto end = udpClient_->local_endpoint(error);
    if (error) return std::nullopt;
    return end;
}

void BattleRelayConnector::SendUdp(std::span<const uint8_t> datagram) {
    if (udpClient_ == nullptr) throw std::runtime_error("there is no UDP socket");
    std::error_code error;
    // No destination is given, so the socket must have been connected to the relay when it was
    // opened. Every error is thrown, a send that would block included, and the callers catch it
    // and report a UDP failure.
    udpClient_->send(asio::buffer(datagram.data(), datagram.size()), 0, error);
    if (error) throw std::system_error(error);
}

void BattleRelayConnector::SendUDPHeartbeat(bool always) {
    if (!always && UDPHeartbeat_.ElapsedMilliseconds() <= UDPHeartbeatInterval) return;
    // Restarted before the send, so a failing heartbeat also waits a full interval and does not
    // repeat its error on every pump.
    UDPHeartbeat_.Restart();
    try {
        SendUdp(udpHeartbeatBytes_);
    } catch (const std::exception& e) {
        if (eventHandler_ != nullptr) eventHandler_->UdpException();
        LogError(std::string("Exception sending heartbeat on UDP: ") + e.what());
    }
}

void BattleRelayConnector::OnConnectionFailed() {
    // Only a connector that is still starting up or connecting tells the handler of the failure
    // and becomes Disconnected. In the other states the state is left alone, but the UDP channel
    // is closed in every case.
    if (state_ == State::StartingUp || state_ == State::Connecting) {
        Log(fmt::format("Going from {0} to disconnected because of OnConnectionFailed", StateName(state_)));
        state_ = State::Disconnected;
        if (eventHandler_ != nullptr) eventHandler_->RelayConnectionFailed();
    } else if (state_ != State::Battling) {
        LogError(fmt::format("Got OnConnectionFailed in incorrect state: {0}", StateName(state_)));
    }
    CloseUdpChannel();
}

void BattleRelayConnector::OnConnectionError(const std::string& error) {
    switch (state_) {
        case State::StartingUp:
        case State::Connecting:
        case State::WaitingForOpponent:
            LogError(error);
            Log(fmt::format("OnConnectionError: {1}, game hasn't been set up, so cancelling attempt at state: {0}",
                            StateName(state_), error));
            // The state changes before the handler is called. A second error, perhaps raised by
            // what the handler does, then lands in the Disconnected case and is not reported
            // again.
            state_ = State::Disconnected;
            if (eventHandler_ != nullptr) eventHandler_->RelayConnectionFailed();
            break;
        case State::Setup:
        case State::ReadyForBattle:
        case State::Battling:
            LogError(error);
            Log(fmt::format("Going from {0} to disconnected because of OnConnectionError: {1}", StateName(state_),
                            error));
            state_ = State::Disconnected;
            if (eventHandler_ != nullptr) eventHandler_->RelayConnectionFailed();
            break;
        // After the battle the handler still hears of the lost connection, but the state stays
        // BattleComplete.
        case State::BattleComplete:
            if (eventHandler_ != nullptr) eventHandler_->RelayConnectionFailed();
            break;
        case State::Disconnected:
            break;
    }
}

// ---- receiving -----------------------------------------------------------------------------

void BattleRelayConnector::OnReadMessage(const NetworkMessage& message) {
    // Every message proves that the relay is alive, so a KeepAlive also restarts the silence
    // limit. It does not count for the handler's own received time, which the next line marks for
    // the other types only.
    lastRelayMessageStopwatch_.Restart();
    if (message.messageType != Type::KeepAlive && eventHandler_ != nullptr) eventHandler_->MarkMessageReceivedTime();
    if (eventHandler_ == nullptr) return;
    IRelayConnectionEventHandler& handler = *eventHandler_;
    switch (message.messageType) {
        case Type::KeepAlive:
        case Type::Identification:
        case Type::PlayerActionAcknowledged:
            break;
        case Type::StartGame:
            OnStartGame(message);
            break;
        case Type::StartBattle:
            Log("Starting battle");
            // Set before the handler runs, so that commands it issues while starting the battle
            // pass the state check in AskPlayersToConfirmCommand.
            state_ = State::Battling;
            handler.ReallyStartBattle();
            break;
        case Type::RequestConfirmCommand:
            // The last argument says how the command came: false for TCP here, true for UDP in
            // ProcessUDPMessages.
            handler.CommandReceived(message.command, message.playerIndex, message.lockStepTurnID, false);
            break;
        case Type::NotifyConfirmCommand:
            handler.NotifyConfirmCommand(message.playerIndex, message.lockStepTurnID);
            break;
        case Type::EndBattle:
            Log("Battle ended");
            handler.AwardsAvailable();
            break;
        case Type::PlayerDisconnected:
            handler.NotifyOpponentLeftGame();
            break;
        case Type::PlayerJoined:
            handler.NotifyOpponentJoinedGame();
            break;
        case Type::PlayerHashAcknowledged: {
            const auto sent = hashSentTimestamps_.find(message.lockStepTurnID);
            // An acknowledgement for a turn with no recorded send time gives no round trip. The
            // entry is erased once used, so a repeated acknowledgement is not counted twice.
            if (sent == hashSentTimestamps_.end()) break;
            // A hash sent at 1200 ms and acknowledged at 1285 ms gives a ping of 85 ms. The clamp
            // below keeps the value from being negative or too large for 32 bits.
            const int64_t roundTrip = responseTimingStopwatch_.ElapsedMilliseconds() - sent->second;
            hashSentTimestamps_.erase(sent);
            AddPingTime(static_cast<int32_t>(std::clamp<int64_t>(roundTrip, 0, std::numeric_limits<int32_t>::max())));
            break;
        }
        case Type::CatchUpQuickly:
            handler.CatchUpToLockstepTurn(message.lockStepTurnID);
            break;
        case Type::StartGates:
            handler.StartOpeningGates();
            break;
        case Type::Emote:
            // An emote borrows the seed field for its id, and SendEmoteMessage writes it the same
            // way. The casts there and back keep the value: -1 travels as 4294967295 and arrives
            // as -1.
            handler.EmoteReceived(message.playerIndex, message.lockStepTurnID, static_cast<int32_t>(message.gameSeed));
            break;
        case Type::InvalidMatch:
            handler.InvalidMatch();
            break;
        // The first two are types this connector sends itself. Arriving here they are logged and
        // change nothing.
        case Type::HashValueCommand:
        case Type::PlayerActionCommand:
        case Type::UnusedDummyEntry1:
            LogError("Unknown connection message type: " + std::string(MessageTypeName(message.messageType)));
            break;
    }
}

void BattleRelayConnector::OnStartGame(const NetworkMessage& message) {
    // The index picks the local player's side of everything that follows: one outside 0 and 1
    // is a malformed message, and ends the connection as one.
    if (message.playerIndex != 0 && message.playerIndex != 1) {
        const std::string error = fmt::format(
            "Serialization error reading message: StartGame names the player index {0}", message.playerIndex);
        if (relayConnection_ != nullptr) relayConnection_->Disconnect();
        OnConnectionError(error);
        return;
    }
    // The set-up happens once per connection; a repeated StartGame would set the battle up
    // again under a running one.
    if (state_ != State::WaitingForOpponent) {
        LogError(fmt::format("StartGame when connector in bad state: {0}", StateName(state_)));
        return;
    }
    // There is no null test here: OnReadMessage returns before this call when no handler is set.
    IRelayConnectionEventHandler& handler = *eventHandler_;
    // Stored before InitializeGame, which receives this connector as its messenger and can ask it
    // for the local player's index.
    localPlayerIndex_ = message.playerIndex;
    localPlayerAddress_ = message.playerAddress;
    handler.SetPlayerIds({message.player0Identification, message.player1Identification});
    // Set before InitializeGame, so that a handler that is ready at once can call
    // NotifyReadyForBattleStart, which only the Setup state accepts.
    state_ = State::Setup;
    // The boosted card arrives as an optional player action of its own type. A missing action or
    // one of another type means 0, no boosted card.
    const bool boosted = message.playerAction.has_value() &&
                         message.playerAction->actionType == SharedDataDefinitions::ActionType::SetBoostedCard;
    handler.InitializeGame(*this, message.gameSeed, boosted ? message.playerAction->actionNumber : 0);
    // Reads the member again and not the reference above, because the handler may have been
    // detached during InitializeGame.
    if (eventHandler_ != nullptr) eventHandler_->CatchUpToLockstepTurn(message.lockStepTurnID);
}

void BattleRelayConnector::ProcessUDPMessages() {
    // UDP only accompanies a standing TCP connection: without one, neither heartbeats are sent nor
    // datagrams read.
    if (udpClient_ == nullptr || !remoteUdpEndPoint_ || relayConnection_ == nullptr ||
        !relayConnection_->isConnected()) {
        return;
    }
    SendUDPHeartbeat(false);
    // Allocated on first use. A UDP datagram's length field ends at 65535, so this size holds any
    // of them uncut.
    if (udpReceiveBuffer_.empty()) udpReceiveBuffer_.resize(65536);
    try {
        // Read until nothing waits (rather than asking for the bytes waiting: an empty datagram
        // at the head of the queue would then hide every one behind it).
        for (int count = 0; count < maximumDatagramsPerProcess; ++count) {
            // Tested again for every datagram, because the handler called below may have closed
            // the channel or dropped the connection. The loop's limit keeps a steady stream of
            // datagrams from holding up the caller; the rest waits for the next call.
            if (udpClient_ == nullptr || relayConnection_ == nullptr) return;
            std::error_code error;
            const size_t got = udpClient_->receive(asio::buffer(udpReceiveBuffer_), 0, error);
            // Nothing more is waiting. This is the normal end of the loop and not an error.
            if (error == asio::error::would_block || error == asio::error::try_again) return;
            if (error) throw std::system_error(error);
            if (got < 4) continue;
            ByteStream stream{std::span<const uint8_t>(udpReceiveBuffer_.data(), got)};
            // A datagram whose start does not match this battle's GUID and secret is skipped, and
            // reading goes on with the next one.
            if (!BattleRelayBinarySerializer::VerifyUDPStarter(stream, matchGUID_, clientSecret_)) continue;
            // One datagram can carry several messages after its start. Only commands to confirm
            // are passed on; other types are read, so that the stream moves past them, and then
            // dropped.
            while (stream.Remaining() > 0) {
                NetworkMessage message = BattleRelayBinarySerializer::ReadUDPMessage(stream);
                if (message.messageType != Type::RequestConfirmCommand || eventHandler_ == nullptr) continue;
                eventHandler_->CommandReceived(message.command, message.playerIndex, message.lockStepTurnID, true);
            }
        }
    } catch (const std::exception& e) {
        // A datagram that cannot be read ends the reading for this call only. The state stays, and
        // whatever is still queued is read by the next call.
        if (eventHandler_ != nullptr) eventHandler_->UdpException();
        LogError(std::string("Exception handling UDP packets: ") + e.what());
    }
}

// ---- the pump ------------------------------------------------------------------------------

void BattleRelayConnector::Process() {
    // Transports let go of by a handler go once the outermost Process ends, also when a
    // handler throws.
    struct Depth {
        BattleRelayConnector& self;
        explicit Depth(BattleRelayConnector& s) : self(s) { ++self.processDepth_; }
        ~Depth() {
            // A handler may call Process again from inside. When that inner call returns, the
            // depth falls from 2 to 1 and the retired transports stay, because the outer call may
            // still be running inside one of them.
            if (--self.processDepth_ == 0) self.retired_.clear();
        }
    } depth(*this);
    if (relayConnection_ != nullptr) relayConnection_->ProcessMessages();
    ProcessUDPMessages();
    // Tested a second time because a handler run by the two reads above may have dropped the
    // connection.
    if (relayConnection_ != nullptr) {
        // SendTcp restarts this watch with every message, so a KeepAlive goes out only when
        // nothing else has been sent for longer than the interval.
        if (lastSentHeartbeatStopwatch_.Running() &&
            lastSentHeartbeatStopwatch_.ElapsedMilliseconds() > heartbeatSendInterval &&
            InStates(State::WaitingForOpponent, State::BattleComplete)) {
            SendTcp(MessageOf(Type::KeepAlive));
        }
        const int64_t silence = lastRelayMessageStopwatch_.ElapsedMilliseconds();
        const bool silent = lastRelayMessageStopwatch_.Running() && silence > millisecondsSinceLastRelayMessageTimeout;
        const std::string_view silenceLine = "RelayConnector:Disconnect No incoming message from relay server in {0} ms";
        if (silent && InStates(State::WaitingForOpponent, State::BattleComplete) && relayConnection_->isConnected()) {
            // There are two stages. If the limit were 10000 ms, a silence of 12000 ms would close
            // the transport, while one of 20001 ms would go straight to the error path, for
            // instance after a long pause between two calls of Process.
            if (silence > 2 * static_cast<int64_t>(millisecondsSinceLastRelayMessageTimeout)) {
                OnConnectionError("Extended timeout issue");
            } else {
                LogError(fmt::format(fmt::runtime(silenceLine), millisecondsSinceLastRelayMessageTimeout));
                relayConnection_->Disconnect();
            }
        } else if (silent && state_ == State::Connecting &&
                   relayConnection_->connectionState() == Game::ConnectionState::Connecting) {
            // A connect that the relay never answers is given the same time as a silent relay.
            LogError(fmt::format(fmt::runtime(silenceLine), millisecondsSinceLastRelayMessageTimeout));
            relayConnection_->Disconnect();
        }
    }
}

// ---- sending -------------------------------------------------------------------------------

void BattleRelayConnector::SendTcp(NetworkMessage message) {
    // Without a connection the message is dropped without a log line, so callers that need to know
    // have to test the connection themselves.
    if (relayConnection_ == nullptr) return;
    relayConnection_->WriteMessage(std::move(message));
    lastSentHeartbeatStopwatch_.Restart();
}

void BattleRelayConnector::NotifyReadyForBattleStart(const std::string& rulesetVersion, int32_t lockStepTurnID) {
    // Only the time between StartGame and StartBattle is right for this. The state stays Setup
    // afterwards, until the relay's own StartBattle moves it to Battling.
    if (state_ != State::Setup) {
        LogError(fmt::format("NotifyReadyForBattleStart when connector in bad state: {0}", StateName(state_)));
        return;
    }
    NetworkMessage message = MessageOf(Type::StartBattle);
    message.playerIndex = localPlayerIndex_;
    // The address field carries the ruleset version in this message.
    message.playerAddress = rulesetVersion;
    message.lockStepTurnID = lockStepTurnID;
    SendTcp(std::move(message));
}

void BattleRelayConnector::NotifyBattleCompleted(const NetworkMessage::CompletionInfo& completionInfo,
                                                 int32_t endingSimulationFrame) {
    Log("Notify Battle Completed called");
    // A second call finds BattleComplete and returns, so the result is sent once per battle.
    if (state_ != State::Battling) return;
    Log("Marking us done with the battle and sending the message.");
    state_ = State::BattleComplete;
    NetworkMessage message = MessageOf(Type::EndBattle);
    message.playerIndex = localPlayerIndex_;
    // The turn field carries the last simulation frame here, not a lockstep turn.
    message.lockStepTurnID = endingSimulationFrame;
    message.gameCompletionInfo = completionInfo;
    SendTcp(std::move(message));
}

void BattleRelayConnector::AskPlayersToConfirmCommand(
    int32_t lockstepTurnID, const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& command) {
    if (!InStates(State::Battling, State::BattleComplete)) {
        LogError(fmt::format("AskPlayersToConfirmCommand in bad state: {0}", StateName(state_)));
        return;
    }
    // The command's actual type decides the message. A cast of a null command gives null as well,
    // so null passes both tests and ends in the log line at the bottom.
    if (dynamic_cast<const HashValueCommand*>(command.get()) != nullptr) {
        NetworkMessage message = MessageOf(Type::HashValueCommand);
        message.playerIndex = localPlayerIndex_;
        message.lockStepTurnID = lockstepTurnID;
        message.simulationHashValue = command->simulationHashValue;
        SendTcp(std::move(message));
        // One entry per turn: a repeated hash keeps the first send time.
        hashSentTimestamps_.emplace(lockstepTurnID, responseTimingStopwatch_.ElapsedMilliseconds());
        return;
    }
    if (const auto* action = dynamic_cast<const PlayerActionCommand*>(command.get())) {
        // Without a connection nothing goes out, the UDP copy neither.
        if (relayConnection_ == nullptr) return;
        // The requested turn is not sent with an action; the message holds only the player and the
        // action itself.
        NetworkMessage message = MessageOf(Type::PlayerActionCommand);
        message.playerIndex = localPlayerIndex_;
        message.playerAction = action->gameAction;
        ByteStream datagram;
        // The start with GUID and secret has to come first, as ProcessUDPMessages expects the same
        // layout in what it receives. The datagram is finished before SendTcp, which moves the
        // message away.
        BattleRelayBinarySerializer::WriteUDPStarter(datagram, matchGUID_, clientSecret_);
        BattleRelayBinarySerializer::WriteUDPMessage(datagram, message);
        SendTcp(std::move(message));
        try {
            SendUdp(datagram.ToArray());
        } catch (const std::exception& e) {
            // The action has already been given to the TCP connection, so a failed UDP copy is
            // reported but costs nothing more.
            if (eventHandler_ != nullptr) eventHandler_->UdpException();
            LogError(std::string("Exception sending player action command on UDP: ") + e.what());
        }
        return;
    }
    LogError("AskPlayersToConfirmCommand got an unknown lockstep command: " + std::string(CommandName(command.get())));
}

void BattleRelayConnector::NotifyPlayersOfConfirmation(int32_t lockstepTurnID) {
    if (!InStates(State::Battling, State::BattleComplete)) {
        LogError(fmt::format("NotifyPlayersOfConfirmationCalled in bad state: {0}", StateName(state_)));
        return;
    }
    NetworkMessage message = MessageOf(Type::NotifyConfirmCommand);
    message.playerIndex = localPlayerIndex_;
    message.lockStepTurnID = lockstepTurnID;
    SendTcp(std::move(message));
}

void BattleRelayConnector::SendEmoteMessage(int32_t lockstepTurnID, int32_t emoteID) {
    // An emote outside the accepted states is dropped without an error line, unlike a command or a
    // confirmation.
    if (!InStates(State::Battling, State::BattleComplete)) return;
    NetworkMessage message = MessageOf(Type::Emote);
    message.playerIndex = localPlayerIndex_;
    message.lockStepTurnID = lockstepTurnID;
    message.gameSeed = static_cast<uint32_t>(emoteID);
    SendTcp(std::move(message));
}

// ---- disconnecting -------------------------------------------------------------------------

void BattleRelayConnector::DropTransport(bool unsubscribe) {
    if (relayConnection_ == nullptr) return;
    Transport& transport = *relayConnection_;
    // The handles come off before Disconnect, so that closing on purpose does not come back as a
    // connection failure or error.
    if (unsubscribe) {
        transport.onConnectionComplete.Unsubscribe(subscriptions_.complete);
        transport.onConnectionFailed.Unsubscribe(subscriptions_.failed);
        transport.onConnectionError.Unsubscribe(subscriptions_.error);
        transport.onReadMessage.Unsubscribe(subscriptions_.read);
    }
    transport.Disconnect();
    transport.Dispose();
    // Inside Process the transport may be raising this very event: it goes once Process ends.
    if (processDepth_ > 0) retired_.push_back(std::move(relayConnection_));
    // Outside Process this destroys the transport at once. Inside, the pointer has already been
    // moved into retired_ and is null here.
    relayConnection_.reset();
}

void BattleRelayConnector::DisconnectFromBattleRelay() {
    if (relayConnection_ != nullptr) {
        Log("DisconnectFromBattleRelay");
        Log("RelayConnector:Disconnect Disconnecting by code request");
        DropTransport(true);
    }
    // Set even when there was no connection. The handler is not called, because DropTransport
    // removed the subscriptions before closing.
    state_ = State::Disconnected;
}

// Unlike DisconnectFromBattleRelay this leaves the connection state as it was.
void BattleRelayConnector::Destroy() {
    if (relayConnection_ == nullptr) return;
    Log("RelayConnector:Disconnect Destroying connection");
    DropTransport(true);
}

void BattleRelayConnector::CarefulDisconnectFromBattleRelay() {
    Log("Carefully Disconnecting from Battle Relay");
    // Ends only the sending side. The transport, its subscriptions and the state remain, so
    // Process goes on handling what the relay still sends.
    if (relayConnection_ != nullptr) relayConnection_->ShutdownSend();
}

// ---- ping statistics -----------------------------------------------------------------------

void BattleRelayConnector::ClearPingStatistics() {
    // Send times in hashSentTimestamps_ are taken on this watch, so a restart makes them
    // meaningless. StartConnectionProcess clears them right after this call.
    responseTimingStopwatch_.Restart();
    pingTotal_ = 0;
    minimumPing_ = 0;
    maximumPing_ = 0;
    pingCount_ = 0;
    overThresholdCount_ = 0;
}

void BattleRelayConnector::AddPingTime(int32_t roundTrip) {
    // The first value replaces the initial 0, which would otherwise stay the minimum for good. The
    // maximum needs no such case, since round trips are never negative.
    minimumPing_ = pingCount_ == 0 ? roundTrip : std::min(minimumPing_, roundTrip);
    maximumPing_ = std::max(maximumPing_, roundTrip);
    ++pingCount_;
    // Counts only values above the threshold. With a limit of 400, pings of 120, 80 and 450 give a
    // minimum of 80, a maximum of 450, a total of 650 and one over the limit.
    if (roundTrip > warningPingThreshold_) ++overThresholdCount_;
    pingTotal_ += roundTrip;
}

int32_t BattleRelayConnector::averagePing() const noexcept {
    // Whole-number division drops the remainder: 650 ms over 3 pings gives 216. Before the first
    // ping the result is 0, which also avoids a division by zero.
    return pingCount_ == 0 ? 0 : static_cast<int32_t>(pingTotal_ / pingCount_);
}

float BattleRelayConnector::overThresholdFraction() const noexcept {
    // A share from 0 to 1: one slow ping out of four gives 0.25, and no pings at all give 0.
    return pingCount_ == 0 ? 0.0f : static_cast<float>(overThresholdCount_) / static_cast<float>(pingCount_);
}

}  // namespace Quarrystone::Drovn::Game
