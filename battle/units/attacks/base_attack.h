#pragma once
// The phase machine shared by most attacks. Every frame the unit calls Attack; the phase says
// what happens:
//
//   StartTargetSearch   ask the target search limiter for a target (not while immobilized)
//   WaitingForTarget    nothing until the answer comes (TargetFound, at the end of a frame)
//   ApproachingTarget   the movement approaches the target; once the target is in range and
//                       the unit has stopped (or may attack while moving) an attack starts
//   StartingAttack      counting up to the damage moment: AttackLaunched
//   FinishingAttack     counting on to the end of the attack: AttackFinished, and back to
//                       ApproachingTarget for the next one
//
// The elapsed time of an attack includes its start frame and is not reset at the damage
// moment, so with 50 ms frames, 500 ms to the damage and 1000 ms in all, an attack started in
// frame F lands in F+9, ends in F+19, and the next one can start in F+20. Once started, an
// attack always runs to its end unless it is interrupted, whatever becomes of its target.
//
// Durations and the range are read through the unit's attack stat modifier at every
// comparison, so speed changes act from the next frame on, also in the middle of an attack.
//
// A unit may have a first-attack delay: the first ApproachingTarget frames of its life count
// elapsed time toward it and do nothing else, the frame that completes it included; the range
// test runs from the frame after. It is counted once and never again.
//
// Subclasses say what an attack does at its start, its damage moment, its end and its
// interruption, and what the unit does on a kill, a death it watches and damage it takes.
//
// The unit's attack stat must be a single-attack stat (or a subclass of it): another record
// is a rule error and raises InvalidOperationException at the first step that needs it.

#include <cstdint>

#include "battle/units/components/unit_attack.h"

namespace Quarrystone::Drovn::Game {

class SingleAttackStatModifier;

class BaseAttack : public IUnitAttack {
public:
    BaseAttack() = default;
    BaseAttack(const BaseAttack&) = delete;
    BaseAttack& operator=(const BaseAttack&) = delete;

    AttackPhase currentAttackPhase() const override { return currentAttackPhase_; }
    Unit* currentTarget() const override { return currentTarget_; }
    bool retreating() const override { return retreating_; }
    void SetRetreating(bool value) override { retreating_ = value; }

    // Ignored while an attack runs (it finishes on its old target); otherwise the target (or
    // none) is kept, the movement approaches it and the phase becomes ApproachingTarget.
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    // Clears the pending optional search, then answers as TargetFound (the class's own): an
    // optional answer replaces the target being approached, also by none.
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    // AttackInterrupted when an attack was running; in every phase back to StartTargetSearch.
    // The target and the elapsed time stay as they are.
    void InterruptAttacks(Unit& unit) override;
    // InterruptAttacks, and the pending optional search is forgotten.
    void OnAttackSuspended(Unit& unit) override;
    void OnAttackResumed(Unit& unit) override;

    // Time since the current attack started, its start frame included (read by the damage
    // that scales with it).
    int64_t currentAttackElapsedMilliseconds() const noexcept { return currentAttackElapsedMilliseconds_; }

protected:
    virtual void AttackStarted(Unit& unit) = 0;
    // The damage moment.
    virtual void AttackLaunched(Unit& unit) = 0;
    virtual void AttackFinished(Unit& unit) = 0;
    virtual void AttackInterrupted(Unit& unit) = 0;

    void SetCurrentAttackPhase(AttackPhase phase) noexcept { currentAttackPhase_ = phase; }
    void SetCurrentTarget(Unit* target) noexcept { currentTarget_ = target; }
    void SetCurrentAttackElapsedMilliseconds(int64_t elapsed) noexcept { currentAttackElapsedMilliseconds_ = elapsed; }

    // The unit's attack stat modifier as a single-attack one; InvalidOperationException when
    // the unit has none or another kind.
    static const SingleAttackStatModifier& SingleAttackStats(const Unit& unit);
    // A required (or optional) target search for attack 0 with the battle's limiter.
    static void ScheduleTargetSearch(Unit& unit, int32_t targetIndex);
    static void ScheduleOptionalTargetSearch(Unit& unit, int32_t targetIndex);
    // The target's edge is within range of the unit's position and its flags pass the unit's
    // target verification.
    static bool TargetInRange(Unit& unit, Unit& target, int64_t range);

    // Set by the subclasses that copy it from the attack stat.
    bool attackWithoutStopping = false;
    // At most one optional search is pending at a time.
    bool optionalTargetSearchScheduled = false;
    // The one-time first-attack delay has run out; never reset.
    bool firstAttackDelayComplete = false;
    int64_t firstAttackElapsedMilliseconds = 0;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds);

    Unit* currentTarget_ = nullptr;
    bool retreating_ = false;
    AttackPhase currentAttackPhase_ = AttackPhase::StartTargetSearch;
    int64_t currentAttackElapsedMilliseconds_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
