#pragma once
// Behaviours that animate an element by their own per-frame code, on game time: a flash of an
// image and its text, a one-time fade out, a breathing alpha, constant spins and a hover.
// Alphas are 0..1 and angles degrees.

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

// One short flash of the alpha of an image and its rich text: from `beginningAlpha` to
// `targetAlpha` and back over `flashDuration`, on a sine half-wave or shaped by `flashCurve`; with
// `loop` it repeats until the element is disabled. The alpha written is not clamped.
class UIFlasher : public Platform::Component {
public:
    float flashDuration = 0.125f;
    bool useAnimCurve = false;
    bool scriptEnabled = true;   // false: Reset and Flash whenever the element is enabled
    bool loop = false;
    float beginningAlpha = 0.0f;
    float targetAlpha = 1.0f;
    Platform::AnimationCurve flashCurve = Platform::AnimationCurve::Linear();

    Platform::Ref<Platform::Image> flashTarget;     // taken at creation
    Platform::Ref<Platform::RichText> textTarget;   // taken at creation

    // Starts a flash; nothing while one is flashing.
    void Flash();
    // Back to rest: the targets at `beginningAlpha`, not flashing. A running flash goes on
    // writing until it ends.
    void Reset();
    bool isFlashing() const noexcept { return isFlashing_; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    // Ends the flash where it stands; isFlashing stays as it was, so a later Flash waits for a Reset.
    void OnDisabled() override { StopAllRoutines(); }

private:
    Platform::Routine FlashRoutine();
    void SetAlpha(float alpha);
    bool isFlashing_ = false;
};

// Fades the element out once, `fadeDelay` game seconds after it starts, over `fadeTime`: the
// group's alpha and the image's alpha go from 1 towards 0, one value per frame. The last value
// written is that of the last frame before the time ran out; a `fadeTime` of 0 hides at once.
class UIFader : public Platform::Component {
public:
    Platform::Ref<Platform::Image> targetGraphic;       // taken at creation
    Platform::Ref<Platform::CanvasGroup> canvasGroup;   // taken at creation
    float fadeDelay = 0.0f;
    float fadeTime = 0.0f;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Platform::Routine FadeRoutine();
    void SetAlpha(float alpha);
};

// The image's alpha on a sine wave of game time: 0.5 + 0.5 sin(t / π × speed), a period of
// 2π² / speed seconds (about 1.97 s with the default).
class UIFadeInOut : public Platform::Component {
public:
    Platform::Ref<Platform::Image> targetGraphic;   // taken at creation
    float speed = 10.0f;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

// Spins the element about its z axis, `rotationSpeed` degrees a second.
class UIRotator : public Platform::Component {
public:
    float rotationSpeed = 0.0f;

protected:
    void OnFrame() override;
};

// Turns the object's local Euler angles by `rotationSpeed` degrees a second on each axis.
class TransformRotator : public Platform::Component {
public:
    glm::vec3 rotationSpeed{0.0f};

protected:
    void OnFrame() override;
};

// Makes an object hover about the pose it had at creation: it bobs up and down (or, without
// height, jitters inside a sphere) and sways about the vertical axis, on the sine of game time
// plus a phase. The frequencies scale the amplitudes; the period stays 2π seconds.
class FloatingObject : public Platform::Component {
public:
    bool useHeight = true;
    float heightMagnitude = 1.0f;
    float heightFrequency = 1.0f;
    bool useJitter = false;
    float jitterMagnitude = 0.1f;
    bool useRotate = true;
    float rotationAngle = 0.0f;
    float rotationFrequency = 0.0f;
    bool useRandomTimeOffset = true;   // a random phase in 0..π/2, from the engine's random

    glm::vec3 startingPosition{0.0f};
    glm::vec3 startingRotation{0.0f};
    float timeOffset = 0.0f;   // radians

protected:
    void OnCreate() override;
    void OnFrame() override;
};

// Euler angles in degrees, applied about z, then x, then y (y outermost), as the scenes write them.
glm::vec3 LocalEulerAngles(const Platform::Transform& transform);
void SetLocalEulerAngles(Platform::Transform& transform, glm::vec3 degrees);

}  // namespace Quarrystone::Drovn::Game
