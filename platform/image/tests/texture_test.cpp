// Pictures decoded from PNG and JPEG bytes made here with the same libraries; damaged files and
// files that announce a size past the limit leave the texture as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "platform/image/texture.h"

namespace Quarrystone::Platform {
namespace {

using Bytes = std::vector<uint8_t>;

// A PNG of the given BGRA pixels.
Bytes EncodePng(int width, int height, const Bytes& bgra) {
    // Uses libpng's simplified interface, which needs the version set and the rest of the image
    // struct zeroed. A row stride of 0 means that the rows are packed without gaps.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports the size needed; the second call does the writing.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, bgra.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// A baseline JPEG of one flat colour.
Bytes EncodeJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null makes libjpeg allocate the buffer and grow it as needed. The caller owns
    // it and frees it after the copy.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation tables to baseline limits, so the frame header carries the FF C0
    // marker that WithJpegSize looks for.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[3 * x] = r;
        row[3 * x + 1] = g;
        row[3 * x + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        // One row serves for the whole picture, as the colour is flat; jpeg_write_scanlines moves
        // next_scanline on.
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Must come before the copy: it flushes the last data and sets the final buffer and size.
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value, int width) {
    // Highest byte first: 4097 in 2 bytes becomes 0x10, 0x01. The bytes are overwritten in place,
    // so at + width must lie within the vector.
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// The PNG with its header announcing another size (the header's checksum made right again).
Bytes WithPngSize(Bytes png, uint32_t width, uint32_t height) {
    PutBigEndian(png, 16, width, 4);   // signature 8, length 4, "IHDR" 4
    PutBigEndian(png, 20, height, 4);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and sits right
    // after them at 29. Left stale, it could get the file refused for damage instead of for its
    // size.
    const uLong crc = crc32(0, png.data() + 12, 17);
    PutBigEndian(png, 29, static_cast<uint32_t>(crc), 4);
    return png;
}

// The JPEG with its frame header announcing another size.
Bytes WithJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
    // Starts past the two-byte start marker. After FF C0 come a 2-byte length and a 1-byte
    // precision, which puts the height at i + 5 and the width at i + 7. The bound keeps the last
    // byte written, i + 8, inside the file.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            PutBigEndian(jpeg, i + 5, height, 2);
            PutBigEndian(jpeg, i + 7, width, 2);
            return jpeg;
        }
    }
    // Marks the test as failed but goes on, returning the bytes unchanged.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(Texture2D, StartsAtItsSizeTransparentWithItsSettings) {
    Texture2D texture(2, 2, TextureFormat::BGRA32, false);
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.Format(), TextureFormat::BGRA32);
    EXPECT_FALSE(texture.HasMipChain());
    EXPECT_EQ(texture.filterMode, FilterMode::Bilinear);
    EXPECT_EQ(texture.Pixels().size(), 16u);
    for (uint8_t byte : texture.Pixels()) EXPECT_EQ(byte, 0);
    EXPECT_THROW(Texture2D(0, 2), std::invalid_argument);
    // 4097 × 4097 is 16,785,409 pixels, more than the 16,777,216 of a 4096 by 4096 picture.
    EXPECT_THROW(Texture2D(4097, 4097), std::invalid_argument);
}

TEST(Texture2D, LoadsAPngWithItsSizeAndExactPixels) {
    // Four bytes a pixel, blue first, so the first pixel is opaque red. The partly transparent
    // ones, such as 30, 20, 10, 40, would come back changed if the decoder multiplied colour by
    // alpha.
    const Bytes bgra = {
        0, 0, 255, 255,   255, 0, 0, 255,   0, 255, 0, 128,
        30, 20, 10, 40,   0, 0, 0, 0,       255, 255, 255, 255,
    };
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(EncodePng(3, 2, bgra)));
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(Bytes(texture.Pixels().begin(), texture.Pixels().end()), bgra);
}

TEST(Texture2D, LoadsAJpegAsOpaqueBgra) {
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(EncodeJpeg(17, 9, 200, 100, 50)));
    EXPECT_EQ(texture.Width(), 17);
    EXPECT_EQ(texture.Height(), 9);
    ASSERT_EQ(texture.Pixels().size(), 17u * 9u * 4u);
    // One pixel of the flat colour, within the format's loss: blue, green, red, opaque.
    const auto p = texture.Pixels().subspan(4 * (17 * 4 + 8), 4);
    // The sample is column 8 of row 4, the middle of the picture: pixel 4 × 17 + 8 = 76, bytes 304
    // to 307. JPEG is lossy, hence the tolerance of 3; alpha is not in the file and must be
    // exactly 255.
    EXPECT_NEAR(p[0], 50, 3);
    EXPECT_NEAR(p[1], 100, 3);
    EXPECT_NEAR(p[2], 200, 3);
    EXPECT_EQ(p[3], 255);
}

TEST(Texture2D, BadOrOversizedBytesLeaveTheTextureAsItWas) {
    // 3 × 2 pixels of 4 bytes make the 24.
    const Bytes png = EncodePng(3, 2, Bytes(24, 7));
    const Bytes jpeg = EncodeJpeg(8, 8, 1, 2, 3);
    // Cutting 20 bytes off the PNG removes the 12-byte end chunk, the data chunk's 4-byte checksum
    // and 4 bytes of its data. The resized files keep their small pixel data and only announce
    // more, so a refusal can come from the header alone.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"a PNG signature alone", Bytes(png.begin(), png.begin() + 8)},
        {"a PNG cut in its data", Bytes(png.begin(), png.end() - 20)},
        {"a JPEG cut after its header", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 3)},
        {"a PNG of 100000 by 100000", WithPngSize(png, 100000, 100000)},
        {"a PNG one row past the limit", WithPngSize(png, 4096, 4097)},
        {"a PNG of one very long row", WithPngSize(png, 16777217, 1)},
        {"a JPEG of 60000 by 60000", WithJpegSize(jpeg, 60000, 60000)},
    };
    for (const auto& c : cases) {
        // A new texture for each case, so that one wrongly loaded picture cannot affect the checks
        // of the next.
        Texture2D texture(2, 2);
        EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.what;
        EXPECT_EQ(texture.Width(), 2) << c.what;
        EXPECT_EQ(texture.Height(), 2) << c.what;
        EXPECT_EQ(texture.Pixels().size(), 16u) << c.what;
    }
}

TEST(Texture2D, APictureAtTheLimitLoads) {
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(EncodePng(4096, 1, Bytes(4096 * 4, 9))));
    EXPECT_EQ(texture.Width(), 4096);
    EXPECT_EQ(texture.Height(), 1);
}

}  // namespace
}  // namespace Quarrystone::Platform
