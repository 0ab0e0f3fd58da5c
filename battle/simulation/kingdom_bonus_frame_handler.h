#pragma once
// The base of a kingdom's battle bonus for one player. The context reserves a slot per
// player; no kingdom bonus is active in a battle, so both stay empty.

namespace Quarrystone::Drovn::Game {

class KingdomBonusFrameHandler {
public:
    virtual ~KingdomBonusFrameHandler() = default;
};

}  // namespace Quarrystone::Drovn::Game
