// The clan chat's frame reader and ClanMessage reader under arbitrary bytes. The first byte
// picks the reader: odd, the rest is one frame body for the ClanMessage reader; even, the rest
// is a byte stream that arrives in pieces of (first byte / 2) + 1 bytes in a 4096-byte receive
// buffer, read frame by frame as the polled connection reads it (the unread tail moved to the
// front after each piece), until a frame fails.
//
// Whatever decodes must re-encode to a frame that decodes to the same record and encodes to
// the same bytes again; a body that is not a ClanMessage must fail with FormatException (or
// hold no record); nothing may crash, read out of bounds, allocate by an unchecked count, or
// leave the buffer full without an error (a connection that could never read again).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <span>
#include <vector>

#include "coordinators/live/clan_chat_binary_serializer.h"
#include "coordinators/live/frame_reader.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Drovn::SharedDataDefinitions::ClanMessage;

namespace {

constexpr size_t kBufferSize = 4096;

void CheckReencodes(const ClanMessage& message) {
    ClanChatBinarySerializer serializer;
    const std::vector<uint8_t> frame = serializer.SerializeWithLengthPrefix(message);
    ByteStream stream{std::span<const uint8_t>(frame)};
    const ClanMessage back = serializer.DeserializeWithLengthPrefix(stream);
    if (!(back == message) || stream.Position() != frame.size()) std::abort();
    if (serializer.SerializeWithLengthPrefix(back) != frame) std::abort();
}

void ReadStream(const uint8_t* data, size_t size, size_t piece) {
    ClanChatBinarySerializer serializer;
    std::vector<uint8_t> buffer(kBufferSize);
    size_t held = 0;
    size_t offset = 0;
    while (offset < size) {
        const size_t room = buffer.size() - held;
        if (room == 0) std::abort();  // full without an error: the connection could never read again
        const size_t take = std::min({piece, room, size - offset});
        std::memcpy(buffer.data() + held, data + offset, take);
        held += take;
        offset += take;
        std::deque<ClanMessage> read;
        const FrameScan scan = ReadHeldFrames<ClanMessage>(serializer, buffer, held, read);
        if (scan.consumed > held) std::abort();
        for (const ClanMessage& message : read) CheckReencodes(message);
        if (scan.error) return;
        std::memmove(buffer.data(), buffer.data() + scan.consumed, held - scan.consumed);
        held -= scan.consumed;
    }
}

void ReadBody(const uint8_t* data, size_t size) {
    try {
        CheckReencodes(ClanChatBinarySerializer::DeserializeFromBuffer(std::span<const uint8_t>(data, size), 0,
                                                                       static_cast<int32_t>(size)));
    } catch (const FrameWithoutRecord&) {
    } catch (const FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    if ((data[0] & 1) != 0) {
        ReadBody(data + 1, size - 1);
    } else {
        ReadStream(data + 1, size - 1, static_cast<size_t>(data[0] / 2) + 1);
    }
    return 0;
}
