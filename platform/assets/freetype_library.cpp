// FreeType, opened at the first call rather than linked. The assets call it by its own names; the
// definitions below take those names in the program and forward each call to the opened library.
// A function the assets start to call joins the list (the link names any that is missing).

#include "platform/assets/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include "platform/dynload/shared_library.h"

// Each function: its result, name, parameters and the arguments that pass them on.
#define DROVN_FREETYPE_FUNCTIONS(F)                                                                                  \
    F(FT_Error, FT_Init_FreeType, (FT_Library* library), (library))                                                  \
    F(FT_Error, FT_Done_FreeType, (FT_Library library), (library))                                                   \
    F(FT_Error, FT_New_Face, (FT_Library library, const char* path, FT_Long index, FT_Face* face),                   \
      (library, path, index, face))                                                                                  \
    F(FT_Error, FT_Done_Face, (FT_Face face), (face))                                                                \
    F(FT_Error, FT_Set_Pixel_Sizes, (FT_Face face, FT_UInt width, FT_UInt height), (face, width, height))            \
    F(FT_Error, FT_Load_Char, (FT_Face face, FT_ULong code, FT_Int32 flags), (face, code, flags))                    \
    F(FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode mode), (slot, mode))

namespace Quarrystone::Platform {
namespace {

struct FreetypeFunctions {
#define DROVN_FREETYPE_SLOT(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    DROVN_FREETYPE_FUNCTIONS(DROVN_FREETYPE_SLOT)
#undef DROVN_FREETYPE_SLOT
    std::string error;
};

void FreetypeReportMissing();

FreetypeFunctions OpenFreetype() {
    FreetypeFunctions functions;
    SharedLibrary library(kFreetypeLibrary);
    bool bound = true;
    // A function that is missing (or whose library is) ends the process with the error if it is
    // called anyway; the assets ask FreetypeLibraryError first.
#define DROVN_FREETYPE_BIND(result, name, parameters, arguments)                                    \
    if (!library.Bind(functions.name, #name)) {                                                    \
        bound = false;                                                                             \
        functions.name = MissingLibraryFunctionFor<&FreetypeReportMissing>(functions.name);        \
    }
    DROVN_FREETYPE_FUNCTIONS(DROVN_FREETYPE_BIND)
#undef DROVN_FREETYPE_BIND
    if (!bound) functions.error = library.Error();
    return functions;
}

// Opened once, by the first call from any thread.
const FreetypeFunctions& FreetypeOpened() {
    static const FreetypeFunctions functions = OpenFreetype();
    return functions;
}

void FreetypeReportMissing() {
    std::fprintf(stderr, "FreeType was called without its library: %s\n", FreetypeOpened().error.c_str());
}

}  // namespace

const std::string& FreetypeLibraryError() { return FreetypeOpened().error; }

}  // namespace Quarrystone::Platform

#define DROVN_FREETYPE_FORWARD(result, name, parameters, arguments) \
    extern "C" result name parameters { return Quarrystone::Platform::FreetypeOpened().name arguments; }
DROVN_FREETYPE_FUNCTIONS(DROVN_FREETYPE_FORWARD)
#undef DROVN_FREETYPE_FORWARD
