#pragma once
// The spell visualizations whose effect travels across the field: each wave of a strafing run
// sweeps a line through the target point and shows its aircraft at the end; a propaganda sweep
// does the same in its player's colours; a bombing carpet rolls forward, shaking the cameras at a
// steady beat, until the spell's moving phase ends or the battle's interface is put away.

#include <glm/vec3.hpp>

#include <vector>

#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/spells/spell_visualization.h"

namespace Quarrystone::Drovn::Game {
class CarpetBombCardStat;
class PropagandaCard;
class StrafingRunCard;
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game::Visuals {

// What the strafing run and the propaganda sweep share: one wave effect per InitializeFieldEffect
// (a particle system at its root, an aircraft with an animation among its children) moved from
// startPos to endPos over the wave's time at the match speed.
class SweepVisualization : public SpellVisualization {
public:
    Platform::Prefab fieldEffectTemplate;
    float fieldEffectDestroyDelay = 0.0f;   // a finished wave's linger; the visualization's is 0.5 s longer
    Platform::AudioClipPtr fieldEffectAudioClip;

    // ----- state -----
    glm::vec3 startPos{0.0f}, endPos{0.0f};
    Platform::Ref<Platform::ParticleSystem> fieldEffectPS;
    std::vector<Platform::Ref<Platform::GameObject>> fieldEffects;
    Platform::RoutineId moveRoutine;

    void InitializeUnitEffect(Unit&) override {}
    void RemoveUnitEffectNow(Unit&) override {}
    // The visualization goes fieldEffectDestroyDelay + 0.5 s later; a running wave ends with it.
    void RemoveFieldEffectNow() override;

    // ----- reuse -----
    void ClearForReuse() override;
    const Platform::Prefab* ReadyFieldEffectTemplate() const override {
        return fieldEffectTemplate ? &fieldEffectTemplate : nullptr;
    }
    // A wave lingers while the next one flies.
    int ReadyFieldEffectCount() const override { return 2; }
    void BeforeReturn() override { LetWavesGo(); }

protected:
    SweepVisualization() = default;
    SweepVisualization(const SweepVisualization&) = default;
    void VisitRefs(Platform::RefVisitor& visit) override;
    // A wave still in flight when the visualization goes lingers and goes after it.
    void OnDestroyed() override;
    // One wave: the copy at origin, its path (half its length each side of origin along the
    // direction), its particle times, the move (stopping the last wave's), the card sound. False
    // (logged) when the template lacks a part a wave needs.
    bool StartWave(Lockstep::Math::Vector2Fixed origin, glm::vec3 direction, float half, float seconds);
    // Sweeping effects show their aircraft from the start instead of at the end.
    virtual bool AircraftAtEnd() const { return true; }
    // Tints the wave's particles before it flies; nothing by default.
    virtual void DressWave(Platform::GameObject& /*effect*/) {}

    float waveSeconds_ = 0.0f;

private:
    Platform::Routine MoveEffect(Platform::Ref<Platform::GameObject> effect);
    // Every wave still on the field goes after its linger.
    void LetWavesGo();
};

class StrafingRunVisualization final : public SweepVisualization {
public:
    // Set by the factory; the simulation draws the wave's direction into its moveVector.
    const StrafingRunCard* strafingRunCard = nullptr;
    // The current wave's time, seconds.
    float waveDuration() const noexcept { return waveSeconds_; }

    // half = ((waveDuration × waveSpeed) / 1000, truncated) / 1000 × 0.5 engine units.
    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    void ClearForReuse() override;

private:
    bool warned_ = false;
};

class PropagandaVisualization final : public SweepVisualization {
public:
    const PropagandaCard* propagandaCard = nullptr;
    // By the stats' playerId.
    std::vector<Platform::MaterialPtr> fieldEffectMaterials;
    float moveDuration() const noexcept { return waveSeconds_; }

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;

protected:
    bool AircraftAtEnd() const override { return false; }
    void DressWave(Platform::GameObject& effect) override;

private:
    int32_t playerId_ = 0;
    bool warned_ = false;
};

class CarpetBombVisualization final : public SpellVisualization {
public:
    Platform::Prefab fieldEffectTemplate;   // a particle system at its root
    float fieldEffectDestroyDelay = 0.0f;
    Platform::Ref<Platform::AudioSource> fieldEffectAudioSource;   // a child of the visualization
    Platform::AudioClipPtr fieldEffectAudioClip;
    // x: seconds between shakes, each shake's length and the sound's delay; y: shake speed; z: magnitude.
    glm::vec3 rollingCameraShake{0.5f, 1.0f, 0.1f};

    // ----- state -----
    Platform::Ref<Platform::GameObject> fieldEffect;
    const CarpetBombCardStat* carpetBombStats = nullptr;
    Platform::Ref<Platform::ParticleSystem> fieldEffectParticles;
    float rollingShakeCooldown = 0.0f;

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    void InitializeUnitEffect(Unit&) override {}
    // Only the destroy test: the visualization goes once its carpet is gone.
    void RemoveUnitEffectNow(Unit&) override;
    void RemoveFieldEffectNow() override;

    // ----- reuse -----
    void ClearForReuse() override;
    const Platform::Prefab* ReadyFieldEffectTemplate() const override {
        return fieldEffectTemplate ? &fieldEffectTemplate : nullptr;
    }
    // It ends when the battle's interface is put away, while its spell still runs.
    bool MayEndBeforeItsSpell() const override { return true; }
    // Its sound once under the carpet and back.
    void WarmForReuse(Platform::GameObject* fieldEffect) override;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    // Ends the visualization (its object goes, or back to its keeper) once its carpet is gone.
    void DestroyIfCarpetGone();
    // The carpet's velocity in engine units a second, from the stats' fixed-point move.
    glm::vec3 velocity_{0.0f};
};

}  // namespace Quarrystone::Drovn::Game::Visuals
