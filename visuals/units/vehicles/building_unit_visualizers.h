#pragma once
// The unit visuals of the buildings cards place on the field: a building rises out of the ground
// when it is placed and shows its destroyed model at death before it sinks. The machine-gun nest
// turns its gun toward its target, with a looping fire effect and sound, its sandbags staying on
// the ground while the nest rises; the pill box fires from several slits, one per attack of its
// multiple-line attack, each aimed and stopped on its own.

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "platform/tween/ease.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"

namespace Quarrystone::Drovn::Game {

class MultipleAttackStatModifier;
class MultipleLineAttacks;

class BuildingUnitVisualizer : public UnitVisualizer {
public:
    // ----- set on the template -----
    float spawnRiseDuration = 0;   // seconds; 0 or less: no rise
    float spawnRiseOffset = 0;     // how deep below its place the model starts
    Platform::AnimationCurve spawnRiseCurve = Platform::AnimationCurve::Linear();
    Platform::Ref<Platform::Renderer> destroyedMesh;        // inactive until death
    std::vector<Platform::MaterialPtr> destroyedMaterials;  // by team side

    void Init(Unit& unit) override;
    void RunDeathSequence() override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
    // The sink transform from spawnRiseOffset below its place up to it over spawnRiseDuration of
    // game time, along the curve.
    Platform::Routine SpawnRise();
    // As the vehicles read theirs.
    bool UnitReadable() const;
    bool UnitAlive() const;
};

class MachineGunNestUnitVisualizer final : public BuildingUnitVisualizer {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::GameObject> sandBags;
    Platform::Ref<Platform::ParticleSystem> attackEffect;
    Platform::Ref<Platform::GameObject> attackEffectRoot;     // turned about the vertical
    Platform::Ref<Platform::GameObject> attackEffectMuzzle;   // aimed straight at the target
    Platform::AudioClipPtr machinegunAudioClip;

    // ----- state -----
    Platform::Ref<Platform::AudioSource> machinegunAudioSource;

    void Init(Unit& unit) override;
    void HandleTeamChange(int32_t newTeamIndex) override;
    void RunDeathSequence() override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override;
    void PlayCelebration(bool winner) override;

    void PlayMachinegunEffects();
    void StopMachineGunEffects();

protected:
    // Aims at the target's simulation position; stops once there is no living target.
    void OnFrame() override;
    // Sandbags still on the ground go with the nest.
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class PillBoxUnitVisualizer final : public BuildingUnitVisualizer {
public:
    // How long a slit fires before its target's range is checked, seconds.
    static constexpr float kRangeCheckAfter = 0.25f;

    // ----- set on the template -----
    Platform::Prefab attackEffectTemplate;   // one slit's fire
    std::vector<Platform::AudioClipPtr> attackClips;
    glm::vec2 attackAudioPitchRange{1.0f, 1.0f};

    // ----- state -----
    std::vector<Platform::Ref<Platform::ParticleSystem>> attackVisuals;   // one per attack, from the first attack
    std::vector<Platform::Ref<Platform::AudioSource>> attackAudioSources; // none when it cannot sound
    Unit* parentUnit = nullptr;
    bool slitsMade = false;   // the first attack has made them (or found the rules wrong)

    void Init(Unit& unit) override;
    void RunDeathSequence() override;
    // Fires slit attackIndex at the target; no base attack start (no wind-up, animation or sound).
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void PlayCelebration(bool winner) override;

    // One slit per attack position of the unit's multiple-attack stats; stats or an attack of
    // another kind are a rules set-up error, logged once, and no slits are made.
    void SetupAttackEffects(Unit& unit);
    void StopAttackEffects();

    // Whether a target at `offset` (milli-units) from the pill box is within `range` (at the range
    // is within).
    static bool WithinRange(Lockstep::Math::Vector2Fixed offset, int64_t range) noexcept;

protected:
    // A slit firing for more than kRangeCheckAfter whose target is dead or out of range stops.
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void TurnSlitToward(Platform::ParticleSystem& slit, IUnitVisualizer* target);
    const MultipleAttackStatModifier* SlitStats() const;
    const MultipleLineAttacks* SlitAttack() const;
};

}  // namespace Quarrystone::Drovn::Game
