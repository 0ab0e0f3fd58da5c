// Every unit id of the unit name table on the bundled battle rules: each one that has a rule is
// assembled by the registry from its rule and fights an enemy troop for 200 frames without an
// error. The ids the bundled battle cannot build yet are a named list: a unit that becomes
// buildable, or one that stops being so, shows here.
//
// Also the watch tower's one battle-wide play-zone extension, on its bundled rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/kits/half_track.h"
#include "battle/units/kits/sniper.h"
#include "battle/units/registry/component_registry.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/tests/support/bundled_battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"
#include "rules/names.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::Names;
using SharedDataDefinitions::PlayerProfile;

const std::shared_ptr<BattleRuleset>& BundledRules() {
    static const std::shared_ptr<BattleRuleset> registryBundledUnitsRules = UnitTesting::BundledRuleset();
    return registryBundledUnitsRules;
}

// The bundled battlefield on the bundled rules, read once.
struct RegistryBundledUnitsBundledBattle : UnitTesting::BundledBattle {
    RegistryBundledUnitsBundledBattle() : UnitTesting::BundledBattle(BundledRules()) {}

    Unit& Deploy(int32_t player, int32_t unitId, Vector2Fixed position, int32_t level = 1) {
        factory->AddUnitStat(unitId, player, level, 0);
        return factory->SpawnUnitOnFieldUnrestricted(player, factory->GetUnitStats(unitId, player), position);
    }
};

// The enemy every unit meets: the bundled melee troop.
constexpr int32_t kEnemyTroop = 11;

// Ids of the unit name table that the bundled battle cannot build yet, with what they wait
// for. No rule: the bundled rules have no unit of that id. A kit: the rule exists but names a
// component whose classes are not part of the battle yet.
const std::map<int32_t, std::string> kNotYetBuildable = {
    {4, "no rule"}, {5, "no rule"}, {6, "no rule"}, {7, "no rule"}, {8, "no rule"}, {9, "no rule"},
    {18, "no rule"}, {19, "no rule"}, {20, "no rule"}, {21, "no rule"}, {22, "no rule"}, {23, "no rule"},
    {24, "no rule"}, {25, "no rule"}, {26, "no rule"}, {27, "no rule"}, {28, "no rule"}, {29, "no rule"},
    {30, "no rule"}, {31, "no rule"}, {32, "no rule"}, {33, "no rule"}, {34, "no rule"}, {35, "no rule"},
    {37, "no rule"}, {38, "no rule"}, {39, "no rule"}, {40, "no rule"}, {41, "no rule"}, {42, "no rule"},
    {43, "no rule"}, {44, "no rule"}, {45, "no rule"}, {47, "no rule"}, {56, "no rule"}, {58, "no rule"},
    {67, "no rule"}, {75, "no rule"},
};

// Why the unit cannot be built, or empty when it can: the rule, then every component name.
std::string WhyNotBuildable(int32_t unitId) {
    const auto* rule = BundledRules()->GetUnitRule(unitId);
    if (rule == nullptr) return "no rule";
    const UnitBuilder builder;
    const auto& c = *rule->Components;
    const std::optional<std::string>* names[] = {&c.Life,   &c.Target, &c.Move,  &c.Attack, &c.Damage,
                                                 &c.Face,   &c.Death,  &c.Spawn, &c.Special};
    for (int32_t k = 0; k < kComponentKindCount; ++k) {
        const auto kind = static_cast<ComponentKind>(k);
        try {
            builder.Table(kind).Select(*names[k]);
        } catch (const NotSupportedException&) {
            return std::string(ComponentKindName(kind)) + " component \"" + names[k]->value_or("") + "\"";
        }
    }
    return {};
}

TEST(RegistryBundledUnits, TheIdsNotYetBuildableAreTheKnownOnes) {
    std::map<int32_t, std::string> notBuildable;
    for (std::size_t id = 1; id < Names::UnitNames.size(); ++id) {
        const std::string why = WhyNotBuildable(static_cast<int32_t>(id));
        if (!why.empty()) notBuildable[static_cast<int32_t>(id)] = why;
    }
    // Only the component part of a kit's reason is checked; the rest names what it waits for.
    std::map<int32_t, std::string> expected;
    for (const auto& [id, why] : kNotYetBuildable) expected[id] = why.substr(0, why.find(" ("));
    for (const auto& [id, why] : notBuildable)
        EXPECT_EQ(expected.count(id), 1u) << id << " " << Names::UnitNames[static_cast<std::size_t>(id)]
                                          << " cannot be built: " << why;
    for (const auto& [id, why] : expected) {
        const auto found = notBuildable.find(id);
        if (found == notBuildable.end()) {
            ADD_FAILURE() << id << " " << Names::UnitNames[static_cast<std::size_t>(id)]
                          << " is buildable now: take it off the list";
            continue;
        }
        EXPECT_EQ(found->second, why) << id << " " << Names::UnitNames[static_cast<std::size_t>(id)];
    }
}

std::vector<int32_t> BuildableIds() {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < static_cast<int32_t>(Names::UnitNames.size()); ++id)
        if (kNotYetBuildable.count(id) == 0) ids.push_back(id);
    return ids;
}

class EveryBuildableUnit : public ::testing::TestWithParam<int32_t> {};

TEST_P(EveryBuildableUnit, FightsAnEnemyFor200Frames) {
    const int32_t unitId = GetParam();
    RegistryBundledUnitsBundledBattle battle;
    Unit& unit = battle.Deploy(0, unitId, {0, -8000});
    Unit& enemy = battle.Deploy(1, kEnemyTroop, {2000, 4000});
    EXPECT_NE(unit.unitAttack, nullptr);
    EXPECT_NE(unit.unitLife, nullptr);
    EXPECT_NO_THROW(battle.units.Frames(200)) << unitId << " " << Names::UnitNames[static_cast<std::size_t>(unitId)];
    // Both took part: the enemy walked up or someone was hit.
    const auto hurt = [](const Unit& u) { return u.unitLife->currentLife() < u.unitStatsModifier->lifeStat->maxHealth; };
    EXPECT_TRUE(enemy.Position != Vector2Fixed(2000, 4000) || hurt(enemy) || hurt(unit));
}

INSTANTIATE_TEST_SUITE_P(UnitNames, EveryBuildableUnit,
                         ::testing::ValuesIn(BuildableIds()),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::to_string(info.param) + "_" +
                                    std::string(Names::UnitNames[static_cast<std::size_t>(info.param)]);
                         });

// ---- The watch tower's play-zone extension ------------------------------------------------

constexpr int32_t kWatchTower = 82;

TEST(RegistryBundledUnits, TheWatchTowerBuiltLastSetsTheExtensionOfTheWholeBattle) {
    RegistryBundledUnitsBundledBattle battle;
    const auto& zones = battle.context.playZones;
    const auto& extension = BundledRules()->GetUnitRule(kWatchTower)->Stats->at("playZoneExtension");
    ASSERT_NE(extension.at(1), extension.at(5));

    battle.Deploy(0, kWatchTower, {0, -40000}, 1);
    EXPECT_EQ(zones.playZoneBonusExtension, extension.at(1));
    battle.Deploy(1, kWatchTower, {0, 40000}, 5);
    EXPECT_EQ(zones.playZoneBonusExtension, extension.at(5));

    // Both players' zones are pushed by the one value, the level-5 tower's.
    battle.units.Frames(1);
    const int64_t start = GameConstants::minimumPlayableZone;
    EXPECT_EQ(zones.targetPlayZones[0], -start + extension.at(5));
    EXPECT_EQ(zones.targetPlayZones[1], start - extension.at(5));
}

TEST(RegistryBundledUnits, TheWatchTowerShootsTroopsButNeverCastlesOrTowers) {
    RegistryBundledUnitsBundledBattle battle;
    // Beside the blue fore tower, well within its range.
    const Vector2Fixed besideTower{GameConstants::blueFrontTowerPosition.X,
                                   GameConstants::blueFrontTowerPosition.Y - 5000};
    Unit& tower = battle.Deploy(0, kWatchTower, besideTower);
    battle.units.Frames(100);
    const Unit& blueTower = *battle.context.battlefield.foreTowerUnits[1];
    EXPECT_EQ(blueTower.unitLife->currentLife(), blueTower.unitStatsModifier->lifeStat->maxHealth);
    Unit& troop = battle.Deploy(1, kEnemyTroop, {besideTower.X + 1500, besideTower.Y + 1000});
    battle.units.Frames(60);
    EXPECT_LT(troop.unitLife->currentLife(), troop.unitStatsModifier->lifeStat->maxHealth);
    EXPECT_TRUE(tower.Alive);
}

// ---- The kits on their bundled rules ------------------------------------------------------

constexpr int32_t kSniper = 36;

TEST(RegistryBundledUnits, TheSniperFallsBackUnseenWhenAnEnemyComesClose) {
    RegistryBundledUnitsBundledBattle battle;
    Unit& sniper = battle.Deploy(0, kSniper, {0, -8000});
    battle.Deploy(1, kEnemyTroop, {0, -2000});
    const auto& record = dynamic_cast<const SniperStat&>(*sniper.unitStatsModifier->unitStats->ulmogStat);
    EXPECT_EQ(sniper.GetUnitEffect<CapturePointUnitEffect>()->capturePointDefenseMin, record.capturePointDefenseMin);
    const FearEffect* fear = nullptr;
    for (int32_t frame = 0; frame < 200 && fear == nullptr; ++frame) {
        battle.units.Frames(1);
        fear = sniper.GetUnitEffect<FearEffect>();
    }
    ASSERT_NE(fear, nullptr);
    EXPECT_EQ(fear->unitEffectId, UnitEffectId::None);
    const auto& attack = dynamic_cast<const SingleAttackStat&>(*sniper.unitStatsModifier->unitStats->attackStat);
    EXPECT_LE(fear->millisecondsTillEffectExpires, attack.attackDuration);
}

TEST(RegistryBundledUnits, TheShotgunnerStunsTheTroopsItHits) {
    RegistryBundledUnitsBundledBattle battle;
    battle.Deploy(0, 57, {0, -4000});
    Unit& troop = battle.Deploy(1, kEnemyTroop, {0, -1000});
    bool stunned = false;
    for (int32_t frame = 0; frame < 200 && !stunned; ++frame) {
        battle.units.Frames(1);
        stunned = troop.GetUnitEffect<ShotgunStunEffect>() != nullptr;
    }
    EXPECT_TRUE(stunned);
}

TEST(RegistryBundledUnits, ThePillBoxGainsItsArmourAtItsFirstUpdate) {
    RegistryBundledUnitsBundledBattle battle;
    Unit& pillBox = battle.Deploy(0, 76, {0, -30000});
    EXPECT_EQ(pillBox.unitLife->currentArmor(), 0);
    battle.units.Frames(2);
    EXPECT_GT(pillBox.unitLife->currentArmor(), 0);
}

TEST(RegistryBundledUnits, TheHalfTrackReadsItsOwnDelivery) {
    RegistryBundledUnitsBundledBattle battle;
    Unit& halfTrack = battle.Deploy(0, 63, {0, -30000});
    auto* attack = dynamic_cast<HalfTrackAttack*>(halfTrack.unitAttack);
    ASSERT_NE(attack, nullptr);
    const auto* delivery = halfTrack.GetUnitEffect<DeliverUnitsEffect>();
    ASSERT_NE(delivery, nullptr);
    ASSERT_NE(attack->deliveryEffect, nullptr);
    EXPECT_EQ(attack->deliveryEffect->currentDeliveryStatus(), delivery->currentDeliveryStatus());
}

TEST(RegistryBundledUnits, TheHowitzerAlsoShellsEnemyCapturePoints) {
    RegistryBundledUnitsBundledBattle battle;
    Unit& howitzer = battle.Deploy(0, 53, {0, -20000});
    const auto* finder = dynamic_cast<const FindNearestEnemyPrioritizeBuildingMin*>(howitzer.unitTarget);
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->includeCapPoints);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
