// The kept line widths: a width comes back only for exactly the font, size, weight and line it was
// measured for; a line too long for a slot is never kept; a clear forgets them all.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text_metrics.h"

namespace Quarrystone::Platform {
namespace {

TEST(LineWidthCache, AWidthComesBackOnlyForWhatItWasMeasuredFor) {
    LineWidthCache cache;
    EXPECT_EQ(cache.Find("Sans", 24, false, "Gold"), nullptr) << "nothing kept yet";
    cache.Keep("Sans", 24, false, "Gold", 51);
    ASSERT_NE(cache.Find("Sans", 24, false, "Gold"), nullptr);
    EXPECT_EQ(*cache.Find("Sans", 24, false, "Gold"), 51);
    struct Case {
        const char* what;
        std::string_view font;
        int pixels;
        bool bold;
        std::string_view line;
    };
    const Case others[] = {
        {"another size", "Sans", 25, false, "Gold"},
        {"bold", "Sans", 24, true, "Gold"},
        {"another font", "Serif", 24, false, "Gold"},
        {"another line", "Sans", 24, false, "Gems"},
        {"a longer line", "Sans", 24, false, "Golden"},
        {"the font's end moved into the line", "San", 24, false, "sGold"},
        {"no font", "", 24, false, "SansGold"},
    };
    for (const Case& c : others) EXPECT_EQ(cache.Find(c.font, c.pixels, c.bold, c.line), nullptr) << c.what;
    // Every slot filled with other lines: each still answers for its own only.
    for (int i = 0; i < static_cast<int>(LineWidthCache::Slots) * 2; ++i)
        cache.Keep("Sans", 24, false, "line " + std::to_string(i), static_cast<float>(i));
    int kept = 0;
    for (int i = 0; i < static_cast<int>(LineWidthCache::Slots) * 2; ++i)
        if (const float* w = cache.Find("Sans", 24, false, "line " + std::to_string(i))) {
            EXPECT_EQ(*w, static_cast<float>(i));
            ++kept;
        }
    EXPECT_GT(kept, 0);
    cache.Clear();
    EXPECT_EQ(cache.Find("Sans", 24, false, "line 1"), nullptr) << "cleared";
}

TEST(LineWidthCache, ALineLongerThanASlotHoldsIsNotKept) {
    LineWidthCache cache;
    const std::string font = "Sans";
    const std::string fits(LineWidthCache::Room - font.size(), 'x');
    const std::string tooLong(LineWidthCache::Room - font.size() + 1, 'x');
    cache.Keep(font, 24, false, fits, 7);
    cache.Keep(font, 24, false, tooLong, 8);
    ASSERT_NE(cache.Find(font, 24, false, fits), nullptr);
    EXPECT_EQ(*cache.Find(font, 24, false, fits), 7);
    EXPECT_EQ(cache.Find(font, 24, false, tooLong), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Platform
