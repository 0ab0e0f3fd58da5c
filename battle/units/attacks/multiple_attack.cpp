/*
 * Runs several attackers on one unit, each with its own phase, target and clocks in
 * attackerStatuses; Attack steps them in index order. Initialize has to come first because it
 * sizes that list, and while the list is empty Attack does nothing. A step requests a target from
 * the limiter, TargetFound stores the answer, and later calls test the range, start the attack and
 * reach DamageMoment. There the subclass either applies damage directly or fires one shot or a
 * burst, and it must also choose the next phase.
 */
#include "battle/units/attacks/multiple_attack.h"

#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/fast_cast.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/view/unit_attack_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;

namespace {

// These are the phases in which an attacker holds on to its target: TargetFound refuses a new one,
// and InterruptAttacks has a running visual to break off.
bool MultipleAttackAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

TargetSearchLimiter& MultipleAttackLimiter(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.targetSearchLimiter) [[unlikely]]
        ThrowInvalidOperation("The attacking unit's battle has no target search limiter.");
    return *unit.gameSimulationContext->services.targetSearchLimiter;
}

const TargetSearchStatModifier& SearchStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->targetSearchStat) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no target search stat.");
    return *unit.unitStatsModifier->targetSearchStat;
}

const ProjectileStatModifier& MultipleAttackProjectileStats(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->projectileStat) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no projectile stat.");
    return *unit.unitStatsModifier->projectileStat;
}

ProjectileFactory& MultipleAttackFactory(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr || !unit.gameSimulationContext->services.projectileFactory) [[unlikely]]
        ThrowInvalidOperation("The attacking unit's battle has no projectile factory.");
    return *unit.gameSimulationContext->services.projectileFactory;
}

// Initialize does not compare numberOfAttacks with the lengths of the record's arrays, so each
// read is checked here instead. With three attackers and only two ranges, attacker 2 throws when
// it first tests its range, not at initialization.
size_t MultipleAttackEntry(const auto& values, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= values.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return static_cast<size_t>(i);
}

}  // namespace

const MultipleAttackStatModifier& MultipleAttacksBase::Stats(const Unit& unit) {
    const auto* stats = unit.unitStatsModifier
                            ? FastCast<const MultipleAttackStatModifier>(unit.unitStatsModifier->attackStat.get())
                            : nullptr;
    if (stats == nullptr) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no multiple-attack stat.");
    return *stats;
}

const MultipleAttacksBase::AttackerStatus& MultipleAttacksBase::StatusAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= attackerStatuses.size())
        throw ArgumentOutOfRangeException("attackIndex");
    return attackerStatuses[static_cast<size_t>(index)];
}

MultipleAttacksBase::AttackerStatus& MultipleAttacksBase::StatusAt(int32_t index) {
    // Casting const away is allowed because this overload can only be called on an object that is
    // not const itself.
    return const_cast<AttackerStatus&>(static_cast<const MultipleAttacksBase&>(*this).StatusAt(index));
}

void MultipleAttacksBase::Initialize(Unit& unit) {
    BattleMemory* memory = unit.gameSimulationContext != nullptr ? unit.gameSimulationContext->memory() : nullptr;
    // Builds a fresh list, so a second call forgets all targets, phases and clocks without showing
    // an interrupted visual.
    attackerStatuses = BattleList<AttackerStatus>(static_cast<size_t>(Stats(unit).numberOfAttacks), AttackerStatus{},
                                                  BattleAllocator<AttackerStatus>(memory));
}

void MultipleAttacksBase::TargetFound(Unit& /*unit*/, int32_t targetIndex, Unit* targetUnit) {
    AttackerStatus& status = StatusAt(targetIndex);
    // An answer that comes in the middle of an attack is dropped, so the target cannot change
    // between the start and the damage moment. In the other phases it is taken, even before a
    // search was requested. A null target is taken as well; the next step then finds nothing to
    // attack and asks again.
    if (MultipleAttackAttacking(status.currentAttackPhase)) return;
    status.currentAttackTarget = targetUnit;
    status.currentAttackPhase = AttackPhase::ApproachingTarget;
    // Runs for each accepted answer, also when it names the same unit as before, so a burst
    // attacker then starts its clock from zero.
    NewTarget(status);
}

void MultipleAttacksBase::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    TargetFound(unit, targetIndex, targetUnit);
}

void MultipleAttacksBase::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    // Indexed anew at every step: nothing here changes the list, but it costs nothing.
    for (size_t index = 0; index < attackerStatuses.size(); ++index) {
        const auto i = static_cast<int32_t>(index);
        AttackerStatus& status = attackerStatuses[index];
        switch (status.currentAttackPhase) {
            case AttackPhase::StartTargetSearch: {
                if (unit.unitMovement == nullptr) [[unlikely]]
                    ThrowInvalidOperation("The attacking unit has no movement component.");
                if (unit.unitMovement->MovementState() == MovementState::Immobilized ||
                    unit.unitMovement->DesiredMovementState() == MovementState::Immobilized)
                    return;  // the later attackers wait too
                MultipleAttackLimiter(unit).ScheduleTargetSearch(unit, i);
                status.currentAttackPhase = AttackPhase::WaitingForTarget;
                break;
            }
            case AttackPhase::WaitingForTarget:
                break;
            case AttackPhase::ApproachingTarget: {
                Unit* target = status.currentAttackTarget;
                if (target == nullptr || !target->Alive) {
                    MultipleAttackLimiter(unit).ScheduleTargetSearch(unit, i);
                    status.currentAttackPhase = AttackPhase::WaitingForTarget;
                    break;
                }
                const MultipleAttackStatModifier& stats = Stats(unit);
                // The range is measured from the gun, not from the unit's centre. The offset is
                // added as it stands, without being turned to the unit's facing.
                const Vector2Fixed gun = unit.Position + Vector2Fixed(stats.attackPositionOffsets[MultipleAttackEntry(stats.attackPositionOffsets, i)]);
                const int64_t range = stats.attackRanges[MultipleAttackEntry(stats.attackRanges, i)];
                const TargetSearchStatModifier& search = SearchStats(unit);
                // The search record's flag predicate goes in along with the radius. Whatever makes
                // the answer false, the attacker gives up this target and asks for another.
                if (Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(
                        gun, range, *target,
                        [&search](int32_t flags) { return search.targetVerificationPredicate(flags); })) {
                    AttackVisuals::Started(unit, i, target);
                    status.currentAttackPhase = AttackPhase::StartingAttack;
                    // The clock begins with this call's time, but damage comes on the next call at
                    // the earliest, even when the duration until damage is 0.
                    status.currentAttackElapsedMilliseconds = elapsedMilliseconds;
                } else {
                    MultipleAttackLimiter(unit).ScheduleTargetSearch(unit, i);
                    status.currentAttackPhase = AttackPhase::WaitingForTarget;
                }
                break;
            }
            case AttackPhase::StartingAttack: {
                status.currentAttackElapsedMilliseconds =
                    WrapAdd(status.currentAttackElapsedMilliseconds, elapsedMilliseconds);
                const MultipleAttackStatModifier& stats = Stats(unit);
                // The clock stays at or above this limit once reached. A DamageMoment that left
                // the phase at StartingAttack would therefore be called again on every following
                // step.
                if (status.currentAttackElapsedMilliseconds >=
                    stats.durationsUntilDamage[MultipleAttackEntry(stats.durationsUntilDamage, i)])
                    DamageMoment(unit, i, status, elapsedMilliseconds);
                break;
            }
            case AttackPhase::FinishingAttack: {
                status.currentAttackElapsedMilliseconds =
                    WrapAdd(status.currentAttackElapsedMilliseconds, elapsedMilliseconds);
                const MultipleAttackStatModifier& stats = Stats(unit);
                // Measured from the start of the attack. The surplus is not carried over, and the
                // next start has to pass the target and range tests again.
                if (status.currentAttackElapsedMilliseconds >= stats.attackDurations[MultipleAttackEntry(stats.attackDurations, i)]) {
                    status.currentAttackPhase = AttackPhase::ApproachingTarget;
                    status.currentAttackElapsedMilliseconds = 0;
                }
                break;
            }
        }
    }
}

void MultipleAttacksBase::InterruptAttacks(Unit& unit) {
    IUnitAttackVisualizer* visualizer = AttackVisuals::Of(unit);
    for (size_t index = 0; index < attackerStatuses.size(); ++index) {
        AttackerStatus& status = attackerStatuses[index];
        // The phase must be read before it is overwritten below, or no attacker would count as
        // attacking. Target and clocks stay as they are: the next start overwrites the attack
        // clock, and the next accepted answer replaces the target and, for ranged attackers,
        // clears the burst clock.
        if (visualizer != nullptr && MultipleAttackAttacking(status.currentAttackPhase))
            visualizer->AttackInterrupted(static_cast<int32_t>(index));
        status.currentAttackPhase = AttackPhase::StartTargetSearch;
    }
}

bool MultipleAttacksBase::VerifyTargetObject(Lockstep::SpatialSystem::ISpatialObject& spatialObject) {
    for (const AttackerStatus& status : attackerStatuses) {
        // Both sides are compared as ISpatialObject pointers, since that base may lie at another
        // address than the Unit itself. A target stays in its entry until another answer replaces
        // it, so it is also refused while its attacker waits for a new one.
        if (status.currentAttackTarget != nullptr &&
            static_cast<Lockstep::SpatialSystem::ISpatialObject*>(status.currentAttackTarget) == &spatialObject)
            return false;
    }
    return true;
}

Unit* MultipleAttacksBase::GetCurrentAttackTarget(int32_t attackIndex) const {
    return StatusAt(attackIndex).currentAttackTarget;
}

AttackPhase MultipleAttacksBase::GetAttackPhase(int32_t attackIndex) const {
    return StatusAt(attackIndex).currentAttackPhase;
}

void MultipleLineAttacks::DamageMoment(Unit& unit, int32_t i, AttackerStatus& status, int64_t /*elapsedMilliseconds*/) {
    if (unit.unitDamage == nullptr) [[unlikely]]
        ThrowInvalidOperation("The attacking unit has no damage component.");
    unit.unitDamage->ApplyDamage(i, unit, status.currentAttackTarget);
    // The attack clock runs on from here, so even an attack already past its full duration
    // finishes on the next call and not in this one.
    status.currentAttackPhase = AttackPhase::FinishingAttack;
}

void MultipleRangedAttacks::NewTarget(AttackerStatus& status) {
    // The two values are cleared together because only their difference matters. The first shot of
    // a burst is then due one full interval after zero.
    status.currentBurstElapsedMilliseconds = 0;
    status.lastProjectileMilliseconds = 0;
}

void MultipleRangedAttacks::DamageMoment(Unit& unit, int32_t i, AttackerStatus& status, int64_t elapsedMilliseconds) {
    const MultipleAttackStatModifier& stats = Stats(unit);
    // Chosen anew at every damage moment, so frame length matters. With 100 ms until damage and a
    // duration of 120, calls of 50 ms arrive here at 100 and fire a single shot, while calls of
    // 100 ms arrive at 200 and take the burst path.
    if (status.currentAttackElapsedMilliseconds < stats.attackDurations[MultipleAttackEntry(stats.attackDurations, i)]) {
        if (status.currentAttackTarget == nullptr) [[unlikely]]
            ThrowInvalidOperation("A ranged attacker fired without a target.");
        MultipleAttackFactory(unit).SpawnProjectile(i, unit, *status.currentAttackTarget, MultipleAttackProjectileStats(unit).projectileVelocity,
                                      unit.Position);
        status.currentAttackPhase = AttackPhase::FinishingAttack;
        return;
    }
    SpawnProjectiles(unit, i, elapsedMilliseconds);
    // A burst has used up its duration, so it skips FinishingAttack. Going through
    // ApproachingTarget has target and range tested again before the next one.
    status.currentAttackPhase = AttackPhase::ApproachingTarget;
    status.currentAttackElapsedMilliseconds = 0;
}

void MultipleRangedAttacks::SpawnProjectiles(Unit& unit, int32_t attackerStatusIndex, int64_t elapsedMilliseconds) {
    AttackerStatus& status = StatusAt(attackerStatusIndex);
    if (status.currentAttackTarget == nullptr) [[unlikely]]
        ThrowInvalidOperation("A ranged attacker fired without a target.");
    Unit& target = *status.currentAttackTarget;
    const MultipleAttackStatModifier& stats = Stats(unit);
    const ProjectileStatModifier& projectile = MultipleAttackProjectileStats(unit);
    const int64_t interval = stats.attackDurations[MultipleAttackEntry(stats.attackDurations, attackerStatusIndex)];

    // Only the firing call's time is added, not the whole attack's. For example, with an interval
    // of 40, a last due time of 0 and the clock now at 100, shots due at 40 and 80 leave, and the
    // remaining 20 ms count toward the next one.
    status.currentBurstElapsedMilliseconds = WrapAdd(status.currentBurstElapsedMilliseconds, elapsedMilliseconds);
    const int64_t burstClock = status.currentBurstElapsedMilliseconds;
    const int32_t limit = projectile.maxProjectilesPerFrame;
    // Runs one turn past the last permitted shot, and that turn only clears the backlog. In the
    // example above with a limit of 1, the shot due at 40 leaves, (100 - 40) / 40 gives 1 skipped
    // interval, and the last due time moves to 80. The 20 ms remainder survives, so the rhythm is
    // kept. A limit of 0 fires nothing and goes straight to this step.
    for (int32_t n = 0; n <= limit; ++n) {
        if (n == limit) {
            const int64_t skipped = Div(WrapSub(burstClock, status.lastProjectileMilliseconds), interval);
            status.lastProjectileMilliseconds = WrapAdd(status.lastProjectileMilliseconds, WrapMul(skipped, interval));
            return;
        }
        const int64_t due = WrapAdd(status.lastProjectileMilliseconds, interval);
        if (burstClock < due) return;
        const int64_t lateness = WrapSub(burstClock, due);
        const int64_t velocity = projectile.projectileVelocity;
        const Vector2Fixed direction = (target.Position - unit.Position).Normalized();
        // Velocity is per second and lateness in milliseconds, hence the 1000. At velocity 2000, a
        // shot 60 ms late starts 120 ahead of the unit. Multiplying first keeps the fraction: 1500
        // * 7 / 1000 is 10, whereas dividing first would give 7.
        const Vector2Fixed spawnPosition = unit.Position + direction * (WrapMul(velocity, lateness) / 1000);
        MultipleAttackFactory(unit).SpawnProjectile(attackerStatusIndex, unit, target, velocity, spawnPosition);
        // Set to the due time and not to the burst clock; otherwise each shot's lateness would be
        // added to the following interval and the rate of fire would sink.
        status.lastProjectileMilliseconds = due;
    }
}

}  // namespace Quarrystone::Drovn::Game
