#pragma once
// The strongpoint side of a capture point: its slots and their occupants, the units on their
// way to it, the team that holds it and the bonus it grants its occupants.
//
// A point is neutral (-1) until an infantry unit takes one of its slots; it then belongs to
// that unit's player until the last occupant is gone (killed, replaced, called away). Every
// change of holder moves the target play zones of the player who lost it and of the player
// who gained it. The occupants take less damage the less damaged the point is, and reach
// farther; CapturePointUnitEffect on each infantry unit applies that.
//
// Attached by the unit factory to the point's unit as an always-update effect, after it has
// set the slot count, the bonus range and the range multiplier from the point's stats. A
// battle object: spawn it in the battle context.

#include <cstdint>
#include <vector>

#include "battle/units/components/unit_effect.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class CapturePointUnitEffect;
class IUnitEffectVisualizer;
class Unit;

class CapturePointEffect final : public virtual IUnitEffect {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // The team of a point that nobody holds.
    static constexpr int32_t kNoTeam = -1;

    int32_t GetOccupantCount() const noexcept;
    // Occupants that another unit may push out of their slot.
    int32_t GetReplaceableUnitCount() const noexcept;
    bool HasOccupant(const Unit& unit) const noexcept;
    // Whether unit may head for the point. distance is the unit's distance to the point (or
    // the best distance found so far, when choosing among points): an approaching unit
    // farther away than that would give way to it.
    bool HasAvailableSpace(const Unit& unit, bool canReplace, int64_t distance) const;

    // Puts newOccupant into the first empty slot, or else into the last slot of a replaceable
    // occupant (who leaves); the point changes to newOccupant's team. False when the point is
    // held by the other team, has no slots or no slot is free. The first argument is unused.
    bool AddOccupant(Unit& unit, Unit& newOccupant);
    // The occupant leaves its slot; the point turns neutral when it was the last one.
    void RemoveOccupant(Unit& occupant);
    // Sets the point's team bits, hands an enhancing unit to the new holder, updates both
    // players' target zones and ticks the visual. Nothing happens when the team is unchanged.
    void SetTeamIndex(int32_t newTeamIndex);
    // Lists unit among those on their way. When the list is full the one farthest away is sent
    // off, whatever unit's own distance. The distance is unused.
    void AddApproachingUnit(Unit& unit, int64_t distance);
    void RemoveApproachingUnit(const Unit& unit);

    // Drops dead occupants and stale approaching units and recomputes the bonus; always true.
    bool UpdateEffect(Unit& point, int64_t elapsedMilliseconds) override;
    // Lays out the slots beside the point (1000 apart along X, centred on it).
    // OverflowException for a negative slot count.
    void EffectAdded(Unit& point) override;
    void EffectRemoved(Unit& point) override;

    int32_t teamIndex = kNoTeam;
    int32_t maxOccupants = 3;
    // One entry per slot (null when empty), from EffectAdded on.
    std::vector<Unit*> occupants;
    std::vector<Vector2Fixed> occupantPositions;
    // Per mille of damage taken away from the occupants: the least for a ruined point, the
    // most for an undamaged one.
    int32_t damageTakenMultiplierDecreaseMin = 200;
    int32_t damageTakenMultiplierDecreaseMax = 800;
    // Per mille added to the occupants' attack range.
    int32_t rangeIncreaseMultplier = 0;
    // Recomputed every frame from the point's life and armour.
    int64_t currentDamageBonus = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
    // The capture point's unit.
    Unit* _unit = nullptr;
    // A unit bound to the point by an enhancing card; it changes sides with the point.
    Unit* enhancementUnit = nullptr;
    // Units that have chosen the point and are on their way, in the order they chose it.
    std::vector<Unit*> approachingUnits;

private:
    bool IsApproaching(const Unit& unit) const noexcept;
};

// The capture state of a unit: its CapturePointUnitEffect, or null for a unit that is not
// infantry.
CapturePointUnitEffect* CaptureStateOf(const Unit& unit);
// The capture point's effect. InvalidOperationException for a unit without one.
CapturePointEffect& CapturePointOf(const Unit& point);

}  // namespace Quarrystone::Drovn::Game
