// Special rows: the unit kits and auras that change a unit after its other components are in
// place. No special kind builds a stat modifier; the record goes into UnitStats.ulmogStat.
//
// Waiting for their kits: every name but "None" and "Destructible".

#include <memory>

#include "battle/units/registry/component_rows.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"

namespace Quarrystone::Drovn::Game {

std::vector<ComponentRow> SpecialRows() {
    std::vector<ComponentRow> rows;

    rows.push_back({"None", {}, {}});

    // The unit factory reads the record when it places an obstacle or a capture point.
    rows.push_back({
        "Destructible",
        [](UnitStats& unitStats, const ComponentRow::UnitRule& rule, int32_t) {
            unitStats.ulmogStat = std::make_shared<DestructibleStat>(rule, unitStats);
        },
        {},
    });

    return rows;
}

}  // namespace Quarrystone::Drovn::Game
