/*
 * Turns battle messages into byte frames and back, with one switch that writes and one that reads
 * the same field order for each type. Outgoing, a zero length is written, then type and body, and
 * the length is filled in last. Incoming, ReadFrame takes the length and DeserializeMessage reads
 * the body through a Reader that stops at the frame's end. The stream's position is the shared
 * state: each helper starts where the previous one stopped, so calls must follow the layout's
 * order.
 */
#include "battle/coordinators/relay/battle_relay_binary_serializer.h"

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "battle/simulation/turn_commands.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

using MessageType = NetworkMessage::MessageType;
using SharedDataDefinitions::GameAction;

// The size of one action as WriteAction lays it out: 4 + 8 + 8 + 4 + 4 + 4 + 4 = 36. Command()
// judges a count by it, so a field added to WriteAction and Action() must be added here too, or
// the count check no longer fits the data.
constexpr size_t kActionBytes = 36;

// ---- writing ------------------------------------------------------------------------------

void WriteInt32(ByteStream& s, int32_t v) {
    // Shifting the unsigned form makes the byte order independent of the host and the sign:
    // 0x01020304 goes out as 04 03 02 01, and -1 as four FF bytes.
    const auto u = static_cast<uint32_t>(v);
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
    s.Write(bytes, 4);
}
void WriteUInt32(ByteStream& s, uint32_t v) { WriteInt32(s, static_cast<int32_t>(v)); }
void WriteUInt64(ByteStream& s, uint64_t v) {
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    s.Write(bytes, 8);
}
void WriteInt64(ByteStream& s, int64_t v) { WriteUInt64(s, static_cast<uint64_t>(v)); }
void WriteString(ByteStream& s, std::string_view text) {
    // The length travels as a signed 32-bit number, so a larger size could not be told to the
    // reader. It counts bytes, not characters, and no terminator follows: "vexo" takes 4 + 4 = 8
    // bytes.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArgumentException("A text of the relay protocol is longer than 2 GiB.");
    WriteInt32(s, static_cast<int32_t>(text.size()));
    s.Write(text.data(), text.size());
}
void WriteCount(ByteStream& s, size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArgumentException("A list of the relay protocol is too long.");
    WriteInt32(s, static_cast<int32_t>(count));
}

// The order must match Action() field for field. Two fields of equal width swapped on one side
// still fill 36 bytes, so no length check would notice.
void WriteAction(ByteStream& s, const GameAction& a) {
    WriteInt32(s, a.playerId);
    WriteInt64(s, a.actionPositionX);
    WriteInt64(s, a.actionPositionY);
    WriteInt32(s, a.targetSimulationFrame);
    WriteInt32(s, a.actionId);
    WriteInt32(s, static_cast<int32_t>(a.actionType));
    WriteInt32(s, a.actionNumber);
}

void WriteCommand(ByteStream& s, const ComboCommand& command) {
    WriteUInt64(s, command.simulationHashValue);
    WriteCount(s, command.gameActions.size());
    for (const GameAction& action : command.gameActions) WriteAction(s, action);
}

// Returns a reference into the message itself, valid only as long as the message is. For an absent
// part the error gives type and part, as in "A message of type 2 needs its game action."
template <class T>
const T& Need(const std::optional<T>& part, const char* what, MessageType type) {
    if (!part) throw InvalidOperationException(std::string("A message of type ") + std::to_string(static_cast<int32_t>(type)) +
                                               " needs its " + what + ".");
    return *part;
}

[[noreturn]] void UnknownType(int32_t type) { throw FormatException("Unknown message type " + std::to_string(type)); }

// ---- reading within a frame ---------------------------------------------------------------

// Reads from the stream up to a limit: the end of the frame's body.
class Reader {
public:
    // The limit is a position in the stream, not a count. The reader keeps no position of its own
    // but moves the stream's, so a second reader goes on where the first stopped.
    Reader(ByteStream& stream, size_t limit) : s_(stream), limit_(limit) {}

    // SetPosition accepts positions past the end, where the unsigned subtraction would wrap to a
    // huge number; there, nothing is left.
    size_t Left() const noexcept { return limit_ > s_.Position() ? limit_ - s_.Position() : 0; }

    // Every read of the class comes down to this check. It runs before the stream is touched, so a
    // failed read does not move the position.
    void Bytes(void* out, size_t count) {
        if (count > Left()) throw FormatException("The frame ends inside its body.");
        s_.Read(out, count);
    }
    int32_t Int32() {
        uint8_t b[4];
        Bytes(b, 4);
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                    static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    uint32_t UInt32() { return static_cast<uint32_t>(Int32()); }
    uint64_t UInt64() {
        uint8_t b[8];
        Bytes(b, 8);
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
        return v;
    }
    int64_t Int64() { return static_cast<int64_t>(UInt64()); }

    // A count of items of itemBytes each that must fit in what is left of the frame.
    size_t Count(size_t itemBytes) {
        const int32_t count = Int32();
        if (count < 0) throw FormatException("A list of the frame has a negative count.");
        // Dividing what is left avoids a product that could overflow. With 80 bytes left and items
        // of 36, 80 / 36 = 2, so a count of 3 is refused.
        if (static_cast<size_t>(count) > Left() / itemBytes)
            throw FormatException("A list of the frame runs past its end.");
        return static_cast<size_t>(count);
    }

    std::string String() {
        const int32_t count = Int32();
        // A negative length reads as an empty text here, whereas Count() treats a negative number
        // as an error.
        if (count <= 0) return {};
        if (static_cast<size_t>(count) > Left())
            throw FormatException("Stream does not contain enough bytes for encoded string");
        std::string text(static_cast<size_t>(count), '\0');
        Bytes(text.data(), text.size());
        return text;
    }

    GameAction Action() {
        // Each read needs its own statement: as arguments of one call, their order would be
        // unspecified and the fields could be mixed up.
        GameAction a;
        a.playerId = Int32();
        a.actionPositionX = Int64();
        a.actionPositionY = Int64();
        a.targetSimulationFrame = Int32();
        a.actionId = Int32();
        a.actionType = static_cast<SharedDataDefinitions::ActionType>(Int32());
        a.actionNumber = Int32();
        return a;
    }

    std::shared_ptr<ComboCommand> Command() {
        auto command = std::make_shared<ComboCommand>();
        command->simulationHashValue = UInt64();
        // In a body of 60 bytes, 24 are gone by now (type, player, turn, hash, count), so 36 / 36
        // = 1 action is the most that reserve can be asked for.
        const size_t count = Count(kActionBytes);
        command->gameActions.reserve(count);
        for (size_t i = 0; i < count; ++i) command->gameActions.push_back(Action());
        return command;
    }

private:
    ByteStream& s_;
    size_t limit_;
};

}  // namespace

// ---- messages -----------------------------------------------------------------------------

void BattleRelayBinarySerializer::SerializeMessage(ByteStream& s, const NetworkMessage& m) {
    const auto type = static_cast<int32_t>(m.messageType);
    // Evaluated only in the cases that call it, so types without an action may leave playerAction
    // absent.
    auto action = [&]() -> const GameAction& { return Need(m.playerAction, "game action", m.messageType); };
    switch (m.messageType) {
        case MessageType::KeepAlive:
        case MessageType::StartGates:
        case MessageType::InvalidMatch:
            WriteInt32(s, type);
            return;
        case MessageType::Identification:
            WriteInt32(s, type);
            WriteString(s, m.player0Identification);
            WriteString(s, m.player1Identification);
            return;
        case MessageType::StartGame:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteUInt32(s, m.gameSeed);
            WriteInt32(s, m.lockStepTurnID);
            WriteString(s, m.player0Identification);
            WriteString(s, m.player1Identification);
            WriteString(s, m.playerAddress);
            WriteAction(s, action());
            return;
        case MessageType::StartBattle:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            // The address comes before the turn here, while StartGame has the turn first; the
            // reader follows the same order.
            WriteString(s, m.playerAddress);
            WriteInt32(s, m.lockStepTurnID);
            return;
        case MessageType::RequestConfirmCommand:
            // Need() takes an optional, but command is a shared pointer, so its absence is tested
            // by hand before it is dereferenced below.
            if (!m.command) throw InvalidOperationException("A message of type 4 needs its command.");
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteInt32(s, m.lockStepTurnID);
            WriteCommand(s, *m.command);
            return;
        case MessageType::NotifyConfirmCommand:
        case MessageType::PlayerHashAcknowledged:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteInt32(s, m.lockStepTurnID);
            return;
        case MessageType::EndBattle: {
            const auto& info = Need(m.gameCompletionInfo, "completion info", m.messageType);
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteInt32(s, m.lockStepTurnID);
            WriteInt32(s, static_cast<int32_t>(info.completedReason));
            WriteInt32(s, static_cast<int32_t>(info.winner));
            // Each list carries its own count, and the reader does not require the two to agree.
            // With two entries in each, the body is 5 * 4 + (4 + 2 * 4) + (4 + 2 * 4) = 44 bytes.
            WriteCount(s, info.playerDestructionPoints.size());
            for (const int32_t points : info.playerDestructionPoints) WriteInt32(s, points);
            WriteCount(s, info.playerUsedRune.size());
            for (const bool used : info.playerUsedRune) WriteInt32(s, used ? 1 : 0);
            return;
        }
        case MessageType::HashValueCommand:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteInt32(s, m.lockStepTurnID);
            WriteUInt64(s, m.simulationHashValue);
            return;
        case MessageType::PlayerActionCommand:
        case MessageType::PlayerActionAcknowledged:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteAction(s, action());
            return;
        case MessageType::PlayerDisconnected:
        case MessageType::PlayerJoined:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            return;
        case MessageType::CatchUpQuickly:
            WriteInt32(s, type);
            WriteInt32(s, m.lockStepTurnID);
            return;
        case MessageType::Emote:
            WriteInt32(s, type);
            WriteInt32(s, m.playerIndex);
            WriteInt32(s, m.lockStepTurnID);
            WriteUInt32(s, m.gameSeed);
            return;
        case MessageType::UnusedDummyEntry1:
            break;
    }
    // Reached by UnusedDummyEntry1 and by numbers outside the enum, since the cases with a layout
    // return. Nothing has been written by then.
    UnknownType(type);
}

NetworkMessage BattleRelayBinarySerializer::DeserializeMessage(ByteStream& stream, size_t bodyLength) {
    // Keeps the limit within the stream, so the sum on the next line cannot wrap and Left() never
    // promises more than the stream holds.
    if (bodyLength > stream.Remaining()) throw FormatException("The frame is longer than the bytes given.");
    Reader r(stream, stream.Position() + bodyLength);
    NetworkMessage m;
    const int32_t type = r.Int32();
    // The enum has a fixed underlying type, so any 32-bit number may be converted; one without a
    // case goes to default, which reports the raw number.
    m.messageType = static_cast<MessageType>(type);
    switch (m.messageType) {
        case MessageType::KeepAlive:
        case MessageType::StartGates:
        case MessageType::InvalidMatch:
            break;
        case MessageType::Identification:
            m.player0Identification = r.String();
            m.player1Identification = r.String();
            break;
        case MessageType::StartGame:
            m.playerIndex = r.Int32();
            m.gameSeed = r.UInt32();
            m.lockStepTurnID = r.Int32();
            m.player0Identification = r.String();
            m.player1Identification = r.String();
            m.playerAddress = r.String();
            m.playerAction = r.Action();
            break;
        case MessageType::StartBattle:
            m.playerIndex = r.Int32();
            m.playerAddress = r.String();
            m.lockStepTurnID = r.Int32();
            break;
        case MessageType::RequestConfirmCommand:
            m.playerIndex = r.Int32();
            m.lockStepTurnID = r.Int32();
            m.command = r.Command();
            break;
        case MessageType::NotifyConfirmCommand:
        case MessageType::PlayerHashAcknowledged:
            m.playerIndex = r.Int32();
            m.lockStepTurnID = r.Int32();
            break;
        case MessageType::EndBattle: {
            m.playerIndex = r.Int32();
            m.lockStepTurnID = r.Int32();
            NetworkMessage::CompletionInfo info;
            info.completedReason = static_cast<SharedDataDefinitions::BattleCompletedReason>(r.Int32());
            info.winner = static_cast<SharedDataDefinitions::WinningPlayer>(r.Int32());
            // Count() runs before assign, so the list's size has been checked against the frame
            // before the loop fills it in place.
            info.playerDestructionPoints.assign(r.Count(4), 0);
            for (int32_t& points : info.playerDestructionPoints) points = r.Int32();
            info.playerUsedRune.assign(r.Count(4), false);
            for (size_t i = 0; i < info.playerUsedRune.size(); ++i) info.playerUsedRune[i] = r.Int32() != 0;
            m.gameCompletionInfo = std::move(info);
            break;
        }
        case MessageType::HashValueCommand:
            m.playerIndex = r.Int32();
            m.lockStepTurnID = r.Int32();
            m.simulationHashValue = r.UInt64();
            break;
        case MessageType::PlayerActionCommand:
        case MessageType::PlayerActionAcknowledged:
            m.playerIndex = r.Int32();
            m.playerAction = r.Action();
            break;
        case MessageType::PlayerDisconnected:
        case MessageType::PlayerJoined:
            m.playerIndex = r.Int32();
            break;
        case MessageType::CatchUpQuickly:
            m.lockStepTurnID = r.Int32();
            break;
        case MessageType::Emote:
            m.playerIndex = r.Int32();
            m.lockStepTurnID = r.Int32();
            m.gameSeed = r.UInt32();
            break;
        default:
            UnknownType(type);
    }
    // Reader catches a body that is too short, this one that is too long: a KeepAlive with length
    // 8 leaves 8 - 4 = 4 bytes and fails. A frame that passes leaves the position at the next one.
    if (r.Left() != 0) throw FormatException("The frame is longer than the body of its type.");
    return m;
}

// ---- frames -------------------------------------------------------------------------------

void BattleRelayBinarySerializer::StaticSerializeWithLengthPrefix(ByteStream& s, const NetworkMessage& message) {
    const size_t start = s.Position();
    WriteInt32(s, 0);
    SerializeMessage(s, message);
    const size_t end = s.Position();
    // The prefix does not count itself. A KeepAlive written at position 0 ends at 8, so 8 - 0 - 4
    // = 4 is stored.
    const size_t length = end - start - 4;
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArgumentException("A relay frame is longer than 2 GiB.");
    s.SetPosition(start);
    WriteInt32(s, static_cast<int32_t>(length));
    // Filling in the length left the position just after the prefix; without this step the next
    // write would land on the message type.
    s.SetPosition(end);
}

std::vector<uint8_t> BattleRelayBinarySerializer::SerializeWithLengthPrefix(const NetworkMessage& message) {
    ByteStream stream;
    StaticSerializeWithLengthPrefix(stream, message);
    return stream.ToArray();
}

NetworkMessage BattleRelayBinarySerializer::ReadFrame(ByteStream& s) {
    Reader prefix(s, s.Length());
    const int32_t length = prefix.Int32();
    // This also turns away negative lengths, which the cast to size_t below would make huge.
    if (length < 4) throw FormatException("The frame's length " + std::to_string(length) + " leaves no room for its type.");
    return DeserializeMessage(s, static_cast<size_t>(length));
}

bool BattleRelayBinarySerializer::TryReadLengthPrefix(ByteStream& dataStream, int32_t& messageLength) {
    messageLength = 0;
    if (dataStream.Remaining() < 4) return false;
    // Moves the position past the prefix. DeserializeMessage can go on from here, but ReadFrame
    // would need the position set back by 4. The value is not judged: a negative one still gives
    // true.
    messageLength = Reader(dataStream, dataStream.Length()).Int32();
    return true;
}

bool BattleRelayBinarySerializer::TryReadLengthPrefix(std::span<const uint8_t> dataArray, size_t messageOffset,
                                                      int32_t& messageLength) {
    messageLength = 0;
    // The offset is compared first, since the subtraction would wrap for one past the end. With 10
    // bytes and offset 7, 3 are left and the answer is false.
    if (messageOffset > dataArray.size() || dataArray.size() - messageOffset < 4) return false;
    const uint8_t* b = dataArray.data() + messageOffset;
    messageLength = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    return true;
}

void BattleRelayBinarySerializer::SerializeWithLengthPrefix(ByteStream& dataStream, const NetworkMessage& message) {
    const size_t start = dataStream.Position();
    StaticSerializeWithLengthPrefix(dataStream, message);
    if (dataStream.Position() != start) {
        // Counted only once the whole frame is written; a throw above skips both. The counters are
        // separate atomics, so another thread may see the packet before its bytes.
        packetsSent.fetch_add(1);
        bytesSent.fetch_add(static_cast<int64_t>(dataStream.Position() - start));
    }
}

NetworkMessage BattleRelayBinarySerializer::DeserializeWithLengthPrefix(ByteStream& dataStream) {
    const size_t start = dataStream.Position();
    NetworkMessage message = ReadFrame(dataStream);
    if (dataStream.Position() != start) {
        packetsReceived.fetch_add(1);
        bytesReceived.fetch_add(static_cast<int64_t>(dataStream.Position() - start));
    }
    return message;
}

// ---- UDP ----------------------------------------------------------------------------------

void BattleRelayBinarySerializer::WriteUDPStarter(ByteStream& outStream, std::string_view matchGUID,
                                                  std::string_view clientSecret) {
    // Both readers expect the tag first. The lengths mark where each text ends, so frames can
    // follow directly without a separator.
    WriteString(outStream, kUdpTag);
    WriteString(outStream, matchGUID);
    WriteString(outStream, clientSecret);
}

bool BattleRelayBinarySerializer::VerifyUDPStarter(ByteStream& readStream, std::string_view matchGUID,
                                                   std::string_view clientSecret) {
    try {
        Reader r(readStream, readStream.Length());
        // The && runs left to right, which keeps the reads in layout order. After a mismatch the
        // position stays behind the text that differed; only a true result leaves it at the first
        // frame.
        return r.String() == kUdpTag && r.String() == matchGUID && r.String() == clientSecret;
    } catch (const Exception&) {
        return false;
    }
}

bool BattleRelayBinarySerializer::ReadUDPStarter(ByteStream& readStream, std::string& matchGUID,
                                                 std::string& clientSecret) {
    matchGUID.clear();
    clientSecret.clear();
    try {
        Reader r(readStream, readStream.Length());
        if (r.String() != kUdpTag) return false;
        // Read into locals first: if the secret is cut short, both outputs are still empty from
        // the clear above.
        std::string guid = r.String();
        std::string secret = r.String();
        matchGUID = std::move(guid);
        clientSecret = std::move(secret);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void BattleRelayBinarySerializer::WriteUDPMessage(ByteStream& outStream, const NetworkMessage& message) {
    StaticSerializeWithLengthPrefix(outStream, message);
}

// Takes one frame per call; for a datagram with several, call again while Remaining() is not 0.
NetworkMessage BattleRelayBinarySerializer::ReadUDPMessage(ByteStream& dataStream) { return ReadFrame(dataStream); }

}  // namespace Quarrystone::Drovn::Game
