/*
 * Drives two effects that share one dimmer: the emblem timeline, which turns both canvases on,
 * opens the loading screen midway and turns them off at its end, and the plain black fades, which
 * use the dimmer's canvas alone. ShowUI also locks the main menu's scrolling, and HideUI or
 * destruction unlocks it; the fades leave that lock alone.
 */
#include "ui/menu/battle_transition_ui.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

void BattleTransition::OnCreate() {
    ClaimInstance<BattleTransitionUI>(*this);
    if (mainCanvas) mainCanvas->SetEnabled(false);
    if (shieldCanvas) shieldCanvas->SetEnabled(false);
}

// A transition destroyed midway does not reach HideUI, so the lock is given back here; otherwise
// the menu would stay locked under this id.
void BattleTransition::OnDestroyed() { SetScrollLock(false); }

void BattleTransition::SetScrollLock(bool locked) {
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (menu) menu->SetScrollLock(locked, kScrollLockId);
}

void BattleTransition::ShowUI() {
    SetScrollLock(true);
    if (mainCanvas) mainCanvas->SetEnabled(true);
    if (shieldCanvas) shieldCanvas->SetEnabled(true);
}

void BattleTransition::HideUI() {
    SetScrollLock(false);
    if (mainCanvas) mainCanvas->SetEnabled(false);
    if (shieldCanvas) shieldCanvas->SetEnabled(false);
}

// Returns the timeline's length in seconds. With the default durations the flight takes 0.45, the
// pause 0.15 and the shrink 0.4, so the result is 1.0 and the burst comes at 0.6. A result of 0
// means that a needed part is not set and nothing was animated.
float BattleTransition::TransitionToLoading(glm::vec3 battleButtonPosition, bool fromRuneUI) {
    ShowUI();
    if (!shieldSwordRoot || !shield || !dimmer || !shieldCanvasGroup) return 0;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::RectTransform& root = *shieldSwordRoot;
    Platform::Transform& rootTransform = root.object().transform();
    // Only x and y come from the button; the emblem keeps its own depth.
    rootTransform.SetPosition({battleButtonPosition.x, battleButtonPosition.y, rootTransform.Position().z});
    rootTransform.SetLocalScale(glm::vec3(fromRuneUI ? rootScale_RuneUI : rootScale));
    shield->object().transform().SetLocalScale(glm::vec3(1.0f));
    // FadeToBlack leaves the dimmer at 1, so the darkening needs an explicit start from 0.
    dimmer->SetAlpha(0);
    shieldCanvasGroup->SetAlpha(1);

    Toolkit::Timeline t{tweens, nullptr};
    t.Append(TweenAnchoredX(tweens, root, 0.0f, moveToCenterDuration).SetEase(fromRuneUI ? shieldMoveX_RuneUI : shieldMoveX),
             "the emblem flies across");
    t.Join(TweenAnchoredY(tweens, root, centreY, moveToCenterDuration).SetEase(fromRuneUI ? shieldMoveY_RuneUI : shieldMoveY),
           "the emblem flies up");
    t.Join(Toolkit::TweenLocalScale(tweens, rootTransform, glm::vec3(scaleUpScale), moveToCenterDuration)
               .SetEase(Platform::Ease::InQuad)
               .SetTarget(root),
           "the emblem grows");
    t.Join(TweenAlpha(tweens, *dimmer, 1.0f, fadeInDuration), "the screen darkens");
    t.Pause(pauseDuration);
    // With the default durations the dimmer is fully black by now, so the loading screen opens
    // unseen beneath it.
    t.Callback(
        [self = Platform::Ref<BattleTransition>(*this)] {
            if (!self) return;
            Platform::Engine& app = self->engine();
            if (AudioManager* audio = AudioManager::instance(app); audio && !self->shieldBurstSound.empty())
                audio->PlayUISound(self->shieldBurstSound, 1.0f);
            if (LoadingUI* loading = LoadingUI::instance(app)) {
                loading->ShowInitialLoad(0);
                loading->DisplayMyLoadingScreen();
            }
        },
        "the burst opens the loading screen");
    t.Append(Toolkit::TweenLocalScale(tweens, rootTransform, {scaleDownScale, scaleDownScale, 0.0f}, swordMoveDuration)
                 .SetEase(shieldScale)
                 .SetTarget(root),
             "the emblem shrinks away");
    // Takes half the shrink's time, 0.2 of 0.4 seconds by default, so the loading screen is clear
    // while the emblem is still shrinking.
    t.Join(TweenAlpha(tweens, *dimmer, 0.0f, swordMoveDuration / 2).SetEase(Platform::Ease::OutCubic), "the darkness lifts");
    t.Callback(
        [self = Platform::Ref<BattleTransition>(*this)] {
            if (self) self->HideUI();
        },
        "hidden");
    t.sequence.SetTarget(*this);
    return t.sequence.Duration();
}

void BattleTransition::KillFadeSequences() {
    fadeInSequence_.Kill();
    fadeOutSequence_.Kill();
    fadeInSequence_ = {};
    fadeOutSequence_ = {};
}

// The kill at the top empties both sequence fields, so callers store the returned sequence
// afterwards. It also drops a running fade-out's last step, which would otherwise switch off the
// canvas under a new fade.
Toolkit::Timeline BattleTransition::Fade(float from, float to) {
    KillFadeSequences();
    if (mainCanvas) mainCanvas->SetEnabled(true);
    if (shieldCanvas) shieldCanvas->SetEnabled(false);
    if (!dimmer) return {};
    dimmer->SetAlpha(from);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    t.Append(TweenAlpha(tweens, *dimmer, to, kFadeSeconds).SetEase(Platform::Ease::OutCubic), "the screen fades");
    t.sequence.SetTarget(*this);
    return t;
}

// Nothing switches the canvas off at the end, so the black stays up until FadeOut or HideUI.
void BattleTransition::FadeToBlack() { fadeInSequence_ = Fade(0, 1).sequence; }

void BattleTransition::FadeOut() {
    Toolkit::Timeline t = Fade(1, 0);
    fadeOutSequence_ = t.sequence;
    t.Callback([canvas = mainCanvas] {
        if (canvas) canvas->SetEnabled(false);
    }, "the canvas goes");
}

void BattleTransition::OnFrame() {
    if (!Platform::UiSystem::Of(engine()).input().GetKeyDown(Platform::KeyCode::Escape)) return;
    LoadingUI* loading = LoadingUI::instance(engine());
    // Escape counts while either the loading screen's canvas or the black is on; here it is only
    // noted on LoadingUI.
    if (loading && ((loading->canvas && loading->canvas->Enabled()) || Shown())) loading->backbuttonhit = true;
}

}  // namespace Quarrystone::Drovn::Game
