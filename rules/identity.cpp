#include "rules/identity.h"

// The JSON mapping of the records of rules/identity.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::PlayerInformation)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::PlayerIdentities)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::UserData)
