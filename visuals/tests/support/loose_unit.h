#pragma once
// A unit outside any battle, for the visuals' tests: an owner, a place, a heading and a radius,
// nothing else. The factories and the placeholder read only these.

#include <memory>

#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"

namespace Quarrystone::Drovn::Game::Testing {

struct LooseUnit {
    explicit LooseUnit(int32_t playerIndex = 0, Lockstep::Math::Vector2Fixed position = {}, int64_t radius = 500)
        : unit(parameters, 1) {
        unit.unitStatsModifier = MakeBattleOwned<UnitStatsModifier>(nullptr, std::make_shared<UnitStats>(7, playerIndex, 0));
        unit.unitStatsModifier->playerIndex = playerIndex;
        unit.Position = position;
        unit.lastSimulationPosition = position;
        unit.RadiusFixed = radius;
    }

    Lockstep::Avoidance::AvoidanceAgentParameters parameters;
    Unit unit;
};

}  // namespace Quarrystone::Drovn::Game::Testing
