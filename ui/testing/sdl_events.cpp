/*
 * Builds SDL events by hand and puts them in SDL's queue, where they wait until the window's event
 * handling takes them. Each event starts zeroed, is stamped with the window's id and is copied by
 * SDL as it is pushed, so a local variable will do. Events arrive in the order of the calls, which
 * is why a press has to be pushed before its release. Nothing is kept here between calls: a caller
 * tracks for itself what is held down and where.
 */
#include "ui/testing/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/backends/sdl2/sdl_engine.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

// Floors to whole pixels, then counts y from the top: in a window 240 high, (70.5, 50) becomes
// (70, 190).
glm::ivec2 SdlPoint(Platform::SdlEngine& window, glm::vec2 point) {
    return {static_cast<int>(std::floor(point.x)), window.PixelSize().y - static_cast<int>(std::floor(point.y))};
}

}  // namespace

void PushMouse(Platform::SdlEngine& window, bool down, glm::vec2 point) {
    const glm::ivec2 at = SdlPoint(window, point);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window.WindowId();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    SDL_PushEvent(&e);
}

void PushMouseMove(Platform::SdlEngine& window, glm::vec2 point, bool held) {
    const glm::ivec2 at = SdlPoint(window, point);
    SDL_WarpMouseInWindow(SDL_GetWindowFromID(window.WindowId()), at.x, at.y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window.WindowId();
    e.motion.which = 0;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

void PushClick(Platform::SdlEngine& window, glm::vec2 point) {
    PushMouseMove(window, point);
    PushMouse(window, true, point);
    PushMouse(window, false, point);
}

// Fingers are not floored as the mouse is: at 320 × 240, (100, 60) is sent as (0.3125, 0.75). The
// max keeps a window of size zero from dividing by zero.
void PushFinger(Platform::SdlEngine& window, int sdlFingerEvent, int finger, glm::vec2 point) {
    const glm::ivec2 size = window.PixelSize();
    SDL_Event e{};
    e.type = static_cast<Uint32>(sdlFingerEvent);
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = point.x / static_cast<float>(std::max(size.x, 1));
    e.tfinger.y = 1.0f - point.y / static_cast<float>(std::max(size.y, 1));
    e.tfinger.windowID = window.WindowId();
    SDL_PushEvent(&e);
}

void PushWheel(Platform::SdlEngine& window, glm::vec2 steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window.WindowId();
    e.wheel.which = 0;
    // The whole-number fields drop a fraction, so half a step is 0 here and 0.5 only in the
    // precise fields.
    e.wheel.x = static_cast<Sint32>(steps.x);
    e.wheel.y = static_cast<Sint32>(steps.y);
    e.wheel.preciseX = steps.x;
    e.wheel.preciseY = steps.y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Platform::SdlEngine& window, int sdlWindowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(sdlWindowEvent);
    e.window.windowID = window.WindowId();
    SDL_PushEvent(&e);
}

namespace {

// SDL's code of an engine key: below 128 the character it types; the function and keypad keys by
// SDL's names; 0 for the others.
SDL_Keycode SdlKeyOf(Platform::KeyCode key) noexcept {
    const int code = static_cast<int>(key);
    if (code > 0 && code < 128) return static_cast<SDL_Keycode>(code);
    const int f1 = static_cast<int>(Platform::KeyCode::F1);
    // Counts on F1 to F12 being consecutive in both sets of codes: F5 is SDLK_F1 + 4.
    if (code >= f1 && code <= static_cast<int>(Platform::KeyCode::F12)) return SDLK_F1 + (code - f1);
    switch (key) {
        case Platform::KeyCode::KeypadPlus: return SDLK_KP_PLUS;
        case Platform::KeyCode::KeypadMinus: return SDLK_KP_MINUS;
        case Platform::KeyCode::KeypadEnter: return SDLK_KP_ENTER;
        default: return 0;
    }
}

}  // namespace

void PushKey(Platform::SdlEngine& window, bool down, Platform::KeyCode key) {
    const SDL_Keycode code = SdlKeyOf(key);
    // Thrown before anything is queued, so a refused key leaves no half-made event behind.
    if (code == 0) throw std::logic_error("PushKey takes Escape, the keys that type a character, F1 to F12 and the keypad's + - Enter");
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window.WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the key code is filled in; scancode, modifiers and repeat stay 0.
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
}

void PushText(Platform::SdlEngine& window, std::string_view text) {
    constexpr size_t Room = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    while (!text.empty()) {
        // A cut that would fall on a continuation byte (10xxxxxx) moves back to the character's
        // first byte: after 30 ASCII letters, a two-byte é goes whole into the next event.
        size_t n = std::min(text.size(), Room);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // Reached when nothing but continuation bytes precede the cut, which is not valid UTF-8; a
        // full piece is taken anyway, or the loop would never end.
        if (n == 0) n = std::min(text.size(), Room);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window.WindowId();
        std::copy_n(text.data(), n, e.text.text);
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    }
}

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
