#include "ui/menu/main_menu_ui.h"

#include <algorithm>
#include <cmath>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "platform/text/localization.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "presentation/tutorial.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr float PageStep = 0.25f;   // of the view's normalised x per page
// The construction's progress reports, one per step and rendered frame (the last step reports
// nothing).
constexpr std::array<float, 18> ConstructionFractions = {0.56f, 0.57f, 0.58f, 0.59f, 0.60f, 0.61f, 0.62f, 0.68f, 0.72f,
                                                          0.75f, 0.80f, 0.82f, 0.87f, 0.88f, 0.94f, 0.95f, 0.98f, 0.99f};

// Every scroll view at or below the object, inactive ones included, in hierarchy order.
void CollectScrollRects(Platform::GameObject& object, std::vector<Platform::Ref<Platform::ScrollRect>>& into) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* rect = dynamic_cast<Platform::ScrollRect*>(&object.ComponentAt(i))) into.emplace_back(*rect);
    Platform::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) CollectScrollRects(t.Child(i).object(), into);
}

bool Valid(int32_t page) { return page >= 0 && page < MainMenu::CanvasCount; }

// Degrees between two unit vectors.
float AngleBetween(glm::vec2 a, glm::vec2 b) {
    const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
    return std::acos(dot) * 180.0f / 3.14159265358979f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void MainMenu::OnCreate() { PlacePageScreens(); }

void MainMenu::PlacePageScreens() {
    if (!Shop)
        if (ShopUI* shop = object().FindInChildren<ShopUI>(true)) Shop = *shop;
    const std::array<Platform::Component*, CanvasCount> screens = {Shop.get(), deckBuilder.get(), battleScreen.get(),
                                                                   clanScreen.get(), challengeUI.get()};
    for (int32_t page = 0; page < CanvasCount; ++page) {
        Platform::Canvas* canvas = PageCanvas(page);
        Platform::Component* screen = screens[static_cast<size_t>(page)];
        if (!canvas || !screen || &screen->object() == &canvas->object()) continue;
        Platform::GameObject& root = screen->object();
        if (root.parent() == &canvas->object()) continue;
        root.transform().SetParent(&canvas->object().transform(), false);
        Platform::RectTransform& rect = Platform::RectOf(root);
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
    }
}

void MainMenu::OnStart() {
    currentPage = 2;
    PopCurrentPageButton();
    // The menu opens uncovered: the battle transition hidden, its scroll lock released.
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(engine())) transition->HideUI();
}

void MainMenu::VisitRefs(Platform::RefVisitor& visit) {
    MainMenuUI::VisitRefs(visit);
    visit(menuContainer);
    visit(pageLayout);
    for (auto& r : pageCanvases) visit(r);
    for (auto& r : pillLabels) visit(r);
    for (auto& r : pills) visit(r);
    visit(screenmask);
    for (auto& r : pageButtons) visit(r);
    visit(scroll);
    visit(specialShopOffer);
    visit(specialChallengeCallout);
    for (auto& r : clanCalloutObjects) visit(r);
    visit(genericBlocker);
    visit(Shop);
}

Platform::Routine MainMenu::InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera*) {
    Platform::Engine& eng = engine();
    const auto report = [&eng](size_t step) {
        if (SplashLoadingUI* splash = SplashLoadingUI::instance(eng))
            splash->ShowInitialLoad(ConstructionFractions[step], "MainMenu");
    };
    // Step 0: the menu joins the coordinator and lays its pages out five viewports wide.
    if (screenmask) screenmask->SetEnabled(false);
    if (coordinator) {
        pmc = *coordinator;
        coordinator->mainMenu = *this;
    }
    if (menuContainer) {
        menuContainer->SetAnchorMax({CanvasCount, 1});
        menuContainer->SetOffsetMin({0, 0});
        menuContainer->SetOffsetMax({0, 0});
    }
    HideSpecialShopOffer();
    HideSpecialChallengeCallout();
    if (AudioManager* audio = AudioManager::instance(eng)) audio->PlayNewMusic("MainMenuMusic");
    // The screens of the template are made with the menu; their steps report and yield.
    for (size_t step = 0; step < 14; ++step) {
        if (step == 8) newsFetched = false;
        if (step == 11) RefreshHeaderStats();
        if (step == 12 && deckBuilder) deckBuilder->Initialize(coordinator);
        report(step);
        co_await Platform::NextFrame();
    }
    // Step 14: the pages are set up and the view placed on its first page.
    if (clanScreen) clanScreen->Initialize(coordinator);
    if (battleScreen) battleScreen->Initialize(coordinator);
    if (runeSelectionUI) runeSelectionUI->RefreshRunes(true);
    childScrollRects.clear();
    if (menuContainer) CollectScrollRects(menuContainer->object(), childScrollRects);
    int32_t& startingPage = shared(eng).startingPage;
    SetToPage(Valid(startingPage) ? startingPage : 2);
    startingPage = -1;
    report(14);
    co_await Platform::NextFrame();
    // Step 15: the pills, and 0.5 s later the pages keep the places the layout gave them.
    RefreshPillState();
    StartRoutine([](Platform::Ref<MainMenu> self) -> Platform::Routine {
        co_await Platform::WaitSeconds(0.5f);
        if (!self) co_return;
        if (self->pageLayout) self->pageLayout->SetEnabled(false);
        if (self->deckBuilder) self->deckBuilder->ResetUI();
        self->DisableInactivePages();
    }(Platform::Ref<MainMenu>(*this)));
    report(15);
    co_await Platform::NextFrame();
    // Step 16: the callouts.
    RefreshCalloutState();
    if (GameMaster* master = GameMaster::instance(eng); master && master->CurrentChallenges &&
                                                         master->CurrentChallenges->Challenges)
        RefreshSpecialChallengeCallout(*master->CurrentChallenges->Challenges);
    report(16);
    co_await Platform::NextFrame();
    report(17);
    co_await Platform::NextFrame();
}

void MainMenu::OnMenuSceneActivated(bool /*isFirstActivation*/) {}

// ---------------------------------------------------------------------------------------------
// Page moves

bool MainMenu::RefusedForFriendlyBattle() {
    const ClanHubUI* hub = clanScreen ? clanScreen->clanHub.get() : nullptr;
    if (!hub || !hub->waitingForFriendlyBattle) return false;
    ShowFloatingText(Platform::Localization::Of(engine()).Get("FriendlyBattleWaitingError"));
    return true;
}

void MainMenu::ScrollToDeckBuildingPage() {
    if (!RefusedForFriendlyBattle() && currentPage != 1) ScrollToPage(1);
}
void MainMenu::ScrollToBattlePage() {
    if (!RefusedForFriendlyBattle() && currentPage != 2) ScrollToPage(2);
}
void MainMenu::ScrollToClanPage() {
    if (!RefusedForFriendlyBattle() && currentPage != 3) ScrollToPage(3);
}
void MainMenu::ScrollToChallengesPage() {
    if (!RefusedForFriendlyBattle() && currentPage != 4) ScrollToPage(4);
}

void MainMenu::ScrollToShopPage(bool /*goSlow*/) {
    if (RefusedForFriendlyBattle()) return;
    ScrollToPage(0);
    shopScrollPending = false;
}

void MainMenu::GotoGemShop() {
    if (RefusedForFriendlyBattle()) return;
    scrollToGems = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}
void MainMenu::GotoGoldShop() {
    if (RefusedForFriendlyBattle()) return;
    scrollToGold = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}
void MainMenu::GotoGemShopSlow() {
    if (RefusedForFriendlyBattle()) return;
    scrollToGemsSlow = true;
    ScrollToShopPage(false);
    if (infoPanel) infoPanel->OnClosePress();
}

void MainMenu::ScrollToPage(int32_t pageIndex) {
    EnableAllPages();
    MoveTierPageT(pageIndex);
    ChangeTierPage(pageIndex);
    changingPages = true;
}

void MainMenu::SetToPage(int32_t pageIndex) {
    if (scroll) scroll->SetNormalizedPosition({static_cast<float>(pageIndex) * PageStep, 1.0f});
    ChangeTierPage(pageIndex);
    DisableInactivePages();
}

float MainMenu::ScrollX() const { return scroll ? scroll->horizontalNormalizedPosition() : 0.0f; }

void MainMenu::MoveTierPageT(int32_t page) {
    const float target = static_cast<float>(page) * PageStep;
    const float x = ScrollX();
    if (x + moveThreshold >= target && target >= x - moveThreshold) {
        OnCanvasScrollComplete();
        return;
    }
    canvasScrollTween.Kill();
    if (!scroll) return;
    Platform::Ref<Platform::ScrollRect> view = scroll;
    Platform::Ref<MainMenu> self(*this);
    canvasScrollTween = Platform::Tweens::Of(engine())
                            .To<glm::vec2>([view] { return view ? view->normalizedPosition() : glm::vec2(0); },
                                           [view](glm::vec2 p) {
                                               if (view) view->SetNormalizedPosition(p);
                                           },
                                           glm::vec2(target, 1.0f), SwipeScrollTime)
                            .SetEase(canvasScrollEaseCurve)
                            .SetTarget(*scroll)
                            .OnComplete([self] {
                                if (self) self->OnCanvasScrollComplete();
                            });
}

void MainMenu::ChangeTierPage(int32_t newPage) {
    if (newPage == currentPage) return;
    UnpopCurrentPageButton();
    currentPage = newPage;
    PopCurrentPageButton();
    RefreshCalloutState();
    if (newPage == 0) EnteredShopPage();
    if (newPage == 4) EnteredChallengesPage();
}

void MainMenu::OnCanvasScrollComplete() {
    if (changingPages) {
        changingPages = false;
        ResetUIs(currentPage);
    }
    DisableInactivePages();
    ShopUI* shop = Shop.get();
    const auto waiting = [](const Platform::Ref<SpecialOfferCarouselUI>& carousel) {
        return carousel && carousel->showSpecialOfferPending &&
               !(carousel->specialOfferContainer && carousel->specialOfferContainer->ActiveInHierarchy());
    };
    const bool offerWaiting = shop && (waiting(shop->specialOfferCarouselA) || waiting(shop->specialOfferCarouselB));
    if (currentPage != 0 || !offerWaiting) {
        if (shop) {
            if (scrollToGems) shop->ScrollToGemsSlow();
            if (scrollToGold) shop->ScrollToGold();
            if (scrollToGemsSlow) shop->ScrollToGemsSlow();
            if (scrollToChests) shop->ScrollToChests();
            if (scrollToDeals) shop->ScrollToDealsDelayed();
        }
        scrollToGems = scrollToGold = scrollToGemsSlow = scrollToChests = scrollToDeals = false;
        if (currentPage != 0) return;
    }
    if (shop) shop->OnScrollToComplete();
}

void MainMenu::ResetUIs(int32_t ignorePageIndex) {
    if (deckBuilder && ignorePageIndex != 1) deckBuilder->ResetUI();
    if (battleScreen && ignorePageIndex != 2) battleScreen->ResetUI();
    if (ShopUI* shop = Shop.get(); shop && ignorePageIndex != 0) shop->ResetUI();
    if (clanScreen && ignorePageIndex != 3) clanScreen->ResetUI();
    if (BrowseClansUI* browser = clanScreen ? clanScreen->clanBrowser.get() : nullptr;
        browser && browser->object().ActiveInHierarchy() && !browser->initialSearchMade)
        browser->RunDefaultSearch("");
    if (infoPanel) infoPanel->OnClosePress();
    RefreshPillState();
    RefreshCalloutState();
}

Platform::Canvas* MainMenu::PageCanvas(int32_t page) const {
    const auto index = static_cast<size_t>(page);
    return page >= 0 && index < pageCanvases.size() ? pageCanvases[index].get() : nullptr;
}

void MainMenu::DisableInactivePages() {
    for (int32_t page = 0; page < CanvasCount; ++page)
        if (Platform::Canvas* canvas = PageCanvas(page); canvas && canvas->Enabled() != (page == currentPage))
            canvas->SetEnabled(page == currentPage);
}

void MainMenu::EnableAllPages() {
    for (int32_t page = 0; page < CanvasCount; ++page)
        if (Platform::Canvas* canvas = PageCanvas(page); canvas && !canvas->Enabled()) canvas->SetEnabled(true);
}

void MainMenu::SetScrollRectsEnabled(bool enabled) {
    for (const Platform::Ref<Platform::ScrollRect>& inner : childScrollRects)
        if (inner && inner->object().name() != "SpecialOfferUIScroll" && inner->Enabled() != enabled)
            inner->SetEnabled(enabled);
}

void MainMenu::PopCurrentPageButton() {
    if (Valid(currentPage) && static_cast<size_t>(currentPage) < pageButtons.size() && pageButtons[currentPage])
        pageButtons[currentPage]->ActivateSelectionVisuals();
}

void MainMenu::UnpopCurrentPageButton() {
    if (Valid(currentPage) && static_cast<size_t>(currentPage) < pageButtons.size() && pageButtons[currentPage])
        pageButtons[currentPage]->DeactivateSelectionVisuals();
}

void MainMenu::OnBrowseTabPress() {
    if (clanScreen) clanScreen->ShowClanBrowser();
}

// ---------------------------------------------------------------------------------------------
// Scroll locks

void MainMenu::SetScrollLock(bool isLocked, int32_t handlerID) {
    const auto held = std::find(scrollLocks.begin(), scrollLocks.end(), handlerID);
    if (isLocked && held == scrollLocks.end()) scrollLocks.push_back(handlerID);
    if (!isLocked && held != scrollLocks.end()) scrollLocks.erase(held);
    lockTouchScroll = !scrollLocks.empty();
    if (scroll) scroll->SetEnabled(scrollLocks.empty());
}

MainMenu* MainMenuHorizontalScrollLock::Menu() const {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
    return coordinator ? dynamic_cast<MainMenu*>(coordinator->mainMenu.get()) : nullptr;
}

void MainMenuHorizontalScrollLock::OnBeginDrag(Platform::PointerEventData&) {
    if (MainMenu* menu = Menu(); menu && CanLock) menu->mainMenuHorizontalLocked = true;
}

void MainMenuHorizontalScrollLock::OnEndDrag(Platform::PointerEventData&) {
    if (MainMenu* menu = Menu(); menu && CanLock) menu->mainMenuHorizontalLocked = false;
}

// ---------------------------------------------------------------------------------------------
// The frame: swipes and keys

void MainMenu::OnFrame() {
    PlayerModelCoordinator* coordinator = pmc.get();
    if (!coordinator || !coordinator->mainMenu) return;
    if (startTime == NotStarted) startTime = engine().time().UnscaledNow();
    const SharedDataDefinitions::Player* player = coordinator->player.get();
    if (!lockTouchScroll && player && player->currentActiveTutorial == SharedDataDefinitions::Tutorial::None)
        SwipeProcessing();
    BackKey();
}

void MainMenu::SwipeProcessing() {
    Platform::UiSystem& ui = Platform::UiSystem::Of(engine());
    const Platform::Input& input = ui.input();
    if (engine().time().UnscaledNow() >= startTime + startDelay) {
        const glm::vec2 pointer = input.MousePosition();
        const bool touches = input.TouchCount() > 0;
        const Platform::TouchPhase phase = touches ? input.GetTouch(0).phase : Platform::TouchPhase::Stationary;
        if (input.GetMouseButtonDown(0) || (touches && phase == Platform::TouchPhase::Began)) {
            mouseDownPosition = pointer;
            if (changingPages && canvasScrollTween.IsActive()) {
                canvasScrollTween.Kill();
                canvasScrollTween = {};
            }
        } else if (input.GetMouseButtonUp(0) ||
                   (touches && (phase == Platform::TouchPhase::Ended || phase == Platform::TouchPhase::Canceled))) {
            mouseUpPosition = pointer;
            const auto dist = static_cast<float>(minScrollDist);
            if (swipeIsHorizontal && !horizontalLockTrigger) {
                if (mouseDownPosition.x > mouseUpPosition.x + dist && currentPage <= 3) {
                    MoveTierPageT(currentPage + 1);
                    ChangeTierPage(currentPage + 1);
                    changingPages = true;
                } else if (mouseUpPosition.x > mouseDownPosition.x + dist && currentPage >= 1) {
                    MoveTierPageT(currentPage - 1);
                    ChangeTierPage(currentPage - 1);
                    changingPages = true;
                } else {
                    MoveTierPageT(currentPage);
                }
            } else {
                MoveTierPageT(currentPage);
            }
            swipeLock = false;
            swipeIsHorizontal = false;
            SetScrollRectsEnabled(true);
        } else if (input.GetMouseButton(0) || (touches && phase == Platform::TouchPhase::Moved)) {
            if (!swipeLock) {
                const glm::vec2 drag = pointer - mouseDownPosition;
                const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
                if (length > static_cast<float>(minScrollDist)) {
                    swipeLock = true;
                    const glm::vec2 direction = drag / length;
                    if (AngleBetween(direction, {1, 0}) < horizontalSwipeAngle ||
                        AngleBetween(direction, {-1, 0}) < horizontalSwipeAngle) {
                        EnableAllPages();
                        swipeIsHorizontal = true;
                        mouseDownPosition = pointer;
                        startingScrollX = ScrollX();
                        if (!mainMenuHorizontalLocked) SetScrollRectsEnabled(false);
                    }
                }
            } else if (swipeIsHorizontal && !mainMenuHorizontalLocked) {
                EnableAllPages();
                const float width = std::max(1.0f, ui.ScreenSize().x);
                const float x = std::clamp(startingScrollX + (pointer.x - mouseDownPosition.x) / width * -PageStep, 0.0f, 1.0f);
                if (scroll) scroll->SetNormalizedPosition({x, scroll->verticalNormalizedPosition()});
            }
        }
    }
    // The release reads whether an inner list was dragged in the previous frame: its drag-end may
    // have cleared the live flag before this frame's step.
    horizontalLockTrigger = mainMenuHorizontalLocked;
}

void MainMenu::BackKey() {
    Platform::Engine& eng = engine();
    const Platform::Input& input = Platform::UiSystem::Of(eng).input();
    if (input.GetKeyDown(Platform::KeyCode::Escape)) {
        const bool tutorial = TutorialUI::instance(eng) &&
                              TutorialUI::shared(eng).activeTutorial != SharedDataDefinitions::Tutorial::None;
        if (tutorial) return;
        if (BackButtonComponent::ActivateBackButton(eng)) return;
        LoadingUI* loading = LoadingUI::instance(eng);
        BattleTransitionUI* transition = BattleTransitionUI::instance(eng);
        const bool loadingShown = loading && loading->canvas && loading->canvas->Enabled();
        const bool transitionShown = transition && transition->mainCanvas && transition->mainCanvas->Enabled();
        if (loadingShown || transitionShown) {
            if (loading) loading->backbuttonhit = true;
            return;
        }
        const ClanHubUI* hub = clanScreen ? clanScreen->clanHub.get() : nullptr;
        const bool chatTyping = hub && ((hub->messageInputField && hub->messageInputField->isFocused()) || hub->inputFieldCanceled);
        if (!chatTyping) {
            if (InfoPopupUI* popup = InfoPopupUI::instance(eng)) {
                const Platform::Localization& text = Platform::Localization::Of(eng);
                popup->ShowInfo(text.Get("Close_Application_Message"), text.Get("Close_Application_Title"), false,
                                [&eng] {
                                    if (GameMaster* master = GameMaster::instance(eng)) master->CloseApp();
                                },
                                text.Get("Yes"), [&eng] {
                                    if (InfoPopupUI* open = InfoPopupUI::instance(eng)) open->Close();
                                },
                                text.Get("No"));
            }
        }
    }
    if (input.GetKeyDown(Platform::KeyCode::K))
        if (CardReleasePopup* release = CardReleasePopup::instance(eng)) release->Show(87);
}

}  // namespace Quarrystone::Drovn::Game
