#pragma once
// A battle context assembled from fakes, for tests of anything that lives in a battle.
//
// TestBattle builds the context the way the battle set-up does, as far as the services
// exist: the lockstep loop, the recording messenger, the two-player manager (initialised,
// waiting for the start), the spatial partition, the avoidance parameters, the mana
// manager, the seeded random generator and the game action executor, with a small battle
// ruleset and visualizer factories that draw nothing. Nothing is registered as a hash
// contributor, so a frame without test objects leaves the hash unchanged.
//
//     TestBattle battle;
//     battle.context.StartGame();
//     battle.manager.OtherPlayerSentCommand(std::make_shared<ComboCommand>(), 1, 1);
//     battle.manager.ProcessElapsedTime(400);   // one turn

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/units/tests/support/frame_step.h"
#include "battle/view/projectile_visualizer_factory.h"
#include "battle/view/spell_visualizer_factory.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/simulation/lockstep_command.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/simulation/log.h"
#include "lockstep/simulation/network_messenger.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

// Keeps every message, by level.
class RecordingLog final : public Lockstep::Simulation::ILog {
public:
    void Log(const std::string& message) override { messages.push_back(message); }
    void LogWarning(const std::string& warningMessage) override { warnings.push_back(warningMessage); }
    void LogError(const std::string& errorMessage) override { errors.push_back(errorMessage); }

    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// Keeps what the battle sends, in call order. A confirmation keeps the command's hash as
// it stood during the call (the manager reuses one command for every turn).
class RecordingNetworkMessenger final : public Lockstep::Simulation::INetworkMessenger {
public:
    struct Confirmation {
        int32_t lockstepTurnID;
        uint64_t simulationHashValue;
        const Lockstep::Simulation::LockstepCommand* command;
        friend bool operator==(const Confirmation&, const Confirmation&) = default;
    };
    struct Emote {
        int32_t lockstepTurnID;
        int32_t emoteID;
        friend bool operator==(const Emote&, const Emote&) = default;
    };

    int32_t localPlayerIndex() const override { return localPlayer; }
    void SendGamePreparedMessage() override { ++gamePreparedMessages; }
    void AskPlayersToConfirmCommand(int32_t lockstepTurnID,
                                    const std::shared_ptr<Lockstep::Simulation::LockstepCommand>& command) override {
        confirmations.push_back({lockstepTurnID, command->simulationHashValue, command.get()});
        if (onConfirm) onConfirm(lockstepTurnID);
    }
    void NotifyPlayersOfConfirmation(int32_t lockStepTurnID) override { notifications.push_back(lockStepTurnID); }
    void SendEmoteMessage(int32_t lockstepTurnID, int32_t emoteID) override {
        emotes.push_back({lockstepTurnID, emoteID});
    }

    int32_t localPlayer = 0;
    int32_t gamePreparedMessages = 0;
    std::vector<Confirmation> confirmations;
    std::vector<int32_t> notifications;
    std::vector<Emote> emotes;
    // Called after a confirmation has been recorded.
    std::function<void(int32_t)> onConfirm;
};

class NullUnitVisualizerFactory final : public IUnitVisualizerFactory {};
// Every projectile gets a visual; these draw nothing, so one shared object serves them all.
class NullProjectileVisualizer final : public IProjectileVisualizer {
public:
    void ProjectileLaunched() override {}
    void ApplyHitEffect() override {}
    void DestroyVisualizer() override {}
};
class NullProjectileVisualizerFactory final : public IProjectileVisualizerFactory {
public:
    IProjectileVisualizer* CreateVisualizer(int32_t, Projectile&) override { return &visualizer; }

    NullProjectileVisualizer visualizer;
};
class NullSpellVisualizerFactory final : public ISpellVisualizerFactory {};

// A turn command that runs the given step.
class ScriptedCommand final : public Lockstep::Simulation::LockstepCommand {
public:
    explicit ScriptedCommand(std::function<void(Lockstep::Simulation::SimulationContext&)> process)
        : process_(std::move(process)) {}

    void Process(Lockstep::Simulation::SimulationContext& context) override {
        ++timesProcessed;
        if (process_) process_(context);
    }

    int32_t timesProcessed = 0;

private:
    std::function<void(Lockstep::Simulation::SimulationContext&)> process_;
};

// A hash contributor that folds one 64-bit value it is given.
class ValueContributor final : public Lockstep::Simulation::IHashContributor {
public:
    explicit ValueContributor(int64_t value = 0) : value(value) {}
    uint64_t ContributeToHash(uint64_t hashValue) override;

    int64_t value;
};

struct TestBattleOptions {
    uint32_t randomSeed = 1;
    int32_t localPlayerIndex = 0;
};

class TestBattle {
public:
    explicit TestBattle(TestBattleOptions options = {});

    TestBattle(const TestBattle&) = delete;
    TestBattle& operator=(const TestBattle&) = delete;

    // The match tuning of TestBattle's ruleset: a 180 s battle with 60 s of overtime, the
    // end game from 120 s, tower mana boosts {3, 2}, command offset 330 ms.
    static std::shared_ptr<SharedDataDefinitions::BattleRuleset> MakeRuleset();
    // The two-player manager's parameters: 50 ms frames, 8 frames per turn, 20 per second.
    static Lockstep::Simulation::SimulationManagerParameters TwoPlayerParameters();

    // Queues count empty turn commands.
    void QueueEmptyTurns(int32_t count);
    // Registers a frame handler that runs step at every frame end (owned by the context).
    FrameStep& OnEveryFrameEnd(std::function<void()> step);

    // The fakes come first so that they outlive the context, which refers to them.
    RecordingLog log;
    RecordingNetworkMessenger messenger;
    NullUnitVisualizerFactory unitVisualizerFactory;
    NullProjectileVisualizerFactory projectileVisualizerFactory;
    NullSpellVisualizerFactory spellVisualizerFactory;
    GameSimulationContext context;
    // The real loop, also reachable as context.lockstepSimulation until a wrapper replaces it.
    Lockstep::Simulation::LockstepSimulation& loop;
    GameSimulationManager& manager;
};

}  // namespace Quarrystone::Drovn::Game::Testing
