/*
 * Runs the card level-up screen and its stat rows. Initialize takes the card's record from before
 * the upgrade, fills labels and rows, then starts two timelines: one moves the card, its bar and
 * its counter, the other reveals the rows. When the bar's fill time ends, LevelReached shows the
 * next level. CloseWindow first skips a running animation and closes only once canClose is set;
 * closing hands the held XP to the menu header. ResetUIDisplayState is the common ground state
 * from which showing, skipping and the finished close all work.
 */
#include "ui/collection/cardinfo/card_level_up_ui.h"

#include <algorithm>
#include <memory>

#include "app/player_model_coordinator.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "ui/collection/cardinfo/card_info_support.h"
#include "ui/collection/cardinfo/info_generator.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The screen's fixed values (seconds).
constexpr struct {
    // A row punches for 0.3 s and rests for 0.25 s, so its gain text appears 0.55 s after the row
    // starts; valueDelay holds the new value back a little longer.
    float rowPunch = 0.3f, rowRest = 0.25f, textPunch = 0.3f, valueDelay = 0.1f;
    float cardShakeStrength = 10, mainShake = 0.3f, mainShakeStrength = 24, closeScale = 0.9f;
    int cardShakeVibrato = 30, mainShakeVibrato = 15, punchVibrato = 10;
    // The highest index CopiesConsumed reads from a rarity's count list; higher levels share that
    // entry.
    size_t lastCountIndex = 20;
} kLevelUp;

// The parts of this screen are optional references, and these helpers skip an unset one, so
// callers need no check of their own.
void LevelUpWrite(const Platform::Ref<Platform::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class C>
void LevelUpSetActive(const Platform::Ref<C>& part, bool active) {
    if (part) part->object().SetActive(active);
}

std::string LevelUpCount(int32_t current, int32_t max) { return std::to_string(current) + "/" + std::to_string(max); }

}  // namespace

// ----- one row -----

void CardLevelUpStatUI::Initialize(const std::string& statTitle, const std::string& staticon, const std::string& startValue,
                                   const std::string& upgradeValue, const std::string& endValue) {
    // Rows are reused from card to card, and a punch that was cut short can leave a scale other
    // than 1, so the scales are set back before new punches are built.
    object().transform().SetLocalScale(glm::vec3(1));
    if (icon) icon->sprite = staticon;
    LevelUpWrite(title, statTitle);
    LevelUpWrite(value, startValue);
    if (value) value->transform().SetLocalScale(glm::vec3(1));
    // The end value is only stored here. The label keeps the start value until the value's punch
    // begins and writes newValue.
    newValue = endValue;
    LevelUpWrite(upgradeText, InfoStatUI::UpgradeText(upgradeValue));
    LevelUpSetActive(upgradeText, false);
    if (upgradeText) upgradeText->transform().SetLocalScale(glm::vec3(1));
    InitializeTween();
}

// Builds the row's animation and leaves it paused for ShowStat to play. The previous sequence is
// killed first, so two never drive the same row.
void CardLevelUpStatUI::InitializeTween() {
    playTweenSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    Toolkit::Timeline t{tweens};
    playTweenSequence = t.sequence;
    t.Append(Toolkit::PunchLocalScale(tweens, object().transform(), {0.2f, 0, 0}, kLevelUp.rowPunch, kLevelUp.punchVibrato, 1), "row punches");
    t.Pause(kLevelUp.rowRest);
    // The callbacks hold their own references and test them when they run, because the row or its
    // labels may be gone by then.
    const Platform::Ref<Platform::Text> gain = upgradeText, shown = value;
    const Platform::Ref<CardLevelUpStatUI> self(*this);
    if (upgradeText)
        t.Append(
            Toolkit::PunchLocalScale(tweens, upgradeText->transform(), {0.25f, 0.25f, 0}, kLevelUp.textPunch, kLevelUp.punchVibrato, 1)
                .OnStart([gain] { LevelUpSetActive(gain, true); }), "upgradeText punches");
    if (value)
        t.Join(
            Toolkit::PunchLocalScale(tweens, value->transform(), {0.25f, 0.25f, 0}, kLevelUp.textPunch, kLevelUp.punchVibrato, 1)
                .SetDelay(kLevelUp.valueDelay)
                .OnStart([self, shown] {
                    if (self && shown) shown->SetText(self->newValue);
                }), "value punches");
    playTweenSequence.SetTarget(*this);
    playTweenSequence.Pause();
}

// With the animation the gain text stays hidden until its own punch starts; without it the text is
// shown at once.
void CardLevelUpStatUI::ShowStat(bool playAnim) {
    if (revealer) revealer->SetActive(true);
    if (playAnim) playTweenSequence.Play();
    else LevelUpSetActive(upgradeText, true);
}

// ----- the screen -----

int32_t CardLevelUpUI::CopiesConsumed(const SDD::MetaRuleset& rules, SDD::Rarity rarity, const SDD::Card& before) {
    // Takes the card as it was before the upgrade. Display level 3 reads index 4, the count for
    // the level being reached; display level 30 is held to index 20. A missing table or rarity, a
    // negative level or a list too short for the index gives 0. The negative test must come before
    // the cast to size_t, which would turn the level into a huge number.
    if (!rules.CardLevelCounts) return 0;
    const auto found = rules.CardLevelCounts->find(rarity);
    if (found == rules.CardLevelCounts->end() || before.DisplayLevel() < 0) return 0;
    const size_t index = std::min(kLevelUp.lastCountIndex, static_cast<size_t>(before.DisplayLevel()) + 1);
    return index < found->second.size() ? found->second[index] : 0;
}

void CardLevelUpUI::OnCreate() {
    // The card's resting place is taken before any shake can move it; the shake's end and
    // ResetUIDisplayState put the card back here.
    if (cardRect) cardStartPos = cardRect->anchoredPosition();
}

void CardLevelUpUI::OnDestroyed() {
    levelUpSequence.Kill();
    levelUpCoroutine.Kill();
    closeSequence.Kill();
}

void CardLevelUpUI::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void CardLevelUpUI::ShowLevel(int32_t displayLevel) {
    LevelUpWrite(cardLevel, FormatOr(CardInfoText(engine(), "LevelDisplay"), std::to_string(displayLevel)));
}

// Setter for the count-down tween: each step stores the number and rewrites the label, so 50
// copies run from "50/50" to "0/50". It needs maxQty to be set beforehand.
void CardLevelUpUI::SetCurrentQty(int32_t copies) {
    currentQty = copies;
    LevelUpWrite(cardQty, LevelUpCount(copies, maxQty));
}

// The record must be the card before the upgrade, since the new level and the new stats are worked
// out as one above it. A record already raised would show one level too many.
void CardLevelUpUI::Initialize(InfoPanelScreen* infoPanelInstance, int32_t infoPanelCardId, PlayerModelCoordinator* infoPanelPmc,
                               int32_t xpEarned, const SDD::Card& record) {
    Platform::Engine& eng = engine();
    // The XP is held back here and reaches the header only when the window closes.
    pendingXP = xpEarned;
    canClose = false;
    sequenceSkipped = false;
    cardId = infoPanelCardId;
    pmc = infoPanelPmc;
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    // The lock is released by CloseWindow under the same id, so both calls have to keep using
    // ScrollLockId.
    if (menu) menu->SetScrollLock(true, ScrollLockId);
    infoPanel = infoPanelInstance;
    // This is read before OnClosePress, which is there to close the panel; CloseWindow uses it to
    // decide whether to bring the panel back.
    infoWasOpen = infoPanel && infoPanel->disabler && infoPanel->disabler->IsDisplayed();
    if (infoPanel) infoPanel->OnClosePress();
    if (menu) menu->cardLevelingUp = true;
    // Ends what is left of an earlier run and sets the bar to full, the value from which
    // StartLevelUpSequence drains it.
    ResetUIDisplayState();

    const SDD::MetaRuleset* meta = DeckSupport::MetaRules(eng);
    const SDD::BattleRuleset* battle = DeckSupport::BattleRules(eng);
    const SDD::CardRule* rule = battle ? battle->GetCardRule(cardId) : nullptr;
    cardProgress = record;
    // A card without a rule is treated as rarity 0, which then selects its sprite, sound and
    // effects.
    cardRarity = rule ? static_cast<int32_t>(rule->Rarity) : 0;
    SpriteManager* sprites = SpriteManager::instance(eng);
    if (sprites && raritySprite && static_cast<size_t>(cardRarity) < sprites->raritySprites.size())
        raritySprite->sprite = sprites->raritySprites[static_cast<size_t>(cardRarity)];
    LevelUpWrite(cardName, DeckSupport::CardDisplayName(eng, cardId));
    ShowLevel(cardProgress.DisplayLevel());
    // Both numbers start equal, so the counter begins full; without rules it reads "0/0".
    currentQty = maxQty = meta && rule ? CopiesConsumed(*meta, rule->Rarity, cardProgress) : 0;
    LevelUpWrite(cardQty, LevelUpCount(currentQty, maxQty));
    if (sprites) sprites->SetCardArt(cardId, cardFace.get(), cardBorder.get(), cardUlmog.get());

    // Every row is hidden first, or a card with fewer stats would still show rows of the card
    // before it.
    for (const Platform::Ref<CardLevelUpStatUI>& row : statUis) {
        if (!row) continue;
        row->object().SetActive(false);
        if (row->revealer) row->revealer->SetActive(false);
    }
    cardStatCount = 0;
    const SDD::MetaCardRule* metaRule = meta ? meta->GetCardRule(cardId) : nullptr;
    if (battle && rule && metaRule) {
        const auto localize = [&eng](std::string_view key) { return CardInfoText(eng, key); };
        const auto warn = [&eng](const std::string& warning) { eng.log().Warning(warning); };
        // The stats are worked out for the current level and the next. Only the first call is
        // given the warning logger.
        const StatDisplay before = InfoGenerator::GetCardStats(*battle, *metaRule, *rule, cardProgress.Level, localize, warn);
        const StatDisplay after = InfoGenerator::GetCardStats(*battle, *metaRule, *rule, cardProgress.Level + 1, localize);
        size_t i = 0;
        // k walks the stats and i the rows. Stats without an upgrade are passed over and take no
        // row: if the first of three has none, the other two land in rows 0 and 1. Stats beyond
        // the last row are dropped.
        for (size_t k = 0; k < before.stats.size() && i < statUis.size(); ++k) {
            const StatDisplayDetail& row = before.stats[k];
            if (row.upgrade.empty() || !statUis[i]) continue;
            // The two lists are matched by position; if the second is shorter, the row ends on the
            // value it started with.
            const std::string end = k < after.stats.size() ? after.stats[k].value : row.value;
            const std::string icon = infoPanel ? infoPanel->FindInfoSprite(row.key) : std::string();
            statUis[i]->Initialize(row.title, icon, row.value, row.upgrade, end);
            // The row object is switched on, but its revealer stays off until ShowStat.
            statUis[i]->object().SetActive(true);
            if (statUis[i]->revealer) statUis[i]->revealer->SetActive(false);
            ++i;
        }
        cardStatCount = static_cast<int32_t>(i);
    }

    if (static_cast<size_t>(cardRarity) < levelUpSounds.size()) PlaySound(levelUpSounds[static_cast<size_t>(cardRarity)]);
    StartLevelUpSequence();
    if (AudioManager* audio = AudioManager::instance(eng)) audio->PlayNewMusic(cardLevelUpAmbienceSfx);
    if (disabler) disabler->Show();
    if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(eng)) header->CancelUpdateXPDisplay();
}

// Builds the main timeline. Say the fade lasts 0.3 s, the offset is 0.1 s and the fill 1 s: the
// name lands at 0.3, the bar at 0.4 and the card at 0.5, then the fill runs to 1.5 and the card
// punches. Callers must have reset the display first, because the bar, the counter and the card
// start from whatever they currently show.
void CardLevelUpUI::StartLevelUpSequence() {
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    levelUpSequence.Kill();
    timeline.clear();
    Toolkit::Timeline t{tweens, &timeline};
    const float d = dropInDuration, o = dropInOffset, f = fillDuration;
    const Platform::Ref<CardLevelUpUI> self(*this);
    if (mainCanvasGroup) {
        mainCanvasGroup->SetAlpha(0);
        t.Append(Toolkit::TweenAlpha(tweens, *mainCanvasGroup, 1, d), "window fades in");
    }
    const Platform::Ref<Platform::RectTransform>* drops[] = {&cardNameRect, &cardSliderRect, &cardRect};
    // All the drops start together; each takes one offset longer than the one before, so they land
    // in turn.
    for (int i = 0; i < 3; ++i) {
        Platform::RectTransform* rect = drops[i]->get();
        if (!rect) continue;
        rect->transform().SetLocalScale(glm::vec3(dropInScale));
        t.Join(Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(1), d + o * static_cast<float>(i)).SetEase(dropInEase),
               i == 0 ? "name drops in" : i == 1 ? "bar drops in" : "card drops in");
    }
    // SetValueWithoutNotify keeps the drain from raising the slider's change event. Sound and
    // effect hang on the tween's start, so they wait until the drops are over.
    if (cardQtySlider) {
        const Platform::Ref<Platform::ParticleSystem> effect = levelUpEffect;
        t.Append(Toolkit::TweenMember(cardQtySlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify, 0.0f, f)
                     .SetEase(fillEase)
                     .OnStart([self, effect] {
                         if (!self) return;
                         if (AudioManager* audio = AudioManager::instance(self->engine())) audio->PlayUISound(std::string_view(self->barFillUpSfx), true);
                         if (effect) {
                             effect->object().SetActive(true);
                             effect->Play();
                         }
                     }),
                 "bar drains");
    } else {
        // Keeps the fill's time in the timeline, so the steps after it come at the same moment
        // without a slider.
        t.Pause(f);
    }
    t.Join(Toolkit::TweenMemberOf(*this, &CardLevelUpUI::currentQty, &CardLevelUpUI::SetCurrentQty, 0, f).SetEase(fillEase),
           "copies count down");
    if (cardRect) {
        t.Join(Toolkit::ShakeAnchoredPosition(tweens, *cardRect, glm::vec3(kLevelUp.cardShakeStrength, kLevelUp.cardShakeStrength, 0), f,
                                              kLevelUp.cardShakeVibrato)
                   .SetEase(fillEase)
                   .OnComplete([self] {
                       // Shake offsets need not end at exactly zero, so the card is put back on
                       // its resting place.
                       if (self && self->cardRect) self->cardRect->SetAnchoredPosition(self->cardStartPos);
                   }),
               "card shakes");
    }
    // LevelReached has to run when the fill ends whether or not the brightness overlay exists: on
    // the tween's end if it does, else as a callback at the fill's start plus its length.
    if (cardBrightness)
        t.Join(Toolkit::TweenMember(cardBrightness, &Platform::Graphic::color, cardBrightColor, f)
                   .SetEase(fillEase)
                   .OnComplete([self] {
                       if (self) self->LevelReached();
                   }),
               "card brightens");
    else
        t.CallbackAt(t.lastAt + f, [self] {
            if (self) self->LevelReached();
        }, "level reached");
    // The background fades in over the fill and drops to 0 in one step at its end, when the new
    // level appears.
    if (darkBackground) {
        const Platform::Ref<Platform::CanvasGroup> flash = darkBackground;
        t.Join(Toolkit::TweenAlpha(tweens, *darkBackground, 1, f).SetEase(fillEase).OnComplete([flash] {
            if (flash) flash->SetAlpha(0);
        }),
               "flash");
    }
    // Until this runs, CloseWindow skips the animation instead of closing. It hangs on the card's
    // punch, or on a bare callback when there is no card.
    const auto ended = [self] {
        if (!self) return;
        self->canClose = true;
        if (TutorialUI* tutorial = TutorialUI::instance(self->engine()))
            tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialFirstMetagame, TutorialAction::CardUpgraded);
    };
    if (cardRect)
        t.Append(Toolkit::PunchLocalScale(tweens, cardRect->transform(), glm::vec3(cardPunchSize), cardPunchDuration, kLevelUp.punchVibrato, 1)
                     .OnComplete(ended),
                 "card punches");
    else
        t.Callback(ended, "card punches");
    // This starts at once, while the window is still fading in, and not with the bar; LevelReached
    // stops it.
    PlayEffect(fillEffects);
    t.sequence.SetTarget(*this);
    levelUpSequence = t.sequence;

    // The row reveal: one row after another once the card has settled.
    levelUpCoroutine.Kill();
    Toolkit::Timeline rows{tweens};
    levelUpCoroutine = rows.sequence;
    // The fill ends at d + 2 * o + f, so the first row comes fillDelay after that. A change to the
    // drops or the fill above must be carried over into this sum.
    rows.Pause(d + f + fillDelay + 2 * o);
    // Initialize never counts more rows than statUis holds, which keeps the index in range.
    for (int32_t i = 0; i < cardStatCount; ++i) {
        const Platform::Ref<CardLevelUpStatUI> row = statUis[static_cast<size_t>(i)];
        rows.Callback([self, row] {
            if (!self || !row) return;
            row->object().SetActive(true);
            row->ShowStat(true);
            self->PlaySound(self->statPopUpSound);
        }, "stat shows");
        rows.Pause(statShowDelay);
    }
    levelUpCoroutine.SetTarget(*this);
}

// Runs at the moment the fill ends. cardProgress still holds the old record, hence the + 1.
void CardLevelUpUI::LevelReached() {
    if (cardBrightness) cardBrightness->color = cardDarkColor;
    StopEffects(fillEffects, false);
    PlayEffect(displayEffects);
    ShakeMain();
    ShowLevel(cardProgress.DisplayLevel() + 1);
}

// The tween is not kept in a field; ResetUIDisplayState ends it through its target, mainRect.
void CardLevelUpUI::ShakeMain() {
    if (!mainRect) return;
    Toolkit::ShakeAnchoredPosition(Platform::Tweens::Of(engine()), *mainRect, glm::vec3(kLevelUp.mainShakeStrength, kLevelUp.mainShakeStrength, 0),
                                   kLevelUp.mainShake, kLevelUp.mainShakeVibrato, /*wholeUnits=*/true);
}

// Jumps to the end state. The reset has to come first: it kills the timelines, stops the effects
// and sets the bar to full, so the empty bar, the effect and the shake would be undone if they
// came before it. canClose lets the next CloseWindow really close, and sequenceSkipped makes a
// second skip do nothing.
void CardLevelUpUI::SkipLevelUpSequence() {
    if (sequenceSkipped) return;
    canClose = true;
    sequenceSkipped = true;
    ResetUIDisplayState();
    if (cardQtySlider) cardQtySlider->SetValueWithoutNotify(0);
    currentQty = 0;
    LevelUpWrite(cardQty, "0/" + std::to_string(maxQty));
    PlayEffect(displayEffects);
    ShakeMain();
    ShowLevel(cardProgress.DisplayLevel() + 1);
    for (int32_t i = 0; i < cardStatCount; ++i)
        if (CardLevelUpStatUI* row = statUis[static_cast<size_t>(i)].get()) {
            row->object().SetActive(true);
            row->ShowStat(false);
        }
}

// The timelines are killed before anything is set, or a tween still running would write over the
// values below. closeSequence is left alone, since its last callback is one of the callers.
void CardLevelUpUI::ResetUIDisplayState() {
    levelUpCoroutine.Kill();
    levelUpSequence.Kill();
    if (mainRect) {
        Platform::Tweens::Of(engine()).KillTarget(*mainRect);
        mainRect->SetAnchoredPosition({0, 0});
        // Undoes the shrink to 0.9 that closing leaves behind.
        mainRect->transform().SetLocalScale(glm::vec3(1));
    }
    if (mainCanvasGroup) mainCanvasGroup->SetAlpha(1);
    if (darkBackground) darkBackground->SetAlpha(0);
    if (cardBrightness) cardBrightness->color = cardDarkColor;
    if (cardQtySlider) cardQtySlider->SetValueWithoutNotify(1);
    if (cardRect) {
        cardRect->transform().SetLocalScale(glm::vec3(1));
        cardRect->SetAnchoredPosition(cardStartPos);
    }
    StopEffects(fillEffects, false);
    StopEffects(displayEffects, false);
}

// Without clear the systems are only stopped and their objects stay active; with it their
// particles are removed and the objects switched off as well.
void CardLevelUpUI::StopEffects(std::vector<Platform::Ref<Platform::ParticleSystem>>& effects, bool clear) {
    for (const Platform::Ref<Platform::ParticleSystem>& effect : effects) {
        if (!effect) continue;
        effect->Stop();
        if (clear) {
            effect->Clear();
            effect->object().SetActive(false);
        }
    }
}

// The lists hold one effect per rarity, indexed by cardRarity; a rarity past the end or an unset
// entry plays nothing.
void CardLevelUpUI::PlayEffect(const std::vector<Platform::Ref<Platform::ParticleSystem>>& effects) {
    if (static_cast<size_t>(cardRarity) >= effects.size()) return;
    if (Platform::ParticleSystem* effect = effects[static_cast<size_t>(cardRarity)].get()) {
        effect->object().SetActive(true);
        effect->Play();
    }
}

void CardLevelUpUI::StopLevelUpEffects() {
    StopEffects(fillEffects, true);
    StopEffects(displayEffects, true);
    if (levelUpEffect) {
        levelUpEffect->Stop();
        levelUpEffect->Clear();
        levelUpEffect->object().SetActive(false);
    }
}

// Does nothing while the window is hidden. During the animation the first call skips to the end
// state and a later one closes.
void CardLevelUpUI::CloseWindow() {
    if (!object().ActiveInHierarchy() || !disabler || !disabler->IsDisplayed()) return;
    if (!canClose) {
        SkipLevelUpSequence();
        return;
    }
    Platform::Engine& eng = engine();
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (menu) menu->SetScrollLock(false, ScrollLockId);
    if (infoWasOpen && infoPanel) {
        // The panel reopens with the player's current record of the card; if the player or the
        // card can't be found, the record from before the upgrade is used.
        const SDD::Card* now = pmc && pmc->player ? pmc->player->GetCardById(cardId) : nullptr;
        if (now) cardProgress = *now;
        infoPanel->InitializeCardUI(SDD::PublicCard{cardId, cardProgress.Level}, true, false, true);
    }
    StopLevelUpEffects();
    CloseWindowSequence();
    if (TutorialUI* tutorial = TutorialUI::instance(eng))
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialFirstMetagame, TutorialAction::CardUpgradeUIClosed);
    // The call takes ownership of the player it is given, so it gets a copy and the coordinator's
    // own player is not handed away.
    if (pmc && pmc->player) pmc->RefreshRemotePlayer(std::make_unique<SDD::Player>(*pmc->player));
    if (infoPanel) infoPanel->RefreshUI();
    if (AudioManager* audio = AudioManager::instance(eng)) audio->PlayNewMusic(audio->mainMenuMusic);
}

// Shrinks and fades the window, pays out the held XP and hides the window at the end.
void CardLevelUpUI::CloseWindowSequence() {
    Platform::Engine& eng = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    canClose = false;
    closeSequence.Kill();
    Toolkit::Timeline t{tweens};
    closeSequence = t.sequence;
    if (mainRect)
        t.Join(Toolkit::TweenLocalScale(tweens, mainRect->transform(), glm::vec3(kLevelUp.closeScale), closeWindowDuration)
                               .SetEase(closeWindowScaleEase), "mainRect scales");
    if (mainCanvasGroup) t.Join(Toolkit::TweenAlpha(tweens, *mainCanvasGroup, 0, closeWindowDuration), "mainCanvasGroup fades");
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (menu) {
        // The XP starts from the info panel's reward container, or from the origin if there is
        // none.
        glm::vec3 from(0);
        if (infoPanel && infoPanel->upgradeRewardContainer) from = infoPanel->upgradeRewardContainer->transform().Position();
        menu->AddHeaderStats(0, 0, pendingXP, 0, 0, glm::vec3(0), glm::vec3(0), from, glm::vec3(0), glm::vec3(0), {});
        menu->OnHeaderStatsRefreshed.Invoke();
        menu->cardLevelingUp = false;
    }
    // Cleared once handed over, so another close can't add the same XP again.
    pendingXP = 0;
    const Platform::Ref<CardLevelUpUI> self(*this);
    // The wait stands behind the two tweens, so the window is hidden only after they are done, and
    // still after a delay when neither part exists.
    t.Pause(closeWindowDuration);
    t.Callback([self] {
        if (!self) return;
        // The reset brings alpha and scale back to normal for the next showing; Hide follows in
        // the same callback, so the restored window does not linger.
        self->ResetUIDisplayState();
        if (self->disabler) self->disabler->Hide();
    }, "closed");
    closeSequence.SetTarget(*this);
}

// Back leaves at once, even in mid-animation. Setting canClose keeps CloseWindow off its skip
// path, and killing both timelines keeps their callbacks from showing rows or the new level during
// the closing fade.
void CardLevelUpUI::OnBackButtonPress() {
    canClose = true;
    levelUpSequence.Kill();
    levelUpCoroutine.Kill();
    CloseWindow();
}

}  // namespace Quarrystone::Drovn::Game
