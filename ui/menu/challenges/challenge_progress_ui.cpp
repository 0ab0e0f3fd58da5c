/*
 * Draws a challenge run as a bar with one slot for each win, shows and collects its one-time
 * rewards, and animates wins, losses and the end of the run. Show rebuilds the track from the rule
 * and the player's state and gives each divider its reward state. While victoryPending or
 * lossPending is up, the display stays one result behind that state; AnimateWin and AnimateLoss
 * clear the flag, play their sequence and ask the page to redraw. An open divider popup raises the
 * track's rewardPopupVisible, and with a reward pending the next press then collects it. At the
 * end AnimateComplete blocks redraws until the end chest is pressed.
 */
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
#include "presentation/tutorial.h"
#include "rules/meta_ruleset.h"
#include "rules/names.h"
#include "server/card_requests.h"
#include "ui/menu/challenges/challenges_ui.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using RewardState = ChallengeProgressDivider::RewardState;

namespace {

using namespace ChallengeParts;

// Points at the player's own state, not a copy, so it should be fetched anew after a wait or in a
// callback. Null stands both for no player and for a player without a run.
const SDD::ChallengeState* StateOf(const ChallengeContext& context) {
    return context.player && context.player->ChallengeState ? &*context.player->ChallengeState : nullptr;
}

// Shakes that end where they began: a rect's anchored place, and a transform's turn in the plane.
Platform::Tween ShakeAnchored(Platform::Tweens& tweens, Platform::RectTransform& rect, float strength, float seconds) {
    // The same strength goes to x and y, and the zero for z keeps the shake in the plane.
    return Toolkit::ShakeAnchoredPosition(tweens, rect, {strength, strength, 0}, seconds).SetTarget(rect.object());
}

// The span is to minus from in ticks, so callers check first that from is the earlier of the two.
std::string Countdown(Platform::Engine& engine, std::string_view key, DateTime from, DateTime to) {
    const Platform::Localization& texts = Platform::Localization::Of(engine);
    const std::string span = UIStringUtils::TimeStringForSeconds(texts, Platform::UtcTicks(to.Ticks() - from.Ticks()), true, true);
    const std::string format = ChallengeTexts::Get(engine, key);
    try {
        return Platform::FormatText(format, {span});
    } catch (const std::exception&) {
        // A text whose format cannot be filled is shown as it stands. Otherwise the exception
        // would leave through the countdown routine that asked for it.
        return format;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A divider

namespace {

// Null covers three cases alike: no game master, no ruleset, or no rule for this id. Callers have
// to fall back in all three.
const SDD::MetaCardRule* CardRuleOf(Platform::Engine& engine, int32_t cardId) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset ? master->MetaRuleset->GetCardRule(cardId) : nullptr;
}

// The universal card picture of a rarity.
const std::string& UniversalSprite(const SpriteManager& sprites, SDD::Rarity rarity) {
    // Common and any value not listed share the default, so there is always a sprite to return a
    // reference to. The reference lives as long as the sprite manager.
    switch (rarity) {
        case SDD::Rarity::Uncommon: return sprites.universalUncommon;
        case SDD::Rarity::Rare: return sprites.universalRare;
        case SDD::Rarity::Heroic: return sprites.universalHeroic;
        case SDD::Rarity::Ulmog: return sprites.universalUlmog;
        default: return sprites.universalCommon;
    }
}

// The rarity's numeric value is the index into the colour list. A value past its end gives white,
// which leaves a picture untinted.
Platform::Color RarityColor(const SpriteManager& sprites, SDD::Rarity rarity) {
    const auto index = static_cast<size_t>(rarity);
    return index < sprites.cardRarityColor.size() ? sprites.cardRarityColor[index] : Platform::Colors::White;
}

std::string Amount(int32_t amount) { return "x" + Platform::FormatNumber(amount, "N0"); }

}  // namespace

// Sets up the divider for its slot. A null reward forces Hidden whatever state is passed. The sign
// of offset decides which way the popup is pushed: 1 and -1 move it by kPopupInset in opposite
// directions, and 0 leaves it centred on x = 0.
void ChallengeProgressDivider::Initialize(bool showDivider, const SDD::OneTimeChallengeRewardRule* reward, int32_t offset,
                                          RewardState state) {
    Platform::Engine& eng = engine();
    popupOffset = offset;
    rewardState = reward ? state : RewardState::Hidden;
    // hasReward is the test to use later on. Without a reward, oneTimeReward is not written and
    // says nothing about this slot.
    hasReward = reward != nullptr;
    if (reward) oneTimeReward = *reward;
    SetShown(dividerIcon, showDivider);
    if (rewardState == RewardState::Hidden) {
        SetShown(dividerOneTimeContainer, false);
        SetShown(glow, false);
    } else {
        SetShown(dividerOneTimeContainer, true);
        if (rewardDisplayPopup)
            if (auto* rect = rewardDisplayPopup->Find<Platform::RectTransform>())
                rect->SetAnchoredPosition({static_cast<float>(popupOffset) * kPopupInset, rect->anchoredPosition().y});
        // White clears any earlier tint. Below, only a card that is not universal sets a colour
        // again, so checks, chests and currencies keep their own.
        if (dividerRewardIcon) dividerRewardIcon->SetColor(Platform::Colors::White);
        const SpriteManager* sprites = SpriteManager::instance(eng);
        if (rewardState == RewardState::Collected) {
            if (sprites && dividerRewardIcon) dividerRewardIcon->sprite = sprites->checkIcon;
            SetShown(glow, false);
        } else {
            if (sprites && dividerRewardIcon) {
                Platform::Image& icon = *dividerRewardIcon;
                // The first kind that applies wins: card, chest, gems, gold, dust. A reward of 50
                // gems and 200 gold therefore shows the gem icon. FillPopup tests in the same
                // order, and the two must stay in step or icon and popup would show different
                // things.
                if (const auto* card = FirstCard(oneTimeReward)) {
                    const SDD::MetaCardRule* rule = CardRuleOf(eng, card->first);
                    if (rule && rule->CardType == SDD::CardType::Universal) {
                        // Universal cards have one picture per rarity, so the rarity needs no tint
                        // here, unlike the single card icon below.
                        icon.sprite = UniversalSprite(*sprites, rule->Rarity);
                    } else {
                        icon.sprite = sprites->cardIcon;
                        // A card the rules lack keeps the icon untinted.
                        if (rule) icon.SetColor(RarityColor(*sprites, rule->Rarity));
                    }
                } else if (FirstChest(oneTimeReward)) {
                    icon.sprite = sprites->chestIcon;
                } else if (oneTimeReward.GemAward >= 1) {
                    icon.sprite = sprites->gemIcon;
                } else if (oneTimeReward.GoldAward >= 1) {
                    icon.sprite = sprites->goldIcon;
                } else if (oneTimeReward.DustAward >= 1) {
                    icon.sprite = sprites->dustIcon;
                }
            }
            const bool earned = rewardState == RewardState::Earned;
            SetShown(glow, earned);
            if (earned) {
                if (earnRewardEffect) earnRewardEffect->Play();
                // Opens the popup the same way a press does. OnRewardPress reads rewardState,
                // oneTimeReward and hasReward, so all three have to be set before this point.
                OnRewardPress();
            }
        }
    }
    // A divider built while DisableRendering holds has to start with its canvas off, because
    // SetDividerCanvases reaches only the dividers that exist when it is called.
    if (DisableRendering(eng) && dividerOneTimeContainer)
        if (auto* canvas = dividerOneTimeContainer->Find<Platform::Canvas>()) canvas->SetEnabled(false);
}

// The popup's art, name and amount for the reward's first kind that applies; a reward of none of
// the kinds changes nothing.
void ChallengeProgressDivider::FillPopup(SpriteManager& sprites) {
    Platform::Engine& eng = engine();
    // Shared by every kind except the chest, which has its own slot and hides this art container
    // instead.
    const auto showArt = [this](const std::string& sprite, int32_t amount) {
        if (rewardDisplayIcon) {
            rewardDisplayIcon->sprite = sprite;
            SetShown(&rewardDisplayIcon->object(), true);
        }
        SetText(rewardAmountLabel, Amount(amount));
        SetShown(rewardArtContainer, true);
    };
    if (const auto* card = FirstCard(oneTimeReward)) {
        const SDD::MetaCardRule* rule = CardRuleOf(eng, card->first);
        const bool universal = rule && rule->CardType == SDD::CardType::Universal;
        // The card id doubles as an index into the name table, and being signed it is checked at
        // both ends. An id outside the table is written as a number: -1, when no universal rule
        // matches it, looks up "-1_Name".
        const bool named = card->first >= 0 && static_cast<size_t>(card->first) < std::size(SDD::Names::CardNames);
        const std::string name = named ? std::string(SDD::Names::CardNames[static_cast<size_t>(card->first)]) : std::to_string(card->first);
        SetText(nameLabel, Toolkit::TextOrKey(eng, name + (universal ? "_NameRarity" : "_Name")));
        // universal can be true only when there is a rule, which is why rule->Rarity may be read
        // here without another test.
        showArt(universal ? UniversalSprite(sprites, rule->Rarity) : sprites.SpriteAt(sprites.cardSprites, card->first, "cardSprites"),
                card->second);
    } else if (const SDD::GenericChestAward* chest = FirstChest(oneTimeReward)) {
        if (rewardChestPopup) {
            // The reference has to follow the object that took the old one's place, or later calls
            // would show and hide the wrong one. A null result keeps the present chest.
            if (ChestUI* replaced = sprites.ReplaceChestUI(chest->ChestId, 0, *rewardChestPopup)) rewardChestPopup = *replaced;
            SetShown(&rewardChestPopup->object(), true);
            SetShown(rewardChestPopup->object().parent(), true);
        }
        SetShown(rewardArtContainer, false);
        // Only the first chest is pictured and named, while the amount counts all chest awards,
        // whatever their ids. Three awards read "x3"; a single one leaves the label blank.
        const auto count = static_cast<int32_t>(oneTimeReward.ChestAwards->size());
        SetText(chestAmountLabel, count >= 2 ? Amount(count) : std::string());
        const GameMaster* master = GameMaster::instance(eng);
        const SDD::ChestContentsRarityRule* rule = master && master->MetaRuleset ? master->MetaRuleset->GetChestById(chest->ChestId) : nullptr;
        SetText(nameLabel, rule && rule->ChestName ? Toolkit::TextOrKey(eng, *rule->ChestName + "_Name") : std::string());
    } else if (oneTimeReward.GemAward >= 1) {
        showArt(sprites.gemCardSprite, oneTimeReward.GemAward);
        SetText(nameLabel, Toolkit::TextOrKey(eng, "Gems"));
    } else if (oneTimeReward.GoldAward >= 1) {
        showArt(sprites.goldCardSprite, oneTimeReward.GoldAward);
        SetText(nameLabel, Toolkit::TextOrKey(eng, "Gold"));
    } else if (oneTimeReward.DustAward >= 1) {
        showArt(sprites.dustCardSprite, oneTimeReward.DustAward);
        SetText(nameLabel, Toolkit::TextOrKey(eng, "Dust"));
    }
}

// Opens the popup, for a press and for a freshly earned reward alike. Chest and picture are both
// hidden first, and FillPopup turns on just the one it uses, so nothing from an earlier opening
// remains.
void ChallengeProgressDivider::OnRewardPress() {
    Platform::Engine& eng = engine();
    if (rewardChestPopup) SetShown(&rewardChestPopup->object(), false);
    if (rewardDisplayIcon) SetShown(&rewardDisplayIcon->object(), false);
    if (SpriteManager* sprites = SpriteManager::instance(eng); sprites && hasReward) FillPopup(*sprites);
    // Only what is not a chest hides the chest's slot.
    if (rewardChestPopup && !rewardChestPopup->object().ActiveSelf()) SetShown(rewardChestPopup->object().parent(), false);
    // Only an earned reward invites collecting. In the other states the popup is a preview, and
    // pressing it leads to the reward information.
    if (collectLabel) SetShown(&collectLabel->object(), rewardState == RewardState::Earned);
    SetShown(rewardDisplayPopup, true);
    if (rewardDisplayRect) {
        Platform::Transform& body = rewardDisplayRect->transform();
        body.SetLocalScale(glm::vec3(kPopupStartScale));
        // Opening again while the popup still grows would leave two tweens writing the same scale,
        // so the earlier one ends first.
        popupTween_.Kill();
        popupTween_ = Toolkit::TweenLocalScale(Platform::Tweens::Of(eng), body, glm::vec3(1), kPopupSeconds).SetEase(Platform::Ease::OutBack);
    }
    // Tells the track that a popup is open. Its OnFrame ignores presses until this flag is up.
    if (auto* track = object().FindInParents<ChallengeProgressTrack>()) track->rewardPopupVisible = true;
    // Spares the popup from the release that opened it. OnLateFrame skips its test once while this
    // is set and then clears it, so a later release can close the popup.
    popupEnabledTrigger = true;
}

// An earned reward is left out because the track collects it on the press itself, in OnFrame.
void ChallengeProgressDivider::OnPopupPress() {
    if (!hasReward || rewardState == RewardState::Earned) return;
    OpenRewardInformation(engine(), oneTimeReward);
}

// Popup and track flag go down together. If the flag stayed up, the track would go on taking
// presses as collecting with no popup to be seen.
void ChallengeProgressDivider::ClosePopup() {
    SetShown(rewardDisplayPopup, false);
    if (auto* track = object().FindInParents<ChallengeProgressTrack>()) track->rewardPopupVisible = false;
}

// Any release of the main mouse button or end of the first touch closes the popup, wherever on the
// screen it happens.
void ChallengeProgressDivider::OnLateFrame() {
    if (PopupOpen() && !popupEnabledTrigger) {
        const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
        const bool released = input.GetMouseButtonUp(0) ||
                              (input.TouchCount() > 0 && input.GetTouch(0).phase == Platform::TouchPhase::Ended);
        if (released) ClosePopup();
    }
    popupEnabledTrigger = false;
}

// A divider that is switched off gets no more late frames, so it could not close its popup itself.
// Closing it here also lowers the track's flag.
void ChallengeProgressDivider::OnDisabled() {
    popupTween_.Kill();
    if (rewardDisplayPopup && rewardDisplayPopup->ActiveSelf()) ClosePopup();
}

// ---------------------------------------------------------------------------------------------
// The track

bool ChallengeProgressTrack::RunOver(const SDD::ChallengeRule& rule, int32_t wins, int32_t losses) noexcept {
    // MaxLosses of 0 means that losses do not end the run. With limits of 3 losses and 12 wins,
    // the third loss or the twelfth win ends it, while 11 wins and 2 losses leave it open.
    return (rule.MaxLosses != 0 && losses >= rule.MaxLosses) || wins >= rule.MaxWins;
}

// A reward claimed in the history may still wait to be collected on screen, and then the displayed
// wins decide. For a claimed reward at 3 wins with something pending, 2 displayed wins give
// Unearned, as the third win has yet to be animated; 3 give Earned; any other count gives
// Collected. With nothing pending, claimed simply means Collected.
RewardState ChallengeProgressTrack::StateOf(const SDD::ChallengeRule& rule, const SDD::OneTimeChallengeRewardRule* reward,
                                            const SDD::ChallengeHistory* history, bool rewardPending, int32_t displayedWins) {
    if (!reward) return RewardState::Hidden;
    if (!history || !history->IsRewardClaimed(rule.Id.value_or(std::string()), reward->WinsRequired)) return RewardState::Unearned;
    if (!rewardPending) return RewardState::Collected;
    if (displayedWins == reward->WinsRequired) return RewardState::Earned;
    if (displayedWins == reward->WinsRequired - 1) return RewardState::Unearned;
    return RewardState::Collected;
}

// The player's state already holds the new win while the bar still waits to show it. With 4 wins
// in the state and victoryPending up, this returns 3.
int32_t ChallengeProgressTrack::DisplayedWins() const {
    // The qualified name is needed, since the class has a StateOf of its own that would hide the
    // free function.
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(engine()));
    return state ? state->Wins - (victoryPending ? 1 : 0) : 0;
}

// Losses lag in the same way: 2 in the state with lossPending up are shown as 1 until AnimateLoss
// clears the flag.
int32_t ChallengeProgressTrack::DisplayedLosses() const {
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(engine()));
    return state ? state->Losses - (lossPending ? 1 : 0) : 0;
}

// Both mirrors start fully transparent, so that the first show has something to fade in from.
void ChallengeProgressTrack::OnCreate() {
    for (const auto* mirror : {&runePointsUI, &championChestProgressUI})
        if (*mirror)
            if (auto* group = (*mirror)->Find<Platform::CanvasGroup>()) group->SetAlpha(0);
}

// Collects on the press, not on the release, since a release would close the popup in the
// divider's OnLateFrame. It takes a press anywhere, but only on the challenges page and only while
// a reward is pending.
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

// isTimed holds what the last Show found, so a standard challenge starts no countdown here.
void ChallengeProgressTrack::OnEnabled() {
    if (isTimed) DoTimerUpdate();
}

// Redraws the whole track and may be called repeatedly. While the completion display is up it does
// nothing, so that a late redraw cannot restart or cover it. showRewardAnimation matters only for
// a finished run with nothing left to play or collect.
void ChallengeProgressTrack::Show(const SDD::ChallengeRule& shown, bool showRewardAnimation) {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context || challengeCompleteShowing) return;
    // A player without a run is drawn from a default state. It is a named local because the
    // reference below has to outlive this statement.
    const SDD::ChallengeState none;
    const SDD::ChallengeState& state = context.player->ChallengeState ? *context.player->ChallengeState : none;
    // over judges the real results, challengeComplete further down the displayed ones. With
    // MaxWins 5 and the fifth win still pending, the state says 5 and the track 4: over is true
    // and challengeComplete false, so battles are already closed but the end chest is not shown
    // yet.
    const bool over = RunOver(shown, state.Wins, state.Losses);

    endTime = shown.EndDate;
    startTime = shown.StartDate;
    isTimed = !shown.isStandard;
    // The label is hidden while a win waits to be played, and Countdown idles for as long. The
    // redraw after AnimateWin brings it back.
    if (timeRemainingLabel) SetShown(&timeRemainingLabel->object(), isTimed && !victoryPending);
    // Kept for everything that runs after this call: the win and loss animations, the info popup,
    // the battle start and the end chest all read challenge.
    challenge = shown;
    const int32_t wins = DisplayedWins(), losses = DisplayedLosses();
    SetShown(lossesContainer, shown.MaxLosses != 0);
    if (winsLabel)
        if (Platform::GameObject* holder = winsLabel->object().parent(); holder && holder->parent())
            if (auto* rect = holder->parent()->Find<Platform::RectTransform>()) {
                // Without a loss limit the losses are hidden and the win box takes a different
                // lower anchor. Moving an anchor changes what position and size are measured from,
                // so y and height are set again: a border of 20 gives y = -10 and a height delta
                // of 20.
                rect->SetAnchorMin({rect->anchorMin().x, shown.MaxLosses != 0 ? defaultWinContainerBound : causalWinContainerBound});
                rect->SetAnchoredPosition({rect->anchoredPosition().x, winCountainerBorder * -0.5f});
                rect->SetSizeDelta({rect->sizeDelta().x, winCountainerBorder});
            }
    challengeComplete = RunOver(shown, wins, losses);

    if (progressBarSeparatorParent) {
        Platform::Transform& slots = progressBarSeparatorParent->transform();
        // The old dividers have to go first, or every redraw would add another MaxWins slots
        // beside them.
        ClearChildren(slots, transform());
        const bool pending = static_cast<bool>(shared(eng).pendingOneTimeReward);
        const SDD::ChallengeHistory* history = context.player->ChallengeHistory ? &*context.player->ChallengeHistory : nullptr;
        for (int32_t i = 0; i < shown.MaxWins && progressBarSeparatorTemplate; ++i) {
            // The last rule of that win count stands.
            const SDD::OneTimeChallengeRewardRule* reward = nullptr;
            if (shown.OneTimeRewards)
                for (const auto& r : *shown.OneTimeRewards)
                    if (r.WinsRequired == i + 1) reward = &r;
            // Created directly under the slots, because Initialize may open a popup at once and
            // then looks for the track among the divider's parents.
            Platform::GameObject& made = eng.Instantiate(progressBarSeparatorTemplate, &slots);
            made.SetName("Divider" + std::to_string(i + 1));   // by its win count
            // An earned reward opens its popup at once: the next press collects it.
            if (auto* divider = made.Find<ChallengeProgressDivider>())
                divider->Initialize(i != 0, reward, i == 0 ? 1 : (i == shown.MaxWins - 1 ? -1 : 0),
                                    StateOf(shown, reward, history, pending, wins));
        }
    }
    // No win slots: an empty bar.
    if (progressBar) progressBar->SetValueWithoutNotify(shown.MaxWins > 0 ? static_cast<float>(wins) / static_cast<float>(shown.MaxWins) : 0.0f);
    SetText(progressChallengeTitle, shown.GetDisplayName(LowerLanguage(eng)));
    SetText(winsLabel, std::to_string(wins));

    const SDD::ChestContentsRarityRule noChest;
    const SDD::ChestContentsRarityRule& chest = shown.ChestContents ? *shown.ChestContents : noChest;
    // Uses the displayed wins, so that a pending win is missing from the amount and AnimateWin can
    // add it. With a base of 100 and 25 per win, 3 displayed wins give 175; the animation counts
    // to 200, which is also what the next redraw computes for 4 wins.
    currentGoldCount = chest.GoldMinBase + chest.GoldMinPerTier * wins;
    currentCardCount = chest.CardCountBase + chest.CardCountPerTier * wins;
    SetText(currentGoldLabel, Platform::FormatNumber(currentGoldCount, "N0"));
    SetText(currentCardLabel, Platform::FormatNumber(currentCardCount, "N0"));
    SetText(nextGoldLabel, "+" + std::to_string(chest.GoldMinPerTier));
    SetText(nextCardLabel, "+" + std::to_string(chest.CardCountPerTier));
    // A finished run has no next win, so the amounts it would add disappear.
    if (nextGoldLabel) SetShown(nextGoldLabel->object().parent(), !challengeComplete);
    if (nextCardLabel) SetShown(nextCardLabel->object().parent(), !challengeComplete);

    // At most three marks are lit; only marks there are are touched.
    const auto lit = static_cast<size_t>(std::clamp(losses, 0, kLitLossMarks));
    for (size_t k = 0; k < lossMarks.size(); ++k) {
        if (!lossMarks[k]) continue;
        Platform::GameObject& mark = lossMarks[k]->object();
        const bool on = k < lit;
        SetShown(&mark, on);
        // An empty slot stays visible for each loss still allowed. With MaxLosses 3, one loss and
        // four marks, mark 0 is lit, slots 0 to 2 show and slot 3 is hidden. The cast keeps the
        // comparison signed.
        SetShown(mark.parent(), on || static_cast<int64_t>(k) < shown.MaxLosses);
    }

    SpriteManager* sprites = SpriteManager::instance(eng);
    if (sprites && progressChallengeIcon) progressChallengeIcon->sprite = sprites->GetChallengeIcon(shown.Id.value_or(std::string()));
    // DoStartBattle hides this icon for its transition, so a redraw has to restore it.
    SetShown(battleButtonIcon, true);
    if (challengeComplete && sprites && rewardChestContainer)
        if (ChestUI* old = rewardChestContainer->FindInChildren<ChestUI>(true)) {
            const SDD::MetaRuleset* meta = GameMaster::instance(eng) && GameMaster::instance(eng)->MetaRuleset
                                               ? &*GameMaster::instance(eng)->MetaRuleset
                                               : nullptr;
            // A chest with drafts is shown as the draft chest, any other as the one the ruleset
            // lists under "Challenge". Without a ruleset the id is 0.
            const int32_t chestId = chest.Drafts > 0 ? kDraftChestId : (meta ? meta->GetChestIDByName("Challenge") : 0);
            sprites->ReplaceChestUI(chestId, 0, *old);
        }
    // The run has ended but its last result is not played yet, so the menu is kept from scrolling
    // away. OnChallengeChestPress releases the lock under the same id.
    if (over && (victoryPending || lossPending) && context.menu) context.menu->SetScrollLock(true, kCompletionScrollLockId);
    SetShown(rewardChestContainer, challengeComplete);
    if (rewardCanvas) rewardCanvas->SetEnabled(challengeComplete);
    // The end chest opens once nothing waits before it (the completion holds it until it settles).
    const bool nothingWaits = !victoryPending && !lossPending && !shared(eng).pendingOneTimeReward;
    if (challengeChestButton) challengeChestButton->interactable = challengeComplete && nothingWaits;
    if (showRewardAnimation && challengeComplete && nothingWaits) {
        // This turns the chest button, enabled just above, off again; the last step of its
        // timeline turns it back on.
        AnimateComplete();
    } else {
        if (backgroundFade) SetShown(&backgroundFade->object(), false);
        if (text) SetShown(&text->object(), false);
        if (textGlow) SetShown(&textGlow->object(), false);
    }
    SetShown(backButton, !challengeComplete);
    // Goes by over as well, so that no new battle can start while the run's last result is still
    // waiting to be shown.
    SetShown(battleButton, !over && !challengeComplete);

    if (!object().ActiveSelf()) object().SetActive(true);
    // Comes after the activation and after challengeComplete is set, since AnimateOpen uses it to
    // decide whether the battle button takes part.
    if (openPending) AnimateOpen();
    // The countdown loops without end, so the running one has to stop before another starts,
    // including one that OnEnabled may just have started. If the track is not active now,
    // OnEnabled starts the countdown later.
    StopAllRoutines();
    if (isTimed && IsActiveAndEnabled()) DoTimerUpdate();
}

void ChallengeProgressTrack::Hide() {
    if (object().ActiveSelf()) object().SetActive(false);
}

void ChallengeProgressTrack::AnimateOpen() {
    // Cleared before the check for missing parts, so one request gives at most one attempt and
    // later redraws do not replay the opening.
    openPending = false;
    openSequence.Kill();
    if (!bannerGroup || !bannerRect || !infoContainerGroup || !infoContainerRect || !titleRect) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    openSteps.clear();
    Toolkit::Timeline t{tweens, &openSteps};
    bannerGroup->SetAlpha(0);
    t.Append(Toolkit::TweenAlpha(tweens, *bannerGroup, 1, 0.5f).SetEase(Platform::Ease::OutCubic), "banner fades in");
    // The resting place is read before the banner is moved, and the tween leads back to it. A
    // banner resting at y = -40 starts at -8 and comes down to -40. The info box does the same
    // over 64 units.
    const float bannerY = bannerRect->anchoredPosition().y;
    bannerRect->SetAnchoredPosition({bannerRect->anchoredPosition().x, bannerY + 32});
    t.Join(Toolkit::TweenAnchoredY(tweens, *bannerRect, bannerY, 0.5f).SetEase(Platform::Ease::OutCubic), "banner comes down");
    bannerRect->transform().SetLocalScale({1, 0.25f, 1});
    // Steps set by time overlap on purpose: the banner unfolds at 0.1 s while it still fades, the
    // info follows at 0.2 s, the battle button at 0.3 s and the title at 0.4 s.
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
        t.At(0.3f, Toolkit::TweenLocalScale(tweens, battleButtonRect->transform(), glm::vec3(1), 0.25f).SetEase(Platform::Ease::OutBack),
             "battle button grows");
    }
    t.At(0.4f, Toolkit::PunchLocalScale(tweens, titleRect->transform(), glm::vec3(0.3f), 0.4f, 2, 0), "title punches");
    openSequence = t.sequence;
}

void ChallengeProgressTrack::AnimateComplete() {
    engine().log().Info("AnimateComplete");
    // From here on Show returns early. The flag stays up after the timeline has ended and falls
    // only in OnChallengeChestPress.
    challengeCompleteShowing = true;
    completeSequence.Kill();
    SetShown(rewardChestContainer, true);
    for (Platform::Component* shown : {static_cast<Platform::Component*>(backgroundFade.get()), static_cast<Platform::Component*>(text.get()),
                                      static_cast<Platform::Component*>(textGlow.get())})
        if (shown) SetShown(&shown->object(), true);
    // No press may reach the chest before the display has settled; the timeline's last callback
    // enables both buttons again.
    for (Platform::Button* button : {backgroundButton.get(), challengeChestButton.get()})
        if (button) button->interactable = false;
    if (backgroundFade) backgroundFade->SetAlpha(0);
    for (Platform::ParticleSystem* effect : {shine.get(), textShine.get()})
        if (effect) effect->Play(true);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    completeSteps.clear();
    Toolkit::Timeline t{tweens, &completeSteps};
    // The callbacks run later and test this reference first, as the track may be gone by then.
    const Platform::Ref<ChallengeProgressTrack> self(*this);
    if (backgroundFade)
        t.Append(Toolkit::TweenAlpha(tweens, *backgroundFade, kCompletionFadeAlpha, 0.5f).SetEase(Platform::Ease::OutQuint), "background fades");
    if (text) {
        Platform::Transform& shown = text->transform();
        shown.SetLocalScale(glm::vec3(0));
        text->SetAnchoredPosition({0, 0});
        t.Append(Toolkit::TweenLocalScale(tweens, shown, glm::vec3(1), 0.7f).SetEase(Platform::Ease::OutBack), "text grows");
        if (textGlow) {
            textGlow->transform().SetLocalScale(glm::vec3(0));
            t.Join(Toolkit::TweenLocalScale(tweens, textGlow->transform(), glm::vec3(1), 0.7f).SetEase(Platform::Ease::OutBack), "glow grows");
        }
        // With a background to fade for 0.5 s, the text grows from 0.5 s to 1.2 s, so this punch
        // starts on a text that is not yet full size. That is why the callbacks here and at the
        // end set the scale to 1 themselves.
        t.At(1.0f, Toolkit::PunchLocalScale(tweens, shown, glm::vec3(0.3f), 0.4f, 2, 0), "text punches");
        t.CallbackAt(1.0f, [self] {
            if (!self) return;
            if (self->text) self->text->transform().SetLocalScale(glm::vec3(1));
            if (self->textEffect) self->textEffect->Play(true);
            self->PlaySound(self->winBurstSfx);
        }, "text bursts");
    }
    if (rewardButtonContainer) {
        rewardButtonContainer->transform().SetLocalScale(glm::vec3(0));
        t.At(1.0f, Toolkit::TweenLocalScale(tweens, rewardButtonContainer->transform(), glm::vec3(1), 0.7f).SetEase(Platform::Ease::OutBack),
             "chest grows");
    }
    // The end chest opens only once the display has settled (the text too: its punch began while
    // it was still growing).
    t.Callback([self] {
        if (!self) return;
        if (self->text) self->text->transform().SetLocalScale(glm::vec3(1));
        for (Platform::Button* button : {self->backgroundButton.get(), self->challengeChestButton.get()})
            if (button) button->interactable = true;
    }, "chest opens");
    completeSequence = t.sequence;
}

void ChallengeProgressTrack::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// Runs on every step of a counting tween. The label changes each time, but a bounce and its sound
// start only if none is running and the count has moved since the last one. A bounce lasts 0.1 s,
// so a count of 0.5 s gives about five sounds, not one for each frame.
void ChallengeProgressTrack::CounterStep(bool gold) {
    int32_t& count = gold ? currentGoldCount : currentCardCount;
    int32_t& previous = gold ? prevGoldBounceNumber : prevCardBounceNumber;
    bool& bouncing = gold ? goldQtyBouncing : cardQtyBouncing;
    const Platform::Ref<Platform::Text>& label = gold ? currentGoldLabel : currentCardLabel;
    SetText(label, Platform::FormatNumber(count, "N0"));
    if (bouncing || count == previous || !label) return;
    bouncing = true;
    Platform::Transform& t = label->transform();
    // Each punch starts from normal size, so repeated bounces cannot add up.
    t.SetLocalScale(glm::vec3(1));
    Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), t, glm::vec3(0.2f), 0.1f, 10, 1)
        .OnComplete([self = Platform::Ref<ChallengeProgressTrack>(*this), gold] {
            // The count to compare with is taken when the bounce ends. If it starts at 110 and the
            // count has reached 125 by then, the next bounce waits for a value other than 125. A
            // tween that stopped during the bounce thus causes no extra one.
            if (!self) return;
            (gold ? self->goldQtyBouncing : self->cardQtyBouncing) = false;
            (gold ? self->prevGoldBounceNumber : self->prevCardBounceNumber) = gold ? self->currentGoldCount : self->currentCardCount;
        });
    PlaySound(gold ? goldIncreaseSfx : cardIncreaseSfx);
}

// AnimateWin's tween writes the count through this setter, which is how each step reaches the
// label. SetCardCount does the same for the cards.
void ChallengeProgressTrack::SetGoldCount(int32_t gold) {
    currentGoldCount = gold;
    CounterStep(true);
}

void ChallengeProgressTrack::SetCardCount(int32_t cards) {
    currentCardCount = cards;
    CounterStep(false);
}

// Expects a track drawn while victoryPending was up, and so one win behind. It clears the flag at
// once, which makes DisplayedWins return the full count, then plays the win's effects and adds one
// win's gold and cards.
void ChallengeProgressTrack::AnimateWin() {
    animateWinInProgress = true;
    victoryPending = false;
    winSequence.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    winSteps.clear();
    Toolkit::Timeline t{tweens, &winSteps};
    const Platform::Ref<ChallengeProgressTrack> self(*this);
    // Without icon or label only this part is skipped; the counting and the closing redraw still
    // follow.
    if (progressChallengeIcon && winsLabel) {
        Platform::Transform& icon = progressChallengeIcon->transform();
        icon.SetLocalScale(glm::vec3(1));
        progressChallengeIcon->SetColor(Platform::Colors::Black);
        t.Append(Toolkit::TweenLocalScale(tweens, icon, glm::vec3(0.6f), 0.8f).SetEase(Platform::Ease::OutQuart), "icon gathers");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, {0.5f, 0.5f, 0.5f, 1}, 0.8f).SetEase(Platform::Ease::OutQuart),
               "icon greys");
        t.Append(Toolkit::TweenLocalScale(tweens, icon, glm::vec3(1.5f), 0.15f).SetEase(Platform::Ease::InSine), "icon bursts");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, Platform::Colors::White, 0.15f), "icon lights");
        t.Callback([self] {
            if (!self) return;
            const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(self->engine()));
            // Reads the wins when the step runs, as the icon bursts, so the label takes the
            // player's count at that moment. Until then it shows the old number.
            SetText(self->winsLabel, std::to_string(state ? state->Wins : 0));
            if (self->winEffect) self->winEffect->Play(true);
            self->PlaySound(self->winBurstSfx);
        }, "wins counted");
        t.Append(Toolkit::TweenLocalScale(tweens, icon, glm::vec3(1), 0.5f).SetEase(Platform::Ease::OutBack), "icon settles");
        Platform::Transform& wins = winsLabel->transform();
        wins.SetLocalScale(glm::vec3(1));
        t.Join(Toolkit::TweenLocalScale(tweens, wins, glm::vec3(1.25f), 0.5f).SetEase(Platform::Ease::OutQuart), "wins grow");
        t.Join(Toolkit::TweenColor(tweens, *progressChallengeIcon, Platform::Colors::Black, 0.5f).SetEase(Platform::Ease::OutQuart),
               "icon darkens");
        t.Append(Toolkit::TweenLocalScale(tweens, wins, glm::vec3(1), 0.25f).SetEase(Platform::Ease::OutBack), "wins settle");
    }
    const SDD::ChestContentsRarityRule noChest;
    const SDD::ChestContentsRarityRule& chest = challenge.ChestContents ? *challenge.ChestContents : noChest;
    // Starting from the present count means the first bounce waits until the gold has really
    // changed. The cards are prepared the same way.
    prevGoldBounceNumber = currentGoldCount;
    using C = ChallengeProgressTrack;
    // The goal is one win's share above the count on display, for instance 175 to 200 at 25 per
    // win. The cards are appended after it, so the two counts run one after the other.
    t.Append(Toolkit::TweenMemberOf(*this, &C::currentGoldCount, &C::SetGoldCount, currentGoldCount + chest.GoldMinPerTier, 0.5f),
             "gold counts up");
    prevCardBounceNumber = currentCardCount;
    t.Append(Toolkit::TweenMemberOf(*this, &C::currentCardCount, &C::SetCardCount, currentCardCount + chest.CardCountPerTier, 0.5f),
             "cards count up");
    t.Callback([self] {
        if (!self) return;
        self->animateWinInProgress = false;
        // With victoryPending already down, this redraw counts the new win, so bar, dividers and
        // buttons catch up with what was just animated.
        if (ChallengesUI* page = ChallengesUI::instance(self->engine())) page->ShowChallengeProgress(true);
    }, "track redrawn");
    winSequence = t.sequence;
}

// Clears lossPending first, as AnimateWin does with its flag, then brings in the new loss's mark
// and rattles the slots before the redraw.
void ChallengeProgressTrack::AnimateLoss() {
    animateLossInProgress = true;
    lossPending = false;
    lossSequence.Kill();
    Platform::Engine& eng = engine();
    ChallengesUI* page = ChallengesUI::instance(eng);
    // Without a loss limit the losses are not displayed, so there is nothing to animate and the
    // redraw comes at once.
    if (challenge.MaxLosses == 0) {
        animateLossInProgress = false;
        if (page) page->ShowChallengeProgress(false);
        return;
    }
    const SDD::ChallengeState* state = Game::StateOf(ChallengeContext::Of(eng));
    const int32_t losses = state ? state->Losses : 0;
    Platform::Tweens& tweens = Platform::Tweens::Of(eng);
    lossSteps.clear();
    Toolkit::Timeline t{tweens, &lossSteps};
    const Platform::Ref<ChallengeProgressTrack> self(*this);
    // Only a mark there is animates; the redraw comes either way.
    if (losses >= 1 && static_cast<size_t>(losses) <= lossMarks.size() && lossMarks[static_cast<size_t>(losses - 1)]) {
        // The state already includes the new loss, so its mark has the index losses - 1: the
        // second loss animates lossMarks[1].
        Platform::RectTransform& mark = *lossMarks[static_cast<size_t>(losses - 1)];
        // The last redraw lit one mark fewer, because the loss was still pending, and so left this
        // one hidden.
        mark.object().SetActive(true);
        t.Callback([self] {
            if (self) self->PlaySound(self->lossShowSfx);
        }, "loss shows");
        if (auto* group = mark.object().Find<Platform::CanvasGroup>()) {
            group->SetAlpha(0);
            t.Append(Toolkit::TweenAlpha(tweens, *group, 1, 0.3f).SetEase(Platform::Ease::InQuart), "mark fades in");
        }
        // The mark begins at twice its size. InQuart starts slowly and ends fast, so it reaches
        // its normal size at speed, right before the hit sound.
        mark.transform().SetLocalScale(glm::vec3(2));
        t.Join(Toolkit::PunchLocalScale(tweens, mark.transform(), glm::vec3(2.2f), 0.3f, 2, 0), "mark punches");
        t.Append(Toolkit::TweenLocalScale(tweens, mark.transform(), glm::vec3(1), 0.8f).SetEase(Platform::Ease::InQuart),
                 "mark lands");
        t.Callback([self] {
            if (self) self->PlaySound(self->lossHitSfx);
        }, "loss hits");
        if (lossLabelRect) {
            t.Append(Toolkit::PunchLocalScale(tweens, lossLabelRect->transform(), glm::vec3(0.2f), 0.3f, 2, 0), "losses punch");
            t.Join(ShakeAnchored(tweens, *lossLabelRect, 10, 0.8f), "losses shake");
        }
        // Every slot rattles with them.
        for (const auto& each : lossMarks) {
            // The slot is the mark's parent, so empty slots shake too. Missing marks and parents
            // without a rect are passed over.
            Platform::GameObject* slot = each ? each->object().parent() : nullptr;
            auto* rect = slot ? slot->Find<Platform::RectTransform>() : nullptr;
            if (!rect) continue;
            t.Join(ShakeRotationZ(tweens, rect->transform(), 12, 0.8f), "slot turns");
            t.Join(ShakeAnchored(tweens, *rect, 6, 0.8f), "slot shakes");
        }
    }
    t.Callback([self] {
        if (!self) return;
        self->animateLossInProgress = false;
        if (ChallengesUI* p = ChallengesUI::instance(self->engine())) p->ShowChallengeProgress(true);
    }, "track redrawn");
    lossSequence = t.sequence;
}

// Each mirror has its own tween handle, passed by reference so that the next call can stop the
// fade before it. Without a canvas group nothing fades.
void ChallengeProgressTrack::FadeMirror(const Platform::Ref<Platform::GameObject>& mirror, Platform::Tween& tween, float alpha,
                                        float delay) {
    if (!mirror) return;
    Platform::CanvasGroup* group = mirror->Find<Platform::CanvasGroup>();
    if (!group) return;
    // Also ends a fade that is still in its delay: showing a mirror within kMirrorHideDelay of
    // hiding it cancels the fade-out before it begins.
    tween.Kill();
    tween = Toolkit::TweenAlpha(Platform::Tweens::Of(engine()), *group, alpha, kMirrorFadeSeconds).SetDelay(delay);
}

void ChallengeProgressTrack::ShowRunePoints() {
    SetShown(runePointsUI, true);
    FadeMirror(runePointsUI, runeFade_, 1, 0);
}

// Hiding only fades to transparent. The object itself stays active, so ShowRunePoints can fade it
// back from whatever alpha it has reached.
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

// Starts the transition from the battle button, waits as long as the transition asks, then goes to
// the rune screen or straight into the battle. Without a transition the wait is 0.
Platform::Routine ChallengeProgressTrack::DoStartBattle() {
    Platform::Engine& eng = engine();
    float wait = 0;
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(eng)) {
        // The transition starts from the icon's place on screen, or from the origin if there is no
        // icon.
        const glm::vec3 from = battleButtonIcon ? battleButtonIcon->transform().Position() : glm::vec3(0.0f);
        SetShown(battleButtonIcon, false);
        wait = transition->TransitionToLoading(from, false);
    }
    co_await Platform::WaitSeconds(wait);
    // Fetched only after the wait, since player and menu may have changed in the meantime.
    const ChallengeContext context = ChallengeContext::Of(eng);
    RuneSelectionUI* runes = context.menu ? context.menu->runeSelectionUI.get() : nullptr;
    if (challenge.allowRune && runes) {
        // Only the rune screen's battle button goes on into the battle.
        runes->Show(true, [self = Platform::Ref<ChallengeProgressTrack>(*this)] {
            if (self) self->EnterBattle();
        });
    } else {
        // Reached for challenges without runes, and also for those with runes when there is no
        // rune screen to show.
        EnterBattle();
    }
}

void ChallengeProgressTrack::EnterBattle() {
    if (GameMaster* master = GameMaster::instance(engine())) {
        // Set before the scene loads, so that a flag left from a friendly battle is not carried
        // into this one.
        master->inFriendlyBattle = false;
        master->LoadBattleRelayScene(true, nullptr);
    }
    // Undoes the hiding in DoStartBattle, even if there was no game master to load the battle.
    SetShown(battleButtonIcon, true);
}

// Collects the pending reward: it lifts the blocks, passes the amounts to the header and the
// chests and cards to the chest popup, then clears the reward and redraws. With nothing pending it
// does nothing, so a second press has no effect.
void ChallengeProgressTrack::OnOneTimeRewardProgressPress() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    // A reference to the shared slot, not a copy, so everything that needs the reward has to read
    // it before the reset below.
    auto& pending = shared(eng).pendingOneTimeReward;
    if (!context || !pending) return;
    // The battle's end screen blocked the clicks and the swiping until the reward was collected.
    if (TutorialUI* tutorial = TutorialUI::instance(eng)) SetShown(tutorial->clickBlock, false);
    // Releases only the reward's lock. The lock of a finished run has its own id and stays until
    // the end chest is pressed.
    if (context.menu) context.menu->SetScrollLock(false, kRewardScrollLockId);
    // The chests' gold and gems come with the chest popup: the header counts them no second time.
    if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(eng); header && pending->ChestPayloads)
        for (const auto& chest : *pending->ChestPayloads) {
            if (!chest.Reward) continue;
            if (chest.Reward->Gold > 0) header->RemoveGoldDiff(chest.Reward->Gold);
            if (chest.Reward->Gems > 0) header->RemoveGemDiff(chest.Reward->Gems);
        }
    if (context.menu) {
        context.menu->AddHeaderStats(pending->GoldAwarded, pending->GemsAwarded, 0, pending->DustAwarded, pending->RunesAwarded,
                                     {0, 0, 0}, {1.5f, -1, 0}, {0, 0, 0}, {1.5f, 1, 0}, {0, 0, 0}, {});
        context.menu->OnHeaderStatsRefreshed.Invoke();
        // Both lists have to be present, but one may be empty: a reward of cards alone still opens
        // the chest popup, and one of plain gold does not.
        if (pending->ChestPayloads && pending->CardPayloads && (!pending->ChestPayloads->empty() || !pending->CardPayloads->empty()))
            if (ChestPopupUI* chests = context.menu->chestPopupUI.get()) {
                chests->QueueRewards(pending->CardPayloads, pending->ChestPayloads,
                                     pending->Player ? &*pending->Player : nullptr, nullptr);
                // Also leaves the flag that later dividers follow, so those made by the redraw
                // below do not draw over the chest popup either.
                SetDividerCanvases(false);
            }
    }
    // Has to come before the redraw. If the reward were still pending, StateOf would give the
    // divider Earned again and its popup would reopen; now it becomes Collected.
    pending.reset();
    // Its popup goes with the redraw, before any release could close it.
    rewardPopupVisible = false;
    if (ChallengesUI* page = ChallengesUI::instance(eng)) page->ShowChallengeProgress(false);
}

// Ends the completion display and asks the server to open the end chest. The request depends on
// the run really being over, while the display is cleared in either case.
void ChallengeProgressTrack::OnChallengeChestPress() {
    Platform::Engine& eng = engine();
    const ChallengeContext context = ChallengeContext::Of(eng);
    if (!context) return;
    // The markers go while the chest popup shows the chest (which turns them back on); with no
    // chest to show they stay.
    const SDD::ChallengeState* state = Game::StateOf(context);
    if (state && RunOver(challenge, state->Wins, state->Losses)) {
        SetDividerCanvases(false);
        std::make_shared<OpenChallengeChestWebRequest>(eng)->Send(challenge.ChestContents && challenge.ChestContents->Drafts > 0);
    }
    if (rewardCanvas) rewardCanvas->SetEnabled(false);
    for (Platform::ParticleSystem* effect : {shine.get(), textShine.get(), textEffect.get()})
        if (effect) effect->Stop(true, Platform::ParticleSystem::StopBehavior::StopEmittingAndClear);
    // Lets Show draw the track again after AnimateComplete had blocked it.
    challengeCompleteShowing = false;
    // One request per run: the chest's reply moves the page to the list.
    for (Platform::Button* button : {backgroundButton.get(), challengeChestButton.get()})
        if (button) button->interactable = false;
    if (context.menu) context.menu->SetScrollLock(false, kCompletionScrollLockId);
}

// Switches the canvases of the dividers present now and records the choice for those built later.
// Both halves are needed, because every Show replaces the dividers.
void ChallengeProgressTrack::SetDividerCanvases(bool isActive) {
    if (progressBarSeparatorParent) {
        Platform::Transform& slots = progressBarSeparatorParent->transform();
        for (size_t i = 0; i < slots.ChildCount(); ++i)
            if (auto* divider = slots.Child(i).object().Find<ChallengeProgressDivider>(); divider && divider->dividerOneTimeContainer)
                if (auto* canvas = divider->dividerOneTimeContainer->Find<Platform::Canvas>()) canvas->SetEnabled(isActive);
    }
    // The flag has the opposite sense of the argument, and it is set even when there is no slot
    // parent.
    shared(engine()).disableDividerRendering = !isActive;
}

void ChallengeProgressTrack::DoTimerUpdate() {
    if (IsActiveAndEnabled()) StartRoutine(Countdown());
}

// Has no end of its own, not even after the challenge's end time; it runs until its routine is
// stopped. That is why Show stops the old one before starting another.
Platform::Routine ChallengeProgressTrack::Countdown() {
    for (;;) {
        // Looks again every frame while there is no game master or a win waits to be played, so
        // the label resumes without a further call.
        if (!GameMaster::instance(engine()) || victoryPending) {
            co_await Platform::NextFrame();
            continue;
        }
        const DateTime now = ChallengeNow(engine());
        // The qualified name picks the text helper, since a plain Countdown here would mean this
        // routine. Before the start the label counts to the start, then to the end. At exactly
        // startTime it already counts to the end, and from endTime on it is hidden.
        if (now < startTime) SetText(timeRemainingLabel, Game::Countdown(engine(), "StartsIn", now, startTime));
        else if (now < endTime) SetText(timeRemainingLabel, Game::Countdown(engine(), "EndsIn", now, endTime));
        else if (timeRemainingLabel) SetShown(&timeRemainingLabel->object(), false);
        // The time is read afresh each second instead of being counted down, so a late wake-up
        // does not add to an error.
        co_await Platform::WaitSeconds(1.0f);
    }
}

}  // namespace Quarrystone::Drovn::Game
