#pragma once
// A destructible scenery object of a kingdom scene: shows its damage in the levels of its
// level-of-detail group (0 intact, the last destroyed), switches colliders with the level, lets
// its debris loose, places damage and destruction effects and plays its destruction sound. A
// small one carries a trigger on the layer "Destructible" and is destroyed outright by the
// destruction manager's hits (passing tanks, explosions).

#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {
class Unit;
}

namespace Quarrystone::Drovn::Game::Visuals {

class PhysicsDebris;
class PhysicsDebrisGenerator;

// The collider on its object is on while its owner's damage level is at most maxLod.
class LODCollider final : public Platform::Component {
public:
    int maxLod = 0;
};

class DestructibleObject final : public Platform::Component {
public:
    // ----- scene data: the object as the battle rules describe it (not read here) -----
    int objectId = -1, maxHealth = 1;
    bool blockUnits = false, blockUnitsAfterDestroyed = false, isCapturePoint = false;
    // ----- scene data read -----
    int radius = 0;   // milli-units: sizes the trigger of a small destructible
    bool isSmallDestructible = false;
    std::vector<Platform::Prefab> damageEffectTemplates;   // by damage level (entry 0 never used)
    Platform::Prefab destructionEffectTemplate;
    Platform::Ref<Platform::GameObject> destructionEffectPositioner;   // unset: the object itself
    bool destroyEffectWhenDone = true;
    float defaultHitForce = 0;
    Platform::Ref<Platform::AudioSource> audioSource;
    Platform::AudioClipPtr destructionAudioClip;

    // ----- state -----
    int currentDamageLevel = 0;
    Platform::Ref<Platform::LodGroup> lodGroup;
    std::vector<Platform::LodGroup::Level> lods;
    Platform::Ref<Platform::GameObject> damageEffect;
    Platform::Ref<Platform::SphereCollider> triggerCollider;
    std::vector<Platform::Ref<PhysicsDebris>> builtInDebris;
    std::vector<Platform::Ref<PhysicsDebrisGenerator>> debrisGenerators;
    std::vector<Platform::Ref<LODCollider>> lodColliders;

    void Initialize(Unit& /*unit*/) {}
    // The level of the health fraction (1 = full) by the group's falling thresholds.
    void DisplayDamage(float damagePercent);
    void UpdateLODColliders(int lodIndex);
    void ActivatePhysicsDebris(int damageLevel, glm::vec3 hitPosition, float hitForce);
    // Shown once per non-zero level: a second call does nothing until the level rises again.
    void DisplayDeath();
    void DisplayDeath(glm::vec3 hitPosition, float hitForce);

    // The level of damagePercent among n levels with thresholds t (0 without levels).
    static int LevelOf(const std::vector<Platform::LodGroup::Level>& levels, float damagePercent);

protected:
    void OnStart() override;

private:
    void StopDamageEffect();
};

}  // namespace Quarrystone::Drovn::Game::Visuals
