#pragma once
// The descriptions of the leaderboards' parts: a row (rank, name, score, picture, the rank
// change), a long board of such rows on the toolkit's smart list, and the season strip.

#include <string>

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct LeaderboardRowLook {
    glm::vec2 size{960, 110};
    bool tinted = false;       // the row's image alternates between the two tints by position
    bool keepSprite = false;   // the background keeps its own sprite (none: a plain rectangle)
};

// A row: a LeaderboardEntryUI at its root; a tap opens the profile or the clan.
Toolkit::Node LeaderboardRowDescription(std::string name, const LeaderboardRowLook& look = {});
// A board of any length on a smart list filling its parent: only a viewport's worth of rows,
// tinted by position, re-placed as it scrolls (ShowLeaderboard fills it).
Toolkit::Node SmartLeaderboardDescription(std::string name);
// The season strip: title, days left and the slider.
Toolkit::Node SeasonStatusDescription(std::string name);

// The leaderboards popup: the view tabs, the filters, the season strip, the leader banner over
// the smart list, last season's preview with its button to the season reset screen, and the
// friends' sign-in area.
Toolkit::Node LeaderboardDescription();

}  // namespace Quarrystone::Drovn::Game
