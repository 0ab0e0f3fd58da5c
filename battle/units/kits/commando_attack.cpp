/*
 * Runs a fighter that plants one charge and then fights with a gun. Attack is a phase machine: a
 * search leads to Approach, which picks charge or gun and calls Start, and two timed phases then
 * launch and finish the attack on one elapsed clock. hasExplosives_ and activeAttackType_ steer
 * the branches, and planting clears the first. The planted charge is a separate frame handler that
 * takes its damage and fuse at planting, then counts down by itself while following its target's
 * position and rotation. Initialize must run before Attack, since it sets the stat record and the
 * speed to return to.
 */
#include "battle/units/kits/commando_attack.h"

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/targeting/target_finders.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

// Returns a reference into the unit's own modifiers, so a change made through it, as in
// SetMoveSpeed, alters the live stat.
MovementStatModifier& CommandoAttackMovementStatsOf(const Unit& unit) {
    UnitStatsModifier& modifiers = Kits::ModifiersOf(unit);
    if (!modifiers.movementStat) throw InvalidOperationException("The commando has no movement stat.");
    return *modifiers.movementStat;
}

// The unit's movement speed base becomes speed, and the movement takes the result at once.
void SetMoveSpeed(Unit& unit, int64_t speed) {
    // The base changes first because SetCurrentSpeed is handed this same modifier; in the other
    // order the movement would be given the old speed.
    IntModifier& movementSpeed = CommandoAttackMovementStatsOf(unit).movementSpeed;
    movementSpeed.SetNewBaseStat(static_cast<int32_t>(speed));
    Kits::MovementOf(unit).SetCurrentSpeed(unit, movementSpeed);
}

Lockstep::Simulation::ILockstepSimulation& LoopOf(const BattlefieldContext& context) {
    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep loop.");
    return *context.lockstepSimulation;
}

}  // namespace

// Throws until Initialize has found a CommandoStat, so callers never have to test for null.
const CommandoStat& CommandoAttack::commandoStat() const {
    if (commandoStat_ == nullptr) throw InvalidOperationException("The commando has no commando stat.");
    return *commandoStat_;
}

void CommandoAttack::Initialize(Unit& unit) {
    // A record of another type leaves the pointer null, and the commandoStat() call at the end of
    // this method then throws.
    commandoStat_ = dynamic_cast<const CommandoStat*>(Kits::RecordsOf(unit).ulmogStat.get());
    hasExplosives_ = true;
    // Must be read before SetMoveSpeed replaces the base, or AttackLaunched would later restore
    // the stealth speed instead of the regular one.
    regularMoveSpeed_ = static_cast<int32_t>(CommandoAttackMovementStatsOf(unit).movementSpeed);
    Kits::MovementOf(unit).SetOverrideDeceleration(true);
    SetMoveSpeed(unit, commandoStat().stealthMoveSpeed);
}

bool CommandoAttack::ValidTarget(const Unit& unit, const Unit* target) const {
    if (target == nullptr || !target->Alive) return false;
    // A capture point counts only while another team holds it; a neutral one or one of the unit's
    // own side is refused. For other living targets no side is compared here, so that choice rests
    // with the target search.
    if (const CapturePointEffect* point = target->GetAlwaysUpdateEffect<CapturePointEffect>())
        return point->teamIndex != CapturePointEffect::kNoTeam && point->teamIndex != unit.playerIndex();
    return true;
}

void CommandoAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch: {
            // An immobilized unit, or one about to be, stays in this phase and tests again on the
            // next call, so the search starts once it can move.
            const IUnitMovement& movement = Kits::MovementOf(unit);
            if (movement.MovementState() == Game::MovementState::Immobilized ||
                movement.DesiredMovementState() == Game::MovementState::Immobilized)
                return;
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        }
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack: {
            // Start has already put one frame's time on this clock. With 50 ms frames and a damage
            // moment of 100, Start leaves 50, the next call reaches 100 and the attack launches.
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            const int32_t index = activeAttackType_ == ActiveAttackType::Explosive ? 1 : 0;
            auto& untilDamage = Kits::MultipleAttackStatsOf(unit).durationsUntilDamage;
            if (currentAttackElapsedMilliseconds() >= Kits::EntryOf(untilDamage, index, "damage moment")) {
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        }
        case AttackPhase::FinishingAttack:
            // The clock is not reset at launch, so the durations below count from the start of the
            // attack, not from the hit or the planting.
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            if (activeAttackType_ == ActiveAttackType::Explosive) {
                const CommandoStat& stat = commandoStat();
                // The fuse is tested before the run, so a run duration equal to or above the fuse
                // duration never reaches the stop below.
                if (currentAttackElapsedMilliseconds() >= stat.explosiveFuseDuration) {
                    AttackFinished(unit);
                    SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                    SetCurrentAttackElapsedMilliseconds(0);
                    // Without a target the next Approach fails ValidTarget and schedules a search,
                    // which then uses the finder that AttackFinished has just installed.
                    SetCurrentTarget(nullptr);
                } else if (currentAttackElapsedMilliseconds() >= stat.explosiveRunDuration) {
                    Kits::MovementOf(unit).Stop(unit);
                    AttackVisuals::HitTarget(unit, 2, currentTarget());
                }
                return;
            }
            if (currentAttackElapsedMilliseconds() >=
                Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).attackDurations, 0, "duration")) {
                // Does nothing after a gun attack, because AttackFinished returns early for it.
                // The target is kept, so Approach can fire at it again.
                AttackFinished(unit);
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
            }
            return;
    }
}

void CommandoAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    // The delay is served once, before the first attack. With a delay of 500 and 50 ms frames the
    // tenth call completes it but still returns, so the eleventh is the first to look at the
    // target.
    const int32_t firstAttackDelay = SingleAttackStats(unit).firstAttackDelayDuration;
    if (firstAttackDelay > 0 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (!ValidTarget(unit, target)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    IUnitMovement& movement = Kits::MovementOf(unit);
    // While the charge is unused the gun is never considered, even for a target within gun range.
    if (hasExplosives_) {
        activeAttackType_ = ActiveAttackType::Explosive;
        const TargetSearchStatModifier& search = Kits::TargetSearchOf(unit);
        const bool inRange = Lockstep::SpatialSystem::SpatialPartition::ValidObjectInRadius(
            unit.Position, Kits::EntryOf(stats.attackRanges, 1, "range"), *target,
            [&search](int32_t flags) { return search.splashTargetPredicate(flags); });
        // Stop is called only when the target is in range, and the attack starts only if it
        // returns true; otherwise control falls through to the optional search and Approach tries
        // again on the next call.
        if (inRange && movement.Stop(unit)) {
            Start(unit, elapsedMilliseconds);
            return;
        }
    } else if (TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, 0, "range"))) {
        activeAttackType_ = ActiveAttackType::SMG;
        if (movement.Stop(unit)) {
            Start(unit, elapsedMilliseconds);
            return;
        }
    }

    // The flag keeps a new optional search from being scheduled on every frame of the approach.
    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void CommandoAttack::Start(Unit& unit, int64_t elapsedMilliseconds) {
    AttackStarted(unit);
    SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
    SetCurrentAttackPhase(AttackPhase::StartingAttack);
}

void CommandoAttack::AttackStarted(Unit& unit) {
    AttackVisuals::Started(unit, activeAttackType_ == ActiveAttackType::Explosive ? 1 : 0, currentTarget());
}

void CommandoAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The commando attacked without a target.");

    if (activeAttackType_ == ActiveAttackType::SMG) {
        if (unit.unitDamage == nullptr) throw InvalidOperationException("The commando has no damage component.");
        unit.unitDamage->ApplyDamage(0, unit, target);
        AttackVisuals::HitTarget(unit, 0, target);
        return;
    }

    // The charge is set up while the commando still stands where it attacked, because Initialize
    // derives the spot on the target's rim from that position.
    Kits::ContextOf(unit).Spawn<ExplosivesFrameHandler>().Initialize(unit, *target);
    hasExplosives_ = false;
    Kits::MovementOf(unit).SetOverrideDeceleration(false);
    // The regular speed returns before ApproachPosition below, so the escape is not run at stealth
    // speed.
    SetMoveSpeed(unit, regularMoveSpeed_);

    // Straight away from the target.
    const int32_t angle = static_cast<int32_t>(Vector2Fixed::Heading(target->Position, unit.Position) / 1000);
    // Sine fills the first component and cosine the second, so angle 0 points along the second
    // axis. The division above drops the fraction of a degree: a heading of 45678 becomes 45.
    const Vector2Fixed direction(int64_t{Trig::Sin(angle)}, int64_t{Trig::Cos(angle)});
    Kits::MovementOf(unit).ApproachPosition(unit, unit.Position + direction * 100000);
    AttackVisuals::HitTarget(unit, 1, target);
}

void CommandoAttack::AttackFinished(Unit& unit) {
    // Passes only once per charge: the next line switches to the gun, so a second call, or one
    // before planting, changes nothing.
    if (activeAttackType_ != ActiveAttackType::Explosive || hasExplosives_) return;
    activeAttackType_ = ActiveAttackType::SMG;
    FindNearestEnemy& finder = Kits::ContextOf(unit).Spawn<FindNearestEnemy>();
    finder.Initialize(unit);
    unit.unitTarget = &finder;
    unit.MoveToGround();
}

void CommandoAttack::AttackInterrupted(Unit& unit) {
    // An interruption before the launch leaves hasExplosives_ set, so the commando can still plant
    // the charge later. The phase test needs the phase to be unchanged when this is called.
    if (activeAttackType_ == ActiveAttackType::Explosive && !hasExplosives_ &&
        currentAttackPhase() == AttackPhase::FinishingAttack)
        AttackFinished(unit);
}

void ExplosivesFrameHandler::Initialize(Unit& sourceUnit, Unit& targetUnit) {
    gameSimulationContext = &Kits::ContextOf(sourceUnit);
    const auto* stats = dynamic_cast<const LineMultiDamageStatModifier*>(Kits::ModifiersOf(sourceUnit).damageStat.get());
    if (stats == nullptr) throw InvalidOperationException("The commando needs a line-multi damage stat.");

    damage = sourceUnit.AdjustDamageDealt(stats->secondaryDamage);
    damageVsBuilding = sourceUnit.AdjustDamageDealt(stats->secondaryDamageVsBuilding);
    damageVsUlmog = sourceUnit.AdjustDamageDealt(stats->secondaryDamageVsUlmog);

    parentUnit = &targetUnit;
    // Stores the planting direction relative to the target's rotation. With a rotation of 90000
    // and a heading of 30000 the offset is 60000; if the target has turned to 120000 by the blast,
    // Explode gets 60000, the old heading turned by the same 30 degrees.
    angleOffset = WrapSub(targetUnit.Rotation, Vector2Fixed::Heading(targetUnit.Position, sourceUnit.Position));
    // Provisional: Explode moves the centre to the rim before the circle is searched.
    SetCenterPoint(targetUnit.Position);
    SetShapeRadius(stats->secondarySplashRadius);
    // A pointer into the commando's modifiers, read again at the blast, so that stat has to stay
    // alive until then even if the commando dies.
    searchStats = &Kits::TargetSearchOf(sourceUnit);

    const auto* commando = dynamic_cast<const CommandoAttack*>(sourceUnit.unitAttack);
    if (commando == nullptr) throw InvalidOperationException("Only a commando plants explosives.");
    fuseDurationRemaining = commando->commandoStat().explosiveFuseDuration;
    // Registration comes last, so a throw above never leaves a half-filled charge in the loop.
    LoopOf(*gameSimulationContext).AddFrameHandler(*this);
}

void ExplosivesFrameHandler::FrameEnd() {
    if (exploded) return;
    // A dead parent skips the countdown and sets the charge off at this frame end. The parent's
    // position and rotation are still read then, so the Unit object must outlast its death.
    if (parentUnit->Alive) {
        // One frame, whatever the frame's length.
        fuseDurationRemaining = WrapSub(fuseDurationRemaining, 50);
        // A fuse of 120 goes to 70, 20 and -30, so it blows at the third frame end; fuses round up
        // to whole frames.
        if (fuseDurationRemaining > 0) return;
    }
    Explode();
}

void ExplosivesFrameHandler::Explode() {
    exploded = true;
    const int32_t angle = static_cast<int32_t>(WrapSub(parentUnit->Rotation, angleOffset) / 1000);
    const Vector2Fixed direction(int64_t{Trig::Sin(angle)}, int64_t{Trig::Cos(angle)});
    SetCenterPoint(parentUnit->Position + direction * parentUnit->RadiusFixed);

    const TargetSearchStatModifier& search = *searchStats;
    const auto& partition = *gameSimulationContext->spatialPartition;
    for (Lockstep::SpatialSystem::ISpatialObject* object : partition.ListOverlappedObjects(
             *this, [&search](int32_t objectFlags) { return search.splashTargetPredicate(objectFlags); })) {
        Unit& hit = Kits::UnitOf(object);
        if (!hit.Alive) continue;
        // The special values can only raise the damage. With 100 base, 250 against buildings and 0
        // against ulmogs, a building takes 250 and an ulmog 100.
        int64_t amount = damage;
        if (Kits::IsBuilding(hit) && damageVsBuilding > amount) amount = damageVsBuilding;
        if (Kits::IsUlmog(hit) && damageVsUlmog > amount) amount = damageVsUlmog;
        Kits::LifeOf(hit).TakeDamage(hit, amount);
    }
    // Runs from within FrameEnd, so the loop has to accept a handler leaving during its own
    // callback.
    LoopOf(*gameSimulationContext).RemoveFrameHandler(*this);
}

}  // namespace Quarrystone::Drovn::Game
