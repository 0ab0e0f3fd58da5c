/*
 * Turns the bytes of a PNG or JPEG file into the four-byte BGRA pixels a Texture2D holds.
 * LoadImage picks the decoder by the leading signature bytes, and the decoder fills a local
 * Decoded record. The texture's own members change only after a decoder has returned true, so a
 * failed load keeps the old picture. Both decoders check the size in the header against FitsLimit
 * before they make room for pixels.
 */
#include "platform/image/texture.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include <jpeglib.h>
#include <png.h>

namespace Quarrystone::Platform {
namespace {

constexpr size_t BytesPerPixel = 4;

struct Decoded {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The limit is on the area, not on each side: 8192 by 2048 passes, 4097 by 4096 does not. Testing
// the sides first keeps each at or below 2^24, so the product stays within 2^48 and cannot
// overflow.
bool FitsLimit(uint64_t width, uint64_t height) noexcept {
    return width >= 1 && height >= 1 && width <= static_cast<uint64_t>(Texture2D::MaxPixels) &&
           height <= static_cast<uint64_t>(Texture2D::MaxPixels) &&
           width * height <= static_cast<uint64_t>(Texture2D::MaxPixels);
}

bool IsPng(std::span<const uint8_t> bytes) noexcept {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> bytes) noexcept {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// libpng's simplified reader: it reports failures in the image record and never jumps.
bool DecodePng(std::span<const uint8_t> bytes, Decoded& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!FitsLimit(image.width, image.height)) {
        // The begin call leaves reader state attached to the record, which must be freed on a path
        // that never reaches png_image_finish_read; that call releases it by itself.
        png_image_free(&image);
        return false;
    }
    // Must follow the begin call, which writes the file's own format here, and precede
    // PNG_IMAGE_SIZE, which counts by this format.
    image.format = PNG_FORMAT_BGRA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    return true;
}

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// set-up point. Nothing in DecodeJpegInto owns a resource with a destructor, so the jump skips
// no clean-up; the pixels live in the caller's record.
struct JpegError {
    // Must stay the first member: JpegErrorExit casts libjpeg's pointer to the manager back to the
    // whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// A progressive file may announce any number of scans, each a pass over the whole picture.
constexpr int MaxJpegScans = 256;
void JpegProgress(j_common_ptr info) {
    if (info->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
        if (decompress->input_scan_number > MaxJpegScans) JpegErrorExit(info);
    }
}

bool DecodeJpegInto(std::span<const uint8_t> bytes, Decoded& out) {
    jpeg_decompress_struct info{};
    JpegError error{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegQuiet;
    // Armed before jpeg_create_decompress, since that call can already raise an error.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Set after jpeg_create_decompress, which zeroes the struct apart from its error and client
    // pointers.
    progress.progress_monitor = JpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !FitsLimit(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // jpeg_read_header picks a default output colour space, so the choice has to come between it
    // and jpeg_start_decompress.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * BytesPerPixel;
    out.pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline as it delivers rows. With a width of 5 the stride is
        // 20, so row 3 starts at byte 60.
        JSAMPROW row = out.pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    out.width = static_cast<int32_t>(info.output_width);
    out.height = static_cast<int32_t>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain) {
    if (!FitsLimit(width < 1 ? 0 : static_cast<uint64_t>(width), height < 1 ? 0 : static_cast<uint64_t>(height)))
        throw std::invalid_argument("Texture2D: a size outside 1 ... 4096 by 4096");
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * BytesPerPixel, 0);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    Decoded decoded;
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, decoded);
    else if (IsJpeg(bytes))
        ok = DecodeJpegInto(bytes, decoded);
    if (!ok) return false;
    // The mip flag and filterMode keep their values; only size, format and pixels are replaced.
    width_ = decoded.width;
    height_ = decoded.height;
    format_ = TextureFormat::BGRA32;
    pixels_ = std::move(decoded.pixels);
    return true;
}

}  // namespace Quarrystone::Platform
