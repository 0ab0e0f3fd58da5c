#pragma once
// A frame handler for tests that runs the given steps at every frame end and begin; either
// may be empty.

#include <functional>
#include <utility>

#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Drovn::Game::Testing {

class FrameStep final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    explicit FrameStep(std::function<void()> onFrameEnd, std::function<void()> onFrameBegin = {})
        : onFrameEnd_(std::move(onFrameEnd)), onFrameBegin_(std::move(onFrameBegin)) {}
    void FrameBegin() override {
        if (onFrameBegin_) onFrameBegin_();
    }
    void FrameEnd() override {
        if (onFrameEnd_) onFrameEnd_();
    }

private:
    std::function<void()> onFrameEnd_;
    std::function<void()> onFrameBegin_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
