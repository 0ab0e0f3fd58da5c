#pragma once
// Pieces of unit rules for units that stand where they are put: the components (life and
// death "Normal", no movement, attack or facing) and the stats that make a unit move or stand.

#include <cstdint>
#include <string>
#include <utility>

#include "rules/battle_ruleset.h"
#include "rules/rule_stats.h"

namespace Quarrystone::Drovn::Game::FactoryTesting {

struct StandingParts {
    std::string target = "Nearest";
    std::string damage = "None";
    std::string spawn = "None";
    std::string special = "None";
};

// The components of a unit without movement, attack or facing; life and death "Normal".
inline SharedDataDefinitions::UnitComponents Standing(StandingParts parts = {}) {
    SharedDataDefinitions::UnitComponents components;
    components.Life = "Normal";
    components.Death = "Normal";
    components.Target = std::move(parts.target);
    components.Move = "None";
    components.Attack = "None";
    components.Damage = std::move(parts.damage);
    components.Face = "None";
    components.Spawn = std::move(parts.spawn);
    components.Special = std::move(parts.special);
    return components;
}

// stats with a movement speed (0: standing), no stop time and avoidance priority 1.
inline SharedDataDefinitions::RuleStats Moving(SharedDataDefinitions::RuleStats stats, int32_t speed) {
    stats["avoidancePriority"] = {1};
    stats["movementSpeed"] = {speed};
    stats["stopMovementDuration"] = {0};
    return stats;
}

}  // namespace Quarrystone::Drovn::Game::FactoryTesting
