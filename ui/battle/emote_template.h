#pragma once
// The emote parts of the battle display in placeholder art: a bubble, a picker button, and the
// panel (the open and mute buttons, the picker grid over them, the two sides' bubble origins and
// the container the parts move to while the end-of-battle screen shows).

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// Sizes, places and colours (canvas units, y up).
struct EmoteLook {
    glm::vec2 bubbleSize{150, 150}, bubblePictureSize{120, 120};
    Platform::Color bubble{1, 1, 1, 0.9f};
    glm::vec2 buttonSize{110, 110}, buttonPictureInset{-12, -12};
    Platform::Color buttonBack{0.95f, 0.95f, 0.85f, 1};
    // The opponent's bubbles come down from below its header; the local ones rise above the mana.
    glm::vec2 enemyOriginAt{0, -330}, selfOriginAt{0, 960};
    glm::vec2 containerAt{20, 520}, containerSize{540, 400};   // from the bottom left
    glm::vec2 panelSize{540, 260};
    Platform::Color grid{0.1f, 0.1f, 0.15f, 0.85f};
    glm::vec2 gridCell{120, 120}, gridSpacing{10, 10};
    int gridColumns = 4;
    glm::vec2 openSize{110, 110};
    Platform::Color open{1, 0.8f, 0.2f, 1};
    glm::vec2 muteAt{130, 15}, muteSize{80, 80}, muteIconSize{50, 50}, muteLineSize{70, 8};
    Platform::Color muteInactive{1, 1, 1, 1};   // the display's own inactive colour
    Platform::Color muteIcon{0.3f, 0.6f, 1, 1};
    float muteLineDegrees = 45;
};

Platform::Prefab EmoteTemplate(EmoteLook look = {});
Platform::Prefab EmoteButtonTemplate(EmoteLook look = {});

// The panel's three places in the display: the end-screen container (under the end-of-battle
// screen's layer in the hierarchy, so that only the parts' own layer lifts them over it), the
// opponent's origin (the in-battle layer's first child) and the gameplay container with the local
// side's origin, the picker and its buttons.
Toolkit::Node EndgameEmotes();
Toolkit::Node EnemyEmoteOrigin(EmoteLook look = {});
Toolkit::Node GameplayEmotes(EmoteLook look = {});

}  // namespace Quarrystone::Drovn::Game
