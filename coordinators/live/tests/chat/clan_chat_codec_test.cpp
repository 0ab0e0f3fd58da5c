// The clan chat's framing and the frame reader of the polled connection, without sockets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "coordinators/live/clan_chat_binary_serializer.h"
#include "coordinators/live/frame_reader.h"
#include "coordinators/live/tests/support/clan_messages.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ClanMessage;
using SharedDataDefinitions::ClanMessageType;
using Testing::OneClanMessageOfEachType;
using Bytes = std::vector<uint8_t>;

// Builds the expected frame by hand, independently of the serializer, so the tests do not compare
// the serializer with itself. Each cast to uint8_t keeps the low eight bits of the shifted length:
// a body of 10000 bytes (0x2710) gives 0x10, 0x27, 0, 0 and then the body.
Bytes Prefixed(const std::string& body) {
    const auto n = static_cast<uint32_t>(body.size());
    Bytes bytes = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                   static_cast<uint8_t>(n >> 24)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Concatenates whole frames, fragments and single lead bytes into one buffer, in the order given.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ClanChatBinarySerializerTest, AFrameIsTheBodyLengthLeastSignificantByteFirstThenTheCompactJson) {
    ClanChatBinarySerializer serializer;
    const Bytes auth =
        serializer.SerializeWithLengthPrefix(ClanMessage::RequestAuthentication("clan-1", "player-1", "chat-1", "tok"));
    // The expected text fixes the key order and the spelling of absent values, since frames are
    // compared byte by byte. An authentication request has an empty id, while the default record
    // further down has a null one.
    const std::string authJson =
        R"({"id":"","messageType":8,"ClanId":"clan-1","InitiatingPlayer":"player-1","InitiatingPlayerRank":0,)"
        R"("Date":"0001-01-01T00:00:00","MessageHeader":null,"MessageText":null,"PlayerName":null,"ReplayID":null,)"
        R"("CardRequest":0,"TotalAllowed":0,"TotalDonated":0,"TargetPlayerId":null,"chatGUID":"chat-1",)"
        R"("sessionToken":"tok","affectedPlayerId":null,"affectedPlayerName":null,"affectedPlayerRank":0,)"
        R"("targetClanMessageId":null,"newClanOptions":null,"isHistoricalMessage":false,"RuneId":0,)"
        R"("RunePoints":0,"RuneLevel":0,"isAutokickImmune":false})";
    ASSERT_GT(authJson.size(), 256u);  // so that the second byte of the length is not zero
    EXPECT_EQ(auth, Prefixed(authJson));
    EXPECT_EQ(auth[0], authJson.size() & 0xFF);
    EXPECT_EQ(auth[1], authJson.size() >> 8);

    ClanMessage heartbeat;
    heartbeat.messageType = ClanMessageType::HeartBeat;
    ByteStream stream;
    // Three bytes already in the stream show that the frame is appended after them. The prefix
    // then starts at offset 3 and the body at 3 + 4 = 7, which is where the offsets below come
    // from.
    const uint8_t before[3] = {7, 7, 7};
    stream.Write(before, 3);
    serializer.SerializeWithLengthPrefix(stream, heartbeat);
    const Bytes written = stream.ToArray();
    const std::string body(written.begin() + 7, written.end());
    // rfind with position 0 can match only at the very start, so this is a "starts with" check;
    // the remaining keys are left to the round trip test.
    EXPECT_EQ(body.rfind(R"({"id":null,"messageType":14,"ClanId":null,)", 0), 0u) << body;
    EXPECT_EQ(Bytes(written.begin() + 3, written.end()), Prefixed(body));

    EXPECT_EQ(serializer.packetsSent(), 2);
    // The count includes the prefixes: auth already holds its own, the heartbeat adds 4 plus its
    // body. The three bytes written straight to the stream do not count.
    EXPECT_EQ(serializer.bytesSent(), static_cast<int64_t>(auth.size() + 4 + body.size()));
    EXPECT_EQ(serializer.packetsReceived(), 0);
}

TEST(ClanChatBinarySerializerTest, TheLengthPrefixIsASigned32BitLittleEndianValue) {
    struct Case {
        Bytes bytes;
        bool found;
        int32_t length;
    };
    // The second byte weighs 256, so 0x10, 0x27 is 16 + 39 * 256 = 10000, and the trailing 99 is
    // not part of it. Negative values are still found here; it is the deserializing of a frame
    // that rejects them.
    const Case cases[] = {
        {{}, false, 0},
        {{1, 2, 3}, false, 0},
        {{0, 0, 0, 0}, true, 0},
        {{0x10, 0x27, 0, 0, 99}, true, 10000},
        {{0x01, 0x02, 0x03, 0x04}, true, 0x04030201},
        {{0xFF, 0xFF, 0xFF, 0x7F}, true, std::numeric_limits<int32_t>::max()},
        {{0, 0, 0, 0x80}, true, std::numeric_limits<int32_t>::min()},
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, -1},
    };
    ClanChatBinarySerializer serializer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ByteStream stream{std::span<const uint8_t>(c.bytes)};
        // A value that no case expects, so that a failed read is seen to set the length to 0 and
        // not just leave it alone.
        int32_t length = 12345;
        EXPECT_EQ(serializer.TryReadLengthPrefix(stream, length), c.found);
        EXPECT_EQ(length, c.length);
        // A prefix that is still incomplete takes nothing from the stream; a complete one takes
        // exactly its four bytes.
        EXPECT_EQ(stream.Position(), c.found ? 4u : 0u);

        // The static overload reads at an offset in a plain buffer. Two leading 9s would change
        // the result if the offset were ignored.
        Bytes shifted = {9, 9};
        shifted.insert(shifted.end(), c.bytes.begin(), c.bytes.end());
        length = 12345;
        EXPECT_EQ(ClanChatBinarySerializer::TryReadLengthPrefix(shifted, 2, length), c.found);
        EXPECT_EQ(length, c.length);
    }
    int32_t length = 1;
    const Bytes four = {1, 0, 0, 0};
    // An offset past the end of the buffer is answered with false and a length of 0, like a prefix
    // that is too short.
    EXPECT_FALSE(ClanChatBinarySerializer::TryReadLengthPrefix(four, 5, length));
    EXPECT_EQ(length, 0);
}

TEST(ClanChatBinarySerializerTest, EveryTypeRoundTripsWithEveryFieldAndTheSameBytes) {
    ClanChatBinarySerializer serializer;
    int64_t bytes = 0;
    for (const ClanMessage& message : OneClanMessageOfEachType()) {
        SCOPED_TRACE(static_cast<int>(message.messageType));
        const Bytes frame = serializer.SerializeWithLengthPrefix(message);
        // Adds up each frame once, because only the one stream read per message counts as
        // received, although the message is serialized twice.
        bytes += static_cast<int64_t>(frame.size());
        ByteStream stream{std::span<const uint8_t>(frame)};
        const ClanMessage back = serializer.DeserializeWithLengthPrefix(stream);
        EXPECT_EQ(back, message);
        EXPECT_EQ(stream.Position(), frame.size());
        // Writing the decoded record again must give the same bytes, which also catches a
        // difference that the record's own comparison might not see.
        EXPECT_EQ(serializer.SerializeWithLengthPrefix(back), frame);
        // The body alone, from the middle of a buffer.
        const Bytes padded = Join({{1, 2, 3}, frame});
        // Three bytes of padding and the four of the prefix put the body at offset 7, and its
        // length is the frame's less those four.
        EXPECT_EQ(ClanChatBinarySerializer::DeserializeFromBuffer(padded, 7, static_cast<int32_t>(frame.size() - 4)), message);
    }
    // One counted read for each of the 24 messages; the static read from a buffer has no
    // serializer to count in. Two writes for each message make the 48 below.
    EXPECT_EQ(serializer.packetsReceived(), 24);
    EXPECT_EQ(serializer.bytesReceived(), bytes);
    EXPECT_EQ(serializer.packetsSent(), 48);
}

TEST(ClanChatBinarySerializerTest, AReaderTakesAnyKeyOrderDefaultsForAbsentKeysAndSkipsUnknownOnes) {
    ClanChatBinarySerializer serializer;
    const Bytes frame = Prefixed(R"({"MessageText":"hi","unknown":{"a":[1,2]},"messageType":2,"TotalAllowed":5})");
    ByteStream stream{std::span<const uint8_t>(frame)};
    // Starts from a default record, so a key missing in the JSON must leave its member at the
    // default, and the nested value under "unknown" must be skipped whole for the keys after it to
    // be read.
    ClanMessage expected;
    expected.messageType = ClanMessageType::DonationRequest;
    expected.MessageText = "hi";
    expected.TotalAllowed = 5;
    EXPECT_EQ(serializer.DeserializeWithLengthPrefix(stream), expected);
}

TEST(ClanChatBinarySerializerTest, AZeroLengthFrameIsADefaultChatMessage) {
    ClanChatBinarySerializer serializer;
    // The byte after the prefix belongs to whatever comes next and must stay unread, hence the
    // position of 4. A length of zero yields a record, unlike a body of "null" or of white space,
    // which yields none.
    const Bytes frame = {0, 0, 0, 0, 0xAA};
    ByteStream stream{std::span<const uint8_t>(frame)};
    const ClanMessage message = serializer.DeserializeWithLengthPrefix(stream);
    EXPECT_EQ(message, ClanMessage{});
    EXPECT_EQ(message.messageType, ClanMessageType::Chat);
    EXPECT_EQ(stream.Position(), 4u);
    EXPECT_EQ(serializer.packetsReceived(), 1);
    EXPECT_EQ(serializer.bytesReceived(), 4);
}

TEST(ClanChatBinarySerializerTest, BadFramesFailWithATextAndANullBodyHoldsNoRecord) {
    struct Case {
        const char* name;
        Bytes frame;
        const char* text;  // part of the error's text; nullptr for a frame without a record
    };
    // The first frame announces six bytes and has two. 0xFE, 0xFF, 0xFF, 0xFF is -2 as a signed
    // value. 4294967296 is 2 to the 32nd, so it does not fit a 32-bit member and must be refused
    // instead of wrapping to 0.
    const Case cases[] = {
        {"truncated body", {6, 0, 0, 0, '{', '}'}, "Stream does not contain enough bytes for encoded string"},
        {"negative length", {0xFE, 0xFF, 0xFF, 0xFF, '{', '}'}, "Negative frame length -2"},
        {"not JSON", Prefixed("nope"), "malformed JSON"},
        {"a list", Prefixed("[1]"), "ClanMessage"},
        {"wrong member type", Prefixed(R"({"messageType":[]})"), "messageType"},
        {"integer out of range", Prefixed(R"({"CardRequest":4294967296})"), "CardRequest"},
        {"unterminated", Prefixed(R"({"id":"a)"), "malformed JSON"},
        {"null", Prefixed("null"), nullptr},
        {"white space", Prefixed("  \n"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new serializer for each case, so the count of one received packet below belongs to
        // this frame alone.
        ClanChatBinarySerializer serializer;
        ByteStream stream{std::span<const uint8_t>(c.frame)};
        try {
            serializer.DeserializeWithLengthPrefix(stream);
            // Does not end the test, so the packet count and the remaining cases are still
            // checked.
            ADD_FAILURE() << "decoded";
        } catch (const FrameWithoutRecord&) {
            EXPECT_EQ(c.text, nullptr);
        } catch (const FormatException& e) {
            // Has to stop here on a null text, because the search in the next line would otherwise
            // be given a null pointer.
            ASSERT_NE(c.text, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        // The cursor moved: the frame counts as received.
        EXPECT_EQ(serializer.packetsReceived(), 1);
    }
}

// ---- the frame reader of the polled connection -------------------------------------------

ClanMessage Line(const std::string& id) {
    ClanMessage m;
    m.id = id;
    m.MessageText = "line " + id;
    return m;
}

// Goes through ToString and not through a serializer, so that no packet counter moves.
Bytes FrameOf(const ClanMessage& m) { return Prefixed(m.ToString()); }

// A chat line whose frame takes exactly `total` bytes.
Bytes FrameOfSize(size_t total) {
    ClanMessage m = Line("big");
    // The text is empty and not null while the frame is measured: the two quotes are then part of
    // the base, and each 'x', which needs no escape in JSON, adds exactly one byte. The total must
    // be at least the base, or the unsigned subtraction wraps.
    m.MessageText = "";
    const size_t base = FrameOf(m).size();
    m.MessageText = std::string(total - base, 'x');
    return FrameOf(m);
}

TEST(FrameReaderTest, CompleteFramesAreReadInOrderAndAnIncompleteOneWaits) {
    const Bytes a = FrameOf(Line("a")), b = FrameOf(Line("b")), c = FrameOf(Line("c"));
    const Bytes empty = {0, 0, 0, 0};
    const Bytes null = Prefixed("null");
    // A complete frame whose JSON breaks off after the colon, so it is the body that fails and not
    // the framing.
    const Bytes bad = Prefixed("{\"id\":");
    struct Case {
        const char* name;
        Bytes held;
        size_t bufferSize;
        std::vector<std::string> ids;  // of the records read; "" for a default record
        // How many bytes from the front are done with. It stops before an incomplete, oversized or
        // undecodable frame, but goes past a frame without a record.
        size_t consumed;
        const char* error;  // the start of the error's text, or nullptr
    };
    // The whole prefix and six bytes of the body: the length is known, the frame is not yet
    // complete.
    const Bytes partial(c.begin(), c.begin() + 10);
    const Bytes tooBig = FrameOfSize(4097);
    // The limit covers prefix and body together. 0xFD, 0x0F is a body of 4093 bytes, so the frame
    // is 4097 and can never fit into 4096; it is reported from its prefix alone instead of being
    // waited for. After an error nothing further is read: the good frame behind the bad one gives
    // no record.
    const Case cases[] = {
        {"nothing", {}, 4096, {}, 0, nullptr},
        {"three bytes of a prefix", {1, 0, 0}, 4096, {}, 0, nullptr},
        {"two frames and a partial one", Join({a, b, partial}), 4096, {"a", "b"}, a.size() + b.size(), nullptr},
        {"a prefix alone", Bytes(a.begin(), a.begin() + 4), 4096, {}, 0, nullptr},
        {"a zero-length frame is complete", Join({empty, a}), 4096, {"", "a"}, 4 + a.size(), nullptr},
        {"a frame without a record is skipped", Join({null, b}), 4096, {"b"}, null.size() + b.size(), nullptr},
        {"a frame of exactly the buffer", FrameOfSize(4096), 4096, {"big"}, 4096, nullptr},
        {"the start of a frame of one byte more than the buffer", Bytes(tooBig.begin(), tooBig.begin() + 100),
         4096, {}, 0, "Message of 4097 bytes is larger than the receive buffer of 4096 bytes"},
        {"a too large frame behind a good one", Join({a, {0xFD, 0x0F, 0, 0}}), 4096, {"a"}, a.size(),
         "Message of 4097 bytes"},
        {"a bad frame between good ones", Join({a, bad, b}), 4096, {"a"}, a.size(), "Serialization error reading message: "},
        {"a negative length", Join({a, {0xFF, 0xFF, 0xFF, 0xFF}}), 4096, {"a"}, a.size(),
         "Serialization error reading message: Negative frame length -1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ClanChatBinarySerializer serializer;
        // The rest of the buffer is zero, and four zeros are a valid empty frame. A reader that
        // went past the held bytes would therefore produce extra records and fail the comparison
        // of ids.
        Bytes buffer(test.bufferSize, 0);
        ASSERT_LE(test.held.size(), buffer.size());
        std::copy(test.held.begin(), test.held.end(), buffer.begin());
        std::deque<ClanMessage> out;
        // Records read before an error stay in the queue, so a scan can return both messages and
        // an error.
        const FrameScan scan = ReadHeldFrames<ClanMessage>(serializer, buffer, test.held.size(), out);
        std::vector<std::string> ids;
        for (const ClanMessage& m : out) ids.push_back(m.id.value_or(""));
        EXPECT_EQ(ids, test.ids);
        EXPECT_EQ(scan.consumed, test.consumed);
        if (test.error == nullptr) {
            // The text after << is evaluated only when the check fails, which is just when there
            // is an error to dereference.
            EXPECT_FALSE(scan.error.has_value()) << *scan.error;
        } else {
            ASSERT_TRUE(scan.error.has_value());
            EXPECT_EQ(scan.error->rfind(test.error, 0), 0u) << *scan.error;
        }
    }
}

// ---- the fuzz harness's seed corpus --------------------------------------------------------

// The harness reads a first byte: odd, the rest is one body for the ClanMessage reader; even,
// the rest is a byte stream fed to the frame reader in pieces of (byte / 2) + 1 bytes.
std::vector<std::pair<std::string, Bytes>> SeedCorpus() {
    ClanChatBinarySerializer serializer;
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const ClanMessage& m : OneClanMessageOfEachType()) {
        // The message type in the name keeps the seeds apart. The lead byte 0x20 is even, so the
        // stream is fed in pieces of 32 / 2 + 1 = 17 bytes, which splits a longer frame across
        // several reads.
        seeds.emplace_back("frame_" + std::to_string(static_cast<int>(m.messageType)),
                           Join({{0x20}, serializer.SerializeWithLengthPrefix(m)}));
    }
    // Pieces of one byte, so even the prefix arrives split. In the next seed 0x06 gives pieces of
    // four, the size of a prefix.
    seeds.emplace_back("frame_empty", Bytes{0x00, 0, 0, 0, 0});
    seeds.emplace_back("frame_null", Join({{0x06}, Prefixed("null")}));
    // 0x0E gives pieces of eight bytes over three frames in a row, the last of them empty. The
    // message is picked by its position in the list, so reordering that list changes the stored
    // seeds.
    seeds.emplace_back("stream_auth_and_heartbeat",
                       Join({{0x0E}, serializer.SerializeWithLengthPrefix(ClanMessage::RequestAuthentication("c", "p", "g", "t")),
                             serializer.SerializeWithLengthPrefix(OneClanMessageOfEachType()[14]), {0, 0, 0, 0}}));
    const std::string body = OneClanMessageOfEachType()[17].ToString();
    // An odd lead byte selects the body reader, so the JSON follows without a length prefix.
    seeds.emplace_back("body_options", Join({{0x01}, Bytes(body.begin(), body.end())}));
    const std::string sparse = R"({"messageType":22,"RuneId":4,"RuneLevel":1,"extra":[null,true,1.5]})";
    seeds.emplace_back("body_sparse", Join({{0x01}, Bytes(sparse.begin(), sparse.end())}));
    return seeds;
}

TEST(ClanChatCorpusTest, TheFuzzCorpusIsWhatTheSerializerWrites) {
    // A relative path: the test finds the corpus only when its working directory is the one that
    // holds the "coordinators" directory.
    const std::string dir = "coordinators/live/tests/fuzz/clan_chat_codec_corpus/";
    const bool write = std::getenv("DROVN_WRITE_CORPUS") != nullptr;
    for (const auto& [name, bytes] : SeedCorpus()) {
        SCOPED_TRACE(name);
        if (write) {
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // file before the read below. With the variable set the comparison still runs, now
            // against what was just written.
            std::ofstream(dir + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::ifstream in(dir + name, std::ios::binary);
        ASSERT_TRUE(in.good()) << "missing corpus file; run with DROVN_WRITE_CORPUS=1";
        // The extra parentheses keep this from being parsed as a function declaration. Stream
        // buffer iterators take the bytes as they are and skip no white space.
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
