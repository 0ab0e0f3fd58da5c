/*
 * Drives the battle display from a coroutine that BindBattle restarts for each battle. Each pass
 * calls Tick, which derives the battle time from the simulation's frame number, compares it with
 * the phase end in rseconds, starts the banners when a phase changes, writes the clock text and
 * hands the time to UpdateRuneDisplays. The gates and the timer blink run as separate routines on
 * the same component, so stopping all routines ends them too. ShowEndGame writes the final length
 * into the same clock text, and the clock routine stops once the end screen is up.
 */
#include "ui/battle/battle_clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/rune_factory.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "rules/battle_ruleset.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/gameplay_timer_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;
using Platform::Tweens;

namespace {

// At least two digits, as the "00" format writes an integer (a negative one keeps its sign).
std::string TwoDigits(int64_t value) {
    // Negating in unsigned arithmetic also covers the lowest int64, whose positive counterpart
    // does not fit the signed type. For -5 the magnitude is 5, padded to "05" and returned as
    // "-05".
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Narrowing to float first gives the shortest text that reads back as that float, such as "12.1",
// without the extra digits a double may carry. to_chars writes no terminator, so the string is
// built from the range.
std::string ClockSecondsText(double seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(seconds)).ptr;
    return std::string(text, end);
}

// A float of battle time truncated to whole seconds; what no int64 can hold (a length that is not
// a number, or out of range) counts as 0.
int64_t WholeSeconds(double seconds) {
    // The bound lies well inside the int64 range; converting a larger value, an infinity or a NaN
    // to an integer would be undefined behaviour.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) return 0;
    return static_cast<int64_t>(std::trunc(seconds));
}

// Null when the context, its ruleset or the match part of the ruleset is absent, so callers need a
// single test.
const SDD::MatchRuleset* MatchOf(const GameSimulationContext* context) {
    return context && context->ruleset && context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
}

bool FirstTutorialMatch(Platform::Engine& engine) {
    return TutorialUI::shared(engine).activeTutorial == SDD::Tutorial::TutorialFirstMatch;
}


}  // namespace

std::string BattleClock::LengthText(int64_t minutes, int64_t seconds) {
    // Wide values are not cut: 75 minutes and 5 seconds give "75:05".
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string BattleClock::Localized(const std::string& key) const {
    // A key the table lacks shows as itself (the keys of these texts are readable English).
    return Toolkit::TextOrKey(const_cast<BattleClock*>(this)->engine(), key);
}

void BattleClock::SetClockColor(Platform::Color color) {
    if (gameTime) gameTime->color = color;
}

// ----- the set-up's share -----

void BattleClock::BindBattle(GameSimulationContext* context) {
    if (gameplayTimerUI) gameplayTimerUI->Initialize(context);
    if (overtimeLabel) overtimeLabel->transform().SetLocalScale({0, 0, 0});
    for (const auto* group : {&overtimeBanner, &suddenDeathLabel, &speedUpBanner, &speedUpLabel})
        if (*group) (*group)->SetAlpha(0.0f);
    SetClockColor(defaultTimerColor);
    if (TutorialUI* tutorial = TutorialUI::instance(engine()); tutorial && tutorial->delayTimerUI)
        Toolkit::Show(timerDisplay, false);
    // A battle already running when it is bound skips the opening and has its gates removed;
    // otherwise, and with no context, they stand closed and wait for StartGameGates.
    if (context && context->score.gameRunning) EndGameGates();
    else ResetGameGates();
    // Ends the clock of the previous battle, so that two never tick side by side. A blink stopped
    // here never reaches the line that clears its flag, so the flag is cleared by hand; left set,
    // it would keep StartTimerBlinking from starting a new routine.
    StopAllRoutines();
    blinkRunning_ = false;
    if (object().ActiveInHierarchy()) StartRoutine(CheckGameTime());
}

void BattleClock::ContextRemoved() {
    if (gameplayTimerUI) gameplayTimerUI->context = nullptr;
}

// ----- the clock routine -----

Platform::Routine BattleClock::CheckGameTime() {
    bool first = true;
    for (;;) {
        // The first pass runs even without a context, so that Tick can set rseconds and the colour
        // afresh; on later passes a lost hub or context ends the routine.
        if (!first && !(hub && hub->context)) co_return;
        // Stopping here also keeps the battle length that ShowEndGame wrote from being overwritten
        // by the remaining time.
        if (hub && hub->endOfBattle->endGameUI && hub->endOfBattle->endGameUI->ActiveInHierarchy()) co_return;
        Tick(first);
        first = false;
        co_await Platform::WaitSeconds(1.0f);
    }
}

void BattleClock::Tick(bool first) {
    GameSimulationContext* context = hub ? hub->context : nullptr;
    const SDD::MatchRuleset* match = MatchOf(context);
    if (first) {
        // Milliseconds to whole seconds, the fraction dropped: 180500 gives 180. Without a ruleset
        // the phase ends at 0.
        rseconds = match ? match->TimeLimit / 1000 : 0;
        SetClockColor(defaultTimerColor);
    }
    if (!context || !context->lockstepSimulation || !match) return;
    const int32_t fps = context->lockstepSimulation->SimulationFramesPerSecond();
    if (fps <= 0) return;
    // Taken from the frame count, not from adding up the one-second waits, so late wake-ups do not
    // build up an error. Frame 450 at 30 frames per second is 15 s.
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame()) / static_cast<float>(fps);

    // With a phase end of 180 and the default warning time of 10, the colour changes from t = 170
    // on. A battle still at frame 0 is left out, however short its limit.
    if (t != 0.0f && static_cast<float>(rseconds) - t <= timeLeftWarningTime && gameTime &&
        gameTime->color != timeLeftWarningColor)
        SetClockColor(timeLeftWarningColor);
    const bool firstMatch = FirstTutorialMatch(engine());
    // The flag makes the banner play once although the condition stays true on later ticks. The
    // first tutorial match gets neither this speed-up nor the sudden death below.
    if (!endGameSpeedUpBegun && t > static_cast<float>(match->EndGameStartTime / 1000) && !firstMatch) {
        DoSpeedUpAnimation();
        endGameSpeedUpBegun = true;
    }
    if (t > static_cast<float>(rseconds) && !firstMatch) {
        // Moves the phase end from the time limit to the end of overtime: 180000 and 60000 ms give
        // 240. While t stays within the new end, the branch is not taken again.
        rseconds = (static_cast<int64_t>(match->TimeLimit) + match->OvertimeTimeLimit) / 1000;
        DoSuddenDeathAnimation();
        if (gameplayTimerUI) gameplayTimerUI->DoSuddenDeathAnimation();
    }
    // Computed after the possible switch to overtime, so the text already counts towards the new
    // end. 125.4 s left gives 2 minutes and 125 % 60 = 5 seconds, shown as "02:05".
    const float remaining = static_cast<float>(rseconds) - t;
    if (gameTime) {
        const int64_t minutes = WholeSeconds(remaining / 60.0f) % 60;
        const int64_t seconds = WholeSeconds(remaining) % 60;
        gameTime->SetText(LengthText(minutes, seconds));
    }
    UpdateRuneDisplays(t);
}

// Uses the hub, its context and the match ruleset without testing them: Tick has already returned
// if one is missing, and another caller would have to check the same.
void BattleClock::UpdateRuneDisplays(float t) {
    GameplayHud& display = *hub;
    GameSimulationContext* context = display.context;
    const SDD::MatchRuleset& match = *MatchOf(context);
    const RuneFactory* runes = context->battleServices.runeFactory.get();
    const int32_t local = display.playerId;
    // Counts 0 seconds when there is no rune factory or the side is neither 0 nor 1.
    const auto remainingSeconds = [&](int32_t side) {
        return runes && (side == 0 || side == 1) ? runes->runeActivationMsRemaining[side] / 1000 : 0;
    };
    const float windowEnd = static_cast<float>(match.EndRunePlayableTime / 1000);
    const auto active = [](const Platform::Ref<RuneDisplay>& rune) { return rune && rune->object().ActiveInHierarchy(); };

    // Moves one side's display on by a tick. fadeStarted refers to a flag kept in the hub's runes
    // part, so it outlives the tick; without it the fade would start over every second.
    const auto step = [&](Platform::Ref<RuneDisplay>& rune, bool isPlayer, bool& fadeStarted) {
        if (!rune) return;
        if (rune->IsActivated()) {
            if (display.runes->RuneActive(isPlayer)) {
                if (static_cast<float>(remainingSeconds(isPlayer ? local : 1 - local)) <= runeBenefitTimeoutDuration &&
                    !fadeStarted) {
                    rune->StartTimeoutFade(runeBenefitTimeoutDuration, false);
                    fadeStarted = true;
                }
            } else {
                // The display still shows an effect that the hub no longer reports as active, so
                // it is switched off.
                rune->SetActivated(false);
                rune->Disable();
            }
        } else if (active(rune) && t > windowEnd - kingdomBenefitTimeoutDuration && !fadeStarted) {
            // The local side's fade shows the arrows that point at the button.
            rune->StartTimeoutFade(kingdomBenefitTimeoutDuration, isPlayer);
            fadeStarted = true;
        }
    };
    step(playerRune, true, display.runes->playingPlayerRuneTimeout);
    step(opponentRune, false, display.runes->playingOpponentRuneTimeout);

    // Both ends of the window count as inside. Outside it only unplayed runes are taken away; an
    // activated one stays until its effect ends in the step above.
    if (t < static_cast<float>(match.StartRunePlayableTime / 1000) || t > windowEnd) {
        for (auto* rune : {&playerRune, &opponentRune})
            if (active(*rune) && !(*rune)->IsActivated()) (*rune)->Disable();
    } else {
        const auto enter = [&](Platform::Ref<RuneDisplay>& rune, bool isPlayer) {
            // A display already visible is passed over, so its entrance plays when it appears and
            // not on every tick.
            if (!rune || active(rune) || !display.runes->RuneAvailable(isPlayer)) return;
            rune->object().SetActive(true);
            rune->ShowRuneEntrance();
        };
        enter(playerRune, true);
        enter(opponentRune, false);
    }
}

// ----- banners -----

void BattleClock::RunBanner(Platform::CanvasGroup* banner, Platform::CanvasGroup* label,
                            Platform::RectTransform* secondsLabel) {
    // All tweens start at time 0 and are spaced by their delays. By default the banner and the
    // seconds text appear over 0 to 0.3 s, the text vanishes at 2 s as the label starts its 1 s
    // fade-in, and the banner fades out from 4 to 5 s. Both delays must stay longer than
    // popInDuration, or opposing tweens on the same object would overlap.
    Tweens& tweens = Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    Platform::Sequence sequence = t.sequence;
    if (banner) t.At(0, TweenAlpha(tweens, *banner, 1.0f, popInDuration).SetEase(overtimeTweenEase), "banner fades");
    if (label)
        t.At(0, TweenAlpha(tweens, *label, 1.0f, overtimeTweenDuration)
                               .SetDelay(fadeInDelay)
                               .SetEase(overtimeTweenEase), "label fades");
    if (secondsLabel) {
        t.At(0, Toolkit::TweenLocalScale(tweens, secondsLabel->transform(), {1, 1, 1}, popInDuration).SetEase(overtimeTweenEase), "secondsLabel scales");
        t.At(0, Toolkit::TweenLocalScale(tweens, secondsLabel->transform(), {0, 0, 0}, 0.0f)
                               .SetDelay(fadeInDelay)
                               .SetEase(overtimeTweenEase), "secondsLabel scales");
    }
    if (banner)
        t.At(0, TweenAlpha(tweens, *banner, 0.0f, overtimeTweenDuration)
                               .SetDelay(fadeOutDelay)
                               .SetEase(overtimeTweenEase), "banner fades");
    sequence.SetTarget(*this);
}

void BattleClock::DoSpeedUpAnimation() {
    // RunBanner leaves the label at alpha 1, so it is cleared before each run.
    if (speedUpLabel) speedUpLabel->SetAlpha(0.0f);
    const SDD::MatchRuleset* match = MatchOf(hub ? hub->context : nullptr);
    if (timeRemainingText && match) {
        // A limit of 180000 ms and an end-game start of 120000 ms announce 60 seconds.
        const int64_t seconds = (static_cast<int64_t>(match->TimeLimit) - match->EndGameStartTime) / 1000;
        const Platform::Localization& table = Platform::Localization::Of(engine());
        std::string text = std::to_string(seconds);
        if (table.Has("SecondsRemaining")) {
            // The plain number is already in text, so a pattern that fails to format costs only a
            // warning and the banner still shows a value.
            try {
                text = table.Format("SecondsRemaining", {seconds});
            } catch (const std::exception& error) {
                engine().log().Warning(std::string("GameplayUI: the text of \"SecondsRemaining\" is broken: ") + error.what());
            }
        }
        timeRemainingText->SetText(text);
    }
    RunBanner(speedUpBanner.get(), speedUpLabel.get(), timeRemainingLabel.get());
}

void BattleClock::DoSuddenDeathAnimation() {
    // The last seconds of regular time have usually left the warning colour; Tick sets it again
    // when the new phase end comes near.
    SetClockColor(defaultTimerColor);
    if (suddenDeathLabel) suddenDeathLabel->SetAlpha(0.0f);
    RunBanner(overtimeBanner.get(), suddenDeathLabel.get(), overtimeLabel.get());
}

// ----- timer blink -----

void BattleClock::StartTimerBlinking() {
    doTimerBlink = true;
    if (!blinkRunning_ && object().ActiveInHierarchy()) StartRoutine(TimerBlink());
}

// Only lowers the flag. The routine sees it at the end of its current red and white pass, up to
// 0.75 s later, so the blink ends on white.
void BattleClock::EndTimerBlinking() { doTimerBlink = false; }

Platform::Routine BattleClock::TimerBlink() {
    blinkRunning_ = true;
    while (doTimerBlink) {
        SetClockColor({1, 0, 0, 1});
        co_await Platform::WaitSeconds(0.15f);
        SetClockColor({1, 1, 1, 1});
        co_await Platform::WaitSeconds(0.6f);
    }
    co_await Platform::WaitSeconds(20.0f);
    blinkRunning_ = false;
}

// ----- gates -----

void BattleClock::ResetGameGates() {
    Toolkit::Show(gates, true);
    if (getReadyText) {
        // Written anew each time because GateRoutine leaves "GO" in this text.
        getReadyText->SetText(Localized("Get Ready"));
        getReadyText->object().SetActive(false);
    }
    if (countDownText) countDownText->object().SetActive(false);
    if (leftGate) leftGate->SetAnchoredPosition({0, 0});
    if (rightGate) rightGate->SetAnchoredPosition({0, 0});
    if (getReadyGlow) getReadyGlow->object().SetActive(false);
}

float BattleClock::StartGameGates() {
    gateSequenceDuration = gateOpenDelay + 7.0f;
    // On an inactive object no routine starts, yet the caller still gets the full length.
    if (object().ActiveInHierarchy()) StartRoutine(GateRoutine());
    return gateSequenceDuration;
}

void BattleClock::RemoveGameGates() { Toolkit::Show(gates, false); }

void BattleClock::EndGameGates() {
    for (const auto& dust : dustEffects)
        if (dust) dust->Stop();
    // The opening shake moves this root, while ResetGameGates only puts back the two leaves, so
    // the root is recentred here.
    if (gates)
        if (auto* rect = gates->Find<Platform::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    Toolkit::Show(gates, false);
}

void BattleClock::PopText(Platform::Text& text, const std::string& shown, float endScale, Ease ease) {
    text.SetText(shown);
    // Restarting from a quarter of the size makes each text pop. The 0.5 s growth is over before
    // the countdown's next number, which comes after 1 s.
    text.transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    Toolkit::TweenLocalScale(Tweens::Of(engine()), text.transform(), {endScale, endScale, endScale}, 0.5f).SetEase(ease);
}

Platform::Routine BattleClock::GateRoutine() {
    Tweens& tweens = Tweens::Of(engine());
    if (getReadyText) {
        getReadyText->object().SetActive(true);
        // Only the width starts small; y and z return to 1 because an earlier "GO" left the text
        // at 1.5 on all axes. The stretch is done halfway through the wait below.
        getReadyText->transform().SetLocalScale({0.25f, 1, 1});
        TweenScaleX(tweens, getReadyText->transform(), 1.0f, gateOpenDelay * 0.5f).SetEase(Ease::OutBack);
    }
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(gatesSfx, 1.0f);
    co_await Platform::WaitSeconds(gateOpenDelay);

    if (gates)
        if (auto* rect = gates->Find<Platform::RectTransform>()) {
            Toolkit::ShakeAnchoredPosition(tweens, *rect, {12, 12, 0}, 0.3f, 25);
        }
    for (auto* gate : {&leftGate, &rightGate}) {
        if (!*gate) continue;
        // Each leaf moves out by its own width, the left one to negative x: 400 wide goes to -400.
        // The 3 s slide matches the three one-second counts, so the gates are open as "GO"
        // appears.
        const float width = (*gate)->rect().width;
        TweenAnchoredPosition(tweens, **gate, {gate == &leftGate ? -width : width, 0}, 3.0f).SetEase(Ease::InQuad);
    }
    for (const auto& dust : dustEffects)
        if (dust) dust->Play();
    if (getReadyText) getReadyText->object().SetActive(false);
    for (const char* count : {"3", "2", "1"}) {
        if (countDownText) {
            countDownText->object().SetActive(true);
            PopText(*countDownText, count, 1.0f, Ease::OutCubic);
        }
        co_await Platform::WaitSeconds(1.0f);
    }
    if (getReadyText) getReadyText->object().SetActive(true);
    if (countDownText) countDownText->object().SetActive(false);
    if (getReadyText) PopText(*getReadyText, Localized("GO"), 1.5f, Ease::OutQuart);
    if (getReadyGlow) {
        getReadyGlow->object().SetActive(true);
        getReadyGlow->color = getReadyGlowColor;
        // Same colour with alpha 0, so the glow fades without a shift in hue while it is stretched
        // into a thin line.
        Platform::Color faded = getReadyGlowColor;
        faded.a = 0;
        TweenColor(tweens, *getReadyGlow, faded, 0.5f).SetEase(Ease::OutQuart);
        getReadyGlow->transform().SetLocalScale({1, 1, 1});
        Toolkit::TweenLocalScale(tweens, getReadyGlow->transform(), {2, 0.01f, 1}, 0.5f).SetEase(Ease::OutQuart);
    }
    co_await Platform::WaitSeconds(1.0f);
    EndGameGates();
}

// ----- the end of the battle -----

void BattleClock::EndGame(GameSimulationContext* context, bool won, float gameLength,
                          const SDD::PlayerBattleRewardPayload* rewardPayload) {
    ShowEndGame(context, won, gameLength, rewardPayload);
    if (TutorialUI* tutorial = TutorialUI::instance(engine())) tutorial->DisableTutorial();
    // BindBattle leaves this flag alone, so clearing it here is what lets the next battle show its
    // speed-up banner.
    endGameSpeedUpBegun = false;
}

void BattleClock::ShowEndGame(GameSimulationContext* context, bool won, float gameLength,
                              const SDD::PlayerBattleRewardPayload* rewardPayload) {
    if (!hub) return;
    GameplayHud& display = *hub;
    // The castle's damage flash goes fully transparent.
    if (display.flights->castleDamageFrame) display.flights->castleDamageFrame->color.a = 0.0f;
    Toolkit::Show(display.inGameDisabler, false);
    // The trainer's exit menu goes with the rest of the battle's controls: the end screen covers
    // the display, and its own close button leaves the battle.
    if (TrainerControlUI* controls = TrainerControlUI::instance(engine())) controls->DisableTrainerControls();
    display.hand->DisplayedCardIndex = -1;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayVictoryCheer();
    EndGameUI::WinState outcome = won ? EndGameUI::WinState::Win : EndGameUI::WinState::Loss;
    // A draw in the score overrides the won flag, whichever way it was passed.
    if (context && context->score.winner == SDD::WinningPlayer::Draw) outcome = EndGameUI::WinState::Draw;
    if (gameTime) {
        // Whole seconds; the minutes run on past the hour.
        const int64_t length = std::max<int64_t>(WholeSeconds(gameLength), 0);
        gameTime->object().SetActive(true);
        gameTime->SetText(LengthText(length / 60, length % 60));
    }
    Toolkit::Show(display.endOfBattle->endGameUI, true);
    engine().log().Info("**Showing End Game UI: " + ClockSecondsText(engine().time().Now()));
    if (display.endOfBattle->endGameUI)
        if (EndGameUI* screen = display.endOfBattle->endGameUI->Find<EndGameUI>())
            screen->Initialize(&display, context, display.playerId, outcome, rewardPayload);
}

}  // namespace Quarrystone::Drovn::Game
