#pragma once
// The infantry side of the capture points: every infantry unit carries one, as an intrinsic
// effect. Each frame it picks the nearest capture point with room that is neutral or its
// player's, walks there, takes a slot, walks onto the slot's position and holds it, with the
// point's damage reduction and range bonus applied to the unit. It gives up the point for an
// attack target nearer than the point, when the point is taken by the other player or when
// another unit pushes it out; whatever it applied it takes away again when it leaves.
//
// Effects that take control of the unit (fear, a march on the castle, a foxhole, ...)
// Deactivate it and Activate it again afterwards. A battle object: spawn it in the battle
// context.

#include <cstdint>
#include <limits>

#include "battle/units/components/unit_effect.h"

namespace Quarrystone::Drovn::Game {

class CapturePointEffect;
class BattlefieldContext;
class ICapturePointMovement;
class IUnitEffectVisualizer;
class IUnitMovement;
class Unit;

class CapturePointUnitEffect final : public virtual IUnitEffect {
public:
    // currentTargetPointDistance without a target point.
    static constexpr int64_t kNoTargetDistance = std::numeric_limits<int64_t>::max();

    void Activate() noexcept { active = true; }
    // Lets go of the point (slot and approach) and ignores capture points until Activate.
    void Deactivate(Unit& unit);
    // Chooses the nearest point with room that is neutral or the unit's player's (ties: the
    // first in the context's list) and joins its approach; a unit finding none stops walking
    // to a point.
    void SearchForCapturePoint(Unit& unit);
    // Clears every trace of the point on the unit: target, slot, walk, layers and bonuses.
    void LeaveCapturePoint(Unit& unit);

    // The unit's capture step; always true.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // Keeps the unit's context and, when it has one, its capture-point movement.
    void EffectAdded(Unit& unit) override;
    // An occupant leaves its slot.
    void EffectRemoved(Unit& unit) override;

    // The slot index while occupying, 0 otherwise.
    int32_t occupantId = 0;
    bool active = true;
    // True in a frame in which the unit holds a slot.
    bool occupyingPoint = false;
    // Whether the unit may take the slot of a replaceable occupant.
    bool canReplace = true;
    // Whether another unit may take this unit's slot.
    bool canBeReplaced = false;
    // The occupant stands on its slot.
    bool inPosition = false;
    // The capture point's unit the unit heads for or holds, or null.
    Unit* currentTargetPoint = nullptr;
    // kNoTargetDistance without a target, 0 while occupying, otherwise the last measure.
    int64_t currentTargetPointDistance = kNoTargetDistance;
    // Per-mille damage divisor applied to the unit's life.
    int32_t currentDamageBonus = 0;
    // Per-mille multiplier applied to the unit's attack range.
    int32_t currentRangeIncreaseMultiplier = 0;
    // When set an occupant gets the point's largest reduction; nothing in a battle sets it.
    bool useHighestDamageBonus = false;
    // Per-mille cap on the unit's damage reduction (its rule's "capturePointDefenseMin").
    int32_t capturePointDefenseMin = 0;
    IUnitEffectVisualizer* visualizer = nullptr;
    BattlefieldContext* context = nullptr;
    // The unit's movement, when it can walk onto capture points; null otherwise. Both name
    // the same object.
    IUnitMovement* unitMovement = nullptr;
    ICapturePointMovement* capturePointMovement = nullptr;

private:
    BattlefieldContext& Context(const Unit& unit) const;
    IUnitMovement& Movement() const;
    ICapturePointMovement& CaptureMovement() const;
    bool ApproachingCapturePoint() const;
    void StopApproachingAndReturnToLayer(Unit& unit);
    void ClearTarget() noexcept;
    void HoldSlot(Unit& unit, const CapturePointEffect& point);
};

}  // namespace Quarrystone::Drovn::Game
