#pragma once
// A timeline: a sequence of tweens laid out by the times their steps start, each step written to
// a log for tests (what it is, when it starts, how long it takes).
//
//   Toolkit::Timeline t{tweens, &steps};   // a new sequence of the engine's tweens
//   openSequence = t.sequence;             // the handle kept, to stop or rewind it later
//   t.Append(TweenMember(banner, &CanvasGroup::alpha, 1.0f, N.fadeSeconds), "banner fades in");
//   t.Join(TweenMember(title, &Graphic::color, N.titleColour, N.fadeSeconds), "title shows");   // with it
//   t.Pause(N.holdSeconds);
//   t.At(N.chestAt, chestFlight, "chest flies");   // at a time of its own
//   t.Callback([this] { Done(); }, "done");
//
// Append starts a step where the timeline ends so far, Join where the last step (or pause)
// started; a pause lengthens the timeline and makes the next joined step start with it.

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace Quarrystone::Drovn::Game::Toolkit {

struct TimelineStep {
    std::string what;
    float at = 0;   // seconds from the sequence's start
    float duration = 0;
    friend bool operator==(const TimelineStep&, const TimelineStep&) = default;
};

struct Timeline {
    Timeline() = default;
    // A timeline on a new sequence; its steps written to `log` when one is given.
    explicit Timeline(Platform::Tweens& tweens, std::vector<TimelineStep>* log = nullptr)
        : sequence(tweens.NewSequence()), log(log) {}
    // A timeline that goes on laying out `sequence` (not yet started), from its start.
    explicit Timeline(Platform::Sequence sequence, std::vector<TimelineStep>* log = nullptr)
        : sequence(sequence), log(log) {}

    Platform::Sequence sequence;
    std::vector<TimelineStep>* log = nullptr;   // none: nothing is written
    float end = 0, lastAt = 0;                  // the cursor: the timeline's end, the last step's start

    void At(float at, const Platform::Tween& tween, std::string what);
    void Append(const Platform::Tween& tween, std::string what) { At(end, tween, std::move(what)); }
    void Join(const Platform::Tween& tween, std::string what) { At(lastAt, tween, std::move(what)); }
    void Pause(float seconds);
    // A call at the timeline's end so far (a step of no duration).
    void Callback(std::function<void()> callback, std::string what);
    // A call at a time of its own; the cursor stays.
    void CallbackAt(float at, std::function<void()> callback, std::string what);
};

}  // namespace Quarrystone::Drovn::Game::Toolkit
