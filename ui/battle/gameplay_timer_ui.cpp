/*
 * Drives the battle's time bar from the lockstep simulation's frame count instead of a clock of
 * its own. Initialize must run first, since it takes the limits and marker places from the match
 * rules and stores the context pointer that Refresh reads. Refresh then recomputes the bar from
 * scratch on each call, so a skipped call loses nothing. While the overtime drain runs,
 * tweenActive keeps Refresh from writing the bar's value, and the drain's completion hands it
 * back.
 */
#include "ui/battle/gameplay_timer_ui.h"

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "rules/battle_ruleset.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace {

void SetHandleShown(const Platform::Ref<Platform::Slider>& slider, bool shown) {
    if (!slider || !slider->handleRect) return;
    if (auto* image = slider->handleRect->object().Find<Platform::Image>()) image->SetEnabled(shown);
}

}  // namespace

// The context is kept as a plain pointer and read in each Refresh, so it must outlive its use
// here. Without match rules both limits become 0.
void GameplayTimerUI::Initialize(GameSimulationContext* simContext) {
    context = simContext;
    const auto* match =
        context && context->ruleset && context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
    gameDuration = match ? static_cast<float>(match->TimeLimit / 1000) : 0.0f;
    overtimeDuration = match ? static_cast<float>(match->OvertimeTimeLimit / 1000) : 0.0f;
    // Both divisions count whole seconds: a marker at 30500 ms in a 120 s match sits at 30 / 120 =
    // 0.25.
    const auto marker = [this](int32_t ms) {
        return gameDuration > 0.0f ? static_cast<float>(ms / 1000) / gameDuration : 0.0f;
    };
    if (startGameEndTimeSlider) startGameEndTimeSlider->SetValueWithoutNotify(match ? marker(match->StartGameEndTime) : 0.0f);
    if (endGameStartTimeSlider) endGameStartTimeSlider->SetValueWithoutNotify(match ? marker(match->EndGameStartTime) : 0.0f);
    tweenActive = false;
    SetFillColor(defaultBarColor);
}

void GameplayTimerUI::Refresh() {
    if (!context || !context->lockstepSimulation || !currentTimeSlider) return;
    // A simulation frame lasts 50 ms, so frame 1200 gives 60 s.
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame() * 50) / 1000.0f;
    // Without a time limit of a whole second there is nothing to measure: the bar stays full.
    const float share = gameDuration > 0.0f ? t / gameDuration : 1.0f;
    if (!tweenActive) currentTimeSlider->SetValueWithoutNotify(gameDuration > 0.0f ? share : 1.0f);
    bool showCursors = true;
    // A share of exactly 1 still counts as regular time. Past it the bar measures overtime alone:
    // at 150 s, with limits of 120 s and 60 s, it shows 30 / 60 = 0.5.
    if (gameDuration > 0.0f && share > 1.0f) {
        if (startGameEndTimeSlider) startGameEndTimeSlider->SetValueWithoutNotify(0.0f);
        if (endGameStartTimeSlider) endGameStartTimeSlider->SetValueWithoutNotify(0.0f);
        if (!tweenActive)
            currentTimeSlider->SetValueWithoutNotify(overtimeDuration > 0.0f ? (t - gameDuration) / overtimeDuration
                                                                              : 1.0f);
        showCursors = false;
    }
    // Handles are switched only on a change, not every frame.
    if (showCursors != cursorsActive) SetSliderCursorActive(showCursors);
}

void GameplayTimerUI::SetSliderCursorActive(bool isActive) {
    SetHandleShown(startGameEndTimeSlider, isActive);
    SetHandleShown(endGameStartTimeSlider, isActive);
    cursorsActive = isActive;
}

void GameplayTimerUI::DoSuddenDeathAnimation() {
    if (!currentTimeSlider) return;
    // Set before the tween starts, or Refresh would overwrite the draining value each frame.
    tweenActive = true;
    Toolkit::TweenMember(currentTimeSlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify, 0.0f,
                         overtimeTweenDuration)
        .SetEase(overtimeTweenEase)
        .OnComplete([self = Platform::Ref<GameplayTimerUI>(*this)] {
            // The reference is checked because the component may be gone when the tween ends.
            if (!self) return;
            self->tweenActive = false;
            self->SetFillColor(self->overtimeBarColor);
        });
}

void GameplayTimerUI::SetFillColor(Platform::Color color) {
    if (!currentTimeSlider || !currentTimeSlider->fillRect) return;
    if (auto* image = currentTimeSlider->fillRect->object().Find<Platform::Image>()) image->color = color;
}

}  // namespace Quarrystone::Drovn::Game
