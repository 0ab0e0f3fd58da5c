#pragma once
// A troop transport's whole trip: it drives from its castle to the point the player chose,
// stops there and unloads a group of unitsPerSpawn troops every spawnInMilliseconds for
// spawnInMilliseconds + deliveryDuration, then drives home, where it pays back returnRefund
// mana once and leaves the battle, or, without returnAfterDelivery, stays on the field as an
// ordinary unit. The spawning is that of SpawnUnitEffect, run only while unloading.
//
// The drive out ends at the point (within deliveryPositionBuffer) or, for a transport that is
// blocked, once travelTime has passed: travelTimeBuffer plus the time the straight way takes
// at the transport's speed. A transport that cannot move (speed 0) cannot start a trip: its
// StartTravel throws DivideByZeroException, which ends the battle in its bad state.

#include <cstdint>

#include "battle/units/spawning/spawner_effects.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

class TroopTransportStat;

class DeliverUnitsEffect final : public SpawnUnitEffect {
public:
    enum class DeliveryStatus : int32_t { Traveling = 0, InProgress = 1, Returning = 2 };

    DeliverUnitsEffect() = default;
    // The spawn record, and the transport record's trip.
    DeliverUnitsEffect(const SpawnUnitStat& stat, const TroopTransportStat& transport) noexcept;

    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // The way home starts where the transport stands now.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit&) override {}

    // Called by the unit factory right after it made the transport.
    void StartTravel(Unit& unit, Lockstep::Math::Vector2Fixed destination);
    void StartDelivery(Unit& unit);
    void EndDelivery(Unit& unit);

    DeliveryStatus currentDeliveryStatus() const noexcept { return currentDeliveryStatus_; }
    // Unloading time so far; never reset.
    int64_t deliveryAccumulatedMilliseconds() const noexcept { return deliveryAccumulatedMilliseconds_; }

    Lockstep::Math::Vector2Fixed deliveryPosition = Lockstep::Math::Vector2Fixed::Zero;
    Lockstep::Math::Vector2Fixed returnPosition = Lockstep::Math::Vector2Fixed::Zero;
    bool returnAfterDelivery = false;
    bool delayFirstSpawn = false;
    // Whole mana.
    int32_t returnRefund = 0;
    int64_t deliveryPositionBuffer = 0;
    int64_t deliveryDuration = 0;
    int64_t travelTimeBuffer = 0;
    // The longest the drive out may take.
    int64_t travelTime = 0;
    bool deliveryPositionSet = false;
    bool returnedSafely = false;

private:
    DeliveryStatus currentDeliveryStatus_ = DeliveryStatus::Traveling;
    int64_t deliveryAccumulatedMilliseconds_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
