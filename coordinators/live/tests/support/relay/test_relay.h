#pragma once
// A scriptable battle relay for tests: TCP and UDP on 127.0.0.1, both on one port (port 0 at
// start, so the kernel picks it), speaking the relay's binary protocol to real clients.
//
// It is polled, never threaded: the test calls Poll() from its own pump loop, between the
// clients' own pumps, so that everything the relay does happens on the test's thread, in
// virtual time when the clients run on a headless engine. Poll never blocks.
//
// What it does by itself:
// - checks each client's Identification ("profileKey:publicProfileId:bracket:GUID:version"
//   and the battle secret) and the UDP starter of every datagram against it (GUID, secret and
//   the client's TCP port as the datagram's source port);
// - pairs two clients by match GUID, or plays one side itself (`scriptedOpponent`);
// - sends StartGame to each player (seed, index, identifications, the boosted card and the
//   catch-up turn), then StartGates and StartBattle once every player has sent StartBattle;
// - makes a turn command of the actions received since the last one (TCP and UDP copies of
//   one action count once), on cue (SendTurn) or automatically `turnsAhead` turns ahead of the
//   newest turn that the slowest player has hashed (a hash lost with a closed connection does
//   not hold the turns back), and sends it over TCP and as a UDP copy;
// - acknowledges actions and hashes, compares the players' hashes, forwards confirmations and
//   emotes to the other player, answers KeepAlive, tells a player when the other leaves or
//   comes back, and ends with EndBattle once every player has reported its result;
// - takes a player back with the same profile and secret: StartGame names the catch-up turn
//   (the turns made so far), and the StartBattle that follows gets the turns from the one the
//   client asks for.
//
// Faults on cue: Close (any state), Silence, ByteByByte, SendRaw (a frame over 100000 bytes,
// types 15 and 99, over-long counts ...), DropUdp, turn faults (duplicated, reordered,
// skipped), ForceReconnect.
//
//     TestRelay relay;                  // listening
//     connector.StartConnectionProcess(relay.Token("G"), "P", "secret");
//     pump until relay.ClientCount() == 1 ...

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/coordinators/network_message.h"

namespace Quarrystone::Drovn::Game::Testing {

class TestRelay {
public:
    using Bytes = std::vector<uint8_t>;
    using GameAction = SharedDataDefinitions::GameAction;

    struct Options {
        // The relay plays this side itself: a match starts with one client.
        bool scriptedOpponent = false;
        int32_t scriptedOpponentIndex = 1;
        uint32_t gameSeed = 12345;
        // The card of the SetBoostedCard action in StartGame; 0 sends an empty action instead.
        int32_t boostedCard = 0;
        // Identifications with another profile key are refused with InvalidMatch (empty: any).
        std::string requiredProfileKey;
        // StartGates and StartBattle as soon as every player is ready (else on cue: StartBattle).
        bool autoStart = true;
        // The first turn's number.
        int32_t firstTurn = 0;
        // Turns made by themselves, this many ahead of the last turn that every player has
        // hashed (the first ones at the start); negative: only on cue (SendTurn).
        int32_t turnsAhead = -1;
        bool acknowledgeHashes = true;
        bool acknowledgeActions = true;
        bool answerKeepAlive = true;
        bool sendUdpCopies = true;
        // What goes to a client over TCP leaves this much later on the machine's clock, in
        // order (a slow network); no datagram is sent while it is set.
        std::chrono::milliseconds latency{0};
    };

    // What the relay saw of one TCP client, in accept order.
    struct Client {
        int id = 0;
        bool connected = true;
        bool identified = false;
        std::string profileKey, publicProfileId, matchBracket, matchGUID, rulesetVersion, secret;
        int32_t playerIndex = -1;
        std::vector<NetworkMessage> received;      // TCP, in order
        std::vector<NetworkMessage> receivedUdp;   // the frames of the client's datagrams
        int udpHeartbeats = 0;
        std::string closeReason;                   // why the relay closed it, if it did
    };

    struct Match {
        std::string guid;
        std::array<int, 2> clients{-1, -1};        // client ids; -1 for none or the scripted side
        std::array<std::string, 2> profileIds, secrets, identifications;
        bool started = false;                      // StartGame sent
        std::array<bool, 2> ready{false, false};
        bool battling = false;
        std::vector<std::shared_ptr<NetworkMessage>> turns;  // RequestConfirmCommand, in turn order
        std::vector<GameAction> pendingActions;
        std::set<std::pair<int32_t, int32_t>> seenActions;  // (player, action id)
        std::map<int32_t, std::array<std::optional<uint64_t>, 2>> hashes;
        std::vector<int32_t> hashMismatches;       // turns whose hashes differ
        std::array<std::optional<int32_t>, 2> newestHashed;  // the newest turn each player hashed
        std::array<std::optional<NetworkMessage>, 2> results;
        bool ended = false;
        std::optional<NetworkMessage> heldTurn;    // a reordered turn waiting for the next
    };

    TestRelay() : TestRelay(Options{}) {}
    explicit TestRelay(Options options);
    ~TestRelay();
    TestRelay(const TestRelay&) = delete;
    TestRelay& operator=(const TestRelay&) = delete;

    uint16_t port() const noexcept { return port_; }
    Options& options() noexcept { return options_; }
    // A relay token for this relay: "K:127.0.0.1:<port>:<bracket>:<guid>:<version>".
    std::string Token(const std::string& guid, const std::string& bracket = "B", const std::string& version = "V",
                      const std::string& profileKey = "K") const;

    // Accepts, reads, reacts and writes what it can; never blocks.
    void Poll();

    // ---- what happened ------------------------------------------------------------------------
    size_t ClientCount() const noexcept { return clients_.size(); }
    const Client& client(int id) const { return clients_.at(static_cast<size_t>(id))->seen; }
    const Match* match(const std::string& guid) const;
    // The messages of one type that a client sent over TCP.
    std::vector<NetworkMessage> ReceivedOfType(int client, NetworkMessage::MessageType type) const;
    // Datagrams refused: bad starter, unknown sender (after 100 ms of waiting for its
    // Identification), or undecodable.
    int rejectedDatagrams() const noexcept { return rejectedDatagrams_; }
    // The client that plays `playerIndex` in the match now, or -1.
    int ClientOf(const std::string& guid, int32_t playerIndex) const;

    // ---- cues ---------------------------------------------------------------------------------
    void Send(int client, const NetworkMessage& message);
    void SendRaw(int client, const Bytes& bytes);
    void SendUdp(int client, const Bytes& datagram);
    // A datagram of this relay's starter for the client's match followed by the message's frame.
    void SendUdpMessage(int client, const NetworkMessage& message);
    // Makes the next turn of the match from the actions received since the last.
    void SendTurn(const std::string& guid);
    // StartGates and StartBattle to every connected player of the match.
    void StartBattle(const std::string& guid);
    // An action of the scripted side, carried in the next turn.
    void QueueAction(const std::string& guid, const GameAction& action);
    void Close(int client);
    // Closes the client; its player is taken back with the catch-up turn when it reconnects.
    void ForceReconnect(int client) { Close(client); }
    // Nothing more reaches the client while set (its own messages are still read).
    void Silence(int client, bool silent);
    // What is sent to the client goes one byte per Poll.
    void ByteByByte(int client, bool on);
    // No datagram is read or sent while set.
    void DropUdp(bool drop) noexcept { dropUdp_ = drop; }
    // Closes the UDP side for good: the clients' datagrams then bounce (port unreachable).
    void CloseUdp();
    enum class TurnFault { Duplicate, Reorder, Skip };
    // Applies to the turn with that number when it is made (both channels).
    void SetTurnFault(int32_t turn, TurnFault fault) { turnFaults_[turn] = fault; }

    // ---- frames for SendRaw ------------------------------------------------------------------
    static Bytes Frame(const NetworkMessage& message);
    static Bytes Frame(NetworkMessage::MessageType type);
    // A frame of any type number with an empty body (15 and 99 have no layout).
    static Bytes FrameOfTypeNumber(int32_t type);
    // A StartGame frame of `totalBytes` bytes, length prefix included (its address text fills it).
    static Bytes OversizedFrame(size_t totalBytes);
    // An Identification frame whose first text count runs past the frame.
    static Bytes OverlongCountFrame();

private:
    struct Connection {
        Client seen;
        asio::ip::tcp::socket socket;
        Bytes in;
        std::deque<uint8_t> out;
        bool silent = false;
        bool byteByByte = false;
        std::deque<std::pair<std::chrono::steady_clock::time_point, Bytes>> late;  // Options::latency
        explicit Connection(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    };

    void Accept();
    void Read(Connection& c);
    void Write(Connection& c);
    void ReadUdp();
    // False when the datagram names no identified sender (yet).
    bool HandleDatagram(const Bytes& bytes, const asio::ip::udp::endpoint& from);
    struct HeldDatagram {
        Bytes bytes;
        asio::ip::udp::endpoint from;
        std::chrono::steady_clock::time_point until;
    };
    std::vector<HeldDatagram> heldDatagrams_;
    void OnMessage(Connection& c, const NetworkMessage& message, bool udp);
    void OnIdentification(Connection& c, const NetworkMessage& message);
    void StartGame(Match& m, int slot);
    void OnReady(Connection& c, Match& m, const NetworkMessage& message);
    void OnAction(Connection& c, Match& m, const NetworkMessage& message, bool udp);
    void OnHash(Connection& c, Match& m, const NetworkMessage& message);
    void OnResult(Connection& c, Match& m, const NetworkMessage& message);
    void SendTurnTo(Match& m, const NetworkMessage& turn);
    void SendTurnMessage(Match& m, const NetworkMessage& turn);
    void AutoTurns(Match& m);
    void Refuse(Connection& c, const std::string& reason);
    void CloseConnection(Connection& c, const std::string& reason);
    Connection* Find(int client);
    Match* MatchOf(const Connection& c);
    int HumanSlots(const Match& m) const;

    Options options_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::udp::socket udp_;
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Connection>> clients_;
    std::map<std::string, Match> matches_;
    std::map<int32_t, TurnFault> turnFaults_;
    bool dropUdp_ = false;
    int rejectedDatagrams_ = 0;
    Bytes datagram_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
