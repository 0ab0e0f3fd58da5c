#include "rules/api_payload.h"

// The JSON mapping of the records of rules/api_payload.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::APIPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::APIPlayerPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::GenericResultPayload)
