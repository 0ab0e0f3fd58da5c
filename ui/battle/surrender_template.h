#pragma once
// The battle display's surrender menu: a button at the right edge (the display's surrenderButton,
// shown where the match rules offer surrender outside the tutorial, and not interactable where a
// coordinator disables it) that opens a small expanding menu whose one button gives the battle up
// (GameplayHud::ActivateSurrender). Two presses, so that a stray tap gives nothing up.

#include "platform/ui/ui_types.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// Sizes and places in canvas units (a 1080 × 1920 screen, y up).
struct SurrenderMenuLayout {
    // At the right edge, its centre `aboveMiddle` above the screen's middle: clear of the clock
    // and the opponent's kingdom panel above and of the player's below.
    float buttonSize = 120, margin = 30, aboveMiddle = 280, openWidth = 320, spacing = 20, fontSize = 32;
    Platform::Color buttonColor{0.35f, 0.35f, 0.42f, 1.0f}, surrenderColor{0.85f, 0.25f, 0.2f, 1.0f};
};

// The menu's description, for a node below the display's GameplayHud.
Toolkit::Node SurrenderMenu(const SurrenderMenuLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
