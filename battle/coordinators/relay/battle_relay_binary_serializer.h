#pragma once
// The relay's binary codec. A TCP frame is a signed 32-bit little-endian length L, then L
// bytes: the signed 32-bit message type and the type's body, field by field, little-endian,
// without padding. A UDP datagram is a starter ("vexo", the match GUID, the battle secret, each
// as a text) followed by frames.
//
// Reading checks every frame against its L: the body must end exactly at L, a text or array
// count must fit in what is left of the frame, and nothing is allocated before its bytes are
// known to be there. A frame that breaks this, or names a type without a layout, fails with
// FormatException (e.g. "Unknown message type 15"). Texts travel as their bytes, as UTF-8
// from this side; an absent and an empty text are the same.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/coordinators/network_message.h"
#include "battle/coordinators/relay/byte_stream.h"

namespace Quarrystone::Drovn::Game {

class BattleRelayBinarySerializer final : public ISerializer<NetworkMessage> {
public:
    // Counters of the TCP frames (the UDP operations change none). The connection counts on
    // its I/O thread while the owner may read them: atomic, wrapping on overflow.
    std::atomic<int32_t> packetsSent{0};
    std::atomic<int64_t> bytesSent{0};
    std::atomic<int32_t> packetsReceived{0};
    std::atomic<int64_t> bytesReceived{0};

    bool TryReadLengthPrefix(ByteStream& dataStream, int32_t& messageLength) override;
    // One frame; counts one packet and L + 4 bytes.
    void SerializeWithLengthPrefix(ByteStream& dataStream, const NetworkMessage& message) override;
    // One frame; counts one packet and L + 4 bytes.
    NetworkMessage DeserializeWithLengthPrefix(ByteStream& dataStream) override;

    // Writes four zero bytes, the type and body, then L into the four bytes; leaves the
    // position at the frame's end. Fails with InvalidOperationException for a record without
    // the command, action or completion info that its layout carries.
    static void StaticSerializeWithLengthPrefix(ByteStream& dataStream, const NetworkMessage& message);
    static std::vector<uint8_t> SerializeWithLengthPrefix(const NetworkMessage& message);
    // Reads one frame at the position and leaves the position after it.
    static NetworkMessage ReadFrame(ByteStream& dataStream);

    // The type and body of one message, without the length; DeserializeMessage reads at most
    // bodyLength bytes and fails unless the body takes exactly that many.
    static void SerializeMessage(ByteStream& stream, const NetworkMessage& message);
    static NetworkMessage DeserializeMessage(ByteStream& stream, size_t bodyLength);

    static bool TryReadLengthPrefix(std::span<const uint8_t> dataArray, size_t messageOffset, int32_t& messageLength);

    static void WriteUDPStarter(ByteStream& outStream, std::string_view matchGUID, std::string_view clientSecret);
    // Reads the tag, the GUID and the secret, stopping at the first that differs; true only
    // when all three are equal (exact, case-sensitive). Never throws.
    static bool VerifyUDPStarter(ByteStream& readStream, std::string_view matchGUID, std::string_view clientSecret);
    // False, both outputs empty, unless the tag is "vexo". Never throws.
    static bool ReadUDPStarter(ByteStream& readStream, std::string& matchGUID, std::string& clientSecret);
    static void WriteUDPMessage(ByteStream& outStream, const NetworkMessage& message);
    // One frame of a datagram.
    static NetworkMessage ReadUDPMessage(ByteStream& dataStream);

    static constexpr std::string_view kUdpTag = "vexo";
};

}  // namespace Quarrystone::Drovn::Game
