#pragma once
// The card release popup: a card the game released since the player's last visit flies onto the
// screen, lands with an impact, is revealed with its banner and waits for the player's button.
// Cards announced while one is up wait in a queue and follow in order. Its slot of the main menu
// (MenuScreens::cardRelease).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class CardReleaseScreen final : public CardReleasePopup {
public:
    static constexpr int32_t kScrollLockId = -90;

    void Show(int32_t theNewCard) override;
    // The close button: closes and shows the next queued card.
    void Hide();
    // A tap on the popup while the card arrives: straight to the end with the button ready.
    void SkipOpenSequence();
    // A tap on the card: its information panel at level 0.
    void ClickCard();

    // The card's face.
    Platform::Ref<Platform::RectTransform> card;
    Platform::Ref<Platform::Image> cardArt;
    Platform::Ref<Platform::Text> cardName;
    Platform::Ref<Platform::GameObject> manaCostBlock;
    Platform::Ref<Platform::Text> levelText, buttonLabel;
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Canvas> cardCanvas;
    Platform::Ref<Platform::CanvasGroup> headerCanvasGroup, footerCanvasGroup, buttonCanvasGroup;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::RectTransform> buttonRoot;
    Platform::Ref<Platform::ParticleSystem> cardHitEffect, cardHitImpactEffect, cardRevealEffect;
    std::vector<Platform::Ref<Platform::ParticleSystem>> cardNameEffects;

    // The look, set by the template.
    std::string cardHitSound = "CardHit", cardRevealSound = "CardReveal";
    glm::vec2 cardStartPos{0, -1400};
    float cardStartScale = 2.5f;
    float cardRotation = 180;   // degrees: the card arrives turned and turns home
    float cardMoveDuration = 0.6f, cardContractDuration = 0.2f, headerFadeDuration = 0.3f, footerFadeDuration = 0.3f;
    Platform::Ease cardMoveXCurve = Platform::Ease::OutCubic, cardMoveYCurve = Platform::Ease::InOutCubic,
                   cardScaleCurve = Platform::Ease::OutCubic, cardPunchCurve = Platform::Ease::OutBack;

    int32_t theCard = 0;
    std::vector<int32_t> cardQueue;
    bool showSequencePlaying = false;
    // The show sequence's steps as it laid them out, for tests.
    std::vector<Toolkit::TimelineStep> steps;

protected:
    void OnCreate() override;

private:
    void StopEffects();
    void PlaySound(const std::string& name);
    MainMenuUI* Menu();
    void FillCard();

    Platform::Sequence cardShowSequence;
    glm::vec2 cardFinalPos{0};
    glm::quat cardFinalRot{1, 0, 0, 0};
    float headerAlpha = 1, footerAlpha = 1;
};

ScreenTemplate CardReleaseScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
