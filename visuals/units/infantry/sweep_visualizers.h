#pragma once
// Infantry with one particular visual each beside the plain unit visual:
//
// - GrenadierUnitVisualizer: a grenade prop in the soldier's side colour, and a thrown grenade
//   (a GrenadeVisualizer copy) that flies to the point the simulation chose.
// - WarHeroUnitVisualizer: four attacks: a machine gun with a looping fire effect and sound, a
//   thrown grenade, a flamethrower sweeping its flame across an arc, and a power-up. Only the
//   flamethrower plays an attack clip; the others are silent.
// - FlamethrowerUnitVisualizer: the same flame sweep for the flamethrower soldier.
// - SniperUnitVisualizer: aiming lines fixed on the spot where the target stood when aiming began,
//   following the target from the shot on.
// - TrebuchetUnitVisualizer with TrebuchetAnimationEventHandler: the retracting arm's sound, played
//   by the attack animation's "Retract" event.
//
// The flame sweep turns its transform by curve(t) × half the arc over the attack's duration (÷ the
// attack speed), the flame burning between two normalised times; a new attack, an interruption,
// the death animation or the battle's end cuts it short and puts the transform straight at once.
// Stats or attacks of another kind than a visual reads skip that visual with one warning per visual.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/animator.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "visuals/effects/line_effects.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

// The sweep's scene data and state, shared by the war hero and the flamethrower.
struct FlameSweepParts {
    // ----- set on the template -----
    Platform::AnimationCurve flameSweepCurve;   // angle over normalised time, as a factor of the half arc
    Platform::Ref<Platform::GameObject> flameSweepTransform;
    Platform::Ref<Platform::ParticleSystem> flameEffect;
    float flameEffectStart = 0.2f, flameEffectStop = 0.8f;

    // ----- state -----
    bool flameEffectsOn = false;
    Platform::RoutineId flameSweep;   // the running sweep; none once it ended

    // One step of a sweep at normalised time t: the turn, and the flame on between the start and
    // stop times (off after).
    void SweepStep(float t, float halfArcDegrees);
    // Puts the sweep transform straight.
    void Straighten();
    void Visit(Platform::RefVisitor& visit);
};

class GrenadierUnitVisualizer final : public UnitVisualizer {
public:
    Platform::Prefab grenadeTemplate;   // of a GrenadeVisualizer; optional
    std::vector<Platform::Ref<Platform::GameObject>> teamColorGrenades;   // by side

    float grenadeTravelDuration = 0.0f, grenadeFuseDuration = 0.0f;   // seconds

    void Init(Unit& unit) override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool warnedStats_ = false, warnedAttack_ = false;
};

class WarHeroUnitVisualizer final : public UnitVisualizer {
public:
    Platform::Ref<Platform::ParticleSystem> attackEffect;   // machine-gun fire
    Platform::AudioClipPtr machinegunAudioClip;
    Platform::Prefab grenadeTemplate;   // of a GrenadeVisualizer; optional
    FlameSweepParts sweep;

    float grenadeTravelDuration = 0.0f, grenadeFuseDuration = 0.0f;   // seconds
    Platform::Ref<Platform::AudioSource> machinegunAudioSource;      // taken at first need

    void PlayMachinegunEffects();
    void StopMachineGunEffects();
    // The sweep over `seconds` (the attack's, already ÷ the attack speed) and `halfArc` degrees.
    Platform::Routine FlameSweep(float seconds, float halfArc);
    // Starts the sweep of the unit's flamethrower attack; skipped (warned once) without its stats.
    void StartFlameSweep();
    void KillFlameSweep();
    bool sweeping() const noexcept { return static_cast<bool>(sweep.flameSweep); }

    void Init(Unit& unit) override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override;
    void AnimateDeath() override;
    void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void PlayCelebration(bool winner) override;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool warnedStats_ = false, warnedAttack_ = false, warnedSweep_ = false;
};

class FlamethrowerUnitVisualizer final : public UnitVisualizer {
public:
    FlameSweepParts sweep;

    // The sweep over `seconds` (the attack's, already ÷ the attack speed) and `halfArc` degrees.
    Platform::Routine FlameSweep(float seconds, float halfArc);
    // Starts the sweep of the unit's flamethrower attack; skipped (warned once) without its stats.
    void StartFlameSweep();
    void KillFlameSweep();
    bool sweeping() const noexcept { return static_cast<bool>(sweep.flameSweep); }

    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override;
    void AnimateDeath() override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool warnedSweep_ = false;
};

class SniperUnitVisualizer final : public UnitVisualizer {
public:
    std::vector<Platform::Ref<Visuals::TargetedLineRenderer>> attackLineRenderers;

    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class TrebuchetUnitVisualizer final : public UnitVisualizer {
public:
    Platform::AudioClipPtr retractClip;

    void PlayRetractAudioClip();
};

// On the trebuchet's animated model: the attack animation's "Retract" event plays the retract sound.
class TrebuchetAnimationEventHandler final : public Platform::Component, public Platform::AnimationEventReceiver {
public:
    Platform::Ref<TrebuchetUnitVisualizer> unitViz;

    void Retract();
    bool CallAnimationEventMethod(std::string_view method, const Platform::AnimationEvent& event) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override { visit(unitViz); }
};

}  // namespace Quarrystone::Drovn::Game
