// Troop transports from the castle spawn with a seek point: the unloading groups and the turn
// home, a delayed first group, a blocked transport that unloads where it stands, the refund
// paid once, a transport that stays, and one that cannot move.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/simulation/mana_manager.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;
using Status = DeliverUnitsEffect::DeliveryStatus;

constexpr int32_t kTransportId = 31;
constexpr int32_t kCargoId = 32;

struct TroopDeliveryTransportRule {
    int32_t speed = 2000;
    bool returnAfterDelivery = true;
    bool delayFirstSpawn = false;
};

struct TransportBattle {
    explicit TransportBattle(const TroopDeliveryTransportRule& rule = {}) {
        battle.AddRule(kCargoId, Standing(), Moving(BaseStats(500, 100000), 2000));
        RuleStats stats = Moving(BaseStats(1000, 1000000), rule.speed);
        stats["spawnInMilliseconds"] = {1000};
        stats["noAvoidanceForMilliseconds"] = {500};
        stats["unitMoveDirection"] = {0};
        stats["unitsPerSpawn"] = {2};
        stats["spawnedUnitLevel"] = {1};
        stats["spawnPositionOffset"] = {0};
        stats["deliveryDuration"] = {2000};
        stats["deliveryPositionBuffer"] = {1500};
        stats["travelTimeBuffer"] = {1000};
        stats["returnRefund"] = {3};
        stats["returnAfterDelivery"] = {rule.returnAfterDelivery ? 1 : 0};
        stats["delayFirstSpawn"] = {rule.delayFirstSpawn ? 1 : 0};
        battle.AddRule(kTransportId, Standing({.spawn = "Triggered", .special = "TroopTransport"}), stats, kCargoId);
        battle.factory.AddUnitStat(kTransportId, 0, 0, 0);
        battle.PlaceTowers();
    }

    // One transport from player 0's castle, for the point.
    Unit& Send(Vector2Fixed point = {0, -20000}) {
        battle.factory.SpawnUnitsAtCastleWithSeekPoint(0, battle.factory.GetUnitStats(kTransportId, 0), 1, 0, point);
        return *battle.context.services.unitTracker->activePlayerUnits[0].back();
    }
    int32_t Cargo() const {
        int32_t count = 0;
        for (Unit* unit : battle.context.services.unitTracker->activePlayerUnits[0])
            count += unit->unitStatsModifier->unitStats->unitId == kCargoId;
        return count;
    }
    // The frames (from 1) in which cargo left, and how many each time.
    std::vector<std::pair<int32_t, int32_t>> Unloading(int32_t frames) {
        std::vector<std::pair<int32_t, int32_t>> groups;
        for (int32_t frame = 1; frame <= frames; ++frame) {
            const int32_t before = Cargo();
            battle.Frames(1);
            if (Cargo() != before) groups.emplace_back(frame, Cargo() - before);
        }
        return groups;
    }

    FactoryTestBattle battle;
};

using Groups = std::vector<std::pair<int32_t, int32_t>>;

TEST(DeliverUnitsEffect, ThreeGroupsInThreeSecondsOfUnloadingThenHome) {
    TransportBattle transport;
    Unit& unit = transport.Send();
    auto* delivery = unit.GetUnitEffect<DeliverUnitsEffect>();
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->deliveryPosition, (Vector2Fixed{0, -20000}));
    EXPECT_EQ(delivery->returnPosition, unit.Position);
    // A standing transport is at its destination at its first update; it unloads from the next.
    EXPECT_EQ(transport.Unloading(100), (Groups{{2, 2}, {22, 2}, {42, 2}}));
    EXPECT_EQ(delivery->currentDeliveryStatus(), Status::Returning);
    EXPECT_EQ(delivery->deliveryAccumulatedMilliseconds(), 3000);
}

TEST(DeliverUnitsEffect, ADelayedFirstGroupWaitsAFullInterval) {
    TransportBattle transport({.delayFirstSpawn = true});
    transport.Send();
    EXPECT_EQ(transport.Unloading(100), (Groups{{21, 2}, {41, 2}, {61, 2}}));
}

TEST(DeliverUnitsEffect, ABlockedTransportUnloadsWhereItStandsOnceTheTravelTimeHasPassed) {
    TransportBattle transport;
    Unit& unit = transport.Send({0, 0});
    auto* delivery = unit.GetUnitEffect<DeliverUnitsEffect>();
    const int64_t straight = Vector2Fixed::Distance(unit.Position, {0, 0});
    EXPECT_EQ(delivery->travelTime, 1000 + straight * 1000 / 2000);
    unit.distToDestination = straight;  // it never gets any nearer
    // The travel clock passes travelTime in this update; the unloading runs from the next.
    const int32_t firstUnloading = static_cast<int32_t>(delivery->travelTime / 50) + 2;
    const Groups groups = transport.Unloading(firstUnloading);
    EXPECT_EQ(groups, (Groups{{firstUnloading, 2}}));
    EXPECT_EQ(delivery->currentDeliveryStatus(), Status::InProgress);
}

TEST(DeliverUnitsEffect, TheRefundIsPaidOnceAtTheFieldsEndAndTheTransportLeavesAtHome) {
    TransportBattle transport;
    Unit& unit = transport.Send();
    auto* delivery = unit.GetUnitEffect<DeliverUnitsEffect>();
    transport.battle.Frames(61);
    ASSERT_EQ(delivery->currentDeliveryStatus(), Status::Returning);
    ManaManager& mana = transport.battle.context.Mana();
    mana.milliManaPerSecond = 0;
    mana.currentPlayerMilliMana[0] = 0;
    delivery->returnPosition = {0, -69000};

    // The end of the field is 64800 less the transport's radius of 1000.
    unit.Position = {0, -63700};
    transport.battle.Frames(1);
    EXPECT_FALSE(delivery->returnedSafely);

    unit.Position = {0, -63800};
    transport.battle.Frames(1);
    EXPECT_TRUE(delivery->returnedSafely);
    EXPECT_FALSE(unit.doAvoidance);
    EXPECT_FALSE(unit.canEnterPlay);
    EXPECT_EQ(mana.currentPlayerMilliMana[0], 3000);
    EXPECT_EQ(mana.GetPendingManaBoosts(0), std::vector<Vector2Fixed>(3, Vector2Fixed{0, -63800}));

    // Lingering there pays nothing more.
    unit.Position = {0, -64000};
    transport.battle.Frames(3);
    EXPECT_EQ(mana.currentPlayerMilliMana[0], 3000);
    EXPECT_EQ(mana.GetPendingManaBoosts(0).size(), 3u);
    EXPECT_TRUE(unit.Alive);

    // Within 200 of the Y it set out from, it leaves the battle.
    unit.Position = {0, -68799};
    transport.battle.Frames(1);
    EXPECT_TRUE(unit.Alive);
    unit.Position = {0, -68800};
    transport.battle.Frames(1);
    EXPECT_FALSE(unit.Alive);
}

TEST(DeliverUnitsEffect, ATransportThatDoesNotReturnStaysWithoutSpawningAgain) {
    TransportBattle transport({.returnAfterDelivery = false});
    Unit& unit = transport.Send();
    EXPECT_EQ(transport.Unloading(200), (Groups{{2, 2}, {22, 2}, {42, 2}}));
    EXPECT_EQ(unit.GetUnitEffect<DeliverUnitsEffect>(), nullptr);
    EXPECT_TRUE(unit.Alive);
}

TEST(DeliverUnitsEffect, ATransportThatCannotMoveCannotSetOut) {
    TransportBattle transport({.speed = 0});
    EXPECT_THROW(transport.Send(), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
