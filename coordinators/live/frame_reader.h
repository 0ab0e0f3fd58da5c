#pragma once
// Frame extraction of a polled connection, without the socket: the received bytes sit at the
// start of a fixed receive buffer, and every complete frame among them (a 4-byte length
// prefix, then the body it counts) is decoded in place by the connection's ISerializer<T>.
// What is left is the start of an incomplete frame, which waits for more bytes.
//
// A frame that can never be completed, because its prefix and body would not fit in the
// buffer, ends the scan with an error instead of waiting for bytes that have nowhere to go. A
// frame that holds no record (a serializer throws FrameWithoutRecord) is consumed and hands
// nothing on.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "battle/coordinators/relay/byte_stream.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

// Thrown by a serializer's DeserializeWithLengthPrefix for a whole, well-formed frame that
// decodes to no record (a JSON body of null); the cursor is left anywhere.
class FrameWithoutRecord : public Exception {
public:
    using Exception::Exception;
};

// What one scan of the held bytes found.
struct FrameScan {
    size_t consumed = 0;               // bytes of the complete frames, counted from the start
    std::optional<std::string> error;  // set when a frame cannot be read: the connection ends
};

enum class FrameRead { Incomplete, Message, Skipped, Failed };

// One frame at the stream's position, whose length is the number of held bytes. Incomplete
// (the cursor restored) while fewer than 4 bytes or not the whole body are held; Message with
// the record and the cursor behind the frame; Skipped with the cursor behind a frame without a
// record; Failed with `error` set.
template <class T>
FrameRead ReadHeldFrame(ISerializer<T>& serializer, ByteStream& stream, size_t bufferSize, std::optional<T>& message,
                      std::string& error) {
    const size_t start = stream.Position();
    message.reset();
    try {
        int32_t length = 0;
        if (!serializer.TryReadLengthPrefix(stream, length)) {
            stream.SetPosition(start);
            return FrameRead::Incomplete;
        }
        const auto afterPrefix = static_cast<int64_t>(stream.Position());
        const int64_t end = afterPrefix + length;
        stream.SetPosition(start);
        if (static_cast<int64_t>(stream.Length()) < end) {
            const int64_t frameBytes = end - static_cast<int64_t>(start);
            if (frameBytes > static_cast<int64_t>(bufferSize)) {
                error = "Message of " + std::to_string(frameBytes) + " bytes is larger than the receive buffer of " +
                        std::to_string(bufferSize) + " bytes";
                return FrameRead::Failed;
            }
            return FrameRead::Incomplete;
        }
        // A negative length lands here too: the serializer refuses it.
        try {
            message.emplace(serializer.DeserializeWithLengthPrefix(stream));
        } catch (const FrameWithoutRecord&) {
            stream.SetPosition(static_cast<size_t>(end));
            return FrameRead::Skipped;
        }
        return FrameRead::Message;
    } catch (const std::exception& e) {
        error = std::string("Serialization error reading message: ") + e.what();
        return FrameRead::Failed;
    }
}

// Decodes the complete frames among the first `held` bytes of `buffer` into `out`, in order.
// The records decoded before a failure stay in `out`.
template <class T>
FrameScan ReadHeldFrames(ISerializer<T>& serializer, std::span<uint8_t> buffer, size_t held, std::deque<T>& out) {
    FrameScan scan;
    ByteStream stream{buffer};
    stream.SetLength(held);
    stream.SetPosition(0);
    for (;;) {
        std::optional<T> message;
        std::string error;
        const FrameRead read = ReadHeldFrame(serializer, stream, buffer.size(), message, error);
        if (read == FrameRead::Incomplete) break;
        if (read == FrameRead::Failed) {
            scan.error = std::move(error);
            break;
        }
        scan.consumed = stream.Position();
        if (read == FrameRead::Message) out.push_back(std::move(*message));
    }
    return scan;
}

}  // namespace Quarrystone::Drovn::Game
