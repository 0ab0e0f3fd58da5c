/*
 * Builds the state of one frame from a list of events. BeginFrame first clears what lasts a single
 * frame, then finishes the key releases put off from the frame before, and then runs the posted
 * events and one scripted batch through Apply in order. Between two calls of BeginFrame nothing
 * here changes that state, so the getters answer the same for the whole frame.
 */
#include "platform/ui/input.h"

#include <algorithm>

namespace Quarrystone::Platform {

namespace {
bool Has(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
bool Valid(int button) { return button >= 0 && button < Input::MouseButtons; }
}  // namespace

// The range check comes before the index, so a button outside 0 to 2 reads as false.
bool Input::GetMouseButton(int button) const noexcept { return Valid(button) && held_[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonDown(int button) const noexcept { return Valid(button) && down_[static_cast<size_t>(button)]; }
bool Input::GetMouseButtonUp(int button) const noexcept { return Valid(button) && up_[static_cast<size_t>(button)]; }
bool Input::GetKey(KeyCode key) const noexcept { return Has(keysHeld_, key); }
bool Input::GetKeyDown(KeyCode key) const noexcept { return Has(keysDown_, key); }
bool Input::GetKeyUp(KeyCode key) const noexcept { return Has(keysUp_, key); }

// Also finds a touch that has ended but is not yet erased. The pointer goes into touches_, so it
// is good only until that vector changes.
Touch* Input::FindTouch(int finger) noexcept {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    down_ = {};
    up_ = {};
    scroll_ = {};
    keysDown_.clear();
    keysUp_.clear();
    typed_.clear();
    // Ended touches go before the loop below sets phases; the other way round they would turn
    // Stationary and stay for good.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // This comes before the new events, so that a key pressed again in this frame counts as a
    // fresh press and is reported as both up and down.
    for (const KeyCode key : releaseNextFrame_) {
        std::erase(keysHeld_, key);
        keysUp_.push_back(key);
    }
    releaseNextFrame_.clear();
    std::vector<InputEvent> events;
    // Posted events are applied before the scripted batch.
    events.swap(posted_);
    if (!scripted_.empty()) {
        for (auto& e : scripted_.front()) events.push_back(std::move(e));
        scripted_.pop_front();
    }
    for (const InputEvent& e : events) Apply(e);
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    const auto button = static_cast<size_t>(e.id);
    switch (e.kind) {
        case K::MouseMove: mousePosition_ = e.position; break;
        case K::MouseDown:
            // Checked before any use of button, which is a huge number when the id is negative.
            if (!Valid(e.id)) break;
            mousePosition_ = e.position;
            // Only a change from up to down sets the flag, so a repeated down is no second press.
            // Down and up within one frame leave both flags set and the button not held.
            if (!held_[button]) down_[button] = true;
            held_[button] = true;
            break;
        case K::MouseUp:
            if (!Valid(e.id)) break;
            mousePosition_ = e.position;
            if (held_[button]) up_[button] = true;
            held_[button] = false;
            break;
        case K::Scroll: scroll_ += e.position; break;
        case K::TouchDown: {
            if (FindTouch(e.id)) break;   // a finger goes down once
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            break;
        }
        case K::TouchMove:
            if (Touch* t = FindTouch(e.id)) {
                // Moves within a frame add up: 10 to 14 to 20 gives a delta of 10. A touch that
                // began in this frame stays Began even when it moves.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case K::TouchUp:
        case K::TouchCancel:
            if (Touch* t = FindTouch(e.id)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        case K::KeyDown:
            // Up and down again in this frame: it stays held.
            std::erase(releaseNextFrame_, e.key);
            if (!Has(keysHeld_, e.key)) {
                keysHeld_.push_back(e.key);
                keysDown_.push_back(e.key);
            }
            break;
        case K::KeyUp:
            if (!Has(keysHeld_, e.key)) break;
            // A key that went down in this frame stays held until the next BeginFrame. A second up
            // in the same frame must not queue it twice, or keysUp_ would list it twice.
            if (Has(keysDown_, e.key)) {
                if (!Has(releaseNextFrame_, e.key)) releaseNextFrame_.push_back(e.key);
            } else {
                std::erase(keysHeld_, e.key);
                keysUp_.push_back(e.key);
            }
            break;
        case K::Text: typed_ += e.text; break;
    }
    // Runs after the switch because it reads the phase set there. When the first finger has gone,
    // the next one moves to the front and leads the position, but as its Began phase is past it
    // does not press button 0.
    if (simulateMouseWithTouches && !touches_.empty() && touches_.front().fingerId == e.id &&
        (e.kind == K::TouchDown || e.kind == K::TouchMove || e.kind == K::TouchUp || e.kind == K::TouchCancel)) {
        const Touch& first = touches_.front();
        mousePosition_ = first.position;
        if (first.phase == TouchPhase::Began) {
            if (!held_[0]) down_[0] = true;
            held_[0] = true;
        } else if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) {
            if (held_[0]) up_[0] = true;
            held_[0] = false;
        }
    }
}

}  // namespace Quarrystone::Platform
