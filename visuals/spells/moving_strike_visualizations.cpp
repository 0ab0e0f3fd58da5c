/*
 * Turns a spell's card stats into an effect moving across the field, in two designs. The sweeps
 * launch a coroutine per wave: the two InitializeFieldEffect overrides work out path and time,
 * StartWave builds the effect and lists it, and MoveEffect flies it and takes it off the list. The
 * carpet has no coroutine of its own; OnFrame moves it by a velocity fixed at launch and watches
 * the battle interface. In both designs an effect leaves its list or reference as it is handed to
 * EndFieldEffect, so later clean-up does not end it again.
 */
#include "visuals/spells/moving_strike_visualizations.h"

#include <glm/geometric.hpp>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/propaganda_card.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "platform/render/animator.h"
#include "presentation/battle_interface.h"
#include "visuals/effects/effect_math.h"
#include "visuals/spells/spell_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Vector2Fixed = Lockstep::Math::Vector2Fixed;
using Vector2FixedEngineExtensions::ToVector3;

// Half the distance the strike's centre covers in one wave: the product in milli-units truncated
// to whole milli-units first, as the simulation does, then halved in engine units.
float HalfSweepPath(int32_t duration, int32_t speed) {
    // Widened to 64 bits before multiplying, since milliseconds times milli-units a second can
    // pass the 32-bit range. Example: 1500 × 3333 = 4999500, which truncates to 4999 milli-units,
    // so the half path is 2.4995 units.
    const int64_t distance = static_cast<int64_t>(duration) * static_cast<int64_t>(speed) / 1000;
    return static_cast<float>(distance) / 1000.0f * 0.5f;
}

// The first animation component strictly below the effect: its aircraft.
Platform::ClipAnimation* SweepAircraftOf(Platform::GameObject& effect) {
    return FindInDescendants<Platform::ClipAnimation>(effect);
}

void PlaySweepClip(Platform::ClipAnimation& animation) {
    // An animation without states is left alone, because front() on an empty list is undefined.
    if (!animation.States().empty()) animation.Play(animation.States().front().name);
}

}  // namespace

// ----- SweepVisualization -----

void SweepVisualization::VisitRefs(Platform::RefVisitor& visit) {
    visit(fieldEffectPS);
    visit(fieldEffects);
}

// Builds and checks the effect before touching the state of the wave in flight, so a failed start
// leaves that wave flying. The path, time and particle system must be stored before MoveEffect is
// started, as it reads them from the members.
bool SweepVisualization::StartWave(Vector2Fixed origin, glm::vec3 direction, float half, float seconds) {
    if (!fieldEffectTemplate) {
        engine().log().Error(object().name() + ": the sweep has no wave template; the wave is not drawn");
        return false;
    }
    const glm::vec3 at = ToVector3(origin);
    Platform::GameObject& effect = CopyFieldEffect(fieldEffectTemplate, at);
    Platform::ParticleSystem* particles = effect.Find<Platform::ParticleSystem>();
    if (!particles || !SweepAircraftOf(effect)) {
        engine().log().Error(object().name() +
                             ": the wave's effect needs a particle system at its root and an animated aircraft "
                             "below it; the wave is not drawn");
        // The copy is already in the scene when the check fails, so it is ended here with no
        // linger.
        EndFieldEffect(effect, 0.0f);
        return false;
    }
    fieldEffectPS = *particles;
    startPos = at - direction * half;
    endPos = at + direction * half;
    waveSeconds_ = seconds;
    SetParticleTimes(effect, waveSeconds_, true);
    DressWave(effect);
    // Listed before the previous wave is dealt with, which is why that wave is looked up at size()
    // - 2 below.
    fieldEffects.emplace_back(effect);
    if (engine().IsRoutineLive(moveRoutine)) {
        StopRoutine(moveRoutine);
        // The interrupted wave stays where it was and goes after its linger.
        if (fieldEffects.size() >= 2) {
            // Copied out of the vector, because the erase on the next line would invalidate a
            // reference to the element.
            const Platform::Ref<Platform::GameObject> last = fieldEffects[fieldEffects.size() - 2];
            fieldEffects.erase(fieldEffects.end() - 2);
            if (last) EndFieldEffect(*last, fieldEffectDestroyDelay);
        }
    }
    moveRoutine = StartRoutine(MoveEffect(Platform::Ref<Platform::GameObject>(effect)));
    PlayCardAudio(engine(), fieldEffectAudioClip);
    return true;
}

Platform::Routine SweepVisualization::MoveEffect(Platform::Ref<Platform::GameObject> effect) {
    if (!effect) co_return;
    effect->transform().SetPosition(startPos);
    LookAlong(effect->transform(), endPos - startPos);
    Platform::Ref<Platform::ClipAnimation> aircraft = RefTo(SweepAircraftOf(*effect));
    // With AircraftAtEnd the aircraft is hidden during the flight and switched on after the loop;
    // otherwise its clip starts together with the move.
    if (AircraftAtEnd()) {
        if (aircraft) aircraft->object().SetActive(false);
    } else if (aircraft) {
        PlaySweepClip(*aircraft);
    }
    if (fieldEffectPS) fieldEffectPS->Play();
    float progress = 0;
    const float seconds = waveSeconds_;
    // Local copies keep this flight on its own path and time even if the members are rewritten.
    const glm::vec3 from = startPos, to = endPos;
    // Progress is advanced before the position is set, so the last pass carries it past the full
    // time and the effect is not left short of its end. With 1.0 s and frames of 0.4 s the passes
    // place it at 0.4, 0.8 and 1.2.
    while (progress <= seconds) {
        progress += engine().time().Delta();
        // The effect can be destroyed while the coroutine waits for a frame, so it is tested again
        // after each wait.
        if (!effect) co_return;
        effect->transform().SetPosition(from + (to - from) * FractionOf(progress, seconds));
        co_await Platform::NextFrame();
    }
    if (!effect) co_return;
    if (AircraftAtEnd() && aircraft) {
        aircraft->object().SetActive(true);
        PlaySweepClip(*aircraft);
    }
    // Taken off the list first, so that LetWavesGo cannot end the same effect a second time.
    std::erase_if(fieldEffects, [&](const Platform::Ref<Platform::GameObject>& e) { return e.get() == effect.get(); });
    EndFieldEffect(*effect, fieldEffectDestroyDelay);
}

void SweepVisualization::OnDestroyed() { LetWavesGo(); }

void SweepVisualization::LetWavesGo() {
    for (const Platform::Ref<Platform::GameObject>& effect : fieldEffects)
        if (effect && !effect->IsDestroyed()) EndFieldEffect(*effect, fieldEffectDestroyDelay);
    // Emptying the list makes a repeated call harmless: both BeforeReturn and OnDestroyed come
    // through here.
    fieldEffects.clear();
}

void SweepVisualization::RemoveFieldEffectNow() { EndVisualization(fieldEffectDestroyDelay + 0.5f); }

void SweepVisualization::ClearForReuse() {
    startPos = endPos = glm::vec3(0.0f);
    fieldEffectPS = {};
    // This only forgets the waves; ending those still listed is the work of LetWavesGo, which has
    // to run before the list is emptied here.
    fieldEffects.clear();
    moveRoutine = {};
    waveSeconds_ = 0.0f;
}

void StrafingRunVisualization::ClearForReuse() {
    SweepVisualization::ClearForReuse();
    warned_ = false;
}

// ----- StrafingRunVisualization -----

void StrafingRunVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    const auto* stats = dynamic_cast<const StrafingRunCardStat*>(&cardStats);
    if (!stats || !strafingRunCard) {
        if (!warned_) {
            warned_ = true;
            engine().log().Error("StrafingRunVisualization.InitializeFieldEffect: " +
                                 std::string(stats ? "no strafing run card" : "card stats of another kind") +
                                 "; its waves are not drawn");
        }
        return;
    }
    const float half = HalfSweepPath(stats->waveDuration, stats->waveSpeed);
    const glm::vec3 direction = ToVector3(strafingRunCard->moveVector);
    // Match speed shortens the time but not the path. A waveDuration of 2000 with a waveSpeed of
    // 6000 gives 12 units, 6 each side of the origin, flown in 2 s at match speed 1 and in 1 s at
    // match speed 2.
    StartWave(origin, direction, half, static_cast<float>(stats->waveDuration) / 1000.0f / MatchSpeed(engine()));
}

// ----- PropagandaVisualization -----

void PropagandaVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    const auto* stats = dynamic_cast<const PropagandaCardStat*>(&cardStats);
    if (!stats || !propagandaCard) {
        if (!warned_) {
            warned_ = true;
            engine().log().Error("PropagandaVisualization.InitializeFieldEffect: " +
                                 std::string(stats ? "no propaganda card" : "card stats of another kind") +
                                 "; its sweeps are not drawn");
        }
        return;
    }
    // Must be set before StartWave, which calls DressWave and so picks the material by this id.
    playerId_ = stats->playerId;
    const float half = HalfSweepPath(stats->moveDuration, stats->moveSpeed);
    const glm::vec3 direction = ToVector3(propagandaCard->moveVector);
    StartWave(origin, direction, half, static_cast<float>(stats->moveDuration) / 1000.0f / MatchSpeed(engine()));
}

void PropagandaVisualization::DressWave(Platform::GameObject& effect) {
    // A player id without a material leaves the template's own look in place.
    if (playerId_ < 0 || static_cast<size_t>(playerId_) >= fieldEffectMaterials.size()) return;
    const Platform::MaterialPtr& material = fieldEffectMaterials[static_cast<size_t>(playerId_)];
    // The renderers of the particle systems: those on an object that carries one.
    ForEachInTree<Platform::ParticleSystem>(effect, [&](Platform::ParticleSystem& particles) {
        ForEachInTree<Platform::Renderer>(particles.object(), [&](Platform::Renderer& renderer) {
            // The inner walk also reaches renderers on child objects; this test keeps just those
            // sharing the particle system's object, so the aircraft's mesh is not tinted unless it
            // carries particles itself.
            if (&renderer.object() == &particles.object()) renderer.SetSharedMaterial(material);
        });
    });
}

// ----- CarpetBombVisualization -----

void CarpetBombVisualization::VisitRefs(Platform::RefVisitor& visit) {
    SpellVisualization::VisitRefs(visit);
    visit(fieldEffectAudioSource);
    visit(fieldEffect);
    visit(fieldEffectParticles);
}

void CarpetBombVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    carpetBombStats = dynamic_cast<const CarpetBombCardStat*>(&cardStats);
    // Multiplied in fixed point and converted once. Stats of another kind give zero velocity, and
    // the carpet is still drawn.
    velocity_ = carpetBombStats
                    ? ToVector3(carpetBombStats->moveVector * static_cast<int64_t>(carpetBombStats->moveSpeed))
                    : glm::vec3(0.0f);
    if (!carpetBombStats)
        engine().log().Error(
            "CarpetBombVisualization.InitializeFieldEffect: card stats of another kind; the carpet stands still");
    if (!fieldEffectTemplate) {
        engine().log().Error("CarpetBombVisualization.InitializeFieldEffect: no carpet template; nothing is drawn");
        return;
    }
    Platform::GameObject& effect = CopyFieldEffect(fieldEffectTemplate, ToVector3(origin));
    fieldEffect = effect;
    if (fieldEffectAudioSource) {
        fieldEffectAudioSource->transform().SetParent(&effect.transform(), true);
        fieldEffectAudioSource->clip = fieldEffectAudioClip;
        // Delayed by the same interval as the first shake, so sound and shaking begin together.
        fieldEffectAudioSource->PlayDelayed(rollingCameraShake.x);
    }
    // Read from the base stats, so the turn also applies when the cast above failed.
    if (cardStats.playerIndex == 1) TurnAboutUp(effect.transform(), 180.0f);
    fieldEffectParticles = RefTo(effect.Find<Platform::ParticleSystem>());
    rollingShakeCooldown = rollingCameraShake.x;
}

void CarpetBombVisualization::OnFrame() {
    const float dt = engine().time().Delta();
    if (Platform::GameObject* effect = fieldEffect.get()) {
        rollingShakeCooldown -= dt;
        if (rollingShakeCooldown <= 0) {
            const glm::vec3 shake = rollingCameraShake;
            DrovnCameraControl::ShakeCameras(engine(), shake.x, shake.y, shake.z);
            // Restarted from the full interval, dropping any overshoot, so the beat is rounded up
            // to whole frames: at 0.5 s with frames of 0.2 s the shakes come 0.6 s apart.
            rollingShakeCooldown = rollingCameraShake.x;
        }
        // Not scaled by the match speed.
        effect->transform().SetPosition(effect->transform().Position() + velocity_ * dt);
    }
    // The battle's interface put away (its end screen, or no battle): the carpet goes with it.
    GameMaster* master = GameMaster::instance(engine());
    // Any missing link in this chain leaves the carpet rolling; the early end needs an
    // inGameDisabler that exists and is inactive.
    PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    GameplayUI* gameplay = pmc ? pmc->gameplayUI.get() : nullptr;
    if (gameplay && gameplay->inGameDisabler && !gameplay->inGameDisabler->ActiveInHierarchy()) {
        StopAllRoutines();
        RemoveFieldEffectNow();
    }
}

void CarpetBombVisualization::RemoveFieldEffectNow() {
    if (fieldEffect) {
        if (fieldEffectParticles) fieldEffectParticles->Stop();
        // Let go of its parent: its clean-up fades the sound out and removes it.
        if (fieldEffectAudioSource) fieldEffectAudioSource->transform().SetParent(nullptr, true);
        // The sound has to be detached before this call, or it would go with the carpet as its
        // child.
        EndFieldEffect(*fieldEffect, fieldEffectDestroyDelay);
        // The carpet object may outlive this call by its linger, so the reference is cleared by
        // hand; otherwise DestroyIfCarpetGone would still see a carpet and keep the visualization.
        fieldEffect = {};
    }
    DestroyIfCarpetGone();
}

void CarpetBombVisualization::RemoveUnitEffectNow(Unit&) { DestroyIfCarpetGone(); }

void CarpetBombVisualization::DestroyIfCarpetGone() {
    // Also true when no carpet was ever made, for instance without a template, so such a
    // visualization can still end.
    if (!fieldEffect) EndVisualization();
}

void CarpetBombVisualization::ClearForReuse() {
    fieldEffect = {};
    carpetBombStats = nullptr;
    fieldEffectParticles = {};
    rollingShakeCooldown = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

void CarpetBombVisualization::WarmForReuse(Platform::GameObject* effect) {
    Platform::AudioSource* sound = fieldEffectAudioSource.get();
    Platform::Transform* home = sound ? sound->transform().parent() : nullptr;
    // The parent is read before the first move changes it; without one there would be nowhere to
    // put the sound back, so nothing is moved.
    if (!effect || !home) return;
    sound->transform().SetParent(&effect->transform(), false);
    sound->transform().SetParent(home, false);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
