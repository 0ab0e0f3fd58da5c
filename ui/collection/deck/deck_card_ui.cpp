/*
 * Draws one card tile and keeps it in step with the rules, the player's owned cards and the place
 * where the tile is shown. SetUp has to come first: it records the images, texts and frame sizes
 * of the template, which the Mark functions grey, shorten and put back. Initialize stores the
 * rules and the location and hands over to RefreshUI, which fills in texts, art and progress,
 * adjusts them to the location and at the end marks an unowned upcoming card. A press goes through
 * OnClicked or OnCardPress to the deck page, a floating text or the information panel.
 * PlayMoveTween uses a tile as a flying copy that reveals its target slot on arrival.
 */
#include "ui/collection/deck/deck_card_ui.h"

#include <algorithm>
#include <exception>

#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "rules/cards.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace {

namespace SDD = SharedDataDefinitions;
using Location = DeckBuildingCardUI::DisplayLocation;

// Tells by the object's name which texts keep out of the greying: the match is on the beginning,
// so renaming such an object in the template changes how it is coloured.
bool NameBegins(const Platform::Component& c, std::string_view prefix) { return c.object().name().starts_with(prefix); }

// Template references may be unset, so this and SetActiveOf skip an empty one; the tile's variants
// can then leave parts out.
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
template <class T>
void SetActiveOf(const Platform::Ref<T>& component, bool active) {
    if (component) component->object().SetActive(active);
}

// The images and texts of the object and its active descendants, in tree order.
void Collect(Platform::GameObject& object, std::vector<Platform::Ref<Platform::Image>>& images,
             std::vector<Platform::Ref<Platform::Text>>& texts) {
    // An inactive object ends the walk for its whole subtree, so parts hidden at the time of SetUp
    // are never in the lists and are neither greyed nor restored later.
    if (!object.ActiveSelf()) return;
    if (auto* image = object.Find<Platform::Image>()) images.emplace_back(*image);
    if (auto* text = object.Find<Platform::Text>()) texts.emplace_back(*text);
    Platform::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i).object(), images, texts);
}

// The countdown's span: the release date less now, on the records' ticks.
Platform::UtcTicks Until(const DateTime& release, const DateTime& now) { return Platform::UtcTicks(release.Ticks() - now.Ticks()); }

}  // namespace

// The first run must come before Initialize, since it sets slotIndex to -1, and before any Mark
// function, since SetGeometry works from the sizes stored here and the greying loops run over the
// lists filled here. Later runs only look up the canvas group again.
void DeckBuildingCardUI::SetUp() {
    if (auto* group = object().Find<Platform::CanvasGroup>()) canvasHider = *group;
    if (!setUp_) {
        // A tile made under an inactive page is set up by its owner and again when first shown:
        // the second run keeps the slot it was given meanwhile.
        slotIndex = -1;
        // The images and texts of the tile as the template made it; a second run keeps them (the
        // grey ones would otherwise count as their own colours).
        cardImages.clear();
        cardTexts.clear();
        Collect(object(), cardImages, cardTexts);
        // Both lists run parallel to cardTexts, and StoreAndGrey and MarkCardFound use one index
        // for all three. White is only a filler until a text is first greyed.
        originalTextColors.assign(cardTexts.size(), Platform::Colors::White);
        textGreyed_.assign(cardTexts.size(), false);
        if (cardBack) {
            if (auto* rect = cardBack->Find<Platform::RectTransform>()) {
                cardbackXform = *rect;
                originalCardBackOffsetMin = rect->offsetMin();
            }
        }
        if (border) originalBorderSizeDelta = Platform::RectOf(border->object()).sizeDelta();
        if (innerBorder) originalInnerBorderOffsetMin = Platform::RectOf(innerBorder->object()).offsetMin();
    }
    setUp_ = true;
}

// The tile's own coordinator wins; the engine-wide one serves tiles that were never given one.
// Owned and FillOwned look at pmc_ alone, so without SetPMC a tile counts its card as not owned.
PlayerModelCoordinator* DeckBuildingCardUI::Coordinator() const { return pmc_ ? pmc_.get() : DeckSupport::Coordinator(engine()); }

void DeckBuildingCardUI::SetPMC(PlayerModelCoordinator* pmc) {
    if (pmc) pmc_ = *pmc;
    else pmc_ = {};
}

void DeckBuildingCardUI::SetLevelUpArrowShown(bool shown) {
    if (levelUpArrow) levelUpArrow->object().SetActive(shown);
}

void DeckBuildingCardUI::SetProgress(std::string_view text, float value) {
    if (levelProgressText) levelProgressText->SetText(text);
    if (progresSlider) progresSlider->SetValue(value);
}

// A missing ruleset or an unknown id gives a null rule here, which Initialize turns into card 0,
// so the tile ends up hidden.
void DeckBuildingCardUI::InitializeForDonation(PlayerModelCoordinator* pmc, int32_t id) {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    Initialize(pmc, meta ? meta->GetCardRule(id) : nullptr, battle ? battle->GetCardRule(id) : nullptr, 0,
               DisplayLocation::DonationUI);
}

// Sets cardId before calling RefreshUI with the same id, so RefreshUI sees no change: it keeps the
// rules passed in here and a deck tile does not pop on its first drawing. Without a meta rule the
// id is 0 and the tile is hidden, whatever the battle rule says.
void DeckBuildingCardUI::Initialize(PlayerModelCoordinator* pmc, const SDD::MetaCardRule* metaRule,
                                    const SDD::CardRule* battleRule, int32_t sIndex, DisplayLocation location) {
    slotIndex = sIndex;
    SetPMC(pmc);
    metaCardRule = metaRule;
    battleCardRule = battleRule;
    displayLocation = location;
    cardId = metaRule ? (battleRule ? battleRule->CardId : metaRule->CardId) : 0;
    RefreshUI(cardId, false);
}

// Needs the coordinator, its player record and the card in that record; if one of them is missing
// the card counts as not owned.
bool DeckBuildingCardUI::Owned() const {
    const PlayerModelCoordinator* pmc = pmc_.get();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    return player && player->GetCardById(cardId) != nullptr;
}

// Fills level, progress bar and arrow from the player's own card, and does nothing when the card
// is not owned. A tile without a progress display gets its level text only and its upgrade hint is
// left alone. withHint false stops the looping hint even for a card that can be upgraded, which
// the flying copy uses.
void DeckBuildingCardUI::FillOwned(const SDD::MetaRuleset& rules, bool withHint) {
    Platform::Engine& eng = engine();
    const SDD::Card* card = pmc_ && pmc_->player ? pmc_->player->GetCardById(cardId) : nullptr;
    if (!card) return;
    if (levelText) levelText->SetText(Platform::FormatText(DeckSupport::Localized(eng, "LevelDisplay"), {card->DisplayLevel()}));
    if (!progressionDisplay) return;
    progressionDisplay->SetActive(true);
    // Stays false if the rules throw below, so such a card gets the normal colours and no hint.
    bool canUpgrade = false;
    try {
        // The value is set without notifying, so drawing the bar does not run the slider's
        // listeners.
        if (progresSlider) progresSlider->SetValueWithoutNotify(card->ProgressBarValue(rules));
        if (levelProgressText)
            levelProgressText->SetText(card->ProgressBarDisplayText(
                rules, [&eng](std::string_view key) { return DeckSupport::Localized(eng, key); }));
        canUpgrade = card->CanUpgrade(rules);
    } catch (const std::exception& error) {
        // Rules without level counts for the card's rarity: the progress stays as it was.
        eng.log().Warning(std::string("The progress of card ") + std::to_string(cardId) + " cannot be shown: " + error.what());
    }
    const SpriteManager* sprites = SpriteManager::instance(eng);
    if (sprites) {
        if (sliderFill) sliderFill->color = canUpgrade ? sprites->XPBarUpgrade : sprites->XPBarNormal;
        if (levelUpArrow) levelUpArrow->sprite = canUpgrade ? sprites->upgradeUpgradeArrow : sprites->normalUpgradeArrow;
        if (fillBG) fillBG->sprite = canUpgrade ? sprites->upgradeUpgradeBG : sprites->normalUpgradeBG;
    }
    if (canUpgrade && withHint) ShowUpgradeAnimation();
    else HideUpgradeAnimation();
}

// Redraws the tile for newId. The order matters: the general parts come first, then the location's
// changes, then the coming-soon marking, each overriding what went before. showEmptyProgress
// matters only when there is no owned progress to draw: true shows a new card with 0/0, false
// hides the progress display.
void DeckBuildingCardUI::RefreshUI(int32_t newId, bool showEmptyProgress) {
    Platform::Engine& eng = engine();
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const bool changed = newId != cardId;
    // Rules are looked up again only for another id, so a refresh with the same id goes on using
    // the stored pointers.
    if (changed) {
        cardId = newId;
        metaCardRule = meta ? meta->GetCardRule(newId) : nullptr;
        battleCardRule = battle ? battle->GetCardRule(newId) : nullptr;
    }
    // Card 0 is an empty slot: it is made transparent by HideCard and keeps its object active and
    // its old texts until a card is set.
    if (cardId == 0) {
        HideCard();
        return;
    }
    // An id unknown to the meta rules stops here, leaving the earlier drawing in place; everything
    // below may rely on metaCardRule.
    if (!metaCardRule) return;

    if (displayNameText) displayNameText->SetText(DeckSupport::CardDisplayName(eng, cardId));
    if (SpriteManager* sprites = SpriteManager::instance(eng)) {
        sprites->SetCardArt(cardId, icon.get(), border.get(), ulmogBorder.get());
        // As an unsigned index, a negative rarity becomes a huge number, so the one bound check
        // rejects values on both sides and the old sprite stays.
        const auto rarity = static_cast<size_t>(metaCardRule->Rarity);
        if (raritySprite && rarity < sprites->raritySprites.size()) raritySprite->sprite = sprites->raritySprites[rarity];
    }
    if (costText && battleCardRule) costText->SetText(std::to_string(battleCardRule->ManaCost));
    SetActive(cardBack, false);

    const bool owned = Owned();
    // An owned card still goes to the branches below when the meta rules are not loaded, because
    // its progress cannot be worked out without them.
    if (owned && meta) {
        FillOwned(*meta, true);
    } else if (showEmptyProgress) {
        if (levelText) levelText->SetText(DeckSupport::Localized(eng, "New Card"));
        if (progresSlider) progresSlider->SetValueWithoutNotify(0);
        if (levelProgressText) levelProgressText->SetText("0/0");
        if (const SpriteManager* sprites = SpriteManager::instance(eng)) {
            if (sliderFill) sliderFill->color = sprites->XPBarNewCard;
            if (levelUpArrow) levelUpArrow->sprite = sprites->newCardUpgradeArrow;
            if (fillBG) fillBG->sprite = sprites->newCardUpgradeBG;
        }
    } else {
        SetActive(progressionDisplay, false);
        if (displayLocation == Location::CardOfDay && levelText) levelText->SetText(DeckSupport::Localized(eng, "Not Yet Found"));
    }
    // Resets the mana and coming-soon blocks before the switch, so the location cases only have to
    // state where they differ.
    ShowBlocks();

    switch (displayLocation) {
        case Location::Deck:
            object().SetActive(true);
            // An empty slot that gets a card shows again (unless a flying copy is to show it).
            if (!heldHidden) ShowCard();
            if (changed) {
                // A pop still running is stopped first, or two tweens would set the same scale. A
                // refresh with the same card does not pop again.
                pop_.Kill();
                object().transform().SetLocalScale(glm::vec3(PopScale));
                pop_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(eng), object().transform(), glm::vec3(1), PopSeconds)
                           .SetEase(Platform::Ease::InOutBounce);
            }
            break;
        case Location::TierUI:
            SetActive(progressionDisplay, false);
            SetActiveOf(levelText, false);
            SetActive(levelBar, false);
            SetActive(cardShadow, false);
            if (costText && costText->object().parent()) costText->object().parent()->SetActive(false);
            if (border) {
                auto& rect = Platform::RectOf(border->object());
                rect.SetSizeDelta(rect.sizeDelta() - glm::vec2(0, FrameInset));
            }
            if (innerBorder) {
                auto& rect = Platform::RectOf(innerBorder->object());
                rect.SetOffsetMin(rect.offsetMin() - glm::vec2(0, FrameInset));
            }
            if (cardbackXform) cardbackXform->SetOffsetMin(cardbackXform->offsetMin() + glm::vec2(0, FrameInset));
            break;
        case Location::DonationUI:
            if (costText && costText->object().parent()) costText->object().parent()->SetActive(false);
            break;
        case Location::ComingSoon:
            SetActive(manaCostBlock, false);
            SetActive(comingSoonContainer, true);
            break;
        case Location::CardOfDay:
            SetActive(comingSoonContainer, false);
            SetActiveOf(tierUnlockText, false);
            SetActive(cardBack, false);
            SetActive(manaCostBlock, true);
            SetActiveOf(displayNameText, true);
            break;
        case Location::Library:
        case Location::Unfound:
            break;
    }

    // Runs after the switch because the switch may have hidden the card back that
    // DoComingSoonUpdate shows. The position in the upcoming list decides the look: with upcoming
    // cards 40 and 12, the tile of 40 gets index 0 and a countdown, the tile of 12 gets index 1
    // and a card back.
    if (!owned && meta) {
        const std::vector<int32_t> upcoming = SDD::Card::GetUpcomingCards(*meta, DeckSupport::Now(eng), SDD::CardType::Any);
        const auto at = std::find(upcoming.begin(), upcoming.end(), cardId);
        if (at != upcoming.end()) {
            MarkCardComingSoon();
            DoComingSoonUpdate(static_cast<int32_t>(at - upcoming.begin()));
        }
    }
}

// The mana block and the coming-soon block share this one rule: mana everywhere except on
// coming-soon and tier tiles, and the coming-soon block off until a caller turns it on.
void DeckBuildingCardUI::ShowBlocks() {
    SetActive(manaCostBlock, displayLocation != Location::ComingSoon && displayLocation != Location::TierUI);
    SetActive(comingSoonContainer, false);
}

// Computes from the sizes stored by SetUp and not from the current ones, so repeated calls do not
// add up: true called twice still gives the original less one FrameInset, and false gives the
// original again.
void DeckBuildingCardUI::SetGeometry(bool shortened) {
    const float inset = shortened ? FrameInset : 0.0f;
    if (border) Platform::RectOf(border->object()).SetSizeDelta(originalBorderSizeDelta - glm::vec2(0, inset));
    if (innerBorder) Platform::RectOf(innerBorder->object()).SetOffsetMin(originalInnerBorderOffsetMin - glm::vec2(0, inset));
    if (cardbackXform) cardbackXform->SetOffsetMin(originalCardBackOffsetMin + glm::vec2(0, inset));
}

// The page's own grey material is preferred; a tile shown where no deck page is found uses the
// platform's one.
void DeckBuildingCardUI::Grey(Platform::Image& image) {
    const DeckBuildingPage* page = DeckBuildingPage::Of(engine(), Coordinator());
    image.material = page ? page->grayscaleMaterial : std::string(Platform::UiMaterials::Grayscale);
}

void DeckBuildingCardUI::StoreAndGrey(size_t i) {
    Platform::Text* text = cardTexts[i].get();
    if (!text) return;
    // Only the first greying stores: a grey tile greyed again keeps its own colours stored.
    if (!textGreyed_[i]) originalTextColors[i] = text->color;
    textGreyed_[i] = true;
    text->color = GreyText;
}

// Changes a tile to its coming-soon look once; while the flag is set further calls do nothing.
// MarkCardUnfound and MarkCardFound clear the flag, after which the tile can be marked again. The
// texts whose names begin with Released keep their colours.
void DeckBuildingCardUI::MarkCardComingSoon() {
    if (isComingSoon) return;
    isComingSoon = true;
    SetActive(progressionDisplay, false);
    SetActiveOf(levelText, false);
    SetActive(levelBar, false);
    SetActive(cardShadow, false);
    SetGeometry(true);
    SetActive(manaCostBlock, false);
    SetActive(comingSoonContainer, true);
    for (const auto& image : cardImages)
        if (image) Grey(*image);
    for (size_t i = 0; i < cardTexts.size(); ++i)
        if (cardTexts[i] && !NameBegins(*cardTexts[i], "Released")) StoreAndGrey(i);
}

// Greys the tile and borrows the level text to show the card's name, so the level bar hidden above
// is turned on again at the end. A tier tile skips this and keeps the geometry RefreshUI gave it.
// The button stays usable because a press on an unfound card opens its information.
void DeckBuildingCardUI::MarkCardUnfound() {
    isComingSoon = false;
    SetActive(progressionDisplay, false);
    SetActiveOf(levelText, false);
    SetActive(levelBar, false);
    SetActive(cardShadow, false);
    Platform::Engine& eng = engine();
    if (displayLocation != Location::TierUI) {
        SetGeometry(false);
        // Tiers are counted from 0 in the rules and from 1 on screen: AvailableTier 0 is shown as
        // 1.
        if (tierUnlockText && metaCardRule)
            tierUnlockText->SetText(Platform::FormatText(DeckSupport::Localized(eng, "TierNumber"), {metaCardRule->AvailableTier + 1}));
    }
    ShowBlocks();
    for (const auto& image : cardImages)
        if (image && !(cardUpgradeGlow && &image->object() == cardUpgradeGlow.get())) Grey(*image);
    // The tier text is left out as well as the release text, so the tier that unlocks the card
    // stands out from the grey.
    for (size_t i = 0; i < cardTexts.size(); ++i)
        if (cardTexts[i] && !NameBegins(*cardTexts[i], "Released") && !NameBegins(*cardTexts[i], "UnlockTier")) StoreAndGrey(i);
    if (displayLocation != Location::TierUI && levelText) {
        levelText->SetText(DeckSupport::CardDisplayName(eng, cardId));
        levelText->object().SetActive(true);
        SetActive(levelBar, true);
    }
    if (button) button->interactable = true;
}

// Undoes the two other marks: full geometry, no grey material, and the stored colour for each text
// that StoreAndGrey changed. A tier tile keeps its level parts hidden and its own geometry.
void DeckBuildingCardUI::MarkCardFound() {
    isComingSoon = false;
    const bool shown = displayLocation != Location::TierUI;
    SetActive(progressionDisplay, shown);
    SetActiveOf(levelText, shown);
    SetActive(levelBar, shown);
    SetActive(cardShadow, shown);
    if (shown) SetGeometry(false);
    ShowBlocks();
    for (const auto& image : cardImages)
        if (image) image->material.clear();
    for (size_t i = 0; i < cardTexts.size(); ++i) {
        if (!cardTexts[i] || NameBegins(*cardTexts[i], "Released") || NameBegins(*cardTexts[i], "UnlockTier")) continue;
        // Only a text marked as greyed is given its stored colour; for the others the stored value
        // is just the filler from SetUp and would turn them white.
        if (textGreyed_[i]) cardTexts[i]->color = originalTextColors[i];
        textGreyed_[i] = false;
    }
    if (button) button->interactable = true;
    SetActive(cardBack, false);
    if (tierUnlockText) tierUnlockText->SetText("");
    if (SpriteManager* sprites = SpriteManager::instance(engine()))
        sprites->SetCardArt(cardId, icon.get(), border.get(), ulmogBorder.get());
}

// Updates the text of a coming-soon tile, index being its place among the upcoming cards. Returns
// true only for index 0 with less than an hour left, so a caller can tell when the countdown needs
// closer watching: 59 minutes gives true, exactly 60 gives false, a release time already past
// gives true.
bool DeckBuildingCardUI::DoComingSoonUpdate(int32_t index) {
    if (!isComingSoon) return false;
    Platform::Engine& eng = engine();
    if (index == 0) {
        SetActive(cardBack, false);
        const DateTime now = DeckSupport::Now(eng);
        // Without a rule the time left counts as 0, which also makes the result true.
        const Platform::UtcTicks left = metaCardRule ? Until(metaCardRule->ReleaseDate, now) : Platform::UtcTicks(0);
        if (comingSoonText) comingSoonText->SetText(DeckSupport::Localized(eng, "ReleasedIn"));
        if (comingSoonCountdownText)
            comingSoonCountdownText->SetText(UIStringUtils::TimeStringForSeconds(Platform::Localization::Of(eng), left, false, true));
        return left < std::chrono::hours(1);
    }
    // Later cards stay face down and get no countdown, only the general coming-soon text.
    SetActive(cardBack, true);
    if (comingSoonText) comingSoonText->SetText("");
    if (comingSoonCountdownText) comingSoonCountdownText->SetText(DeckSupport::Localized(eng, "ComingSoon"));
    return false;
}

// Ends the hold on a slot that waits for a flying copy, even if the slot is empty; the tile
// becomes visible only when it has a card with a rule.
void DeckBuildingCardUI::ShowCard() {
    heldHidden = false;
    if (canvasHider && cardId != 0 && metaCardRule) canvasHider->alpha = 1;
}
// Works by transparency alone and leaves the object active, which is why ShowCard can bring the
// tile back by alpha.
void DeckBuildingCardUI::HideCard() {
    if (canvasHider) canvasHider->alpha = 0;
}
void DeckBuildingCardUI::SetCardBackVisible(bool visible) { SetActive(cardBack, visible); }
void DeckBuildingCardUI::DisplaySelectionGlow() { SetActiveOf(selection, true); }
void DeckBuildingCardUI::HideSelectionGlow() { SetActiveOf(selection, false); }

// Starts the endless hint on an upgradable card: the arrow bounces, a flash sweeps over the tile,
// then a rest follows before the loop starts again. Tier tiles never show it.
void DeckBuildingCardUI::ShowUpgradeAnimation() {
    if (!cardUpgradeGlow || displayLocation == Location::TierUI) return;
    // A refresh may call this while the hint is running, so the old sequences are killed first;
    // otherwise each refresh would add another endless loop.
    HideUpgradeAnimation();
    cardUpgradeGlow->SetActive(true);
    SetActiveOf(upgradeCardFlash, true);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    upgradeCardFlashSequence = t.sequence;
    upgradeCardFlashSequence.SetLoops(-1, Platform::LoopType::Restart);
    Toolkit::Timeline glow{tweens};
    upgradeCardGlowSequence = glow.sequence;
    upgradeCardGlowSequence.SetLoops(-1, Platform::LoopType::Yoyo);
    if (upgradeCardFlash) upgradeCardFlash->SetAnchoredPosition(FlashStart);
    if (levelUpArrow) {
        upgradeCardBounceTween = Toolkit::PunchLocalScale(tweens, levelUpArrow->object().transform(), glm::vec3(0.2f), BounceSeconds, 0, 0);
        if (!upgradeArrowBounce.keys().empty()) upgradeCardBounceTween.SetEase(upgradeArrowBounce);
        t.Append(upgradeCardBounceTween, "arrow bounces");
    } else {
        // Without an arrow an equal wait takes the place of the bounce, so the loop keeps its
        // timing.
        t.Pause(BounceSeconds);
    }
    if (upgradeCardFlash) {
        upgradeCardFlashTween =
            Toolkit::TweenAnchoredPosition(tweens, *upgradeCardFlash, FlashEnd, SweepSeconds).SetEase(Platform::Ease::OutQuad);
        t.At(SweepAt, upgradeCardFlashTween, "flash sweeps");
    }
    t.Pause(HintRest);
}

// Killing a sequence can leave the flash halfway and the arrow off its size, so both are put back
// by hand. It can be called when no hint is running.
void DeckBuildingCardUI::HideUpgradeAnimation() {
    upgradeCardFlashSequence.Kill();
    upgradeCardFlashSequence = {};
    if (upgradeCardFlash) {
        upgradeCardFlash->SetAnchoredPosition(FlashStart);
        upgradeCardFlash->object().SetActive(false);
    }
    upgradeCardGlowSequence.Kill();
    upgradeCardGlowSequence = {};
    SetActive(cardUpgradeGlow, false);
    if (levelUpArrow) levelUpArrow->object().transform().SetLocalScale(glm::vec3(1));
}

// Acts on a press according to the card first and the location second: a universal card opens the
// universal information wherever its tile is. Library and deck tiles pass the press to the page
// together with their slot, which the page needs for a swap.
void DeckBuildingCardUI::OnCardPress() {
    Platform::Engine& eng = engine();
    DeckBuildingPage* page = DeckBuildingPage::Of(eng, Coordinator());
    if (cardId != 0) {
        const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
        const SDD::MetaCardRule* rule = meta ? meta->GetCardRule(cardId) : nullptr;
        if (rule && rule->CardType == SDD::CardType::Universal) {
            if (page) page->OpenUniversalInfoUI();
            return;
        }
    }
    switch (displayLocation) {
        case Location::Library:
        case Location::Deck:
            if (page) page->OnCardPress(*this, slotIndex);
            break;
        case Location::ComingSoon:
            if (metaCardRule) {
                // The time left is worked out at the press, so the message does not depend on when
                // the tile's countdown was last drawn.
                const std::string left = UIStringUtils::TimeStringForSeconds(
                    Platform::Localization::Of(eng), Until(metaCardRule->ReleaseDate, DeckSupport::Now(eng)), false, true);
                PlayerModelCoordinator* pmc = Coordinator();
                if (pmc && pmc->mainMenu)
                    pmc->mainMenu->ShowFloatingText(Platform::FormatText(DeckSupport::Localized(eng, "CardReleasedIn"), {left}),
                                                    Platform::Colors::White);
            }
            break;
        case Location::CardOfDay:
        case Location::Unfound:
        case Location::TierUI: {
            // The card information panel on the card at the player's level (0 when not owned).
            PlayerModelCoordinator* pmc = Coordinator();
            if (!pmc || !pmc->mainMenu || !pmc->mainMenu->infoPanel) break;
            SDD::Card card;
            card.CardId = cardId;
            const SDD::Card* own = pmc->player ? pmc->player->GetCardById(cardId) : nullptr;
            // Only the card of the day takes over the owned card's level; unfound and tier tiles
            // open the panel with the level a new Card starts with.
            if (displayLocation == Location::CardOfDay && own) card.Level = own->Level;
            pmc->mainMenu->infoPanel->InitializeCardUI(card, displayLocation == Location::CardOfDay);
            break;
        }
        case Location::DonationUI:
            // The clan's donation picker takes its tiles' presses itself.
            break;
    }
}

// A click on a library tile goes to the page's own click handler, when there is a page, and not
// through OnCardPress. Code that calls OnCardPress directly, such as the tab's PressLibraryCard,
// skips that handler.
void DeckBuildingCardUI::OnClicked() {
    if (displayLocation == Location::Library)
        if (DeckBuildingPage* page = DeckBuildingPage::Of(engine(), Coordinator())) return page->OnLibraryTileClicked(*this);
    OnCardPress();
}

// Dresses this tile as the given card and flies it to moveTarget, then reveals targetCard and
// hides itself. The address of rule is kept, so the rule must outlive the tile's use of it. The
// fields are filled here and not through RefreshUI, so no location changes or coming-soon marking
// apply to the copy.
void DeckBuildingCardUI::PlayMoveTween(const SDD::MetaCardRule& rule, glm::vec3 moveTarget, PlayerModelCoordinator* pmc,
                                       DeckBuildingCardUI& targetCard) {
    Platform::Engine& eng = engine();
    SetPMC(pmc);
    metaCardRule = &rule;
    cardId = rule.CardId;
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    battleCardRule = battle ? battle->GetCardRule(cardId) : nullptr;
    if (const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng)) FillOwned(*meta, false);
    if (displayNameText) displayNameText->SetText(DeckSupport::CardDisplayName(eng, cardId));
    if (SpriteManager* sprites = SpriteManager::instance(eng)) {
        sprites->SetCardArt(cardId, icon.get(), border.get(), ulmogBorder.get());
        const auto rarity = static_cast<size_t>(rule.Rarity);
        if (raritySprite && rarity < sprites->raritySprites.size()) raritySprite->sprite = sprites->raritySprites[rarity];
    }
    if (costText && battleCardRule) costText->SetText(std::to_string(battleCardRule->ManaCost));
    // The flight starts at the parent's origin, so the parent has to stand at the starting place
    // before this call.
    object().transform().SetLocalPosition(glm::vec3(0));
    object().SetActive(true);
    if (canvasHider) canvasHider->alpha = 1;
    moveTween.Kill();
    // Tells HideIfNotMoving that the tile now belongs to a flight and must not be switched off
    // there.
    moved_ = true;
    moveTween = Toolkit::TweenPosition(Platform::Tweens::Of(eng), object().transform(), moveTarget, moveTweenDuration)
                    .SetEase(moveTweenEase)
                    .OnComplete([self = Platform::Ref<DeckBuildingCardUI>(*this), target = Platform::Ref<DeckBuildingCardUI>(targetCard)] {
                        // ShowCard also ends the target's hold, so later refreshes of that slot
                        // show it normally. Both references are tested because the tiles may be
                        // gone when the flight ends.
                        if (target) target->ShowCard();
                        if (self) self->object().SetActive(false);
                    });
}

// Clears the extra blocks in every case but switches the object off only if no flight has ever
// started. moved_ is not cleared when a flight ends; from the first flight on, the tween's
// completion does the hiding.
void DeckBuildingCardUI::HideIfNotMoving() {
    SetActive(manaCostBlock, displayLocation != Location::ComingSoon && displayLocation != Location::TierUI);
    SetActive(comingSoonContainer, false);
    SetActive(cardBack, false);
    if (!moved_) object().SetActive(false);
}

}  // namespace Quarrystone::Drovn::Game
