#pragma once
// A chest slot of the battle page in placeholder form: the slot's chest art (the sprite manager's
// template of the chest), a line under it (the countdown of an unlocking chest, "Open" once it
// may be opened, the unlock time of a locked one, nothing when empty) and the arrival's punch.
// The shop's chest slot screen takes its place when it lands.
//
// The unlock popup's placeholder: the chest's name, its price in gems and the countdown, with
// its start and open-now buttons and a close button; it only informs when not unlockable.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class ChestSlotDisplay final : public ChestUnlockUI {
public:
    void Initialize(PlayerModelCoordinator* coordinator, const SharedDataDefinitions::ChestSlot* chest, int32_t chestIndex,
                    bool showEffects) override;

    Platform::Ref<Platform::Text> statusLabel;
    std::string arrivalSound = "ChestArrive";
    float punchAmount = 0.2f, punchSeconds = 0.3f;

    // What the slot shows (for tests): the chest, or none.
    const std::optional<SharedDataDefinitions::ChestSlot>& chest() const noexcept { return chest_; }

protected:
    void OnDisabled() override { countdown_ = {}; }

private:
    Platform::Routine Countdown();
    void WriteStatus();

    PlayerModelCoordinator* pmc_ = nullptr;
    std::optional<SharedDataDefinitions::ChestSlot> chest_;
    Platform::Ref<ChestUI> art_;
    int32_t index_ = -1;
    Platform::RoutineId countdown_{};
};

class UnlockChestPlaceholder final : public UnlockChestPopup {
public:
    void Show(PlayerModelCoordinator* coordinator, std::string_view chestName, int32_t chestId, int32_t chestTier,
              int32_t gemsToOpen, bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen,
              std::function<void()> onOpenNow, TimeLeft timeLeft) override;
    void Hide() override;
    // The popup's buttons.
    void OnStartPress();
    void OnOpenNowPress();

    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Text> chestNameLabel, priceLabel, timeLabel;
    Platform::Ref<Platform::GameObject> startButton, openNowButton;

    // The last Show's values (for tests).
    int32_t chestId = 0, chestTier = 0, gemsToOpen = 0;
    bool somethingIsUnlocking = false, isUnlockable = false;

private:
    Platform::Routine Countdown();

    std::function<void()> onStartOpen_, onOpenNow_;
    TimeLeft timeLeft_;
    Platform::RoutineId countdown_{};
};

}  // namespace Quarrystone::Drovn::Game
