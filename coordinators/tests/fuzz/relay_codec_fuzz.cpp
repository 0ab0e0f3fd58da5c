// The relay codec under arbitrary bytes. The first byte picks the reader: even, a TCP byte
// stream read frame by frame as the connection reads it; odd, a UDP datagram (starter, then
// frames). Whatever decodes must re-encode to the bytes it came from (rune flags other than
// 0 and 1 excepted: they read as true and are written as 1); anything else must fail with a
// FormatException, never crash, read out of bounds or allocate by an unchecked count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "coordinators/relay/battle_relay_binary_serializer.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

void CheckReencodes(const uint8_t* frame, size_t size, const NetworkMessage& message) {
    const std::vector<uint8_t> again = BattleRelayBinarySerializer::SerializeWithLengthPrefix(message);
    if (again.size() != size) std::abort();
    if (message.messageType == NetworkMessage::MessageType::EndBattle) {
        // Flags normalise to 0 or 1: writing what was read is stable.
        ByteStream stream{std::span<const uint8_t>(again)};
        if (BattleRelayBinarySerializer::SerializeWithLengthPrefix(BattleRelayBinarySerializer::ReadFrame(stream)) != again)
            std::abort();
        return;
    }
    if (std::memcmp(again.data(), frame, size) != 0) std::abort();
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
