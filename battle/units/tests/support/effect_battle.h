#pragma once
// A battle on the bundled rules for tests of unit effects: the bundled match tuning and
// profiles, both castles, and units of the test's own rules assembled by the registry with
// real components (movement, attack, damage, life). Effects are laid on them by hand and the
// battle runs frame by frame.
//
//     EffectBattle battle({Troop(900, {{"attackDuration", 1000}})});
//     Unit& troop = battle.Spawn(0, 900, {0, -20000});
//     battle.Frames(1);                     // in play
//     troop.AddEffect(battle.Spawn<StunEffect>(800));

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle/units/tests/support/unit_test_battle.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::EffectTesting {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::UnitRule;

// A melee troop (radius 350, health 260000, speed 3200, attack 600 ms) with the given stats
// replaced or added (one value each) and the given component names.
struct TroopSpec {
    int32_t unitId = 900;
    std::vector<std::pair<std::string, int32_t>> stats{};
    std::string life = "Normal";
    std::string move = "Normal";
    std::string attack = "Melee";
    std::string damage = "Normal";
    std::string special = "None";
};
UnitRule Troop(const TroopSpec& spec);

class EffectBattle {
public:
    explicit EffectBattle(std::vector<UnitRule> rules = {}, uint32_t seed = 7);
    EffectBattle(const EffectBattle&) = delete;
    EffectBattle& operator=(const EffectBattle&) = delete;

    // A unit of player at position (not restricted to the player's territory).
    Unit& Spawn(int32_t player, int32_t unitId, Vector2Fixed position);
    // Spawned in the battle, so that it lives as long as the units it is given to.
    template <class T, class... A>
    T& Make(A&&... args) {
        return units.Spawn<T>(std::forward<A>(args)...);
    }
    void Frames(int32_t count) { units.Frames(count); }

    UnitTesting::UnitTestBattle units;
    GameSimulationContext& context;
    UnitFactory& factory;
};

}  // namespace Quarrystone::Drovn::Game::EffectTesting
