#pragma once
// A destructible scenery object of a kingdom scene: shows its damage in the levels of its
// level-of-detail group (0 intact, the last destroyed; damage_level_display.h), switches
// colliders with the level, lets its debris loose, places damage and destruction effects and
// plays its destruction sound. A small one carries a trigger on the layer "Destructible" and is
// destroyed outright by the destruction manager's hits (passing tanks, explosions).

#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "visuals/destruction/damage_level_display.h"

namespace Quarrystone::Drovn::Game {
class Unit;
}

namespace Quarrystone::Drovn::Game::Visuals {

class DestructibleObject final : public DamageLevelDisplay {
public:
    // ----- scene data: the object as the battle rules describe it (not read here) -----
    int objectId = -1, maxHealth = 1;
    bool blockUnits = false, blockUnitsAfterDestroyed = false, isCapturePoint = false;
    // ----- scene data read -----
    int radius = 0;   // milli-units: sizes the trigger of a small destructible
    bool isSmallDestructible = false;
    Platform::Prefab destructionEffectTemplate;
    Platform::Ref<Platform::GameObject> destructionEffectPositioner;   // unset: the object itself
    bool destroyEffectWhenDone = true;
    Platform::Ref<Platform::AudioSource> audioSource;
    Platform::AudioClipPtr destructionAudioClip;

    // ----- state -----
    Platform::Ref<Platform::SphereCollider> triggerCollider;

    void Initialize(Unit& /*unit*/) {}
    // Shown once per non-zero level: a second call does nothing until the level rises again.
    void DisplayDeath();
    void DisplayDeath(glm::vec3 hitPosition, float hitForce);

protected:
    void OnStart() override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
