#pragma once
// The challenges page's descriptions and its slot in the menu's kit (MenuScreens::challenges):
//
//   ChallengesUI (ChallengesPageUI)
//     LockedPage / Text
//     SelectionPage / SpecialSection / Title, Content (the timed events' entries)
//                   / StandardSection / Title, Content (the standard challenges' entries)
//     Foreground / ChallengeProgressUI (the track), ChallengeInfoPopup / Panel / Fade, Content ...
//
// An entry ("Entry") is copied into its list for each listed challenge, a divider ("Divider") onto
// the track's bar for each win slot.

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node ChallengeEntryDescription();
Toolkit::Node ChallengeInfoPopupDescription();
Toolkit::Node ChallengeProgressDividerDescription();
Toolkit::Node ChallengeProgressTrackDescription();
// The page with the given track's template (the track by default).
Toolkit::Node ChallengesPageDescription(Platform::Prefab progressTemplate = {});
ScreenTemplate ChallengesScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
