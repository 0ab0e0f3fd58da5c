#pragma once
// The frames a window test checks, kept as PNG files when DROVN_SCREENSHOT_DIR names a folder:
//
//   SaveCheckedFrame(screen, "clan-hub-rows");   // DROVN_SCREENSHOT_DIR/clan-hub-rows.png
//
// Nothing headless (no pixels) or without the variable. The files are plain RGBA PNGs, their
// image data in stored (uncompressed) deflate blocks: a test's frame, not an asset.

#include <filesystem>
#include <string_view>

#include "platform/render/texture.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

class Screen;

// Writes the texture (rows top first, RGBA) as a PNG; false when the file cannot be written.
bool SavePng(const Platform::Texture& texture, const std::filesystem::path& file);
// The window's current frame into DROVN_SCREENSHOT_DIR as name.png, when that is set.
void SaveCheckedFrame(Screen& screen, std::string_view name);

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
