/*
 * Runs a fold-out panel that describes a kingdom's benefit beside its icon. Initialize fills in
 * text and icon, puts the panel back to its folded state and hands foldOut_ a new opening
 * sequence, which ToggleDisplay and Retract then drive. The icon can pulse through
 * StartTimeoutFade until Disable stops it and hides the whole object. The fold, the pulse and the
 * exit are separate animations over shared elements, so each is killed before another takes over
 * what it changes.
 */
#include "ui/battle/kingdom_benefit_ui.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/text/localization.h"
#include "presentation/tutorial.h"
#include "rules/json/record.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_animations.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Tweens;

void KingdomBenefitUI::OnCreate() {
    foldOut_.waitInRealTime = false;
}

// A pulse may have left the icon half transparent, so it becomes opaque again whenever the panel
// is enabled.
void KingdomBenefitUI::OnEnabled() {
    if (benefitIcon) benefitIcon->SetAlpha(1.0f);
}

void KingdomBenefitUI::OnDestroyed() {
    foldOut_.Destroyed();
    timeoutFade.Kill();
    exitTween_.Kill();
}

void KingdomBenefitUI::Initialize(SDD::KingdomId kingdomId, const SDD::BattleRuleset& /*rules*/,
                                  int32_t /*startGameDuration*/, bool opponents) {
    // The key is the kingdom's name; an id the game does not know reads as its number.
    const auto name = Json::EnumName(kingdomId);
    // An id without a name, say 42, gives the key "42_Description".
    const std::string key =
        (name ? std::string(*name) : std::to_string(static_cast<int32_t>(kingdomId))) + "_Description";
    if (benefitDescription) benefitDescription->SetText(Toolkit::TextOrKey(engine(), key));
    if (benefitIcon) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        const auto index = static_cast<int64_t>(kingdomId);
        // Both ends are checked because the id is a plain cast and may be negative or beyond the
        // icon list.
        if (sprites && index >= 0 && index < static_cast<int64_t>(sprites->kingdomBenefitIcons.size())) {
            benefitIcon->sprite = sprites->kingdomBenefitIcons[static_cast<size_t>(index)];
            benefitIcon->SetEnabled(true);
        } else {
            // The old sprite is cleared too, so a panel set up again cannot keep the previous
            // kingdom's icon.
            benefitIcon->sprite.clear();
            benefitIcon->SetEnabled(false);
            engine().log().Warning("KingdomBenefitUI: no benefit icon for kingdom " + std::to_string(index));
        }
    }
    if (descriptionContainer) {
        // The first call remembers the container's size, with zero standing for "not yet taken";
        // later calls put it back, since opening changes it and the new sequence must start from
        // the folded size.
        if (startingSizeDelta == glm::vec2(0.0f)) startingSizeDelta = descriptionContainer->sizeDelta();
        else descriptionContainer->SetSizeDelta(startingSizeDelta);
    }
    if (descriptionCanvG) descriptionCanvG->SetAlpha(0.0f);
    if (kingdomBenefitText) kingdomBenefitText->SetAlpha(0.0f);
    foldOut_.Reset();
    StopAllRoutines();
    foldOut_.KillSequence();
    // A panel shrunk away by an earlier Disable comes back at its size.
    if (exitTween_.IsActive()) {
        exitTween_.Kill();
        transform().SetLocalScale({1, 1, 1});
    }

    Tweens& tweens = Tweens::Of(engine());
    Platform::Sequence open = Toolkit::FoldOutPanelSequence(tweens, descriptionContainer.get(), descriptionCanvG.get(),
                                                            kingdomBenefitText.get(), {openDistance, openTime, fadeTime, fadeDelay, 0.1f, openEase});
    open.SetTarget(*this);
    foldOut_.autoRetractDelay = autoRetractDelay;
    // The sequence is built only after size, alphas and the old sequence have been reset, as its
    // tweens work on those same elements.
    foldOut_.UseSequence(open, /*rewindEnds=*/true);
    isOpponentsUI = opponents;
}

void KingdomBenefitUI::ToggleDisplay() {
    // Copied again so that a delay changed since Initialize takes effect on this opening.
    foldOut_.autoRetractDelay = autoRetractDelay;
    if (foldOut_.isOpen()) {
        foldOut_.Retract();
        return;
    }
    foldOut_.Open();
    // Only opening the player's own panel reports to the tutorial; closing has already returned
    // above.
    if (isOpponentsUI) return;
    if (TutorialUI* tutorial = TutorialUI::instance(engine()))
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialSecondMatch, TutorialAction::OpenKingdomBenefit);
}

void KingdomBenefitUI::Retract() { foldOut_.Retract(); }

void KingdomBenefitUI::StartTimeoutFade() {
    if (!benefitIcon) return;
    // Without this a second call would leave two endless tweens pulling at the same alpha.
    timeoutFade.Kill();
    timeoutFade = TweenAlpha(Tweens::Of(engine()), *benefitIcon, timeoutFadeTarget, timeoutFadeCycleDuration)
                      .SetEase(timeoutFadeEase)
                      .SetLoops(-1, Platform::LoopType::Yoyo);
}

void KingdomBenefitUI::Disable(bool immediately) {
    foldOut_.KillSequence();
    timeoutFade.Kill();
    StopAllRoutines();
    // Comes after the pulse is killed, which would otherwise overwrite the alpha on its next step.
    if (benefitIcon) benefitIcon->SetAlpha(1.0f);
    exitTween_.Kill();
    if (immediately) {
        object().SetActive(false);
        return;
    }
    // The callback holds a reference it can test, because the object may be destroyed during the
    // 0.4 s of shrinking.
    Platform::Ref<Platform::GameObject> self(object());
    exitTween_ = Toolkit::TweenLocalScale(Tweens::Of(engine()), transform(), {0, 0, 0}, 0.4f)
                     .SetEase(Platform::Ease::InBack)
                     .OnComplete([self] {
                         if (self) self->SetActive(false);
                     });
}

}  // namespace Quarrystone::Drovn::Game
