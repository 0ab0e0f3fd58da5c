#pragma once
// The battle transition's template: a BattleTransition on its root, over everything: the black
// dimmer on one canvas and the shield-and-sword emblem on another (placeholder art).

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

struct BattleTransitionLayout {
    int dimmerSortingOrder = 40, shieldSortingOrder = 41;   // over the loading screen (30)
    glm::vec2 emblemSize{220, 220}, shieldSize{200, 220}, swordSize{40, 260};
    Platform::Color black{0, 0, 0, 1}, shield{0.2f, 0.35f, 0.75f, 1}, sword{0.85f, 0.85f, 0.9f, 1};
};

Platform::Prefab BattleTransitionTemplate(BattleTransitionLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
