#pragma once
// Turning and moving a point towards a target in fixed point, as units face their targets: the
// scene's own controls call the three steps (work out the desired turn, take it, step forward).

#include <cstdint>

#include "debugtools/sim_scenes/test_spatial.h"
#include "lockstep/math/vector2_fixed.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

class FacingTest final : public Platform::Component {
public:
    Platform::Ref<TestSpatialObject> targetObject;
    // Turned to the desired rotation by CalculateDesiredRotation.
    Platform::Ref<Platform::GameObject> desiredRotationIndicator;
    Lockstep::Math::Vector2Fixed position{};
    int64_t rotation = 0;                   // millidegrees
    int64_t maximumRotationPerUpdate = 0;   // millidegrees
    int32_t movementSpeed = 0;              // milli-units per MoveForward
    int64_t desiredRotation = 0;            // millidegrees

    // Nothing without a target. Otherwise the heading to the target (0 to 359999): within 500 of
    // it the desired rotation is the heading itself; else one turn the shorter way, at most
    // maximumRotationPerUpdate, kept within 0 to 360000.
    void CalculateDesiredRotation();
    void TurnToDesiredRotation() { rotation = desiredRotation; }
    // Nothing without a target; else a step of at most movementSpeed straight towards it.
    void MoveForward();
    static Lockstep::Math::Vector2Fixed Truncate(Lockstep::Math::Vector2Fixed v, int64_t max);

    static constexpr int64_t kSnapMillidegrees = 500;

protected:
    void OnCreate() override;
    // Puts the scene object at the simulated place and turn.
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(targetObject);
        visit(desiredRotationIndicator);
    }
};

}  // namespace Quarrystone::Drovn::Game
