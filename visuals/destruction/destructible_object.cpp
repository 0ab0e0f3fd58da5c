/*
 * Prepares a scenery object at start and plays its destruction once. The current damage level
 * doubles as the guard: DisplayDeath needs it above zero and sets it back to zero. Model,
 * colliders and debris depend on a level-of-detail group, while the effect and the sound depend on
 * their own settings.
 */
#include "visuals/destruction/destructible_object.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/render/particles.h"
#include "visuals/audio_manager.h"
#include "visuals/object_walk.h"

namespace Quarrystone::Drovn::Game::Visuals {

void DestructibleObject::OnStart() {
    GatherDamageParts();
    if (auto* group = object().Find<Platform::LodGroup>()) lodGroup = *group;
    ShowIntactLevel();
    if (isSmallDestructible) {
        // The intact model stays on show; the 1 only lets DisplayDeath past its check for level 0.
        if (lodGroup) currentDamageLevel = 1;   // the first hit shows the destruction
        Platform::GameObject& trigger = engine().CreateObject("DestructibleTrigger");
        auto& sphere = trigger.Add<Platform::SphereCollider>();
        // Milli-units to world units: 1500 becomes 1.5.
        sphere.radius = static_cast<float>(radius) / 1000.0f;
        sphere.isTrigger = true;
        // A negative layer number is replaced by layer 0.
        sphere.layer = std::max(Platform::PhysicsWorld::Of(engine()).NameToLayer("Destructible"), 0);
        const glm::vec3 at = transform().Position();
        trigger.transform().SetPosition({at.x, 0.4f, at.z});
        trigger.transform().SetParent(&transform(), true);
        triggerCollider = sphere;
    }
}

void DestructibleObject::DisplayDeath() { DisplayDeath(transform().Position(), defaultHitForce); }

void DestructibleObject::DisplayDeath(glm::vec3 hitPosition, float hitForce) {
    if (currentDamageLevel == 0) return;
    // Reset before anything is shown, so a repeated call returns early.
    currentDamageLevel = 0;
    if (lodGroup) {
        const int last = static_cast<int>(lods.size()) - 1;
        lodGroup->ForceLevel(last);
        UpdateLODColliders(last);
        // Start-up kept activation levels within range, so the last level releases every piece not
        // yet loose.
        ActivatePhysicsDebris(last, hitPosition, hitForce);
    }
    if (destructionEffectTemplate) {
        Platform::Transform* parent = destructionEffectPositioner ? &destructionEffectPositioner->transform() : &transform();
        Platform::GameObject& effect = engine().Instantiate(destructionEffectTemplate, parent);
        effect.transform().SetLocalPosition(glm::vec3(0.0f));
        effect.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        // Otherwise the effect stays as a child of its parent.
        if (destroyEffectWhenDone) engine().Destroy(effect, EffectDuration(effect));
    }
    if (audioSource && destructionAudioClip)
        if (AudioManager* audio = AudioManager::instance(engine())) audio->Play3DAudio(audioSource.get(), destructionAudioClip);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
