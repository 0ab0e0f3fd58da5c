/*
 * Makes a troop repair damaged buildings and fall back to ranged attacks when it finds none. On
 * each approach step FindRepairTarget picks a building, and Approach books the engineer into that
 * building's limiter effect, sends it to its standing position and starts the attack once in
 * range. AttackLaunched then applies damage index 0 to the building or fires projectile index 1.
 * The limiter is shared by the engineers at one building and pairs each slot with a standing
 * position. Initialize must come first, as it fetches the stat that holds the slot limit.
 */
#include "battle/units/kits/combat_engineer_attack.h"

#include <algorithm>
#include <limits>

#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/kits/kit_stats.h"
#include "battle/units/kits/kit_support.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::SpatialSystem::SpatialPartition;

namespace {

CombatEngineerLimiterEffect* LimiterOf(const Unit& building) {
    return building.GetUnitEffect<CombatEngineerLimiterEffect>();
}

// Fractions are in thousandths: 1000 is full, and 999 already counts as damaged.
bool BelowFullLife(const Unit& building) { return Kits::LifeOf(building).currentLifeFraction() < 1000; }
bool BelowFullArmor(const Unit& building) { return Kits::LifeOf(building).currentArmorFraction() < 1000; }

}  // namespace

const CombatEngineerStat& CombatEngineerAttack::Stat() const {
    if (combatEngineerStat_ == nullptr) throw InvalidOperationException("The engineer has no combat engineer stat.");
    return *combatEngineerStat_;
}

void CombatEngineerAttack::Initialize(Unit& unit) {
    ProjectileAttack::Initialize(unit);
    activeAttackType_ = ActiveAttackType::Ranged;
    // A record of another class gives null without an error here; Stat() throws when the record is
    // first needed.
    combatEngineerStat_ = dynamic_cast<const CombatEngineerStat*>(Kits::RecordsOf(unit).ulmogStat.get());
}

void CombatEngineerAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    if (currentAttackPhase() == AttackPhase::ApproachingTarget) {
        Approach(unit, elapsedMilliseconds);
        return;
    }
    // The search and the two attack phases are the base's.
    ProjectileAttack::Attack(unit, elapsedMilliseconds);
}

void CombatEngineerAttack::FindRepairTarget(Unit& unit) {
    if (capturePointUnitEffect_ == nullptr) {
        capturePointUnitEffect_ = unit.GetUnitEffect<CapturePointUnitEffect>();
        if (capturePointUnitEffect_ == nullptr)
            throw InvalidOperationException("The engineer needs the capture point effect of the infantry movement.");
        // An engineer never takes another occupant's place.
        capturePointUnitEffect_->canReplace = false;
    }

    // An engineer that occupies a point considers that point alone, however damaged the towers and
    // other points are.
    if (capturePointUnitEffect_->occupyingPoint) {
        Unit* point = capturePointUnitEffect_->currentTargetPoint;
        if (point != nullptr && currentTarget() != point && (BelowFullLife(*point) || BelowFullArmor(*point))) {
            repairTarget_ = point;
            capturePointUnitEffect_->canBeReplaced = false;
        } else {
            repairTarget_ = nullptr;
            capturePointUnitEffect_->canBeReplaced = true;
        }
        return;
    }

    const int32_t side = unit.playerIndex();
    const BattlefieldContext& context = Kits::ContextOf(unit);
    // Every tower and point is asked whether it can take the engineer, in order, whatever is
    // found on the way: the question books a limiter on a building that has none.
    Unit* firstArmorOnly = nullptr;
    if (side == 0 || side == 1) {
        const auto s = static_cast<std::size_t>(side);
        for (Unit* tower : {context.battlefield.foreTowerUnits[s], context.battlefield.backTowerUnits[s]}) {
            if (tower == nullptr || !tower->Alive || !BuildingCanBeTargeted(unit, *tower)) continue;
            if (BelowFullLife(*tower)) {
                repairTarget_ = tower;
                return;
            }
            // Missing armour is only remembered, so a back tower short of life still beats a fore
            // tower short of armour. If both lack only armour, the fore tower is kept.
            if (firstArmorOnly == nullptr && BelowFullArmor(*tower)) firstArmorOnly = tower;
        }
    }
    // A tower that can take the engineer comes before the capture points, even when it lacks only
    // armour.
    if (firstArmorOnly != nullptr) {
        repairTarget_ = firstArmorOnly;
        return;
    }

    // The nearest point that lacks life, else the nearest that lacks armour; of equally near
    // points the first in the list.
    struct Nearest {
        Unit* point = nullptr;
        int64_t squareDistance = std::numeric_limits<int64_t>::max();
        void Offer(Unit* candidate, int64_t distance) {
            if (distance < squareDistance) {
                squareDistance = distance;
                point = candidate;
            }
        }
    };
    Nearest lacksLife;
    Nearest lacksArmor;
    for (Unit* point : context.battlefield.capturePoints) {
        const auto* effect = point->GetAlwaysUpdateEffect<CapturePointEffect>();
        // The side is tested before BuildingCanBeTargeted because that call may add a limiter to
        // the point, which must not happen for points of another side.
        if (effect == nullptr || effect->teamIndex != side || !BuildingCanBeTargeted(unit, *point)) continue;
        const bool life = BelowFullLife(*point);
        const bool armor = BelowFullArmor(*point);
        if (!life && !armor) continue;
        const int64_t distance = SpatialPartition::GetSquareDistanceBetweenObjects(unit, *point);
        if (life) lacksLife.Offer(point, distance);
        if (armor) lacksArmor.Offer(point, distance);
    }
    // A distant point short of life beats a near one short only of armour. With neither found the
    // result is null, and Approach turns to ranged attacks.
    repairTarget_ = lacksLife.point != nullptr ? lacksLife.point : lacksArmor.point;
}

bool CombatEngineerAttack::BuildingCanBeTargeted(Unit& unit, Unit& buildingUnit) {
    const int32_t slots = Stat().maxEngineersPerBuilding;
    // Zero or fewer means no limit, and no limiter is created.
    if (slots <= 0) return true;
    CombatEngineerLimiterEffect* limiter = LimiterOf(buildingUnit);
    if (limiter == nullptr) {
        BattlefieldContext& context = Kits::ContextOf(unit);
        // The first engineer to ask fixes the number of slots with its own stat; a later one with
        // another maximum does not change it.
        limiter = &context.Spawn<CombatEngineerLimiterEffect>(
            unit.playerIndex(), slots, buildingUnit.GetAlwaysUpdateEffect<CapturePointEffect>(), context.memory());
        buildingUnit.AddEffect(*limiter);
    }
    // An engineer that already holds a slot is accepted at a full building; without this it would
    // lose its repair as soon as the last slot was taken.
    return limiter->ContainsEngineer(unit) || !limiter->AtMaxCapacity();
}

void CombatEngineerAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    // Chosen anew on each approach step, so a repair can displace a target that the search found.
    FindRepairTarget(unit);
    IUnitMovement& movement = Kits::MovementOf(unit);

    if (repairTarget_ != nullptr) {
        Unit* current = currentTarget();
        // On a change of building the old slot is given back, so that one engineer does not block
        // places at two buildings.
        if (current != repairTarget_) {
            if (current != nullptr)
                if (CombatEngineerLimiterEffect* old = LimiterOf(*current)) old->RemoveEngineer(unit);
            SetCurrentTarget(repairTarget_);
        }
        CombatEngineerLimiterEffect* limiter = LimiterOf(*repairTarget_);
        // Must come before GetStandingPosition, which answers with the building's own position for
        // an engineer without a slot. Repeating it on each step changes nothing once the slot is
        // held.
        if (limiter != nullptr) limiter->AddEngineer(unit);
        if (limiter != nullptr && Stat().maxEngineersPerBuilding > 0)
            movement.ApproachPosition(unit, limiter->GetStandingPosition(unit));
        else
            movement.ApproachTarget(unit, repairTarget_);
        activeAttackType_ = ActiveAttackType::Repair;
    } else {
        activeAttackType_ = ActiveAttackType::Ranged;
    }

    const int32_t firstAttackDelay = SingleAttackStats(unit).firstAttackDelayDuration;
    // The delay holds back only the attack: the movement toward a repair is already ordered above,
    // so the engineer walks while it waits.
    if (firstAttackDelay > 0 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    Unit* target = currentTarget();
    if (activeAttackType_ == ActiveAttackType::Ranged) {
        if (target == nullptr || !target->Alive) {
            ScheduleTargetSearch(unit, 0);
            SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
            return;
        }
        // Entry 1 holds the range of the ranged attack, entry 0 that of the repair.
        if (TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, 1, "range"))) {
            if (!movement.Stop(unit)) return;
            Start(unit, elapsedMilliseconds);
            return;
        }
        if (!optionalTargetSearchScheduled) {
            optionalTargetSearchScheduled = true;
            ScheduleOptionalTargetSearch(unit, 0);
        }
        return;
    }

    int64_t distance = 0;
    // An occupant is measured against its own place at the point, anyone else against the
    // building.
    if (capturePointUnitEffect_->occupyingPoint) {
        const auto* point = target->GetAlwaysUpdateEffect<CapturePointEffect>();
        if (point == nullptr) throw InvalidOperationException("The engineer's point has no capture point effect.");
        const Vector2Fixed slot = Kits::EntryOf(point->occupantPositions, capturePointUnitEffect_->occupantId,
                                                "occupant position");
        distance = SpatialPartition::GetDnDStyleDistance(unit.Position - slot);
    } else {
        distance = SpatialPartition::GetDistanceBetweenObjects(unit, *target);
    }
    // The comparison is strict, so a distance equal to the range is still too far. Stop stands
    // second so that the engineer is not halted before it is in range.
    if (distance < Kits::EntryOf(stats.attackRanges, 0, "range") && movement.Stop(unit)) Start(unit, elapsedMilliseconds);
}

void CombatEngineerAttack::Start(Unit& unit, int64_t elapsedMilliseconds) {
    AttackStarted(unit);
    // The clock starts with the time of the current step instead of 0, so that step counts toward
    // the wind-up.
    SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
    SetCurrentAttackPhase(AttackPhase::StartingAttack);
}

void CombatEngineerAttack::AttackStarted(Unit& unit) {
    AttackVisuals::Started(unit, activeAttackType_ == ActiveAttackType::Ranged ? 1 : 0, currentTarget());
}

void CombatEngineerAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    if (target == nullptr) throw InvalidOperationException("The engineer attacked without a target.");
    // An attack that began as a repair becomes a shot if the current target is no longer the
    // building chosen for repair.
    if (activeAttackType_ == ActiveAttackType::Ranged || target != repairTarget_) {
        Kits::ProjectilesOf(unit).SpawnProjectile(1, unit, *target, Kits::ProjectileStatsOf(unit).projectileVelocity,
                                                  unit.Position, true, 0);
        AttackVisuals::HitTarget(unit, 1, target);
        return;
    }
    if (unit.unitDamage == nullptr) throw InvalidOperationException("The engineer has no damage component.");
    // The repair goes through the damage component at once, with no projectile in between.
    unit.unitDamage->ApplyDamage(0, unit, target);
    AttackVisuals::HitTarget(unit, 0, target);
}

// ---- CombatEngineerLimiterEffect ------------------------------------------------------------

CombatEngineerLimiterEffect::CombatEngineerLimiterEffect(int32_t playerIndex, int32_t slots,
                                                         CapturePointEffect* capturePointEffect, BattleMemory* memory)
    : playerIndex(playerIndex),
      engineers(static_cast<std::size_t>(slots > 0 ? slots : 0), nullptr, BattleAllocator<Unit*>(memory)),
      standingPositions(BattleAllocator<Vector2Fixed>(memory)),
      capturePointEffect(capturePointEffect) {}

void CombatEngineerLimiterEffect::EffectAdded(Unit& unit) {
    std::fill(engineers.begin(), engineers.end(), nullptr);
    currentCount = 0;
    // Kept as the fallback destination for engineers that hold no slot.
    unitPosition = unit.Position;
    // Sized to the slots before the positions are computed, because SetStandingPositions loops
    // over this list and GetStandingPosition reads it by slot number.
    standingPositions.assign(engineers.size(), Vector2Fixed::Zero);
    SetStandingPositions(unit);
}

bool CombatEngineerLimiterEffect::UpdateEffect(Unit& unit, int64_t /*elapsedMilliseconds*/) {
    // When the point changes hands, the limiter takes over the new side and lays out the positions
    // toward that side's castle. This comes before the sweep, which then drops the engineers of
    // the former side. A building without a capture point effect keeps its side.
    if (capturePointEffect != nullptr && capturePointEffect->teamIndex != playerIndex) {
        playerIndex = capturePointEffect->teamIndex;
        SetStandingPositions(unit);
    }
    for (Unit*& engineer : engineers) {
        if (engineer != nullptr && (!engineer->Alive || engineer->playerIndex() != playerIndex)) {
            engineer = nullptr;
            UpdateCurrentCount();
        }
    }
    return true;
}

void CombatEngineerLimiterEffect::AddEngineer(Unit& engineer) {
    // Keeps an engineer to one slot however often it is added. When the list is full, the loop
    // below ends without giving it one.
    if (ContainsEngineer(engineer)) return;
    for (Unit*& slot : engineers) {
        if (slot == nullptr) {
            slot = &engineer;
            UpdateCurrentCount();
            return;
        }
    }
}

void CombatEngineerLimiterEffect::RemoveEngineer(Unit& engineer) {
    for (Unit*& slot : engineers) {
        if (slot == &engineer) {
            slot = nullptr;
            UpdateCurrentCount();
            return;
        }
    }
}

bool CombatEngineerLimiterEffect::ContainsEngineer(const Unit& engineer) const {
    for (const Unit* slot : engineers)
        if (slot == &engineer) return true;
    return false;
}

bool CombatEngineerLimiterEffect::AtMaxCapacity() const {
    // A limiter without slots finds none empty and so counts as full.
    for (const Unit* slot : engineers)
        if (slot == nullptr) return false;
    return true;
}

Vector2Fixed CombatEngineerLimiterEffect::GetStandingPosition(const Unit& engineer) const {
    for (std::size_t i = 0; i < engineers.size(); ++i)
        if (engineers[i] == &engineer) return standingPositions[i];
    return unitPosition;
}

void CombatEngineerLimiterEffect::SetStandingPositions(Unit& unit) {
    // A negative side has no castle to face, so the earlier positions stay, which are zero if none
    // were computed yet. A side above 1 ends in the exception below.
    if (playerIndex < 0) return;
    const BattlefieldContext& context = Kits::ContextOf(unit);
    const Unit* castle = playerIndex <= 1 ? context.battlefield.castleUnits[static_cast<std::size_t>(playerIndex)] : nullptr;
    if (castle == nullptr) throw InvalidOperationException("The limiter's side has no castle to face.");

    const int64_t radius = WrapAdd(unit.RadiusFixed, standingPosOffsetBuffer);
    // The places lie on a circle around the building, a little outside its radius, and the first
    // one is on the line toward the side's castle.
    const Vector2Fixed direction = (castle->Position - unit.Position).Normalized() * radius;
    const int64_t baseAngle = Trig::Atan2Deg(direction.Y, direction.X);

    // Places at a capture point are spread twice as far apart as at other buildings.
    int64_t step = capturePointEffect != nullptr ? 2 * standingPosOffsetAngle : standingPosOffsetAngle;
    const int64_t x = unit.Position.X;
    // Beyond the centre zone the places fan out to one side only, and the sign of the step says
    // which. It is turned for side 0 at large positive x and for side 1 at large negative x.
    if ((playerIndex == 0 && x > centerZone) || (playerIndex == 1 && x < -centerZone)) step = -step;
    const bool offCentre = x >= centerZone || x <= -centerZone;

    for (std::size_t k = 0; k < standingPositions.size(); ++k) {
        const auto n = static_cast<int64_t>(k);
        // Off centre the places get offsets of 0, 1, 2, 3 steps in one direction. In the centre
        // they alternate: n = 0, 1, 2, 3, 4 gives 0, +1, -1, +2, -2 steps.
        int64_t offset = 0;
        if (offCentre || n < 2)
            offset = n * step;
        else
            offset = (n % 2 == 1) ? ((n + 1) / 2) * step : -(n / 2) * step;
        const auto angle = static_cast<int32_t>(WrapAdd(offset, baseAngle) / 1000);
        // Cosine and sine come scaled by 1000, so the product with the radius is divided by 1000
        // again; multiplying first keeps the precision in integers.
        standingPositions[k] = unit.Position + Vector2Fixed(WrapMul(radius, Trig::Cos(angle)) / 1000,
                                                            WrapMul(radius, Trig::Sin(angle)) / 1000);
    }
}

// Counts the list afresh instead of adding or taking one, so the number cannot drift from the
// slots.
void CombatEngineerLimiterEffect::UpdateCurrentCount() {
    int32_t count = 0;
    for (const Unit* slot : engineers)
        if (slot != nullptr) ++count;
    currentCount = count;
}

}  // namespace Quarrystone::Drovn::Game
