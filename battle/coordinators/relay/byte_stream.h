#pragma once
// A seekable stream of bytes for the codecs: over a fixed region of someone else's buffer
// (a write past the region fails, the length may be set anywhere within it), or over a
// growing buffer of its own. Reads past the length fail.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

class ByteStream {
public:
    // A growing stream of its own, empty.
    ByteStream() : fixed_(false) {}
    // A fixed stream over region; its length starts as the whole region.
    explicit ByteStream(std::span<uint8_t> region) noexcept
        : data_(region.data()), capacity_(region.size()), length_(region.size()), fixed_(true) {}
    // A read-only view of bytes (writing to it fails).
    explicit ByteStream(std::span<const uint8_t> bytes) noexcept
        : data_(const_cast<uint8_t*>(bytes.data())), capacity_(bytes.size()), length_(bytes.size()), fixed_(true),
          readOnly_(true) {}

    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    size_t Position() const noexcept { return position_; }
    void SetPosition(size_t position) noexcept { position_ = position; }
    size_t Length() const noexcept { return length_; }
    // Within the region of a fixed stream.
    void SetLength(size_t length) {
        if (fixed_ && length > capacity_) throw NotSupportedException("Memory stream is not expandable.");
        if (!fixed_) Grow(length);
        length_ = length;
    }
    size_t Remaining() const noexcept { return position_ < length_ ? length_ - position_ : 0; }

    void Write(const void* bytes, size_t count) {
        if (readOnly_) throw NotSupportedException("Stream does not support writing.");
        const size_t end = position_ + count;
        if (fixed_ && end > capacity_) throw NotSupportedException("Memory stream is not expandable.");
        if (!fixed_) Grow(end);
        if (count > 0) std::memcpy(data_ + position_, bytes, count);
        position_ = end;
        if (end > length_) length_ = end;
    }
    void Read(void* bytes, size_t count) {
        if (count > Remaining()) throw EndOfStreamException("Unable to read beyond the end of the stream.");
        if (count > 0) std::memcpy(bytes, data_ + position_, count);
        position_ += count;
    }
    const uint8_t* Data() const noexcept { return data_; }

    // The bytes of a growing stream, up to its length.
    std::vector<uint8_t> ToArray() const { return std::vector<uint8_t>(data_, data_ + length_); }

    class EndOfStreamException : public Exception {
    public:
        using Exception::Exception;
    };

private:
    void Grow(size_t size) {
        if (size <= owned_.size()) return;
        owned_.resize(size);
        data_ = owned_.data();
        capacity_ = owned_.size();
    }

    std::vector<uint8_t> owned_;
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    size_t length_ = 0;
    size_t position_ = 0;
    bool fixed_;
    bool readOnly_ = false;
};

// The codec of a TCP connection's records.
template <class T>
class ISerializer {
public:
    virtual ~ISerializer() = default;

    // True when at least 4 bytes remain at the position: the prefix is read and
    // messageLength is the number of bytes that follow it. False, reading nothing, with
    // messageLength 0 otherwise.
    virtual bool TryReadLengthPrefix(ByteStream& dataStream, int32_t& messageLength) = 0;
    // Writes the prefix and the message at the position; fails when the stream has no room.
    virtual void SerializeWithLengthPrefix(ByteStream& dataStream, const T& message) = 0;
    // Reads the prefix and one message; called only when the whole message is there.
    virtual T DeserializeWithLengthPrefix(ByteStream& dataStream) = 0;
};

}  // namespace Quarrystone::Drovn::Game
