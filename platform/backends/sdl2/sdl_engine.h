#pragma once
// The SDL2 backend: an engine in a window. Each frame it takes in the window's events (the mouse
// as pointer 0, fingers as touches, keys and typed text; focus as focus, minimising as pause; a
// click on the alert panel), runs Engine::Frame, draws from the components' state (every camera's
// world from far to near, the canvases in their order, the alert panel, the debug panel) and
// presents, each frame on the beat of the application's target frame rate. Sounds go to
// SDL2_mixer. This header names nothing of SDL: game code sees Engine& only.
//
//   SdlEngine window({.title = "Drovn", .width = 540, .height = 960});
//   window.scenes().Register(0, "Boot", BuildBoot);
//   window.Boot(0);
//   window.Run();                   // until the application quits or the window is closed
//
// Tests and benchmarks drive it frame by frame instead: Step(n, seconds) runs frames of a fixed
// length without waiting, and Screenshot() reads back what the current state draws.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class NativeAlerts;

struct SdlConfig {
    std::string title = "Drovn";
    int width = 540;
    int height = 960;
    bool softwareRenderer = false;   // SDL's software renderer (virtual displays, benchmarks)
    bool vsync = false;
    bool audio = true;               // open the mixer; without one sounds are only recorded
    std::optional<uint64_t> seed{};
    std::filesystem::path dataPath{};
    DeviceInfo device{.platform = "Android", .model = "Desktop", .operatingSystem = "Linux"};
    bool echoLog = true;             // the log also goes to the console
    // SDL's video drivers to try, in order, comma-separated ("x11,wayland"), when SDL_VIDEODRIVER
    // names none; empty: SDL's own choice. Read when SDL starts, at the process's first window.
    std::string videoDrivers{};
    // The screen's safe area in the window's pixels, from its bottom-left corner (y up), as a
    // phone with a notch or rounded corners reports it (UiSystem::SafeArea); set once at start.
    // Empty: the whole window.
    Rect safeArea{};
    // The device's real clock moves only with Step's frames, by their seconds, rather than being
    // the machine's: a test that steps the window sees what counts the device's real time (a
    // battle's gates, a panel's delay) pass with its frames instead of waiting for it.
    bool steppedClock = false;
};

class SdlEngine {
public:
    // Opens the window, its renderer and (when asked and available) the mixer. Throws
    // std::runtime_error when SDL cannot open a window (also when its libraries are missing).
    explicit SdlEngine(SdlConfig config = {});
    ~SdlEngine();
    SdlEngine(const SdlEngine&) = delete;
    SdlEngine& operator=(const SdlEngine&) = delete;

    Engine& engine() noexcept;
    Scenes& scenes() noexcept { return engine().scenes(); }
    Application& application() noexcept { return engine().application(); }

    void Boot(int buildIndex) { engine().Boot(buildIndex); }
    // One frame on the real clock: the wait for its beat at the target frame rate (none for the
    // first frame, none when the rate is not positive, none when the frame before asked for this
    // one at once: Application::WantNextFrameAtOnce), then events, Frame, draw, present. A frame
    // that asks for the next one at once, within a frame period of the last present, is not
    // drawn: the next follows at once, so the screen changes at most at the rate while steps of
    // loading run, and the frame after the last step draws as any other. False once the
    // application has quit.
    bool RunFrame();
    // How long the last RunFrame's frame took from its start (after the wait for its beat) to
    // its present, in seconds.
    double LastFrameSeconds() const noexcept;
    // Frames until the application quits.
    void Run();
    // `frames` frames of `seconds` each, drawn and presented without waiting (tests, benchmarks).
    void Step(int frames = 1, float seconds = 1.0f / 60.0f);

    // What the current state draws, read back: RGBA rows from the top, the window's pixel size.
    Texture Screenshot();
    // The frames Step and RunFrame drew and presented. A frame that would draw exactly what the
    // window shows is neither drawn nor presented; the window's system losing what it showed (an
    // expose, a resize), a screen capture and the debug panel make a frame draw.
    uint64_t FramesDrawn() const noexcept;
    // The interface's canvases drawn as a copy of their own texture while they moved, and those
    // textures drawn, since the window opened.
    uint64_t CanvasCopies() const noexcept;
    uint64_t CanvasRedraws() const noexcept;
    // Textures of pictures and rendered texts made so far, and those made ahead of their drawing.
    uint64_t TexturesMade() const noexcept;
    uint64_t TexturesMadeAhead() const noexcept;
    // Frames drawn whose clear was left out, every pixel covered by opaque drawings after it.
    uint64_t ClearsLeftOut() const noexcept;
    // Scrolled content drawn as a copy of its texture while it moved, and those textures drawn.
    uint64_t ScrollCopies() const noexcept;
    uint64_t ScrollRedraws() const noexcept;
    glm::ivec2 PixelSize() const noexcept;
    // The window's id among the process's windows (for tests that push window events).
    uint32_t WindowId() const noexcept;
    // The window system's connection has gone (its server ended): the application has been made
    // to quit, and no window can be opened again in this process.
    static bool DisplayLost() noexcept;
    // The renderer SDL chose ("software", "opengl", ...).
    std::string RendererName() const;

    // Images by name (sprites of Image, textures of RawImage), asked before the placeholder art
    // ("icons/<name>", "cards/<name>/<cost>" ...). Neither answering: the element is drawn as a
    // plain rectangle of its colour.
    void SetTextureSource(std::function<TexturePtr(std::string_view name)> source);
    // Font files by the Text's font name, asked before the DejaVu faces by name ("DejaVuSans-Bold");
    // neither answering: DejaVu Sans (bold for bold runs).
    void SetFontSource(std::function<std::filesystem::path(std::string_view name)> source);
    // Opens the links the engine's URL opener lets through in place of the desktop's (tests record
    // them); empty: the desktop's again.
    void SetUrlOpener(std::function<bool(std::string_view url)> opener);
    // The alerts drawn over everything; clicks on their buttons reach them in the event phase.
    void SetAlerts(NativeAlerts* alerts) noexcept;

    // Whether sounds reach a mixer (else only the audio recorder hears them), and how many of
    // the mixer's channels are sounding now.
    bool MixerOpen() const noexcept;
    int ChannelsPlaying() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quarrystone::Platform
