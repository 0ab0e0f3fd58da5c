// The commando kit in a real battle: stealth, planting and running, the charge's blast by
// target class, a parent that dies first, interruptions, and the gunman it becomes.

#include <gtest/gtest.h>

#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/kits/commando_attack.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;
using CommandoType = CommandoAttack::ActiveAttackType;

// The bundled commando at level 0.
constexpr int64_t kStealthSpeed = 2600;
constexpr int64_t kRegularSpeed = 1800;
constexpr int64_t kChargeVsTroop = 150000;
constexpr int64_t kChargeVsBuilding = 280000;
constexpr int64_t kChargeVsUlmog = 220000;
constexpr int64_t kFullHealth = 1000000;

CommandoAttack& CommandoOf(Unit& unit) { return dynamic_cast<CommandoAttack&>(*unit.unitAttack); }
int64_t KitCommandoSpeed(const Unit& unit) { return static_cast<int32_t>(unit.unitStatsModifier->movementStat->movementSpeed); }
int64_t Lost(const Unit& unit) { return kFullHealth - unit.unitLife->currentLife(); }

// A player-0 commando and the enemy building it goes for.
struct CommandoField {
    KitBattle battle;
    Unit& commando = battle.Spawn(0, kCommandoUnitId, {0, -9000});
    Unit& building = battle.Spawn(1, kStillBuildingId, {0, -3000});
    CommandoAttack& attack = CommandoOf(commando);

    bool Planted() const { return !attack.hasExplosives(); }
};

TEST(KitCommando, SneaksAtStealthSpeedPlantsRunsAndBecomesAGunman) {
    CommandoField field;
    EXPECT_EQ(KitCommandoSpeed(field.commando), kStealthSpeed);
    EXPECT_TRUE(field.commando.unitMovement->overrideDeceleration());
    // A troop nearer than the building is not what it seeks.
    Unit& troop = field.battle.Spawn(1, kStillTroopId, {3000, -8000});
    field.battle.Frames(5);
    EXPECT_EQ(field.attack.currentTarget(), &field.building);

    ASSERT_LT(field.battle.FramesUntil([&] { return field.attack.currentAttackPhase() == AttackPhase::StartingAttack; }, 400), 400);
    EXPECT_EQ(field.attack.activeAttackType(), CommandoType::Explosive);
    const int64_t attackStart = field.battle.frame();
    field.battle.FramesUntil([&] { return field.Planted(); }, 100);
    // The charge goes in at durationsUntilDamage[1] (1000 ms), the start frame counted.
    EXPECT_EQ(field.battle.frame() - attackStart, 19);
    EXPECT_EQ(KitCommandoSpeed(field.commando), kRegularSpeed);
    EXPECT_FALSE(field.commando.unitMovement->overrideDeceleration());
    const int64_t plantedAtY = field.commando.Position.Y;

    // It runs away from the target until explosiveRunDuration (2000 ms from the attack start).
    field.battle.Frames(10);
    EXPECT_LT(field.commando.Position.Y, plantedAtY);
    EXPECT_EQ(Lost(field.building), 0);

    // explosiveFuseDuration (3000 ms) from the attack's start the charge attack ends: a gunman
    // on the ground with a plain nearest-enemy finder and no target.
    field.battle.Frames(30);
    EXPECT_EQ(field.attack.activeAttackType(), CommandoType::SMG);
    EXPECT_EQ(field.attack.currentTarget(), nullptr);
    EXPECT_NE(dynamic_cast<FindNearestEnemy*>(field.commando.unitTarget), nullptr);

    // The blast: explosiveFuseDuration after planting, at the 60th frame end counting the
    // planting frame's own; the gunman's first shots at the nearest enemy (the building) may
    // come before it.
    field.battle.Frames(18);
    const int64_t before = Lost(field.building);
    EXPECT_LT(before, kChargeVsBuilding);
    field.battle.Frames(1);
    const int64_t blast = Lost(field.building) - before;
    // A gun shot (10000 against a building) may land in the same frame.
    EXPECT_TRUE(blast == kChargeVsBuilding || blast == kChargeVsBuilding + 10000) << blast;
    EXPECT_EQ(Lost(troop), 0);
}

struct BlastCase {
    const char* name;
    int32_t victimId;
    int32_t victimPlayer;
    int64_t expected;
};

class KitCommandoBlast : public testing::TestWithParam<BlastCase> {};

TEST_P(KitCommandoBlast, TakesTheLargestValueOfItsClass) {
    const BlastCase& c = GetParam();
    CommandoField field;
    // Within secondarySplashRadius (2500) of the charge on the building's near rim, farther
    // from the commando than the building.
    Unit& victim = field.battle.Spawn(c.victimPlayer, c.victimId, {1500, -2000});
    field.battle.FramesUntil([&] { return field.Planted(); }, 400);
    ASSERT_TRUE(field.Planted());
    // Fixed when planted: a later damage multiplier changes nothing.
    field.commando.currentDamageDealtMultiplier = 3000;
    field.battle.Frames(58);
    const int64_t before = Lost(victim);
    field.battle.Frames(1);
    EXPECT_EQ(Lost(victim) - before, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitCommandoBlast,
                         testing::Values(BlastCase{"Troop", kStillTroopId, 1, kChargeVsTroop},
                                         BlastCase{"Building", kStillBuildingId, 1, kChargeVsBuilding},
                                         BlastCase{"Ulmog", kStillUlmogId, 1, kChargeVsUlmog},
                                         BlastCase{"BuildingUlmog", kStillBuildingUlmogId, 1, kChargeVsBuilding},
                                         BlastCase{"Friendly", kStillTroopId, 0, 0}),
                         [](const testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

TEST(KitCommando, AParentThatDiesFirstSetsTheChargeOffAtTheNextFrameEnd) {
    CommandoField field;
    Unit& victim = field.battle.Spawn(1, kStillTroopId, {1500, -2000});
    field.battle.FramesUntil([&] { return field.Planted(); }, 400);
    field.battle.Frames(5);
    EXPECT_EQ(Lost(victim), 0);
    field.building.unitLife->TakeDamage(field.building, 2 * kFullHealth);
    ASSERT_FALSE(field.building.Alive);
    field.battle.Frames(1);
    EXPECT_EQ(Lost(victim), kChargeVsTroop);
    // It goes off once (the gunman's shots at 15000 come on top).
    field.battle.Frames(80);
    EXPECT_LT(Lost(victim), 2 * kChargeVsTroop);
}

TEST(KitCommando, AnInterruptionBeforePlantingKeepsTheChargeAndOneAfterMakesAGunman) {
    CommandoField field;
    field.battle.FramesUntil([&] { return field.attack.currentAttackPhase() == AttackPhase::StartingAttack; }, 400);
    field.commando.unitAttack->InterruptAttacks(field.commando);
    EXPECT_TRUE(field.attack.hasExplosives());
    EXPECT_EQ(field.attack.activeAttackType(), CommandoType::Explosive);
    // It tries again and plants.
    field.battle.FramesUntil([&] { return field.Planted(); }, 400);
    ASSERT_TRUE(field.Planted());
    field.battle.Frames(2);
    ASSERT_EQ(field.attack.currentAttackPhase(), AttackPhase::FinishingAttack);
    field.commando.unitAttack->InterruptAttacks(field.commando);
    EXPECT_EQ(field.attack.activeAttackType(), CommandoType::SMG);
    EXPECT_NE(dynamic_cast<FindNearestEnemy*>(field.commando.unitTarget), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
