#pragma once
// The season strip: the season's name, the days it has left ("Today" on its last day, "Delayed"
// once its end has passed) and a slider that fills as it runs out. Days are calendar days: each
// date is cut to the start of its day before the count.

#include <cstdint>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "rules/json/date_time.h"
#include "rules/seasons.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

// What the strip shows for a season at `now`.
struct SeasonStrip {
    int64_t daysLeft = 0;
    bool shown = false;          // the season ends on a later day than the one before it
    float sliderTarget = 1;      // the elapsed part of the season (above 1 once delayed)
};
SeasonStrip SeasonStripAt(const SharedDataDefinitions::SeasonRule& season, DateTime now);

class SeasonStatusUI : public SeasonStatusStrip {
public:
    // Computes and shows the strip from the meta rules' season at the client clock; the slider at 0.
    void Initialize() override;
    // The slider from its current value to its target over 0.6 s (the caller may sequence it).
    Platform::Tween DoSliderTween() override;
    // The slider at its target at once.
    void SnapSliderToEnd();

    Platform::Ref<Platform::Text> seasonTitle, seasonDaysRemaining;
    Platform::Color daysRemainingColor{1, 1, 1, 1}, delayedColor{0.95f, 0.35f, 0.3f, 1};
    Platform::Ref<Platform::Slider> daysRemainingSlider;
    float daysRemainingSliderValue = 0;
    float daysRemainingPercent = 0;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    // The slider's value, stored and shown (the slider tween's setter).
    void SetDaysRemainingPercent(float percent);
};

}  // namespace Quarrystone::Drovn::Game
