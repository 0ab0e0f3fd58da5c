#include "platform/backends/sdl2/sdl_input.h"

#include <set>

namespace Quarrystone::Platform {

KeyCode KeyFromSdl(SDL_Keycode key) noexcept {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>('a' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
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

int SdlInputTranslator::FingerId(SDL_FingerID finger, bool down) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!down) return -1;
    std::set<int> used;
    for (const auto& [sdl, id] : fingers_) used.insert(id);
    int id = 0;
    while (used.count(id)) ++id;
    fingers_.emplace(finger, id);
    return id;
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& e, glm::ivec2 pixels, glm::ivec2 window) {
    const glm::vec2 scale = window.x > 0 && window.y > 0 ? glm::vec2(pixels) / glm::vec2(window) : glm::vec2(1.0f);
    const auto mouse = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * scale.x, static_cast<float>(pixels.y) - static_cast<float>(y) * scale.y);
    };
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
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) return std::nullopt;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            out.id = button;
            out.position = mouse(e.button.x, e.button.y);
            return out;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.kind = InputEvent::Kind::Scroll;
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
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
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

}  // namespace Quarrystone::Platform
