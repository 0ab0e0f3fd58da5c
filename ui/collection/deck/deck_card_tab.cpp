#include "ui/collection/deck/deck_card_tab.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <glm/mat4x4.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/ui/layout.h"
#include "rules/shared_constants.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// ---------------------------------------------------------------------------------------------
// Sorting

namespace CardSort {

int32_t RarityRank(SDD::Rarity rarity) noexcept {
    switch (rarity) {
        case SDD::Rarity::Common: return 0;
        case SDD::Rarity::Uncommon: return 1;
        case SDD::Rarity::Ulmog: return 2;
        case SDD::Rarity::Rare: return 3;
        case SDD::Rarity::Heroic: return 4;
        default: return 5 + static_cast<int32_t>(rarity);
    }
}

const char* ButtonKey(CardSorting sorting) noexcept {
    switch (sorting) {
        case CardSorting::Tier: return "SortByTier";
        case CardSorting::Rarity: return "SortByRarity";
        default: return "SortByMana";
    }
}

CardSorting Next(CardSorting sorting) noexcept {
    return sorting == CardSorting::Tier ? CardSorting::Cost : static_cast<CardSorting>(static_cast<int32_t>(sorting) + 1);
}

int32_t Key(CardSorting sorting, const SDD::MetaCardRule* meta, const SDD::CardRule* rule) noexcept {
    switch (sorting) {
        case CardSorting::Cost: return rule ? rule->ManaCost : 0;
        case CardSorting::Tier: return meta ? meta->AvailableTier : 0;
        default: return meta ? RarityRank(meta->Rarity) : 0;
    }
}

float IntroStart(size_t i, float deckIntroOffset) noexcept {
    return 0.15f + 0.05f * static_cast<float>(i / 4) + deckIntroOffset * 2.0f * static_cast<float>(i % 4);
}

float ScrollCorrection(float y, float h) noexcept {
    const float d = y - h - 190.0f;
    return d < 0 ? -d : 0.0f;
}

}  // namespace CardSort

// ---------------------------------------------------------------------------------------------
// Set-up

template <class Seam>
typename DeckCardTab<Seam>::Tile* DeckCardTab<Seam>::First(const std::vector<TileRef>& list, int32_t cardId) {
    for (const TileRef& tile : list)
        if (tile && tile->cardId == cardId) return tile.get();
    return nullptr;
}

template <class Seam>
bool DeckCardTab<Seam>::Owns(int32_t cardId) const {
    const PlayerModelCoordinator* pmc = pmc_.get();
    return pmc && pmc->player && pmc->player->HasCard(cardId);
}

template <class Seam>
Platform::RectTransform* DeckCardTab<Seam>::Scroll() const {
    return deckBuilderUI ? deckBuilderUI->verticalScroll.get() : nullptr;
}

template <class Seam>
typename DeckCardTab<Seam>::TileRef DeckCardTab<Seam>::MakeTile(Platform::RectTransform& parent) {
    Platform::GameObject& made = this->engine().Instantiate(cardPrefab, &parent.object().transform());
    made.transform().SetLocalScale(glm::vec3(1));
    Tile* tile = made.Find<Tile>();
    if (!tile) throw std::logic_error("the deck tab's card template has no card tile at its root");
    // The troop tab is built inactive, so the engine would set the tile up only when it is first
    // shown: set up now, its greying has its images and texts.
    tile->SetUp();
    return TileRef(*tile);
}

template <class Seam>
void DeckCardTab<Seam>::Initialize(PlayerModelCoordinator* pmc) {
    selectedCard = 0;
    if (pmc) pmc_ = *pmc;
    // Tiles are made once: a second set-up redraws the ones there are.
    if (!deckCards.empty()) {
        RefreshUI(true);
        return;
    }
    CreateCards();
    UpdateUniversalCounters();
    for (const TileRef& counter : universalCardUIs) {
        if (!counter) continue;
        counter->SetPMC(pmc);
        counter->cardId = UniversalCardId;
    }
}

template <class Seam>
void DeckCardTab<Seam>::UpdateUniversalCounters() {
    SDD::Player* player = pmc_ ? pmc_->player.get() : nullptr;
    for (size_t r = 0; r < universalCardUIs.size(); ++r) {
        Tile* counter = universalCardUIs[r].get();
        if (!counter || !counter->levelProgressText || !player) continue;
        counter->levelProgressText->SetText(std::to_string(player->GetUniversalCardCount(static_cast<SDD::Rarity>(r))));
    }
}

template <class Seam>
void DeckCardTab<Seam>::CreateCards() {
    Platform::Engine& eng = this->engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    totalCards = 0;
    int32_t owned = 0;
    const SDD::Deck* deck = DeckSupport::CurrentDeck(pmc_ ? pmc_->player.get() : nullptr);
    if (meta && battle && meta->Cards && LibraryContainer) {
        const DateTime now = DeckSupport::Now(eng);
        for (const SDD::MetaCardRule& rule : *meta->Cards) {
            const SDD::CardRule* battleRule = battle->GetCardRule(rule.CardId);
            if (!battleRule || !meta->IsCardPlayable(rule.CardId) || battleRule->CardType != tabCardType) continue;
            ++totalCards;
            TileRef tile = MakeTile(*LibraryContainer);
            tile->Initialize(pmc_.get(), &rule, battleRule, -1, Tile::DisplayLocation::Library);
            tile->object().SetName(std::string(DeckSupport::CardName(eng, rule.CardId)));
            libraryCards.push_back(tile);
            if (deck && deck->ContainsCard(rule.CardId, battleRule->CardType)) tile->object().SetActive(false);
            if (Owns(rule.CardId)) ++owned;
            else if (SDD::SharedConstants::CardComingSoon(rule.CardId, rule, now)) MoveToComingSoon(*tile);
            else MoveToUnfound(*tile);
        }
    }
    CreateDeckCards(deck);
    CreateCardTweenVisual();
    if (cardCountText) cardCountText->SetText(std::to_string(owned) + " / " + std::to_string(totalCards));
}

template <class Seam>
void DeckCardTab<Seam>::CreateDeckCards(const SDD::Deck* deck) {
    if (!deckContainer) return;
    Platform::Engine& eng = this->engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const std::optional<std::vector<int32_t>>* slots = deck ? DeckSlots(*deck) : nullptr;
    const int32_t size = DeckSize();
    if (slots && *slots && static_cast<int32_t>((*slots)->size()) != size)
        eng.log().Warning("The current deck holds " + std::to_string((*slots)->size()) + " slots of a row of " + std::to_string(size));
    for (int32_t i = 0; i < size; ++i) {
        const int32_t id = slots && *slots && static_cast<size_t>(i) < (*slots)->size() ? (**slots)[static_cast<size_t>(i)] : 0;
        TileRef tile = MakeTile(*deckContainer);
        const SDD::MetaCardRule* metaRule = meta ? meta->GetCardRule(id) : nullptr;
        const SDD::CardRule* battleRule = battle ? battle->GetCardRule(id) : nullptr;
        tile->Initialize(pmc_.get(), metaRule && battleRule ? metaRule : nullptr, metaRule ? battleRule : nullptr, i,
                         Tile::DisplayLocation::Deck);
        if (!metaRule) tile->RefreshUI(id, false);
        deckCards.push_back(tile);
    }
}

template <class Seam>
void DeckCardTab<Seam>::CreateCardTweenVisual() {
    if (cardTweenVisual || !cardTweenVisualParent) return;
    Platform::GameObject& made = this->engine().Instantiate(cardPrefab, &cardTweenVisualParent->object().transform());
    made.transform().SetLocalScale(glm::vec3(1));
    // The copy takes no part in layout or input.
    if (auto* element = made.Find<Platform::LayoutElement>()) element->ignoreLayout = true;
    if (auto* group = made.Find<Platform::CanvasGroup>()) group->blocksRaycasts = false;
    Tile* tile = made.Find<Tile>();
    if (!tile) return;
    if (tile->button) tile->button->interactable = false;
    made.SetName("FlyingCard");
    cardTweenVisual = *tile;
    tile->HideIfNotMoving();
}

// ---------------------------------------------------------------------------------------------
// The three lists

template <class Seam>
void DeckCardTab<Seam>::Move(Tile& card, Tile::DisplayLocation location, Platform::RectTransform* parent,
                             std::vector<TileRef>& target) {
    const auto drop = [&card](std::vector<TileRef>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&card](const TileRef& t) { return t.get() == &card; }), list.end());
    };
    drop(libraryCards);
    drop(notFoundCards);
    drop(comingSoonCards);
    card.displayLocation = location;
    if (parent) card.object().transform().SetParent(&parent->object().transform(), false);
    card.object().transform().SetLocalScale(glm::vec3(1));
    target.emplace_back(card);
    ShowHeadings();
}

template <class Seam>
void DeckCardTab<Seam>::MoveToFound(Tile& card) {
    Move(card, Tile::DisplayLocation::Library, LibraryContainer.get(), libraryCards);
    card.MarkCardFound();
}

template <class Seam>
void DeckCardTab<Seam>::MoveToUnfound(Tile& card) {
    Move(card, Tile::DisplayLocation::Unfound, notFoundContainer.get(), notFoundCards);
    card.MarkCardUnfound();
}

template <class Seam>
void DeckCardTab<Seam>::MoveToComingSoon(Tile& card) {
    Move(card, Tile::DisplayLocation::ComingSoon, comingSoonContainer.get(), comingSoonCards);
    card.MarkCardComingSoon();
}

template <class Seam>
void DeckCardTab<Seam>::ShowHeadings() {
    if (notFoundLabel) notFoundLabel->SetActive(!notFoundCards.empty());
    if (comingSoonLabel) comingSoonLabel->SetActive(!comingSoonCards.empty());
}

// ---------------------------------------------------------------------------------------------
// Refresh

template <class Seam>
void DeckCardTab<Seam>::RefreshDeckRow() {
    const SDD::Deck* deck = DeckSupport::CurrentDeck(pmc_ ? pmc_->player.get() : nullptr);
    const std::optional<std::vector<int32_t>>* slots = deck ? DeckSlots(*deck) : nullptr;
    if (slots && *slots && (*slots)->size() != deckCards.size())
        this->engine().log().Warning("The current deck holds " + std::to_string((*slots)->size()) + " slots of a row of " +
                                     std::to_string(deckCards.size()));
    for (size_t i = 0; i < deckCards.size(); ++i) {
        const int32_t id = slots && *slots && i < (*slots)->size() ? (**slots)[i] : 0;
        if (deckCards[i]) deckCards[i]->RefreshUI(id, false);
    }
}

template <class Seam>
void DeckCardTab<Seam>::RefreshUI(bool refreshDeck) {
    if (refreshDeck) RefreshDeckRow();
    if (cardTweenVisual) cardTweenVisual->HideIfNotMoving();
    DeSelectEverything();
    swapping = false;
    Platform::Engine& eng = this->engine();
    const DateTime now = DeckSupport::Now(eng);
    std::vector<TileRef> found, unfound;
    for (const TileRef& tile : notFoundCards) {
        tile->object().SetActive(true);
        if (Owns(tile->cardId)) found.push_back(tile);
    }
    for (const TileRef& tile : comingSoonCards) {
        tile->object().SetActive(true);
        if (Owns(tile->cardId)) found.push_back(tile);
        else if (tile->metaCardRule && !SDD::SharedConstants::CardComingSoon(tile->cardId, *tile->metaCardRule, now))
            unfound.push_back(tile);
    }
    for (const TileRef& tile : found)
        if (tile) MoveToFound(*tile);
    for (const TileRef& tile : unfound)
        if (tile) MoveToUnfound(*tile);
    const SDD::Deck* deck = DeckSupport::CurrentDeck(pmc_ ? pmc_->player.get() : nullptr);
    for (const TileRef& tile : libraryCards) {
        if (!tile) continue;
        if (!Owns(tile->cardId) || (deck && deck->ContainsCard(tile->cardId, tabCardType))) {
            tile->object().SetActive(false);
        } else {
            tile->object().SetActive(true);
            tile->RefreshUI(tile->cardId, false);
            tile->ShowCard();
        }
    }
    UpdateUniversalCounters();
    ShowHeadings();
    if (cardCountText)
        cardCountText->SetText(std::to_string(totalCards - static_cast<int32_t>(notFoundCards.size() + comingSoonCards.size())) +
                               " / " + std::to_string(totalCards));
}

template <class Seam>
void DeckCardTab<Seam>::ComingSoonCheck() {
    Platform::Engine& eng = this->engine();
    const double time = eng.time().Now();
    if (time <= nextComingSoonUpdate) return;
    nextComingSoonUpdate = time + ComingSoonCheckSeconds;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!meta) return;
    const std::vector<int32_t> upcoming = SDD::Card::GetUpcomingCards(*meta, DeckSupport::Now(eng), SDD::CardType::Any);
    std::unordered_map<int32_t, int32_t> position;
    for (size_t k = 0; k < upcoming.size(); ++k) position.emplace(upcoming[k], static_cast<int32_t>(k));
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    std::vector<TileRef> found, unfound;
    for (const TileRef& tile : comingSoonCards) {
        if (player && player->GetCardById(tile->cardId)) found.push_back(tile);
        else if (!position.contains(tile->cardId)) unfound.push_back(tile);
    }
    for (const TileRef& tile : unfound)
        if (tile) MoveToUnfound(*tile);
    for (const TileRef& tile : found)
        if (tile) MoveToFound(*tile);
    for (const TileRef& tile : comingSoonCards) {
        const auto at = position.find(tile->cardId);
        if (at != position.end() && tile->DoComingSoonUpdate(at->second)) nextComingSoonUpdate = time + LastHourCheckSeconds;
    }
    // Announces the cards released since the previous login.
    if (PlayerModelCoordinator* coordinator = pmc()) coordinator->CheckForNewCards();
}

// ---------------------------------------------------------------------------------------------
// Presses

template <class Seam>
void DeckCardTab<Seam>::OnCardPress(Tile& card, int32_t slotIndex) {
    const int32_t id = card.cardId;
    // A swap on its way: another slot pressed before its record arrives sends no second one.
    if (swapping && slotIndex >= 0) return;
    UnglowDeckSlots();
    DeactivateCardSelectionUI();
    if (selectedCard == 0 && !usePressed) {
        OpenCardInfoWithId(id);
        RefreshUI(false);
        return;
    }
    if (slotIndex >= 0 && static_cast<size_t>(slotIndex) < deckCards.size() && TrySwapCard(slotIndex)) {
        swapping = true;
        Tile& deckTile = *deckCards[static_cast<size_t>(slotIndex)];
        deckTile.HideCard();
        deckTile.heldHidden = true;
        deckTile.RefreshUI(selectedCard, false);
        if (Tile* library = GetLibraryCard(selectedCard)) library->HideCard();
        if (deckTile.metaCardRule) StartCardMoveTween(*deckTile.metaCardRule, slotIndex, deckTile);
        return;
    }
    RefreshUI(false);
}

template <class Seam>
void DeckCardTab<Seam>::StartCardMoveTween(const SDD::MetaCardRule& rule, int32_t slotIndex, Tile& targetCard) {
    usePressed = false;
    if (!cardTweenVisual || static_cast<size_t>(slotIndex) >= deckCards.size()) {
        targetCard.ShowCard();
        return;
    }
    cardTweenVisual->PlayMoveTween(rule, deckCards[static_cast<size_t>(slotIndex)]->object().transform().Position(), pmc_.get(),
                                   targetCard);
}

template <class Seam>
void DeckCardTab<Seam>::OpenCardInfoWithId(int32_t cardId) {
    // The panel shows the player's own card: an empty slot or a card the player lacks opens nothing.
    const SDD::Card* card = pmc_ && pmc_->player ? pmc_->player->GetCardById(cardId) : nullptr;
    if (!card) {
        this->engine().log().Warning("No card information for card " + std::to_string(cardId) + ": the player has no such card");
        return;
    }
    if (!pmc_->mainMenu || !pmc_->mainMenu->infoPanel) return;
    SDD::Card shown;
    shown.CardId = cardId;
    shown.Level = card->Level;
    pmc_->mainMenu->infoPanel->InitializeCardUI(shown, true);
}

template <class Seam>
void DeckCardTab<Seam>::SetSelectedCard(Tile& card) {
    DeselectLibraryCards();
    DeactivateCardSelectionUI();
    Platform::RectTransform& rect = Platform::RectOf(card.object());
    const glm::vec2 position = rect.anchoredPosition() - glm::vec2(0, rect.rect().height);
    if (card.cardId == selectedCard) return;
    selectedCard = card.cardId;
    ActivateSelectionUI(position, card);
    AdjustScrollToCard();
}

template <class Seam>
void DeckCardTab<Seam>::ActivateSelectionUI(glm::vec2 position, Tile& cardUI) {
    if (!cardSelectionUI) return;
    Platform::Engine& eng = this->engine();
    const glm::vec2 at = position - glm::vec2(0, PopupDrop);
    cardUI.object().transform().SetLocalScale(glm::vec3(0.8f));
    bool can = false;
    if (const SDD::Card* card = pmc_ && pmc_->player ? pmc_->player->GetCardById(cardUI.cardId) : nullptr) {
        if (const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng)) {
            try {
                can = card->CanUpgrade(*meta);
            } catch (const std::exception&) {
                can = false;
            }
        }
    }
    if (cardSelectionUIUpgrade) cardSelectionUIUpgrade->SetActive(can);
    if (cardSelectionUIUpgradeGlow) cardSelectionUIUpgradeGlow->SetActive(can);
    if (cardSelectionUIInfo) cardSelectionUIInfo->SetActive(!can);
    if (infoCard) infoCard->Initialize(pmc_.get(), cardUI.metaCardRule, cardUI.battleCardRule, cardUI.slotIndex, Tile::DisplayLocation::Library);
    Platform::CanvasGroup* group = cardSelectionUI->object().template Find<Platform::CanvasGroup>();
    if (group) group->alpha = 0;
    cardSelectionUI->SetAnchoredPosition(at);
    cardSelectionUI->object().transform().SetLocalScale(glm::vec3(0));
    selectButtonAwake.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    Toolkit::Timeline t{tweens};
    selectButtonAwake = t.sequence;
    t.Append(Toolkit::TweenLocalScale(tweens, cardSelectionUI->object().transform(), glm::vec3(1), selectAwakeTweenDuration)
                                 .SetEase(selectAwakeTweenEase), "cardSelectionUI scales");
    t.Join(
        Toolkit::TweenLocalScale(tweens, cardUI.object().transform(), glm::vec3(1), selectAwakeTweenDuration).SetEase(selectAwakeTweenEase), "cardUI scales");
    if (group) t.Join(Toolkit::TweenAlpha(tweens, *group, 1, selectAwakeTweenDuration).SetEase(selectAwakeTweenEase), "group fades");
    cardSelectionUI->object().SetActive(true);
    cardSelectionUI->object().transform().SetAsLastSibling();
    SetBottomPadding(OpenPadding);
}

template <class Seam>
void DeckCardTab<Seam>::SetBottomPadding(float padding) {
    if (!cardSelectionUI || !cardSelectionUI->object().parent()) return;
    if (auto* grid = cardSelectionUI->object().parent()->template Find<Platform::GridLayoutGroup>()) grid->padding.bottom = padding;
}

template <class Seam>
void DeckCardTab<Seam>::DeactivateCardSelectionUI() {
    if (cardSelectionUI) cardSelectionUI->object().SetActive(false);
    SetBottomPadding(ClosedPadding);
}

template <class Seam>
void DeckCardTab<Seam>::OnUseButtonPress(int32_t cardId) {
    selectedCard = cardId;
    DeactivateCardSelectionUI();
    usePressed = true;
    UseButtonPressCard();
}

template <class Seam>
void DeckCardTab<Seam>::UseButtonPressCard() {
    for (const TileRef& tile : libraryCards)
        if (tile && tile->cardId != selectedCard) tile->object().SetActive(false);
    for (const auto* list : {&notFoundCards, &comingSoonCards})
        for (const TileRef& tile : *list)
            if (tile) tile->object().SetActive(false);
    if (notFoundLabel) notFoundLabel->SetActive(false);
    if (comingSoonLabel) comingSoonLabel->SetActive(false);
    GlowDeckSlots();
    AnimateScrollToSelectionPosition();
    DeactivateCardSelectionUI();
}

template <class Seam>
void DeckCardTab<Seam>::DeSelectEverything() {
    usePressed = false;
    DeselectLibraryCards();
    DeactivateCardSelectionUI();
    UnglowDeckSlots();
}

template <class Seam>
void DeckCardTab<Seam>::DeselectLibraryCards() {
    for (const TileRef& tile : libraryCards)
        if (tile) tile->HideSelectionGlow();
    selectedCard = 0;
}

template <class Seam>
void DeckCardTab<Seam>::GlowDeckSlots() {
    for (const TileRef& tile : deckCards)
        if (tile) tile->DisplaySelectionGlow();
}

template <class Seam>
void DeckCardTab<Seam>::UnglowDeckSlots() {
    for (const TileRef& tile : deckCards)
        if (tile) tile->HideSelectionGlow();
}

// ---------------------------------------------------------------------------------------------
// Order and motion

template <class Seam>
void DeckCardTab<Seam>::SortCards(CardSorting sorting) {
    DeactivateCardSelectionUI();
    if (sortingButtonText) sortingButtonText->SetText(DeckSupport::Localized(this->engine(), CardSort::ButtonKey(sorting)));
    SortCardCollection(sorting, libraryCards);
    SortCardCollection(sorting, notFoundCards);
    SortComingSoonCardCollection(comingSoonCards);
}

template <class Seam>
void DeckCardTab<Seam>::SortCardCollection(CardSorting sorting, const std::vector<TileRef>& cardList) {
    if (cardList.empty() || !cardList.front()) return;
    struct CardRulePair {
        int32_t key;
        Tile* tile;
    };
    std::vector<CardRulePair> pairs;
    pairs.reserve(cardList.size());
    for (const TileRef& tile : cardList)
        if (tile) pairs.push_back({CardSort::Key(sorting, tile->metaCardRule, tile->battleCardRule), tile.get()});
    std::sort(pairs.begin(), pairs.end(), [](const CardRulePair& a, const CardRulePair& b) { return a.key < b.key; });
    for (const CardRulePair& pair : pairs) pair.tile->object().transform().SetAsLastSibling();
}

template <class Seam>
void DeckCardTab<Seam>::SortComingSoonCardCollection(const std::vector<TileRef>& cardList) {
    if (cardList.empty() || !cardList.front()) return;
    Platform::Engine& eng = this->engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!meta) return;
    const std::vector<int32_t> upcoming = SDD::Card::GetUpcomingCards(*meta, DeckSupport::Now(eng), tabCardType);
    std::unordered_map<int32_t, size_t> position;
    for (size_t k = 0; k < upcoming.size(); ++k) position.emplace(upcoming[k], k);
    std::vector<std::pair<size_t, Tile*>> ordered;
    for (const TileRef& tile : cardList)
        if (const auto at = tile ? position.find(tile->cardId) : position.end(); at != position.end())
            ordered.emplace_back(at->second, tile.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) entry.second->object().transform().SetAsLastSibling();
}

template <class Seam>
void DeckCardTab<Seam>::AnimateCardSortChange() {
    changeCardSortAnimation.Kill();
    visibleLibraryCards.clear();
    std::stable_sort(libraryCards.begin(), libraryCards.end(), [](const TileRef& a, const TileRef& b) {
        return a->object().transform().SiblingIndex() < b->object().transform().SiblingIndex();
    });
    for (const TileRef& tile : libraryCards)
        if (tile && tile->object().ActiveSelf()) visibleLibraryCards.push_back(tile);
    AnimateCardChange(visibleLibraryCards, changeCardSortAnimation);
}

template <class Seam>
void DeckCardTab<Seam>::AnimateDeckChange() {
    changeDeckCardAnimation.Kill();
    AnimateCardChange(deckCards, changeDeckCardAnimation);
}

template <class Seam>
void DeckCardTab<Seam>::AnimateCardChange(const std::vector<TileRef>& cardList, Platform::Sequence& animationSequence) {
    Platform::Tweens& tweens = Platform::Tweens::Of(this->engine());
    introSteps.clear();
    Toolkit::Timeline timeline{tweens, &introSteps};
    animationSequence = timeline.sequence;
    for (size_t i = 0; i < cardList.size(); ++i) {
        Tile* tile = cardList[i].get();
        if (!tile) continue;
        if (tile->canvasHider) tile->canvasHider->alpha = 0;
        if (tile->contentRoot) {
            tile->contentRoot->SetAnchoredPosition({deckStartX, deckStartY});
            tile->contentRoot->object().transform().SetLocalScale(glm::vec3(1.1f));
        }
        const float t = CardSort::IntroStart(i, deckIntroOffset);
        const std::string name = tile->object().name();
        if (tile->canvasHider) timeline.At(t, Toolkit::TweenAlpha(tweens, *tile->canvasHider, 1, 0.1f), name + " fades in");
        if (tile->contentRoot) {
            timeline.At(t, Toolkit::TweenAnchoredPosition(tweens, *tile->contentRoot, {0, 0}, deckIntroMoveDuration).SetEase(deckIntroMoveEase),
                        name + " moves in");
            timeline.At(t, Toolkit::TweenLocalScale(tweens, tile->contentRoot->object().transform(), glm::vec3(1), 0.2f), name + " shrinks");
        }
    }
}

template <class Seam>
void DeckCardTab<Seam>::AnimateScrollToSelectionPosition() {
    selectionPromptTween.Kill();
    Platform::RectTransform* scroll = Scroll();
    if (!scroll) return;
    selectionPromptTween =
        Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(this->engine()), *scroll, {scroll->anchoredPosition().x, selectionPositionY},
                                       selectTweenDuration)
            .SetEase(useCardDeckSnapEaseCurve);
}

template <class Seam>
void DeckCardTab<Seam>::AnimateScrollToTop() {
    selectionPromptTween.Kill();
    Platform::RectTransform* scroll = Scroll();
    if (!scroll) return;
    selectionPromptTween =
        Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(this->engine()), *scroll, {scroll->anchoredPosition().x, 0}, selectTweenDuration)
            .SetEase(useCardDeckSnapEaseCurve);
}

template <class Seam>
void DeckCardTab<Seam>::AdjustScroll(Platform::RectTransform& target, const Platform::AnimationCurve& curve) {
    selectionScrollTween.Kill();
    Platform::RectTransform* scroll = Scroll();
    Platform::GameObject* space = scroll ? scroll->object().parent() : nullptr;
    if (!scroll || !space) return;
    // The target's point in the space of the scrolled content's parent.
    const glm::vec4 local = glm::inverse(space->transform().LocalToWorld()) * glm::vec4(target.object().transform().Position(), 1);
    const float up = CardSort::ScrollCorrection(local.y, target.rect().height);
    if (up <= 0) return;
    selectionScrollTween = Toolkit::TweenAnchoredPosition(Platform::Tweens::Of(this->engine()), *scroll,
                                                          scroll->anchoredPosition() + glm::vec2(0, up), selectTweenDuration)
                               .SetEase(curve);
}

template <class Seam>
void DeckCardTab<Seam>::AdjustScrollToCard() {
    if (cardSelectionUI) AdjustScroll(*cardSelectionUI, useCardDeckSnapEaseCurve);
}

template <class Seam>
void DeckCardTab<Seam>::AdjustScrollToComingSoon() {
    if (comingSoonContainer) AdjustScroll(*comingSoonContainer, useCardDeckSnapEaseCurve);
}

template class DeckCardTab<DeckBuildingSpellTabUI>;
template class DeckCardTab<DeckBuildingWarriorTabUI>;

// ---------------------------------------------------------------------------------------------
// The two tabs

bool DeckBuildingSpellTab::TrySwapCard(int32_t slotIndex) {
    if (PlayerModelCoordinator* coordinator = pmc()) coordinator->SwapCardForCard(selectedCard, slotIndex);
    return true;
}
void DeckBuildingSpellTab::DeactivateCardSelectionUI() {
    DeckCardTab::DeactivateCardSelectionUI();
    SetBottomPadding(SpellClosedPadding);
}
void DeckBuildingSpellTab::AdjustScrollToCard() {
    if (cardSelectionUI) AdjustScroll(*cardSelectionUI, selectCardSnapEaseCurve);
}
int32_t DeckBuildingSpellTab::DeckSize() const { return SharedDataDefinitions::SharedConstants::SpellDeckSize; }

bool DeckBuildingWarriorTab::TrySwapCard(int32_t slotIndex) {
    if (PlayerModelCoordinator* coordinator = pmc()) coordinator->SwapTroop(selectedCard, slotIndex);
    return true;
}
void DeckBuildingWarriorTab::AdjustScrollToCard() {
    if (cardSelectionUI) AdjustScroll(*cardSelectionUI, selectCardSnapEaseCurve);
}
int32_t DeckBuildingWarriorTab::DeckSize() const { return SharedDataDefinitions::SharedConstants::TroopHandSize; }

}  // namespace Quarrystone::Drovn::Game
