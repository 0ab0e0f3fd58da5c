/*
 * Drives alpha, position and rotation of elements from game time, in routines that resume once a
 * frame or in per-frame handlers. Image, text and group targets are found at creation and tested
 * before each write. The flash and the fade add up frame deltas until their duration is spent,
 * while the breathing alpha and the hover compute from the clock and keep no progress of their
 * own. The two Euler helpers share one axis order and must be changed together.
 */
#include "ui/toolkit/motion_behaviours.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

using namespace Quarrystone::Platform;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = 1.5707964f;
}  // namespace

// The YXZ extraction mirrors the y * x * z product in SetLocalEulerAngles. It yields x within
// -90..90, so a pose set with x = 100 reads back as x = 80 with y and z half a turn round: the
// same rotation in other numbers.
glm::vec3 LocalEulerAngles(const Transform& transform) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(transform.localRotation()), y, x, z);
    return glm::degrees(glm::vec3(x, y, z));
}

void SetLocalEulerAngles(Transform& transform, glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    transform.SetLocalRotation(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

// ---- UIFlasher ----

void UIFlasher::OnCreate() {
    if (Image* image = object().Find<Image>()) flashTarget = *image;
    if (RichText* text = object().Find<RichText>()) textTarget = *text;
}

// Reset has to come before Flash: a disable in mid-flash leaves isFlashing_ set, and Flash would
// then return at once.
void UIFlasher::OnEnabled() {
    if (scriptEnabled) return;
    Reset();
    Flash();
}

void UIFlasher::Flash() {
    // A routine can start only on an active object; elsewhere the flasher stays idle rather than
    // being left flashing with nothing running.
    if (isFlashing_ || !object().ActiveInHierarchy()) return;
    // Flashing before the routine starts: a flash of no length ends within the call.
    isFlashing_ = true;
    StartRoutine(FlashRoutine());
}

void UIFlasher::Reset() {
    // A target still missing is looked for again, so an image or text added after creation is
    // picked up here.
    if (!flashTarget)
        if (Image* image = object().Find<Image>()) flashTarget = *image;
    if (!textTarget)
        if (RichText* text = object().Find<RichText>()) textTarget = *text;
    isFlashing_ = false;
    SetAlpha(beginningAlpha);
}

void UIFlasher::SetAlpha(float alpha) {
    if (Image* image = flashTarget.get()) image->SetAlpha(alpha);
    if (RichText* text = textTarget.get()) text->SetAlpha(alpha);
}

Routine UIFlasher::FlashRoutine() {
    // The duration is read once: t < duration guards every division by it.
    const float duration = flashDuration;
    float t = 0;
    while (t < duration) {
        // Both shapes take progress from 0 to 1. With alphas 0.2 and 0.8 the sine gives 0.2 at the
        // start, 0.8 at half the duration and falls back towards 0.2; a curve ends wherever its
        // own last value puts it.
        const float w = useAnimCurve ? flashCurve.Evaluate(std::clamp(t / duration, 0.0f, 1.0f))
                                     : std::sin(kPi * t / duration);
        SetAlpha(beginningAlpha + (targetAlpha - beginningAlpha) * w);
        co_await NextFrame();
        t += engine().time().Delta();
        // Restarting from 0 keeps the loop condition true, so a looping flash ends only when its
        // routine is stopped or `loop` is cleared.
        if (loop && t >= duration) t = 0;
    }
    // The last frame inside the loop falls short of the full duration, so the resting alpha is
    // written explicitly.
    SetAlpha(beginningAlpha);
    isFlashing_ = false;
}

// ---- UIFader ----

void UIFader::OnCreate() {
    if (Image* image = object().Find<Image>()) targetGraphic = *image;
    if (CanvasGroup* group = object().Find<CanvasGroup>()) canvasGroup = *group;
}

void UIFader::OnStart() {
    if (targetGraphic || canvasGroup) StartRoutine(FadeRoutine());
}

void UIFader::SetAlpha(float alpha) {
    if (CanvasGroup* group = canvasGroup.get()) group->SetAlpha(alpha);
    if (Image* image = targetGraphic.get()) image->SetAlpha(alpha);
}

Routine UIFader::FadeRoutine() {
    co_await WaitSeconds(fadeDelay);
    const float time = fadeTime;
    // Written as a negation so that a NaN is caught along with zero and negative times, before the
    // division below.
    if (!(time > 0)) {
        SetAlpha(0);   // no time to fade in: gone at once
        co_return;
    }
    float passed = 0;
    while (passed < time) {
        SetAlpha(1 - passed / time);
        co_await NextFrame();
        passed += engine().time().Delta();
    }
}

// ---- UIFadeInOut ----

void UIFadeInOut::OnCreate() {
    if (Image* image = object().Find<Image>()) targetGraphic = *image;
}

void UIFadeInOut::OnFrame() {
    Image* image = targetGraphic.get();
    if (!image) return;
    // The sine is worked out in double and narrowed only for the final alpha. At speed 10 the
    // alpha is 0.5 at time 0 and first reaches 1 after about 0.49 s.
    const double t = engine().time().Now();
    image->SetAlpha(static_cast<float>(0.5 + 0.5 * std::sin(t / std::numbers::pi * speed)));
}

// ---- rotators ----

void UIRotator::OnFrame() {
    // Adding to the angle about z is turning about the local z axis last.
    const float degrees = rotationSpeed * engine().time().Delta();
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void TransformRotator::OnFrame() {
    Transform& t = transform();
    SetLocalEulerAngles(t, LocalEulerAngles(t) + rotationSpeed * engine().time().Delta());
}

// ---- FloatingObject ----

void FloatingObject::OnCreate() {
    // The pose is captured once, and OnFrame writes this pose plus an offset instead of adding to
    // the current one, so errors don't build up. Moves made to the object elsewhere are
    // overwritten while the matching option is on.
    startingPosition = transform().localPosition();
    startingRotation = LocalEulerAngles(transform());
    if (useRandomTimeOffset) timeOffset = engine().random().Value() * kHalfPi;
}

void FloatingObject::OnFrame() {
    const float s = static_cast<float>(std::sin(engine().time().Now() + timeOffset));
    Transform& t = transform();
    if (useHeight) {
        // Magnitude 2 with frequency 0.5 peaks 1 unit above the start, since the two are simply
        // multiplied. Jitter is reached only with useHeight off.
        t.SetLocalPosition(startingPosition + glm::vec3(0, 1, 0) * heightMagnitude * s * heightFrequency);
    } else if (useJitter) {
        // A uniform point inside the unit sphere: a uniform direction, a radius of the cube root.
        Random& random = engine().random();
        const float z = random.Range(-1.0f, 1.0f);
        const float phi = random.Range(0.0f, 2 * kPi);
        // Volume grows with the cube of the radius, so a plain random radius would crowd the
        // centre. A draw of 0.125 gives radius 0.5, the ball that holds an eighth of the volume.
        const float r = std::cbrt(random.Value());
        // Radius of the unit sphere's circle at height z: z = 0.6 gives 0.8. The max keeps a
        // rounding error below zero out of the square root.
        const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        t.SetLocalPosition(startingPosition + glm::vec3(ring * std::cos(phi), ring * std::sin(phi), z) * r *
                                                  jitterMagnitude);
    }
    if (useRotate) SetLocalEulerAngles(t, startingRotation + glm::vec3(0, 1, 0) * rotationAngle * s * rotationFrequency);
}

}  // namespace Quarrystone::Drovn::Game
