#pragma once
// The battle's debug graph as the relay coordinator installs it: it keeps nothing. It is in every
// build (the rest of this folder is built into development builds only).

#include <cstdint>
#include <string>

#include "battle/simulation/debug_graph.h"

namespace Quarrystone::Drovn::Game {

class DrovnDebugGraph final : public IDebugGraph {
public:
    void Log(const std::string&, int64_t) override {}
};

}  // namespace Quarrystone::Drovn::Game
