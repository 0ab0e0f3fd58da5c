#pragma once
// The radioman approaches its target until it is within the air-support range
// (attackRanges[0]), stands, calls an air support on it, and while airSupportCooldown runs down
// fires its pistol (attackRanges[1], damage entry 1) at a secondary target. The cooldown starts
// when an air support starts and runs every frame, also while the unit walks or shoots.
//
// While the cooldown runs and no living secondary target is within pistol range, the radioman
// asks for one with a required search every frame. That search takes a share of the battle's
// per-frame search budget; the rule is kept as it is, since it decides which searches run in
// which frame and so reaches the frame hash.
//
// The air support's landing point is drawn around the target: two draws from the battle's
// generator in AttackStarted, distance then angle; the spell draws its own when it starts. A
// target of spatial radius below 2 (below 4 for a castle) leaves nothing to draw from: a
// DivideByZeroException, which ends the battle in its bad state.

#include <cstdint>

#include "battle/units/attacks/base_attack.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/overlap_shape.h"

namespace Quarrystone::Drovn::Game {

class IAirSupport;
class RadiomanStat;

class RadiomanAttack final : public BaseAttack {
public:
    enum class ActiveAttackType : int32_t { AirSupport = 0, Pistol = 1 };

    // Takes the RadiomanStat and has the battle prepare the unit's three spells.
    void Initialize(Unit& unit) override;
    // Index 1 sets the pistol's target; index 0 the air support's, approached unless in range.
    // Only while no attack runs.
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    const RadiomanStat& radiomanStat() const;
    // Where the next air support lands (the presentation draws the strike line and reticle).
    Lockstep::Math::Vector2Fixed nextAirStrikePosition() const noexcept { return nextAirStrikePosition_; }
    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    int64_t airSupportCooldownRemaining() const noexcept { return airSupportCooldownRemaining_; }
    Unit* secondaryTarget() const noexcept { return secondaryTarget_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit&) override {}
    // An interrupted air support keeps its spent cooldown.
    void AttackInterrupted(Unit& unit) override;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void Start(Unit& unit, int64_t elapsedMilliseconds);
    void ChooseStrikePosition(Unit& unit, const Unit& target);

    const RadiomanStat* radiomanStat_ = nullptr;
    IAirSupport* airSupport_ = nullptr;
    Lockstep::Math::Vector2Fixed nextAirStrikePosition_;
    ActiveAttackType activeAttackType_ = ActiveAttackType::AirSupport;
    int64_t airSupportCooldownRemaining_ = 0;
    Unit* secondaryTarget_ = nullptr;
    Lockstep::SpatialSystem::OverlapCircle overlapCircle_;
};

}  // namespace Quarrystone::Drovn::Game
