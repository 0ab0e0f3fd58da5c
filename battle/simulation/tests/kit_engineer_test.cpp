// The combat engineer kit in a real battle: which tower or point it repairs, the limit of
// engineers per building and their standing arc, and the repair itself.

#include <gtest/gtest.h>

#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/kits/combat_engineer_attack.h"
#include "lockstep/math/trig.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;

CombatEngineerAttack& EngineerOf(Unit& unit) { return dynamic_cast<CombatEngineerAttack&>(*unit.unitAttack); }

enum class Tower { Fore, Back };

struct RepairCase {
    const char* name;
    bool foreDamaged;
    bool backDamaged;
    Tower expected;
};

class KitEngineerRepairTarget : public testing::TestWithParam<RepairCase> {};

TEST_P(KitEngineerRepairTarget, PrefersLifeOverArmourAndTheForeTower) {
    const RepairCase& c = GetParam();
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    Unit& back = *battle.context.battlefield.backTowerUnits[0];
    if (c.foreDamaged) fore.unitLife->TakeDamage(fore, 100000);
    if (c.backDamaged) back.unitLife->TakeDamage(back, 100000);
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

TEST(KitEngineer, RepairsItsTowerFromItsStandingPositionAndThenArmoursIt) {
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    fore.unitLife->TakeDamage(fore, 30000);
    const int64_t damaged = fore.unitLife->currentLife();
    Unit& engineer = battle.Spawn(0, kCombatEngineerUnitId, {3000, -26000});
    battle.Frames(3);
    auto* limiter = fore.GetUnitEffect<CombatEngineerLimiterEffect>();
    ASSERT_NE(limiter, nullptr);
    EXPECT_TRUE(limiter->ContainsEngineer(engineer));
    const Vector2Fixed slot = limiter->GetStandingPosition(engineer);
    battle.FramesUntil([&] { return fore.unitLife->currentLife() > damaged; }, 400);
    // healDamageVsBuilding at level 0, from the engineer's slot on the arc.
    EXPECT_EQ(fore.unitLife->currentLife(), damaged + 25000);
    EXPECT_LE((engineer.Position - slot).Length(), 1500);
    battle.Frames(200);
    // At full life the repair gives half of it as armour.
    EXPECT_EQ(fore.unitLife->currentLifeFraction(), 1000);
    EXPECT_GT(fore.unitLife->currentArmor(), 0);
}

TEST(KitEngineer, AFourthEngineerIsNotOfferedABuildingWithThreeEngineers) {
    KitBattle battle;
    Unit& fore = *battle.context.battlefield.foreTowerUnits[0];
    Unit& back = *battle.context.battlefield.backTowerUnits[0];
    std::vector<Unit*> engineers;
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
    battle.Frames(1);
    EXPECT_FALSE(limiter->ContainsEngineer(*engineers[0]));
    EXPECT_TRUE(limiter->ContainsEngineer(*engineers[3]));
    EXPECT_EQ(EngineerOf(*engineers[3]).repairTarget(), &fore);
    EXPECT_EQ(limiter->currentCount, 3);
}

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

struct ArcCase {
    const char* name;
    int64_t x;
    // Slot angles in whole degrees, offsets from the base angle toward the castle.
    std::vector<int64_t> offsets;
};

class KitEngineerArc : public testing::TestWithParam<ArcCase> {};

TEST_P(KitEngineerArc, PlacesTheSlotsAroundTheBaseAngle) {
    const ArcCase& c = GetParam();
    KitBattle battle;
    Unit& building = battle.Spawn(0, kStillBuildingId, {c.x, -30000});
    battle.Frames(2);
    auto& limiter = battle.context.Spawn<CombatEngineerLimiterEffect>(0, 3, nullptr);
    building.AddEffect(limiter);
    const Vector2Fixed castle = battle.context.battlefield.castleUnits[0]->Position;
    const int64_t radius = building.RadiusFixed + 500;
    const Vector2Fixed direction = (castle - building.Position).Normalized() * radius;
    const int64_t base = Trig::Atan2Deg(direction.Y, direction.X);
    ASSERT_EQ(limiter.standingPositions.size(), c.offsets.size());
    for (std::size_t k = 0; k < c.offsets.size(); ++k) {
        const auto angle = static_cast<int32_t>((c.offsets[k] * 1000 + base) / 1000);
        const Vector2Fixed expected =
            building.Position + Vector2Fixed(radius * Trig::Cos(angle) / 1000, radius * Trig::Sin(angle) / 1000);
        EXPECT_EQ(limiter.standingPositions[k], expected) << "slot " << k;
    }
    // An engineer without a slot is sent to the building itself.
    EXPECT_EQ(limiter.GetStandingPosition(building), building.Position);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitEngineerArc,
                         testing::Values(ArcCase{"Centre", 0, {0, 15, -15}},
                                         ArcCase{"OffCentreRight", 9000, {0, -15, -30}},
                                         ArcCase{"OffCentreLeft", -9000, {0, 15, 30}}),
                         [](const testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
