/*
 * Copies a picture's pixels into a new shared texture, swapping the first and third byte of each
 * pixel and keeping green and alpha in place.
 */
#include "ui/toolkit/picture_texture.h"

#include <memory>
#include <span>
#include <utility>

namespace Quarrystone::Drovn::Game::Toolkit {

Platform::TexturePtr PictureTexture(const Platform::Texture2D& picture, std::string name) {
    auto texture = std::make_shared<Platform::Texture>();
    texture->name = std::move(name);
    texture->width = picture.Width();
    texture->height = picture.Height();
    texture->filter = Platform::Texture::Filter::Bilinear;
    texture->wrap = Platform::Texture::Wrap::Clamp;
    const std::span<const uint8_t> bgra = picture.Pixels();
    texture->pixels.resize(bgra.size());
    // Bytes 10, 20, 30, 255 become 30, 20, 10, 255. Testing i + 3 against the size, rather than
    // subtracting from it, keeps an empty picture from wrapping the unsigned count.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        texture->pixels[i] = bgra[i + 2];
        texture->pixels[i + 1] = bgra[i + 1];
        texture->pixels[i + 2] = bgra[i];
        texture->pixels[i + 3] = bgra[i + 3];
    }
    return texture;
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
