#pragma once
// The battle's outbound messages: to the relay, or to nobody in local battles.

#include <cstdint>
#include <memory>

#include "lockstep/simulation/lockstep_command.h"

namespace Quarrystone::Lockstep::Simulation {

class INetworkMessenger {
public:
    virtual ~INetworkMessenger() = default;

    virtual int32_t localPlayerIndex() const = 0;
    virtual void SendGamePreparedMessage() = 0;
    // A manager may pass the same command object turn after turn with a new hash in it:
    // read what is needed during the call.
    virtual void AskPlayersToConfirmCommand(int32_t lockstepTurnID,
                                            const std::shared_ptr<LockstepCommand>& command) = 0;
    virtual void NotifyPlayersOfConfirmation(int32_t lockStepTurnID) = 0;
    virtual void SendEmoteMessage(int32_t lockstepTurnID, int32_t emoteID) = 0;
};

}  // namespace Quarrystone::Lockstep::Simulation
