#pragma once
// The raw input of one engine: the mouse, the touches and the keys, as of this frame.
//
// A backend posts what happened since the last frame; the interface's event phase takes it in at
// the start of the next frame, so that every component sees the same state for the whole frame:
// a button "went down" in exactly one frame, a touch is in its Began phase in exactly one frame
// and in its Ended phase in exactly one frame (then it is gone). On a phone the first touch also
// drives the mouse: its position and button 0 follow it (SimulateMouseWithTouches). A key that goes
// down and comes up between two frames (a tap of a phone's back key) is held for its down frame
// and comes up in the next one, so that a component reading it as held sees it too.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Quarrystone::Platform {

// Keys by the character they type where they type one.
enum class KeyCode : int16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 256, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl,
    KeypadEnter,   // submits as Return does
    KeypadPlus, KeypadMinus,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left, y up
    glm::vec2 deltaPosition{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One thing a backend saw happen.
struct InputEvent {
    enum class Kind { MouseMove, MouseDown, MouseUp, Scroll, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Text };
    Kind kind = Kind::MouseMove;
    glm::vec2 position{0.0f};   // mouse and touches; the wheel's delta for Scroll
    int id = 0;                 // mouse button or finger
    KeyCode key = KeyCode::None;
    std::string text;           // typed text, UTF-8 ("\b" erases, "\n" submits)
};

class Input {
public:
    static constexpr int MouseButtons = 3;

    glm::vec2 MousePosition() const noexcept { return mousePosition_; }
    bool GetMouseButton(int button) const noexcept;
    bool GetMouseButtonDown(int button) const noexcept;
    bool GetMouseButtonUp(int button) const noexcept;
    glm::vec2 MouseScrollDelta() const noexcept { return scroll_; }

    int TouchCount() const noexcept { return static_cast<int>(touches_.size()); }
    // The touches in the order their fingers went down; index past the count throws.
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const noexcept { return touches_; }

    bool GetKey(KeyCode key) const noexcept;
    bool GetKeyDown(KeyCode key) const noexcept;
    bool GetKeyUp(KeyCode key) const noexcept;
    bool AnyKeyDown() const noexcept { return !keysDown_.empty(); }
    // Text typed this frame, UTF-8.
    const std::string& InputString() const noexcept { return typed_; }

    bool simulateMouseWithTouches = true;

    // The names the attached game controllers report, in the order they were attached; a
    // backend or a test's script keeps the list.
    const std::vector<std::string>& JoystickNames() const noexcept { return joysticks_; }
    void SetJoystickNames(std::vector<std::string> names) { joysticks_ = std::move(names); }

    // From a backend: taken in at the next frame's event phase.
    void Post(InputEvent event) { posted_.push_back(std::move(event)); }
    // From a test's script: one batch per frame, in order (see HeadlessInput).
    void Script(std::vector<InputEvent> batch) { scripted_.push_back(std::move(batch)); }
    size_t ScriptedFrames() const noexcept { return scripted_.size(); }

    // The event phase: the new frame's state from what was posted and the next scripted batch.
    void BeginFrame();

private:
    void Apply(const InputEvent& e);
    Touch* FindTouch(int finger) noexcept;

    glm::vec2 mousePosition_{0.0f};
    std::array<bool, MouseButtons> held_{}, down_{}, up_{};
    glm::vec2 scroll_{0.0f};
    std::vector<Touch> touches_;
    std::vector<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::vector<KeyCode> releaseNextFrame_;   // came up in the frame they went down
    std::string typed_;
    std::vector<InputEvent> posted_;
    std::deque<std::vector<InputEvent>> scripted_;
    std::vector<std::string> joysticks_;
};

}  // namespace Quarrystone::Platform
