#pragma once
// The shop, chest and reward screens as the server calls reach them: the chest popup, the
// offer panels, the not-enough-gems popup, the shop's pack images, the offer carousel's shared
// list and the chest unlock popup (stand-ins: presentation/headless/).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"
#include "presentation/interface_toolkit.h"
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
    // The tap: turns the next card, lands a turning one, releases a held one, or closes once
    // everything is shown (also what the menu tutorials call to move the reveal on).
    virtual void OnNextClick() {}
    // The close control: closes unless draft options are still to be picked.
    virtual void CloseIfNotDrafting() {}
    // Seconds from the open request to the chest's opening (the menu tutorials wait for it).
    virtual float ChestOpenDuration() const { return 0; }

    // Set by crafting before it queues the crafted card: that card's reveal plays the crafted
    // effect; cleared when used.
    bool showCraftedCardEffect = false;
};

class NotEnoughGemsPopup : public Platform::Component {
public:
    static NotEnoughGemsPopup* instance(Platform::Engine& engine) { return InstanceOf<NotEnoughGemsPopup>(engine); }
    virtual void ShowPopup(PlayerModelCoordinator* coordinator) = 0;
    // Hides it.
    virtual void CloseWindow() {}
};

struct GoldUIItem {
    Platform::Ref<Platform::GameObject> goldImage;
};
struct GemUIItem {
    Platform::Ref<Platform::GameObject> gemImage;
};

// May be absent; its pack images start the header fly-ins.
class SpecialOfferCarouselUI;

class ShopUI : public Platform::Component {
public:
    static ShopUI* instance(Platform::Engine& engine) { return InstanceOf<ShopUI>(engine); }

    // Redraws the store (and tells the main menu whether it has a bundle offer).
    virtual void RefreshShopContents(const SharedDataDefinitions::StoreContents& contents,
                                     const SharedDataDefinitions::PlayerStoreDealState& dealState,
                                     bool contentsAreNew) = 0;
    // Closes the coin and gem popups, stops the chest purchase and returns the list to its top.
    virtual void ResetUI() = 0;
    // Binds the coordinator (once, while the menu is built).
    virtual void Initialize(PlayerModelCoordinator* /*coordinator*/) {}
    // Close the popups and move the list in 0.5 s to a section, no further than its end.
    virtual void ScrollToGemsSlow() = 0;
    virtual void ScrollToGold() = 0;
    virtual void ScrollToChests() = 0;
    // The daily deals after 1 s.
    virtual void ScrollToDealsDelayed() = 0;
    // The shop page has come to rest: the carousels' waiting offers show, the deals reveal.
    virtual void OnScrollToComplete() = 0;

    Platform::Ref<SpecialOfferCarouselUI> specialOfferCarouselA, specialOfferCarouselB;

    std::vector<GoldUIItem> goldUIItems;   // one per gold pack, in pack order
    std::vector<GemUIItem> gemUIItems;
    // Buys the gold pack at goldItemIndex of the store's gold items (the gold pack confirmation's
    // purchase button).
    virtual void PurchaseGold(int32_t /*goldItemIndex*/) {}

    // The colours of a price the player can and cannot pay (the other screens' fees too).
    Platform::Color canAffordColor{1, 1, 1, 1};
    Platform::Color cantAffordColor{1, 0.3f, 0.25f, 1};

    // Closes the card deal popup (a screen that covers the shop takes its place).
    virtual void ClosePopup() {}

    // Class-wide: the id of the offer that last moved the menu to the shop (the offer panel's).
    struct Shared {
        std::string GoStoreLastOffer;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    // What the menu tutorial and the shop's popups call: the list to its top, the deal popup on a
    // slot, a deal bought for the rotation shown, the rotation shown, a chest tile bought, and the
    // first gem pack marked free.
    virtual void ScrollToTop() {}
    virtual void PopupCard(int32_t /*slot*/) {}
    virtual void PurchaseDailyDeal(int32_t /*slot*/, int32_t /*rotation*/, bool /*useGems*/) {}
    virtual int32_t GetDealsRotationCount() const { return 0; }
    virtual void PurchaseChest(int32_t /*index*/) {}
    virtual void SetFirstGemOptionFree() {}

    // What the menu tutorial frames and waits for: the card view of daily deal tile `slot` and the
    // deal popup's buy button (null when there is none), and how long a card bought from the deal
    // popup takes to fly out of it.
    virtual Platform::RectTransform* DealTileCardView(int32_t /*slot*/) const { return nullptr; }
    virtual Platform::RectTransform* BuyCardButton() const { return nullptr; }
    virtual float PopUpCardNewMoveDuration() const { return 0; }
};

class SpecialOfferCarouselUI : public Platform::Component {
public:
    // Class-wide: the track ids of the offers already shown once; a restart empties it.
    struct Shared {
        std::vector<std::string> shownOnceIds;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }

    // An offer waits to show (until its container is active).
    bool showSpecialOfferPending = false;
    Platform::Ref<Platform::GameObject> specialOfferContainer;
    // The offer is up, or flies in or out.
    bool specialOfferShowing = false;
    bool specialOfferAnimating = false;
    bool shownOnce = false;   // its offer has been up once
    // Shows the waiting offer.
    virtual void ShowSpecialOffer() {}
    // The shop's calls: its refresh lets the carousel take its offers anew, then tells it the shop
    // has redrawn; its per-frame tick (outside a tutorial).
    virtual void UpdateSpecialOffers() {}
    virtual void OnShopRefresh() {}
    virtual void UIUpdate() {}
};

// The daily login bonus popup (the main menu's dailyRewardUI).
class DailyRewardUI : public Platform::Component {
public:
    // Shows the bonus of a daily login inbox entry.
    virtual void DisplayDailyLoginBonusMessage(const SharedDataDefinitions::PlayerInboxEntry& message) = 0;

    Platform::Ref<PopupHandler> disabler;
};

// The champion chest popup; its hiding redraws the battle page.
class ChampionChestUI : public Platform::Component {
public:
    static ChampionChestUI* instance(Platform::Engine& engine) { return InstanceOf<ChampionChestUI>(engine); }
    virtual void Show(PlayerModelCoordinator* coordinator) = 0;
};

class UnlockChestPopup : public Platform::Component {
public:
    using TimeLeft = std::function<SharedDataDefinitions::TimeSpanTicks()>;
    // The chest's information at its tier and, when unlockable, its start and open-now buttons:
    // start runs onStartOpen and hides, open-now runs onOpenNow; the countdown polls timeLeft.
    // Not unlockable and without callbacks it only informs.
    virtual void Show(PlayerModelCoordinator* coordinator, std::string_view chestName, int32_t chestId, int32_t chestTier,
                      int32_t gemsToOpen, bool somethingIsUnlocking, bool isUnlockable, std::function<void()> onStartOpen,
                      std::function<void()> onOpenNow, TimeLeft timeLeft) = 0;
    // Hides the popup and stops its countdown.
    virtual void Hide() = 0;
    // The unlock button (the start callback, then Hide) and the open-now button (the open-now
    // callback), as the menu tutorials press them.
    virtual void StartOpenClick() {}
    virtual void OpenWithGemsClick() {}
    // Those two buttons, as the menu tutorials frame them (null when the popup has none).
    virtual Platform::RectTransform* UnlockButton() const { return nullptr; }
    virtual Platform::RectTransform* OpenNowButton() const { return nullptr; }
};

// The gold a purchase lacks, bought with gems: shows the gem price and, confirmed, runs the
// caller's action (which repeats the purchase paying the rest in gems).
class PurchaseCoinsForGemsPopup : public Platform::Component {
public:
    static PurchaseCoinsForGemsPopup* instance(Platform::Engine& engine) { return InstanceOf<PurchaseCoinsForGemsPopup>(engine); }
    virtual void ShowPopup(int32_t gems, std::function<void()> okayAction, PlayerModelCoordinator* coordinator) = 0;
    // Hides it when it shows.
    virtual void CloseWindow() = 0;
};

// The confirmation of a gold pack bought for gems (the shop's gold tiles open it).
class PurchaseCoinsPopup : public Platform::Component {
public:
    static PurchaseCoinsPopup* instance(Platform::Engine& engine) { return InstanceOf<PurchaseCoinsPopup>(engine); }
    // index: the pack's place in the store's gold items; canAfford colours the price.
    virtual void Show(SharedDataDefinitions::GoldStoreItemId item, int32_t cost, int32_t goldReward, int32_t index,
                      bool canAfford) = 0;
    virtual void Hide() = 0;
};

}  // namespace Quarrystone::Drovn::Game
