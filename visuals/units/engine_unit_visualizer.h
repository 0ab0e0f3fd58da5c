#pragma once
// The scene side of a unit visualizer, for the other visuals (projectiles, effects, spells) and
// never for the simulation, which sees only the interfaces of battle/view. A unit's visualizer is
// reached by viewing its IUnitVisualizer as one of these; a visual that is none of them (or no
// visual at all) is simply drawn without the extra.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {

class UnitEffectVisualizer;

// Where a unit's projectiles leave and where projectiles aimed at it arrive, as offsets from the
// visualizer's position in engine units.
class IProjectileUnitVisualizer {
public:
    virtual ~IProjectileUnitVisualizer() = default;

    // The launch point of the projectiles of attack damageIndex; zero without one.
    virtual glm::vec3 GetProjectileOffset(int32_t damageIndex) = 0;
    // The point projectiles aimed at this unit fly to; zero without one.
    virtual glm::vec3 GetProjectileTargetOffset() = 0;
};

class IEngineUnitVisualizer {
public:
    virtual ~IEngineUnitVisualizer() = default;

    // Where effects attach to the unit.
    virtual Platform::Transform& effectParentTransform() = 0;
    // The part of the model effects may move or shake.
    virtual Platform::Transform& shakeTransform() = 0;
    // The visualizer's own transform.
    virtual Platform::Transform& transform() const noexcept = 0;
    virtual glm::quat visualizerRotation() const = 0;
    // The renderer whose material shows the side colour; null without one.
    virtual Platform::Renderer* unitTeamRenderer() = 0;
    // The unit's spatial radius in engine units.
    virtual float unitRadius() const = 0;
    // The unit's mana value in milli-mana.
    virtual float unitMilliManaCost() const = 0;
    // The unit is of the heaviest class.
    virtual bool isUlmog() const = 0;
    virtual Platform::GameObject& sceneObject() = 0;

    // An effect visualizer that changes the unit's look starts, or ends.
    virtual void OnEffectVisualizerAdded(UnitEffectVisualizer& visualizer) = 0;
    virtual void OnEffectVisualizerRemoved(UnitEffectVisualizer& visualizer) = 0;
    // Hides the unit's meshes and shadows; shows them again.
    virtual void HideUnit() = 0;
    virtual void UnhideUnit() = 0;
};

}  // namespace Quarrystone::Drovn::Game
