#pragma once
// The reticles of a card's drag and landing: the drag reticle under the finger (blue while the
// card is affordable, red while not), the warning that takes the place of its ring outside the
// allowed area (with arrows toward where the card may go), and the landing reticle (windup) at a
// released card's spot. World objects on the field at height 0.5, in placeholder colours; their
// size is one engine unit of radius, scaled by the card's reticle radius.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "ui/battle/card_playable_zone.h"

namespace Quarrystone::Drovn::Game {

class CardDragWarning final : public Platform::Component {
public:
    void HideArrows();
    void ShowArrows();

    std::vector<Platform::Ref<Platform::Renderer>> arrows;
};

class CardDragReticle final : public Platform::Component {
public:
    Platform::Ref<CardDragWarning> warning;   // shown under this reticle, or null
    Platform::Ref<Platform::GameObject> mainReticle;
    Platform::Ref<Platform::ParticleSystem> mainReticleParticles;
    Platform::Ref<Platform::GameObject> arrow;   // turned toward the farthest capture point
};

// The drag reticle in a colour (blue ready, red not), with its ring, particles and arrow.
Platform::Prefab CardDragReticleTemplate(glm::vec4 color);
// The out-of-zone warning: a red cross ring with two arrows pointing along its local +z.
Platform::Prefab CardDragWarningTemplate(PlacementLook look = {});
// A landing reticle of a side's colour: a ring with a burst of particles.
Platform::Prefab SpellWindupTemplate(glm::vec4 color);

}  // namespace Quarrystone::Drovn::Game
