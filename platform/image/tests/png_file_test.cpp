// PNG files written row by row read back as written; a file that cannot be written is refused
// with its reason and nothing is left behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/png_file.h"
#include "platform/image/texture.h"

namespace Quarrystone::Platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with its contents when the test's scope ends, even after a
// failed ASSERT.
struct PngScratch {
    PngScratch() {
        std::string pattern = (fs::temp_directory_path() / "drovn-png-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so afterwards the pattern holds the real folder
        // name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~PngScratch() {
        // The error_code form of remove_all reports a failed removal here instead of throwing out
        // of a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream-buffer iterators take every byte as it is; formatted reading would skip bytes that
    // look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFile, RowsReadBackAsWritten) {
    PngScratch scratch;
    constexpr int32_t w = 5, h = 3;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    // As 37 is odd, the 60 bytes all differ modulo 256, so a swapped channel or a shifted row
    // shows up. The first pixel is 11, 48, 85, 122.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<int32_t> asked;
    const fs::path file = scratch.path / "rows.png";
    ASSERT_TRUE(WritePng(file, w, h, [&](int32_t y) {
        asked.push_back(y);
        return rgba.data() + static_cast<size_t>(y) * w * 4;
    }));
    // The writer asks for each row once, from the top down.
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2}));
    Texture2D picture(1, 1);
    ASSERT_TRUE(picture.LoadImage(ReadBytes(file)));
    ASSERT_EQ(picture.Width(), w);
    ASSERT_EQ(picture.Height(), h);
    const auto bgra = picture.Pixels();
    for (size_t p = 0; p < static_cast<size_t>(w * h); ++p) {
        // The file was written as RGBA but the texture holds BGRA, so red and blue trade places
        // while green and alpha stay.
        EXPECT_EQ(bgra[p * 4 + 0], rgba[p * 4 + 2]) << p;
        EXPECT_EQ(bgra[p * 4 + 1], rgba[p * 4 + 1]) << p;
        EXPECT_EQ(bgra[p * 4 + 2], rgba[p * 4 + 0]) << p;
        EXPECT_EQ(bgra[p * 4 + 3], rgba[p * 4 + 3]) << p;
    }
}

TEST(PngFile, WhatCannotBeWrittenIsRefusedWithItsReason) {
    PngScratch scratch;
    // 16 bytes make one row of 4 pixels, enough for the widest case.
    const std::vector<uint8_t> row(16, 0);
    const auto rows = [&](int32_t) { return row.data(); };
    struct Case {
        fs::path file;
        int32_t width, height;
    };
    const Case cases[] = {
        {scratch.path / "missing-folder" / "a.png", 4, 4},
        {scratch.path / "empty.png", 0, 4},
        {scratch.path / "flat.png", 4, -1},
    };
    // The first case fails when the file is opened; the other two are turned away by the size
    // check before that.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(c.file, c.width, c.height, rows, &error)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        EXPECT_FALSE(fs::exists(c.file)) << c.file;
    }
}

}  // namespace
}  // namespace Quarrystone::Platform
