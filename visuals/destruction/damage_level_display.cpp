/*
 * Turns a health fraction into a damage level and shows what a change of level brings. Parts are
 * gathered first, then ShowIntactLevel reads the levels that DisplayDamage later compares against.
 * DisplayDamage acts only when the level differs from the shown one, and it treats a rise (debris,
 * new effect) differently from a fall (generators re-armed).
 */
#include "visuals/destruction/damage_level_display.h"

#include <glm/geometric.hpp>

#include "platform/physics/physics.h"
#include "platform/render/particles.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/object_walk.h"

namespace Quarrystone::Drovn::Game::Visuals {

void DamageLevelDisplay::GatherDamageParts() {
    CollectActiveBelow(object(), builtInDebris);
    CollectActiveBelow(object(), debrisGenerators);
    CollectActiveBelow(object(), lodColliders);
}

void DamageLevelDisplay::ShowIntactLevel() {
    if (!lodGroup) return;
    lods = lodGroup->Levels();
    lodGroup->ForceLevel(0);
    currentDamageLevel = 0;
    const int n = static_cast<int>(lods.size());
    // Brings stray activation levels into range: with four levels, -1 or 7 becomes 3, so that
    // debris waits for the destroyed level.
    for (const auto& piece : builtInDebris)
        if (piece && (piece->activationDamageLevel < 0 || piece->activationDamageLevel >= n)) piece->activationDamageLevel = n - 1;
    for (const auto& generator : debrisGenerators)
        if (generator && (generator->activationDamageLevel < 0 || generator->activationDamageLevel >= n))
            generator->activationDamageLevel = n - 1;
}

// With thresholds 0.75, 0.5, 0.25, 0, a fraction of 0.6 gives 1 and 0.1 gives 3. A fraction equal
// to a threshold stays on the healthier side: 0.5 gives 1.
int DamageLevelDisplay::LevelOf(const std::vector<Platform::LodGroup::Level>& levels, float damagePercent) {
    const int n = static_cast<int>(levels.size());
    for (int i = n - 1; i >= 1; --i) {
        const bool below = levels[static_cast<size_t>(i - 1)].threshold > damagePercent;
        if (below && (i == n - 1 || levels[static_cast<size_t>(i)].threshold <= damagePercent)) return i;
    }
    return 0;
}

void DamageLevelDisplay::DisplayDamage(float damagePercent) {
    if (!lodGroup) return;
    const int level = LevelOf(lods, damagePercent);
    if (level == currentDamageLevel) return;
    const int old = currentDamageLevel;
    currentDamageLevel = level;
    lodGroup->ForceLevel(level);
    UpdateLODColliders(level);
    if (level > old) {
        ActivatePhysicsDebris(level);
    } else {
        // Healed: the generators above the new level may fire again.
        for (const auto& generator : debrisGenerators)
            if (generator && generator->activationDamageLevel > level) generator->mustBeReset = false;
    }
    // The old effect goes on a fall too, so a healed object shows none. It must go before the new
    // one is stored, as damageEffect holds a single effect.
    StopDamageEffect();
    if (level > old && level < static_cast<int>(damageEffectTemplates.size()) && damageEffectTemplates[static_cast<size_t>(level)]) {
        Platform::GameObject& effect = engine().Instantiate(damageEffectTemplates[static_cast<size_t>(level)], &transform());
        effect.transform().SetPosition(transform().Position());
        effect.transform().SetRotation(transform().Rotation());
        damageEffect = effect;
        OnDamageEffectShown(level);
    }
}

void DamageLevelDisplay::StopDamageEffect() {
    if (!damageEffect) return;
    Platform::GameObject& effect = *damageEffect;
    if (auto* ps = effect.FindInChildren<Platform::ParticleSystem>(true)) ps->Stop();
    engine().Destroy(effect, EffectDuration(effect));
    // Cleared at once although the object lives on until its particles end, so a second call
    // cannot stop it again.
    damageEffect = {};
}

void DamageLevelDisplay::UpdateLODColliders(int lodIndex) {
    for (const auto& lod : lodColliders) {
        if (!lod) continue;
        // A maxLod of 1 keeps the collider on at levels 0 and 1 and turns it off from 2.
        if (auto* collider = lod->object().Find<Platform::Collider>()) collider->SetEnabled(lod->maxLod >= lodIndex);
    }
}

void DamageLevelDisplay::ActivatePhysicsDebris(int damageLevel, glm::vec3 hitPosition, float hitForce) {
    for (const auto& piece : builtInDebris) {
        // Levels may be skipped, so pieces due at lower levels go too; those already loose get no
        // second push.
        if (!piece || piece->activationDamageLevel > damageLevel || piece->activated()) continue;
        piece->Activate();
        const glm::vec3 away = piece->GetCenterOfMass() - hitPosition;
        const float length = glm::length(away);
        // A piece centred exactly on the hit gets no push, which avoids dividing by zero.
        const glm::vec3 direction = length > 0 ? away / length : glm::vec3(0.0f);
        if (Platform::Rigidbody* body = piece->rigidBody())
            body->AddForceAtPosition(direction * hitForce, piece->GetActivationForcePosition(), Platform::ForceMode::Impulse);
    }
    for (const auto& generator : debrisGenerators)
        if (generator && generator->activationDamageLevel <= damageLevel) generator->GenerateDebris();
}

}  // namespace Quarrystone::Drovn::Game::Visuals
