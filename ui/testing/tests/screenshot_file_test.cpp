// The checked frames' PNG files read back as the pictures they were: every pixel, across more
// than one stored block, and a file that cannot be written reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image/texture.h"
#include "ui/testing/screenshot_file.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

TEST(ScreenshotFile, APngReadsBackPixelForPixel) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "drovn-screenshot-file-test";
    std::filesystem::create_directories(dir);
    for (const auto& [width, height] : {std::pair{2, 3}, std::pair{300, 80}}) {   // the second needs two blocks
        Platform::Texture shot;
        shot.width = width;
        shot.height = height;
        shot.pixels.resize(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = static_cast<uint8_t>(i * 7 + i / 5);
        const std::filesystem::path file = dir / "frame.png";
        ASSERT_TRUE(SavePng(shot, file));
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Platform::Texture2D read(1, 1);
        ASSERT_TRUE(read.LoadImage(bytes)) << width;
        ASSERT_EQ(read.Width(), width);
        ASSERT_EQ(read.Height(), height);
        const auto px = read.Pixels();
        for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p) {
            // Read back as blue, green, red, alpha.
            ASSERT_EQ(px[p * 4 + 0], shot.pixels[p * 4 + 2]) << p;
            ASSERT_EQ(px[p * 4 + 1], shot.pixels[p * 4 + 1]) << p;
            ASSERT_EQ(px[p * 4 + 2], shot.pixels[p * 4 + 0]) << p;
            ASSERT_EQ(px[p * 4 + 3], shot.pixels[p * 4 + 3]) << p;
        }
    }
    Platform::Texture one;
    one.width = one.height = 1;
    one.pixels = {1, 2, 3, 4};
    EXPECT_FALSE(SavePng(one, dir / "no" / "such" / "f.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
