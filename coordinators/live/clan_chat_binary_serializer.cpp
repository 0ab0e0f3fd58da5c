/*
 * Frames each clan message as a four-byte little-endian length followed by a text body, and turns
 * such frames back into messages through the JSON reader. A caller with a stream can write or read
 * a whole frame in one call. A caller with a raw buffer first takes the length with
 * TryReadLengthPrefix, then passes the offset of the body to DeserializeFromBuffer. Only the
 * stream calls that handle whole frames update the packet and byte counters.
 */
#include "coordinators/live/clan_chat_binary_serializer.h"

#include <limits>
#include <string>
#include <string_view>

#include "coordinators/live/frame_reader.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;

int32_t LittleEndian(const uint8_t* b) noexcept {
    // The bytes are widened to unsigned first, so that shifting a high b[3] by 24 cannot overflow
    // a signed int. FF FF FF FF comes out as -1, so callers must expect negative lengths.
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

SharedDataDefinitions::ClanMessage DecodeBody(std::string_view body) {
    std::optional<SharedDataDefinitions::ClanMessage> message = Json::ReadJson<SharedDataDefinitions::ClanMessage>(body);
    if (!message) throw FrameWithoutRecord("The frame holds no clan message");
    return std::move(*message);
}

}  // namespace

// With fewer than four bytes left it reads nothing, so the caller can try again once more data has
// arrived. On success the cursor stands at the body; the length itself is not checked.
bool ClanChatBinarySerializer::TryReadLengthPrefix(ByteStream& dataStream, int32_t& messageLength) {
    messageLength = 0;
    if (dataStream.Remaining() < 4) return false;
    uint8_t prefix[4];
    dataStream.Read(prefix, 4);
    messageLength = LittleEndian(prefix);
    return true;
}

bool ClanChatBinarySerializer::TryReadLengthPrefix(std::span<const uint8_t> dataArray, size_t messageOffset,
                                                   int32_t& messageLength) {
    messageLength = 0;
    // The offset is tested first because the unsigned subtraction would wrap if it lay past the
    // end.
    if (messageOffset > dataArray.size() || dataArray.size() - messageOffset < 4) return false;
    messageLength = LittleEndian(dataArray.data() + messageOffset);
    return true;
}

void ClanChatBinarySerializer::SerializeWithLengthPrefix(ByteStream& dataStream, const ClanMessage& message) {
    const size_t start = dataStream.Position();
    const std::string body = message.ToString();
    // Checked before anything is written, so an oversized body leaves the stream and the counters
    // as they were. The limit is that of int32_t because readers take the prefix as signed.
    if (body.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw ArgumentOutOfRangeException("The clan message is too long for a frame");
    }
    const auto length = static_cast<uint32_t>(body.size());
    // A body of 300 bytes gives 2C 01 00 00.
    const uint8_t prefix[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    dataStream.Write(prefix, 4);
    dataStream.Write(body.data(), body.size());
    if (dataStream.Position() > start) {
        packetsSent_ = WrapAdd32(packetsSent_, 1);
        // The prefix counts too: a 10-byte body adds 14.
        bytesSent_ = WrapAdd(bytesSent_, static_cast<int64_t>(dataStream.Position() - start));
    }
}

std::vector<uint8_t> ClanChatBinarySerializer::SerializeWithLengthPrefix(const ClanMessage& message) {
    ByteStream stream;
    SerializeWithLengthPrefix(stream, message);
    return stream.ToArray();
}

ClanChatBinarySerializer::ClanMessage ClanChatBinarySerializer::DeserializeWithLengthPrefix(ByteStream& dataStream) {
    const size_t start = dataStream.Position();
    // Counted once the cursor has moved, whether the body then decodes or not.
    struct Count {
        ClanChatBinarySerializer& serializer;
        ByteStream& stream;
        size_t start;
        // As a destructor it runs on returns and throws alike, after the cursor has reached its
        // final position.
        ~Count() {
            if (stream.Position() <= start) return;
            serializer.packetsReceived_ = WrapAdd32(serializer.packetsReceived_, 1);
            serializer.bytesReceived_ = WrapAdd(serializer.bytesReceived_, static_cast<int64_t>(stream.Position() - start));
        }
    } count{*this, dataStream, start};

    uint8_t prefix[4];
    dataStream.Read(prefix, 4);
    const int32_t length = LittleEndian(prefix);
    if (length == 0) return ClanMessage{};
    // Must precede the cast to size_t, which would turn -1 into a huge count and send it into the
    // branch that drains the stream.
    if (length < 0) throw FormatException("Negative frame length " + std::to_string(length));
    if (dataStream.Remaining() < static_cast<size_t>(length)) {
        // A truncated frame is consumed, not kept for a retry. With a prefix of 10 and 6 bytes
        // left, the cursor goes to the end and 10 bytes are counted as received.
        dataStream.SetPosition(dataStream.Length());
        throw FormatException("Stream does not contain enough bytes for encoded string");
    }
    std::string body(static_cast<size_t>(length), '\0');
    dataStream.Read(body.data(), body.size());
    return DecodeBody(body);
}

ClanChatBinarySerializer::ClanMessage ClanChatBinarySerializer::DeserializeFromBuffer(std::span<const uint8_t> buffer,
                                                                                      size_t offset, int32_t messageLength) {
    // The sign is tested before the cast and the offset before the subtraction, so neither can
    // wrap and let a bad range through.
    if (messageLength < 0 || offset > buffer.size() || buffer.size() - offset < static_cast<size_t>(messageLength)) {
        throw ArgumentOutOfRangeException("The body lies outside the buffer");
    }
    return DecodeBody(std::string_view(reinterpret_cast<const char*>(buffer.data() + offset),
                                       static_cast<size_t>(messageLength)));
}

}  // namespace Quarrystone::Drovn::Game
