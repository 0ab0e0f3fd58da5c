#pragma once
// The client's clock in UTC. Every countdown on the screens and every time-based rule of the
// player records reads "now" from here: the device's UTC time until the game server has told us
// its time, then the server's time of the last ping reply plus the real time elapsed since that
// reply arrived. Code that reads the clock takes an IClientClock, so tests can set the time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ratio>

namespace Quarrystone::Platform {

// 100-nanosecond ticks, the resolution of the server's date and time values.
using UtcTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// A UTC instant counted from the Unix epoch in UtcTicks; the range covers years 1 to 9999.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, UtcTicks>;

class IClientClock {
public:
    virtual ~IClientClock() = default;
    // The current UTC time of the server clock. Never fails.
    virtual UtcTime ClientTimeUTC() const = 0;
};

// The device's UTC time now.
UtcTime DeviceUtcNow();

// The application's clock. Before the first server time arrives (and in offline mode, where none
// ever does) it is the device's UTC time. After that it is the server time of the last reply plus
// the time elapsed since the reply arrived, measured on a monotonic clock, so that setting the
// device's clock neither moves it nor runs it backwards. Main thread only.
class ServerSyncedClock final : public IClientClock {
public:
    using DeviceTimeSource = std::function<UtcTime()>;
    using MonotonicSource = std::function<std::chrono::steady_clock::time_point()>;

    // On the device's system and steady clocks.
    ServerSyncedClock();
    // On the given sources, which must not be empty.
    ServerSyncedClock(DeviceTimeSource deviceTime, MonotonicSource monotonic);

    // A server ping reply carrying the server's time has just arrived.
    void OnServerTime(UtcTime serverTime);
    bool HasServerTime() const noexcept { return sync_.has_value(); }

    UtcTime ClientTimeUTC() const override;

private:
    struct Sync {
        UtcTime serverTime;
        std::chrono::steady_clock::time_point receivedAt;
    };

    DeviceTimeSource deviceTime_;
    MonotonicSource monotonic_;
    std::optional<Sync> sync_;
};

// A clock that stands still until it is set or advanced, for tests and tools.
class ManualClientClock final : public IClientClock {
public:
    explicit ManualClientClock(UtcTime now = UtcTime()) : now_(now) {}

    void Set(UtcTime now) noexcept { now_ = now; }
    void Advance(UtcTicks elapsed) noexcept { now_ += elapsed; }

    UtcTime ClientTimeUTC() const override { return now_; }

private:
    UtcTime now_;
};

}  // namespace Quarrystone::Platform
