// Attack rows.
//
// Waiting for the attacks: every name.

#include "battle/units/registry/component_rows.h"

namespace Quarrystone::Drovn::Game {

std::vector<ComponentRow> AttackRows() {
    std::vector<ComponentRow> rows;
    return rows;
}

}  // namespace Quarrystone::Drovn::Game
