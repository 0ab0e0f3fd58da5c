#pragma once
// The tutorial's hand pointer: a raised hand that fades in, flashes, and then presses down and
// rises again forever, spreading a ring on a tap or sliding with an arrow on a swipe. Every tween
// runs in real time, so the pointer keeps moving while the battle is paused (time scale 0).

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

class UIPointer final : public Platform::Component {
public:
    enum class UIPointerAction : int32_t { Tap = 0, SwipeUp = 1, SwipeDown = 2 };

    // Starts the pointer over with the gesture: fade-in and glow, then the looping press.
    void Initialize(UIPointerAction action);
    // All hidden and back at the start: alpha 0, the raised hand at its place, nothing playing.
    void Reset();
    void ShowHandUp();
    void ShowHandDown();
    void PlayMainSequence();
    void PlayGlowFlash();

    UIPointerAction currentAction = UIPointerAction::Tap;
    // Whether the looping press has started (after the fade-in's scale-up).
    bool MainSequencePlaying() const { return mainSequence.IsPlaying(); }

    // The scene's objects (bound by the template).
    Platform::Ref<Platform::CanvasGroup> mainGroup;
    Platform::Ref<Platform::RectTransform> pointerRoot;
    Platform::Ref<Platform::RectTransform> handUpRect;
    Platform::Ref<Platform::RectTransform> handDownRect;
    Platform::Ref<Platform::Image> handUpFlash;
    Platform::Ref<Platform::Image> touchRing;
    Platform::Ref<Platform::Image> swipeUpArrow;
    Platform::Ref<Platform::Image> swipeDownArrow;

    // Settings (the template's table).
    Platform::Ease ringScaleEase = Platform::Ease::Linear;
    glm::vec2 handUpPos{0, 0};
    glm::vec2 handDownPos{0, 0};
    float handTouchDuration = 0.3f;
    float swipeDistance = 200.0f;
    float swipeDuration = 0.6f;
    float fadeInDuration = 0.5f;

    Platform::Sequence mainSequence;

private:
    void CaptureStart();
    Platform::Image* SwipeArrow() const;
    void Kill();

    bool startCaptured_ = false;
    glm::vec2 handStartPos_{0, 0};
    Platform::Tween fade_, scaleUp_, glow_, arrowFade_;
};

}  // namespace Quarrystone::Drovn::Game
