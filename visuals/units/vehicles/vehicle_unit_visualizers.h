#pragma once
// The vehicle family of unit visuals.
//
// A vehicle's engine sound switches between an idle and a running clip on its audio clean-up's
// looping source (silent until it first drives); its tread effects and track marks stop where
// the field's water begins (the marks already drawn stay on the ground and fade); its crew wear
// their side's material; it leaves a wreck at death, or goes at once when it leaves the field
// alive. A tank adds a turret that aims at its target, holds its firing direction a while after
// each shot and turns back to the hull's front, crushes small scenery while it drives, and may
// lose its turret when it is destroyed. The super-heavy tank fires each attack from its own
// launch point, the half-track adds a mounted machine gun and unloads its passengers, and the
// flame tank lays a patch of burning ground where each spray lands.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

class FlameTankAttack;

class VehicleUnitVisualizer : public UnitVisualizer {
public:
    // ----- set on the template -----
    std::vector<Platform::Ref<Platform::ParticleSystem>> moveEffects;   // playing while driving on land
    std::vector<Platform::Ref<Platform::TrailRenderer>> trackTrails;    // each on an object of its own
    Platform::Ref<Platform::GameObject> destroyedModel;                 // inactive until death
    Platform::AudioClipPtr engineIdleAudioClip, engineRunAudioClip;
    std::vector<Platform::Ref<Platform::Renderer>> soldierMeshes;
    std::vector<Platform::MaterialPtr> soldierMaterials;                // by team side

    // ----- state -----
    Platform::Ref<Platform::AudioSource> engineAudioSource;
    bool engineIdling = true;

    void Init(Unit& unit) override;
    void HandleDeath() override;
    void RunDeathSequence() override;
    void AnimateIdle() override;
    void AnimateRun() override;
    void PlayCelebration(bool winner) override;

    // In the water (z past the tread water line) the tread effects stop and each enabled trail is
    // left behind to fade, a disabled empty copy in its place; on land, with the engine running,
    // the effects play and the trails are enabled again. Nothing on a field without water.
    void TrackToggle();
    void PlayEngineAudio(bool idle);
    void PlayMoveEffects();
    void StopMoveEffects();

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

    // The unit may be read: bound, and either shown outside any battle or its battle still runs.
    bool UnitReadable() const;
    bool UnitAlive() const;
    // The world z past which the treads are in the water; none without a water-line manager.
    bool InWater() const;
    // A rules set-up error of this unit, logged once per kind and unit id in the engine.
    void LogSetUpErrorOnce(int32_t kind, const std::string& text);
};

class TankUnitVisualizer : public VehicleUnitVisualizer {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::GameObject> turretTransform;
    float turretTurnSpeed = 4.0f;     // the interpolation factor per second
    float turretResetTime = 2.0f;     // seconds the firing direction is held after a shot
    Platform::Ref<Platform::GameObject> destroyedTurret;   // the wreck's turret, under the wreck model
    float turretDestChance = 0.0f;
    float turretDestForce = 0.0f, turretDestRadius = 0.0f;
    float turretDestLifetime = 3.0f;
    Platform::Ref<Platform::ParticleSystem> turretDestSmoke;
    float destructibleHitTickRate = 0.25f;
    float physicsHitForce = 1.0f;

    // ----- state -----
    int32_t animAttackDirHash = 0;
    Platform::Ref<Platform::GameObject> currentAimTarget;
    bool aimAtTarget = false;
    glm::quat previousTurretRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float turretResetCooldown = 0;
    float currentHitTickTime = 0;
    Platform::Ref<Platform::Rigidbody> bodyRB;
    Platform::Ref<Platform::CapsuleCollider> bodyCollider;
    float destructibleHitRadius = 0;
    Platform::Ref<Platform::GameObject> destructiblePoint0, destructiblePoint1;
    // The blown-off turret's body, when it was blown off.
    Platform::Ref<Platform::Rigidbody> turretDebris;

    void Init(Unit& unit) override;
    // Tank animations ignore the attack speed.
    void SetAttackSpeed(float) override {}
    void RunDeathSequence() override;
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t attackIndex) override;

    // The turret's local yaw in degrees, 0 to 360 (0: the hull's front, 90: to its right).
    float TurretYaw() const;
    // "AttackDirection" for a turret yaw in degrees: the yaw as a fraction of the full turn.
    static float AttackDirection(float yawDegrees) noexcept;

protected:
    // The turret's aim, hold and return, and the crushing while the engine runs.
    void OnLateFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void StepTurret(float dt);
    void StepCrushing(float dt);
    void BlowOffTurret();
};

class SuperHeavyTankUnitVisualizer final : public TankUnitVisualizer {
public:
    std::vector<Platform::Ref<Platform::GameObject>> projectileLaunchTransforms;   // by attack index

    // The attack's own launch point first (an index without one keeps the last), then the tank's.
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class HalfTrackUnitVisualizer final : public TankUnitVisualizer {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::ParticleSystem> attackEffect;   // the machine gun's fire
    Platform::AudioClipPtr machinegunAudioClip;
    std::string machinegunOutputGroup;
    glm::vec2 machinegunAudioPitchRange{1.0f, 1.0f};

    // ----- state -----
    Platform::Ref<Platform::AudioSource> machinegunAudioSource;
    std::vector<Platform::Ref<Platform::AudioSource>> attackAudioSources;

    void RunDeathSequence() override;
    // The gun starts with the attack; an interruption leaves it firing (the per-frame check ends it).
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void PlayCelebration(bool winner) override;

    void PlayMachinegunEffects();
    void StopMachineGunEffects();

protected:
    // The vehicle's step; the gun stops once there is no living target; while the delivery is in
    // progress the passengers (soldier meshes from index 2) are hidden, and stay hidden.
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class FlameTankUnitVisualizer final : public TankUnitVisualizer {
public:
    Platform::Prefab groundFireVisualizerTemplate;   // makes a FlameTankGroundFireVisualizer

    // ----- state -----
    const FlameTankAttack* flameTankAttack = nullptr;
    int64_t groundFireDuration = 0;   // milliseconds
    bool groundFireReady = false;     // the attack and the stat are the flame tank's

    // The tank's; an attack that is not a flame tank's, or a stat that is not, is a set-up error
    // of the rules (logged once): no ground fire is drawn.
    void Init(Unit& unit) override;
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
};

// A patch of burning ground where a flame tank's spray landed: the fire over the sprayed area,
// the scorched ground over that area stretched by its factors; both start at once, the flames
// stop after the ground fire's duration and the object goes when they have died down.
class FlameTankGroundFireVisualizer final : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> fireEffect, scorchedGroundEffect;
    float scorchedWidth = 1.0f, scorchedLength = 1.0f;

    // The position in milli-units, the heading in millidegrees, the spray's length and width in
    // milli-units and the fire's duration in milliseconds.
    void Initialize(Lockstep::Math::Vector2Fixed position, int64_t rotation, int64_t length, int64_t width, int64_t duration);

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(fireEffect);
        visit(scorchedGroundEffect);
    }

private:
    Platform::Routine StopAndDestroy(float duration);
};

}  // namespace Quarrystone::Drovn::Game
