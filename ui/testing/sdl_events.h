#pragma once
// SDL's events as the window system sends them to a window of the SDL2 backend: for the screen
// driver, and for the tests of a program that owns its window (they cannot hand it to a Screen).
// Points are from the window's bottom-left corner, y up, as the engine's; SDL's own are from the
// top left.

#include <glm/vec2.hpp>

#include <string_view>

#include "platform/ui/input.h"

namespace Quarrystone::Platform {
class SdlEngine;
}

namespace Quarrystone::Drovn::Game::ScreenTesting {

// The left button down or up at a point.
void PushMouse(Platform::SdlEngine& window, bool down, glm::vec2 point);
// The pointer moving to a point, with the left button held or not; the system's pointer goes
// there too, so that the motion the window system reports of it agrees with the pushed one.
void PushMouseMove(Platform::SdlEngine& window, glm::vec2 point, bool held = false);
// A move to the point, a press and a release, all arriving in one frame.
void PushClick(Platform::SdlEngine& window, glm::vec2 point);
// A finger down, moving or up at a point (SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP), by
// the finger's number; SDL's fingers are fractions of the window.
void PushFinger(Platform::SdlEngine& window, int sdlFingerEvent, int finger, glm::vec2 point);
// The wheel turned by a step count (y up, away from the player; x right).
void PushWheel(Platform::SdlEngine& window, glm::vec2 steps);
// A window event by SDL's number (SDL_WINDOWEVENT_CLOSE, …).
void PushWindowEvent(Platform::SdlEngine& window, int sdlWindowEvent);
// A key down or up: Escape and the keys that type a character (below 128 a key's code is the
// character it types, as SDL's own codes are), F1 to F12 and the keypad's plus, minus and Enter;
// others throw std::logic_error.
void PushKey(Platform::SdlEngine& window, bool down, Platform::KeyCode key);
// Typed text, in SDL's pieces of at most 31 bytes of whole UTF-8 characters.
void PushText(Platform::SdlEngine& window, std::string_view text);

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
