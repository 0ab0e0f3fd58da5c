#pragma once
// BattleRelayConnector: the client of the battle relay for one player-against-player battle.
// It takes the relay token that the game server issued, connects to the relay over TCP (a
// SerializedConnection of relay messages) and opens a UDP side channel on the TCP connection's
// local port, identifies the player and the match, keeps both channels alive, sends the local
// player's commands, frame hashes, confirmations, emotes and result, and turns every message
// from the relay into a call on its event handler (the relay game coordinator). It is also the
// battle's network messenger.
//
// Threads: main thread only. The transport's I/O threads never call the connector; their
// results arrive through the transport's ProcessMessages inside Process. UDP is polled without
// blocking. Its stopwatches read the engine's wall clock, so a headless test drives real sockets
// in virtual time, and a headless run against a real relay still counts its limits in real time.
//
// The battle secret and the UDP starter that carries it never reach a log line.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/coordinators/network_message.h"
#include "battle/coordinators/relay/battle_relay_binary_serializer.h"
#include "coordinators/live/serialized_connection.h"
#include "lockstep/simulation/log.h"
#include "lockstep/simulation/network_messenger.h"
#include "platform/engine/time.h"

namespace Quarrystone::Drovn::Game {

class ComboCommand;

// The coordinator's side of the connector, in slot order. Every call comes from the
// connector's Process (or from the operation that the coordinator itself called).
class IRelayConnectionEventHandler {
public:
    virtual ~IRelayConnectionEventHandler() = default;

    virtual Lockstep::Simulation::ILog& log() = 0;
    // Player 0's and player 1's identification, from StartGame.
    virtual void SetPlayerIds(const std::vector<std::string>& playerIds) = 0;
    virtual void RelayConnectionFailed() = 0;
    virtual void InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger, uint32_t gameSeed,
                                int32_t boostedCard) = 0;
    virtual void StartOpeningGates() = 0;
    virtual void ReallyStartBattle() = 0;
    virtual void NotifyConfirmCommand(int32_t playerIndex, int32_t lockStepTurnID) = 0;
    virtual void CatchUpToLockstepTurn(int32_t lockStepTurnID) = 0;
    virtual void MarkWaitForBattleStartTime() = 0;
    virtual void MarkMessageReceivedTime() = 0;
    virtual void NotifyOpponentLeftGame() = 0;
    virtual void NotifyOpponentJoinedGame() = 0;
    virtual void CommandReceived(const std::shared_ptr<ComboCommand>& command, int32_t playerIndex,
                                 int32_t lockStepTurnID, bool udp) = 0;
    virtual void EmoteReceived(int32_t playerIndex, int32_t lockStepTurnID, int32_t emoteIndex) = 0;
    virtual void UdpException() = 0;
    virtual void AwardsAvailable() = 0;
    virtual void InvalidMatch() = 0;
};

class BattleRelayConnector final : public Lockstep::Simulation::INetworkMessenger {
public:
    enum class ConnectionState : int32_t {
        StartingUp = 0,
        Connecting = 1,
        WaitingForOpponent = 2,
        Setup = 3,
        ReadyForBattle = 4,  // no transition enters it
        Battling = 5,
        BattleComplete = 6,
        Disconnected = 7,
    };
    using Transport = SerializedConnection<NetworkMessage>;

    static constexpr int64_t UDPHeartbeatInterval = 2000;
    static constexpr int32_t relayBufferSize = 100000;
    static constexpr int udpReceiveBufferBytes = 10240;
    // Datagrams read in one Process at most; the rest wait for the next frame, so that a
    // flooding sender cannot hold a frame.
    static constexpr int maximumDatagramsPerProcess = 64;

    // The stopwatches time the relay, so they run on `time`'s wall clock; `time` must outlive
    // the connector.
    explicit BattleRelayConnector(const Platform::Time& time);
    ~BattleRelayConnector() override;
    BattleRelayConnector(const BattleRelayConnector&) = delete;
    BattleRelayConnector& operator=(const BattleRelayConnector&) = delete;

    void RegisterEventHandler(IRelayConnectionEventHandler* eventHandler) noexcept { eventHandler_ = eventHandler; }

    // Applies the token "profileKey:host:port:bracket:GUID:rulesetVersion[:...]" and connects.
    // The caller disconnects an earlier connection first (DisconnectFromBattleRelay).
    void StartConnectionProcess(std::string_view battleRelayToken, std::string_view publicProfileId,
                                std::string_view clientSecret);
    // The per-frame pump.
    void Process();

    void NotifyReadyForBattleStart(const std::string& rulesetVersion, int32_t lockStepTurnID);
    void NotifyBattleCompleted(const NetworkMessage::CompletionInfo& completionInfo, int32_t endingSimulationFrame);

    // ---- INetworkMessenger -------------------------------------------------------------------
    int32_t localPlayerIndex() const override { return localPlayerIndex_; }
    void SendGamePreparedMessage() override {}
    void AskPlayersToConfirmCommand(int32_t lockstepTurnID,
                                    const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& command) override;
    void NotifyPlayersOfConfirmation(int32_t lockstepTurnID) override;
    void SendEmoteMessage(int32_t lockstepTurnID, int32_t emoteID) override;

    void DisconnectFromBattleRelay();
    void Destroy();
    void CarefulDisconnectFromBattleRelay();

    // ---- readable state ------------------------------------------------------------------------
    ConnectionState state() const noexcept { return state_; }
    const std::string& relayAddress() const noexcept { return relayAddress_; }
    int32_t relayPort() const noexcept { return relayPort_; }
    const std::string& profileKey() const noexcept { return profileKey_; }
    const std::string& publicProfileId() const noexcept { return publicProfileId_; }
    const std::string& matchBracket() const noexcept { return matchBracket_; }
    const std::string& matchGUID() const noexcept { return matchGUID_; }
    const std::string& matchRulesetVersion() const noexcept { return matchRulesetVersion_; }
    const std::string& localPlayerAddress() const noexcept { return localPlayerAddress_; }
    int32_t millisecondsSinceLastRelayMessageTimeout = 30000;
    int32_t heartbeatSendInterval = 2000;

    int32_t packetsSent() const noexcept { return serializer_.packetsSent.load(); }
    int64_t bytesSent() const noexcept { return serializer_.bytesSent.load(); }
    int32_t packetsReceived() const noexcept { return serializer_.packetsReceived.load(); }
    int64_t bytesReceived() const noexcept { return serializer_.bytesReceived.load(); }
    int32_t minimumPing() const noexcept { return minimumPing_; }
    int32_t maximumPing() const noexcept { return maximumPing_; }
    int32_t averagePing() const noexcept;
    float overThresholdFraction() const noexcept;
    int32_t pingCount() const noexcept { return pingCount_; }
    int32_t warningPingThreshold() const noexcept { return warningPingThreshold_; }
    // Hash send times still waiting for their acknowledgement.
    size_t pendingHashAcknowledgements() const noexcept { return hashSentTimestamps_.size(); }

    // The transport and the side channel, for the coordinator's status display and for tests.
    const Transport* relayConnection() const noexcept { return relayConnection_.get(); }
    bool hasUdpChannel() const noexcept { return udpClient_ != nullptr; }
    std::optional<asio::ip::udp::endpoint> udpLocalEndPoint() const;

    static std::string_view StateName(ConnectionState state) noexcept;
    static std::string_view MessageTypeName(NetworkMessage::MessageType type);

private:
    void OnConnectionComplete();
    void OnConnectionFailed();
    void OnConnectionError(const std::string& error);
    void OnReadMessage(const NetworkMessage& message);
    void OnStartGame(const NetworkMessage& message);

    void OpenUdpChannel();
    void CloseUdpChannel() noexcept;
    void SendUDPHeartbeat(bool always);
    void ProcessUDPMessages();
    void SendUdp(std::span<const uint8_t> datagram);

    // Sends over TCP when a transport exists, restarting the heartbeat stopwatch.
    void SendTcp(NetworkMessage message);
    void ClearPingStatistics();
    void AddPingTime(int32_t roundTrip);
    bool InStates(ConnectionState first, ConnectionState last) const noexcept {
        return state_ >= first && state_ <= last;
    }
    // Drops the transport, unsubscribing the connector first when asked.
    void DropTransport(bool unsubscribe);

    void Log(const std::string& line);
    void LogError(const std::string& line);

    IRelayConnectionEventHandler* eventHandler_ = nullptr;

    std::string relayAddress_;
    int32_t relayPort_ = 14000;
    std::string profileKey_;
    std::string publicProfileId_;
    std::string matchBracket_ = "dummyBracket";
    std::string matchGUID_ = "dummy";
    std::string matchRulesetVersion_;
    std::string clientSecret_;
    ConnectionState state_ = ConnectionState::StartingUp;

    BattleRelayBinarySerializer serializer_;
    std::unique_ptr<Transport> relayConnection_;
    // Transports let go of inside Process, kept until it returns.
    std::vector<std::unique_ptr<Transport>> retired_;
    int processDepth_ = 0;
    struct Subscriptions {
        int64_t complete = 0, failed = 0, error = 0, read = 0;
    } subscriptions_;

    // The UDP socket is polled on the main thread and never run on a context.
    asio::io_context udpContext_;
    std::unique_ptr<asio::ip::udp::socket> udpClient_;
    std::optional<asio::ip::udp::endpoint> remoteUdpEndPoint_;
    std::vector<uint8_t> udpHeartbeatBytes_;
    std::vector<uint8_t> udpReceiveBuffer_;
    Platform::Stopwatch UDPHeartbeat_;

    int32_t localPlayerIndex_ = 0;
    std::string localPlayerAddress_;

    Platform::Stopwatch lastRelayMessageStopwatch_;
    Platform::Stopwatch lastSentHeartbeatStopwatch_;
    std::map<int32_t, int64_t> hashSentTimestamps_;

    int32_t minimumPing_ = 0;
    int32_t maximumPing_ = 0;
    int32_t warningPingThreshold_ = 400;
    int32_t pingCount_ = 0;
    int32_t overThresholdCount_ = 0;
    int64_t pingTotal_ = 0;
    Platform::Stopwatch responseTimingStopwatch_;
};

}  // namespace Quarrystone::Drovn::Game
