/*
 * Alternates a rifle attack with a thrown grenade and runs the grenade's countdown once it is in
 * the air. Approach picks the attack type and starts the attack, AttackLaunched spawns a
 * projectile or a GrenadeFrameHandler, and AttackFinished returns to the rifle. The type in
 * activeAttackType_ also picks, through Index(), the range that Approach tests. A grenade copies
 * its numbers from the thrower when thrown; after that its own FrameEnd calls drive it to Land and
 * Explode. Shot counts, scatter and fear draw from the battle's random system, so adding, dropping
 * or reordering a draw changes the later ones.
 */
#include "battle/units/kits/grenadier.h"

#include <algorithm>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/kits/assault_kit_effects.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::RandomSystem;
using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;

namespace {

// One simulation frame, in milliseconds: what a grenade's countdown takes off per frame end.
constexpr int64_t kGrenadierFrameMilliseconds = 50;

}  // namespace

GrenadierStat::GrenadierStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kGrenadierStatKeys);
}

Vector2Fixed GrenadeAimPoint(const Unit& thrower, const Unit& target, int64_t offsetRadius, RandomSystem& random) {
    // Steps from the target's centre toward the thrower by the target's radius: with the target at
    // x 10000, a radius of 500 and the thrower at a lower x on the same line, the aim point is x
    // 9500.
    Vector2Fixed aim = target.Position + (thrower.Position - target.Position).Normalized() * target.spRadius();
    if (offsetRadius > 0) {
        // Two draws, radius first, in separate statements: their order is part of the battle.
        const int32_t r = random.genrand_intToN(static_cast<int32_t>(offsetRadius));
        const int32_t a = random.genrand_intToN(360);
        // The angle is in degrees and the division by 1000 removes the scale of the trig results:
        // r = 400 and a = 60 give 400 * 500 / 1000 = 200 along x and 400 * 866 / 1000 = 346 along
        // y.
        aim = aim + Vector2Fixed(WrapMul32(r, Trig::Cos(a)) / 1000, WrapMul32(r, Trig::Sin(a)) / 1000);
    }
    return aim;
}

// ---- GrenadeFrameHandler ----------------------------------------------------------------

void GrenadeFrameHandler::Initialize(Unit& sourceUnit, Vector2Fixed position) {
    const auto& record = Kits::RequiredSpecialRecord<GrenadierStat>(sourceUnit, "grenade record");
    const auto& stats = Damage::DamageStatsAs<MultiDamageStatModifier>(sourceUnit);
    const TargetSearchStatModifier& search = Damage::TargetSearch(sourceUnit);

    gameSimulationContext = &Kits::ContextOf(sourceUnit);
    validTargetPredicate = search.targetVerificationPredicate;
    splashTargetPredicate = search.splashTargetPredicate;
    travelDurationRemaining = record.grenadeTravelDuration;
    fuseDurationRemaining = record.grenadeFuseDuration;
    chanceToFear = record.grenadeChanceToFear;
    fearDuration = record.grenadeFearDuration;
    // The damage is fixed here, at the throw, so a change to the thrower's damage multiplier while
    // the grenade flies has no effect on the blast.
    damage = sourceUnit.AdjustDamageDealt(stats.secondaryDamage);
    damageVsBuilding = sourceUnit.AdjustDamageDealt(stats.secondaryDamageVsBuilding);
    damageVsUlmog = sourceUnit.AdjustDamageDealt(stats.secondaryDamageVsUlmog);
    // Land and Explode both search with this circle, so fear and damage cover the same ground.
    SetCenterPoint(position);
    SetShapeRadius(stats.secondarySplashRadius);

    if (gameSimulationContext->lockstepSimulation == nullptr)
        throw InvalidOperationException("The grenade's battle has no lockstep simulation.");
    // Registration comes last, when every countdown and predicate is set, so the loop cannot step
    // a half-filled grenade.
    gameSimulationContext->lockstepSimulation->AddFrameHandler(*this);
}

void GrenadeFrameHandler::FrameEnd() {
    // Both clocks run from the throw and lose 50 per frame end: a travel time of 120 goes 70, 20,
    // -30 and lands at the third. travelComplete keeps the landing from repeating while the value
    // sinks further below zero. If both run out in the same frame, Land goes first, so fear is
    // drawn for troops the blast may then kill. A fuse shorter than the travel time explodes the
    // grenade before it lands.
    travelDurationRemaining = WrapSub(travelDurationRemaining, kGrenadierFrameMilliseconds);
    if (travelDurationRemaining <= 0 && !travelComplete) Land();
    fuseDurationRemaining = WrapSub(fuseDurationRemaining, kGrenadierFrameMilliseconds);
    if (fuseDurationRemaining <= 0) Explode();
}

void GrenadeFrameHandler::Land() {
    travelComplete = true;
    if (gameSimulationContext == nullptr || gameSimulationContext->spatialPartition == nullptr ||
        !gameSimulationContext->services.randomSystem)
        throw InvalidOperationException("The grenade was never thrown.");
    RandomSystem& random = *gameSimulationContext->services.randomSystem;
    for (auto* object : gameSimulationContext->spatialPartition->ListOverlappedObjects(*this, splashTargetPredicate)) {
        auto* unit = FastCast<Unit>(object);
        // These filters must stay ahead of the draw, because a skipped object uses up no random
        // number. The list's order decides which troop gets which draw. A chanceToFear of 250 is
        // met by draws 0 to 249.
        if (unit == nullptr || !unit->Alive || Damage::IsBuilding(*unit) || Damage::IsUlmog(*unit)) continue;
        // Every troop costs one draw, frightened or not.
        if (random.genrand_intToN(1000) < chanceToFear) AssaultKitEffects::Frighten(*unit, fearDuration);
    }
}

void GrenadeFrameHandler::Explode() {
    if (gameSimulationContext == nullptr || gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The grenade was never thrown.");
    for (auto* object : gameSimulationContext->spatialPartition->ListOverlappedObjects(*this, splashTargetPredicate)) {
        auto* unit = FastCast<Unit>(object);
        // Tested for each unit as its turn comes, so one that died earlier in this loop is not hit
        // again.
        if (unit == nullptr || !unit->Alive) continue;
        int64_t amount = damage;
        // The special values can only raise the damage: with a base of 300, a building value of
        // 200 still deals 300, while 500 deals 500.
        if (Damage::IsBuilding(*unit)) amount = std::max(amount, damageVsBuilding);
        if (Damage::IsUlmog(*unit)) amount = std::max(amount, damageVsUlmog);
        // Nobody is credited: the grenade outlives its thrower.
        Kits::LifeOf(*unit).TakeDamage(*unit, amount);
    }
    gameSimulationContext->lockstepSimulation->RemoveFrameHandler(*this);
}

// ---- GrenadierAttack --------------------------------------------------------------------

void GrenadierAttack::Initialize(Unit& unit) {
    grenadierStat_ = Kits::SpecialRecordAs<GrenadierStat>(unit);
    // Needs grenadierStat_ from the line above and throws if it is null, so a grenadier without a
    // record fails here and not at its first throw.
    ResetShotsUntilGrenade(unit);
}

void GrenadierAttack::ResetShotsUntilGrenade(Unit& unit) {
    if (grenadierStat_ == nullptr) throw InvalidOperationException("The grenadier has no grenade record.");
    // The counter and its limit restart together. A drawn limit of 3 allows three rifle attacks
    // before the next Approach picks the grenade; a limit of 0 picks it at once.
    shotsSinceLastGrenade_ = 0;
    shotsUntilNextGrenade_ =
        Kits::RandomOf(unit).genrand_intOnInterval(grenadierStat_->grenadeMinRifleShots, grenadierStat_->grenadeMaxRifleShots);
}

void GrenadierAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    RunPhases(unit, elapsedMilliseconds);
}

void GrenadierAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
    if (firstAttackDelay >= 1 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        // The call that completes the delay still returns, so the target is first looked at on the
        // following call: a delay of 120 in steps of 50 completes on the third call, and the
        // fourth goes on.
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (!Kits::Alive(target)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    // The grenade is chosen before the range test: with a shorter grenade range the grenadier
    // walks on until the target is within it.
    if (activeAttackType_ == ActiveAttackType::Rifle && shotsSinceLastGrenade_ >= shotsUntilNextGrenade_) {
        activeAttackType_ = ActiveAttackType::Grenade;
        ResetShotsUntilGrenade(unit);
    }

    if (TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, Index()))) {
        // Stop is requested even when attackWithoutStopping is set; the flag only lets the attack
        // go ahead when Stop returns false. Otherwise the phase stays as it is and the next call
        // tries again, with no shot counted yet.
        if (!Kits::MovementOf(unit).Stop(unit) && !attackWithoutStopping) return;
        // Shots count when they start, so a rifle attack interrupted later still brings the
        // grenade closer.
        if (activeAttackType_ == ActiveAttackType::Rifle) ++shotsSinceLastGrenade_;
        AttackStarted(unit);
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        return;
    }

    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void GrenadierAttack::AttackStarted(Unit& unit) { AttackVisuals::Started(unit, Index(), currentTarget()); }

void GrenadierAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    // Only a null target is refused; one that has died since the attack started is still fired at.
    if (target == nullptr) throw InvalidOperationException("A grenadier attacked without a target.");
    if (activeAttackType_ == ActiveAttackType::Rifle) {
        BattlefieldContext& battle = Kits::ContextOf(unit);
        if (!battle.services.projectileFactory)
            throw InvalidOperationException("The attacking unit's battle has no projectile factory.");
        if (!unit.unitStatsModifier->projectileStat)
            throw InvalidOperationException("The attacking unit has no projectile stat.");
        battle.services.projectileFactory->SpawnProjectile(
            0, unit, *target, unit.unitStatsModifier->projectileStat->projectileVelocity, unit.Position);
        AttackVisuals::HitTarget(unit, 0, target);
        return;
    }
    lastGrenadePos_ = GrenadeAimPoint(unit, *target, grenadierStat_->grenadeOffsetRadius, Kits::RandomOf(unit));
    // The battle context spawns the grenade and this class keeps only its aim point, so the flight
    // does not depend on the grenadier's later state.
    Kits::ContextOf(unit).Spawn<GrenadeFrameHandler>().Initialize(unit, lastGrenadePos_);
    AttackVisuals::HitTarget(unit, 1, target);
}

void GrenadierAttack::AttackFinished(Unit& /*unit*/) { activeAttackType_ = ActiveAttackType::Rifle; }

void GrenadierAttack::AttackInterrupted(Unit& unit) {
    if (activeAttackType_ == ActiveAttackType::Rifle) {
        AttackVisuals::Interrupted(unit, 0);
        return;
    }
    // A grenade already thrown is done; one not thrown yet stays chosen.
    if (currentAttackPhase() == AttackPhase::FinishingAttack) activeAttackType_ = ActiveAttackType::Rifle;
    // The index is written out because activeAttackType_ may just have gone back to Rifle, which
    // would make Index() return 0.
    AttackVisuals::Interrupted(unit, 1);
}

}  // namespace Quarrystone::Drovn::Game
