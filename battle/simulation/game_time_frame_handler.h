#pragma once
// The battle clock: the end-game speed-up, the play-zone movement and the end of the
// battle at its time limit or after overtime.
// One per battle, created and owned by the battle context.
//
// Battle time is counted in frames: frame n ends at n x 50 ms. At the end of every frame the
// battle ends when a player has three destruction points; otherwise the play zones move and,
// once regular time is over, the battle ends unless the score is tied, in which case overtime
// runs until a point is scored or the overtime limit is reached. From one second after the
// end game starts, every second up to the time limit, every unit in play speeds up by one
// tick; units that join later start with the ticks so far.

#include <cstdint>

#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Lockstep::Simulation {
class SimulationContext;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Unit;

class GameTimeFrameHandler final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    // Milliseconds between two speed-up ticks.
    static constexpr int32_t endGameSpeedTickInterval = 1000;

    GameTimeFrameHandler() = default;
    GameTimeFrameHandler(const GameTimeFrameHandler&) = delete;
    GameTimeFrameHandler& operator=(const GameTimeFrameHandler&) = delete;

    // Keeps the context, lays out the speed-up schedule from the match rules and registers
    // the handler with the loop. DivideByZeroException when the time limit is less than a
    // tick interval beyond the end-game start (no tick fits); InvalidOperationException
    // without match rules or loop.
    void Initialize(GameSimulationContext& context);
    void AddToSimulation(Lockstep::Simulation::SimulationContext& simulationContext);

    // No time limit, no speed-up and no zone movement: the battle ends only by destruction
    // points.
    void OverrideGameTimeLimitForTutorial() noexcept { tutorialNoTimeLimit = true; }

    // The speed-up tick, in the frame it is due.
    void FrameBegin() override;
    // Victory by points, zone movement, time limit and overtime.
    void FrameEnd() override;

    // Shortens the unit's attack durations by durationDecrease and raises its movement and
    // turn speed by speedIncrease (per-mille multipliers, added, never overwritten).
    void AdjustUnitSpeed(Unit& unit, int32_t speedIncrease, int32_t durationDecrease);
    // One tick's worth.
    void IncreaseUnitEndGameSpeed(Unit& unit);
    // Every tick so far; every unit gets it while it is initialised.
    void SetSpawnedUnitSpeed(Unit& unit);

    GameSimulationContext* context = nullptr;
    int32_t targetEndGameSpeedChangeSimulationFrame = 0;
    int32_t speedIncreasePerTick = 0;
    int32_t durationDecreasePerTick = 0;
    int32_t currentSpeedIncrease = 0;
    int32_t currentDurationDecrease = 0;
    bool tutorialNoTimeLimit = false;
};

}  // namespace Quarrystone::Drovn::Game
