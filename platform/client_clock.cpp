/*
 * Pairs the last server time with a monotonic reading taken when it was handed over, and derives
 * the current time from the two.
 */
#include "platform/client_clock.h"

#include <stdexcept>
#include <utility>

namespace Quarrystone::Platform {

UtcTime DeviceUtcNow() {
    return std::chrono::time_point_cast<UtcTicks>(std::chrono::system_clock::now());
}

ServerSyncedClock::ServerSyncedClock()
    : ServerSyncedClock(DeviceUtcNow, [] { return std::chrono::steady_clock::now(); }) {}

ServerSyncedClock::ServerSyncedClock(DeviceTimeSource deviceTime, MonotonicSource monotonic)
    : deviceTime_(std::move(deviceTime)), monotonic_(std::move(monotonic)) {
    if (!deviceTime_ || !monotonic_) throw std::invalid_argument("ServerSyncedClock needs both time sources");
}

// Each reply replaces both values together, so the clock may step either way at that moment.
void ServerSyncedClock::OnServerTime(UtcTime serverTime) { sync_ = Sync{serverTime, monotonic_()}; }

UtcTime ServerSyncedClock::ClientTimeUTC() const {
    if (!sync_) return deviceTime_();
    // The cast truncates to whole ticks: 250 ns counts as 2.
    const auto elapsed = std::chrono::duration_cast<UtcTicks>(monotonic_() - sync_->receivedAt);
    return sync_->serverTime + elapsed;
}

}  // namespace Quarrystone::Platform
