#pragma once
// The battle's log: the simulation reports through it and never reaches the engine's
// console directly.

#include <string>

namespace Quarrystone::Lockstep::Simulation {

class ILog {
public:
    virtual ~ILog() = default;

    virtual void Log(const std::string& message) = 0;
    virtual void LogWarning(const std::string& warningMessage) = 0;
    virtual void LogError(const std::string& errorMessage) = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation
