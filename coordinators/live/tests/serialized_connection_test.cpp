/*
 * Drives SerializedConnection<NetworkMessage> over real TCP on the loopback interface and checks
 * which events it raises, in what order, and which bytes it sends. A Harness turns the callbacks
 * into text in `events`; a typical test connects, lets the peer accept, writes bytes, pumps
 * ProcessMessages until enough events are in and compares the whole list, so an extra event fails
 * it as a lost one does. `events` and `read` have no lock, so the handlers must run on the thread
 * that pumps. Where a test shows that nothing happens, it sleeps first to let the bytes arrive,
 * then pumps once.
 */
#include "coordinators/live/serialized_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "battle/coordinators/relay/battle_relay_binary_serializer.h"
#include "battle/coordinators/tests/support/relay_messages.h"
#include "coordinators/live/tests/support/loopback_peer.h"

using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::Game::Testing::LoopbackPeer;
using Quarrystone::Drovn::Game::Testing::OneOfEachType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Type = NetworkMessage::MessageType;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

namespace {

Bytes Frame(const NetworkMessage& m) { return BattleRelayBinarySerializer::SerializeWithLengthPrefix(m); }
Bytes Frame(Type type) {
    NetworkMessage m;
    m.messageType = type;
    return Frame(m);
}
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
NetworkMessage Hash(int32_t turn) {
    NetworkMessage m;
    m.messageType = Type::HashValueCommand;
    m.lockStepTurnID = turn;
    // Repeats the low byte of the turn in all eight bytes: turn 3 gives 0x0303030303030303. Turns
    // 256 apart share a value, so the turn ID must be compared as well.
    m.simulationHashValue = 0x0101010101010101ull * static_cast<uint64_t>(turn & 0xFF);
    return m;
}

// A connection to a loopback peer, with every event noted as text: "made", "read:<type>",
// "error:<text>", "failed".
struct Harness {
    explicit Harness(int32_t bufferSize = 1024) : connection(std::make_unique<SerializedConnection<NetworkMessage>>()) {
        connection->serializer = &serializer;
        connection->serverAddress = "127.0.0.1";
        connection->serverPort = peer.port();
        connection->bufferSize = bufferSize;
        connection->onConnectionComplete.Subscribe([this] { events.push_back("made"); });
        connection->onConnectionFailed.Subscribe([this] { events.push_back("failed"); });
        connection->onReadMessage.Subscribe([this](const NetworkMessage& m) {
            events.push_back("read:" + std::to_string(static_cast<int>(m.messageType)));
            read.push_back(m);
        });
        connection->onConnectionError.Subscribe([this](const std::string& e) { events.push_back("error:" + e); });
    }

    // Pumps before it asks `done`, so an event raised by this pass counts at once. The null check
    // is there because a handler may reset `connection`, and `done` may still be worth waiting
    // for.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (connection) connection->ProcessMessages();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Counts from the last clear of `events`, "made" included, and may return with more than
    // `count`; the exact list is for the caller to check.
    bool PumpUntilEvents(size_t count) {
        return PumpUntil([&] { return events.size() >= count; });
    }
    // An ASSERT that fails here leaves only this helper, not the test that called it; a caller
    // that must stop then has to ask HasFatalFailure().
    void ConnectAndAccept() {
        ASSERT_TRUE(connection->Connect());
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(PumpUntilEvents(1));
        ASSERT_THAT(events, ElementsAre("made"));
    }

    // `connection` holds a plain pointer to `serializer`, so it is declared after it and destroyed
    // before it.
    LoopbackPeer peer;
    BattleRelayBinarySerializer serializer;
    std::unique_ptr<SerializedConnection<NetworkMessage>> connection;
    std::vector<std::string> events;
    std::vector<NetworkMessage> read;
};

TEST(SerializedConnectionTest, TwoFramesAndAHalfThenTheRest) {
    Harness h;
    h.ConnectAndAccept();
    const Bytes third = Frame(OneOfEachType()[4]);
    // The third frame is cut after 20 bytes, past its 4-byte length, so the reader knows the size
    // and has to hold the incomplete body until the second write.
    h.peer.Write(Join({Frame(Type::KeepAlive), Frame(OneOfEachType()[2]), Bytes(third.begin(), third.begin() + 20)}));
    ASSERT_TRUE(h.PumpUntilEvents(3));
    std::this_thread::sleep_for(20ms);
    h.connection->ProcessMessages();
    EXPECT_THAT(h.events, ElementsAre("made", "read:0", "read:2"));
    h.peer.Write(Bytes(third.begin() + 20, third.end()));
    ASSERT_TRUE(h.PumpUntilEvents(4));
    EXPECT_EQ(h.events.back(), "read:4");
    EXPECT_TRUE(Testing::SameMessage(h.read.back(), OneOfEachType()[4]));
    // Three frames came in two writes: the counter goes by whole frames, not by what arrives
    // together.
    EXPECT_EQ(h.serializer.packetsReceived.load(), 3);
}

TEST(SerializedConnectionTest, AFrameByteByByteAndASplitPrefix) {
    Harness h;
    h.ConnectAndAccept();
    const Bytes frame = Frame(OneOfEachType()[1]);
    h.peer.WriteByteByByte(Bytes(frame.begin(), frame.begin() + 2));
    std::this_thread::sleep_for(20ms);
    h.connection->ProcessMessages();
    EXPECT_THAT(h.events, ElementsAre("made"));  // half a prefix: nothing yet
    h.peer.WriteByteByByte(Bytes(frame.begin() + 2, frame.end()), 1ms);
    ASSERT_TRUE(h.PumpUntilEvents(2));
    EXPECT_THAT(h.events, ElementsAre("made", "read:1"));
    EXPECT_EQ(h.read[0].player0Identification, "p0:id");
}

TEST(SerializedConnectionTest, TheSecondAddressIsTriedWhenTheFirstRefuses) {
    Harness h;
    h.connection->resolver = [](const std::string&) {
        return std::vector<asio::ip::address>{asio::ip::make_address("127.0.0.2"), asio::ip::make_address("127.0.0.1")};
    };
    EXPECT_EQ(h.connection->nextConnectIPString(), "127.0.0.2");
    h.ConnectAndAccept();
    EXPECT_EQ(h.connection->currentConnectAddressIndex(), 1);
    EXPECT_FALSE(h.peer.HasPendingClient());
    ASSERT_TRUE(h.connection->remoteEndPoint().has_value());
    EXPECT_EQ(h.connection->remoteEndPoint()->address().to_string(), "127.0.0.1");
    EXPECT_FALSE(h.connection->Connect());  // one connection at a time
}

TEST(SerializedConnectionTest, EveryAddressRefusing) {
    Harness h;
    h.connection->resolver = [](const std::string&) {
        return std::vector<asio::ip::address>{asio::ip::make_address("127.0.0.2"), asio::ip::make_address("127.0.0.3")};
    };
    // Connect returns true although both addresses will refuse: it reports only that the attempt
    // began. The refusals show up later as a single error, not one per address, followed by
    // "failed", and the address index is back at 0.
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(h.PumpUntilEvents(2));
    EXPECT_THAT(h.events, ElementsAre("error:ConnectionRefused", "failed"));
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
    EXPECT_EQ(h.connection->currentConnectAddressIndex(), 0);
}

// Unlike a refused connect, a failed resolution makes Connect itself return false, and one pump
// yields the error alone, with no "failed" after it.
TEST(SerializedConnectionTest, ResolutionFailures) {
    struct Case {
        const char* name;
        SerializedConnection<NetworkMessage>::Resolver resolver;
        std::string error;
    };
    const Case cases[] = {
        {"no address", [](const std::string&) { return std::vector<asio::ip::address>{}; },
         "error:No addresses found for host: 127.0.0.1"},
        {"resolver failure",
         [](const std::string&) -> std::vector<asio::ip::address> { throw std::runtime_error("no such host"); },
         "error:Unabled to resolve host address: no such host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.connection->resolver = c.resolver;
        EXPECT_FALSE(h.connection->Connect());
        h.connection->ProcessMessages();
        EXPECT_THAT(h.events, ElementsAre(c.error));
        EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
    }
}

TEST(SerializedConnectionTest, RecordsQueuedBeforeTheConnectionAreDropped) {
    Harness h;
    h.connection->WriteMessage(Hash(1));
    h.ConnectAndAccept();
    h.connection->WriteMessage(Hash(2));
    // Nothing pumps between the write and this read, so sending must not depend on
    // ProcessMessages. Had record 1 been kept, its frame would come first here and the counters
    // would show 2 packets and 48 bytes.
    const Bytes got = h.peer.Read(24);
    EXPECT_EQ(got, Frame(Hash(2)));
    EXPECT_EQ(h.serializer.packetsSent.load(), 1);
    EXPECT_EQ(h.serializer.bytesSent.load(), 24);
}

TEST(SerializedConnectionTest, AnOversizeRecordIsDroppedAndClosesTheConnection) {
    Harness h(64);
    h.ConnectAndAccept();
    NetworkMessage big;
    big.messageType = Type::Identification;
    big.player0Identification = std::string(100, 'x');
    h.connection->WriteMessage(big);
    // This record would fit, but it follows the one that could not be serialized. The exact list
    // below also shows that the KeepAlive which wakes the receive is not reported as read.
    h.connection->WriteMessage(Hash(3));
    std::this_thread::sleep_for(20ms);
    // The pending receive's next completion closes the connection.
    h.peer.Write(Frame(Type::KeepAlive));
    ASSERT_TRUE(h.PumpUntilEvents(2));
    EXPECT_THAT(h.events,
                ElementsAre("made", "error:Unable to serialize outgoing message, must be too big for the communication buffer"));
}

TEST(SerializedConnectionTest, AnOversizeFrameCanNeverComplete) {
    Harness h(64);
    h.ConnectAndAccept();
    NetworkMessage big;
    big.messageType = Type::Identification;
    big.player0Identification = std::string(100, 'x');
    const Bytes frame = Frame(big);
    // Only the first bytes: the length alone says that the frame can never fit.
    h.peer.Write(Bytes(frame.begin(), frame.begin() + 8));
    ASSERT_TRUE(h.PumpUntilEvents(2));
    // The reported size is that of the whole frame, its 4-byte length included.
    EXPECT_THAT(h.events, ElementsAre("made", "error:Serialization error reading message: Message of " +
                                                  std::to_string(frame.size()) +
                                                  " bytes is larger than the receive buffer of 64 bytes"));
}

TEST(SerializedConnectionTest, ALengthThatCanNeverFitIsRefusedAtOnce) {
    // 2^31 - 1 and the first length just over the buffer; the frame that just fits still reads.
    for (const Bytes& prefix : {Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes{61, 0, 0, 0}}) {
        Harness h(64);
        h.ConnectAndAccept();
        if (HasFatalFailure()) return;
        h.peer.Write(prefix);
        ASSERT_TRUE(h.PumpUntilEvents(2));
        EXPECT_THAT(h.events[1], ::testing::StartsWith("error:Serialization error reading message: Message of "));
    }
    Harness h(64);
    h.ConnectAndAccept();
    NetworkMessage fits;
    fits.messageType = Type::Identification;
    // Pads the name by what an empty-name frame leaves free. That is right only while the name's
    // length takes the same space in both frames, which the next line checks.
    fits.player0Identification = std::string(64 - Frame(fits).size(), 'x');
    ASSERT_EQ(Frame(fits).size(), 64u);
    h.peer.Write(Frame(fits));
    ASSERT_TRUE(h.PumpUntilEvents(2));
    EXPECT_THAT(h.events, ElementsAre("made", "read:" + std::to_string(static_cast<int>(Type::Identification))));
}

TEST(SerializedConnectionTest, AMalformedFrameEndsTheConnection) {
    Harness h;
    h.ConnectAndAccept();
    // The second frame is well framed, with a body of 4 bytes, but its type 15 is unknown. The
    // good frame before it must still be delivered, and before the error.
    h.peer.Write(Join({Frame(Type::KeepAlive), Bytes{4, 0, 0, 0, 15, 0, 0, 0}}));
    ASSERT_TRUE(h.PumpUntilEvents(3));
    EXPECT_THAT(h.events, ElementsAre("made", "read:0", "error:Serialization error reading message: Unknown message type 15"));
}

TEST(SerializedConnectionTest, RecordsBeforeThePeerClosesComeFirst) {
    Harness h;
    h.ConnectAndAccept();
    h.peer.Write(Join({Frame(Type::StartGates), Frame(Type::InvalidMatch)}));
    // The client has sent nothing, so the peer closes with no unread data and TCP ends in order; a
    // reset could discard the two frames.
    h.peer.Close();
    ASSERT_TRUE(h.PumpUntilEvents(4));
    EXPECT_THAT(h.events, ElementsAre("made", "read:14", "read:17", "error:Zero bytes transferred, connection must have closed"));
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
}

TEST(SerializedConnectionTest, DisconnectReportsAndAllowsANewConnection) {
    Harness h;
    h.ConnectAndAccept();
    h.connection->Disconnect();
    ASSERT_TRUE(h.PumpUntilEvents(2));
    // Only the prefix is checked, so the test does not depend on which error text a local
    // disconnect gives.
    EXPECT_THAT(h.events[1], HasSubstr("error:"));
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);

    // Cleared so that the count below starts again at the new "made". The peer's listener is still
    // open, so the same port takes the second connection.
    h.events.clear();
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(h.peer.Accept());
    ASSERT_TRUE(h.PumpUntilEvents(1));
    h.connection->WriteMessage(Hash(9));
    EXPECT_EQ(h.peer.Read(24), Frame(Hash(9)));
}

TEST(SerializedConnectionTest, DisconnectWhileConnectingClosesAndReports) {
    // A listener whose accept queue is full: a further connect stays pending.
    asio::io_context io;
    asio::ip::tcp::acceptor full(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0), true);
    // The constructor already listens with the default backlog; this call cuts it to the minimum,
    // so that the single connection made by `waiting` fills the queue.
    full.listen(0);
    asio::ip::tcp::socket waiting(io);
    waiting.connect(full.local_endpoint());
    Harness h;
    h.connection->serverPort = full.local_endpoint().port();
    ASSERT_TRUE(h.connection->Connect());
    std::this_thread::sleep_for(50ms);
    // Checks the setup: if the connect had already finished or failed, the rest would not test a
    // disconnect during connecting.
    ASSERT_EQ(h.connection->connectionState(), ConnectionState::Connecting);
    h.connection->Disconnect();
    ASSERT_TRUE(h.PumpUntil([&] { return !h.events.empty() && h.events.back() == "failed"; }));
    EXPECT_THAT(h.events, ElementsAre("error:OperationAborted", "failed"));
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
}

TEST(SerializedConnectionTest, APartialSendKeepsItsTailFirst) {
    Harness h(100000);
    h.ConnectAndAccept();
    h.peer.ShrinkReceiveBuffer();
    // 20000 frames of 24 bytes are 480000 bytes, far more than the peer's receive buffer of 32768
    // and the connection's 100000. A lost or misplaced tail would shift every later frame, which
    // the turn-by-turn check below would catch.
    constexpr int32_t kFrames = 20000;
    for (int32_t turn = 0; turn < kFrames; ++turn) h.connection->WriteMessage(Hash(turn));
    std::this_thread::sleep_for(50ms);  // the peer reads nothing meanwhile: the sends back up
    const Bytes got = h.peer.Read(static_cast<size_t>(kFrames) * 24, 20s);
    ASSERT_EQ(got.size(), static_cast<size_t>(kFrames) * 24);
    ByteStream stream{std::span<const uint8_t>(got)};
    for (int32_t turn = 0; turn < kFrames; ++turn) {
        const NetworkMessage m = BattleRelayBinarySerializer::ReadFrame(stream);
        ASSERT_EQ(m.lockStepTurnID, turn);
        ASSERT_EQ(m.simulationHashValue, Hash(turn).simulationHashValue);
    }
    EXPECT_EQ(h.serializer.packetsSent.load(), kFrames);
}

TEST(SerializedConnectionTest, AHandlerMayDestroyTheConnectionInsideProcessMessages) {
    Harness h;
    h.ConnectAndAccept();
    int reads = 0;
    h.connection->onReadMessage.Subscribe([&](const NetworkMessage&) {
        ++reads;
        // The handler runs for each of the three records, but the connection exists only for the
        // first.
        if (h.connection) {
            h.connection->Dispose();
            h.connection.reset();
        }
    });
    h.peer.Write(Join({Frame(Type::KeepAlive), Frame(Type::StartGates), Frame(Type::InvalidMatch)}));
    // All three frames must have arrived before the one call below, since after it there is no
    // connection left to pump.
    std::this_thread::sleep_for(100ms);
    h.connection->ProcessMessages();
    EXPECT_EQ(h.connection, nullptr);
    // The rest of that call still ran: every queued record was delivered.
    EXPECT_EQ(reads, 3);
}

TEST(SerializedConnectionTest, DisposeRaisesNothing) {
    Harness h;
    h.ConnectAndAccept();
    h.connection->Dispose();
    h.peer.Write(Frame(Type::KeepAlive));
    std::this_thread::sleep_for(30ms);
    h.connection->ProcessMessages();
    EXPECT_THAT(h.events, ElementsAre("made"));
    // Dispose leaves the state at Connected, whereas Disconnect ends at Unconnected, so the state
    // does not tell whether a connection was disposed.
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Connected);
}

}  // namespace
