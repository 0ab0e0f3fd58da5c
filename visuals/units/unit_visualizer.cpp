/*
 * Drives a unit's object in the scene from the unit of the battle simulation. Init binds the two
 * and sets up colours, sounds and effects; after that OnFrame pulls position, walking speed and
 * health on each frame, while attacks, hits, effects and endings arrive as calls. Flashes, fades,
 * timed pauses, knockback and sinking run as routines beside the frame update and share its flags
 * and the renderer's own material. HandleDeath and HandleUnspawn each start an ending routine that
 * normally closes in Finish, which offers the object to its keeper before destroying it. A visual
 * that is kept goes through RestoreForReuse before its next Init.
 */
#include "visuals/units/unit_visualizer.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "app/game_master.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/effect_parts.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/movement/walk_movement.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/effect_player.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/blob_shadow.h"
#include "visuals/units/unit_audio.h"
#include "visuals/units/unit_effect_visualizer.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_team_color.h"
#include "visuals/units/unit_visual_pool.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/waterline_manager.h"
#include "coordinators/game/game_coordinator.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Black is what the damage colour goes back to after a flash; white is where the death fade starts
// and what ResetMesh puts in the main colour.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCrossFade = 0.25f;
constexpr float kFlashSeconds = 0.2f;
// A hit's flash is a routine of its own. Frames for this many at once (hits within a flash's
// 0.2 s across the field) are kept from the battle's first unit on, so that hits in mid-battle
// take nothing from the heap; more at once take a frame each, kept after.
constexpr size_t kFlashFramesKept = 32;
// Held through Engine::Statics, so the frames are made once for the engine and not once per unit.
struct UnitFlashFrames {
    bool kept = false;
};
constexpr float kDeathFadeSeconds = 0.35f;
constexpr float kDissolveSeconds = 1.0f;
constexpr const char* kDeathShader = "Custom/Unlit-Alpha";

// Any link on the way to the stats may be null; callers get null and fall back to a default.
const LifeStat* LifeStatOf(const Unit* unit) {
    if (!unit || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return nullptr;
    return unit->unitStatsModifier->unitStats->lifeStat.get();
}

// A unit without life stats counts as no building.
bool IsBuilding(const Unit* unit) {
    const LifeStat* life = LifeStatOf(unit);
    return life && life->isBuilding;
}

// A uniformly drawn entry of a clip list, or null.
Platform::AudioClipPtr RandomClip(Platform::Engine& engine, const std::vector<Platform::AudioClipPtr>& clips) {
    if (clips.empty()) return nullptr;
    // The upper bound is exclusive: with three clips the index is 0, 1 or 2. An empty list has no
    // valid index, hence the return above.
    return clips[static_cast<size_t>(engine.random().Range(0, static_cast<int32_t>(clips.size())))];
}

// Visits a parent before its children, whether or not they are active. Children are reached by
// index, so f must not add, remove or reorder them.
template <class F>
void ForEachInTree(Platform::GameObject& root, F&& f) {
    f(root);
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) ForEachInTree(t.Child(i).object(), f);
}

// The one copy of a particle template, placed at `at`; its particle system (null without one).
Platform::ParticleSystem* CopyEffect(Platform::Engine& engine, const Platform::Prefab& prefab, const Platform::Transform& at,
                                     Platform::Transform* parent, Platform::GameObject** made = nullptr) {
    // Under a parent the copy stays where Instantiate puts it and `at` is not read; only a free
    // copy is moved to the placement.
    Platform::GameObject& copy = parent ? engine.Instantiate(prefab, parent) : engine.Instantiate(prefab);
    if (!parent) {
        copy.transform().SetPosition(at.Position());
        copy.transform().SetRotation(at.Rotation());
    }
    // Handed out even when the copy has no particle system, so that the caller can still destroy
    // it.
    if (made) *made = &copy;
    return copy.FindInChildren<Platform::ParticleSystem>(true);
}

// Sets a trigger or bool only on an animator that has the parameter: a template's controller
// need not offer them all.
void Trigger(Platform::Animator& animator, std::string_view name, int32_t id) {
    if (animator.HasParameter(name)) animator.SetTrigger(id);
}
// A trigger that was set but not yet consumed would otherwise fire later, after a pause or in the
// middle of the death animation.
void ResetTriggers(Platform::Animator& animator, const UnitVisualizerHashes& h) {
    if (animator.HasParameter("Idle")) animator.ResetTrigger(h.animIdleHash);
    if (animator.HasParameter("Run")) animator.ResetTrigger(h.animRunHash);
    if (animator.HasParameter("Attack")) animator.ResetTrigger(h.animAttackHash);
}
void Bool(Platform::Animator& animator, std::string_view name, int32_t id, bool value) {
    if (animator.HasParameter(name)) animator.SetBool(id, value);
}
void Float(Platform::Animator& animator, std::string_view name, int32_t id, float value) {
    if (animator.HasParameter(name)) animator.SetFloat(id, value);
}
// A looping clip from a random point of its length, faded in.
void FadeInAtRandom(Platform::Engine& engine, Platform::ClipAnimation& clips, std::string_view name) {
    // A draw of 0.4 on a clip of 2 s starts it at 0.8 s, so units that begin the same clip
    // together do not move in step.
    if (Platform::ClipAnimation::State* state = clips[name]) state->time = engine.random().Value() * state->length;
    clips.CrossFade(name, kCrossFade);
}

}  // namespace

// ----- the battle around the unit -----

std::optional<UnitVisualizer::FactoryLook> UnitVisualizer::BattleFactoryLook(Platform::Engine& engine) {
    // Either kind of factory may run the battle, and both carry the same three looks. Without a
    // battle or a known factory the result is empty, and UnspawnUnit then skips its dissolve.
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    if (!coordinator || !coordinator->unitVisualizerFactory) return std::nullopt;
    if (const auto* factory = coordinator->unitVisualizerFactory->Find<UnitVisualizerFactory>())
        return FactoryLook{factory->deathColor, factory->damageColor, factory->unspawnMaterial};
    if (const auto* factory = coordinator->unitVisualizerFactory->Find<ResourceLoadingUnitVisualizerFactory>())
        return FactoryLook{factory->deathColor, factory->damageColor, factory->unspawnMaterial};
    return std::nullopt;
}

bool UnitVisualizer::BattleRunning() const {
    // context_ is only compared, never followed, so it does no harm that it outlives the battle it
    // points to. This has to hold before unit is read in OnFrame.
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // The unit lives as long as the battle its coordinator runs: once the battle is left (or the
    // scene unloads) its units are gone and nothing of them is read.
    return coordinator && coordinator->gameSimulationContext && coordinator->gameSimulationContext.get() == context_;
}

int32_t UnitVisualizer::unitId() const {
    // 0 stands for a visual with no unit or no stats.
    if (!unit || !unit->unitStatsModifier || !unit->unitStatsModifier->unitStats) return 0;
    return unit->unitStatsModifier->unitStats->unitId;
}

// The simulation counts in thousandths: a RadiusFixed of 750 is a radius of 0.75.
float UnitVisualizer::unitRadius() const { return unit ? static_cast<float>(unit->RadiusFixed) / 1000.0f : 0.0f; }

float UnitVisualizer::unitMilliManaCost() const {
    const LifeStat* life = LifeStatOf(unit);
    return life ? static_cast<float>(life->milliManaValue) : 0.0f;
}

// ----- creation -----

void UnitVisualizer::Init(Unit& u) {
    // The object must already stand at the unit's place, since only its rotation is set here and
    // the spawn effect is placed by the object's transform.
    unit = &u;
    madeRadius_ = static_cast<float>(u.RadiusFixed) / 1000.0f;
    ended_ = false;
    // Forgetting the last movement makes FollowUnit look up the new unit's movement afresh instead
    // of using a pointer from an earlier life.
    movementSeen_ = nullptr;
    walk_ = nullptr;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // Remembered so that BattleRunning can tell this unit's battle from a later one, or from none.
    context_ = coordinator ? coordinator->gameSimulationContext.get() : nullptr;

    UnitVisualizerHashes& hashes = UnitVisualizerHashes::Of(engine());
    // The ids must be set before the calls below, which already use them (SetAttackSpeed is the
    // first).
    hashes.SetAnimHashes();
    hashes.SetShaderHashes();
    KeepFlashFrames();

    // Rotation is in thousandths of a degree: 90000 turns the unit by 90 degrees about the
    // vertical axis.
    Component::transform().SetLocalRotation(
        glm::angleAxis(glm::radians(static_cast<float>(u.Rotation) / 1000.0f), glm::vec3(0.0f, 1.0f, 0.0f)));

    const LifeStat* life = LifeStatOf(unit);
    if (life && life->isUlmog) isUlmog_ = true;

    animSpeedMultiplier = 1.0f;
    SetAnimSpeed(1.0f);
    // Comes after SetAnimSpeed, because both write the speed of the attack clips and only this one
    // brings in the override or the ruleset's factor.
    SetAttackSpeed(attackSpeedMultiplier);

    // A random slowness, so that units killed together do not fall in step. SinkUnit divides its
    // delay by the same number, which keeps the sinking behind the slower fall.
    if (!isUlmog_ && !IsBuilding(unit)) deathAnimMultiplier = engine().random().Range(0.5f, 1.0f);

    // Looked up once here, because FollowUnit needs the answer on every frame.
    if (modelAnimator) hasMoveSpeedParameter = modelAnimator->HasParameter("MoveSpeed");
    if (legacyAnimation)
        for (const char* name : {"Attack", "Attack2"})
            if (Platform::ClipAnimation::State* state = (*legacyAnimation)[name]) {
                // An attack ends by itself after one run, and its own layer sets it apart from the
                // looping clips.
                state->wrap = Platform::ClipAnimation::Wrap::Once;
                state->layer = 1;
            }

    const int32_t playerIndex = u.playerIndex();
    // Must be known before the colouring below, which picks the material by side.
    TeamSide = UnitTeamSideOf(engine(), playerIndex);
    Platform::MaterialPtr sideMaterial;
    if (UnitTeamColor* found = object().Find<UnitTeamColor>()) {
        teamColor = *found;
        // The unit's own copy of its side's material now, as it is built, rather than at its first
        // hit's flash in mid-battle: the same colours, and no allocation when the battle is under
        // way (a visual kept for reuse keeps its copy).
        found->SetTeamColor(*this, TeamSide, true);
        sideMaterial = found->TeamMaterial(TeamSide);
    }
    // ResetMesh falls back on this when there is no side colour component. The shared material is
    // read before the next line gives the renderer a copy of its own.
    baseMaterial = teamRenderer ? (sideMaterial ? sideMaterial : teamRenderer->sharedMaterial()) : nullptr;
    // Called for its effect alone: the renderer gets its own copy now, so later colour changes
    // touch this unit and no other.
    if (teamRenderer) teamRenderer->material();

    if (auto* audio = Visuals::AudioManager::instance(engine())) {
        audio->PlaySpawnSound(*this, playerIndex);
        // Undone by Untrack, which both endings and OnDestroyed call.
        audio->TrackUnit(*this);
    }

    PlaySpawnEffect();
    PlayLoopingEffect();
    if (entranceCamShakeDuration > 0)
        Shake(entranceCamShakeDelay, entranceCamShakeDuration, entranceCamShakeSpeed, entranceCamShakeMag);

    if (auto* audio = Visuals::AudioManager::instance(engine())) {
        // A unit joins one group at most: the flap flag goes before the hit flag, and that before
        // the attack flag.
        if (playFlapAudioInAudioGroup) audioGroup = audio->AddToAudioGroup(*this, playerIndex, wingFlapAudioClips);
        else if (playHitAudioInAudioGroup) audioGroup = audio->AddToAudioGroup(*this, playerIndex, onHitAudioClips);
        else if (playAttackAudioInAudioGroup) audioGroup = audio->AddToAudioGroup(*this, playerIndex, onAttackAudioClips);
    }

    // Clearing keeps the vector's capacity, so the room reserved by WarmForReuse serves each later
    // life.
    shadowMeshes.clear();
    if (BlobShadow* shadow = object().FindInChildren<BlobShadow>(true))
        ForEachInTree(shadow->object(), [&](Platform::GameObject& o) {
            for (size_t i = 0; i < o.ComponentCount(); ++i)
                if (auto* mesh = dynamic_cast<Platform::MeshRenderer*>(&o.ComponentAt(i))) shadowMeshes.emplace_back(*mesh);
        });
}

// ----- reuse -----

bool UnitVisualizer::KeptForReuse() const { return typeid(*this) == typeid(UnitVisualizer); }

// `p` is the visual whose values a new copy would have. KeptForReuse admits exactly this class and
// no derived one, so these fields suffice. A new field that a battle can change has to be put back
// here too, or the next unit starts with the last one's value.
void UnitVisualizer::RestoreForReuse(const UnitVisualizer& p) {
    // The settings a battle may change (vectors of the same length are copied in place).
    useDamageColorFlash = p.useDamageColorFlash;
    overrideGlobalAttackSpeedMod = p.overrideGlobalAttackSpeedMod;
    attackAnimSpeedMod = p.attackAnimSpeedMod;
    ignoreAnimPausing = p.ignoreAnimPausing;
    attackCamShakes = p.attackCamShakes;
    entranceCamShakeDelay = p.entranceCamShakeDelay;
    entranceCamShakeDuration = p.entranceCamShakeDuration;
    entranceCamShakeSpeed = p.entranceCamShakeSpeed;
    entranceCamShakeMag = p.entranceCamShakeMag;
    deathCamShakeDelay = p.deathCamShakeDelay;
    deathCamShakeDuration = p.deathCamShakeDuration;
    deathCamShakeSpeed = p.deathCamShakeSpeed;
    deathCamShakeMag = p.deathCamShakeMag;
    hasDeathAnimation = p.hasDeathAnimation;
    sinkDelay = p.sinkDelay;
    sinkDuration = p.sinkDuration;
    sinkSpeed = p.sinkSpeed;
    onSpawnAudioClips = p.onSpawnAudioClips;
    onHitAudioClips = p.onHitAudioClips;
    onAttackAudioClips = p.onAttackAudioClips;
    onDeathAudioClips = p.onDeathAudioClips;
    wingFlapAudioClips = p.wingFlapAudioClips;
    hideHealthBar = p.hideHealthBar;
    useLargeHealthBar = p.useLargeHealthBar;
    randomizeAttackAnimation = p.randomizeAttackAnimation;
    randomizeAttackAudio = p.randomizeAttackAudio;
    randomizeHitAudio = p.randomizeHitAudio;
    playFlapAudioInAudioGroup = p.playFlapAudioInAudioGroup;
    playHitAudioInAudioGroup = p.playHitAudioInAudioGroup;
    playAttackAudioInAudioGroup = p.playAttackAudioInAudioGroup;
    canPlaySpawnEffect = p.canPlaySpawnEffect;
    sideUnitEffect = p.sideUnitEffect;
    sideSpawnEffect = p.sideSpawnEffect;
    sideDeathEffect = p.sideDeathEffect;
    // The state, as before the first Init.
    unit = nullptr;
    TeamSide = p.TeamSide;
    teamColor.reset();
    baseMaterial = p.baseMaterial;
    // Only the references are dropped here; destroying the objects that were added during the life
    // is the pool's part.
    unitEffectVisualizers.clear();
    loopingEffect.reset();
    splashEffects.reset();
    inKnockback = p.inKnockback;
    shadowMeshes.clear();
    deathAnimMultiplier = p.deathAnimMultiplier;
    hasMoveSpeedParameter = p.hasMoveSpeedParameter;
    playingIdle = p.playingIdle;
    playingRun = p.playingRun;
    isAttacking = p.isAttacking;
    isMoving = p.isMoving;
    animSpeedMultiplier = p.animSpeedMultiplier;
    attackSpeedMultiplier = p.attackSpeedMultiplier;
    moveSpeedMultiplier = p.moveSpeedMultiplier;
    // An unspawned visual ends with its animation paused. Left at 1, the count would make
    // AnimateIdle, AnimateRun and AnimateAttack return at once for the next unit.
    animPauseStack = p.animPauseStack;
    damageColor = p.damageColor;
    deathColor = p.deathColor;
    // Init only ever sets this to true, so it has to be put back here.
    isUlmog_ = p.isUlmog_;
    audioGroup.reset();
    ended_ = p.ended_;
    madeRadius_ = p.madeRadius_;
    // With no context BattleRunning is false, so nothing is pulled from a battle until Init binds
    // the visual again.
    context_ = nullptr;
    movementSeen_ = nullptr;
    walk_ = nullptr;
}

bool UnitVisualizer::PlayKeptEffect(const Platform::Prefab& effect) {
    // Null both without a keeper and with one of another type. On false the caller makes a copy of
    // its own and destroys it after its duration.
    auto* k = dynamic_cast<IUnitVisualKeeper*>(keeper.get());
    return k && k->PlayEffect(*this, effect, Component::transform().Position(), Component::transform().Rotation());
}

// Does ahead of time what would otherwise allocate in the middle of a battle: the renderer's own
// material, the room for the death shader, and the list of shadow meshes. Side 1 serves only to
// make the copy; Init colours the visual for its real side.
void UnitVisualizer::WarmForReuse() {
    if (teamRenderer)
        if (const auto* team = object().Find<UnitTeamColor>())
            if (const Platform::MaterialPtr side = team->TeamMaterial(1)) {
                teamRenderer->CopyIntoOwnMaterial(*side);
                if (Platform::Material* own = teamRenderer->material()) {
                    own->SetShader(kDeathShader);   // the room for it, kept through later copies
                    // The death shader was set only to make room, so the side's own shader goes
                    // back before the visual is shown.
                    own->SetShader(side->shader());
                }
            }
    // Counts every mesh in the tree, an upper bound for those below the blob shadow. With 6 meshes
    // of which 1 is shadow, 6 places are reserved and Init's list never has to grow.
    size_t meshes = 0;
    ForEachInTree(object(), [&](Platform::GameObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i) meshes += dynamic_cast<Platform::MeshRenderer*>(&o.ComponentAt(i)) != nullptr;
    });
    shadowMeshes.reserve(meshes);
}

void UnitVisualizer::Finish() {
    // Once TakeBack returns true the object belongs to the keeper and must not be destroyed or
    // touched here. Without a keeper, or when it declines, the object is destroyed as usual.
    if (auto* k = dynamic_cast<IUnitVisualKeeper*>(keeper.get()); k && k->TakeBack(*this)) return;
    engine().Destroy(object());
}

void UnitVisualizer::Untrack() {
    // May run twice for one unit, at its death or unspawn and again when the object is destroyed.
    if (auto* audio = Visuals::AudioManager::instance(engine())) audio->UnTrackUnit(*this);
}

void UnitVisualizer::OnDestroyed() { Untrack(); }

void UnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(teamRenderer);
    visit(modelAnimator);
    visit(legacyAnimation);
    visit(buildingAnimation);
    visit(projectileLaunchTransform);
    visit(projectileTargetTransform);
    visit(unitEffectTransform);
    visit(sinkTransform);
    visit(audioSource);
    visit(attackWindupEffects);
    visit(attackEffects);
    visit(teamColor);
    visit(loopingEffect);
    visit(splashEffects);
    visit(shadowMeshes);
}

// ----- every rendered frame -----

void UnitVisualizer::OnFrame() {
    if (!following()) return;
    // No coordinator (the scene unloading, or a unit shown outside any battle): nothing to pull.
    if (!GameCoordinator::instance(engine())) return;
    if (!BattleRunning()) {
        // The battle is gone with its units: the visual stays as it is until its scene goes.
        unit = nullptr;
        return;
    }
    // Goes first, so that the health bar and the splash use this frame's position and not the last
    // one's.
    FollowUnit();
    RegisterHealthBar();
    SplashToggle();
}

// Relies on OnFrame having checked the coordinator and the battle, and checks neither again.
// During a knockback DoKnockback moves the object; afterwards the simulation's position takes over
// again.
void UnitVisualizer::FollowUnit() {
    if (!unit->Alive || inKnockback) return;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    Platform::Transform& own = Component::transform();
    own.SetPosition(coordinator->GetInterpolatedUnitPosition(*unit));
    own.SetRotation(glm::angleAxis(glm::radians(coordinator->GetInterpolatedUnitRotation(*unit)), glm::vec3(0.0f, 1.0f, 0.0f)));

    // The cast is made only when the unit gets another movement, not on every frame. For any
    // movement that is not a walk walk_ is null, and the speed below is left alone.
    if (unit->unitMovement != movementSeen_) {
        movementSeen_ = unit->unitMovement;
        walk_ = dynamic_cast<const WalkMovement*>(movementSeen_);
    }
    const WalkMovement* walk = walk_;
    if (!walk) return;
    const MovementStatModifier* movement = Effects::MovementStatsOf(*unit);
    // Without movement stats the full speed is 0, which MoveSpeedRatio answers with its lower
    // limit.
    const int32_t full = movement ? static_cast<int32_t>(movement->movementSpeed) : 0;
    moveSpeedMultiplier = MoveSpeedRatio(walk->currentSpeed, full);
    if (modelAnimator && hasMoveSpeedParameter && teamRenderer && teamRenderer->Enabled())
        modelAnimator->SetFloat(UnitVisualizerHashes::Of(engine()).animMoveSpeedHash, moveSpeedMultiplier);
    // While paused, the clip's speed must stay at the 0 that SetAnimSpeed wrote; writing it here
    // would set the legs moving again. The animator needs no such check, since its overall speed
    // holds it still.
    if (legacyAnimation && animPauseStack < 1)
        if (Platform::ClipAnimation::State* run = (*legacyAnimation)["Run"]) run->speed = animSpeedMultiplier * moveSpeedMultiplier;
}

void UnitVisualizer::RegisterHealthBar() {
    const Visuals::HealthBarType type = BarType(unitId(), IsBuilding(unit), isUlmog_, useLargeHealthBar);
    // The visual can hide its bar (a parachute or an unspawn does so), and without unitLife there
    // is nothing to show.
    if (!unit->doAvoidance || hideHealthBar || !unit->unitLife) return;
    float health = static_cast<float>(unit->unitLife->currentLifeFraction()) / 1000.0f;
    bool altColor = false;
    // While the effect can still absorb damage, the bar shows what is left of its allowance in the
    // other colour, in place of the unit's life.
    if (const auto* immune = unit->GetUnitEffect<DeathImmuneUnitEffect>();
        immune && immune->canAbsorbDamage && !immune->maxDamageAbsorbed) {
        health = ImmuneHealth(immune->absorbedDamage, immune->maxAbsorbedDamage);
        altColor = true;
    }
    Visuals::CameraHealthBars::AddHealthBar(engine(), Component::transform().Position(), health, TeamSide, type,
                                            static_cast<float>(unit->unitLife->currentArmorFraction()) / 1000.0f, unit,
                                            altColor);
}

// At a full speed of 1200, a speed of 900 gives 0.75, while 300 gives 0.25 and is raised to 0.5,
// so the legs never move slower than half pace. Above full speed the result stays at 1.
float UnitVisualizer::MoveSpeedRatio(int32_t currentSpeed, int32_t fullSpeed) noexcept {
    if (fullSpeed < 1) return 0.5f;
    return std::clamp(static_cast<float>(currentSpeed) / static_cast<float>(fullSpeed), 0.5f, 1.0f);
}

// `large` is asked first, so it gives a bar even to the two ids that otherwise have none.
Visuals::HealthBarType UnitVisualizer::BarType(int32_t unitId, bool building, bool ulmog, bool large) noexcept {
    using Visuals::HealthBarType;
    if (large) return HealthBarType::Ulmog;
    if (unitId == 35 || unitId == 48) return HealthBarType::None;
    return building || ulmog ? HealthBarType::Ulmog : HealthBarType::Warrior;
}

float UnitVisualizer::ImmuneHealth(int64_t absorbedDamage, int64_t maxAbsorbedDamage) noexcept {
    // An allowance of nothing is used up from the start (and divides nothing).
    const float used =
        maxAbsorbedDamage > 0 ? static_cast<float>(absorbedDamage) / static_cast<float>(maxAbsorbedDamage) : 1.0f;
    // 250 absorbed of 1000 leaves 0.75. More absorbed than allowed is held at 0, so the bar never
    // goes negative.
    return 1.0f - std::clamp(used, 0.0f, 1.0f);
}

void UnitVisualizer::SplashToggle() {
    Visuals::WaterlineManager* water = Visuals::WaterlineManager::instance(engine());
    if (!water) return;
    const Platform::Transform& own = Component::transform();
    if (own.Position().z >= water->splashWaterline) {
        // Made at the first crossing of the waterline and then kept as a child, so later crossings
        // start and stop the same one. Should it be destroyed, the reference reads null and a new
        // one is made.
        if (!splashEffects && water->soldierSplashEffect)
            if (Platform::ParticleSystem* made =
                    CopyEffect(engine(), water->soldierSplashEffect, own, &Component::transform()))
                splashEffects = *made;
        if (!splashEffects) return;
        if (playingRun) {
            // Asked first because this runs on every frame and would otherwise start a playing
            // splash again and again.
            if (!splashEffects->IsPlaying()) splashEffects->Play();
        } else {
            splashEffects->Stop();
        }
    } else if (splashEffects && splashEffects->IsPlaying()) {
        splashEffects->Stop();
    }
}

// ----- animation -----

void UnitVisualizer::SetAnimSpeed(float m) {
    // `m` is applied but not stored in animSpeedMultiplier. That is how PauseAnimation can pass 0
    // and UnpauseAnimation can still find the speed to go back to.
    if (modelAnimator) modelAnimator->speed = m;
    if (!legacyAnimation) return;
    Platform::ClipAnimation& clips = *legacyAnimation;
    if (auto* s = clips["Idle"]) s->speed = m;
    // Run and attack keep their own factors: at a move factor of 0.75, m = 1 gives 0.75 and m = 0
    // stops the clip.
    if (auto* s = clips["Run"]) s->speed = moveSpeedMultiplier * m;
    if (auto* s = clips["Attack"]) s->speed = attackSpeedMultiplier * m;
    if (auto* s = clips["Attack2"]) s->speed = attackSpeedMultiplier * m;
}

void UnitVisualizer::SetAttackSpeed(float newAttackSpeed) {
    // The template's own factor wins over the ruleset's, which is in thousandths (1500 is 1.5).
    // With neither, the factor is 1.
    float factor = 1.0f;
    if (overrideGlobalAttackSpeedMod) {
        factor = attackAnimSpeedMod;
    } else if (unit && unit->gameSimulationContext && unit->gameSimulationContext->ruleset &&
               unit->gameSimulationContext->ruleset->MatchRuleset) {
        factor = static_cast<float>(unit->gameSimulationContext->ruleset->MatchRuleset->AttackAnimSpeedMultiplier) / 1000.0f;
    }
    const float value = factor * newAttackSpeed;
    if (modelAnimator && modelAnimator->HasParameter("AttackSpeed"))
        modelAnimator->SetFloat(UnitVisualizerHashes::Of(engine()).animAttackSpeedHash, value);
    if (!legacyAnimation) return;
    // A clip has no overall speed above it, so the general factor is multiplied in here; the
    // animator already carries it in its own speed.
    if (auto* s = (*legacyAnimation)["Attack"]) s->speed = value * animSpeedMultiplier;
    if (auto* s = (*legacyAnimation)["Attack2"]) s->speed = value * animSpeedMultiplier;
}

void UnitVisualizer::HandleAttackSpeedChange(int64_t multiplier) {
    // The argument is a change, not a new value: from 1.0, a call with 250 gives 1.25 and a later
    // one with -250 goes back to 1.0. Whoever speeds a unit up has to send the opposite amount
    // afterwards.
    attackSpeedMultiplier += static_cast<float>(multiplier) / 1000.0f;
    SetAttackSpeed(attackSpeedMultiplier);
}

void UnitVisualizer::PauseAnimation() {
    if (ignoreAnimPausing) return;
    // Clears pending requests, so that none of them fires when the animation goes on.
    if (modelAnimator) ResetTriggers(*modelAnimator, UnitVisualizerHashes::Of(engine()));
    // Pauses are counted: with two at once, the animation goes on only at the second
    // UnpauseAnimation.
    ++animPauseStack;
    SetAnimSpeed(0.0f);
}

void UnitVisualizer::UnpauseAnimation() {
    if (ignoreAnimPausing) return;
    if (--animPauseStack <= 0) {
        // An unpause without a pause must not leave -1 behind, since the next pause would then
        // bring the count only to 0 and the Animate methods would take the unit as not paused.
        animPauseStack = 0;
        SetAnimSpeed(animSpeedMultiplier);
    }
}

// Each call holds a pause of its own: of one for 1 s and one for 3 s started together, the longer
// decides when the unit moves again.
void UnitVisualizer::PauseAnimationForSeconds(float seconds) { StartRoutine(PauseFor(seconds)); }

Platform::Routine UnitVisualizer::PauseFor(float seconds) {
    PauseAnimation();
    co_await Platform::WaitSeconds(seconds);
    UnpauseAnimation();
}


void UnitVisualizer::AnimateIdle() {
    // A repeated call leaves the running clip alone instead of starting it again. A call during a
    // pause is dropped, not kept for later.
    if (playingIdle || animPauseStack > 0) return;
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (modelAnimator) {
        Float(*modelAnimator, "Cycle", h.animCycleHash, engine().random().Value());
        // Sets both a trigger and the Moving flag, because controllers differ in which of them
        // they offer.
        Trigger(*modelAnimator, "Idle", h.animIdleHash);
        Bool(*modelAnimator, "Moving", h.animMovingHash, false);
    }
    if (legacyAnimation) FadeInAtRandom(engine(), *legacyAnimation, "Idle");
    isMoving = false;
    playingIdle = true;
    playingRun = false;
}

void UnitVisualizer::AnimateRun() {
    if (playingRun || animPauseStack > 0) return;
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (modelAnimator) {
        Float(*modelAnimator, "Cycle", h.animCycleHash, engine().random().Value());
        Trigger(*modelAnimator, "Run", h.animRunHash);
        Bool(*modelAnimator, "Moving", h.animMovingHash, true);
    }
    if (legacyAnimation) FadeInAtRandom(engine(), *legacyAnimation, "Run");
    playingIdle = false;
    // Also read by SplashToggle, which lets the water splash only while the unit runs.
    playingRun = true;
    isAttacking = false;
    isMoving = true;
}

void UnitVisualizer::AnimateAttack(int32_t attackIndex, IUnitVisualizer*) {
    if (!unit || !unit->Alive || animPauseStack >= 1) return;
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (modelAnimator) Bool(*modelAnimator, "Moving", h.animMovingHash, false);
    // Clearing both flags lets the next AnimateIdle or AnimateRun take effect after the attack,
    // where it would otherwise return at once.
    playingIdle = playingRun = false;
    isAttacking = true;
    isMoving = false;
    if (modelAnimator) {
        // The upper bound is exclusive, so the random variation is 0 or 1; otherwise the attack's
        // index picks it.
        const float variation =
            randomizeAttackAnimation ? static_cast<float>(engine().random().Range(0, 2)) : static_cast<float>(attackIndex);
        Float(*modelAnimator, "Variation", h.animVariationHash, variation);
        Trigger(*modelAnimator, "Attack", h.animAttackHash);
    }
    if (legacyAnimation) legacyAnimation->CrossFade(engine().random().Range(0, 2) == 0 ? "Attack" : "Attack2", kCrossFade);
}

void UnitVisualizer::AnimateDeath() {
    // A unit that dies slowed down also turns by up to 45 degrees either way, so that bodies lie
    // differently. FollowUnit leaves a dead unit alone and does not turn it back.
    if (deathAnimMultiplier < 0.99f)
        Component::transform().SetRotation(
            Component::transform().Rotation() *
            glm::angleAxis(glm::radians(engine().random().Range(-45.0f, 45.0f)), glm::vec3(0.0f, 1.0f, 0.0f)));
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (modelAnimator) {
        ResetTriggers(*modelAnimator, h);
        // Written directly and not through SetAnimSpeed, so the death plays even when the unit
        // dies while paused at speed 0.
        modelAnimator->speed = deathAnimMultiplier;
        Trigger(*modelAnimator, "Death", h.animDeathHash);
    }
    if (legacyAnimation) {
        if (auto* s = (*legacyAnimation)["Death"]) s->speed = deathAnimMultiplier;
        legacyAnimation->CrossFade("Death", kCrossFade);
    }
    if (buildingAnimation) {
        if (auto* s = (*buildingAnimation)["Death"]) s->speed = 1.0f;
        buildingAnimation->CrossFade("Death", 0.1f);
    }
}

void UnitVisualizer::PlayCelebration(bool winner) {
    if (animPauseStack > 0) return;
    // The losing side just stands; AnimateIdle does nothing for a unit that is already idle.
    if (!winner) {
        AnimateIdle();
        return;
    }
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (modelAnimator) {
        Float(*modelAnimator, "Cycle", h.animCycleHash, engine().random().Value());
        Trigger(*modelAnimator, "Celebration", h.animCelebrationHash);
    }
    if (legacyAnimation) FadeInAtRandom(engine(), *legacyAnimation, "Celebration");
}

// ----- attacks -----

void UnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    PlayWindupEffects(attackIndex, otherUnit);
    AnimateAttack(attackIndex, otherUnit);
    // -1 asks PlayFromGroupOr3D for a random clip of the list.
    PlayAttackAudio(randomizeAttackAudio ? -1 : attackIndex);
}

void UnitVisualizer::AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    FireAttack(attackIndex, otherUnit);
    PlayHitAudio(randomizeHitAudio ? -1 : attackIndex);
}

namespace {

void PlayAimed(const std::vector<Platform::Ref<Visuals::EffectPlayer>>& players, int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // A template may have fewer players than the unit has attacks; an index beyond the list, or a
    // player that is gone, plays nothing.
    if (attackIndex < 0 || static_cast<size_t>(attackIndex) >= players.size()) return;
    Visuals::EffectPlayer* player = players[static_cast<size_t>(attackIndex)].get();
    if (!player) return;
    // Only a target with an object in the scene can be aimed at. For any other, or null, the
    // player's target is left as it is.
    if (auto* target = dynamic_cast<IEngineUnitVisualizer*>(otherUnit)) {
        player->targetTransform = target->effectParentTransform().object();
        player->targetRadius = target->unitRadius();
    }
    player->Play();
}

}  // namespace

void UnitVisualizer::PlayWindupEffects(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    PlayAimed(attackWindupEffects, attackIndex, otherUnit);
}

void UnitVisualizer::FireAttack(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    PlayAimed(attackEffects, attackIndex, otherUnit);
    if (attackIndex >= 0 && static_cast<size_t>(attackIndex) < attackCamShakes.size()) {
        // x is the duration, y the speed and z the strength, in the order ShakeCameras takes them.
        // An x of 0 means no shake for this attack.
        const glm::vec3 shake = attackCamShakes[static_cast<size_t>(attackIndex)];
        if (shake.x > 0) DrovnCameraControl::ShakeCameras(engine(), shake.x, shake.y, shake.z);
    }
}

// An offset in world space from the unit's own position, so the unit's rotation is already in it:
// a launch point at (1, 2, 0) on a unit at (1, 0, 0) gives (0, 2, 0).
glm::vec3 UnitVisualizer::GetProjectileOffset(int32_t) {
    return projectileLaunchTransform ? projectileLaunchTransform->transform().Position() - Component::transform().Position()
                                     : glm::vec3(0.0f);
}

glm::vec3 UnitVisualizer::GetProjectileTargetOffset() {
    return projectileTargetTransform ? projectileTargetTransform->transform().Position() - Component::transform().Position()
                                     : glm::vec3(0.0f);
}

Platform::Transform& UnitVisualizer::effectParentTransform() {
    return projectileTargetTransform ? projectileTargetTransform->transform() : Component::transform();
}

Platform::Transform& UnitVisualizer::shakeTransform() {
    // Shaking the model below the root keeps clear of FollowUnit, which writes the root's position
    // on every frame.
    return sinkTransform ? sinkTransform->transform() : Component::transform();
}

// ----- sounds -----

void UnitVisualizer::PlayFromGroupOr3D(const std::vector<Platform::AudioClipPtr>& clips, int32_t ndx, bool inGroup) {
    if (clips.empty()) return;
    // Only -1 draws at random; any other index outside the list is turned away on the next line
    // and plays nothing.
    if (ndx == -1) ndx = engine().random().Range(0, static_cast<int32_t>(clips.size()));
    if (ndx < 0 || static_cast<size_t>(ndx) >= clips.size()) return;
    const Platform::AudioClipPtr& clip = clips[static_cast<size_t>(ndx)];
    if (!clip) return;
    if (inGroup && audioGroup) {
        // The group is given the index, not the clip. Without a group, or once it is gone, the
        // clip plays from the unit's own sound source.
        audioGroup->PlaySound(*this, ndx);
        return;
    }
    if (auto* audio = Visuals::AudioManager::instance(engine())) audio->Play3DAudio(audioSource.get(), clip);
}

void UnitVisualizer::PlayAttackAudio(int32_t ndx) { PlayFromGroupOr3D(onAttackAudioClips, ndx, playAttackAudioInAudioGroup); }

void UnitVisualizer::PlayHitAudio(int32_t ndx) { PlayFromGroupOr3D(onHitAudioClips, ndx, playHitAudioInAudioGroup); }

void UnitVisualizer::WingFlap() { PlayFromGroupOr3D(wingFlapAudioClips, -1, playFlapAudioInAudioGroup); }

void UnitVisualizer::PlayDeathAudio() { PlayFromGroupOr3D(onDeathAudioClips, -1, false); }

Platform::AudioClipPtr UnitVisualizer::GetSpawnAudio() { return RandomClip(engine(), onSpawnAudioClips); }

void UnitVisualizer::PlaySpawnAudio(const Platform::AudioClipPtr& spawnClip) {
    if (!spawnClip) return;
    if (auto* audio = Visuals::AudioManager::instance(engine())) audio->Play3DAudio(audioSource.get(), spawnClip);
}

// ----- looks -----

void UnitVisualizer::HandleTeamChange(int32_t newTeamIndex) {
    // -1 names no team, so side and colours stay as they are.
    if (newTeamIndex == -1) return;
    TeamSide = UnitTeamSideOf(engine(), newTeamIndex);
    if (UnitTeamColor* found = object().Find<UnitTeamColor>()) {
        teamColor = *found;
        found->SetTeamColor(*this, TeamSide);
    }
    // Read after the recolouring, so that ResetMesh falls back on the new look and not on the old
    // one.
    baseMaterial = teamRenderer ? teamRenderer->sharedMaterial() : nullptr;
}

void UnitVisualizer::HandleDamage() {
    GameMaster* master = GameMaster::instance(engine());
    // With the game's interface hidden, or without a game master, hits do not flash.
    if (master && useDamageColorFlash && !master->hideGameUI) SetDamageColor();
}

void UnitVisualizer::SetDamageColor() {
    if (!teamRenderer) return;
    // material() is the renderer's own copy, so only this unit flashes and not every unit that
    // shares the material.
    if (Platform::Material* m = teamRenderer->material())
        m->SetColor(UnitVisualizerHashes::Of(engine()).damageColorHash, damageColor);
    StartRoutine(ResetDamageColor());
}

void UnitVisualizer::KeepFlashFrames() {
    UnitFlashFrames& flashes = engine().Statics<UnitFlashFrames>();
    if (flashes.kept) return;
    flashes.kept = true;
    // Made and ended unstarted: their frames stay in the routine frame pool for the hits to come.
    std::vector<Platform::Routine> made;
    made.reserve(kFlashFramesKept);
    // The call only makes the routine's frame; its body has not begun, so no colour is touched
    // here.
    for (size_t i = 0; i < kFlashFramesKept; ++i) made.push_back(ResetDamageColor());
}

Platform::Routine UnitVisualizer::ResetDamageColor() {
    // Unscaled time keeps the flash at 0.2 s even when the game runs slower or stands still.
    const double start = engine().time().UnscaledNow();
    // Waits at least one frame before looking at the clock, so a flash is drawn even when a single
    // frame takes longer than the flash.
    do {
        co_await Platform::NextFrame();
    } while (engine().time().UnscaledNow() - start < kFlashSeconds);
    // Every hit ends its own flash: an earlier hit's reset may end a later flash early.
    if (teamRenderer)
        if (Platform::Material* m = teamRenderer->material()) m->SetColor(UnitVisualizerHashes::Of(engine()).damageColorHash, kBlack);
}

void UnitVisualizer::SetDeathColor() {
    if (!teamRenderer) return;
    // The shader is swapped first, on the unit's own material, and the routine then fades the main
    // colour on it.
    if (Platform::Material* m = teamRenderer->material()) m->SetShader(kDeathShader);
    StartRoutine(DeathColorTransition(kDeathFadeSeconds));
}

Platform::Routine UnitVisualizer::DeathColorTransition(float transitionDuration) {
    float progress = 0.0f;
    while (progress <= transitionDuration) {
        // Time is added before the colour is written, and the loop ends only once it is past the
        // duration, so the last colour is exactly deathColor. With frames of 0.1 s and a fade of
        // 0.35 s the mix is 0.29, 0.57, 0.86 and then 1.
        progress += engine().time().Delta();
        if (teamRenderer)
            if (Platform::Material* m = teamRenderer->material())
                m->SetColor(UnitVisualizerHashes::Of(engine()).colorHash,
                            glm::mix(kWhite, deathColor, std::clamp(progress / transitionDuration, 0.0f, 1.0f)));
        co_await Platform::NextFrame();
    }
}

void UnitVisualizer::OnEffectVisualizerAdded(UnitEffectVisualizer& v) {
    // The order of adding matters: the last entry is the one whose look the unit wears.
    unitEffectVisualizers.emplace_back(v);
    ApplyEffectVisualizerChanges(v);
    if (v.pauseUnitAnimation) PauseAnimation();
    if (v.isParachute() && modelAnimator) {
        Bool(*modelAnimator, "Falling", UnitVisualizerHashes::Of(engine()).animFallingHash, true);
        hideHealthBar = true;
        HideShadows();
    }
}

void UnitVisualizer::OnEffectVisualizerRemoved(UnitEffectVisualizer& v) {
    const auto found = std::find_if(unitEffectVisualizers.begin(), unitEffectVisualizers.end(),
                                    [&](const Platform::Ref<UnitEffectVisualizer>& r) { return r.get() == &v; });
    if (found != unitEffectVisualizers.end()) unitEffectVisualizers.erase(found);
    // Effects gone without a word (their objects destroyed) no longer count.
    std::erase_if(unitEffectVisualizers, [](const Platform::Ref<UnitEffectVisualizer>& r) { return !r; });
    // With A and then B on the unit, removing B brings back A's look, and removing A applies B's
    // again. Only when none is left does the unit return to its plain look.
    if (unitEffectVisualizers.empty()) ResetMesh();
    else ApplyEffectVisualizerChanges(*unitEffectVisualizers.back());
    // Takes back the one pause this effect added; pauses from other effects keep the unit still.
    if (v.pauseUnitAnimation) UnpauseAnimation();
    if (v.isParachute() && modelAnimator) {
        Bool(*modelAnimator, "Falling", UnitVisualizerHashes::Of(engine()).animFallingHash, false);
        hideHealthBar = false;
        ShowShadows();
    }
}

void UnitVisualizer::ApplyEffectVisualizerChanges(UnitEffectVisualizer& v) {
    // Starting from the plain look keeps effects from piling up: what the previous one hid or
    // recoloured is undone before this one is applied.
    ResetMesh();
    if (v.hideUnitMeshes) HideUnit();
    if (!teamRenderer) return;
    const UnitVisualizerHashes& h = UnitVisualizerHashes::Of(engine());
    if (v.changeUnitMaterial && v.unitEffectMaterial) {
        const Platform::Material* current = teamRenderer->material();
        // A hit's flash may be under way. Its colour is read before the material is replaced and
        // written into the new one, so the flash goes on until its routine ends it.
        const glm::vec4 kept = current && current->HasProperty(h.damageColorHash) ? current->GetColor(h.damageColorHash) : kBlack;
        teamRenderer->SetSharedMaterial(v.unitEffectMaterial);
        // Asked for after the shared material is set, so the changes below go to this unit's copy
        // and leave the effect's material as it is.
        Platform::Material* m = teamRenderer->material();
        if (v.useUnitTexture && teamColor)
            if (Platform::MaterialPtr team = teamColor->TeamMaterial(TeamSide)) {
                m->SetTexture(h.mainTexHash, team->GetTexture(h.mainTexHash));
                if (m->HasProperty(h.teamColorHash) && team->HasProperty(h.teamColorHash))
                    m->SetColor(h.teamColorHash, team->GetColor(h.teamColorHash));
            }
        if (m->HasProperty(h.damageColorHash)) m->SetColor(h.damageColorHash, kept);
    }
    // Comes after the change of material, which would otherwise wipe out the colour.
    if (v.changeUnitColor)
        if (Platform::Material* m = teamRenderer->material()) m->SetColor(h.colorHash, v.meshColor);
}

void UnitVisualizer::ResetMesh() {
    UnhideUnit();
    if (!teamRenderer) return;
    // The side's team material; a template without a side-colour component gets back the
    // material it was coloured with.
    Platform::MaterialPtr plain = teamColor ? teamColor->TeamMaterial(TeamSide) : nullptr;
    // Takes over when there is no colour component, or when it has no material for the side.
    if (!plain) plain = baseMaterial;
    if (plain) teamRenderer->SetSharedMaterial(plain);
    if (Platform::Material* m = teamRenderer->material()) m->SetColor(UnitVisualizerHashes::Of(engine()).colorHash, kWhite);
}

void UnitVisualizer::HideUnit() {
    // Only the renderers are switched off. The object stays active, so it still follows the unit
    // and can play sounds.
    if (teamRenderer) teamRenderer->SetEnabled(false);
    HideShadows();
}

void UnitVisualizer::UnhideUnit() {
    if (teamRenderer) teamRenderer->SetEnabled(true);
    ShowShadows();
}

void UnitVisualizer::HideShadows() {
    // The references are checked one by one, because a shadow mesh may have been destroyed since
    // Init listed it.
    for (const auto& mesh : shadowMeshes)
        if (mesh) mesh->SetEnabled(false);
}

void UnitVisualizer::ShowShadows() {
    for (const auto& mesh : shadowMeshes)
        if (mesh) mesh->SetEnabled(true);
}

// ----- particle effects and shakes -----

void UnitVisualizer::PlaySpawnEffect() {
    // An effect set for the unit's side goes before the template's general one.
    const Platform::Prefab& effect = sideSpawnEffect ? *sideSpawnEffect : spawnEffect;
    if (!effect || !canPlaySpawnEffect) return;
    if (PlayKeptEffect(effect)) return;
    Platform::GameObject* copy = nullptr;
    Platform::ParticleSystem* particles = CopyEffect(engine(), effect, Component::transform(), nullptr, &copy);
    // The copy stands free in the scene, so it gets its own end here. Without a particle system
    // the delay is 0 and it goes at once.
    engine().Destroy(*copy, particles ? particles->duration : 0.0f);
}

void UnitVisualizer::PlayLoopingEffect() {
    const Platform::Prefab& effect = sideUnitEffect ? *sideUnitEffect : unitEffect;
    if (!effect) return;
    // Unlike the spawn burst, this copy hangs below the unit and moves with it until HandleDeath
    // stops it.
    Platform::Transform& at = unitEffectTransform ? unitEffectTransform->transform() : Component::transform();
    if (Platform::ParticleSystem* made = CopyEffect(engine(), effect, at, &at)) loopingEffect = *made;
}

void UnitVisualizer::Shake(float delay, float duration, float speed, float mag) {
    // A delay of 0 or less shakes at once and starts no routine.
    if (delay > 0) StartRoutine(DelayedCameraShake(delay, duration, speed, mag));
    else DrovnCameraControl::ShakeCameras(engine(), duration, speed, mag);
}

Platform::Routine UnitVisualizer::DelayedCameraShake(float delay, float duration, float speed, float mag) {
    co_await Platform::WaitSeconds(delay);
    DrovnCameraControl::ShakeCameras(engine(), duration, speed, mag);
}

// ----- endings -----

void UnitVisualizer::HandleDeath() {
    ended_ = true;
    PlayDeathAudio();
    Untrack();
    // Stopped and not destroyed, since the object stays in the scene until the sinking is over.
    if (loopingEffect) loopingEffect->Stop();
    // Tries the keeper's copy first. The burst is placed now, before the body starts to sink.
    if (const Platform::Prefab& effect = sideDeathEffect ? *sideDeathEffect : deathEffect; effect && !PlayKeptEffect(effect)) {
        Platform::GameObject* copy = nullptr;
        Platform::ParticleSystem* particles = CopyEffect(engine(), effect, Component::transform(), nullptr, &copy);
        engine().Destroy(*copy, particles ? particles->duration : 0.0f);
    }
    if (deathCamShakeDuration > 0) Shake(deathCamShakeDelay, deathCamShakeDuration, deathCamShakeSpeed, deathCamShakeMag);
    if (hasDeathAnimation) AnimateDeath();
    if (useDamageColorFlash) SetDeathColor();
    RunDeathSequence();
}

void UnitVisualizer::RunDeathSequence() { StartRoutine(SinkUnit()); }

// The wait grows as the death slows: a sinkDelay of 2 s at a multiplier of 0.5 lasts 4 s.
Platform::Routine UnitVisualizer::SinkUnit() {
    // Slower deaths sink later.
    co_await Platform::WaitSeconds(sinkDelay / deathAnimMultiplier);
    if (teamRenderer)
        if (Platform::Material* m = teamRenderer->material()) m->SetColor(Platform::MaterialProperty::RimColor, glm::vec4(0.0f));
    // `sunk` counts seconds, not depth. Without a part to sink it starts at the end, so the loop
    // is skipped and the visual ends straight after the delay.
    float sunk = sinkTransform ? 0.0f : sinkDuration;
    while (sunk < sinkDuration) {
        const float dt = engine().time().Delta();
        sunk += dt;
        if (sinkTransform) sinkTransform->transform().SetPosition(sinkTransform->transform().Position() - glm::vec3(0.0f, sinkSpeed * dt, 0.0f));
        co_await Platform::NextFrame();
    }
    // A death sound that outlasts the sinking plays out on the visual's object, the model gone.
    const auto* cleanUp = object().Find<Visuals::AudioCleanUp>();
    // The sinking part must not be the object itself: switching it off would switch off the
    // sound's object as well. This way out destroys the visual directly and does not offer it to
    // the keeper.
    if (cleanUp && cleanUp->shouldIgnoreDestruction && !onDeathAudioClips.empty() && onDeathAudioClips.front() &&
        sinkTransform && sinkTransform.get() != &object()) {
        sinkTransform->SetActive(false);
        // With a clip of 4 s and a sinking of 1.5 s the object stays another 2.5 s; a clip shorter
        // than the sinking gives 0, not a negative delay.
        engine().Destroy(object(), std::max(onDeathAudioClips.front()->length - sinkDuration, 0.0f));
        co_return;
    }
    Finish();
}

void UnitVisualizer::HandleUnspawn() {
    // An unspawn is no death: it plays no death sound, burst or sinking, only the dissolve.
    ended_ = true;
    Untrack();
    StartRoutine(UnspawnUnit());
}

Platform::Routine UnitVisualizer::UnspawnUnit() {
    // Must be cleared first, or PauseAnimation would return without doing anything. The pause is
    // never taken back in this life.
    ignoreAnimPausing = false;
    PauseAnimation();
    hideHealthBar = true;
    const float duration = kDissolveSeconds;
    Platform::MaterialPtr dissolve;
    if (teamRenderer)
        if (const auto look = BattleFactoryLook(engine())) dissolve = look->unspawnMaterial;
    if (dissolve) {
        // Every material slot gets the dissolve, so no part of the mesh stays solid; the minimum
        // of 1 covers a renderer that lists no materials.
        const size_t slots = std::max<size_t>(teamRenderer->sharedMaterials().size(), 1);
        teamRenderer->SetSharedMaterials(std::vector<Platform::MaterialPtr>(slots, dissolve));
        Platform::Renderer* keep = teamRenderer.get();
        // Only the team renderer dissolves. The others, shadows included, are switched off at
        // once, or they would stand there unchanged.
        ForEachInTree(object(), [keep](Platform::GameObject& o) {
            for (size_t i = 0; i < o.ComponentCount(); ++i)
                if (auto* r = dynamic_cast<Platform::Renderer*>(&o.ComponentAt(i)); r && r != keep) r->SetEnabled(false);
        });
        const int32_t id = Platform::PropertyToId(Platform::MaterialProperty::DissolveAmount);
        float elapsed = 0.0f;
        while (elapsed < duration) {
            elapsed += engine().time().Delta();
            // Checked again on each pass, because the renderer may be gone after a wait. The
            // amount falls from 1 to 0: after 0.25 s of the 1 s it is 0.75.
            if (teamRenderer)
                for (const Platform::MaterialPtr& m : teamRenderer->materials())
                    if (m) m->SetFloat(id, 1.0f - std::clamp(elapsed / duration, 0.0f, 1.0f));
            co_await Platform::NextFrame();
        }
    }
    // Without a dissolve material there is no wait, and the visual ends here at once.
    Finish();
}

void UnitVisualizer::ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed direction, int32_t knockbackDuration,
                                              int32_t knockbackSpeed) {
    // Buildings are not pushed. For the others, duration and speed arrive in thousandths: 500 is
    // half a second.
    if (IsBuilding(unit)) return;
    StartRoutine(DoKnockback(Vector2FixedEngineExtensions::ToVector3(direction), static_cast<float>(knockbackDuration) / 1000.0f,
                             static_cast<float>(knockbackSpeed) / 1000.0f));
}

Platform::Routine UnitVisualizer::DoKnockback(glm::vec3 direction, float duration, float speed) {
    // While this is set FollowUnit leaves the position alone. Each way out of the routine has to
    // clear it, or the visual would stop following its unit.
    inKnockback = true;
    float elapsed = 0.0f;
    // Written this way round, it catches zero, negative and not-a-number durations alike.
    if (!(duration > 0)) {
        inKnockback = false;
        co_return;
    }
    for (;;) {
        co_await Platform::NextFrame();
        const float dt = engine().time().Delta();
        elapsed += dt;
        // The last step is cut short to end on the duration: the travel is direction × speed × duration.
        Platform::Transform& own = Component::transform();
        // For a duration of 0.5 s and frames of 0.2 s the steps are 0.2, 0.2 and 0.1, since the
        // third frame ends 0.1 s too late. The travel is thus the same at any frame rate.
        own.SetPosition(own.Position() + direction * speed * (dt - std::max(0.0f, elapsed - duration)));
        if (elapsed >= duration) {
            inKnockback = false;
            co_return;
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
