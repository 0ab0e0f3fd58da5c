#pragma once
// The combat engineer repairs its own side's towers and capture points and shoots at enemies
// when nothing needs repair. Every frame it approaches a target it runs its repair search
// anew, so a damaged tower or point of its side pulls it away from a shooting target at once.
// A repair is the damage component's entry 0 applied to the building; a shot is a tracking
// bullet of entry 1. attackRanges[0] is the repair range (edge to edge, or to the engineer's
// own slot while it occupies a capture point), attackRanges[1] the shooting range.
//
// With maxEngineersPerBuilding above 0 every building examined gets a CombatEngineerLimiterEffect
// whose slots admit that many engineers of one side and place them on an arc facing that
// side's castle.

#include <cstdint>
#include <vector>

#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/battle_memory.h"
#include "battle/units/components/unit_effect.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class CapturePointEffect;
class CapturePointUnitEffect;
class CombatEngineerStat;

class CombatEngineerAttack final : public ProjectileAttack {
public:
    enum class ActiveAttackType : int32_t { Repair = 0, Ranged = 1 };

    void Initialize(Unit& unit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    // Sets repairTarget: the point the engineer occupies while it needs repair (unless it is
    // already the current target), else the first tower of its side below full life, else
    // the first below full armour, else the nearest capture point of its side below full life,
    // else the nearest below full armour, else none.
    void FindRepairTarget(Unit& unit);
    // Whether the engineer may work on the building; creates its limiter when it has none.
    bool BuildingCanBeTargeted(Unit& unit, Unit& buildingUnit);

    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    Unit* repairTarget() const noexcept { return repairTarget_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;

private:
    const CombatEngineerStat& Stat() const;
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
    void Start(Unit& unit, int64_t elapsedMilliseconds);

    ActiveAttackType activeAttackType_ = ActiveAttackType::Ranged;
    Unit* repairTarget_ = nullptr;
    CapturePointUnitEffect* capturePointUnitEffect_ = nullptr;
    const CombatEngineerStat* combatEngineerStat_ = nullptr;
};

// Lives on a repaired building for the building's life.
class CombatEngineerLimiterEffect final : public virtual IUnitEffect {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    static constexpr int64_t centerZone = 8000;
    static constexpr int64_t standingPosOffsetAngle = 15000;
    static constexpr int64_t standingPosOffsetBuffer = 500;

    // slots: the creating engineer's maxEngineersPerBuilding; capturePointEffect: the building's,
    // when it is a capture point; memory: the battle's, for the slot lists (null: the heap).
    CombatEngineerLimiterEffect(int32_t playerIndex, int32_t slots, CapturePointEffect* capturePointEffect,
                                BattleMemory* memory = nullptr);

    // A capture point that changed sides re-arcs toward the new side; every engineer that is
    // dead or of another side loses its slot.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit&) override {}

    void AddEngineer(Unit& engineer);
    void RemoveEngineer(Unit& engineer);
    bool ContainsEngineer(const Unit& engineer) const;
    bool AtMaxCapacity() const;
    // The slot's position of the engineer; the building's own position when it holds none.
    Vector2Fixed GetStandingPosition(const Unit& engineer) const;
    void SetStandingPositions(Unit& unit);
    void UpdateCurrentCount();

    int32_t playerIndex = 0;
    BattleList<Unit*> engineers;
    BattleList<Vector2Fixed> standingPositions;
    Vector2Fixed unitPosition;
    CapturePointEffect* capturePointEffect = nullptr;
    int32_t currentCount = 0;
};

}  // namespace Quarrystone::Drovn::Game
