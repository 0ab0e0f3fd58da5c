#pragma once
// The card level-up screen: the celebration after a card's level-up. It drops the card in, drains
// the bar of the copies the level-up used, raises the level number, reveals one row per stat that
// grows at the new level (old value, gain, new value), and on close flies the earned experience
// from the info panel's reward area into the header and reopens the panel when it was open. The
// first close during the show jumps to its end, the next one closes; the back key closes at once.
// The show is one timeline (each step written to `timeline` for tests), the row reveal another.
//
// CardLevelUpStatUI: one of its rows.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "rules/cards.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class InfoPanelScreen;
class PlayerModelCoordinator;
class PopupHandler;

class CardLevelUpStatUI final : public Platform::Component {
public:
    void Initialize(const std::string& statTitle, const std::string& staticon, const std::string& startValue,
                    const std::string& upgradeValue, const std::string& endValue);
    // Shows the row; with playAnim its punch and the change to the new value, without only the gain.
    void ShowStat(bool playAnim);
    void InitializeTween();

    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Text> title, value, upgradeText;
    Platform::Ref<Platform::GameObject> revealer;
    Platform::Sequence playTweenSequence;
    std::string newValue;

protected:
    void OnDestroyed() override { playTweenSequence.Kill(); }
};

class CardLevelUpUI final : public Platform::Component {
public:
    // The id under which the screen locks the menu's page swiping.
    static constexpr int32_t ScrollLockId = -60;

    // The copies the level-up to the record's next display level used (index capped at 20);
    // 0 when the rules have no such entry.
    static int32_t CopiesConsumed(const SharedDataDefinitions::MetaRuleset& rules, SharedDataDefinitions::Rarity rarity,
                                  const SharedDataDefinitions::Card& before);

    void Initialize(InfoPanelScreen* infoPanelInstance, int32_t infoPanelCardId, PlayerModelCoordinator* infoPanelPmc,
                    int32_t xpEarned, const SharedDataDefinitions::Card& cardProgress);
    // The close control (and the tutorial): skips a running show, else closes.
    void CloseWindow();
    void OnBackButtonPress();

    // ----- set by the description -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> mainRect;
    Platform::Ref<Platform::CanvasGroup> mainCanvasGroup, darkBackground;
    Platform::Ref<Platform::Text> cardName, cardLevel, cardQty;
    Platform::Ref<Platform::RectTransform> cardNameRect, cardSliderRect, cardRect;
    Platform::Ref<Platform::Slider> cardQtySlider;
    Platform::Ref<Platform::Image> cardFace, raritySprite, cardUlmog, cardBorder, cardBrightness;
    Platform::Color cardBrightColor{1, 1, 1, 0.8f}, cardDarkColor{0, 0, 0, 0};   // the brightness at the peak and at rest
    std::vector<Platform::Ref<CardLevelUpStatUI>> statUis;
    Platform::Ref<Platform::ParticleSystem> levelUpEffect;
    std::vector<Platform::Ref<Platform::ParticleSystem>> fillEffects, displayEffects;   // by rarity

    // ----- scene values (seconds unless said) -----
    float dropInDuration = 0.35f, dropInOffset = 0.08f, dropInScale = 1.6f, fillDuration = 1.2f, fillDelay = 0.2f;
    float cardPunchSize = 0.15f, cardPunchDuration = 0.35f, statShowDelay = 0.35f, closeWindowDuration = 0.25f;
    Platform::Ease dropInEase = Platform::Ease::OutBack, fillEase = Platform::Ease::InOutQuad,
                   closeWindowScaleEase = Platform::Ease::InBack;
    std::vector<std::string> levelUpSounds{"CardLevelUpCommon", "CardLevelUpUncommon", "CardLevelUpRare", "CardLevelUpHeroic",
                                           "CardLevelUpUlmog"};
    std::string statPopUpSound = "StatPopUp", barFillUpSfx = "BarFillUp", cardLevelUpAmbienceSfx = "CardLevelUpAmbience";

    // ----- state -----
    bool infoWasOpen = false;
    InfoPanelScreen* infoPanel = nullptr;
    int32_t cardId = 0;
    PlayerModelCoordinator* pmc = nullptr;
    SharedDataDefinitions::Card cardProgress;
    glm::vec2 cardStartPos{0, 0};
    int32_t cardRarity = 0, currentQty = 0, maxQty = 0, cardStatCount = 0;
    Platform::Sequence levelUpSequence, levelUpCoroutine, closeSequence;
    bool canClose = false, sequenceSkipped = false;
    int32_t pendingXP = 0;
    std::vector<Toolkit::TimelineStep> timeline;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void StartLevelUpSequence();
    void LevelReached();
    void SkipLevelUpSequence();
    void StopLevelUpEffects();
    void CloseWindowSequence();
    void ResetUIDisplayState();
    void ShowLevel(int32_t displayLevel);
    // The copies' counter, stepped by its count tween: stores the count and shows it out of the most.
    void SetCurrentQty(int32_t copies);
    void ShakeMain();
    void StopEffects(std::vector<Platform::Ref<Platform::ParticleSystem>>& effects, bool clear);
    void PlayEffect(const std::vector<Platform::Ref<Platform::ParticleSystem>>& effects);
    void PlaySound(const std::string& name);
};

}  // namespace Quarrystone::Drovn::Game
