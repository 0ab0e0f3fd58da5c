#pragma once
// The battle simulation's log on the application's log: each of its three calls becomes a line
// of the matching level, its text unchanged (apart from the redaction every line gets).

#include "lockstep/simulation/log.h"
#include "platform/log/logger.h"

namespace Quarrystone::Platform {

class SimulationLog final : public Lockstep::Simulation::ILog {
public:
    explicit SimulationLog(Logger& log) noexcept : log_(log) {}

    void Log(const std::string& message) override { log_.Info(message); }
    void LogWarning(const std::string& warningMessage) override { log_.Warning(warningMessage); }
    void LogError(const std::string& errorMessage) override { log_.Error(errorMessage); }

private:
    Logger& log_;
};

}  // namespace Quarrystone::Platform
