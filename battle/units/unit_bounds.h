#pragma once
// Keeps every unit inside the battlefield: at the end of each frame it clamps the
// units' positions into the field's bounds. Destructible scenery is left where it was placed;
// velocities are left alone.
// One per battle, created and owned by the battle context.

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Lockstep::Simulation {
class ILockstepSimulation;
}

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;

class UnitBounds final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    UnitBounds() = default;
    UnitBounds(const UnitBounds&) = delete;
    UnitBounds& operator=(const UnitBounds&) = delete;

    // Keeps the context's loop, takes the field's half extents and registers as a frame
    // handler. ArgumentNullException when the context has no loop.
    void Initialize(BattlefieldContext& gameSimulationContext);

    void FrameBegin() override {}
    // Every active game unit that is not destructible scenery, in the loop's order: each
    // coordinate limited to minus and plus the half extents.
    void FrameEnd() override;

    // Bounds included.
    bool PositionInBounds(Lockstep::Math::Vector2Fixed position) const noexcept;

    Lockstep::Simulation::ILockstepSimulation* lockstepSimulation = nullptr;
    // Half extents of the field, milli-units.
    Lockstep::Math::Vector2Fixed gameBounds = Lockstep::Math::Vector2Fixed::Zero;
};

}  // namespace Quarrystone::Drovn::Game
