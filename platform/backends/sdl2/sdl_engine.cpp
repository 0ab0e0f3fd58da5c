#include "platform/backends/sdl2/sdl_engine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio.h"
#include "platform/backends/sdl2/imgui_panel.h"
#include "platform/backends/sdl2/sdl_input.h"
#include "platform/backends/sdl2/sdl_libraries.h"
#include "platform/backends/sdl2/sdl_mixer.h"
#include "platform/backends/sdl2/sdl_painter.h"
#include "platform/backends/sdl2/x11_display.h"
#include "platform/debugpanel/debug_panel.h"
#include "platform/image/png_file.h"
#include "platform/render/render_world.h"
#include "platform/services/native_alerts.h"
#include "platform/ui/font_asset.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

namespace {

// The device as the desktop sees it: the system's clocks and the desktop's link opener.
class DesktopBackend final : public IEngineBackend {
public:
    UtcTime DeviceUtcNow() const override {
        return std::chrono::time_point_cast<UtcTicks>(std::chrono::system_clock::now());
    }
    UtcTicks LocalUtcOffset() const override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::chrono::duration_cast<UtcTicks>(std::chrono::seconds(local.tm_gmtoff));
    }
    std::chrono::steady_clock::time_point MonotonicNow() const override {
        return stepped ? *stepped : std::chrono::steady_clock::now();
    }
    bool KeyboardVisible() const override { return SDL_IsScreenKeyboardShown(window) == SDL_TRUE; }
    // The engine has already checked the link (https, market and mailto only).
    bool OpenUrl(std::string_view url) override {
        if (urlOpener) return urlOpener(url);
        return SDL_OpenURL(std::string(url).c_str()) == 0;
    }

    // Kept until the frame is drawn (SdlEngine::Impl::WriteCaptures).
    bool CaptureScreenshot(const std::filesystem::path& file, int superSize) override {
        captures.push_back({file, superSize});
        return true;
    }

    struct Capture {
        std::filesystem::path file;
        int superSize = 1;
    };
    std::vector<Capture> captures;
    SDL_Window* window = nullptr;
    std::function<bool(std::string_view)> urlOpener;
    std::optional<std::chrono::steady_clock::time_point> stepped;   // SdlConfig::steppedClock
};

bool sdlStarted = false;

}  // namespace

struct SdlEngine::Impl {
    // A button pressed on the alert panel, handed to the alerts in the event phase.
    struct AlertPump final : IFramePump {
        Impl* owner = nullptr;
        void Pump() override {
            if (owner->pendingAlertClick.empty() || !owner->alerts) return;
            const std::string text = std::move(owner->pendingAlertClick);
            owner->pendingAlertClick.clear();
            owner->alerts->Click(text);
        }
    };

    explicit Impl(SdlConfig config);
    ~Impl() { Release(); }
    void Release();   // everything, once; also when the constructor gives up
    void PollEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    bool AlertTakes(const SDL_Event& e);
    void Resize();
    // One frame; `atRate` on the real clock at the frame rate (RunFrame), where a frame that asks
    // for the next one at once may be left undrawn (LeavesOutAtOnce).
    void FrameOf(float seconds, bool atRate = false);
    // Whether the frame just run, which asked for the next one at once (a step of loading), is
    // left undrawn: the last present is younger than the frame period, and the next frame
    // follows at once and draws what this one would have. No display shows frames faster than
    // the rate: the screen still changes once a period while the steps run, and the frame after
    // the last of them draws as any other.
    bool LeavesOutAtOnce() const;
    // Records the frame; draws it into the renderer unless it would draw what the screen shows
    // (a capture, the debug panel or `always` draw it regardless). Whether it drew.
    bool DrawAll(bool always);
    // The captures asked for this frame, from what it drew: each pixel repeated superSize times
    // each way, written as PNG files.
    void WriteCaptures();

    DesktopBackend backend;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlPainter> painter;
    std::unique_ptr<ImGuiPanel> panel;
    std::unique_ptr<SdlMixerOutput> mixer;
    SdlInputTranslator input;
    SdlControllerTranslator controllers;
    NativeAlerts* alerts = nullptr;
    std::string pendingAlertClick;
    AlertPump alertPump;
    bool minimized = false;
    bool focused = true;
    bool screenSleep = true;
    uint64_t framesDrawn = 0;
    bool panelDrawn = false;   // the debug panel was drawn in the last drawn frame
    uint64_t appliedResolution = 0;   // the last resolution request the window took (RenderWorld)
    uint64_t lastCounter = 0;
    double nextDeadline = 0;   // in performance-counter seconds
    bool paced = false;        // the next RunFrame waits for nextDeadline
    double lastFrameSeconds = 0;   // the last RunFrame's frame, from its start to its present
    uint64_t lastPresentCounter = 0;   // the performance counter at the last present
    bool released = false;
};

SdlEngine::Impl::Impl(SdlConfig config) {
    // SDL is opened with the first window (it is not linked); without its libraries there is none.
    if (const std::string& missing = SdlLibrariesError(); !missing.empty())
        throw std::runtime_error("the SDL2 libraries cannot be loaded: " + missing);
    if (!sdlStarted) {
        // Fingers come as touches of their own; SDL must not also turn them into the mouse (the
        // input does that itself) nor the mouse into touches.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The environment's SDL_VIDEODRIVER still wins over this (a hint of normal priority).
        if (!config.videoDrivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, config.videoDrivers.c_str());
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            throw std::runtime_error(std::string("SDL cannot start: ") + SDL_GetError());
        // Without controllers (no device access) the game still runs, on keys and pointers.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_ClearError();
        TTF_Init();
        // SDL stays up for the process's life: a window opened after another (a test after a test)
        // reuses the display connection instead of making a new one.
        sdlStarted = true;
        std::atexit([] {
            TTF_Quit();
            // SDL's X11 driver would wait for ever on a server that has gone.
            if (!X11DisplayLost()) SDL_Quit();
        });
    }
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                              config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        const std::string error = SDL_GetError();
        Release();
        throw std::runtime_error("SDL cannot open a window: " + error);
    }
    Uint32 flags = config.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer && !config.softwareRenderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string error = SDL_GetError();
        Release();
        throw std::runtime_error("SDL cannot draw into its window: " + error);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    backend.window = window;
    CatchX11DisplayLoss(window);
    if (config.steppedClock) backend.stepped = std::chrono::steady_clock::now();

    engine = std::make_unique<Engine>(
        EngineConfig{.seed = config.seed, .dataPath = std::move(config.dataPath), .device = std::move(config.device)},
        backend);
    if (!config.echoLog) engine->log().ClearSinks();
    painter = std::make_unique<SdlPainter>(renderer, engine->log());
    Engine* e = engine.get();
    painter->defaultTextures = [e](std::string_view name) { return PlaceholderAssets::Of(*e).Load(name); };
    painter->fontAssets = &FontAssets::Of(*e);
    painter->defaultFonts = [e](std::string_view face) {
        return PlaceholderAssets::Of(*e).FontFile(face).value_or(std::filesystem::path());
    };
    panel = std::make_unique<ImGuiPanel>(window, renderer, engine->log());
    if (config.audio) {
        mixer = std::make_unique<SdlMixerOutput>(AudioSystem::Of(*engine), engine->log());
        if (mixer->Open()) AudioSystem::Of(*engine).SetOutput(mixer.get());
        else mixer.reset();
    }
    // The input and the pointer events exist from the first frame; texts measure in the fonts
    // they are drawn with.
    UiSystem::Of(*engine).SetTextMetrics(painter.get());
    alertPump.owner = this;
    engine->AddPump(FramePhase::Events, alertPump, PumpOrder::Alerts);
    Resize();
    UiSystem::Of(*engine).SetSafeArea(config.safeArea);
    lastCounter = SDL_GetPerformanceCounter();
}

void SdlEngine::Impl::Release() {
    if (released) return;
    released = true;
    if (engine) {
        engine->RemovePump(alertPump);
        AudioSystem::Of(*engine).SetOutput(nullptr);
        UiSystem::Of(*engine).SetTextMetrics(nullptr);
    }
    // The objects go first (their hooks may still play sounds), then what drew and played them.
    engine.reset();
    mixer.reset();
    panel.reset();
    painter.reset();
    // Without a display the window and its renderer are left to the process's end.
    if (renderer && !X11DisplayLost()) SDL_DestroyRenderer(renderer);
    if (window && !X11DisplayLost()) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void SdlEngine::Impl::Resize() {
    painter->ForgetShown();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w <= 0 || h <= 0) return;
    UiSystem::Of(*engine).SetScreen({static_cast<float>(w), static_cast<float>(h)});
    RenderWorld::Of(*engine).SetScreenSize({w, h});
}

void SdlEngine::Impl::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            // Window systems repeat these; the application hears changes only (it starts focused).
            const bool gained = e.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            if (gained != focused) engine->PostFocus(gained);
            focused = gained;
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized) engine->PostPause(true);
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimized) engine->PostPause(false);
            minimized = false;
            Resize();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: Resize(); break;
        // The window system lost (part of) what the window showed: it is drawn again.
        case SDL_WINDOWEVENT_EXPOSED: painter->ForgetShown(); break;
        default: break;
    }
}

bool SdlEngine::Impl::AlertTakes(const SDL_Event& e) {
    if (!alerts || !alerts->Current()) return false;
    // The alert is modal: the pointer reaches only its buttons.
    switch (e.type) {
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP: {
            int pw = 0, ph = 0, ww = 0, wh = 0;
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            SDL_GetWindowSize(window, &ww, &wh);
            SDL_FPoint p;
            if (e.type == SDL_MOUSEBUTTONUP) {
                p = {static_cast<float>(e.button.x) * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                     static_cast<float>(e.button.y) * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1))};
            } else {
                p = {e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph)};
            }
            for (const auto& b : painter->AlertButtons())
                if (SDL_PointInFRect(&p, &b.box)) pendingAlertClick = b.text;
            return true;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: return true;
        default: return false;
    }
}

void SdlEngine::Impl::PollEvents() {
    SDL_Event e;
    const Uint32 id = SDL_GetWindowID(window);
    Input& in = UiSystem::Of(*engine).input();
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            engine->application().Quit();
            continue;
        }
        const bool panelTakes = panel->ProcessEvent(e, DebugPanel::Of(*engine).visible);
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.windowID == id) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine->application().Quit();
                HandleWindowEvent(e.window);
            }
            continue;
        }
        if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED) {
            for (ControllerEvent& pad : controllers.Translate(e)) ControllerInput::Of(*engine).Post(std::move(pad));
            continue;
        }
        if (panelTakes) continue;
        if (AlertTakes(e)) continue;
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        SDL_GetWindowSize(window, &ww, &wh);
        // Without multi-touch only the first finger down counts (the others are never seen).
        if (e.type == SDL_FINGERDOWN && !engine->application().MultiTouch() && input.FingersDown() > 0) continue;
        if (auto event = input.Translate(e, {pw, ph}, {ww, wh})) in.Post(std::move(*event));
    }
}

bool SdlEngine::Impl::DrawAll(bool always) {
    painter->Draw(*engine, alerts);
    DebugPanel& debug = DebugPanel::Of(*engine);
    // The panel is drawn by ImGui straight into the renderer: while it shows, and once after it
    // hides, every frame is drawn.
    const bool panelShows = debug.visible;
    if (!always && !panelShows && !panelDrawn && backend.captures.empty() && !painter->Changed()) return false;
    painter->Replay();
    panel->Draw(debug);
    panelDrawn = panelShows;
    return true;
}

void SdlEngine::Impl::WriteCaptures() {
    if (backend.captures.empty()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint8_t> drawn(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const bool read = w > 0 && h > 0 &&
                      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, drawn.data(), w * 4) == 0;
    for (const DesktopBackend::Capture& capture : backend.captures) {
        if (!read) {
            engine->log().Warning("The screen cannot be read back for " + capture.file.string());
            continue;
        }
        // Each drawn pixel becomes a square of scale × scale; a row is widened once and written
        // scale times.
        const int scale = std::max(1, capture.superSize);
        std::vector<uint32_t> wide(static_cast<size_t>(w) * static_cast<size_t>(scale));
        int widened = -1;
        std::string error;
        const bool written = WritePng(capture.file, w * scale, h * scale, [&](int32_t y) {
            const int from = y / scale;
            if (from != widened) {
                const auto* drawnRow = drawn.data() + static_cast<size_t>(from) * static_cast<size_t>(w) * 4;
                for (int x = 0; x < w * scale; ++x)
                    std::memcpy(&wide[static_cast<size_t>(x)], drawnRow + static_cast<size_t>(x / scale) * 4, 4);
                widened = from;
            }
            return reinterpret_cast<const uint8_t*>(wide.data());
        }, &error);
        if (!written) engine->log().Warning("The screen capture cannot be written to " + capture.file.string() + ": " + error);
    }
    backend.captures.clear();
}

bool SdlEngine::Impl::LeavesOutAtOnce() const {
    const Application& application = engine->application();
    const int rate = application.TargetFrameRate();
    if (rate <= 0 || !application.NextFrameAtOnce() || framesDrawn == 0) return false;
    // A capture reads this frame's drawing; the debug panel draws into every frame.
    if (!backend.captures.empty() || DebugPanel::Of(*engine).visible || panelDrawn) return false;
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - lastPresentCounter) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    return since < 1.0 / rate;
}

void SdlEngine::Impl::FrameOf(float seconds, bool atRate) {
    // The screen may sleep only while the application allows it.
    if (const bool sleep = engine->application().ScreenSleep(); sleep != screenSleep) {
        screenSleep = sleep;
        if (sleep) SDL_EnableScreenSaver();
        else SDL_DisableScreenSaver();
    }
    PollEvents();
    if (X11DisplayLost() && !engine->application().HasQuit()) {
        engine->log().Error("The display is gone: the application quits");
        engine->application().Quit();
    }
    // What OnAfterRender draws belongs to the main camera (the first by depth without one).
    RenderWorld& world = RenderWorld::Of(*engine);
    const Camera* main = world.MainCamera();
    world.SetDrawingCamera(main ? main : world.FirstCamera());
    engine->Frame(seconds);
    if (engine->application().HasQuit()) return;
    // A resolution asked for this frame: the window takes its size.
    if (const RenderWorld::Resolution& wanted = world.RequestedResolution(); wanted.serial != appliedResolution) {
        appliedResolution = wanted.serial;
        SDL_SetWindowSize(window, wanted.size.x, wanted.size.y);
        Resize();
    }
    if (atRate && LeavesOutAtOnce()) return;
    // A frame that draws what the screen already shows is left out: nothing rasterised, nothing presented.
    if (!DrawAll(false)) return;
    WriteCaptures();
    SDL_RenderPresent(renderer);
    lastPresentCounter = SDL_GetPerformanceCounter();
    ++framesDrawn;
}

SdlEngine::SdlEngine(SdlConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

SdlEngine::~SdlEngine() = default;

Engine& SdlEngine::engine() noexcept { return *impl_->engine; }

bool SdlEngine::RunFrame() {
    Impl& s = *impl_;
    if (s.engine->application().HasQuit()) return false;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto seconds = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
    // The wait for the frame's beat, slept through, never spun: the system's sleep wakes within a
    // fraction of a millisecond of the beat, which the tolerance below absorbs. It comes before
    // the frame, so that the frame's end is its present.
    if (s.paced) {
        const double left = s.nextDeadline - seconds();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const float delta = static_cast<float>(static_cast<double>(now - s.lastCounter) / frequency);
    s.lastCounter = now;
    s.FrameOf(delta, true);
    s.lastFrameSeconds = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    // Pacing: on the beat, the next frame starts one period after this one was due; a frame that
    // started more than a few milliseconds late restarts the beat from its own start, so that a
    // slow frame never makes the following ones hurry.
    s.paced = false;
    const int rate = s.engine->application().TargetFrameRate();
    if (rate > 0 && !s.engine->application().HasQuit()) {
        if (s.engine->application().NextFrameAtOnce()) {
            // Asked for at once (a step of loading waits for nothing else): the next frame is due
            // now, and the beat starts again from it.
            s.nextDeadline = seconds();
        } else {
            const double period = 1.0 / rate;
            const double start = static_cast<double>(now) / frequency;
            // Late by little (a wake-up's lateness): keep the beat; by more: a new beat from here.
            const double tolerance = std::min(period / 4, 0.004);
            s.nextDeadline = start - s.nextDeadline < tolerance ? s.nextDeadline + period : start + period;
            s.paced = true;
        }
    }
    return !s.engine->application().HasQuit();
}

void SdlEngine::Run() {
    while (RunFrame()) {
    }
}

void SdlEngine::Step(int frames, float seconds) {
    for (int i = 0; i < frames && !impl_->engine->application().HasQuit(); ++i) {
        if (auto& now = impl_->backend.stepped)
            *now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        impl_->FrameOf(seconds);
    }
    impl_->lastCounter = SDL_GetPerformanceCounter();
    impl_->paced = false;
}

Texture SdlEngine::Screenshot() {
    Impl& s = *impl_;
    s.DrawAll(true);
    Texture shot;
    shot.name = "screenshot";
    SDL_GetRendererOutputSize(s.renderer, &shot.width, &shot.height);
    shot.pixels.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot.pixels.data(), shot.width * 4) != 0) {
        s.engine->log().Warning(std::string("The screen cannot be read back: ") + SDL_GetError());
        shot.pixels.assign(shot.pixels.size(), 0);
    }
    SDL_RenderPresent(s.renderer);
    return shot;
}

uint64_t SdlEngine::FramesDrawn() const noexcept { return impl_->framesDrawn; }

uint64_t SdlEngine::CanvasCopies() const noexcept { return impl_->painter->CanvasCopies(); }

uint64_t SdlEngine::CanvasRedraws() const noexcept { return impl_->painter->CanvasRedraws(); }

uint64_t SdlEngine::TexturesMade() const noexcept { return impl_->painter->TexturesMade(); }

uint64_t SdlEngine::TexturesMadeAhead() const noexcept { return impl_->painter->TexturesMadeAhead(); }

double SdlEngine::LastFrameSeconds() const noexcept { return impl_->lastFrameSeconds; }

uint64_t SdlEngine::ClearsLeftOut() const noexcept { return impl_->painter->ClearsLeftOut(); }

uint64_t SdlEngine::ScrollCopies() const noexcept { return impl_->painter->ScrollCopies(); }

uint64_t SdlEngine::ScrollRedraws() const noexcept { return impl_->painter->ScrollRedraws(); }

glm::ivec2 SdlEngine::PixelSize() const noexcept {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {w, h};
}

uint32_t SdlEngine::WindowId() const noexcept { return SDL_GetWindowID(impl_->window); }

bool SdlEngine::DisplayLost() noexcept { return X11DisplayLost(); }

std::string SdlEngine::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 ? info.name : "";
}

void SdlEngine::SetTextureSource(std::function<TexturePtr(std::string_view)> source) {
    impl_->painter->textureSource = std::move(source);
    impl_->painter->SourcesChanged();
}

void SdlEngine::SetUrlOpener(std::function<bool(std::string_view url)> opener) { impl_->backend.urlOpener = std::move(opener); }

void SdlEngine::SetFontSource(std::function<std::filesystem::path(std::string_view)> source) {
    impl_->painter->fontSource = std::move(source);
    impl_->painter->SourcesChanged();
}

void SdlEngine::SetAlerts(NativeAlerts* alerts) noexcept {
    impl_->alerts = alerts;
    impl_->pendingAlertClick.clear();
}

bool SdlEngine::MixerOpen() const noexcept { return impl_->mixer != nullptr; }

int SdlEngine::ChannelsPlaying() const { return impl_->mixer ? impl_->mixer->ChannelsPlaying() : 0; }

}  // namespace Quarrystone::Platform
