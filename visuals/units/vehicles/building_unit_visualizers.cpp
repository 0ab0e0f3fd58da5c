/*
 * Drives what buildings show while they are placed, fire and die. Init binds the unit and starts a
 * coroutine that lifts the model; OnFrame then polls the simulation's unit and steers or stops the
 * fire that AttackStarted began. The nest runs one looping effect with one sound, while the pill
 * box keeps two arrays indexed by attack, filled by one set-up at the first attack. Since the fire
 * loops, death and celebration stop it explicitly before or after handing on to the base class.
 */
#include "visuals/units/vehicles/building_unit_visualizers.h"

#include <glm/common.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_clean_up.h"
#include "visuals/effects/effect_math.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The rules set-up errors of buildings already logged in an engine: (kind, unit id).
struct BuildingSetUpErrorsLogged {
    std::set<std::pair<int32_t, int32_t>> logged;
};
// These values are the first half of the logged key, so they must differ: equal ones would let one
// error of a unit silence the other.
enum BuildingSetUpError : int32_t { PillBoxNotMultipleStats = 860, PillBoxNotMultipleLineAttack = 861 };

// The world position a target's visual shows, or none.
bool BuildingTargetPlace(IUnitVisualizer* target, glm::vec3& out) {
    // The cast gives null both for a null target and for a visualizer of another kind; `out` is
    // then left unset, so callers must test the result before using it.
    auto* visual = dynamic_cast<IEngineUnitVisualizer*>(target);
    if (!visual) return false;
    out = visual->transform().Position();
    return true;
}

}  // namespace

// ----- building -----

bool BuildingUnitVisualizer::UnitReadable() const { return unit && (!context_ || BattleRunning()); }
// The order matters: unit->Alive is read only once the pointer is known to be set and, where there
// is a context, the battle to be running.
bool BuildingUnitVisualizer::UnitAlive() const { return UnitReadable() && unit->Alive; }

void BuildingUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    if (Platform::Renderer* mesh = destroyedMesh.get()) {
        // Any nonzero side becomes index 1. With too few materials the mesh keeps the one its
        // template gave it.
        const size_t side = static_cast<size_t>(TeamSide != 0 ? 1 : 0);
        if (side < destroyedMaterials.size()) mesh->SetSharedMaterial(destroyedMaterials[side]);
        mesh->object().SetActive(false);
    }
    if (spawnRiseDuration > 0) StartRoutine(SpawnRise());
}

// Runs as a coroutine, one step a frame. With a duration of 1.2, a progress of 0.6 gives t = 0.5,
// and a linear curve then puts the model halfway between start and end.
Platform::Routine BuildingUnitVisualizer::SpawnRise() {
    if (!sinkTransform) co_return;
    Platform::Transform& rising = sinkTransform->transform();
    // The place found at the start is taken as the goal, so a second rise begun during the first
    // would end too low.
    const glm::vec3 end = rising.localPosition();
    const glm::vec3 start = end - glm::vec3(0.0f, spawnRiseOffset, 0.0f);
    rising.SetLocalPosition(start);
    float progress = 0;
    // The test comes before the step, so the last pass runs past the duration: from 1.19 of 1.2
    // seconds one more frame clamps t to exactly 1 and the model ends at the curve's final value.
    while (progress <= spawnRiseDuration) {
        progress += engine().time().Delta();
        const float t = Visuals::Clamp01(progress / spawnRiseDuration);
        const float blend = Visuals::Clamp01(spawnRiseCurve.Evaluate(t));
        // Looked up again on each pass because the object may be gone after a wait; the `rising`
        // reference is not used beyond the first one.
        if (sinkTransform) sinkTransform->transform().SetLocalPosition(start + (end - start) * blend);
        co_await Platform::NextFrame();
    }
}

void BuildingUnitVisualizer::RunDeathSequence() {
    if (Platform::Renderer* mesh = destroyedMesh.get()) {
        mesh->object().SetActive(true);
        // Hidden only when there is a destroyed mesh to take its place, so a building without one
        // keeps showing its body.
        if (teamRenderer) teamRenderer->object().SetActive(false);
    }
    UnitVisualizer::RunDeathSequence();
}

void BuildingUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(destroyedMesh);
}

// ----- machine-gun nest -----

void MachineGunNestUnitVisualizer::Init(Unit& u) {
    BuildingUnitVisualizer::Init(u);
    // Once detached, the sandbags no longer go with the nest's hierarchy; RunDeathSequence hangs
    // them back or OnDestroyed removes them.
    if (sandBags) sandBags->transform().SetParent(nullptr, true);
}

void MachineGunNestUnitVisualizer::OnFrame() {
    BuildingUnitVisualizer::OnFrame();
    if (!UnitReadable()) return;
    const Unit* target = unit->unitAttack ? unit->unitAttack->currentTarget() : nullptr;
    const bool noTarget = !target || !target->Alive;
    if (!noTarget && attackEffectRoot && attackEffectMuzzle) {
        const glm::vec3 p = Vector2FixedEngineExtensions::ToVector3(target->Position);
        Platform::Transform& root = attackEffectRoot->transform();
        // Looking at a point at the root's own height makes this a level turn. The root goes first
        // because the template hangs the muzzle under it: turning it afterwards would swing the
        // muzzle off the target.
        Visuals::LookAt(root, {p.x, root.Position().y, p.z});
        Visuals::LookAt(attackEffectMuzzle->transform(), p);
    }
    if (noTarget && attackEffect && attackEffect->IsEmitting()) StopMachineGunEffects();
}

void MachineGunNestUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    PlayMachinegunEffects();
    BuildingUnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void MachineGunNestUnitVisualizer::PlayMachinegunEffects() {
    // Repeated attacks during one burst return here, so neither the particles nor the loop start
    // over.
    if (!UnitAlive() || !attackEffect || attackEffect->IsEmitting()) return;
    attackEffect->Play();
    if (!machinegunAudioSource)
        if (const auto* cleanUp = object().Find<Visuals::AudioCleanUp>(); cleanUp && cleanUp->loopingSource)
            machinegunAudioSource = cleanUp->loopingSource;
    Platform::AudioSource* source = machinegunAudioSource.get();
    // A source that still plays keeps its clip.
    if (!source || source->IsPlaying()) return;
    source->clip = machinegunAudioClip;
    source->Play();
}

void MachineGunNestUnitVisualizer::StopMachineGunEffects() {
    if (attackEffect && attackEffect->IsEmitting()) attackEffect->Stop();
    // Stopped whether or not the particles were still emitting, so the sound cannot outlast an
    // effect that ended by itself.
    if (Platform::AudioSource* source = machinegunAudioSource.get()) source->Stop();
}

void MachineGunNestUnitVisualizer::AttackInterrupted(int32_t attackIndex) {
    BuildingUnitVisualizer::AttackInterrupted(attackIndex);
    StopMachineGunEffects();
}

void MachineGunNestUnitVisualizer::HandleTeamChange(int32_t newTeamIndex) {
    BuildingUnitVisualizer::HandleTeamChange(newTeamIndex);
    StopMachineGunEffects();
}

void MachineGunNestUnitVisualizer::PlayCelebration(bool winner) {
    BuildingUnitVisualizer::PlayCelebration(winner);
    StopMachineGunEffects();
}

void MachineGunNestUnitVisualizer::RunDeathSequence() {
    StopMachineGunEffects();
    // Hung under the sink transform before the base sequence starts, so that they go down with the
    // ruin.
    if (sandBags && sinkTransform) sandBags->transform().SetParent(&sinkTransform->transform(), true);
    BuildingUnitVisualizer::RunDeathSequence();
}

void MachineGunNestUnitVisualizer::OnDestroyed() {
    // Sandbags with a parent are left to that parent's own destruction; destroying them here too
    // would be a second removal.
    if (Platform::GameObject* bags = sandBags.get(); bags && !bags->transform().parent() && !bags->IsDestroyed())
        engine().Destroy(*bags);
    BuildingUnitVisualizer::OnDestroyed();
}

void MachineGunNestUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    BuildingUnitVisualizer::VisitRefs(visit);
    visit(sandBags);
    visit(attackEffect);
    visit(attackEffectRoot);
    visit(attackEffectMuzzle);
    visit(machinegunAudioSource);
}

// ----- pill box -----

void PillBoxUnitVisualizer::Init(Unit& u) {
    BuildingUnitVisualizer::Init(u);
    parentUnit = &u;
}

const MultipleAttackStatModifier* PillBoxUnitVisualizer::SlitStats() const {
    if (!parentUnit || !parentUnit->unitStatsModifier) return nullptr;
    return dynamic_cast<const MultipleAttackStatModifier*>(parentUnit->unitStatsModifier->attackStat.get());
}

const MultipleLineAttacks* PillBoxUnitVisualizer::SlitAttack() const {
    return parentUnit ? dynamic_cast<const MultipleLineAttacks*>(parentUnit->unitAttack) : nullptr;
}

void PillBoxUnitVisualizer::SetupAttackEffects(Unit& u) {
    parentUnit = &u;
    // Set before the checks, so a unit with wrong rules is not set up again at each attack.
    slitsMade = true;
    const MultipleAttackStatModifier* stats = SlitStats();
    auto& logged = engine().Statics<BuildingSetUpErrorsLogged>().logged;
    if (!stats) {
        if (logged.emplace(PillBoxNotMultipleStats, unitId()).second)
            engine().log().Error("PillBoxUnitVisualizer: the attack stats of unit " + std::to_string(unitId()) +
                                 " are not multiple-attack stats; no slits are drawn");
        return;
    }
    if (!SlitAttack()) {
        if (logged.emplace(PillBoxNotMultipleLineAttack, unitId()).second)
            engine().log().Error("PillBoxUnitVisualizer: the attack of unit " + std::to_string(unitId()) +
                                 " is not a multiple-line attack; no slits are drawn");
        return;
    }
    const size_t n = stats->attackPositionOffsets.size();
    auto* cleanUp = object().Find<Visuals::AudioCleanUp>();
    const bool sounds = cleanUp && audioSource;
    // Both arrays get their full length at once, with empty references. Slot i thus stays that of
    // attack i even where a slit has no particle system.
    attackVisuals.assign(n, {});
    if (sounds) attackAudioSources.assign(n, {});
    const glm::vec3 here = Component::transform().Position();
    const float height = projectileLaunchTransform ? projectileLaunchTransform->transform().Position().y : here.y;
    for (size_t i = 0; i < n; ++i) {
        if (!attackEffectTemplate) break;
        const auto& offset = stats->attackPositionOffsets[i];
        const glm::vec3 o = Vector2FixedEngineExtensions::ToVector3({offset.GetValueX(), offset.GetValueY()});
        Platform::GameObject& slit = engine().Instantiate(attackEffectTemplate, &Component::transform());
        // The offset is added along the world axes, whatever way the building faces: a pill box at
        // (10, 0, 5) with an offset of (1, 0, -0.5) and a launch height of 0.8 puts the slit at
        // (11, 0.8, 4.5).
        slit.transform().SetPosition({here.x + o.x, height, here.z + o.z});
        slit.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Platform::ParticleSystem* particles = slit.FindInChildren<Platform::ParticleSystem>(true);
        if (particles) attackVisuals[i] = *particles;
        if (!sounds || !particles) continue;
        Platform::AudioSource& source = particles->object().Add<Platform::AudioSource>();
        const Platform::AudioSource& own = *audioSource;
        source.volume = own.volume;
        source.spatialBlend = own.spatialBlend;
        source.minDistance = own.minDistance;
        source.maxDistance = own.maxDistance;
        source.spread = own.spread;
        source.dopplerLevel = own.dopplerLevel;
        source.outputGroup = cleanUp->loopingOutput;
        source.loop = true;
        // The clip count is passed as the upper bound, so this relies on the integer Range leaving
        // that bound out: two clips give index 0 or 1.
        if (!attackClips.empty())
            source.clip = attackClips[static_cast<size_t>(engine().random().Range(0, static_cast<int32_t>(attackClips.size())))];
        attackAudioSources[i] = source;
    }
    // Handed over after the loop, when the references have been filled in.
    if (sounds) cleanUp->extraSources = attackAudioSources;
}

void PillBoxUnitVisualizer::TurnSlitToward(Platform::ParticleSystem& slit, IUnitVisualizer* target) {
    glm::vec3 p;
    if (!BuildingTargetPlace(target, p)) return;
    Platform::Transform& t = slit.transform();
    Visuals::LookAt(t, {p.x, t.Position().y, p.z});
}

void PillBoxUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    if (!slitsMade && parentUnit) SetupAttackEffects(*parentUnit);
    // Also the way out after a failed set-up, which leaves attackVisuals empty.
    if (attackIndex < 0 || static_cast<size_t>(attackIndex) >= attackVisuals.size()) return;
    const size_t i = static_cast<size_t>(attackIndex);
    Platform::ParticleSystem* slit = attackVisuals[i].get();
    if (!slit || slit->IsEmitting()) return;
    // Turned before Play so that the first particles already leave toward the target.
    TurnSlitToward(*slit, otherUnit);
    slit->Play();
    if (i < attackAudioSources.size())
        if (Platform::AudioSource* source = attackAudioSources[i].get()) {
            source->pitch = engine().random().Range(attackAudioPitchRange.x, attackAudioPitchRange.y);
            source->Play();
        }
}

bool PillBoxUnitVisualizer::WithinRange(Lockstep::Math::Vector2Fixed offset, int64_t range) noexcept {
    // A square beyond the 64-bit range is far out of any attack's reach.
    const int64_t bound = int64_t{1} << 31;
    // With both sides below 2^31 in size, the two squares add up to less than 2^63 and fit a
    // signed 64-bit number.
    if (offset.X >= bound || offset.X <= -bound || offset.Y >= bound || offset.Y <= -bound) return false;
    try {
        return offset.Length() <= range;
    } catch (...) {
        // A length that cannot be computed counts as out of range; letting the exception out of a
        // noexcept function would end the program.
        return false;
    }
}

void PillBoxUnitVisualizer::OnFrame() {
    BuildingUnitVisualizer::OnFrame();
    // UnitReadable is asked before parentUnit->Alive, so the unit is not read once the battle has
    // stopped running.
    if (parentUnit && (!UnitReadable() || !parentUnit->Alive)) return;
    if (attackVisuals.empty() || !parentUnit) return;
    const MultipleLineAttacks* attack = SlitAttack();
    const MultipleAttackStatModifier* stats = SlitStats();
    for (size_t i = 0; i < attackVisuals.size(); ++i) {
        Platform::ParticleSystem* slit = attackVisuals[i].get();
        if (!slit || !slit->IsEmitting() || !(slit->Time() > kRangeCheckAfter)) continue;
        const int32_t index = static_cast<int32_t>(i);
        // The slits were counted from the stats, not from the attack, so the index is checked
        // against attackerCount before it is used. A target found here also implies that stats is
        // not null, which the range test below needs.
        Unit* target = attack && stats && index < attack->attackerCount() ? attack->GetCurrentAttackTarget(index) : nullptr;
        if (target && target->Alive &&
            WithinRange(target->Position - parentUnit->Position, static_cast<int32_t>(stats->attackRange))) {
            TurnSlitToward(*slit, target->unitVisualizer);
            continue;
        }
        // Reached with no target, a dead one or one out of range; the next AttackStarted for this
        // index can start the slit again.
        slit->Stop();
        if (i < attackAudioSources.size())
            if (Platform::AudioSource* source = attackAudioSources[i].get()) source->Stop();
    }
}

void PillBoxUnitVisualizer::StopAttackEffects() {
    for (size_t i = 0; i < attackVisuals.size(); ++i) {
        if (Platform::ParticleSystem* slit = attackVisuals[i].get()) slit->Stop();
        // The sound array is empty when the building has no sounds, hence a bounds check of its
        // own.
        if (i < attackAudioSources.size())
            if (Platform::AudioSource* source = attackAudioSources[i].get()) source->Stop();
    }
}

void PillBoxUnitVisualizer::RunDeathSequence() {
    StopAttackEffects();
    BuildingUnitVisualizer::RunDeathSequence();
}

void PillBoxUnitVisualizer::PlayCelebration(bool winner) {
    StopAttackEffects();
    BuildingUnitVisualizer::PlayCelebration(winner);
}

void PillBoxUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    BuildingUnitVisualizer::VisitRefs(visit);
    visit(attackVisuals);
    visit(attackAudioSources);
}

}  // namespace Quarrystone::Drovn::Game
