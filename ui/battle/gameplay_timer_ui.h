#pragma once
// The battle's time bar beside the clock text: it fills from the battle's start to its time limit,
// with markers at the end of the start phase and the start of the end phase; in overtime the
// markers go and, after a short drain, the bar fills again over the overtime in its own colour.

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/widgets.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class GameplayTimerUI : public Platform::Component {
public:
    // The elapsed time; its fill's image takes the bar's colour.
    Platform::Ref<Platform::Slider> currentTimeSlider;
    // Markers: their handles are what shows.
    Platform::Ref<Platform::Slider> startGameEndTimeSlider, endGameStartTimeSlider;
    Platform::Color defaultBarColor{0.95f, 0.8f, 0.25f, 1.0f};
    Platform::Color overtimeBarColor{0.9f, 0.2f, 0.15f, 1.0f};
    float overtimeTweenDuration = 0.5f;
    Platform::Ease overtimeTweenEase = Platform::Ease::Linear;

    GameSimulationContext* context = nullptr;
    // The match's limits in whole seconds (0 for a limit below one second: the bar then stays full).
    float gameDuration = 0.0f;
    float overtimeDuration = 0.0f;
    bool cursorsActive = false;
    bool tweenActive = false;

    void Initialize(GameSimulationContext* simContext);
    // The bar after the battle's current frame (also run once per rendered frame).
    void Refresh();
    void SetSliderCursorActive(bool isActive);
    // Overtime begins: the bar drains to 0, then takes the overtime colour.
    void DoSuddenDeathAnimation();

protected:
    void OnFrame() override { Refresh(); }

private:
    void SetFillColor(Platform::Color color);
};

}  // namespace Quarrystone::Drovn::Game
