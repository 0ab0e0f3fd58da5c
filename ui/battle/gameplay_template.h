#pragma once
// The battle display's template: the heads-up display's object tree in placeholder art, on an
// overlay canvas scaled to a 1080 × 1920 portrait screen.

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

// Sizes and places of the display, in canvas units (a 1080 × 1920 screen, y up).
struct GameplayLayout {
    float cardWidth = 220, cardHeight = 300;
    float cardSpacing = 260;
    float handBaseY = 200;           // the hand's bottom edge above the screen's
    float buttonSize = 170;
    float buttonSpacing = 200;
    float buttonBaseY = 20;
    float manaBarWidth = 700;        // the ten crystals, centred above the hand
    float manaBarBaseY = 740;        // above a staged card (raised by three quarters of its height)
    // A tap may travel this far between press and release (the default 0.025 px makes every tap
    // a drag).
    float maxTapDisplacement = 12;
};

Platform::Prefab GameplayTemplate(GameplayLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
