/*
 * Turns rules made of component names and stats into units that play in a battle between two
 * castles. Components and TroopStats make the two halves of a rule, AddRule files it with a stat
 * record for players 0 and 1, and Place looks that record up to create the unit, so an id needs
 * its AddRule before its first Place. Dummy runs both steps in one call.
 */
#include "battle/units/tests/support/assembled_battle.h"

#include "battle/units/capture_points/capture_point_unit_effect.h"

#include <utility>

#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit_factory.h"

namespace Quarrystone::Drovn::Game::AssembledTesting {

UnitComponents Components(std::string move, std::string attack, std::string damage, std::string special,
                          std::string target, std::string face) {
    UnitComponents components;
    components.Life = "Normal";
    components.Death = "Normal";
    components.Target = std::move(target);
    components.Move = std::move(move);
    components.Attack = std::move(attack);
    components.Damage = std::move(damage);
    components.Face = std::move(face);
    components.Spawn = "None";
    components.Special = std::move(special);
    return components;
}

RuleStats TroopStats(int32_t radius, int32_t maxHealth) {
    RuleStats stats = FactoryTesting::BaseStats(radius, maxHealth);
    stats["targetSearchRadius"] = {20000};
    stats["avoidancePriority"] = {2};
    stats["movementSpeed"] = {1500};
    stats["stopMovementDuration"] = {200};
    stats["accelerationRate"] = {6000};
    stats["decelerationRate"] = {9000};
    stats["turnSpeed"] = {360000};
    return stats;
}

// Takes stats by value, so the caller's set stays as it was. A key in both gets the whole list
// from more, not a merge: {1500} overlaid with {800} leaves {800}.
RuleStats With(RuleStats stats, const RuleStats& more) {
    for (const auto& [key, values] : more) stats[key] = values;
    return stats;
}

AssembledBattle::AssembledBattle(uint32_t seed) : field(true, seed), context(field.context) {
    // The registry's own rows, the default names included.
    field.factory.unitBuilder = UnitBuilder();
    field.units.MakeCastle(0);
    field.units.MakeCastle(1);
}

UnitRule& AssembledBattle::AddRule(int32_t unitId, UnitComponents components, RuleStats stats) {
    UnitRule& rule = field.AddRule(unitId, std::move(components), std::move(stats));
    field.factory.AddUnitStat(unitId, 0, 0, 0);
    field.factory.AddUnitStat(unitId, 1, 0, 0);
    return rule;
}

// A rotation of 0 given for player 1 is kept, since only a missing one falls back to the default.
Unit& AssembledBattle::Place(int32_t player, int32_t unitId, Vector2Fixed position, std::optional<int64_t> rotation) {
    return field.factory.CreateUnit(field.factory.GetUnitStats(unitId, player), player, position,
                                    rotation.value_or(UnitFactory::DefaultRotation(player)));
}

Unit& AssembledBattle::Dummy(const DummySpec& spec) {
    RuleStats stats = FactoryTesting::Moving(FactoryTesting::BaseStats(spec.radius, spec.maxHealth, spec.isBuilding), 0);
    stats["isUlmog"] = {spec.isUlmog ? 1 : 0};
    // The counter rises before use, so the first dummy gets id 901 and each call has a rule of its
    // own. Ids a test picks itself must not run into these.
    const int32_t id = ++nextDummyId_;
    AddRule(id, Components("None", "None", "None", "None", "Nearest", "None"), stats);
    return Place(spec.player, id, spec.position);
}

CapturePointUnitEffect& AssembledBattle::HoldPoint(Unit& unit, int32_t protection) {
    auto& capture = context.Spawn<CapturePointUnitEffect>();
    unit.AddEffect(capture);
    capture.occupyingPoint = true;
    // The same amount goes on the effect and into the unit's life, so the two agree. At 0 or below
    // neither is touched.
    if (protection > 0) {
        capture.currentDamageBonus = protection;
        unit.unitLife->AddDamageDivisor(protection);
    }
    return capture;
}

int64_t AssembledBattle::frame() const { return field.units.loop.SimulationFrame(); }

int64_t AssembledBattle::projectiles() const { return context.services.projectileFactory->spawnedProjectiles(); }

// Net loss against the present maximum: with maxHealth 1000000 and 997000 left it gives 3000, and
// healing lowers it again.
int64_t AssembledBattle::DamageTaken(const Unit& unit) {
    const int64_t maximum = unit.unitStatsModifier->lifeStat->maxHealth;
    return maximum - unit.unitLife->currentLife();
}

}  // namespace Quarrystone::Drovn::Game::AssembledTesting
