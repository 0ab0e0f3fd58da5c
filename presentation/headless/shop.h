#pragma once
// The headless stand-ins of presentation/shop.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include <functional>
#include <vector>

#include "presentation/shop.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

// Records as "OfferSource#<n>".
class RecordingOfferSource final : public IOfferSource, public StandIn {
public:
    // The name is the prefix of the log lines: "OfferSource#1" gives
    // "OfferSource#1.FinishSpecialOfferRewardAnimation()".
    RecordingOfferSource(Platform::Engine& engine, std::string name) : StandIn(std::move(name)), engine_(engine) {}
    void SetPendingPurchase(bool pending) override { Record(engine_, "SetPendingPurchase", pending); }
    void SetRewardAnimating(bool animating) override { Record(engine_, "SetRewardAnimating", animating); }
    void FinishSpecialOfferRewardAnimation() override { Record(engine_, "FinishSpecialOfferRewardAnimation"); }

private:
    Platform::Engine& engine_;
};

// With nothing to show, QueueRewards tells the offer source at once. Showing nothing, its queue
// is empty by the next frame after rewards or a close came: then the challenge track's reward
// markers, when they were turned off, are turned back on.
class HeadlessChestPopupUI final : public ChestPopupUI, public StandIn {
public:
    HeadlessChestPopupUI() : StandIn("ChestPopupUI") {}
    void CloseUI() override {
        Record(engine(), "CloseUI");
        // Only marks the end of the queue; the work on the reward markers is left to the frame.
        queueEnding_ = true;
    }
    void Initialize(int32_t chestId, int32_t prestigeTier) override { Record(engine(), "Initialize", chestId, prestigeTier); }
    // A list with one card leaves the offer source alone, while an empty list makes it finish its
    // animation within this call. The source may be null.
    void QueueRewards(const Cards& cards, const Chests& chests, const SharedDataDefinitions::Player* player,
                      IOfferSource* offerSource) override;
    void ReceiveChestReward(const SharedDataDefinitions::ChestReward& chestReward,
                            const SharedDataDefinitions::Player* player) override {
        Record(engine(), "ReceiveChestReward", chestReward, player);
        queueEnding_ = true;
    }
    void OnNextClick() override { Record(engine(), "OnNextClick"); }
    // Logs only: unlike CloseUI it does not raise queueEnding_.
    void CloseIfNotDrafting() override { Record(engine(), "CloseIfNotDrafting"); }

protected:
    void OnFrame() override;

private:
    // Raised by CloseUI and ReceiveChestReward. Being a flag and not a count, several calls before
    // one frame amount to a single ending.
    bool queueEnding_ = false;
};

class HeadlessNotEnoughGemsPopup final : public NotEnoughGemsPopup, public StandIn {
public:
    HeadlessNotEnoughGemsPopup() : StandIn("NotEnoughGemsPopup") {}
    void ShowPopup(PlayerModelCoordinator* coordinator) override {
        // ObjectText prints the type's name in braces, or null for a null pointer, so the line
        // holds no address and stays the same from run to run.
        Record(engine(), "ShowPopup", ObjectText(coordinator, "PlayerModelCoordinator"));
    }

protected:
    // The type argument must be the interface, since that is the type NotEnoughGemsPopup::instance
    // looks up.
    void OnCreate() override { RegisterInstance<NotEnoughGemsPopup>(*this); }
};

class HeadlessShopUI final : public ShopUI, public StandIn {
public:
    HeadlessShopUI() : StandIn("ShopUI") {}
    void Initialize(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Initialize", ObjectText(coordinator, "PlayerModelCoordinator"));
    }
    void RefreshShopContents(const SharedDataDefinitions::StoreContents& contents,
                             const SharedDataDefinitions::PlayerStoreDealState& dealState, bool contentsAreNew) override {
        // Only these three values reach the log, so contents that differ elsewhere give the same
        // line. A rotation count of 4 with 2 refreshes left and new contents reads
        // "ShopUI.RefreshShopContents(4, 2, true)".
        Record(engine(), "RefreshShopContents", contents.RotationCount, dealState.NumberOfDealRefreshesLeftToday, contentsAreNew);
    }
    void ResetUI() override { Record(engine(), "ResetUI"); }
    void ScrollToGemsSlow() override { Record(engine(), "ScrollToGemsSlow"); }
    void ScrollToGold() override { Record(engine(), "ScrollToGold"); }
    void ScrollToChests() override { Record(engine(), "ScrollToChests"); }
    void ScrollToDealsDelayed() override { Record(engine(), "ScrollToDealsDelayed"); }
    void OnScrollToComplete() override { Record(engine(), "OnScrollToComplete"); }
    void PurchaseGold(int32_t goldItemIndex) override { Record(engine(), "PurchaseGold", goldItemIndex); }

protected:
    void OnCreate() override { RegisterInstance<ShopUI>(*this); }
};

// Keeps the callbacks of the last Show for a test to press its buttons.
class HeadlessUnlockChestPopup final : public UnlockChestPopup, public StandIn {
public:
    HeadlessUnlockChestPopup() : StandIn("UnlockChestPopup") {}
    void Hide() override { Record(engine(), "Hide"); }
    void Show(PlayerModelCoordinator* coordinator, std::string_view chestName, int32_t chestId, int32_t chestTier,
              int32_t gemsToOpen, bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen,
              std::function<void()> onOpenNow, TimeLeft timeLeft) override {
        // Must come before the moves below: a callback prints as "action" or, when empty, "null",
        // and a moved-from one could print wrongly.
        Record(engine(), "Show", ObjectText(coordinator, "PlayerModelCoordinator"), chestName, chestId, chestTier, gemsToOpen,
               somethingIsUnlocking, isUnlockable, onStartOpen, onOpenNow, timeLeft);
        startOpen = std::move(onStartOpen);
        openNow = std::move(onOpenNow);
        // The parameter hides the member of the same name, so this-> is needed to reach the
        // member.
        this->timeLeft = std::move(timeLeft);
    }

    // Empty until the first Show and replaced by each later one, even with empty callbacks;
    // calling an empty std::function throws. Hide leaves them in place.
    std::function<void()> startOpen, openNow;
    TimeLeft timeLeft;
};

class HeadlessChampionChestUI final : public ChampionChestUI, public StandIn {
public:
    HeadlessChampionChestUI() : StandIn("ChampionChestUI") {}
    void Show(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "Show", ObjectText(coordinator, "PlayerModelCoordinator"));
    }

protected:
    void OnCreate() override { RegisterInstance<ChampionChestUI>(*this); }
};

class HeadlessPurchaseCoinsForGemsPopup final : public PurchaseCoinsForGemsPopup, public StandIn {
public:
    HeadlessPurchaseCoinsForGemsPopup() : StandIn("PurchaseCoinsForGemsPopup") {}
    void ShowPopup(int32_t gems, std::function<void()> okayAction, PlayerModelCoordinator* coordinator) override {
        Record(engine(), "ShowPopup", gems, okayAction, ObjectText(coordinator, "PlayerModelCoordinator"));
        // Grows with each showing while okay is overwritten: showings for 50 and then 80 gems
        // leave {50, 80} and the confirm of the 80.
        asked.push_back(gems);
        okay = std::move(okayAction);
    }
    // Keeps asked and okay, so the confirm can still be called after the window has closed.
    void CloseWindow() override { Record(engine(), "CloseWindow"); }

    // The gems of every showing, and the last one's confirm, for a test to press.
    std::vector<int32_t> asked;
    std::function<void()> okay;

protected:
    void OnCreate() override { RegisterInstance<PurchaseCoinsForGemsPopup>(*this); }
};

class HeadlessPurchaseCoinsPopup final : public PurchaseCoinsPopup, public StandIn {
public:
    HeadlessPurchaseCoinsPopup() : StandIn("PurchaseCoinsPopup") {}
    void Show(SharedDataDefinitions::GoldStoreItemId item, int32_t cost, int32_t goldReward, int32_t index,
              bool canAfford) override {
        Record(engine(), "Show", item, cost, goldReward, index, canAfford);
    }
    void Hide() override { Record(engine(), "Hide"); }

protected:
    void OnCreate() override { RegisterInstance<PurchaseCoinsPopup>(*this); }
};

}  // namespace Quarrystone::Drovn::Game
