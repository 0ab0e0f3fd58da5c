#pragma once
// The shop page (page 0 of the main menu): the six daily deals of the store's rotation with their
// countdown and their reveal once per rotation, the chests and the gold packs sold for gems, a
// section of gem packs, the two offer carousels' places; the deal popup over the page and the shop
// chest popup. What is on sale comes from the player's store contents and the store rules; every
// purchase is a server request whose reply replaces the record, after which the menu redraws the
// shop. Offline the page stays as built and does nothing.
//
// - ShopCardUI: one deal tile (a card, a resource pack or a chest, its price in gold or gems or its
//   free mark, its bought state); the page has six and its deal popup a seventh.
// - ShopChestPopup: what a chest tile's chest holds at the player's tier and its gem price, and
//   its buy button.
// - PopUpCard: a card flown out of the deal popup, killed and destroyed when the popup closes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/collection.h"
#include "presentation/shop.h"
#include "rules/store_state.h"
#include "ui/shop/chest_views/chest_views.h"
#include "ui/toolkit/chest_ui.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

class ShopScreen;

class ShopCardUI final : public Platform::Component {
public:
    void Setup(const SharedDataDefinitions::DailyDeal& theDeal);
    // Draws `deal`.
    void RefreshUI();
    // A gem deal: the gems cover the price; a gold deal: the gold does; any other: always.
    bool CanAfford() const;
    // Hides every optional part (the argument is not read).
    void DisableUIs(bool disableCard);
    void DisableButton();
    void EnableButton();

    Platform::Ref<Platform::Button> button;
    Platform::Ref<CardViewUI> cardUI;
    Platform::Ref<Platform::RichText> goldCostText, cardQuantityText, dealName, rarityText, mysteryCardRarityText, chestTier,
        purchasedText;
    Platform::Ref<Platform::GameObject> cardContainer, freeText, adFreeText, goldDiscount, chestDisplay, costSection, xpSection,
        draftChestBadge;
    Platform::Ref<Platform::Image> bgImage, objectImage, objectBG, mysteryCardBG, mysteryRarity, raritySprite;
    Platform::Ref<ChestUI> chestUI;
    SharedDataDefinitions::DailyDeal deal;
    Platform::Ref<Platform::Button> myButton;   // the button on the tile's own object

protected:
    void OnCreate() override;

private:
    void DrawCard(const SharedDataDefinitions::MetaRuleset& rules);
};

class ShopChestPopup final : public Platform::Component {
public:
    // Fills and opens the popup for the shop's chest tile slotIndex.
    void Show(PlayerModelCoordinator* coordinator, int32_t slotIndex, ShopScreen& shopUI);
    void Hide();
    // The buy button: affordable, the shop buys the chest and the popup hides; short of gems (and
    // gems not free), the gem shortage popup over it; otherwise nothing.
    void OpenWithGemsClick();

    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Text> tierText, nameText, goldText, gemsText, cardsText, uncommonCountText, rareCountText, ulmogCountText,
        heroicCountText, costToOpenText;
    Platform::Ref<ChestUI> chestUI;
    Platform::Ref<Platform::RectTransform> container;
    Platform::Ease popInAnimCurve = Platform::Ease::OutBack;
    float popInDuration = 0.3f, fadeInDuration = 0.3f;
    Platform::Ref<Platform::Image> blackBackground;
    Platform::Ref<Platform::GameObject> rarityContainer, rarityPointer, uncommonContainer, ulmogContainer, rareContainer,
        heroicContainer;
    int32_t index = 0;
    Platform::Ref<ShopScreen> shop;
    bool canAfford = false;
    PlayerModelCoordinator* pmc = nullptr;

private:
    Platform::Tween popIn_, fadeIn_;
};

struct PopUpCard {
    Platform::Ref<Platform::GameObject> go;
    Platform::Sequence moveSequence;
};

// A gold pack tile's views beyond the image the gold fly-in starts from.
struct ShopGoldTile {
    Platform::Ref<Platform::GameObject> root;        // the tile, hidden without a pack of the rules
    Platform::Ref<Platform::GameObject> goldImage;
    Platform::Ref<Platform::Image> goldPicture;
    Platform::Ref<Platform::Text> goldNameText, goldAmountText, gemCostText;
    Platform::Ref<Platform::Button> purchaseButton;
    Platform::Ref<Platform::GameObject> discountSection;
    Platform::Ref<Platform::Text> discountText;
};

class ShopScreen final : public ShopUI {
public:
    static constexpr int32_t kDealSlots = 6, kChestTiles = 3, kGoldTiles = 3, kGemTiles = 3;
    enum class DealAnimState : int32_t { NORMAL = 0, HIDDEN = 1, ANIMATING = 2 };

    // ----- the menu's calls -----
    void Initialize(PlayerModelCoordinator* coordinator) override;
    void RefreshShopContents(const SharedDataDefinitions::StoreContents& contents,
                             const SharedDataDefinitions::PlayerStoreDealState& dealState, bool contentsAreNew) override;
    void ResetUI() override;
    void ScrollToGemsSlow() override;
    void ScrollToGold() override;
    void ScrollToChests() override;
    void ScrollToDeals();
    void ScrollToDealsDelayed() override;
    void ScrollToTop() override;
    void OnScrollToComplete() override;

    // ----- the page's controls -----
    void PurchaseSlot();
    void PopupInfo();
    void ClosePopup() override;
    void PopupCard(int32_t slot) override;
    void ShowPurchaseGold(int32_t index);
    void OpenChestPopup(int32_t index);
    void SetCardButtonsInteractable(bool enabled);

    // ----- the other screens' calls -----
    void PurchaseGold(int32_t goldItemIndex) override;
    void PurchaseChest(int32_t index) override;
    void PurchaseDailyDeal(int32_t slot, int32_t rotation, bool useGems) override;
    int32_t GetDealsRotationCount() const override;
    void SetFirstGemOptionFree() override;
    void RemovePopUpCard(const PopUpCard& card);
    Platform::RectTransform* DealTileCardView(int32_t slot) const override;
    Platform::RectTransform* BuyCardButton() const override {
        return buyCardButton ? &Platform::RectOf(*buyCardButton) : nullptr;
    }
    float PopUpCardNewMoveDuration() const override { return popUpCardNewMoveDuration; }

    // ----- the deal reveal -----
    void SetDealsHidden();
    void SetDealsNormal();
    void DoDealAnimations();

    bool isPopUpOpen() const noexcept { return isPopUpOpen_; }
    const Platform::Sequence& chestPurchaseSequence() const noexcept { return chestPurchaseSequence_; }

    // ----- set in the template -----
    PlayerModelCoordinator* pmc = nullptr;
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::RectTransform> goldContainer, chestContainer, cardContainer, gemsContainer;
    std::array<ShopGoldTile, kGoldTiles> goldTiles;   // copied into goldUIItems as the page is made
    std::array<ChestUIItem, kChestTiles> chestUIItems;
    std::array<Platform::Ref<Platform::Text>, kGemTiles> gemLabels;
    std::array<Platform::Ref<ShopCardUI>, kDealSlots> shopCardUIs;
    Platform::Ref<Platform::RichText> shopResetTimer;
    Platform::Ref<Platform::GameObject> shopResetLabel;
    Platform::Ref<Platform::RectTransform> scrollerTransform;
    Platform::Ref<ShopChestPopup> chestPopup;
    Platform::Ref<Platform::RectTransform> chestPopupRect;
    Platform::Ref<Platform::CanvasGroup> newCardBG;
    std::array<Platform::Ref<Platform::GameObject>, kDealSlots> locksprites;
    std::array<Platform::Ref<Platform::RichText>, kDealSlots> lockTexts;
    Platform::Ref<PopupHandler> buyCardPopup;
    Platform::Ref<ShopCardUI> shopPopupCard;
    Platform::Ref<Platform::GameObject> buyCardButton;
    Platform::Ref<Platform::RectTransform> buyCardPopupScaler;
    Platform::Ref<Platform::GameObject> popUpCardXPRect;
    Platform::Color normalDealColor{0.22f, 0.24f, 0.34f, 1}, freeDealColor{0.25f, 0.55f, 0.3f, 1};
    Platform::Ease chestPosAnimCurve = Platform::Ease::OutBack, chestRotAnimCurve = Platform::Ease::OutBack,
                   chestScaleYAnimCurve = Platform::Ease::OutBack, chestScaleXAnimCurve = Platform::Ease::OutBack,
                   scaleInAnimCurve = Platform::Ease::OutBack;
    float popUpCardNewMoveDuration = 0.6f, scaleInDuration = 0.3f, fadeInDuration = 0.3f;
    std::string flipCardOverSound = "CardFlip";

    bool doingRefresh = false;
    int32_t nowShowing = -1;
    int32_t lastFreeDailyDeal = -1;
    std::optional<SharedDataDefinitions::StoreContents> shopContents;
    DealAnimState dealAnimState = DealAnimState::NORMAL;
    std::vector<PopUpCard> popUpCards;
    double nextShopTimerUpdate = 0;   // seconds of unscaled time (double: compared with the clock itself)

    // The reveal's steps and the chest popup's opening steps, for tests.
    std::vector<Toolkit::TimelineStep> revealSteps, chestOpeningSteps;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void UpdateCardContents(const SharedDataDefinitions::StoreContents* contents);
    void RefreshGold(const SharedDataDefinitions::StoreContents* contents);
    void RefreshChests(const SharedDataDefinitions::StoreContents* contents);
    void ScrollTo(float target);
    void ShowWaitingOffers();
    void UpdateCountdown();
    Platform::Routine DealsAfterASecond();

    bool isPopUpOpen_ = false;
    Platform::Sequence chestPurchaseSequence_;
    Platform::Tween scrollTween_, popupScale_, popupFade_;
    std::vector<Platform::Sequence> reveal_;
    int revealRunning_ = 0;
    float chestPopupRestY_ = 0;
    bool chestPopupRestKnown_ = false;
};

}  // namespace Quarrystone::Drovn::Game
