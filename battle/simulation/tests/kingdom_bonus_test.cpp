// The battlefield bonuses in a battle built from the bundled rules: the bonus time, what each
// bonus gives a unit and takes back at its end, extending and cancelling, and the extra mana.

#include "battle/simulation/kingdom_bonuses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::KingdomId;

// A bonus is put to work in two steps: Start initialises it in the player's slot, and
// TryAddBonusToUnit gives it to a unit, which spawning a troop does not do here. The multiplier
// values are thousandths on top of 1000: 500 gives x 1.5, 1000 gives x 2 and 250 gives x 1.25.
class KingdomBonusTest : public ::testing::Test {
protected:
    // A bonus time of 1000 ms (20 frames); the battlefield's rule holds every bonus value.
    explicit KingdomBonusTest()
        : battle({.editRuleset = [](BattleRuleset& rules) {
              rules.MatchRuleset->StartGameEndTime = 1000;
              rules.MatchRuleset->MilliManaPerSecond = 0;
              rules.MatchRuleset->StartingMillimana = 0;
              // emplace replaces the kingdom's whole Stats, so no bundled value is left to mix
              // with the ones set here.
              auto& stats = rules.GetKingdomRule(KingdomId::Poland)->Stats.emplace();
              stats["speedMultiplierIncrease"] = 500;
              stats["damageMultiplierIncrease"] = 1000;
              stats["rangeMultiplierIncrease"] = 250;
              stats["healthMultiplierIncrease"] = 500;
              stats["tickDuration"] = 1000;
              stats["manaIncreasePerTick"] = 2;
          }}) {}

    GameSimulationContext& context() { return battle.context; }

    // The reference is taken before the move and stays good, as moving the unique_ptr hands over
    // ownership and leaves the object in place. A second Start for the same player replaces the
    // bonus in the slot, so a reference from the first must not be used after it.
    template <class Bonus>
    Bonus& Start(int32_t player) {
        auto bonus = std::make_unique<Bonus>();
        Bonus& started = *bonus;
        started.Initialize(context(), KingdomId::Poland, player);
        context().kingdomBonusFrameHandlers[static_cast<std::size_t>(player)] = std::move(bonus);
        return started;
    }
    void RunFrames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) context().lockstepSimulation->SimulateOneFrame();
    }
    // A troop of the player at its castle, in play at once.
    Unit& Troop(int32_t player, int32_t unitId) {
        Unit* spawned = nullptr;
        UnitFactory& units = *context().services.unitFactory;
        // The spawned unit is picked up from the event by a short subscription. It has to end
        // before the method returns, since the callback writes to a local, and the dereference
        // relies on the event having fired during the spawn call.
        const auto token = units.OnUnitSpawned.Subscribe([&spawned](Unit& unit) { spawned = &unit; });
        units.SpawnUnitsAtCastle(player, units.GetUnitStatForSpawn(unitId, player, 6, 0), 1, 0);
        units.OnUnitSpawned.Unsubscribe(token);
        return *spawned;
    }
    static int32_t Speed(const Unit& unit) { return unit.unitStatsModifier->movementStat->movementSpeed; }
    static int64_t Damage(const Unit& unit) { return unit.unitStatsModifier->damageStat->damage.Value(); }
    static int64_t MaxHealth(const Unit& unit) { return unit.unitStatsModifier->lifeStat->maxHealth.Value(); }

    Testing::BuiltBattle battle;
};

TEST_F(KingdomBonusTest, TheBonusLastsItsTimeAndIsTakenOffAtTheLastFrameEnd) {
    Unit& troop = Troop(0, 11);
    const int32_t base = Speed(troop);
    auto& bonus = Start<SpeedBoostKingdomBonus>(0);
    bonus.TryAddBonusToUnit(troop);
    EXPECT_EQ(Speed(troop), base * 1500 / 1000);
    // 19 frames of 50 ms use up 950 of the 1000 ms, and the speed is still fully raised with 50
    // left. The twentieth frame takes away both.
    RunFrames(19);
    EXPECT_EQ(bonus.remainingBonusTimeMs, 50);
    EXPECT_EQ(Speed(troop), base * 1500 / 1000);
    RunFrames(1);
    EXPECT_EQ(bonus.remainingBonusTimeMs, 0);
    EXPECT_EQ(Speed(troop), base);
    // Ended: a new unit gets nothing, and nothing more is taken off.
    Unit& late = Troop(0, 11);
    bonus.TryAddBonusToUnit(late);
    RunFrames(5);
    EXPECT_EQ(Speed(late), base);
    EXPECT_EQ(Speed(troop), base);
}

TEST_F(KingdomBonusTest, ExtendingAnActiveBonusOnlyAddsTimeAndAnEndedOneGivesItAgain) {
    Unit& troop = Troop(1, 11);
    const int32_t base = Speed(troop);
    auto& bonus = Start<SpeedBoostKingdomBonus>(1);
    bonus.TryAddBonusToUnit(troop);
    // The 500 ms are added to the full 1000, which makes 30 frames. The speed stays at x 1.5 and
    // does not gain a second 500.
    bonus.ExtendKingdomBonus(500);
    EXPECT_EQ(bonus.remainingBonusTimeMs, 1500);
    EXPECT_EQ(Speed(troop), base * 1500 / 1000);
    RunFrames(30);
    EXPECT_EQ(Speed(troop), base);

    Unit& red = Troop(0, 11);
    // Extending an ended bonus gives it to the player's units in play without a new
    // TryAddBonusToUnit; the troop has been in the simulation since the 30 frames above. The 100
    // ms then last 2 frames.
    bonus.ExtendKingdomBonus(100);
    EXPECT_EQ(Speed(troop), base * 1500 / 1000);
    EXPECT_EQ(Speed(red), base);  // not the bonus's player
    RunFrames(2);
    EXPECT_EQ(Speed(troop), base);
}

TEST_F(KingdomBonusTest, CancellingForTheTutorialEndsTheBonusAtOnce) {
    Unit& troop = Troop(0, 11);
    const int32_t base = Speed(troop);
    auto& bonus = Start<SpeedBoostKingdomBonus>(0);
    bonus.TryAddBonusToUnit(troop);
    RunFrames(1);  // the troop joins the simulation, where the end of the bonus finds it
    bonus.CancelKingdomBonusForTutorial();
    EXPECT_EQ(bonus.remainingBonusTimeMs, 0);
    EXPECT_EQ(Speed(troop), base);
    // A second cancel must not lower the speed again, and neither may the frames beyond the 20
    // that the bonus would have lasted.
    bonus.CancelKingdomBonusForTutorial();
    RunFrames(25);
    EXPECT_EQ(Speed(troop), base);
}

TEST_F(KingdomBonusTest, TheHealthBonusRaisesTroopsOnlyAndLowersOnlyWhatItRaised) {
    auto& bonus = Start<HealthBoostKingdomBonus>(1);
    Unit& hurt = Troop(1, 11);
    Unit& whole = Troop(1, 11);
    const int64_t base = MaxHealth(hurt);
    bonus.TryAddBonusToUnit(hurt);
    bonus.TryAddBonusToUnit(whole);
    EXPECT_EQ(MaxHealth(hurt), base * 3 / 2);
    EXPECT_EQ(whole.unitLife->currentLife(), base * 3 / 2);
    // Long enough for the troops to walk in, after which damage reaches them.
    bonus.ExtendKingdomBonus(4000);
    for (int32_t frame = 0; frame < 80 && !hurt.doAvoidance; ++frame) RunFrames(1);
    ASSERT_TRUE(hurt.doAvoidance);
    // With a base of 1000, 1500 of life minus 1000 leaves 500, already below the unraised maximum.
    // When the bonus ends that 500 stays, while the other troop is cut from 1500 to 1000.
    hurt.unitLife->TakeUnresistableDamage(hurt, base);
    ASSERT_EQ(hurt.unitLife->currentLife(), base / 2);

    // Both obstacles of the battlefield stand at Y 0 and belong to blue; castle and towers too
    // are left out, when given and when taken off.
    std::vector<Unit*> skipped = context().battlefield.destructibleObjects;
    skipped.push_back(context().battlefield.castleUnits[1]);
    skipped.push_back(context().battlefield.foreTowerUnits[1]);
    std::vector<int64_t> before;
    for (Unit* unit : skipped) {
        before.push_back(MaxHealth(*unit));
        bonus.TryAddBonusToUnit(*unit);
    }
    ASSERT_EQ(skipped.size(), 4u);
    RunFrames(100);
    for (std::size_t i = 0; i < skipped.size(); ++i) EXPECT_EQ(MaxHealth(*skipped[i]), before[i]) << i;
    EXPECT_EQ(MaxHealth(hurt), base);
    EXPECT_EQ(hurt.unitLife->currentLife(), base / 2);
    EXPECT_EQ(whole.unitLife->currentLife(), base);
}

TEST_F(KingdomBonusTest, TheTowerBonusRaisesRangesSearchAndDamageOfTowersAndCastle) {
    Unit& castle = *context().battlefield.castleUnits[0];
    Unit& troop = Troop(0, 10);
    // The cast to a reference throws std::bad_cast if the castle has another kind of attack, so a
    // changed rule fails here. The ranges are copied next because the bonus changes them in place.
    auto& attack = dynamic_cast<MultipleAttackStatModifier&>(*castle.unitStatsModifier->attackStat);
    std::vector<int32_t> ranges(attack.attackRanges.begin(), attack.attackRanges.end());
    const int32_t singleRange = attack.attackRange;
    const int64_t search = castle.unitStatsModifier->targetSearchStat->targetSearchRadius;
    const int64_t damage = Damage(castle);
    const int64_t troopDamage = Damage(troop);

    auto& bonus = Start<TowerAttackBoostKingdomBonus>(0);
    bonus.TryAddBonusToUnit(castle);
    bonus.TryAddBonusToUnit(troop);
    for (std::size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(attack.attackRanges[i], ranges[i] * 1250 / 1000);
    // Only the range of each separate attack grows; the single attackRange keeps its value.
    EXPECT_EQ(attack.attackRange, singleRange);
    EXPECT_EQ(castle.unitStatsModifier->targetSearchStat->targetSearchRadius, search * 1250 / 1000);
    EXPECT_EQ(Damage(castle), damage * 2);
    EXPECT_EQ(castle.unitStatsModifier->damageStat->damageVsBuilding.Value(),
              castle.unitStatsModifier->damageStat->damageVsBuilding.BaseStat() * 2);
    EXPECT_EQ(Damage(troop), troopDamage);

    RunFrames(20);
    for (std::size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(attack.attackRanges[i], ranges[i]);
    EXPECT_EQ(castle.unitStatsModifier->targetSearchStat->targetSearchRadius, search);
    EXPECT_EQ(Damage(castle), damage);
}

TEST_F(KingdomBonusTest, TheWarriorBonusRaisesTheDamageOfEverythingButTowersAndCastles) {
    auto& bonus = Start<WarriorAttackBoostKingdomBonus>(1);
    Unit& troop = Troop(1, 10);
    Unit& tower = *context().battlefield.backTowerUnits[1];
    const int64_t troopDamage = Damage(troop);
    const int64_t towerDamage = Damage(tower);
    for (Unit* unit : {&troop, &tower, context().battlefield.destructibleObjects[0]}) bonus.TryAddBonusToUnit(*unit);
    EXPECT_EQ(Damage(troop), troopDamage * 2);
    EXPECT_EQ(Damage(tower), towerDamage);
    RunFrames(20);
    EXPECT_EQ(Damage(troop), troopDamage);
}

TEST_F(KingdomBonusTest, ExtraManaComesOnceAWholeTickHasPassedAndEveryTickAfter) {
    struct Case {
        int32_t tick;
        std::vector<int64_t> gainFrames;
    };
    // Before frame n, 50 x (n - 1) ms have passed: 1000 ms are full at frame 21, 400 ms at 9 and
    // 800 ms at 17. A tick of zero or less pays in every frame.
    const std::vector<Case> cases = {{1000, {21}}, {400, {9, 17}}, {0, {1, 2, 3}}, {-50, {1, 2, 3}}};
    for (const Case& c : cases) {
        Testing::BuiltBattle fresh({.editRuleset = [&c](BattleRuleset& rules) {
            // With the fixture's 1000 ms the bonus would end at frame 20, one before the first
            // gain of the 1000 ms tick.
            rules.MatchRuleset->StartGameEndTime = 60000;
            // Without income or starting mana, a change in the player's mana comes from the bonus.
            rules.MatchRuleset->MilliManaPerSecond = 0;
            rules.MatchRuleset->StartingMillimana = 0;
            auto& stats = rules.GetKingdomRule(KingdomId::Poland)->Stats.emplace();
            stats["tickDuration"] = c.tick;
            stats["manaIncreasePerTick"] = 1;
        }});
        ExtraManaKingdomBonus bonus;
        bonus.Initialize(fresh.context, KingdomId::Poland, 1);
        std::vector<int64_t> gains;
        int64_t mana = 0;
        for (int32_t frame = 1; frame <= 21 && gains.size() < c.gainFrames.size(); ++frame) {
            fresh.context.lockstepSimulation->SimulateOneFrame();
            const int64_t now = fresh.context.battleServices.manaManager->currentPlayerMilliMana[1];
            if (now != mana) gains.push_back(frame);
            mana = now;
        }
        EXPECT_EQ(gains, c.gainFrames) << "tick " << c.tick;
        // The bonus is a local destroyed before the battle it is registered with, so it leaves the
        // loop first.
        fresh.context.lockstepSimulation->RemoveFrameHandler(bonus);
    }
}

TEST_F(KingdomBonusTest, ABonusWithoutItsValueInTheRuleIsARuleError) {
    context().ruleset->GetKingdomRule(KingdomId::Poland)->Stats->erase("rangeMultiplierIncrease");
    TowerAttackBoostKingdomBonus bonus;
    EXPECT_THROW(bonus.Initialize(context(), KingdomId::Poland, 0), KeyNotFoundException);
    // Wherever in Initialize the exception came from, the loop must not keep a local that dies
    // before the fixture's battle.
    context().lockstepSimulation->RemoveFrameHandler(bonus);
}

TEST(KingdomBonusSlots, TheSetUpLeavesBothPlayersSlotsEmpty) {
    Testing::BuiltBattle battle;
    // The slots stay null even after this call, so code that reads them has to expect null. The
    // suite has its own name because GoogleTest does not allow TEST and TEST_F in one suite.
    battle.context.CreateKingdomBonusHandler(0);
    EXPECT_EQ(battle.context.kingdomBonusFrameHandlers[0], nullptr);
    EXPECT_EQ(battle.context.kingdomBonusFrameHandlers[1], nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
