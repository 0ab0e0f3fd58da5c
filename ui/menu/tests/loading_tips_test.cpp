// The loading screen's tips are the English texts "TipsAndTricks_1" to "TipsAndTricks_N", N the
// count in its table: a tip added to the texts or taken from them changes the count with it.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "ui/menu/loading_template.h"

namespace Quarrystone::Drovn::Game {
namespace {

TEST(LoadingTips, TheTablesCountIsTheNumberOfTipsInTheEnglishTexts) {
    // The tests run in the source tree.
    std::ifstream file("data/text/en.json");
    ASSERT_TRUE(file) << "data/text/en.json";
    const nlohmann::json english = nlohmann::json::parse(file);
    const int count = LoadingLayout{}.tipsAndTricksCount;
    ASSERT_GT(count, 0);
    for (int i = 1; i <= count; ++i) EXPECT_TRUE(english.contains("TipsAndTricks_" + std::to_string(i))) << "tip " << i;
    EXPECT_FALSE(english.contains("TipsAndTricks_" + std::to_string(count + 1))) << "a tip past the table's count";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
