#pragma once
// PNG files written row by row (screen captures): RGBA, 8 bits a channel, rows from the top. The
// rows are asked for one at a time, so that a picture of one colour needs one row in memory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Quarrystone::Platform {

// Writes a width × height picture; `row(y)` gives row y's width × 4 bytes, y from 0 (the top).
// False, with the reason in `error` and no file left behind, when the file cannot be written or
// the size is not positive.
bool WritePng(const std::filesystem::path& file, int32_t width, int32_t height,
              const std::function<const uint8_t*(int32_t y)>& row, std::string* error = nullptr);

}  // namespace Quarrystone::Platform
