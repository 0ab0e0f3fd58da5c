#pragma once
// The half-track: a troop carrier with a short-range gun. While its troop delivery is out
// (travelling to the drop point or unloading) it neither turns toward targets nor stops for
// them and fires on the move at whatever comes within range. Once it sees the delivery
// returning it lets go of it and fights as a plain melee attacker: it stops to fire and
// approaches targets out of range.

#include <cstdint>

#include "battle/units/attacks/melee_attack.h"
#include "battle/units/spawning/deliver_units_effect.h"

namespace Quarrystone::Drovn::Game {

using DeliveryStatus = DeliverUnitsEffect::DeliveryStatus;

// What the half-track reads of its troop delivery (the unit's DeliverUnitsEffect, through
// DeliveryOf).
class ITroopDelivery {
public:
    virtual ~ITroopDelivery() = default;
    virtual DeliveryStatus currentDeliveryStatus() const = 0;
};

// The delivery status of a troop delivery effect.
class DeliveryOf final : public ITroopDelivery {
public:
    explicit DeliveryOf(const DeliverUnitsEffect& effect) noexcept : effect_(&effect) {}
    DeliveryStatus currentDeliveryStatus() const override { return effect_->currentDeliveryStatus(); }

private:
    const DeliverUnitsEffect* effect_;
};

class HalfTrackAttack final : public MeleeAttack {
public:
    // Nothing to set up: the half-track never reads attackWithoutStopping.
    void Initialize(Unit& unit) override;
    // Only while not attacking: the target is taken, approached when allowed, and the phase
    // becomes ApproachingTarget.
    void TargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void OptionalTargetFound(Unit& unit, int32_t targetIndex, Unit* targetUnit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;

    // No approach while the delivery is out (the unit avoiding others); a returning delivery
    // is dropped first. A target out of range is approached.
    void TryToApproachTarget(Unit& unit, Unit* currentTarget);

    // The unit's troop delivery, none once it has been seen returning.
    const ITroopDelivery* deliveryEffect = nullptr;

private:
    bool DeliveryUnderWay() const;
    void Approach(Unit& unit, int64_t elapsedMilliseconds);
};

}  // namespace Quarrystone::Drovn::Game
