#pragma once
// SDL2 and SDL2_ttf are opened when the backend first calls them, not linked: a program that never
// opens a window (a headless run) loads neither, nor the libraries under them (the window
// system's, sound's, fonts'). The backend calls SDL by its own names as ever.

#include <string>

namespace Quarrystone::Platform {

inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
inline constexpr const char* kSdlTtfLibrary = "libSDL2_ttf-2.0.so.0";

// Opens both libraries (once, at the first call of this or of any SDL function); empty when they
// opened with every function the backend calls, otherwise what is missing, in the loader's words.
// A window cannot open without them.
const std::string& SdlLibrariesError();

}  // namespace Quarrystone::Platform
