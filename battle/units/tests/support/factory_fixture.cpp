#include "battle/units/tests/support/factory_fixture.h"

#include <memory>
#include <stdexcept>

#include "battle/base/game_constants.h"
#include "battle/units/registry/unit_builder.h"

namespace Quarrystone::Drovn::Game::FactoryTesting {

namespace {

using UnitTesting::RecordingDamage;
using UnitTesting::ScriptedAttack;
using UnitTesting::ScriptedMovement;

void InstallStandIns(UnitBuilder& builder) {
    builder.Table(ComponentKind::Move).SetRow({
        "Normal",
        {},
        [](Unit& unit, const UnitRule&, UnitStats&) { unit.unitMovement = &SpawnFor<ScriptedMovement>(unit); },
    });
    builder.Table(ComponentKind::Attack).SetRow({
        "Melee",
        {},
        [](Unit& unit, const UnitRule&, UnitStats&) { unit.unitAttack = &SpawnFor<ScriptedAttack>(unit); },
    });
    builder.Table(ComponentKind::Damage).SetRow({
        "Normal",
        {},
        [](Unit& unit, const UnitRule&, UnitStats&) { unit.unitDamage = &SpawnFor<RecordingDamage>(unit); },
    });
}

// Move, Attack, Damage, Target and Spawn stay unset here. Special is left without a value unless
// the caller names one, as the destructible does.
UnitComponents Named(std::optional<std::string> face, std::optional<std::string> special = std::nullopt) {
    UnitComponents components;
    components.Life = "Normal";
    components.Face = std::move(face);
    components.Death = "Normal";
    components.Special = std::move(special);
    return components;
}

}  // namespace

RuleStats BaseStats(int32_t radius, int32_t maxHealth, bool isBuilding) {
    // One value per list; callers overwrite or add keys on the returned stats, as the castle does
    // with its three health values.
    return RuleStats{
        {"radius", {radius}},
        {"isFlying", {0}},
        {"maxHealth", {maxHealth}},
        {"isBuilding", {isBuilding ? 1 : 0}},
        {"isUlmog", {0}},
        {"targetSearchRadius", {6000}},
        {"canAttackFlying", {0}},
    };
}

FactoryTestBattle::FactoryTestBattle(bool initializeFactory, uint32_t seed)
    : units(seed), context(units.context), factory(*(context.services.unitFactory = std::make_unique<UnitFactory>())) {
    InstallStandIns(factory.unitBuilder);

    SharedDataDefinitions::MatchRuleset& match = *context.ruleset->MatchRuleset;
    match.CastleUnit = kCastleId;
    match.TowerUnit = kTowerId;
    match.DestructibleObject = kDestructibleId;
    match.FieldSpawnMaximumX = kFieldSpawnMaximumX;
    match.ExpandRulesToLevel = 5;

    // The two players differ in both level and tier, so a value taken from the wrong player can
    // show up in a test.
    SharedDataDefinitions::PlayerProfile red;
    red.Level = 2;
    red.Tier = 1;
    SharedDataDefinitions::PlayerProfile blue;
    blue.Level = 0;
    blue.Tier = 2;
    context.playerProfiles = {red, blue};

    // Castle health by level, so that the level a record was made at shows.
    RuleStats castle = BaseStats(3500, 3000000, true);
    castle["maxHealth"] = {3000000, 3100000, 3200000};
    castle["isCastle"] = {1};
    AddRule(kCastleId, Named("None"), castle);

    RuleStats tower = BaseStats(kTowerRadius, 1500000, true);
    tower["isTower"] = {1};
    AddRule(kTowerId, Named("None"), tower);

    RuleStats destructible = BaseStats(1000, 1000, true);
    destructible["capturePointMaxOccupants"] = {3};
    destructible["capturePointDefenseMin"] = {200};
    destructible["capturePointDefenseMax"] = {800};
    destructible["rangeIncreaseMultiplier"] = {150};
    destructible["capturePointMaxHealth"] = kCapturePointHealthByTier;
    AddRule(kDestructibleId, Named("None", "Destructible"), destructible);

    RuleStats troop = BaseStats(500, 100000);
    troop["turnSpeed"] = {90000};
    troop["enterPlayfieldMilliseconds"] = {1000};
    AddRule(kTroopId, Named("Normal"), troop);

    AddRule(kBunkerId, Named("None"), BaseStats(1000, 800000, true));

    if (initializeFactory) factory.Initialize(context);
}

UnitRule& FactoryTestBattle::AddRule(int32_t unitId, UnitComponents components, RuleStats stats, int32_t spawnsUnit) {
    auto& ruleset = *context.ruleset;
    // The ruleset may start without a unit list; one is made here so that CreateUnitRule has
    // somewhere to put the rule.
    if (!ruleset.Units) ruleset.Units.emplace();
    UnitRule& rule = ruleset.CreateUnitRule(unitId);
    rule.SpawnsUnit = spawnsUnit;
    rule.Components = std::move(components);
    rule.Stats = std::move(stats);
    ruleset.FillOutRuleStats();
    return rule;
}

UnitRule& FactoryTestBattle::Rule(int32_t unitId) {
    UnitRule* rule = context.ruleset->GetUnitRule(unitId);
    // An unknown id throws instead of returning null, so a mistyped id stops the test with its
    // number in the message.
    if (rule == nullptr) throw std::logic_error("no rule for unit " + std::to_string(unitId));
    return *rule;
}

void FactoryTestBattle::PlaceTowers() {
    context.battlefield.backTowerUnits[0] =
        &factory.SpawnUnitOnFieldUnrestricted(0, kTowerId, GameConstants::redBackTowerPosition);
    context.battlefield.foreTowerUnits[0] =
        &factory.SpawnUnitOnFieldUnrestricted(0, kTowerId, GameConstants::redFrontTowerPosition);
    context.battlefield.backTowerUnits[1] =
        &factory.SpawnUnitOnFieldUnrestricted(1, kTowerId, GameConstants::blueBackTowerPosition);
    context.battlefield.foreTowerUnits[1] =
        &factory.SpawnUnitOnFieldUnrestricted(1, kTowerId, GameConstants::blueFrontTowerPosition);
}

}  // namespace Quarrystone::Drovn::Game::FactoryTesting
