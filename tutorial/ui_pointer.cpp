/*
 * Turns a gesture into tweens whose completion callbacks move the pointer from one state to the
 * next. Initialize resets everything, then starts an alpha fade that ends in PlayGlowFlash and a
 * scale-up that ends in PlayMainSequence; the looping sequence is built at once but held paused
 * until then. Inside the loop the press calls ShowHandDown and the end of the gesture calls
 * ShowHandUp. Both read currentAction to choose between the ring and an arrow.
 */
#include "tutorial/ui_pointer.h"

#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::Ease;

// With the default fadeInDuration of 0.5 s the fade takes 0.3 s, so the glow begins before the
// hand has finished growing.
constexpr float PointerFadeInShare = 0.6f;    // of fadeInDuration: the whole pointer's fade-in
constexpr float PointerGlowSeconds = 0.4f;
constexpr float PointerRaisedScale = 0.25f;   // the raised hand's size as it appears
constexpr float PointerPressDegrees = 10.0f;
constexpr float PointerRingScale = 2.5f;
constexpr float PointerRingSeconds = 0.5f;
constexpr float PointerArrowAlpha = 0.7f;
constexpr float PointerArrowSeconds = 0.3f;
constexpr Platform::Color PointerTransparentWhite{1, 1, 1, 0};

void ShowIf(const Platform::Ref<Platform::Image>& image, bool shown) {
    if (image) image->object().SetActive(shown);
}
void ShowIf(const Platform::Ref<Platform::RectTransform>& rect, bool shown) {
    if (rect) rect->object().SetActive(shown);
}

}  // namespace

void UIPointer::CaptureStart() {
    // The position is taken once only. Later calls come after Initialize has moved the hand, and
    // reading it again would store handUpPos or a point in mid-press as the start.
    if (startCaptured_ || !handUpRect) return;
    handStartPos_ = handUpRect->anchoredPosition();
    startCaptured_ = true;
}

Platform::Image* UIPointer::SwipeArrow() const {
    switch (currentAction) {
        case UIPointerAction::SwipeUp: return swipeUpArrow.get();
        case UIPointerAction::SwipeDown: return swipeDownArrow.get();
        case UIPointerAction::Tap: break;
    }
    return nullptr;
}

void UIPointer::Kill() {
    mainSequence.Kill();
    fade_.Kill();
    scaleUp_.Kill();
    glow_.Kill();
    arrowFade_.Kill();
}

void UIPointer::Reset() {
    CaptureStart();
    Kill();
    if (mainGroup) mainGroup->SetAlpha(0.0f);
    ShowHandUp();
    for (const Platform::Ref<Platform::RectTransform>& hand : {handUpRect, handDownRect}) {
        if (!hand) continue;
        hand->transform().SetLocalScale({1, 1, 1});
        hand->SetAnchoredPosition(handStartPos_);
        hand->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Only y returns to 0, the base of the swipe's relative move; the scene's x is kept.
    if (pointerRoot) pointerRoot->SetAnchoredPosition({pointerRoot->anchoredPosition().x, 0.0f});
}

void UIPointer::Initialize(UIPointerAction action) {
    // Set before Reset, because Reset calls ShowHandUp, which picks the ring or an arrow by this
    // value.
    currentAction = action;
    Reset();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    for (const Platform::Ref<Platform::RectTransform>& hand : {handUpRect, handDownRect}) {
        if (!hand) continue;
        hand->transform().SetLocalScale({PointerRaisedScale, PointerRaisedScale, 1});
        hand->SetAnchoredPosition(handUpPos);
    }
    if (handUpFlash) handUpFlash->SetAlpha(0.0f);
    if (mainGroup)
        fade_ = Toolkit::TweenAlpha(tweens, *mainGroup, 1.0f, PointerFadeInShare * fadeInDuration)
                    .SetUnscaled()
                    .OnComplete([this] { PlayGlowFlash(); });
    if (handUpRect)
        scaleUp_ = Toolkit::TweenLocalScale(tweens, handUpRect->transform(), {1, 1, 1}, fadeInDuration)
                       .SetEase(Ease::OutBack)
                       .SetUnscaled()
                       .OnComplete([this] { PlayMainSequence(); });
    if (handDownRect) handDownRect->transform().SetLocalScale({1, 1, 1});

    // The press, looping from its start: wait, press down, the gesture, rise (and slide back).
    Toolkit::Timeline t{tweens};
    mainSequence = t.sequence;
    t.Pause(handTouchDuration);
    // The first hand present appends a new step and carries the callback; the other joins it. So
    // both move together, ShowHandDown runs once a pass, and without handUpRect the step is opened
    // by handDownRect.
    bool first = true;
    for (const Platform::Ref<Platform::RectTransform>& hand : {handUpRect, handDownRect}) {
        if (!hand) continue;
        Platform::Tween move = Toolkit::TweenAnchoredPosition(tweens, *hand, handDownPos, handTouchDuration);
        if (first) {
            t.Append(move.OnComplete([this] { ShowHandDown(); }), "hand presses");
        } else {
            t.Join(move, "hand presses");
        }
        t.Join(Toolkit::TweenRotationZ(tweens, hand->transform(), PointerPressDegrees, handTouchDuration), "hand turns");
        first = false;
    }
    // With the default settings a tap pass lasts 0.3 wait + 0.3 press + 0.5 ring + 0.3 lift = 1.4
    // s.
    if (currentAction == UIPointerAction::Tap) {
        if (touchRing) {
            t.Append(Toolkit::TweenLocalScale(tweens, touchRing->transform(), {PointerRingScale, PointerRingScale, 1},
                                                    PointerRingSeconds)
                                    .SetEase(ringScaleEase)
                                    .OnComplete([this] { ShowHandUp(); }), "touchRing scales");
            t.Join(Toolkit::TweenAlpha(tweens, *touchRing, 0.0f, PointerRingSeconds), "touchRing fades");
        } else {
            t.Callback([this] { ShowHandUp(); }, "hand up");
        }
    } else if (pointerRoot) {
        // Relative to the y of 0 set by Reset: by default a swipe up ends at 200 and a swipe down
        // at -200. The last step returns to an absolute 0, which gives each pass the same start.
        const float by = currentAction == UIPointerAction::SwipeUp ? swipeDistance : -swipeDistance;
        t.Append(Toolkit::TweenAnchoredY(tweens, *pointerRoot, by, swipeDuration)
                                .SetRelative()
                                .SetEase(Ease::InOutSine)
                                .OnComplete([this] { ShowHandUp(); }), "pointerRoot moves");
    }
    first = true;
    for (const Platform::Ref<Platform::RectTransform>& hand : {handUpRect, handDownRect}) {
        if (!hand) continue;
        Platform::Tween back = Toolkit::TweenAnchoredPosition(tweens, *hand, handUpPos, handTouchDuration);
        if (first) t.Append(back, "hand lifts");
        else t.Join(back, "hand lifts");
        t.Join(Toolkit::TweenRotationZ(tweens, hand->transform(), 0.0f, handTouchDuration), "hand turns");
        first = false;
    }
    if (currentAction != UIPointerAction::Tap && pointerRoot)
        t.Append(Toolkit::TweenAnchoredY(tweens, *pointerRoot, 0.0f, swipeDuration).SetEase(Ease::InOutSine), "pointerRoot moves");
    mainSequence.SetLoops(-1).SetUnscaled().SetTarget(*this);
    // The scale-up is still to run at this point; the pause keeps the loop from moving the hands
    // before PlayMainSequence.
    mainSequence.Pause();
}

void UIPointer::PlayGlowFlash() {
    if (!handUpFlash) return;
    handUpFlash->SetAlpha(1.0f);
    glow_ = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *handUpFlash, 0.0f, PointerGlowSeconds).SetUnscaled();
}

void UIPointer::PlayMainSequence() { mainSequence.Play(); }

void UIPointer::ShowHandDown() {
    ShowIf(handUpRect, false);
    ShowIf(handDownRect, true);
    if (currentAction == UIPointerAction::Tap) {
        ShowIf(touchRing, true);
        return;
    }
    if (Platform::Image* arrow = SwipeArrow()) {
        arrow->object().SetActive(true);
        arrow->SetColor(PointerTransparentWhite);
        // A fade-out from the previous lift may still be running, and its completion would hide
        // the arrow just shown.
        arrowFade_.Kill();
        arrowFade_ = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *arrow, PointerArrowAlpha, PointerArrowSeconds)
                         .SetUnscaled();
    }
}

void UIPointer::ShowHandUp() {
    ShowIf(handUpRect, true);
    ShowIf(handDownRect, false);
    if (currentAction == UIPointerAction::Tap) {
        if (touchRing) {
            // The ring's tweens leave it at scale 2.5 and alpha 0; both are put back while it is
            // hidden, so the next press starts from a full ring.
            touchRing->object().SetActive(false);
            touchRing->transform().SetLocalScale({1, 1, 1});
            touchRing->SetColor(Platform::Colors::White);
        }
        return;
    }
    if (Platform::Image* arrow = SwipeArrow()) {
        arrowFade_.Kill();
        // The completion runs 0.3 s later, so it holds a Ref to this very arrow and tests it;
        // calling SwipeArrow again there would follow a currentAction changed in the meantime.
        Platform::Ref<Platform::Image> ref(*arrow);
        arrowFade_ = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *arrow, 0.0f, PointerArrowSeconds)
                         .SetUnscaled()
                         .OnComplete([ref] {
                             if (ref) ref->object().SetActive(false);
                         });
    }
}

}  // namespace Quarrystone::Drovn::Game
