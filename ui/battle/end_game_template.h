#pragma once
// The end-of-battle screen's template: its object tree in placeholder art, laid out on the battle
// display's 1080 × 1920 canvas (it is made under the display's root).

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

struct EndGameLayout {
    glm::vec2 outcomeStartAt{0, 300};   // the outcome container's anchored position at the start
    float bannerWidth = 440, bannerHeight = 160, bannerY = -40;
    float shieldSize = 110, shieldsY = -250;
    glm::vec2 chestRowAt{-220, -560}, goldRowAt{220, -560}, rewardRowSize{400, 150};
    glm::vec2 closeAt{0, 160}, closeSize{420, 150};
    glm::vec2 outcomeContainerSize{1080, 600}, victoryPointsAt{0, 130}, victoryPointsSize{300, 90};
    glm::vec2 clanBadgeAt{-40, 0}, clanBadgeSize{70, 70}, clanIconSize{40, 40}, flagSize{90, 60};
    glm::vec2 rewardIconAt{70, 0}, chestSize{120, 120}, goldIconSize{100, 100};   // from a reward row's left edge
    Platform::Color shieldColor{0.25f, 0.45f, 0.95f, 1}, opponentShieldColor{0.9f, 0.25f, 0.2f, 1};
    Platform::Color bannerColor{0.2f, 0.3f, 0.6f, 1}, opponentBannerColor{0.55f, 0.2f, 0.2f, 1};
    Platform::Color chestColor{0.6f, 0.35f, 0.15f, 1}, goldColor{0.95f, 0.8f, 0.2f, 1};
    Platform::Color closeColor{0.2f, 0.7f, 0.3f, 1};
};

Platform::Prefab EndGameTemplate(EndGameLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
