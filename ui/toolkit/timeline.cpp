#include "ui/toolkit/timeline.h"

#include <algorithm>
#include <utility>

namespace Quarrystone::Drovn::Game::Toolkit {

void Timeline::At(float at, const Platform::Tween& tween, std::string what) {
    const float duration = tween.Duration(true), delay = tween.Delay();
    sequence.Insert(at, tween);
    lastAt = at;
    // The sequence ends after the step's delay and its loops (a step without end counts one loop),
    // summed as the sequence sums them, so that the next appended step starts where it would.
    const float length = duration < 0 ? tween.Duration() : duration;
    end = std::max(end, delay > 0 || duration < 0 ? static_cast<float>(double(at) + double(delay) + double(length)) : at + duration);
    if (log) log->push_back({std::move(what), at, duration});
}

void Timeline::Pause(float seconds) {
    // A step joined right after a pause starts with the pause.
    lastAt = end;
    sequence.AppendInterval(seconds);
    end += seconds;
    if (log) log->push_back({"pause", lastAt, seconds});
}

void Timeline::Callback(std::function<void()> callback, std::string what) {
    sequence.InsertCallback(end, std::move(callback));
    lastAt = end;
    if (log) log->push_back({std::move(what), end, 0});
}

void Timeline::CallbackAt(float at, std::function<void()> callback, std::string what) {
    sequence.InsertCallback(at, std::move(callback));
    if (log) log->push_back({std::move(what), at, 0});
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
