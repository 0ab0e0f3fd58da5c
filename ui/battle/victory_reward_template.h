#pragma once
// The victory reward overlay's template: its object tree in placeholder art on a canvas of its own,
// which covers the same 1080 × 1920 area as the battle display's so that the end screen's anchored
// places hold in it; and its entry in the main menu's slot.

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

struct VictoryRewardLayout {
    int sortingOrder = 20;   // above the battle display (10) and the menu
    float shieldSize = 110, castleShieldSize = 143;
    glm::vec2 towerLeftAt{-170, 260}, castleAt{0, 300}, towerRightAt{170, 260};
    glm::vec2 chestAt{0, -40};
    float chestSize = 180;
    float runeSize = 64;
    glm::vec2 loadingAt{0, 200}, loadingSize{600, 80};   // from the bottom
    float loadingFontSize = 40;
    glm::vec2 markerSize{10, 10};   // the targets the overlay's flights take their places from
    Platform::Color dimmerColor{0, 0, 0, 0};
    Platform::Color shieldColor{0.25f, 0.45f, 0.95f, 1};
    Platform::Color chestColor{0.6f, 0.35f, 0.15f, 1};
    Platform::Color runeColor{0.7f, 0.3f, 0.95f, 1};
};

Platform::Prefab VictoryRewardTemplate(VictoryRewardLayout layout = {});

// The overlay in the main menu's victory reward slot (ClientKit::menuScreens.victoryReward): made
// beside the menu, not under it (the menu is switched off during a battle, the overlay must show
// over the end screen).
ScreenTemplate VictoryRewardScreen(VictoryRewardLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
