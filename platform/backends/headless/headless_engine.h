#pragma once
// The headless backend: an engine on manual clocks that draws nothing, driven frame by frame by
// a test or a tool.
//
//   HeadlessEngine eng({.frameSeconds = 1.0f / 60, .seed = 1, .dataPath = tmp});
//   eng.scenes().Register(0, "Boot", BuildBoot);
//   eng.Boot(0);
//   eng.Step(3);                 // three frames of 1/60 s
//   eng.Step(1, 2.0f);           // one frame of 2 s
//   eng.StepUntil([&] { return done; }, 600);
//   eng.AdvanceRealtime(31);     // 31 s pass on every clock, no frame runs
//   eng.SetFocus(false);         // delivered in the next frame's event phase
//
// Real time passes only through Step (each frame's length passes before the frame runs) and
// AdvanceRealtime; so does the wall clock, unless the config puts it on the machine's clock.
// Every log line is kept in `logs()`; none goes to the console unless asked.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

struct HeadlessConfig {
    float frameSeconds = 1.0f / 60.0f;
    uint64_t seed = 1;
    std::filesystem::path dataPath{};   // empty: no data folder
    // The device's clocks at start-up: 2026-01-01 00:00:00 UTC, in a zone one hour east.
    UtcTime startUtc = UtcTime(UtcTicks(17'672'256'000'000'000));
    UtcTicks localOffset = std::chrono::hours(1);
    DeviceInfo device = {.id = "headless-device-0001"};
    bool echoLog = false;             // also write the log to the console
    // Keep every log line for logs() (what tests read); a program that runs for long turns it
    // off, or its lines pile up for as long as it runs.
    bool recordLog = true;
    // The wall clock (Time::WallNow) is the machine's monotonic clock rather than the virtual
    // one: a run against real peers whose frames outrun real time, so that the limits on a
    // silent peer still count real seconds.
    bool realWallClock = false;
    // The screen's pixels as a capture sees them (the interface's default screen): a capture
    // writes a blank picture of this size times its factor, so that where and how big it is can
    // be checked without drawing.
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class HeadlessEngine {
public:
    explicit HeadlessEngine(HeadlessConfig config = {});
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Engine& engine() noexcept { return *engine_; }
    Time& time() noexcept { return engine_->time(); }
    Scenes& scenes() noexcept { return engine_->scenes(); }
    Application& application() noexcept { return engine_->application(); }
    Logger& log() noexcept { return engine_->log(); }
    const RecordingLogSink& logs() const noexcept { return *recorder_; }

    void Boot(int buildIndex) { engine_->Boot(buildIndex); }
    // Runs `frames` frames of `seconds` each (the configured frame length when negative).
    void Step(int frames = 1, float seconds = -1.0f);
    // Steps until the predicate holds after a frame, at most maxFrames frames; whether it held.
    // A predicate that already holds runs no frame.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);
    // Lets real time pass on the monotonic and device clocks without running a frame.
    void AdvanceRealtime(double seconds);

    void SetFocus(bool focused) { engine_->PostFocus(focused); }
    void SetPaused(bool paused) { engine_->PostPause(paused); }
    // Leaving the application as a phone does: focus goes, then the application pauses.
    void GoToBackground();
    // Coming back: the pause ends, then focus returns.
    void ReturnFromBackground();
    void SetKeyboardVisible(bool visible) noexcept { backend_.keyboard = visible; }
    // Sets the device's UTC clock (the monotonic clock is not moved).
    void SetDeviceUtc(UtcTime now) noexcept { backend_.shift += now - backend_.DeviceUtcNow(); }
    // The links handed to the platform's opener, in order.
    const std::vector<std::string>& OpenedUrls() const noexcept { return backend_.opened; }
    // The screen captures written, in order.
    const std::vector<std::filesystem::path>& Screenshots() const noexcept { return backend_.captures; }
    int64_t FrameCount() const noexcept { return engine_->time().FrameCount(); }
    float FrameSeconds() const noexcept { return frameSeconds_; }

private:
    struct Backend final : IEngineBackend {
        UtcTime start;
        UtcTicks shift{};                  // the device clock set by hand
        std::chrono::nanoseconds elapsed{};
        UtcTicks offset{};
        bool keyboard = false;
        bool realWall = false;
        std::vector<std::string> opened;

        UtcTime DeviceUtcNow() const override {
            return start + shift + std::chrono::duration_cast<UtcTicks>(elapsed);
        }
        UtcTicks LocalUtcOffset() const override { return offset; }
        std::chrono::steady_clock::time_point MonotonicNow() const override {
            return std::chrono::steady_clock::time_point(std::chrono::hours(1) + elapsed);
        }
        std::chrono::steady_clock::time_point WallNow() const override {
            return realWall ? std::chrono::steady_clock::now() : MonotonicNow();
        }
        bool KeyboardVisible() const override { return keyboard; }
        bool OpenUrl(std::string_view url) override {
            opened.emplace_back(url);
            return true;
        }
        bool CaptureScreenshot(const std::filesystem::path& file, int superSize) override;
        void Advance(double seconds);
        int screenWidth = 0, screenHeight = 0;
        std::vector<std::filesystem::path> captures;
    };

    Backend backend_;
    float frameSeconds_;
    std::shared_ptr<RecordingLogSink> recorder_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace Quarrystone::Platform
