/*
 * Drives the visible and audible side of vehicles from battle state: engine sound, tread dust,
 * track marks, turret aim, crushing of scenery, gun fire, burning ground and death. Each derived
 * class runs its own step around the base version, so calls pass up a chain that ends in
 * UnitVisualizer. The flag engineIdling ties the parts together: PlayEngineAudio flips it, while
 * TrackToggle and StepCrushing read it to decide whether the vehicle is driving. Attack events
 * only record what the turret should do, and the late frame step then turns it. Init must run
 * before the other calls, because it caches the turret pose, capsule points and flame attack they
 * use.
 */
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/kits/flame_kits.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_clean_up.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/effects/effect_math.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/waterline_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr glm::vec3 kVehicleUp{0.0f, 1.0f, 0.0f};

// The rules set-up errors already logged in an engine: (kind, unit id).
struct VehicleSetUpErrorsLogged {
    std::set<std::pair<int32_t, int32_t>> logged;
};

// A source on the object made like the unit's own sound: volume, 3D settings.
void VehicleCopySpatial(const Platform::AudioSource& from, Platform::AudioSource& to) {
    // Clip, loop flag, output group and pitch are not copied here, so the caller has to set them
    // on the new source itself.
    to.volume = from.volume;
    to.spatialBlend = from.spatialBlend;
    to.minDistance = from.minDistance;
    to.maxDistance = from.maxDistance;
    to.spread = from.spread;
    to.dopplerLevel = from.dopplerLevel;
}

}  // namespace

// ----- vehicle -----

bool VehicleUnitVisualizer::UnitReadable() const {
    if (!unit) return false;
    // A unit bound outside any battle (no context at Init) is the caller's; a battle's unit lives
    // only as long as its battle runs.
    return !context_ || BattleRunning();
}

// The order matters: the unit pointer may only be followed once UnitReadable has confirmed it, and
// the short circuit guarantees that.
bool VehicleUnitVisualizer::UnitAlive() const { return UnitReadable() && unit->Alive; }

bool VehicleUnitVisualizer::InWater() const {
    // Without a waterline manager the answer is false, so vehicles count as being on land. A
    // position exactly on the line is still land, as the comparison is strict.
    const Visuals::WaterlineManager* water = Visuals::WaterlineManager::instance(engine());
    return water && Component::transform().Position().z > water->tankTreadsWaterline;
}

void VehicleUnitVisualizer::LogSetUpErrorOnce(int32_t kind, const std::string& text) {
    auto& logged = engine().Statics<VehicleSetUpErrorsLogged>().logged;
    // The insertion reports true only for a new pair, so ten tanks with the same unit id log a
    // given error once, while another kind or id still gets its own message.
    if (logged.emplace(kind, unitId()).second) engine().log().Error(text);
}

void VehicleUnitVisualizer::Init(Unit& u) {
    UnitVisualizer::Init(u);
    // Starting as idling makes a first AnimateIdle return early in PlayEngineAudio. The source
    // therefore gets no clip from here until the first AnimateRun.
    engineIdling = true;
    // Any nonzero team side is folded to index 1. If the material list is too short for that
    // index, the crew keep the materials they already have.
    const size_t side = static_cast<size_t>(TeamSide != 0 ? 1 : 0);
    if (side < soldierMaterials.size())
        for (const auto& mesh : soldierMeshes)
            if (Platform::Renderer* renderer = mesh.get()) renderer->SetSharedMaterial(soldierMaterials[side]);
}

void VehicleUnitVisualizer::OnFrame() {
    UnitVisualizer::OnFrame();
    TrackToggle();
}

void VehicleUnitVisualizer::TrackToggle() {
    // Runs each frame, so both branches below have to be harmless when repeated in the same state.
    if (!Visuals::WaterlineManager::instance(engine())) return;
    if (InWater()) {
        StopMoveEffects();
        for (auto& slot : trackTrails) {
            Platform::TrailRenderer* trail = slot.get();
            // Once a trail has been swapped for its disabled copy, this test skips it on later
            // frames. Otherwise every frame spent in the water would clone another one.
            if (!trail || !trail->Enabled()) continue;
            Platform::GameObject& old = trail->object();
            Platform::Transform* parent = old.transform().parent();
            if (&old == &object() || !parent) {
                // A trail on the vehicle itself cannot be left behind: it only stops.
                trail->SetEnabled(false);
                continue;
            }
            // The copy takes the trail's place (same parent, placement and name), empty and off.
            Platform::GameObject& copy = engine().Clone(old, parent);
            // The clone is made while the old trail is still attached and before its autodestruct
            // flag means anything to the slot, and the slot is switched to the copy only at the
            // end of this pass.
            Platform::TrailRenderer* fresh = copy.Find<Platform::TrailRenderer>();
            // The marks already drawn stay where they are and fade; then the old trail goes.
            trail->autodestruct = true;
            // Detached from the vehicle, the old trail no longer follows its movement, which is
            // what leaves the marks lying on the ground.
            old.transform().SetParent(nullptr, true);
            if (!fresh) continue;
            // Clearing drops the points copied from the old trail, so that no line is drawn from
            // the place of entry when the trail is enabled again on land.
            fresh->Clear();
            fresh->autodestruct = false;
            fresh->SetEnabled(false);
            slot = *fresh;
        }
        return;
    }
    // Restarts the dust of a vehicle that drives out of the water, since PlayEngineAudio acts only
    // on a change between idle and running and would not do it.
    if (!engineIdling) PlayMoveEffects();
    for (const auto& slot : trackTrails)
        if (Platform::TrailRenderer* trail = slot.get(); trail && !trail->Enabled()) trail->SetEnabled(true);
}

void VehicleUnitVisualizer::PlayMoveEffects() {
    // A vehicle may begin to drive while in the water. Its engine sound then changes to running,
    // but the dust waits until TrackToggle finds it on land.
    if (InWater()) return;
    // Effects that already emit are left alone, which lets TrackToggle call this every frame
    // without restarting them.
    for (const auto& effect : moveEffects)
        if (Platform::ParticleSystem* particles = effect.get(); particles && !particles->IsEmitting()) particles->Play();
}

void VehicleUnitVisualizer::StopMoveEffects() {
    for (const auto& effect : moveEffects)
        if (Platform::ParticleSystem* particles = effect.get()) particles->Stop();
}

// Acts only on a change of state, so repeated idle or run calls do not restart the clip. Without a
// looping source it returns before engineIdling changes, and everything that depends on that flag,
// such as tread dust and crushing, stays off as well.
void VehicleUnitVisualizer::PlayEngineAudio(bool idle) {
    if (!UnitAlive()) return;
    // The source is looked up on demand and then kept. While none is found, each call tries again.
    if (!engineAudioSource)
        if (const auto* cleanUp = object().Find<Visuals::AudioCleanUp>(); cleanUp && cleanUp->loopingSource)
            engineAudioSource = cleanUp->loopingSource;
    Platform::AudioSource* source = engineAudioSource.get();
    if (!source) return;
    if (idle) {
        if (engineIdling) return;
        StopMoveEffects();
        source->clip = engineIdleAudioClip;
    } else {
        if (!engineIdling) return;
        PlayMoveEffects();
        source->clip = engineRunAudioClip;
    }
    source->Play();
    // Set last, because the early returns above compare the request with the previous state.
    engineIdling = idle;
}

void VehicleUnitVisualizer::AnimateIdle() {
    PlayEngineAudio(true);
    UnitVisualizer::AnimateIdle();
}

void VehicleUnitVisualizer::AnimateRun() {
    PlayEngineAudio(false);
    UnitVisualizer::AnimateRun();
}

void VehicleUnitVisualizer::HandleDeath() {
    // A unit that can no longer be read, or that has no life component, counts as destroyed. Only
    // a readable unit with life left, say a fraction of 0.4, takes the quiet exit below.
    const bool destroyed = !UnitReadable() || !unit->unitLife || unit->unitLife->currentLifeFraction() <= 0;
    if (destroyed) {
        for (const auto& mesh : soldierMeshes)
            if (Platform::Renderer* renderer = mesh.get()) renderer->SetEnabled(false);
        UnitVisualizer::HandleDeath();
        return;
    }
    // Left the field alive (a carrier back at its own edge): gone at once, no death, no wreck.
    ended_ = true;
    // The death sequence is bypassed here, so the visual has to be untracked by hand before its
    // object is destroyed.
    Untrack();
    engine().Destroy(object());
}

void VehicleUnitVisualizer::RunDeathSequence() {
    // Only the sound stops. engineIdling is left as it was, and StepCrushing relies on that for a
    // tank destroyed while driving.
    if (Platform::AudioSource* source = engineAudioSource.get()) source->Stop();
    StopMoveEffects();
    // The normal model is hidden only if there is a wreck to replace it. Without one, the intact
    // model stays visible during the SinkUnit routine.
    if (destroyedModel) {
        destroyedModel->SetActive(true);
        if (teamRenderer) teamRenderer->object().SetActive(false);
    }
    StartRoutine(SinkUnit());
}

void VehicleUnitVisualizer::PlayCelebration(bool winner) {
    if (Platform::AudioSource* source = engineAudioSource.get()) source->Stop();
    UnitVisualizer::PlayCelebration(winner);
}

void VehicleUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    UnitVisualizer::VisitRefs(visit);
    visit(moveEffects);
    visit(trackTrails);
    visit(destroyedModel);
    visit(soldierMeshes);
    visit(engineAudioSource);
}

// ----- tank -----

void TankUnitVisualizer::Init(Unit& u) {
    VehicleUnitVisualizer::Init(u);
    // StepTurret writes this rotation back while the unit is dead or paused, so it must hold the
    // template's pose before the first late frame.
    if (turretTransform) previousTurretRotation = turretTransform->transform().localRotation();
    animAttackDirHash = Platform::Animator::StringToHash("AttackDirection");
    if (auto* body = object().Find<Platform::Rigidbody>()) bodyRB = *body;
    auto* capsule = object().Find<Platform::CapsuleCollider>();
    // Without a capsule destructibleHitRadius stays 0, which switches crushing off in
    // StepCrushing.
    if (!capsule) return;
    bodyCollider = *capsule;
    destructibleHitRadius = capsule->radius;
    // Gives the centres of the capsule's round ends along the hull. With height 4 and radius 1 the
    // offset is 1, so spheres of radius 1 at +1 and -1 reach exactly to the ends at +2 and -2.
    const glm::vec3 offset = glm::vec3(0.0f, 0.0f, 1.0f) * (capsule->height * 0.5f - capsule->radius);
    // Points set on the template are reused and missing ones are added as children, so they move
    // with the hull. Either way their positions are overwritten from the capsule below.
    if (!destructiblePoint0) destructiblePoint0 = object().AddChild("DestructiblePoint0");
    if (!destructiblePoint1) destructiblePoint1 = object().AddChild("DestructiblePoint1");
    destructiblePoint0->transform().SetLocalPosition(capsule->center + offset);
    destructiblePoint1->transform().SetLocalPosition(capsule->center - offset);
}

void TankUnitVisualizer::AttackStarted(int32_t, IUnitVisualizer* otherUnit) {
    // A target that is not an engine visual leaves the aim reference empty. StepTurret then drops
    // aimAtTarget again and the turret does not follow anything.
    auto* target = dynamic_cast<IEngineUnitVisualizer*>(otherUnit);
    currentAimTarget = target ? Platform::Ref<Platform::GameObject>(target->transform().object()) : Platform::Ref<Platform::GameObject>();
    aimAtTarget = true;
}

// A yaw of 90 degrees gives 0.25 and 270 gives 0.75. The clamp holds values outside the full turn
// at 0 or 1 and does not wrap them.
float TankUnitVisualizer::AttackDirection(float yawDegrees) noexcept { return Visuals::Clamp01(yawDegrees / 360.0f); }

float TankUnitVisualizer::TurretYaw() const {
    if (!turretTransform) return 0.0f;
    const glm::vec3 forward = turretTransform->transform().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // The arctangent yields -180 to 180 with 0 straight ahead, and negative angles are moved up by
    // a full turn, so -90 becomes 270.
    float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    if (yaw < 0) yaw += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float. Mapping it to 0 keeps the
    // result below a full turn.
    return yaw >= 360.0f ? 0.0f : yaw;
}

void TankUnitVisualizer::AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    aimAtTarget = false;
    // Starts the hold: with aiming off, StepTurret keeps the firing direction until this time has
    // run out.
    turretResetCooldown = turretResetTime;
    if (modelAnimator && modelAnimator->HasParameter("AttackDirection"))
        modelAnimator->SetFloat(animAttackDirHash, AttackDirection(TurretYaw()));
    // Comes after the direction parameter is set, so the attack animation starts with the turret's
    // current yaw and not that of the previous shot.
    AnimateAttack(attackIndex, otherUnit);
    UnitVisualizer::AttackHitTarget(attackIndex, otherUnit);
}

void TankUnitVisualizer::AttackInterrupted(int32_t) {
    // The cooldown is left untouched. A hold from an earlier shot runs to its end, and without one
    // the turret starts back towards the hull's front at once.
    aimAtTarget = false;
    currentAimTarget = {};
}

void TankUnitVisualizer::OnLateFrame() {
    const float dt = engine().time().Delta();
    StepTurret(dt);
    StepCrushing(dt);
}

void TankUnitVisualizer::StepTurret(float dt) {
    if (!turretTransform) return;
    Platform::Transform& turret = turretTransform->transform();
    // While dead or paused the last computed rotation is written back each frame. The hold time
    // does not run down either, because the method returns before reaching it.
    if (!UnitAlive() || animPauseStack >= 1) {
        turret.SetLocalRotation(previousTurretRotation);
        return;
    }
    const Unit* target = unit->unitAttack ? unit->unitAttack->currentTarget() : nullptr;
    glm::vec3 aim;
    // The battle's target must be alive and the visual one must still exist. If either is lost,
    // the flag is cleared below and only a new AttackStarted makes the turret aim again.
    if (target && target->Alive && aimAtTarget && currentAimTarget) {
        aim = currentAimTarget->transform().Position();
    } else {
        aimAtTarget = false;
        if (turretResetCooldown > 0) {
            turretResetCooldown -= dt;
            // Aiming along the turret's own forward leaves its local rotation as it is, so during
            // the hold it keeps its angle to the hull and turns with it.
            aim = turret.Position() + Visuals::Forward(turret);
        } else {
            aim = turret.Position() + Visuals::Forward(Component::transform());
        }
    }
    // Puts the aim point at the turret's own height, so higher or lower targets do not tilt it.
    aim.y = turret.Position().y;
    const glm::quat noted = turret.localRotation();
    // LookAt is used to compute the goal: the turret is snapped to it, the local rotation is read
    // back, and the blended rotation then replaces the snap within the same step.
    Visuals::LookAt(turret, aim);
    const glm::quat looked = turret.localRotation();
    // Each frame covers a fraction of the remaining angle, so the turn slows as it nears the goal.
    // At a speed of 4 a frame of 0.02 s covers 8 percent, and from 0.25 s the clamp makes it the
    // whole way without overshooting.
    const glm::quat turned = glm::slerp(noted, looked, Visuals::Clamp01(dt * turretTurnSpeed));
    turret.SetLocalRotation(turned);
    previousTurretRotation = turned;
}

void TankUnitVisualizer::StepCrushing(float dt) {
    // A tank that died driving keeps its engine state: the wreck crushes on until it is gone.
    if (engineIdling || !(destructibleHitRadius > 0)) return;
    currentHitTickTime += dt;
    if (currentHitTickTime < destructibleHitTickRate) return;
    // The timer restarts from zero and drops the surplus, so there is at most one hit per frame.
    // With a rate of 0.25 s and frames of 0.1 s, a hit falls on every third frame.
    currentHitTickTime = 0;
    Visuals::DestructionManager* destruction = Visuals::DestructionManager::instance(engine());
    if (!destruction || !destructiblePoint0 || !destructiblePoint1) return;
    destruction->HitSmallDestructibles(Component::transform().Position(), destructiblePoint0->transform().Position(),
                                       destructiblePoint1->transform().Position(), destructibleHitRadius, physicsHitForce);
}

// The turret is handled before the base call, which shows the wreck and starts the sinking. A
// turret blown off by then is already detached and does not go down with the hull.
void TankUnitVisualizer::RunDeathSequence() {
    if (Platform::Rigidbody* body = bodyRB.get()) {
        body->SetEnabled(false);
        bodyRB = {};
    }
    if (destroyedTurret) {
        // Read from the live turret, so the wreck's turret points where the tank last aimed. The
        // angle goes on the wreck turret's local z axis, unlike the live one, which turns about y.
        const float yaw = TurretYaw();
        destroyedTurret->transform().SetLocalRotation(Visuals::EulerDegrees({0.0f, 0.0f, yaw}));
        if (engine().random().Value() < turretDestChance) BlowOffTurret();
    }
    VehicleUnitVisualizer::RunDeathSequence();
}

void TankUnitVisualizer::BlowOffTurret() {
    Platform::Transform& wreckTurret = destroyedTurret->transform();
    // The physics acts on a new holder placed exactly at the wreck turret, which is then hung
    // beneath it and flies along.
    Platform::GameObject& debris = engine().CreateObject(object().name() + "Turret");
    debris.transform().SetPosition(wreckTurret.Position());
    debris.transform().SetRotation(wreckTurret.Rotation());
    Platform::Rigidbody& body = debris.Add<Platform::Rigidbody>();
    body.mass = 0.2f;
    body.drag = 0.0f;
    body.angularDrag = 0.03f;
    body.isKinematic = false;
    body.detectCollisions = true;
    body.useGravity = true;
    turretDebris = body;
    wreckTurret.SetParent(&debris.transform(), true);

    // A random point of the unit disc, for the explosion's centre about the tank.
    glm::vec2 c(0.0f);
    // Points are drawn from the square and those outside the disc rejected, which spreads them
    // evenly: (0.6, 0.6) sums to 0.72 and is taken, (0.9, 0.9) sums to 1.62 and is drawn again. If
    // all 16 tries miss, the centre stays on the tank itself.
    for (int tries = 0; tries < 16; ++tries) {
        const glm::vec2 p(engine().random().Range(-1.0f, 1.0f), engine().random().Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            c = p;
            break;
        }
    }
    const glm::vec3 centre = Component::transform().Position() + glm::vec3(c.x * turretDestRadius, 0.0f, c.y * turretDestRadius);
    // The same radius bounds both the shift of the centre and the reach of the blast, so the
    // direction of flight differs from one tank to the next.
    body.AddExplosionForce(turretDestForce, centre, turretDestRadius);
    if (Platform::ParticleSystem* smoke = turretDestSmoke.get()) smoke->Play();

    if (auto* sink = destroyedTurret->Find<Visuals::SinkAfterDelay>()) {
        sink->rb = body;
        // The holder must outlast the sinking. With a lifetime of 3, a destroyDelay of 5 and a
        // sinkDuration of 2, it is destroyed after 7.1 seconds.
        sink->BeginSinkAfterDelay(turretDestLifetime);
        // The empty holder goes once the turret has sunk.
        engine().Destroy(debris, std::max(turretDestLifetime, sink->destroyDelay) + sink->sinkDuration + 0.1f);
    } else {
        engine().Destroy(debris, turretDestLifetime);
    }
}

void TankUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    VehicleUnitVisualizer::VisitRefs(visit);
    visit(turretTransform);
    visit(destroyedTurret);
    visit(turretDestSmoke);
    visit(currentAimTarget);
    visit(bodyRB);
    visit(bodyCollider);
    visit(destructiblePoint0);
    visit(destructiblePoint1);
}

// ----- super-heavy tank -----

void SuperHeavyTankUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    // With two launch points, index 2 or a negative index changes nothing, and neither does an
    // empty entry.
    if (attackIndex >= 0 && static_cast<size_t>(attackIndex) < projectileLaunchTransforms.size())
        if (const auto& launch = projectileLaunchTransforms[static_cast<size_t>(attackIndex)]) projectileLaunchTransform = launch;
    TankUnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void SuperHeavyTankUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    TankUnitVisualizer::VisitRefs(visit);
    visit(projectileLaunchTransforms);
}

// ----- half-track -----

void HalfTrackUnitVisualizer::OnFrame() {
    VehicleUnitVisualizer::OnFrame();
    if (!UnitReadable()) return;
    const Unit* target = unit->unitAttack ? unit->unitAttack->currentTarget() : nullptr;
    // Ends the fire here because AttackInterrupted does not. The emitting test keeps the stop from
    // being repeated on every idle frame.
    if ((!target || !target->Alive) && attackEffect && attackEffect->IsEmitting()) StopMachineGunEffects();
    const auto* delivery = unit->GetUnitEffect<DeliverUnitsEffect>();
    if (!delivery || delivery->currentDeliveryStatus() != DeliverUnitsEffect::DeliveryStatus::InProgress) return;
    // Counts down from the size and hides index i - 1, so indices 0 and 1 are never touched. With
    // seven meshes it hides 6 down to 2, and with two or fewer it does nothing.
    for (size_t i = soldierMeshes.size(); i > 2; --i)
        if (Platform::Renderer* renderer = soldierMeshes[i - 1].get()) renderer->SetEnabled(false);
}

void HalfTrackUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    PlayMachinegunEffects();
    TankUnitVisualizer::AttackStarted(attackIndex, otherUnit);
}

void HalfTrackUnitVisualizer::PlayMachinegunEffects() {
    // If the gun is already firing, a further attack neither restarts the effect nor picks a new
    // pitch.
    if (!UnitAlive() || !attackEffect || attackEffect->IsEmitting()) return;
    attackEffect->Play();
    // The looping source is created at the first burst and reused afterwards. Without an
    // AudioCleanUp on the object none is made, and the gun fires silently.
    if (!machinegunAudioSource)
        if (auto* cleanUp = object().Find<Visuals::AudioCleanUp>()) {
            Platform::AudioSource& source = object().Add<Platform::AudioSource>();
            if (const Platform::AudioSource* own = audioSource.get()) VehicleCopySpatial(*own, source);
            source.outputGroup = machinegunOutputGroup;
            source.loop = true;
            source.clip = machinegunAudioClip;
            machinegunAudioSource = source;
            attackAudioSources = {machinegunAudioSource};
            // Hands the new source to the clean-up, which was set up before this source existed.
            cleanUp->extraSources = attackAudioSources;
        }
    Platform::AudioSource* source = machinegunAudioSource.get();
    if (!source || source->IsPlaying()) return;
    source->clip = machinegunAudioClip;
    // A new pitch is drawn for each burst, so repeated bursts do not sound identical.
    source->pitch = engine().random().Range(machinegunAudioPitchRange.x, machinegunAudioPitchRange.y);
    source->Play();
}

void HalfTrackUnitVisualizer::StopMachineGunEffects() {
    if (attackEffect && attackEffect->IsEmitting()) attackEffect->Stop();
    if (Platform::AudioSource* source = machinegunAudioSource.get()) source->Stop();
}

void HalfTrackUnitVisualizer::RunDeathSequence() {
    // The gun is silenced first, so it does not go on firing from the wreck.
    StopMachineGunEffects();
    TankUnitVisualizer::RunDeathSequence();
}

void HalfTrackUnitVisualizer::PlayCelebration(bool winner) {
    VehicleUnitVisualizer::PlayCelebration(winner);
    StopMachineGunEffects();
}

void HalfTrackUnitVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    TankUnitVisualizer::VisitRefs(visit);
    visit(attackEffect);
    visit(machinegunAudioSource);
    visit(attackAudioSources);
}

// ----- flame tank -----

namespace {
// These values serve as the kind in LogSetUpErrorOnce. They must differ from each other, or the
// first error logged for a unit id would suppress the second.
enum FlameTankSetUpError : int32_t { FlameTankNotAFlameAttack = 850, FlameTankNotAFlameStat = 851 };
}  // namespace

void FlameTankUnitVisualizer::Init(Unit& u) {
    TankUnitVisualizer::Init(u);
    // The cast gives null both for a missing attack and for one of another type, so the single
    // check below covers both cases.
    flameTankAttack = dynamic_cast<const FlameTankAttack*>(u.unitAttack);
    const UnitStats* stats = u.unitStatsModifier ? u.unitStatsModifier->unitStats.get() : nullptr;
    const auto* flameStat = stats ? dynamic_cast<const FlameTankStat*>(stats->ulmogStat.get()) : nullptr;
    groundFireDuration = flameStat ? flameStat->groundFireDuration : 0;
    if (!flameTankAttack)
        LogSetUpErrorOnce(FlameTankNotAFlameAttack, "FlameTankUnitVisualizer: the attack of unit " + std::to_string(unitId()) +
                                                        " is not a flame tank's; no ground fire is drawn");
    if (!flameStat)
        LogSetUpErrorOnce(FlameTankNotAFlameStat, "FlameTankUnitVisualizer: the heavy-class stat of unit " +
                                                      std::to_string(unitId()) + " is not a flame tank's; no ground fire is drawn");
    // Both halves are required: the attack supplies the place and size of the fire, the stat its
    // duration. AttackHitTarget follows flameTankAttack only behind this flag.
    groundFireReady = flameTankAttack && flameStat;
}

void FlameTankUnitVisualizer::AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    TankUnitVisualizer::AttackHitTarget(attackIndex, otherUnit);
    // Readability is checked again at each hit, because the attack read below belongs to the
    // battle's unit and may not be used after the battle ends.
    if (!groundFireReady || !groundFireVisualizerTemplate || !UnitReadable()) return;
    Platform::GameObject& copy = engine().Instantiate(groundFireVisualizerTemplate);
    // The patch gets its measures from the attack's last spray at this moment, so a later spray
    // does not move it. A copy without the visualizer component is destroyed at once.
    if (auto* fire = copy.FindInChildren<FlameTankGroundFireVisualizer>(true))
        fire->Initialize(flameTankAttack->lastAttackCenterPoint, flameTankAttack->lastAttackHeading,
                         flameTankAttack->lastAttackLength, flameTankAttack->lastAttackWidth, groundFireDuration);
    else
        engine().Destroy(copy);
}

// ----- ground fire -----

void FlameTankGroundFireVisualizer::Initialize(Lockstep::Math::Vector2Fixed position, int64_t rotation, int64_t length,
                                               int64_t width, int64_t duration) {
    transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(position));
    // Converts millidegrees, so a heading of 90000 becomes a quarter turn about the up axis.
    transform().SetLocalRotation(glm::angleAxis(glm::radians(static_cast<float>(rotation) / 1000.0f), kVehicleUp));
    // Lengths and times come in thousandths: a width of 1500 gives 1.5 units and a duration of
    // 4000 gives 4 seconds.
    const float w = static_cast<float>(width) / 1000.0f;
    const float l = static_cast<float>(length) / 1000.0f;
    const float d = static_cast<float>(duration) / 1000.0f;
    if (Platform::ParticleSystem* fire = fireEffect.get()) fire->shape.scale = {w, 0.1f, l};
    if (Platform::ParticleSystem* scorched = scorchedGroundEffect.get()) {
        scorched->shape.scale = {w * scorchedWidth, 0.1f, l * scorchedLength};
        // Ties the scorch particles' life to the fire's duration. It has to be set before Play, as
        // particles take their lifetime when they are emitted.
        scorched->startLifetime = d;
    }
    // Started last, because the routine plays both systems and they need their shapes and lifetime
    // by then.
    StartRoutine(StopAndDestroy(d));
}

Platform::Routine FlameTankGroundFireVisualizer::StopAndDestroy(float duration) {
    if (Platform::ParticleSystem* fire = fireEffect.get()) fire->Play();
    if (Platform::ParticleSystem* scorched = scorchedGroundEffect.get()) scorched->Play();
    // The component is suspended here for the whole burn. The fire reference is therefore fetched
    // anew afterwards and not carried across the wait.
    co_await Platform::WaitSeconds(duration);
    // The scorched ground's particles live out their lifetime.
    Platform::ParticleSystem* fire = fireEffect.get();
    if (fire) fire->Stop();
    // Stopping ends the emission, and the delay of one fire duration gives the flames already in
    // the air time to burn out. Without a fire system the object goes at once.
    engine().Destroy(object(), fire ? fire->duration : 0.0f);
}

}  // namespace Quarrystone::Drovn::Game
