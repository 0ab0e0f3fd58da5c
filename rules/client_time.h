#pragma once
// The client clock in the form the shared records use: a UTC DateTime. Screens and rule lookups
// pass ClientTimeUTC(clock) as "now" to the time-based operations of the player records, such
// as SevenDayLog::UpdateLogOffset.

#include <algorithm>

#include "platform/client_clock.h"
#include "rules/json/date_time.h"

namespace Quarrystone::Drovn {

// The instant as a UTC DateTime; instants outside years 1 to 9999 are held at the nearer end.
inline DateTime ToDateTime(Platform::UtcTime time) noexcept {
    const int64_t sinceEpoch = time.time_since_epoch().count();
    const int64_t ticks = std::clamp(sinceEpoch, -DateTime::UnixEpochTicks, DateTime::MaxTicks - DateTime::UnixEpochTicks);
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

// A DateTime (taken as UTC whatever its marker, as the records compare them) as a clock instant.
inline Platform::UtcTime ToUtcTime(DateTime time) noexcept {
    return Platform::UtcTime(Platform::UtcTicks(time.Ticks() - DateTime::UnixEpochTicks));
}

// The current time of the client clock as a UTC DateTime.
inline DateTime ClientTimeUTC(const Platform::IClientClock& clock) { return ToDateTime(clock.ClientTimeUTC()); }

}  // namespace Quarrystone::Drovn
