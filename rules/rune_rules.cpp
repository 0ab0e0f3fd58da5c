#include "rules/rune_rules.h"

// The JSON mapping of the records of rules/rune_rules.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::MetaRuneRule)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::SeasonRuneInfo)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::RuneRankUnlockRequirement)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::RuneStat)
