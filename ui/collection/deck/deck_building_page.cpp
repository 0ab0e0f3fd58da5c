/*
 * Runs the deck page: a spell tab and a unit tab under one sort order, one row of deck buttons and
 * one crafting button. Presses that name a card are passed on by the card's type, presses on the
 * selection's buttons by which page is active. Player, deck and rules are looked up at each use,
 * and widgets that are not set are passed over. A deck change goes through the coordinator first
 * and is then animated here; a crafting press ends in the menu's crafting screen.
 */
#include "ui/collection/deck/deck_building_page.h"

#include "app/player_model_coordinator.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "platform/ui/ui_system.h"
#include "presentation/main_menu.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// Null when there is no coordinator or no menu, and also when the menu's slot holds another kind
// of page, since the cast then yields null.
DeckBuildingPage* DeckBuildingPage::Of(Platform::Engine& engine, PlayerModelCoordinator* pmc) {
    if (!pmc) pmc = DeckSupport::Coordinator(engine);
    if (!pmc || !pmc->mainMenu) return nullptr;
    return dynamic_cast<DeckBuildingPage*>(pmc->mainMenu->deckBuilder.get());
}

void DeckBuildingPage::OnCreate() {
    // The sort button is the page's; each tab writes its order's name on it.
    ForTabs([this](auto& tab) {
        tab.deckBuilderUI = *this;
        if (!tab.sortingButtonText && sortButtonText) tab.sortingButtonText = sortButtonText;
    });
}

int32_t DeckBuildingPage::PlayerLevel() const {
    const SDD::Player* player = DeckSupport::PlayerOf(const_cast<DeckBuildingPage*>(this)->engine(), pmc_.get());
    return player && player->PlayerProgress ? player->PlayerProgress->Level : 0;
}

void DeckBuildingPage::Initialize(PlayerModelCoordinator* pmc) {
    // A null argument keeps the coordinator the page already has, while the tabs are handed the
    // null as it is. The tabs come before the screens, because ShowCardScreen refreshes the spell
    // tab. The order goes back to cost on each call, whatever the player had chosen.
    if (pmc) pmc_ = *pmc;
    ForTabs([pmc](auto& tab) { tab.Initialize(pmc); });
    ShowCardScreen(false);
    ShowAverageMana();
    currentSort = CardSorting::Cost;
    SortCards();
}

void DeckBuildingPage::ShowAverageMana() {
    Platform::Engine& eng = engine();
    const SDD::Deck* deck = DeckSupport::CurrentDeck(DeckSupport::PlayerOf(eng, pmc_.get()));
    const SDD::BattleRuleset* rules = DeckSupport::BattleRules(eng);
    if (averageMana && deck && rules) averageMana->SetText(Platform::FormatText("{0:N1}", {deck->AverageMana(*rules)}));
}

void DeckBuildingPage::PlaceHighlight() {
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), pmc_.get());
    const int32_t deck = player ? player->CurrentDeck : -1;
    // The sign is tested before the cast, since -1, the value without a player, would become a
    // huge index.
    if (deck < 0 || deck > 2 || static_cast<size_t>(deck) >= deckSelectionButton.size() || !deckSelectionButton[static_cast<size_t>(deck)])
        return;
    const glm::vec2 at = deckSelectionButton[static_cast<size_t>(deck)]->anchoredPosition();
    // With a button at (100, 20) and an offset of (4, -6) the highlight sits at (96, 26).
    if (deckSelectionHighlight) deckSelectionHighlight->SetAnchoredPosition(at - deckSelectionOffset);
    if (deskSelectionFlashContainer) deskSelectionFlashContainer->SetAnchoredPosition(at);
}

void DeckBuildingPage::ShowCardScreen(bool animateTab) {
    PlaceHighlight();
    // Each call puts its rect first among its siblings, so under a shared parent the list ends up
    // reversed: unitShadow, unitTabButton, cardShadow, cardTabButton, with the open tab's button
    // last of the four. ShowUnitScreen swaps the two pairs.
    for (const auto* rect : {&cardTabButton, &cardShadow, &unitTabButton, &unitShadow})
        if (*rect) (*rect)->object().transform().SetAsFirstSibling();
    if (spellPage) spellPage->object().SetActive(true);
    if (verticalScroll) verticalScroll->SetAnchoredPosition({0, 0});
    if (unitPage) unitPage->object().SetActive(false);
    if (auto* w = warriorTab()) w->DeSelectEverything();
    if (auto* s = spellTab()) s->RefreshUI(true);
    if (animateTab) PlayTabTweens(spellsRect.get(), spellsGlow.get(), spellsGlowColor);
}

void DeckBuildingPage::ShowUnitScreen(bool animateTab) {
    for (const auto* rect : {&unitTabButton, &unitShadow, &cardTabButton, &cardShadow})
        if (*rect) (*rect)->object().transform().SetAsFirstSibling();
    if (unitPage) unitPage->object().SetActive(true);
    if (verticalScroll) verticalScroll->SetAnchoredPosition({0, 0});
    if (spellPage) spellPage->object().SetActive(false);
    if (auto* s = spellTab()) s->DeSelectEverything();
    if (auto* w = warriorTab()) w->RefreshUI(true);
    if (animateTab) PlayTabTweens(warriorsRect.get(), warriorsGlow.get(), warriorsGlowColor);
}

void DeckBuildingPage::PlayTabTweens(Platform::RectTransform* rect, Platform::Image* glow, Platform::Color color) {
    // One pair of handles serves both tabs, so a quick switch has to stop the other tab's tweens
    // and put its scale and glow back first.
    ResetTabTweens();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (rect)
        tabPunchTween = Toolkit::PunchLocalScale(tweens, rect->object().transform(), {tabScaleX, tabScaleY, 0}, tabScaleDuration, 5, 1);
    if (glow) {
        // Starts at full alpha in the tab's own colour and eases back to the resting one, so the
        // glow ends where ResetTabTweens would put it.
        glow->color = Platform::Color{color.r, color.g, color.b, 1};
        tabGlowTween = Toolkit::TweenColor(tweens, *glow, color, tabGlowDuration).SetEase(Platform::Ease::OutCubic);
    }
}

void DeckBuildingPage::ResetTabTweens() {
    // Killed before the values are written: a live tween would write over them at its next update.
    tabPunchTween.Kill();
    tabGlowTween.Kill();
    if (spellsRect) spellsRect->object().transform().SetLocalScale(glm::vec3(1));
    if (warriorsRect) warriorsRect->object().transform().SetLocalScale(glm::vec3(1));
    if (spellsGlow) spellsGlow->color = spellsGlowColor;
    if (warriorsGlow) warriorsGlow->color = warriorsGlowColor;
}

void DeckBuildingPage::SortCards() {
    ForTabs([this](auto& tab) {
        tab.SortCards(currentSort);
        tab.AnimateCardSortChange();
    });
}

void DeckBuildingPage::ToggleSort() {
    currentSort = CardSort::Next(currentSort);
    SortCards();
}

bool DeckBuildingPage::SpellCard(const DeckBuildingCardUI& card) const {
    // A card without a battle rule counts as a spell, so it is still passed on to a tab.
    return !(card.battleCardRule && card.battleCardRule->CardType != SDD::CardType::Spell);
}

void DeckBuildingPage::OnLibraryPress(DeckBuildingCardUI& card) {
    if (SpellCard(card)) {
        if (auto* s = spellTab()) s->OnLibraryPress(card);
    } else if (auto* w = warriorTab()) {
        w->OnLibraryPress(card);
    }
}

void DeckBuildingPage::OnCardPress(DeckBuildingCardUI& card, int32_t slotIndex) {
    if (SpellCard(card)) {
        if (auto* s = spellTab()) s->OnCardPress(card, slotIndex);
    } else if (auto* w = warriorTab()) {
        w->OnCardPress(card, slotIndex);
    }
}

void DeckBuildingPage::OnLibraryTileClicked(DeckBuildingCardUI& card) {
    // usePressed is asked of the card's own tab, not of the open page. When it is set, the click
    // counts as a card press; otherwise it goes the usual way of a library press.
    const bool armed = SpellCard(card) ? spellTab() && spellTab()->usePressed : warriorTab() && warriorTab()->usePressed;
    if (armed) card.OnCardPress();
    else OnLibraryPress(card);
}

void DeckBuildingPage::OnSelectionUse() {
    // No card comes with this press, so the active page decides; without a spellPage it goes to
    // the unit tab.
    if (spellPage && spellPage->object().ActiveSelf()) {
        if (auto* s = spellTab()) s->OnUseButtonPress();
    } else if (auto* w = warriorTab()) {
        w->OnUseButtonPress();
    }
}

void DeckBuildingPage::OnSelectionInfo() {
    if (spellPage && spellPage->object().ActiveSelf()) {
        if (auto* s = spellTab()) s->OnSelectionInfoButtonPress();
    } else if (auto* w = warriorTab()) {
        w->OnSelectionInfoButtonPress();
    }
}

void DeckBuildingPage::RefreshUI(bool refreshDeck) {
    ForTabs([refreshDeck](auto& tab) { tab.RefreshUI(refreshDeck); });
    ShowAverageMana();
    Platform::Engine& eng = engine();
    if (const SDD::Player* player = DeckSupport::PlayerOf(eng, pmc_.get()); player && player->PlayerProgress && dustAmt)
        dustAmt->SetText(Platform::FormatNumber(player->PlayerProgress->CraftingDust, "N0"));
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    // The button depends on CraftingEnabled alone. A player below the unlock level sees it too,
    // and OnCraftingPress answers with the level to reach.
    if (craftingButton) craftingButton->SetActive(meta && meta->CraftingRules && meta->CraftingRules->CraftingEnabled);
}

void DeckBuildingPage::ResetUI() {
    RefreshUI(true);
    ShowCardScreen(false);
}

void DeckBuildingPage::AnimateDeckChange() {
    ForTabs([](auto& tab) { tab.AnimateDeckChange(); });
}

void DeckBuildingPage::FightTrainer() {
    Platform::Engine& eng = engine();
    PlayerModelCoordinator* pmc = pmc_ ? pmc_.get() : DeckSupport::Coordinator(eng);
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    if (!pmc) return;
    RuneSelectionUI* runes = pmc->mainMenu ? pmc->mainMenu->runeSelectionUI.get() : nullptr;
    // Without rules, below the rune level or without a rune screen the fight starts at once. The
    // test for meta stands first because the level is read through it.
    if (!meta || PlayerLevel() < meta->RuneUnlockLevel || !runes) {
        pmc->PlayAppropriateTrainer();
        return;
    }
    // Raised before the rune screen opens and lowered once its callback has started the trainer.
    // The callback may run later, so it tests its Ref to the coordinator before using it.
    shared(eng).PlayTrainerPending = true;
    runes->Show(true, [coordinator = Platform::Ref<PlayerModelCoordinator>(*pmc), &eng] {
        if (coordinator) coordinator->PlayAppropriateTrainer();
        shared(eng).PlayTrainerPending = false;
    });
}

void DeckBuildingPage::SelectDeck(int32_t deckIndex) {
    if (PlayerModelCoordinator* pmc = pmc_ ? pmc_.get() : DeckSupport::Coordinator(engine())) pmc->SwitchDeck(deckIndex);
    AnimateChangeDeckIcon(deckIndex);
}

void DeckBuildingPage::AnimateChangeDeckIcon(int32_t deckIndex) {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    flashFade_.Kill();
    if (deckSelectionFlash) {
        const Platform::Color colour = deckSelectionFlash->color;
        deckSelectionFlash->SetAlpha(0);
        deckSelectionFlash->color = Platform::Color{colour.r, colour.g, colour.b, 1};
        flashFade_ = Toolkit::TweenAlpha(tweens, *deckSelectionFlash, 0, FlashSeconds);
    }
    // An index outside 0 to 2 or without a button ends here: the flash has been set up, but the
    // highlight stays where it is.
    if (deckIndex < 0 || deckIndex > 2 || static_cast<size_t>(deckIndex) >= deckSelectionButton.size() ||
        !deckSelectionButton[static_cast<size_t>(deckIndex)])
        return;
    Platform::RectTransform& button = *deckSelectionButton[static_cast<size_t>(deckIndex)];
    const glm::vec2 at = button.anchoredPosition() - deckSelectionOffset;
    flashPunch_.Kill();
    if (deskSelectionFlashContainer) {
        deskSelectionFlashContainer->SetAnchoredPosition(at);
        // A punch killed halfway leaves the scale it had reached, so the scale goes back to 1
        // before the next punch starts; otherwise quick presses would add up.
        deskSelectionFlashContainer->object().transform().SetLocalScale(glm::vec3(1));
        flashPunch_ = Toolkit::PunchLocalScale(tweens, deskSelectionFlashContainer->object().transform(), FlashPunch, FlashSeconds, 1, 0);
    }
    highlightMove_.Kill();
    highlightPunch_.Kill();
    if (deckSelectionHighlight) {
        highlightMove_ = Toolkit::TweenAnchoredPosition(tweens, *deckSelectionHighlight, at, deckHighlightAnimDiration).SetEase(deckHighlightAnimEase);
        deckSelectionHighlight->object().transform().SetLocalScale(glm::vec3(1));
        highlightPunch_ = Toolkit::PunchLocalScale(tweens, deckSelectionHighlight->object().transform(), HighlightPunch, FlashSeconds, 1, 0);
    }
    for (Platform::Tween& punch : buttonPunches_) punch.Kill();
    buttonPunches_.clear();
    Platform::Transform& t = button.object().transform();
    // Punches children 1 and 2 and leaves child 0 still; a button with two children has just child
    // 1 punched.
    for (size_t child = 1; child <= 2 && child < t.ChildCount(); ++child) {
        t.Child(child).SetLocalScale(glm::vec3(1));
        buttonPunches_.push_back(Toolkit::PunchLocalScale(tweens, t.Child(child), FlashPunch, FlashSeconds, 1, 0));
    }
}

void DeckBuildingPage::OpenDustInfoUI() {
    if (dustInfoDisabler) dustInfoDisabler->Show();
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const int32_t unlock = meta && meta->CraftingRules ? meta->CraftingRules->UnlockLevel : 0;
    if (unlockText) {
        unlockText->object().SetActive(PlayerLevel() < unlock);
        // Levels count from 0 in the rules and from 1 on screen: an unlock level of 2 reads 3, and
        // the line is hidden for a player at level 2 or above.
        unlockText->SetText(Platform::FormatText(DeckSupport::Localized(eng, "UnlockCrafting"), {unlock + 1}));
    }
    Platform::UiSystem::Of(eng).ForceUpdateCanvases();
}

void DeckBuildingPage::OpenUniversalInfoUI() {
    if (universalInfoDisabler) universalInfoDisabler->Show();
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const int32_t unlock = meta && meta->CraftingRules ? meta->CraftingRules->UnlockLevel : 0;
    const bool enabled = meta && meta->CraftingRules && meta->CraftingRules->CraftingEnabled;
    if (unlockText2) {
        // Unlike the dust popup, this one also shows the line while crafting is switched off, even
        // to players past the unlock level.
        const bool shown = PlayerLevel() < unlock || !enabled;
        unlockText2->object().SetActive(shown);
        if (shown) unlockText2->SetText(Platform::FormatText(DeckSupport::Localized(eng, "UnlockCrafting"), {unlock + 1}));
    }
    Platform::UiSystem::Of(eng).ForceUpdateCanvases();
}

void DeckBuildingPage::CloseDustInfoUI() {
    if (dustInfoDisabler) dustInfoDisabler->Hide();
}

void DeckBuildingPage::CloseUniversalInfoUI() {
    if (universalInfoDisabler) universalInfoDisabler->Hide();
}

void DeckBuildingPage::OnCraftingPress() {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Player* player = DeckSupport::PlayerOf(eng, pmc());
    MainMenuUI* menu = pmc() ? pmc()->mainMenu.get() : nullptr;
    const int32_t unlock = meta && meta->CraftingRules ? meta->CraftingRules->UnlockLevel : 0;
    if (PlayerLevel() < unlock) {
        if (menu)
            menu->ShowFloatingText(Platform::FormatText(DeckSupport::Localized(eng, "UnlockCrafting"), {unlock + 1}), Platform::Colors::White);
        return;
    }
    // The card chosen on the open tab, else the first card of that tab's deck row (always owned).
    const bool spells = spellPage && spellPage->object().ActiveSelf();
    int32_t id = 0;
    // An id of 0 means no card. The tab's selection comes first; if it is 0, the loop takes the
    // first filled slot and stops once id is set. With selectedCard 0 and slots null, 12, 30 the
    // result is 12.
    const auto pick = [&id](const auto* tab) {
        if (!tab) return;
        id = tab->selectedCard;
        for (size_t i = 0; id == 0 && i < tab->deckCards.size(); ++i)
            if (tab->deckCards[i]) id = tab->deckCards[i]->cardId;
    };
    if (spells) pick(spellTab());
    else pick(warriorTab());
    // If no record comes back for the id, the press opens nothing.
    const SDD::Card* owned = player && id != 0 ? player->GetCardById(id) : nullptr;
    CraftingUI* crafting = menu ? menu->craftingUI.get() : nullptr;
    if (owned && crafting) crafting->InitializeCraftingUI(*owned);
}

}  // namespace Quarrystone::Drovn::Game
