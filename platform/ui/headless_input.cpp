/*
 * Turns calls that read like gestures into batches of InputEvent and queues them on the Input of
 * the engine's UiSystem, one batch for each coming frame. Nothing is applied at the call:
 * Input::BeginFrame takes one batch a frame. The positions kept here are therefore those the
 * script will have reached at its end, and the next move or release starts from them.
 */
#include "platform/ui/headless_input.h"

#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

using Kind = InputEvent::Kind;

namespace {
InputEvent Make(Kind kind, glm::vec2 position = {}, int id = 0, KeyCode key = KeyCode::None, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.id = id;
    e.key = key;
    e.text = std::move(text);
    return e;
}
}  // namespace

HeadlessInput::HeadlessInput(Engine& engine) : input_(UiSystem::Of(engine).input()) {}

void HeadlessInput::Frame(std::vector<InputEvent> events) { input_.Script(std::move(events)); }

size_t HeadlessInput::Steps() const { return input_.ScriptedFrames(); }

HeadlessInput& HeadlessInput::Press(glm::vec2 at) {
    mouse_ = at;
    Frame({Make(Kind::MouseDown, at, 0)});
    return *this;
}

// Frame i goes i / frames of the way: from y 200 to 260 in 3 frames gives 220, 240 and 260. A
// count below 1 is taken as 1, which also keeps the division from zero.
HeadlessInput& HeadlessInput::MoveTo(glm::vec2 to, int frames) {
    const glm::vec2 from = mouse_;
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i)
        Frame({Make(Kind::MouseMove, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)))});
    mouse_ = to;
    return *this;
}

HeadlessInput& HeadlessInput::Release() {
    Frame({Make(Kind::MouseUp, mouse_, 0)});
    return *this;
}

HeadlessInput& HeadlessInput::TouchDown(int finger, glm::vec2 at) {
    fingers_[finger] = at;
    Frame({Make(Kind::TouchDown, at, finger)});
    return *this;
}

HeadlessInput& HeadlessInput::TouchMoveTo(int finger, glm::vec2 to, int frames) {
    // A finger without an entry starts at (0, 0), since operator[] adds it; Input ignores moves of
    // a finger that is not down.
    const glm::vec2 from = fingers_[finger];
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i)
        Frame({Make(Kind::TouchMove, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), finger)});
    fingers_[finger] = to;
    return *this;
}

HeadlessInput& HeadlessInput::TouchUp(int finger) {
    Frame({Make(Kind::TouchUp, fingers_[finger], finger)});
    // Erased only after the event has read the finger's last position.
    fingers_.erase(finger);
    return *this;
}

HeadlessInput& HeadlessInput::TouchCancel(int finger) {
    Frame({Make(Kind::TouchCancel, fingers_[finger], finger)});
    fingers_.erase(finger);
    return *this;
}

HeadlessInput& HeadlessInput::KeyPress(KeyCode key) {
    Frame({Make(Kind::KeyDown, {}, 0, key)});
    Frame({Make(Kind::KeyUp, {}, 0, key)});
    return *this;
}

HeadlessInput& HeadlessInput::KeyTap(KeyCode key) {
    // Both events share one batch, so Input puts the release off to its next BeginFrame.
    Frame({Make(Kind::KeyDown, {}, 0, key), Make(Kind::KeyUp, {}, 0, key)});
    return *this;
}

HeadlessInput& HeadlessInput::Type(std::string text) {
    Frame({Make(Kind::Text, {}, 0, KeyCode::None, std::move(text))});
    return *this;
}

HeadlessInput& HeadlessInput::Scroll(glm::vec2 delta) {
    Frame({Make(Kind::Scroll, delta)});
    return *this;
}

HeadlessInput& HeadlessInput::Wait(int frames) {
    // An empty batch still uses up its frame; a count of 0 or less queues nothing.
    for (int i = 0; i < frames; ++i) Frame({});
    return *this;
}

}  // namespace Quarrystone::Platform
