#pragma once
// The commando sneaks up on an ulmog or a building (capture points included) at its stealth
// speed, plants an explosive charge on it, runs 100000 milli-units straight away, stops at
// explosiveRunDuration and, once explosiveFuseDuration has passed since the charge attack
// started, fights on as an ordinary ground gunman with a plain nearest-enemy finder.
//
// The attack stat is a multiple-attack one with entry 0 for the gun and entry 1 for the
// charge; the damage stat a LineMultiDamageStatModifier whose secondary values are the
// charge's. The charge is an ExplosivesFrameHandler that outlives the commando: it counts 50 ms
// down at every frame end while the unit it sits on lives and blows up once, when its fuse has
// run out or at once when that unit has died.

#include <cstdint>

#include "battle/units/attacks/base_attack.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class CommandoStat;
class TargetSearchStatModifier;

class CommandoAttack final : public BaseAttack {
public:
    enum class ActiveAttackType : int32_t { SMG = 0, Explosive = 1 };

    // Takes the CommandoStat and puts the unit at its stealth speed without deceleration.
    void Initialize(Unit& unit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    const CommandoStat& commandoStat() const;
    bool hasExplosives() const noexcept { return hasExplosives_; }
    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    int64_t regularMoveSpeed() const noexcept { return regularMoveSpeed_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    // After the charge: a gunman on the ground with a plain nearest-enemy finder.
    void AttackFinished(Unit& unit) override;
    // Once the charge is planted an interruption finishes the charge attack at once.
    void AttackInterrupted(Unit& unit) override;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void Start(Unit& unit, int64_t elapsedMilliseconds);
    bool ValidTarget(const Unit& unit, const Unit* target) const;

    const CommandoStat* commandoStat_ = nullptr;
    bool hasExplosives_ = true;
    int64_t regularMoveSpeed_ = 0;
    ActiveAttackType activeAttackType_ = ActiveAttackType::SMG;
    Lockstep::SpatialSystem::OverlapCircle overlapCircle_;
};

// The planted charge. Its circle is the blast: centred on the rim of the unit it sits on, where
// it was planted, turning with that unit.
class ExplosivesFrameHandler final : public Lockstep::SpatialSystem::OverlapCircle,
                                     public Lockstep::Simulation::ILockstepFrameHandler {
public:
    // Fixes the damage (through the commando's damage-dealt multiplier as it is now) and the
    // angle on the target's rim, and registers with the loop.
    void Initialize(Unit& sourceUnit, Unit& targetUnit);
    void FrameBegin() override {}
    void FrameEnd() override;
    // Damages every living unit in the circle that the commando's splash reaches, with no
    // attacker named, and leaves the loop.
    void Explode();

    BattlefieldContext* gameSimulationContext = nullptr;
    Unit* parentUnit = nullptr;
    // Millidegrees: the parent's rotation minus the heading from the parent to the commando.
    int64_t angleOffset = 0;
    int64_t fuseDurationRemaining = 0;
    int64_t damage = 0;
    int64_t damageVsBuilding = 0;
    int64_t damageVsUlmog = 0;
    // The commando's target search stat, whose splash predicate picks what the blast hits.
    const TargetSearchStatModifier* searchStats = nullptr;
    bool exploded = false;
};

}  // namespace Quarrystone::Drovn::Game
