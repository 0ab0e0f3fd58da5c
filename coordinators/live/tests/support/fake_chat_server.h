#pragma once
// A loopback clan chat server for the chat's tests: a TCP listener on 127.0.0.1, port 0,
// polled by the test's own thread (Pump), so that it runs in step with the client's per-frame
// poll and needs no thread. The kernel completes a client's handshake before the server
// accepts, so the client's blocking connect returns at once.
//
// It speaks the chat's frames (a 4-byte little-endian body length, then one ClanMessage as
// JSON), with its own framing code. The first frame of every client must be the
// authentication (type 8, "id" the empty text, the expected clan GUID, chat GUID and session
// token); a client that sends anything else, or the wrong values, is closed unanswered. A good
// authentication is answered as `answer` says; after an acceptance the scripted `history` is
// pushed. A client that ends its sending side is closed, as the real server does.
//
//     FakeChatServer server;
//     connector.StartConnectionProcess(handler, server.Token(), server.sessionToken, "player-1");
//     server.WaitUntil([&] { return server.Accepted() == 1; });
//     server.Push(chatLine);
//     server.SendRaw(FakeChatServer::LineOfBytes(5000));   // a frame of 5000 bytes
//
// Every frame each client sent is kept, with its JSON text, for the tests to check.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rules/clan_message.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {

class FakeChatServer {
public:
    using Bytes = std::vector<uint8_t>;
    using ClanMessage = SharedDataDefinitions::ClanMessage;
    using ClanMessageType = SharedDataDefinitions::ClanMessageType;

    // How a good authentication is answered.
    enum class Answer { Accept, AcceptAnotherPlayer, AcceptTwice, CloseAfterAccepting, Silent };

    struct Received {
        std::string body;                    // the JSON text as sent
        std::optional<ClanMessage> message;  // none when it is not a ClanMessage
    };

    struct Client {
        explicit Client(asio::ip::tcp::socket s) : socket(std::move(s)) {}
        asio::ip::tcp::socket socket;
        Bytes pending;                  // received bytes not yet framed
        std::vector<Received> frames;   // every whole frame, in order
        bool answered = false;          // the authentication was checked
        bool accepted = false;
        bool rejected = false;          // closed for a bad first frame
        bool ended = false;             // the client ended its sending side or closed
        bool open = true;               // the server's side is still open
        asio::ip::address localAddress; // the address the client connected to
    };

    std::string clanGuid = "clan-1";
    std::string chatGuid = "chat-1";
    std::string sessionToken = "s3ss10n-t0k3n";
    // Further session tokens accepted beside it (several players in one clan).
    std::vector<std::string> otherSessionTokens;
    Answer answer = Answer::Accept;
    // Pushed, in order, right after each acceptance.
    std::vector<ClanMessage> history;

    FakeChatServer() : acceptor_(io_) { Listen(0); }
    FakeChatServer(const FakeChatServer&) = delete;
    FakeChatServer& operator=(const FakeChatServer&) = delete;

    uint16_t Port() const noexcept { return port_; }
    // The chat token that names this server.
    std::string Token() const { return clanGuid + ":127.0.0.1:" + std::to_string(port_) + ":" + chatGuid; }

    // Stops listening: every further connect to the port is refused.
    void Refuse() {
        std::error_code ignored;
        acceptor_.close(ignored);
    }
    // Listens on the same port again.
    void Reopen() { Listen(port_); }

    // Accepts waiting clients, reads what they sent and answers their authentication.
    void Pump() {
        for (;;) {
            if (!acceptor_.is_open()) break;
            std::error_code error;
            asio::ip::tcp::socket socket(io_);
            acceptor_.accept(socket, error);
            if (error) break;
            socket.non_blocking(true);
            auto client = std::make_unique<Client>(std::move(socket));
            client->localAddress = client->socket.local_endpoint().address();
            clients_.push_back(std::move(client));
        }
        for (auto& client : clients_) ReadFrom(*client);
    }

    // Pumps until `done` holds, at most `timeout` of real time; whether it held.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    size_t ClientCount() const noexcept { return clients_.size(); }
    const Client& client(size_t index) const { return *clients_.at(index); }
    const Client& Latest() const { return *clients_.back(); }
    size_t Accepted() const {
        size_t count = 0;
        for (const auto& c : clients_) count += c->accepted ? 1 : 0;
        return count;
    }
    // The frames of a type that the latest client sent.
    std::vector<Received> FramesOfType(ClanMessageType type) const {
        std::vector<Received> found;
        if (clients_.empty()) return found;
        for (const Received& r : clients_.back()->frames) {
            if (r.message && r.message->messageType == type) found.push_back(r);
        }
        return found;
    }

    // One frame: the message's JSON behind its length.
    static Bytes Frame(const ClanMessage& message) { return FrameOf(message.ToString()); }
    static Bytes FrameOf(const std::string& body) {
        const auto length = static_cast<uint32_t>(body.size());
        Bytes bytes = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }
    // A well-formed chat line of exactly `totalBytes` bytes, prefix included (at least 200).
    static Bytes LineOfBytes(size_t totalBytes) {
        ClanMessage line;
        line.id = "big";
        line.MessageText = "";
        const size_t base = Frame(line).size();
        line.MessageText = std::string(totalBytes - base, 'x');
        return Frame(line);
    }

    // To the latest client that is still open.
    void Push(const ClanMessage& message) { SendRaw(Frame(message)); }
    void SendRaw(const Bytes& bytes) {
        Client* client = LatestOpen();
        if (client != nullptr) Write(*client, bytes);
    }
    // To one client (by its index), while it is open.
    void PushTo(size_t index, const ClanMessage& message) {
        Client& target = *clients_.at(index);
        if (target.open) Write(target, Frame(message));
    }
    // Closes the latest client that is still open.
    void CloseLatest() {
        if (Client* client = LatestOpen()) Close(*client);
    }

    static ClanMessage Acceptance(const std::string& player) {
        ClanMessage message;
        message.id = "accepted";
        message.messageType = ClanMessageType::ConnectionAccepted;
        message.TargetPlayerId = player;
        return message;
    }

private:
    void Listen(uint16_t port) {
        const asio::ip::tcp::endpoint end(asio::ip::address_v4::loopback(), port);
        acceptor_.open(end.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(end);
        acceptor_.listen();
        acceptor_.non_blocking(true);
        port_ = acceptor_.local_endpoint().port();
    }

    Client* LatestOpen() {
        for (auto it = clients_.rbegin(); it != clients_.rend(); ++it) {
            if ((*it)->open) return it->get();
        }
        return nullptr;
    }

    static void Write(Client& client, const Bytes& bytes) {
        std::error_code error;
        client.socket.non_blocking(false, error);
        asio::write(client.socket, asio::buffer(bytes), error);
        client.socket.non_blocking(true, error);
    }

    static void Close(Client& client) {
        std::error_code ignored;
        client.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client.socket.close(ignored);
        client.open = false;
    }

    void ReadFrom(Client& client) {
        while (client.open) {
            uint8_t chunk[8192];
            std::error_code error;
            const size_t got = client.socket.read_some(asio::buffer(chunk), error);
            if (error == asio::error::would_block) break;
            if (error || got == 0) {
                client.ended = true;
                Close(client);
                break;
            }
            client.pending.insert(client.pending.end(), chunk, chunk + got);
            TakeFrames(client);
        }
    }

    void TakeFrames(Client& client) {
        while (client.open && client.pending.size() >= 4) {
            const Bytes& p = client.pending;
            const auto length = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
            if (length < 0 || length > (1 << 20)) {
                client.rejected = true;
                Close(client);
                return;
            }
            if (p.size() < 4 + static_cast<size_t>(length)) return;
            Received received;
            received.body.assign(p.begin() + 4, p.begin() + 4 + length);
            try {
                received.message = Json::ReadJson<ClanMessage>(received.body);
            } catch (const std::exception&) {
                received.message.reset();
            }
            client.pending.erase(client.pending.begin(), client.pending.begin() + 4 + length);
            client.frames.push_back(received);
            if (!client.answered) AnswerAuthentication(client, received);
        }
    }

    void AnswerAuthentication(Client& client, const Received& first) {
        client.answered = true;
        const std::optional<ClanMessage>& auth = first.message;
        const bool good = auth && auth->messageType == ClanMessageType::RequestAuthentication && auth->id == "" &&
                          auth->ClanId == clanGuid && auth->chatGUID == chatGuid && auth->sessionToken &&
                          (*auth->sessionToken == sessionToken ||
                           std::find(otherSessionTokens.begin(), otherSessionTokens.end(), *auth->sessionToken) !=
                               otherSessionTokens.end()) &&
                          auth->InitiatingPlayer && !auth->InitiatingPlayer->empty();
        if (!good) {
            client.rejected = true;
            Close(client);
            return;
        }
        const std::string player = *auth->InitiatingPlayer;
        switch (answer) {
            case Answer::Silent: return;
            case Answer::AcceptAnotherPlayer: Write(client, Frame(Acceptance(player + "-other"))); return;
            case Answer::Accept:
            case Answer::AcceptTwice:
            case Answer::CloseAfterAccepting: break;
        }
        client.accepted = true;
        Write(client, Frame(Acceptance(player)));
        if (answer == Answer::AcceptTwice) Write(client, Frame(Acceptance(player)));
        for (const ClanMessage& message : history) Write(client, Frame(message));
        if (answer == Answer::CloseAfterAccepting) Close(client);
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
