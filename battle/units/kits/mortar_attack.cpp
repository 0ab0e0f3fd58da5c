/*
 * Advances the mortar by one phase step per frame and keeps two facts beside the phase: whether
 * the gun is set up and which of three timed actions is running. Attack runs the buffers down,
 * refreshes the retreat flag and then acts on the phase; Approach holds nearly all decisions and
 * hands an action to Start. An action passes through StartingAttack and FinishingAttack on one
 * clock, and AttackFinished changes the set-up state and loads the opposite buffer. Set-up and
 * take-down therefore use the same path as a shot, and only AttackLaunched tells them apart.
 */
#include "battle/units/kits/mortar_attack.h"

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/kit_support.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

// The enum's numeric values are the positions in the duration arrays and the index given to the
// visuals, so reordering the enum would pair actions with the wrong timings.
int32_t MortarAttackIndex(MortarAttack::ActiveAttackType type) noexcept { return static_cast<int32_t>(type); }

}  // namespace

// UpdateRetreat calls this before the phase switch, so a unit with another kind of record throws
// on its first Attack, whatever its phase.
const MortarStat& MortarAttack::Stat() const {
    if (mortarStat_ == nullptr) throw InvalidOperationException("The mortar has no mortar stat.");
    return *mortarStat_;
}

void MortarAttack::Initialize(Unit& unit) {
    mortarStat_ = dynamic_cast<const MortarStat*>(Kits::RecordsOf(unit).ulmogStat.get());
}

// An answer that arrives during an action is dropped, so a shot keeps the target it started with.
// A null answer is stored too; the next Approach sees it and searches again.
void MortarAttack::TargetFound(Unit& unit, int32_t /*targetIndex*/, Unit* targetUnit) {
    const AttackPhase phase = currentAttackPhase();
    if (phase != AttackPhase::StartTargetSearch && phase != AttackPhase::WaitingForTarget &&
        phase != AttackPhase::ApproachingTarget)
        return;
    SetCurrentTarget(targetUnit);
    if (!isSetUp_) Kits::MovementOf(unit).ApproachTarget(unit, targetUnit);
    SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
}

void MortarAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    // A buffer is reduced only while positive, so it may end below zero and then stays put: 30
    // left with a 50 ms frame gives -20. Tests must therefore compare with zero as a bound, not
    // for equality.
    if (setupBufferRemaining_ > 0) setupBufferRemaining_ = WrapSub(setupBufferRemaining_, elapsedMilliseconds);
    if (takedownBufferRemaining_ > 0)
        takedownBufferRemaining_ = WrapSub(takedownBufferRemaining_, elapsedMilliseconds);
    // Must come before the switch, so that Approach decides with this frame's retreat flag.
    UpdateRetreat(unit, elapsedMilliseconds);

    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch:
            if (Kits::MovementOf(unit).MovementState() == Game::MovementState::Immobilized) return;
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        case AttackPhase::WaitingForTarget:
            return;
        case AttackPhase::ApproachingTarget:
            Approach(unit, elapsedMilliseconds);
            return;
        case AttackPhase::StartingAttack: {
            // Start already counted the starting frame. With 50 ms frames and a damage moment of
            // 500, the count begins at 50 and the launch comes nine frames later.
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            auto& untilDamage = Kits::MultipleAttackStatsOf(unit).durationsUntilDamage;
            if (currentAttackElapsedMilliseconds() >= Kits::EntryOf(untilDamage, MortarAttackIndex(activeAttackType_), "damage moment")) {
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        }
        case AttackPhase::FinishingAttack: {
            // The clock is not reset at the launch, so attackDurations are measured from the start
            // of the action and include the time until damage.
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            auto& durations = Kits::MultipleAttackStatsOf(unit).attackDurations;
            if (currentAttackElapsedMilliseconds() >= Kits::EntryOf(durations, MortarAttackIndex(activeAttackType_), "duration")) {
                AttackFinished(unit);
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
            }
            return;
        }
    }
}

void MortarAttack::UpdateRetreat(Unit& unit, int64_t elapsedMilliseconds) {
    const MortarStat& stat = Stat();
    // Behind its retreat line (toward its own castle) a mortar never retreats.
    const bool behindLine = unit.playerIndex() == 0 ? unit.Position.Y <= -stat.retreatMaxY
                                                    : unit.Position.Y >= stat.retreatMaxY;
    if (behindLine) {
        // The scan timer and the last scan result are left as they are here, so on crossing the
        // line again the old result counts until the next scan.
        SetRetreating(false);
        return;
    }

    retreatTickMilliseconds_ = WrapAdd(retreatTickMilliseconds_, elapsedMilliseconds);
    if (retreatTickMilliseconds_ >= stat.retreatTickDuration) {
        // The surplus is carried over: with a period of 500, a count of 520 leaves 20. At most one
        // scan runs per frame.
        retreatTickMilliseconds_ = WrapSub(retreatTickMilliseconds_, stat.retreatTickDuration);
        overlapCircle_.SetCenterPoint(unit.Position);
        // Separate radii for starting and stopping allow hysteresis. With a start of 3000 and a
        // stop of 5000, an enemy at 4000 does not trigger a retreat but keeps a running one going.
        overlapCircle_.SetShapeRadius(retreating() ? stat.retreatStopRadius : stat.retreatStartRadius);
        enemiesInRetreatRadius_ = false;
        const TargetSearchStatModifier& search = Kits::TargetSearchOf(unit);
        for (Lockstep::SpatialSystem::ISpatialObject* object : Kits::PartitionOf(unit).ListOverlappedObjects(
                 overlapCircle_, [&search](int32_t flags) { return search.targetVerificationPredicate(flags); })) {
            if (!Kits::IsBuilding(Kits::UnitOf(object))) {
                enemiesInRetreatRadius_ = true;
                break;
            }
        }
    }

    if (retreating() && !enemiesInRetreatRadius_)
        SetRetreating(false);
    else if (!retreating() && enemiesInRetreatRadius_)
        SetRetreating(true);
}

// Runs only in ApproachingTarget, so a retreat flagged during a shot is acted on after the shot
// has finished. The order of the checks is the priority: retreat, first-attack delay, target
// validity, then range.
void MortarAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const MortarStat& stat = Stat();
    IUnitMovement& movement = Kits::MovementOf(unit);

    if (retreating() && !isSetUp_) {
        GoHome(unit);
        return;
    }
    // While the take-down buffer still runs, a retreating mortar falls through to the checks below
    // and may go on firing.
    if (retreating() && isSetUp_ && takedownBufferRemaining_ <= 0) {
        movement.Stop(unit);
        activeAttackType_ = ActiveAttackType::Takedown;
        Start(unit, elapsedMilliseconds);
        return;
    }
    if (activeAttackType_ == ActiveAttackType::Takedown) return;

    const SingleAttackStatModifier& single = SingleAttackStats(unit);
    const int32_t firstAttackDelay = single.firstAttackDelayDuration;
    if (firstAttackDelay > 0 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        // The frame that completes the delay also returns, so the mortar acts one frame later at
        // the earliest.
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (target == nullptr || !target->Alive) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    const auto* minimum = dynamic_cast<const PriorityMinimumSearchStatModifier*>(&Kits::TargetSearchOf(unit));
    if (minimum == nullptr) throw InvalidOperationException("The mortar needs a priority-minimum target search stat.");
    // A target that has come too close is dropped.
    if (TargetInRange(unit, *target, minimum->minimumSearchRadius)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    // A mortar fresh from a take-down keeps its current movement until the buffer has run out.
    if (!isSetUp_ && setupBufferRemaining_ > 0) return;

    const int64_t range = isSetUp_ ? stat.attackRangeWhileSetup : static_cast<int64_t>(single.attackRange);
    if (TargetInRange(unit, *target, range)) {
        // If the stop is refused, the phase is unchanged and the same test is made again next
        // frame.
        if (!movement.Stop(unit)) return;
        // When already set up, the type is Attack, left so by AttackFinished, and Start fires a
        // shot.
        if (!isSetUp_) activeAttackType_ = ActiveAttackType::Setup;
        Start(unit, elapsedMilliseconds);
        return;
    }

    if (!isSetUp_) {
        if (!optionalTargetSearchScheduled) {
            optionalTargetSearchScheduled = true;
            ScheduleOptionalTargetSearch(unit, 0);
        }
        return;
    }

    // Set up with the target out of range: it never follows, it takes down.
    movement.Stop(unit);
    if (takedownBufferRemaining_ > 0) return;
    activeAttackType_ = ActiveAttackType::Takedown;
    Start(unit, elapsedMilliseconds);
}

// The caller sets activeAttackType_ first, because AttackStarted reads it.
void MortarAttack::Start(Unit& unit, int64_t elapsedMilliseconds) {
    AttackStarted(unit);
    SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
    SetCurrentAttackPhase(AttackPhase::StartingAttack);
}

void MortarAttack::GoHome(Unit& unit) {
    Unit* home = unit.GetHomeBase();
    if (home == nullptr) throw InvalidOperationException("The mortar's side has no castle to fall back to.");
    Kits::MovementOf(unit).ApproachPosition(unit, home->Position);
}

void MortarAttack::AttackStarted(Unit& unit) {
    if (activeAttackType_ == ActiveAttackType::Setup && !attackSpeedSet_) {
        // The stat's durations are shortened in place, so a second pass would compound the
        // speed-up. The flag also limits the unit to one draw from the shared generator.
        attackSpeedSet_ = true;
        const int64_t speedUp = Kits::RandomOf(unit).genrand_intToN(Stat().attackSpeedOffset);
        MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
        for (DurationModifier& duration : stats.attackDurations) duration.DecreaseDurationWithMultiplier(speedUp);
        for (DurationModifier& duration : stats.durationsUntilDamage) duration.DecreaseDurationWithMultiplier(speedUp);
        if (unit.unitVisualizer != nullptr) unit.unitVisualizer->HandleAttackSpeedChange(speedUp);
    }
    AttackVisuals::Started(unit, MortarAttackIndex(activeAttackType_), currentTarget());
}

void MortarAttack::AttackLaunched(Unit& unit) {
    // Set-up and take-down reach their damage moment as well, but launch nothing.
    if (activeAttackType_ != ActiveAttackType::Attack) return;
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The mortar fired without a target.");
    const ProjectileStatModifier& projectile = Kits::ProjectileStatsOf(unit);
    Kits::ProjectilesOf(unit).SpawnProjectile(0, unit, *target, projectile.projectileVelocity, unit.Position, false,
                                              projectile.projectileOffsetRadius);
    AttackVisuals::HitTarget(unit, 0, target);
}

void MortarAttack::AttackFinished(Unit& unit) {
    switch (activeAttackType_) {
        case ActiveAttackType::Takedown:
            isSetUp_ = false;
            activeAttackType_ = ActiveAttackType::Attack;
            setupBufferRemaining_ = Stat().setupBufferDuration;
            // TargetFound gives no walking order while the gun is set up, and Approach gives none
            // toward a target, so the walk has to be started here.
            if (retreating())
                GoHome(unit);
            else
                Kits::MovementOf(unit).ApproachTarget(unit, currentTarget());
            return;
        case ActiveAttackType::Setup:
            takedownBufferRemaining_ = Stat().takedownBufferDuration;
            activeAttackType_ = ActiveAttackType::Attack;
            isSetUp_ = true;
            return;
        case ActiveAttackType::Attack:
            return;
    }
}

void MortarAttack::AttackInterrupted(Unit& unit) {
    // Approach returns early while the type is Takedown, so leaving it would stall the mortar. No
    // buffer is loaded, since only a finished step does that.
    activeAttackType_ = ActiveAttackType::Attack;
    AttackVisuals::Interrupted(unit, 0);
}

}  // namespace Quarrystone::Drovn::Game
