#pragma once
// Keeps every unit inside the battlefield: at the end of each frame it clamps the
// units' positions into the field's bounds.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class UnitBounds {
public:
    UnitBounds() = default;
    UnitBounds(const UnitBounds&) = delete;
    UnitBounds& operator=(const UnitBounds&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
