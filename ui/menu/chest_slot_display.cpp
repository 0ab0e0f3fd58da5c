/*
 * Shows a chest slot with its countdown, and a popup about a chest. Both are filled by one call,
 * Initialize or Show, which stores the values and then starts a routine that rewrites the time
 * once a second. A new call stops the earlier routine first, so two never write the same label.
 * The slot asks the coordinator for the time left, the popup asks the function it was given.
 */
#include "ui/menu/chest_slot_display.h"

#include <algorithm>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/number_format.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// A chest won in a prestige tier shows that prestige tier's art.
constexpr int32_t kFirstPrestigeChestTier = 9;

// Falls back to the key itself, so a missing translation shows as readable text and not as a
// blank.
std::string SlotText(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    return text.empty() ? std::string(key) : text;
}

std::string TimeLeftText(Platform::Engine& engine, SDD::TimeSpanTicks left) {
    return UIStringUtils::TimeStringForSecondsShort(Platform::Localization::Of(engine), Platform::UtcTicks(left.count()), true, true);
}

}  // namespace

// ----- the slot -----

void ChestSlotDisplay::Initialize(PlayerModelCoordinator* coordinator, const SDD::ChestSlot* chest, int32_t chestIndex,
                                  bool showEffects) {
    pmc_ = coordinator;
    index_ = chestIndex;
    chest_ = chest ? std::optional<SDD::ChestSlot>(*chest) : std::nullopt;
    Platform::Engine& app = engine();
    if (chestUI) {
        // The art is the holder's child: a new chest's art takes the old one's place in it.
        ChestUI* art = art_ ? art_.get() : chestUI->object().FindInChildren<ChestUI>(true);
        SpriteManager* sprites = SpriteManager::instance(app);
        // Tiers below 9 and tier 9 itself give 0, tier 11 gives 2.
        if (chest && art && sprites) art = sprites->ReplaceChestUI(chest->Rarity, std::max(chest->Tier - kFirstPrestigeChestTier, 0), *art);
        if (art) art_ = *art;
        chestUI->object().SetActive(chest != nullptr);
    }
    if (showEffects && chest) {
        if (AudioManager* audio = AudioManager::instance(app)) audio->PlayUISound(arrivalSound, 1.0f);
        if (chestParent) {
            Platform::Transform& t = chestParent->transform();
            // An earlier punch may still be running, so the scale goes back to 1 before the new
            // one starts from it.
            t.SetLocalScale(glm::vec3(1.0f));
            Toolkit::PunchLocalScale(Platform::Tweens::Of(app), t, glm::vec3(punchAmount), punchSeconds, 10, 1.0f)
                .OnComplete([target = Platform::Ref<Platform::RectTransform>(chestParent)] {
                    // The reference is checked because the object may be gone by the time the
                    // tween completes.
                    if (target) target->transform().SetLocalScale(glm::vec3(1.0f));
                })
                .SetTarget(*chestParent);
        }
    }
    if (countdown_ != Platform::RoutineId{}) StopRoutine(countdown_);
    countdown_ = {};
    WriteStatus();
    // Starts only on an active object. WriteStatus has already set the text, so a hidden slot is
    // still filled.
    if (chest_ && object().ActiveInHierarchy()) countdown_ = StartRoutine(Countdown());
}

void ChestSlotDisplay::WriteStatus() {
    if (!statusLabel) return;
    if (!chest_ || !pmc_) return statusLabel->SetText("");
    const SDD::TimeSpanTicks left = pmc_->TimeToOpenChestSlot(index_);
    // Zero counts as ready, so the label never shows a countdown of nothing.
    if (left <= SDD::TimeSpanTicks::zero()) return statusLabel->SetText(SlotText(engine(), "Open"));
    statusLabel->SetText(TimeLeftText(engine(), left));
}

Platform::Routine ChestSlotDisplay::Countdown() {
    while (chest_) {
        // Waits first, because Initialize has just written the status.
        co_await Platform::WaitSeconds(1.0f);
        WriteStatus();
    }
}

// ----- the unlock popup -----

void UnlockChestPlaceholder::Show(PlayerModelCoordinator* /*coordinator*/, std::string_view chestName, int32_t id,
                                  int32_t tier, int32_t gems, bool unlocking, bool unlockable, std::function<void()> onStartOpen,
                                  std::function<void()> onOpenNow, TimeLeft timeLeft) {
    chestId = id;
    chestTier = tier;
    gemsToOpen = gems;
    somethingIsUnlocking = unlocking;
    isUnlockable = unlockable;
    onStartOpen_ = std::move(onStartOpen);
    onOpenNow_ = std::move(onOpenNow);
    timeLeft_ = std::move(timeLeft);
    if (chestNameLabel) chestNameLabel->SetText(chestName);
    // The price is left blank for a chest that can't be unlocked, whatever number the caller
    // passed.
    if (priceLabel) priceLabel->SetText(unlockable ? Platform::FormatNumber(gems, "N0") : std::string());
    // Starting an unlock waits while another chest unlocks.
    if (startButton) startButton->SetActive(unlockable && !unlocking && static_cast<bool>(onStartOpen_));
    if (openNowButton) openNowButton->SetActive(unlockable && static_cast<bool>(onOpenNow_));
    if (disabler) disabler->Show();
    if (countdown_ != Platform::RoutineId{}) StopRoutine(countdown_);
    countdown_ = StartRoutine(Countdown());
}

void UnlockChestPlaceholder::Hide() {
    if (countdown_ != Platform::RoutineId{}) StopRoutine(countdown_);
    countdown_ = {};
    if (disabler) disabler->Hide();
}

void UnlockChestPlaceholder::OnStartPress() {
    // Calls a copy, because the callback may call Show again and replace the stored function while
    // it runs.
    const std::function<void()> start = onStartOpen_;
    if (start) start();
    // Runs after the callback and closes the popup even when there was none. OnOpenNowPress leaves
    // the popup open.
    Hide();
}

void UnlockChestPlaceholder::OnOpenNowPress() {
    const std::function<void()> openNow = onOpenNow_;
    if (openNow) openNow();
}

Platform::Routine UnlockChestPlaceholder::Countdown() {
    // Has no end of its own: it runs until Hide or the next Show stops it. The text is written
    // before the wait, so the time appears without a second's delay.
    for (;;) {
        if (timeLabel) timeLabel->SetText(timeLeft_ ? TimeLeftText(engine(), timeLeft_()) : std::string());
        co_await Platform::WaitSeconds(1.0f);
    }
}

}  // namespace Quarrystone::Drovn::Game
