#pragma once
// The engine's clocks. Frame times are fixed at the start of each frame: Delta and Now are game
// time (scaled), UnscaledDelta and UnscaledNow ignore the scale. RealSinceStart is read from the
// device's monotonic clock at the call. Device UTC, local and monotonic times come from the
// backend, so a headless test moves them by hand.

#include <chrono>
#include <cstdint>

#include "platform/client_clock.h"

namespace Quarrystone::Platform {

class IEngineBackend;

// A local wall-clock time of the device (UTC shifted by the device's zone offset).
using LocalTime = std::chrono::local_time<UtcTicks>;

class Time {
public:
    explicit Time(IEngineBackend& backend);

    float Delta() const noexcept { return delta_; }
    float UnscaledDelta() const noexcept { return unscaledDelta_; }
    double Now() const noexcept { return now_; }
    double UnscaledNow() const noexcept { return unscaledNow_; }
    // Seconds of real time since the engine started, at the moment of the call.
    double RealSinceStart() const;
    // Frames begun so far (the first frame is 1).
    int64_t FrameCount() const noexcept { return frameCount_; }

    float Scale() const noexcept { return scale_; }
    // Takes effect from the next frame. Negative and non-finite scales are refused (false).
    bool SetScale(float scale) noexcept;

    UtcTime DeviceUtcNow() const;
    LocalTime LocalNow() const;
    std::chrono::steady_clock::time_point MonotonicNow() const;
    // The backend's wall clock (IEngineBackend::WallNow): what a time limit on a peer reads.
    std::chrono::steady_clock::time_point WallNow() const;
    // Seconds on the wall clock since the engine started.
    double WallSinceStart() const;
    // A client clock on this engine's device and monotonic clocks, starting as the device's time.
    ServerSyncedClock MakeClientClock() const;

private:
    friend class Engine;
    void BeginFrame(float unscaledDelta) noexcept;

    IEngineBackend& backend_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point wallStart_;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double now_ = 0.0;
    double unscaledNow_ = 0.0;
    int64_t frameCount_ = 0;
    float scale_ = 1.0f;
};

// Measures elapsed real time on an engine's monotonic clock, like a hand stopwatch: it adds up
// the time between each Start and Stop. A stopwatch that times a peer or a server runs on the
// wall clock instead (Time::WallNow).
class Stopwatch {
public:
    enum class Clock { Monotonic, Wall };
    explicit Stopwatch(const Time& time, Clock clock = Clock::Monotonic) noexcept : time_(&time), clock_(clock) {}

    void Start();
    void Stop();
    void Reset() noexcept;     // stopped, at zero
    void Restart();            // at zero, running
    bool Running() const noexcept { return running_; }
    std::chrono::nanoseconds Elapsed() const;
    int64_t ElapsedMilliseconds() const;

private:
    std::chrono::steady_clock::time_point Now() const;

    const Time* time_;
    Clock clock_;
    std::chrono::nanoseconds total_{0};
    std::chrono::steady_clock::time_point startedAt_{};
    bool running_ = false;
};

}  // namespace Quarrystone::Platform
