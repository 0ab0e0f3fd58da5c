/*
 * Runs a unit's capture behaviour as a per-frame state machine whose state is currentTargetPoint
 * together with the point's own lists of occupants and approaching units. Without a target,
 * UpdateEffect goes straight to SearchForCapturePoint, which registers the unit with the point it
 * chose; a later update starts the walk, claims a slot once within kOccupyDistance, and hands over
 * to HoldSlot from the update after that. EffectAdded has to run first, because it stores the
 * movement without which UpdateEffect does nothing. Bonuses given to the life and attack stats are
 * remembered in fields, so HoldSlot and LeaveCapturePoint can take back the same amounts.
 */
#include "battle/units/capture_points/capture_point_unit_effect.h"

#include <algorithm>
#include <cstddef>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_movement.h"
#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::SpatialSystem::SpatialPartition;

namespace {

// A unit this close to a point's footprint takes a slot.
constexpr int64_t kOccupyDistance = 400;
// An occupant this close to its slot's position stands on it.
constexpr int64_t kInPositionDistance = 100;

IUnitLife& CapturePointUnitEffectLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit has no life component.");
    return *unit.unitLife;
}

// HoldSlot calls this just when the multiplier changes and LeaveCapturePoint just when one is
// applied, so a unit without attack stats can still hold a point whose range multiplier is 0.
IntModifier& AttackRangeOf(Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->attackStat)
        throw InvalidOperationException("The unit has no attack stats.");
    return unit.unitStatsModifier->attackStat->attackRange;
}

}  // namespace

// Prefers the context stored by EffectAdded and falls back to the unit's own, which also covers a
// call made before the effect was added.
BattlefieldContext& CapturePointUnitEffect::Context(const Unit& unit) const {
    BattlefieldContext* battle = context != nullptr ? context : unit.gameSimulationContext;
    if (battle == nullptr) throw InvalidOperationException("The unit has no battle context.");
    return *battle;
}

IUnitMovement& CapturePointUnitEffect::Movement() const {
    if (unitMovement == nullptr) throw InvalidOperationException("The unit cannot walk onto capture points.");
    return *unitMovement;
}

ICapturePointMovement& CapturePointUnitEffect::CaptureMovement() const {
    if (capturePointMovement == nullptr) throw InvalidOperationException("The unit cannot walk onto capture points.");
    return *capturePointMovement;
}

bool CapturePointUnitEffect::ApproachingCapturePoint() const {
    return capturePointMovement != nullptr && capturePointMovement->approachingCapturePoint();
}

void CapturePointUnitEffect::StopApproachingAndReturnToLayer(Unit& unit) {
    CaptureMovement().StopApproachingCapturePoint();
    unit.MoveToDefaultLayer();
}

// Resets both fields together; the maximum distance makes a unit without a target compare as
// farther away than one with a measured distance.
void CapturePointUnitEffect::ClearTarget() noexcept {
    currentTargetPoint = nullptr;
    currentTargetPointDistance = kNoTargetDistance;
}

// ---- Frame ------------------------------------------------------------------------------

bool CapturePointUnitEffect::UpdateEffect(Unit& unit, int64_t) {
    // Only a unit that can walk onto a point takes part.
    if (!active || capturePointMovement == nullptr) return true;

    if (visualizer == nullptr) {
        BattlefieldContext& battle = Context(unit);
        if (battle.services.unitVisualizerFactory != nullptr)
            visualizer = battle.services.unitVisualizerFactory->CreateEffectVisualizer(
                static_cast<int32_t>(UnitEffectId::CapturePointUnit), unit);
    }
    // Cleared on each update and set again by HoldSlot, so losing the slot by whatever route shows
    // up here without further bookkeeping.
    occupyingPoint = false;

    if (currentTargetPoint != nullptr) {
        CapturePointEffect& point = CapturePointOf(*currentTargetPoint);
        if (point.HasOccupant(unit)) {
            HoldSlot(unit, point);
            return true;
        }

        inPosition = false;
        const int64_t distance = SpatialPartition::GetDistanceBetweenObjects(unit, *currentTargetPoint);

        // A nearer enemy comes first: the unit fights it instead of walking on.
        Unit* target = unit.unitAttack != nullptr ? unit.unitAttack->currentTarget() : nullptr;
        // The comparison is strict: an enemy exactly as far away as the point does not stop the
        // walk. The walk ends before ApproachTarget is called, and the return skips the search,
        // which could otherwise pick a point again in the same frame.
        if (target != nullptr && SpatialPartition::GetDistanceBetweenObjects(unit, *target) < distance) {
            if (ApproachingCapturePoint()) {
                StopApproachingAndReturnToLayer(unit);
                if (unit.SeekBehavior != Lockstep::Unit::SeekBehaviors::SeekOther)
                    Movement().ApproachTarget(unit, target);
            }
            point.RemoveApproachingUnit(unit);
            ClearTarget();
            return true;
        }

        const bool allowed = point.teamIndex == CapturePointEffect::kNoTeam || point.teamIndex == unit.playerIndex();
        if (allowed && distance < kOccupyDistance) {
            // On success the unit is an occupant but HoldSlot first runs on the next update, so
            // bonuses and the walk to the slot start one frame later. On failure control falls
            // through to the search.
            if (point.AddOccupant(unit, unit)) {
                currentTargetPointDistance = 0;
                // An occupant steers around almost nothing, so the slots fill without shoving.
                unit.avoidanceSearchFlags = ObjectFlags::WispPhase;
                return true;
            }
        } else if (allowed) {
            if (point.HasAvailableSpace(unit, canReplace, distance)) {
                // Holds for the space checks of this frame until the search below replaces it with
                // its own measure, taken between the two positions.
                currentTargetPointDistance = distance;
                CaptureMovement().ApproachCapturePointPosition(unit, currentTargetPoint->Position);
            } else {
                point.RemoveApproachingUnit(unit);
                ClearTarget();
            }
        } else {
            // The walk itself is not stopped here: the search below either finds another point,
            // towards which the next update redirects the unit, or ends the walk when there is
            // none.
            point.RemoveApproachingUnit(unit);
            ClearTarget();
        }
    }

    SearchForCapturePoint(unit);
    return true;
}

void CapturePointUnitEffect::HoldSlot(Unit& unit, const CapturePointEffect& point) {
    occupyingPoint = true;

    // The smaller of the point's bonus and the unit's cap counts: 500 at the point with a cap of
    // 300 gives 300. With useHighestDamageBonus and a maximum of 800 the result is 800, and the
    // cap is not consulted.
    const int64_t bonus = useHighestDamageBonus
                              ? static_cast<int64_t>(point.damageTakenMultiplierDecreaseMax)
                              : std::min(point.currentDamageBonus, static_cast<int64_t>(capturePointDefenseMin));
    // An unchanged bonus touches nothing. A change from 300 to 200 subtracts 300 and then adds
    // 200, so the life carries one share from this effect at a time.
    if (bonus > 0 && bonus != currentDamageBonus) {
        IUnitLife& life = CapturePointUnitEffectLifeOf(unit);
        if (currentDamageBonus > 0) life.SubtractDamageDivisor(currentDamageBonus);
        currentDamageBonus = static_cast<int32_t>(bonus);
        life.AddDamageDivisor(bonus);
    }

    if (currentRangeIncreaseMultiplier != point.rangeIncreaseMultplier) {
        IntModifier& range = AttackRangeOf(unit);
        if (currentRangeIncreaseMultiplier > 0) range.SubtractMultiplier(currentRangeIncreaseMultiplier);
        currentRangeIncreaseMultiplier = point.rangeIncreaseMultplier;
        range.AddMutiplier(currentRangeIncreaseMultiplier);
    }

    inPosition = false;
    // The index must match the point's slot positions: with three of them 0 to 2 pass, while 3 or
    // a negative index throws.
    if (occupantId < 0 || static_cast<std::size_t>(occupantId) >= point.occupantPositions.size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    const Lockstep::Math::Vector2Fixed slot = point.occupantPositions[static_cast<std::size_t>(occupantId)];
    // Tested on every update, so an occupant pushed 100 or more away from its slot walks back, and
    // inPosition stays false until it has arrived.
    if (SpatialPartition::GetDnDStyleDistance(unit.Position - slot) >= kInPositionDistance) {
        CaptureMovement().ApproachCapturePointPosition(unit, slot);
    } else {
        inPosition = true;
        Movement().Stop(unit);
    }
    currentTargetPointDistance = 0;
}

// ---- Choosing and leaving ---------------------------------------------------------------

void CapturePointUnitEffect::SearchForCapturePoint(Unit& unit) {
    int64_t best = kNoTargetDistance;
    const std::vector<Unit*>& points = Context(unit).battlefield.capturePoints;
    const int32_t player = unit.playerIndex();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Unit& point = *points[i];
        const int64_t distance = SpatialPartition::GetDnDStyleDistance(unit.Position - point.Position);
        // Skipping equal distances keeps the earlier point on a tie, so the result depends on the
        // order of the list. It also spares farther points the space check.
        if (distance >= best) continue;
        const CapturePointEffect& effect = CapturePointOf(point);
        if (!effect.HasAvailableSpace(unit, canReplace, distance)) continue;
        if (effect.teamIndex != CapturePointEffect::kNoTeam && effect.teamIndex != player) continue;
        currentTargetPoint = &point;
        best = distance;
    }

    if (currentTargetPoint != nullptr) {
        CapturePointOf(*currentTargetPoint).AddApproachingUnit(unit, best);
        currentTargetPointDistance = best;
        return;
    }
    // Reached with no target left, typically after UpdateEffect cleared one; a walk still running
    // towards the old point ends here.
    if (ApproachingCapturePoint()) {
        currentTargetPointDistance = kNoTargetDistance;
        StopApproachingAndReturnToLayer(unit);
    }
}

// Can be called again without harm to the bonuses: each is subtracted just while its field is
// above 0, and the field is zeroed afterwards. The movement is tested for null rather than fetched
// through CaptureMovement, which would throw.
void CapturePointUnitEffect::LeaveCapturePoint(Unit& unit) {
    occupyingPoint = false;
    canBeReplaced = false;
    inPosition = false;
    occupantId = 0;
    currentTargetPoint = nullptr;
    if (capturePointMovement != nullptr) capturePointMovement->StopApproachingCapturePoint();
    unit.MoveToDefaultLayer();
    if (currentDamageBonus > 0) {
        CapturePointUnitEffectLifeOf(unit).SubtractDamageDivisor(currentDamageBonus);
        currentDamageBonus = 0;
    }
    if (currentRangeIncreaseMultiplier > 0) {
        AttackRangeOf(unit).SubtractMultiplier(currentRangeIncreaseMultiplier);
        currentRangeIncreaseMultiplier = 0;
    }
}

void CapturePointUnitEffect::Deactivate(Unit& unit) {
    active = false;
    if (currentTargetPoint != nullptr) {
        // The reference is taken before RemoveOccupant, which may null currentTargetPoint; the
        // second test then decides whether the unit still has to be taken off the approach list.
        CapturePointEffect& point = CapturePointOf(*currentTargetPoint);
        if (point.HasOccupant(unit)) point.RemoveOccupant(unit);  // clears the target on the way
        if (currentTargetPoint != nullptr) point.RemoveApproachingUnit(unit);
    }
    ClearTarget();
    if (ApproachingCapturePoint()) StopApproachingAndReturnToLayer(unit);
}

// ---- Effect -----------------------------------------------------------------------------

void CapturePointUnitEffect::EffectAdded(Unit& unit) {
    context = unit.gameSimulationContext;
    // The cast gives null for a missing movement as well as for one without capture support, and
    // unitMovement follows it, so both fields are set or null together. A movement given to the
    // unit later is not picked up.
    capturePointMovement = dynamic_cast<ICapturePointMovement*>(unit.unitMovement);
    unitMovement = capturePointMovement != nullptr ? unit.unitMovement : nullptr;
}

void CapturePointUnitEffect::EffectRemoved(Unit& unit) {
    if (currentTargetPoint != nullptr) {
        CapturePointEffect& point = CapturePointOf(*currentTargetPoint);
        if (point.HasOccupant(unit)) {
            point.RemoveOccupant(unit);
            // Movement cannot throw for a slot taken through UpdateEffect, since that step
            // requires the capture movement.
            Movement().CancelImmobilized(unit);
        }
    }
    if (visualizer != nullptr) {
        visualizer->RemoveEffect();
        visualizer = nullptr;
    }
}

}  // namespace Quarrystone::Drovn::Game
