#pragma once
// The main menu: five pages side by side in one horizontally scrolling view (0 shop, 1 deck
// building, 2 battle, 3 clan, 4 challenges), one shown at a time. The player swipes between
// neighbouring pages or jumps through the footer buttons; covering screens suspend swiping with
// scroll locks; the back key closes the top popup or asks to quit. The menu also keeps the footer's
// pills and callouts, the seen-markers behind them, and the floating text over the menu.
//
// The normalised x of the page view is page × 0.25; only the shown page's canvas is enabled at
// rest, all five while a swipe follows the finger or a page move runs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_menu_horizontal_scroll_lock.h"
#include "app/player_model_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "presentation/main_menu.h"
#include "rules/seasons.h"
#include "rules/store_state.h"
#include "ui/menu/footer_button_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class MainMenu final : public MainMenuUI {
public:
    static constexpr int CanvasCount = 5;
    static constexpr float SwipeScrollTime = 0.8f;
    static constexpr float NotStarted = 10'000'000.0f;

    // ----- IGameUI -----
    void InitializeGameUI(ICommandForwarder*, DrovnCameraControl*, GameSimulationContext*) override {}
    // The construction, one step per rendered frame, reporting 0.56 to 0.99 to the splash.
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) override;
    // Starts the load events of an arrival on the menu (none while a battle is being rejoined).
    void OnMenuSceneActivated(bool isFirstActivation) override;
    // Once the screens that animate on arrival are done: the season reset, the card-of-the-day
    // vote, the launch offer, the daily login bonus, the social hook; each waits for the last.
    Platform::Routine WaitAndSendMainMenuLoadEvents(bool isFirstActivation);
    // Lets the splash go once the news and the social sign-in are done (at once offline).
    Platform::Routine DisableSplash();
    // Half a second on, the pages keep the places the layout gave them.
    Platform::Routine WaitAndDisableHorizontalLayout();
    // The season whose load events last ran to their end: the stored one, else the current season
    // (the previous one for a player above display level 2).
    static int32_t LastLoginSeason(const Platform::Preferences& prefs, int32_t seasonId, int32_t displayLevel);

    // ----- page moves -----
    void ScrollToShopPage(bool goSlow) override;
    void ScrollToDeckBuildingPage() override;
    void ScrollToBattlePage() override;
    void ScrollToClanPage() override;
    void ScrollToChallengesPage() override;
    void GotoGemShop() override;
    Platform::RectTransform* PageButtonIcon(int32_t page) const override;
    void GotoGoldShop();
    void GotoGemShopSlow() override;
    void ScrollToPage(int32_t pageIndex);
    void SetToPage(int32_t pageIndex);
    void MoveTierPageT(int32_t page);
    void ChangeTierPage(int32_t newPage);
    void OnCanvasScrollComplete();
    void ResetUIs(int32_t ignorePageIndex);
    void DisableInactivePages();
    void EnableAllPages();
    void SetScrollRectsEnabled(bool enabled);
    void PopCurrentPageButton();
    void UnpopCurrentPageButton();
    bool IsShowingShop() const noexcept { return currentPage == 0; }
    void OnBrowseTabPress();

    // ----- scroll locks -----
    void SetScrollLock(bool isLocked, int32_t handlerID) override;

    // ----- pills, callouts, redraw -----
    void RefreshUIs() override;
    void RefreshUIs(const SharedDataDefinitions::CardOfTheDayPayload&) { RefreshUIs(); }
    void RefreshUINextFrame();
    void RefreshPillState() override;
    void RefreshCalloutState() override;
    bool ShopHasBundleOffer() const noexcept { return shopHasBundleOffer_; }
    void SetShopHasBundleOffer(bool value);
    bool ShopHasSpecialOffer() const noexcept { return shopHasSpecialOffer_; }
    void SetHasSpecialOffer(bool hasOffer, std::string_view trackId) override;
    bool ChangingPages() const override { return changingPages; }
    bool LaunchOfferCanShow() const override { return launchOfferCanShow; }
    bool ShopScrollPending() const override { return shopScrollPending; }
    void SetShopScrollPending(bool pending) override { shopScrollPending = pending; }
    bool ScrollToGemsSlowRequested() const override { return scrollToGemsSlow; }
    void SetSpecialOfferVisibility();
    void ShowSpecialShopOffer();
    void HideSpecialShopOffer();
    void RefreshSpecialChallengeCallout(const std::vector<SharedDataDefinitions::ChallengeRule>& challenges) override;
    void ShowSpecialChallengeCallout();
    void HideSpecialChallengeCallout();

    // ----- floating text and header events -----
    void ShowFloatingText(std::string_view text, Color color) override;
    void ShowFloatingText(std::string_view text) { ShowFloatingText(text, Color{1, 1, 1, 1}); }
    void RefreshHeaderStats() { OnHeaderStatsRefreshed.Invoke(); }
    void AddHeaderStats(int32_t goldAdded, int32_t gemsAdded, int32_t xpAdded, int32_t dustAdded, int32_t runesAdded,
                        glm::vec3 goldOrigin, glm::vec3 gemOrigin, glm::vec3 xpOrigin, glm::vec3 dustOrigin,
                        glm::vec3 runeOrigin, std::function<void()> callback) override;
    void ShowLevelUpUI() override;
    void ShowTierUI() {
        if (tierUI) tierUI->Show(pmc.get(), false);
    }
    void ShowGenericBlocker();
    void HideGenericBlocker();

    // ----- set in the template -----
    Platform::Ref<Platform::RectTransform> menuContainer;   // the five pages side by side
    Platform::Ref<Platform::HorizontalLayoutGroup> pageLayout;   // on menuContainer
    std::vector<Platform::Ref<Platform::Canvas>> pageCanvases;   // by page index
    std::vector<Platform::Ref<Platform::Text>> pillLabels;       // by page index (0, 1 and 3 used)
    std::vector<Platform::Ref<Platform::GameObject>> pills;
    Platform::Ref<Platform::RectMask> screenmask;
    std::vector<Platform::Ref<MainMenuFooterButtonUI>> pageButtons;
    Platform::Ref<Platform::ScrollRect> scroll;
    Platform::Ref<Platform::GameObject> specialShopOffer, specialChallengeCallout;
    std::vector<Platform::Ref<Platform::GameObject>> clanCalloutObjects;
    Platform::Prefab floatingTextTemplate;   // a canvas group, a canvas, a text as its first child
    float floatingTextHeight = 250;
    float moveDuration = 1.5f;
    Platform::Ease floatingTextEaseCurve = Platform::Ease::OutCubic;
    Platform::Ease floatingTextScaleEaseCurve = Platform::Ease::OutBack;
    Platform::Ref<PopupHandler> genericBlocker;
    Platform::Ease canvasScrollEaseCurve = Platform::Ease::OutCubic;

    // ----- made at construction -----
    Platform::Ref<ShopUI> Shop;   // the shop page's screen
    std::vector<Platform::Ref<Platform::ScrollRect>> childScrollRects;
    Platform::Ref<PlayerModelCoordinator> pmc;

    // ----- navigation state -----
    glm::vec2 mouseDownPosition{0.0f}, mouseUpPosition{0.0f};
    float startingScrollX = 0;
    int32_t minScrollDist = 100;
    double startTime = NotStarted;
    float startDelay = 3;
    float horizontalSwipeAngle = 30;
    float moveThreshold = 0.0005f;
    bool swipeLock = false, swipeIsHorizontal = false, horizontalLockTrigger = false;
    bool lockTouchScroll = false;
    std::vector<int32_t> scrollLocks;
    bool changingPages = false;
    Platform::Tween canvasScrollTween;
    bool scrollToGemsSlow = false;
    bool shopScrollPending = false;

    // ----- flags kept for other screens -----
    bool finishedFirstLoadSequence = false, launchOfferCanShow = false;
    bool specialShopOfferShow = false;
    double lastFloatingTextTime = 0;
    Platform::Sequence goldAmountTextSequence;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    // The page screens the assembly built under the menu go into their pages.
    void PlacePageScreens();
    // One step of the construction (0 to 17), before its report.
    void ConstructionStep(size_t step);
    void QueuePendingDraftChests();
    // A screen waited for on arrival is still busy.
    bool CardReleasePending() const;
    bool TierBusy() const;
    bool ChallengeProgressBusy() const;
    bool SeasonResetDue(const SharedDataDefinitions::SeasonRule& season, int32_t lastLoginSeason) const;
    bool VoteDue(bool isFirstActivation) const;
    void SwipeProcessing();
    void BackKey();
    // The clan hub waits for a friendly battle: the request is refused with a floating text.
    bool RefusedForFriendlyBattle();
    float ScrollX() const;
    Platform::Canvas* PageCanvas(int32_t page) const;
    // Preferences, the player record and the controller, each null when absent.
    Platform::Preferences* Prefs() const;
    const SharedDataDefinitions::Player* PlayerRecord() const;
    int32_t PlayerLevel() const;
    void SetPill(int32_t index, bool shown, std::string_view label);
    void EnteredShopPage();
    void EnteredChallengesPage();

    bool shopHasBundleOffer_ = false;
    bool shopHasSpecialOffer_ = false;
    Platform::Subscription cardOfTheDayChanged_, cardOfTheDayRefreshed_;
};

}  // namespace Quarrystone::Drovn::Game
