/*
 * Runs a thrown grenade as one coroutine after a single setup call. Initialize picks the visible
 * side, records each side's renderer and normal material, and starts MoveAndExplode. That routine
 * advances once a frame through flight, fuse and explosion, then destroys the object.
 * ShowMaterials serves the fuse phase by swapping between the recorded materials and the flash
 * ones.
 */
#include "visuals/projectiles/grenade_visualizer.h"

#include "platform/render/lines.h"
#include "visuals/audio_manager.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/effects/effect_math.h"
#include "visuals/effects/particle_modifiers.h"

namespace Quarrystone::Drovn::Game {

// Covers every Ref member of the class: those the template binds and the two that Initialize
// fills, teamColorMeshRenderers and decalSpawner.
void GrenadeVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(meshRoot);
    visit(rotateTransform);
    visit(rotateComponent);
    visit(fuseEffect);
    visit(impactEffect);
    visit(explodeEffect);
    visit(teamColorMeshes);
    visit(disableOnExplode);
    visit(audioSource);
    visit(teamColorMeshRenderers);
    visit(decalSpawner);
}

// Place the object before calling this: both the facing and the start of the flight are taken from
// its current position.
void GrenadeVisualizer::Initialize(float travelDuration, float fuseDuration, glm::vec3 targetPosition, int32_t teamSide) {
    teamColorMeshRenderers.clear();
    defaultMaterials.clear();
    for (size_t i = 0; i < teamColorMeshes.size(); ++i) {
        Platform::GameObject* mesh = teamColorMeshes[i].get();
        Platform::Renderer* renderer = mesh ? mesh->Find<Platform::MeshRenderer>() : nullptr;
        // An entry is pushed even for a missing mesh or renderer, so that index i means the same
        // side in teamColorMeshes, teamColorMeshRenderers, defaultMaterials and flashMaterials.
        teamColorMeshRenderers.push_back(renderer ? Platform::Ref<Platform::Renderer>(*renderer) : Platform::Ref<Platform::Renderer>());
        defaultMaterials.push_back(renderer ? renderer->sharedMaterial() : nullptr);
        if (mesh) mesh->SetActive(static_cast<int32_t>(i) == teamSide);
    }
    if (auto* spawner = object().Find<Visuals::DecalSpawner>()) decalSpawner = *spawner;
    // The resting height is read before the flight overwrites it; each frame adds the curve's rise
    // to this value, not to the last frame's height.
    meshStartY = meshRoot ? meshRoot->transform().localPosition().y : 0.0f;
    if (auto* trail = object().FindInChildren<Platform::TrailRenderer>(true)) trail->Clear();
    Visuals::LookAt(transform(), targetPosition);
    StartRoutine(MoveAndExplode(travelDuration, fuseDuration, targetPosition));
}

void GrenadeVisualizer::ShowMaterials(bool flash) {
    for (size_t i = 0; i < teamColorMeshRenderers.size(); ++i) {
        Platform::Renderer* renderer = teamColorMeshRenderers[i].get();
        if (!renderer) continue;
        if (flash) {
            // A side without a flash material keeps the one it has.
            if (i < flashMaterials.size()) renderer->SetSharedMaterial(flashMaterials[i]);
        } else {
            renderer->SetSharedMaterial(defaultMaterials[i]);
        }
    }
}

// The parameters are taken by value because the routine outlives the call that starts it.
Platform::Routine GrenadeVisualizer::MoveAndExplode(float travelDuration, float fuseDuration, glm::vec3 targetPosition) {
    Visuals::AudioManager* manager = Visuals::AudioManager::instance(engine());
    if (audioClipOnStart && audioSource && manager) manager->Play3DAudio(audioSource.get(), audioClipOnStart);

    float move = 0.0f, fuse = 0.0f;
    const glm::vec3 start = transform().Position();
    // Flight.
    while (move <= travelDuration) {
        const float dt = engine().time().Delta();
        // Time is added after the loop's check, so the last pass is the one that steps beyond
        // travelDuration, and even a duration of 0 gets one pass.
        move += dt;
        fuse += dt;
        const float t = Visuals::FractionOf(move, travelDuration);
        const float along = Visuals::Clamp01(xzMoveCurve.Evaluate(t));
        transform().SetPosition(start + (targetPosition - start) * along);
        if (meshRoot) {
            const float up = Visuals::Clamp01(yMoveCurve.Evaluate(t));
            // With GrenadeTemplate's numbers, a start of 0.15 and a rise of 2, the top of the arc
            // lies at 0.15 + 2 × 1 = 2.15.
            meshRoot->transform().SetLocalPosition({0.0f, meshStartY + moveHeightMax * up, 0.0f});
            const float scale = 1.0f + (finalScale - 1.0f) * Visuals::Clamp01(scaleCurve.Evaluate(t));
            meshRoot->transform().SetLocalScale(glm::vec3(scale));
        }
        // The index only moves forward, so each time fires once. If a long frame passes both 0.6
        // and 0.85, the second puff waits for the next pass.
        if (currentImpactEffect < impactEffectTimes.size() && t >= impactEffectTimes[currentImpactEffect]) {
            ++currentImpactEffect;
            if (impactEffect) impactEffect->Play();
        }
        co_await Platform::NextFrame();
    }

    // Landing: laid flat, the fuse's first blink due at once.
    landed_ = true;
    if (rotateComponent) rotateComponent->SetEnabled(false);
    if (rotateTransform) rotateTransform->transform().SetLocalRotation(Visuals::EulerDegrees({270.0f, 0.0f, 0.0f}));
    flashMaterialOn = false;
    flashTime = flashDelay;
    while (fuse <= fuseDuration) {
        const float dt = engine().time().Delta();
        fuse += dt;
        flashTime += dt;
        // With a duration of 0.1 and a delay of 0.3 the flash is lit for 0.1 s and dark for 0.3 s,
        // each stretched to whole frames. Resetting flashTime on each change makes both spans
        // count from the last switch.
        if (flashMaterialOn && flashTime >= flashDuration) {
            flashTime = 0.0f;
            ShowMaterials(false);
            flashMaterialOn = false;
        }
        if (!flashMaterialOn && flashTime >= flashDelay) {
            flashTime = 0.0f;
            ShowMaterials(true);
            flashMaterialOn = true;
        }
        co_await Platform::NextFrame();
    }

    // Explosion.
    exploded_ = true;
    if (fuseEffect) fuseEffect->Stop();
    if (explodeEffect) explodeEffect->Play();
    if (decalSpawner) decalSpawner->SpawnDecal();
    for (const auto& o : disableOnExplode)
        if (o) o->SetActive(false);
    // Fetched again instead of reusing the pointer from the throw, since many frames have passed
    // in between.
    manager = Visuals::AudioManager::instance(engine());
    if (!audioClipOnExplode.empty() && audioSource && manager) {
        const auto pick = static_cast<size_t>(engine().random().Range(0, static_cast<int32_t>(audioClipOnExplode.size())));
        manager->Play3DAudio(audioSource.get(), audioClipOnExplode[pick]);
    }
    // The effect and the sound source belong to this object's tree, so it has to outlast them;
    // without an explosion effect the wait is 0 seconds.
    co_await Platform::WaitSeconds(explodeEffect ? explodeEffect->duration : 0.0f);
    engine().Destroy(object());
}

}  // namespace Quarrystone::Drovn::Game
