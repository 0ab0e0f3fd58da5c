// The polled connection against a byte-level loopback peer on the test's own thread: the
// kernel completes the handshake before the peer accepts, so no thread is needed.
#include "coordinators/live/tcp_client_serialized_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "coordinators/live/clan_chat_binary_serializer.h"
#include "coordinators/live/tests/support/loopback_peer.h"
#include "platform/net/testing/stalled_listener.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ClanMessage;
using SharedDataDefinitions::ClanMessageType;
using Testing::LoopbackPeer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// The text is derived from the id, so frames for different ids differ in their bodies as well.
ClanMessage ChatLine(const std::string& id) {
    ClanMessage m;
    m.id = id;
    m.MessageText = "text of " + id;
    return m;
}

// Uses the same serializer class as the connection under test, so the peer's bytes have the format
// the connection decodes.
Bytes Frame(const ClanMessage& m) { return ClanChatBinarySerializer().SerializeWithLengthPrefix(m); }
// Puts a four-byte prefix, low byte first, before a body that is not checked. This lets a test
// send a well-framed but undecodable body: "hello" becomes 5, 0, 0, 0 and then its five letters.
Bytes LengthPrefixed(const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    Bytes bytes = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                   static_cast<uint8_t>(n >> 24)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
// Joining frames lets a single peer write carry several of them, so that one poll may find more
// than one frame waiting.
Bytes JoinBytes(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
// A chat line whose frame takes exactly `total` bytes.
Bytes ChatFrameOfSize(size_t total) {
    ClanMessage m = ChatLine("big");
    m.MessageText = "";
    // Measures the frame with an empty text, then fills the gap with 'x', each adding one byte
    // because it needs no JSON escaping. The total includes the length prefix and must not be
    // smaller than this base, since the subtraction is unsigned.
    const size_t base = Frame(m).size();
    m.MessageText = std::string(total - base, 'x');
    return Frame(m);
}

// A port with nothing listening: bound once, then released.
int32_t ClosedPort() {
    asio::io_context io;
    // Port 0 asks the system to pick a free port. The acceptor closes when the function returns,
    // which leaves the number without a listener.
    asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}

// A connection with every event noted as text: "log:<line>", "made", "read:<id>" ("read:-" for
// a record without an id), "error:<text>", "failed".
struct Harness {
    // The handlers capture this, so the harness has to stay where it was built; its io_context
    // member already rules out copying and moving. All settings are in place before a test calls
    // Connect.
    explicit Harness(int32_t port, int32_t bufferSize = 4096)
        : connection(std::make_shared<TcpClientSerializedConnection<ClanMessage>>(io)) {
        connection->serializer = &serializer;
        connection->serverAddress = asio::ip::make_address("127.0.0.1");
        connection->serverPort = port;
        connection->bufferSize = bufferSize;
        connection->onConnectionLog.Subscribe([this](const std::string& line) { events.push_back("log:" + line); });
        connection->onConnectionComplete.Subscribe([this] { events.push_back("made"); });
        connection->onConnectionFailed.Subscribe([this] { events.push_back("failed"); });
        connection->onReadMessage.Subscribe(
            [this](const ClanMessage& m) { events.push_back("read:" + m.id.value_or("-")); });
        connection->onConnectionError.Subscribe([this](const std::string& e) { events.push_back("error:" + e); });
    }

    // Events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Polls until an event matching `prefix` arrives, at most five seconds of real time.
    bool PollUntil(const std::string& prefix) {
        // A steady clock keeps the limit unaffected by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            // Received frames are raised from inside this call, so without polling no read event
            // would ever appear.
            connection->ProcessMessages();
            // Looks at everything noted since the last Take, not just at what this poll added. A
            // test waiting for a second event of the same kind must therefore take the earlier
            // ones first.
            for (const std::string& e : events) {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test: "read:" matches "read:a".
                if (e.rfind(prefix, 0) == 0) return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    // A few polls with short pauses, for bytes that are not expected to complete anything.
    void PollAWhile() {
        for (int i = 0; i < 5; ++i) {
            connection->ProcessMessages();
            std::this_thread::sleep_for(2ms);
        }
    }

    // The order of these members matters. The connection is constructed from io, and members are
    // destroyed in reverse, so the harness lets go of the connection before the serializer and io
    // that it refers to.
    asio::io_context io;
    ClanChatBinarySerializer serializer;
    std::shared_ptr<TcpClientSerializedConnection<ClanMessage>> connection;
    std::vector<std::string> events;
};

// A failed connect is told in two steps. Connect itself logs the failure, raises the failed event
// and leaves the state at Error; the next poll raises the error text and a second failed event,
// then returns the state to Unconnected.
TEST(TcpClientConnectionTest, AFailedConnectIsReportedAtOnceAndAgainAtTheNextPoll) {
    struct Case {
        int32_t port;
        std::string exception;  // the log line's failure text
        std::string error;      // the message of the second notice
    };
    const int32_t closed = ClosedPort();
    // A closed port gives a socket error, while 70000 and -1 fit the int32_t field but not a port
    // number and give a range message. All three must follow the same sequence of events.
    const Case cases[] = {
        {closed, "SocketException (ConnectionRefused): Connection refused", "Connection refused"},
        {70000, "Port 70000 is outside 0 to 65535", "Port 70000 is outside 0 to 65535"},
        {-1, "Port -1 is outside 0 to 65535", "Port -1 is outside 0 to 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        Harness h(c.port);
        const std::string where = "127.0.0.1 on port " + std::to_string(c.port);
        EXPECT_FALSE(h.connection->Connect());
        EXPECT_THAT(h.Take(), ElementsAre("log:Attempting to connect to " + where,
                                          "log:Exception when connecting to " + where + " message: " + c.exception,
                                          "failed"));
        EXPECT_EQ(h.connection->connectionState(), ConnectionState::Error);
        h.connection->ProcessMessages();
        EXPECT_THAT(h.Take(), ElementsAre("error:" + c.error, "failed"));
        EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
        // With the state back at Unconnected, a further poll has nothing left to report.
        h.connection->ProcessMessages();
        EXPECT_THAT(h.Take(), IsEmpty());
    }
}

TEST(TcpClientConnectionTest, AConnectToAStalledListenerGivesUpAtItsTimeOut) {
    Platform::Testing::StalledListener stalled;
    Harness h(stalled.Port());
    // Connect waits for its outcome before it returns, so the limit has to be set first; a short
    // one keeps the test quick.
    h.connection->connectTimeout = 200ms;
    EXPECT_FALSE(h.connection->Connect());
    const std::vector<std::string> events = h.Take();
    // The three are the attempt line, the exception line and the failed event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_THAT(events[1], ::testing::HasSubstr("SocketException (TimedOut)"));
    h.connection->ProcessMessages();
    // The expected text is taken from the error code because the system's wording for a timeout
    // differs between platforms.
    EXPECT_THAT(h.Take(), ElementsAre("error:" + std::error_code(asio::error::timed_out).message(), "failed"));
}

TEST(TcpClientConnectionTest, ConnectAndWriteDoNothingOutsideTheirStates) {
    LoopbackPeer peer;
    Harness h(peer.port());
    // A write before Connect is dropped, not queued. The read at the end of the test would
    // otherwise find this record.
    h.connection->WriteMessage(ChatLine("early"));
    h.connection->ProcessMessages();
    EXPECT_THAT(h.Take(), IsEmpty());

    ASSERT_TRUE(h.connection->Connect());
    EXPECT_THAT(h.Take(), ElementsAre("log:Attempting to connect to 127.0.0.1 on port " + std::to_string(peer.port()),
                                      "made"));
    EXPECT_TRUE(h.connection->isConnected());
    // False here means that nothing was attempted, not that the connection broke: no event is
    // raised and the existing connection stays up.
    EXPECT_FALSE(h.connection->Connect());
    EXPECT_THAT(h.Take(), IsEmpty());
    ASSERT_TRUE(peer.Accept());

    // A decoding failure ends the connection; a write after it goes nowhere.
    peer.Write(LengthPrefixed("{"));
    ASSERT_TRUE(h.PollUntil("failed"));
    // Clears the events of the decoding failure, so the empty check below concerns the late write
    // alone.
    h.Take();
    h.connection->WriteMessage(ChatLine("late"));
    h.connection->ProcessMessages();
    EXPECT_THAT(h.Take(), IsEmpty());
    // Neither the early nor the late record reached the peer.
    EXPECT_THAT(peer.Read(1, 50ms), IsEmpty());
}

TEST(TcpClientConnectionTest, FramesInPiecesAcrossPollsAreRaisedOnceWhole) {
    LoopbackPeer peer;
    Harness h(peer.port());
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(peer.Accept());
    h.Take();

    // The frame is cut at bytes 2 and 9. The first piece is half the prefix; the second completes
    // it and brings five bytes of the body, so the length is known but the record is not yet
    // whole.
    const Bytes a = Frame(ChatLine("a"));
    // The prefix split in two, then the body.
    peer.Write(Bytes(a.begin(), a.begin() + 2));
    h.PollAWhile();
    peer.Write(Bytes(a.begin() + 2, a.begin() + 9));
    h.PollAWhile();
    EXPECT_THAT(h.Take(), IsEmpty());
    peer.Write(Bytes(a.begin() + 9, a.end()));
    ASSERT_TRUE(h.PollUntil("read:"));
    EXPECT_THAT(h.Take(), ElementsAre("read:a"));

    // Several frames at once, a zero-length one among them, and the start of another.
    const Bytes d = Frame(ChatLine("d"));
    // The four zero bytes are a complete frame with an empty body, which is raised as a record
    // without an id. The first 20 bytes of d cover its prefix and part of its body, and must be
    // kept between polls.
    peer.Write(JoinBytes({Frame(ChatLine("b")), {0, 0, 0, 0}, Frame(ChatLine("c")), Bytes(d.begin(), d.begin() + 20)}));
    ASSERT_TRUE(h.PollUntil("read:c"));
    EXPECT_THAT(h.Take(), ElementsAre("read:b", "read:-", "read:c"));
    peer.Write(Bytes(d.begin() + 20, d.end()));
    ASSERT_TRUE(h.PollUntil("read:d"));
    EXPECT_THAT(h.Take(), ElementsAre("read:d"));
    EXPECT_TRUE(h.connection->isConnected());
}

// Each bad frame sits between two good ones. The one before it must still be raised, and the one
// after it must not, because the position of the next frame can't be relied on once the connection
// has ended.
TEST(TcpClientConnectionTest, BadInputEndsTheConnectionAfterTheFramesBeforeIt) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    // The sizes count the prefix, so 4097 is the smallest frame that is too large for the buffer.
    // The prefix 0, 0, 0, 0x80 is read low byte first as 0x80000000, which is -2147483648 as a
    // signed 32-bit number.
    const Case cases[] = {
        // Would never fit in the 4096-byte buffer: ends at once instead of waiting forever.
        {"a frame of 5000 bytes", ChatFrameOfSize(5000), "Message of 5000 bytes is larger than the receive buffer of 4096 bytes"},
        {"a frame of 4097 bytes", ChatFrameOfSize(4097), "Message of 4097 bytes is larger than the receive buffer of 4096 bytes"},
        {"not JSON", LengthPrefixed("hello"), "Serialization error reading message: ClanMessage: malformed JSON"},
        {"a negative length", {0, 0, 0, 0x80}, "Serialization error reading message: Negative frame length -2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer;
        Harness h(peer.port());
        ASSERT_TRUE(h.connection->Connect());
        ASSERT_TRUE(peer.Accept());
        h.Take();
        peer.Write(JoinBytes({Frame(ChatLine("first")), c.bytes, Frame(ChatLine("never"))}));
        ASSERT_TRUE(h.PollUntil("failed"));
        const std::vector<std::string> events = h.Take();
        ASSERT_EQ(events.size(), 3u) << testing::PrintToString(events);
        EXPECT_EQ(events[0], "read:first");
        // Only the start is compared, which leaves room for further detail after the expected
        // text.
        EXPECT_EQ(events[1].rfind("error:" + c.error, 0), 0u) << events[1];
        EXPECT_EQ(events[2], "failed");
        // Unlike a failed connect, which rests in Error until the next poll, a failure found while
        // polling has already reached Unconnected here.
        EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
    }

    // A frame of exactly the buffer's size is read.
    LoopbackPeer peer;
    Harness h(peer.port());
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(peer.Accept());
    h.Take();
    // The limit is inclusive: 4096 bytes, prefix included, fill the buffer exactly and still make
    // a readable frame.
    peer.Write(ChatFrameOfSize(4096));
    ASSERT_TRUE(h.PollUntil("read:"));
    EXPECT_THAT(h.Take(), ElementsAre("read:big"));
}

// An orderly close by the peer raises failed without an error text, and only after the frames that
// arrived before it.
TEST(TcpClientConnectionTest, APeerThatClosesIsNoticedAfterItsLastFrames) {
    LoopbackPeer peer;
    Harness h(peer.port());
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(peer.Accept());
    h.Take();
    peer.Write(JoinBytes({Frame(ChatLine("a")), Frame(ChatLine("b"))}));
    peer.Close();
    ASSERT_TRUE(h.PollUntil("failed"));
    EXPECT_THAT(h.Take(), ElementsAre("read:a", "read:b", "failed"));
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
    h.connection->ProcessMessages();
    EXPECT_THAT(h.Take(), IsEmpty());
    // The owner disposes of it; twice is harmless.
    h.connection->Dispose();
    h.connection->Dispose();
}

TEST(TcpClientConnectionTest, ASendThatWouldBlockKeepsItsBytesForTheNextWrite) {
    LoopbackPeer peer;
    Harness h(peer.port());
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(peer.Accept());
    // A smaller receive buffer at the peer makes the unread data back up into the sender sooner.
    peer.ShrinkReceiveBuffer();

    // Nobody reads: the socket's buffers fill until a send takes only part of a frame or none.
    const ClanMessage line = ChatLine("0123456789");
    const Bytes frame = Frame(line);
    size_t written = 0;
    // The count is capped so that the loop ends even if no send ever blocks; the check on pending
    // then fails the test. The frame whose send was cut short is included in written.
    while (h.connection->pendingSendBytes() == 0 && written < 100'000) {
        h.connection->WriteMessage(line);
        ++written;
    }
    const auto pending = static_cast<size_t>(h.connection->pendingSendBytes());
    ASSERT_GT(pending, 0u);
    // A full send buffer is a normal condition, so polling must not turn it into a lost
    // connection.
    h.connection->ProcessMessages();
    EXPECT_TRUE(h.connection->isConnected());

    // The peer drains what the socket took; polling sends nothing more.
    const size_t taken = written * frame.size() - pending;
    Bytes got = peer.Read(taken, 10s);
    // What the socket took is everything written less what is still pending. With frames of 100
    // bytes, 50 writes and 30 bytes pending, that would be 4970 bytes.
    ASSERT_EQ(got.size(), taken);
    // There is room in the socket again, yet polling only receives. The kept bytes wait for a
    // write, so the pending count must not change.
    h.PollAWhile();
    EXPECT_THAT(peer.Read(1, 20ms), IsEmpty());
    EXPECT_EQ(static_cast<size_t>(h.connection->pendingSendBytes()), pending);

    // The next write sends the kept bytes, then its own frame: nothing lost, nothing doubled.
    h.connection->WriteMessage(line);
    // The peer has drained the socket, so the kept bytes and the new frame both fit and nothing
    // remains.
    EXPECT_EQ(h.connection->pendingSendBytes(), 0);
    const Bytes rest = peer.Read(pending + frame.size(), 10s);
    got.insert(got.end(), rest.begin(), rest.end());
    // All frames are identical, so this total is what reveals a whole frame lost or sent twice.
    // The loop below reveals bytes out of place within the stream.
    ASSERT_EQ(got.size(), (written + 1) * frame.size());
    for (size_t i = 0; i <= written; ++i) {
        ASSERT_TRUE(std::equal(frame.begin(), frame.end(), got.begin() + static_cast<std::ptrdiff_t>(i * frame.size())))
            << "frame " << i;
    }
    EXPECT_TRUE(h.connection->isConnected());
}

// Closing only the sending side lets the peer see the end of the stream while its reply still
// arrives and the connection still counts as connected.
TEST(TcpClientConnectionTest, ShutdownSendEndsTheStreamWhileReceivingGoesOn) {
    LoopbackPeer peer;
    Harness h(peer.port());
    h.connection->ShutdownSend();  // no socket yet: nothing
    ASSERT_TRUE(h.connection->Connect());
    ASSERT_TRUE(peer.Accept());
    h.connection->WriteMessage(ChatLine("last"));
    h.connection->ShutdownSend();
    const Bytes last = Frame(ChatLine("last"));
    EXPECT_EQ(peer.Read(last.size() + 1, 2s), last);  // the frame, then the end of the stream
    peer.Write(Frame(ChatLine("reply")));
    ASSERT_TRUE(h.PollUntil("read:"));
    // Nothing was taken earlier in this test, so the list covers it from the start and shows that
    // neither call to ShutdownSend raised an event.
    EXPECT_THAT(h.Take(), ElementsAre("log:Attempting to connect to 127.0.0.1 on port " + std::to_string(peer.port()),
                                      "made", "read:reply"));
    EXPECT_TRUE(h.connection->isConnected());

    // A disconnect asked for by the owner is silent, unlike one caused by the peer. The empty
    // check at the end covers this call, the disposal and a poll made after it.
    h.connection->Disconnect();
    EXPECT_EQ(h.connection->connectionState(), ConnectionState::Unconnected);
    h.connection->Dispose();
    h.connection->ProcessMessages();
    EXPECT_THAT(h.Take(), IsEmpty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
