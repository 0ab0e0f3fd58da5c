#pragma once
// Keeps count of each player's active units and ulmogs.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class UnitTracker {
public:
    UnitTracker() = default;
    UnitTracker(const UnitTracker&) = delete;
    UnitTracker& operator=(const UnitTracker&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
