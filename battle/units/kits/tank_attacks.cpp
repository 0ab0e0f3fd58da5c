/*
 * Runs the tanks' attacks: each frame Attack applies the capture-point rule and the facing hold,
 * then lets BaseAttack advance the phases, which lead to the started, launched and finished hooks.
 * The start and launch hooks ask for an optional search, and OptionalTargetFound either switches
 * target at once or parks the find in nextTarget until the attack is over. The super-heavy tank
 * adds a cooldown and picks its shell when an attack starts; the launch then fires that same
 * choice. The pending-search flag is shared by the hooks and OptionalTargetFound, which has to
 * clear it before another search can be scheduled.
 */
#include "battle/units/kits/tank_attacks.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

// A shot leaves only within this many millidegrees of the target's heading.
constexpr int64_t kFacingTolerance = 500;

IUnitMovement& TankAttacksMovement(const Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The attacking unit has no movement component.");
    return *unit.unitMovement;
}

// Spawns the projectile at the unit's own position. damageIndex names the damage entry the shell
// carries, and both requirements are checked before anything is spawned.
void FireShell(Unit& unit, Unit& target, int32_t damageIndex) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.projectileFactory)
        throw InvalidOperationException("The attacking unit's battle has no projectile factory.");
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->projectileStat)
        throw InvalidOperationException("The attacking unit has no projectile stat.");
    unit.gameSimulationContext->services.projectileFactory->SpawnProjectile(
        damageIndex, unit, target, unit.unitStatsModifier->projectileStat->projectileVelocity, unit.Position);
}

}  // namespace

TankStat::TankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kTankStatKeys);
}

SuperHeavyTankStat::SuperHeavyTankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kSuperHeavyTankStatKeys);
}

// ---- TankProjectileAttack ---------------------------------------------------------------

void TankProjectileAttack::OptionalTargetFound(Unit& unit, int32_t /*targetIndex*/, Unit* targetUnit) {
    // Cleared whatever the phase and whatever was found; otherwise LookForABetterTarget would
    // never schedule another search.
    optionalTargetSearchScheduled = false;
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch:
        case AttackPhase::WaitingForTarget:
        case AttackPhase::ApproachingTarget:
            // A null find also replaces the target, and the movement component is given the same
            // null.
            SetCurrentTarget(targetUnit);
            TankAttacksMovement(unit).ApproachTarget(unit, targetUnit);
            SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
            return;
        case AttackPhase::StartingAttack:
        case AttackPhase::FinishingAttack:
            // The attack under way keeps its target. A later find overwrites an earlier one, even
            // with null.
            nextTarget = targetUnit;
            return;
    }
}

void TankProjectileAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    Unit* target = currentTarget();

    // Capture points: never the neutral or own ones; an enemy-held one in range is fired on.
    if (currentAttackPhase() == AttackPhase::ApproachingTarget && target != nullptr) {
        if (const CapturePointEffect* point = target->GetAlwaysUpdateEffect<CapturePointEffect>()) {
            // Returning here skips the base step, so the tank neither approaches nor fires at this
            // point while the new search is pending.
            if (point->teamIndex == CapturePointEffect::kNoTeam || point->teamIndex == unit.playerIndex()) {
                ScheduleTargetSearch(unit, 0);
                SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
                return;
            }
            const int64_t range = SingleAttackStats(unit).attackRange;
            const Damage::SplashTargets splash = Damage::SplashTargetsOf(unit);
            // Stop is called before attackWithoutStopping is looked at, so the tank is told to
            // stop in either case. If the point is out of range or the tank can't stop yet,
            // control falls through to the base step.
            if (Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(unit.Position, range, *target, splash) &&
                (TankAttacksMovement(unit).Stop(unit) || attackWithoutStopping)) {
                AttackStarted(unit);
                // This frame's time already counts toward the wind-up, and the return keeps the
                // base step from handling the same frame again.
                SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
                SetCurrentAttackPhase(AttackPhase::StartingAttack);
                return;
            }
        }
    }

    // Facing hold: a shot due this frame waits, its time frozen, until the tank faces the target.
    if (faceTargetOnAttack && Kits::Alive(target) && currentAttackPhase() == AttackPhase::StartingAttack &&
        WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds) >=
            SingleAttackStats(unit).durationUntilDamage) {
        // Takes off the frame's time that the base step is about to add. With 950 ms elapsed, a
        // 100 ms frame and damage due at 1000, the time is set to 850 and comes back to 950, so
        // the same test runs again next frame. An angle of exactly 500 still fires.
        const int64_t heading = Vector2Fixed::Heading(unit.Position, target->Position);
        if (Kits::AngleOff(unit.Rotation, heading) > kFacingTolerance)
            SetCurrentAttackElapsedMilliseconds(WrapSub(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
    }

    BaseAttack::Attack(unit, elapsedMilliseconds);
}

void TankProjectileAttack::LookForABetterTarget(Unit& unit) {
    // The start of an attack and its launch both come here; the launch adds a search only if the
    // one from the start has been answered.
    if (optionalTargetSearchScheduled) return;
    optionalTargetSearchScheduled = true;
    ScheduleOptionalTargetSearch(unit, 0);
}

void TankProjectileAttack::TakeUpNextTargetOrSearch(Unit& unit) {
    // nextTarget is emptied as it is taken, so one find is not taken up twice.
    if (Kits::Alive(nextTarget)) {
        SetCurrentTarget(nextTarget);
        nextTarget = nullptr;
        SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
        return;
    }
    ScheduleTargetSearch(unit, 0);
    SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
}

void TankProjectileAttack::AttackStarted(Unit& unit) {
    ProjectileAttack::AttackStarted(unit);
    LookForABetterTarget(unit);
}

void TankProjectileAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    // The target can die during the wind-up. Returning here means no damage, no hit visual and no
    // optional search for a shot that never left.
    if (!Kits::Alive(target)) {
        TakeUpNextTargetOrSearch(unit);
        return;
    }
    if (noProjectile) {
        if (unit.unitDamage == nullptr) throw InvalidOperationException("The attacking unit has no damage component.");
        // Both ways of hitting use damage entry 0; only the timing differs, since a shell has to
        // travel first.
        unit.unitDamage->ApplyDamage(0, unit, target);
    } else {
        FireShell(unit, *target, 0);
    }
    AttackVisuals::HitTarget(unit, 0, target);
    LookForABetterTarget(unit);
}

void TankProjectileAttack::AttackFinished(Unit& /*unit*/) {
    // Without a living next target, the current target and the phase are left as they are.
    if (!Kits::Alive(nextTarget)) return;
    SetCurrentTarget(nextTarget);
    nextTarget = nullptr;
    SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
}

// ---- SuperHeavyTankAttack ---------------------------------------------------------------

bool SuperHeavyTankAttack::TargetIsCapPointOccupant(const Unit* target) {
    if (target == nullptr) return false;
    const auto* effect = target->GetUnitEffect<CapturePointUnitEffect>();
    // A unit can carry the effect without holding the point, so the flag decides.
    return effect != nullptr && effect->occupyingPoint;
}

void SuperHeavyTankAttack::Initialize(Unit& unit) {
    // The heavy cooldown is not set here. It starts at 0, so the first attack on a suitable target
    // can already be heavy.
    activeAttackType = ActiveAttackType::Light;
    superHeavyTankStat = &Kits::RequiredSpecialRecord<SuperHeavyTankStat>(unit, "super-heavy tank record");
    ProjectileAttack::Initialize(unit);
}

void SuperHeavyTankAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    // Runs in every phase, and before the step, so an attack that starts in this frame sees the
    // reduced value. After a heavy start with a cooldown of 5000 and frames of 100 ms, the next
    // heavy shell is possible 50 frames later.
    heavyAttackCooldownRemaining = WrapSub(heavyAttackCooldownRemaining, elapsedMilliseconds);
    TankProjectileAttack::Attack(unit, elapsedMilliseconds);
}

void SuperHeavyTankAttack::AttackStarted(Unit& unit) {
    // Chosen before the base start runs, so UseHeavyProjectile already gives the right answer
    // there. The cooldown is charged at the start, not at the launch: a heavy attack whose target
    // dies during the wind-up has still spent it.
    activeAttackType = ActiveAttackType::Light;
    const Unit* target = currentTarget();
    if (heavyAttackCooldownRemaining <= 0 && target != nullptr &&
        (Damage::IsBuilding(*target) || Damage::IsUlmog(*target) || TargetIsCapPointOccupant(target))) {
        activeAttackType = ActiveAttackType::Heavy;
        heavyAttackCooldownRemaining = superHeavyTankStat != nullptr ? superHeavyTankStat->heavyAttackCooldown : 0;
    }
    TankProjectileAttack::AttackStarted(unit);
}

void SuperHeavyTankAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    if (!Kits::Alive(target)) {
        TakeUpNextTargetOrSearch(unit);
        // A vehicle that stopped to fire may turn toward its next target.
        TankAttacksMovement(unit).SetForceNoFacing(false);
        return;
    }
    // The enum's values double as damage and visual indices: Light is 0 and Heavy is 1. The type
    // is not reset after the launch; it holds until the next attack starts.
    const int32_t index = static_cast<int32_t>(activeAttackType);
    FireShell(unit, *target, index);
    AttackVisuals::HitTarget(unit, index, target);
    LookForABetterTarget(unit);
}

}  // namespace Quarrystone::Drovn::Game
