#pragma once
// A battle with a unit factory, for tests of the factory, the placement and the component
// registry. It builds on UnitTestBattle (a battle of units from the set-up) and adds a
// ruleset with a castle, a tower, a destructible object, a troop and a bunker (a building
// troop), both players' profiles and the UnitFactory under test in the context.
//
// Movement, attack and damage of the rules' default names are built by the UnitTesting
// stand-ins, whatever the registry has: the tests here are about assembly and placement, not
// about how units move and fight. Every other kind and name is built by the registry.
//
//     FactoryTestBattle battle;
//     battle.PlaceTowers();
//     Unit& troop = battle.factory.SpawnUnitOnField(0, kTroopId, {12000, -30000});

#include <cstdint>
#include <string>
#include <vector>

#include "battle/units/tests/support/standing_rules.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/view/unit_visualizer_factory.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::FactoryTesting {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::RuleStats;
using SharedDataDefinitions::UnitComponents;
using SharedDataDefinitions::UnitRule;

inline constexpr int32_t kCastleId = 1;
inline constexpr int32_t kTowerId = 2;
inline constexpr int32_t kDestructibleId = 3;
// Radius 500, enters play after 1000 ms.
inline constexpr int32_t kTroopId = 10;
// A building of radius 1000.
inline constexpr int32_t kBunkerId = 11;
inline constexpr int32_t kTowerRadius = 2000;
inline constexpr int32_t kFieldSpawnMaximumX = 9500;
// capturePointMaxHealth by tier; the profiles' tiers are 1 and 2, so 2 applies.
inline const std::vector<int32_t> kCapturePointHealthByTier{40000, 50000, 60000, 70000};

// Every LoadUnitResources call, in order.
class LoadRecordingVisualizerFactory final : public IUnitVisualizerFactory {
public:
    void LoadUnitResources(int32_t unitIdentifier) override { loaded.push_back(unitIdentifier); }
    std::vector<int32_t> loaded;
};

// Stats every unit rule needs: radius, ground layer, health and kind, and a search radius of
// 6000 for ground targets.
RuleStats BaseStats(int32_t radius, int32_t maxHealth, bool isBuilding = false);

class FactoryTestBattle {
public:
    // initializeFactory false leaves the factory unitialised, its ruleset ready.
    explicit FactoryTestBattle(bool initializeFactory = true, uint32_t seed = 1);
    FactoryTestBattle(const FactoryTestBattle&) = delete;
    FactoryTestBattle& operator=(const FactoryTestBattle&) = delete;

    // Adds a rule (after the rules so far) and expands its one-value lists to every level.
    UnitRule& AddRule(int32_t unitId, UnitComponents components, RuleStats stats, int32_t spawnsUnit = 0);
    UnitRule& Rule(int32_t unitId);
    // The four side towers at their battlefield positions, through the factory, registered
    // as the context's towers (red back, red fore, blue back, blue fore, in that order).
    void PlaceTowers();
    void Frames(int32_t count) { units.Frames(count); }

    UnitTesting::UnitTestBattle units;
    GameSimulationContext& context;
    UnitFactory& factory;
};

}  // namespace Quarrystone::Drovn::Game::FactoryTesting
