// The relay codec under arbitrary bytes. The first byte picks the reader: even, a TCP byte
// stream read frame by frame as the connection reads it; odd, a UDP datagram (starter, then
// frames). Whatever decodes must re-encode to the bytes it came from (text counts below 0,
// read as empty, and rune flags other than 0 or 1, read as true, excepted); anything else
// must fail with a FormatException, never crash, read out of bounds or allocate by an
// unchecked count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "battle/coordinators/relay/battle_relay_binary_serializer.h"
#include "battle/coordinators/tests/support/relay_messages.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

// Whether a frame holds a text count below 0 or a rune flag other than 0 or 1: the only
// encodings that do not come back byte for byte.
bool NonCanonical(const uint8_t* frame, size_t size, const NetworkMessage& message) {
    // Zeroing the counts and clamping the flags is what re-encoding does: compare with that.
    std::vector<uint8_t> canonical(frame, frame + size);
    auto at = [&](size_t offset) {
        return static_cast<int32_t>(static_cast<uint32_t>(canonical[offset]) | static_cast<uint32_t>(canonical[offset + 1]) << 8 |
                                    static_cast<uint32_t>(canonical[offset + 2]) << 16 |
                                    static_cast<uint32_t>(canonical[offset + 3]) << 24);
    };
    auto put = [&](size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) canonical[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    using Type = NetworkMessage::MessageType;
    size_t offset = 8;
    auto text = [&] {
        const int32_t count = at(offset);
        if (count < 0) put(offset, 0);
        offset += 4 + static_cast<size_t>(count > 0 ? count : 0);
    };
    switch (message.messageType) {
        case Type::Identification: text(); text(); break;
        case Type::StartGame: offset += 12; text(); text(); text(); break;
        case Type::StartBattle: offset += 4; text(); break;
        case Type::EndBattle: {
            offset += 16;
            offset += 4 + 4 * static_cast<size_t>(at(offset));
            const size_t flags = static_cast<size_t>(at(offset));
            offset += 4;
            for (size_t i = 0; i < flags; ++i, offset += 4) put(offset, at(offset) != 0 ? 1 : 0);
            break;
        }
        default: return false;
    }
    return canonical == BattleRelayBinarySerializer::SerializeWithLengthPrefix(message);
}

void CheckReencodes(const uint8_t* frame, size_t size, const NetworkMessage& message) {
    const std::vector<uint8_t> again = BattleRelayBinarySerializer::SerializeWithLengthPrefix(message);
    if (again.size() != size) std::abort();
    // What was written reads back as the same message and writes the same bytes again.
    ByteStream stream{std::span<const uint8_t>(again)};
    const NetworkMessage back = BattleRelayBinarySerializer::ReadFrame(stream);
    if (!Testing::SameMessage(back, message)) std::abort();
    if (BattleRelayBinarySerializer::SerializeWithLengthPrefix(back) != again) std::abort();
    // Canonical frames come back byte for byte; only a text count below 0 (read as empty,
    // written as 0) and a rune flag other than 0 or 1 (read as true, written as 1) change.
    if (std::memcmp(again.data(), frame, size) != 0 && !NonCanonical(frame, size, message)) std::abort();
}

// Reads frames as long as whole ones are there; false once one is malformed.
bool ReadFrames(ByteStream& stream) {
    BattleRelayBinarySerializer serializer;
    for (;;) {
        const size_t start = stream.Position();
        int32_t length = 0;
        if (!serializer.TryReadLengthPrefix(stream, length)) return true;
        stream.SetPosition(start);
        if (length >= 0 && stream.Length() - start - 4 < static_cast<size_t>(length)) return true;
        try {
            const NetworkMessage message = serializer.DeserializeWithLengthPrefix(stream);
            CheckReencodes(stream.Data() + start, stream.Position() - start, message);
        } catch (const FormatException&) {
            return false;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool datagram = (data[0] & 1) != 0;
    ByteStream stream{std::span<const uint8_t>(data + 1, size - 1)};
    if (!datagram) {
        ReadFrames(stream);
        return 0;
    }
    std::string guid, secret;
    if (!BattleRelayBinarySerializer::ReadUDPStarter(stream, guid, secret)) return 0;
    while (stream.Remaining() > 0) {
        const size_t start = stream.Position();
        try {
            const NetworkMessage message = BattleRelayBinarySerializer::ReadUDPMessage(stream);
            CheckReencodes(stream.Data() + start, stream.Position() - start, message);
        } catch (const FormatException&) {
            break;
        }
    }
    return 0;
}
