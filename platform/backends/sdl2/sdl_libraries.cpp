// SDL2 and SDL2_ttf, opened at the first call rather than linked: a program that never opens a
// window (a headless run of the client) maps neither, nor the window system's, sound's and
// fonts' libraries under them. The backend (and Dear ImGui's SDL2 backend) calls SDL by its own
// names; the definitions below take those names in the program and forward each call to the
// opened library. A function the backend starts to call joins its list here (the link names any
// that is missing).
//
// Kept out of the unity batches (CMakeLists.txt): the window-system header brings the X library's
// macros with it.

#include "platform/backends/sdl2/sdl_libraries.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <optional>

#include "platform/dynload/shared_library.h"

// Each function: its result, name, parameters and the arguments that pass them on.
#define DROVN_SDL_FUNCTIONS(F) \
    F(int, SDL_BuildAudioCVT, (SDL_AudioCVT* cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate, SDL_AudioFormat dstFormat, Uint8 dstChannels, int dstRate), (cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate)) \
    F(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled)) \
    F(void, SDL_ClearError, (), ()) \
    F(int, SDL_ConvertAudio, (SDL_AudioCVT* cvt), (cvt)) \
    F(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window* window, int index, Uint32 flags), (window, index, flags)) \
    F(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id)) \
    F(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer* renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h)) \
    F(SDL_Texture*, SDL_CreateTextureFromSurface, (SDL_Renderer* renderer, SDL_Surface* surface), (renderer, surface)) \
    F(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags)) \
    F(void, SDL_Delay, (Uint32 ms), (ms)) \
    F(void, SDL_DestroyRenderer, (SDL_Renderer* renderer), (renderer)) \
    F(void, SDL_DestroyTexture, (SDL_Texture* texture), (texture)) \
    F(void, SDL_DestroyWindow, (SDL_Window* window), (window)) \
    F(void, SDL_DisableScreenSaver, (), ()) \
    F(void, SDL_EnableScreenSaver, (), ()) \
    F(void, SDL_FreeCursor, (SDL_Cursor* cursor), (cursor)) \
    F(void, SDL_FreeSurface, (SDL_Surface* surface), (surface)) \
    F(void, SDL_GL_GetDrawableSize, (SDL_Window* window, int* w, int* h), (window, w, h)) \
    F(void, SDL_GameControllerClose, (SDL_GameController* gamecontroller), (gamecontroller)) \
    F(Sint16, SDL_GameControllerGetAxis, (SDL_GameController* gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis)) \
    F(Uint8, SDL_GameControllerGetButton, (SDL_GameController* gamecontroller, SDL_GameControllerButton button), (gamecontroller, button)) \
    F(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController* gamecontroller), (gamecontroller)) \
    F(const char*, SDL_GameControllerName, (SDL_GameController* gamecontroller), (gamecontroller)) \
    F(SDL_GameController*, SDL_GameControllerOpen, (int joystickIndex), (joystickIndex)) \
    F(char*, SDL_GetClipboardText, (), ()) \
    F(const char*, SDL_GetCurrentVideoDriver, (), ()) \
    F(const char*, SDL_GetError, (), ()) \
    F(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y)) \
    F(const char*, SDL_GetKeyName, (SDL_Keycode key), (key)) \
    F(SDL_Window*, SDL_GetKeyboardFocus, (), ()) \
    F(SDL_Keymod, SDL_GetModState, (), ()) \
    F(SDL_Window*, SDL_GetMouseFocus, (), ()) \
    F(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y)) \
    F(Uint64, SDL_GetPerformanceCounter, (), ()) \
    F(Uint64, SDL_GetPerformanceFrequency, (), ()) \
    F(int, SDL_GetRendererInfo, (SDL_Renderer* renderer, SDL_RendererInfo* info), (renderer, info)) \
    F(int, SDL_GetRendererOutputSize, (SDL_Renderer* renderer, int* w, int* h), (renderer, w, h)) \
    F(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size)) \
    F(int, SDL_GetTextureBlendMode, (SDL_Texture* texture, SDL_BlendMode* blendMode), (texture, blendMode)) \
    F(Uint32, SDL_GetWindowFlags, (SDL_Window* window), (window)) \
    F(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id)) \
    F(Uint32, SDL_GetWindowID, (SDL_Window* window), (window)) \
    F(void, SDL_GetWindowPosition, (SDL_Window* window, int* x, int* y), (window, x, y)) \
    F(void, SDL_GetWindowSize, (SDL_Window* window, int* w, int* h), (window, w, h)) \
    F(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window* window, SDL_SysWMinfo* info), (window, info)) \
    F(int, SDL_Init, (Uint32 flags), (flags)) \
    F(int, SDL_InitSubSystem, (Uint32 flags), (flags)) \
    F(SDL_bool, SDL_IntersectRect, (const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result), (A, B, result)) \
    F(SDL_bool, SDL_IsScreenKeyboardShown, (SDL_Window* window), (window)) \
    F(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc* desc), (desc)) \
    F(void, SDL_JoystickClose, (SDL_Joystick* joystick), (joystick)) \
    F(int, SDL_JoystickDetachVirtual, (int deviceIndex), (deviceIndex)) \
    F(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int deviceIndex), (deviceIndex)) \
    F(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick* joystick), (joystick)) \
    F(SDL_Joystick*, SDL_JoystickOpen, (int deviceIndex), (deviceIndex)) \
    F(int, SDL_JoystickSetVirtualAxis, (SDL_Joystick* joystick, int axis, Sint16 value), (joystick, axis, value)) \
    F(int, SDL_JoystickSetVirtualButton, (SDL_Joystick* joystick, int button, Uint8 value), (joystick, button, value)) \
    F(int, SDL_JoystickSetVirtualHat, (SDL_Joystick* joystick, int hat, Uint8 value), (joystick, hat, value)) \
    F(void, SDL_JoystickUpdate, (), ()) \
    F(int, SDL_NumJoysticks, (), ()) \
    F(int, SDL_OpenURL, (const char* url), (url)) \
    F(int, SDL_PollEvent, (SDL_Event* event), (event)) \
    F(int, SDL_PushEvent, (SDL_Event* event), (event)) \
    F(int, SDL_QueryTexture, (SDL_Texture* texture, Uint32* format, int* access, int* w, int* h), (texture, format, access, w, h)) \
    F(void, SDL_Quit, (), ()) \
    F(void, SDL_QuitSubSystem, (Uint32 flags), (flags)) \
    F(int, SDL_RenderClear, (SDL_Renderer* renderer), (renderer)) \
    F(int, SDL_RenderCopyF, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect), (renderer, texture, srcrect, dstrect)) \
    F(int, SDL_RenderDrawLineF, (SDL_Renderer* renderer, float x1, float y1, float x2, float y2), (renderer, x1, y1, x2, y2)) \
    F(int, SDL_RenderFillRect, (SDL_Renderer* renderer, const SDL_Rect* rect), (renderer, rect)) \
    F(int, SDL_RenderFillRectF, (SDL_Renderer* renderer, const SDL_FRect* rect), (renderer, rect)) \
    F(int, SDL_RenderGeometry, (SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int numVertices, const int* indices, int numIndices), (renderer, texture, vertices, numVertices, indices, numIndices)) \
    F(int, SDL_RenderGeometryRaw, (SDL_Renderer* renderer, SDL_Texture* texture, const float* xy, int xyStride, const SDL_Color* color, int colorStride, const float* uv, int uvStride, int numVertices, const void* indices, int numIndices, int sizeIndices), (renderer, texture, xy, xyStride, color, colorStride, uv, uvStride, numVertices, indices, numIndices, sizeIndices)) \
    F(void, SDL_RenderGetClipRect, (SDL_Renderer* renderer, SDL_Rect* rect), (renderer, rect)) \
    F(void, SDL_RenderPresent, (SDL_Renderer* renderer), (renderer)) \
    F(int, SDL_RenderReadPixels, (SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch), (renderer, rect, format, pixels, pitch)) \
    F(int, SDL_RenderSetClipRect, (SDL_Renderer* renderer, const SDL_Rect* rect), (renderer, rect)) \
    F(int, SDL_SetClipboardText, (const char* text), (text)) \
    F(void, SDL_SetCursor, (SDL_Cursor* cursor), (cursor)) \
    F(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value)) \
    F(int, SDL_SetRenderDrawBlendMode, (SDL_Renderer* renderer, SDL_BlendMode blendMode), (renderer, blendMode)) \
    F(int, SDL_SetRenderDrawColor, (SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a), (renderer, r, g, b, a)) \
    F(int, SDL_SetRenderTarget, (SDL_Renderer* renderer, SDL_Texture* texture), (renderer, texture)) \
    F(int, SDL_SetTextureAlphaMod, (SDL_Texture* texture, Uint8 alpha), (texture, alpha)) \
    F(int, SDL_SetTextureBlendMode, (SDL_Texture* texture, SDL_BlendMode blendMode), (texture, blendMode)) \
    F(int, SDL_SetTextureColorMod, (SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b)) \
    F(int, SDL_SetTextureScaleMode, (SDL_Texture* texture, SDL_ScaleMode scaleMode), (texture, scaleMode)) \
    F(void, SDL_SetWindowSize, (SDL_Window* window, int w, int h), (window, w, h)) \
    F(int, SDL_ShowCursor, (int toggle), (toggle)) \
    F(int, SDL_UpdateTexture, (SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch), (texture, rect, pixels, pitch)) \
    F(void, SDL_WarpMouseInWindow, (SDL_Window* window, int x, int y), (window, x, y)) \
    F(void, SDL_free, (void* mem), (mem)) \
    F(size_t, SDL_strlcpy, (char* dst, const char* src, size_t maxlen), (dst, src, maxlen))

// The rows have the same four columns as the SDL list above. The list is separate because these
// names are looked up in the other library. The parameters and the arguments each sit in their own
// parentheses, so a row such as TTF_SizeUTF8 still passes exactly four macro arguments despite the
// commas inside; a function without parameters needs () in both places.
#define DROVN_SDL_TTF_FUNCTIONS(F) \
    F(void, TTF_CloseFont, (TTF_Font* font), (font)) \
    F(int, TTF_FontHeight, (const TTF_Font* font), (font)) \
    F(int, TTF_GlyphIsProvided32, (TTF_Font* font, Uint32 ch), (font, ch)) \
    F(int, TTF_Init, (), ()) \
    F(TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize)) \
    F(TTF_Font*, TTF_OpenFontRW, (SDL_RWops* src, int freesrc, int ptsize), (src, freesrc, ptsize)) \
    F(void, TTF_Quit, (), ()) \
    F(SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font* font, const char* text, SDL_Color fg), (font, text, fg)) \
    F(SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped, (TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrapLength), (font, text, fg, wrapLength)) \
    F(void, TTF_SetFontStyle, (TTF_Font* font, int style), (font, style)) \
    F(int, TTF_SizeUTF8, (TTF_Font* font, const char* text, int* w, int* h), (font, text, w, h)) \
    F(int, TTF_WasInit, (), ())

namespace Quarrystone::Platform {
namespace {

// One table holds a pointer for each row of both lists, plus the text saying what could not be
// bound. OpenSdlLibraries fills it once, and the forwarders at the end of the file read it on each
// call. An empty error means that every slot points into a real library.
struct SdlLibraryFunctions {
// The slot's type is taken from the header's own declaration, not from the row's result and
// parameters, so it cannot drift from the installed headers. The leading :: picks SDL's global
// function, since the member being declared has the same name. The row SDL_Delay, for example,
// becomes decltype(&::SDL_Delay) SDL_Delay = nullptr;
#define DROVN_SDL_SLOT(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    DROVN_SDL_FUNCTIONS(DROVN_SDL_SLOT)
    DROVN_SDL_TTF_FUNCTIONS(DROVN_SDL_SLOT)
#undef DROVN_SDL_SLOT
    std::string error;
};

// Declared ahead because the two depend on each other: OpenSdlLibraries passes this function's
// address as a template argument, while its body reads the table that OpenSdlLibraries builds.
void SdlLibrariesReportMissing();

SdlLibraryFunctions OpenSdlLibraries() {
    SdlLibraryFunctions functions;
    // Both library objects are locals, yet the pointers bound through them are used long after
    // this function returns. The table therefore depends on a library staying mapped once its
    // SharedLibrary object is gone; keep that in mind when changing that class.
    SharedLibrary sdl(kSdlLibrary);
    // SDL2_ttf needs SDL2 itself, which it finds already loaded; without SDL2 it is not tried.
    std::optional<SharedLibrary> ttf;
    if (sdl.Loaded()) ttf.emplace(kSdlTtfLibrary);
    // Turns false at the first failed row and never turns back, while the remaining rows are still
    // tried. It decides below whether error is filled at all.
    bool bound = true;
    // Every function is bound, so that the error names all that are missing; a function that is
    // missing (or whose library is) ends the process with that error if it is called anyway.
#define DROVN_SDL_BIND(found, name)                                                                \
    if (!(found)) {                                                                                \
        bound = false;                                                                             \
        functions.name = MissingLibraryFunctionFor<&SdlLibrariesReportMissing>(functions.name);    \
    }
// The name serves twice: as the slot to fill and, through #name, as the symbol to look up. The row
// SDL_Delay gives sdl.Bind(functions.SDL_Delay, "SDL_Delay"). This runs even when SDL2 did not
// open, so it counts on Bind returning false in that case.
#define DROVN_SDL_BIND_SDL(result, name, parameters, arguments) DROVN_SDL_BIND(sdl.Bind(functions.name, #name), name)
#define DROVN_SDL_BIND_TTF(result, name, parameters, arguments) \
    DROVN_SDL_BIND(ttf && ttf->Bind(functions.name, #name), name)
    DROVN_SDL_FUNCTIONS(DROVN_SDL_BIND_SDL)
    DROVN_SDL_TTF_FUNCTIONS(DROVN_SDL_BIND_TTF)
#undef DROVN_SDL_BIND_TTF
#undef DROVN_SDL_BIND_SDL
#undef DROVN_SDL_BIND
    if (!bound) {
        // SDL2's message goes first. If SDL2 did not load, it is the only one, since SDL2_ttf was
        // never tried and has nothing to add.
        functions.error = sdl.Error();
        // The separator is chosen by whether SDL2 left a message: with "A" from SDL2 and "B" from
        // SDL2_ttf the result is "A; B", with only the latter it is "B". The parentheses keep the
        // choice of separator apart from the joining of the strings.
        if (ttf && !ttf->Error().empty()) functions.error += (functions.error.empty() ? "" : "; ") + ttf->Error();
    }
    return functions;
}

// Opened once, by the first call from any thread.
const SdlLibraryFunctions& SdlLibrariesOpened() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until the table is complete. The result is final, so a library that failed to
    // open is not tried again in this process. Nothing that OpenSdlLibraries runs may call SDL by
    // its usual names or ask for SdlLibrariesError, because entering this initialisation again
    // from the same thread is undefined behaviour.
    static const SdlLibraryFunctions functions = OpenSdlLibraries();
    return functions;
}

void SdlLibrariesReportMissing() {
    std::fprintf(stderr, "SDL2 was called without its libraries: %s\n", SdlLibrariesOpened().error.c_str());
}

}  // namespace

const std::string& SdlLibrariesError() { return SdlLibrariesOpened().error; }

}  // namespace Quarrystone::Platform

// Defines the function under SDL's own name with C linkage, which is what callers link against.
// SDL_Delay becomes a function that returns SdlLibrariesOpened().SDL_Delay(ms); returning a void
// expression from a void function is allowed. The row's result and parameters must agree with the
// header's declaration, or the compiler rejects the definition. Functions with variable arguments
// do not fit this scheme, as their arguments cannot be passed on by name.
#define DROVN_SDL_FORWARD(result, name, parameters, arguments) \
    extern "C" result name parameters { return Quarrystone::Platform::SdlLibrariesOpened().name arguments; }
// These expand outside the namespace, from the same lists that made the slots and the bindings, so
// one new row is enough to add a function in all three places. Whichever forwarder is called first
// pays for opening both libraries; later calls only fetch the finished table and jump through a
// pointer.
DROVN_SDL_FUNCTIONS(DROVN_SDL_FORWARD)
DROVN_SDL_TTF_FUNCTIONS(DROVN_SDL_FORWARD)
#undef DROVN_SDL_FORWARD
