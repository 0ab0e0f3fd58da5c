#pragma once
// The battle display's clock: the remaining time sampled once a second of battle time, the
// end-game speed-up and sudden-death banners, both sides' rune displays kept in step with the rune
// window, the opening gates with their "3", "2", "1", "GO" countdown, the tutorial's timer blink,
// and the hand-over to the end-of-battle screen. It lives on the display's root beside the hub
// (GameplayHud), which binds it to each battle and forwards the coordinators' calls.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "rules/session_payloads.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class GameplayHud;
class GameplayTimerUI;

// A side's rune display as the clock drives it (the rune activation panel implements it).
class RuneDisplay : public Platform::Component {
public:
    // The side's rune has been played and its effect shows.
    virtual bool IsActivated() const = 0;
    virtual void SetActivated(bool activated) = 0;
    virtual void StartTimeoutFade(float seconds, bool withArrows) = 0;
    virtual void Disable() = 0;
    virtual void ShowRuneEntrance() = 0;
};

class BattleClock : public Platform::Component {
public:
    // The clock routine, begun at each battle's set-up; one tick per second of battle time.
    Platform::Routine CheckGameTime();
    // The gates' length (gateOpenDelay + 7 s); begins their routine.
    float StartGameGates();
    void RemoveGameGates();
    void ResetGameGates();
    void EndGameGates();
    void StartTimerBlinking();
    void EndTimerBlinking();
    void DoSpeedUpAnimation();
    void DoSuddenDeathAnimation();
    // The end screen, then the tutorial's overlays removed and the speed-up forgotten.
    void EndGame(GameSimulationContext* context, bool won, float gameLength,
                 const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload);
    void ShowEndGame(GameSimulationContext* context, bool won, float gameLength,
                     const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload);
    // Battle time as "mm:ss": minutes and seconds truncated, two digits each, minutes as they come.
    static std::string LengthText(int64_t minutes, int64_t seconds);
    // The set-up's share (the battle is bound): bar, banners, clock colour, the gates closed or
    // gone, the clock routine begun.
    void BindBattle(GameSimulationContext* context);
    // The battle's context is going: the time bar lets go of it too.
    void ContextRemoved();

    Platform::Ref<GameplayHud> hub;

    // ----- the clock -----
    Platform::Ref<Platform::Text> gameTime;
    Platform::Ref<GameplayTimerUI> gameplayTimerUI;
    // The clock's and the bar's object (the first tutorial match holds it back).
    Platform::Ref<Platform::GameObject> timerDisplay;
    Platform::Color defaultTimerColor{1, 1, 1, 1};
    Platform::Color timeLeftWarningColor{1.0f, 0.25f, 0.2f, 1};
    float timeLeftWarningTime = 10.0f;
    bool doTimerBlink = false;
    // The battle time at which the current phase ends.
    int64_t rseconds = 0;

    // ----- phase banners -----
    bool endGameSpeedUpBegun = false;
    Platform::Ref<Platform::CanvasGroup> overtimeBanner, suddenDeathLabel, speedUpBanner, speedUpLabel;
    Platform::Ref<Platform::Text> timeRemainingText;
    Platform::Ref<Platform::RectTransform> overtimeLabel, timeRemainingLabel;
    float overtimeTweenDuration = 1.0f;
    float popInDuration = 0.3f;
    float fadeInDelay = 2.0f;
    float fadeOutDelay = 4.0f;
    Platform::Ease overtimeTweenEase = Platform::Ease::Linear;

    // ----- rune displays -----
    Platform::Ref<RuneDisplay> playerRune, opponentRune;
    float kingdomBenefitTimeoutDuration = 10.0f;
    float runeBenefitTimeoutDuration = 3.0f;

    // ----- gates -----
    Platform::Ref<Platform::GameObject> gates;
    Platform::Ref<Platform::RectTransform> leftGate, rightGate;
    Platform::Ref<Platform::Image> getReadyGlow;
    Platform::Color getReadyGlowColor{1.0f, 0.9f, 0.4f, 1};
    Platform::Ref<Platform::Text> getReadyText, countDownText;
    float gateOpenDelay = 1.0f;
    std::vector<Platform::Ref<Platform::ParticleSystem>> dustEffects;
    float gateSequenceDuration = 0.0f;
    std::string gatesSfx = "Gates";

private:
    Platform::Routine GateRoutine();
    Platform::Routine TimerBlink();
    void Tick(bool first);
    void UpdateRuneDisplays(float t);
    void RunBanner(Platform::CanvasGroup* banner, Platform::CanvasGroup* label, Platform::RectTransform* secondsLabel);
    void PopText(Platform::Text& text, const std::string& shown, float endScale, Platform::Ease ease);
    void SetClockColor(Platform::Color color);
    std::string Localized(const std::string& key) const;

    bool blinkRunning_ = false;
};

}  // namespace Quarrystone::Drovn::Game
