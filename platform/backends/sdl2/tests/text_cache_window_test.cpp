// The window's rendered texts are kept while shown and let go of two frames after; their entries
// are reused for the next texts. A text that comes back after it was let go of, in an entry that
// held a longer, shorter or differently sized text, draws exactly as it did the first time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

class TextCache : public WindowTest {
protected:
    TextCache() : scene(BuildDemoScene(*window)) { window->Step(20); }   // the swatch's tween over

    // The demo text's band (y 180..230) after the text has been shown for a few frames: long
    // enough for the text before it to be let go of.
    std::vector<Rgb> Shown(const std::string& value, int size) {
        scene->text->fontSize = size;
        scene->text->SetText(value);
        window->Step(4);
        const Texture shot = window->Screenshot();
        std::vector<Rgb> band;
        for (int y = 180; y < 230; ++y)
            for (int x = 0; x < Width; ++x) band.push_back(PixelAt(shot, x, y));
        return band;
    }

    std::unique_ptr<DemoScene> scene;
};

TEST_F(TextCache, ATextShownAgainAfterItWasLetGoOfDrawsAsItDidFirst) {
    // Short texts (held in the key itself), long ones (on the heap) and sizes, alternating so that
    // each reuses an entry of another kind.
    const std::vector<std::pair<std::string, int>> values = {
        {"1:23", 24}, {"A much longer text than the others", 16}, {"7", 30},
        {"1:22", 24}, {"Another long text, longer again than that", 12}, {"1:23", 18},
    };
    std::map<std::pair<std::string, int>, std::vector<Rgb>> first;
    for (const auto& [text, size] : values) {
        SCOPED_TRACE(text + " at " + std::to_string(size));
        std::vector<Rgb> band = Shown(text, size);
        // Something is drawn: white glyphs on the band.
        EXPECT_NE(std::count_if(band.begin(), band.end(), [](Rgb c) { return c.r > 128 && c.g > 128 && c.b > 128; }), 0);
        first.emplace(std::make_pair(text, size), std::move(band));
    }
    // Each distinct one differs from the others: the comparison below can tell them apart.
    for (auto a = first.begin(); a != first.end(); ++a)
        for (auto b = std::next(a); b != first.end(); ++b) EXPECT_NE(a->second, b->second) << a->first.first;
    // Again, in the reverse order, twice round.
    for (int round = 0; round < 2; ++round)
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            SCOPED_TRACE(it->first + " at " + std::to_string(it->second) + ", round " + std::to_string(round));
            EXPECT_EQ(Shown(it->first, it->second), first.at(*it));
        }
}

// Each size of a font has its own place, opened at its first text: neighbouring sizes each draw in
// their own size (none takes another's font), and a size drawn again after the others draws as
// it did first.
TEST_F(TextCache, NeighbouringSizesDrawEachInItsOwnSize) {
    const int sizes[] = {23, 24, 25, 12, 40};
    std::vector<std::vector<Rgb>> first;
    std::vector<long> lit;
    for (int size : sizes) {
        first.push_back(Shown("Mana 10", size));
        lit.push_back(std::count_if(first.back().begin(), first.back().end(), [](Rgb c) { return c.r > 128 && c.g > 128 && c.b > 128; }));
    }
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]) << sizes[i] << " and " << sizes[j];
    EXPECT_LT(lit[0], lit[2]);   // 23 lights fewer pixels than 25
    EXPECT_LT(lit[3], lit[4]);   // 12 than 40
    for (size_t i = std::size(sizes); i-- > 0;) EXPECT_EQ(Shown("Mana 10", sizes[i]), first[i]) << sizes[i];
}

// A font file is read once, at its first size: a size opened later (a text scaled as it pops)
// opens from what was read, and draws as the file would, even once the file is gone.
TEST_F(TextCache, ASizeOpenedLaterOpensFromTheFontAsFirstRead) {
    namespace fs = std::filesystem;
    const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(font)) GTEST_SKIP() << "no " << font;
    const auto lit = [](const std::vector<Rgb>& band) {
        return std::count_if(band.begin(), band.end(), [](Rgb c) { return c.r > 128 && c.g > 128 && c.b > 128; });
    };
    // The size drawn from the file itself, for the comparison.
    const std::vector<Rgb> fromFile = Shown("Mana 10", 27);
    const fs::path copy = fs::temp_directory_path() / ("drovn-font-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                       "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".ttf");
    fs::copy_file(font, copy, fs::copy_options::overwrite_existing);
    window->SetFontSource([copy](std::string_view name) { return name == "Copy" ? copy : fs::path(); });
    scene->text->font = "Copy";
    EXPECT_GT(lit(Shown("Mana 10", 20)), 0);
    fs::remove(copy);
    const std::vector<Rgb> later = Shown("Mana 10", 27);
    EXPECT_GT(lit(later), 0) << "the later size drawn";
    EXPECT_EQ(later, fromFile) << "as the file draws it";
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
