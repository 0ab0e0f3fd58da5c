#pragma once
// A battle of units assembled from rules by the whole component registry, with every real
// component (movement, target finders, attacks, damage, facing): the unit kits' worked cases
// play in it. It builds on FactoryTestBattle (a unit factory on a ruleset of castle, tower and
// destructible) with the registry's own rows back in place of its stand-ins, and scripted
// castles for the walking units to head for.
//
//     AssembledBattle battle;
//     battle.AddRule(kTank, Components("Vehicle", "Projectile", "Normal", "Tank"), TankStats());
//     Unit& tank = battle.Place(0, kTank, {0, 0});
//     Unit& dummy = battle.Place(1, AssembledBattle::kDummy, {0, 5000});
//     battle.Frames(20);

#include <cstdint>
#include <optional>
#include <string>

#include "battle/units/tests/support/factory_fixture.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {
class CapturePointUnitEffect;
}

namespace Quarrystone::Drovn::Game::AssembledTesting {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitComponents;
using SharedDataDefinitions::UnitRule;

// Life "Normal", Death "Normal", Face "Normal" or "None", Target as given, Spawn "None".
UnitComponents Components(std::string move, std::string attack, std::string damage, std::string special,
                          std::string target = "Nearest", std::string face = "Normal");

// Radius, ground layer, health and kind; a search radius of 20000 for ground targets;
// movement, acceleration and turning of a troop; no avoidance priority.
RuleStats TroopStats(int32_t radius = 500, int32_t maxHealth = 1000000);

// Values added to (and replacing) stats.
RuleStats With(RuleStats stats, const RuleStats& more);

// Names each case of a parameterised test by its param's name.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

struct DummySpec {
    int32_t player = 1;
    Vector2Fixed position{0, 0};
    int32_t maxHealth = 1000000;
    int32_t radius = 500;
    bool isBuilding = false;
    bool isUlmog = false;
};

class AssembledBattle {
public:
    explicit AssembledBattle(uint32_t seed = 1);
    AssembledBattle(const AssembledBattle&) = delete;
    AssembledBattle& operator=(const AssembledBattle&) = delete;

    // Adds the rule and both players' records of it at level 0.
    UnitRule& AddRule(int32_t unitId, UnitComponents components, RuleStats stats);
    // A unit of the rule, created at once at the position (joins the loop at the next frame).
    // The rotation defaults to the player's (0 for player 0, 180000 for player 1).
    Unit& Place(int32_t player, int32_t unitId, Vector2Fixed position, std::optional<int64_t> rotation = std::nullopt);
    // A unit that stands, never attacks and only takes damage; one rule per kind and size.
    Unit& Dummy(const DummySpec& spec);
    // Puts the unit (in play) on a capture point: a capture-point effect that occupies it and,
    // with a protection above 0, grants it that damage bonus, taken off the unit's damage as
    // the point does.
    CapturePointUnitEffect& HoldPoint(Unit& unit, int32_t protection = 0);

    void Frames(int32_t count) { field.Frames(count); }
    int64_t frame() const;
    // Projectiles spawned so far.
    int64_t projectiles() const;
    // What the unit has lost so far, in milli-health.
    static int64_t DamageTaken(const Unit& unit);

    FactoryTesting::FactoryTestBattle field;
    GameSimulationContext& context;

private:
    int32_t nextDummyId_ = 900;
};

}  // namespace Quarrystone::Drovn::Game::AssembledTesting
