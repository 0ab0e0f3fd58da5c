/*
 * Keeps a place and a turn in whole numbers, apart from the scene object. The place is read from
 * the transform once, at creation; from then on each frame writes both numbers back to it, so a
 * change made to the transform directly is lost. A new turn is first worked out into
 * desiredRotation, and reaches the object only once it has been taken over as rotation.
 */
#include "debugtools/sim_scenes/facing_test.h"

#include <algorithm>

#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;

void FacingTest::OnCreate() { position = SimScenePosition(transform()); }

void FacingTest::OnFrame() {
    transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(position));
    SimSceneTurn(transform(), static_cast<float>(rotation) / 1000.0f);
}

void FacingTest::CalculateDesiredRotation() {
    const TestSpatialObject* target = targetObject.get();
    if (!target) return;
    int64_t heading = Vector2Fixed::Heading(position, target->position) % 360000;
    if (heading < 0) heading += 360000;
    int64_t diff = heading - rotation;
    // The flipped sign picks the shorter way round: from 10000 to heading 350000 diff is 340000
    // and becomes -340000; with a limit of 15000 the step is -15000, which gives -5000, wrapped
    // below to 355000.
    if (diff > 180000 || diff < -180000) diff = -diff;
    if (diff <= kSnapMillidegrees && diff >= -kSnapMillidegrees) {
        desiredRotation = heading;
    } else {
        const int64_t limit = std::max<int64_t>(maximumRotationPerUpdate, 0);   // a negative limit turns nothing
        const int64_t step = std::clamp(diff, -limit, limit);
        desiredRotation = rotation + step;
        if (desiredRotation > 360000) desiredRotation -= 360000;
        else if (desiredRotation < 0) desiredRotation += 360000;
    }
    if (Platform::GameObject* indicator = desiredRotationIndicator.get())
        SimSceneTurn(indicator->transform(), static_cast<float>(desiredRotation) / 1000.0f);
}

void FacingTest::MoveForward() {
    const TestSpatialObject* target = targetObject.get();
    if (!target) return;
    position += Truncate(target->position - position, movementSpeed);
}

Vector2Fixed FacingTest::Truncate(Vector2Fixed v, int64_t max) { return TestAvoidanceObject::Truncate(v, max); }

}  // namespace Quarrystone::Drovn::Game
