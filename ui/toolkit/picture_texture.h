#pragma once
// A downloaded picture as the painter draws it: the loader's blue-green-red-alpha rows as a
// red-green-blue-alpha texture of that name, filtered and clamped.

#include <string>

#include "platform/image/texture.h"
#include "platform/render/texture.h"

namespace Quarrystone::Drovn::Game::Toolkit {

Platform::TexturePtr PictureTexture(const Platform::Texture2D& picture, std::string name);

}  // namespace Quarrystone::Drovn::Game::Toolkit
