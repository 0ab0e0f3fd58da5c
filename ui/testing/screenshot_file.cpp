/*
 * Turns a texture into a PNG byte by byte, without a compression library, and writes it for tests
 * that ask for their frames. The image is wrapped in layers: rows behind filter bytes, those in a
 * zlib stream, the stream in an IDAT chunk, the chunks behind the PNG signature. The file is
 * assembled in memory and written at the end, so a texture refused at the start leaves the disk
 * untouched. Calls share only the CRC's constant table.
 */
#include "ui/testing/screenshot_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the running register without the final inversion, so a result can be passed back in as
// `crc` to go on over more bytes; PutChunk inverts it at the end.
uint32_t PngCrc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void PutBigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC covers type and data, so `start` is taken after
// the length is out. `type + 4` leaves out the literal's closing null.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, PngCrc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

bool SavePng(const Platform::Texture& texture, const std::filesystem::path& file) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() < static_cast<size_t>(texture.width) * texture.height * 4)
        return false;
    // The filtered image: each row behind its filter byte (0, none).
    const size_t rowBytes = static_cast<size_t>(texture.width) * 4;
    Bytes raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(texture.height));
    for (int y = 0; y < texture.height; ++y) {
        raw.push_back(0);
        const uint8_t* row = texture.pixels.data() + static_cast<size_t>(y) * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // A zlib stream of stored blocks, with its Adler-32.
    Bytes z = {0x78, 0x01};
    // A stored block's length has 16 bits, hence the cut at 65535: a 320 × 240 frame is 240 × 1281
    // = 307440 bytes, four full blocks and a last one of 45300.
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        const size_t size = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + size == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(size));
        z.push_back(static_cast<uint8_t>(size >> 8));
        // The length again with its bits inverted, as the format requires: 45300 is F4 B0, then 0B
        // 4F.
        z.push_back(static_cast<uint8_t>(~size));
        z.push_back(static_cast<uint8_t>(~size >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        if (last) break;
    }
    // The checksum runs over the unpacked rows, not over the blocks with their headers.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(z, b << 16 | a);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, static_cast<uint32_t>(texture.width));
    PutBigEndian(header, static_cast<uint32_t>(texture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});   // 8 bits, RGBA, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

void SaveCheckedFrame(Screen& screen, std::string_view name) {
    const char* dir = std::getenv("DROVN_SCREENSHOT_DIR");
    if (!dir || !*dir || !screen.HasPixels()) return;
    // With an error code create_directories reports instead of throwing; a folder that cannot be
    // made then shows only as SavePng's false, which is dropped.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    SavePng(screen.Screenshot(), std::filesystem::path(dir) / (std::string(name) + ".png"));
}

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
