/*
 * Registers with the lockstep simulation as a frame handler and, in its end-of-frame pass, limits
 * unit positions to a rectangle centred on the origin. Initialize has to run first, because it
 * supplies both the simulation to walk and the half extents that FrameEnd and PositionInBounds
 * work from.
 */
#include "battle/units/unit_bounds.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/unit/game_unit.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;

void UnitBounds::Initialize(BattlefieldContext& gameSimulationContext) {
    if (gameSimulationContext.lockstepSimulation == nullptr)
        throw ArgumentNullException("gameSimulationContext.lockstepSimulation");
    lockstepSimulation = gameSimulationContext.lockstepSimulation;
    gameBounds = GameConstants::unitBounds;
    // Registration comes last, once both fields that FrameEnd reads are set.
    lockstepSimulation->AddFrameHandler(*this);
}

void UnitBounds::FrameEnd() {
    if (lockstepSimulation == nullptr) throw InvalidOperationException("The unit bounds were not initialised.");
    // Vector2Fixed::Clamp's limits, worked out once a frame: read through this for every unit,
    // they were worked out anew for each (a unit's position might have been the bounds).
    using Lockstep::Math::IntExtensions;
    // Abs keeps the lower limit at or below the upper one even for a negative extent: -9000 still
    // gives -9000..9000.
    const int64_t highX = IntExtensions::Abs(gameBounds.X);
    const int64_t highY = IntExtensions::Abs(gameBounds.Y);
    const int64_t lowX = Lockstep::Math::WrapNeg(highX);
    const int64_t lowY = Lockstep::Math::WrapNeg(highY);
    lockstepSimulation->Process([=](Lockstep::Simulation::ILockstepSimulant& simulant) {
        Lockstep::Unit::GameUnit* unit = simulant.AsGameUnit();
        // AsGameUnit gives null for simulants that are not game units, and these are skipped.
        if (unit == nullptr || unit->isDestructibleObject) return;
        unit->Position = Vector2Fixed(IntExtensions::Clamp(unit->Position.X, lowX, highX),
                                      IntExtensions::Clamp(unit->Position.Y, lowY, highY));
    });
}

bool UnitBounds::PositionInBounds(Vector2Fixed position) const noexcept {
    // With half extents (9000, 15000), the point (9000, -15000) is inside and (9001, 0) is
    // outside.
    const Vector2Fixed low(Lockstep::Math::WrapNeg(gameBounds.X), Lockstep::Math::WrapNeg(gameBounds.Y));
    return position.X >= low.X && position.X <= gameBounds.X && position.Y >= low.Y && position.Y <= gameBounds.Y;
}

}  // namespace Quarrystone::Drovn::Game
