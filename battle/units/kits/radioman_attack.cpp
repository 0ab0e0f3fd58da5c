/*
 * Drives a unit with two attacks and two targets through a per-frame phase machine: an air support
 * on the current target and a pistol shot at the secondary one. Approach picks between them by the
 * cooldown, and both then run through Start, StartingAttack and FinishingAttack on one clock. The
 * strike position is fixed when the attack starts and used when it launches, while the kind of
 * support is chosen only at the launch. Initialize must have run first, since it supplies the stat
 * and the air support.
 */
#include "battle/units/kits/radioman_attack.h"

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/kits/air_support.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/kit_support.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

// In these two phases TargetFound drops answers, so neither target can change between an attack's
// start and its launch.
bool RadiomanAttackAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

// d * trig / 1000 with the product in 32 bits, as the scatter is computed.
int32_t RadiomanAttackScatter(int32_t distance, int32_t trig) noexcept {
    // Multiplying in 64 bits avoids signed overflow before the result is cut to 32 bits: 3000000 *
    // 1000 becomes -1294967296.
    const auto product = static_cast<int32_t>(static_cast<int64_t>(distance) * trig);
    // Division truncates toward zero: 7 * -500 gives -3500 and then -3.
    return product / 1000;
}

}  // namespace

const RadiomanStat& RadiomanAttack::radiomanStat() const {
    if (radiomanStat_ == nullptr) throw InvalidOperationException("The radioman has no radioman stat.");
    return *radiomanStat_;
}

void RadiomanAttack::Initialize(Unit& unit) {
    const UnitStats& records = Kits::RecordsOf(unit);
    radiomanStat_ = dynamic_cast<const RadiomanStat*>(records.ulmogStat.get());
    // Going through radiomanStat() makes a record of the wrong kind throw here, before any frame
    // runs.
    airSupport_ = &Kits::ContextOf(unit).PrepareAirSupport(unit.playerIndex(), records.level, radiomanStat());
}

void RadiomanAttack::TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    if (RadiomanAttackAttacking(currentAttackPhase())) return;
    if (targetIndex == 1) {
        // The phase and the movement stay untouched, because this search is requested while the
        // unit is still approaching its main target.
        secondaryTarget_ = targetUnit;
        return;
    }
    SetCurrentTarget(targetUnit);
    const int64_t range = Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).attackRanges, 0, "range");
    // A null answer is also passed on and stored; Approach then finds no target and searches
    // again.
    if (targetUnit == nullptr || !TargetInRange(unit, *targetUnit, range))
        Kits::MovementOf(unit).ApproachTarget(unit, targetUnit);
    SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
}

void RadiomanAttack::OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) {
    // Cleared even if TargetFound then drops the answer during an attack; otherwise Approach could
    // not ask for another optional search.
    optionalTargetSearchScheduled = false;
    TargetFound(unit, targetIndex, targetUnit);
}

void RadiomanAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    // Not clamped at zero, so readiness is tested with <= 0. It starts at 0, which makes the first
    // air support available at once.
    airSupportCooldownRemaining_ = WrapSub(airSupportCooldownRemaining_, elapsedMilliseconds);

    // Read before the switch, yet Approach may change the type without harm, since the index is
    // used only in the two attack phases.
    const auto index = static_cast<int32_t>(activeAttackType_);
    switch (currentAttackPhase()) {
        case AttackPhase::StartTargetSearch: {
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
        case AttackPhase::StartingAttack:
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            if (currentAttackElapsedMilliseconds() >=
                Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).durationsUntilDamage, index, "damage moment")) {
                AttackLaunched(unit);
                SetCurrentAttackPhase(AttackPhase::FinishingAttack);
            }
            return;
        case AttackPhase::FinishingAttack:
            // The clock continues from the start of the attack: with a damage moment of 400 and a
            // duration of 1000, 600 ms remain after the launch.
            SetCurrentAttackElapsedMilliseconds(WrapAdd(currentAttackElapsedMilliseconds(), elapsedMilliseconds));
            if (currentAttackElapsedMilliseconds() >=
                Kits::EntryOf(Kits::MultipleAttackStatsOf(unit).attackDurations, index, "duration")) {
                AttackFinished(unit);
                SetCurrentAttackPhase(AttackPhase::ApproachingTarget);
                SetCurrentAttackElapsedMilliseconds(0);
            }
            return;
    }
}

void RadiomanAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const int32_t firstAttackDelay = SingleAttackStats(unit).firstAttackDelayDuration;
    if (firstAttackDelay >= 1 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    // Without a living main target the pistol is not used either, even if the secondary target is
    // in range.
    if (target == nullptr || !target->Alive) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    IUnitMovement& movement = Kits::MovementOf(unit);
    if (TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, 0, "range"))) {
        if (airSupportCooldownRemaining_ <= 0) {
            // The cooldown is charged only once the unit has stopped. A refused stop costs nothing
            // and falls through to the optional search below.
            if (movement.Stop(unit)) {
                airSupportCooldownRemaining_ = radiomanStat().airSupportCooldown;
                activeAttackType_ = ActiveAttackType::AirSupport;
                Start(unit, elapsedMilliseconds);
                return;
            }
        } else if (secondaryTarget_ != nullptr && secondaryTarget_->Alive &&
                   TargetInRange(unit, *secondaryTarget_, Kits::EntryOf(stats.attackRanges, 1, "range"))) {
            if (movement.Stop(unit)) {
                activeAttackType_ = ActiveAttackType::Pistol;
                Start(unit, elapsedMilliseconds);
                return;
            }
        } else {
            // Asked again every frame until the search finds one.
            ScheduleTargetSearch(unit, 1);
        }
    }

    if (!optionalTargetSearchScheduled) {
        // Set before the call, so that an answer delivered during it could still clear the flag.
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

// activeAttackType_ must be set before this call, because AttackStarted uses it to choose the
// target and to decide whether a strike position is drawn.
void RadiomanAttack::Start(Unit& unit, int64_t elapsedMilliseconds) {
    AttackStarted(unit);
    SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
    SetCurrentAttackPhase(AttackPhase::StartingAttack);
}

void RadiomanAttack::AttackStarted(Unit& unit) {
    if (activeAttackType_ == ActiveAttackType::Pistol) {
        AttackVisuals::Started(unit, 1, secondaryTarget_);
        return;
    }
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The radioman called air support without a target.");
    ChooseStrikePosition(unit, *target);
    AttackVisuals::Started(unit, 0, target);
}

// A troop of radius 1000 gets a distance of 0 to 499 around its centre. A castle of radius 2000 at
// Y -20000 has the point moved to Y -19000, and again a distance of 0 to 499.
void RadiomanAttack::ChooseStrikePosition(Unit& unit, const Unit& target) {
    Vector2Fixed point = target.Position;
    const auto radius = static_cast<int32_t>(target.RadiusFixed);
    int32_t limit = radius / 2;
    const UnitStats* records = target.unitStatsModifier ? target.unitStatsModifier->unitStats.get() : nullptr;
    if (records != nullptr && records->lifeStat && records->lifeStat->isCastle) {
        // A castle is hit on its side toward the centre line.
        point.Y = point.Y <= 0 ? WrapAdd(point.Y, int64_t{radius / 2}) : WrapSub(point.Y, int64_t{radius / 2});
        limit = radius / 4;
    }
    Lockstep::Math::RandomSystem& random = Kits::RandomOf(unit);
    // Distance must be drawn before angle; swapping the two would give different strike points
    // from the same generator state.
    const int32_t distance = random.genrand_intToN(limit);
    const int32_t angle = random.genrand_intToN(360);
    // The point is not updated during the wind-up, so a target that walks on may leave it.
    nextAirStrikePosition_ =
        point + Vector2Fixed(int64_t{RadiomanAttackScatter(distance, Trig::Cos(angle))}, int64_t{RadiomanAttackScatter(distance, Trig::Sin(angle))});
}

void RadiomanAttack::AttackLaunched(Unit& unit) {
    if (activeAttackType_ == ActiveAttackType::Pistol) {
        if (secondaryTarget_ == nullptr) throw InvalidOperationException("The radioman fired without a target.");
        Kits::ProjectilesOf(unit).SpawnProjectile(1, unit, *secondaryTarget_,
                                                  Kits::ProjectileStatsOf(unit).projectileVelocity, unit.Position, true, 0);
        AttackVisuals::HitTarget(unit, 1, secondaryTarget_);
        return;
    }

    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The radioman called air support without a target.");
    if (airSupport_ == nullptr) throw InvalidOperationException("The radioman has no air support.");
    // The building test comes first, so a target that counts as both building and ulmog gets the
    // bombing run.
    const AirSupportKind kind = Kits::IsBuilding(*target) ? AirSupportKind::BombingRun
                                : Kits::IsUlmog(*target)  ? AirSupportKind::ArtilleryBarrage
                                                          : AirSupportKind::StrafingRun;
    airSupport_->Call(kind, nextAirStrikePosition_);
    AttackVisuals::HitTarget(unit, 0, target);
}

void RadiomanAttack::AttackInterrupted(Unit& unit) {
    // The index matches the one AttackStarted gave the visuals. The type needs no reset, as
    // Approach assigns it before each Start.
    AttackVisuals::Interrupted(unit, activeAttackType_ == ActiveAttackType::Pistol ? 1 : 0);
}

}  // namespace Quarrystone::Drovn::Game
