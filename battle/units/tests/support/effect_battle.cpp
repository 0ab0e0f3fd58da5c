/*
 * Builds troop rules in code and runs them in a battle beside the bundled ones. Troop turns a spec
 * into a rule; the constructor appends such rules to the bundled ruleset, expands them,
 * initializes the factory and places the two castles, leaving the tower slots untouched. Spawn
 * then registers a unit's stats for its player before asking the factory for the unit. A test thus
 * passes its rules to the constructor first and spawns by their ids afterwards.
 */
#include "battle/units/tests/support/effect_battle.h"

#include <memory>

#include "battle/base/game_constants.h"
#include "battle/units/tests/support/bundled_battle.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::EffectTesting {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;
using UnitTesting::ReadRecord;

UnitRule Troop(const TroopSpec& spec) {
    UnitRule rule;
    rule.UnitId = spec.unitId;
    rule.Mana = 1000;
    SharedDataDefinitions::UnitComponents components;
    components.Life = spec.life;
    components.Death = "Normal";
    components.Target = "Nearest";
    components.Move = spec.move;
    components.Attack = spec.attack;
    components.Damage = spec.damage;
    components.Face = "Normal";
    components.Spawn = "None";
    components.Special = spec.special;
    rule.Components = components;
    SharedDataDefinitions::RuleStats stats{
        {"radius", {350}},         {"isFlying", {0}},          {"maxHealth", {260000}},
        {"isBuilding", {0}},       {"isUlmog", {0}},           {"avoidancePriority", {1}},
        {"movementSpeed", {3200}}, {"stopMovementDuration", {200}}, {"accelerationRate", {12800}},
        {"decelerationRate", {19200}}, {"turnSpeed", {360000}}, {"targetSearchRadius", {150000}},
        {"canAttackFlying", {0}},  {"attackRange", {600}},     {"attackDuration", {600}},
        {"durationUntilDamage", {200}}, {"damage", {18000}},   {"damageVsBuilding", {12000}},
        {"damageVsUlmog", {18000}}, {"splashRadius", {0}},
    };
    // Overrides go in last, so they win over the defaults: {"attackDuration", 1000} turns {600}
    // into {1000}. A key not listed above is added, and of two entries with the same key the later
    // one stays.
    for (const auto& [key, value] : spec.stats) stats[key] = {value};
    rule.Stats = stats;
    return rule;
}

// The assignment stores the new factory in the context and yields the owning pointer, so factory
// refers to the context's own object. The context reference must be bound before it.
EffectBattle::EffectBattle(std::vector<UnitRule> rules, uint32_t seed)
    : units(seed), context(units.context), factory(*(context.services.unitFactory = std::make_unique<UnitFactory>())) {
    auto ruleset = std::make_shared<BattleRuleset>(ReadRecord<BattleRuleset>("data/rules/battle_rules.json"));
    // The test's rules join before FillOutRuleStats, so their one-value lists are expanded along
    // with the bundled ones.
    for (UnitRule& rule : rules) ruleset->Units->push_back(std::move(rule));
    ruleset->FillOutRuleStats();
    context.ruleset = ruleset;
    context.playerProfiles = {ReadRecord<PlayerProfile>("data/profiles/red_commander.json"),
                              ReadRecord<PlayerProfile>("data/profiles/blue_commander.json")};
    factory.Initialize(context);
    const auto& match = context.Match();
    context.battlefield.castleUnits[0] =
        &factory.SpawnUnitOnFieldUnrestricted(0, match.CastleUnit, GameConstants::redCastlePosition);
    context.battlefield.castleUnits[1] =
        &factory.SpawnUnitOnFieldUnrestricted(1, match.CastleUnit, GameConstants::blueCastlePosition);
}

Unit& EffectBattle::Spawn(int32_t player, int32_t unitId, Vector2Fixed position) {
    factory.AddUnitStat(unitId, player, 0, 0);
    return factory.SpawnUnitOnFieldUnrestricted(player, factory.GetUnitStats(unitId, player), position);
}

}  // namespace Quarrystone::Drovn::Game::EffectTesting
