#include "battle/units/unit_bounds.h"


#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/unit/game_unit.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;

void UnitBounds::Initialize(BattlefieldContext& gameSimulationContext) {
    if (gameSimulationContext.lockstepSimulation == nullptr)
        throw ArgumentNullException("gameSimulationContext.lockstepSimulation");
    lockstepSimulation = gameSimulationContext.lockstepSimulation;
    gameBounds = GameConstants::unitBounds;
    lockstepSimulation->AddFrameHandler(*this);
}

void UnitBounds::FrameEnd() {
    if (lockstepSimulation == nullptr) throw InvalidOperationException("The unit bounds were not initialised.");
    lockstepSimulation->Process([this](Lockstep::Simulation::ILockstepSimulant& simulant) {
        Lockstep::Unit::GameUnit* unit = simulant.AsGameUnit();
        if (unit == nullptr || unit->isDestructibleObject) return;
        unit->Position = gameBounds.Clamp(unit->Position);
    });
}

bool UnitBounds::PositionInBounds(Vector2Fixed position) const noexcept {
    const Vector2Fixed low(Lockstep::Math::WrapNeg(gameBounds.X), Lockstep::Math::WrapNeg(gameBounds.Y));
    return position.X >= low.X && position.X <= gameBounds.X && position.Y >= low.Y && position.Y <= gameBounds.Y;
}

}  // namespace Quarrystone::Drovn::Game
