/*
 * Takes a transport through three states, advanced by UpdateEffect: driving out, unloading, then
 * driving home or finishing. EffectAdded has to run before StartTravel, because the travel limit
 * is measured from the position it stores. The inherited accumulatedMilliseconds serves twice,
 * first as the travel clock and then, once StartDelivery has set it, as the spawn clock of
 * SpawnUnitEffect. A second clock measures the unloading as a whole.
 */
#include "battle/units/spawning/deliver_units_effect.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/effects/unit_parts.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;

namespace {

// |Y| of the transport's own end of the field, where it turns into a refund.
constexpr int64_t kHomeEndY = 64800;
// How near the Y it set out from the transport leaves the battle.
constexpr int64_t kHomeSlack = 200;
// Milli-mana brought down to whole mana, the unit of returnRefund, so that the two can be
// compared.
constexpr int64_t kMostBoostsShown = GameConstants::maximumMilliMana / 1000;

int64_t AbsoluteY(Vector2Fixed position) noexcept { return Lockstep::Math::IntExtensions::Abs(position.Y); }

}  // namespace

DeliverUnitsEffect::DeliverUnitsEffect(const SpawnUnitStat& stat, const TroopTransportStat& transport) noexcept
    : SpawnUnitEffect(stat),
      returnAfterDelivery(transport.returnAfterDelivery),
      delayFirstSpawn(transport.delayFirstSpawn),
      returnRefund(transport.returnRefund),
      deliveryPositionBuffer(transport.deliveryPositionBuffer),
      deliveryDuration(transport.deliveryDuration),
      travelTimeBuffer(transport.travelTimeBuffer) {}

void DeliverUnitsEffect::EffectAdded(Unit& unit) { returnPosition = unit.Position; }

void DeliverUnitsEffect::StartTravel(Unit& unit, Vector2Fixed destination) {
    deliveryPosition = destination;
    currentDeliveryStatus_ = DeliveryStatus::Traveling;
    const int32_t speed = UnitParts::MovementSpeed(unit);
    if (speed == 0) throw DivideByZeroException("A troop transport that cannot move cannot travel.");
    // Distance times 1000 over speed gives milliseconds, multiplied first so that the division
    // loses less. With a distance of 30000, a speed of 1500 and a buffer of 2000, the limit is
    // 2000 + 30000000 / 1500 = 22000.
    travelTime = WrapAdd(travelTimeBuffer, WrapMul(Vector2Fixed::Distance(returnPosition, destination), 1000) / speed);
    UnitParts::Movement(unit).ApproachPosition(unit, deliveryPosition);
}

void DeliverUnitsEffect::StartDelivery(Unit& unit) {
    currentDeliveryStatus_ = DeliveryStatus::InProgress;
    // Replaces the travel time left in the shared clock. Starting at a full interval lets the
    // first group leave on the next update; starting at 0 makes it wait one interval.
    accumulatedMilliseconds = delayFirstSpawn ? 0 : Stat().spawnInMilliseconds;
    UnitParts::Movement(unit).Stop(unit);
}

void DeliverUnitsEffect::EndDelivery(Unit& unit) {
    currentDeliveryStatus_ = DeliveryStatus::Returning;
    if (returnAfterDelivery) UnitParts::Movement(unit).ApproachPosition(unit, returnPosition);
}

bool DeliverUnitsEffect::UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) {
    switch (currentDeliveryStatus_) {
        case DeliveryStatus::Traveling:
            // Repeats the drive order a single time, on the first update that finds avoidance on.
            if (unit.doAvoidance && !deliveryPositionSet) {
                UnitParts::Movement(unit).ApproachPosition(unit, deliveryPosition);
                deliveryPositionSet = true;
            }
            // The travel clock.
            accumulatedMilliseconds = WrapAdd(accumulatedMilliseconds, elapsedMilliseconds);
            if (accumulatedMilliseconds > travelTime || unit.distToDestination <= deliveryPositionBuffer)
                StartDelivery(unit);
            return true;

        case DeliveryStatus::InProgress:
            UnitParts::Movement(unit).Stop(unit);
            deliveryAccumulatedMilliseconds_ = WrapAdd(deliveryAccumulatedMilliseconds_, elapsedMilliseconds);
            // With an interval of 1000, a deliveryDuration of 2000 and updates of 100, unloading
            // ends at 3000. A delayed start releases groups at 1000, 2000 and 3000, the last in
            // this very update; an undelayed one releases them at 100, 1100 and 2100.
            if (deliveryAccumulatedMilliseconds_ >= WrapAdd(Stat().spawnInMilliseconds, deliveryDuration))
                EndDelivery(unit);
            // The group of this frame leaves also when the unloading has just ended.
            SpawnUnitEffect::UpdateEffect(unit, elapsedMilliseconds);
            return true;

        case DeliveryStatus::Returning:
            if (!returnAfterDelivery) return false;
            // The radius is taken off so that the transport's edge counts: with a radius of 1000
            // it arrives at 63800.
            if (AbsoluteY(unit.Position) >= kHomeEndY - unit.RadiusFixed) {
                // Later updates can pass here again until the transport dies, so the flag keeps
                // the refund to one payment.
                if (!returnedSafely) {
                    returnedSafely = true;
                    BattlefieldContext& battle = UnitParts::Battle(unit);
                    const int32_t player = unit.playerIndex();
                    battle.AddMana(player, returnRefund);
                    // One gain shown per mana, and never more than a full mana bar: the refund
                    // comes from the rules and the display list is not theirs to size.
                    const int64_t shown = Lockstep::Math::IntExtensions::Min(returnRefund, kMostBoostsShown);
                    for (int64_t i = 0; i < shown; ++i) battle.AddManaBoost(player, unit.Position);
                }
                unit.doAvoidance = false;
                unit.canEnterPlay = false;
            }
            if (AbsoluteY(unit.Position) >= AbsoluteY(returnPosition) - kHomeSlack) UnitParts::Die(unit);
            return true;
    }
    return true;
}

}  // namespace Quarrystone::Drovn::Game
