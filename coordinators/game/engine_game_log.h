#pragma once
// The battle's log as a scene component: the simulation's lines go to the engine's console at
// the levels log, warning and error, their text unchanged.

#include <string>

#include "lockstep/simulation/log.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

class EngineGameLog final : public Platform::Component, public Lockstep::Simulation::ILog {
public:
    void Log(const std::string& message) override { engine().log().Info(message); }
    void LogWarning(const std::string& warningMessage) override { engine().log().Warning(warningMessage); }
    void LogError(const std::string& errorMessage) override { engine().log().Error(errorMessage); }
};

}  // namespace Quarrystone::Drovn::Game
