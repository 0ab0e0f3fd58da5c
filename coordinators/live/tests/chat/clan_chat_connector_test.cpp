// The clan chat connector against the loopback fake chat server, polled on the test's thread;
// the heartbeat and reconnect waits run on the headless engine's clock, which only the test
// moves.
#include "coordinators/live/clan_chat_connector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/net/testing/stalled_listener.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ClanMessage;
using SharedDataDefinitions::ClanMessageType;
using Testing::FakeChatServer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using State = ClanChatConnector::ConnectionState;
using namespace std::chrono_literals;

// The text follows from the id, so two calls with the same id and type give equal records and a
// received message can be compared with a newly built one.
ClanMessage Message(const std::string& id, ClanMessageType type = ClanMessageType::Chat) {
    ClanMessage m;
    m.id = id;
    m.messageType = type;
    m.MessageText = "text of " + id;
    return m;
}

// Every call noted as text: "failed", "error:<text>", "log:<line>", "message:<type>:<id>".
struct RecordingHandler final : IClanChatEventHandler {
    void ConnectionFailed() override {
        // Noted before the callback runs: the callback may start the connector again, and the
        // events of that nested start must come after this failure.
        Note("failed");
        if (onFailed) onFailed();
    }
    void ConnectionError(const std::string& error) override { Note("error:" + error); }
    void ConnectionLogMessage(const std::string& message) override { Note("log:" + message); }
    void HandleClanMessage(const ClanMessage& message) override {
        // A message without an id is noted with "-", so a default record reads "message:0:-".
        Note("message:" + std::to_string(static_cast<int>(message.messageType)) + ":" + message.id.value_or("-"));
        messages.push_back(message);
    }

    void Note(const std::string& text) {
        events.push_back(text);
        everything.push_back(text);
    }
    // Hands over the events and leaves the list empty, so each check sees only what happened since
    // the one before. The list of everything is untouched, so Count and the search for a secret
    // still cover the whole run.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        // Counts the events that begin with the prefix; a text that merely contains it further on
        // does not count.
        for (const std::string& e : everything) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // No line or error that the handler heard holds the secret.
    void ExpectNoneHolds(const std::string& secret) const {
        for (const std::string& e : everything) EXPECT_THAT(e, ::testing::Not(HasSubstr(secret)));
    }

    std::vector<std::string> events;      // since the last Take
    std::vector<std::string> everything;  // since the start
    std::vector<ClanMessage> messages;
    std::function<void()> onFailed;
};

// Each event starts with the expected text at its place.
void ExpectEventsStartWith(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
    // The equal sizes make the indexing below valid. A failed ASSERT returns from this helper
    // only; the calling test goes on.
    ASSERT_EQ(events.size(), expected.size()) << testing::PrintToString(events);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].rfind(expected[i], 0), 0u) << events[i];
}

// Everything runs on the test's thread: neither the server nor the connector moves unless a test
// polls it, and timers move only through Advance. A test can so look at the state between two
// steps without a race.
class ClanChatConnectorTest : public ::testing::Test {
protected:
    // Covers the fixture's own handler only; a test that makes a handler of its own has to run
    // this check itself.
    void TearDown() override {
        // No line or error the handler heard holds the session token.
        handler.ExpectNoneHolds(server.sessionToken);
    }

    void Start(const std::string& token) {
        connector.StartConnectionProcess(handler, token, server.sessionToken, "player-1");
    }
    void Start() { Start(server.Token()); }

    // Polls the server and the connector until `done`, at most five seconds of real time; the
    // engine's clock does not move.
    bool Settle(const std::function<bool()>& done) {
        // The deadline is on the real clock, because socket traffic takes real time while the
        // engine's clock stands still. No heartbeat or reconnect falls due merely because a test
        // waited here.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            server.Pump();
            connector.Process();
            // Asked before the deadline is looked at, so a condition that already holds succeeds
            // even after a slow round.
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    // A few rounds, for what is expected not to happen.
    void SettleAWhile() {
        // Only a test of absence: each round gives the sockets a millisecond to deliver something
        // that should not have been sent.
        for (int i = 0; i < 10; ++i) {
            server.Pump();
            connector.Process();
            std::this_thread::sleep_for(1ms);
        }
    }
    // The engine takes seconds, the tests think in milliseconds: 10001 becomes 10.001.
    void Advance(int64_t milliseconds) { engine.AdvanceRealtime(static_cast<double>(milliseconds) / 1000.0); }

    // Waits for the state and not for an event, because the acceptance itself raises no call on
    // the handler.
    bool ConnectAndAccept() {
        Start();
        return Settle([&] { return connector.state() == State::Connected; });
    }

    // Counts what reached the server, not what the connector believes it sent.
    size_t Heartbeats() const { return server.FramesOfType(ClanMessageType::HeartBeat).size(); }

    // Members in this order: the handler outlives the connector that calls it.
    Platform::HeadlessEngine engine;
    FakeChatServer server;
    RecordingHandler handler;
    // Takes the engine's clock when it is constructed, so the engine has to be declared before it.
    ClanChatConnector connector{engine.time()};
};

TEST_F(ClanChatConnectorTest, AuthenticatesIsAcceptedAndSendsAHeartbeatAfterMoreThanTenSeconds) {
    EXPECT_EQ(connector.state(), State::StartingUp);
    Start();
    EXPECT_EQ(connector.state(), State::Connecting);
    EXPECT_EQ(connector.clanGUID(), "clan-1");
    EXPECT_EQ(connector.clanChatGUID(), "chat-1");
    EXPECT_EQ(connector.clanChatPort(), server.Port());
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    // The attempt is the only event so far: being accepted changes the state without a message or
    // a log line.
    EXPECT_THAT(handler.Take(), ElementsAre("log:Attempting to connect to 127.0.0.1 on port " + std::to_string(server.Port())));

    // Nothing but the authentication has been sent at this point; the heartbeat needs the clock to
    // move.
    ASSERT_EQ(server.Latest().frames.size(), 1u);
    const std::string& auth = server.Latest().frames[0].body;
    EXPECT_EQ(auth.rfind(R"({"id":"","messageType":8,"ClanId":"clan-1","InitiatingPlayer":"player-1",)", 0), 0u) << auth;
    EXPECT_THAT(auth, HasSubstr(R"("chatGUID":"chat-1","sessionToken":")" + server.sessionToken + "\""));

    // The heartbeat timer started when the socket opened: exactly 10000 ms is not enough.
    Advance(10000);
    SettleAWhile();
    EXPECT_EQ(Heartbeats(), 0u);
    // 10001 ms after the socket opened: the comparison is "more than", not "at least".
    Advance(1);
    ASSERT_TRUE(Settle([&] { return Heartbeats() == 1; }));
    const std::string beat = server.FramesOfType(ClanMessageType::HeartBeat)[0].body;
    EXPECT_EQ(beat.rfind(R"({"id":null,"messageType":14,"ClanId":null,)", 0), 0u) << beat;
    // The next one 10000 ms after that one, not after the connect.
    Advance(10000);
    SettleAWhile();
    EXPECT_EQ(Heartbeats(), 1u);
    Advance(1);
    ASSERT_TRUE(Settle([&] { return Heartbeats() == 2; }));
    // The authentication and two heartbeats. The one packet received is the acceptance.
    EXPECT_EQ(connector.packetsSent(), 3);
    EXPECT_EQ(connector.packetsReceived(), 1);
    EXPECT_THAT(handler.Take(), IsEmpty());
}

TEST_F(ClanChatConnectorTest, HeartbeatsGoOutBeforeTheAcceptanceButNeverWithoutAConnectedSocket) {
    // Time that passes before the first start must not count towards a heartbeat or cause one.
    Advance(20000);
    connector.Process();  // nothing started: nothing to do
    server.answer = FakeChatServer::Answer::Silent;
    Start();
    // The condition does not poll the connector, so this also shows that the authentication leaves
    // during the start and does not wait for the first Process.
    ASSERT_TRUE(server.WaitUntil([&] { return server.ClientCount() == 1 && server.Latest().answered; }));
    Advance(10001);
    ASSERT_TRUE(Settle([&] { return Heartbeats() == 1; }));
    // The heartbeat depends on the open socket alone. Without an acceptance the state stays at
    // Connecting.
    EXPECT_EQ(connector.state(), State::Connecting);

    server.CloseLatest();
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Disconnected; }));
    // Long enough for several heartbeats and for the first reconnect wait. Neither may happen:
    // with the socket gone there is nothing to send on, and the connector does not start again
    // without being told to.
    Advance(30000);
    SettleAWhile();
    EXPECT_EQ(server.ClientCount(), 1u);
    // The authentication and the one heartbeat from before the close.
    EXPECT_EQ(connector.packetsSent(), 2);
}

TEST_F(ClanChatConnectorTest, TheAcceptanceIsInterpretedAndNeverHandedOn) {
    struct Case {
        FakeChatServer::Answer answer;
        State state;
        std::vector<std::string> events;
    };
    // Each list leaves out the log line of the attempt. A second acceptance is reported but keeps
    // the connection; one for another player is reported and does not count, so the state stays at
    // Connecting.
    const Case cases[] = {
        {FakeChatServer::Answer::Accept, State::Connected, {"message:0:h1"}},
        {FakeChatServer::Answer::AcceptTwice, State::Connected, {"error:Got connection accepted more than once!", "message:0:h1"}},
        {FakeChatServer::Answer::AcceptAnotherPlayer, State::Connecting, {"error:Got connection accepted for somebody else!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Each case has its own server, handler and connector, which hide the fixture's members of
        // the same names. The handler is declared before the connector so that it is destroyed
        // after it.
        FakeChatServer server;
        server.answer = c.answer;
        server.history = {Message("h1")};
        RecordingHandler handler;
        ClanChatConnector connector(engine.time());
        connector.StartConnectionProcess(handler, server.Token(), server.sessionToken, "player-1");
        ASSERT_TRUE(server.WaitUntil([&] {
            connector.Process();
            // One more than the listed events, for the log line of the attempt that comes first.
            return handler.events.size() == c.events.size() + 1;
        }));
        SettleAWhile();
        const std::vector<std::string> events = handler.Take();
        // Must hold before the first event is skipped in the next line, or the range would be
        // invalid.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()), c.events);
        EXPECT_EQ(connector.state(), c.state);
        // The expected number follows from the case: one message kept where the last event is a
        // message, none where it is an error.
        EXPECT_EQ(connector.messageHistory().Count(), c.events.back().rfind("message", 0) == 0 ? 1u : 0u);
    }
}

TEST_F(ClanChatConnectorTest, TheHistoryKeepsThePersistentMessagesAndAReconnectStartsItEmpty) {
    ClanMessage old = Message("h1");
    old.isHistoricalMessage = true;
    // The five types are chosen to differ in what is kept: all are handed to the handler, but the
    // player update and the friendly battle are left out of the history. The flag on the first one
    // must survive the trip.
    server.history = {old, Message("p1", ClanMessageType::PlayerUpdated), Message("h2", ClanMessageType::ShareReplay),
                      Message("h3", ClanMessageType::DonationRequest), Message("f1", ClanMessageType::JoinFriendlyBattle)};
    ASSERT_TRUE(ConnectAndAccept());
    ASSERT_TRUE(Settle([&] { return handler.messages.size() == 5; }));
    server.Push(Message("c1", ClanMessageType::RuneUpgraded));
    ASSERT_TRUE(Settle([&] { return handler.messages.size() == 6; }));
    EXPECT_THAT(handler.Take(), ElementsAre("log:Attempting to connect to 127.0.0.1 on port " + std::to_string(server.Port()),
                                            "message:0:h1", "message:5:p1", "message:1:h2", "message:2:h3",
                                            "message:13:f1", "message:22:c1"));
    EXPECT_TRUE(handler.messages[0].isHistoricalMessage);
    std::vector<std::string> kept;
    for (const ClanMessage& m : connector.messageHistory().GetMessageHistory()) kept.push_back(*m.id);
    EXPECT_THAT(kept, ElementsAre("h1", "h2", "h3", "c1"));

    // The server goes away: one failure, then a new attempt once the first wait is over.
    server.history.clear();
    // The server's history has been emptied first; otherwise it would be sent again after the
    // reconnect and hide whether the connector had dropped the old messages.
    server.CloseLatest();
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Disconnected; }));
    SettleAWhile();
    EXPECT_THAT(handler.Take(), ElementsAre("failed"));
    EXPECT_EQ(connector.reconnectDelayMilliseconds(), 1000);
    // Within the wait a start is accepted but held: the state says Connecting although no socket
    // is opened, so the server still counts one client.
    Start();
    EXPECT_EQ(connector.state(), State::Connecting);
    SettleAWhile();
    EXPECT_EQ(server.ClientCount(), 1u);
    // Until the new socket opens, the old connection's messages are still there.
    EXPECT_EQ(connector.messageHistory().Count(), 4u);
    // The poll after this finds the wait over and connects; no second start is needed.
    Advance(1000);
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    EXPECT_EQ(server.ClientCount(), 2u);
    EXPECT_EQ(connector.messageHistory().Count(), 0u);
    // Back to 0 through the acceptance, so the next failure starts from the shortest wait.
    EXPECT_EQ(connector.reconnectDelayMilliseconds(), 0);
    // The emptied history takes messages again on the new connection.
    server.Push(Message("c2"));
    ASSERT_TRUE(Settle([&] { return connector.messageHistory().Count() == 1; }));
}

TEST_F(ClanChatConnectorTest, TheTokenGivesTheClanTheAddressThePortAndTheChat) {
    struct Case {
        std::string token;
        std::vector<std::string> events;  // right after the start
        std::optional<State> state;       // none where it depends on what listens on the machine
    };
    const std::string port = std::to_string(server.Port());
    // The parts are clan, address, port and chat, split at colons. 99999 is a valid number but no
    // valid port, so that attempt begins and fails with an event. 4294967297 is 2 to the 32nd plus
    // 1: it must be refused as a number and not wrap to port 1.
    const Case cases[] = {
        {"clan-1:127.0.0.1:" + port + ":chat-1", {"log:Attempting to connect to 127.0.0.1 on port " + port}, State::Connecting},
        // Parts after the fourth are ignored.
        {"clan-1:127.0.0.1:" + port + ":chat-1:more:parts", {"log:Attempting to connect to 127.0.0.1 on port " + port},
         State::Connecting},
        {"clan-1:127.0.0.1:14001:chat-1", {"log:Attempting to connect to 127.0.0.1 on port 14001"}, std::nullopt},
        {"clan-1:127.0.0.1:99999:chat-1",
         {"log:Attempting to connect to 127.0.0.1 on port 99999",
          "log:Exception when connecting to 127.0.0.1 on port 99999 message: Port 99999 is outside 0 to 65535", "failed"},
         State::Disconnected},
        // Ignored: too few parts, or a port that is not a decimal 32-bit number.
        {"clan-1:127.0.0.1:" + port, {}, State::StartingUp},
        {"", {}, State::StartingUp},
        {"clan-1:127.0.0.1:14x:chat-1", {}, State::StartingUp},
        {"clan-1:127.0.0.1:0x3A98:chat-1", {}, State::StartingUp},
        {"clan-1:127.0.0.1:4294967297:chat-1", {}, State::StartingUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        RecordingHandler handler;
        ClanChatConnector connector(engine.time());
        connector.StartConnectionProcess(handler, c.token, server.sessionToken, "player-1");
        const std::vector<std::string> events = handler.Take();
        // Only the beginning is compared, because what follows an attempt on port 14001 depends on
        // whether something listens there. The size check keeps the range below valid.
        ASSERT_GE(events.size(), c.events.size());
        EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(c.events.size())),
                  c.events);
        if (c.state) {
            EXPECT_EQ(connector.state(), *c.state);
        }
        // A case without an expected state does not equal StartingUp and so skips this block. The
        // values checked here are the ones a new connector has: a token that cannot be used must
        // not leave some of its parts behind.
        if (c.state == State::StartingUp) {
            EXPECT_EQ(connector.connection(), nullptr);
            EXPECT_EQ(connector.clanGUID(), "");
            EXPECT_EQ(connector.clanChatAddress(), "127.0.0.1");
            EXPECT_EQ(connector.clanChatPort(), 14000);
        }
    }
    // The five-part token was accepted as chat "chat-1" by the server, which checks it.
    server.Pump();
    // Index 1 is the second case: only the first two name this server's port in a usable token, so
    // they are its clients 0 and 1.
    EXPECT_EQ(server.client(1).rejected, false);
}

TEST_F(ClanChatConnectorTest, AnUnusableTokenClosesTheOldConnectionAndChangesNothingElse) {
    ASSERT_TRUE(ConnectAndAccept());
    // Three parts are one too few.
    Start("only:three:parts");
    // The old connection is closed before the token is found unusable, while the state still says
    // Connected. Whoever needs to know whether there is a socket has to ask connection() and not
    // state().
    EXPECT_EQ(connector.connection(), nullptr);
    EXPECT_EQ(connector.state(), State::Connected);
    EXPECT_EQ(connector.clanGUID(), "clan-1");
    ASSERT_TRUE(server.WaitUntil([&] { return server.Latest().ended; }));
    SettleAWhile();
    // With no connection the message is dropped without an event. Closing the socket from this
    // side is not reported as a failure either.
    connector.SendMessage(Message("nowhere"));
    EXPECT_EQ(handler.Count("failed"), 0u);
}

TEST_F(ClanChatConnectorTest, AddressesAreTakenInTurnFromOneLookupUntilTheHostChanges) {
    std::vector<std::string> lookups;
    // Stands in for the name lookup and notes each host asked for, so the test can tell a new
    // lookup from a reused list of addresses.
    connector.resolver = [&](const std::string& host) {
        lookups.push_back(host);
        Platform::ResolvedHost found;
        if (host == "chat.test") {
            // The address the server listens on comes last, so two attempts must fail before one
            // gets through.
            for (const char* a : {"127.0.0.2", "127.0.0.3", "127.0.0.1"}) found.addresses.push_back(asio::ip::make_address(a));
        } else {
            found.addresses.push_back(asio::ip::make_address("127.0.0.1"));
        }
        return found;
    };
    const std::string port = std::to_string(server.Port());
    const std::string token = "clan-1:chat.test:" + port + ":chat-1";
    auto attempts = [&] {
        std::vector<std::string> seen;
        for (const std::string& e : handler.Take()) {
            if (e.rfind("log:Attempting to connect to ", 0) == 0) seen.push_back(e.substr(29, 9));
        }
        return seen;
    };

    // Nothing listens on 127.0.0.2 and 127.0.0.3: refused, then the next address.
    Start(token);
    // A refusal is known before the start returns, without a poll.
    EXPECT_EQ(connector.state(), State::Disconnected);
    // The waits after the first and the second failure are 1000 and 2000 ms. With the clock moved
    // before each start, the attempt is made inside the start.
    Advance(1000);
    Start(token);
    Advance(2000);
    Start(token);
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    EXPECT_THAT(attempts(), ElementsAre("127.0.0.2", "127.0.0.3", "127.0.0.1"));
    EXPECT_EQ(server.ClientCount(), 1u);

    // After the last address, the first again; still the one lookup.
    server.CloseLatest();
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Disconnected; }));
    // 1000 again and not 4000, since the acceptance has reset the wait.
    Advance(1000);
    Start(token);
    EXPECT_THAT(attempts(), ElementsAre("127.0.0.2"));
    EXPECT_THAT(lookups, ElementsAre("chat.test"));

    // A token naming another host is looked up, from its first address.
    Advance(2000);
    Start("clan-1:other.test:" + port + ":chat-1");
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    EXPECT_THAT(attempts(), ElementsAre("127.0.0.1"));
    EXPECT_THAT(lookups, ElementsAre("chat.test", "other.test"));
    // The index had already moved on within the old list; a new host starts at 0 again.
    EXPECT_EQ(connector.currentConnectAddressIndex(), 0);
}

TEST_F(ClanChatConnectorTest, ALookupThatFindsNothingEndsTheAttemptQuietlyAndIsMadeAgainNextTime) {
    int lookups = 0;
    connector.resolver = [&](const std::string&) {
        Platform::ResolvedHost found;
        // Fails the first time only, so the second start succeeds just if the empty result was not
        // kept.
        if (++lookups == 1) {
            found.error = "Host not found";
        } else {
            found.addresses.push_back(asio::ip::make_address("127.0.0.1"));
        }
        return found;
    };
    Start("clan-1:nowhere.test:" + std::to_string(server.Port()) + ":chat-1");
    SettleAWhile();
    // Not even the log line of an attempt, as there is no address to name. The owner gets no
    // failure call and has to start again by itself.
    EXPECT_THAT(handler.Take(), IsEmpty());
    EXPECT_EQ(connector.state(), State::StartingUp);
    EXPECT_EQ(server.ClientCount(), 0u);
    // The clock has not moved: a failed lookup does not count as a failed attempt and brings no
    // wait.
    Start("clan-1:nowhere.test:" + std::to_string(server.Port()) + ":chat-1");
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    EXPECT_EQ(lookups, 2);
}

TEST_F(ClanChatConnectorTest, AttemptsAfterFailuresWaitOneSecondDoublingToAMinuteUntilAccepted) {
    server.Refuse();
    // Expected before each attempt: none at first, then 1000 doubling up to 32000. The next would
    // be 64000 and is held at 60000, where it stays.
    const int64_t waits[] = {0, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (const int64_t wait : waits) {
        SCOPED_TRACE(wait);
        // Read before the start, so it is the wait that the previous round's failure has set.
        EXPECT_EQ(connector.reconnectDelayMilliseconds(), wait);
        Start();
        if (wait > 0) {
            EXPECT_THAT(handler.Take(), ElementsAre("log:Waiting " + std::to_string(wait) +
                                                    " ms after the last failure before connecting to the clan chat"));
            EXPECT_EQ(connector.state(), State::Connecting);
            // One millisecond short of the wait, a poll must not connect; the last millisecond
            // below makes it due.
            Advance(wait - 1);
            connector.Process();
            EXPECT_THAT(handler.Take(), IsEmpty());
            Advance(1);
        }
        // In the first round there is no wait and the start has already made the attempt; in the
        // later rounds this poll makes it. Both lead to the same four events.
        connector.Process();
        const std::vector<std::string> events = handler.Take();
        ASSERT_EQ(events.size(), 4u) << testing::PrintToString(events);
        EXPECT_EQ(events[0].rfind("log:Attempting to connect to 127.0.0.1", 0), 0u);
        EXPECT_THAT(events[1], HasSubstr("SocketException (ConnectionRefused)"));
        EXPECT_EQ(events[2], "failed");
        // The second notice of the same failure: its error, but no second failure.
        EXPECT_EQ(events[3], "error:Connection refused");
        EXPECT_EQ(connector.state(), State::Disconnected);
    }

    // Accepted at last: the wait starts from one second again after the next failure.
    server.Reopen();
    // The wait runs from the last failure, so with the clock moved first the start connects at
    // once. ConnectAndAccept does not move the clock and would otherwise run into its deadline.
    Advance(60000);
    ASSERT_TRUE(ConnectAndAccept());
    EXPECT_EQ(connector.reconnectDelayMilliseconds(), 0);
    server.CloseLatest();
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Disconnected; }));
    // Only the acceptance resets the doubling; without it the ninth failure would be followed by
    // another 60000.
    EXPECT_EQ(connector.reconnectDelayMilliseconds(), 1000);
}

TEST_F(ClanChatConnectorTest, FaultsOfTheServerEndTheConnectionOrArriveAsTheySay) {
    struct Case {
        const char* name;
        // Gets the server and the connector of its own case, so that a script can also poll the
        // connector between two sends.
        std::function<void(FakeChatServer&, ClanChatConnector&)> script;
        std::vector<std::string> events;  // after the acceptance
        State state;
    };
    // A frame that cannot be taken in ends the connection, with the error before the failure. An
    // empty frame is a default chat message without an id and leaves the connection open.
    const Case cases[] = {
        {"a frame of 5000 bytes",
         [](FakeChatServer& s, ClanChatConnector&) { s.SendRaw(FakeChatServer::LineOfBytes(5000)); },
         {"error:Message of 5000 bytes is larger than the receive buffer of 4096 bytes", "failed"},
         State::Disconnected},
        {"a zero-length frame", [](FakeChatServer& s, ClanChatConnector&) { s.SendRaw({0, 0, 0, 0}); }, {"message:0:-"}, State::Connected},
        {"a body that is not JSON", [](FakeChatServer& s, ClanChatConnector&) { s.SendRaw({2, 0, 0, 0, '{', '{'}); },
         {"error:Serialization error reading message: ClanMessage: malformed JSON", "failed"}, State::Disconnected},
        {"a frame in pieces",
         [](FakeChatServer& s, ClanChatConnector& c) {
             // Polled between the pieces: the message is raised once, when its last piece is in.
             const FakeChatServer::Bytes frame = FakeChatServer::Frame(Message("pieces"));
             // The first piece holds the four bytes of the prefix and three of the body, so the
             // length is known long before the frame is complete. The minimum keeps the last piece
             // within the frame.
             for (size_t at = 0; at < frame.size(); at += 7) {
                 s.SendRaw(FakeChatServer::Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at),
                                                 frame.begin() + static_cast<std::ptrdiff_t>(std::min(at + 7, frame.size()))));
                 // Gives the piece time to arrive, so the polls see the frame grow and not all of
                 // it at once.
                 std::this_thread::sleep_for(1ms);
                 c.Process();
             }
         },
         {"message:0:pieces"}, State::Connected},
        {"the server closes", [](FakeChatServer& s, ClanChatConnector&) { s.CloseLatest(); }, {"failed"}, State::Disconnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChatServer server;
        RecordingHandler handler;
        ClanChatConnector connector(engine.time());
        connector.StartConnectionProcess(handler, server.Token(), server.sessionToken, "player-1");
        ASSERT_TRUE(server.WaitUntil([&] {
            connector.Process();
            return connector.state() == State::Connected;
        }));
        // Drops the log line of the attempt; the cases list only what comes after the acceptance.
        handler.Take();
        c.script(server, connector);
        ASSERT_TRUE(server.WaitUntil([&] {
            connector.Process();
            // "At least", so that an event too many ends the wait as well and is then reported by
            // the comparison of sizes.
            return handler.events.size() >= c.events.size();
        }));
        // More rounds after the expected events, to catch a second failure or a message raised
        // twice.
        for (int i = 0; i < 10; ++i) {
            server.Pump();
            connector.Process();
        }
        ExpectEventsStartWith(handler.Take(), c.events);
        EXPECT_EQ(connector.state(), c.state);
        handler.ExpectNoneHolds(server.sessionToken);
    }
}

TEST_F(ClanChatConnectorTest, TheServerMayCloseAfterAcceptingOrRefuseABadAuthentication) {
    struct Case {
        const char* name;
        FakeChatServer::Answer answer;
        std::string sessionToken;  // what the client sends
    };
    // The first session token has to equal the one the fake server expects, because the check of
    // the rejection below compares the two.
    const Case cases[] = {
        {"closed after the acceptance", FakeChatServer::Answer::CloseAfterAccepting, "s3ss10n-t0k3n"},
        {"a session token the server does not know", FakeChatServer::Answer::Accept, "stale-token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeChatServer server;
        server.answer = c.answer;
        RecordingHandler handler;
        ClanChatConnector connector(engine.time());
        connector.StartConnectionProcess(handler, server.Token(), c.sessionToken, "player-1");
        // Waits for the end only. Whether the connector was Connected in between may pass within
        // one poll, so it is not checked.
        ASSERT_TRUE(server.WaitUntil([&] {
            connector.Process();
            return connector.state() == State::Disconnected;
        }));
        // One failure in either case: the connector reports a refused authentication no
        // differently from a close after the acceptance.
        EXPECT_EQ(handler.Count("failed"), 1u);
        EXPECT_EQ(server.Latest().rejected, c.sessionToken != server.sessionToken);
        // Looks for the token the client sent, which in the second case is not the server's.
        handler.ExpectNoneHolds(c.sessionToken);
    }
}

TEST_F(ClanChatConnectorTest, AStalledConnectGivesUpAtTheConnectorsTimeOut) {
    Platform::Testing::StalledListener stalled;
    // Shortened because this is real time: the start blocks until it is over, which is why the
    // state is already Disconnected in the line after it, without a poll.
    connector.connectTimeout = 200ms;
    Start("clan-1:127.0.0.1:" + std::to_string(stalled.Port()) + ":chat-1");
    EXPECT_EQ(connector.state(), State::Disconnected);
    const std::vector<std::string> events = handler.Take();
    // The attempt, the exception and the failure. The size is asserted because the lines below use
    // indexes 1 and 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_THAT(events[1], HasSubstr("SocketException (TimedOut)"));
    EXPECT_EQ(events[2], "failed");
}

TEST_F(ClanChatConnectorTest, SendingAndDisconnectingDoNothingBeforeTheFirstStart) {
    // No handler has been given yet, so each of these calls has to cope without a handler and
    // without a connection. The state and the packet count show that nothing was begun.
    connector.SendMessage(Message("early"));
    connector.CarefulDisconnect();
    connector.Disconnect();
    connector.Process();
    connector.Destroy();
    EXPECT_EQ(connector.state(), State::StartingUp);
    EXPECT_EQ(connector.packetsSent(), 0);
    EXPECT_THAT(handler.Take(), IsEmpty());
}

TEST_F(ClanChatConnectorTest, SentMessagesArriveAndACarefulDisconnectLetsTheServerEndTheConnection) {
    ASSERT_TRUE(ConnectAndAccept());
    connector.SendMessage(Message("mine", ClanMessageType::SendClanMessage));
    // The connector is not polled here: SendMessage writes to the socket by itself.
    ASSERT_TRUE(server.WaitUntil([&] { return !server.FramesOfType(ClanMessageType::SendClanMessage).empty(); }));
    // Compares the whole record and not just the id, so a member lost on the way would show.
    EXPECT_EQ(server.FramesOfType(ClanMessageType::SendClanMessage)[0].message, Message("mine", ClanMessageType::SendClanMessage));

    connector.CarefulDisconnect();
    // The state changes only once the server has closed its side and a poll has noticed it, so the
    // server has to be pumped too.
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Disconnected; }));
    EXPECT_TRUE(server.Latest().ended);
    // A deliberate careful disconnect still ends in one failure call, so an owner that starts
    // again on failure must expect it here.
    EXPECT_EQ(handler.Count("failed"), 1u);
    // Disconnect raises nothing and leaves the state; the old connection is gone.
    connector.Disconnect();
    EXPECT_EQ(connector.connection(), nullptr);
    EXPECT_EQ(connector.state(), State::Disconnected);
}

TEST_F(ClanChatConnectorTest, AHandlerMayStartTheConnectorAgainFromItsFailureCall) {
    // As an owner that asks for a new token at once and has it: the start runs inside the
    // failure call, inside the poll (the server closed) or inside the connect (refused).
    handler.onFailed = [&] { Start(); };
    ASSERT_TRUE(ConnectAndAccept());
    server.CloseLatest();
    ASSERT_TRUE(Settle([&] { return handler.Count("failed") == 1; }));
    // The failure call is already over and its nested start is held for one second, so the state
    // is the new start's and not Disconnected.
    EXPECT_EQ(connector.state(), State::Connecting);
    server.Refuse();
    Advance(1000);
    connector.Process();  // refused: fails and starts again, held for two seconds
    // Exactly one more. The nested start is held by the wait instead of connecting at once, which
    // keeps a server that refuses from driving start and failure into endless recursion.
    EXPECT_EQ(handler.Count("failed"), 2u);
    EXPECT_EQ(connector.reconnectDelayMilliseconds(), 2000);
    server.Reopen();
    Advance(2000);
    ASSERT_TRUE(Settle([&] { return connector.state() == State::Connected; }));
    // The first connection and the last; the refused attempt in between never reached the server.
    EXPECT_EQ(server.Accepted(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
