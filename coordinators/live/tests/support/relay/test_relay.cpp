/*
 * Runs both sides of a relay's work in one process: it takes TCP connections and datagrams on
 * loopback, groups identified clients into matches by GUID, and drives each match from StartGame
 * through numbered turns to EndBattle. Poll is the engine: it accepts, reads TCP, reads UDP, then
 * flushes output, and each decoded message passes through OnMessage to a handler that changes the
 * Match and answers with Send. The cues use the same Send and SendTurn paths, so a scripted step
 * and an automatic one leave the same state. Client ids are indices into `clients_`, whose entries
 * stay after a connection closes, and matches are kept too.
 */
#include "coordinators/live/tests/support/relay/test_relay.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

#include "battle/coordinators/relay/battle_relay_binary_serializer.h"
#include "battle/simulation/turn_commands.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

using Type = NetworkMessage::MessageType;
using Serializer = BattleRelayBinarySerializer;
constexpr int32_t kMaximumFrame = 100000;  // the client's receive half

NetworkMessage Of(Type type) {
    NetworkMessage message;
    message.messageType = type;
    return message;
}

// Empty parts are kept, because the caller checks the exact number of parts: "a::b" gives "a", ""
// and "b", a trailing colon gives a last empty part, and empty text gives one empty part.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

}  // namespace

TestRelay::TestRelay(Options options) : options_(std::move(options)), acceptor_(io_), udp_(io_) {
    // TCP and UDP share the port number, as the client expects: pick a TCP port, then take
    // the same number for UDP, trying again when it is taken.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Only the UDP bind reports through `error`, and so only a number already taken for UDP
        // leads to another attempt; the TCP calls and both opens throw out of the constructor.
        std::error_code error;
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        udp_.open(asio::ip::udp::v4());
        udp_.bind(asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port_), error);
        if (!error) {
            // Poll relies on this: its accept and receive loops run until the call reports an
            // error, which would be a wait here if the sockets could block.
            acceptor_.non_blocking(true);
            udp_.non_blocking(true);
            // More than a UDP length field can express, so no datagram is cut short on receipt.
            datagram_.resize(65536);
            return;
        }
        // Both sockets have to be closed again before the next attempt, since open() fails on an
        // open socket, and a new bind to port 0 lets the kernel choose another number.
        udp_.close();
        acceptor_.close();
    }
    throw std::runtime_error("TestRelay: no port free for both TCP and UDP");
}

// Closes the sockets directly and not through CloseConnection, so that no PlayerDisconnected is
// sent while the relay is going away.
TestRelay::~TestRelay() {
    for (auto& c : clients_) {
        std::error_code ignored;
        c->socket.close(ignored);
    }
}

// Six parts, with the relay's address and port second and third. An Identification is a different
// text of five parts, in which the public profile id stands after the key.
std::string TestRelay::Token(const std::string& guid, const std::string& bracket, const std::string& version,
                             const std::string& profileKey) const {
    return profileKey + ":127.0.0.1:" + std::to_string(port_) + ":" + bracket + ":" + guid + ":" + version;
}

// ---- polling -------------------------------------------------------------------------------

void TestRelay::Poll() {
    // The order matters: TCP is read before UDP, so an Identification that arrives in the same
    // round as its client's first datagram is already known when the datagram is matched. Output
    // goes last and carries the answers to what was just read.
    Accept();
    for (size_t i = 0; i < clients_.size(); ++i) {
        if (clients_[i]->seen.connected) Read(*clients_[i]);
    }
    ReadUdp();
    const auto now = std::chrono::steady_clock::now();
    for (auto& c : clients_) {
        if (!c->seen.connected) continue;
        // Delayed bytes move to `out` from the front only, and stop at the first entry that is not
        // due, which keeps the frames in the order they were sent.
        while (!c->late.empty() && c->late.front().first <= now) {
            c->out.insert(c->out.end(), c->late.front().second.begin(), c->late.front().second.end());
            c->late.pop_front();
        }
        Write(*c);
    }
}

void TestRelay::Accept() {
    for (;;) {
        std::error_code error;
        asio::ip::tcp::socket socket(io_);
        acceptor_.accept(socket, error);
        if (error) return;
        socket.non_blocking(true);
        socket.set_option(asio::ip::tcp::no_delay(true), error);
        auto c = std::make_unique<Connection>(std::move(socket));
        // The id is the index the connection is about to get. Find and client() look it up that
        // way, so entries must never be erased or reordered; a reconnecting player gets a new id.
        c->seen.id = static_cast<int>(clients_.size());
        clients_.push_back(std::move(c));
    }
}

// Works in two steps: drain the socket into `c.in`, then cut whole frames off its front. TCP keeps
// no message boundaries, so one read may hold several frames or part of one, and an incomplete
// frame stays in `c.in` for a later Poll.
void TestRelay::Read(Connection& c) {
    uint8_t chunk[16384];
    for (;;) {
        std::error_code error;
        const size_t got = c.socket.read_some(asio::buffer(chunk), error);
        if (error == asio::error::would_block || error == asio::error::try_again) break;
        if (error || got == 0) {
            CloseConnection(c, error ? "socket error" : "closed by the client");
            return;
        }
        c.in.insert(c.in.end(), chunk, chunk + got);
    }
    size_t consumed = 0;
    // A handler may close this connection, by refusing it for example, so `connected` is tested
    // again before each frame; the frames behind a refused one are not handled.
    while (c.seen.connected && c.in.size() - consumed >= 4) {
        int32_t length = 0;
        Serializer::TryReadLengthPrefix(std::span<const uint8_t>(c.in), consumed, length);
        // The length does not count its own 4 bytes. It is at least 4 because the message type
        // alone takes that much. The check comes before waiting for the body, so a huge length
        // closes the connection at once and `c.in` does not grow towards it.
        if (length < 4 || length > kMaximumFrame) {
            CloseConnection(c, "bad frame length");
            return;
        }
        if (c.in.size() - consumed - 4 < static_cast<size_t>(length)) break;
        NetworkMessage message;
        try {
            // ReadFrame gets the prefix as well as the body: for a length of 12 the span has 16
            // bytes, and `consumed` moves on by the same 16 below.
            ByteStream stream{std::span<const uint8_t>(c.in.data() + consumed, static_cast<size_t>(length) + 4)};
            message = Serializer::ReadFrame(stream);
        } catch (const std::exception& e) {
            CloseConnection(c, std::string("malformed frame: ") + e.what());
            return;
        }
        consumed += static_cast<size_t>(length) + 4;
        // Recorded before it is handled, so a test can also see the message that got its client
        // refused.
        c.seen.received.push_back(message);
        OnMessage(c, message, false);
    }
    // Erased once after the loop, not per frame, so the remaining bytes are shifted only one time
    // however many frames came in.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(std::min(consumed, c.in.size())));
}

// Sends from the front of `out` until it is empty or the socket takes no more; the rest waits for
// the next call. With `byteByByte` set, one call sends a single byte, which makes the client put
// its frames together from fragments.
void TestRelay::Write(Connection& c) {
    while (!c.out.empty()) {
        const size_t want = c.byteByByte ? 1 : std::min<size_t>(c.out.size(), 65536);
        uint8_t chunk[65536];
        // A deque is not contiguous in memory, so the bytes are copied to an array that can be
        // handed to the socket.
        std::copy_n(c.out.begin(), want, chunk);
        std::error_code error;
        const size_t wrote = c.socket.write_some(asio::buffer(chunk, want), error);
        if (error == asio::error::would_block || error == asio::error::try_again) return;
        if (error) {
            CloseConnection(c, "send failed");
            return;
        }
        // The socket may take fewer bytes than offered, so only what it took is removed.
        c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(wrote));
        if (c.byteByByte) return;
    }
}

void TestRelay::CloseUdp() {
    std::error_code ignored;
    udp_.close(ignored);
}

void TestRelay::ReadUdp() {
    if (!udp_.is_open()) return;
    // Datagrams that came before their sender's Identification (the client sends its first
    // heartbeat right behind it, on the other channel) get a little while to be matched.
    std::vector<HeldDatagram> held;
    // The list is emptied first, so that the loop can put datagrams that are still too early back
    // into `heldDatagrams_` without walking over them again. Held ones are tried before new ones,
    // in their order of arrival.
    held.swap(heldDatagrams_);
    for (HeldDatagram& d : held) {
        if (HandleDatagram(d.bytes, d.from)) continue;
        if (std::chrono::steady_clock::now() < d.until) {
            heldDatagrams_.push_back(std::move(d));
        } else {
            ++rejectedDatagrams_;
        }
    }
    for (;;) {
        asio::ip::udp::endpoint from;
        std::error_code error;
        const size_t got = udp_.receive_from(asio::buffer(datagram_), from, 0, error);
        if (error) return;  // nothing waiting (or a stray ICMP report)
        // Read and thrown away, not left in the socket, so that datagrams sent during the drop do
        // not turn up after it ends.
        if (dropUdp_) continue;
        Bytes bytes(datagram_.begin(), datagram_.begin() + static_cast<std::ptrdiff_t>(got));
        if (HandleDatagram(bytes, from)) continue;
        // At most 64 new datagrams wait at a time; beyond that they count as rejected straight
        // away.
        if (heldDatagrams_.size() < 64) {
            heldDatagrams_.push_back({std::move(bytes), from, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)});
        } else {
            ++rejectedDatagrams_;
        }
    }
}

// The result tells ReadUdp whether to hold the datagram: false means that no sender matches and a
// later try may succeed. True means it is dealt with, even if its frames could not be decoded, as
// waiting would not change that.
bool TestRelay::HandleDatagram(const Bytes& bytes, const asio::ip::udp::endpoint& from) {
    ByteStream stream{std::span<const uint8_t>(bytes.data(), bytes.size())};
    std::string guid, secret;
    if (!Serializer::ReadUDPStarter(stream, guid, secret)) return false;
    // The sender must be an identified client of that match, with its secret, sending from
    // the port of its TCP connection.
    Connection* sender = nullptr;
    for (auto& c : clients_) {
        std::error_code ignored;
        if (c->seen.connected && c->seen.identified && c->seen.matchGUID == guid && c->seen.secret == secret &&
            c->socket.remote_endpoint(ignored).port() == from.port()) {
            sender = c.get();
        }
    }
    if (sender == nullptr) return false;
    // A starter with nothing behind it is a heartbeat.
    if (stream.Remaining() == 0) {
        ++sender->seen.udpHeartbeats;
        return true;
    }
    try {
        while (stream.Remaining() > 0) {
            NetworkMessage message = Serializer::ReadUDPMessage(stream);
            sender->seen.receivedUdp.push_back(message);
            // Only actions are acted on from UDP; other messages are merely recorded in
            // `receivedUdp`. An action that also comes by TCP is sorted out in OnAction.
            if (message.messageType == Type::PlayerActionCommand) OnMessage(*sender, message, true);
        }
    } catch (const std::exception&) {
        // Counts once per datagram. Messages decoded before the bad one stay recorded and have
        // already taken effect.
        ++rejectedDatagrams_;
    }
    return true;
}

// ---- reacting ------------------------------------------------------------------------------

TestRelay::Match* TestRelay::MatchOf(const Connection& c) {
    if (!c.seen.identified) return nullptr;
    const auto found = matches_.find(c.seen.matchGUID);
    return found == matches_.end() ? nullptr : &found->second;
}

int TestRelay::HumanSlots(const Match&) const { return options_.scriptedOpponent ? 1 : 2; }

// Enforces the order of the protocol: exactly one Identification, and it comes first. A client
// that breaks this gets InvalidMatch and is closed.
void TestRelay::OnMessage(Connection& c, const NetworkMessage& message, bool udp) {
    if (message.messageType == Type::Identification) {
        if (c.seen.identified) return Refuse(c, "a second Identification");
        return OnIdentification(c, message);
    }
    if (!c.seen.identified) return Refuse(c, "no Identification first");
    // Cannot be null here: `identified` is set only after OnIdentification has made the match
    // entry, and entries are not removed.
    Match& m = *MatchOf(c);
    switch (message.messageType) {
        case Type::KeepAlive:
            if (options_.answerKeepAlive) Send(c.seen.id, Of(Type::KeepAlive));
            break;
        case Type::StartBattle:
            OnReady(c, m, message);
            break;
        case Type::PlayerActionCommand:
            OnAction(c, m, message, udp);
            break;
        case Type::HashValueCommand:
            OnHash(c, m, message);
            break;
        case Type::NotifyConfirmCommand:
        case Type::Emote:
            for (int slot = 0; slot < 2; ++slot) {
                // A slot of -1 is a player who is away or the scripted side, and is passed over.
                if (slot != c.seen.playerIndex && m.clients[slot] >= 0) Send(m.clients[slot], message);
            }
            break;
        case Type::EndBattle:
            OnResult(c, m, message);
            break;
        default:
            break;
    }
}

// Gives the client a slot in its match, either the one its profile already holds or a free one.
// `identified` is set only after that, so when a refusal closes the connection, MatchOf finds no
// match and the players in it hear nothing of the failed attempt.
void TestRelay::OnIdentification(Connection& c, const NetworkMessage& message) {
    const std::vector<std::string> parts = Split(message.player0Identification);
    if (parts.size() != 5 || parts[3].empty() || message.player1Identification.empty()) {
        return Refuse(c, "malformed Identification");
    }
    if (!options_.requiredProfileKey.empty() && parts[0] != options_.requiredProfileKey) {
        return Refuse(c, "unknown profile key");
    }
    Client& seen = c.seen;
    seen.profileKey = parts[0];
    seen.publicProfileId = parts[1];
    seen.matchBracket = parts[2];
    seen.matchGUID = parts[3];
    seen.rulesetVersion = parts[4];
    seen.secret = message.player1Identification;

    Match& m = matches_[seen.matchGUID];
    m.guid = seen.matchGUID;
    int slot = -1;
    for (int s = 0; s < 2; ++s) {
        // Free slots have an empty profile id, so an empty id must not count as a match with one.
        if (m.profileIds[s] == seen.publicProfileId && !m.profileIds[s].empty()) slot = s;
    }
    if (slot >= 0) {
        if (m.secrets[slot] != seen.secret) return Refuse(c, "wrong secret for the player");
        // The old connection may still look open when its player comes back. It is closed before
        // the slot gets the new id, so that the slot has one connection only; in a started match
        // the other player is sent PlayerDisconnected first and PlayerJoined afterwards.
        if (Connection* old = Find(m.clients[slot]); old != nullptr && old != &c) {
            CloseConnection(*old, "replaced by a new connection");
        }
    } else {
        // The lowest free slot wins, so the first client is player 0 and the second player 1. With
        // the scripted side at index 0, the only client becomes player 1.
        for (int s = 0; s < 2 && slot < 0; ++s) {
            const bool scripted = options_.scriptedOpponent && s == options_.scriptedOpponentIndex;
            if (!scripted && m.profileIds[s].empty()) slot = s;
        }
        if (slot < 0) return Refuse(c, "the match is full");
        m.profileIds[slot] = seen.publicProfileId;
        m.secrets[slot] = seen.secret;
        m.identifications[slot] = seen.publicProfileId;
    }
    seen.identified = true;
    seen.playerIndex = slot;
    m.clients[slot] = seen.id;

    if (options_.scriptedOpponent) {
        const int other = options_.scriptedOpponentIndex;
        if (m.identifications[other].empty()) m.identifications[other] = "scripted-opponent";
    }
    if (m.started) {
        // Taken back: StartGame names the turn to catch up to.
        m.ready[slot] = false;
        StartGame(m, slot);
        const int other = m.clients[1 - slot];
        if (other >= 0 && Find(other) != nullptr) Send(other, Of(Type::PlayerJoined));
        return;
    }
    const bool full = options_.scriptedOpponent ? true : (m.clients[0] >= 0 && m.clients[1] >= 0);
    if (!full) return;
    // Set before the StartGame messages go out; from here on an Identification for a held slot
    // takes the way back in above.
    m.started = true;
    for (int s = 0; s < 2; ++s) {
        if (m.clients[s] >= 0) StartGame(m, s);
    }
}

void TestRelay::StartGame(Match& m, int slot) {
    Connection* c = Find(m.clients[slot]);
    if (c == nullptr) return;
    NetworkMessage start = Of(Type::StartGame);
    start.playerIndex = slot;
    start.gameSeed = options_.gameSeed;
    // The number of the next turn not yet made. With a first turn of 0 and 7 turns made (0 to 6)
    // it is 7; in a new match it is the first turn itself.
    start.lockStepTurnID = options_.firstTurn + static_cast<int32_t>(m.turns.size());
    start.player0Identification = m.identifications[0];
    start.player1Identification = m.identifications[1];
    std::error_code ignored;
    start.playerAddress = c->socket.remote_endpoint(ignored).address().to_string();
    // The layout always carries an action: the boosted card, or an empty action without one.
    GameAction boost;
    if (options_.boostedCard != 0) {
        boost.playerId = slot;
        boost.actionType = SharedDataDefinitions::ActionType::SetBoostedCard;
        boost.actionNumber = options_.boostedCard;
    }
    start.playerAction = boost;
    Send(c->seen.id, start);
}

// StartBattle from a client means that it is ready. Before the battle it counts towards the start;
// during the battle it is the second half of a player's return.
void TestRelay::OnReady(Connection& c, Match& m, const NetworkMessage& message) {
    const int slot = c.seen.playerIndex;
    m.ready[slot] = true;
    if (m.battling) {
        // Back in a running battle: start it for this player and hand it the turns from the
        // one it asks for.
        Send(c.seen.id, Of(Type::StartGates));
        Send(c.seen.id, Of(Type::StartBattle));
        // Turns the requested number into an index: with a first turn of 5, a request for 8 starts
        // at index 3. Numbers before the first turn become 0, and one past the last turn sends
        // nothing. `m.turns` also has the turns that a fault skipped or held back, so they are
        // sent here too.
        const int32_t from = std::max(message.lockStepTurnID - options_.firstTurn, 0);
        for (size_t t = static_cast<size_t>(from); t < m.turns.size(); ++t) Send(c.seen.id, *m.turns[t]);
        return;
    }
    if (!options_.autoStart) return;
    for (int s = 0; s < 2; ++s) {
        const bool scripted = options_.scriptedOpponent && s == options_.scriptedOpponentIndex;
        if (!scripted && !m.ready[s]) return;
    }
    StartBattle(m.guid);
}

void TestRelay::StartBattle(const std::string& guid) {
    Match& m = matches_[guid];
    m.battling = true;
    for (const int id : m.clients) {
        if (id >= 0 && Find(id) != nullptr) {
            Send(id, Of(Type::StartGates));
            Send(id, Of(Type::StartBattle));
        }
    }
    // `battling` must be set by now, or no turns would be made. They follow StartBattle on the TCP
    // stream.
    AutoTurns(m);
}

void TestRelay::OnAction(Connection& c, Match& m, const NetworkMessage& message, bool udp) {
    if (!message.playerAction) return;
    const GameAction& action = *message.playerAction;
    // An action counts once per player and action id, whichever channel brings it first. The
    // second copy is neither queued nor acknowledged again.
    if (!m.seenActions.emplace(c.seen.playerIndex, action.actionId).second) return;  // the other copy
    m.pendingActions.push_back(action);
    if (options_.acknowledgeActions) {
        NetworkMessage ack = Of(Type::PlayerActionAcknowledged);
        ack.playerIndex = c.seen.playerIndex;
        ack.playerAction = action;
        Send(c.seen.id, ack);
    }
    (void)udp;
}

// Stores the hash under the turn label the client gave and compares as soon as both players have
// one for it, in whichever order they arrive. A new hash may let further turns be made, hence
// AutoTurns at the end.
void TestRelay::OnHash(Connection& c, Match& m, const NetworkMessage& message) {
    auto& pair = m.hashes[message.lockStepTurnID];
    pair[static_cast<size_t>(c.seen.playerIndex)] = message.simulationHashValue;
    std::optional<int32_t>& newest = m.newestHashed[static_cast<size_t>(c.seen.playerIndex)];
    // Takes the maximum, so a late hash for an older turn cannot move the player back.
    newest = std::max(newest.value_or(message.lockStepTurnID), message.lockStepTurnID);
    if (pair[0] && pair[1] && *pair[0] != *pair[1]) m.hashMismatches.push_back(message.lockStepTurnID);
    if (options_.acknowledgeHashes) {
        NetworkMessage ack = Of(Type::PlayerHashAcknowledged);
        ack.playerIndex = c.seen.playerIndex;
        ack.lockStepTurnID = message.lockStepTurnID;
        Send(c.seen.id, ack);
    }
    AutoTurns(m);
}

void TestRelay::AutoTurns(Match& m) {
    if (options_.turnsAhead < 0 || !m.battling || m.ended) return;
    // How far the slowest player has got: the newest turn each player has hashed, one before
    // the first turn when it has hashed none. Clients label the hash of a finished turn with
    // the turn that follows it, so the first label may lie past the first turn. The newest
    // hash, not the last of an unbroken run: a hash written just before its connection was
    // closed is lost, and the player, taken back, goes on hashing the turns after it.
    int32_t hashedByAll = std::numeric_limits<int32_t>::max();
    for (int s = 0; s < 2; ++s) {
        if (options_.scriptedOpponent && s == options_.scriptedOpponentIndex) continue;
        const std::optional<int32_t>& newest = m.newestHashed[static_cast<size_t>(s)];
        hashedByAll = std::min(hashedByAll, std::max(options_.firstTurn - 1, newest.value_or(options_.firstTurn - 1)));
    }
    if (hashedByAll == std::numeric_limits<int32_t>::max()) return;   // no player of its own
    // With a first turn of 0, `turnsAhead` 3 and no hashes yet, `hashedByAll` is -1 and turns 0, 1
    // and 2 are made; when the slowest player's newest hash is labelled 1, turns up to 4 follow.
    // SendTurn adds to `m.turns` whatever the fault, so the loop ends.
    while (options_.firstTurn + static_cast<int32_t>(m.turns.size()) <= hashedByAll + options_.turnsAhead) {
        SendTurn(m.guid);
    }
}

void TestRelay::SendTurn(const std::string& guid) {
    Match& m = matches_[guid];
    auto turn = std::make_shared<NetworkMessage>(Of(Type::RequestConfirmCommand));
    turn->lockStepTurnID = options_.firstTurn + static_cast<int32_t>(m.turns.size());
    auto command = std::make_shared<ComboCommand>();
    // Takes the waiting actions and leaves the list empty, so each action is carried by one turn;
    // a turn without actions is still made.
    command->gameActions = std::exchange(m.pendingActions, {});
    turn->command = command;
    // Kept before the fault is looked up: a skipped turn still uses up its number, and a returning
    // player can be given it.
    m.turns.push_back(turn);

    const auto fault = turnFaults_.find(turn->lockStepTurnID);
    if (fault == turnFaults_.end()) {
        SendTurnMessage(m, *turn);
        // With Reorder set for turn 4 and no fault on turn 5, the clients get 5 and then 4. Only a
        // turn without a fault releases the held one.
        if (m.heldTurn) SendTurnMessage(m, *std::exchange(m.heldTurn, std::nullopt));
        return;
    }
    switch (fault->second) {
        case TurnFault::Skip:
            break;
        case TurnFault::Duplicate:
            SendTurnMessage(m, *turn);
            SendTurnMessage(m, *turn);
            break;
        case TurnFault::Reorder:
            m.heldTurn = *turn;  // goes out after the next turn
            break;
    }
}

void TestRelay::SendTurnMessage(Match& m, const NetworkMessage& turn) {
    for (const int id : m.clients) {
        // The id may belong to a connection that has closed, so it is checked with Find too. Such
        // a player gets the turn from `m.turns` on returning.
        if (id < 0 || Find(id) == nullptr) continue;
        Send(id, turn);
        if (options_.sendUdpCopies) SendUdpMessage(id, turn);
    }
}

// Waits until each side that is not scripted has a result. EndBattle then carries the turn and
// completion info of the report that came last, while `playerIndex` is set anew for each receiver.
void TestRelay::OnResult(Connection& c, Match& m, const NetworkMessage& message) {
    m.results[static_cast<size_t>(c.seen.playerIndex)] = message;
    if (m.ended) return;
    for (int s = 0; s < 2; ++s) {
        const bool scripted = options_.scriptedOpponent && s == options_.scriptedOpponentIndex;
        if (!scripted && !m.results[static_cast<size_t>(s)]) return;
    }
    m.ended = true;
    NetworkMessage end = Of(Type::EndBattle);
    end.lockStepTurnID = message.lockStepTurnID;
    end.gameCompletionInfo = message.gameCompletionInfo;
    for (const int id : m.clients) {
        if (id >= 0 && Find(id) != nullptr) {
            end.playerIndex = client(id).playerIndex;
            Send(id, end);
        }
    }
}

// ---- cues and helpers ----------------------------------------------------------------------

TestRelay::Connection* TestRelay::Find(int client) {
    if (client < 0 || static_cast<size_t>(client) >= clients_.size()) return nullptr;
    Connection* c = clients_[static_cast<size_t>(client)].get();
    return c->seen.connected ? c : nullptr;
}

const TestRelay::Match* TestRelay::match(const std::string& guid) const {
    const auto found = matches_.find(guid);
    return found == matches_.end() ? nullptr : &found->second;
}

int TestRelay::ClientOf(const std::string& guid, int32_t playerIndex) const {
    const Match* m = match(guid);
    if (m == nullptr || playerIndex < 0 || playerIndex > 1) return -1;
    return m->clients[static_cast<size_t>(playerIndex)];
}

std::vector<NetworkMessage> TestRelay::ReceivedOfType(int client, Type type) const {
    std::vector<NetworkMessage> found;
    // The parameter hides the member function of the same name, hence `this->`. An id that was
    // never given out throws from `at`.
    for (const NetworkMessage& m : this->client(client).received) {
        if (m.messageType == type) found.push_back(m);
    }
    return found;
}

void TestRelay::Send(int client, const NetworkMessage& message) { SendRaw(client, Frame(message)); }

// The common way out for frames and raw bytes over TCP; nothing checks the bytes, so malformed
// frames can be sent. Without latency it writes at once and leaves only the remainder to Poll.
void TestRelay::SendRaw(int client, const Bytes& bytes) {
    Connection* c = Find(client);
    if (c == nullptr || c->silent) return;
    if (options_.latency.count() > 0) {
        c->late.emplace_back(std::chrono::steady_clock::now() + options_.latency, bytes);
        return;
    }
    c->out.insert(c->out.end(), bytes.begin(), bytes.end());
    Write(*c);
}

void TestRelay::SendUdp(int client, const Bytes& datagram) {
    Connection* c = Find(client);
    // Datagrams have no delayed queue, so with latency set they are dropped, as they would
    // otherwise overtake the TCP copy.
    if (c == nullptr || c->silent || dropUdp_ || !udp_.is_open() || options_.latency.count() > 0) return;
    std::error_code error;
    const auto to = c->socket.remote_endpoint(error);
    if (error) return;
    // Goes to the address and port of the client's TCP connection, the same pairing HandleDatagram
    // demands of incoming datagrams. A send error is ignored, like a lost datagram.
    udp_.send_to(asio::buffer(datagram), asio::ip::udp::endpoint(to.address(), to.port()), 0, error);
}

void TestRelay::SendUdpMessage(int client, const NetworkMessage& message) {
    Connection* c = Find(client);
    if (c == nullptr) return;
    ByteStream datagram;
    Serializer::WriteUDPStarter(datagram, c->seen.matchGUID, c->seen.secret);
    Serializer::WriteUDPMessage(datagram, message);
    SendUdp(client, datagram.ToArray());
}

void TestRelay::QueueAction(const std::string& guid, const GameAction& action) {
    // Makes the match entry if there is none yet, so actions can be queued before a client
    // identifies itself. They bypass the check for repeated action ids.
    matches_[guid].pendingActions.push_back(action);
}

void TestRelay::Close(int client) {
    if (Connection* c = Find(client)) CloseConnection(*c, "closed on cue");
}

void TestRelay::Silence(int client, bool silent) {
    if (client >= 0 && static_cast<size_t>(client) < clients_.size()) clients_[static_cast<size_t>(client)]->silent = silent;
}

void TestRelay::ByteByByte(int client, bool on) {
    if (client >= 0 && static_cast<size_t>(client) < clients_.size()) {
        clients_[static_cast<size_t>(client)]->byteByByte = on;
    }
}

void TestRelay::Refuse(Connection& c, const std::string& reason) {
    // Drops what was waiting and writes directly, not through Send, so neither latency nor silence
    // holds InvalidMatch back before the socket is closed.
    c.out.clear();
    const Bytes invalid = Frame(Type::InvalidMatch);
    c.out.insert(c.out.end(), invalid.begin(), invalid.end());
    Write(c);
    CloseConnection(c, reason);
}

void TestRelay::CloseConnection(Connection& c, const std::string& reason) {
    // Closing again does nothing, so the first reason is the one kept. Clearing `connected` before
    // the notice below also ends the recursion when sending that notice fails and closes the other
    // client in turn.
    if (!c.seen.connected) return;
    c.seen.connected = false;
    c.seen.closeReason = reason;
    std::error_code ignored;
    c.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    c.socket.close(ignored);
    c.out.clear();
    if (Match* m = MatchOf(c); m != nullptr && m->started && c.seen.playerIndex >= 0) {
        // The slot is freed only if this connection still holds it, so closing an older one cannot
        // push out the player's newer connection.
        if (m->clients[static_cast<size_t>(c.seen.playerIndex)] == c.seen.id) {
            m->clients[static_cast<size_t>(c.seen.playerIndex)] = -1;
        }
        const int other = m->clients[static_cast<size_t>(1 - c.seen.playerIndex)];
        if (other >= 0 && Find(other) != nullptr) {
            NetworkMessage left = Of(Type::PlayerDisconnected);
            left.playerIndex = c.seen.playerIndex;
            Send(other, left);
        }
    }
}

// ---- frames --------------------------------------------------------------------------------

TestRelay::Bytes TestRelay::Frame(const NetworkMessage& message) { return Serializer::SerializeWithLengthPrefix(message); }

TestRelay::Bytes TestRelay::Frame(Type type) { return Frame(Of(type)); }

TestRelay::Bytes TestRelay::FrameOfTypeNumber(int32_t type) {
    Bytes bytes{4, 0, 0, 0};
    // Little-endian, low byte first: type 99 gives 4, 0, 0, 0, 99, 0, 0, 0. The cast to unsigned
    // keeps the shift well defined for negative numbers.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(type) >> (8 * i)));
    return bytes;
}

TestRelay::Bytes TestRelay::OversizedFrame(size_t totalBytes) {
    NetworkMessage start = Of(Type::StartGame);
    start.playerAction = GameAction{};
    // Measures the frame with an empty address and fills the difference with text. Asking for less
    // than that size gives the smallest frame. The relay's own limit leaves out the 4 prefix
    // bytes, so 100005 bytes in total make a length of 100001, the first one over it.
    const size_t fixed = Frame(start).size();
    start.playerAddress.assign(totalBytes > fixed ? totalBytes - fixed : 0, 'x');
    return Frame(start);
}

TestRelay::Bytes TestRelay::OverlongCountFrame() {
    // L = 12: the type, a text count of 1000000, a second count; nothing behind them.
    Bytes bytes{12, 0, 0, 0, 1, 0, 0, 0};
    const uint32_t count = 1000000;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
    for (int i = 0; i < 4; ++i) bytes.push_back(0);
    return bytes;
}

}  // namespace Quarrystone::Drovn::Game::Testing
