#pragma once
// Per-level stats of card, unit and rune rules: a stat name mapped to one value per level
// (entry n is level n), in the order the server sent the names.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/json/ordered_map.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

using RuleStats = Json::OrderedMap<std::string, std::vector<int32_t>>;

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
