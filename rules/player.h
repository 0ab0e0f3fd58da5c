#pragma once
// The player's whole record as the server sends it. Its members join with the player record;
// until then it is an empty record that reads any object and writes "{}".

#include "rules/json/record.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct Player {
    friend bool operator==(const Player&, const Player&) = default;

    static constexpr auto JsonSchema = Json::Record("Player");
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
