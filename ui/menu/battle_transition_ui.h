#pragma once
// The battle transition: the shield-and-sword emblem flies from the battle button to the middle
// of the screen while the screen darkens, bursts (the loading screen opens behind it) and shrinks
// away as the darkness lifts; and the full-screen black fades around leaving and entering battles.
// The last copy made is the instance.

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class BattleTransition final : public BattleTransitionUI {
public:
    // The scroll lock it holds while shown.
    static constexpr int32_t kScrollLockId = -80;
    static constexpr float kFadeSeconds = 0.4f;

    // ----- set in the scene -----
    Platform::Ref<Platform::Canvas> shieldCanvas;        // the emblem's
    Platform::Ref<Platform::CanvasGroup> shieldCanvasGroup;
    Platform::Ref<Platform::CanvasGroup> dimmer;         // the full-screen black
    Platform::Ref<Platform::RectTransform> shieldSwordRoot, shield;
    float fadeInDuration = 0.35f;
    float moveToCenterDuration = 0.45f, pauseDuration = 0.15f, swordMoveDuration = 0.4f;
    float rootScale = 1.0f, rootScale_RuneUI = 0.8f;
    float scaleUpScale = 2.0f, scaleDownScale = 0.2f;
    float centreY = 64;
    Platform::Ease shieldMoveX = Platform::Ease::InOutCubic, shieldMoveY = Platform::Ease::OutBack,
                   shieldScale = Platform::Ease::InBack, shieldMoveX_RuneUI = Platform::Ease::OutCubic,
                   shieldMoveY_RuneUI = Platform::Ease::InOutCubic;
    std::string shieldBurstSound;

    void ShowUI() override;
    void HideUI() override;
    float TransitionToLoading(glm::vec3 battleButtonPosition, bool fromRuneUI) override;
    void FadeToBlack() override;
    void FadeOut() override;
    void KillFadeSequences();

    // Whether the black dimmer's canvas is on.
    bool Shown() const noexcept { return mainCanvas && mainCanvas->Enabled(); }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetScrollLock(bool locked);
    // Stops the fades, shows the black canvas alone and fades its alpha from `from` to `to`.
    Toolkit::Timeline Fade(float from, float to);
    Platform::Sequence fadeInSequence_, fadeOutSequence_;
};

}  // namespace Quarrystone::Drovn::Game
