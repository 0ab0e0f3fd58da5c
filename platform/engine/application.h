#pragma once
// What the application asks of the platform: quitting, frame rate and quality, focus and pause,
// the device, the data folder and the URL opener.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Quarrystone::Platform {

class Engine;
class IEngineBackend;

struct DeviceInfo {
    std::string id{};          // unique per device; a secret (redacted from the log)
    std::string platform = "Android";   // the platform's name, a setting
    std::string typeName = "Handheld";
    std::string model = "Headless";
    std::string operatingSystem = "Headless";
    int systemMemoryMb = 4096;
    int graphicsMemoryMb = 1024;
};

// Whether the URL opener accepts the link: "https://host..." or a "market:" or "mailto:" link
// with something after the colon (schemes in any case), and no spaces or control characters.
bool IsOpenableUrl(std::string_view url) noexcept;

class Application {
public:
    Application(Engine& engine, IEngineBackend& backend, DeviceInfo device, std::filesystem::path dataPath);

    // Quits at this frame's flush: OnAppQuit reaches every active component and the lifecycle
    // listeners, then every object is destroyed. A second call does nothing.
    void Quit();
    bool QuitRequested() const noexcept { return quitRequested_; }
    bool HasQuit() const noexcept { return hasQuit_; }

    int TargetFrameRate() const noexcept { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) noexcept { targetFrameRate_ = framesPerSecond; }
    // The next frame is wanted at once, not at the frame rate's next beat: asked during a frame by
    // a step of loading whose only wait is that next frame (a screen built a step a frame, see
    // NextFrameAtOnce), and forgotten as the next frame begins. A window runs the frame after one
    // that asked without waiting; a frame that nobody asked for is paced.
    void WantNextFrameAtOnce() noexcept { nextFrameAtOnce_ = true; }
    bool NextFrameAtOnce() const noexcept { return nextFrameAtOnce_; }
    int QualityLevel() const noexcept { return qualityLevel_; }
    void SetQualityLevel(int level, bool applyExpensiveChanges = true) noexcept;
    bool MultiTouch() const noexcept { return multiTouch_; }
    void SetMultiTouch(bool on) noexcept { multiTouch_ = on; }
    bool ScreenSleep() const noexcept { return screenSleep_; }
    void SetScreenSleep(bool allowed) noexcept { screenSleep_ = allowed; }

    bool HasFocus() const noexcept { return focused_; }
    bool IsPaused() const noexcept { return paused_; }
    bool KeyboardVisible() const;

    // Opens the link with the platform when IsOpenableUrl accepts it; otherwise warns and
    // returns false.
    bool OpenUrl(std::string_view url);

    // A PNG of what the screen shows at the end of this frame, `superSize` (at least 1) times the
    // screen's resolution each way, written to `file` (its folder must exist). False, with a
    // warning, when the platform cannot capture the screen.
    bool CaptureScreenshot(const std::filesystem::path& file, int superSize = 1);

    const DeviceInfo& Device() const noexcept { return device_; }
    // Replaces the device id (the preferences restore the one made at the first start). The id is
    // registered with the log's redactor.
    void SetDeviceId(std::string id);
    // The application's own writable folder; it exists.
    const std::filesystem::path& DataPath() const noexcept { return dataPath_; }

private:
    friend class Engine;

    Engine& engine_;
    IEngineBackend& backend_;
    DeviceInfo device_;
    std::filesystem::path dataPath_;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 0;
    bool multiTouch_ = true;
    bool screenSleep_ = true;
    bool focused_ = true;
    bool paused_ = false;
    bool nextFrameAtOnce_ = false;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
};

}  // namespace Quarrystone::Platform
