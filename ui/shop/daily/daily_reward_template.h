#pragma once
// The daily login reward popup's description and its slot of the main menu's kit.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// A ranking row of the callout: a RankingProgressUI at its root, its press the screen's `press`.
Toolkit::Node RankingRowDescription(std::string name);

// The popup; `seasonStrip` is the season strip's description (a SeasonStatusStrip at its root),
// placed at the top of the leaderboard part.
Toolkit::Node DailyRewardDescription(Toolkit::Node seasonStrip);
ScreenTemplate DailyRewardScreenTemplate(Toolkit::Node seasonStrip);

}  // namespace Quarrystone::Drovn::Game
