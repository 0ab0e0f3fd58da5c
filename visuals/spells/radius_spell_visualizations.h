#pragma once
// The spell visualizations laid on a circle of the field: the plain radius visualization (an
// effect scaled to the spell's radius), the falling bomb or rocket, the artillery barrage (one
// falling shell per shot, with an aircraft or a looping sound), the marker of a spell that places
// units, the bomb's descent inside such effects, and the building variant. Each is copied from its
// template at the spell's engine position by the spell visualizer factory.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <vector>

#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "visuals/effects/effect_math.h"
#include "visuals/spells/spell_visualization.h"

namespace Quarrystone::Drovn::Game::Visuals {

class DecalSpawner;

class RadiusSpellVisualization : public SpellVisualization {
public:
    // ----- set on the template -----
    Platform::Prefab fieldEffectTemplate;       // optional: the effect laid on the field
    float fieldEffectBaseRadius = 1.0f;         // spell radius (engine units) at which the effect has scale 1
    float fieldEffectDestroyDelay = 0.0f;       // its linger after removal, seconds
    Platform::Prefab unitEffectTemplate;        // optional: the effect put on an affected unit
    float unitEffectBaseRadius = 0.75f;         // unit radius at which the unit effect has scale 1
    float unitEffectMaxScale = 2.5f;
    Platform::AudioClipPtr fieldEffectAudioClip;   // card sound when the field effect starts

    // ----- state -----
    Platform::Ref<Platform::GameObject> fieldEffect;
    std::map<const Unit*, Platform::Ref<Platform::GameObject>> unitEffects;
    Platform::Ref<DecalSpawner> decalSpawner;

    // The effect at origin, scaled spellRadius / 1000 / fieldEffectBaseRadius, player 1's turned;
    // a decal at origin when the visualization carries a decal spawner; the card sound. Card stats
    // of another kind than a radius spell's (a spell that places units) get scale 1, logged once.
    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    // A copy of the unit effect on the unit's effect point, min(unit radius / base, max) in size.
    void InitializeUnitEffect(Unit& unit) override;
    void RemoveFieldEffectNow() override;
    void RemoveUnitEffectNow(Unit& unit) override;
    // Destroys the visualization's object once no field effect and no unit effect remain.
    virtual void DestroyIfNoEffectsRemain();
    void ClearForReuse() override;
    const Platform::Prefab* ReadyFieldEffectTemplate() const override {
        return fieldEffectTemplate ? &fieldEffectTemplate : nullptr;
    }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
    // The radius-spell stats' spell radius over the base, or 1 (logged once) for other stats.
    float FieldEffectScale(const CardStat& cardStats);

private:
    bool warnedStats_ = false;
};

// One bomb or rocket that falls and strikes: the radius visualization's field effect, turned by
// the cast point's side of the field when rotationBasedOnPositionX (and by a random offset), its
// descent and particles timed to the card's impact delay and effect duration at the match speed.
class BombSpellVisualization final : public RadiusSpellVisualization {
public:
    bool rotationBasedOnPositionX = false;
    FloatRange rotationOffsetRange{0.0f, 0.0f};   // degrees
    float gameSpeedMultiplier = 1.0f;

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
};

// One falling shell per shot: each InitializeFieldEffect lays a shell scaled to the damage radius,
// hits the scenery there at once, leaves a decal, and plays the card sound (every shell without an
// aircraft, the first one only with it; the aircraft is turned for the other side).
class ArtilleryBarrageVisualization final : public RadiusSpellVisualization {
public:
    Platform::Ref<Platform::AudioSource> loopingAudioSource;   // optional, a child of the visualization
    Platform::Ref<Platform::GameObject> plane;                 // optional: an aircraft that flies over once
    float destructibleHitRadius = 0.0f;                        // 0: no scenery hits
    float physicsHitForce = 0.0f;
    bool rotationBasedOnPositionX = false;

    bool planeHasFlown = false;
    bool loopingAudioPlaying = false;
    std::vector<Platform::Ref<Platform::GameObject>> fieldEffects;

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    // Every shell lingers fieldEffectDestroyDelay; the looping sound is let go to fade out.
    void RemoveFieldEffectNow() override;
    void ClearForReuse() override;
    // A cast fires up to eight shells, all on the field until its end.
    int ReadyFieldEffectCount() const override { return 8; }

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    bool TurnCondition(const CardStat& cardStats) const;
};

// The marker of a spell that places units: its effect unscaled (any card stats serve), no decal.
class SpawnMultiUnitsSpellVisualization final : public RadiusSpellVisualization {
public:
    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
};

// On a bomb or shell effect: drops its bomb from where the template put it onto the effect's own
// position over bombFallDuration (at the match speed), turning it by the curve toward pointing
// down, then the impact: mesh hidden, trail stopped, impact effect, decal, scenery hits, camera
// shake and sound, in that order.
class BombDescentEffect final : public Platform::Component {
public:
    Platform::Ref<Platform::GameObject> bombTransform;          // the falling bomb, a child of the effect
    Platform::Ref<Platform::MeshRenderer> bombMesh;             // optional
    Platform::Ref<Platform::ParticleSystem> bombTrailEffect;    // optional
    float bombFallDuration = 1.0f;                              // seconds at normal speed
    Platform::AnimationCurve rotationCurve = Platform::AnimationCurve::Linear();
    bool lookAtDestination = false;
    Platform::Ref<Platform::ParticleSystem> impactEffect;       // optional
    float cameraShakeDuration = 0.0f, cameraShakeSpeed = 0.0f, cameraShakeMagnitude = 0.0f;
    float destructibleHitRadius = 0.0f, physicsHitForce = 0.0f;
    Platform::AudioClipPtr hitImpactAudioClip;

    // ----- state -----
    glm::vec3 bombStartPos{0.0f};
    glm::quat bombStartRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat bombEndRot = EulerDegrees({90.0f, 270.0f, 0.0f});
    float gameSpeedMultiplier = 1.0f;
    Platform::Ref<DecalSpawner> decalSpawner;
    bool impacted = false;   // the impact has run

protected:
    void OnStart() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::Routine DropBomb();
    void Impact();
};

// The building variant: effects on towers and castles by side, and their end effects. Nothing in
// the battle drives the building operations; the field effect only sounds.
class BuildingRadiusSpellVisualization final : public SpellVisualization {
public:
    Platform::Prefab towerEffectBlue, towerEffectRed, towerEndEffectBlue, towerEndEffectRed;
    Platform::Prefab castleEffectBlue, castleEffectRed, castleEndEffectBlue, castleEndEffectRed;
    Platform::AudioClipPtr fieldEffectAudioClip;

    std::vector<Unit*> affectedUnits;
    std::vector<Platform::Ref<Platform::GameObject>> unitEffects;
    bool isTower = false;
    const Platform::Prefab* unitEndEffectTemplate = nullptr;

    void InitializeBuildingEffect(Unit& unit);
    void RemoveBuildingEffect();

    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    void InitializeUnitEffect(Unit&) override {}
    void RemoveFieldEffectNow() override {}
    void RemoveUnitEffectNow(Unit&) override {}

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
