// Units assembled through the registry: the kind order, the registered rows and the names that
// cannot be built yet.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/death/death_handler.h"
#include "battle/units/death/death_stat.h"
#include "battle/units/death/trigger_death_radius_effect.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using FactoryTesting::BaseStats;
using FactoryTesting::FactoryTestBattle;
using FactoryTesting::RuleStats;
using FactoryTesting::UnitComponents;
using FactoryTesting::UnitRule;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds probe units through the test battle's factory and checks which records, handlers and
// effects the registry's rows leave behind. The usual path is AddRule, then AddUnitStat, which
// runs the stat steps and stores a record for one player, then CreateUnit, which runs the unit
// steps from that record. Checks therefore look in two places: the player's record from
// GetUnitStats, and the live unit with its unitStatsModifier. Two tests swap wrapped rows into the
// builder's tables, which has to happen after the rule exists and before the first build step.
constexpr int32_t kProbeId = 50;

// Face is "None" unless a test asks otherwise, and the tests that ask for "Normal" also add a
// turnSpeed stat to their rule. The other slots keep the defaults of UnitComponents, so a test
// states only the component it is about.
UnitComponents RegistryUnitBuilderComponents(std::string face = "None") {
    UnitComponents components;
    components.Face = std::move(face);
    return components;
}

// The kind names, in the order their steps ran.
struct StepLog {
    // The stat steps and the unit steps are logged apart because they run in separate factory
    // calls. A kind that runs twice or is left out changes the list, so comparing whole vectors
    // checks the count as well as the order.
    std::vector<std::string> stats;
    std::vector<std::string> units;
};

// Wraps the row each kind selects for rule so that it notes its step before running it.
void Trace(UnitBuilder& builder, const UnitRule& rule, StepLog& log) {
    // Relies on the kinds being numbered without gaps from 0 to kComponentKindCount - 1.
    for (int32_t k = 0; k < kComponentKindCount; ++k) {
        const auto kind = static_cast<ComponentKind>(k);
        // This is a local copy of the row the rule's name selects, so nothing changes in the
        // builder until SetRow below. Rows the rule does not select stay untraced.
        ComponentRow row = builder.Select(kind, rule);
        const std::string name(ComponentKindName(kind));
        // The original steps are taken out before the members are overwritten, because the
        // wrappers have to call them. Reading them from the row afterwards would find the wrapper
        // itself.
        auto stats = row.buildStats;
        auto unit = row.buildUnit;
        // The log is captured by reference and must outlive every build that uses the traced rows.
        // The name and the original step are locals of this loop pass, so they are captured by
        // value.
        row.buildStats = [&log, name, stats](UnitStats& unitStats, const UnitRule& r, int32_t milliMana) {
            log.stats.push_back(name);
            // A row may leave a step empty. The name is logged before this test, so a kind with
            // nothing to do still takes its place in the order.
            if (stats) stats(unitStats, r, milliMana);
        };
        row.buildUnit = [&log, name, unit](Unit& u, const UnitRule& r, UnitStats& unitStats) {
            log.units.push_back(name);
            if (unit) unit(u, r, unitStats);
        };
        // Each kind has its own table, so the wrapped row goes back to the one it was selected
        // from. The row is moved from here and not used again in this pass.
        builder.Table(kind).SetRow(std::move(row));
    }
}

TEST(RegistryUnitBuilder, KindsAreBuiltInTheirFixedOrderForStatsAndForUnits) {
    FactoryTestBattle battle;
    // The lambda is called on the spot, which lets the rule take its stats as a single argument
    // although turnSpeed is added to them first.
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents("Normal"), [] {
        auto stats = BaseStats(500, 1000);
        stats["turnSpeed"] = {1000};
        return stats;
    }());
    StepLog log;
    // Needs the rule, since the rows are picked by its component names, and must come before
    // AddUnitStat, or the stat steps would run without being logged.
    Trace(battle.factory.unitBuilder, battle.Rule(kProbeId), log);

    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    battle.factory.CreateUnit(kProbeId, 0, {0, -30000});

    // One list serves both phases: the unit steps must follow the same sequence as the stat steps.
    // Both lists must hold exactly these nine names.
    const std::vector<std::string> order{"Life", "Target", "Move", "Attack", "Damage",
                                         "Face", "Death",  "Spawn", "Special"};
    EXPECT_EQ(log.stats, order);
    EXPECT_EQ(log.units, order);
}

// The order is observed from inside: the Life and Move rows are replaced by wrappers that look at
// the half-built record or unit, set a flag and then run the original step. The flags start as
// false, so a wrapper that never runs fails the test too.
TEST(RegistryUnitBuilder, TheSpatialPartsComeBeforeTheLifeRowAndLaterKindsSeeEarlierOnes) {
    FactoryTestBattle battle;
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents(), BaseStats(700, 1000));
    bool spatialRecordFirst = false;
    bool spatialModifierFirst = false;
    bool moveSawLife = false;
    UnitBuilder& builder = battle.factory.unitBuilder;
    ComponentRow life = builder.Select(ComponentKind::Life, battle.Rule(kProbeId));
    auto lifeStats = life.buildStats;
    auto lifeUnit = life.buildUnit;
    life.buildStats = [&](UnitStats& unitStats, const UnitRule& rule, int32_t milliMana) {
        // Tests the pointer first, so an absent spatial record gives false instead of a crash. 700
        // is the radius handed to BaseStats above, which shows that the record is already filled
        // and not merely allocated.
        spatialRecordFirst = unitStats.spatialStat && unitStats.spatialStat->unitRadius == 700;
        lifeStats(unitStats, rule, milliMana);
    };
    life.buildUnit = [&](Unit& unit, const UnitRule& rule, UnitStats& unitStats) {
        // Looks before the original life step runs, so only what was put in place ahead of the
        // Life row can make this true.
        spatialModifierFirst = unit.unitStatsModifier->spatialStat != nullptr;
        lifeUnit(unit, rule, unitStats);
    };
    builder.Table(ComponentKind::Life).SetRow(life);
    ComponentRow move = builder.Select(ComponentKind::Move, battle.Rule(kProbeId));
    auto moveUnit = move.buildUnit;
    move.buildUnit = [&](Unit& unit, const UnitRule& rule, UnitStats& unitStats) {
        // Move comes two places after Life in the kind order, so the life slot must already be
        // filled. A dynamic_cast of a null pointer gives null, so an empty slot reads as false.
        moveSawLife = dynamic_cast<LifeHandler*>(unit.unitLife) != nullptr;
        moveUnit(unit, rule, unitStats);
    };
    builder.Table(ComponentKind::Move).SetRow(move);

    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    battle.factory.CreateUnit(kProbeId, 0, {0, -30000});
    EXPECT_TRUE(spatialRecordFirst);
    EXPECT_TRUE(spatialModifierFirst);
    EXPECT_TRUE(moveSawLife);
}

// Follows two values with different sources: 3500 is the last argument of AddUnitStat and ends up
// in the life record, while 42000 comes from the rule's stats and shows up as both the current
// life and the modifier's maximum.
TEST(RegistryUnitBuilder, LifeNormalKeepsTheMilliManaValueAndUsesTheLifeHandler) {
    FactoryTestBattle battle;
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents(), BaseStats(500, 42000));
    battle.factory.AddUnitStat(kProbeId, 1, 0, 3500);
    Unit& unit = battle.factory.CreateUnit(kProbeId, 1, {0, 30000});

    const UnitStats& stats = *battle.factory.GetUnitStats(kProbeId, 1);
    EXPECT_EQ(stats.lifeStat->milliManaValue, 3500);
    // Through a reference to a polymorphic object typeid reports the dynamic type, so a record of
    // a class derived from LifeStat would fail the comparison. A dynamic_cast would let it pass.
    const LifeStat& lifeRecord = *stats.lifeStat;
    EXPECT_EQ(typeid(lifeRecord), typeid(LifeStat));
    ASSERT_NE(dynamic_cast<LifeHandler*>(unit.unitLife), nullptr);
    EXPECT_EQ(unit.unitLife->currentLife(), 42000);
    EXPECT_EQ(static_cast<int64_t>(unit.unitStatsModifier->lifeStat->maxHealth), 42000);
}

// Both rules share the same stats, with a turnSpeed of 45000, and differ only in the Face name.
// The statue's TurnSpeed of 0 therefore comes from the "None" row and not from an absent stat.
TEST(RegistryUnitBuilder, FaceNoneLeavesTheFacingSlotsEmptyAndNeverTurns) {
    FactoryTestBattle battle;
    auto turning = BaseStats(500, 1000);
    turning["turnSpeed"] = {45000};
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents("Normal"), turning);
    battle.AddRule(kProbeId + 1, RegistryUnitBuilderComponents("None"), turning);
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    battle.factory.AddUnitStat(kProbeId + 1, 0, 0, 0);

    Unit& turner = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});
    Unit& statue = battle.factory.CreateUnit(kProbeId + 1, 0, {2000, -30000});

    EXPECT_NE(battle.factory.GetUnitStats(kProbeId, 0)->facingStat, nullptr);
    EXPECT_NE(dynamic_cast<SimpleFacing*>(turner.unitFacing), nullptr);
    EXPECT_EQ(turner.TurnSpeed, 45000);

    EXPECT_EQ(battle.factory.GetUnitStats(kProbeId + 1, 0)->facingStat, nullptr);
    EXPECT_EQ(statue.unitStatsModifier->facingStat, nullptr);
    // Only the facing records are null. The unit's own facing slot holds a NoFacing object.
    EXPECT_NE(dynamic_cast<NoFacing*>(statue.unitFacing), nullptr);
    EXPECT_EQ(statue.TurnSpeed, 0);
}

// Gives the "TriggeredExplode" row both groups of values it needs, those of the explosion and
// those of the trigger. The numbers are mostly distinct so that a value read from the wrong key
// shows up in the checks.
RuleStats TriggeredStats() {
    auto stats = BaseStats(500, 1000);
    for (const char* key : {"explosionDamage", "explosionUlmogDamage", "explosionDamageVsBuilding"})
        stats[key] = {30000};
    stats["explosionRadius"] = {2500};
    stats["knockbackSpeed"] = {3000};
    stats["knockbackDuration"] = {200};
    stats["effectTargetsAir"] = {0};
    stats["effectTargetsBuildings"] = {1};
    stats["effectTargetsUlmogs"] = {1};
    stats["triggerTimerDuration"] = {8000};
    stats["triggerTickDuration"] = {250};
    // Minimum and maximum are equal, so the random countdown can only be 700 and the test can
    // compare it exactly.
    stats["triggerCountdownMin"] = {700};
    stats["triggerCountdownMax"] = {700};
    stats["triggerRadius"] = {1800};
    // The four flags alternate 1, 0, 1, 0, so mixing up two neighbours fails a check.
    stats["triggeredByFlying"] = {1};
    stats["triggeredByBuildings"] = {0};
    stats["triggeredByUnits"] = {1};
    stats["triggeredByUlmogs"] = {0};
    return stats;
}

TEST(RegistryUnitBuilder, TriggeredExplodeInstallsTheExplosionAndAFilledTrigger) {
    FactoryTestBattle battle;
    UnitComponents components = RegistryUnitBuilderComponents();
    components.Death = "TriggeredExplode";
    battle.AddRule(kProbeId, components, TriggeredStats());
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    // Taken after the stats are generated and just before the unit is created, so a change in the
    // generator's state can only come from CreateUnit.
    const uint64_t drawsBefore = battle.context.services.randomSystem->peek_state();
    Unit& mine = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});

    EXPECT_NE(dynamic_cast<ExplosionDeathHandler*>(mine.unitDeath), nullptr);
    EXPECT_NE(dynamic_cast<TriggerDeathRadiusStatModifier*>(mine.unitStatsModifier->deathStat.get()), nullptr);
    auto* trigger = mine.GetUnitEffect<TriggerDeathRadiusEffect>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->timerDuration, 8000);
    EXPECT_EQ(trigger->tickDuration, 250);
    EXPECT_EQ(trigger->countdownDurationMin, 700);
    EXPECT_EQ(trigger->countdownDurationMax, 700);
    EXPECT_EQ(trigger->triggerRadius, 1800);
    EXPECT_TRUE(trigger->triggeredByFlying);
    EXPECT_FALSE(trigger->triggeredByBuildings);
    EXPECT_TRUE(trigger->triggeredByUnits);
    EXPECT_FALSE(trigger->triggeredByUlmogs);
    // Added as the unit was built: the countdown is drawn, one draw from the battle's generator.
    EXPECT_EQ(trigger->countdownDuration, 700);
    // The countdown would read 700 even if it were copied from the minimum, because both bounds
    // are equal. The changed state is what shows that the generator was used.
    EXPECT_NE(battle.context.services.randomSystem->peek_state(), drawsBefore);
}

// "Vanish" stands for a name the Death kind does not know: it falls back to the plain handler.
// This differs from a known name without a row, which is refused with an exception.
TEST(RegistryUnitBuilder, DeathNormalIsThePlainHandlerForAnyOtherName) {
    FactoryTestBattle battle;
    UnitComponents components = RegistryUnitBuilderComponents();
    components.Death = "Vanish";
    battle.AddRule(kProbeId, components, BaseStats(500, 1000));
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    Unit& unit = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});
    // Compares the exact type, since a handler derived from DeathHandler would get through a
    // dynamic_cast.
    EXPECT_EQ(typeid(*unit.unitDeath), typeid(DeathHandler));
    const DeathStat& deathRecord = *battle.factory.GetUnitStats(kProbeId, 0)->deathStat;
    EXPECT_EQ(typeid(deathRecord), typeid(DeathStat));
}

// The transport's spawn record holds a complete UnitStats for the spawned troop. The id comes from
// AddRule's last argument, the player from the transport's owner, and the mana value from
// spawnMilliManaPerUnit, not from the 0 given to AddUnitStat.
TEST(RegistryUnitBuilder, SpawnTriggeredKeepsTheRecordWithTheSpawnedUnitsStats) {
    FactoryTestBattle battle;
    UnitComponents components = RegistryUnitBuilderComponents();
    components.Spawn = "Triggered";
    auto stats = BaseStats(1500, 90000);
    stats["spawnInMilliseconds"] = {4000};
    stats["noAvoidanceForMilliseconds"] = {600};
    stats["unitMoveDirection"] = {90000};
    stats["unitsPerSpawn"] = {2};
    stats["spawnedUnitLevel"] = {2};
    stats["spawnPositionOffset"] = {300};
    stats["spawnMilliManaPerUnit"] = {1250};
    battle.AddRule(kProbeId, components, stats, FactoryTesting::kTroopId);
    battle.factory.AddUnitStat(kProbeId, 1, 0, 0);
    Unit& transport = battle.factory.CreateUnit(kProbeId, 1, {0, 30000});

    const UnitStats& record = *battle.factory.GetUnitStats(kProbeId, 1);
    ASSERT_NE(record.spawnStat, nullptr);
    const UnitStats& spawned = *record.spawnStat->spawnedUnitStats;
    EXPECT_EQ(spawned.unitId, FactoryTesting::kTroopId);
    EXPECT_EQ(spawned.playerIndex, 1);
    // The rule's spawnedUnitLevel of 2 is stored as level 1, one lower.
    EXPECT_EQ(spawned.level, 1);
    EXPECT_EQ(spawned.lifeStat->milliManaValue, 1250);
    ASSERT_NE(transport.unitStatsModifier->spawnStat, nullptr);
    EXPECT_EQ(static_cast<int32_t>(transport.unitStatsModifier->spawnStat->unitsPerSpawn), 2);
    // What a unit spawns is loaded with the battle.
    EXPECT_NE(std::find(battle.factory.requiredUnitVisualizers.begin(), battle.factory.requiredUnitVisualizers.end(),
                        FactoryTesting::kTroopId),
              battle.factory.requiredUnitVisualizers.end());
}

// An empty slot has to be empty twice, in the player's record and in the modifier the unit got
// from it. The effect list is checked as well, because a component can also act by adding an
// effect.
TEST(RegistryUnitBuilder, SpawnNoneAndSpecialNoneLeaveTheirSlotsEmpty) {
    FactoryTestBattle battle;
    UnitComponents components = RegistryUnitBuilderComponents();
    components.Spawn = "None";
    components.Special = "Normal";
    battle.AddRule(kProbeId, components, BaseStats(500, 1000));
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    Unit& unit = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});
    const UnitStats& record = *battle.factory.GetUnitStats(kProbeId, 0);
    EXPECT_EQ(record.spawnStat, nullptr);
    EXPECT_EQ(unit.unitStatsModifier->spawnStat, nullptr);
    EXPECT_EQ(record.ulmogStat, nullptr);
    EXPECT_TRUE(unit.GetUnitEffects().empty());
}

TEST(RegistryUnitBuilder, SpecialDestructibleKeepsTheDestructibleRecord) {
    FactoryTestBattle battle;
    // No AddRule or AddUnitStat is needed: the fixture's battle already holds this unit's stats
    // for player 0.
    const auto& record = *battle.factory.GetUnitStats(FactoryTesting::kDestructibleId, 0);
    const auto* destructible = dynamic_cast<const DestructibleStat*>(record.ulmogStat.get());
    ASSERT_NE(destructible, nullptr);
    EXPECT_EQ(destructible->capturePointMaxOccupants, 3);
    EXPECT_EQ(destructible->capturePointDefenseMin, 200);
    EXPECT_EQ(destructible->capturePointDefenseMax, 800);
    EXPECT_EQ(destructible->rangeIncreaseMultiplier, 150);
}

// The two rules differ only in the knockback keys, and no component name asks for the record. The
// second rule shows that without the keys the pointer stays null, so code that reads knockbackStat
// has to test it.
TEST(RegistryUnitBuilder, AKnockbackRecordComesWithTheKnockbackKey) {
    FactoryTestBattle battle;
    auto stats = BaseStats(500, 1000);
    stats["knockbackVelocity"] = {5000};
    stats["knockbackDuration"] = {300};
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents(), stats);
    battle.AddRule(kProbeId + 1, RegistryUnitBuilderComponents(), BaseStats(500, 1000));
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    battle.factory.AddUnitStat(kProbeId + 1, 0, 0, 0);
    ASSERT_NE(battle.factory.GetUnitStats(kProbeId, 0)->knockbackStat, nullptr);
    EXPECT_EQ(battle.factory.GetUnitStats(kProbeId, 0)->knockbackStat->knockbackVelocity, 5000);
    EXPECT_EQ(battle.factory.GetUnitStats(kProbeId + 1, 0)->knockbackStat, nullptr);
}

// Returns a reference into the caller's object, so assigning to the result sets that kind's
// component name. The reference is valid only as long as the components object lives.
std::optional<std::string>& NameSlot(UnitComponents& components, ComponentKind kind) {
    switch (kind) {
        case ComponentKind::Life:
            return components.Life;
        case ComponentKind::Target:
            return components.Target;
        case ComponentKind::Move:
            return components.Move;
        case ComponentKind::Attack:
            return components.Attack;
        case ComponentKind::Damage:
            return components.Damage;
        case ComponentKind::Face:
            return components.Face;
        case ComponentKind::Death:
            return components.Death;
        case ComponentKind::Spawn:
            return components.Spawn;
        case ComponentKind::Special:
            // Special leaves the switch for the return at the end, which gives the function a
            // result on every path.
            break;
    }
    return components.Special;
}

// Every known name that has no row yet is refused while the unit's stats are generated (never
// built as its kind's default), and the player's stats stay as they were.
TEST(RegistryUnitBuilder, EveryKnownNameWithoutARowIsRefusedAtStatGeneration) {
    FactoryTestBattle battle;
    int32_t unitId = kProbeId;
    for (int32_t k = 0; k < kComponentKindCount; ++k) {
        const auto kind = static_cast<ComponentKind>(k);
        for (std::string_view name : UnitBuilder::Catalogue(kind)) {
            // Names with a row are skipped, so the loop adjusts itself: once a name gets its row,
            // it is no longer expected to be refused.
            if (battle.factory.unitBuilder.Table(kind).HasRow(name)) continue;
            UnitComponents components = RegistryUnitBuilderComponents();
            NameSlot(components, kind) = std::string(name);
            // Each name gets an id of its own, starting at 51, so no attempt meets a rule or a
            // record left by an earlier one.
            battle.AddRule(++unitId, components, BaseStats(500, 1000));
            // The size before the attempt is compared with the size after it, which shows that a
            // refused unit leaves no entry behind.
            const std::size_t before = battle.factory.playerUnitStats[0].size();
            try {
                battle.factory.AddUnitStat(unitId, 0, 0, 0);
                // Reached only if AddUnitStat did not throw. It records the failure and lets the
                // loop go on, so one run reports every such name.
                ADD_FAILURE() << ComponentKindName(kind) << " \"" << name << "\" was built";
            } catch (const NotSupportedException& error) {
                // The message must give both the kind and the quoted name, so that a refused rule
                // can be traced to the component at fault.
                EXPECT_THAT(error.what(), HasSubstr(std::string(ComponentKindName(kind)) + " component \"" +
                                                    std::string(name) + "\""));
            }
            EXPECT_EQ(battle.factory.playerUnitStats[0].size(), before);
            EXPECT_THROW(battle.factory.GetUnitStats(unitId, 0), InvalidOperationException);
        }
    }
}

// The components leave Attack at its default, so the projectile record follows from the stats
// alone. The velocity is checked in the player's record and the splash radius in the unit's
// modifier, which covers both stages.
TEST(RegistryUnitBuilder, AProjectileRecordComesWithTheProjectileKeyWhateverTheAttack) {
    FactoryTestBattle battle;
    auto stats = BaseStats(500, 1000);
    stats["projectileVelocity"] = {9000};
    stats["projectileSplashRadius"] = {400};
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents(), stats);
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    Unit& gunner = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});

    const UnitStats& record = *battle.factory.GetUnitStats(kProbeId, 0);
    ASSERT_NE(record.projectileStat, nullptr);
    EXPECT_EQ(record.projectileStat->projectileVelocity, 9000);
    ASSERT_NE(gunner.unitStatsModifier->projectileStat, nullptr);
    EXPECT_EQ(static_cast<int64_t>(gunner.unitStatsModifier->projectileStat->projectileSplashRadius), 400);
}

// As with the projectile record, a stat and not a component name decides: the two rules are the
// same except for isManaTower.
TEST(RegistryUnitBuilder, AManaTowerGetsItsEffectWhateverItsLife) {
    FactoryTestBattle battle;
    auto stats = BaseStats(1000, 50000, true);
    stats["isManaTower"] = {1};
    battle.AddRule(kProbeId, RegistryUnitBuilderComponents(), stats);
    battle.factory.AddUnitStat(kProbeId, 0, 0, 0);
    Unit& tower = battle.factory.CreateUnit(kProbeId, 0, {0, -30000});
    // Counts the effects instead of looking for one, so an effect added twice would fail as well.
    EXPECT_EQ(tower.GetUnitEffects<ManaTowerEffect>().size(), 1u);

    battle.AddRule(kProbeId + 1, RegistryUnitBuilderComponents(), BaseStats(1000, 50000, true));
    battle.factory.AddUnitStat(kProbeId + 1, 0, 0, 0);
    EXPECT_EQ(battle.factory.CreateUnit(kProbeId + 1, 0, {0, -20000}).GetUnitEffect<ManaTowerEffect>(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
