#pragma once
// What a building or a piece of scenery that shows its damage in the levels of its level-of-detail
// group (0 intact, the last destroyed) shares: the level of a health fraction, what a change of
// level shows (the level's model, the level-limited colliders, the debris let loose or re-armed,
// the level's damage effect), and the debris, generators and colliders gathered from below it.
// The destructible scenery (destructible_object.h) and the kingdom's castles and towers
// (kingdom/kingdom_building_visualizers.h) are ones.

#include <glm/vec3.hpp>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game::Visuals {

class PhysicsDebris;
class PhysicsDebrisGenerator;

// The collider on its object is on while its owner's damage level is at most maxLod.
class LODCollider final : public Platform::Component {
public:
    int maxLod = 0;
};

class DamageLevelDisplay : public Platform::Component {
public:
    // ----- scene data -----
    std::vector<Platform::Prefab> damageEffectTemplates;   // by damage level (entry 0 never used)
    float defaultHitForce = 0;                              // the impulse given to debris pieces

    // ----- state -----
    Platform::Ref<Platform::LodGroup> lodGroup;
    std::vector<Platform::LodGroup::Level> lods;
    int currentDamageLevel = 0;
    Platform::Ref<Platform::GameObject> damageEffect;
    std::vector<Platform::Ref<PhysicsDebris>> builtInDebris;
    std::vector<Platform::Ref<PhysicsDebrisGenerator>> debrisGenerators;
    std::vector<Platform::Ref<LODCollider>> lodColliders;

    // The level of a health fraction (1 = full health) and, when it differs from the one shown,
    // what the change shows. Nothing without a level-of-detail group.
    void DisplayDamage(float damagePercent);
    // Enables each level-limited collider whose maxLod is at least lodIndex, disables the others.
    void UpdateLODColliders(int lodIndex);
    // Lets loose the pieces due at the level (each pushed away from hitPosition) and fires the
    // generators due at it.
    void ActivatePhysicsDebris(int damageLevel, glm::vec3 hitPosition, float hitForce);
    // The same, pushed from the debris origin with the default hit force.
    void ActivatePhysicsDebris(int damageLevel) { ActivatePhysicsDebris(damageLevel, DebrisOrigin(), defaultHitForce); }

    // The level of damagePercent among levels with falling thresholds t: the number of thresholds
    // among t[0] .. t[n-2] above it; the last level's own threshold is never read (0 without levels).
    static int LevelOf(const std::vector<Platform::LodGroup::Level>& levels, float damagePercent);

protected:
    // The debris pieces, generators and level-limited colliders among the active objects below.
    void GatherDamageParts();
    // With a level-of-detail group: its levels read, level 0 shown, and debris whose activation
    // level lies outside the levels brought to the last level.
    void ShowIntactLevel();
    // Stops the damage effect's particles and destroys its object once they have run out.
    void StopDamageEffect();
    // The centre debris is pushed away from.
    virtual glm::vec3 DebrisOrigin() { return transform().Position(); }
    // The damage effect of a level the damage rose to has just been placed.
    virtual void OnDamageEffectShown(int /*level*/) {}
};

}  // namespace Quarrystone::Drovn::Game::Visuals
