/*
 * Runs the popup that turns dust and gold, or universal cards, into copies of a card, and salvages
 * copies into dust. InitializeCraftingUI picks the card and its rule; RefreshUI then reads the
 * player's record into limits, which bound the sliders and texts. A press on an action button
 * sends a request and starts an animation, and each has its own mark. The finish methods run from
 * both ends and go on once both marks are down, whichever falls last. A failed request stops the
 * animation, clears the marks and redraws from the record.
 */
#include "ui/collection/crafting/crafting_ui.h"

#include <algorithm>
#include <type_traits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "server/card_requests.h"
#include "server/web_api_request.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The screen's fixed values (seconds unless said).
constexpr struct {
    float fadeAlpha = 0.75f, fadeSeconds = 0.5f, popScale = 0.7f, popSeconds = 0.25f;
    float backdropSeconds = 0.5f, salvageStartScale = 0.8f, flipScale = 1.2f, iconEndScale = 0.35f, countUpSeconds = 1;
    int punchVibrato = 10;
    // The universal tab button's two layouts: beside the dust tab, or alone across the tab row.
    float tabLeftAnchorShared = 0.5f, tabXShared = -33, tabWidthShared = 66;
    // The pages start 200 below the top of the foreground: the dust page's 925 ends at 1125,
    // inside 1128, and the universal page's 420 at 620, inside 622. A change to a page's size in
    // CraftingLayout has to be followed here.
    float tallHeight = 1128, shortHeight = 622;
} kCraft;

constexpr std::pair<std::string_view, std::string_view> kCraftingDefaults[] = {
    {"CardCraftingTitle", "Craft {0}"},
    {"UniversalRarity", "Universal"},
    {"CraftCap", "You have every copy this card needs"},
};

// The localization table comes first, then the built-in defaults for the three keys above, and
// last the deck's own lookup for other keys.
std::string CraftingText(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    for (const auto& [k, v] : kCraftingDefaults)
        if (k == key) return std::string(v);
    return DeckSupport::Localized(engine, key);
}

std::string CraftN0(int64_t value) { return Platform::FormatNumber(value, "N0"); }

void CraftWrite(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}


// A limit of a balance and a cost: no limit for a cost of 0 (or below).
int64_t CraftLimit(int64_t balance, int64_t cost) {
    // With a balance of 250 and a cost of 100 this gives 2. A negative balance counts as 0. A free
    // currency gives the largest 32-bit number, so that in SliderLimits the other currency or the
    // cap decides.
    return cost > 0 ? std::max<int64_t>(0, balance) / cost : std::numeric_limits<int32_t>::max();
}

// The universal card of a rarity; none for a rarity without one (Ulmog).
std::optional<int32_t> CraftUniversalId(SDD::Rarity rarity) noexcept {
    switch (rarity) {
        case SDD::Rarity::Common: return SDD::Player::UniversalCommonCard;
        case SDD::Rarity::Uncommon: return SDD::Player::UniversalUncommonCard;
        case SDD::Rarity::Rare: return SDD::Player::UniversalRareCard;
        case SDD::Rarity::Heroic: return SDD::Player::UniversalHeroicCard;
        default: return std::nullopt;
    }
}

}  // namespace

// ----- pure rules -----

CraftingScreen::Limits CraftingScreen::SliderLimits(const SDD::Player& player, const SDD::MetaRuleset& rules,
                                                    const SDD::CraftingRarityRule& rule, int32_t id, SDD::Rarity r) {
    // Works from its arguments alone and touches no screen state. A player without a progress
    // record counts as having no dust and no gold.
    Limits l;
    const SDD::PlayerProgress* progress = player.PlayerProgress ? &*player.PlayerProgress : nullptr;
    const int64_t dust = progress ? progress->CraftingDust : 0, gold = progress ? progress->Gold : 0;
    int32_t cap = 0;
    try {
        cap = player.GetMaximumCraftableCardCount(rules, id);
    } catch (const std::exception&) {
        cap = 0;   // a card or rarity the rules lack: nothing to craft
    }
    l.cap = std::max(0, cap);
    // Gold 1000 at 300 a copy allows 3, dust 500 at 100 allows 5, and a cap of 2 brings the result
    // down to 2. The minimum is taken in 64 bits and is at most the cap, so the cast back to 32
    // bits loses nothing.
    l.craft = static_cast<int32_t>(std::min<int64_t>(std::min(CraftLimit(gold, rule.GoldToCraft), CraftLimit(dust, rule.DustToCraft)), l.cap));
    const SDD::Card* card = player.GetCardById(id);
    l.salvage = card ? std::max(0, card->Quantity) : 0;
    // Read without adding the universal card's record to the player (as the record's own count would).
    if (const std::optional<int32_t> universal = CraftUniversalId(r)) {
        const SDD::Card* held = player.GetCardById(*universal);
        l.universal = held ? std::max(0, held->Quantity) : 0;
    }
    return l;
}

// The length of one half turn, falling evenly from d / 2 for the first flip to d / 8 for the last,
// so the flips speed up. With d = 0.4 and three flips the halves last 0.2, 0.125 and 0.05 seconds.
// A single flip takes t = 0, which avoids dividing by count - 1 = 0.
float CraftingScreen::FlipHalf(float d, int32_t i, int32_t count) noexcept {
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    return 0.5f * (d + (d * 0.25f - d) * t);
}

// ----- helpers -----

void CraftingScreen::OnDestroyed() {
    // The sequences write to members of this screen and to its nodes, so they have to stop before
    // it goes away.
    openSequence.Kill();
    craftingSequence.Kill();
    salvageRewardSequence.Kill();
}

const SDD::Card* CraftingScreen::Owned() const {
    const SDD::Player* player = DeckSupport::PlayerOf(const_cast<CraftingScreen*>(this)->engine(), nullptr);
    return player ? player->GetCardById(cardId) : nullptr;
}

int32_t CraftingScreen::SliderValue(const Platform::Ref<Platform::Slider>& slider) const {
    return slider ? static_cast<int32_t>(std::trunc(slider->value())) : 0;
}

// SetValue is used here and not SetValueWithoutNotify, so that the slider's change handler runs
// and the counts and costs follow the step.
void CraftingScreen::Nudge(const Platform::Ref<Platform::Slider>& slider, float by) {
    if (slider) slider->SetValue(slider->value() + by);
}

void CraftingScreen::ShowFloating(const std::string& text) {
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    if (MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr) menu->ShowFloatingText(text, Platform::Colors::White);
}

void CraftingScreen::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// Callers go on only when this returns true, so a press that sent nothing sets no mark and starts
// no animation.
bool CraftingScreen::SendCraft(SDD::CraftingType type, int32_t n) {
    // Without an HTTP client nothing can be sent, and an action without its reply would never end.
    if (!WebAPIRequest::Services(engine()).http) {
        engine().log().Warning("Crafting needs the game server: nothing sent");
        return false;
    }
    std::make_shared<AttemptCraftWebRequest>(engine())->Send(cardId, type, n);
    return true;
}

// ----- opening -----

void CraftingScreen::InitializeCraftingUI(const SDD::Card& card) {
    Platform::Engine& eng = engine();
    // Lowered before the sliders are touched below, so a slider reaching the cap while the screen
    // opens shows no message.
    showCraftCapMessage = false;
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const SDD::MetaCardRule* metaRule = meta ? meta->GetCardRule(card.CardId) : nullptr;
    if (!metaRule) return;   // no meta rule: the screen does not open
    const auto* rarityRules = meta->CraftingRules && meta->CraftingRules->craftingRarityRules ? &*meta->CraftingRules->craftingRarityRules : nullptr;
    const size_t r = static_cast<size_t>(metaRule->Rarity);
    if (!rarityRules || r >= rarityRules->size()) {
        eng.log().Warning("No crafting rule for rarity " + std::to_string(r));
        return;   // a rarity without a crafting rule has nothing to craft or salvage
    }
    // The checks above come before the first write to the card's members, so a card that cannot be
    // opened leaves the previous card's data whole. The tab methods read rarity, and RefreshUI
    // reads cardId, rarity and craftingRule, so these must be set before either is called.
    // metaCardRule and battleCardRule point into the rulesets and are not owned.
    cardId = card.CardId;
    metaCardRule = metaRule;
    battleCardRule = battle ? battle->GetCardRule(cardId) : nullptr;
    rarity = metaRule->Rarity;

    // If the popup is already up, the new card replaces the old one in place and the opening fade
    // and pop are not played again.
    const bool shown = disabler && disabler->IsDisplayed();
    if (!shown) {
        openSequence.Kill();
        Platform::Tweens& tweens = Platform::Tweens::Of(eng);
        Toolkit::Timeline t{tweens};
        openSequence = t.sequence;
        if (backgroundFade) {
            backgroundFade->SetAlpha(0);
            t.Append(Toolkit::TweenAlpha(tweens, *backgroundFade, kCraft.fadeAlpha, kCraft.fadeSeconds).SetEase(Ease::OutQuint), "backgroundFade fades");
        }
        if (foregroundContainer) {
            foregroundContainer->transform().SetLocalScale(glm::vec3(kCraft.popScale));
            t.Join(Toolkit::TweenLocalScale(tweens, foregroundContainer->transform(), glm::vec3(1), kCraft.popSeconds)
                                  .SetEase(Ease::OutBack), "foregroundContainer scales");
        }
        openSequence.SetTarget(*this);
    }

    CraftWrite(craftingTitle, Platform::FormatText(CraftingText(eng, "CardCraftingTitle"), {DeckSupport::CardDisplayName(eng, cardId)}));
    CraftWrite(universalTabText, CraftingText(eng, "UniversalRarity"));
    craftingRule = (*rarityRules)[r];
    CraftWrite(dustCostPer, CraftN0(craftingRule.DustToCraft));
    CraftWrite(goldCostPer, CraftN0(craftingRule.GoldToCraft));
    CraftWrite(dustPerCard, CraftN0(craftingRule.MinDustFromSalvage) + "-" + CraftN0(craftingRule.MaxDustFromSalvage));
    if (rarity == SDD::Rarity::Heroic) OnUniversalTabPress();
    else OnDustTabPress();

    if (craftingProcessEffects) {
        // Read once for the life of the screen. A salvage ends with this image faded to alpha 0,
        // so reading the colour again at a later opening would make the backdrop invisible from
        // then on.
        if (!backdropRead_ && craftingProcessBG) {
            craftingProcessBGColor = craftingProcessBG->color;   // the designed colour, before any fade
            backdropRead_ = true;
        }
        craftingProcessEffects->SetActive(false);
    }

    if (salvageCard) {
        if (SpriteManager* sprites = SpriteManager::instance(eng))
            sprites->SetCardArt(cardId, salvageCard->icon.get(), salvageCard->border.get(), salvageCard->ulmogBorder.get());
        salvageCardRect = Platform::Ref<Platform::RectTransform>(Platform::RectOf(salvageCard->object()));
        salvageCardFinalXPos = salvageCardRect->anchoredPosition().x;
        salvageCardFinalYPos = salvageCardRect->anchoredPosition().y;
        salvageCard->object().SetActive(false);
    }
    Toolkit::Show(salvageDustIcon, false);
    if (universalAnimCard) universalAnimCard->object().SetActive(false);

    RefreshUI();
    // The sliders still hold the values of the last card. RefreshUI has just given them this
    // card's ranges, and going back to 0 through SetValue lets the change handlers rewrite the
    // texts that were drawn from the old values.
    for (const auto* slider : {&salvageSlider, &craftSlider, &universalSlider})
        if (*slider) (*slider)->SetValue(0);
    if (disabler) disabler->Show();
}

// ----- tabs -----

void CraftingScreen::OnDustTabPress() {
    Toolkit::Show(universalPage, false);
    Toolkit::Show(dustPage, true);
    // The shadow moves to the front first and the tab after it, so the pair ends up over the other
    // tab with the shadow beneath its own tab. The other order would draw the shadow over the tab.
    if (dustShadow) dustShadow->transform().SetAsLastSibling();
    if (dustTabButton) dustTabButton->transform().SetAsLastSibling();
    if (background) background->SetColor(dustBGColor);
    Toolkit::Show(normalDustBG, rarity != SDD::Rarity::Heroic);
    Toolkit::Show(heroicDustBG, rarity == SDD::Rarity::Heroic);
}

void CraftingScreen::OnUniversalTabPress() {
    Toolkit::Show(universalPage, true);
    Toolkit::Show(dustPage, false);
    if (universalShadow) universalShadow->transform().SetAsLastSibling();
    if (universalTabButton) universalTabButton->transform().SetAsLastSibling();
    if (background) background->SetColor(universalBGColor);
}

// ----- redraw -----

void CraftingScreen::RefreshUI() {
    // Draws from the player's record as it is now, without keeping a reference to it. It runs on
    // opening, after a finished action and after a failed one, and so also replaces the numbers an
    // animation has left in the texts.
    Platform::Engine& eng = engine();
    SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(eng);
    const int32_t dust = player && player->PlayerProgress ? player->PlayerProgress->CraftingDust : 0;
    CraftWrite(totalDust, CraftN0(dust));
    limits = player && meta ? SliderLimits(*player, *meta, craftingRule, cardId, rarity) : Limits{};
    CraftWrite(totalUniversal, CraftN0(limits.universal));

    SpriteManager* sprites = SpriteManager::instance(eng);
    const SDD::Card* owned = player ? player->GetCardById(cardId) : nullptr;
    const auto localize = [&eng](std::string_view key) { return DeckSupport::Localized(eng, key); };
    for (const Platform::Ref<DeckBuildingCardUI>& tile : craftedCard) {
        if (!tile) continue;
        if (sprites) {
            sprites->SetCardArt(cardId, tile->icon.get(), tile->border.get(), tile->ulmogBorder.get());
            if (tile->raritySprite) tile->raritySprite->sprite = sprites->SpriteAt(sprites->raritySprites, static_cast<int64_t>(rarity), "raritySprites");
        }
        if (!tile->costText) continue;
        if (battleCardRule) tile->costText->SetText(std::to_string(battleCardRule->ManaCost));
        if (owned && meta && metaCardRule) {
            if (tile->progresSlider) tile->progresSlider->SetValueWithoutNotify(owned->ProgressBarValue(*meta));
            CraftWrite(tile->levelProgressText, owned->ProgressBarDisplayText(*meta, localize));
            CraftWrite(tile->levelText, Platform::FormatText(DeckSupport::Localized(eng, "LevelDisplay"), {owned->DisplayLevel()}));
        }
        tile->SetPMC(pmc);
        tile->RefreshUI(cardId, false);
    }

    // The limits go first because new ranges can pull the sliders down: a slider at 3 whose limit
    // is now 1 moves to 1, and the texts must be written from that value.
    UpdateSliderLimits();
    UpdateTextWithSliderValues();
    TintUniversalCards();
    SetCraftingEnabledLayout(meta && meta->CraftingRules && meta->CraftingRules->CraftingEnabled);
}

void CraftingScreen::SetCraftingEnabledLayout(bool enabled) {
    // With a foreground 960 wide and a centred pivot, the shared layout spans 480 to 960, grows by
    // 66 and shifts by -33, so it covers 414 to 960: the right edge stays and the left one reaches
    // under the dust tab. With crafting disabled the left anchor, shift and extra width are 0, and
    // the tab fills the row.
    if (universalTabButton) {
        Platform::RectTransform& tab = *universalTabButton;
        tab.SetAnchorMin({enabled ? kCraft.tabLeftAnchorShared : 0.0f, tab.anchorMin().y});
        tab.SetAnchoredPosition({enabled ? kCraft.tabXShared : 0.0f, tab.anchoredPosition().y});
        tab.SetSizeDelta({enabled ? kCraft.tabWidthShared : 0.0f, tab.sizeDelta().y});
    }
    if (foregroundContainer)
        foregroundContainer->SetSizeDelta({foregroundContainer->sizeDelta().x, enabled ? kCraft.tallHeight : kCraft.shortHeight});
    Toolkit::Show(dustTabButton, enabled);
    // With its tab hidden the dust page could not be left by hand, so the universal page is put in
    // front whatever was open before.
    if (!enabled) OnUniversalTabPress();
    if (universalTabControl) universalTabControl->interactable = enabled;
}

void CraftingScreen::UpdateSliderLimits() {
    Toolkit::Show(normalCraftBG, true);
    Toolkit::Show(cappedCraftBG, false);
    // This depends on the cap alone. A player who could still use copies but lacks dust or gold
    // has a craft limit of 0 and a cap above it, and keeps the normal panel.
    if (limits.cap == 0) {
        Toolkit::Show(normalCraftBG, false);
        Toolkit::Show(cappedCraftBG, true);
    }
    // The sliders clamp their values to the new maximums.
    if (craftSlider) craftSlider->SetRange(0, static_cast<float>(limits.craft));
    if (salvageSlider) salvageSlider->SetRange(0, static_cast<float>(limits.salvage));
    if (universalSlider) universalSlider->SetRange(0, static_cast<float>(limits.universal));
}

void CraftingScreen::UpdateTextWithSliderValues() {
    // The counts are held in 64 bits so that the products below are too: 3000 copies at 1,000,000
    // gold come to 3,000,000,000, more than 32 bits hold. Salvaging 4 copies that give 5 to 10
    // dust each reads "20-40".
    const int64_t c = SliderValue(craftSlider), s = SliderValue(salvageSlider), u = SliderValue(universalSlider);
    CraftWrite(goldCost, CraftN0(c * craftingRule.GoldToCraft));
    CraftWrite(dustCost, CraftN0(c * craftingRule.DustToCraft));
    CraftWrite(cardCraftCount, CraftN0(c));
    CraftWrite(dustQuantity, CraftN0(s * craftingRule.MinDustFromSalvage) + "-" + CraftN0(s * craftingRule.MaxDustFromSalvage));
    CraftWrite(cardSalvageCount, CraftN0(s));
    CraftWrite(universalCardCost, CraftN0(u));
    CraftWrite(universalCardCraftCount, CraftN0(u));
}

void CraftingScreen::TintUniversalCards() {
    SpriteManager* sprites = SpriteManager::instance(engine());
    if (!sprites) return;
    const auto r = static_cast<size_t>(rarity);
    for (const Platform::Ref<Platform::Image>& inner : universalCardInner) {
        if (!inner) continue;
        if (r < sprites->cardRarityColor.size()) inner->SetColor(sprites->cardRarityColor[r]);
        // Written for every rarity, not just the heroic one, so that a heroic card's material does
        // not stay on the images when another card is opened.
        inner->material = rarity == SDD::Rarity::Heroic ? sprites->heroicUlmogBorderMaterial : std::string();
    }
    for (const Platform::Ref<Platform::Image>& image : universalCardRarity)
        if (image) image->sprite = sprites->SpriteAt(sprites->raritySprites, static_cast<int64_t>(r), "raritySprites");
}

// ----- sliders -----

void CraftingScreen::UpdateCraftSlider(float value) {
    const int32_t rounded = static_cast<int32_t>(std::lround(value));
    // The first arrival at the cap only raises the mark, and later arrivals show the message. With
    // a cap of 3, dragging to 3 is silent, and going back to 2 and up again speaks. The test for 0
    // keeps a card with nothing left to craft quiet when its slider is set to 0.
    if (rounded == limits.cap && rounded != 0) {
        if (showCraftCapMessage) ShowFloating(CraftingText(engine(), "CraftCap"));
        showCraftCapMessage = true;
    }
    UpdateTextWithSliderValues();
}

void CraftingScreen::UpdateSalvageSlider(float) { UpdateTextWithSliderValues(); }
void CraftingScreen::UpdateUniversalSlider(float) { UpdateTextWithSliderValues(); }

void CraftingScreen::OnCraftUpPress() {
    // Tested before the step, so the message answers a press made when the slider already stands
    // at the cap, including a cap of 0. A slider stopped earlier by a lack of dust or gold gives
    // no message.
    if (craftSlider && limits.cap == static_cast<int32_t>(std::lround(craftSlider->value())))
        ShowFloating(CraftingText(engine(), "CraftCap"));
    Nudge(craftSlider, 1);
}
void CraftingScreen::OnCraftDownPress() { Nudge(craftSlider, -1); }
void CraftingScreen::OnSalvageUpPress() { Nudge(salvageSlider, 1); }
void CraftingScreen::OnSalvageDownPress() { Nudge(salvageSlider, -1); }
void CraftingScreen::OnUniversalUpPress() { Nudge(universalSlider, 1); }
void CraftingScreen::OnUniversalDownPress() { Nudge(universalSlider, -1); }

// ----- the dust counter -----

void CraftingScreen::DustCounterUpdate(bool crafting) {
    // Called on each step of a count. The text changes each time, but a punch and its sound start
    // only when none is running and the number differs from the one at the end of the last punch.
    // A long count thus gives a row of separate bounces, not one restarted on each step.
    CraftWrite(totalDust, CraftN0(currentDustQty));
    if (dustQtyBouncing || currentDustQty == previousBounceNumber || !totalDust) return;
    dustQtyBouncing = true;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Platform::Transform& t = totalDust->transform();
    t.SetLocalScale(glm::vec3(1));
    // The completion holds a Ref and checks it, because the screen may be gone by the time the
    // punch ends.
    const Platform::Ref<CraftingScreen> self(*this);
    Toolkit::PunchLocalScale(tweens, t, glm::vec3(dustCountPunchSize), dustCountPunchDuration, kCraft.punchVibrato, 1)
        .OnComplete([self] {
            if (!self) return;
            self->dustQtyBouncing = false;
            self->previousBounceNumber = self->currentDustQty;
        });
    if (AudioManager* audio = AudioManager::instance(engine()))
        audio->PlayUISound(std::string_view(crafting ? dustDecreaseSound : dustIncreaseSound), true);
}

void CraftingScreen::SetDustSpent(int32_t dust) {
    currentDustQty = dust;
    DustCounterUpdate(true);
}

void CraftingScreen::SetDustGained(int32_t dust) {
    currentDustQty = dust;
    DustCounterUpdate(false);
}

void CraftingScreen::SetSalvageCardQty(int32_t copies) {
    currentSalvageCardQty = copies;
    if (salvageCard) CraftWrite(salvageCard->levelProgressText, std::to_string(copies));
}

void CraftingScreen::SetUniversalCardQty(int32_t copies) {
    currentUniversalCardQty = copies;
    if (universalAnimCard) CraftWrite(universalAnimCard->levelProgressText, std::to_string(copies));
}

// ----- the three actions -----

void CraftingScreen::StartProcess(Toolkit::Timeline& t) {
    // Stops the last action's sequence before a new one uses the same nodes, and empties the step
    // list the new timeline writes to. Callers must store t.sequence in craftingSequence once it
    // is built; otherwise neither this Kill nor the one for a failed request could reach it.
    craftingSequence.Kill();
    timeline.clear();
    t = Toolkit::Timeline{Platform::Tweens::Of(engine()), &timeline};
    Toolkit::Show(craftingProcessEffects, true);
}

void CraftingScreen::BackdropFadeIn(Toolkit::Timeline& t, float duration) {
    if (!craftingProcessBG) return;
    // Starts from the designed colour with alpha 0, so that the fade changes the opacity and not
    // the hue.
    Platform::Color from = craftingProcessBGColor;
    from.a = 0;
    craftingProcessBG->SetColor(from);
    t.At(0, Toolkit::TweenColor(Platform::Tweens::Of(engine()), *craftingProcessBG, craftingProcessBGColor, duration), "backdrop fades in");
}

void CraftingScreen::OnCraftPress() {
    const int32_t n = SliderValue(craftSlider);
    if (n <= 0) return;
    if (!SendCraft(SDD::CraftingType::Dust, n)) return;
    showCraftCapMessage = false;
    PlaySound("UI_Salvage");
    // Two marks for one action: the first falls when the animation completes, the second when the
    // reply arrives. FinishCraftingProcess waits for both.
    craftingInProgress = craftingRequestPending = true;
    Toolkit::Timeline t;
    StartProcess(t);
    BackdropFadeIn(t, kCraft.backdropSeconds);
    const SDD::Player* player = DeckSupport::PlayerOf(engine(), nullptr);
    const int32_t d = player && player->PlayerProgress ? player->PlayerProgress->CraftingDust : 0;
    // The count starts from the balance in the record: with 500 dust and 3 copies at 100 it runs
    // down to 200. Setting previousBounceNumber to the same number keeps the counter from bouncing
    // before the amount has changed.
    currentDustQty = previousBounceNumber = d;
    crafting_ = true;
    const Platform::Ref<CraftingScreen> self(*this);
    t.At(0, Toolkit::TweenMemberOf(*this, &CraftingScreen::currentDustQty, &CraftingScreen::SetDustSpent,
                                   static_cast<int>(d - static_cast<int64_t>(craftingRule.DustToCraft) * n), dustCraftDuration)
                .SetEase(dustCountdownEase),
         "dust counts down");
    t.sequence.OnComplete([self] {
        if (!self) return;
        self->craftingInProgress = false;
        self->FinishCraftingProcess();
    });
    t.sequence.SetTarget(*this);
    craftingSequence = t.sequence;
}

void CraftingScreen::OnSalvagePress() {
    const int32_t n = SliderValue(salvageSlider);
    if (n <= 0) return;
    Platform::Engine& eng = engine();
    if (!SendCraft(SDD::CraftingType::Salvage, n)) return;
    PlaySound("UI_Salvage");
    salvageInProgress = salvageRequestPending = true;
    Toolkit::Timeline t;
    StartProcess(t);
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::Card* owned = Owned();
    // Shows the progress the card will have afterwards: with 12 copies owned and 5 salvaged, the
    // bar and text are those of 7. The record itself is left as it is.
    if (topCornerCard && owned && meta) {
        const auto localize = [&eng](std::string_view key) { return DeckSupport::Localized(eng, key); };
        if (topCornerCard->progresSlider) topCornerCard->progresSlider->SetValueWithoutNotify(owned->ProgressBarValue(*meta, owned->Quantity - n));
        CraftWrite(topCornerCard->levelProgressText, owned->ProgressBarDisplayText(*meta, owned->Quantity - n, localize));
    }
    BackdropFadeIn(t, kCraft.backdropSeconds);
    const float m = salvageCardMoveDuration;
    if (salvageCard && salvageCardRect) {
        salvageCard->object().SetActive(true);
        Platform::RectTransform& rect = *salvageCardRect;
        Platform::Transform& tr = rect.transform();
        rect.SetAnchoredPosition(salvageCardStartPos);
        tr.SetLocalRotation(glm::angleAxis(glm::radians(SalvageTurn), glm::vec3(0, 0, 1)));
        tr.SetLocalScale(glm::vec3(kCraft.salvageStartScale));
        t.At(0, TweenAnchoredX(tweens, rect, salvageCardFinalXPos, m).SetEase(salvageXAnimCurve), "salvage card moves in x");
        t.At(0, TweenAnchoredY(tweens, rect, salvageCardFinalYPos, m).SetEase(salvageYAnimCurve), "salvage card moves in y");
        t.At(0, TweenRotationZ(tweens, tr, 0, m).SetEase(Ease::InBack), "salvage card turns");
        t.At(0, Toolkit::TweenLocalScale(tweens, tr, glm::vec3(1), m).SetEase(Ease::InOutCubic), "salvage card grows");
    }
    t.end = std::max(t.end, m);
    currentSalvageCardQty = n;
    if (salvageCard) {
        CraftWrite(salvageCard->levelProgressText, std::to_string(n));
        if (salvageCard->progresSlider) salvageCard->progresSlider->SetValueWithoutNotify(1);
    }
    const Platform::Ref<CraftingScreen> self(*this);
    t.CallbackAt(m, [] {}, "salvage dust effect plays");
    const float drain = salvageDrainDuration;
    // The copy count, the progress bar and the dissolve all start at m, when the card has arrived,
    // and last for drain, so they end together.
    t.At(m, Toolkit::TweenMemberOf(*this, &CraftingScreen::currentSalvageCardQty, &CraftingScreen::SetSalvageCardQty, 0, drain),
         "copies count down");
    if (salvageCard && salvageCard->progresSlider) {
        t.At(m, Toolkit::TweenMember(salvageCard->progresSlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify, 0.0f, drain),
             "progress drains");
    }
    const std::pair<const Platform::Ref<Platform::Image>*, Ease> dissolves[] = {{&salvageCardDissolveMask, Ease::InCubic},
                                                                                {&salvageCardDissolveColor, Ease::InSine}};
    for (const auto& [image, ease] : dissolves) {
        // Both images are set to opaque black first, since the last salvage left them clear, and
        // then fade out, each with its own ease.
        if (!*image) continue;
        (*image)->SetColor({0, 0, 0, 1});
        t.At(m, Toolkit::TweenColor(tweens, **image, {0, 0, 0, 0}, drain).SetEase(ease), "card dissolves");
    }
    t.sequence.OnComplete([self] {
        if (!self) return;
        if (self->salvageCard) self->salvageCard->object().SetActive(false);
        self->salvageInProgress = false;
        self->FinishSalvageProcess();
    });
    t.sequence.SetTarget(*this);
    craftingSequence = t.sequence;
}

void CraftingScreen::OnUniversalCraftPress() {
    const int32_t n = SliderValue(universalSlider);
    if (n <= 0) return;
    Platform::Engine& eng = engine();
    if (!SendCraft(SDD::CraftingType::UniversalCard, n)) return;
    showCraftCapMessage = false;
    PlaySound("UI_CraftUniversal");
    craftingInProgress = craftingRequestPending = true;
    Toolkit::Timeline t;
    StartProcess(t);
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    // Shown as spent before the server has answered. If the request fails, RefreshUI writes the
    // true number back.
    CraftWrite(totalUniversal, CraftN0(limits.universal - n));
    BackdropFadeIn(t, universalFadeInDuration);
    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const bool dustAllowed = meta && meta->CraftingRules && meta->CraftingRules->CraftingEnabled;
    const auto showFace = [](CraftingScreen& s, bool front) {
        Toolkit::Show(s.universalAnimCardBorder, front);
        Toolkit::Show(s.universalAnimCardBorderInner, front);
        Toolkit::Show(s.universalAnimCardBack, !front);
    };
    const float move = universalMoveDuration, pause = universalPauseDuration;
    if (universalAnimCard) {
        universalAnimCard->object().SetActive(true);
        showFace(*this, true);
        if (Platform::RectTransform* rect = &Platform::RectOf(universalAnimCard->object())) {
            // The start position follows the same setting that moves the universal tab and
            // shortens the foreground, since the page looks different without the dust tab.
            rect->SetAnchoredPosition(dustAllowed ? universalStartPos : universalStartPosWithoutDust);
            rect->transform().SetLocalScale(glm::vec3(universalStartScale));
            t.At(0, TweenAnchoredPosition(tweens, *rect, {0, 0}, move).SetEase(Ease::InOutCubic), "universal card moves");
            t.At(0, Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(1), move).SetEase(Ease::InOutSine), "universal card grows");
        }
    }
    const Platform::Ref<CraftingScreen> self(*this);
    t.CallbackAt(move + pause, [] {}, "charge effect plays");
    // at is the start of the next flip and flips is the time they take together. A flip has four
    // parts of h: close, open on the back, close, open on the front. With a flipDuration of 0.4
    // and three flips they take 0.8, 0.5 and 0.2 seconds, 1.5 in all, and the copies and the bar
    // below run down over the same 1.5.
    float at = move + pause, flips = 0;
    for (int32_t i = 0; i < flipCount; ++i) {
        const float h = FlipHalf(flipDuration, i, flipCount);
        if (universalAnimCardFlipRect) {
            Platform::Transform& flip = universalAnimCardFlipRect->transform();
            t.At(at, Toolkit::TweenLocalScale(tweens, flip, {0, 1, 1}, h), "flip " + std::to_string(i) + " closes");
            t.At(at + h, Toolkit::TweenLocalScale(tweens, flip, {kCraft.flipScale, kCraft.flipScale, 1}, h), "flip " + std::to_string(i) + " shows the back");
            // The faces are swapped at the moment the x scale reaches 0 and the card is edge-on,
            // so the change itself is not seen.
            t.CallbackAt(at + h, [self, showFace] { if (self) showFace(*self, false); }, "back shows");
            t.At(at + 2 * h, Toolkit::TweenLocalScale(tweens, flip, {0, 1, 1}, h), "flip " + std::to_string(i) + " closes again");
            t.At(at + 3 * h, Toolkit::TweenLocalScale(tweens, flip, {kCraft.flipScale, kCraft.flipScale, 1}, h), "flip " + std::to_string(i) + " shows the front");
            t.CallbackAt(at + 3 * h, [self, showFace] { if (self) showFace(*self, true); }, "front shows");
        }
        at += 4 * h;
        flips += 4 * h;
    }
    currentUniversalCardQty = n;
    if (universalAnimCard) {
        CraftWrite(universalAnimCard->levelProgressText, std::to_string(n));
        if (universalAnimCard->progresSlider) universalAnimCard->progresSlider->SetValueWithoutNotify(1);
    }
    t.At(move + pause,
         Toolkit::TweenMemberOf(*this, &CraftingScreen::currentUniversalCardQty, &CraftingScreen::SetUniversalCardQty, 0, flips),
         "copies count down");
    if (universalAnimCard && universalAnimCard->progresSlider) {
        t.At(move + pause,
             Toolkit::TweenMember(universalAnimCard->progresSlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify, 0.0f, flips),
             "progress drains");
    }
    t.sequence.OnComplete([self] {
        if (!self) return;
        if (self->universalAnimCard) self->universalAnimCard->object().SetActive(false);
        self->craftingInProgress = false;
        self->FinishCraftingProcess();
    });
    t.sequence.SetTarget(*this);
    craftingSequence = t.sequence;
}

// ----- replies -----

void CraftingScreen::OnWebRequestSuccess(const SDD::CraftingPayload& payload) {
    // Kept as the screen's own copy, the player included, because the animation may still be
    // running and the payload is used only when it ends.
    craftingPayload = HeldPayload{payload.CraftType, payload.cardAward, payload.DustGained,
                                  payload.Player ? std::make_shared<const SDD::Player>(*payload.Player) : nullptr};
    // Dust and universal crafting share one pair of marks and one finish; other types are handled
    // as a salvage.
    if (payload.CraftType == SDD::CraftingType::Dust || payload.CraftType == SDD::CraftingType::UniversalCard) {
        craftingRequestPending = false;
        FinishCraftingProcess();
    } else {
        salvageRequestPending = false;
        FinishSalvageProcess();
    }
}

void CraftingScreen::OnWebRequestFailed() {
    // The animation is stopped first, so that it does not go on drawing an action that has failed.
    // The marks of both kinds of action are then cleared together, which spares this method from
    // knowing which request it was, and the redraw undoes the counted-down totals.
    craftingSequence.Kill();
    Toolkit::Show(craftingProcessEffects, false);
    Toolkit::Show(salvageCard, false);
    if (universalAnimCard) universalAnimCard->object().SetActive(false);
    craftingInProgress = craftingRequestPending = salvageInProgress = salvageRequestPending = false;
    RefreshUI();
}

void CraftingScreen::FinishCraftingProcess() {
    // Called once by the end of the animation and once by the reply, in either order. The earlier
    // call finds the other mark still up and returns; the later one passes and does the work.
    if (craftingInProgress || craftingRequestPending || !craftingPayload) return;
    Toolkit::Show(craftingProcessEffects, false);
    PlayerModelCoordinator* pmc = DeckSupport::Coordinator(engine());
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (ChestPopupUI* popup = menu ? menu->chestPopupUI.get() : nullptr) {
        popup->showCraftedCardEffect = true;
        ChestPopupUI::Cards cards{std::vector<SDD::CardRewardObject>{}};
        if (craftingPayload->cardAward) cards->push_back(*craftingPayload->cardAward);
        popup->QueueRewards(cards, ChestPopupUI::Chests{std::vector<SDD::ChestOpenPayload>{}},
                            craftingPayload->Player.get(), nullptr);
    }
    // With the payload gone, a further call returns at the first check, so one reply queues its
    // cards once.
    craftingPayload.reset();
    RefreshUI();
}

void CraftingScreen::FinishSalvageProcess() {
    if (salvageInProgress || salvageRequestPending || !craftingPayload) return;
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    // A second stage with a sequence and a mark of its own: the salvage itself is over, but the
    // gained dust has still to fly to the total. The effects layer stays on, since the icon and
    // the backdrop are inside it.
    salvageRewardInProgress = true;
    Toolkit::Show(salvageCard, false);
    salvageRewardSequence.Kill();
    rewardTimeline.clear();
    Toolkit::Timeline t{tweens, &rewardTimeline};
    const int32_t gained = craftingPayload->DustGained;
    CraftWrite(salvageDustCount, CraftN0(gained));
    const Platform::Ref<CraftingScreen> self(*this);
    if (salvageDustIcon) {
        Platform::RectTransform& icon = *salvageDustIcon;
        icon.object().SetActive(true);
        icon.transform().SetLocalScale(glm::vec3(1));
        icon.SetAnchoredPosition({0, 0});
        t.Append(Toolkit::PunchLocalScale(tweens, icon.transform(), glm::vec3(salvageDustPunchScale), salvageDustPunchDuration, kCraft.punchVibrato, 1),
                 "dust icon punches");
        t.Pause(salvageDustShowDuration);
        t.Append(TweenAnchoredPosition(tweens, icon, salvageDustMovePos, salvageDustMoveDuration).SetEase(salvageDustMoveEase).OnComplete([self] {
            if (self) Toolkit::Show(self->salvageDustIcon, false);
        }),
                 "dust icon flies to the total");
        t.Join(Toolkit::TweenLocalScale(tweens, icon.transform(), glm::vec3(kCraft.iconEndScale), salvageDustMoveDuration).SetEase(salvageDustMoveEase),
               "dust icon shrinks");
    }
    const SDD::Player* player = DeckSupport::PlayerOf(eng, nullptr);
    const int32_t total = player && player->PlayerProgress ? player->PlayerProgress->CraftingDust : 0;
    // The end of the icon's steps, so the total starts to rise, and the backdrop to fade, when the
    // icon arrives.
    const float countAt = t.end;
    // The record already holds the gain: the count starts from the balance before it.
    currentDustQty = previousBounceNumber = total - gained;
    // With 560 in the record and 60 gained, the total counts from 500 to 560 and bounces as it
    // goes.
    t.At(countAt, Toolkit::TweenMemberOf(*this, &CraftingScreen::currentDustQty, &CraftingScreen::SetDustGained, total, kCraft.countUpSeconds),
         "dust counts up");
    if (craftingProcessBG)
        t.At(countAt, Toolkit::TweenAlpha(tweens, *craftingProcessBG, 0, kCraft.backdropSeconds), "backdrop fades out");
    t.sequence.OnComplete([self] {
        if (self) self->FinishSalvageRewardProcess();
    });
    t.sequence.SetTarget(*this);
    salvageRewardSequence = t.sequence;
    // The gain has already been copied into the label and the tweens, which do not need the
    // payload after this point.
    craftingPayload.reset();
}

void CraftingScreen::FinishSalvageRewardProcess() {
    salvageRewardInProgress = false;
    // The layer goes off here and not earlier, because it holds the flying icon; the redraw then
    // brings the limits and the tiles up to date with the salvaged copies.
    Toolkit::Show(craftingProcessEffects, false);
    RefreshUI();
}

void CraftingScreen::DisableUI() {
    // While a mark is up the popup stays open, so an action's animation and its reply still find
    // the screen they began on.
    if (AnyMark()) return;
    if (disabler) disabler->Hide();
}

}  // namespace Quarrystone::Drovn::Game
