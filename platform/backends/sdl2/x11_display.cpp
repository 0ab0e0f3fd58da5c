#include "platform/backends/sdl2/x11_display.h"

// Kept out of the unity batches (CMakeLists.txt): SDL's window-system header brings the X
// library's macros with it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <string_view>

namespace Quarrystone::Platform {
namespace {

std::atomic<bool> lost{false};

// The library's own handler of the error ends the process itself; these two note it and return.
int OnIoError(Display* /*display*/) {
    lost = true;
    return 0;
}
void OnLost(Display* /*display*/, void* /*data*/) { lost = true; }

}  // namespace

void CatchX11DisplayLoss(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    // The library SDL has loaded, by name: the program does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using ErrorHandler = int (*)(Display*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    using ExitHandler = void (*)(Display*, void*);
    using SetExitHandler = void (*)(Display*, ExitHandler, void*);
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    auto setExit = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    if (setError && setExit) {
        setExit(info.info.x11.display, &OnLost, nullptr);
        setError(&OnIoError);
    }
    dlclose(x11);   // SDL still holds the library
}

bool X11DisplayLost() noexcept { return lost; }

}  // namespace Quarrystone::Platform
