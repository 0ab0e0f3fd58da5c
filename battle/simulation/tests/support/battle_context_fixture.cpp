/*
 * Builds a small battle by hand around a GameSimulationContext, with made-up match rules and no
 * units placed. The constructor spawns the loop and the manager first, then fills the context with
 * the log, visualizer factories, ruleset, messenger and services in the order they need one
 * another. Tests then queue the other player's empty turns and hang steps on the frame loop.
 */
#include "battle/simulation/tests/support/battle_context_fixture.h"

#include "battle/simulation/game_action_executor.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/mana_manager.h"
#include "lockstep/math/fnv_incremental_hash.h"

namespace Quarrystone::Drovn::Game::Testing {

using Lockstep::Simulation::LockstepSimulation;
using Lockstep::Simulation::SimulationManagerParameters;
using Lockstep::SpatialSystem::SpatialPartition;
using Lockstep::SpatialSystem::SpatialPartitionParameters;

namespace {

// Called from the constructor's initializer list, so the context member must be constructed before
// the loop and the manager. The pointer is stored at once and is in place before the constructor's
// body runs.
LockstepSimulation& SpawnLoop(GameSimulationContext& context) {
    auto& loop = context.Spawn<LockstepSimulation>();
    context.lockstepSimulation = &loop;
    return loop;
}

GameSimulationManager& SpawnManager(GameSimulationContext& context) {
    auto& manager = context.Spawn<GameSimulationManager>();
    context.simulationManager = &manager;
    return manager;
}

}  // namespace

uint64_t ValueContributor::ContributeToHash(uint64_t hashValue) {
    // Folds the value into the hash so far, so the result depends on what was added before it.
    return Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(value, hashValue);
}

std::shared_ptr<SharedDataDefinitions::BattleRuleset> TestBattle::MakeRuleset() {
    // Each call makes a separate ruleset, so a battle that changes its rules can't affect another.
    auto ruleset = std::make_shared<SharedDataDefinitions::BattleRuleset>();
    ruleset->RulesetVersion = "test";
    SharedDataDefinitions::MatchRuleset match;
    match.MilliManaPerSecond = 350;
    match.StartingMillimana = 5000;
    match.ClientCommandFutureTarget = 330;
    match.TimeLimit = 180000;
    match.OvertimeTimeLimit = 60000;
    match.EndGameStartTime = 120000;
    match.MaxEndGameSpeed = 500;
    match.TowerDestroyedManaBoost = std::vector<int32_t>{3, 2};
    match.CardOfTheDayMinPlayerDisplayLevel = 3;
    match.CardOfTheDayLevelBoost = 2;
    ruleset->MatchRuleset = match;
    return ruleset;
}

SimulationManagerParameters TestBattle::TwoPlayerParameters() {
    SimulationManagerParameters parameters;
    parameters.LockstepTurnLength = 0;
    parameters.GameFrameTurnLength = GameConstants::GameFrameTurnLength;
    parameters.GameFramesPerLockstepTurn = GameConstants::RelayGameFramesPerLockstepTurn;
    parameters.LockstepsPerSecond = 0;
    parameters.GameFramesPerSecond = GameConstants::GameFramesPerSecond;
    parameters.adjustFrameRate = false;
    return parameters;
}

TestBattle::TestBattle(TestBattleOptions options) : loop(SpawnLoop(context)), manager(SpawnManager(context)) {
    context.log = &log;
    context.services.unitVisualizerFactory = &unitVisualizerFactory;
    context.services.projectileVisualizerFactory = &projectileVisualizerFactory;
    context.services.spellVisualizerFactory = &spellVisualizerFactory;
    context.ruleset = MakeRuleset();
    context.battleServices.debugGraph = std::make_unique<NullDebugGraph>();

    messenger.localPlayer = options.localPlayerIndex;
    context.networkMessenger = &messenger;
    // Needs the ruleset set above. With frames of 50 milliseconds, 330 gives 6 whole frames.
    context.gameActionFrameOffset = context.Match().ClientCommandFutureTarget / GameConstants::GameFrameTurnLength;
    manager.InitializeSimulationManager(TwoPlayerParameters(), context, GameConstants::playerCount,
                                        options.localPlayerIndex);

    auto& partition = context.Spawn<SpatialPartition>();
    const auto grid = GameConstants::gridParameters();
    partition.InitializePartition(grid, loop);
    context.spatialPartition = &partition;

    context.services.avoidanceAgentParameters = std::make_unique<Lockstep::Avoidance::AvoidanceAgentParameters>();
    context.battleServices.manaManager = std::make_unique<ManaManager>();
    context.services.randomSystem = std::make_unique<Lockstep::Math::RandomSystem>();
    // The same seed gives the same sequence of numbers, so a battle can be repeated exactly.
    context.services.randomSystem->init_genrand(options.randomSeed);
    context.battleServices.gameActionExecutor = std::make_unique<GameActionExecutor>();
}

void TestBattle::QueueEmptyTurns(int32_t count) {
    // Sends commands that do nothing in the name of player 1, so the lockstep has that side's
    // turns to go on with. A count of zero or less queues nothing.
    for (int32_t i = 0; i < count; ++i)
        manager.OtherPlayerSentCommand(std::make_shared<Lockstep::Simulation::LockstepCommand_None>(), 1, 0);
}

FrameStep& TestBattle::OnEveryFrameEnd(std::function<void()> step) {
    // The step is moved into the hook and runs on later frames, so whatever it captures by
    // reference must outlive them. The hook is returned so that the caller can refer to it
    // afterwards.
    auto& hook = context.Spawn<FrameStep>(std::move(step));
    context.lockstepSimulation->AddFrameHandler(hook);
    return hook;
}

}  // namespace Quarrystone::Drovn::Game::Testing
