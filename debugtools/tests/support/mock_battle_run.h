#pragma once
// A client run with the mock battle interface (drovn-client --mock-battle, offline, the trainer
// battle), driven by a script of steps run after each frame: what the tests of the mock share on
// both backends.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "debugtools/mock_gameplay_ui.h"
#include "lockstep/math/vector2_fixed.h"
#include "platform/engine/engine.h"
#include "rules/game_action.h"

namespace Quarrystone::Drovn::Game::Testing {

// Steps run in order after each frame; a step returning false runs again after the next frame.
class MockScript {
public:
    using Step = std::function<bool(Platform::Engine&)>;
    MockScript& Then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    // `frames` frames pass.
    MockScript& Wait(int frames);
    void Run(Platform::Engine& engine);
    bool Done() const noexcept { return at_ == steps_.size(); }
    // Where the script stopped (the step's number), for a failure's message.
    size_t At() const noexcept { return at_; }

private:
    std::vector<Step> steps_;
    size_t at_ = 0;
};

// The trainer battle's coordinator, or null.
TrainerGameCoordinator* TrainerOf(Platform::Engine& engine);
// The mock interface once it is bound to the battle, or null.
MockGameplayUI* BoundMock(Platform::Engine& engine);
// The local player's (player 0's) actions the battle has been handed so far, in order.
std::vector<SharedDataDefinitions::GameAction> LocalActions(Platform::Engine& engine);
// A point of the screen (pixels from the bottom left) whose ray from the mock's camera meets the
// ground inside the unit bounds (inBounds) or outside them, searched above the hand; its ground
// position. None when there is no such point.
struct FieldPoint {
    glm::vec2 screen;
    Lockstep::Math::Vector2Fixed ground;
};
std::optional<FieldPoint> FindFieldPoint(Platform::Engine& engine, bool inBounds);

}  // namespace Quarrystone::Drovn::Game::Testing
