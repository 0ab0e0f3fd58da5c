#include "ui/menu/challenges/challenge_progress_ui.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "platform/text/text_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/collection.h"
#include "presentation/shop.h"
#include "rules/meta_ruleset.h"
#include "server/card_requests.h"
#include "ui/menu/challenges/challenges_ui.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using RewardState = ChallengeProgressDivider::RewardState;

namespace {

using namespace ChallengeParts;

const SDD::ChallengeState* StateOf(const ChallengeContext& context) {
    return context.player && context.player->ChallengeState ? &*context.player->ChallengeState : nullptr;
}

std::string Countdown(Platform::Engine& engine, std::string_view key, DateTime from, DateTime to) {
    const Platform::Localization& texts = Platform::Localization::Of(engine);
    const std::string span = UIStringUtils::TimeStringForSeconds(texts, Platform::UtcTicks(to.Ticks() - from.Ticks()), true, true);
    const std::string format = ChallengeTexts::Get(engine, key);
    try {
        return Platform::FormatText(format, {span});
    } catch (const std::exception&) {
        return format;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A divider

void ChallengeProgressDivider::Initialize(bool showDivider, const SDD::OneTimeChallengeRewardRule* oneTimeReward,
                                          int32_t offset, RewardState state) {
    popupOffset = offset;
    rewardState = oneTimeReward ? state : RewardState::Hidden;
    hasReward = oneTimeReward != nullptr;
    if (oneTimeReward) reward = *oneTimeReward;
    SetShown(dividerLine, showDivider);
    SetShown(dividerOneTimeContainer, rewardState != RewardState::Hidden);
    SetShown(checkMark, rewardState == RewardState::Collected);
    SetShown(earnedGlow, rewardState == RewardState::Earned);
    const SpriteManager* sprites = SpriteManager::instance(engine());
    if (!rewardIcon || !sprites || !oneTimeReward) return;
    if (oneTimeReward->CardAward && !oneTimeReward->CardAward->empty()) rewardIcon->sprite = sprites->cardIcon;
    else if (oneTimeReward->ChestAwards && !oneTimeReward->ChestAwards->empty()) rewardIcon->sprite = sprites->chestIcon;
    else if (oneTimeReward->GemAward >= 1) rewardIcon->sprite = sprites->gemIcon;
    else if (oneTimeReward->GoldAward >= 1) rewardIcon->sprite = sprites->goldIcon;
    else if (oneTimeReward->DustAward >= 1) rewardIcon->sprite = sprites->dustIcon;
}

// ---------------------------------------------------------------------------------------------
// The track

bool ChallengeProgressTrack::RunOver(const SDD::ChallengeRule& rule, int32_t wins, int32_t losses) noexcept {
    return (rule.MaxLosses != 0 && losses >= rule.MaxLosses) || wins >= rule.MaxWins;
}

RewardState ChallengeProgressTrack::StateOf(const SDD::ChallengeRule& rule, const SDD::OneTimeChallengeRewardRule* reward,
                                            const SDD::ChallengeHistory* history, bool rewardPending, int32_t displayedWins) {
    if (!reward) return RewardState::Hidden;
    if (!history || !history->IsRewardClaimed(rule.Id.value_or(std::string()), reward->WinsRequired)) return RewardState::Unearned;
    if (!rewardPending) return RewardState::Collected;
    if (displayedWins == reward->WinsRequired) return RewardState::Earned;
    if (displayedWins == reward->WinsRequired - 1) return RewardState::Unearned;
    return RewardState::Collected;
}

int32_t ChallengeProgressTrack::DisplayedWins() const {
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(engine()));
    return state ? state->Wins - (victoryPending ? 1 : 0) : 0;
}

int32_t ChallengeProgressTrack::DisplayedLosses() const {
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(engine()));
    return state ? state->Losses - (lossPending ? 1 : 0) : 0;
}

void ChallengeProgressTrack::OnCreate() {
    for (const auto* mirror : {&runePointsUI, &championChestProgressUI})
        if (*mirror)
            if (auto* group = (*mirror)->Find<Platform::CanvasGroup>()) group->SetAlpha(0);
}

void ChallengeProgressTrack::OnFrame() {
    if (!rewardPopupVisible) return;
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context || !context.menu || context.menu->currentPage != kChallengesPage || !shared(eng).pendingOneTimeReward) return;
    const Platform::Input& input = Platform::UiSystem::Of(eng).input();
    const bool pressed = input.GetMouseButtonDown(0) ||
                         (input.TouchCount() > 0 && input.GetTouch(0).phase == Platform::TouchPhase::Began);
    if (pressed) OnOneTimeRewardProgressPress();
}

void ChallengeProgressTrack::OnEnabled() {
    if (isTimed) DoTimerUpdate();
}

void ChallengeProgressTrack::Show(const SDD::ChallengeRule& shown, bool showRewardAnimation) {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context || challengeCompleteShowing) return;
    const SDD::ChallengeState none;
    const SDD::ChallengeState& state = context.player->ChallengeState ? *context.player->ChallengeState : none;
    const bool over = RunOver(shown, state.Wins, state.Losses);

    endTime = shown.EndDate;
    startTime = shown.StartDate;
    isTimed = !shown.isStandard;
    if (timeRemainingLabel) SetShown(&timeRemainingLabel->object(), isTimed && !victoryPending);
    challenge = shown;
    const int32_t wins = DisplayedWins(), losses = DisplayedLosses();
    SetShown(lossesContainer, shown.MaxLosses != 0);
    if (winsLabel)
        if (Platform::GameObject* holder = winsLabel->object().parent(); holder && holder->parent())
            if (auto* rect = holder->parent()->Find<Platform::RectTransform>()) {
                rect->SetAnchorMin({rect->anchorMin().x, shown.MaxLosses != 0 ? defaultWinContainerBound : causalWinContainerBound});
                rect->SetAnchoredPosition({rect->anchoredPosition().x, winCountainerBorder * -0.5f});
                rect->SetSizeDelta({rect->sizeDelta().x, winCountainerBorder});
            }
    challengeComplete = RunOver(shown, wins, losses);

    if (progressBarSeparatorParent) {
        Platform::Transform& slots = progressBarSeparatorParent->transform();
        ClearChildren(slots, transform());
        const bool pending = static_cast<bool>(shared(eng).pendingOneTimeReward);
        const SDD::ChallengeHistory* history = context.player->ChallengeHistory ? &*context.player->ChallengeHistory : nullptr;
        for (int32_t i = 0; i < shown.MaxWins && progressBarSeparatorTemplate; ++i) {
            // The last rule of that win count stands.
            const SDD::OneTimeChallengeRewardRule* reward = nullptr;
            if (shown.OneTimeRewards)
                for (const auto& r : *shown.OneTimeRewards)
                    if (r.WinsRequired == i + 1) reward = &r;
            Platform::GameObject& made = eng.Instantiate(progressBarSeparatorTemplate, &slots);
            made.SetName("Divider" + std::to_string(i + 1));   // by its win count
            if (auto* divider = made.Find<ChallengeProgressDivider>()) {
                divider->Initialize(i != 0, reward, i == 0 ? 1 : (i == shown.MaxWins - 1 ? -1 : 0),
                                    StateOf(shown, reward, history, pending, wins));
                // An earned reward shows itself at once: the next press collects it.
                if (divider->rewardState == RewardState::Earned) rewardPopupVisible = true;
            }
        }
    }
    // No win slots: an empty bar.
    if (progressBar) progressBar->SetValueWithoutNotify(shown.MaxWins > 0 ? static_cast<float>(wins) / static_cast<float>(shown.MaxWins) : 0.0f);
    SetText(progressChallengeTitle, shown.GetDisplayName(LowerLanguage(eng)));
    SetText(winsLabel, std::to_string(wins));

    const SDD::ChestContentsRarityRule noChest;
    const SDD::ChestContentsRarityRule& chest = shown.ChestContents ? *shown.ChestContents : noChest;
    currentGoldCount = chest.GoldMinBase + chest.GoldMinPerTier * wins;
    currentCardCount = chest.CardCountBase + chest.CardCountPerTier * wins;
    SetText(currentGoldLabel, Platform::FormatNumber(currentGoldCount, "N0"));
    SetText(currentCardLabel, Platform::FormatNumber(currentCardCount, "N0"));
    SetText(nextGoldLabel, "+" + std::to_string(chest.GoldMinPerTier));
    SetText(nextCardLabel, "+" + std::to_string(chest.CardCountPerTier));
    if (nextGoldLabel) SetShown(nextGoldLabel->object().parent(), !challengeComplete);
    if (nextCardLabel) SetShown(nextCardLabel->object().parent(), !challengeComplete);

    // At most three marks are lit; only marks there are are touched.
    const auto lit = static_cast<size_t>(std::clamp(losses, 0, kLitLossMarks));
    for (size_t k = 0; k < lossMarks.size(); ++k) {
        if (!lossMarks[k]) continue;
        Platform::GameObject& mark = lossMarks[k]->object();
        const bool on = k < lit;
        SetShown(&mark, on);
        SetShown(mark.parent(), on || static_cast<int64_t>(k) < shown.MaxLosses);
    }

    SpriteManager* sprites = SpriteManager::instance(eng);
    if (sprites && progressChallengeIcon) progressChallengeIcon->sprite = sprites->GetChallengeIcon(shown.Id.value_or(std::string()));
    SetShown(battleButtonIcon, true);
    if (challengeComplete && sprites && rewardChestContainer)
        if (ChestUI* old = rewardChestContainer->FindInChildren<ChestUI>(true)) {
            const SDD::MetaRuleset* meta = GameMaster::instance(eng) && GameMaster::instance(eng)->MetaRuleset
                                               ? &*GameMaster::instance(eng)->MetaRuleset
                                               : nullptr;
            const int32_t chestId = chest.Drafts > 0 ? kDraftChestId : (meta ? meta->GetChestIDByName("Challenge") : 0);
            sprites->ReplaceChestUI(chestId, 0, *old);
        }
    if (over && (victoryPending || lossPending) && context.menu) context.menu->SetScrollLock(true, kCompletionScrollLockId);
    SetShown(rewardChestContainer, challengeComplete);
    if (showRewardAnimation && challengeComplete && !victoryPending && !lossPending && !shared(eng).pendingOneTimeReward)
        AnimateComplete();
    SetShown(backButton, !challengeComplete);
    SetShown(battleButton, !over && !challengeComplete);

    if (!object().ActiveSelf()) object().SetActive(true);
    if (openPending) AnimateOpen();
    StopAllRoutines();
    if (isTimed && IsActiveAndEnabled()) DoTimerUpdate();
}

void ChallengeProgressTrack::Hide() {
    if (object().ActiveSelf()) object().SetActive(false);
}

void ChallengeProgressTrack::AnimateOpen() {
    openPending = false;
    openSequence.Kill();
    if (!bannerGroup || !bannerRect || !infoContainerGroup || !infoContainerRect || !titleRect) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    openSteps.clear();
    Toolkit::Timeline t{tweens.NewSequence(), &openSteps};
    bannerGroup->SetAlpha(0);
    t.Append(Toolkit::TweenAlpha(tweens, *bannerGroup, 1, 0.5f).SetEase(Platform::Ease::OutCubic), "banner fades in");
    const float bannerY = bannerRect->anchoredPosition().y;
    bannerRect->SetAnchoredPosition({bannerRect->anchoredPosition().x, bannerY + 32});
    t.Join(Toolkit::TweenAnchoredY(tweens, *bannerRect, bannerY, 0.5f).SetEase(Platform::Ease::OutCubic), "banner comes down");
    bannerRect->transform().SetLocalScale({1, 0.25f, 1});
    t.At(0.1f, Toolkit::TweenScaleY(tweens, bannerRect->transform(), 1, 0.3f).SetEase(Platform::Ease::OutBack), "banner unfolds");
    infoContainerGroup->SetAlpha(0);
    t.At(0.2f, Toolkit::TweenAlpha(tweens, *infoContainerGroup, 1, 0.4f).SetEase(Platform::Ease::OutCubic), "info fades in");
    const float infoY = infoContainerRect->anchoredPosition().y;
    infoContainerRect->SetAnchoredPosition({infoContainerRect->anchoredPosition().x, infoY + 64});
    t.At(0.2f, Toolkit::TweenAnchoredY(tweens, *infoContainerRect, infoY, 0.4f).SetEase(Platform::Ease::OutCubic), "info comes down");
    if (!challengeComplete && battleButtonGroup && battleButtonRect) {
        battleButtonGroup->SetAlpha(0);
        t.At(0.3f, Toolkit::TweenAlpha(tweens, *battleButtonGroup, 1, 0.25f).SetEase(Platform::Ease::OutCubic), "battle button fades in");
        battleButtonRect->transform().SetLocalScale(glm::vec3(0.4f));
        t.At(0.3f, Platform::TweenLocalScale(tweens, battleButtonRect->transform(), glm::vec3(1), 0.25f).SetEase(Platform::Ease::OutBack),
             "battle button grows");
    }
    t.At(0.4f, Platform::PunchLocalScale(tweens, titleRect->transform(), glm::vec3(0.3f), 0.4f, 2, 0), "title punches");
    openSequence = t.sequence;
}

void ChallengeProgressTrack::AnimateComplete() {
    engine().log().Info("AnimateComplete");
    challengeCompleteShowing = true;
    completeSequence.Kill();
    SetShown(rewardChestContainer, true);
    if (challengeChestButton) challengeChestButton->interactable = false;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    completeSteps.clear();
    Toolkit::Timeline t{tweens.NewSequence(), &completeSteps};
    if (rewardChestContainer) {
        Platform::Transform& chest = rewardChestContainer->transform();
        chest.SetLocalScale(glm::vec3(0));
        t.At(1.0f, Platform::TweenLocalScale(tweens, chest, glm::vec3(1), 0.7f).SetEase(Platform::Ease::OutBack), "chest grows");
    }
    // The end chest opens only once the display has settled.
    t.Callback([self = Platform::Ref<ChallengeProgressTrack>(*this)] {
        if (self && self->challengeChestButton) self->challengeChestButton->interactable = true;
    }, "chest opens");
    completeSequence = t.sequence;
}

void ChallengeProgressTrack::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void ChallengeProgressTrack::CounterStep(bool gold) {
    int32_t& count = gold ? currentGoldCount : currentCardCount;
    int32_t& previous = gold ? prevGoldBounceNumber : prevCardBounceNumber;
    bool& bouncing = gold ? goldQtyBouncing : cardQtyBouncing;
    const Platform::Ref<Platform::Text>& label = gold ? currentGoldLabel : currentCardLabel;
    SetText(label, Platform::FormatNumber(count, "N0"));
    if (bouncing || count == previous || !label) return;
    bouncing = true;
    Platform::Transform& t = label->transform();
    t.SetLocalScale(glm::vec3(1));
    Platform::PunchLocalScale(Platform::Tweens::Of(engine()), t, glm::vec3(0.2f), 0.1f, 10, 1)
        .OnComplete([self = Platform::Ref<ChallengeProgressTrack>(*this), gold] {
            if (!self) return;
            (gold ? self->goldQtyBouncing : self->cardQtyBouncing) = false;
            (gold ? self->prevGoldBounceNumber : self->prevCardBounceNumber) = gold ? self->currentGoldCount : self->currentCardCount;
        });
    PlaySound(gold ? goldIncreaseSfx : cardIncreaseSfx);
}

void ChallengeProgressTrack::AnimateWin() {
    animateWinInProgress = true;
    victoryPending = false;
    winSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    winSteps.clear();
    Toolkit::Timeline t{tweens.NewSequence(), &winSteps};
    const Platform::Ref<ChallengeProgressTrack> self(*this);
    if (progressChallengeIcon && winsLabel) {
        Platform::Transform& icon = progressChallengeIcon->transform();
        icon.SetLocalScale(glm::vec3(1));
        progressChallengeIcon->SetColor(Platform::Colors::Black);
        t.Append(Platform::TweenLocalScale(tweens, icon, glm::vec3(0.6f), 0.8f).SetEase(Platform::Ease::OutQuart), "icon gathers");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, {0.5f, 0.5f, 0.5f, 1}, 0.8f).SetEase(Platform::Ease::OutQuart),
               "icon greys");
        t.Append(Platform::TweenLocalScale(tweens, icon, glm::vec3(1.5f), 0.15f).SetEase(Platform::Ease::InSine), "icon bursts");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, Platform::Colors::White, 0.15f), "icon lights");
        t.Callback([self] {
            if (!self) return;
            const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(self->engine()));
            SetText(self->winsLabel, std::to_string(state ? state->Wins : 0));
            self->PlaySound(self->winBurstSfx);
        }, "wins counted");
        t.Append(Platform::TweenLocalScale(tweens, icon, glm::vec3(1), 0.5f).SetEase(Platform::Ease::OutBack), "icon settles");
        Platform::Transform& wins = winsLabel->transform();
        wins.SetLocalScale(glm::vec3(1));
        t.Join(Platform::TweenLocalScale(tweens, wins, glm::vec3(1.25f), 0.5f).SetEase(Platform::Ease::OutQuart), "wins grow");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, Platform::Colors::Black, 0.5f).SetEase(Platform::Ease::OutQuart),
               "icon darkens");
        t.Append(Platform::TweenLocalScale(tweens, wins, glm::vec3(1), 0.25f).SetEase(Platform::Ease::OutBack), "wins settle");
    }
    const SDD::ChestContentsRarityRule noChest;
    const SDD::ChestContentsRarityRule& chest = challenge.ChestContents ? *challenge.ChestContents : noChest;
    prevGoldBounceNumber = currentGoldCount;
    const auto count = [self](bool gold) {
        return [self, gold](int v) {
            if (!self) return;
            (gold ? self->currentGoldCount : self->currentCardCount) = v;
            self->CounterStep(gold);
        };
    };
    t.Append(tweens.ToInt([self] { return self ? self->currentGoldCount : 0; }, count(true), currentGoldCount + chest.GoldMinPerTier, 0.5f),
             "gold counts up");
    prevCardBounceNumber = currentCardCount;
    t.Append(tweens.ToInt([self] { return self ? self->currentCardCount : 0; }, count(false), currentCardCount + chest.CardCountPerTier,
                          0.5f),
             "cards count up");
    t.Callback([self] {
        if (!self) return;
        self->animateWinInProgress = false;
        if (ChallengesUI* page = ChallengesUI::instance(self->engine())) page->ShowChallengeProgress(true);
    }, "track redrawn");
    winSequence = t.sequence;
}

void ChallengeProgressTrack::AnimateLoss() {
    animateLossInProgress = true;
    lossPending = false;
    lossSequence.Kill();
    Platform::Engine& eng = engine();
    ChallengesUI* page = ChallengesUI::instance(eng);
    if (challenge.MaxLosses == 0) {
        animateLossInProgress = false;
        if (page) page->ShowChallengeProgress(false);
        return;
    }
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(eng));
    const int32_t losses = state ? state->Losses : 0;
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    lossSteps.clear();
    Toolkit::Timeline t{tweens.NewSequence(), &lossSteps};
    const Platform::Ref<ChallengeProgressTrack> self(*this);
    // Only a mark there is animates; the redraw comes either way.
    if (losses >= 1 && static_cast<size_t>(losses) <= lossMarks.size() && lossMarks[static_cast<size_t>(losses - 1)]) {
        Platform::RectTransform& mark = *lossMarks[static_cast<size_t>(losses - 1)];
        mark.object().SetActive(true);
        t.Callback([self] {
            if (self) self->PlaySound(self->lossShowSfx);
        }, "loss shows");
        if (auto* group = mark.object().Find<Platform::CanvasGroup>()) {
            group->SetAlpha(0);
            t.Append(Toolkit::TweenAlpha(tweens, *group, 1, 0.3f).SetEase(Platform::Ease::InQuart), "mark fades in");
        }
        mark.transform().SetLocalScale(glm::vec3(2));
        t.Join(Platform::PunchLocalScale(tweens, mark.transform(), glm::vec3(2.2f), 0.3f, 2, 0), "mark punches");
        t.Append(Platform::TweenLocalScale(tweens, mark.transform(), glm::vec3(1), 0.8f).SetEase(Platform::Ease::InQuart),
                 "mark lands");
        t.Callback([self] {
            if (self) self->PlaySound(self->lossHitSfx);
        }, "loss hits");
    }
    t.Callback([self] {
        if (!self) return;
        self->animateLossInProgress = false;
        if (ChallengesUI* p = ChallengesUI::instance(self->engine())) p->ShowChallengeProgress(true);
    }, "track redrawn");
    lossSequence = t.sequence;
}

void ChallengeProgressTrack::FadeMirror(const Platform::Ref<Platform::GameObject>& mirror, Platform::Tween& tween, float alpha,
                                        float delay) {
    if (!mirror) return;
    Platform::CanvasGroup* group = mirror->Find<Platform::CanvasGroup>();
    if (!group) return;
    tween.Kill();
    tween = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *group, alpha, kMirrorFadeSeconds).SetDelay(delay);
}

void ChallengeProgressTrack::ShowRunePoints() {
    SetShown(runePointsUI, true);
    FadeMirror(runePointsUI, runeFade_, 1, 0);
}

void ChallengeProgressTrack::HideRunePoints() {
    if (runePointsUI && runePointsUI->ActiveSelf()) FadeMirror(runePointsUI, runeFade_, 0, kMirrorHideDelay);
}

void ChallengeProgressTrack::ShowChampionChestProgress() {
    SetShown(championChestProgressUI, true);
    FadeMirror(championChestProgressUI, championFade_, 1, 0);
}

void ChallengeProgressTrack::HideChampionChestProgress() { FadeMirror(championChestProgressUI, championFade_, 0, kMirrorHideDelay); }

void ChallengeProgressTrack::OnProgressReturnButtonPress() {
    if (ChallengesUI* page = ChallengesUI::instance(engine())) page->ShowChallengeSelectionScreen();
}

void ChallengeProgressTrack::OnInfoClick() {
    if (ChallengesUI* page = ChallengesUI::instance(engine()); page && page->infoPopup) page->infoPopup->Show(challenge);
}

void ChallengeProgressTrack::OnBattleButtonPress() {
    if (GameMaster::Shared(engine()).loadInProgress) return;
    StartRoutine(DoStartBattle());
}

Platform::Routine ChallengeProgressTrack::DoStartBattle() {
    Platform::Engine& eng = engine();
    float wait = 0;
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(eng)) {
        const glm::vec3 from = battleButtonIcon ? battleButtonIcon->transform().Position() : glm::vec3(0.0f);
        SetShown(battleButtonIcon, false);
        wait = transition->TransitionToLoading(from, false);
    }
    co_await Platform::WaitSeconds(wait);
    const ChallengeContext context = ChallengeContext::Of(eng);
    RuneSelectionUI* runes = context.menu ? context.menu->runeSelectionUI.get() : nullptr;
    if (challenge.allowRune && runes) {
        // Only the rune screen's battle button goes on into the battle.
        runes->Show(true, [self = Platform::Ref<ChallengeProgressTrack>(*this)] {
            if (self) self->EnterBattle();
        });
    } else {
        EnterBattle();
    }
}

void ChallengeProgressTrack::EnterBattle() {
    if (GameMaster* master = GameMaster::instance(engine())) {
        master->inFriendlyBattle = false;
        master->LoadBattleRelayScene(true, nullptr);
    }
    SetShown(battleButtonIcon, true);
}

void ChallengeProgressTrack::OnOneTimeRewardProgressPress() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    auto& pending = shared(eng).pendingOneTimeReward;
    if (!context || !pending) return;
    if (context.menu) {
        context.menu->SetScrollLock(false, kRewardScrollLockId);
        context.menu->AddHeaderStats(pending->GoldAwarded, pending->GemsAwarded, 0, pending->DustAwarded, pending->RunesAwarded,
                                     {0, 0, 0}, {1.5f, -1, 0}, {0, 0, 0}, {1.5f, 1, 0}, {0, 0, 0}, {});
        if (pending->ChestPayloads && pending->CardPayloads && (!pending->ChestPayloads->empty() || !pending->CardPayloads->empty()))
            if (ChestPopupUI* chests = context.menu->chestPopupUI.get())
                chests->QueueRewards(pending->CardPayloads, pending->ChestPayloads,
                                     pending->Player ? &*pending->Player : nullptr, nullptr);
    }
    pending.reset();
    rewardPopupVisible = false;
    if (ChallengesUI* page = ChallengesUI::instance(eng)) page->ShowChallengeProgress(false);
}

void ChallengeProgressTrack::OnChallengeChestPress() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context) return;
    const SDD::ChallengeState* state = Game::StateOf(context);
    if (state && RunOver(challenge, state->Wins, state->Losses))
        std::make_shared<OpenChallengeChestWebRequest>(eng)->Send(challenge.ChestContents && challenge.ChestContents->Drafts > 0);
    challengeCompleteShowing = false;
    if (challengeChestButton) challengeChestButton->interactable = false;
    if (context.menu) context.menu->SetScrollLock(false, kCompletionScrollLockId);
}

void ChallengeProgressTrack::DoTimerUpdate() {
    if (IsActiveAndEnabled()) StartRoutine(Countdown());
}

Platform::Routine ChallengeProgressTrack::Countdown() {
    for (;;) {
        if (!GameMaster::instance(engine()) || victoryPending) {
            co_await Platform::NextFrame();
            continue;
        }
        const DateTime now = ChallengeNow(engine());
        if (now < startTime) SetText(timeRemainingLabel, Game::Countdown(engine(), "StartsIn", now, startTime));
        else if (now < endTime) SetText(timeRemainingLabel, Game::Countdown(engine(), "EndsIn", now, endTime));
        else if (timeRemainingLabel) SetShown(&timeRemainingLabel->object(), false);
        co_await Platform::WaitSeconds(1.0f);
    }
}

}  // namespace Quarrystone::Drovn::Game
