#pragma once
// The picture of one card wherever a card is shown: name, art, rarity, mana cost, level and
// upgrade progress from the rules and the player's record, a look by where it is shown (its display
// location) and by whether the card is owned, not found yet or still to be released, a press routed
// by its location, the upgrade hint, and the fly of the deck page's flying copy.
//
// Set-up (OnCreate, safe to run twice) keeps the frame's geometry and the tile's images and texts;
// greying stores the texts' colours only when the tile is not grey already, so a tile greyed twice
// gets its own colours back when found.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

class DeckBuildingCardUI final : public CardViewUI {
public:
    enum class DisplayLocation : int32_t { Library = 0, Deck = 1, Unfound = 2, TierUI = 3, DonationUI = 4, ComingSoon = 5, CardOfDay = 6 };

    // The grey of a greyed tile's texts.
    static constexpr Platform::Color GreyText{0.5f, 0.5f, 0.5f, 1};
    // The frame shortens by this much in the coming-soon look and in the tier list.
    static constexpr float FrameInset = 21;
    static constexpr float PopScale = 0.8f, PopSeconds = 0.3f;
    // The upgrade hint: the sweep's start and end, the arrow's bounce, the rest between loops.
    static constexpr glm::vec2 FlashStart{-33, 0}, FlashEnd{260, 0};
    static constexpr float BounceSeconds = 0.5f, SweepAt = 0.05f, SweepSeconds = 0.9f, HintRest = 2;

    // ----- set by the template -----
    Platform::Ref<Platform::RectTransform> contentRoot;
    Platform::Ref<Platform::Image> border, innerBorder, ulmogBorder, icon, selection, raritySprite;
    Platform::Ref<Platform::Text> displayNameText, costText, levelText, levelProgressText, tierUnlockText;
    Platform::Ref<Platform::GameObject> levelBar, cardShadow, progressionDisplay;
    Platform::Ref<Platform::Slider> progresSlider;
    Platform::Ref<Platform::GameObject> cardUpgradeGlow;
    Platform::Ref<Platform::Image> levelUpArrow, sliderFill, fillBG;
    float moveTweenDuration = 0.4f;
    Platform::Ease moveTweenEase = Platform::Ease::OutQuad;
    Platform::Ref<Platform::GameObject> cardBack, manaCostBlock, comingSoonContainer;
    Platform::Ref<Platform::Text> comingSoonText, comingSoonCountdownText;
    Platform::AnimationCurve upgradeArrowBounce;
    Platform::Ref<Platform::RectTransform> upgradeCardFlash;
    Platform::Ref<Platform::Button> button;   // runs OnCardPress; none on the flying copy

    // ----- the card shown -----
    int32_t cardId = 0;   // 0: an empty tile
    const SharedDataDefinitions::MetaCardRule* metaCardRule = nullptr;
    const SharedDataDefinitions::CardRule* battleCardRule = nullptr;
    Platform::Ref<Platform::CanvasGroup> canvasHider;
    DisplayLocation displayLocation = DisplayLocation::Library;
    int32_t slotIndex = -1;
    bool isComingSoon = false;
    // A deck tile that a flying copy will show: redraws keep it hidden until the copy lands.
    bool heldHidden = false;

    void Initialize(PlayerModelCoordinator* pmc, const SharedDataDefinitions::MetaCardRule* metaRule,
                    const SharedDataDefinitions::CardRule* battleRule, int32_t sIndex, DisplayLocation location);
    // Redraws, switching to newId first when it differs; showEmptyProgress: an unowned card shows
    // the new-card progress (the shop's offers).
    void RefreshUI(int32_t newId, bool showEmptyProgress) override;
    void SetPMC(PlayerModelCoordinator* pmc) override;
    // The arrow's object shows or hides; the progress text and the bar's value are set.
    void SetLevelUpArrowShown(bool shown) override;
    void SetProgress(std::string_view text, float value) override;
    // In the clan's card request picker: the donation location's look of the card.
    void InitializeForDonation(PlayerModelCoordinator* pmc, int32_t id) override;
    void MarkUnfound() override { MarkCardUnfound(); }
    void SetSelectionGlow(bool shown) override {
        if (shown) DisplaySelectionGlow();
        else HideSelectionGlow();
    }
    void MarkCardComingSoon();
    void MarkCardUnfound();
    void MarkCardFound();
    // The coming-soon block of the card at `index` of the upcoming list; whether its release is
    // less than an hour away (index 0 only).
    bool DoComingSoonUpdate(int32_t index);
    void ShowCard();
    void HideCard();
    void SetCardBackVisible(bool visible);
    void DisplaySelectionGlow();
    void HideSelectionGlow();
    void ShowUpgradeAnimation();
    void HideUpgradeAnimation();
    bool UpgradeHintRunning() const noexcept { return upgradeCardFlashSequence.IsActive(); }
    // The press of a tile (the tutorial presses it too).
    void OnCardPress();
    // The tile's button: a library tile goes to the page's selection, any other is pressed.
    void OnClicked();
    // The flying copy: filled as an owned tile of the rule's card, from its parent's origin to the
    // world point; at its end the target tile shows and the copy hides.
    void PlayMoveTween(const SharedDataDefinitions::MetaCardRule& rule, glm::vec3 moveTarget, PlayerModelCoordinator* pmc,
                       DeckBuildingCardUI& targetCard);
    void HideIfNotMoving();
    bool Moving() const noexcept { return moveTween.IsPlaying(); }
    // Set-up (see above); also run by owners that have just made the tile.
    void SetUp();

protected:
    void OnCreate() override { SetUp(); }

private:
    PlayerModelCoordinator* Coordinator() const;
    bool Owned() const;
    void Grey(Platform::Image& image);
    void StoreAndGrey(size_t text);
    void SetGeometry(bool shortened);
    void ShowBlocks();
    void FillOwned(const SharedDataDefinitions::MetaRuleset& rules, bool withHint);

    Platform::Ref<PlayerModelCoordinator> pmc_;
    Platform::Tween moveTween;
    bool moved_ = false;
    std::vector<Platform::Color> originalTextColors;
    std::vector<bool> textGreyed_;
    std::vector<Platform::Ref<Platform::Image>> cardImages;
    std::vector<Platform::Ref<Platform::Text>> cardTexts;
    bool setUp_ = false;
    glm::vec2 originalBorderSizeDelta{0}, originalInnerBorderOffsetMin{0}, originalCardBackOffsetMin{0};
    Platform::Ref<Platform::RectTransform> cardbackXform;
    Platform::Sequence upgradeCardFlashSequence, upgradeCardGlowSequence;
    Platform::Tween upgradeCardBounceTween, upgradeCardFlashTween, pop_;
};

}  // namespace Quarrystone::Drovn::Game
