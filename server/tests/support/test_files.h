#pragma once
// Files for the tests of downloads and the picture cache: a temporary folder removed with its
// contents, and a small valid PNG.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Quarrystone::Drovn::Game::Testing {

// A 3 by 2 PNG.
inline const std::vector<uint8_t> SmallPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9D, 0x74, 0x66, 0x1A, 0x00,
    0x00, 0x00, 0x1D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x0C, 0x19,
    0xFE, 0xFF, 0x67, 0xE0, 0x12, 0x91, 0xD3, 0x60, 0x60, 0x00, 0x31, 0xFF, 0xFF, 0x07, 0x00, 0x7F, 0x86,
    0x0A, 0x5B, 0xC5, 0x17, 0x89, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60,
    0x82};

// A fresh folder under the system's temporary directory, removed with what it holds.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "drovn-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
