// Any bytes through the picture decoder: a texture either keeps its 2 by 2 start or takes a
// picture within the size limit whose pixels match its size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Quarrystone::Platform::Texture2D;
    Texture2D texture(2, 2);
    const bool loaded = texture.LoadImage(std::span<const uint8_t>(data, size));
    const int64_t pixels = int64_t{texture.Width()} * texture.Height();
    if (!loaded && pixels != 4) std::abort();
    if (pixels < 1 || pixels > Texture2D::MaxPixels) std::abort();
    if (texture.Pixels().size() != static_cast<size_t>(pixels) * 4) std::abort();
    return 0;
}
