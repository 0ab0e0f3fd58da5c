/*
 * Shows rewards one at a time as a chain of routines, tweens and taps. QueueRewards fills the card
 * and chest queues and ShowNextQueuedReward starts the first entry, either as a lone card or as a
 * chest that drops, opens and deals face-down cards. A tap takes a card from the fan, FlipRoutine
 * turns it and LandCard shows it on the reward card and counts the amounts up. When the fan is
 * empty a tap closes the popup, and CloseUI asks the queue for the next reward. The tracking flags
 * decide what a tap does, so they have to be reset before a reward is set up, never after.
 */
#include "ui/shop/chest_popup/chest_reward_popup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/names.h"
#include "server/card_requests.h"
#include "server/device_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ref;

namespace {

// The highest display level: a card there is maxed.
constexpr int32_t kRewardMaxDisplayLevel = SDD::Card::MaxLevel + 1;
// Known rarities run from 0 to 4. They follow the three currencies in the default sound lists,
// which is why those lists hold eight entries.
constexpr int32_t kRewardRarities = 5;

// The localization key is the card's entry in the name table plus "_Name". A missing rule, or an
// id outside the table, gives an empty name and no lookup.
std::string RewardCardName(Platform::Engine& engine, const SDD::MetaCardRule* rule) {
    if (!rule || rule->CardId < 0 || static_cast<size_t>(rule->CardId) >= SDD::Names::CardNames.size()) return {};
    return Toolkit::TextOrKey(engine, std::string(SDD::Names::CardNames[static_cast<size_t>(rule->CardId)]) + "_Name");
}

// Guards the uses of a rarity as an index or key: callers hide the rarity sprite, or pass -1 on to
// the sound and effect lists, when this is false.
bool RewardRarityKnown(int32_t rarity) { return rarity >= 0 && rarity < kRewardRarities; }

// A rarity's colour, or none for a rarity the list lacks (that tint is skipped).
std::optional<Platform::Color> RewardRarityColor(const SpriteManager* sprites, int32_t rarity) {
    if (!sprites || rarity < 0 || static_cast<size_t>(rarity) >= sprites->cardRarityColor.size()) return std::nullopt;
    return sprites->cardRarityColor[static_cast<size_t>(rarity)];
}


// The field is passed as a pointer to member, so one function serves gold, gems and dust. Without
// a player or progress record the balance counts as 0.
int32_t RewardBalance(const SDD::Player* player, int32_t SDD::PlayerProgress::*field) {
    return player && player->PlayerProgress ? (*player->PlayerProgress).*field : 0;
}

// The pointer leads into the player's own card list, so it must not be kept past that record. Null
// means the card is not owned or there is no list to search.
const SDD::Card* RewardOwnedCard(const SDD::Player* player, int32_t cardId) {
    if (!player || !player->PlayerProgress || !player->PlayerProgress->Cards) return nullptr;
    for (const SDD::Card& c : *player->PlayerProgress->Cards)
        if (c.CardId == cardId) return &c;
    return nullptr;
}

// Options may exist and still offer nothing. Each pick removes the front card of the option lists,
// so this turns false once the draft is used up.
bool RewardHasDraftOptions(const std::vector<std::vector<SDD::CardRewardObject>>& options) {
    return std::any_of(options.begin(), options.end(), [](const auto& list) { return !list.empty(); });
}

// A fan position's fraction: the middle for one card, thirds for two, even steps otherwise.
float RewardFanFraction(size_t i, size_t n) {
    // The general formula would divide 0 by 0 for a single card.
    if (n == 1) return 0.5f;
    // Two cards stand at 0.33 and 0.66 instead of at the far ends. Four cards, by the general
    // formula below, stand at 0, 1/3, 2/3 and 1.
    if (n == 2) return static_cast<float>(i + 1) * 0.33f;
    return static_cast<float>(i) / static_cast<float>(n - 1);
}

}  // namespace

// ----- the draft choice button -----

void DraftChoiceUI::Initialize(ChestRewardPopup* popup, int32_t optionIndex, const SDD::CardRewardObject& offered,
                               const SDD::Player* /*player*/) {
    // The button keeps a reference to the popup, which may be empty; OnPress tests it before
    // reporting the pick.
    chestUI_ = popup ? Ref<ChestRewardPopup>(*popup) : Ref<ChestRewardPopup>();
    index = optionIndex;
    card_ = offered;
    if (SpriteManager* sprites = SpriteManager::instance(engine()))
        sprites->SetCardArt(offered.CardId, cardFace.get(), cardBorder.get(), ulmogBorder.get());
    if (quantity) quantity->SetText(offered.NewCard ? Toolkit::TextOrKey(engine(), "New Card") : "x" + std::to_string(offered.Quantity));
    // Name, rarity and progress stay hidden while the button flies in and turns. The popup calls
    // ShowProgress when the turn is over.
    HideProgress();
}

// Fills in the details under the turned card from the player's record and the rules. The record is
// the popup's copy and does not contain the offered cards as a gain shown here: the bar stands at
// what the player owns.
void DraftChoiceUI::ShowProgress(const SDD::Player* player) {
    Platform::Engine& app = engine();
    GameMaster* master = GameMaster::instance(app);
    const SDD::MetaRuleset* rules = master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
    const SDD::MetaCardRule* rule = rules ? rules->GetCardRule(card_.CardId) : nullptr;
    Toolkit::Show(cardName, true);
    if (cardName) cardName->SetText(RewardCardName(app, rule));
    const SpriteManager* sprites = SpriteManager::instance(app);
    Toolkit::Show(raritySprite, RewardRarityKnown(static_cast<int32_t>(card_.Rarity)));
    if (raritySprite && sprites)
        raritySprite->sprite = sprites->SpriteAt(sprites->raritySprites, static_cast<int32_t>(card_.Rarity), "raritySprites");
    const SDD::Card* owned = RewardOwnedCard(player, card_.CardId);
    // A card the player does not own has no level to show, so its name and rarity, set above,
    // stand alone.
    if (!owned || !rules) {
        Toolkit::Show(progressionDisplay, false);
        return;
    }
    if (levelText) levelText->SetText(Platform::Localization::Of(app).Format("LevelDisplay", {owned->DisplayLevel()}));
    Toolkit::Show(progressionDisplay, true);
    // The three progress calls share one try. A throw can come after the slider was already
    // written, so the handler hides the whole progress block instead of leaving it half filled.
    try {
        if (progresSlider) progresSlider->SetValueWithoutNotify(owned->ProgressBarValue(*rules));
        if (levelProgressText)
            levelProgressText->SetText(owned->ProgressBarDisplayText(*rules, [&](std::string_view key) { return Toolkit::TextOrKey(app, key); }));
        const bool upgrade = owned->CanUpgrade(*rules);
        if (sprites) {
            if (sliderFill) sliderFill->color = upgrade ? sprites->XPBarUpgrade : sprites->XPBarNormal;
            if (levelUpArrow) levelUpArrow->sprite = upgrade ? sprites->upgradeUpgradeArrow : sprites->normalUpgradeArrow;
            if (fillBG) fillBG->sprite = upgrade ? sprites->upgradeUpgradeBG : sprites->normalUpgradeBG;
        }
    } catch (const std::exception& error) {
        // A card the rules cannot level: its name and rarity without progress.
        app.log().Warning(std::string("Draft choice without progress: ") + error.what());
        Toolkit::Show(progressionDisplay, false);
    }
}

void DraftChoiceUI::HideProgress() {
    Toolkit::Show(cardName, false);
    Toolkit::Show(raritySprite, false);
    Toolkit::Show(progressionDisplay, false);
}

// Reports the option's index, not its place among the buttons. The details are hidden at once,
// because the button goes on moving for a while before it is destroyed.
void DraftChoiceUI::OnPress() {
    if (chestUI_) chestUI_->OnCardDraftChoiceClick(index);
    HideProgress();
}

// ----- the popup: services -----

void ChestRewardPopup::OnCreate() {
    // Lists already filled are kept. The order is fixed by the reward type used as index: 0 gold,
    // 1 gems, 2 dust, then the rarities from the lowest up.
    if (flipCardSounds.empty())
        flipCardSounds = {"FlipGold", "FlipGems", "FlipDust", "FlipCommon", "FlipUncommon", "FlipRare", "FlipHeroic", "FlipUlmog"};
    // Has to follow the block above, or an empty flip list would be copied.
    if (newCardSounds.empty()) newCardSounds = flipCardSounds;
    if (placeCardImpactSounds.empty())
        placeCardImpactSounds = {"ImpactGold", "ImpactGems", "ImpactDust", "ImpactCommon", "ImpactUncommon", "ImpactRare",
                                 "ImpactHeroic", "ImpactUlmog"};
}

// ShowPopup, ShowNextQueuedReward and CloseUI return early when this is false and afterwards use
// the master and its pmc without testing them again. The const_cast is there because engine() is
// needed from a const method.
bool ChestRewardPopup::HasController() const {
    GameMaster* master = GameMaster::instance(const_cast<ChestRewardPopup*>(this)->engine());
    return master && master->pmc;
}

// May be null. The reveal code then falls back to the rarity carried by the reward itself and
// shows no card name.
const SDD::MetaRuleset* ChestRewardPopup::MetaRules() const {
    GameMaster* master = GameMaster::instance(const_cast<ChestRewardPopup*>(this)->engine());
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

// A null record leaves the last one in place. The pointer comparison covers ShowNextQueuedReward,
// which passes the held record back in through ReceiveChestReward; copying it again would gain
// nothing.
void ChestRewardPopup::KeepPlayer(const SDD::Player* p) {
    // The record is copied: the reply's own is installed (and later replaced) by the model.
    if (p && p != player_.get()) player_ = std::make_shared<const SDD::Player>(*p);
}

void ChestRewardPopup::Sound(const std::string& name) {
    if (name.empty()) return;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

// An index outside the list is silent. Callers rely on this and pass -1 for a rarity that is not
// known.
void ChestRewardPopup::SoundAt(const std::vector<std::string>& list, int64_t index) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) Sound(list[static_cast<size_t>(index)]);
}

void ChestRewardPopup::Trace(std::string_view header, std::string_view message) {
    std::make_shared<WebTraceMessage>(engine())->Send(header, message);
}

// A trigger the animator lacks is skipped, so chest art with fewer animations can still be used.
void ChestRewardPopup::SetTrigger(const Ref<Platform::Animator>& animator, std::string_view trigger) {
    if (animator && animator->HasParameter(trigger)) animator->SetTrigger(trigger);
}

// The caller holds the returned reference and gives it to DestroyEffect later. It is empty when
// the prefab or the parent is missing. Position and scale are reset so that the effect sits
// exactly on its parent, whatever the prefab stored.
Ref<Platform::GameObject> ChestRewardPopup::PlayEffect(const Platform::Prefab& prefab, Platform::RectTransform* parent) {
    if (!prefab || !parent) return {};
    Platform::GameObject& effect = engine().Instantiate(prefab, &parent->transform());
    effect.transform().SetLocalPosition(glm::vec3(0.0f));
    effect.transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* particles = effect.Find<Platform::ParticleSystem>()) particles->Play();
    return Ref<Platform::GameObject>(effect);
}

// The reference is cleared even if the object has already gone, so a second call does nothing.
void ChestRewardPopup::DestroyEffect(Ref<Platform::GameObject>& effect) {
    if (effect) engine().Destroy(*effect);
    effect = {};
}

// A shake cut short would leave the popup off centre, and the next one would start from there. The
// running tween is therefore killed and the position set back to zero first.
void ChestRewardPopup::Shake(float duration, float strength, int vibrato) {
    if (!mainRect) return;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    tweens.KillTarget(*mainRect);
    mainRect->SetAnchoredPosition({0, 0});
    Toolkit::ShakeAnchoredPosition(tweens, *mainRect, glm::vec3(strength, strength, 0), duration, vibrato, /*wholeUnits=*/true);
}

// ----- the queue -----

void ChestRewardPopup::QueueRewards(const Cards& cards, const Chests& chests, const SDD::Player* p, IOfferSource* source) {
    // A new call replaces what was still queued; it does not add to it.
    cardQueue.clear();
    chestQueue.clear();
    offerSource = source;
    const bool none = (!cards || cards->empty()) && (!chests || chests->empty());
    if (none && offerSource) {
        // The source is taken out of the member before it is called, so it is told once, and a
        // call back into this popup finds no source left.
        IOfferSource* told = std::exchange(offerSource, nullptr);
        told->FinishSpecialOfferRewardAnimation();
        return;
    }
    if (cards) cardQueue = *cards;
    if (chests)
        for (const SDD::ChestOpenPayload& chest : *chests) chestQueue.push_back({chest.ChestId, chest.Tier, chest.Reward});
    KeepPlayer(p);
    ShowNextQueuedReward();
}

// Starts at most one reward and returns; CloseUI calls it again when that one is closed. Cards go
// before chests. Without a controller the queues stay as they are, to be shown by a later call.
void ChestRewardPopup::ShowNextQueuedReward() {
    if (!HasController()) return;
    if (!cardQueue.empty()) {
        // The card is copied and taken off the queue before it is shown, because ShowCardReward
        // subtracts the cards still queued from the count it starts at and must not subtract this
        // one.
        const CardReward card = cardQueue.front();
        cardQueue.erase(cardQueue.begin());
        StartSingleCardReward(card);
        return;
    }
    // A queued chest without a reward would wait for one forever: it is passed over.
    const auto firstWithReward = std::find_if(chestQueue.begin(), chestQueue.end(), [](const QueuedChest& c) { return c.Reward.has_value(); });
    if (firstWithReward != chestQueue.begin()) {
        engine().log().Warning("Queued chests without a reward are not shown");
        chestQueue.erase(chestQueue.begin(), firstWithReward);
    }
    if (!chestQueue.empty()) {
        // Taken off the queue first: its own reward is not one still to come.
        QueuedChest next = std::move(chestQueue.front());
        chestQueue.erase(chestQueue.begin());
        const SDD::MetaRuleset* rules = MetaRules();
        // A tier matters for the prestige chest alone; other chests get 0. The test for an id
        // above 0 is needed because missing rules give 0, which a chest with id 0 would otherwise
        // match.
        const int32_t prestige = rules ? rules->GetChestIDByName(SpriteManager::PrestigeChestName) : 0;
        Initialize(next.ChestId, prestige > 0 && next.ChestId == prestige ? next.Tier : 0);
        ReceiveChestReward(*next.Reward, player_.get());
        return;
    }
    // Reached when both queues are empty, so this is the end of the whole run: the challenge
    // dividers come back and the offer source, if there is one, is told once.
    if (ChallengesUI* challenges = ChallengesUI::instance(engine()); challenges && challenges->challengeProgressUI)
        challenges->challengeProgressUI->SetDividerCanvases(true);
    if (IOfferSource* told = std::exchange(offerSource, nullptr)) told->FinishSpecialOfferRewardAnimation();
}

// ----- preparing and showing -----

void ChestRewardPopup::ResetTrackingState() {
    // Clears what belongs to a single reward: the tap flags, the amounts and the cards. It must
    // run before the new reward's flags and amounts are set, since it would wipe them.
    chestHidden = chestDropping = chestOpening = waitingForReward = cardStackDisplayed = false;
    goldDisplayed = gemsDisplayed = dustDisplayed = rewardQtyBouncing = newCardShowing = cardFlipping = autoFlipPending = false;
    goldDiff = gemDiff = dustDiff = previousBounceNumber = 0;
    cardDiff.clear();
    cardDiffDraft.clear();
    // A new reward ends the routines of the last one: nothing of it may act on this one.
    for (Platform::RoutineId* id : {&autoFlip_, &flip_, &drop_, &opening_, &hide_, &draft_}) {
        // The id is cleared along with the stop, so later code can test it to see whether a
        // routine is running. A routine that reaches this function through its own calls has to
        // clear its id beforehand, or it would be stopped from within.
        if (*id) StopRoutine(*id);
        *id = {};
    }
}

// Prepares a chest and drops it, then leaves the popup waiting for ReceiveChestReward.
// canShowChest has to be set before SetUp, because ShowPopup chooses between chest and lone card
// by it.
void ChestRewardPopup::Initialize(int32_t id, int32_t tier) {
    ResetTrackingState();
    DestroyEffect(chestEffect_);
    DestroyFaceDownCards();
    chestId = id;
    prestigeTier = tier;
    canShowChest = true;
    SetUp();
}

// The common start of a chest and of a single card. Copies stacked up by the last reward are
// removed here and not at closing.
void ChestRewardPopup::SetUp() {
    DestroyCollectedCards();
    DestroyEffect(chestEffect_);
    ShowPopup();
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayNewMusic(chestOpenAmbienceSfx);
}

void ChestRewardPopup::ShowPopup() {
    if (!HasController()) return;
    GameMaster* master = GameMaster::instance(engine());
    // Taken under an id and released by CloseUI under the same id; the two calls have to stay
    // paired.
    if (MainMenuUI* menu = master->pmc->mainMenu.get()) menu->SetScrollLock(true, kScrollLockId);
    if (disabler) disabler->Show();
    ResetDisplay();
    if (!canShowChest) {
        Toolkit::Show(chestContainer, false);
        return;
    }
    Toolkit::Show(chestContainer, true);
    // The replacement, if one is made, becomes the new chestUI, so the closed and open states
    // below are shown on the art that is now in place.
    if (chestUI)
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            if (ChestUI* art = sprites->ReplaceChestUI(chestId, prestigeTier, *chestUI)) chestUI = *art;
    if (chestUI) chestUI->ShowChestClosed();
    SetTrigger(chestAnimator, "DropInChest");
    // OnNextClick ignores taps while this is set. ReceiveChestReward clears it, so an early tap
    // cannot close the popup before its reward has come.
    waitingForReward = true;
    // An inactive popup (the menu scene under a battle) drops nothing: its reward opens nothing
    // either, and the next tap closes it.
    if (!object().ActiveInHierarchy()) return;
    // Stays set for the whole drop, so that a reward arriving meanwhile is held back instead of
    // opening a chest still in the air.
    chestDropping = true;
    drop_ = StartRoutine(DropRoutine());
}

// Returns the reward area to a blank state. ShowPopup uses it before a reward and LandCard before
// each card, and both show again what they need afterwards, so it must come first in either.
void ChestRewardPopup::ResetDisplay() {
    if (mainRect) {
        Platform::Tweens::Of(engine()).KillTarget(*mainRect);
        mainRect->SetAnchoredPosition({0, 0});
    }
    if (rewardInfo) rewardInfo->SetAnchoredPosition({0, 0});
    Toolkit::Show(rewardCard, false);
    if (rewardProgress) rewardProgress->transform().SetLocalScale(glm::vec3(1.0f));
    Toolkit::Show(cardRarityLabel, true);
    Toolkit::Show(cardLevelLabel, true);
    if (cardNameLabel) cardNameLabel->color = Platform::Colors::White;
    // Stops the counting of the previous card before the labels are hidden. Otherwise its updates
    // would go on writing old numbers into labels the next card uses.
    for (Platform::Tween* t : {&textTween, &slideTween, &bounceTween, &rewardInfoSlide, &flipCardNameScale, &flipCardNameFade})
        t->Kill();
    Toolkit::Show(cardCounter, false);
    Toolkit::Show(goldCounter, false);
    Toolkit::Show(gemCounter, false);
    Toolkit::Show(dustCounter, false);
    Toolkit::Show(rewardContainer, false);
    Toolkit::Show(faceDownParent, false);
    Toolkit::Show(newCardBackground, false);
    Toolkit::Show(flipCard, false);
    Toolkit::Show(flipCardNameGroup, false);
    DestroyEffect(currentFlipEffect_);
    for (const Ref<Platform::ParticleSystem>& effect : displayEffects)
        if (effect) effect->Stop();
}

// ----- drop and opening -----

Platform::Routine ChestRewardPopup::DropRoutine() {
    // An id outside the list falls back to entry 1: with four sounds, chest 7 plays entry 1. If
    // the list is shorter than two, SoundAt plays nothing.
    SoundAt(openChestSounds, chestId >= 0 && static_cast<size_t>(chestId) < openChestSounds.size() ? chestId : 1);
    co_await Platform::WaitSeconds(chestDropDuration);
    drop_ = {};
    // The flag falls before the pending reward is looked at, so a reward coming later opens the
    // chest directly.
    chestDropping = false;
    if (chestOpenPending) BeginOpening();
}

// Called when the reward arrives after the drop, or at the end of the drop when it arrived
// earlier. A running opening is stopped first, so two never run side by side. An inactive popup
// opens nothing.
void ChestRewardPopup::BeginOpening() {
    if (!object().ActiveInHierarchy()) return;
    if (opening_) StopRoutine(opening_);
    opening_ = StartRoutine(OpeningRoutine());
}

Platform::Routine ChestRewardPopup::OpeningRoutine() {
    // chestOpening takes over from chestDropping as the flag that blocks taps, and the pending
    // request is used up.
    chestDropping = chestOpenPending = false;
    chestOpening = true;
    SetTrigger(chestAnimator, "OpenChest");
    co_await Platform::WaitSeconds(chestOpenDelay);
    // Uses the same fallback to entry 1 as the drop sound, with the range checked again below
    // because the list may be shorter than two.
    const size_t k = chestId >= 0 && static_cast<size_t>(chestId) < chestEffects.size() ? static_cast<size_t>(chestId) : 1;
    if (k < chestEffects.size()) chestEffect_ = PlayEffect(chestEffects[k], chestEffectParent.get());
    Shake(0.3f, 24, 15);
    // The fan is sized from the amounts ReceiveChestReward stored, so the reward has to be known
    // by now.
    DealFaceDownCards();
    if (chestUI) chestUI->ShowChestOpen();
    // The second wait takes off the first, so the whole opening lasts chestOpenDuration: with a
    // duration of 2 and a delay of 0.5 it waits 1.5 here.
    co_await Platform::WaitSeconds(chestOpenDuration - chestOpenDelay);
    opening_ = {};
    chestOpening = false;
}

Platform::Routine ChestRewardPopup::HideChestRoutine() {
    // Set at the start and not at the end, so that the next card taken during the half second does
    // not start the hiding again.
    chestHidden = true;
    SetTrigger(chestAnimator, "HideChest");
    co_await Platform::WaitSeconds(0.5f);
    hide_ = {};
    Toolkit::Show(chestContainer, false);
}

// ----- the rewards -----

void ChestRewardPopup::ReceiveChestReward(const SDD::ChestReward& reward, const SDD::Player* p) {
    // Works on a copy, because options without a card are cleared here and the rest shrink as
    // picks are made.
    std::vector<std::vector<CardReward>> options = reward.CardRewardChoices.value_or(std::vector<std::vector<CardReward>>{});
    if (!options.empty() && !RewardHasDraftOptions(options)) {
        // Options without a card would wait for a pick nobody can make: the chest is shown without them.
        engine().log().Warning("Chest reward with draft options that offer no card: shown without a draft");
        options.clear();
    }
    const bool draft = !options.empty();
    // Opens a fresh list of picks for this chest. Lists pile up over the queued chests and are
    // sent together by CloseUI, so their order follows the order of the draft chests.
    if (draft) cardDraftChoices.emplace_back();
    // Reported only when the reward does carry a card list and that list is empty; a reward with
    // no list at all, or with a draft, is not traced.
    if (reward.CardRewards && reward.CardRewards->empty() && !draft)
        Trace("Client: Chest Reward Missing", "Client tried to open a chest, but there were no reward cards");
    KeepPlayer(p);
    const SDD::Player* record = player_.get();
    waitingForReward = false;
    goldDiff = reward.Gold;
    gemDiff = reward.Gems;
    dustDiff = reward.Dust;
    cardDiff = reward.CardRewards.value_or(std::vector<CardReward>{});
    cardDiffDraft = std::move(options);
    // The draft's gold is not in the record yet; everything else of this reward is.
    currentGold = RewardBalance(record, &SDD::PlayerProgress::Gold) - (draft ? 0 : goldDiff);
    currentGem = RewardBalance(record, &SDD::PlayerProgress::Gems) - gemDiff;
    currentDust = RewardBalance(record, &SDD::PlayerProgress::CraftingDust) - dustDiff;
    // The record already holds the gains of chests still queued, so these come off the starting
    // balance too. With 500 gold on record, 100 in this chest and 50 in a later one, the counter
    // starts at 350 and runs to 450; the later chest then goes from 450 to 500.
    for (const QueuedChest& later : chestQueue) {
        // The reward being shown is recognised by its address and left out, since its own amounts
        // were handled above.
        if (!later.Reward || &*later.Reward == &reward) continue;
        currentGold -= later.Reward->Gold;
        currentGem -= later.Reward->Gems;
        currentDust -= later.Reward->Dust;
    }
    // During the drop the opening is only noted, and DropRoutine starts it on landing.
    if (chestDropping) chestOpenPending = true;
    else BeginOpening();
}

// Shows one card with no chest. With canShowChest false the fan flips by itself, and with
// chestHidden true TakeNextCard does not try to hide a chest that never appeared.
void ChestRewardPopup::StartSingleCardReward(const CardReward& card) {
    ResetTrackingState();
    DestroyFaceDownCards();
    canShowChest = false;
    chestHidden = true;
    SetUp();
    waitingForReward = false;
    const SDD::Player* record = player_.get();
    currentGold = RewardBalance(record, &SDD::PlayerProgress::Gold);
    currentGem = RewardBalance(record, &SDD::PlayerProgress::Gems);
    currentDust = RewardBalance(record, &SDD::PlayerProgress::CraftingDust);
    // The card brings no currency of its own, so only the chests still queued are taken off the
    // balances.
    for (const QueuedChest& later : chestQueue) {
        if (!later.Reward) continue;
        currentGold -= later.Reward->Gold;
        currentGem -= later.Reward->Gems;
        currentDust -= later.Reward->Dust;
    }
    cardDiff = {card};
    cardDiffDraft.clear();
    // The flag is used up by one card; the next single card gets the offer effect again. A rarity
    // beyond the effect list shows no crafted effect and leaves the old one alone.
    if (showCraftedCardEffect) {
        showCraftedCardEffect = false;
        const SDD::MetaRuleset* rules = MetaRules();
        const SDD::MetaCardRule* rule = rules ? rules->GetCardRule(card.CardId) : nullptr;
        const int32_t rarity = static_cast<int32_t>(rule ? rule->Rarity : card.Rarity);
        if (rarity >= 0 && static_cast<size_t>(rarity) < craftedCardEffect.size())
            DestroyEffect(chestEffect_), chestEffect_ = PlayEffect(craftedCardEffect[static_cast<size_t>(rarity)], chestEffectParent.get());
    } else {
        DestroyEffect(chestEffect_);
        chestEffect_ = PlayEffect(megaOfferCardEffect, chestEffectParent.get());
    }
    Sound(megaOfferCardSound);
    Shake(0.3f, 24, 15);
    DealFaceDownCards();
}

// ----- the face-down cards -----

void ChestRewardPopup::DealFaceDownCards() {
    // One face-down card for each card and each currency that is not zero. A draft adds the length
    // of its first option list, since one card is taken per round however many options there are:
    // two cards, gold, dust and three options of one card each make 2 + 1 + 1 + 1 = 5.
    size_t n = cardDiff.size() + (goldDiff != 0) + (gemDiff != 0) + (dustDiff != 0);
    if (!cardDiffDraft.empty()) n += cardDiffDraft.front().size();
    if (faceDownParent && faceDownCardTemplate)
        for (size_t i = 0; i < n; ++i) {
            Platform::GameObject& card = engine().Instantiate(faceDownCardTemplate, &faceDownParent->transform());
            card.transform().SetLocalScale(glm::vec3(1.0f));
            auto* rect = card.Find<Platform::RectTransform>();
            if (!rect) continue;
            // New cards start below the fan and travel to their places in ArrangeFaceDownCards.
            rect->SetAnchoredPosition({0, -200});
            faceDownCards.emplace_back(*rect);
            Sound(placeFaceDownCardSound);
        }
    ArrangeFaceDownCards();
}

// Spreads the cards that are left over the whole fan. It runs after dealing and again after each
// card taken, so the gap closes.
void ChestRewardPopup::ArrangeFaceDownCards() {
    Toolkit::Show(faceDownParent, true);
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const size_t n = faceDownCards.size();
    for (size_t i = 0; i < n; ++i) {
        Platform::RectTransform* rect = faceDownCards[i].get();
        if (!rect) continue;
        // The fraction drives position, height and angle together: 0 is the left end, tilted by
        // the full positive angle, and 1 is the right end, tilted by the negative one.
        const float t = RewardFanFraction(i, n);
        const glm::vec2 to{std::round(std::lerp(-faceDownMaxWidth, faceDownMaxWidth, t)),
                           std::round(std::lerp(-faceDownMaxOffset, 0.0f, faceDownOffsetCurve.Evaluate(t)))};
        // The last card moves first. With four cards and a spread of 0.4 the delays are 0.3, 0.2,
        // 0.1 and 0, so the longest delay stays below the spread.
        const float delay = faceDownArrangeDelaySpread / static_cast<float>(n) * static_cast<float>(n - 1 - i);
        // Tweens of the last arrangement may still be running. Both the rect and its object are
        // cleared, so one registered on either cannot pull against the new move.
        tweens.KillTarget(*rect);
        tweens.KillTarget(rect->object());
        Toolkit::TweenAnchoredPosition(tweens, *rect, to, faceDownArrangeDuration).SetDelay(delay);
        Toolkit::TweenRotationZ(tweens, rect->transform(), std::lerp(faceDownMaxAngle, -faceDownMaxAngle, t), faceDownArrangeDuration)
            .SetDelay(delay);
        Toolkit::TweenLocalScale(tweens, rect->transform(), glm::vec3(1.0f), faceDownArrangeDuration).SetDelay(delay);
    }
    // For a chest the player taps for the next card. A single card goes on to the automatic flip,
    // which is started anew with every arrangement.
    if (canShowChest) return;
    if (autoFlip_) StopRoutine(autoFlip_);
    autoFlip_ = {};
    autoFlipPending = false;
    if (object().ActiveInHierarchy()) autoFlip_ = StartRoutine(AutoFlipRoutine());
}

Platform::Routine ChestRewardPopup::AutoFlipRoutine() {
    autoFlipPending = true;
    // The spread is longer than the longest delay, so the cards are at rest when the flip starts.
    co_await Platform::WaitSeconds(faceDownArrangeDuration + faceDownArrangeDelaySpread);
    // Has to be cleared before OnNextClick, which ignores calls while it is set.
    autoFlipPending = false;
    // The id is dropped first, because the tap leads back to ArrangeFaceDownCards, which stops the
    // routine behind this id and would stop this one while it is running.
    autoFlip_ = {};
    if (!cardFlipping) OnNextClick();
}

void ChestRewardPopup::DestroyFaceDownCards() {
    // The list may hold references whose object is gone; those are dropped without a destroy call.
    while (!faceDownCards.empty()) {
        if (faceDownCards.back()) engine().Destroy(faceDownCards.back()->object());
        faceDownCards.pop_back();
    }
}

void ChestRewardPopup::DestroyCollectedCards() {
    for (const Ref<Platform::RectTransform>& card : collectedCards)
        if (card) engine().Destroy(card->object());
    collectedCards.clear();
}

// ----- taps -----

void ChestRewardPopup::OnNextClick() {
    // A tap has no effect while a step runs that must not be skipped, or while a draft pick is
    // due. Past this line the checks go from the innermost state outwards: new card, flip, fan,
    // closing.
    if (chestDropping || chestOpening || waitingForReward || autoFlipPending || draftSelectionPending) return;
    // FlipRoutine waits on this flag without a time limit. Clearing it lets the routine finish the
    // turn by itself, so this tap must not land the card as well.
    if (newCardShowing) {
        newCardShowing = false;
        DestroyEffect(currentFlipEffect_);
        return;
    }
    if (cardFlipping) {
        // A tap during an ordinary flip cuts it short; LandCard stops the routine.
        LandCard();
        return;
    }
    if (!faceDownCards.empty()) {
        TakeNextCard();
        return;
    }
    CloseUI();
}

// Closing is refused while the first option list still holds a card, so a draft cannot be left
// without a pick. Once the last pick has emptied that list, closing works again.
void ChestRewardPopup::CloseIfNotDrafting() {
    if (!cardDiffDraft.empty() && !cardDiffDraft.front().empty()) return;
    CloseUI();
}

// Names the next reward without changing anything. FlipRoutine and LandCard both ask, and get the
// same answer for the same card, because a currency is marked as shown, or a card removed, only
// after landing.
ChestRewardPopup::Next ChestRewardPopup::NextReveal() const {
    if (goldDiff != 0 && !goldDisplayed) return Next::Gold;
    if (gemDiff != 0 && !gemsDisplayed) return Next::Gems;
    if (dustDiff != 0 && !dustDisplayed) return Next::Dust;
    return cardDiff.empty() ? Next::Nothing : Next::Card;
}

// Needs at least one face-down card; OnNextClick checks that. The card destroyed here is merely
// the back in the fan, while what it reveals is settled by NextReveal or the draft.
void ChestRewardPopup::TakeNextCard() {
    if (!chestHidden && object().ActiveInHierarchy()) hide_ = StartRoutine(HideChestRoutine());
    Toolkit::Show(faceDownParent, true);
    if (faceDownCards.back()) engine().Destroy(faceDownCards.back()->object());
    faceDownCards.pop_back();
    upgradeAvailableSequence.Kill();
    ArrangeFaceDownCards();
    // The draft waits until the plain cards are gone. Option lists of two cards each lead to two
    // rounds, since a pick shortens them by one and the next tap comes back here.
    const bool goldPending = goldDiff != 0 && !goldDisplayed, gemsPending = gemDiff != 0 && !gemsDisplayed;
    if (RewardHasDraftOptions(cardDiffDraft) && !goldPending && !gemsPending && cardDiff.empty()) StartDraftChoices();
    else StartFlip();
}

// ----- the flip -----

void ChestRewardPopup::StartFlip() {
    // The old flip is stopped even if the popup is inactive and no new one starts.
    StopFlip();
    if (!object().ActiveInHierarchy()) return;
    flip_ = StartRoutine(FlipRoutine());
}

void ChestRewardPopup::StopFlip() {
    if (flip_) StopRoutine(flip_);
    flip_ = {};
}

Platform::Routine ChestRewardPopup::FlipRoutine() {
    Platform::Engine& app = engine();
    Platform::Tweens& tweens = Platform::Tweens::Of(app);
    SpriteManager* sprites = SpriteManager::instance(app);
    newCardShowing = false;
    cardFlipping = true;
    Toolkit::Show(flipCard, true);
    Toolkit::Show(flipCardBack, true);
    bool isNew = false;
    // Set by the branch below for each kind of reward: how dark the background becomes and how
    // many seconds the card stays face up.
    float darkness = 0, faceUp = 1;
    const Next next = NextReveal();
    if (next == Next::Gold || next == Next::Gems || next == Next::Dust) {
        // This number picks the colour and amount here, and later the sound and effect as well, so
        // the three arrays and the sound lists must keep the order gold, gems, dust.
        const int index = next == Next::Gold ? 0 : next == Next::Gems ? 1 : 2;
        const Platform::Color colours[] = {goldRewardBorderColor, gemRewardBorderColor, dustRewardBorderColor};
        const int32_t amounts[] = {goldDiff, gemDiff, dustDiff};
        if (flipCardFace && sprites) {
            flipCardFace->sprite = index == 0 ? sprites->goldCardSprite : index == 1 ? sprites->gemCardSprite : sprites->dustCardSprite;
            // The same image shows cards too; a material left from a card's art would otherwise be
            // applied to the currency sprite.
            flipCardFace->material.clear();
        }
        if (flipCardBorder) {
            flipCardBorder->color = colours[index];
            if (sprites) flipCardBorder->sprite = sprites->SpriteAt(sprites->cardRarityBorder, 0, "cardRarityBorder");
            flipCardBorder->material.clear();
        }
        Toolkit::Show(flipCardRarity, false);
        if (flipCardQuantity) flipCardQuantity->SetText("x" + std::to_string(amounts[index]));
        Toolkit::Show(flipCardNameGroup, false);
        darkness = flipGoldDarken;
        faceUp = flipGoldShowDuration;
        flipRewardType_ = index;
    } else {
        if (cardDiff.empty()) {
            constexpr std::string_view kError = "Client tried to flip a card in a chest, but the card list is empty";
            app.log().Error(std::string(kError));
            Trace("Client: Flip Card Error", kError);
            // CloseUI resets the tracking state, which stops the routine in flip_. Clearing the id
            // first keeps this routine from being stopped during its own call.
            flip_ = {};
            cardFlipping = false;
            CloseUI();
            co_return;
        }
        const CardReward card = cardDiff.front();
        const SDD::MetaRuleset* rules = MetaRules();
        const SDD::MetaCardRule* rule = rules ? rules->GetCardRule(card.CardId) : nullptr;
        // A card without a rule shows the reward's own rarity and no name.
        const int32_t rarity = static_cast<int32_t>(rule ? rule->Rarity : card.Rarity);
        const bool known = RewardRarityKnown(rarity);
        if (flipCardQuantity) flipCardQuantity->SetText("x" + std::to_string(card.Quantity));
        if (flipCardNameText) flipCardNameText->SetText(RewardCardName(app, rule));
        if (const std::optional<Platform::Color> tint = RewardRarityColor(sprites, rarity)) {
            if (flipCardNameGlow) flipCardNameGlow->color = *tint;
            if (flipCardRarityText) flipCardRarityText->color = *tint;
        }
        if (flipCardRarityText) flipCardRarityText->SetText(Toolkit::TextOrKey(app, "Rarity_" + std::to_string(rarity)));
        if (flipCardNameGroup) {
            // The name starts at half width and transparent, and both tweens are delayed until the
            // card has turned, so it does not give the card away.
            flipCardNameGroup->transform().SetLocalScale({0.5f, 1, 1});
            flipCardNameGroup->alpha = 0;
            Toolkit::Show(flipCardNameGroup, true);
            flipCardNameScale.Kill();
            flipCardNameScale = Toolkit::TweenScaleX(tweens, flipCardNameGroup->transform(), 1, 0.5f)
                                    .SetEase(Platform::Ease::OutBack).SetDelay(flipBeginDuration);
            flipCardNameFade.Kill();
            flipCardNameFade = Toolkit::TweenAlpha(tweens, *flipCardNameGroup, 1, 0.5f).SetDelay(flipBeginDuration);
        }
        darkness = flipCardDarken;
        faceUp = rarity == static_cast<int32_t>(SDD::Rarity::Ulmog) ? flipUlmogShowDuration : flipCardShowDuration;
        // A new card stays up until a tap instead of for a set time, and its caption replaces the
        // quantity written above.
        if (card.NewCard) {
            isNew = true;
            darkness = flipNewDarken;
            if (flipCardQuantity) flipCardQuantity->SetText(Toolkit::TextOrKey(app, "New Card"));
            for (const Ref<Platform::ParticleSystem>& effect : displayEffects)
                if (effect) effect->Stop();
        }
        if (sprites) sprites->SetCardArt(card.CardId, flipCardFace.get(), flipCardBorder.get(), nullptr);
        Toolkit::Show(flipCardRarity, known);
        if (flipCardRarity && sprites && known) flipCardRarity->sprite = sprites->SpriteAt(sprites->raritySprites, rarity, "raritySprites");
        // An unknown rarity becomes -1, which PlayFlipEffects treats as no effect and no sound.
        flipRewardType_ = known ? kFirstCardReward + rarity : -1;
    }

    SetTrigger(flipCardAnimator, "Flip");
    // Lowered before the turn and raised again after the face-up wait. A value left from the last
    // card would let the animation run on to its end at once.
    if (flipCardAnimator && flipCardAnimator->HasParameter("Complete")) flipCardAnimator->SetBool("Complete", false);
    rewardInfoSlide.Kill();
    // Moves the information of the previous card aside while the new one turns. LandCard sets it
    // back to zero.
    if (rewardInfo) rewardInfoSlide = Toolkit::TweenAnchoredX(tweens, *rewardInfo, 750, flipBeginDuration);
    Sound(drawCardSound);
    co_await Platform::WaitSeconds(flipBeginDuration);

    // A draft pick switches the canvas off so that the chosen button is seen flying to the middle
    // instead of the turning card. From here on the face has to be visible.
    if (flipCardCanvas) flipCardCanvas->SetEnabled(true);
    Toolkit::Show(flipCardBack, false);
    Toolkit::Show(rewardInfo, false);
    PlayFlipEffects(flipRewardType_, isNew);
    Shake(0.5f, 32, 20);
    if (newCardBackground) {
        newCardBackground->alpha = 0;
        Toolkit::Show(newCardBackground, true);
    }
    if (isNew) {
        // Must be set before the wait below, which would otherwise end at once. A tap clears it.
        newCardShowing = true;
        if (newCardBackground) Toolkit::TweenAlpha(tweens, *newCardBackground, darkness, 0.5f);
        co_await Platform::WaitUntil([this] { return !newCardShowing; });
    } else {
        if (newCardBackground) Toolkit::TweenAlpha(tweens, *newCardBackground, darkness, 0.2f);
        co_await Platform::WaitSeconds(faceUp);
    }

    if (flipCardAnimator && flipCardAnimator->HasParameter("Complete")) flipCardAnimator->SetBool("Complete", true);
    if (newCardBackground) Toolkit::TweenAlpha(tweens, *newCardBackground, 0, flipCompleteDuration);
    // The fade-in could still be running when the card is cut to its end; it is killed so that two
    // tweens do not work on the same alpha.
    flipCardNameFade.Kill();
    if (flipCardNameGroup) flipCardNameFade = Toolkit::TweenAlpha(tweens, *flipCardNameGroup, 0, flipCompleteDuration);
    Sound(placeCardSound);
    co_await Platform::WaitSeconds(flipCompleteDuration);
    // Landing from the routine itself: it must not stop itself.
    flip_ = {};
    LandCard();
}

// New cards have lists of their own, indexed by the same reward type. The previous effect goes
// away even when this type has none.
void ChestRewardPopup::PlayFlipEffects(int32_t rewardType, bool newCard) {
    const std::vector<Platform::Prefab>& effects = newCard ? newCardEffects : flipEffects;
    DestroyEffect(currentFlipEffect_);
    if (rewardType >= 0 && static_cast<size_t>(rewardType) < effects.size())
        currentFlipEffect_ = PlayEffect(effects[static_cast<size_t>(rewardType)], flipEffectsParent.get());
    SoundAt(newCard ? newCardSounds : flipCardSounds, rewardType);
}

// ----- the landing -----

void ChestRewardPopup::LandCard() {
    // Reached from the end of FlipRoutine or from a tap that cuts it short. Everything is hidden
    // first and the parts needed are shown again below, so both ways end in the same picture.
    ResetDisplay();
    StopFlip();
    cardFlipping = false;
    newCardShowing = false;
    Toolkit::Show(faceDownParent, true);
    Toolkit::Show(rewardContainer, true);
    Toolkit::Show(rewardCard, true);
    Toolkit::Show(rewardInfo, true);
    if (rewardInfo) rewardInfo->SetAnchoredPosition({0, 0});
    rewardQtyBouncing = false;
    // The reward card still carries the previous reward's face, so it is copied before
    // ShowCurrency or ShowCardReward paints it over. The first landing has nothing to copy and
    // just sets the flag.
    if (cardStackDisplayed && rewardCard && rewardContainer) {
        Platform::GameObject& copy = engine().Clone(*rewardCard, &rewardContainer->transform());
        copy.SetActive(true);
        // Puts the copy one step below the live card, which stays on top of the pile.
        if (auto* canvas = copy.Find<Platform::Canvas>()) canvas->sortingOrder -= 1;
        copy.transform().SetSiblingIndex(rewardCard->transform().SiblingIndex());
        if (auto* rect = copy.Find<Platform::RectTransform>()) collectedCards.emplace_back(*rect);
        const glm::vec2 at = Platform::RectOf(*rewardCard).anchoredPosition();
        Platform::Random& random = engine().random();
        Platform::Tweens& tweens = Platform::Tweens::Of(engine());
        // All copies get a new random turn and offset, not just the latest, so the pile shifts
        // with each landing. The offsets are measured from the live card's position and therefore
        // do not add up.
        for (const Ref<Platform::RectTransform>& card : collectedCards) {
            if (!card) continue;
            Toolkit::TweenRotationZ(tweens, card->transform(), random.Range(-cardStackRotation, cardStackRotation), 0.25f);
            const glm::vec2 offset{random.Range(-cardStackPosition, cardStackPosition), random.Range(-cardStackPosition, cardStackPosition)};
            Toolkit::TweenAnchoredPosition(tweens, *card, at + offset, 0.25f);
        }
    } else {
        cardStackDisplayed = true;
    }
    Shake(0.2f, 16, 15);
    int64_t sound = 0;
    switch (const Next next = NextReveal()) {
        case Next::Gold:
        case Next::Gems:
        case Next::Dust:
            sound = next == Next::Gold ? 0 : next == Next::Gems ? 1 : 2;
            ShowCurrency(next);
            break;
        case Next::Card: {
            const SDD::MetaRuleset* rules = MetaRules();
            const SDD::MetaCardRule* rule = rules ? rules->GetCardRule(cardDiff.front().CardId) : nullptr;
            const int32_t rarity = static_cast<int32_t>(rule ? rule->Rarity : cardDiff.front().Rarity);
            // An unknown rarity gives -1, and SoundAt then plays nothing.
            sound = RewardRarityKnown(rarity) ? kFirstCardReward + rarity : -1;
            ShowCardReward();
            break;
        }
        case Next::Nothing:
            break;
    }
    SoundAt(placeCardImpactSounds, sound);
}

// Shows gold, gems or dust through arrays that share one index, so their entries must stay in the
// same order. It also marks the currency as displayed, which is what moves NextReveal on to the
// next reward.
void ChestRewardPopup::ShowCurrency(Next which) {
    Platform::Engine& app = engine();
    SpriteManager* sprites = SpriteManager::instance(app);
    const int i = which == Next::Gold ? 0 : which == Next::Gems ? 1 : 2;
    bool* const flags[] = {&goldDisplayed, &gemsDisplayed, &dustDisplayed};
    const Ref<Platform::GameObject> counters[] = {goldCounter, gemCounter, dustCounter};
    const Ref<Platform::Text> labels[] = {goldQtyLabel, gemQtyLabel, dustQtyLabel};
    int32_t ChestRewardPopup::*const values[] = {&ChestRewardPopup::currentGold, &ChestRewardPopup::currentGem,
                                                 &ChestRewardPopup::currentDust};
    const int32_t amounts[] = {goldDiff, gemDiff, dustDiff};
    const Platform::Color colours[] = {goldRewardBorderColor, gemRewardBorderColor, dustRewardBorderColor};
    static constexpr std::string_view kNames[] = {"Gold", "Gems", "Dust"};
    const Ref<Platform::ParticleSystem> particles[] = {chestOpenGoldParticles, chestOpenGemParticles, chestOpenDustParticles};
    const Ref<Platform::ParticleSystem> afterBounce[] = {recieveCoinBursts, chestOpenGemParticles, chestOpenDustParticles};
    const std::string* const counting[] = {&goldSfx, &gemSfx, &dustSfx};

    *flags[i] = true;
    Toolkit::Show(counters[i], true);
    if (i == 2) Toolkit::Show(gemCounter, false);
    Toolkit::Show(cardRarityLabel, false);
    Toolkit::Show(cardLevelLabel, false);
    if (rewardCardQuantity) rewardCardQuantity->SetText("x" + std::to_string(amounts[i]));
    if (cardBorder) {
        cardBorder->color = colours[i];
        if (sprites) cardBorder->sprite = sprites->SpriteAt(sprites->cardRarityBorder, 0, "cardRarityBorder");
        cardBorder->material.clear();
    }
    Toolkit::Show(cardRarity, false);
    if (cardFace) {
        if (sprites) cardFace->sprite = i == 0 ? sprites->goldCardSprite : i == 1 ? sprites->gemCardSprite : sprites->dustCardSprite;
        cardFace->material.clear();
    }
    if (cardNameLabel) {
        cardNameLabel->SetText(Toolkit::TextOrKey(app, kNames[i]));
        cardNameLabel->color = colours[i];
    }
    int32_t ChestRewardPopup::*const value = values[i];
    const Ref<Platform::Text> label = labels[i];
    // The label starts at the balance before this reward, as worked out when the reward was
    // received.
    if (label) label->SetText(Platform::FormatNumber(this->*value, "N0"));
    if (particles[i]) particles[i]->Play();
    previousBounceNumber = this->*value;
    // The tween can outlive the popup, so its callbacks hold a reference and test it instead of
    // using this.
    const Ref<ChestRewardPopup> self(*this);
    const Ref<Platform::ParticleSystem> counterParticles = particles[i], burst = afterBounce[i];
    const std::string sound = *counting[i];
    // The tween changes the balance member itself. With 350 gold and a gain of 100 it ends at 450,
    // and the label is written anew from the member on each update.
    textTween = Toolkit::TweenMemberOf(*this, value, this->*value + amounts[i], 2.0f)
                    .SetDelay(fillDelay)
                    .OnUpdate([self, value, label, burst, sound] {
                        if (!self) return;
                        ChestRewardPopup& p = *self;
                        const int32_t v = p.*value;
                        if (label) label->SetText(Platform::FormatNumber(v, "N0"));
                        // One bounce at a time: a new one starts only after the last has ended and
                        // the number has changed since. This also limits the counting sound, which
                        // plays once for each bounce.
                        if (p.rewardQtyBouncing || v == p.previousBounceNumber || !p.rewardProgress) return;
                        p.rewardQtyBouncing = true;
                        Platform::Transform& box = p.rewardProgress->transform();
                        Toolkit::PunchLocalScale(Platform::Tweens::Of(p.engine()), box, glm::vec3(p.punchSize), p.punchDuration, 10, 1)
                            .SetTarget(*p.rewardProgress)
                            .OnComplete([self, value, burst] {
                                if (!self) return;
                                self->rewardQtyBouncing = false;
                                self->previousBounceNumber = (*self).*value;
                                if (burst) burst->Play();
                            });
                        p.Sound(sound);
                    })
                    .OnComplete([counterParticles] {
                        if (counterParticles) counterParticles->Stop();
                    });
    // Entry 0 belongs to gold and entry 1 to gems and dust together; the card rarities start at
    // entry 2.
    const size_t effect = i == 0 ? 0 : 1;
    if (effect < displayEffects.size() && displayEffects[effect]) displayEffects[effect]->Play();
}

// Paints the front card of cardDiff onto the reward card and counts the owned quantity up. It
// removes that card at the end, so a second call would show the next one.
void ChestRewardPopup::ShowCardReward() {
    if (cardDiff.empty()) return;
    Platform::Engine& app = engine();
    SpriteManager* sprites = SpriteManager::instance(app);
    const SDD::MetaRuleset* rules = MetaRules();
    // A copy, because the entry is erased from the list further down.
    const CardReward card = cardDiff.front();
    const SDD::MetaCardRule* rule = rules ? rules->GetCardRule(card.CardId) : nullptr;
    const int32_t rarity = static_cast<int32_t>(rule ? rule->Rarity : card.Rarity);
    const bool known = RewardRarityKnown(rarity);
    const bool universal = rule && rule->CardType == SDD::CardType::Universal;
    const bool draft = !cardDiffDraft.empty();
    Toolkit::Show(cardCounter, true);
    rewardCardQty = card.Quantity;

    const SDD::Card* owned = RewardOwnedCard(player_.get(), card.CardId);
    // Defaults for a card missing from the record: none owned, level 1.
    int32_t s = 0, level = 1;
    // The counter has to start at the quantity before this reward. Without a draft the record
    // already includes the gain, so it is taken off; with a draft the recorded quantity is used as
    // it stands.
    if (owned) {
        s = draft ? owned->Quantity : owned->Quantity - rewardCardQty;
        level = owned->DisplayLevel();
    }
    for (const CardReward& later : cardQueue)
        if (later.CardId == card.CardId) s -= later.Quantity;
    for (const QueuedChest& later : chestQueue)
        if (later.Reward && later.Reward->CardRewards)
            for (const CardReward& c : *later.Reward->CardRewards)
                if (c.CardId == card.CardId) s -= c.Quantity;
    // With 30 on record, 5 in this reward and 4 more in a queued chest, the count starts at 30 - 5
    // - 4 = 21 and ends at 26, leaving the last 4 to the later chest.
    const int32_t e = s + rewardCardQty;

    // Stays 0 when the rules, the rarity or the level's entry are missing. The bar and the upgrade
    // notice both read 0 as unknown.
    int32_t needed = 0;
    if (rules && rules->CardLevelCounts && known) {
        const auto found = rules->CardLevelCounts->find(static_cast<SDD::Rarity>(rarity));
        // A card at level 3 reads entry 4. The index never goes above 20, and the size check below
        // covers shorter lists.
        const size_t at = static_cast<size_t>(std::min(20, level + 1));
        if (found != rules->CardLevelCounts->end() && at < found->second.size()) needed = found->second[at];
    }
    const bool maxed = level >= kRewardMaxDisplayLevel;

    if (rewardCardQuantity)
        rewardCardQuantity->SetText(card.NewCard ? Toolkit::TextOrKey(app, "New Card") : "x" + std::to_string(rewardCardQty));
    if (sprites) sprites->SetCardArt(card.CardId, cardFace.get(), cardBorder.get(), nullptr);
    if (cardNameLabel) cardNameLabel->SetText(RewardCardName(app, rule));

    const std::string maxedText = Toolkit::TextOrKey(app, "MaxedOut");
    // Captures by value, because the tween calls it long after this method has returned. A count
    // of 21 with 50 needed gives "21/50"; a maxed card gives the maxed text with "(21)", and a
    // universal card the plain number.
    const auto counterText = [universal, maxed, needed, maxedText](int32_t v) {
        if (universal) return Platform::FormatNumber(v, "N0");
        if (maxed) return maxedText + " (" + std::to_string(v) + ")";
        return std::to_string(v) + "/" + std::to_string(needed);
    };
    if (cardQtyLabel) cardQtyLabel->SetText(counterText(s));
    slideTween.Kill();
    if (cardQtySlider) {
        if (universal) {
            cardQtySlider->SetValueWithoutNotify(0);
        } else if (maxed || needed <= 0) {
            // Maxed, or no count known for the next level: a full bar, never a division by zero.
            cardQtySlider->SetValueWithoutNotify(1);
        } else {
            // From 21 to 26 with 50 needed, the bar moves from 0.42 to 0.52, over the same time
            // and with the same easing as the number below.
            const float n = static_cast<float>(needed);
            cardQtySlider->SetValueWithoutNotify(static_cast<float>(s) / n);
            const std::string fillSound = barFillUpSfx;
            const Ref<ChestRewardPopup> self(*this);
            slideTween = Toolkit::TweenMember(cardQtySlider, &Platform::Slider::value, &Platform::Slider::SetValueWithoutNotify,
                                              static_cast<float>(e) / n, fillDuration)
                             .SetEase(fillEase)
                             .SetDelay(fillDelay)
                             .OnStart([self, fillSound] {
                                 if (self) self->Sound(fillSound);
                             });
        }
    }
    if (cardRarityLabel) {
        cardRarityLabel->SetText(Toolkit::TextOrKey(app, "Rarity_" + std::to_string(rarity)));
        if (const auto tint = RewardRarityColor(sprites, rarity)) cardRarityLabel->color = *tint;
    }
    Toolkit::Show(cardRarity, known);
    if (cardRarity && sprites && known) cardRarity->sprite = sprites->SpriteAt(sprites->raritySprites, rarity, "raritySprites");
    if (cardLevelLabel) {
        cardLevelLabel->SetText(universal ? std::string() : Platform::Localization::Of(app).Format("LevelDisplay", {level}));
        if (const auto tint = RewardRarityColor(sprites, rarity)) cardLevelLabel->color = *tint;
    }

    upgradeAvailableSequence.Kill();
    // Has to be cleared for each card, or an earlier card's notice would keep this one's from
    // starting.
    upgradeAvailablePlaying = false;
    // The count is passed as the previous value too, so a card that already had enough copies
    // shows the label at once, without the burst and sound kept for crossing the limit.
    ShowUpgradeAvailable(s, needed, s, universal);
    previousBounceNumber = s;
    currentCardQty = s;
    const Ref<ChestRewardPopup> self(*this);
    // Shared, because the callback must remember the count of its last update between calls and
    // its captures are const.
    auto previous = std::make_shared<int32_t>(s);
    textTween = Toolkit::TweenMemberOf(*this, &ChestRewardPopup::currentCardQty, e, fillDuration)
                    .SetEase(fillEase)
                    .SetDelay(fillDelay)
                    .OnUpdate([self, previous, needed, universal, counterText] {
                        if (!self) return;
                        ChestRewardPopup& p = *self;
                        const int32_t v = p.currentCardQty;
                        p.ShowUpgradeAvailable(v, needed, *previous, universal);
                        *previous = v;
                        if (p.cardQtyLabel) p.cardQtyLabel->SetText(counterText(v));
                        // The same rule as for currencies: no new bounce while one is running or
                        // while the number stands still. The label above is still updated each
                        // time.
                        if (p.rewardQtyBouncing || v == p.previousBounceNumber) return;
                        p.rewardQtyBouncing = true;
                        Platform::Tweens& t = Platform::Tweens::Of(p.engine());
                        if (p.rewardCardSliderBox) {
                            p.rewardCardSliderBox->transform().SetLocalScale(glm::vec3(1.0f));
                            Toolkit::PunchLocalScale(t, p.rewardCardSliderBox->transform(), glm::vec3(p.punchSize * 1.2f),
                                                      p.punchDuration, 10, 1)
                                .SetDelay(0.04f)
                                .SetTarget(*p.rewardCardSliderBox);
                        }
                        if (p.rewardCardNumbers) {
                            p.rewardCardNumbers->transform().SetLocalScale(glm::vec3(1.0f));
                            p.bounceTween = Toolkit::PunchLocalScale(t, p.rewardCardNumbers->transform(), glm::vec3(p.punchSize * 2),
                                                                      p.punchDuration, 10, 1)
                                                .SetTarget(*p.rewardCardNumbers)
                                                .OnComplete([self] {
                                                    if (!self) return;
                                                    self->rewardQtyBouncing = false;
                                                    self->previousBounceNumber = self->currentCardQty;
                                                });
                        } else {
                            // With nothing to bounce there is no completion callback to clear the
                            // flag, and it would block all later updates, so it is cleared here.
                            p.rewardQtyBouncing = false;
                            p.previousBounceNumber = v;
                        }
                        p.Sound(p.cardIncreaseSfx);
                    });
    // Makes NextReveal move on. It is done after the tweens are set up, which work on copied
    // values and no longer need the entry.
    cardDiff.erase(cardDiff.begin());
    // Follows the two currency entries: rarity 3 plays entry 5. An unknown rarity plays none.
    const int64_t effect = known ? 2 + rarity : -1;
    if (effect >= 0 && static_cast<size_t>(effect) < displayEffects.size() && displayEffects[static_cast<size_t>(effect)])
        displayEffects[static_cast<size_t>(effect)]->Play();
}

// Called on each step of the count. Below the limit it shows the plain bar; from the limit on it
// shows the upgrade look and starts the notice once. With 25 needed, the step from 24 to 25 brings
// the burst and sound, while a start at 25 or more brings the loop alone.
void ChestRewardPopup::ShowUpgradeAvailable(int32_t v, int32_t nextLevelCount, int32_t previous, bool isUniversal) {
    const SpriteManager* sprites = SpriteManager::instance(engine());
    // No count for the next level (0 or missing) never claims an upgrade.
    if (v < nextLevelCount || isUniversal || nextLevelCount <= 0) {
        if (sprites) {
            if (cardQtyFill) cardQtyFill->color = sprites->XPBarNormal;
            if (cardQtyFillBG) cardQtyFillBG->sprite = sprites->normalUpgradeBG;
        }
        Toolkit::Show(upgradeLabel, false);
        return;
    }
    if (sprites) {
        if (cardQtyFill) cardQtyFill->color = sprites->XPBarUpgrade;
        if (cardQtyFillBG) cardQtyFillBG->sprite = sprites->upgradeUpgradeBG;
    }
    Toolkit::Show(upgradeLabel, true);
    // Later steps above the limit still refresh the bar, but must not restart the animation.
    if (upgradeAvailablePlaying) return;
    upgradeAvailablePlaying = true;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    if (upgradeLabel) upgradeLabel->transform().SetLocalScale(glm::vec3(1.2f));
    if (upgradeLabelGlow) upgradeLabelGlow->transform().SetLocalScale(glm::vec3(1.0f));
    upgradeAvailableSequence.Kill();
    Toolkit::Timeline t{tweens};
    upgradeAvailableSequence = t.sequence;
    if (upgradeLabelGlow) {
        const Ref<Platform::ParticleSystem> glowEffect = levelCardLableEffects;
        t.Append(
            Toolkit::PunchLocalScale(tweens, upgradeLabelGlow->transform(), glm::vec3(0.02f), 0.4f, 0, 0).OnComplete([glowEffect] {
                if (glowEffect) glowEffect->Play();
            }), "upgradeLabelGlow punches");
    }
    t.Pause(0.8f);
    // Loops without end, so it has to be killed from outside: TakeNextCard, the next
    // ShowCardReward and CloseUI do so.
    upgradeAvailableSequence.SetLoops(-1);
    upgradeAvailableSequence.SetTarget(*this);
    // Held until the label is in place; the paths below start it.
    upgradeAvailableSequence.Pause();
    if (previous >= nextLevelCount) {
        upgradeAvailableSequence.Play();
        return;
    }
    if (upgradeCadeParticles) upgradeCadeParticles->Play();
    if (upgradeLabel) {
        // The label grows from nothing to 1.2, the size the other path gives it at once, and the
        // loop begins when it has arrived: 0.55 seconds of delay plus 0.35 of growth.
        upgradeLabel->transform().SetLocalScale(glm::vec3(0.0f));
        Platform::Sequence loop = upgradeAvailableSequence;
        Toolkit::TweenLocalScale(tweens, upgradeLabel->transform(), glm::vec3(1.2f), 0.35f)
            .SetEase(rewardLableAnimationCurve)
            .SetDelay(0.55f)
            .OnComplete([loop]() mutable { loop.Play(); });
    } else {
        upgradeAvailableSequence.Play();
    }
    Sound(upgradeAvailableSound);
}

// ----- the draft -----

void ChestRewardPopup::StartDraftChoices() {
    if (object().ActiveInHierarchy()) draft_ = StartRoutine(DraftChoicesRoutine());
}

Platform::Routine ChestRewardPopup::DraftChoicesRoutine() {
    // Set before the buttons exist, so that taps beside them cannot take another card or close the
    // popup. OnCardDraftChoiceClick clears it.
    draftSelectionPending = true;
    if (draftButtonParent) {
        Platform::Transform& parent = draftButtonParent->transform();
        // Goes from the last child to the first, so removing one cannot shift those still to be
        // visited. The caption lives under the same parent and is spared.
        for (size_t i = parent.ChildCount(); i-- > 0;) {
            Platform::GameObject& child = parent.Child(i).object();
            if (!draftLabel || &child != draftLabel.get()) engine().Destroy(child);
        }
    }
    draftChoiceButtons.clear();
    for (size_t j = 0; j < cardDiffDraft.size(); ++j) {
        if (cardDiffDraft[j].empty() || !draftButtonTemplate || !draftButtonParent) continue;
        Platform::GameObject& made = engine().Instantiate(draftButtonTemplate, &draftButtonParent->transform());
        made.SetName("Choice" + std::to_string(j));
        DraftChoiceUI* choice = made.Find<DraftChoiceUI>();
        if (!choice) continue;
        draftChoiceButtons.emplace_back(*choice);
        // The button gets the index of its option list. Empty lists make no button, so this index
        // can differ from the button's place in the row and must be the one reported back.
        choice->Initialize(this, static_cast<int32_t>(j), cardDiffDraft[j].front(), player_.get());
        // No picks until the card has turned and its details are shown.
        if (choice->button) choice->button->interactable = false;
    }
    if (draftChoiceButtons.empty()) {
        // Nothing to pick from (no button template): the reveal goes on.
        draftSelectionPending = false;
        draft_ = {};
        StartFlip();
        co_return;
    }
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const size_t n = draftChoiceButtons.size();
    // Two buttons end at -135 and 135, three at -230, 0 and 230, and a single one at 0.
    const float half = n == 2 ? 135.0f : n == 3 ? 230.0f : 0.0f;
    for (size_t i = 0; i < n; ++i) {
        DraftChoiceUI* choice = draftChoiceButtons[i].get();
        if (!choice || !choice->rect) continue;
        Platform::RectTransform& rect = *choice->rect;
        rect.SetAnchoredPosition({50, 350});
        // The divisor is at least 1, so a single button does not divide by zero.
        const float t = static_cast<float>(i) / static_cast<float>(std::max<size_t>(n - 1, 1));
        Toolkit::TweenAnchoredPosition(tweens, rect, {std::lerp(-half, half, t), 120}, draftButtonFlipDuration)
            .SetEase(Platform::Ease::InOutBack);
        rect.transform().SetLocalRotation(glm::angleAxis(glm::radians(-10.0f), glm::vec3(0, 0, 1)));
        Toolkit::TweenRotationZ(tweens, rect.transform(), 0, draftButtonFlipDuration);
        if (choice->cardBack) {
            Toolkit::Show(choice->cardBack, true);
            const Ref<Platform::Image> back = choice->cardBack;
            // The turn is faked by width: the first half narrows the card to nothing, the back is
            // hidden at that moment, and the second half widens it again with the face showing.
            // The second tween's delay has to match the first one's length.
            Toolkit::TweenScaleX(tweens, rect.transform(), 0, draftButtonFlipDuration / 2)
                .SetEase(Platform::Ease::InQuad)
                .OnComplete([back] { Toolkit::Show(back, false); });
            Toolkit::TweenScaleX(tweens, rect.transform(), 1, draftButtonFlipDuration / 2)
                .SetEase(Platform::Ease::OutQuad)
                .SetDelay(draftButtonFlipDuration / 2);
        }
    }
    co_await Platform::WaitSeconds(draftButtonFlipDuration);
    draft_ = {};
    for (const Ref<DraftChoiceUI>& choice : draftChoiceButtons) {
        if (!choice) continue;
        // The turn is over, so the details can be shown and the button released together.
        choice->ShowProgress(player_.get());
        if (choice->button) choice->button->interactable = true;
    }
    Toolkit::Show(draftLabel, true);
    if (draftBackgroundFader) draftBackgroundFader->SetEnabled(true);
}

void ChestRewardPopup::OnCardDraftChoiceClick(int32_t choice) {
    // Only a pick offered now counts (one tap per offer).
    if (!draftSelectionPending || choice < 0 || static_cast<size_t>(choice) >= cardDiffDraft.size() ||
        cardDiffDraft[static_cast<size_t>(choice)].empty())
        return;
    Toolkit::Show(draftLabel, false);
    if (draftBackgroundFader) draftBackgroundFader->SetEnabled(false);
    // CloseUI needs an inner list for the pick to go into, even if none was opened when the reward
    // came in.
    if (cardDraftChoices.empty()) cardDraftChoices.emplace_back();
    // Stores the option's index. Several rounds in one chest add to the same inner list in the
    // order they were picked.
    cardDraftChoices.back().push_back(choice);
    draftSelectionPending = false;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    for (const Ref<DraftChoiceUI>& button : draftChoiceButtons) {
        if (!button) continue;
        if (button->button) button->button->interactable = false;
        if (!button->rect) continue;
        Platform::RectTransform& rect = *button->rect;
        // The button removes itself when its move ends. Holding its own object, and not the popup,
        // lets the callback work after the popup has dropped the button.
        const Ref<Platform::GameObject> object(button->object());
        const auto destroy = [object] {
            if (object) object->engine().Destroy(*object);
        };
        if (button->index == choice) {
            Toolkit::TweenLocalScale(tweens, rect.transform(), glm::vec3(1.3f), flipBeginDuration).SetEase(draftButtonSelectMove);
            Toolkit::TweenAnchoredPosition(tweens, rect, {0, 120}, flipBeginDuration).OnComplete(destroy);
        } else {
            Toolkit::TweenLocalScale(tweens, rect.transform(), glm::vec3(0.5f), flipBeginDuration).SetEase(Platform::Ease::OutQuad);
            if (button->group) Toolkit::TweenAlpha(tweens, *button->group, 0, flipBeginDuration).SetEase(Platform::Ease::OutQuad);
            Toolkit::TweenAnchoredPosition(tweens, rect, {rect.anchoredPosition().x, 0}, flipBeginDuration).OnComplete(destroy);
        }
    }
    // The picked card becomes the only card to reveal, and StartFlip then treats it like any
    // other. It must be copied before the lists are shortened below.
    cardDiff = {cardDiffDraft[static_cast<size_t>(choice)].front()};
    // The front card goes from all options, not just the chosen one, so the next round offers a
    // fresh set.
    for (std::vector<CardReward>& option : cardDiffDraft)
        if (!option.empty()) option.erase(option.begin());
    // The turning card stays unseen while the chosen button moves to the middle; FlipRoutine turns
    // the canvas on again when the face is due.
    if (flipCardCanvas) flipCardCanvas->SetEnabled(false);
    StartFlip();
}

// ----- closing -----

void ChestRewardPopup::CloseUI() {
    // Without a controller nothing is released or sent, and the popup keeps its state.
    if (!HasController()) return;
    Platform::Engine& app = engine();
    GameMaster* master = GameMaster::instance(app);
    // Picks are held back until no reward is queued, so a run of chests makes one request. Three
    // draft chests with one pick each send something like [[0], [2], [1]]. The list is cleared
    // afterwards so that the next close does not send it again.
    if (!cardDraftChoices.empty() && cardQueue.empty() && chestQueue.empty()) {
        std::make_shared<ApplyDraftChoices>(app)->Send(cardDraftChoices);
        cardDraftChoices.clear();
    }
    Toolkit::Show(draftLabel, false);
    if (draftBackgroundFader) draftBackgroundFader->SetEnabled(false);
    MainMenuUI* menu = master->pmc->mainMenu.get();
    // Releases the lock taken in ShowPopup. If another reward follows, ShowPopup takes it again
    // further down.
    if (menu) menu->SetScrollLock(false, kScrollLockId);
    if (disabler) disabler->Hide();
    if (AudioManager* audio = AudioManager::instance(app)) audio->PlayNewMusic(audio->mainMenuMusic);
    // The controller's tutorial is preferred; the general instance is used if it has none.
    TutorialUI* tutorial = master->pmc->tutorialUI ? master->pmc->tutorialUI.get() : TutorialUI::instance(app);
    if (tutorial) {
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialFirstMetagame, TutorialAction::ChestUnlockUIClosed);
        tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialSecondMetagame, TutorialAction::ChestUnlockUIClosed);
    }
    upgradeAvailableSequence.Kill();
    DestroyFaceDownCards();
    // The hidden popup's routines end with it: an auto flip must not tap a closed popup.
    ResetTrackingState();
    // Not covered by ResetTrackingState. Left set, it would make OnNextClick ignore the taps on
    // the next reward.
    draftSelectionPending = false;
    // Has to come after all the clearing above, because it may set up the next reward within this
    // call, and a later reset would stop that reward's routines.
    ShowNextQueuedReward();
    // Done last, when the next reward, if there is one, has already been set up.
    if (menu) menu->RefreshUIs();
}

}  // namespace Quarrystone::Drovn::Game
