#pragma once
// Runs a computer opponent inside the battle loop: every call goes to the real loop, and
// after each simulated frame the bot thinks, with the state at the end of that frame. Two
// bots nest: wrapping the first wrapper lets the inner bot think first. A battle built by
// SetUpBattle has its bots join the loop as post-frame observers instead, which reaches them
// whoever drives the loop; this wrapper is for a loop driven through the wrapper only.
//
// The wrapper owns neither the loop nor the bot; both must outlive it.

#include <cstdint>

#include "battle/simulation/bots/bot.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"

namespace Quarrystone::Drovn::Game {

class BotLockstepSimulation final : public Lockstep::Simulation::ILockstepSimulation {
public:
    BotLockstepSimulation(Lockstep::Simulation::ILockstepSimulation& lockstepSimulation, IBot& bot) noexcept
        : wrappedSimulation(lockstepSimulation), bot(bot) {}

    int32_t SimulationFramesPerSecond() const override { return wrappedSimulation.SimulationFramesPerSecond(); }
    void SetSimulationFramesPerSecond(int32_t framesPerSecond) override {
        wrappedSimulation.SetSimulationFramesPerSecond(framesPerSecond);
    }
    int32_t NumberOfPlayers() const override { return wrappedSimulation.NumberOfPlayers(); }
    void SetNumberOfPlayers(int32_t numberOfPlayers) override { wrappedSimulation.SetNumberOfPlayers(numberOfPlayers); }
    int32_t LockStepTurnID() const override { return wrappedSimulation.LockStepTurnID(); }
    void SetLockStepTurnID(int32_t lockStepTurnID) override { wrappedSimulation.SetLockStepTurnID(lockStepTurnID); }
    int64_t SimulationFrame() const override { return wrappedSimulation.SimulationFrame(); }

    // The real frame, then the bot's thinking.
    void SimulateOneFrame() override {
        wrappedSimulation.SimulateOneFrame();
        bot.Think();
    }

    void AddSimulant(Lockstep::Simulation::ILockstepSimulant& sim) override { wrappedSimulation.AddSimulant(sim); }
    void RemoveSimulant(Lockstep::Simulation::ILockstepSimulant& sim) override { wrappedSimulation.RemoveSimulant(sim); }
    void AddFrameHandler(Lockstep::Simulation::ILockstepFrameHandler& frameHandler) override {
        wrappedSimulation.AddFrameHandler(frameHandler);
    }
    void RemoveFrameHandler(Lockstep::Simulation::ILockstepFrameHandler& frameHandler) override {
        wrappedSimulation.RemoveFrameHandler(frameHandler);
    }
    void Process(Lockstep::Simulation::FunctionRef<void(Lockstep::Simulation::ILockstepSimulant&)> action) override {
        wrappedSimulation.Process(action);
    }

    uint64_t frameHashValue() const override { return wrappedSimulation.frameHashValue(); }
    void ApplyHashContribution(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation.ApplyHashContribution(hashContributor);
    }
    void AddHashContributor(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation.AddHashContributor(hashContributor);
    }
    void RemoveHashContributor(Lockstep::Simulation::IHashContributor& hashContributor) override {
        wrappedSimulation.RemoveHashContributor(hashContributor);
    }
    void AddPostFrameObserver(Lockstep::Simulation::ILockstepFrameObserver& observer) override {
        wrappedSimulation.AddPostFrameObserver(observer);
    }
    void RemovePostFrameObserver(Lockstep::Simulation::ILockstepFrameObserver& observer) override {
        wrappedSimulation.RemovePostFrameObserver(observer);
    }
    bool SimulantPendingRemoval(const Lockstep::Simulation::ILockstepSimulant* sim) const override {
        return wrappedSimulation.SimulantPendingRemoval(sim);
    }

    Lockstep::Simulation::ILockstepSimulation& wrappedSimulation;
    IBot& bot;
};

}  // namespace Quarrystone::Drovn::Game
