#pragma once
// A sink for named battle quantities that a debug display may plot. The battle set-up
// installs NullDebugGraph when the coordinator supplies none.

#include <cstdint>
#include <string>

namespace Quarrystone::Drovn::Game {

class IDebugGraph {
public:
    virtual ~IDebugGraph() = default;

    virtual void Log(const std::string& name, int64_t value) = 0;
};

class NullDebugGraph final : public IDebugGraph {
public:
    void Log(const std::string&, int64_t) override {}
};

}  // namespace Quarrystone::Drovn::Game
