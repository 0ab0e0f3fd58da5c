#pragma once
// The kingdom benefit panel: a small icon of the benefit a kingdom (battlefield) gives, whose
// description folds out on a tap and back by itself after a delay or on a second tap. The battle
// display holds the own and the opponent's; the battle page of the menu shows the player's
// current kingdom's (through its seam, KingdomBenefitDisplay). Kingdom ids come from profiles: an id outside the icon list shows no icon.

#include <glm/vec2.hpp>

#include <cstdint>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/battle_interface.h"
#include "rules/battle_ruleset.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/fold_out.h"

namespace Quarrystone::Drovn::Game {

class KingdomBenefitUI final : public KingdomBenefitDisplay {
public:
    // ----- the scene's references -----
    Platform::Ref<Platform::Image> benefitIcon;
    Platform::Ref<Platform::Text> benefitDescription;
    Platform::Ref<Platform::RectTransform> descriptionContainer;
    Platform::Ref<Platform::CanvasGroup> descriptionCanvG;
    Platform::Ref<Platform::Text> kingdomBenefitText;
    Platform::Ref<Platform::Button> toggleButton;   // the tap on the icon

    // ----- tuning -----
    float openTime = 0.2f;
    float openDistance = 440.0f;
    float fadeTime = 0.15f;
    float fadeDelay = 0.05f;
    float autoRetractDelay = 4.0f;   // seconds of game time
    Platform::Ease openEase = Platform::Ease::OutCubic;
    float timeoutFadeCycleDuration = 0.35f;
    float timeoutFadeTarget = 0.35f;
    Platform::Ease timeoutFadeEase = Platform::Ease::InOutSine;

    // ----- state -----
    AnimState retractState() const noexcept { return foldOut_.state(); }
    bool isOpen() const noexcept { return foldOut_.isOpen(); }
    void SetIsOpen(bool open) noexcept { foldOut_.SetOpen(open); }
    bool isOpponentsUI = false;
    glm::vec2 startingSizeDelta{0.0f};
    Platform::Tween timeoutFade;

    // `startGameDuration` (the start phase in whole seconds) is not used.
    void Initialize(SharedDataDefinitions::KingdomId kingdomId, const SharedDataDefinitions::BattleRuleset& rules,
                    int32_t startGameDuration, bool opponents) override;
    void ToggleDisplay();
    void Retract();
    void StartTimeoutFade();
    void Disable(bool immediately);

    const Platform::Sequence& openSequence() noexcept { return foldOut_.sequence(); }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    FoldOut foldOut_{*this};
    Platform::Tween exitTween_;
};

}  // namespace Quarrystone::Drovn::Game
