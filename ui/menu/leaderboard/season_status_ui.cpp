/*
 * Turns a season's two end dates and the client clock into a day count, a visibility flag and a
 * slider target, and writes them to the strip's widgets. SeasonStripAt does the arithmetic without
 * a screen. Initialize stores its target in daysRemainingSliderValue and leaves the slider at 0;
 * DoSliderTween and SnapSliderToEnd later bring the slider to that stored target, so both belong
 * after Initialize.
 */
#include "ui/menu/leaderboard/season_status_ui.h"

#include "app/game_master.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Whole-number division drops the time of day: 23:30 and 00:30 of the next day are one day apart.
int64_t DayOf(DateTime t) { return t.Ticks() / DateTime::TicksPerDay; }

constexpr float kSliderSeconds = 0.6f;

}  // namespace

SeasonStrip SeasonStripAt(const SharedDataDefinitions::SeasonRule& season, DateTime now) {
    SeasonStrip strip;
    const int64_t end = DayOf(season.ActiveSeasonEndDate);
    const int64_t previous = DayOf(season.PreviousSeasonEndDate);
    strip.daysLeft = end - DayOf(now);
    strip.shown = end > previous;
    const int64_t length = end - previous;
    // Ends on the 1st and the 29th with now on the 22nd give 1 - 7/28 = 0.75. A length below 1
    // takes 1, which also avoids a division by zero.
    strip.sliderTarget =
        length < 1 ? 1.0f : static_cast<float>(1.0 - static_cast<double>(strip.daysLeft) / static_cast<double>(length));
    return strip;
}

void SeasonStatusUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(seasonTitle);
    visit(seasonDaysRemaining);
    visit(daysRemainingSlider);
}

void SeasonStatusUI::Initialize() {
    GameMaster* master = GameMaster::instance(engine());
    // Without these rules the strip stays as it was, its active state included.
    if (!master || !master->MetaRuleset || !master->MetaRuleset->SeasonRule) return;
    const SharedDataDefinitions::SeasonRule& season = *master->MetaRuleset->SeasonRule;
    const SeasonStrip strip = SeasonStripAt(season, ToDateTime(master->ClientTimeUTC()));
    object().SetActive(strip.shown);
    daysRemainingPercent = 0;
    daysRemainingSliderValue = strip.sliderTarget;
    if (Platform::Slider* slider = daysRemainingSlider.get()) slider->SetValueWithoutNotify(0);
    const Platform::Localization& table = Platform::Localization::Of(engine());
    if (Platform::Text* title = seasonTitle.get()) title->SetText(table.Format("Season", {season.SeasonId}));
    if (Platform::Text* days = seasonDaysRemaining.get()) {
        // Set back on each call, since an earlier delayed season leaves delayedColor on the text.
        days->color = daysRemainingColor;
        if (strip.daysLeft == 0) {
            days->SetText(table.Get("Today"));
        } else if (strip.daysLeft < 0) {
            days->SetText(table.Get("Delayed"));
            days->color = delayedColor;
        } else {
            days->SetText(table.Format("CountdownDays", {strip.daysLeft}));
        }
    }
}

Platform::Tween SeasonStatusUI::DoSliderTween() {
    return Toolkit::TweenMemberOf(*this, &SeasonStatusUI::daysRemainingPercent, &SeasonStatusUI::SetDaysRemainingPercent,
                                  daysRemainingSliderValue, kSliderSeconds)
        .SetEase(Platform::Ease::OutQuad);
}

void SeasonStatusUI::SnapSliderToEnd() { SetDaysRemainingPercent(daysRemainingSliderValue); }

void SeasonStatusUI::SetDaysRemainingPercent(float percent) {
    daysRemainingPercent = percent;
    if (Platform::Slider* slider = daysRemainingSlider.get()) slider->SetValueWithoutNotify(percent);
}

}  // namespace Quarrystone::Drovn::Game
