/*
 * Keeps an engine's frame times and reads its other clocks through the backend. BeginFrame fixes
 * the deltas and running sums for a whole frame, so they hold still until it runs again, while
 * device, monotonic and wall times are fetched at each call. Stopwatch measures on one of the last
 * two and sums the spans between Start and Stop.
 */
#include "platform/engine/time.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

Time::Time(IEngineBackend& backend)
    : backend_(backend), start_(backend.MonotonicNow()), wallStart_(backend.WallNow()) {}

double Time::RealSinceStart() const {
    return std::chrono::duration<double>(backend_.MonotonicNow() - start_).count();
}

bool Time::SetScale(float scale) noexcept {
    if (!std::isfinite(scale) || scale < 0.0f) return false;
    scale_ = scale;
    return true;
}

void Time::BeginFrame(float unscaledDelta) noexcept {
    // A bad delta counts as zero: the frame is still numbered, but the frame times do not move.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    ++frameCount_;
    unscaledDelta_ = unscaledDelta;
    delta_ = unscaledDelta * scale_;
    unscaledNow_ += unscaledDelta_;
    now_ += delta_;
}

UtcTime Time::DeviceUtcNow() const { return backend_.DeviceUtcNow(); }

LocalTime Time::LocalNow() const {
    return LocalTime((backend_.DeviceUtcNow() + backend_.LocalUtcOffset()).time_since_epoch());
}

std::chrono::steady_clock::time_point Time::MonotonicNow() const { return backend_.MonotonicNow(); }
std::chrono::steady_clock::time_point Time::WallNow() const { return backend_.WallNow(); }

double Time::WallSinceStart() const {
    return std::chrono::duration<double>(backend_.WallNow() - wallStart_).count();
}

ServerSyncedClock Time::MakeClientClock() const {
    // The lambdas hold the backend, not this Time, so the backend must outlive the client clock.
    IEngineBackend* backend = &backend_;
    return ServerSyncedClock([backend] { return backend->DeviceUtcNow(); },
                             [backend] { return backend->MonotonicNow(); });
}

std::chrono::steady_clock::time_point Stopwatch::Now() const {
    return clock_ == Clock::Wall ? time_->WallNow() : time_->MonotonicNow();
}

void Stopwatch::Start() {
    // Starting again while running must not move startedAt_, or the time since the first Start
    // would be lost.
    if (running_) return;
    running_ = true;
    startedAt_ = Now();
}

void Stopwatch::Stop() {
    if (!running_) return;
    total_ += Now() - startedAt_;
    running_ = false;
}

void Stopwatch::Reset() noexcept {
    total_ = {};
    running_ = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

std::chrono::nanoseconds Stopwatch::Elapsed() const {
    auto elapsed = total_;
    if (running_) elapsed += Now() - startedAt_;
    return elapsed;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    // The cast drops the fraction: 1.9 ms reads as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
}

}  // namespace Quarrystone::Platform
