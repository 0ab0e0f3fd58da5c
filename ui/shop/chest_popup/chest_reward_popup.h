#pragma once
// The chest reward popup: the one full-screen popup in which the player receives rewards. A chest
// drops in, opens when both its landing and the server's reward are in, and deals its contents as
// a fan of face-down cards; every tap turns the top card over and lands it as the reward card:
// gold, gems, dust, then the cards in the server's order, while the balance and card counters
// count up from the balance before the rewards still to be shown. A draft chest offers its picks
// once its fixed cards are shown; the picks go to the server when the popup closes with nothing
// queued. Single cards without a chest (crafted, bought, awarded) take the same road with one
// face-down card that turns by itself.
//
// States, and what a tap does in each: dropping, waiting for the reward, opening, the auto flip's
// wait and the draft choice ignore taps; a held new card is released; a turning card lands at
// once; otherwise the next face-down card turns, or the popup closes when none is left.
//
// DraftChoiceUI: one choice button of a draft pick.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/render/animator.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/shop.h"
#include "rules/meta_ruleset.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game {

class ChestRewardPopup;
class PopupHandler;

class DraftChoiceUI final : public Platform::Component {
public:
    void Initialize(ChestRewardPopup* chestUI, int32_t index, const SharedDataDefinitions::CardRewardObject& card,
                    const SharedDataDefinitions::Player* player);
    // The card's name and rarity and, for an owned card, its level and progress.
    void ShowProgress(const SharedDataDefinitions::Player* player);
    void HideProgress();
    // The button: the pick.
    void OnPress();

    Platform::Ref<Platform::RectTransform> rect;
    Platform::Ref<Platform::Image> cardBack, cardFace, cardBorder, ulmogBorder, raritySprite;
    Platform::Ref<Platform::Text> quantity, cardName, levelText, levelProgressText;
    Platform::Ref<Platform::GameObject> progressionDisplay;
    Platform::Ref<Platform::Slider> progresSlider;
    Platform::Ref<Platform::Image> levelUpArrow, sliderFill, fillBG;
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::CanvasGroup> group;

    int32_t index = 0;
    const SharedDataDefinitions::CardRewardObject& card() const noexcept { return card_; }

private:
    Platform::Ref<ChestRewardPopup> chestUI_;
    SharedDataDefinitions::CardRewardObject card_;
};

class ChestRewardPopup final : public ChestPopupUI {
public:
    using CardReward = SharedDataDefinitions::CardRewardObject;

    // Reward types (effects, flip sounds, impact sounds): gold, gems, dust, then a card by rarity.
    static constexpr int32_t kGoldReward = 0, kGemReward = 1, kDustReward = 2, kFirstCardReward = 3;
    static constexpr int32_t kRewardTypes = 8;
    // The page-swipe lock the popup holds while it shows.
    static constexpr int32_t kScrollLockId = -70;

    // ----- ChestPopupUI -----
    void CloseUI() override;
    void Initialize(int32_t chestId, int32_t prestigeTier) override;
    void QueueRewards(const Cards& cards, const Chests& chests, const SharedDataDefinitions::Player* player,
                      IOfferSource* offerSource) override;
    void ReceiveChestReward(const SharedDataDefinitions::ChestReward& chestReward,
                            const SharedDataDefinitions::Player* player) override;
    void OnNextClick() override;
    float ChestOpenDuration() const override { return chestOpenDuration; }
    void CloseIfNotDrafting() override;

    // The end of the chest's opening (an animation event may call it early).
    void OnChestOpenEnd() { chestOpening = false; }
    // A draft pick: records the option and turns its card.
    void OnCardDraftChoiceClick(int32_t choice);
    // The upgrade indicator for the counter value v of N needed (previous: the last value).
    void ShowUpgradeAvailable(int32_t v, int32_t nextLevelCount, int32_t previous, bool isUniversal);

    // ----- set by the description -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> mainRect;
    Platform::Ref<Platform::GameObject> chestContainer;
    Platform::Ref<ChestUI> chestUI;
    Platform::Ref<Platform::Animator> chestAnimator;
    Platform::Ref<Platform::RectTransform> chestEffectParent;
    std::vector<Platform::Prefab> chestEffects;   // by chest id
    Platform::Prefab megaOfferCardEffect;
    std::vector<Platform::Prefab> craftedCardEffect;   // by rarity
    Platform::Prefab faceDownCardTemplate;
    Platform::Ref<Platform::RectTransform> faceDownParent;

    Platform::Ref<Platform::GameObject> flipCard;
    Platform::Ref<Platform::Image> flipCardBack;   // the side shown until the card is face up
    Platform::Ref<Platform::Animator> flipCardAnimator;
    Platform::Ref<Platform::Image> flipCardFace, flipCardBorder, flipCardRarity, flipCardNameGlow;
    Platform::Ref<Platform::Text> flipCardQuantity, flipCardNameText, flipCardRarityText;
    Platform::Ref<Platform::CanvasGroup> flipCardNameGroup;
    Platform::Ref<Platform::Canvas> flipCardCanvas;
    Platform::Ref<Platform::RectTransform> flipEffectsParent;
    std::vector<Platform::Prefab> flipEffects, newCardEffects;   // by reward type
    Platform::Ref<Platform::CanvasGroup> newCardBackground;

    Platform::Ref<Platform::ParticleSystem> chestOpenGoldParticles, chestOpenGemParticles, chestOpenDustParticles;
    Platform::Ref<Platform::ParticleSystem> upgradeCadeParticles, recieveCoinBursts, levelCardLableEffects;
    Platform::Ref<Platform::RectTransform> rewardContainer;
    Platform::Ref<Platform::GameObject> rewardCard;
    Platform::Ref<Platform::RectTransform> rewardInfo, rewardProgress, rewardCardNumbers, rewardCardSliderBox;
    Platform::Ref<Platform::Text> rewardCardQuantity, cardNameLabel, cardRarityLabel, cardLevelLabel;
    Platform::Ref<Platform::Image> cardFace, cardBorder, cardRarity;
    Platform::Ref<Platform::GameObject> cardCounter;
    Platform::Ref<Platform::Text> cardQtyLabel;
    Platform::Ref<Platform::Slider> cardQtySlider;
    Platform::Ref<Platform::Image> cardQtyFill, cardQtyFillBG;
    Platform::Ref<Platform::RectTransform> upgradeLabel, upgradeLabelGlow;
    Platform::Ref<Platform::GameObject> goldCounter, gemCounter, dustCounter;
    Platform::Ref<Platform::Text> goldQtyLabel, gemQtyLabel, dustQtyLabel;
    std::vector<Platform::Ref<Platform::ParticleSystem>> displayEffects;   // gold, gems and dust, then 2 + rarity

    Platform::Prefab draftButtonTemplate;
    Platform::Ref<Platform::RectTransform> draftButtonParent;
    Platform::Ref<Platform::GameObject> draftLabel;
    Platform::Ref<Platform::Image> draftBackgroundFader;

    // ----- scene values -----
    float chestDropDuration = 0.8f, chestOpenDelay = 0.4f, chestOpenDuration = 1.0f;
    float faceDownArrangeDuration = 0.5f, faceDownArrangeDelaySpread = 0.3f;
    float faceDownMaxAngle = 30, faceDownMaxWidth = 400, faceDownMaxOffset = 20;
    Platform::AnimationCurve faceDownOffsetCurve = Platform::AnimationCurve::EaseInOut();
    float flipGoldDarken = 0.45f, flipCardDarken = 0.6f, flipNewDarken = 0.85f;
    float flipBeginDuration = 0.3f, flipGoldShowDuration = 0.6f, flipCardShowDuration = 0.8f, flipUlmogShowDuration = 1.6f,
          flipCompleteDuration = 0.3f;
    Platform::Color goldRewardBorderColor{0.95f, 0.75f, 0.2f, 1}, gemRewardBorderColor{0.35f, 0.85f, 0.4f, 1},
        dustRewardBorderColor{0.65f, 0.45f, 0.95f, 1};
    float fillDuration = 0.8f, fillDelay = 0.2f, punchDuration = 0.2f, punchSize = 0.15f;
    Platform::Ease fillEase = Platform::Ease::OutQuad;
    Platform::AnimationCurve rewardLableAnimationCurve = Platform::AnimationCurve::EaseInOut();
    float cardStackRotation = 8, cardStackPosition = 12;
    float draftButtonFlipDuration = 0.5f;
    Platform::AnimationCurve draftButtonSelectMove = Platform::AnimationCurve::EaseInOut();
    std::vector<std::string> openChestSounds{"ChestDrop0", "ChestDrop1"};
    std::string placeFaceDownCardSound = "PlaceFaceDownCard", drawCardSound = "DrawCard", megaOfferCardSound = "MegaOfferCard";
    std::vector<std::string> flipCardSounds, newCardSounds, placeCardImpactSounds;
    std::string placeCardSound = "PlaceCard", barFillUpSfx = "BarFillUp", chestOpenAmbienceSfx = "ChestOpenAmbience";
    std::string goldSfx = "GoldCount", gemSfx = "GemCount", dustSfx = "DustCount", cardIncreaseSfx = "CardIncrease",
                upgradeAvailableSound = "UpgradeAvailable";

    // ----- state -----
    int32_t currentGold = 0, goldDiff = 0, currentGem = 0, gemDiff = 0, currentDust = 0, dustDiff = 0;
    int32_t currentCardQty = 0, rewardCardQty = 0, previousBounceNumber = 0;
    bool canShowChest = false, chestHidden = false, chestDropping = false, chestOpenPending = false, chestOpening = false,
         waitingForReward = false, cardStackDisplayed = false, goldDisplayed = false, gemsDisplayed = false,
         dustDisplayed = false, rewardQtyBouncing = false, newCardShowing = false, upgradeAvailablePlaying = false,
         autoFlipPending = false, draftSelectionPending = false, cardFlipping = false;
    std::vector<CardReward> cardDiff;
    std::vector<std::vector<CardReward>> cardDiffDraft;
    std::vector<std::vector<int32_t>> cardDraftChoices;   // one list of picks per draft chest since the last send
    int32_t chestId = 0, prestigeTier = 0;
    std::vector<Platform::Ref<Platform::RectTransform>> faceDownCards;   // dealing order: the last is the top card
    std::vector<Platform::Ref<Platform::RectTransform>> collectedCards;
    std::vector<CardReward> cardQueue;
    // A queued chest: the payload's chest, tier and reward (its record stays the caller's).
    struct QueuedChest {
        int32_t ChestId = 0, Tier = 0;
        std::optional<SharedDataDefinitions::ChestReward> Reward;
    };
    std::vector<QueuedChest> chestQueue;
    std::vector<Platform::Ref<DraftChoiceUI>> draftChoiceButtons;
    IOfferSource* offerSource = nullptr;
    Platform::Tween textTween, slideTween, bounceTween, rewardInfoSlide, flipCardNameFade, flipCardNameScale;
    Platform::Sequence upgradeAvailableSequence;

    // The record the last reward came with (kept for the queued rewards after a close).
    const SharedDataDefinitions::Player* player() const noexcept { return player_.get(); }

protected:
    void OnCreate() override;

private:
    // The reward the landing and the flip show next (gold, gems, dust, the first card, or none).
    enum class Next { Gold, Gems, Dust, Card, Nothing };
    Next NextReveal() const;
    bool HasController() const;
    const SharedDataDefinitions::MetaRuleset* MetaRules() const;
    void KeepPlayer(const SharedDataDefinitions::Player* player);

    void ShowNextQueuedReward();
    void StartSingleCardReward(const CardReward& card);
    void ResetTrackingState();
    void SetUp();
    void ShowPopup();
    void ResetDisplay();
    void BeginOpening();
    void DealFaceDownCards();
    void ArrangeFaceDownCards();
    void TakeNextCard();
    void LandCard();
    void ShowCurrency(Next which);
    void ShowCardReward();
    void PlayFlipEffects(int32_t rewardType, bool newCard);
    void StartFlip();
    void StopFlip();
    void StartDraftChoices();
    void Shake(float duration, float strength, int vibrato);
    void DestroyFaceDownCards();
    void DestroyCollectedCards();
    void DestroyEffect(Platform::Ref<Platform::GameObject>& effect);
    Platform::Ref<Platform::GameObject> PlayEffect(const Platform::Prefab& prefab, Platform::RectTransform* parent);
    void Sound(const std::string& name);
    void SoundAt(const std::vector<std::string>& list, int64_t index);
    void Trace(std::string_view header, std::string_view message);
    void SetTrigger(const Platform::Ref<Platform::Animator>& animator, std::string_view trigger);

    Platform::Routine DropRoutine();
    Platform::Routine OpeningRoutine();
    Platform::Routine HideChestRoutine();
    Platform::Routine AutoFlipRoutine();
    Platform::Routine FlipRoutine();
    Platform::Routine DraftChoicesRoutine();

    std::shared_ptr<const SharedDataDefinitions::Player> player_;
    Platform::Ref<Platform::GameObject> chestEffect_, currentFlipEffect_;
    Platform::RoutineId autoFlip_{}, flip_{}, drop_{}, opening_{}, hide_{}, draft_{};
    // What the running flip shows.
    int32_t flipRewardType_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
