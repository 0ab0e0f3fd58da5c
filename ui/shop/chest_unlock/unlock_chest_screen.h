#pragma once
// The chest information and unlock popup: a chest's contents at a tier (gold, gems, cards, the
// guaranteed rarities, the bonus cards) and, for a chest slot, its start-unlock button (with the
// unlock time) or its open-now button (with the gem price of the moment the popup opened and the
// live countdown). Without callbacks it only informs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/shop.h"
#include "rules/meta_ruleset.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

// One possible bonus card of the popup: its name and count, and its chance.
class UnlockBonusCard final : public Platform::Component {
public:
    void Initialize(int32_t cardId, int32_t quantity, int32_t chance);

    Platform::Ref<Platform::Text> nameLabel, chanceLabel;
};

class UnlockChestScreen final : public UnlockChestPopup {
public:
    // The chest ids of the prestige-type chests (by their rules' names): their tier is a prestige
    // tier.
    static bool IsPrestigeChest(int32_t chestId, const SharedDataDefinitions::MetaRuleset& rules);

    void Show(PlayerModelCoordinator* coordinator, std::string_view chestName, int32_t chestId, int32_t chestTier,
              int32_t gemsToOpen, bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen,
              std::function<void()> onOpenNow, TimeLeft timeLeft) override;
    void Hide() override;
    // The unlock button: the start callback, then Hide.
    void StartOpenClick() override;
    // The open-now button: the open-now callback only (its owner hides the popup).
    void OpenWithGemsClick() override;
    Platform::RectTransform* UnlockButton() const override {
        return unlockButton ? &Platform::RectOf(*unlockButton) : nullptr;
    }
    Platform::RectTransform* OpenNowButton() const override {
        return openNowButton ? &Platform::RectOf(*openNowButton) : nullptr;
    }

    // ----- set in the template -----
    Platform::Ref<PopupHandler> myCanvas;
    Platform::Ref<Platform::Text> tierText, nameText, goldText, gemsText, cardsText, uncommonCountText, ulmogCountText,
        rareCountText, heroicCountText, costToOpenText, timeToOpenText, timeLeftToUnlockText;
    Platform::Ref<ChestUI> chestUI;
    Platform::Ref<Platform::RectTransform> animateChestRect, unlockChestScaleRect;
    Platform::Ref<Platform::GameObject> unlockButton, openNowButton, openNowContainer, rarityContainer, rarityPointer,
        uncommonContainer, ulmogContainer, rareContainer, heroicContainer, bonusCardArea;
    std::vector<Platform::Ref<UnlockBonusCard>> bonusCardDisplays;
    Platform::Ease chestPosAnimCurve = Platform::Ease::OutBack, chestRotAnimCurve = Platform::Ease::OutBack,
                   chestScaleYAnimCurve = Platform::Ease::OutBack, chestScaleXAnimCurve = Platform::Ease::OutBack,
                   infoScaleCurve = Platform::Ease::OutBack;

    // The opening animation's steps, for tests.
    std::vector<Toolkit::TimelineStep> openingSteps;
    // The coordinator of the last Show.
    PlayerModelCoordinator* pmc() const noexcept { return pmc_; }

private:
    void FillContents(int32_t chestId, int32_t chestTier);
    void PlayOpening();
    Platform::Routine UnlockCountdown();

    PlayerModelCoordinator* pmc_ = nullptr;
    std::function<void()> onStartOpenCallback_, onOpenNowCallback_;
    TimeLeft timeLeft_;
    Platform::RoutineId countdown_{};
    Platform::Sequence chestPopupSequence_;
    float chestRestY_ = 0;
    bool chestRestKnown_ = false;
};

}  // namespace Quarrystone::Drovn::Game
