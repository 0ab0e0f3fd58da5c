/*
 * Drives a kingdom's castle and towers: side colours, looping attack effects with their sound, and
 * death. SetupAttackEffects builds one slot per attack position of the unit and has to run before
 * DisplayAttack, which ignores an index without a slot. From then on OnFrame hands each running
 * effect to KeepAttack, where castle and tower apply different rules for letting it go on, and
 * StopAttack ends it. attackEffects, attackStarted_ and, when there is sound, attackAudioSources
 * share the attack index, so they are sized together.
 */
#include "visuals/kingdom/kingdom_building_visualizers.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "coordinators/game/game_coordinator.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/object_walk.h"
#include "visuals/units/engine_unit_visualizer.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_factory.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// An attack effect that has run this long is checked against its target every frame.
constexpr double AttackUpkeepDelay = 0.25;

// The side (0 red, 1 blue) of a player by the coordinator's team material index; without a
// coordinator, player 0 red and any other blue.
int32_t SideOf(Platform::Engine& engine, int32_t playerIndex) {
    // The range test keeps an index outside the two players away from the array; such an index
    // takes the fallback below.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine); coordinator && playerIndex >= 0 && playerIndex < 2)
        return TeamSide(coordinator->teamMaterialIndex[static_cast<size_t>(playerIndex)]);
    return playerIndex == 0 ? 0 : 1;
}

// Turns the effect to look at a point level with it.
void LookAtLevel(Platform::Transform& effect, glm::vec3 target) {
    const glm::vec3 from = effect.Position();
    // The height difference is dropped, so the effect turns about the vertical axis and never
    // tilts towards a lower target.
    glm::vec3 d{target.x - from.x, 0.0f, target.z - from.z};
    // A target straight above or below leaves no direction; normalizing a zero vector would put
    // NaN into the rotation, so the old one stays.
    if (glm::length(d) < 1e-6f) return;
    d = glm::normalize(d);
    effect.SetRotation(glm::quatLookAtLH(d, glm::vec3(0, 1, 0)));
}

// Null when the unit has no stats or its attack stat is of another kind. The pointer is borrowed
// from the unit's modifier and is not kept beyond the call that asked for it.
const MultipleAttackStatModifier* MultipleStatsOf(const Unit* unit) {
    if (!unit || !unit->unitStatsModifier) return nullptr;
    return dynamic_cast<const MultipleAttackStatModifier*>(unit->unitStatsModifier->attackStat.get());
}

}  // namespace

// ---- the team colour meshes ----------------------------------------------------------------

void KingdomTeamColorMesh::OnCreate() {
    // Without a mesh renderer on the same object the reference stays empty and SetTeamColor does
    // nothing.
    if (auto* renderer = object().Find<Platform::MeshRenderer>()) meshRenderer_ = *renderer;
}

void KingdomTeamColorMesh::SetTeamColor(int32_t playerIndex) {
    Platform::MeshRenderer* renderer = meshRenderer_.get();
    if (!renderer) return;
    const bool blue = SideOf(engine(), playerIndex) != 0;
    // The whole material list is replaced, so each of the two lists has to cover the mesh's slots
    // in the same order.
    renderer->SetSharedMaterials(blue ? blueMaterials : redMaterials);
}

// ---- the shared building -------------------------------------------------------------------

void KingdomBuildingVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(projectileLaunchTransform);
    visit(projectileTargetTransform);
    visit(audioSource);
    visit(lodGroup);
    visit(attackEffects);
    visit(attackAudioSources);
    visit(damageEffect);
    visit(builtInDebris);
    visit(debrisGenerators);
    visit(lodColliders);
}

void KingdomBuildingVisualizer::OnStart() { Gather(); }

// Called by both OnStart and Initialize, in whichever order they come; the flag lets the first do
// the work and makes the second a no-op.
void KingdomBuildingVisualizer::Gather() {
    if (gathered_) return;
    gathered_ = true;
    GatherDamageParts();
}

void KingdomBuildingVisualizer::Initialize(int32_t playerIndex) {
    // The loader may come before the first frame's start: the pieces are gathered first.
    Gather();
    std::vector<Platform::Ref<KingdomTeamColorMesh>> meshes;
    CollectActiveBelow(object(), meshes);
    for (const auto& mesh : meshes)
        if (mesh) mesh->SetTeamColor(playerIndex);
    ShowIntactLevel();
}

glm::vec3 KingdomBuildingVisualizer::GetProjectileTargetOffset() {
    if (!projectileTargetTransform) return glm::vec3(0.0f);
    // A difference of world positions, not turned into the building's own axes. Without a target
    // transform the offset is zero, which is the building's origin.
    return projectileTargetTransform->transform().Position() - transform().Position();
}

void KingdomBuildingVisualizer::PlayClip(const Platform::AudioClipPtr& clip) {
    if (!audioSource || !clip) return;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->Play3DAudio(audioSource.get(), clip);
}

// ---- attacks -------------------------------------------------------------------------------

void KingdomBuildingVisualizer::SetupAttackEffects(Unit& unit) {
    parentUnit = &unit;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // Kept to recognise the battle later: OnFrame compares it with the coordinator's current
    // context before it reads parentUnit.
    parentContext_ = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    // Attack stats of another kind give the building no attack effects.
    const MultipleAttackStatModifier* stats = MultipleStatsOf(&unit);
    if (!stats) return;
    const size_t n = stats->attackPositionOffsets.size();
    AudioCleanUp* cleanUp = object().Find<AudioCleanUp>();
    // The building's own source serves as the pattern for the attack sources and AudioCleanUp
    // supplies their output, so sound needs both.
    const bool withSound = cleanUp && audioSource;
    attackEffects.assign(n, {});
    attackStarted_.assign(n, 0.0);
    attackAudioSources.clear();
    if (withSound) attackAudioSources.assign(n, {});
    // All effects share the height of the launch point; the simulation's offsets cover just the
    // ground plane.
    const float height = projectileLaunchTransform ? projectileLaunchTransform->transform().Position().y : transform().Position().y;
    const glm::vec3 at = transform().Position();
    for (size_t i = 0; i < n; ++i) {
        const Vector2FixedModifier& offset = stats->attackPositionOffsets[i];
        // Simulation offsets are in thousandths and their Y is the world's Z. A building at x = 10
        // with an X offset of 1500 puts the effect at x = 11.5. The offset is not turned with the
        // building.
        const glm::vec3 place{at.x + static_cast<float>(offset.GetValueX()) / 1000.0f, height,
                              at.z + static_cast<float>(offset.GetValueY()) / 1000.0f};
        Platform::GameObject* effectObject = nullptr;
        if (attackEffectTemplate) {
            Platform::GameObject& copy = engine().Instantiate(attackEffectTemplate, &transform());
            // Set in world space after parenting, so the building's own position and rotation do
            // not shift or turn the effect; AimAttack turns it later.
            copy.transform().SetPosition(place);
            copy.transform().SetRotation(glm::quat(1, 0, 0, 0));
            effectObject = &copy;
            // A copy without a particle system leaves its slot empty, and DisplayAttack then skips
            // that attack, sound included.
            if (auto* ps = copy.FindInChildren<Platform::ParticleSystem>(true)) attackEffects[i] = *ps;
        }
        if (withSound && effectObject) {
            auto& source = effectObject->Add<Platform::AudioSource>();
            source.volume = audioSource->volume;
            source.spatialBlend = audioSource->spatialBlend;
            source.minDistance = audioSource->minDistance;
            source.maxDistance = audioSource->maxDistance;
            source.spread = audioSource->spread;
            source.dopplerLevel = audioSource->dopplerLevel;
            // The sound runs on until StopAttack ends it together with the effect.
            source.loop = true;
            // The clip is drawn once per slot at setup, so an attack keeps its clip and varies by
            // the pitch chosen at each start.
            if (!attackClips.empty())
                source.clip = attackClips[static_cast<size_t>(engine().random().Range(0, static_cast<int>(attackClips.size())))];
            source.outputGroup = AttackOutputGroup(cleanUp->loopingOutput);
            attackAudioSources[i] = source;
        }
    }
    // Handed over after the loop, once the slots hold their sources.
    if (withSound) cleanUp->extraSources = attackAudioSources;
}

void KingdomBuildingVisualizer::DisplayAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    if (attackIndex < 0 || static_cast<size_t>(attackIndex) >= attackEffects.size()) return;
    const size_t i = static_cast<size_t>(attackIndex);
    Platform::ParticleSystem* effect = attackEffects[i].get();
    // A repeated attack leaves a running effect alone: it is neither restarted nor aimed here, and
    // its start time stays that of the first attack. Later aiming is up to KeepAttack.
    if (!effect || effect->IsPlaying()) return;
    AimAttack(i, otherUnit);
    effect->Play();
    attackStarted_[i] = engine().time().Now();
    // The audio list is empty when setup found no sound, so its size is tested apart from that of
    // the effects.
    if (i < attackAudioSources.size())
        if (Platform::AudioSource* source = attackAudioSources[i].get()) {
            source->pitch = engine().random().Range(attackAudioPitchRange.x, attackAudioPitchRange.y);
            source->Play();
        }
}

void KingdomBuildingVisualizer::AimAttack(size_t index, const IUnitVisualizer* target) {
    Platform::ParticleSystem* effect = attackEffects[index].get();
    // A target without an engine-side visual keeps the aim.
    const auto* engineTarget = dynamic_cast<const IEngineUnitVisualizer*>(target);
    if (!effect || !engineTarget) return;
    LookAtLevel(effect->transform(), engineTarget->transform().Position());
}

// The index must lie within attackEffects, which is not tested here; both StopAttackEffects and
// OnFrame stay below its size.
void KingdomBuildingVisualizer::StopAttack(size_t index) {
    if (Platform::ParticleSystem* effect = attackEffects[index].get()) effect->Stop();
    if (index < attackAudioSources.size())
        if (Platform::AudioSource* source = attackAudioSources[index].get()) source->Stop();
}

void KingdomBuildingVisualizer::StopAttackEffects() {
    for (size_t i = 0; i < attackEffects.size(); ++i) StopAttack(i);
}

void KingdomBuildingVisualizer::OnFrame() {
    if (attackEffects.empty() || !parentUnit) return;
    // The unit is read only while the battle that made it runs.
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    if (!coordinator || !coordinator->gameSimulationContext || coordinator->gameSimulationContext.get() != parentContext_) return;
    if (!parentUnit->Alive) return;
    // Targets per attack index exist only on this kind of attack; with another kind the running
    // effects are left as they are.
    auto* attacks = dynamic_cast<MultipleAttacksBase*>(parentUnit->unitAttack);
    if (!attacks) return;
    const double now = engine().time().Now();
    // The count is raised to at least 0 before the cast, since a negative one would become a huge
    // size_t. With 3 effects and 2 attackers, slots 0 and 1 are looked at.
    const size_t n = std::min(attackEffects.size(), static_cast<size_t>(std::max(attacks->attackerCount(), 0)));
    for (size_t i = 0; i < n; ++i) {
        Platform::ParticleSystem* effect = attackEffects[i].get();
        // Within the delay a fresh effect plays on whatever its target does: started at 10.0, it
        // is first checked in a frame later than 10.25.
        if (!effect || !effect->IsPlaying() || now - attackStarted_[i] <= AttackUpkeepDelay) continue;
        KeepAttack(i, attacks->GetCurrentAttackTarget(static_cast<int32_t>(i)));
    }
}

// ---- the castle ----------------------------------------------------------------------------

void KingdomCastleVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    KingdomBuildingVisualizer::VisitRefs(visit);
    visit(deathEffectPositioner);
}

glm::vec3 KingdomCastleVisualizer::DebrisOrigin() {
    return deathEffectPositioner ? deathEffectPositioner->transform().Position() : transform().Position();
}

glm::vec3 KingdomCastleVisualizer::GetProjectileOffset(int32_t) {
    if (!projectileLaunchTransform) return glm::vec3(0.0f);
    return projectileLaunchTransform->transform().Position() - transform().Position();
}

// The castle asks only whether the target lives. It tests no range and does not turn the effect
// after a moving target, as the tower does.
void KingdomCastleVisualizer::KeepAttack(size_t index, Unit* target) {
    if (!target || !target->Alive) StopAttack(index);
}

void KingdomCastleVisualizer::DisplayDeath() {
    StopAttackEffects();
    if (destructionEffectTemplate) {
        // The damage effect gets its own duration as the delay, so it can run out beside the
        // destruction effect.
        if (damageEffect) engine().Destroy(*damageEffect, EffectDuration(*damageEffect));
        // The effect is parented to the positioner when there is one and then given that parent's
        // world pose, so it starts exactly there.
        Platform::Transform* parent = deathEffectPositioner ? &deathEffectPositioner->transform() : &transform();
        Platform::GameObject& effect = engine().Instantiate(destructionEffectTemplate, parent);
        effect.transform().SetPosition(parent->Position());
        effect.transform().SetRotation(parent->Rotation());
    }
    StopAttackEffects();
    PlayClip(deathEffectClip);
}

// ---- the tower -----------------------------------------------------------------------------

void KingdomTowerVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    KingdomBuildingVisualizer::VisitRefs(visit);
    visit(redTowerEffect);
    visit(blueTowerEffect);
    visit(anim);
    visit(playOnDestroy);
    visit(disableOnDestroy);
    visit(physicsObjects);
    visit(explosionCenter);
    visit(flashMeshes);
}

void KingdomTowerVisualizer::Initialize(int32_t player) {
    playerIndex = player;
    const int32_t side = SideOf(engine(), player);
    // The two effects exclude each other, and calling again with the other player swaps them.
    if (redTowerEffect) redTowerEffect->SetActive(side == 0);
    if (blueTowerEffect) blueTowerEffect->SetActive(side == 1);
    // From the coordinator's unit visualizer factory, whichever kind it is; black without one.
    flashColor = {0, 0, 0, 1};
    const size_t s = side == 0 ? 0 : 1;
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine()))
        if (Platform::GameObject* factoryObject = coordinator->unitVisualizerFactory.get()) {
            // The factory object may carry either component; UnitVisualizerFactory is asked first,
            // and the loading one is read only when that is absent.
            if (auto* factory = factoryObject->Find<UnitVisualizerFactory>()) flashColor = factory->towerFlashColor[s];
            else if (auto* loading = factoryObject->Find<ResourceLoadingUnitVisualizerFactory>())
                flashColor = loading->towerFlashColor[s];
        }
    KingdomBuildingVisualizer::Initialize(player);
}

glm::vec3 KingdomTowerVisualizer::GetProjectileOffset(int32_t) {
    return projectileLaunchTransform ? projectileLaunchTransform->transform().localPosition() : glm::vec3(0.0f);
}

void KingdomTowerVisualizer::KeepAttack(size_t index, Unit* target) {
    // Without attack stats there is no range to measure against, and the attack is stopped below.
    const auto* stats = parentUnit && parentUnit->unitStatsModifier ? parentUnit->unitStatsModifier->attackStat.get() : nullptr;
    if (target && target->Alive && stats) {
        // Fixed point, as the simulation measures it.
        const int64_t distance = (target->Position - parentUnit->Position).Length();
        // The range is inclusive: with a range of 7500, a target at 7500 keeps the effect and is
        // aimed at again, while one at 7501 stops it.
        if (distance <= static_cast<int32_t>(stats->attackRange)) {
            AimAttack(index, target->unitVisualizer);
            return;
        }
    }
    StopAttack(index);
}

void KingdomTowerVisualizer::OnDamageEffectShown(int level) {
    // A level without a clip is silent, so the list may be shorter than the number of damage
    // levels.
    if (level >= 0 && static_cast<size_t>(level) < damageClips.size()) PlayClip(damageClips[static_cast<size_t>(level)]);
}

void KingdomTowerVisualizer::DisplayDeath() {
    // Death plays once; a second call would start the effects again and push the debris a second
    // time.
    if (hasDied) return;
    hasDied = true;
    if (anim)
        if (Platform::ClipAnimation::State* destroy = (*anim)["Destroy"]) {
            destroy->speed = animSpeed;
            anim->Play("Destroy");
        }
    if (destructionEffectTemplate) {
        Platform::GameObject& effect = engine().Instantiate(destructionEffectTemplate, &transform());
        effect.transform().SetPosition(transform().Position());
        effect.transform().SetRotation(transform().Rotation());
    }
    for (const auto& system : playOnDestroy)
        if (system) system->Play();
    for (const auto& thing : disableOnDestroy)
        if (thing) thing->SetActive(false);
    if (lodGroup && !lods.empty()) {
        // The last level is forced whatever the view distance, and the debris is activated for
        // that same level: with three lods both get 2.
        const int last = static_cast<int>(lods.size()) - 1;
        lodGroup->ForceLevel(last);
        ActivatePhysicsDebris(last);
    }
    StopDamageEffect();
    const glm::vec3 centre = explosionCenter ? explosionCenter->transform().Position() : transform().Position();
    for (const auto& body : physicsObjects) {
        if (!body) continue;
        // A kinematic body does not respond to forces, so each one is released before the
        // explosion pushes it.
        body->isKinematic = false;
        body->useGravity = true;
        body->SetEnabled(true);
        body->AddExplosionForce(explosionForce, centre, explosionRadius);
    }
    StopAttackEffects();
    PlayClip(deathClip);
}

void KingdomTowerVisualizer::FlashColor(float resetDelay) {
    for (const auto& mesh : flashMeshes)
        if (mesh)
            if (Platform::Material* material = mesh->material()) material->SetColor(Platform::MaterialProperty::FlashColor, flashColor);
    // The routine waits on its own, so FlashColor returns at once with the colour still showing.
    StartRoutine(ResetFlashColor(resetDelay));
}

Platform::Routine KingdomTowerVisualizer::ResetFlashColor(float delay) {
    co_await Platform::WaitSeconds(delay);
    // The meshes are tested again after the wait, since one may have gone in the meantime. Black
    // is the resting value of the flash colour.
    for (const auto& mesh : flashMeshes)
        if (mesh)
            if (Platform::Material* material = mesh->material())
                material->SetColor(Platform::MaterialProperty::FlashColor, glm::vec4(0, 0, 0, 1));
}

}  // namespace Quarrystone::Drovn::Game::Visuals
