#pragma once
// SDL's events as the engine's input: the mouse as pointer 0, fingers as touches (their SDL ids
// mapped to the lowest free small numbers), keys and typed text. Screen points turn from SDL's
// top-left origin to the engine's bottom-left one. Internal to the SDL2 backend.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/controller_input.h"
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

// SDL's game-controller events as the engine's controller input: a controller that SDL adds is
// opened here and closed when removed; the d-pad's buttons read as the two d-pad axes, the sticks
// and triggers as axes from -1 to 1 (up positive). Events of other kinds give nothing.
class SdlControllerTranslator {
public:
    SdlControllerTranslator() = default;
    SdlControllerTranslator(const SdlControllerTranslator&) = delete;
    SdlControllerTranslator& operator=(const SdlControllerTranslator&) = delete;
    ~SdlControllerTranslator();
    std::vector<ControllerEvent> Translate(const SDL_Event& e);

private:
    struct Opened {
        SDL_GameController* controller = nullptr;
        bool up = false, down = false, left = false, right = false;   // d-pad buttons held
    };
    std::map<SDL_JoystickID, Opened> opened_;
};

}  // namespace Quarrystone::Platform
