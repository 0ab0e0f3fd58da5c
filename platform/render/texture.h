#pragma once
// An image in memory: RGBA, 8 bits a channel, rows from the top.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quarrystone::Platform {

struct Texture {
    // How the texture is read between texels, and beyond its edges.
    enum class Filter : uint8_t { Point, Bilinear };
    enum class Wrap : uint8_t { Repeat, Clamp };

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width × height × 4
    Filter filter = Filter::Point;
    Wrap wrap = Wrap::Repeat;

    uint32_t PixelAt(int x, int y) const noexcept {   // 0xRRGGBBAA, 0 outside
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace Quarrystone::Platform
