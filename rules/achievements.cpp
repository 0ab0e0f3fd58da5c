#include "rules/achievements.h"

// The JSON mapping of the records of rules/achievements.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::AchievementRule)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::Achievement)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::AchievementReportPayload)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::LoginDayReward)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::DeviceEvent)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::DeviceAssociation)
