#pragma once
// A chest slot of the battle page: the slot's chest as empty, locked (with its unlock time),
// unlocking (the countdown and the gem price of opening now) or ready to open, redrawn once a
// second of game time against the server clock. A countdown that this view saw running and that
// reaches zero posts the header's "ChestAvailableNotification" and tells the tutorial once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Platform {
class ParticleSystem;
}

namespace Quarrystone::Drovn::Game {

class ChestSlotView final : public ChestUnlockUI {
public:
    // What the slot shows.
    enum class State { Empty, Locked, Unlocking, Ready };

    void Initialize(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::ChestSlot* chest, int32_t chestIndex,
                    bool showEffects) override;

    State state() const noexcept;
    const std::optional<SharedDataDefinitions::ChestSlot>& chestSlot() const noexcept { return chestSlot_; }
    int32_t index() const noexcept { return index_; }
    bool isUnlocked() const noexcept { return isUnlocked_; }
    bool isUnlocking() const noexcept { return isUnlocking_; }
    bool countdownSequencePlaying() const noexcept { return countdownSequencePlaying_; }
    bool chestOpenSequencePlaying() const noexcept { return chestOpenSequencePlaying_; }

    // ----- set in the template -----
    // The four element groups: shown with a bound chest, while counting down (its fourth object
    // is the countdown tab), once ready (its second object is the tab that bobs), and without a
    // chest. The first object of the first group shows in every state but Empty.
    std::vector<Platform::Ref<Platform::GameObject>> enableOnChestInSlot, enableOnChestCountdown, enableOnChestUnlocked,
        disableOnChestInSlot;
    Platform::Ref<Platform::Text> countdownTimerLabel, gemsToUnlockLabel, timeToOpenLabel;
    Platform::Ref<Platform::Image> countdownMask;   // carries the chest art's sprite
    Platform::Ref<Platform::ParticleSystem> dustEffect;
    std::string recieveChestSound = "ChestArrive";
    Platform::Ref<Platform::RectTransform> countdownInProgressFlash;   // sweeps over the tab while unlocking
    Platform::Ease chestBounceEase = Platform::Ease::OutBack, startChestCountdownTabPunch = Platform::Ease::OutQuad;

protected:
    void OnCreate() override;
    void OnDisabled() override;

private:
    Platform::Routine PerSecond();
    void SlotRefresh();
    void ApplyDisplay();
    void StartCountdownAnimation();
    void StopCountdownAnimation();
    void StartReadyAnimation();
    void StopReadyAnimation();

    std::optional<SharedDataDefinitions::ChestSlot> chestSlot_;
    int32_t index_ = -1;
    PlayerModelCoordinator* pmc_ = nullptr;
    Platform::RoutineId routine_{};
    Platform::Ref<ChestUI> art_;
    Platform::Ref<Platform::RectTransform> chestTabRect_;
    glm::vec2 chestStartPos_{0.0f};
    glm::vec3 chestStartScale_{1.0f};
    Platform::Tween countdownSequence_, chestOpenSequence_, tabOpenSequence_;
    bool countdownSequencePlaying_ = false, chestOpenSequencePlaying_ = false;
    bool isUnlocked_ = false, isUnlocking_ = false, sendNotificationOnUnlock_ = false;
};

}  // namespace Quarrystone::Drovn::Game
