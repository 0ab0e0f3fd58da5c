#pragma once
// The scene component that shows one troop or spawned unit: its model follows the unit's
// interpolated position and heading every rendered frame, its animator (or its clip animation)
// shows idle, run, attack, death and celebration, it registers the unit's health bar, and it
// answers the simulation's events with colours, effects, camera shakes and sounds. At death it
// plays its death, fades to the death colour, sinks and destroys itself; unspawned, it dissolves.
//
// The kinds of unit (vehicles, infantry with weapon modes, buildings, mines …) derive from it and
// override the virtual steps below. Nothing it does reaches the simulation.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "visuals/units/engine_unit_visualizer.h"
#include "platform/audio/audio.h"
#include "visuals/effects/effect_player.h"
#include "visuals/health/camera_health_bars.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class IUnitMovement;
class UnitEffectVisualizer;
class WalkMovement;
class UnitTeamColor;
struct AudioSourceGroup;

// What a unit visual's audio hub needs of it (the audio manager's unit part).
class UnitVisualizer : public Platform::Component,
                       public IUnitVisualizer,
                       public IUnitAttackVisualizer,
                       public IUnitMovementVisualizer,
                       public IProjectileUnitVisualizer,
                       public IEngineUnitVisualizer {
public:
    UnitVisualizer() = default;
    UnitVisualizer(const UnitVisualizer&) = default;

    // ----- set on the template -----
    Platform::Ref<Platform::Renderer> teamRenderer;
    bool useDamageColorFlash = true;
    Platform::Ref<Platform::Animator> modelAnimator;
    Platform::Ref<Platform::ClipAnimation> legacyAnimation;
    Platform::Ref<Platform::ClipAnimation> buildingAnimation;
    bool overrideGlobalAttackSpeedMod = false;
    float attackAnimSpeedMod = 1.0f;
    bool ignoreAnimPausing = false;
    Platform::Ref<Platform::GameObject> projectileLaunchTransform;
    Platform::Ref<Platform::GameObject> projectileTargetTransform;
    Platform::Ref<Platform::GameObject> unitEffectTransform;
    // Per attack: x the shake's seconds, y its speed, z its magnitude.
    std::vector<glm::vec3> attackCamShakes;
    float entranceCamShakeDelay = 0, entranceCamShakeDuration = 0, entranceCamShakeSpeed = 0, entranceCamShakeMag = 0;
    float deathCamShakeDelay = 0, deathCamShakeDuration = 0, deathCamShakeSpeed = 0, deathCamShakeMag = 0;
    bool hasDeathAnimation = false;
    Platform::Ref<Platform::GameObject> sinkTransform;
    float sinkDelay = 1.0f, sinkDuration = 1.5f, sinkSpeed = 2.0f;
    std::vector<Platform::AudioClipPtr> onSpawnAudioClips, onHitAudioClips, onAttackAudioClips, onDeathAudioClips,
        wingFlapAudioClips;
    Platform::Ref<Platform::AudioSource> audioSource;
    bool hideHealthBar = false;
    bool useLargeHealthBar = false;
    bool randomizeAttackAnimation = true;
    bool randomizeAttackAudio = true, randomizeHitAudio = true;
    bool playFlapAudioInAudioGroup = false, playHitAudioInAudioGroup = false, playAttackAudioInAudioGroup = false;
    bool canPlaySpawnEffect = true;
    // Looping, spawn and death particle templates and the attack effect players; the side-colour
    // component replaces them per side.
    Platform::Prefab unitEffect, spawnEffect, deathEffect;
    // The side's templates in place of those (UnitTeamColor's, set at Init); none: the visual's own.
    const Platform::Prefab* sideUnitEffect = nullptr;
    const Platform::Prefab* sideSpawnEffect = nullptr;
    const Platform::Prefab* sideDeathEffect = nullptr;
    std::vector<Platform::Ref<Visuals::EffectPlayer>> attackWindupEffects, attackEffects;

    // ----- state -----
    Unit* unit = nullptr;
    int32_t TeamSide = 0;
    Platform::Ref<UnitTeamColor> teamColor;
    Platform::MaterialPtr baseMaterial;
    std::vector<Platform::Ref<UnitEffectVisualizer>> unitEffectVisualizers;
    Platform::Ref<Platform::ParticleSystem> loopingEffect;
    Platform::Ref<Platform::ParticleSystem> splashEffects;
    bool inKnockback = false;
    std::vector<Platform::Ref<Platform::Renderer>> shadowMeshes;
    float deathAnimMultiplier = 1.0f;
    bool hasMoveSpeedParameter = false;
    bool playingIdle = false, playingRun = false;
    bool isAttacking = false, isMoving = false;
    float animSpeedMultiplier = 1.0f;
    float attackSpeedMultiplier = 1.0f;
    float moveSpeedMultiplier = 1.0f;
    int32_t animPauseStack = 0;
    glm::vec4 damageColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 deathColor{0.25f, 0.25f, 0.25f, 0.6f};
    bool isUlmog_ = false;
    std::shared_ptr<AudioSourceGroup> audioGroup;

    // ----- IUnitVisualizer -----
    void Init(Unit& unit) override;
    void HandleAttackSpeedChange(int64_t multiplier) override;
    void HandleDeath() override;
    void HandleUnspawn() override;
    void HandleDamage() override;
    void HandleHealthChange() override {}
    void HandleTeamChange(int32_t newTeamIndex) override;
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t) override {}
    void PlayCelebration(bool winner) override;

    // ----- IUnitAttackVisualizer, IUnitMovementVisualizer -----
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackInterrupted(int32_t) override {}
    void AttackKilledEnemy(IUnitVisualizer*) override {}
    void AnimateIdle() override;
    void AnimateRun() override;
    void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed direction, int32_t knockbackDuration,
                                  int32_t knockbackSpeed) override;

    // ----- IProjectileUnitVisualizer -----
    glm::vec3 GetProjectileOffset(int32_t damageIndex) override;
    glm::vec3 GetProjectileTargetOffset() override;

    // ----- IEngineUnitVisualizer -----
    // The projectile target point (the visualizer itself without one).
    Platform::Transform& effectParentTransform() override;
    // The sink transform (the visualizer itself without one).
    Platform::Transform& shakeTransform() override;
    Platform::Transform& transform() const noexcept override { return Component::transform(); }
    glm::quat visualizerRotation() const override { return Component::transform().Rotation(); }
    Platform::Renderer* unitTeamRenderer() override { return teamRenderer.get(); }
    float unitRadius() const override;
    // The unit's radius as it was made, engine units (0 before Init): read without the unit, which
    // may be gone by the time the visual's parts first run.
    float madeRadius() const noexcept { return madeRadius_; }
    float unitMilliManaCost() const override;
    bool isUlmog() const override { return isUlmog_; }
    Platform::GameObject& sceneObject() override { return object(); }
    void OnEffectVisualizerAdded(UnitEffectVisualizer& visualizer) override;
    void OnEffectVisualizerRemoved(UnitEffectVisualizer& visualizer) override;
    void HideUnit() override;
    void UnhideUnit() override;

    // ----- animation -----
    virtual void SetAttackSpeed(float newAttackSpeed);
    void SetAnimSpeed(float speedMultiplier);
    virtual void PauseAnimation();
    void UnpauseAnimation();
    void PauseAnimationForSeconds(float seconds);
    virtual void AnimateAttack(int32_t attackIndex, IUnitVisualizer* otherUnit);
    virtual void AnimateDeath();
    virtual void SetAttackAnimationState(int32_t) {}

    // ----- looks, effects and sounds -----
    void SetDamageColor();
    void SetDeathColor();
    void ApplyEffectVisualizerChanges(UnitEffectVisualizer& visualizer);
    void ResetMesh();
    void HideShadows();
    void ShowShadows();
    void PlayWindupEffects(int32_t attackIndex, IUnitVisualizer* otherUnit);
    virtual void FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit);
    // -1: a clip at random.
    virtual void PlayAttackAudio(int32_t ndx);
    virtual void PlayHitAudio(int32_t ndx);
    virtual void PlayDeathAudio();
    virtual void WingFlap();
    Platform::AudioClipPtr GetSpawnAudio();
    virtual void PlaySpawnAudio(const Platform::AudioClipPtr& spawnClip);
    virtual void SplashToggle();
    virtual void RunDeathSequence();

    // ----- kept for reuse -----
    // Whether the battle's factory may keep this kind of visual for a later unit of its id rather
    // than destroy it: a kind says so once everything it holds is put back by RestoreForReuse.
    virtual bool KeptForReuse() const;
    // Every setting and state back to those of `pristine` (a copy of this visual made before its
    // first Init): as a new copy of the template holds them before Init. On the inactive visual.
    virtual void RestoreForReuse(const UnitVisualizer& pristine);
    // On a copy kept for reuse, before its first Init: the room its lives need made now (its own
    // copy of a side's material, with room for the death shader's name; its list of shadows), so
    // that its first Init and death take nothing from the heap. Changes nothing Init does not set.
    void WarmForReuse();
    // Where the visual goes at its end instead of being destroyed (the factory that keeps it).
    Platform::Ref<Platform::Component> keeper;

    // The walking speed shown: current / full within [0.5, 1]; 0.5 when the full speed is below 1.
    static float MoveSpeedRatio(int32_t currentSpeed, int32_t fullSpeed) noexcept;
    // The bar of a unit: none for the bramble (35) and the landmine (48), the large one for
    // buildings and the heaviest class, or always with useLargeHealthBar.
    static Visuals::HealthBarType BarType(int32_t unitId, bool building, bool ulmog, bool large) noexcept;
    // The bar of a death-immune unit: what is left of its allowance; an allowance of nothing is used up.
    static float ImmuneHealth(int64_t absorbedDamage, int64_t maxAbsorbedDamage) noexcept;

    // The unit's id from its stats; 0 without stats.
    int32_t unitId() const;
    // The unit is still bound (no ending yet) and its battle still runs.
    bool following() const noexcept { return unit != nullptr && !ended_; }
    bool ended() const noexcept { return ended_; }
    // The battle's unit visualizer factory colours and material; none outside a battle.
    struct FactoryLook {
        glm::vec4 deathColor;
        std::array<glm::vec4, 2> damageColor;
        Platform::MaterialPtr unspawnMaterial;
    };
    static std::optional<FactoryLook> BattleFactoryLook(Platform::Engine& engine);

protected:
    void OnDestroyed() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

    // The per-frame pose and move speed, and the health bar (from OnFrame).
    virtual void FollowUnit();
    virtual void RegisterHealthBar();
    // The coordinator still runs the unit's battle.
    bool BattleRunning() const;

    Platform::Routine ResetDamageColor();
    // Once an engine: leaves the frames of a battle's flashes at once in the routine frame pool.
    void KeepFlashFrames();
    Platform::Routine DeathColorTransition(float transitionDuration);
    Platform::Routine DelayedCameraShake(float delay, float duration, float speed, float mag);
    Platform::Routine SinkUnit();
    Platform::Routine UnspawnUnit();
    Platform::Routine DoKnockback(glm::vec3 direction, float duration, float speed);
    Platform::Routine PauseFor(float seconds);

    // At the end of its life: back to its keeper, or destroyed.
    void Finish();
    // A burst played by the keeper's kept copy; false: none is kept, make one.
    bool PlayKeptEffect(const Platform::Prefab& effect);
    void PlaySpawnEffect();
    void PlayLoopingEffect();
    void Shake(float delay, float duration, float speed, float mag);
    void PlayFromGroupOr3D(const std::vector<Platform::AudioClipPtr>& clips, int32_t ndx, bool inGroup);
    void Untrack();

    bool ended_ = false;
    float madeRadius_ = 0.0f;
    const GameSimulationContext* context_ = nullptr;
    // The unit's movement as a walk (null: it walks not), looked up once per movement, not per frame.
    const IUnitMovement* movementSeen_ = nullptr;
    const WalkMovement* walk_ = nullptr;
};

}  // namespace Quarrystone::Drovn::Game
