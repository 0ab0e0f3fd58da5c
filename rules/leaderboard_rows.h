#pragma once
// The rows of a leaderboard reply, read once from the server's text by the records' reader within
// its bounds, for every screen that shows a board: the leaderboards popup, the season reset
// screen and the daily reward callout. Player boards carry "PublicProfileID", "DisplayName",
// "VictoryPoints" (decimal integer text, or a number) and on the friends board "FacebookID"; clan
// boards carry "id", "Name" and "Score".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct LeaderboardRow {
    std::string id;           // the profile id, or the clan id
    std::string name;         // the display name, or the clan name
    int32_t points = 0;       // victory points, or the clan score; 0 where no 32-bit integer
    std::string facebookId;   // the friend's social-network id (player boards), may be empty
    bool named = false;       // the row carried both its id and its name
    int32_t place = 0;        // the 1-based place in the reply, counting the items left out

    friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};
using LeaderboardRows = std::vector<LeaderboardRow>;

// The rows of a board's text, read by the clan keys or the player keys. A row that is no object is
// left out. Nullopt, with `error` saying why, for text that is not JSON within the reader's
// bounds or is no array; empty text is no array.
std::optional<LeaderboardRows> ReadLeaderboardRows(std::string_view text, bool clans, std::string& error);

// The rows as a JSON array under the board's own keys, as a reply carries them (the stored boards).
std::string WriteLeaderboardRows(const LeaderboardRows& rows, bool clans);

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
