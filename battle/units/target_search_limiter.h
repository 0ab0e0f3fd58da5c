#pragma once
// Spreads the units' target searches over the frames: each frame answers at most a
// fixed number of them.
// One per battle, created and owned by the battle context.

namespace Quarrystone::Drovn::Game {

class TargetSearchLimiter {
public:
    TargetSearchLimiter() = default;
    TargetSearchLimiter(const TargetSearchLimiter&) = delete;
    TargetSearchLimiter& operator=(const TargetSearchLimiter&) = delete;
};

}  // namespace Quarrystone::Drovn::Game
