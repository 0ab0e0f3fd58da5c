#pragma once
// FreeType is opened when the first card face's text is drawn, not linked: a run that draws no
// placeholder text (a headless one) does not load it, nor the compression libraries under it.

#include <string>

namespace Quarrystone::Platform {

inline constexpr const char* kFreetypeLibrary = "libfreetype.so.6";

// Opens the library (once, at the first call of this or of a FreeType function); empty when it
// opened with every function the assets call, otherwise what is missing, in the loader's words.
const std::string& FreetypeLibraryError();

}  // namespace Quarrystone::Platform
