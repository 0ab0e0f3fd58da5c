#pragma once
// Tier names, countdowns and time-ago stamps as the menus show them, from the localization table's
// texts (their placeholders {0} and {1} filled with whole numbers).
//
// In the countdowns d, h, m and s are the day, hour (0 to 23), minute and second parts of the span,
// and its totals (days, hours, minutes) the whole span in that unit. A negative span reads "--".

#include <cstdint>
#include <string>

#include "platform/client_clock.h"
#include "platform/text/localization.h"

namespace Quarrystone::Drovn::Game {

class UIStringUtils {
public:
    using Span = Platform::UtcTicks;

    // Above 8 the key "PrestigeTier_" with tier − 9; else "TierNumber" with tier + 1.
    static std::string TierName(const Platform::Localization& texts, int32_t tier);
    // The long form: days (and hours), hours (and minutes), minutes (and seconds) or seconds;
    // the second part only with displayDualValues, and when it is 0 only with displayZeroValues.
    static std::string TimeStringForSeconds(const Platform::Localization& texts, Span timeSpan, bool displayZeroValues,
                                            bool displayDualValues);
    // The clock form: days as the long form, then "hh:mm", "mm:ss" or "00:ss".
    static std::string TimeStringForSecondsShort(const Platform::Localization& texts, Span timeSpan,
                                                 bool displayZeroValues, bool displayDualValues);
    // How long ago myTime was by the controller's client clock: empty without a controller (a
    // null clock) and for a time still to come.
    static std::string TimeAgo(const Platform::Localization& texts, const Platform::IClientClock* clientClock,
                               Platform::UtcTime myTime);
};

}  // namespace Quarrystone::Drovn::Game
