#pragma once
// The bundled data (data/rules/battle_rules.json, data/profiles/) in a battle of units: the
// records read whole, and a unit test battle with the unit factory on them and the bundled
// battlefield placed as the battle set-up places it.
//
//     UnitTesting::BundledBattle battle(UnitTesting::BundledRuleset());
//     Unit& troop = battle.Place(0, 11, {0, -5000});
//     battle.units.Frames(20);

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "rules/battle_ruleset.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::UnitTesting {

// The whole text of a file ("" when it cannot be read).
std::string ReadText(const std::string& path);

// A record read from a JSON file; runtime_error naming the file when it gives none.
template <class T>
T ReadRecord(const std::string& path) {
    auto record = Json::ReadJson<T>(ReadText(path));
    if (!record) throw std::runtime_error("cannot read " + path);
    return *record;
}

// The bundled battle rules, their rule stats expanded to every level.
std::shared_ptr<SharedDataDefinitions::BattleRuleset> BundledRuleset();

// A unit test battle on the given rules and the bundled profiles, with a unit factory and the
// battlefield placed: castles and towers in the set-up's order (red castle, back and fore
// tower, then blue's), then the obstacles of the first kingdom.
class BundledBattle {
public:
    explicit BundledBattle(std::shared_ptr<SharedDataDefinitions::BattleRuleset> rules, uint32_t seed = 7);
    BundledBattle(const BundledBattle&) = delete;
    BundledBattle& operator=(const BundledBattle&) = delete;

    Unit& Place(int32_t player, int32_t unitId, Lockstep::Math::Vector2Fixed position) {
        return factory->SpawnUnitOnFieldUnrestricted(player, unitId, position);
    }

    UnitTestBattle units;
    GameSimulationContext& context;
    UnitFactory* factory = nullptr;
};

}  // namespace Quarrystone::Drovn::Game::UnitTesting
