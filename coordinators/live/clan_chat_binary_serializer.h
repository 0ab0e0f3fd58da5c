#pragma once
// The clan chat's framing. Both directions carry the same frames and nothing else: a body
// length L as 4 bytes, least significant first (it counts the body only), then L bytes of
// one ClanMessage as compact JSON text in UTF-8, its keys in the record's declaration order.
// A frame of length 0 holds a new record with every field at its default (a Chat message).
//
// Reading fails with FormatException for a negative length, a body shorter than its length
// ("Stream does not contain enough bytes for encoded string") and a body that is not a
// ClanMessage in JSON; a body of JSON null throws FrameWithoutRecord.
//
// The counters add up over every connection that shares the serializer; main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/coordinators/relay/byte_stream.h"
#include "rules/clan_message.h"

namespace Quarrystone::Drovn::Game {

class ClanChatBinarySerializer final : public ISerializer<SharedDataDefinitions::ClanMessage> {
public:
    using ClanMessage = SharedDataDefinitions::ClanMessage;

    // True, with the cursor 4 bytes further on, when at least 4 bytes remain; false and 0
    // otherwise.
    bool TryReadLengthPrefix(ByteStream& dataStream, int32_t& messageLength) override;
    // One frame at the cursor; counts one packet and 4 + L bytes.
    void SerializeWithLengthPrefix(ByteStream& dataStream, const ClanMessage& message) override;
    // One frame at the cursor; counts one packet and the bytes read.
    ClanMessage DeserializeWithLengthPrefix(ByteStream& dataStream) override;

    // The whole frame of a message (counted like the stream form).
    std::vector<uint8_t> SerializeWithLengthPrefix(const ClanMessage& message);
    // The prefix at an offset of a byte array; false and 0 when fewer than 4 bytes follow it.
    static bool TryReadLengthPrefix(std::span<const uint8_t> dataArray, size_t messageOffset, int32_t& messageLength);
    // A body of messageLength bytes at an offset (no prefix); nothing is counted.
    static ClanMessage DeserializeFromBuffer(std::span<const uint8_t> buffer, size_t offset, int32_t messageLength);

    int32_t packetsSent() const noexcept { return packetsSent_; }
    int64_t bytesSent() const noexcept { return bytesSent_; }
    int32_t packetsReceived() const noexcept { return packetsReceived_; }
    int64_t bytesReceived() const noexcept { return bytesReceived_; }

private:
    int32_t packetsSent_ = 0;
    int64_t bytesSent_ = 0;
    int32_t packetsReceived_ = 0;
    int64_t bytesReceived_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
