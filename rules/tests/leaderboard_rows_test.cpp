// A board reply read once into its rows: by the player keys or the clan keys, numbers as text or
// as numbers, rows that are no object left out, and text that is no array refused with the reason.

#include "rules/leaderboard_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

TEST(LeaderboardRows, PlayerAndClanRowsAreReadByTheirOwnKeys) {
    std::string error;
    const std::optional<LeaderboardRows> players = ReadLeaderboardRows(
        R"([{"PublicProfileID":"a","DisplayName":"Ann","VictoryPoints":"abc","FacebookID":"fb-a"},
            {"DisplayName":"no id"},
            7,
            {"PublicProfileID":"b","DisplayName":"Bo","VictoryPoints":"99999999999"},
            {"PublicProfileID":"c","DisplayName":"Cy","VictoryPoints":1200},
            {"PublicProfileID":"d","DisplayName":"Di","VictoryPoints":-5}])",
        false, error);
    ASSERT_TRUE(players) << error;
    ASSERT_EQ(players->size(), 5u) << "the row that is no object is left out";
    EXPECT_EQ((*players)[0], (LeaderboardRow{.id = "a", .name = "Ann", .points = 0, .facebookId = "fb-a", .named = true, .place = 1}));
    EXPECT_EQ((*players)[1], (LeaderboardRow{.id = "", .name = "no id", .points = 0, .facebookId = "", .named = false, .place = 2}));
    EXPECT_EQ((*players)[2].points, 0) << "beyond 32 bits";
    EXPECT_EQ((*players)[2].place, 4) << "the item left out keeps its place";
    EXPECT_EQ((*players)[3].points, 1200);
    EXPECT_EQ((*players)[4].points, -5);

    const std::optional<LeaderboardRows> clans =
        ReadLeaderboardRows(R"([{"id":"k","Name":"Owls","Score":"310","DisplayName":"not read"}])", true, error);
    ASSERT_TRUE(clans) << error;
    EXPECT_EQ(*clans, (LeaderboardRows{{.id = "k", .name = "Owls", .points = 310, .facebookId = "", .named = true, .place = 1}}));
    // Written back under the board's keys, the rows read the same.
    const std::optional<LeaderboardRows> again = ReadLeaderboardRows(WriteLeaderboardRows(*players, false), false, error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->size(), players->size());
    EXPECT_EQ((*again)[0].id, "a");
    EXPECT_EQ((*again)[0].facebookId, "fb-a");
    EXPECT_EQ((*again)[2].id, "b");
}

TEST(LeaderboardRows, TextThatIsNoArrayOfRowsIsRefusedWithTheReason) {
    const struct {
        const char* name;
        std::string text;
        std::string reason;   // the start of the error
    } cases[] = {
        {"empty", "", "the reply is empty"},
        {"an object", R"({"rows":[]})", "the reply is no list of rows"},
        {"a string", R"("[]")", "the reply is no list of rows"},
        {"not JSON", "[{", "Leaderboard rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReadLeaderboardRows(c.text, false, error));
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
    // An empty board, and a deeply nested one whose only row is no object, read as no rows: the
    // reader holds the nesting flat, in a small multiple of the text.
    for (const std::string& text : {std::string("[]"), std::string(100000, '[') + std::string(100000, ']')}) {
        std::string error;
        const std::optional<LeaderboardRows> none = ReadLeaderboardRows(text, false, error);
        ASSERT_TRUE(none) << error;
        EXPECT_TRUE(none->empty());
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
