#pragma once
// A transparent wrapper between the battle context and both its lockstep loop and its
// network messenger that stamps, in real time, when frames were simulated, when turn
// hashes were sent and when confirmations went out. Every call is passed on unchanged, so
// the battle computes exactly what it would without it. The battle's set-up installs it
// (BattleSetup::trackTiming) as soon as the loop and the messenger exist, before any service
// can keep either of them, so every call goes through it.

#include <cstdint>
#include <functional>
#include <memory>

#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "lockstep/simulation/network_messenger.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class GameTrackingTimer final : public Lockstep::Simulation::ILockstepSimulation,
                                public Lockstep::Simulation::INetworkMessenger {
public:
    // Real seconds since the application started.
    using Clock = std::function<float()>;
    static float RealtimeSinceStartup();

    // Creates a timer owned by the context (in its arena), which puts itself into the
    // context's lockstepSimulation and networkMessenger, and returns it.
    static GameTrackingTimer& Install(GameSimulationContext& context, Clock realtimeSinceStartup = RealtimeSinceStartup);

    // Wraps the context's current loop and messenger and takes their places. Throws
    // InvalidOperationException when the context lacks either.
    GameTrackingTimer(GameSimulationContext& gameSimulationContext, Clock realtimeSinceStartup);

    GameTrackingTimer(const GameTrackingTimer&) = delete;
    GameTrackingTimer& operator=(const GameTrackingTimer&) = delete;

    // ILockstepSimulation
    int32_t SimulationFramesPerSecond() const override { return wrappedSimulation->SimulationFramesPerSecond(); }
    void SetSimulationFramesPerSecond(int32_t framesPerSecond) override {
        wrappedSimulation->SetSimulationFramesPerSecond(framesPerSecond);
    }
    int32_t NumberOfPlayers() const override { return wrappedSimulation->NumberOfPlayers(); }
    void SetNumberOfPlayers(int32_t numberOfPlayers) override { wrappedSimulation->SetNumberOfPlayers(numberOfPlayers); }
    int32_t LockStepTurnID() const override { return wrappedSimulation->LockStepTurnID(); }
    void SetLockStepTurnID(int32_t lockStepTurnID) override { wrappedSimulation->SetLockStepTurnID(lockStepTurnID); }
    int64_t SimulationFrame() const override { return wrappedSimulation->SimulationFrame(); }
    // Stamps lastSimulateTimestamp, then runs the wrapped loop's frame.
    void SimulateOneFrame() override;
    void AddSimulant(Lockstep::Simulation::ILockstepSimulant& sim) override { wrappedSimulation->AddSimulant(sim); }
    void RemoveSimulant(Lockstep::Simulation::ILockstepSimulant& sim) override {
        wrappedSimulation->RemoveSimulant(sim);
    }
    void AddFrameHandler(Lockstep::Simulation::ILockstepFrameHandler& frameHandler) override {
        wrappedSimulation->AddFrameHandler(frameHandler);
    }
    void RemoveFrameHandler(Lockstep::Simulation::ILockstepFrameHandler& frameHandler) override {
        wrappedSimulation->RemoveFrameHandler(frameHandler);
    }
    void Process(Lockstep::Simulation::FunctionRef<void(Lockstep::Simulation::ILockstepSimulant&)> action) override {
        wrappedSimulation->Process(action);
    }
    uint64_t frameHashValue() const override { return wrappedSimulation->frameHashValue(); }
    void ApplyHashContribution(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation->ApplyHashContribution(hashContributor);
    }
    void AddHashContributor(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation->AddHashContributor(hashContributor);
    }
    void RemoveHashContributor(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation->RemoveHashContributor(hashContributor);
    }
    void AddPostFrameObserver(Lockstep::Simulation::ILockstepFrameObserver& observer) override {
        wrappedSimulation->AddPostFrameObserver(observer);
    }
    void RemovePostFrameObserver(Lockstep::Simulation::ILockstepFrameObserver& observer) override {
        wrappedSimulation->RemovePostFrameObserver(observer);
    }
    bool SimulantPendingRemoval(const Lockstep::Simulation::ILockstepSimulant* sim) const override {
        return wrappedSimulation->SimulantPendingRemoval(sim);
    }

    // INetworkMessenger
    int32_t localPlayerIndex() const override { return wrappedMessenger->localPlayerIndex(); }
    void SendGamePreparedMessage() override { wrappedMessenger->SendGamePreparedMessage(); }
    // Stamps lastLockstepTimestamp, then passes the call on.
    void AskPlayersToConfirmCommand(int32_t lockstepTurnID,
                                    const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& command) override;
    // Stamps lastConfirmTimestamp, then passes the call on.
    void NotifyPlayersOfConfirmation(int32_t lockStepTurnID) override;
    void SendEmoteMessage(int32_t lockstepTurnID, int32_t emoteID) override {
        wrappedMessenger->SendEmoteMessage(lockstepTurnID, emoteID);
    }

    Lockstep::Simulation::INetworkMessenger* wrappedMessenger;
    float lastLockstepTimestamp = 0.0f;
    float lastConfirmTimestamp = 0.0f;
    Lockstep::Simulation::ILockstepSimulation* wrappedSimulation;
    float lastSimulateTimestamp = 0.0f;

private:
    Clock realtimeSinceStartup_;
};

}  // namespace Quarrystone::Drovn::Game
