// The bundled battle data: the ruleset and the two player profiles read whole, every unit's
// records build at every level from the keys its components need, and every deck card is a
// card the ruleset can deploy: four troops and eight spells.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/tests/support/bundled_battle.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

using namespace Quarrystone::Drovn;
using namespace Quarrystone::Drovn::Game;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;
using SharedDataDefinitions::UnitRule;

namespace {

using UnitTesting::ReadText;

BattleRuleset Ruleset() {
    auto rules = Json::ReadJson<BattleRuleset>(ReadText("data/rules/battle_rules.json"));
    if (!rules) throw std::runtime_error("no ruleset");
    rules->FillOutRuleStats();
    return *rules;
}

std::string Name(const std::optional<std::string>& name, const char* fallback) { return name.value_or(fallback); }

// The records the unit's component names call for, at one level.
void BuildRecords(const UnitRule& rule, int32_t level) {
    const UnitStats stats(rule.UnitId, 1, level);
    const auto& c = *rule.Components;
    SpatialStat spatial(rule, stats);
    LifeStat life(rule, stats, 0);
    const std::string target = Name(c.Target, "Nearest");
    if (target == "PriorityBuilding")
        PriorityTargetSearchStat record(rule, stats);
    else if (target == "PriorityBuildingMin")
        PriorityMinimumSearchStat record(rule, stats);
    else
        TargetSearchStat record(rule, stats);
    MovementStat movement(rule, stats);
    const std::string attack = Name(c.Attack, "Melee");
    if (attack == "MultiLine" || attack == "MultiRanged" || attack == "MeleeAndRanged")
        MultipleAttackStat record(rule, stats);
    else if (attack == "Continuous")
        ContinuousAttackStat record(rule, stats);
    else if (attack != "None")
        SingleAttackStat record(rule, stats);
    if (rule.Stats->contains("projectileVelocity")) ProjectileStat record(rule, stats);
    const std::string damage = Name(c.Damage, "Normal");
    if (damage == "Line")
        LineDamageStat record(rule, stats);
    else if (damage == "Multi")
        MultiDamageStat record(rule, stats);
    else if (damage != "None")
        DamageStat record(rule, stats);
    if (Name(c.Face, "Normal") != "None") FacingStat record(rule, stats);
}

TEST(BattleRulesData, EveryUnitBuildsItsRecordsAtEveryLevel) {
    const BattleRuleset rules = Ruleset();
    ASSERT_TRUE(rules.Units && rules.MatchRuleset);
    for (const UnitRule& rule : *rules.Units) {
        ASSERT_TRUE(rule.Components) << rule.UnitId;
        for (int32_t level = 0; level < rules.MatchRuleset->ExpandRulesToLevel; ++level)
            EXPECT_NO_THROW(BuildRecords(rule, level)) << "unit " << rule.UnitId << " level " << level;
    }
    for (int32_t id : {rules.MatchRuleset->CastleUnit, rules.MatchRuleset->TowerUnit,
                       rules.MatchRuleset->DestructibleObject})
        EXPECT_NE(rules.GetUnitRule(id), nullptr) << id;
}

TEST(BattleRulesData, TheCastleAndTowersShootWithGunsAndLines) {
    const BattleRuleset rules = Ruleset();
    for (int32_t id : {rules.MatchRuleset->CastleUnit, rules.MatchRuleset->TowerUnit}) {
        const UnitRule& rule = *rules.GetUnitRule(id);
        EXPECT_EQ(rule.Components->Attack, "MultiLine");
        EXPECT_EQ(rule.Components->Damage, "Line");
        EXPECT_EQ(rule.Components->Move, "None");
    }
}

// A troop is told to walk only toward a target its search finds; with nothing in its search
// radius it stands where it entered play. So every troop that moves must see across the
// whole battlefield, from one castle to the other, to find the nearest enemy building. Units
// whose guns never move them (the multiple attacks: buildings, the deployable gun) search only
// as far as they shoot: an idle gun searches every frame, and a target beyond its range is
// never fired at.
TEST(BattleRulesData, MovingTroopsSeeTheWholeFieldAndStaticGunsTheirRange) {
    const BattleRuleset rules = Ruleset();
    // The octagonal distance between the two castles' corners of the field, 20000 by 140000.
    constexpr int32_t kAcrossTheField = (20000 * 1414 / 1000 + 120000) * 920 / 1000;
    for (const UnitRule& rule : *rules.Units) {
        const auto& stats = *rule.Stats;
        const std::string attack = Name(rule.Components->Attack, "Melee");
        if (attack == "None") continue;
        // The combat engineer looks only around itself: it works on its own side's buildings.
        if (Name(rule.Components->Special, "None") == "CombatEngineer") continue;
        for (int32_t level = 0; level < rules.MatchRuleset->ExpandRulesToLevel; ++level) {
            const int32_t radius = stats.at("targetSearchRadius").at(level);
            if (attack == "MultiRanged" || attack == "MultiLine") {
                EXPECT_EQ(Name(rule.Components->Move, "Normal"), "None") << rule.UnitId;
                EXPECT_LE(radius, stats.at("attackRange").at(level)) << rule.UnitId;
            } else {
                EXPECT_GE(stats.at("movementSpeed").at(level), 1) << rule.UnitId;
                EXPECT_GE(radius, kAcrossTheField) << rule.UnitId << " level " << level;
            }
        }
    }
}

TEST(BattleRulesData, ProfilesBringFourTroopsAndEightSpellsTheRulesetCanDeploy) {
    const BattleRuleset rules = Ruleset();
    for (const char* path : {"data/profiles/red_commander.json", "data/profiles/blue_commander.json"}) {
        const auto profile = Json::ReadJson<PlayerProfile>(ReadText(path));
        ASSERT_TRUE(profile && profile->ActiveDeck) << path;
        const auto& deck = *profile->ActiveDeck;
        ASSERT_EQ(deck.TroopCards->size(), 4u) << path;
        ASSERT_EQ(deck.SpellCards->size(), 8u) << path;
        std::set<int32_t> ids;
        for (const auto* cards : {&*deck.TroopCards, &*deck.SpellCards}) {
            for (const auto& card : *cards) {
                ids.insert(card.CardId);
                const auto* rule = rules.GetCardRule(card.CardId);
                ASSERT_NE(rule, nullptr) << path << " card " << card.CardId;
                // A troop card spawns a unit of the rules; a spell may spawn one too.
                if (rule->CardType == SharedDataDefinitions::CardType::Troop || rule->SpawnsUnit != 0) {
                    EXPECT_NE(rules.GetUnitRule(rule->SpawnsUnit), nullptr) << card.CardId;
                }
                if (rule->CardType == SharedDataDefinitions::CardType::Troop && rule->Stats->contains("spawnPattern")) {
                    EXPECT_GT(rule->Stats->at("spawnCount").at(0), 0) << card.CardId;
                }
            }
        }
        EXPECT_EQ(ids.size(), 12u) << path << ": a card appears twice";
    }
}

}  // namespace
