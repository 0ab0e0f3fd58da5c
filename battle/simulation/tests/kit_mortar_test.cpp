// The mortar kit in a real battle: set-up and take-down with their buffers, the one-time
// speed-up, the dropped close target and the retreat scans.

#include <gtest/gtest.h>

#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/kits/mortar_attack.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/stats/unit_stats_modifier.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;
using MortarType = MortarAttack::ActiveAttackType;

MortarAttack& MortarOf(Unit& unit) { return dynamic_cast<MortarAttack&>(*unit.unitAttack); }

const MultipleAttackStatModifier& AttackStats(const Unit& unit) {
    return dynamic_cast<const MultipleAttackStatModifier&>(*unit.unitStatsModifier->attackStat);
}

int64_t Projectiles(const KitBattle& battle) { return battle.context.services.projectileFactory->spawnedProjectiles(); }

// A player-0 mortar in front of its retreat line and a still enemy 6000 ahead of it.
struct MortarField {
    KitBattle battle;
    Unit& mortar = battle.Spawn(0, kMortarUnitId, {0, -9000});
    Unit& target = battle.Spawn(1, kStillTroopId, {0, -3000});
    MortarAttack& attack = MortarOf(mortar);

    void UntilSetUp() {
        ASSERT_LT(battle.FramesUntil([&] { return attack.isSetUp(); }, 200), 200);
    }
};

TEST(KitMortar, SetsUpAtOnceThenFiresAndTheSpeedUpIsDrawnOnce) {
    MortarField field;
    const int32_t baseSetup = AttackStats(field.mortar).attackDurations[1];
    // The first set-up is not held back: it starts as soon as the search has answered and the
    // mortar has come to a stop.
    field.battle.FramesUntil([&] { return field.attack.activeAttackType() == MortarType::Setup; }, 20);
    ASSERT_EQ(field.attack.activeAttackType(), MortarType::Setup);
    EXPECT_LE(field.battle.frame(), 8);
    const Vector2Fixed standing = field.mortar.Position;
    EXPECT_TRUE(field.attack.attackSpeedSet());
    EXPECT_FALSE(field.attack.isSetUp());

    const MultipleAttackStatModifier& stats = AttackStats(field.mortar);
    const int32_t setup = stats.attackDurations[1];
    EXPECT_LE(setup, baseSetup);
    const int64_t started = field.battle.frame();
    field.UntilSetUp();
    // Set up in the frame after the one that counted the set-up's damage moment (equal to its
    // duration here), its start frame included.
    EXPECT_EQ(field.battle.frame() - started, (setup + 49) / 50);
    EXPECT_EQ(field.attack.takedownBufferRemaining(), 2000);

    const std::vector<int32_t> durations(stats.attackDurations.begin(), stats.attackDurations.end());
    field.battle.FramesUntil([&] { return Projectiles(field.battle) > 0; }, 200);
    EXPECT_EQ(Projectiles(field.battle), 1);
    EXPECT_TRUE(field.attack.isSetUp());
    EXPECT_EQ(field.mortar.Position, standing);
    // Later shots draw nothing: the durations stay.
    field.battle.Frames(200);
    EXPECT_GE(Projectiles(field.battle), 3);
    EXPECT_EQ(std::vector<int32_t>(stats.attackDurations.begin(), stats.attackDurations.end()), durations);
}

TEST(KitMortar, TakesDownOnlyAfterTheBufferWhenTheTargetLeavesTheSetUpRange) {
    MortarField field;
    field.UntilSetUp();
    const Vector2Fixed standing = field.mortar.Position;
    // Out of attackRangeWhileSetup (9000) at once: it stops and waits for the take-down buffer.
    field.target.Position = {0, 2000};
    const int32_t waited = field.battle.FramesUntil([&] { return field.attack.activeAttackType() == MortarType::Takedown; }, 200);
    EXPECT_GE(waited * 50, 2000 - 50);
    EXPECT_LE(waited * 50, 2000 + 2 * 50 + AttackStats(field.mortar).attackDurations[0]);
    EXPECT_EQ(field.mortar.Position, standing);

    field.battle.FramesUntil([&] { return !field.attack.isSetUp(); }, 200);
    EXPECT_EQ(field.attack.activeAttackType(), MortarType::Attack);
    EXPECT_EQ(field.attack.setupBufferRemaining(), 1000);
    // Mobile again, it walks after its target.
    field.battle.Frames(10);
    EXPECT_GT(field.mortar.Position.Y, standing.Y);
}

TEST(KitMortar, AClosedInTargetIsDroppedWithoutATakeDown) {
    MortarField field;
    field.UntilSetUp();
    field.battle.FramesUntil([&] { return field.attack.currentAttackPhase() == AttackPhase::ApproachingTarget; }, 200);
    // Within minimumSearchRadius (2500): dropped for a new search; the drop alone takes nothing down.
    field.target.Position = {0, -7000};
    field.battle.Frames(1);
    EXPECT_TRUE(field.attack.isSetUp());
    EXPECT_NE(field.attack.activeAttackType(), MortarType::Takedown);
}

struct RetreatCase {
    const char* name;
    int64_t mortarY;
    int32_t enemyId;
    int64_t enemyOffsetY;
    bool retreats;
};

class KitMortarRetreat : public testing::TestWithParam<RetreatCase> {};

TEST_P(KitMortarRetreat, FollowsTheLastScan) {
    const RetreatCase& c = GetParam();
    KitBattle battle;
    Unit& mortar = battle.Spawn(0, kMortarUnitId, {0, c.mortarY});
    battle.Spawn(1, c.enemyId, {0, c.mortarY + c.enemyOffsetY});
    MortarAttack& attack = MortarOf(mortar);
    // Before the first scan (500 ms) nothing is known.
    battle.Frames(9);
    EXPECT_FALSE(attack.retreating());
    battle.Frames(1);
    EXPECT_EQ(attack.retreating(), c.retreats);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitMortarRetreat,
    testing::Values(RetreatCase{"TroopClose", -9000, kStillTroopId, 2000, true},
                    RetreatCase{"TroopBeyondStartRadius", -9000, kStillTroopId, 5000, false},
                    RetreatCase{"BuildingAloneClose", -9000, kStillBuildingId, 2000, false},
                    RetreatCase{"OnItsRetreatLine", -25000, kStillTroopId, 2000, false},
                    RetreatCase{"JustInFrontOfItsLine", -24950, kStillTroopId, 2000, true}),
    [](const testing::TestParamInfo<RetreatCase>& info) { return std::string(info.param.name); });

TEST(KitMortar, ARetreatingMortarWalksHomeAndStopsRetreatingOnceClear) {
    KitBattle battle;
    Unit& mortar = battle.Spawn(0, kMortarUnitId, {0, -9000});
    Unit& enemy = battle.Spawn(1, kStillTroopId, {0, -7000});
    MortarAttack& attack = MortarOf(mortar);
    battle.Frames(10);
    ASSERT_TRUE(attack.retreating());
    battle.Frames(20);
    EXPECT_LT(mortar.Position.Y, -9000);
    // Retreating, the scan reaches retreatStopRadius (5000): an enemy 4500 away keeps it going.
    enemy.Position = {0, mortar.Position.Y + 4500};
    battle.Frames(10);
    EXPECT_TRUE(attack.retreating());
    enemy.Position = {0, mortar.Position.Y + 8000};
    battle.Frames(10);
    EXPECT_FALSE(attack.retreating());
}

TEST(KitMortar, ASpeedUpBoundOfZeroEndsTheBattleInItsBadState) {
    KitBattle battle([](SharedDataDefinitions::BattleRuleset& rules) {
        SetStat(RuleOf(rules, kMortarUnitId), "attackSpeedOffset", 0);
    });
    battle.Spawn(0, kMortarUnitId, {0, -9000});
    battle.Spawn(1, kStillTroopId, {0, -3000});
    EXPECT_THROW(battle.Frames(10), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
