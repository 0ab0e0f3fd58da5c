/*
 * Checks the relay codec against exact bytes, round trips, broken frames, traffic counters and the
 * datagram form. Messages come from Of, which sets only the type, or from OneOfEachType; they are
 * encoded and then read back through Decode or a ByteStream. Several tests pick a message from
 * OneOfEachType by position, such as 4 for the command and 7 for the hash, so they depend on the
 * order that LengthsOfEveryLayout checks. The corpus test at the end compares stored files with
 * what the codec writes now, and can rewrite them.
 */
#include "battle/coordinators/relay/battle_relay_binary_serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/coordinators/tests/support/relay_messages.h"
#include "battle/simulation/turn_commands.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::Game::Testing::OneOfEachType;
using Quarrystone::Drovn::Game::Testing::SameMessage;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Type = NetworkMessage::MessageType;
using Bytes = std::vector<uint8_t>;

namespace {

NetworkMessage Of(Type type) {
    NetworkMessage m;
    m.messageType = type;
    return m;
}

// Reads from the first byte and does not itself look at what follows the frame, so a test that
// cares about the total size compares it separately.
NetworkMessage Decode(const Bytes& frame) {
    ByteStream stream{std::span<const uint8_t>(frame)};
    return BattleRelayBinarySerializer::ReadFrame(stream);
}

// Reads the prefix without decoding the body. EXPECT_TRUE does not stop the caller, so after a
// failed read the test goes on with whatever length holds.
int32_t LengthOf(const Bytes& frame) {
    int32_t length = 0;
    EXPECT_TRUE(BattleRelayBinarySerializer::TryReadLengthPrefix(frame, 0, length));
    return length;
}

// Literal bytes catch a change made alike in the writer and the reader, which a round trip would
// let through.
TEST(RelayCodecTest, ByteExactFrames) {
    // The prefix counts the bytes after itself: 4 for the type alone, so the whole frame is 8
    // bytes.
    EXPECT_THAT(BattleRelayBinarySerializer::SerializeWithLengthPrefix(Of(Type::KeepAlive)),
                ElementsAre(0x04, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(BattleRelayBinarySerializer::SerializeWithLengthPrefix(Of(Type::StartGates)),
                ElementsAre(0x04, 0, 0, 0, 0x0E, 0, 0, 0));

    // Length 20 is type 4, player 4, turn 4 and hash 8. Numbers go out low byte first, so turn
    // 0x0102 becomes 02 01 00 00.
    NetworkMessage hash = Of(Type::HashValueCommand);
    hash.playerIndex = 1;
    hash.lockStepTurnID = 0x0102;
    hash.simulationHashValue = 0x1122334455667788ull;
    EXPECT_THAT(BattleRelayBinarySerializer::SerializeWithLengthPrefix(hash),
                ElementsAre(20, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 0x02, 0x01, 0, 0,  //
                            0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11));

    NetworkMessage action = Of(Type::PlayerActionCommand);
    action.playerAction = Drovn::SharedDataDefinitions::GameAction{};
    action.playerAction->actionPositionX = -2;
    const Bytes actionFrame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(action);
    // An ASSERT, because the slice below would run past the end of a shorter vector. X starts at
    // 16: prefix 4, type 4, playerIndex 4, playerId 4.
    ASSERT_EQ(actionFrame.size(), 48u);
    EXPECT_EQ(LengthOf(actionFrame), 44);
    // playerIndex, then the action's playerId, then X as its 8-byte two's complement.
    EXPECT_THAT(Bytes(actionFrame.begin() + 16, actionFrame.begin() + 24), ElementsAre(0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));

    NetworkMessage end = Of(Type::EndBattle);
    end.gameCompletionInfo = NetworkMessage::CompletionInfo{};
    // Two entries in each list add 8 bytes apiece to the fixed 28, which gives the 44 expected
    // below.
    end.gameCompletionInfo->playerDestructionPoints = {3, 1};
    end.gameCompletionInfo->playerUsedRune = {true, false};
    const Bytes endFrame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(end);
    EXPECT_EQ(LengthOf(endFrame), 44);
    // The frame ends with the rune list: a count of 2, then each bool as a 4-byte integer, 1 for
    // true and 0 for false.
    EXPECT_THAT(Bytes(endFrame.end() - 12, endFrame.end()), ElementsAre(2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0));
}

// Holds the size of each layout as its fixed part plus its texts and list entries. A command with
// two actions is 24 + 36 * 2 = 96, so its frame takes 100 bytes.
TEST(RelayCodecTest, LengthsOfEveryLayout) {
    struct Case {
        Type type;
        // The value of the prefix: type and body, without the prefix's own 4 bytes.
        int32_t length;
    };
    // The texts of OneOfEachType are "p0:id" (5 bytes), "secret" (6) and "addr" (4); its
    // command carries two actions.
    const Case cases[] = {
        {Type::KeepAlive, 4},
        {Type::Identification, 12 + 5 + 6},
        {Type::StartGame, 64 + 5 + 6 + 4},
        {Type::StartBattle, 16 + 4},
        {Type::RequestConfirmCommand, 24 + 36 * 2},
        {Type::NotifyConfirmCommand, 12},
        {Type::EndBattle, 28 + 4 * 2 + 4 * 2},
        {Type::HashValueCommand, 20},
        {Type::PlayerActionCommand, 44},
        {Type::PlayerDisconnected, 8},
        {Type::PlayerJoined, 8},
        {Type::PlayerActionAcknowledged, 44},
        {Type::PlayerHashAcknowledged, 12},
        {Type::CatchUpQuickly, 8},
        {Type::StartGates, 4},
        {Type::Emote, 16},
        {Type::InvalidMatch, 4},
    };
    const std::vector<NetworkMessage> all = OneOfEachType();
    // The loop uses one index for both lists, so a message added to OneOfEachType needs a row here
    // at the same place.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        // Stops at the first type out of order, since the length and round trip checks after it
        // would compare unrelated entries.
        ASSERT_EQ(all[i].messageType, cases[i].type);
        const Bytes frame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(all[i]);
        EXPECT_EQ(LengthOf(frame), cases[i].length);
        EXPECT_EQ(frame.size(), static_cast<size_t>(cases[i].length) + 4);
        EXPECT_TRUE(SameMessage(Decode(frame), all[i]));
    }
}

TEST(RelayCodecTest, FieldsComeBackInLayoutOrder) {
    NetworkMessage start = Of(Type::StartBattle);
    start.playerIndex = 1;
    start.playerAddress = "1.2.3";
    start.lockStepTurnID = 77;
    start.gameSeed = 99;  // not carried by StartBattle
    const NetworkMessage back = Decode(BattleRelayBinarySerializer::SerializeWithLengthPrefix(start));
    EXPECT_EQ(back.playerIndex, 1);
    EXPECT_EQ(back.playerAddress, "1.2.3");
    EXPECT_EQ(back.lockStepTurnID, 77);
    // The seed of 99 is dropped on writing, so the decoded message has the field's default.
    EXPECT_EQ(back.gameSeed, 0u);

    NetworkMessage ident = Of(Type::Identification);  // an absent and an empty text are the same
    const Bytes identFrame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(ident);
    // 12 is the type and two text counts of zero, 4 bytes each.
    EXPECT_EQ(LengthOf(identFrame), 12);
    EXPECT_EQ(Decode(identFrame).player0Identification, "");
}

// Each case has to fail with its own message, not just fail, so a frame turned away by a different
// check than the one under test still shows up.
TEST(RelayCodecTest, MalformedFramesFail) {
    const Bytes good = BattleRelayBinarySerializer::SerializeWithLengthPrefix(OneOfEachType()[4]);  // a command
    struct Case {
        const char* name;
        Bytes frame;
        std::string message;
    };
    // Works on a copy and overwrites only the two low bytes of the prefix, so it suits lengths up
    // to 65535 on frames whose upper prefix bytes are already zero.
    auto withLength = [](Bytes frame, int32_t length) {
        frame[0] = static_cast<uint8_t>(length);
        frame[1] = static_cast<uint8_t>(length >> 8);
        return frame;
    };
    // Its true length is 20; the case that claims 19 cuts off the last byte of the hash.
    const Bytes hashFrame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(OneOfEachType()[7]);
    Bytes hugeCount = good;
    hugeCount[4 + 4 + 8 + 8] = 0xFF;  // the action count's low byte
    // With the high byte at 0x7F the count reads 0x7F0000FF, over two billion and still positive,
    // so it tests the size check and not a check for negative counts.
    hugeCount[4 + 4 + 8 + 8 + 3] = 0x7F;
    Bytes negativeText = BattleRelayBinarySerializer::SerializeWithLengthPrefix(OneOfEachType()[1]);
    // The frame is 4 + 23 = 27 bytes, which leaves 15 after this count, far fewer than 64.
    negativeText[8] = 0x40;  // first text count 64, past the frame's end
    const Case cases[] = {
        {"unknown type 15", {4, 0, 0, 0, 15, 0, 0, 0}, "Unknown message type 15"},
        {"type outside the table", {4, 0, 0, 0, 18, 0, 0, 0}, "Unknown message type 18"},
        {"body ending before L", withLength(hashFrame, 19), "ends inside its body"},
        {"count running past a short L", withLength(good, static_cast<int32_t>(good.size()) - 4 - 1), "runs past its end"},
        {"body ending after L", [&] {
             // The added byte really is there and the prefix is raised to 97 to include it, but
             // the command's layout uses only 96.
             Bytes longer = good;
             longer.push_back(0);
             return withLength(longer, static_cast<int32_t>(longer.size()) - 4);
         }(), "longer than the body"},
        {"count running past L", hugeCount, "runs past its end"},
        {"text running past L", negativeText, "Stream does not contain enough bytes for encoded string"},
        {"L too small for a type", {2, 0, 0, 0, 0, 0}, "leaves no room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A try block instead of EXPECT_THROW, because the message is compared too. ADD_FAILURE
        // lets the remaining cases run when nothing is thrown.
        try {
            Decode(c.frame);
            ADD_FAILURE() << "expected FormatException";
        } catch (const FormatException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // Writing refuses as well: a type without a layout is a format error, while a command message
    // with no command set is an invalid operation.
    EXPECT_THROW(BattleRelayBinarySerializer::SerializeWithLengthPrefix(Of(Type::UnusedDummyEntry1)), FormatException);
    EXPECT_THROW(BattleRelayBinarySerializer::SerializeWithLengthPrefix(Of(Type::RequestConfirmCommand)),
                 InvalidOperationException);
}

TEST(RelayCodecTest, CountersCountFramesWithTheirPrefix) {
    BattleRelayBinarySerializer serializer;
    // Larger than the 32 bytes written below, so the stream has to be cut to its used part before
    // reading.
    std::vector<uint8_t> buffer(256);
    ByteStream stream{std::span<uint8_t>(buffer)};
    serializer.SerializeWithLengthPrefix(stream, Of(Type::KeepAlive));
    serializer.SerializeWithLengthPrefix(stream, OneOfEachType()[7]);  // HashValueCommand
    EXPECT_EQ(serializer.packetsSent.load(), 2);
    // KeepAlive takes 4 + 4 bytes and the hash 4 + 20; the prefixes count as traffic.
    EXPECT_EQ(serializer.bytesSent.load(), 8 + 24);

    // Ends the stream after the second frame. Without this the unused rest of the buffer would
    // still lie ahead, and the last TryReadLengthPrefix would not meet the end.
    stream.SetLength(stream.Position());
    stream.SetPosition(0);
    int32_t length = 0;
    EXPECT_TRUE(serializer.TryReadLengthPrefix(stream, length));
    EXPECT_EQ(length, 4);
    // Back to the first prefix, so that both frames are read whole whatever the look at the length
    // consumed.
    stream.SetPosition(0);
    serializer.DeserializeWithLengthPrefix(stream);
    serializer.DeserializeWithLengthPrefix(stream);
    // Two, not three: reading a prefix alone does not count as a packet.
    EXPECT_EQ(serializer.packetsReceived.load(), 2);
    EXPECT_EQ(serializer.bytesReceived.load(), 32);
    EXPECT_FALSE(serializer.TryReadLengthPrefix(stream, length));
    // A failed read sets the length to 0 and does not leave the earlier 4 in place.
    EXPECT_EQ(length, 0);

    // A fixed stream without room fails the write.
    std::vector<uint8_t> tiny(6);
    ByteStream small{std::span<uint8_t>(tiny)};
    EXPECT_THROW(serializer.SerializeWithLengthPrefix(small, Of(Type::KeepAlive)), NotSupportedException);
    // The frame needs 8 bytes and only 6 exist; the failed write must not raise the count.
    EXPECT_EQ(serializer.packetsSent.load(), 2);
}

TEST(RelayCodecTest, UdpStarterAndFrames) {
    ByteStream datagram;
    BattleRelayBinarySerializer::WriteUDPStarter(datagram, "guid-1", "s3cret");
    // 16 is a 4-byte tag with its count, 8 in all, and one 4-byte count each for the guid and the
    // secret.
    EXPECT_EQ(datagram.Length(), 16u + 6u + 6u);
    BattleRelayBinarySerializer::WriteUDPMessage(datagram, OneOfEachType()[4]);
    const Bytes bytes = datagram.ToArray();

    struct Case {
        const char* guid;
        const char* secret;
        bool verified;
    };
    // The third case differs only in letter case, so the secret has to match exactly.
    for (const Case c : {Case{"guid-1", "s3cret", true}, Case{"guid-2", "s3cret", false}, Case{"guid-1", "S3CRET", false}}) {
        SCOPED_TRACE(std::string(c.guid) + "/" + c.secret);
        ByteStream read{std::span<const uint8_t>(bytes)};
        EXPECT_EQ(BattleRelayBinarySerializer::VerifyUDPStarter(read, c.guid, c.secret), c.verified);
        // The message is read from where the accepted starter ended, and it must use up the
        // datagram.
        if (c.verified) {
            EXPECT_TRUE(SameMessage(BattleRelayBinarySerializer::ReadUDPMessage(read), OneOfEachType()[4]));
            EXPECT_EQ(read.Remaining(), 0u);
        }
    }
    // Another match: the secret is not even read.
    ByteStream other{std::span<const uint8_t>(bytes)};
    EXPECT_FALSE(BattleRelayBinarySerializer::VerifyUDPStarter(other, "guid-X", "s3cret"));
    // Tag 8, then the guid's count and text, 4 + 6. The position shows that reading stopped before
    // the secret.
    EXPECT_EQ(other.Position(), 8u + 10u);

    std::string guid, secret;
    ByteStream starter{std::span<const uint8_t>(bytes)};
    EXPECT_TRUE(BattleRelayBinarySerializer::ReadUDPStarter(starter, guid, secret));
    EXPECT_EQ(guid, "guid-1");
    EXPECT_EQ(secret, "s3cret");
    const Bytes wrongTag{4, 0, 0, 0, 'v', 'e', 'x', 'a', 0, 0, 0, 0};
    ByteStream wrong{std::span<const uint8_t>(wrongTag)};
    EXPECT_FALSE(BattleRelayBinarySerializer::ReadUDPStarter(wrong, guid, secret));
    // guid still held "guid-1" from the read before, so this shows that a refused starter clears
    // it.
    EXPECT_EQ(guid, "");
}

}  // namespace

namespace {

// The fuzz harness's seed corpus, as the codec writes it: a mode byte (0 a TCP stream, 1 a
// datagram), then the bytes. DROVN_WRITE_CORPUS=1 rewrites the files.
std::vector<std::pair<std::string, Bytes>> SeedCorpus() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const NetworkMessage& m : OneOfEachType()) {
        Bytes bytes{0};
        const Bytes frame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(m);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        // Named by the type's number and not by its position in the list, so reordering
        // OneOfEachType leaves the file names alone.
        seeds.emplace_back("frame_" + std::to_string(static_cast<int>(m.messageType)), bytes);
    }
    // One mode byte in front of both frames, so the second frame begins right where the first
    // ends.
    Bytes two{0};
    for (const int i : {4, 7}) {
        const Bytes frame = BattleRelayBinarySerializer::SerializeWithLengthPrefix(OneOfEachType()[i]);
        two.insert(two.end(), frame.begin(), frame.end());
    }
    seeds.emplace_back("stream_two_frames", two);
    // The number is a position in OneOfEachType; -1 stands for a datagram that carries the starter
    // and no message.
    for (const auto& [name, index] : {std::pair<std::string, int>{"datagram_heartbeat", -1},
                                      {"datagram_command", 4}, {"datagram_action", 8}}) {
        ByteStream datagram;
        const uint8_t mode = 1;
        datagram.Write(&mode, 1);
        BattleRelayBinarySerializer::WriteUDPStarter(datagram, "0b7c3f6e-guid", "secret-1");
        if (index >= 0) BattleRelayBinarySerializer::WriteUDPMessage(datagram, OneOfEachType()[static_cast<size_t>(index)]);
        seeds.emplace_back(name, datagram.ToArray());
    }
    return seeds;
}

TEST(RelayCodecCorpusTest, TheFuzzCorpusIsWhatTheCodecWrites) {
    // A relative path, so the test has to start in the directory that contains battle/.
    const std::string dir = "battle/coordinators/tests/fuzz/relay_codec_corpus/";
    // Only the variable's presence counts: setting it to 0 rewrites the files too.
    const bool write = std::getenv("DROVN_WRITE_CORPUS") != nullptr;
    for (const auto& [name, bytes] : SeedCorpus()) {
        SCOPED_TRACE(name);
        if (write) {
            // The temporary stream closes at the end of this statement, so the bytes are on file
            // before the read below. It creates no directories; the corpus directory must exist.
            std::ofstream(dir + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                              static_cast<std::streamsize>(bytes.size()));
        }
        // Read back after a rewrite as well, so a write that failed does not pass unnoticed.
        std::ifstream in(dir + name, std::ios::binary);
        ASSERT_TRUE(in.good()) << "missing corpus file; run with DROVN_WRITE_CORPUS=1";
        // The extra parentheses keep this from being parsed as a function declaration.
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes);
    }
}

}  // namespace
