#pragma once
// The champion chest popup: the chest the player gets now, the next grade's chest with the points
// still needed for it (none at the top grade), and the button that opens the chest now.

#include <cstdint>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/shop.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ChampionChestScreen final : public ChampionChestUI {
public:
    void Show(PlayerModelCoordinator* coordinator) override;
    void Hide();
    // The open button: asks the server to open the chest (not offline), then Hide.
    void OnOpenNowPress();
    // The two chests' information buttons: the chest information popup, information only.
    void OnCurrentChestInfoPress();
    void OnNextChestInfoPress();

    // ----- set in the template -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<ChestUI> currentChestUI, nextChestUI;
    Platform::Ref<Platform::Text> currentCardAmtLabel, currentGoldAmtLabel, currentGemAmtLabel;
    Platform::Ref<Platform::Text> nextCardAmtLabel, nextGoldAmtLabel, nextGemAmtLabel;
    Platform::Ref<Platform::RectTransform> upgradeProgressContainer, currentChestContainer, nextChestContainer, bigArrowRect;
    Platform::Ease championChestPopupCurve = Platform::Ease::OutBack, bigArrowPopupCurve = Platform::Ease::OutBack;
    Platform::Ref<Platform::Text> upgradeProgressLabel;
    Platform::Ref<Platform::Slider> upgradeProgressSlider;

    int32_t currentChestId = 0, nextChestId = 0;
    // The opening sequence's steps, for tests.
    std::vector<Toolkit::TimelineStep> openingSteps;

protected:
    void OnCreate() override { RegisterInstance<ChampionChestUI>(*this); }

private:
    void ShowInfo(int32_t chestId);

    PlayerModelCoordinator* pmc_ = nullptr;
    Platform::Sequence championChestPopupSequence_;
};

}  // namespace Quarrystone::Drovn::Game
