/*
 * Keeps one battle page slot in step with its chest. Initialize stores a copy of the chest and
 * starts a routine; on each pass SlotRefresh turns the record, the rules and the clock into two
 * flags, and ApplyDisplay turns those, through state(), into visible object groups. SlotRefresh
 * also writes the labels, posts the notices and runs the two looping animations, whose playing
 * flags keep a loop from being restarted on the next pass. Binding again replaces the routine but
 * leaves the flags, so a ready chest bound twice is announced once.
 */
#include "ui/shop/chest_unlock/chest_slot_view.h"

#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/render/particles.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/timeline.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The slot's animations.
constexpr struct {
    glm::vec3 tabPunchMove{0, 10, 0}, tabPunchScale{0.1f, 0.1f, 0.1f};
    float tabPunchMoveSeconds = 0.4f, tabPunchScaleSeconds = 0.45f;
    // The flash covers 300 units in 3 s. In the template the tab is 190 wide and the flash 36, so
    // it has left the masked tab at 208, after about 2.1 s, and the rest of the loop is a pause
    // between sweeps.
    float sweepTo = 300, sweepSeconds = 3;
    // One pass lasts 0.7 s: the bounce runs from 0.3 to 0.55 s, the rise from 0.3 + 0.15 = 0.45 to
    // 0.7 s.
    float chestPause = 0.3f, chestSeconds = 0.25f, chestRiseAfter = 0.15f, chestRise = 20;
    glm::vec3 chestBounceScale{0.5f, 1.5f, 0};
    // 0.55 + 0.15 is 0.7 s as well, so the tab's loop and the chest's turn round together;
    // changing one length alone lets them drift apart.
    float tabPause = 0.55f, tabSeconds = 0.15f, tabRise = 10;
} kSlotMotion;

// The group at `i`, or none.
Platform::GameObject* SlotGroupAt(const std::vector<Platform::Ref<Platform::GameObject>>& group, size_t i) {
    return i < group.size() ? group[i].get() : nullptr;
}

void SlotShowGroup(const std::vector<Platform::Ref<Platform::GameObject>>& group, bool shown) {
    for (const auto& o : group)
        if (o) o->SetActive(shown);
}

}  // namespace

void ChestSlotView::OnCreate() {
    if (chestParent) {
        // The rest pose, read before an animation has moved the chest, for Initialize to restore.
        chestStartPos_ = chestParent->anchoredPosition();
        chestStartScale_ = chestParent->transform().localScale();
    }
    if (Platform::GameObject* tab = SlotGroupAt(enableOnChestCountdown, 3))
        if (auto* rect = tab->Find<Platform::RectTransform>()) chestTabRect_ = *rect;
}

// The two stops also clear the playing flags, without which a later Initialize would not start the
// loops again.
void ChestSlotView::OnDisabled() {
    // Deactivation ends the routine; the animations end with it.
    routine_ = {};
    StopCountdownAnimation();
    StopReadyAnimation();
}

// isUnlocked_ counts only while isUnlocking_ is set: a bound chest with both flags false is
// Locked, with isUnlocking_ alone Unlocking, with both Ready.
ChestSlotView::State ChestSlotView::state() const noexcept {
    if (!chestSlot_) return State::Empty;
    if (!isUnlocking_) return State::Locked;
    return isUnlocked_ ? State::Ready : State::Unlocking;
}

void ChestSlotView::Initialize(PlayerModelCoordinator* coordinator, const SDD::ChestSlot* chest, int32_t chestIndex,
                               bool showEffects) {
    // The view works on its own copy, so a change to the caller's record shows after the next
    // Initialize. A null chest empties the slot.
    chestSlot_ = chest ? std::optional<SDD::ChestSlot>(*chest) : std::nullopt;
    index_ = chestIndex;
    pmc_ = coordinator;
    // The ready loop moves and scales chestParent, and StopReadyAnimation has no reset of its own.
    if (chestParent) {
        chestParent->SetAnchoredPosition(chestStartPos_);
        chestParent->transform().SetLocalScale(chestStartScale_);
    }
    Platform::Engine& app = engine();
    if (chest && chestUI) {
        // The first binding searches under chestUI; later ones pass on the art kept from the last
        // swap. When ReplaceChestUI returns null, the old art stays.
        ChestUI* art = art_ ? art_.get() : chestUI->object().FindInChildren<ChestUI>(true);
        if (SpriteManager* sprites = SpriteManager::instance(app); art && sprites)
            if (ChestUI* replaced = sprites->ReplaceChestUI(chest->Rarity, 0, *art)) art = replaced;
        if (art) art_ = *art;
    }
    // Has to follow the swap, or the mask would carry the previous chest's sprite.
    if (countdownMask && art_ && art_->imageClosed) countdownMask->sprite = art_->imageClosed->sprite;
    if (showEffects) {
        if (dustEffect) dustEffect->Play();
        if (AudioManager* audio = AudioManager::instance(app)) audio->PlayUISound(recieveChestSound, 1.0f);
    }
    if (!object().ActiveInHierarchy()) return;
    // Without the stop, a second loop would refresh the slot beside the first.
    if (routine_ != Platform::RoutineId{}) StopRoutine(routine_);
    routine_ = StartRoutine(PerSecond());
}

Platform::Routine ChestSlotView::PerSecond() {
    for (;;) {
        if (!chestSlot_) {
            // SlotRefresh would leave isUnlocking_ as it was for an empty slot, so both flags are
            // cleared here.
            isUnlocked_ = false;
            isUnlocking_ = false;
            StopCountdownAnimation();
            StopReadyAnimation();
        } else {
            SlotRefresh();
        }
        ApplyDisplay();
        co_await Platform::WaitSeconds(1.0f);
    }
}

void ChestSlotView::SlotRefresh() {
    GameMaster* master = GameMaster::instance(engine());
    if (!chestSlot_ || !master || !master->MetaRuleset) {
        isUnlocked_ = false;
        return;
    }
    const SDD::MetaRuleset& rules = *master->MetaRuleset;
    const Platform::Localization& texts = Platform::Localization::Of(engine());
    const auto span = [&](SDD::TimeSpanTicks t) { return Platform::UtcTicks(t.count()); };
    if (!chestSlot_->IsUnlocking) {
        isUnlocked_ = false;
        isUnlocking_ = false;
        if (countdownInProgressFlash) countdownInProgressFlash->object().SetActive(false);
        StopReadyAnimation();
        StopCountdownAnimation();
        // The false leaves out zero units: a chest of 3599 s reads as 3600 s, in hours alone. The
        // countdown below passes true.
        if (pmc_ && timeToOpenLabel)
            timeToOpenLabel->SetText(UIStringUtils::TimeStringForSeconds(texts, span(pmc_->TimeToOpenChestSlot(index_)), false, true));
        return;
    }
    isUnlocking_ = true;
    const DateTime now = ToDateTime(master->ClientTimeUTC());
    bool ready = false;
    int32_t gems = 0;
    try {
        ready = chestSlot_->IsUnlocked(rules, now);
        // With 60 s to a gem, 91.5 s left gives 90 / 60 = 1.5, rounded to 2; 1.5 s left still
        // costs 1.
        gems = chestSlot_->GemsToOpen(rules, now);
    } catch (const std::exception& error) {
        // A chest the rules do not know: it counts down from zero and stays there.
        engine().log().Warning(std::string("The chest slot's chest has no rule: ") + error.what());
        isUnlocked_ = false;
        return;
    }
    if (ready) {
        // False unless an earlier pass saw a countdown, so a new view that finds its chest already
        // ready posts nothing.
        if (sendNotificationOnUnlock_) {
            if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine()))
                header->LoadNotification(Toolkit::TextOrKey(texts, "ChestAvailableNotification"));
            sendNotificationOnUnlock_ = false;
        }
        if (countdownInProgressFlash) countdownInProgressFlash->object().SetActive(false);
        // Ready shows whether or not a tutorial listens; the tutorial hears it once.
        if (!isUnlocked_) {
            // Initialize leaves this flag alone, so binding the same ready chest again does not
            // reach this block. A locked chest or an empty slot clears it.
            isUnlocked_ = true;
            if (TutorialUI* tutorial = TutorialUI::instance(engine()))
                tutorial->TriggerTutorialEvent(SDD::Tutorial::TutorialFirstMetagame, TutorialAction::ChestUnlocked);
        }
        StopCountdownAnimation();
        if (!chestOpenSequencePlaying_) StartReadyAnimation();
        return;
    }
    sendNotificationOnUnlock_ = true;
    if (countdownInProgressFlash) countdownInProgressFlash->object().SetActive(true);
    StopReadyAnimation();
    if (!pmc_) return;
    if (countdownTimerLabel)
        countdownTimerLabel->SetText(UIStringUtils::TimeStringForSeconds(texts, span(pmc_->TimeToOpenChestSlot(index_)), true, true));
    if (gemsToUnlockLabel) gemsToUnlockLabel->SetText(std::to_string(gems));
    if (!countdownSequencePlaying_) StartCountdownAnimation();
}

void ChestSlotView::ApplyDisplay() {
    const State s = state();
    if (chestUI) chestUI->object().SetActive(s != State::Empty);
    SlotShowGroup(enableOnChestInSlot, s == State::Locked);
    SlotShowGroup(enableOnChestCountdown, s == State::Unlocking);
    SlotShowGroup(enableOnChestUnlocked, s == State::Ready);
    SlotShowGroup(disableOnChestInSlot, s == State::Empty);
    // Has to come after the groups: the first group is hidden while unlocking or ready, and its
    // first object is switched on again here.
    if (Platform::GameObject* first = SlotGroupAt(enableOnChestInSlot, 0)) first->SetActive(s != State::Empty);
}

// ----- animations -----

void ChestSlotView::StartCountdownAnimation() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    // Set before the early return below, so a slot without a flash does not punch its tab again
    // every second.
    countdownSequencePlaying_ = true;
    if (chestTabRect_) {
        Platform::Transform& tab = chestTabRect_->transform();
        Toolkit::PunchLocalPosition(tweens, tab, kSlotMotion.tabPunchMove, kSlotMotion.tabPunchMoveSeconds, 0, 1)
            .SetEase(startChestCountdownTabPunch);
        Toolkit::PunchLocalScale(tweens, tab, kSlotMotion.tabPunchScale, kSlotMotion.tabPunchScaleSeconds, 0, 1)
            .SetEase(startChestCountdownTabPunch);
    }
    if (!countdownInProgressFlash) return;
    countdownInProgressFlash->SetAnchoredPosition({0, countdownInProgressFlash->anchoredPosition().y});
    countdownSequence_ = Toolkit::TweenAnchoredX(tweens, *countdownInProgressFlash, kSlotMotion.sweepTo, kSlotMotion.sweepSeconds)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, Platform::LoopType::Restart);
}

void ChestSlotView::StopCountdownAnimation() {
    countdownSequence_.Kill();
    countdownSequencePlaying_ = false;
}

void ChestSlotView::StartReadyAnimation() {
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    chestOpenSequencePlaying_ = true;
    if (chestParent) {
        Toolkit::Timeline t{tweens};
        Platform::Sequence chest = t.sequence;
        t.Pause(kSlotMotion.chestPause);
        t.Append(Toolkit::TweenLocalScale(tweens, chestParent->transform(), kSlotMotion.chestBounceScale, kSlotMotion.chestSeconds)
                     .SetEase(chestBounceEase),
                 "chest bounces");
        // The time counts from the start of the sequence, hence the pause added by hand; the rise
        // begins 0.1 s before the bounce ends.
        t.At(kSlotMotion.chestPause + kSlotMotion.chestRiseAfter,
             Toolkit::TweenAnchoredY(tweens, *chestParent, kSlotMotion.chestRise, kSlotMotion.chestSeconds)
                 .SetRelative()
                 .SetEase(Ease::OutCubic),
             "chest rises");
        chest.SetLoops(-1, Platform::LoopType::Yoyo).SetTarget(*chestParent);
        chestOpenSequence_ = chest;
    }
    Platform::GameObject* tab = SlotGroupAt(enableOnChestUnlocked, 1);
    if (auto* rect = tab ? tab->Find<Platform::RectTransform>() : nullptr) {
        Toolkit::Timeline t{tweens};
        Platform::Sequence bob = t.sequence;
        t.Pause(kSlotMotion.tabPause);
        t.Append(Toolkit::TweenAnchoredY(tweens, *rect, kSlotMotion.tabRise, kSlotMotion.tabSeconds).SetRelative().SetEase(Ease::OutCubic),
                 "tab rises");
        bob.SetLoops(-1, Platform::LoopType::Yoyo).SetTarget(*rect);
        tabOpenSequence_ = bob;
    }
}

void ChestSlotView::StopReadyAnimation() {
    chestOpenSequence_.Kill();
    tabOpenSequence_.Kill();
    chestOpenSequencePlaying_ = false;
}

}  // namespace Quarrystone::Drovn::Game
