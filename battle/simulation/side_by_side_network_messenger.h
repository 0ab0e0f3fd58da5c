#pragma once
// The network messenger of battles that run on one device (computer opponents, the
// tutorial, two players sharing a device): there is nobody to tell, so it sends nothing.

#include <cstdint>
#include <memory>

#include "lockstep/simulation/lockstep_command.h"
#include "lockstep/simulation/network_messenger.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class SideBySideNetworkMessenger final : public Lockstep::Simulation::INetworkMessenger {
public:
    SideBySideNetworkMessenger() = default;
    explicit SideBySideNetworkMessenger(GameSimulationContext& context) : gameSimulationContext(&context) {}

    int32_t localPlayerIndex() const override { return 0; }
    void SendGamePreparedMessage() override {}
    void AskPlayersToConfirmCommand(int32_t, const std::shared_ptr<Lockstep::Simulation::LockstepCommand>&) override {}
    void NotifyPlayersOfConfirmation(int32_t) override {}
    void SendEmoteMessage(int32_t, int32_t) override {}

    // Kept for the owner; the messenger itself does not use it.
    GameSimulationContext* gameSimulationContext = nullptr;
};

}  // namespace Quarrystone::Drovn::Game
