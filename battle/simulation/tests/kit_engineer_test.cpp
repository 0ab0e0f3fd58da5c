// The combat engineer kit in a real battle: which tower or point it repairs, the limit of
// engineers per building and their standing arc, and the repair itself.

#include <gtest/gtest.h>

#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/kits/combat_engineer_attack.h"
#include "battle/units/unit_factory.h"
#include "lockstep/math/trig.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;

// The cast is to a reference, so a unit carrying another kind of attack throws std::bad_cast here
// instead of handing the test a null pointer.
CombatEngineerAttack& EngineerOf(Unit& unit) { return dynamic_cast<CombatEngineerAttack&>(*unit.unitAttack); }

enum class Tower { Fore, Back };

// One row per damage pattern on player 0's two towers. The flags say which tower is hit before the
// engineer appears, and expected is the tower it must then pick.
struct RepairCase {
    const char* name;
    bool foreDamaged;
    bool backDamaged;
    Tower expected;
};

class KitEngineerRepairTarget : public testing::TestWithParam<RepairCase> {};

// Missing life outranks missing armour, and the fore tower wins between equals. With the back
// tower alone hit, the fore tower lacks just armour, so the back one is chosen; with both hit,
// both lack life and the fore tower wins again.
TEST_P(KitEngineerRepairTarget, PrefersLifeOverArmourAndTheForeTower) {
    const RepairCase& c = GetParam();
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    Unit& back = *battle.context.battlefield.backTowerUnits[0];
    if (c.foreDamaged) fore.unitLife->TakeDamage(fore, 100000);
    if (c.backDamaged) back.unitLife->TakeDamage(back, 100000);
    // Spawned after the damage, so its first search already sees the towers in the state of the
    // case.
    Unit& engineer = battle.Spawn(0, kCombatEngineerUnitId, {0, -30000});
    battle.Frames(3);
    // Towers without armour are below full armour: with none damaged the fore tower is chosen.
    EXPECT_EQ(EngineerOf(engineer).repairTarget(), c.expected == Tower::Fore ? &fore : &back);
    EXPECT_EQ(EngineerOf(engineer).activeAttackType(), CombatEngineerAttack::ActiveAttackType::Repair);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitEngineerRepairTarget,
                         testing::Values(RepairCase{"NoneDamaged", false, false, Tower::Fore},
                                         RepairCase{"BackDamaged", false, true, Tower::Back},
                                         RepairCase{"BothDamaged", true, true, Tower::Fore},
                                         RepairCase{"ForeDamaged", true, false, Tower::Fore}),
                         [](const testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

// Follows one engineer through the whole job: it claims a slot on the damaged tower, heals from
// there, and goes on to armour once life is full.
TEST(KitEngineer, RepairsItsTowerFromItsStandingPositionAndThenArmoursIt) {
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    // The hit is larger than one repair of 25000, so the first repair can land in full and be
    // compared exactly.
    fore.unitLife->TakeDamage(fore, 30000);
    const int64_t damaged = fore.unitLife->currentLife();
    Unit& engineer = battle.Spawn(0, kCombatEngineerUnitId, {3000, -26000});
    battle.Frames(3);
    // The limiter is an effect on the tower that comes with the engineer's choice of it, so it is
    // looked up after the frames that let the engineer choose.
    auto* limiter = fore.GetUnitEffect<CombatEngineerLimiterEffect>();
    ASSERT_NE(limiter, nullptr);
    EXPECT_TRUE(limiter->ContainsEngineer(engineer));
    const Vector2Fixed slot = limiter->GetStandingPosition(engineer);
    // Stops at the first frame in which life rises, so the check below sees a single repair and
    // not a sum of several.
    battle.FramesUntil([&] { return fore.unitLife->currentLife() > damaged; }, 400);
    // healDamageVsBuilding at level 0, from the engineer's slot on the arc.
    EXPECT_EQ(fore.unitLife->currentLife(), damaged + 25000);
    EXPECT_LE((engineer.Position - slot).Length(), 1500);
    battle.Frames(200);
    // At full life the repair gives half of it as armour.
    EXPECT_EQ(fore.unitLife->currentLifeFraction(), 1000);
    EXPECT_GT(fore.unitLife->currentArmor(), 0);
}

// Covers both sides of the limit: the fourth engineer is turned away to the back tower while three
// hold the fore tower, and moves over as soon as one of them dies.
TEST(KitEngineer, AFourthEngineerIsNotOfferedABuildingWithThreeEngineers) {
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    Unit& back = *battle.context.battlefield.backTowerUnits[0];
    std::vector<Unit*> engineers;
    // Engineers arrive one at a time, with two frames between them, so each has claimed its place
    // before the next one searches. That makes index 3 the one left over.
    for (int32_t i = 0; i < 4; ++i) {
        engineers.push_back(&battle.Spawn(0, kCombatEngineerUnitId, {2000 + 500 * i, -30000}));
        battle.Frames(2);
    }
    const auto* limiter = fore.GetUnitEffect<CombatEngineerLimiterEffect>();
    ASSERT_NE(limiter, nullptr);
    EXPECT_EQ(limiter->currentCount, 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(EngineerOf(*engineers[static_cast<std::size_t>(i)]).repairTarget(), &fore);
    EXPECT_EQ(EngineerOf(*engineers[3]).repairTarget(), &back);
    // A dead engineer frees its slot at the limiter's next update, and the fourth takes it.
    engineers[0]->unitLife->TakeDamage(*engineers[0], 10000000);
    // One frame has to cover both steps, the release of the dead engineer's slot and the new
    // claim, so the count goes from 3 to 2 and back to 3.
    battle.Frames(1);
    EXPECT_FALSE(limiter->ContainsEngineer(*engineers[0]));
    EXPECT_TRUE(limiter->ContainsEngineer(*engineers[3]));
    EXPECT_EQ(EngineerOf(*engineers[3]).repairTarget(), &fore);
    EXPECT_EQ(limiter->currentCount, 3);
}

// A maximum of 0 means no limit rather than no engineers: the tower is still chosen, but no
// limiter effect is put on it.
TEST(KitEngineer, WithoutALimitNoLimiterIsMadeAndItWalksToTheBuilding) {
    KitBattle battle([](SharedDataDefinitions::BattleRuleset& rules) {
        SetStat(RuleOf(rules, kCombatEngineerUnitId), "maxEngineersPerBuilding", 0);
    });
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    Unit& engineer = battle.Spawn(0, kCombatEngineerUnitId, {3000, -26000});
    battle.Frames(3);
    EXPECT_EQ(EngineerOf(engineer).repairTarget(), &fore);
    EXPECT_EQ(fore.GetUnitEffect<CombatEngineerLimiterEffect>(), nullptr);
}

// One building position and the slot angles expected there. The order of the offsets matters,
// since slot k is compared with offset k.
struct ArcCase {
    const char* name;
    int64_t x;
    // Slot angles in whole degrees, offsets from the base angle toward the castle.
    std::vector<int64_t> offsets;
};

class KitEngineerArc : public testing::TestWithParam<ArcCase> {};

// Works out the slots again from the building, its radius and the castle, then compares them
// exactly. The fixed-point steps must therefore round in the same way as the effect's own.
TEST_P(KitEngineerArc, PlacesTheSlotsAroundTheBaseAngle) {
    const ArcCase& c = GetParam();
    KitBattle battle;
    Unit& building = battle.Spawn(0, kStillBuildingId, {c.x, -30000});
    battle.Frames(2);
    // The limiter is made by hand and attached to a plain building, so the layout can be checked
    // with no engineer walking about or claiming a slot.
    auto& limiter = battle.context.Spawn<CombatEngineerLimiterEffect>(0, 3, nullptr);
    building.AddEffect(limiter);
    const Vector2Fixed castle = battle.context.battlefield.castleUnits[0]->Position;
    // Slots lie on a circle 500 outside the building's rim.
    const int64_t radius = building.RadiusFixed + 500;
    const Vector2Fixed direction = (castle - building.Position).Normalized() * radius;
    // The base angle points from the building to its castle, in thousandths of a degree, which is
    // why the whole-degree offsets are multiplied by 1000 before being added.
    const int64_t base = Trig::Atan2Deg(direction.Y, direction.X);
    ASSERT_EQ(limiter.standingPositions.size(), c.offsets.size());
    for (std::size_t k = 0; k < c.offsets.size(); ++k) {
        // The sum is made before the division because integer division cuts toward zero. With a
        // base of 400 and an offset of -15, (-15000 + 400) / 1000 gives -14, while dividing first
        // would give 0 - 15 = -15.
        const auto angle = static_cast<int32_t>((c.offsets[k] * 1000 + base) / 1000);
        const Vector2Fixed expected =
            building.Position + Vector2Fixed(radius * Trig::Cos(angle) / 1000, radius * Trig::Sin(angle) / 1000);
        EXPECT_EQ(limiter.standingPositions[k], expected) << "slot " << k;
    }
    // An engineer without a slot is sent to the building itself.
    EXPECT_EQ(limiter.GetStandingPosition(building), building.Position);
}

// On the centre line the slots spread to both sides of the base angle. Off centre they all go to
// one side, and the left case mirrors the right one.
INSTANTIATE_TEST_SUITE_P(Cases, KitEngineerArc,
                         testing::Values(ArcCase{"Centre", 0, {0, 15, -15}},
                                         ArcCase{"OffCentreRight", 9000, {0, -15, -30}},
                                         ArcCase{"OffCentreLeft", -9000, {0, 15, 30}}),
                         [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// Two capture points at equal distance either side of x = 0, listed in the given order; the
// side's towers fallen, so that only the points are left to repair.
struct PointCase {
    const char* name;
    bool leftFirst;      // the left point (x < 0) listed first
    int64_t engineerX;   // 0: equally near both
    bool leftDamaged;
    bool rightDamaged;
    bool leftIsEnemy;    // the left point held by the other side
    bool expectLeft;
};

// Runs the choice between two capture points over the rows below, which vary list order, distance,
// damage and owner.
class KitEngineerPointTarget : public testing::TestWithParam<PointCase> {};

constexpr int32_t kBundledDestructibleId = 3;

// The ranking is missing life first, then distance, then list order. For an engineer at x = 3000
// the right point is 5000 away along x and the left 11000, yet a damaged left point still wins
// over an intact right one.
TEST_P(KitEngineerPointTarget, TheNearestPointLackingLifeElseArmourAndTheFirstListedOfEquals) {
    const PointCase& c = GetParam();
    // The battlefield's destructible becomes able to serve as a capture point.
    KitBattle battle([](SharedDataDefinitions::BattleRuleset& rules) {
        SharedDataDefinitions::UnitRule& destructible = RuleOf(rules, kBundledDestructibleId);
        // Components is optional and may be empty in the bundled rule, so it is filled before
        // Special is written through it.
        if (!destructible.Components) destructible.Components.emplace();
        destructible.Components->Special = "Destructible";
        SetStat(destructible, "capturePointMaxOccupants", 3);
        SetStat(destructible, "capturePointDefenseMin", 200);
        SetStat(destructible, "capturePointDefenseMax", 800);
        SetStat(destructible, "rangeIncreaseMultiplier", 150);
        SetStat(destructible, "capturePointMaxHealth", 100000);
    });
    GameSimulationContext& context = battle.context;
    for (Unit* tower : {context.battlefield.foreTowerUnits[0], context.battlefield.backTowerUnits[0]})
        tower->unitLife->TakeDamage(*tower, 100000000);
    ASSERT_FALSE(context.battlefield.foreTowerUnits[0]->Alive);
    ASSERT_FALSE(context.battlefield.backTowerUnits[0]->Alive);

    // Builds a point at the given x. Both share the same y, radius and health, so apart from the
    // case's own settings they differ in nothing but side.
    const auto point = [&](int32_t x) -> Unit& {
        SharedDataDefinitions::DestructibleRule rule;
        rule.positionX = x;
        rule.positionY = -20000;
        rule.radius = 1500;
        rule.maxHealth = 100000;
        rule.blockUnits = true;
        rule.isCapturePoint = true;
        return context.services.unitFactory->SpawnDestructible(rule);
    };
    Unit& left = point(-8000);
    Unit& right = point(8000);
    // The left point is spawned first in every case, and this list alone is reversed. The tie
    // cases thus show that list order decides, not spawn order.
    context.battlefield.capturePoints = c.leftFirst ? std::vector<Unit*>{&left, &right} : std::vector<Unit*>{&right, &left};
    battle.Frames(1);  // the points come into play
    // Team 0 is the engineer's side. The owner is set before the engineer exists, so its search
    // finds the ownership of the case.
    left.GetAlwaysUpdateEffect<CapturePointEffect>()->teamIndex = c.leftIsEnemy ? 1 : 0;
    right.GetAlwaysUpdateEffect<CapturePointEffect>()->teamIndex = 0;
    // Taking a third of the current life leaves roughly 667 of 1000, clearly below full without
    // destroying the point.
    if (c.leftDamaged) left.unitLife->TakeUnresistableDamage(left, left.unitLife->currentLife() / 3);
    if (c.rightDamaged) right.unitLife->TakeUnresistableDamage(right, right.unitLife->currentLife() / 3);
    // Checks the setup itself: a point must be below full life exactly when its case says so, or
    // the choice below would prove nothing.
    ASSERT_EQ(left.unitLife->currentLifeFraction() < 1000, c.leftDamaged) << left.unitLife->currentLifeFraction();
    ASSERT_EQ(right.unitLife->currentLifeFraction() < 1000, c.rightDamaged);

    Unit& engineer = battle.Spawn(0, kCombatEngineerUnitId, {c.engineerX, -30000});
    // The search is called directly and no frame runs after the spawn, so the engineer still
    // stands at engineerX and the distances are those of the case.
    EngineerOf(engineer).FindRepairTarget(engineer);

    EXPECT_EQ(EngineerOf(engineer).repairTarget(), c.expectLeft ? &left : &right);
    // Every point of the side was asked, whatever was found first: each has its limiter now.
    EXPECT_NE(right.GetUnitEffect<CombatEngineerLimiterEffect>(), nullptr);
    // A point held by the other side is skipped before a limiter is made for it, even when it is
    // nearer and damaged.
    EXPECT_EQ(left.GetUnitEffect<CombatEngineerLimiterEffect>() != nullptr, !c.leftIsEnemy);
}

// In the last row the engineer at x = -3000 is nearer to the left point, which is also damaged,
// but the enemy holds it, so the intact right point is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitEngineerPointTarget,
    testing::Values(PointCase{"EqualTiesGoToTheFirstListed", true, 0, false, false, false, true},
                    PointCase{"EqualTiesGoToTheFirstListedReversed", false, 0, false, false, false, false},
                    PointCase{"EqualDamagedTiesGoToTheFirstListed", false, 0, true, true, false, false},
                    PointCase{"NearerWithoutDamage", true, 3000, false, false, false, false},
                    PointCase{"LackingLifeBeatsNearerLackingArmour", true, 3000, true, false, false, true},
                    PointCase{"TheOtherSidesPointIsPassedOver", true, -3000, true, false, true, false}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
