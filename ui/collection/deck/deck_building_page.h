#pragma once
// The deck building page of the main menu (page 1): the spell tab and the warrior tab side by side
// in one vertical scroll view, above them the three deck buttons with their sliding highlight, the
// current deck's average mana cost, the sort button, the crafting dust with the crafting button, and
// the buttons of the dust and universal card information popups and of a fight against the trainer.
// It is the way in for presses on the tiles of the deck rows and the libraries, which it hands to the
// tab of the card's type.
//
// A library tile's button selects its card (the selection popup) while nothing waits for a deck
// slot, and cancels the use state while one does; a deck tile's button opens the card's
// information, or swaps the chosen card into its slot.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/collection.h"
#include "ui/collection/deck/deck_card_tab.h"

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class DeckBuildingPage final : public DeckBuildingUI {
public:
    static constexpr float FlashSeconds = 0.35f;
    static constexpr glm::vec3 FlashPunch{0.1f, 0.1f, 0.1f}, HighlightPunch{0.05f, 0.05f, 0.05f};

    // The page of the coordinator's main menu (the controller's coordinator when none is given).
    static DeckBuildingPage* Of(Platform::Engine& engine, PlayerModelCoordinator* pmc);

    // ----- set by the template -----
    Platform::Ref<Platform::RectTransform> verticalScroll;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::RectTransform> cardTabButton, unitTabButton, cardShadow, unitShadow;
    Platform::Ref<Platform::RectTransform> spellPage, unitPage;
    Platform::Ref<PopupHandler> dustInfoDisabler, universalInfoDisabler;
    Platform::Ref<Platform::Text> unlockText, unlockText2, dustAmt, averageMana, sortButtonText;
    std::string grayscaleMaterial{Platform::UiMaterials::Grayscale};
    std::vector<Platform::Ref<Platform::RectTransform>> deckSelectionButton;
    Platform::Ref<Platform::RectTransform> deckSelectionHighlight;
    float deckHighlightAnimDiration = 0.25f;
    Platform::AnimationCurve deckHighlightAnimEase = Platform::AnimationCurve::EaseInOut();
    Platform::Ref<Platform::Image> deckSelectionFlash;
    Platform::Ref<Platform::RectTransform> deskSelectionFlashContainer;
    Platform::Ref<Platform::GameObject> craftingButton;
    float tabScaleDuration = 0.3f, tabScaleX = 0.1f, tabScaleY = 0.1f;
    float tabGlowDuration = 0.4f;
    Platform::Ref<Platform::RectTransform> spellsRect, warriorsRect;
    Platform::Ref<Platform::Image> spellsGlow, warriorsGlow;
    Platform::Color spellsGlowColor{1, 1, 1, 0}, warriorsGlowColor{1, 1, 1, 0};
    glm::vec2 deckSelectionOffset{0, 12};

    // ----- state -----
    CardSorting currentSort = CardSorting::Cost;
    Platform::Tween tabPunchTween, tabGlowTween;
    PlayerModelCoordinator* pmc() const { return pmc_.get(); }
    DeckBuildingSpellTab* spellTab() const { return dynamic_cast<DeckBuildingSpellTab*>(spellTabUI.get()); }
    DeckBuildingWarriorTab* warriorTab() const { return dynamic_cast<DeckBuildingWarriorTab*>(warriorTabUI.get()); }

    // ----- DeckBuildingUI -----
    void Initialize(PlayerModelCoordinator* pmc) override;
    void AnimateDeckChange() override;
    void ShowUnitScreen(bool animateTab) override;
    void RefreshUI(bool refreshDeck) override;
    void ResetUI() override;
    Platform::RectTransform* UnitTabButton() const override { return unitTabButton.get(); }
    Platform::ScrollRect* DeckListScroll() const override { return scrollRect.get(); }

    // ----- the page's controls and the tiles' way in -----
    void ShowCardScreen(bool animateTab);
    void SortCards();
    void ToggleSort();
    void ResetTabTweens();
    void OnLibraryPress(DeckBuildingCardUI& card);
    void OnCardPress(DeckBuildingCardUI& card, int32_t slotIndex);
    // A library tile's button (see above).
    void OnLibraryTileClicked(DeckBuildingCardUI& card);
    void FightTrainer();
    void SelectDeck(int32_t deckIndex);
    void AnimateChangeDeckIcon(int32_t deckIndex);
    void OpenDustInfoUI();
    void CloseDustInfoUI();
    void OpenUniversalInfoUI();
    void CloseUniversalInfoUI();
    // The buttons' forms of the two tabs, with their animation.
    void OpenSpellTab() { ShowCardScreen(true); }
    void OpenUnitTab() { ShowUnitScreen(true); }
    // The selection popups' buttons of the tab open now.
    void OnSelectionUse();
    void OnSelectionInfo();
    // The crafting button: the crafting screen for the card chosen on the open tab, else for the
    // first card of its deck row; below the crafting unlock level only the unlock line floats up.
    void OnCraftingPress();

protected:
    void OnCreate() override;

private:
    template <class F>
    void ForTabs(F&& f) {
        if (auto* s = spellTab()) f(*s);
        if (auto* w = warriorTab()) f(*w);
    }
    bool SpellCard(const DeckBuildingCardUI& card) const;
    void ShowAverageMana();
    void PlaceHighlight();
    void PlayTabTweens(Platform::RectTransform* rect, Platform::Image* glow, Platform::Color color);
    int32_t PlayerLevel() const;

    Platform::Ref<PlayerModelCoordinator> pmc_;
    Platform::Tween flashFade_, flashPunch_, highlightMove_, highlightPunch_;
    std::vector<Platform::Tween> buttonPunches_;
};

}  // namespace Quarrystone::Drovn::Game
