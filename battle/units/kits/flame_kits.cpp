/*
 * Deals fire damage for two kits, a flame tank and a flamethrower. When the tank's attack
 * launches, it computes one rectangle in front of the tank, lights a ground fire there and hands
 * the same rectangle to FlameTankDamage before applying the damage. The fire then lives in the
 * lockstep loop and renews burns at each frame end until its duration is used up. The flamethrower
 * leaves no fire: it hits its target, then the other units in its circle that lie within an arc
 * around its facing.
 */
#include "battle/units/kits/flame_kits.h"

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/kits/assault_kit_effects.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapSub;

namespace {

// One simulation frame, in milliseconds: what a ground fire burns down per frame end.
constexpr int64_t kFlameKitsFrameMilliseconds = 50;

}  // namespace

// Filled once from the rule, through a reader made for the unit's level; nothing else of unitStats
// is used.
FlamethrowerStat::FlamethrowerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kFlamethrowerStatKeys);
}

FlameTankStat::FlameTankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kFlameTankStatKeys);
}

// ---- FlameTankAttack --------------------------------------------------------------------

void FlameTankAttack::Initialize(Unit& unit) {
    ProjectileAttack::Initialize(unit);
    // AttackLaunched checks this pointer and throws if it is null, so Initialize has to run before
    // the first launch.
    flameTankStat = Kits::SpecialRecordAs<FlameTankStat>(unit);
}

void FlameTankAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    // The target can die between the start of the attack and its launch. Then no flame or fire is
    // made, the tank moves on to another target or a search, and the facing lock is released.
    if (!Kits::Alive(target)) {
        TakeUpNextTargetOrSearch(unit);
        Kits::MovementOf(unit).SetForceNoFacing(false);
        return;
    }
    // Both checks come before the fire is spawned, so a wrongly configured tank throws without
    // leaving a fire behind.
    if (flameTankStat == nullptr) throw InvalidOperationException("The flame tank has no flame tank record.");
    auto* damage = dynamic_cast<FlameTankDamage*>(unit.unitDamage);
    if (damage == nullptr) throw InvalidOperationException("The flame tank has no flame tank damage.");

    const auto& line = Damage::DamageStatsAs<LineDamageStatModifier>(unit);
    const int64_t heading = Vector2Fixed::Heading(unit.Position, target->Position);
    const int64_t radius = unit.spRadius();
    // The tank's radius is taken off the length. A line length of 6000 and a radius of 1000 give
    // 5000, with the centre 500 + 2500 = 3000 ahead, so the flame covers 500 to 5500 from the
    // tank's centre.
    const int64_t length = WrapSub(line.lineLength, radius);
    const int64_t width = line.lineWidth;
    // The flame starts about half the tank's radius in front of its centre.
    const Vector2Fixed center = unit.Position + Damage::Direction(heading) * (radius / 2 + length / 2);

    lastAttackHeading = heading;
    lastAttackCenterPoint = center;
    lastAttackLength = length;
    lastAttackWidth = width;

    GroundFireFrameHandler& fire = Kits::ContextOf(unit).Spawn<GroundFireFrameHandler>();
    // Initialize sets only the rectangle, the predicates and the context, so the duration and the
    // burn values must be filled in here. FrameEnd reads them from the fire, not from the tank's
    // record.
    fire.durationRemaining = flameTankStat->groundFireDuration;
    fire.burnEffectDuration = flameTankStat->burnEffectDuration;
    fire.burnTickDuration = flameTankStat->burnTickDuration;
    fire.burnDamagePerTick = flameTankStat->burnDamagePerTick;
    fire.burnDamagePerTickVsBuilding = flameTankStat->burnDamagePerTickVsBuildings;
    fire.burnDamagePerTickVsUlmog = flameTankStat->burnDamagePerTickVsUlmogs;
    fire.Initialize(unit, center, length, width, heading);

    // Must precede ApplyDamage, which searches whatever rectangle was set last and would otherwise
    // burn the area of the previous shot.
    damage->SetRectangleSearchParameters(center, length, width, heading);
    damage->ApplyDamage(0, unit, target);
    AttackVisuals::HitTarget(unit, 0, target);
    LookForABetterTarget(unit);
}

// ---- FlameTankDamage --------------------------------------------------------------------

void FlameTankDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    // The index is ignored: one effect is held for all entries, and a later call replaces the
    // earlier one.
    damageEffect_ = std::move(damageEffect);
}

void FlameTankDamage::SetRectangleSearchParameters(Vector2Fixed centerPoint, int64_t length, int64_t width,
                                                   int64_t heading) {
    rectangleSearch_.SetParameters(centerPoint, length, width, heading);
}

void FlameTankDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    // Shared by the main target and the others, so both take the same damage. Only the damage runs
    // with capture point protection lifted; the effect is applied after that scope ends.
    const auto burn = [&](Unit& other) {
        Kits::WithoutCapturePointProtection(other, [&] { SimpleDamage::ApplyDamageBasedOnTargetType(unit, other); });
        Damage::ApplyEffect(damageEffect_.get(), unit, other);
    };
    // The target is burned directly, without testing whether the rectangle covers it.
    burn(target);
    Damage::ForEachUnitIn(unit, rectangleSearch_, Damage::SplashTargetsOf(unit), &target, burn);
}

// ---- GroundFireFrameHandler -------------------------------------------------------------

void GroundFireFrameHandler::Initialize(Unit& sourceUnit, Vector2Fixed position, int64_t length, int64_t width,
                                        int64_t heading) {
    const TargetSearchStatModifier& search = Damage::TargetSearch(sourceUnit);
    gameSimulationContext = &Kits::ContextOf(sourceUnit);
    validTargetPredicate = search.targetVerificationPredicate;
    splashTargetPredicate = search.splashTargetPredicate;
    rectangleSearch.SetParameters(position, length, width, heading);
    // Tested before registering, so a fire without a simulation throws here instead of at its
    // first frame end.
    if (gameSimulationContext->lockstepSimulation == nullptr)
        throw InvalidOperationException("The ground fire's battle has no lockstep simulation.");
    gameSimulationContext->lockstepSimulation->AddFrameHandler(*this);
}

void GroundFireFrameHandler::FrameEnd() {
    if (gameSimulationContext == nullptr || gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("The ground fire was never lit.");
    for (auto* object :
         gameSimulationContext->spatialPartition->ListOverlappedObjects(rectangleSearch, splashTargetPredicate)) {
        auto* unit = FastCast<Unit>(object);
        if (unit == nullptr || !unit->Alive) continue;
        // The special values replace the base rather than add to it, even when they are lower. The
        // ulmog test comes last, so it decides for a unit that passes both.
        int64_t perTick = burnDamagePerTick;
        if (Damage::IsBuilding(*unit)) perTick = burnDamagePerTickVsBuilding;
        if (Damage::IsUlmog(*unit)) perTick = burnDamagePerTickVsUlmog;
        // The fire deals no damage of its own here; it only renews the burn on each living unit it
        // covers, so the harm comes through that effect.
        AssaultKitEffects::RenewBurn(*unit, burnEffectDuration, burnTickDuration, perTick);
    }
    // Counted down after burning, so even a duration of 0 burns once. A duration of 120 goes to
    // 70, 20 and -30 and burns at three frame ends.
    durationRemaining = WrapSub(durationRemaining, kFlameKitsFrameMilliseconds);
    // The last step, since the fire takes itself out of the loop from within its own callback.
    if (durationRemaining <= 0) gameSimulationContext->lockstepSimulation->RemoveFrameHandler(*this);
}

// ---- FlamethrowerDamage -----------------------------------------------------------------

void FlamethrowerDamage::Initialize(Unit& unit) { SetShapeRadius(Damage::DamageStats(unit).splashRadius); }

void FlamethrowerDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    damageEffect_ = std::move(damageEffect);
}

void FlamethrowerDamage::Hit(Unit& unit, Unit& other) const {
    // A rule without a knockback stat never knocks back.
    const KnockbackStat* knockback = unit.unitStatsModifier && unit.unitStatsModifier->unitStats
                                         ? unit.unitStatsModifier->unitStats->knockbackStat.get()
                                         : nullptr;
    Kits::WithoutCapturePointProtection(other, [&] {
        // Buildings and ulmogs are never pushed and take plain damage, as does everyone when the
        // knockback stat is missing or its duration is not positive.
        if (Damage::IsBuilding(other) || Damage::IsUlmog(other) || knockback == nullptr ||
            knockback->knockbackDuration <= 0) {
            SimpleDamage::ApplyDamageBasedOnTargetType(unit, other);
            return;
        }
        // The push runs from the attacker to the unit hit, so units around the flamethrower are
        // driven outwards, each in its own direction.
        SimpleDamage::ApplyDamageKnockbackBasedOnTargetType(unit, other, (other.Position - unit.Position).Normalized(),
                                                            static_cast<int32_t>(knockback->knockbackVelocity),
                                                            static_cast<int32_t>(knockback->knockbackDuration));
    });
    Damage::ApplyEffect(damageEffect_.get(), unit, other);
}

void FlamethrowerDamage::ApplyDamage(int32_t /*damageIndex*/, Unit& unit, Unit* toUnit) {
    Unit& target = Damage::Required(toUnit);
    // The target is hit first and without the arc test below, so it takes damage even if the unit
    // is not quite facing it.
    Hit(unit, target);

    // Only the centre is refreshed for each attack; the radius stays as Initialize read it, so
    // that must have run before.
    SetCenterPoint(unit.Position);
    const int64_t arc = static_cast<int32_t>(Damage::DamageStatsAs<ArcSplashDamageStatModifier>(unit).arcSplashMillidegrees);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &target, [&](Unit& other) {
        const int64_t heading = Vector2Fixed::Heading(unit.Position, other.Position);
        // The arc bounds the deviation from the unit's facing, not from the heading to the target.
        // With an arc of 30000, a unit 30000 off is still hit and one 35000 off is skipped.
        if (Kits::AngleOff(unit.Rotation, heading) > arc) return;
        Hit(unit, other);
    });
}

}  // namespace Quarrystone::Drovn::Game
