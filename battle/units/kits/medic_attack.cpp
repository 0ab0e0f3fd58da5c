/*
 * Drives a healer that walks to hurt allies, heals them through its damage component and falls
 * back when a search finds nobody. Initialize has to run first: it looks up the healer's stats and
 * draws the scatter that later retreat positions carry. Search results arrive in TargetFound or
 * OptionalTargetFound, which either pass the target on or start the retreat. Attack then runs
 * Approach while the phase is ApproachingTarget and leaves the other phases to BaseAttack. With
 * isMechanic set, choosing a target also moves the healer between the targets' limiters.
 */
#include "battle/units/kits/medic_attack.h"

#include <algorithm>

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/healing/healer_search.h"
#include "battle/units/healing/mechanic_limiter_effect.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;
using Lockstep::SpatialSystem::ISpatialObject;

namespace {

// 1000 is full life, so 999 still counts as hurt.
bool BelowFullHealth(const Unit& unit) { return Kits::LifeOf(unit).currentLifeFraction() < 1000; }

// A transport on its way home needs no repair.
bool ReturningTransport(const Unit& unit) {
    const auto* delivery = unit.GetUnitEffect<DeliverUnitsEffect>();
    return delivery != nullptr && delivery->currentDeliveryStatus() == DeliverUnitsEffect::DeliveryStatus::Returning;
}

// This id comes from the stat records, not from the single unit.
int32_t UnitIdOf(const Unit& unit) { return Kits::RecordsOf(unit).unitId; }

// d * trig / 1000 with the product in 32 bits.
int64_t MedicAttackScatter(int32_t distance, int32_t trig) noexcept {
    // Division truncates toward zero: 1500 with a trig value of -333 gives -499500, then -499.
    return static_cast<int32_t>(static_cast<int64_t>(distance) * trig) / 1000;
}

// The stat's points are given as seen from player 1; for any other index both axes change sign.
int64_t MedicAttackSide(const Unit& unit) { return unit.playerIndex() == 1 ? 1 : -1; }

bool MedicAttackAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

}  // namespace

const HealerStat& MedicAttack::healerStat() const {
    if (healerStat_ == nullptr) throw InvalidOperationException("The healer has no healer stat.");
    return *healerStat_;
}

HealerSearchStatModifier& MedicAttack::healerSearchStat() const {
    if (healerSearchStat_ == nullptr) throw InvalidOperationException("The healer has no healer search stat.");
    return *healerSearchStat_;
}

void MedicAttack::Initialize(Unit& unit) {
    // A record of another kind casts to null. healerStat() reports that a few lines down, while a
    // wrong search stat is reported only when Approach first needs it.
    healerStat_ = dynamic_cast<const HealerStat*>(Kits::RecordsOf(unit).ulmogStat.get());
    healerSearchStat_ = dynamic_cast<HealerSearchStatModifier*>(Kits::ModifiersOf(unit).targetSearchStat.get());
    const HealerStat& stat = healerStat();

    const int64_t s = MedicAttackSide(unit);
    retreatPosition = Vector2Fixed(WrapMul(s, stat.retreatPointX), WrapMul(s, stat.retreatPointY));

    Lockstep::Math::RandomSystem& random = Kits::RandomOf(unit);
    // Distance first, then angle: both draws advance the battle's shared generator, so swapping or
    // dropping one changes what later draws return. An offset of 3000 draws the distance with 1500
    // as its bound.
    const int32_t distance = random.genrand_intToN(static_cast<int32_t>(stat.retreatPointOffset) / 2);
    const int32_t angle = random.genrand_intToN(360);
    retreatPositionOffset = Vector2Fixed(MedicAttackScatter(distance, Trig::Cos(angle)), MedicAttackScatter(distance, Trig::Sin(angle)));

    // Kept squared and divided by 1000 to match LengthSquared in MoveToRetreatPosition: a distance
    // of 2000 is stored as 4000.
    retreatStopDistance = WrapMul(stat.retreatStopDistance, stat.retreatStopDistance) / 1000;
}

// Places the retreat point behind the own unit nearest to the enemy castle along Y, or at the
// stat's default point.
void MedicAttack::SetRetreatPosition(Unit& unit) {
    const HealerStat& stat = healerStat();
    const int64_t s = MedicAttackSide(unit);
    const Unit* enemyCastle = unit.GetDefaultTarget();
    if (enemyCastle == nullptr) throw InvalidOperationException("The healer's enemy has no castle.");
    const UnitTracker* tracker = Kits::ContextOf(unit).services.unitTracker.get();
    if (tracker == nullptr) throw InvalidOperationException("The healer's battle has no unit tracker.");

    const Unit* front = nullptr;
    const int32_t player = unit.playerIndex();
    if (player == 0 || player == 1) {
        int64_t best = 2147483647;
        const int32_t ownId = UnitIdOf(unit);
        for (const Unit* other : tracker->activePlayerUnits[static_cast<std::size_t>(player)]) {
            if (Kits::IsBuilding(*other)) continue;
            // A mechanic follows only ulmogs, the other healer only units that are not.
            if (Kits::IsUlmog(*other) != isMechanic) continue;
            // Leaves out the healer itself and others with its unit id, so they don't take each
            // other as the front.
            if (UnitIdOf(*other) == ownId) continue;
            const int64_t difference = Lockstep::Math::IntExtensions::Abs(WrapSub(other->Position.Y, enemyCastle->Position.Y));
            // Strictly less, so of two equally near units the first in the tracker's list stays.
            if (difference < best) {
                best = difference;
                front = other;
            }
        }
    }

    // With retreatPointY 10000 and offset 3000, a front unit of player 1 at Y 4000 gives (0,
    // 7000); one at Y 12000 is too far back and the default point applies.
    if (front != nullptr && Lockstep::Math::IntExtensions::Abs(front->Position.Y) < stat.retreatPointY)
        retreatPosition = Vector2Fixed(0, WrapAdd(front->Position.Y, WrapMul(s, stat.retreatPointOffset)));
    else
        retreatPosition = Vector2Fixed(WrapMul(s, stat.retreatPointX), WrapMul(s, stat.retreatPointY));
    // The scatter is the one drawn in Initialize, so recomputing the point doesn't make the healer
    // jitter.
    retreatPosition = retreatPosition + retreatPositionOffset;
}

void MedicAttack::MoveToRetreatPosition(Unit& unit) {
    IUnitMovement& movement = Kits::MovementOf(unit);
    if ((unit.Position - retreatPosition).LengthSquared() <= retreatStopDistance)
        movement.Stop(unit);
    else
        movement.ApproachPosition(unit, retreatPosition);
}

void MedicAttack::GoToRetreatPosition(Unit& unit) {
    SetRetreatPosition(unit);
    MoveToRetreatPosition(unit);
}

void MedicAttack::TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    if (targetUnit == nullptr) {
        GoToRetreatPosition(unit);
        SetCurrentTarget(nullptr);
        // The next Attack therefore enters Approach, which finds no target and schedules a new
        // search.
        SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
        return;
    }
    // Has to come before the base call: the limiter update still needs currentTarget() to be the
    // old target.
    if (isMechanic) UpdateMechanicLimiters(unit, *targetUnit);
    BaseAttack::TargetFound(unit, targetIndex, targetUnit);
}

void MedicAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    // Cleared on every result, found or not, so that Approach may schedule the next optional
    // search.
    optionalTargetSearchScheduled = false;
    if (targetUnit == nullptr) {
        TargetFound(unit, targetIndex, nullptr);
        return;
    }
    if (isMechanic) UpdateMechanicLimiters(unit, *targetUnit);
    BaseAttack::TargetFound(unit, targetIndex, targetUnit);
}

void MedicAttack::UpdateMechanicLimiters(Unit& unit, Unit& targetUnit) {
    // In mid-attack the mechanic keeps its present place.
    if (MedicAttackAttacking(currentAttackPhase())) return;
    // The old place is given up before a new one is taken; if both targets are the same unit, the
    // mechanic is removed and added again.
    if (Unit* current = currentTarget())
        if (auto* old = current->GetUnitEffect<MechanicLimiterEffect>()) old->RemoveMechanic(unit);
    auto* limiter = targetUnit.GetUnitEffect<MechanicLimiterEffect>();
    if (limiter == nullptr) {
        BattlefieldContext& context = Kits::ContextOf(unit);
        // The first mechanic sets the slot count from its own record; later ones join this limiter
        // as it is.
        limiter = &context.Spawn<MechanicLimiterEffect>(healerStat().healersPerTarget, context.memory());
        targetUnit.AddEffect(*limiter);
    }
    limiter->AddMechanic(unit);
}

void MedicAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    if (currentAttackPhase() == AttackPhase::ApproachingTarget) {
        Approach(unit, elapsedMilliseconds);
        return;
    }
    // The search and the two attack phases are the base's, on the single-attack stat.
    BaseAttack::Attack(unit, elapsedMilliseconds);
}

void MedicAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const SingleAttackStatModifier& stats = SingleAttackStats(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
    // Until the delay has run out the healer neither moves nor checks its target. With a delay of
    // 500 and steps of 200, the third call completes it but still returns, and the fourth goes on.
    if (firstAttackDelay > 0 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (target == nullptr || !target->Alive || (isMechanic && ReturningTransport(*target))) {
        // Toward the stored point; it is recomputed only when a search finds nobody.
        MoveToRetreatPosition(unit);
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }
    // A healed target only restarts the search; no movement order is given here.
    if (!BelowFullHealth(*target)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    IUnitMovement& movement = Kits::MovementOf(unit);
    const HealerSearchStatModifier& search = healerSearchStat();
    if (Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(
            unit.Position, stats.attackRange, *target,
            [&search](int32_t flags) { return search.allyVerificationPredicate(flags); })) {
        // If the unit can't stop yet, the phase stays ApproachingTarget and the next call tries
        // again.
        if (!movement.Stop(unit)) return;
        AttackStarted(unit);
        // This call's time already counts toward the attack.
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        return;
    }

    if (unit.SeekBehavior == Lockstep::Unit::SeekBehaviors::None) movement.ApproachTarget(unit, target);
    // Looks for a better target on the way, with one such search pending at a time.
    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void MedicAttack::AttackStarted(Unit& unit) { AttackVisuals::Started(unit, 0, currentTarget()); }

void MedicAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The healer healed without a target.");
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The healer has no damage component.");
    // The heal is applied as attack 0, the index the visuals use too, and the hit is shown after
    // it.
    unit.unitDamage->ApplyDamage(0, unit, target);
    AttackVisuals::HitTarget(unit, 0, target);
}

void MedicAttack::AttackInterrupted(Unit& unit) { AttackVisuals::Interrupted(unit, 0); }

}  // namespace Quarrystone::Drovn::Game
