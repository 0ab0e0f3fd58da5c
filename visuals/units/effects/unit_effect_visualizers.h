#pragma once
// The unit effect visuals that do more than the generic burst: a shield that shrinks as a death
// immunity absorbs damage, a parachute drop drifting with the wind, a rise out of a portal, the
// growing shake of petrification, a block of ice, a foxhole the unit sinks into, a fortification
// around a tower or castle, the countdown of a unit that spawns another and dies, and a side
// coloured building effect.
//
// Most of them move the unit visual's model (its shake transform) and put it back when the
// effect ends; their routines run on the rendered frame's game time. Durations taken from an
// effect are its remaining time at the start. Cosmetic chance comes from the engine's generator.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "visuals/effects/effect_player.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/units/unit_effect_visualizer.h"

namespace Quarrystone::Drovn::Game {

// A shield in the unit's side colour, shrinking from full size to shieldMinScale as the
// immunity's allowance is used up.
class DeathImmuneUnitEffectVisualizer : public UnitEffectVisualizerTeamColor {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::ParticleSystem> shieldEffectRed, shieldEffectBlue;
    float shieldMinScale = 0.5f;

    // ----- state -----
    Platform::Ref<Platform::ParticleSystem> shieldEffect;
    int64_t maxAbsorbedDamage = 0;
    float damageAbsorbedPercent = 0;

    void Init(Unit& unit) override;
    // The damage absorbed so far. Above the allowance (or with none) the shield stays as it is.
    void SetEffectParameter(int64_t totalAbsorbed) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The model floats down from a random height over the descent's remaining time, drifting
// against the kingdom's wind (or from the world's left without one), under a parachute of the
// side's material; the effect's end lands it at once.
class ParachuteEffectVisualizer : public UnitEffectVisualizerTeamColor {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::MeshRenderer> parachuteMesh;
    std::array<Platform::MaterialPtr, 2> parachuteMaterials{};   // by side
    float fallHeightMin = 4, fallHeightMax = 6;
    float driftDistMin = 1, driftDistMax = 2;

    // ----- state -----
    float fallHeight = 0;
    float fallDuration = 0;   // seconds
    glm::vec3 driftDirection{-1, 0, 0};
    glm::vec3 groundPosition{0}, airPosition{0};
    Platform::Ref<Platform::GameObject> fallTransform;   // the model
    Platform::RoutineId fallRoutine;

    void Init(Unit& unit) override;
    void RemoveEffect() override;
    void TickEffect() override;
    bool isParachute() const noexcept override { return true; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine DescendUnit();
};

// The model waits below ground (deeper for a flying model) until the rise begins at the tick,
// then rises over the effect's remaining time.
class PortalUnitEffectVisualizer : public UnitEffectVisualizerTeamColor {
public:
    // ----- set on the template -----
    float riseDepthGround = 1.5f, riseDepthFlying = 4.0f;

    // ----- state -----
    float riseDepth = 0;
    float riseDuration = 0;   // seconds
    glm::vec3 startPosition{0}, undergroundPosition{0};
    Platform::Ref<Platform::GameObject> riseTransform;   // the model; without one nothing moves
    Platform::RoutineId riseRoutine;

    // A model above this local height is a flying one.
    static constexpr float FlyingHeight = 2.0f;

    void Init(Unit& unit) override;
    void RemoveEffect() override;
    void TickEffect() override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine RiseUnit();
};

// Petrification: the model shakes along the curve for the petrify's whole seconds, then at full
// strength until the end, which plays a sound.
class PetrifyUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    bool shakeUnit = true;
    float maxShakeMagnitude = 0.1f;
    Platform::AnimationCurve shakeCurve = Platform::AnimationCurve::Linear();
    Platform::Ref<Platform::AudioSource> audioSource;
    Platform::AudioClipPtr onRemoveAudioClip;

    // ----- state -----
    Platform::Ref<Platform::GameObject> shakeTransform;
    float elapsedTime = 0;
    float shakeMagnitude = 0;
    glm::vec3 shakeStartPos{0};
    float shakeDuration = 0;   // whole seconds

    void Init(Unit& unit) override;
    void RemoveEffect() override;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// A block of ice, turned at random, grows over the unit.
class FrozenUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    Platform::Ref<Platform::GameObject> iceEffect;
    float iceScaleDuration = 0.3f;

    void Init(Unit& unit) override;
    void RemoveEffect() override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine ScaleIce();
};

// A hole rises out of the ground where the unit stands while the model sinks into it; at the
// end the model is back at once and the hole sinks away on its own.
class FoxholeUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    float sinkDepth = 0.5f, sinkDuration = 0.5f;
    float holeRiseDepth = 0.6f, holeRiseDuration = 0.5f;
    Platform::Ref<Platform::GameObject> foxholeTransform;   // the hole, a child of the effect
    Platform::Ref<Visuals::SinkAfterDelay> foxholeSink;     // optional

    // ----- state -----
    Platform::Ref<Platform::GameObject> sinkTransform;   // the model
    glm::vec3 unitStartPosition{0}, unitUndergroundPosition{0};
    float holeStartY = 0, holeUndergroundY = 0;
    Platform::RoutineId sinkRoutine, riseRoutine;

    void Init(Unit& unit) override;
    void RemoveEffect() override;

protected:
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine RiseHole();
    Platform::Routine SinkUnit();
    bool holeDetached_ = false;
};

// A fortification rises around a tower or castle for the effect's time and sinks at its end,
// after which the visual removes itself. It neither attaches to the unit nor changes its look.
class ReinforceUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    Platform::Prefab towerFortification, towerSpawnEffect, castleFortification, castleSpawnEffect;
    float fortificationSinkDepth = 2.0f;
    float fortificationSinkDuration = 0.75f;   // of the rise and of the sink
    Platform::AnimationCurve fortificationRiseCurve = Platform::AnimationCurve::Linear();
    Platform::AnimationCurve fortificationSinkCurve = Platform::AnimationCurve::Linear();

    // ----- state -----
    Platform::Ref<Platform::GameObject> affectedUnit;   // the unit visual's object
    Platform::Ref<Platform::GameObject> fortification, spawnEffect;
    Platform::RoutineId moveRoutine;

    void Init(Unit& unit) override;
    void RemoveEffect() override;
    void DestroyUnitEffectVisualizer();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine MoveFortification(Platform::Ref<Platform::GameObject> root, glm::vec3 startPos, glm::vec3 endPos,
                                        Platform::AnimationCurve curve, bool destroy);
    bool removing_ = false;
};

// On the visual of a unit that spawns another and dies: the side's effects start one by one as
// the countdown passes (k + 1) / (n + 1) of its time, the model shaking harder; near the end
// they stop.
class CountdownVisualizer final : public Platform::Component {
public:
    // ----- set on the template -----
    float stopEffectThreshold = 0.9f;
    std::vector<Platform::Ref<Visuals::EffectPlayer>> countdownEffectsRed, countdownEffectsBlue;
    Platform::Ref<Platform::GameObject> shakeTransform;
    float maxShakeMagnitude = 0.1f;
    Platform::AnimationCurve shakeCurve = Platform::AnimationCurve::Linear();

    // ----- state -----
    std::vector<Platform::Ref<Visuals::EffectPlayer>> countdownEffects;
    int32_t effectsPlayed = 0;
    bool countdownActive = false;
    float shakeMagnitude = 0;
    glm::vec3 shakeStartPos{0};

    void Init(int32_t teamSide);
    // elapsedTime: the share of the countdown gone, 0 to 1. At most one effect starts per call.
    void UpdateCountDown(float elapsedTime);

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class SpawnUnitAndDieVisualizer : public UnitEffectVisualizer {
public:
    // ----- state -----
    int64_t spawnInMilliseconds = 0;
    Platform::Ref<CountdownVisualizer> countDownEffect;

    void Init(Unit& unit) override;
    // The countdown's share: accumulated / spawnInMilliseconds; a countdown of no time is over.
    void UpdateEffect(Unit& unit, int64_t accumulatedMilliseconds) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// A side-coloured effect on a tower or castle (smaller on a troop building) and its end effect.
// Nothing in the battle calls its building operations.
class BuildingUnitEffectVisualizer : public UnitEffectVisualizer {
public:
    // ----- set on the template -----
    Platform::Prefab towerEffectBlue, towerEffectRed, towerEndEffectBlue, towerEndEffectRed;
    Platform::Prefab castleEffectBlue, castleEffectRed, castleEndEffectBlue, castleEndEffectRed;
    float nonKingdomTowerScale = 0.7f;

    // ----- state -----
    Platform::Ref<Platform::GameObject> affectedUnit;   // the unit visual's object
    Platform::Ref<Platform::GameObject> unitEffect;
    bool isTower = false;
    Platform::Prefab unitEndEffectTemplate;

    virtual void InitializeBuildingEffect(Unit& unit);
    virtual void RemoveBuildingEffect();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    IEngineUnitVisualizer* affected_ = nullptr;
    bool kingdomTower_ = false;   // the life stat's tower
    bool playerOne_ = false;
};

}  // namespace Quarrystone::Drovn::Game
