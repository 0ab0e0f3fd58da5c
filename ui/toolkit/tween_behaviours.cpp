/*
 * Drives looping idle animations, plus a pulse and a one-shot burst. In the looping family the
 * base class owns the sequence and a subclass supplies its tween, delay, loop type and target:
 * OnStart calls Initialize, which wraps the tween from MakeTween in an endless sequence, paused
 * until Play. The playing flag outlives a rebuild, so a second Initialize keeps the animation
 * running or paused as it was.
 */
#include "ui/toolkit/tween_behaviours.h"

#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

using namespace Quarrystone::Platform;

// ---- the looping family ----

void LoopingTweenBehaviour::OnStart() {
    Initialize();
    if (!scriptEnabled) Play();
}

void LoopingTweenBehaviour::OnDestroyed() {
    if (RewindOnDestroy()) {
        sequence_.Rewind();
        sequence_.Kill();
    }
    sequence_ = Sequence();
    tween_ = Tween();
}

void LoopingTweenBehaviour::Initialize() {
    // A second build replaces the first, which would otherwise go on moving the same element.
    sequence_.Rewind();
    // Rewound first, since killing alone would leave the element midway and a relative tween built
    // next would start from there: stopped at 12 of 20, the new bounce would run from 12 to 32.
    sequence_.Kill();
    sequence_ = Sequence();
    Tweens& tweens = Tweens::Of(engine());
    Shape shape = MakeTween(tweens);
    tween_ = shape.tween;
    // A missing element gives an empty Shape, so sequence_ stays the blank handle set above.
    if (!tween_.IsActive()) return;
    if (timeScaleIndependant) tween_.SetUnscaled();
    Sequence sequence = tweens.NewSequence();
    sequence.Join(tween_);
    sequence.SetLoops(-1, shape.loop);
    if (timeScaleIndependant) sequence.SetUnscaled();
    // The loops belong to the sequence, so the rest recurs in each cycle. With delay 3 and
    // duration 1 in yoyo, the element rests to 3, moves out by 4 and back by 5, then rests until
    // 11.
    sequence.PrependInterval(shape.delay);
    sequence.SetTarget(shape.target);
    if (!playing_) sequence.Pause();
    sequence_ = sequence;
}

void LoopingTweenBehaviour::Play() {
    if (initializationDelay != 0) StartRoutine(PlayAfterDelay());
    else PlayNow();
}

Routine LoopingTweenBehaviour::PlayAfterDelay() {
    // Game time: a time scale of 0 holds the start back, though the tweens run on real time.
    co_await WaitSeconds(initializationDelay);
    PlayNow();
}

void LoopingTweenBehaviour::PlayNow() {
    sequence_.Play();
    playing_ = true;
}

void LoopingTweenBehaviour::Reset() {
    sequence_.Rewind();
    playing_ = false;
}

void UIBouncer::OnCreate() {
    if (RectTransform* rect = object().Find<RectTransform>()) bounceRect = *rect;
}

// The offset is added to where the element stands: from y 50 the default 20 ends at 70. UISlider
// reuses this method and changes only Offset.
LoopingTweenBehaviour::Shape UIBouncer::MakeTween(Tweens& tweens) {
    RectTransform* rect = bounceRect.get();
    if (!rect) return {};
    return {TweenAnchoredPosition(tweens, *rect, Offset(), bounceTime).SetEase(bounceEase).SetRelative(),
            bounceDelay, bounceLoop, Ref<EngineObject>(*rect)};
}

void UIAlphaTweener::OnCreate() {
    if (Image* image = object().Find<Image>()) fadeRect = *image;
}

LoopingTweenBehaviour::Shape UIAlphaTweener::MakeTween(Tweens& tweens) {
    Image* image = fadeRect.get();
    if (!image) return {};
    return {TweenAlpha(tweens, *image, fadeTarget, fadeTime).SetEase(fadeEase).SetRelative(), fadeDelay, fadeLoop,
            Ref<EngineObject>(*image)};
}

void UIScaler::OnCreate() {
    if (RectTransform* rect = object().Find<RectTransform>()) scaleRect = *rect;
}

// The end here is not relative: scaleSize 1.2 takes an element from 1 to 1.2, not to 2.2.
LoopingTweenBehaviour::Shape UIScaler::MakeTween(Tweens& tweens) {
    RectTransform* rect = scaleRect.get();
    if (!rect) return {};
    return {TweenLocalScale(tweens, rect->transform(), scaleSize, scaleTime).SetEase(scaleEase), scaleDelay,
            scaleLoop, Ref<EngineObject>(*rect)};
}

// The default direction is zero, which gives no movement; (0, 1, 0) with height 20 gives 20 up.
LoopingTweenBehaviour::Shape BouncingObject::MakeTween(Tweens& tweens) {
    return {TweenLocalPosition(tweens, transform(), bounceDirection * bounceHeight, bounceTime)
                .SetEase(bounceEase)
                .SetRelative(),
            bounceDelay, bounceLoop, Ref<EngineObject>(object())};
}

// ---- the pulser ----

void UIPulser::OnCreate() {
    if (Image* image = object().Find<Image>()) image_ = *image;
    if (Text* text = object().Find<Text>()) text_ = *text;
    if (RichText* rich = object().Find<RichText>()) richText_ = *rich;
}

void UIPulser::OnStart() {
    Tweens& tweens = Tweens::Of(engine());
    Sequence sequence = tweens.NewSequence();
    scaleTween_ = TweenLocalScale(tweens, transform(), glm::vec3(pulseSize), pulseTime);
    sequence.Join(scaleTween_);
    if (Image* image = image_.get()) sequence.Join(TweenColor(tweens, *image, pulseColor, pulseTime));
    if (Text* text = text_.get()) sequence.Join(TweenColor(tweens, *text, pulseColor, pulseTime));
    if (RichText* rich = richText_.get()) sequence.Join(TweenColor(tweens, *rich, pulseColor, pulseTime));
    // Prepended after the joins, the rest shifts the scale and the tints together, so they stay in
    // step.
    sequence.PrependInterval(pulseDelay);
    sequence.SetLoops(-1, LoopType::Yoyo).SetTarget(object());
    sequence_ = sequence;
}

// ---- the seal breaker ----

void UISealBreaker::BreakSeal() {
    Tweens& tweens = Tweens::Of(engine());
    const Ref<RectTransform> pieces[] = {northPiece, westPiece, eastPiece, southPiece};
    // Every piece moves up, whichever side it stands on.
    for (const auto& piece : pieces)
        if (RectTransform* rect = piece.get())
            TweenAnchoredY(tweens, *rect, explosionRadius, explosionDuration).SetRelative();
    // Alpha goes to an absolute 0, while the move above is relative: a piece at y 40 ends at 140.
    // A piece without an Image on its own object still moves but does not fade.
    for (const auto& piece : pieces)
        if (RectTransform* rect = piece.get())
            if (Image* image = rect->object().Find<Image>()) TweenAlpha(tweens, *image, 0.0f, explosionDuration);
}

}  // namespace Quarrystone::Drovn::Game
