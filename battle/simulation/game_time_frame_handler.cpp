/*
 * Drives the end-game speed-up and decides when a battle is over, from the frame number and the
 * score alone. FrameBegin waits for one target frame; the tick in that frame changes the units in
 * play, adds the same step to two running totals and sets the next target. SetSpawnedUnitSpeed
 * hands those totals to a unit that joins later, so that it matches the older ones. Initialize has
 * to run first, because both frame callbacks read the context and the schedule it sets.
 */
#include "battle/simulation/game_time_frame_handler.h"

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div32;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub32;
using SharedDataDefinitions::BattleCompletedReason;

namespace {

constexpr int32_t kFrameLength = GameConstants::GameFrameTurnLength;
// 1000 ms per tick at 50 ms per frame gives 20 frames between ticks.
constexpr int32_t kTickFrames = GameTimeFrameHandler::endGameSpeedTickInterval / kFrameLength;
// A battle ends once a player holds more than this.
constexpr int32_t kDecidingDestructionPoints = 2;

// Looks the loop up in the context on every call instead of keeping it, so a wrapper that takes
// the loop's place later is the one used.
Lockstep::Simulation::ILockstepSimulation& Loop(const GameSimulationContext* context) {
    if (context == nullptr) throw InvalidOperationException("The battle clock has no battle context.");
    if (context->lockstepSimulation == nullptr) throw InvalidOperationException("The battle context has no simulation.");
    return *context->lockstepSimulation;
}

}  // namespace

void GameTimeFrameHandler::Initialize(GameSimulationContext& battleContext) {
    context = &battleContext;
    const auto& match = battleContext.Match();
    // With an end game starting at 120000 ms the first tick falls in frame (120000 + 1000) / 50 =
    // 2420.
    targetEndGameSpeedChangeSimulationFrame =
        Div32(WrapAdd32(match.EndGameStartTime, endGameSpeedTickInterval), kFrameLength);
    // From 120000 to a limit of 180000 ms there are 60 ticks, in frames 2420 to 3600; a maximum of
    // 600 makes 10 per tick. The division drops the remainder, so a maximum of 1000 gives 16 per
    // tick and 960 in the end.
    const int32_t ticks = Div32(WrapSub32(match.TimeLimit, match.EndGameStartTime), endGameSpeedTickInterval);
    speedIncreasePerTick = Div32(match.MaxEndGameSpeed, ticks);
    durationDecreasePerTick = Div32(match.MaxEndGameSpeed, ticks);
    AddToSimulation(battleContext);
}

void GameTimeFrameHandler::AddToSimulation(Lockstep::Simulation::SimulationContext& simulationContext) {
    if (simulationContext.lockstepSimulation == nullptr)
        throw InvalidOperationException("The battle context has no simulation.");
    simulationContext.lockstepSimulation->AddFrameHandler(*this);
}

void GameTimeFrameHandler::FrameBegin() {
    auto& loop = Loop(context);
    const int64_t frame = loop.SimulationFrame();
    // The test is for equality, so a target left behind after the last tick can't match again.
    if (frame != targetEndGameSpeedChangeSimulationFrame || tutorialNoTimeLimit) return;

    loop.Process([this](Lockstep::Simulation::ILockstepSimulant& simulant) {
        if (auto* unit = FastCast<Unit>(&simulant)) IncreaseUnitEndGameSpeed(*unit);
    });
    // The totals grow by the same step the units just received; a unit initialised from here on
    // gets this tick through them.
    currentSpeedIncrease = WrapAdd32(currentSpeedIncrease, speedIncreasePerTick);
    currentDurationDecrease = WrapAdd32(currentDurationDecrease, durationDecreasePerTick);

    // The tick in the frame that reaches the time limit is the last: overtime keeps its speed.
    if (frame < context->Match().TimeLimit / kFrameLength)
        targetEndGameSpeedChangeSimulationFrame = WrapAdd32(targetEndGameSpeedChangeSimulationFrame, kTickFrames);
}

void GameTimeFrameHandler::FrameEnd() {
    auto& loop = Loop(context);
    const auto& points = context->score.playerDestructionPoints;
    if (points[0] > kDecidingDestructionPoints || points[1] > kDecidingDestructionPoints)
        context->EndGameSimulation(BattleCompletedReason::GameComplete);

    // The score check stands above this exit, so a tutorial without a time limit can still be won
    // by points.
    if (tutorialNoTimeLimit || !context->score.gameRunning) return;

    context->UpdateCurrentPlayZones();

    const auto& match = context->Match();
    const int64_t frameEndTime = WrapMul(loop.SimulationFrame(), kFrameLength);
    if (frameEndTime < match.TimeLimit) return;
    // With a limit of 180000 ms and 60000 ms of overtime, a tie in frame 3600 plays on to frame
    // 4800 at most; the first frame end with unequal points ends it sooner.
    if (points[0] == points[1] && frameEndTime < WrapAdd32(match.TimeLimit, match.OvertimeTimeLimit)) return;
    context->EndGameSimulation(BattleCompletedReason::GameComplete);
}

void GameTimeFrameHandler::AdjustUnitSpeed(Unit& unit, int32_t speedIncrease, int32_t durationDecrease) {
    if (!unit.unitStatsModifier) throw InvalidOperationException("The unit has no stats.");
    UnitStatsModifier& stats = *unit.unitStatsModifier;

    // dynamic_cast's answers, the exact class first (every unit, every step of the end game).
    AttackStatModifier* attack = stats.attackStat.get();
    if (auto* multiple = FastCast<MultipleAttackStatModifier>(attack)) {
        for (auto& duration : multiple->attackDurations) duration.DecreaseDurationWithMultiplier(durationDecrease);
        for (auto& duration : multiple->durationsUntilDamage) duration.DecreaseDurationWithMultiplier(durationDecrease);
    }
    if (SingleAttackStatModifier* single = attack != nullptr ? attack->AsSingleAttack() : nullptr) {
        // The first-attack delay keeps its length.
        single->attackDuration.DecreaseDurationWithMultiplier(durationDecrease);
        single->durationUntilDamage.DecreaseDurationWithMultiplier(durationDecrease);
    }
    // Only the stats block is required; a unit without movement, facing or visualizer just skips
    // that part.
    if (stats.movementStat) stats.movementStat->movementSpeed.AddMutiplier(speedIncrease);
    if (stats.facingStat) stats.facingStat->turnSpeed.AddMutiplier(speedIncrease);
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->HandleAttackSpeedChange(speedIncrease);
}

void GameTimeFrameHandler::IncreaseUnitEndGameSpeed(Unit& unit) {
    AdjustUnitSpeed(unit, speedIncreasePerTick, durationDecreasePerTick);
}

// At 10 per tick, a unit joining after three ticks gets 30 at once; before the first tick it gets
// 0.
void GameTimeFrameHandler::SetSpawnedUnitSpeed(Unit& unit) {
    AdjustUnitSpeed(unit, currentSpeedIncrease, currentDurationDecrease);
}

}  // namespace Quarrystone::Drovn::Game
