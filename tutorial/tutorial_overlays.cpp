// The overlays the step scripts show: pointer, label, darkened frame and faux button, selection
// frame, temporary arrows and pointers, highlights, blinking, and the timed calls.

#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "platform/tween/ease.h"
#include "platform/ui/ui_system.h"
#include "tutorial/tutorial_driver.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Tutorial = SharedDataDefinitions::Tutorial;

// The label pops in from half size to full size in 0.4 s, and shrinks to 0.6 of its size in 0.2 s
// before it is switched off; it is not shrunk to nothing.
constexpr float OverlayLabelStartScale = 0.5f;
constexpr float OverlayLabelInSeconds = 0.4f;
constexpr float OverlayLabelOutScale = 0.6f;
constexpr float OverlayLabelOutSeconds = 0.2f;
constexpr float OverlaySelectionSeconds = 0.5f;
// Enemy units flash once per 0.75 s. The timer border has the same period, split into 0.15 s
// coloured and 0.6 s white.
constexpr float OverlayBlinkSeconds = 0.75f;
constexpr float OverlayTimerRedSeconds = 0.15f;
constexpr float OverlayTimerWhiteSeconds = 0.6f;
// Real seconds for which the playable zone is still refreshed after the count of held points has
// left 1; then it is hidden.
constexpr float OverlayZoneAfterSeconds = 2.0f;

// The menu steps where every faux press counts: their controls are tapped more than once.
constexpr std::pair<Tutorial, int32_t> OverlayRepeatPressSteps[] = {
    {Tutorial::TutorialFirstMetagame, 18},
    {Tutorial::TutorialFirstMetagame, 27},
    {Tutorial::TutorialFirstMetagame, 32},
    {Tutorial::TutorialSecondMetagame, 54},
};

// The capture points player 0 holds, or `fallback` without a battle to count in.
int32_t OverlayHeldPoints(GameSimulationContext* context, bool withInterface, int32_t fallback) {
    // The caller picks the fallback so that its own loop does the right thing without a battle: 0
    // keeps a wait for the first point going, 2 ends a wait for the second.
    if (!context || !withInterface) return fallback;
    int32_t held = 0;
    for (const Unit* point : context->battlefield.capturePoints) {
        if (!point) continue;
        try {
            if (CapturePointOf(*point).teamIndex == 0) ++held;
        } catch (const std::exception&) {
            // A listed point without its effect holds nothing.
        }
    }
    return held;
}

}  // namespace

// Edges given in pixels are divided by this size to become anchor fractions, so it must be in the
// same pixels as the rectangles the steps pass in.
glm::vec2 TutorialDriver::OverlayPixels() const { return Platform::UiSystem::Of(engine()).ScreenSize(); }

// ---------------------------------------------------------------------------------------------
// Pointer

UIPointer* TutorialDriver::NewPointer(glm::vec3 worldPosition, PointerAction action) {
    // Without a template there is no pointer, and the callers take the null as nothing to show.
    // The world position is set after the instance hangs under the driver, so the parent's own
    // placement does not shift it.
    if (!pointerTemplate) return nullptr;
    Platform::GameObject& made = engine().Instantiate(pointerTemplate, &transform(), false);
    made.transform().SetPosition(worldPosition);
    made.transform().SetLocalScale({1, 1, 1});
    UIPointer* hand = made.Find<UIPointer>();
    if (hand) hand->Initialize(action);
    return hand;
}

void TutorialDriver::CreatePointer(glm::vec2 targetWorldPosition, PointerAction action) {
    // Only one pointer is tracked at a time: the old one goes first, or its reference would be
    // overwritten and nothing could remove it any more. Pointers from SpawnTemporaryPointer are
    // not tracked here and live on beside it.
    DestroyPointer();
    if (UIPointer* hand = NewPointer({targetWorldPosition.x, targetWorldPosition.y, 0}, action)) pointer = *hand;
}

void TutorialDriver::DestroyPointer() {
    // The reference yields null when the object is already gone, so this may be called at any
    // time, with or without a pointer on screen.
    if (UIPointer* hand = pointer.get()) engine().Destroy(hand->object());
    pointer = {};
}

// ---------------------------------------------------------------------------------------------
// Label

void TutorialDriver::SetLabel(std::string_view key, glm::vec2 screenPosition) {
    // The key is looked up in the localized texts, so callers pass a key such as GetGems and not
    // the sentence itself. The text is set even when there is no bubble to animate.
    if (textLabel) textLabel->SetText(LocalizedText(engine(), key));
    Platform::RectTransform* bubble = labelBubble.get();
    if (!bubble) return;
    // Opening and closing share one tween handle. A closing tween left running would pull the
    // scale the other way and then switch the freshly shown bubble off.
    labelTween_.Kill();
    bubble->SetAnchoredPosition(screenPosition);
    bubble->object().SetActive(true);
    bubble->transform().SetLocalScale({OverlayLabelStartScale, OverlayLabelStartScale, 1});
    // Unscaled, so the label still opens when the battle's time is slowed or stopped.
    labelTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), bubble->transform(), {1, 1, 1}, OverlayLabelInSeconds)
                      .SetEase(Platform::Ease::OutBack)
                      .SetUnscaled();
}

void TutorialDriver::DisableLabel() {
    Platform::RectTransform* bubble = labelBubble.get();
    // A hidden label is left alone, so steps can call this without knowing whether a label is up.
    if (!bubble || !bubble->object().ActiveSelf()) return;
    labelTween_.Kill();
    // The completion runs 0.2 s later, when the bubble may have been destroyed with its screen, so
    // it holds a checked reference and not the raw pointer.
    Platform::Ref<Platform::RectTransform> ref(*bubble);
    labelTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(engine()), bubble->transform(),
                                      {OverlayLabelOutScale, OverlayLabelOutScale, 1}, OverlayLabelOutSeconds)
                      .SetEase(Platform::Ease::InBack)
                      .SetUnscaled()
                      .OnComplete([ref] {
                          if (ref) ref->object().SetActive(false);
                      });
}

// ---------------------------------------------------------------------------------------------
// Darkened frame, faux button, selection frame

void TutorialDriver::SetAnchors(const Platform::Ref<Platform::RectTransform>& rect, glm::vec2 min, glm::vec2 max) {
    if (!rect) return;
    // With both offsets at zero the rectangle fills exactly the area between its anchors, whatever
    // size it had before. The anchors are fractions of the parent, from 0 at the left or bottom to
    // 1 at the right or top.
    rect->SetAnchors(min, max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
}

void TutorialDriver::EnableDarkenedFrame(float left, float right, float bottom, float top) {
    // The faux button covers the whole cut-out. The longer overload lets the tappable area differ
    // from the visible hole.
    EnableDarkenedFrame(left, right, bottom, top, {left, bottom}, {right, top});
}

void TutorialDriver::EnableDarkenedFrame(float left, float right, float bottom, float top, glm::vec2 buttonMin,
                                         glm::vec2 buttonMax) {
    // The container is switched on before the size is checked, so on a minimised screen the frame
    // still appears, with its previous layout.
    if (darkenFrameContainer) darkenFrameContainer->SetActive(true);
    const glm::vec2 size = OverlayPixels();
    // A minimised screen has no size to take fractions of: the frames stay as they are.
    if (size.x <= 0 || size.y <= 0) return;
    // Four panels leave a hole: left and right take the full height, top and bottom only fill the
    // gap between them. On a 1000 by 2000 screen, left 250, right 750, bottom 500 and top 1000
    // give l 0.25, r 0.75, b 0.25 and t 0.5, so the top panel spans 0.25 to 0.75 across and 0.5 to
    // 1 upwards.
    const float l = left / size.x, r = right / size.x, b = bottom / size.y, t = top / size.y;
    SetAnchors(darkenFrameLeft, {0, 0}, {l, 1});
    SetAnchors(darkenFrameRight, {r, 0}, {1, 1});
    SetAnchors(darkenFrameTop, {l, t}, {r, 1});
    SetAnchors(darkenFrameBottom, {l, 0}, {r, b});
    SetAnchors(fauxButton, buttonMin / size, buttonMax / size);
}

void TutorialDriver::DisableDarkenedFrame() {
    if (darkenFrameContainer) darkenFrameContainer->SetActive(false);
}

void TutorialDriver::OnFauxButtonPress() {
    const Tutorial active = shared(engine()).activeTutorial;
    bool repeatCounts = false;
    for (const auto& [tutorial, step] : OverlayRepeatPressSteps)
        repeatCounts = repeatCounts || (tutorial == active && step == completedTutorialActions);
    // One press counts per step of a tutorial. Many steps move the counter only in a delayed call,
    // so a double tap would otherwise run the same step twice, for example open the chest popup
    // twice. The listed steps are exempt because each of their taps does something.
    if (!repeatCounts && previousPressStep == completedTutorialActions && previousPressTutorial == active) return;
    // Noted before the events are sent, because a step script may move the counter while handling
    // them. Noted afterwards, the new step would count as already pressed and lose its first tap.
    previousPressTutorial = active;
    previousPressStep = completedTutorialActions;
    // Tells a waiting PointerIfNotProgressed that the player has acted, even if the counter has
    // not moved yet. Dropped presses do not get this far.
    fauxButtonTrigger = true;
    TriggerTutorialEvent(Tutorial::TutorialFirstMetagame, TutorialAction::FauxButtonPress);
    TriggerTutorialEvent(Tutorial::TutorialSecondMetagame, TutorialAction::FauxButtonPress);
}

void TutorialDriver::EnableSelectionFrame(float left, float right, float bottom, float top) {
    Platform::CanvasGroup* frame = selectionFrame.get();
    if (!frame) return;
    const glm::vec2 size = OverlayPixels();
    // Without a screen size the frame keeps its last place but is still shown.
    if (size.x > 0 && size.y > 0) {
        Platform::Ref<Platform::RectTransform> rect(Platform::RectOf(frame->object()));
        SetAnchors(rect, {left / size.x, bottom / size.y}, {right / size.x, top / size.y});
    }
    // A fade-out still running would end by switching the frame off, so it is stopped before the
    // frame is shown again from alpha 0.
    selectionTween_.Kill();
    frame->object().SetActive(true);
    frame->SetAlpha(0.0f);
    selectionTween_ = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *frame, 1.0f, OverlaySelectionSeconds);
}

void TutorialDriver::DisableSelectionFrame() {
    Platform::CanvasGroup* frame = selectionFrame.get();
    // Nothing happens when the frame is already hidden. Otherwise it fades first and is switched
    // off only at the end, through a reference that is checked in case the frame was destroyed
    // meanwhile.
    if (!frame || !frame->object().ActiveSelf()) return;
    selectionTween_.Kill();
    Platform::Ref<Platform::CanvasGroup> ref(*frame);
    selectionTween_ = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *frame, 0.0f, OverlaySelectionSeconds)
                          .OnComplete([ref] {
                              if (ref) ref->object().SetActive(false);
                          });
}

// ---------------------------------------------------------------------------------------------
// Temporary arrows and pointers, pointers for a stuck player

Platform::GameObject* TutorialDriver::NewArrow(glm::vec3 worldPosition, glm::vec2 offset) {
    if (!arrowTemplate) return nullptr;
    Platform::GameObject& made = engine().Instantiate(arrowTemplate, &transform(), false);
    // The world position comes first and the offset is added to the anchored position that results
    // from it. In the other order, setting the position would wipe out the offset.
    made.transform().SetPosition(worldPosition);
    Platform::RectTransform& rect = Platform::RectOf(made);
    rect.SetAnchoredPosition(rect.anchoredPosition() + offset);
    made.transform().SetLocalScale({1, 1, 1});
    return &made;
}

// The delay is how long the arrow stays, not how long it waits to appear: it is created at once
// and the routine only removes it.
void TutorialDriver::ShowTemporaryArrow(Platform::GameObject& trans, float delay, glm::vec2 offset) {
    if (Platform::GameObject* arrow = NewArrow(trans.transform().Position(), offset))
        StartRoutine(TemporaryArrow(Platform::Ref<Platform::GameObject>(*arrow), delay));
}

Platform::Routine TutorialDriver::TemporaryArrow(Platform::Ref<Platform::GameObject> arrow, float delay) {
    co_await Platform::WaitRealSeconds(delay);
    // The arrow may already be gone when the wait ends, so the reference is checked before it is
    // destroyed.
    if (arrow) engine().Destroy(arrow);
}

void TutorialDriver::SpawnTemporaryPointer(Platform::GameObject& trans, float delay, PointerAction action) {
    // This hand is not stored as the driver's pointer, so DestroyPointer does not remove it and
    // several can be on screen together; each ends with its own routine.
    if (UIPointer* hand = NewPointer(trans.transform().Position(), action))
        StartRoutine(TemporaryPointer(Platform::Ref<Platform::GameObject>(hand->object()), delay));
}

Platform::Routine TutorialDriver::TemporaryPointer(Platform::Ref<Platform::GameObject> pointerObject, float delay) {
    co_await Platform::WaitRealSeconds(delay);
    if (pointerObject) engine().Destroy(pointerObject);
}

void TutorialDriver::SpawnPointerDelayed(Platform::GameObject& trans, float delay) {
    StartRoutine(PointerDelayed(Platform::Ref<Platform::GameObject>(trans), delay));
}

Platform::Routine TutorialDriver::PointerDelayed(Platform::Ref<Platform::GameObject> trans, float delay) {
    co_await Platform::WaitRealSeconds(delay);
    if (!trans) co_return;
    // The position is read after the wait, so the pointer lands where the target stands now and
    // not where it stood when the call was made.
    const glm::vec3 at = trans->transform().Position();
    CreatePointer({at.x, at.y}, PointerAction::Tap);
}

Platform::RoutineId TutorialDriver::SpawnPointerIfNotProgressed(glm::vec3 position, float delay, int32_t originatingAction) {
    // The empty reference marks the position as absolute. In the overload with an object, the same
    // parameter is an offset from that object.
    return StartRoutine(PointerIfNotProgressed({}, position, delay, originatingAction));
}

void TutorialDriver::SpawnPointerIfNotProgressed(Platform::GameObject& trans, glm::vec3 offset, float delay,
                                                 int32_t originatingAction) {
    StartRoutine(PointerIfNotProgressed(Platform::Ref<Platform::GameObject>(trans), offset, delay, originatingAction));
}

Platform::Routine TutorialDriver::PointerIfNotProgressed(Platform::Ref<Platform::GameObject> trans, glm::vec3 position,
                                                         float delay, int32_t originatingAction) {
    // Remembered before the wait, since afterwards an empty reference could mean either that no
    // object was given or that it has been destroyed. In the second case no pointer may appear, as
    // the bare offset would be taken for a position.
    const bool fromObject = static_cast<bool>(trans);
    // Cleared so that only a press made during this wait counts as progress. The flag is shared by
    // all waiting routines of the driver.
    fauxButtonTrigger = false;
    co_await Platform::WaitSeconds(delay);
    // Both checks are needed: a press sets the flag at once while the counter may follow later,
    // and a server event can move the counter without any press.
    if (fauxButtonTrigger || completedTutorialActions != originatingAction) co_return;
    if (fromObject) {
        if (!trans) co_return;
        position += trans->transform().Position();
    }
    CreatePointer({position.x, position.y}, PointerAction::Tap);
    fauxButtonTrigger = false;
}

void TutorialDriver::ShowHelperTooltipIfNotProgressed(int32_t originAction, float waitTime, glm::vec2 pointerPosition,
                                                      std::string text, glm::vec2 textOffset) {
    // The text is moved into the routine, which must own it because it is used only after the
    // wait.
    StartRoutine(HelperTooltip(originAction, waitTime, pointerPosition, std::move(text), textOffset));
}

Platform::Routine TutorialDriver::HelperTooltip(int32_t originAction, float waitTime, glm::vec2 pointerPosition,
                                                std::string text, glm::vec2 textOffset) {
    co_await Platform::WaitRealSeconds(waitTime);
    // If the player has moved on in time, neither pointer nor label is shown. Otherwise both stay
    // until the counter leaves this step, which is checked once per frame.
    if (completedTutorialActions != originAction) co_return;
    CreatePointer(pointerPosition, PointerAction::Tap);
    SetLabel(text, textOffset);
    while (completedTutorialActions == originAction) co_await Platform::NextFrame();
    DestroyPointer();
    DisableLabel();
}

// ---------------------------------------------------------------------------------------------
// Highlights

void TutorialDriver::HighlightUnit(int32_t unitIndex, float highlightDuration) {
    auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
    if (!hud) return;
    // The negative check must come before the cast, since -1 would turn into a huge unsigned
    // index. An empty slot in the list is refused like an index out of range.
    if (unitIndex < 0 || static_cast<size_t>(unitIndex) >= hud->units->spawnButtons.size() || !hud->units->spawnButtons[static_cast<size_t>(unitIndex)]) {
        engine().log().Warning("Tutorial: no spawn button " + std::to_string(unitIndex) + " to highlight");
        return;
    }
    hud->units->spawnButtons[static_cast<size_t>(unitIndex)]->StartTutorialHighlight();
    StartRoutine(StopHighlightsAfter(highlightDuration, true));
}

void TutorialDriver::HighlightCard(int32_t cardIndex, float highlightDuration) {
    auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
    if (!hud) return;
    if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= hud->hand->cardDisplays.size() || !hud->hand->cardDisplays[static_cast<size_t>(cardIndex)]) {
        engine().log().Warning("Tutorial: no hand card " + std::to_string(cardIndex) + " to highlight");
        return;
    }
    // The hand cards have no pulse of their own yet: only its end is timed here.
    StartRoutine(StopHighlightsAfter(highlightDuration, false));
}

Platform::Routine TutorialDriver::StopHighlightsAfter(float seconds, bool units) {
    co_await Platform::WaitSeconds(seconds);
    // The end is not tied to one index: all spawn buttons are stopped together, whichever was
    // highlighted.
    if (units) StopUnitHighlights();
    else StopCardHighlights();
}

void TutorialDriver::StopUnitHighlights() {
    auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
    if (!hud) return;
    for (const Platform::Ref<SpawnUnitButton>& button : hud->units->spawnButtons)
        if (button) button->StopTutorialHighlight();
}

void TutorialDriver::StopCardHighlights() {}

// ---------------------------------------------------------------------------------------------
// Blinking

void TutorialDriver::BlinkEnemyUnits() {
    // Set before the routine starts, as its loop tests the flag first. Once the flag is cleared,
    // the loop ends at its next wake-up, up to 0.75 s later.
    blinkEnemies = true;
    StartRoutine(BlinkEnemies());
}

Platform::Routine TutorialDriver::BlinkEnemies() {
    while (blinkEnemies) {
        // Battle and interface are looked up again on each pass, so the blinking waits through
        // times without a battle and holds no pointer across the wait.
        GameSimulationContext* context = BattleContext();
        auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
        if (context && context->lockstepSimulation && hud) {
            const int32_t local = hud->playerId;
            // The flash is the visualizer's alone: the unit itself is not touched, so the battle
            // computes what its log replays.
            context->lockstepSimulation->Process([local](Lockstep::Simulation::ILockstepSimulant& simulant) {
                auto* unit = dynamic_cast<Unit*>(&simulant);
                if (unit && unit->playerIndex() != local && unit->unitVisualizer) unit->unitVisualizer->HandleDamage();
            });
        }
        // Outside the condition on purpose: a pass that finds no battle must also give up the
        // frame, or the loop would spin forever.
        co_await Platform::WaitRealSeconds(OverlayBlinkSeconds);
    }
}

void TutorialDriver::DoTimerBorderBlink() {
    doTimerBorderBlink = true;
    StartRoutine(TimerBorderBlink());
}

Platform::Routine TutorialDriver::TimerBorderBlink() {
    // The flag is tested only after the white phase, so a stopped blink leaves the border white.
    // The border is checked before each colour change because it may vanish during a wait.
    while (doTimerBorderBlink) {
        if (timerBorder) timerBorder->SetColor(timerBlinkColor);
        co_await Platform::WaitSeconds(OverlayTimerRedSeconds);
        if (timerBorder) timerBorder->SetColor(Platform::Colors::White);
        co_await Platform::WaitSeconds(OverlayTimerWhiteSeconds);
    }
}

// ---------------------------------------------------------------------------------------------
// The playable zone while the first capture point is taken

void TutorialDriver::ShowPlayfieldChanged() { StartRoutine(PlayfieldChanged()); }

Platform::Routine TutorialDriver::PlayfieldChanged() {
    // Each call both counts the held points and redraws the zone, so the loops below keep the zone
    // up to date simply by polling.
    auto refresh = [this](int32_t fallback) {
        auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
        const int32_t held = OverlayHeldPoints(BattleContext(), hud != nullptr, fallback);
        if (hud) hud->placement->UpdatePlayableZone(true, false);
        return held;
    };
    int32_t held = 0;
    while ((held = refresh(0)) == 0) co_await Platform::NextFrame();
    // If two points are already held when the first wait ends, this phase is skipped. The fallback
    // 2 ends it when the battle goes away, where 0 or 1 could not both be told apart from a real
    // count.
    if (held == 1) {
        do {
            co_await Platform::NextFrame();
        } while (refresh(2) == 1);
    }
    const double until = engine().time().RealSinceStart() + OverlayZoneAfterSeconds;
    while (engine().time().RealSinceStart() < until) {
        co_await Platform::NextFrame();
        refresh(2);
    }
    // The interface is looked up once more, because the battle may have ended during the waits.
    if (auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get()))
        if (hud->placement->playableZoneObject) hud->placement->playableZoneObject->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Timed calls: never cancelled by a step change; they end only with the driver.

void TutorialDriver::InvokeInSeconds(float delay, std::function<void()> callback) {
    // The empty condition means the call depends on time alone. This is game time, so it stretches
    // or stands still with the game's time scale.
    StartRoutine(InvokeAfter(delay, false, std::move(callback), {}));
}

void TutorialDriver::InvokeInSecondsRealtime(float delay, std::function<void()> callback) {
    StartRoutine(InvokeAfter(delay, true, std::move(callback), {}));
}

void TutorialDriver::InvokeInSecondsConditioinal(float delay, std::function<void()> callback,
                                                 std::function<bool(int32_t)> condition) {
    // The delay passes first, then the condition is asked once per frame until it holds. With a
    // delay of 0 this is a plain wait for a state, as the second tour uses it for its gems.
    StartRoutine(InvokeAfter(delay, false, std::move(callback), std::move(condition)));
}

Platform::Routine TutorialDriver::InvokeAfter(float delay, bool realtime, std::function<void()> callback,
                                              std::function<bool(int32_t)> condition) {
    if (realtime) co_await Platform::WaitRealSeconds(delay);
    else co_await Platform::WaitSeconds(delay);
    // A condition that already holds costs no extra frame. It is always asked with 0, so its
    // argument carries no information.
    if (condition)
        while (!condition(0)) co_await Platform::NextFrame();
    if (callback) callback();
}

}  // namespace Quarrystone::Drovn::Game
