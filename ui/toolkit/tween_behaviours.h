#pragma once
// Looping idle animations of interface elements, each one sequence of the engine's tweens: a
// bounce, a sideways slide, a breathing alpha, a pulse of scale, and a bounce of a world object.
// Screens place them on elements in their templates. With `scriptEnabled` false an element
// animates by itself from its start; with it true it waits for a screen's Play, and a screen
// stops it with Reset.
//
// Every cycle of the sequence rests for the member's delay and then plays its one tween; with the
// yoyo loop type the cycles after the first run backwards, so that after the first rest the
// element moves out and straight back and then rests twice the delay. The sequence and its tween
// take the animated element as their target: nothing animates a destroyed element.
//
// UIPulser (a pulse that starts by itself) and UISealBreaker (a one-shot burst) use the same
// tweens without the common pattern.

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

// What the five members share.
class LoopingTweenBehaviour : public Platform::Component {
public:
    float initializationDelay = 0.0f;   // game seconds before Play takes effect
    bool scriptEnabled = false;         // false: plays by itself when the component starts
    bool timeScaleIndependant = true;   // the tweens run on real time

    // Builds the sequence (a previous one is rewound and killed); paused unless `playing`.
    void Initialize();
    // Plays the sequence, at once or after `initializationDelay` game seconds; a paused sequence
    // resumes where it was.
    void Play();
    // The sequence back at its start, which puts the element back where it began, paused.
    void Reset();

    bool playing() const noexcept { return playing_; }
    void SetPlaying(bool playing) noexcept { playing_ = playing; }
    const Platform::Sequence& sequence() const noexcept { return sequence_; }
    const Platform::Tween& tween() const noexcept { return tween_; }

protected:
    struct Shape {
        Platform::Tween tween;   // made with its target, duration, ease and relativity
        float delay = 0;
        Platform::LoopType loop = Platform::LoopType::Yoyo;
        Platform::Ref<Platform::EngineObject> target;
    };
    // The member's tween; an inactive tween when its element is missing.
    virtual Shape MakeTween(Platform::Tweens& tweens) = 0;
    // On destruction: true to rewind and kill the sequence, false to leave it to its target.
    virtual bool RewindOnDestroy() const { return true; }

    void OnStart() override;
    void OnDestroyed() override;

private:
    Platform::Routine PlayAfterDelay();
    void PlayNow();

    Platform::Sequence sequence_;
    Platform::Tween tween_;
    bool playing_ = false;
};

// Moves the element's anchored position up by `bounceHeight` and back.
class UIBouncer : public LoopingTweenBehaviour {
public:
    Platform::Ref<Platform::RectTransform> bounceRect;   // taken at creation
    float bounceHeight = 20.0f;
    float bounceTime = 1.0f;
    float bounceDelay = 0.0f;
    Platform::Ease bounceEase = Platform::Ease::Linear;
    Platform::LoopType bounceLoop = Platform::LoopType::Yoyo;

protected:
    void OnCreate() override;
    Shape MakeTween(Platform::Tweens& tweens) override;
    virtual glm::vec2 Offset() const { return {0, bounceHeight}; }
};

// The same sideways: the anchored position moves right by `bounceHeight`.
class UISlider : public UIBouncer {
protected:
    glm::vec2 Offset() const override { return {bounceHeight, 0}; }
};

// Raises the image's alpha by `fadeTarget` and back. The stored alpha goes past 1 (with the
// default 20 it reaches opaque after a twentieth of `fadeTime`); what is drawn saturates at 1.
class UIAlphaTweener : public LoopingTweenBehaviour {
public:
    Platform::Ref<Platform::Image> fadeRect;   // taken at creation
    float fadeTarget = 20.0f;
    float fadeTime = 1.0f;
    float fadeDelay = 0.0f;
    Platform::Ease fadeEase = Platform::Ease::Linear;
    Platform::LoopType fadeLoop = Platform::LoopType::Yoyo;

protected:
    void OnCreate() override;
    Shape MakeTween(Platform::Tweens& tweens) override;
};

// Scales the element to `scaleSize` (absolute) and back.
class UIScaler : public LoopingTweenBehaviour {
public:
    Platform::Ref<Platform::RectTransform> scaleRect;   // taken at creation
    glm::vec3 scaleSize{1.0f};
    float scaleTime = 1.0f;
    float scaleDelay = 1.0f;
    Platform::Ease scaleEase = Platform::Ease::Linear;
    Platform::LoopType scaleLoop = Platform::LoopType::Yoyo;

protected:
    void OnCreate() override;
    Shape MakeTween(Platform::Tweens& tweens) override;
    // Its sequence is not rewound on destruction: it dies with its element.
    bool RewindOnDestroy() const override { return false; }
};

// Moves the object's own local position by `bounceDirection` × `bounceHeight` and back.
class BouncingObject : public LoopingTweenBehaviour {
public:
    glm::vec3 bounceDirection{0.0f};
    float bounceHeight = 20.0f;
    float bounceTime = 1.0f;
    float bounceDelay = 0.0f;
    Platform::Ease bounceEase = Platform::Ease::Linear;
    Platform::LoopType bounceLoop = Platform::LoopType::Yoyo;

protected:
    Shape MakeTween(Platform::Tweens& tweens) override;
};

// A pulse that starts by itself on game time: rests `pulseDelay`, scales the element to
// `pulseSize` and tints its graphics to `pulseColor` over `pulseTime`, and back, without end (with
// the library's default ease). Nothing stops it but the element's destruction.
class UIPulser : public Platform::Component {
public:
    float pulseSize = 1.5f;
    Platform::Color pulseColor = Platform::Colors::White;
    float pulseTime = 1.0f;
    float pulseDelay = 3.0f;

    const Platform::Sequence& sequence() const noexcept { return sequence_; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Platform::Ref<Platform::Image> image_;
    Platform::Ref<Platform::Text> text_;
    Platform::Ref<Platform::RichText> richText_;
    Platform::Sequence sequence_;
    Platform::Tween scaleTween_;
};

// A seal that bursts: its four pieces move up by `explosionRadius` and fade out, once, on game
// time with the library's default ease. The pieces are not put back.
class UISealBreaker : public Platform::Component {
public:
    Platform::Ref<Platform::RectTransform> northPiece, westPiece, eastPiece, southPiece;
    float explosionRadius = 100.0f;
    float explosionDuration = 0.25f;

    void BreakSeal();
};

}  // namespace Quarrystone::Drovn::Game
