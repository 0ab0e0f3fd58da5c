/*
 * Turns a spell cast into things seen and heard on the field: effects copied at the cast point,
 * effects hung on units, falling bombs, decals, sounds and hits on the scenery. A radius
 * visualization gets its field effect from the card's stats and its unit effects one by one; each
 * removal call then checks whether anything is left and ends the visualization if not. Distances
 * and times in the stats are in thousandths, so they are divided by 1000 here. Particle times are
 * also divided by the match speed, whereas a bomb's fall time is handed on undivided because
 * BombDescentEffect divides it when it starts.
 */
#include "visuals/spells/radius_spell_visualizations.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/spells/spell_parts.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

using Vector2Fixed = Lockstep::Math::Vector2Fixed;
using Vector2FixedEngineExtensions::ToVector3;

// A missing visualizer and one of another kind both come out as null, since dynamic_cast passes
// null through, so callers need only one test.
IEngineUnitVisualizer* SpellUnitVisualizerOf(const Unit& unit) {
    return dynamic_cast<IEngineUnitVisualizer*>(unit.unitVisualizer);
}

// Plays the first animation component on the object or below it (its first clip).
void PlayFirstSpellAnimation(Platform::GameObject& effect) {
    Platform::ClipAnimation* animation = effect.FindInChildren<Platform::ClipAnimation>(true);
    if (animation && !animation->States().empty()) animation->Play(animation->States().front().name);
}

// A finite scale, 1 for anything else (a base radius of 0 would give no size at all).
float SpellEffectScale(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

void HitSceneryBySpell(Platform::Engine& engine, glm::vec3 position, float radius, float force) {
    // The negated comparison turns away a NaN radius along with zero and negative ones.
    if (!(radius > 0)) return;
    if (DestructionManager* destruction = DestructionManager::instance(engine)) {
        destruction->HitPhysicsDebris(position, radius, force);
        destruction->HitSmallDestructibles(position, radius, force);
    }
}

}  // namespace

// ----- RadiusSpellVisualization -----

void RadiusSpellVisualization::VisitRefs(Platform::RefVisitor& visit) {
    SpellVisualization::VisitRefs(visit);
    visit(fieldEffect);
    // The unit keys are plain pointers and are not visited, only the effect references are.
    for (auto& [unit, effect] : unitEffects) visit(effect);
    visit(decalSpawner);
}

float RadiusSpellVisualization::FieldEffectScale(const CardStat& cardStats) {
    // A spellRadius of 3500 over a base of 2 gives 3.5 / 2 = 1.75. A base of 0 divides to
    // infinity, which SpellEffectScale turns into 1.
    if (const auto* stats = dynamic_cast<const RadiusSpellCardStat*>(&cardStats))
        return SpellEffectScale(static_cast<float>(stats->spellRadius) / 1000.0f / fieldEffectBaseRadius);
    // After the first warning the flag stays up until ClearForReuse lowers it.
    if (!warnedStats_) {
        warnedStats_ = true;
        engine().log().Warning("RadiusSpellVisualization.InitializeFieldEffect: " + object().name() +
                               " has card stats without a spell radius; its field effect keeps scale 1");
    }
    return 1.0f;
}

void RadiusSpellVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    const glm::vec3 at = ToVector3(origin);
    // Without a template the stats' radius is never asked for, so no warning is logged either; the
    // decal and the sound below still follow.
    if (fieldEffectTemplate) {
        Platform::GameObject& effect = CopyFieldEffect(fieldEffectTemplate, at);
        fieldEffect = effect;
        const float scale = FieldEffectScale(cardStats);
        effect.transform().SetLocalScale(glm::vec3(scale));
        if (cardStats.playerIndex == 1) TurnAboutUp(effect.transform(), 180.0f);
    }
    decalSpawner = RefTo(object().Find<DecalSpawner>());
    if (decalSpawner) decalSpawner->SpawnDecal(at);
    PlayCardAudio(engine(), fieldEffectAudioClip);
}

void RadiusSpellVisualization::InitializeUnitEffect(Unit& unit) {
    IEngineUnitVisualizer* v = SpellUnitVisualizerOf(unit);
    if (!unitEffectTemplate || !v) return;
    Platform::Transform& at = v->transform();
    Platform::GameObject& effect = engine().Instantiate(unitEffectTemplate);
    effect.transform().SetPosition(at.Position());
    effect.transform().SetRotation(at.Rotation());
    // No lower bound: a small unit gets a small effect.
    const float s = std::min(v->unitRadius() / unitEffectBaseRadius, unitEffectMaxScale);
    effect.transform().SetLocalScale(glm::vec3(s));
    effect.transform().SetParent(&v->effectParentTransform(), true);
    // Zeroing the local position after parenting puts the effect exactly on the parent point,
    // replacing the position set above.
    effect.transform().SetLocalPosition(glm::vec3(0.0f));
    // A unit has at most one entry: a second effect replaces the first, which goes at once.
    auto [entry, inserted] = unitEffects.try_emplace(&unit, Platform::Ref<Platform::GameObject>(effect));
    // try_emplace leaves an existing entry as it was, so the old object has to be destroyed before
    // its reference is overwritten; afterwards the map could no longer reach it.
    if (!inserted) {
        if (entry->second) engine().Destroy(*entry->second);
        entry->second = effect;
    }
}

// The reference is dropped at once although the object lingers for fieldEffectDestroyDelay: the
// closing check looks at references, and a lingering effect must not hold the visualization open.
void RadiusSpellVisualization::RemoveFieldEffectNow() {
    if (Platform::GameObject* effect = fieldEffect.get()) {
        EndFieldEffect(*effect, fieldEffectDestroyDelay);
        fieldEffect = {};
    }
    DestroyIfNoEffectsRemain();
}

// An effect with particles is stopped and kept for one particle duration so that those already
// emitted can run out; any other goes without delay. The entry is erased in both cases, so the
// closing check can find the map empty while the last particles still show. A unit without an
// entry changes nothing but still leads to that check.
void RadiusSpellVisualization::RemoveUnitEffectNow(Unit& unit) {
    const auto entry = unitEffects.find(&unit);
    if (entry != unitEffects.end()) {
        if (Platform::GameObject* effect = entry->second.get()) {
            if (Platform::ParticleSystem* particles = effect->Find<Platform::ParticleSystem>()) {
                particles->Stop();
                engine().Destroy(*effect, particles->duration);
            } else {
                engine().Destroy(*effect);
            }
        }
        unitEffects.erase(entry);
    }
    DestroyIfNoEffectsRemain();
}

void RadiusSpellVisualization::DestroyIfNoEffectsRemain() {
    // The barrage keeps its shells in fieldEffects and leaves fieldEffect empty, so for it only
    // unit effects can hold this back.
    if (!fieldEffect && unitEffects.empty()) EndVisualization();
}

// Forgets the references without destroying what they point at, so effects that should leave the
// field have to be removed beforehand.
void RadiusSpellVisualization::ClearForReuse() {
    fieldEffect = {};
    unitEffects.clear();
    decalSpawner = {};
    warnedStats_ = false;
}

// ----- BombSpellVisualization -----

void BombSpellVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    // The base call comes first because it creates the effect that the rest adjusts.
    RadiusSpellVisualization::InitializeFieldEffect(cardStats, origin);
    Platform::GameObject* effect = fieldEffect.get();
    if (rotationBasedOnPositionX && effect) {
        const float x = transform().Position().x;
        // This replaces the half turn the base gave player 1, so the side of the field alone sets
        // the facing: x = -3 gives 180 degrees, x = 0 or more gives none.
        effect->transform().SetRotation(x < 0 ? glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0))
                                              : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // An offset is drawn only if the range starts above zero. Its sign depends on side and
        // player: at x = -3 player 1 turns by +a and player 0 by -a, and at x = 3 it is the other
        // way round.
        if (rotationOffsetRange.min > 0) {
            const float a = engine().random().Range(rotationOffsetRange.min, rotationOffsetRange.max);
            const bool positive = (x < 0 && cardStats.playerIndex != 0) || (x >= 0 && cardStats.playerIndex == 0);
            TurnAboutUp(effect->transform(), positive ? a : -a);
        }
    }
    // If no match speed is available the multiplier keeps its value, 1 by default, and the
    // division below leaves the time as it is.
    if (MatchSpeedAvailable(engine())) gameSpeedMultiplier = MatchSpeed(engine());
    if (!effect) return;
    // The fall time is given in seconds at normal speed: an impactDelay of 1500 becomes 1.5, and
    // BombDescentEffect::OnStart adapts it to the match. It therefore has to be set before that
    // component starts.
    const auto* bomb = dynamic_cast<const BombCardStat*>(&cardStats);
    if (BombDescentEffect* descent = effect->Find<BombDescentEffect>(); descent && bomb)
        descent->bombFallDuration = static_cast<float>(bomb->impactDelay) / 1000.0f;
    // Here the speed is applied directly: an effectDuration of 4000 at speed 2 gives the particles
    // 2 seconds.
    if (const auto* radius = dynamic_cast<const RadiusSpellCardStat*>(&cardStats))
        SetParticleTimes(*effect, static_cast<float>(radius->effectDuration) / gameSpeedMultiplier / 1000.0f);
    PlayFirstSpellAnimation(*effect);
}

// ----- ArtilleryBarrageVisualization -----

void ArtilleryBarrageVisualization::VisitRefs(Platform::RefVisitor& visit) {
    RadiusSpellVisualization::VisitRefs(visit);
    visit(loopingAudioSource);
    visit(plane);
    visit(fieldEffects);
}

bool ArtilleryBarrageVisualization::TurnCondition(const CardStat& cardStats) const {
    // With rotationBasedOnPositionX the player is ignored, and an x of exactly 0 is not turned.
    return rotationBasedOnPositionX ? transform().Position().x > 0 : cardStats.playerIndex == 1;
}

// Runs once per shot. Shells are therefore gathered in a list instead of the single fieldEffect,
// and what may happen only once per cast is guarded by a flag.
void ArtilleryBarrageVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    const glm::vec3 at = ToVector3(origin);
    const auto* barrage = dynamic_cast<const ArtilleryBarrageCardStat*>(&cardStats);
    if (fieldEffectTemplate) {
        Platform::GameObject& effect = CopyFieldEffect(fieldEffectTemplate, at);
        float scale = 1.0f;
        if (barrage) {
            scale = SpellEffectScale(static_cast<float>(barrage->damageRadius) / 1000.0f / fieldEffectBaseRadius);
        } else {
            FieldEffectScale(cardStats);   // logs the stats once; the shell keeps scale 1
        }
        effect.transform().SetLocalScale(glm::vec3(scale));
        if (TurnCondition(cardStats)) TurnAboutUp(effect.transform(), 180.0f);
        fieldEffects.emplace_back(effect);

        const float m = MatchSpeed(engine());
        if (BombDescentEffect* descent = effect.Find<BombDescentEffect>(); descent && barrage)
            descent->bombFallDuration = static_cast<float>(barrage->durationUntilDamage) / 1000.0f;
        if (const auto* radius = dynamic_cast<const RadiusSpellCardStat*>(&cardStats))
            SetParticleTimes(effect, static_cast<float>(radius->effectDuration) / m / 1000.0f);
    }
    // The scenery is hit as the shell is fired, not as it lands.
    HitSceneryBySpell(engine(), at, destructibleHitRadius, physicsHitForce);
    decalSpawner = RefTo(object().Find<DecalSpawner>());
    if (decalSpawner) decalSpawner->SpawnDecal(at);

    if (!plane) {
        PlayCardAudio(engine(), fieldEffectAudioClip);
        // The flag keeps later shots from calling Play on a loop that is already running.
        if (loopingAudioSource && !loopingAudioPlaying) {
            loopingAudioSource->Play();
            loopingAudioPlaying = true;
        }
    } else if (!planeHasFlown) {
        // The turn adds to the aircraft's present rotation, so without this flag a second shot
        // would face it back again.
        planeHasFlown = true;
        PlayCardAudio(engine(), fieldEffectAudioClip);
        if (TurnCondition(cardStats)) TurnAboutUp(plane->transform(), 180.0f);
    }
}

// The sound has to be detached before the closing check, which may end the object it hangs on. The
// list of shells stays filled until ClearForReuse.
void ArtilleryBarrageVisualization::RemoveFieldEffectNow() {
    for (const Platform::Ref<Platform::GameObject>& effect : fieldEffects)
        if (effect) EndFieldEffect(*effect, fieldEffectDestroyDelay);
    // Let go of its parent: its clean-up fades the sound out and removes it.
    if (loopingAudioSource) loopingAudioSource->transform().SetParent(nullptr, true);
    DestroyIfNoEffectsRemain();
}

void ArtilleryBarrageVisualization::ClearForReuse() {
    RadiusSpellVisualization::ClearForReuse();
    // With the flags lowered, the next shot counts as a first one again for the loop and the
    // aircraft.
    planeHasFlown = false;
    loopingAudioPlaying = false;
    fieldEffects.clear();
}

// ----- SpawnMultiUnitsSpellVisualization -----

void SpawnMultiUnitsSpellVisualization::InitializeFieldEffect(const CardStat& cardStats, Vector2Fixed origin) {
    // The base version is not called, so a card without a spell radius raises no warning here.
    if (fieldEffectTemplate) {
        Platform::GameObject& effect = CopyFieldEffect(fieldEffectTemplate, ToVector3(origin));
        fieldEffect = effect;
        if (cardStats.playerIndex == 1) TurnAboutUp(effect.transform(), 180.0f);
    }
    PlayCardAudio(engine(), fieldEffectAudioClip);
}

// ----- BombDescentEffect -----

void BombDescentEffect::VisitRefs(Platform::RefVisitor& visit) {
    visit(bombTransform);
    visit(bombMesh);
    visit(bombTrailEffect);
    visit(impactEffect);
    visit(decalSpawner);
}

// Converts values given at normal speed to the match speed in place, so it must run only once.
// Shake duration is divided and shake speed multiplied: at match speed 2, 0.5 seconds at speed 10
// become 0.25 seconds at 20. The bomb's present pose is taken as the start of the fall, so it must
// already be in place.
void BombDescentEffect::OnStart() {
    if (MatchSpeedAvailable(engine())) gameSpeedMultiplier = MatchSpeed(engine());
    bombFallDuration /= gameSpeedMultiplier;
    cameraShakeDuration /= gameSpeedMultiplier;
    cameraShakeSpeed *= gameSpeedMultiplier;
    if (bombTransform) {
        bombStartPos = bombTransform->transform().localPosition();
        bombStartRot = bombTransform->transform().Rotation();
    }
    bombEndRot = EulerDegrees({90.0f, 270.0f, 0.0f});
    decalSpawner = RefTo(object().Find<DecalSpawner>());
    StartRoutine(DropBomb());
}

// Moves the bomb toward the effect's origin in local space: from (0, 8, 0), a quarter of the time
// brings it to (0, 6, 0). Time is added before the pose is set and the loop ends only when
// progress has passed the duration, so the last pass leaves the bomb at local zero. With a
// duration of 1 and frames of 0.4, the passes are at 0.4, 0.8 and 1.2, and the impact follows one
// frame later.
Platform::Routine BombDescentEffect::DropBomb() {
    float progress = 0;
    while (progress <= bombFallDuration) {
        progress += engine().time().Delta();
        // Not clamped: the curve is read past its end as it is written there.
        const float t = RawFractionOf(progress, bombFallDuration);
        if (Platform::GameObject* bombObject = bombTransform.get()) {
            Platform::Transform* bomb = &bombObject->transform();
            // The direction is taken before this frame's move, while the bomb is still short of
            // its target; once there, the difference would be zero and point nowhere.
            if (lookAtDestination) {
                LookAlong(*bomb, transform().Position() - bomb->Position());
            } else {
                bomb->SetRotation(glm::slerp(bombStartRot, bombEndRot, Clamp01(rotationCurve.Evaluate(t))));
            }
            bomb->SetLocalPosition(bombStartPos * (1.0f - Clamp01(t)));
        }
        co_await Platform::NextFrame();
    }
    Impact();
}

void BombDescentEffect::Impact() {
    impacted = true;
    // Only the mesh is hidden; the bomb object stays because its position is read below.
    if (bombMesh) bombMesh->SetEnabled(false);
    if (bombTrailEffect) bombTrailEffect->Stop();
    if (impactEffect) impactEffect->Play();
    if (decalSpawner) decalSpawner->SpawnDecal();
    const glm::vec3 at = bombTransform ? bombTransform->transform().Position() : transform().Position();
    HitSceneryBySpell(engine(), at, destructibleHitRadius, physicsHitForce);
    DrovnCameraControl::ShakeCameras(engine(), cameraShakeDuration, cameraShakeSpeed, cameraShakeMagnitude);
    PlayCardAudio(engine(), hitImpactAudioClip);
}

// ----- BuildingRadiusSpellVisualization -----

void BuildingRadiusSpellVisualization::VisitRefs(Platform::RefVisitor& visit) { visit(unitEffects); }

void BuildingRadiusSpellVisualization::InitializeFieldEffect(const CardStat&, Vector2Fixed) {
    PlayCardAudio(engine(), fieldEffectAudioClip);
}

void BuildingRadiusSpellVisualization::InitializeBuildingEffect(Unit& unit) {
    IEngineUnitVisualizer* v = SpellUnitVisualizerOf(unit);
    if (!v) return;
    // Recorded before the effect is looked up, so a building with no start effect can still get an
    // end effect.
    affectedUnits.push_back(&unit);
    const UnitStatsModifier* stats = unit.unitStatsModifier ? &*unit.unitStatsModifier : nullptr;
    const int32_t player = stats ? stats->playerIndex : unit.playerIndex();
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // A team material index other than 0 means blue. Without a coordinator, or for a player other
    // than 0 and 1, every player index but 0 counts as blue.
    const bool blue = coordinator && (player == 0 || player == 1)
                          ? coordinator->teamMaterialIndex[static_cast<size_t>(player)] != 0
                          : player != 0;
    // If any link of this chain is missing, the building is treated as a tower.
    const bool castle = stats && stats->unitStats && stats->unitStats->lifeStat && stats->unitStats->lifeStat->isCastle;
    const Platform::Prefab* effect = nullptr;
    if (castle) {
        effect = blue ? &castleEffectBlue : &castleEffectRed;
        unitEndEffectTemplate = blue ? &castleEndEffectBlue : &castleEndEffectRed;
    } else {
        isTower = true;
        effect = blue ? &towerEffectBlue : &towerEffectRed;
        unitEndEffectTemplate = blue ? &towerEndEffectBlue : &towerEndEffectRed;
    }
    if (!*effect) return;
    Platform::GameObject& copy = engine().Instantiate(*effect);
    copy.transform().SetPosition(v->transform().Position());
    // A castle's effect stands free in the world and needs player 1's half turn, while a tower's
    // hangs on its visualizer.
    if (castle) {
        if (player == 1) TurnAboutUp(copy.transform(), 180.0f);
    } else {
        copy.transform().SetParent(&v->transform(), true);
    }
    unitEffects.emplace_back(copy);
}

// Unit pointers kept since InitializeBuildingEffect are dereferenced here, so those units must
// still exist. End effects are not children of this object, so they outlive its destruction below
// and go after their own second.
void BuildingRadiusSpellVisualization::RemoveBuildingEffect() {
    for (const Platform::Ref<Platform::GameObject>& effect : unitEffects)
        if (effect) engine().Destroy(effect);
    for (Unit* unit : affectedUnits) {
        IEngineUnitVisualizer* v = unit ? SpellUnitVisualizerOf(*unit) : nullptr;
        if (!v || !unitEndEffectTemplate || !*unitEndEffectTemplate) continue;
        Platform::GameObject& end = engine().Instantiate(*unitEndEffectTemplate);
        end.transform().SetPosition(v->transform().Position());
        if (isTower) {
            end.transform().SetParent(&v->transform(), true);
        } else if (unit->unitStatsModifier && unit->unitStatsModifier->playerIndex == 1) {
            TurnAboutUp(end.transform(), 180.0f);
        }
        engine().Destroy(end, 1.0f);
    }
    engine().Destroy(object());
}

}  // namespace Quarrystone::Drovn::Game::Visuals
