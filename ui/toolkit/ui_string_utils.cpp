/*
 * Turns tiers, countdown spans and past times into menu text. The two countdown forms split the
 * span into day, hour, minute and second parts, share one helper for negative spans and those of a
 * day or more, and then choose by the largest unit reached. The range checks run in order, so a
 * branch relies on the earlier ones having returned.
 */
#include "ui/toolkit/ui_string_utils.h"

#include <chrono>

#include "platform/text/text_format.h"

namespace Quarrystone::Drovn::Game {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The parts of a span that is not negative.
struct Parts {
    // The casts drop fractions, so 59.9 seconds counts as 59. A span of 90,061 seconds gives 1 in
    // all four parts.
    int64_t d, h, m, s;
    explicit Parts(Platform::UtcTicks span)
        : d(std::chrono::duration_cast<days>(span).count()),
          h(std::chrono::duration_cast<hours>(span).count() % 24),
          m(std::chrono::duration_cast<minutes>(span).count() % 60),
          s(std::chrono::duration_cast<seconds>(span).count() % 60) {}
};

// The first two rules of both countdown forms; empty when neither applies.
std::string DaysOrNothing(const Platform::Localization& texts, Platform::UtcTicks span, const Parts& p,
                          bool displayZeroValues, bool displayDualValues) {
    if (span < Platform::UtcTicks::zero()) return "--";
    if (span >= days(1)) {
        if (displayDualValues && (p.h != 0 || displayZeroValues)) return texts.Format("CountdownDaysHours", {p.d, p.h});
        return texts.Format("CountdownDays", {p.d});
    }
    return {};
}

}  // namespace

std::string UIStringUtils::TierName(const Platform::Localization& texts, int32_t tier) {
    // Tier 8 is shown as number 9, while tier 9 takes the key PrestigeTier_0.
    if (tier > 8) return texts.Get("PrestigeTier_" + std::to_string(int64_t{tier} - 9));
    return texts.Format("TierNumber", {int64_t{tier} + 1});
}

std::string UIStringUtils::TimeStringForSeconds(const Platform::Localization& texts, Span span, bool displayZeroValues,
                                                bool displayDualValues) {
    // Parts needs a span that is not negative, hence the clamp; the helper still gets the real
    // span, so a negative one yields "--".
    const Parts p(span < Span::zero() ? Span::zero() : span);
    if (std::string days = DaysOrNothing(texts, span, p, displayZeroValues, displayDualValues); !days.empty()) return days;
    if (span >= hours(1)) {
        if (displayDualValues && (p.m != 0 || displayZeroValues)) return texts.Format("CountdownHoursMinutes", {p.h, p.m});
        return texts.Format("CountdownHours", {p.h});
    }
    if (span >= minutes(1)) {
        // With dual values, 125 seconds shows 2 and 5, but 120 shows the minutes alone unless
        // displayZeroValues is set.
        if (displayDualValues && (p.s != 0 || displayZeroValues))
            return texts.Format("CountdownMinutesSeconds", {p.m, p.s});
        return texts.Format("countdownMinutes", {p.m});   // this key begins with a lower-case c
    }
    return texts.Format("CountdownSeconds", {p.s});
}

std::string UIStringUtils::TimeStringForSecondsShort(const Platform::Localization& texts, Span span,
                                                     bool displayZeroValues, bool displayDualValues) {
    const Parts p(span < Span::zero() ? Span::zero() : span);
    if (std::string days = DaysOrNothing(texts, span, p, displayZeroValues, displayDualValues); !days.empty()) return days;
    // 3,725 seconds reads 01:02, as hours and minutes, while 125 reads 02:05, as minutes and
    // seconds. The two display switches matter in this form only from a day up.
    if (span >= hours(1)) return Platform::FormatText("{0:00}:{1:00}", {p.h, p.m});
    if (span >= minutes(1)) return Platform::FormatText("{0:00}:{1:00}", {p.m, p.s});
    return Platform::FormatText("00:{0:00}", {p.s});
}

std::string UIStringUtils::TimeAgo(const Platform::Localization& texts, const Platform::IClientClock* clientClock,
                                   Platform::UtcTime myTime) {
    if (!clientClock) return {};
    const Span span = clientClock->ClientTimeUTC() - myTime;
    if (span < Span::zero()) return {};
    const Parts p(span);
    if (span < seconds(60)) return texts.Format("SecondsAgo", {p.s});
    if (span < seconds(120)) return texts.Format("MinutesAgo", {1});
    if (span < seconds(3600)) return texts.Format("MinutesSecondsAgo", {p.m, p.s});
    // Under 48 hours the total hour count is shown, since p.h starts again at 24: 30 hours must
    // give 30, not 6.
    if (span < seconds(172800))
        return texts.Format("HoursMinutesAgo", {std::chrono::duration_cast<hours>(span).count(), p.m});
    if (span < seconds(2592000)) return texts.Format("DaysAgo", {p.d});
    // Months are blocks of 30 days, and at least 1 here because shorter spans have returned: 59
    // days give 1, 60 give 2.
    const int64_t months = p.d / 30;
    if (months < 2) return texts.Get("MonthAgo");
    return texts.Format("MonthsAgo", {months});
}

}  // namespace Quarrystone::Drovn::Game
