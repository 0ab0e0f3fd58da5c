#pragma once
// SDL's events as the engine's input: the mouse as pointer 0, fingers as touches (their SDL ids
// mapped to the lowest free small numbers), keys and typed text. Screen points turn from SDL's
// top-left origin to the engine's bottom-left one. Internal to the SDL2 backend.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/ui/input.h"

namespace Quarrystone::Platform {

// The engine's key for an SDL key, or None for keys it does not know.
KeyCode KeyFromSdl(SDL_Keycode key) noexcept;

class SdlInputTranslator {
public:
    // `pixels` is the drawable size, `window` the window's size in screen coordinates (they differ
    // on high-density displays); mouse points are scaled from the one to the other.
    std::optional<InputEvent> Translate(const SDL_Event& e, glm::ivec2 pixels, glm::ivec2 window);
    size_t FingersDown() const noexcept { return fingers_.size(); }

private:
    int FingerId(SDL_FingerID finger, bool down);
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace Quarrystone::Platform
