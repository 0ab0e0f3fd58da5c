#pragma once
// One half of the deck page: the spell tab or the warrior tab. From top to bottom the deck row (the
// current deck's spell or troop slots), the library (owned cards of the tab's type not in the deck),
// the not-found list and the coming-soon list, with the universal card counters, the owned count, the
// selection popup under a chosen library card and the flying copy that carries a card into a slot.
//
// States: idle; selected (a library card chosen, its popup open); use (only the chosen card's
// library tile shown, the deck slots glowing); swapping (the request sent, the copy flying). A deck
// slot pressed while a card is chosen sends exactly one swap request; nothing is refreshed until the
// player record that follows the reply arrives, and another slot pressed meanwhile sends none.
//
// The order of the lists and the row intros: sorting by the page's sort order, the coming-soon list
// by release date whatever the sort, the staggered intro of the visible library tiles after a sort
// change and of the deck row after a deck change, and the scroll moves of the use state, of an
// opened popup and of the coming-soon deep link.
//
// The deck rows always hold 8 spell and 4 troop slots: a deck list of another length draws the
// slots it has and leaves the rest empty, a longer one its first slots only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/collection.h"
#include "rules/cards.h"
#include "rules/shared_enums.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class DeckBuildingPage;
class PlayerModelCoordinator;

// The page's sort order (Max is a bound only).
enum class CardSorting : int32_t { Cost = 0, Rarity = 1, Tier = 2, Max = 3 };

namespace CardSort {
// The rank of a rarity in the rarity order: Common, Uncommon, Ulmog, Rare, Heroic; other values
// after them by their number.
int32_t RarityRank(SharedDataDefinitions::Rarity rarity) noexcept;
// The localized key of the sort button's text.
const char* ButtonKey(CardSorting sorting) noexcept;
// The sort after this one: Cost, Rarity, Tier, Cost.
CardSorting Next(CardSorting sorting) noexcept;
// The key a card sorts by (a card without a rule sorts as 0).
int32_t Key(CardSorting sorting, const SharedDataDefinitions::MetaCardRule* meta,
            const SharedDataDefinitions::CardRule* rule) noexcept;
// When an intro's tile at position i starts: rows of four, each tile 2 × offset after its left
// neighbour, each row 0.05 s after the row above.
float IntroStart(size_t i, float deckIntroOffset) noexcept;
// How far the list moves up so that the popup's bottom stays in view: -(y − h − 190) when that is
// negative, else 0.
float ScrollCorrection(float y, float h) noexcept;
}  // namespace CardSort

template <class Seam>
class DeckCardTab : public Seam {
public:
    using Tile = DeckBuildingCardUI;
    using TileRef = Platform::Ref<DeckBuildingCardUI>;
    static constexpr int32_t UniversalCardId = 91;   // the common universal card: every counter opens its information
    static constexpr float PopupDrop = 40;           // the popup sits this far under its card
    static constexpr float OpenPadding = 250, ClosedPadding = 65;
    static constexpr double ComingSoonCheckSeconds = 60, LastHourCheckSeconds = 1;

    // ----- set by the template -----
    Platform::Ref<Platform::RectTransform> deckContainer, LibraryContainer, notFoundContainer, comingSoonContainer;
    std::vector<TileRef> deckCards, libraryCards, visibleLibraryCards, notFoundCards, comingSoonCards;
    Platform::Ref<Platform::GameObject> notFoundLabel, comingSoonLabel;
    SharedDataDefinitions::CardType tabCardType = SharedDataDefinitions::CardType::Spell;
    Platform::Prefab cardPrefab;
    Platform::Ref<Platform::Text> cardCountText;
    Platform::Ref<Platform::RectTransform> cardSelectionUI;
    Platform::Ref<Platform::GameObject> cardSelectionUIUpgrade, cardSelectionUIUpgradeGlow, cardSelectionUIInfo, cardSelectionUIUse;
    Platform::Ref<Platform::RectTransform> cardTweenVisualParent;
    TileRef cardTweenVisual;
    float selectAwakeTweenDuration = 0.3f;
    Platform::Ease selectAwakeTweenEase = Platform::Ease::InOutBack;
    Platform::AnimationCurve useCardDeckSnapEaseCurve = Platform::AnimationCurve::EaseInOut();
    Platform::AnimationCurve selectCardSnapEaseCurve = Platform::AnimationCurve::EaseInOut();
    float deckIntroOffset = 0.03f, deckIntroMoveDuration = 0.25f;
    Platform::AnimationCurve deckIntroMoveEase = Platform::AnimationCurve::EaseInOut();
    float deckStartX = 0, deckStartY = -60;
    float selectTweenDuration = 0.5f;
    float selectionPositionY = 0;
    TileRef infoCard;
    Platform::Ref<DeckBuildingPage> deckBuilderUI;
    Platform::Ref<Platform::Text> sortingButtonText;
    std::array<TileRef, 5> universalCardUIs;

    // ----- state -----
    int32_t selectedCard = 0;
    bool usePressed = false;
    bool swapping = false;   // a swap request sent, its record not yet drawn
    int32_t totalCards = 0;
    double nextComingSoonUpdate = 0;
    Platform::Sequence selectButtonAwake, changeDeckCardAnimation, changeCardSortAnimation;
    Platform::Tween selectionPromptTween, selectionScrollTween;
    // The steps of the last intro (for tests): each tile's fade by its position.
    std::vector<Toolkit::TimelineStep> introSteps;

    // ----- operations -----
    virtual void Initialize(PlayerModelCoordinator* pmc);
    virtual void RefreshUI(bool refreshDeck);
    void AdjustScrollToComingSoon() override;
    void OnUseButtonPress(int32_t cardId) override;
    void OnCardPress(Tile& card, int32_t slotIndex);
    void OnLibraryPress(Tile& card) { SetSelectedCard(card); }
    void OnUseButtonPress() { OnUseButtonPress(selectedCard); }
    void OnSelectionInfoButtonPress() { OpenCardInfoWithId(selectedCard); }
    void DeSelectEverything();
    Tile* GetLibraryCard(int32_t cardId) const { return First(libraryCards, cardId); }
    Tile* GetDeckCard(int32_t cardId) const { return First(deckCards, cardId); }
    Tile* GetNotFoundCard(int32_t cardId) const { return First(notFoundCards, cardId); }
    Platform::RectTransform* LibraryCardSelection(int32_t cardId) const override { return SelectionOf(GetLibraryCard(cardId)); }
    Platform::RectTransform* DeckCardSelection(int32_t cardId) const override { return SelectionOf(GetDeckCard(cardId)); }
    bool PressLibraryCard(int32_t cardId) override { return Press(GetLibraryCard(cardId)); }
    bool PressDeckCard(int32_t cardId) override { return Press(GetDeckCard(cardId)); }
    float SelectAwakeTweenDuration() const override { return selectAwakeTweenDuration; }
    float SelectTweenDuration() const override { return selectTweenDuration; }
    virtual bool TrySwapCard(int32_t /*slotIndex*/) { return false; }
    virtual void DeactivateCardSelectionUI();
    virtual void AdjustScrollToCard();
    void SortCards(CardSorting sorting);
    void SortCardCollection(CardSorting sorting, const std::vector<TileRef>& cardList);
    void SortComingSoonCardCollection(const std::vector<TileRef>& cardList);
    void AnimateCardSortChange();
    void AnimateDeckChange();
    void AnimateCardChange(const std::vector<TileRef>& cardList, Platform::Sequence& animationSequence);
    void AnimateScrollToSelectionPosition();
    void AnimateScrollToTop();
    void MoveToFound(Tile& card);
    void MoveToUnfound(Tile& card);
    void MoveToComingSoon(Tile& card);
    // The coming-soon check of the frame (public for tests on a clock of their own).
    void ComingSoonCheck();
    PlayerModelCoordinator* pmc() const { return pmc_.get(); }

protected:
    void OnFrame() override { ComingSoonCheck(); }
    // The deck slots of this tab in a deck (none for the base).
    virtual const std::optional<std::vector<int32_t>>* DeckSlots(const SharedDataDefinitions::Deck&) const { return nullptr; }
    virtual int32_t DeckSize() const { return 0; }
    void CreateCards();
    virtual void CreateDeckCards(const SharedDataDefinitions::Deck* deck);
    void CreateCardTweenVisual();
    void RefreshDeckRow();
    void AdjustScroll(Platform::RectTransform& target, const Platform::AnimationCurve& curve);
    void SetBottomPadding(float padding);
    Platform::RectTransform* Scroll() const;

private:
    static Tile* First(const std::vector<TileRef>& list, int32_t cardId);
    static Platform::RectTransform* SelectionOf(Tile* tile) {
        return tile && tile->selection ? &Platform::RectOf(tile->selection->object()) : nullptr;
    }
    static bool Press(Tile* tile) {
        if (!tile) return false;
        tile->OnCardPress();
        return true;
    }
    TileRef MakeTile(Platform::RectTransform& parent);
    void Move(Tile& card, Tile::DisplayLocation location, Platform::RectTransform* parent, std::vector<TileRef>& target);
    void ShowHeadings();
    void UpdateUniversalCounters();
    void StartCardMoveTween(const SharedDataDefinitions::MetaCardRule& rule, int32_t slotIndex, Tile& targetCard);
    void OpenCardInfoWithId(int32_t cardId);
    void SetSelectedCard(Tile& card);
    void ActivateSelectionUI(glm::vec2 position, Tile& cardUI);
    void DeselectLibraryCards();
    void GlowDeckSlots();
    void UnglowDeckSlots();
    void UseButtonPressCard();
    bool Owns(int32_t cardId) const;

    Platform::Ref<PlayerModelCoordinator> pmc_;
};

class DeckBuildingSpellTab final : public DeckCardTab<DeckBuildingSpellTabUI> {
public:
    static constexpr float SpellClosedPadding = 25;
    bool TrySwapCard(int32_t slotIndex) override;
    void DeactivateCardSelectionUI() override;
    void AdjustScrollToCard() override;

protected:
    const std::optional<std::vector<int32_t>>* DeckSlots(const SharedDataDefinitions::Deck& deck) const override {
        return &deck.SpellCards;
    }
    int32_t DeckSize() const override;
};

class DeckBuildingWarriorTab final : public DeckCardTab<DeckBuildingWarriorTabUI> {
public:
    bool TrySwapCard(int32_t slotIndex) override;
    void AdjustScrollToCard() override;

protected:
    const std::optional<std::vector<int32_t>>* DeckSlots(const SharedDataDefinitions::Deck& deck) const override {
        return &deck.TroopCards;
    }
    int32_t DeckSize() const override;
};

extern template class DeckCardTab<DeckBuildingSpellTabUI>;
extern template class DeckCardTab<DeckBuildingWarriorTabUI>;

}  // namespace Quarrystone::Drovn::Game
