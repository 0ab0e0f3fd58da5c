#pragma once
// What the battle knows of a computer opponent: it thinks after every simulated frame (it
// joins the loop as a post-frame observer) and hears of every emote shown.

#include <cstdint>

#include "lockstep/simulation/lockstep_frame_observer.h"

namespace Quarrystone::Drovn::Game {

class IBot : public Lockstep::Simulation::ILockstepFrameObserver {
public:
    virtual void Think() = 0;
    void FrameSimulated() override { Think(); }
    virtual void EmoteReceived(int32_t playerIndex, int32_t emoteIndex) = 0;
};

}  // namespace Quarrystone::Drovn::Game
