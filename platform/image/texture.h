#pragma once
// A texture held in memory: its size, pixel format, sampling settings and pixels. The engine
// makes pictures from the bytes of downloaded image files with LoadImage.

#include <cstdint>
#include <span>
#include <vector>

namespace Quarrystone::Platform {

enum class TextureFormat : int32_t {
    BGRA32,   // four bytes per pixel: blue, green, red, alpha
};

enum class FilterMode : int32_t { Point, Bilinear, Trilinear };

class Texture2D {
public:
    // The largest picture LoadImage takes (4096 by 4096): a file's header may announce any
    // size, and the pixels are made before they are read.
    static constexpr int64_t MaxPixels = int64_t{4096} * 4096;

    // Width and height of at least 1; every pixel starts transparent black.
    Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::BGRA32,
              bool mipChain = false);

    int32_t Width() const noexcept { return width_; }
    int32_t Height() const noexcept { return height_; }
    TextureFormat Format() const noexcept { return format_; }
    bool HasMipChain() const noexcept { return mipChain_; }
    // The rows from top to bottom, each Width() pixels.
    std::span<const uint8_t> Pixels() const noexcept { return pixels_; }

    FilterMode filterMode = FilterMode::Bilinear;

    // Replaces size and pixels with those of a PNG or JPEG file. False, leaving the texture as
    // it was, for bytes that are neither, are damaged, or hold a picture above MaxPixels.
    bool LoadImage(std::span<const uint8_t> bytes);

private:
    int32_t width_;
    int32_t height_;
    TextureFormat format_;
    bool mipChain_;
    std::vector<uint8_t> pixels_;
};

}  // namespace Quarrystone::Platform
