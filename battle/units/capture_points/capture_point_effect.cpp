/*
 * Keeps track of the units in a capture point's fixed slots, the units on their way to it and the
 * team that holds it. The first occupant brings its team to a neutral point, and the departure of
 * the last makes it neutral again. Units hold their own side of this in a unit effect, which is
 * told when they are seated or sent away. EffectAdded has to run before a team can change, since
 * it sizes the slots and remembers the point; UpdateEffect then removes the dead and recomputes
 * the damage bonus.
 */
#include "battle/units/capture_points/capture_point_effect.h"

#include <algorithm>
#include <cstddef>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;

namespace {

// The point's own avoidance layers: the base of its flag word while it is held or neutral.
int32_t AvoidanceLayersOf(const Unit& point) {
    if (!point.unitStatsModifier || !point.unitStatsModifier->spatialStat)
        throw InvalidOperationException("The capture point has no spatial stats.");
    return point.unitStatsModifier->spatialStat->avoidanceSearchFlags;
}

// Accepts null, so it can be run over all slots, empty ones included. A unit without capture state
// counts as not replaceable.
bool CanBeReplaced(const Unit* occupant) {
    if (occupant == nullptr) return false;
    const CapturePointUnitEffect* state = CaptureStateOf(*occupant);
    return state != nullptr && state->canBeReplaced;
}

// Reads the distance that the unit's own effect stores; nothing is measured here.
int64_t ApproachDistanceOf(const Unit& unit) {
    const CapturePointUnitEffect* state = CaptureStateOf(unit);
    return state != nullptr ? state->currentTargetPointDistance : CapturePointUnitEffect::kNoTargetDistance;
}

}  // namespace

// Null when the unit lacks the effect, so callers test the result; CapturePointOf throws instead.
CapturePointUnitEffect* CaptureStateOf(const Unit& unit) { return unit.GetUnitEffect<CapturePointUnitEffect>(); }

CapturePointEffect& CapturePointOf(const Unit& point) {
    auto* effect = point.GetAlwaysUpdateEffect<CapturePointEffect>();
    if (effect == nullptr) throw InvalidOperationException("The capture point has no capture-point effect.");
    return *effect;
}

// ---- Queries ----------------------------------------------------------------------------

int32_t CapturePointEffect::GetOccupantCount() const noexcept {
    // Empty slots stay in the list as null, so its size is the capacity and not the number of
    // occupants.
    return static_cast<int32_t>(std::count_if(occupants.begin(), occupants.end(), [](const Unit* u) { return u != nullptr; }));
}

int32_t CapturePointEffect::GetReplaceableUnitCount() const noexcept {
    return static_cast<int32_t>(std::count_if(occupants.begin(), occupants.end(), CanBeReplaced));
}

bool CapturePointEffect::HasOccupant(const Unit& unit) const noexcept {
    return std::find(occupants.begin(), occupants.end(), &unit) != occupants.end();
}

bool CapturePointEffect::IsApproaching(const Unit& unit) const noexcept {
    return std::find(approachingUnits.begin(), approachingUnits.end(), &unit) != approachingUnits.end();
}

bool CapturePointEffect::HasAvailableSpace(const Unit& unit, bool canReplace, int64_t distance) const {
    // Comes before the team and approach checks: one replaceable occupant is enough, however many
    // units are on their way.
    if (canReplace && GetReplaceableUnitCount() > 0) return true;
    const int32_t occupantCount = GetOccupantCount();
    // A unit already on its way is part of approachingUnits, so it is weighed against the
    // occupants alone; otherwise it would compete with itself for the slot.
    if (IsApproaching(unit)) {
        if (teamIndex != kNoTeam && teamIndex != unit.playerIndex()) return false;
        return occupantCount < maxOccupants;
    }
    // A farther unit on its way would be sent off to make room.
    for (const Unit* approaching : approachingUnits)
        if (ApproachDistanceOf(*approaching) > distance) return occupantCount < maxOccupants;
    // Units on their way count as if seated: with three slots and one occupant, one approaching
    // unit leaves room (2 < 3) and two do not (3 < 3).
    return static_cast<int64_t>(occupantCount) + static_cast<int64_t>(approachingUnits.size()) < maxOccupants;
}

// ---- Occupants --------------------------------------------------------------------------

bool CapturePointEffect::AddOccupant(Unit&, Unit& newOccupant) {
    const int32_t player = newOccupant.playerIndex();
    // A held point takes units of its own team only; the other team must wait until it is neutral.
    if (teamIndex != kNoTeam && teamIndex != player) return false;
    if (maxOccupants < 1) return false;

    // The list's size stands for "no slot found".
    std::size_t slot = occupants.size();
    for (std::size_t i = 0; i < occupants.size(); ++i) {
        if (occupants[i] == nullptr) {
            slot = i;
            break;
        }
        if (CanBeReplaced(occupants[i])) slot = i;  // the last replaceable one, unless a slot is free
    }
    if (slot == occupants.size()) return false;

    // Removing a sole occupant makes the point neutral for a moment, which is why the team is
    // compared again after the newcomer is seated.
    if (occupants[slot] != nullptr) RemoveOccupant(*occupants[slot]);
    occupants[slot] = &newOccupant;
    if (CapturePointUnitEffect* state = CaptureStateOf(newOccupant)) state->occupantId = static_cast<int32_t>(slot);
    if (player != teamIndex) SetTeamIndex(player);
    RemoveApproachingUnit(newOccupant);
    return true;
}

// The unit's own state is told before its slot is cleared. A unit that holds no slot changes none,
// though the check for an empty point still runs.
void CapturePointEffect::RemoveOccupant(Unit& occupant) {
    for (std::size_t i = 0; i < occupants.size(); ++i) {
        if (occupants[i] != &occupant) continue;
        if (CapturePointUnitEffect* state = CaptureStateOf(occupant)) state->LeaveCapturePoint(occupant);
        occupants[i] = nullptr;
    }
    if (GetOccupantCount() == 0) SetTeamIndex(kNoTeam);
}

void CapturePointEffect::SetTeamIndex(int32_t newTeamIndex) {
    // Repeated calls with the same team stop here and trigger no play zone update.
    if (newTeamIndex == teamIndex) return;
    if (_unit == nullptr) throw InvalidOperationException("The capture-point effect is not attached to a point.");
    Unit& point = *_unit;

    // Turning neutral leaves the flag word alone here; UpdateEffect writes both team bits when it
    // finds the point empty.
    if (newTeamIndex != kNoTeam) {
        const int32_t teamBit = newTeamIndex == 0 ? ObjectFlags::Team1 : ObjectFlags::Team2;
        // Rebuilt from the stats rather than from the current flags, so the previous holder's bit
        // does not stay set.
        point.gameUnitObjectFlags = AvoidanceLayersOf(point) | teamBit;
        if (newTeamIndex >= 0 && enhancementUnit != nullptr && enhancementUnit->playerIndex() != newTeamIndex)
            enhancementUnit->ChangeUnitTeam(newTeamIndex);
    }

    const int32_t oldTeamIndex = teamIndex;
    // Set before the context is called, so that a play zone worked out from this point sees the
    // new holder.
    teamIndex = newTeamIndex;

    if (oldTeamIndex != kNoTeam || newTeamIndex != kNoTeam) {
        BattlefieldContext* context = point.gameSimulationContext;
        if (context == nullptr) throw InvalidOperationException("The capture point has no battle context.");
        if (oldTeamIndex != kNoTeam) context->UpdateTargetPlayZone(oldTeamIndex);
        if (newTeamIndex != kNoTeam) context->UpdateTargetPlayZone(newTeamIndex);
    }
    if (visualizer != nullptr) visualizer->TickEffect();
}

// ---- Approaching units ------------------------------------------------------------------

void CapturePointEffect::AddApproachingUnit(Unit& unit, int64_t) {
    if (IsApproaching(unit)) return;
    // Replaceable occupants are subtracted because their slots can be had: with three slots, two
    // occupants of whom one is replaceable, and two units approaching, 2 + 2 - 1 = 3 is full and
    // the farthest is sent off.
    const int64_t committed = static_cast<int64_t>(GetOccupantCount()) +
                              static_cast<int64_t>(approachingUnits.size()) - GetReplaceableUnitCount();
    if (!approachingUnits.empty() && committed >= maxOccupants) {
        // On equal distances the unit that was added first is sent off, as a later one must be
        // strictly farther.
        std::size_t farthest = 0;
        for (std::size_t i = 1; i < approachingUnits.size(); ++i)
            if (ApproachDistanceOf(*approachingUnits[i]) > ApproachDistanceOf(*approachingUnits[farthest])) farthest = i;
        Unit& sentOff = *approachingUnits[farthest];
        if (CapturePointUnitEffect* state = CaptureStateOf(sentOff)) state->LeaveCapturePoint(sentOff);
        // Leaving may have changed the list; take out the unit itself, wherever it stands now.
        RemoveApproachingUnit(sentOff);
    }
    // The newcomer is added in any case, even when its own distance is greater than that of the
    // unit sent off.
    approachingUnits.push_back(&unit);
}

void CapturePointEffect::RemoveApproachingUnit(const Unit& unit) {
    const auto it = std::find(approachingUnits.begin(), approachingUnits.end(), &unit);
    if (it != approachingUnits.end()) approachingUnits.erase(it);
}

// ---- Effect -----------------------------------------------------------------------------

bool CapturePointEffect::UpdateEffect(Unit& point, int64_t) {
    for (std::size_t i = 0; i < occupants.size(); ++i) {
        // RemoveOccupant empties the slot without shifting the others, so the index stays valid.
        if (occupants[i] != nullptr && !occupants[i]->Alive) RemoveOccupant(*occupants[i]);
        if (GetOccupantCount() == 0) {
            // Neutral: on both sides at once, so both teams' units may attack it.
            teamIndex = kNoTeam;
            point.gameUnitObjectFlags = AvoidanceLayersOf(point) | ObjectFlags::TeamMask;
        }
    }

    for (std::size_t i = 0; i < approachingUnits.size(); ++i) {
        const Unit& approaching = *approachingUnits[i];
        const CapturePointUnitEffect* state = CaptureStateOf(approaching);
        // Drops units that died, lost their capture state or now head for another point, so that
        // they no longer take up room in HasAvailableSpace.
        if (state == nullptr || state->currentTargetPoint != &point || !approaching.Alive) {
            approachingUnits.erase(approachingUnits.begin() + static_cast<std::ptrdiff_t>(i));
            --i;  // wraps to the first index again when i was 0
        }
    }

    if (point.unitLife == nullptr) throw InvalidOperationException("The capture point has no life component.");
    // The better of life and armor counts, so the bonus does not fall while either is still full.
    const int64_t intact = std::max(point.unitLife->currentLifeFraction(), point.unitLife->currentArmorFraction());
    const int64_t range = WrapSub(damageTakenMultiplierDecreaseMax, damageTakenMultiplierDecreaseMin);
    // Interpolates between the two limits with the fraction in thousandths: limits of 200 and 600
    // at 500 give 200 + 500 * 400 / 1000 = 400.
    currentDamageBonus = WrapAdd(damageTakenMultiplierDecreaseMin, WrapMul(intact, range) / 1000);

    // Once forgotten, the enhancement unit is no longer moved to a new team by SetTeamIndex.
    if (enhancementUnit != nullptr && enhancementUnit->doAvoidance && !enhancementUnit->Alive) enhancementUnit = nullptr;
    return true;
}

void CapturePointEffect::EffectAdded(Unit& point) {
    // A negative number would become a huge slot count in the conversion below.
    if (maxOccupants < 0) throw OverflowException("Arithmetic operation resulted in an overflow.");
    const auto slots = static_cast<std::size_t>(maxOccupants);
    occupants.assign(slots, nullptr);
    occupantPositions.assign(slots, Vector2Fixed::Zero);
    // Centred on the point: three slots stand at -1000, 0 and +1000 along X.
    const int64_t firstOffset = WrapSub(500, WrapMul(500, maxOccupants));
    for (std::size_t i = 0; i < slots; ++i) {
        const int64_t offset = WrapAdd(WrapMul(static_cast<int64_t>(i), 1000), firstOffset);
        // Fixed from where the point stands now; the slots do not follow a later move. Two slots
        // lie at -500 and +500 along X.
        occupantPositions[i] = Vector2Fixed(WrapAdd(point.Position.X, offset), point.Position.Y);
    }

    BattlefieldContext* context = point.gameSimulationContext;
    if (context != nullptr && context->services.unitVisualizerFactory != nullptr)
        visualizer = context->services.unitVisualizerFactory->CreateEffectVisualizer(
            static_cast<int32_t>(UnitEffectId::CapturePoint), point);
    _unit = &point;
}

// Ends just the visual; occupants, approaching units and the holding team stay as they are.
// Clearing the pointer makes a second call do nothing and keeps SetTeamIndex from ticking a
// removed visual.
void CapturePointEffect::EffectRemoved(Unit&) {
    if (visualizer == nullptr) return;
    visualizer->RemoveEffect();
    visualizer = nullptr;
}

}  // namespace Quarrystone::Drovn::Game
