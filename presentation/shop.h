#pragma once
// The shop, chest and reward screens as the server calls reach them: the chest popup, the
// offer panels, the not-enough-gems popup, the shop's pack images, the offer carousel's shared
// list and the chest unlock popup, with their headless stand-ins.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "presentation/call_log.h"
#include "rules/chest_rules.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// ----- interfaces -----

// A panel showing a special offer.
class IOfferSource {
public:
    virtual ~IOfferSource() = default;
    virtual void SetPendingPurchase(bool pending) = 0;
    virtual void SetRewardAnimating(bool animating) = 0;
    virtual void FinishSpecialOfferRewardAnimation() = 0;
};

class ChestPopupUI : public Platform::Component {
public:
    using Cards = std::optional<std::vector<SharedDataDefinitions::CardRewardObject>>;
    using Chests = std::optional<std::vector<SharedDataDefinitions::ChestOpenPayload>>;

    virtual void CloseUI() = 0;
    // Resets the popup for the chest, no reward yet.
    virtual void Initialize(int32_t chestId, int32_t prestigeTier) = 0;
    // Replaces the queues of reward cards and chests and shows the next; with nothing to show,
    // tells the offer source (when given) that the reward animation has finished.
    virtual void QueueRewards(const Cards& cards, const Chests& chests, const SharedDataDefinitions::Player* player,
                              IOfferSource* offerSource) = 0;
    virtual void ReceiveChestReward(const SharedDataDefinitions::ChestReward& chestReward,
                                    const SharedDataDefinitions::Player* player) = 0;
};

class NotEnoughGemsPopup : public Platform::Component {
public:
    static NotEnoughGemsPopup* instance(Platform::Engine& engine) { return InstanceOf<NotEnoughGemsPopup>(engine); }
    virtual void ShowPopup(PlayerModelCoordinator* coordinator) = 0;
};

struct GoldUIItem {
    Platform::Ref<Platform::GameObject> goldImage;
};
struct GemUIItem {
    Platform::Ref<Platform::GameObject> gemImage;
};

// May be absent; its pack images start the header fly-ins.
class ShopUI : public Platform::Component {
public:
    static ShopUI* instance(Platform::Engine& engine) { return InstanceOf<ShopUI>(engine); }

    std::vector<GoldUIItem> goldUIItems;   // one per gold pack, in pack order
    std::vector<GemUIItem> gemUIItems;
};

class SpecialOfferCarouselUI {
public:
    // Class-wide: the track ids of the offers already shown once; a restart empties it.
    struct Shared {
        std::vector<std::string> shownOnceIds;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
};

class UnlockChestPopup : public Platform::Component {
public:
    // Hides the popup and stops its countdown.
    virtual void Hide() = 0;
};

// ----- headless stand-ins -----

// Records as "OfferSource#<n>".
class RecordingOfferSource final : public IOfferSource, public StandIn {
public:
    RecordingOfferSource(Platform::Engine& engine, std::string name) : StandIn(std::move(name)), engine_(engine) {}
    void SetPendingPurchase(bool pending) override { Record(engine_, "SetPendingPurchase", pending); }
    void SetRewardAnimating(bool animating) override { Record(engine_, "SetRewardAnimating", animating); }
    void FinishSpecialOfferRewardAnimation() override { Record(engine_, "FinishSpecialOfferRewardAnimation"); }

private:
    Platform::Engine& engine_;
};

// With nothing to show, QueueRewards tells the offer source at once.
class HeadlessChestPopupUI final : public ChestPopupUI, public StandIn {
public:
    HeadlessChestPopupUI() : StandIn("ChestPopupUI") {}
    void CloseUI() override { Record(engine(), "CloseUI"); }
    void Initialize(int32_t chestId, int32_t prestigeTier) override { Record(engine(), "Initialize", chestId, prestigeTier); }
    void QueueRewards(const Cards& cards, const Chests& chests, const SharedDataDefinitions::Player* player,
                      IOfferSource* offerSource) override;
    void ReceiveChestReward(const SharedDataDefinitions::ChestReward& chestReward,
                            const SharedDataDefinitions::Player* player) override {
        Record(engine(), "ReceiveChestReward", chestReward, player);
    }
};

class HeadlessNotEnoughGemsPopup final : public NotEnoughGemsPopup, public StandIn {
public:
    HeadlessNotEnoughGemsPopup() : StandIn("NotEnoughGemsPopup") {}
    void ShowPopup(PlayerModelCoordinator* coordinator) override {
        Record(engine(), "ShowPopup", ObjectText(coordinator, "PlayerModelCoordinator"));
    }

protected:
    void OnCreate() override { RegisterInstance<NotEnoughGemsPopup>(*this); }
};

class HeadlessShopUI final : public ShopUI {
protected:
    void OnCreate() override { RegisterInstance<ShopUI>(*this); }
};

class HeadlessUnlockChestPopup final : public UnlockChestPopup, public StandIn {
public:
    HeadlessUnlockChestPopup() : StandIn("UnlockChestPopup") {}
    void Hide() override { Record(engine(), "Hide"); }
};

}  // namespace Quarrystone::Drovn::Game
