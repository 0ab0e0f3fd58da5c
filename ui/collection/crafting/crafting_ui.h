#pragma once
// The crafting screen: a popup of the main menu for one card the player owns. The dust tab crafts
// copies for crafting dust and gold (the craft slider) and salvages spare copies for dust (the
// salvage slider); the universal tab makes copies from universal cards of the card's rarity.
//
// Each of the three actions sends one crafting request and plays its sequence at once; it is
// finished only when both the sequence has ended and the reply has arrived, in either order. Then
// a crafted card goes to the chest popup, or the salvaged dust is shown and counted into the total,
// and the screen redraws from the player's record (which the request has already installed). The
// close is refused while any action's mark is set; a failed or lost reply clears the marks.
//
// Limits: the craft slider goes to the smallest of the copies the gold pays for, the copies the
// dust pays for and the copies the card still needs; a cost of 0 in the rules sets no limit. A
// rarity without a crafting rule opens nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class DeckBuildingCardUI;

class CraftingScreen final : public CraftingUI {
public:
    // The sliders' limits for a player and a rule: the craft maximum, whether the card still needs
    // copies (the cap is not 0).
    struct Limits {
        int32_t craft = 0, salvage = 0, universal = 0, cap = 0;
    };
    static Limits SliderLimits(const SharedDataDefinitions::Player& player, const SharedDataDefinitions::MetaRuleset& rules,
                               const SharedDataDefinitions::CraftingRarityRule& rule, int32_t cardId,
                               SharedDataDefinitions::Rarity rarity);
    // The half length of flip i of count flips of the first length d: 0.5 × lerp(d, d / 4, i / (count − 1));
    // a single flip takes the first length.
    static float FlipHalf(float d, int32_t i, int32_t count) noexcept;
    // The turn the salvage card starts with (degrees about z).
    static constexpr float SalvageTurn = 7.12f;

    // ----- CraftingUI -----
    void InitializeCraftingUI(const SharedDataDefinitions::Card& card) override;
    void OnWebRequestSuccess(const SharedDataDefinitions::CraftingPayload& payload) override;
    void OnWebRequestFailed() override;

    // ----- the controls -----
    void OnDustTabPress();
    void OnUniversalTabPress();
    void UpdateCraftSlider(float value);
    void UpdateSalvageSlider(float value);
    void UpdateUniversalSlider(float value);
    void OnCraftPress();
    void OnSalvagePress();
    void OnUniversalCraftPress();
    void OnCraftUpPress();
    void OnCraftDownPress();
    void OnSalvageUpPress();
    void OnSalvageDownPress();
    void OnUniversalUpPress();
    void OnUniversalDownPress();
    void DisableUI();

    // ----- set by the template -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Image> background;
    Platform::Ref<Platform::CanvasGroup> backgroundFade;
    Platform::Ref<Platform::RectTransform> foregroundContainer;
    std::vector<Platform::Ref<DeckBuildingCardUI>> craftedCard;
    // The universal card pictures: each one's inner border and rarity image.
    std::vector<Platform::Ref<Platform::Image>> universalCardInner, universalCardRarity;
    Platform::Ref<DeckBuildingCardUI> topCornerCard, salvageCard, universalAnimCard;
    Platform::Ref<Platform::Text> craftingTitle, totalDust, totalUniversal, dustCostPer, goldCostPer, goldCost, dustCost,
        cardCraftCount, cardSalvageCount, dustQuantity, dustPerCard, universalTabText, universalCardCost,
        universalCardCraftCount, salvageDustCount;
    Platform::Ref<Platform::RectTransform> dustTabButton, universalTabButton, dustShadow, universalShadow, dustPage, universalPage;
    Platform::Ref<Platform::Button> universalTabControl;
    Platform::Color dustBGColor{0.2f, 0.22f, 0.34f, 1}, universalBGColor{0.26f, 0.2f, 0.36f, 1};
    Platform::Ref<Platform::GameObject> normalDustBG, heroicDustBG;
    Platform::Ref<Platform::Slider> craftSlider, salvageSlider, universalSlider;
    Platform::Ref<Platform::GameObject> normalCraftBG, cappedCraftBG;
    Platform::Ref<Platform::GameObject> craftingProcessEffects;
    Platform::Ref<Platform::Image> salvageCardDissolveMask, salvageCardDissolveColor;
    Platform::Ref<Platform::RectTransform> salvageDustIcon;
    Platform::Ref<Platform::Image> universalAnimCardBorder, universalAnimCardBorderInner, universalAnimCardBack;
    Platform::Ref<Platform::RectTransform> universalAnimCardFlipRect;

    // ----- tuning (seconds unless said) -----
    Platform::Ease dustCountdownEase = Platform::Ease::OutCubic;
    float dustCraftDuration = 1.0f, dustCountPunchSize = 0.15f, dustCountPunchDuration = 0.2f;
    std::string dustDecreaseSound = "DustDecrease", dustIncreaseSound = "DustIncrease";
    glm::vec2 salvageCardStartPos{-300, -500};
    float salvageCardMoveDuration = 0.6f;
    Platform::AnimationCurve salvageXAnimCurve = Platform::AnimationCurve::EaseInOut(),
                             salvageYAnimCurve = Platform::AnimationCurve::EaseInOut();
    float salvageDrainDuration = 1.0f, salvageDustPunchScale = 0.3f, salvageDustPunchDuration = 0.4f,
          salvageDustShowDuration = 0.5f, salvageDustMoveDuration = 0.5f;
    glm::vec2 salvageDustMovePos{0, 500};
    Platform::Ease salvageDustMoveEase = Platform::Ease::InCubic;
    glm::vec2 universalStartPos{0, -420}, universalStartPosWithoutDust{0, -200};
    float universalStartScale = 0.6f, universalFadeInDuration = 0.5f, universalMoveDuration = 0.5f,
          universalPauseDuration = 0.3f, flipDuration = 0.4f;
    int32_t flipCount = 4;

    // ----- the card -----
    int32_t cardId = 0;
    SharedDataDefinitions::Rarity rarity = SharedDataDefinitions::Rarity::Common;
    const SharedDataDefinitions::MetaCardRule* metaCardRule = nullptr;
    const SharedDataDefinitions::CardRule* battleCardRule = nullptr;
    SharedDataDefinitions::CraftingRarityRule craftingRule;

    // ----- marks and working values -----
    bool craftingInProgress = false, craftingRequestPending = false;
    bool salvageInProgress = false, salvageRequestPending = false, salvageRewardInProgress = false;
    // What the screen keeps of the success reply until its sequence has ended (the reply's record
    // is installed already; the copy goes to the chest popup with the crafted card).
    struct HeldPayload {
        SharedDataDefinitions::CraftingType CraftType = SharedDataDefinitions::CraftingType::Dust;
        std::optional<SharedDataDefinitions::CardRewardObject> cardAward;
        int32_t DustGained = 0;
        std::shared_ptr<const SharedDataDefinitions::Player> Player;
    };
    std::optional<HeldPayload> craftingPayload;
    bool showCraftCapMessage = false;
    int32_t currentDustQty = 0, previousBounceNumber = 0;
    bool dustQtyBouncing = false;
    int32_t currentSalvageCardQty = 0, currentUniversalCardQty = 0;
    Platform::Sequence openSequence, craftingSequence, salvageRewardSequence;
    Platform::Ref<Platform::Image> craftingProcessBG;
    Platform::Color craftingProcessBGColor{0, 0, 0, 0.8f};
    Platform::Ref<Platform::RectTransform> salvageCardRect;
    float salvageCardFinalXPos = 0, salvageCardFinalYPos = 0;
    Limits limits;
    // The steps of the last action's sequence and of the last salvage reward (for tests).
    std::vector<Toolkit::TimelineStep> timeline, rewardTimeline;

    bool AnyMark() const noexcept {
        return craftingInProgress || salvageInProgress || craftingRequestPending || salvageRequestPending || salvageRewardInProgress;
    }

protected:
    void OnDestroyed() override;

private:
    void RefreshUI();
    void UpdateSliderLimits();
    void UpdateTextWithSliderValues();
    void TintUniversalCards();
    void FinishCraftingProcess();
    void FinishSalvageProcess();
    void FinishSalvageRewardProcess();
    void DustCounterUpdate(bool crafting);
    // The counters' setters, stepped by their count tweens: each stores the count and shows it.
    void SetDustSpent(int32_t dust);    // counting down as cards are crafted
    void SetDustGained(int32_t dust);   // counting up after a salvage
    void SetSalvageCardQty(int32_t copies);
    void SetUniversalCardQty(int32_t copies);
    void StartProcess(Toolkit::Timeline& t);
    void BackdropFadeIn(Toolkit::Timeline& t, float duration);
    void SetCraftingEnabledLayout(bool enabled);
    void ShowFloating(const std::string& text);
    void PlaySound(const std::string& name);
    int32_t SliderValue(const Platform::Ref<Platform::Slider>& slider) const;
    void Nudge(const Platform::Ref<Platform::Slider>& slider, float by);
    const SharedDataDefinitions::Card* Owned() const;
    bool SendCraft(SharedDataDefinitions::CraftingType type, int32_t n);

    bool backdropRead_ = false;
    bool crafting_ = false;   // the running dust count belongs to a craft (else a salvage)
};

}  // namespace Quarrystone::Drovn::Game
