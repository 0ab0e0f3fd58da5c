#pragma once
// The debug tools as the relay coordinator reaches them: the battle's debug graph, which keeps
// nothing.

#include <cstdint>
#include <string>

#include "battle/simulation/debug_graph.h"

namespace Quarrystone::Drovn::Game {

class DrovnDebugGraph final : public IDebugGraph {
public:
    void Log(const std::string&, int64_t) override {}
};

}  // namespace Quarrystone::Drovn::Game
