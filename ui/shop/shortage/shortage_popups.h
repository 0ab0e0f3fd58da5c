#pragma once
// The popups around a price: the gem shortage popup (its one action takes the player to the
// shop's gems), the gold-for-gems confirmation (the gems that buy the missing gold; confirmed, it
// runs the caller's purchase again) and the gold pack confirmation of the shop.

#include <cstdint>
#include <functional>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/shop.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class NotEnoughGemsScreen final : public NotEnoughGemsPopup {
public:
    void ShowPopup(PlayerModelCoordinator* coordinator) override;
    void CloseWindow() override;
    // The action button: the shop's gems, then the gold-for-gems confirmation, the rune screen, the
    // unlock popup and this popup close (even when the menu refuses to move).
    void VisitStoreButtonclick();

    Platform::Ref<PopupHandler> disabler;
    PlayerModelCoordinator* pmc() const noexcept { return pmc_; }

protected:
    void OnCreate() override { RegisterInstance<NotEnoughGemsPopup>(*this); }

private:
    PlayerModelCoordinator* pmc_ = nullptr;
};

class PurchaseCoinsForGemsScreen final : public PurchaseCoinsForGemsPopup {
public:
    void ShowPopup(int32_t gems, std::function<void()> okayAction, PlayerModelCoordinator* coordinator) override;
    void CloseWindow() override;
    // The confirm button: short of gems (and gems not free) the gem shortage popup over this one,
    // else the caller's action, then this popup closes.
    void UseGemsButtonClick();

    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Text> gemsText;
    int32_t gemsRequired() const noexcept { return gemsRequired_; }

protected:
    void OnCreate() override { RegisterInstance<PurchaseCoinsForGemsPopup>(*this); }

private:
    std::function<void()> callbackAction_;
    PlayerModelCoordinator* pmc_ = nullptr;
    int32_t gemsRequired_ = 0;
};

class PurchaseCoinsScreen final : public PurchaseCoinsPopup {
public:
    void Show(SharedDataDefinitions::GoldStoreItemId item, int32_t cost, int32_t goldReward, int32_t index, bool canAfford) override;
    void Hide() override;
    // The purchase button: hides, then the shop buys the pack.
    void PurchaseClick();

    Platform::Ref<Platform::Image> goldImage;
    Platform::Ref<Platform::Text> goldCostText, purchaseText, rewardText;
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::RectTransform> container;
    Platform::Ease popInAnimCurve = Platform::Ease::OutBack;
    float popInDuration = 0.3f, fadeInDuration = 0.3f;
    Platform::Ref<Platform::Image> blackBackground;
    int32_t goldItemIndex = 0;

protected:
    void OnCreate() override { RegisterInstance<PurchaseCoinsPopup>(*this); }

private:
    Platform::Tween popIn_, fadeIn_;
};

}  // namespace Quarrystone::Drovn::Game
