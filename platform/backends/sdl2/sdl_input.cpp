/*
 * Turns SDL's raw events into the program's own: one translator for mouse, touch, keys and text,
 * another for game controllers. An event goes through the translator's Translate, which answers
 * with nothing, or with an empty list, when the event has no counterpart. State is kept between
 * events only where one event can't be read alone: the small ids given to fingers, and the opened
 * controllers with the d-pad directions held on them. Events must therefore be given in the order
 * they came, a finger's down before its motion and a controller's arrival before its buttons.
 * Mouse and touch places come out in pixels, with y counted up from the bottom edge.
 */
#include "platform/backends/sdl2/sdl_input.h"

#include <algorithm>

#include <set>

namespace Quarrystone::Platform {

// The three ranges rely on both sides numbering their keys without gaps: a letter or digit becomes
// its character's value, and SDLK_F5 lands four past KeyCode::F1. Reordering the function keys of
// KeyCode would break this without a compile error. A key that is not listed gives None, which
// Translate drops.
KeyCode KeyFromSdl(SDL_Keycode key) noexcept {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>('a' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;   // a phone's back key
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

// Gives a finger the lowest id not in use and keeps it until the finger lifts. With fingers 0 and
// 1 down, lifting the first frees 0, and the next finger down takes 0 while the other stays 1. A
// finger already known gets its id back, even on a second down; an unknown one that is not going
// down gets -1 and is not stored.
int SdlInputTranslator::FingerId(SDL_FingerID finger, bool down) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!down) return -1;
    std::set<int> used;
    for (const auto& [sdl, id] : fingers_) used.insert(id);
    // With ids 0 and 2 taken this stops at 1.
    int id = 0;
    while (used.count(id)) ++id;
    fingers_.emplace(finger, id);
    return id;
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& e, glm::ivec2 pixels, glm::ivec2 window) {
    // SDL reports the mouse in window units, which are fewer than the pixels on a high-density
    // display. The sizes are made float before dividing, or a ratio of 1.5 would be cut to 1. A
    // window without a size, as one may be while minimised, would divide by zero, so it scales by
    // one.
    const glm::vec2 scale = window.x > 0 && window.y > 0 ? glm::vec2(pixels) / glm::vec2(window) : glm::vec2(1.0f);
    // With a window of 800 by 600 over 1600 by 1200 pixels, the mouse at (100, 50) becomes (200,
    // 1100).
    const auto mouse = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x, static_cast<float>(pixels.y) - static_cast<float>(y) * scale.y);
    };
    // SDL gives fingers as fractions of the window, so the window's size plays no part: y = 0.25
    // on 1200 pixels becomes 900.
    const auto finger = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(pixels.x), (1.0f - y) * static_cast<float>(pixels.y));
    };
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;   // a finger: it comes as a touch
            out.kind = InputEvent::Kind::MouseMove;
            out.position = mouse(e.motion.x, e.motion.y);
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Without this a tap would arrive twice, as a touch and as a click.
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            // Side buttons have no id here and are dropped.
            if (button < 0) return std::nullopt;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            out.id = button;
            out.position = mouse(e.button.x, e.button.y);
            return out;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.kind = InputEvent::Kind::Scroll;
            // For a scroll, position carries the amount turned, not a place; the precise values
            // keep the fractions of a smooth wheel or touchpad.
            out.position = {e.wheel.preciseX, e.wheel.preciseY};
            return out;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return std::nullopt;   // motion or lift of a finger never seen going down
            out.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchDown
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                : InputEvent::Kind::TouchMove;
            out.id = id;
            out.position = finger(e.tfinger.x, e.tfinger.y);
            // Freed only after the id was read, so the TouchUp still carries it and the next
            // finger down can have it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one KeyDown; the characters it repeats still come as text events.
            if (e.key.repeat) return std::nullopt;
            const KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key == KeyCode::None) return std::nullopt;
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = key;
            return out;
        }
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            out.text = e.text.text;
            if (out.text.empty()) return std::nullopt;
            return out;
        default: return std::nullopt;
    }
}

// ----- game controllers -----

namespace {

// The d-pad's buttons are missing here because Translate reports them as axes before it asks.
std::optional<ControllerButton> ButtonFromSdl(Uint8 button) noexcept {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RB;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LS;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RS;
        default: return std::nullopt;
    }
}

ControllerEvent PadEvent(ControllerEvent::Kind kind, SDL_JoystickID device) {
    ControllerEvent e;
    e.kind = kind;
    e.device = static_cast<int>(device);
    return e;
}

ControllerEvent AxisEvent(SDL_JoystickID device, ControllerAxis axis, float value) {
    ControllerEvent e = PadEvent(ControllerEvent::Kind::Axis, device);
    e.axis = axis;
    e.value = value;
    return e;
}

}  // namespace

// The handles opened on arrival belong to this object, so it must be destroyed before SDL's
// controller subsystem is shut down.
SdlControllerTranslator::~SdlControllerTranslator() {
    for (auto& [id, pad] : opened_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

// Gives at most one event for each SDL event. Buttons, axes and removals of a controller that is
// not in opened_ are ignored.
std::vector<ControllerEvent> SdlControllerTranslator::Translate(const SDL_Event& e) {
    std::vector<ControllerEvent> out;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device index here, the instance id in every other event.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) return out;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts the opens of a device, so this close gives back only the second one and
            // the stored handle stays valid.
            if (opened_.count(id)) {
                SDL_GameControllerClose(controller);   // told twice (attached before start-up)
                return out;
            }
            opened_[id].controller = controller;
            ControllerEvent attached = PadEvent(ControllerEvent::Kind::Attached, id);
            const char* name = SDL_GameControllerName(controller);
            // SDL may have no name for the device and return null, which must not reach a string.
            attached.name = name ? name : "";
            out.push_back(std::move(attached));
            return out;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = opened_.find(e.cdevice.which);
            if (it == opened_.end()) return out;
            if (it->second.controller) SDL_GameControllerClose(it->second.controller);
            opened_.erase(it);
            out.push_back(PadEvent(ControllerEvent::Kind::Detached, e.cdevice.which));
            return out;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto it = opened_.find(e.cbutton.which);
            if (it == opened_.end()) return out;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            Opened& pad = it->second;
            // Two buttons share one axis, so the value depends on both: zero when both or neither
            // are held, otherwise the sign of the one held. Press up (1), then down as well (0),
            // then let go of up: held is false, opposite is true, and the axis goes to -1.
            auto dpad = [&](bool& held, bool& opposite, ControllerAxis axis, float sign) {
                held = down;
                out.push_back(AxisEvent(e.cbutton.which, axis, held == opposite ? 0.0f : (held ? sign : -sign)));
            };
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad(pad.up, pad.down, ControllerAxis::DPad_YAxis, 1.0f); return out;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad(pad.down, pad.up, ControllerAxis::DPad_YAxis, -1.0f); return out;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad(pad.right, pad.left, ControllerAxis::DPad_XAxis, 1.0f); return out;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad(pad.left, pad.right, ControllerAxis::DPad_XAxis, -1.0f); return out;
                default: break;
            }
            const auto button = ButtonFromSdl(e.cbutton.button);
            if (!button) return out;
            ControllerEvent event = PadEvent(down ? ControllerEvent::Kind::ButtonDown : ControllerEvent::Kind::ButtonUp,
                                             e.cbutton.which);
            event.button = *button;
            out.push_back(std::move(event));
            return out;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (!opened_.count(e.caxis.which)) return out;
            // SDL's range is uneven: -32768 / 32767 falls just below -1 and is clamped, while
            // 32767 gives exactly 1. Clamping before the sign is turned keeps a stick pushed fully
            // up at 1. No dead zone is applied, so a resting stick's small drift is passed on.
            const float value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::L_XAxis, value)); break;
                // SDL's sticks read down positive; the settings read up positive.
                case SDL_CONTROLLER_AXIS_LEFTY: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::L_YAxis, -value)); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::R_XAxis, value)); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::R_YAxis, -value)); break;
                // Triggers rest at 0 and are never negative in SDL, so they run from 0 to 1 and
                // keep their sign.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::TiggersL, value)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out.push_back(AxisEvent(e.caxis.which, ControllerAxis::TiggersR, value)); break;
                default: break;
            }
            return out;
        }
        default: return out;
    }
}

}  // namespace Quarrystone::Platform
