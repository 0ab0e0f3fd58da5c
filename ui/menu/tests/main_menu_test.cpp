// The main menu's pages and navigation headless, on the virtual clock with a scripted pointer:
// the swipes, the page operations, the scroll locks and the back key, on the menu's own template
// with the stand-in screens in its pages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presentation/headless/call_log.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/tutorial.h"
#include "platform/text/localization.h"
#include "platform/ui/scroll_rect.h"
#include "ui/menu/tests/support/menu_scene.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using ScreenTesting::Backend;
using ScreenTesting::Screen;
using Lines = std::vector<std::string>;

bool Has(const Lines& lines, std::string_view line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : scene(screen) {}
    MainMenu& menu() { return scene.menu(); }
    // The page move's 0.8 s and a frame more.
    void Settle() { screen.Step(55); }
    glm::vec2 Centre() const { return {MenuScene::Width / 2.0f, MenuScene::Height / 2.0f}; }
    void Swipe(glm::vec2 by, int frames = 10) {
        screen.DragAt(Centre() - by * 0.5f, Centre() + by * 0.5f, frames);
        Settle();
    }

    Screen screen{Backend::Headless, MenuScene::Config()};
    MenuScene scene;
};

TEST_F(MainMenuTest, TheMenuOpensOnTheBattlePageWithOnlyItsCanvasAndItsButtonSelected) {
    scene.Ready();
    EXPECT_EQ(menu().currentPage, 2);
    EXPECT_FLOAT_EQ(scene.ScrollX(), 0.5f);
    EXPECT_EQ(scene.EnabledPages(), "2");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu().pageButtons[i]->selected, i == 2) << i;
    EXPECT_EQ(scene.pmc().mainMenu.get(), &menu());
}

TEST_F(MainMenuTest, AStartingPageOpensTheMenuThereOnceAndOutsideTheRowTheBattlePage) {
    struct Case { int32_t startingPage; int32_t shown; };
    for (const Case c : {Case{4, 4}, Case{0, 0}, Case{7, 2}, Case{-5, 2}}) {
        Screen fresh(Backend::Headless, MenuScene::Config());
        MenuScene other(fresh);
        MainMenu::shared(fresh.engine()).startingPage = c.startingPage;
        other.Ready();
        EXPECT_EQ(other.menu().currentPage, c.shown) << c.startingPage;
        EXPECT_FLOAT_EQ(other.ScrollX(), 0.25f * static_cast<float>(c.shown)) << c.startingPage;
        EXPECT_EQ(MainMenu::shared(fresh.engine()).startingPage, -1);
    }
}

// One table of the swipe's cases: where the menu stands, the drag (pixels, y up) over its frames,
// and the page it ends on.
struct SwipeCase {
    const char* name;
    int32_t from;
    glm::vec2 drag;
    int32_t page;
    bool beforeTheDelay = false;
};

TEST_F(MainMenuTest, SwipesChangeThePageOnlyPastTheLockPointHorizontallyAndWithinTheRow) {
    const SwipeCase cases[] = {
        {"a swipe left in the first 3 s", 2, {-300, 0}, 2, true},
        {"100 px left (no lock)", 2, {-100, 0}, 2},
        {"300 px left", 2, {-300, 0}, 3},
        {"300 px right", 2, {300, 0}, 1},
        {"150 px left: only 50 past the lock point", 2, {-150, 0}, 2},
        {"a vertical lock, 31 degrees off", 2, {-257, 155}, 2},
        {"29 degrees off locks horizontally", 2, {-262, 145}, 3},
        {"left on the last page", 4, {-300, 0}, 4},
        {"right on the first page", 0, {300, 0}, 0},
    };
    for (const SwipeCase& c : cases) {
        Screen fresh(Backend::Headless, MenuScene::Config());
        MenuScene other(fresh);
        if (c.beforeTheDelay) {
            other.menu().StartRoutine(other.menu().InitializeMenuUI(&other.pmc(), nullptr));
            fresh.Step(20);
        } else {
            other.Ready();
            other.menu().SetToPage(c.from);
        }
        const float before = other.ScrollX();
        const glm::vec2 centre{MenuScene::Width / 2.0f, MenuScene::Height / 2.0f};
        fresh.DragAt(centre - c.drag * 0.5f, centre + c.drag * 0.5f, 10);
        fresh.Step(55);
        EXPECT_EQ(other.menu().currentPage, c.page) << c.name;
        EXPECT_NEAR(other.ScrollX(), 0.25f * static_cast<float>(c.page), 1e-3f) << c.name;
        if (c.beforeTheDelay) {
            EXPECT_FLOAT_EQ(other.ScrollX(), before) << c.name;
        }
        EXPECT_EQ(other.EnabledPages(), std::to_string(c.page)) << c.name;
        EXPECT_FALSE(other.menu().changingPages) << c.name;
    }
}

TEST_F(MainMenuTest, TheViewFollowsAHorizontalDragFromTheLockPointWithEveryPageDrawn) {
    scene.Ready();
    const glm::vec2 start = Centre();
    screen.Press(start);
    screen.MoveTo(start + glm::vec2(-120, 0), 1);   // locks here, 120 px out
    EXPECT_TRUE(menu().swipeIsHorizontal);
    EXPECT_EQ(scene.EnabledPages(), "0 1 2 3 4");
    screen.MoveTo(start + glm::vec2(-120 - MenuScene::Width / 2.0f, 0), 1);
    // Half a screen past the lock point: half a page to the right.
    EXPECT_NEAR(scene.ScrollX(), 0.5f + 0.125f, 1e-4f);
    screen.Release();
    Settle();
    EXPECT_EQ(menu().currentPage, 3);
}

// A menu of its own whose battle page holds the given nodes, ready; a press at the screen's centre
// held while the pointer moves by `by`.
struct PageMenu {
    template <class... N>
    explicit PageMenu(N... nodes) : scene(screen, WithBattlePage(Toolkit::Node("").Children(std::move(nodes)...))) {
        scene.Ready();
    }
    static MenuScreens WithBattlePage(Toolkit::Node page) {
        MenuScreens screens = StandInScreens();
        screens.battleScreen = {Toolkit::PrefabOf(std::move(page.With<HeadlessBattleScreenUI>()))};
        return screens;
    }
    void HoldAndMove(glm::vec2 by, int frames) {
        const glm::vec2 centre{MenuScene::Width / 2.0f, MenuScene::Height / 2.0f};
        screen.Press(centre);
        screen.MoveTo(centre + by, frames);
    }
    std::vector<Platform::Ref<Platform::ScrollRect>>& lists() { return scene.menu().childScrollRects; }

    Screen screen{Backend::Headless, MenuScene::Config()};
    MenuScene scene;
};

Toolkit::Node List(std::string name, bool horizontal) {
    return std::move(Toolkit::Node(std::move(name)).Stretch().Image({1, 1, 1, 0.1f}).ScrollArea(horizontal, !horizontal)
                         .Children(Toolkit::Node("Content").Anchors({0, 0}, {3, 1}).Part(Toolkit::Role::Content)));
}

TEST_F(MainMenuTest, AnInnerListThatLocksKeepsItsDragAndItsReleaseChangesNoPage) {
    // The battle page holds a horizontal list over its whole face, marked to lock the menu.
    PageMenu m(std::move(List("Cards", true).With<MainMenuHorizontalScrollLock>()));
    ASSERT_EQ(m.lists().size(), 1u);
    m.HoldAndMove({-300, 0}, 10);
    EXPECT_TRUE(m.scene.menu().mainMenuHorizontalLocked);
    EXPECT_FLOAT_EQ(m.scene.ScrollX(), 0.5f);   // the pages stay where they are
    EXPECT_TRUE(m.lists()[0]->Enabled());
    // The list's drag-end clears the live flag before the menu reads the release in that frame.
    m.screen.Release();
    EXPECT_FALSE(m.scene.menu().mainMenuHorizontalLocked);
    m.screen.Step(55);
    EXPECT_EQ(m.scene.menu().currentPage, 2);
    EXPECT_FLOAT_EQ(m.scene.ScrollX(), 0.5f);
}

TEST_F(MainMenuTest, AHorizontalSwipeStopsThePagesOwnListsUntilItsRelease) {
    PageMenu m(List("List", false), List("SpecialOfferUIScroll", true));
    ASSERT_EQ(m.lists().size(), 2u);
    m.HoldAndMove({-150, 0}, 2);
    EXPECT_FALSE(m.lists()[0]->Enabled());
    EXPECT_TRUE(m.lists()[1]->Enabled());   // the special offers keep theirs
    m.screen.Release();
    EXPECT_TRUE(m.lists()[0]->Enabled());
}

TEST_F(MainMenuTest, ATouchDuringAMoveStopsItWhereItIsAndTheReleaseFinishesTheNewPage) {
    scene.Ready();
    menu().ScrollToClanPage();
    screen.Step(20);
    screen.Press(Centre());
    const float stopped = scene.ScrollX();
    EXPECT_GT(stopped, 0.5f);
    EXPECT_LT(stopped, 0.75f);
    screen.Step(10);
    EXPECT_FLOAT_EQ(scene.ScrollX(), stopped);
    scene.ClearCalls();
    screen.Release();
    Settle();
    EXPECT_NEAR(scene.ScrollX(), 0.75f, 1e-4f);
    EXPECT_EQ(menu().currentPage, 3);
    EXPECT_FALSE(menu().changingPages);
    // The new page's completion reset the others.
    EXPECT_TRUE(Has(scene.Calls(), "DeckBuildingUI.ResetUI()"));
    EXPECT_TRUE(Has(scene.Calls(), "BattleScreenUI.ResetUI()"));
    EXPECT_TRUE(Has(scene.Calls(), "ShopUI.ResetUI()"));
    EXPECT_FALSE(Has(scene.Calls(), "ClanUI.ResetUI()"));
}

TEST_F(MainMenuTest, PageOperations) {
    scene.Ready();
    // Moving to another page animates there in 0.8 s, marks the change until its completion,
    // moves the footer selection and resets every page but the new one.
    menu().ScrollToDeckBuildingPage();
    EXPECT_TRUE(menu().changingPages);
    EXPECT_EQ(scene.EnabledPages(), "0 1 2 3 4");
    EXPECT_TRUE(menu().pageButtons[1]->selected);
    EXPECT_FALSE(menu().pageButtons[2]->selected);
    screen.Step(30);
    EXPECT_GT(scene.ScrollX(), 0.25f);
    Settle();
    EXPECT_NEAR(scene.ScrollX(), 0.25f, 1e-4f);
    EXPECT_FALSE(menu().changingPages);
    EXPECT_EQ(scene.EnabledPages(), "1");
    EXPECT_FALSE(Has(scene.Calls(), "DeckBuildingUI.ResetUI()"));
    EXPECT_TRUE(Has(scene.Calls(), "ClanUI.ResetUI()"));
    EXPECT_TRUE(Has(scene.Calls(), "InfoPanelUI.OnClosePress()"));
    // The clan browser runs its first search when the reset finds it unsearched.
    EXPECT_TRUE(Has(scene.Calls(), "BrowseClansUI.RunDefaultSearch(\"\")"));

    // The page already shown: nothing at all.
    scene.ClearCalls();
    menu().ScrollToDeckBuildingPage();
    EXPECT_TRUE(scene.Calls().empty());
    EXPECT_FALSE(menu().changingPages);

    // SetToPage jumps without animation or completion.
    menu().SetToPage(4);
    EXPECT_FLOAT_EQ(scene.ScrollX(), 1.0f);
    EXPECT_EQ(scene.EnabledPages(), "4");
    EXPECT_TRUE(menu().pageButtons[4]->selected);
    // SetToPage to the page recorded moves only the view.
    menu().scroll->SetHorizontalNormalizedPosition(0.6f);
    menu().EnableAllPages();
    menu().SetToPage(4);
    EXPECT_FLOAT_EQ(scene.ScrollX(), 1.0f);
    EXPECT_EQ(scene.EnabledPages(), "4");
}

TEST_F(MainMenuTest, TheShopPageCarriesOutItsScrollRequestsAtTheMovesEndOrAtOnceWhenShown) {
    scene.Ready();
    menu().GotoGoldShop();
    EXPECT_TRUE(menu().scrollToGold);
    EXPECT_TRUE(Has(scene.Calls(), "InfoPanelUI.OnClosePress()"));
    Settle();
    EXPECT_EQ(menu().currentPage, 0);
    EXPECT_TRUE(Has(scene.Calls(), "ShopUI.ScrollToGold()"));
    EXPECT_TRUE(Has(scene.Calls(), "ShopUI.OnScrollToComplete()"));
    EXPECT_FALSE(menu().scrollToGold);

    // Already on the shop: the completion runs at once, and the change stays marked.
    scene.ClearCalls();
    menu().scrollToChests = true;
    menu().scrollToDeals = true;
    menu().shopScrollPending = true;
    menu().ScrollToShopPage(false);
    EXPECT_EQ(scene.Calls(), (Lines{"ShopUI.ScrollToChests()", "ShopUI.ScrollToDealsDelayed()", "ShopUI.OnScrollToComplete()"}));
    EXPECT_TRUE(menu().changingPages);
    EXPECT_FALSE(menu().shopScrollPending);
}

TEST_F(MainMenuTest, AWaitingCarouselOfferHoldsTheShopRequestsForTheCarousel) {
    scene.Ready();
    ShopUI& shop = *ShopUI::instance(scene.engine());
    auto& carousel = shop.object().Add<SpecialOfferCarouselUI>();
    carousel.showSpecialOfferPending = true;
    shop.specialOfferCarouselA = carousel;
    menu().GotoGemShop();
    Settle();
    EXPECT_TRUE(menu().scrollToGems);
    EXPECT_FALSE(Has(scene.Calls(), "ShopUI.ScrollToGemsSlow()"));
    EXPECT_TRUE(Has(scene.Calls(), "ShopUI.OnScrollToComplete()"));
}

TEST_F(MainMenuTest, WhileTheClanHubWaitsForAFriendlyBattlePageRequestsAreRefusedWithOneText) {
    Platform::Localization::Of(scene.engine()).Set("en", "FriendlyBattleWaitingError", "Waiting for a friendly battle");
    scene.Ready();
    menu().clanScreen->clanHub->waitingForFriendlyBattle = true;
    menu().ScrollToClanPage();
    menu().GotoGemShop();
    menu().ScrollToShopPage(false);
    EXPECT_EQ(menu().currentPage, 2);
    EXPECT_FALSE(menu().changingPages);
    EXPECT_FALSE(menu().scrollToGems);
    EXPECT_TRUE(scene.Calls().empty());
    EXPECT_TRUE(menu().goldAmountTextSequence.IsActive());
}

TEST_F(MainMenuTest, ScrollLocksStopSwipesButNotTheOperations) {
    scene.Ready();
    menu().SetScrollLock(true, 5);
    menu().SetScrollLock(true, 5);
    menu().SetScrollLock(true, -80);
    EXPECT_EQ(menu().scrollLocks, (std::vector<int32_t>{5, -80}));
    EXPECT_TRUE(menu().lockTouchScroll);
    EXPECT_FALSE(menu().scroll->Enabled());
    Swipe({-300, 0});
    EXPECT_EQ(menu().currentPage, 2);
    menu().ScrollToClanPage();
    Settle();
    EXPECT_EQ(menu().currentPage, 3);
    // Unlocking an id not held changes nothing but the derived flags.
    menu().SetScrollLock(false, 9);
    EXPECT_TRUE(menu().lockTouchScroll);
    menu().SetScrollLock(false, 5);
    menu().SetScrollLock(false, -80);
    EXPECT_TRUE(menu().scrollLocks.empty());
    EXPECT_FALSE(menu().lockTouchScroll);
    EXPECT_TRUE(menu().scroll->Enabled());
    Swipe({300, 0});
    EXPECT_EQ(menu().currentPage, 2);
}

TEST_F(MainMenuTest, APopupTakesTheLockUnderItsHandlerId) {
    scene.Ready();
    InfoPopupUI& popup = *InfoPopupUI::instance(scene.engine());
    popup.ShowInfo("text", "title");
    EXPECT_EQ(menu().scrollLocks, (std::vector<int32_t>{popup.disabler->handlerID()}));
    popup.Close();
    EXPECT_TRUE(menu().scrollLocks.empty());
}

TEST_F(MainMenuTest, NoSwipeDuringATutorial) {
    scene.Ready();
    scene.player().currentActiveTutorial = SharedDataDefinitions::Tutorial::TutorialSecondMetagame;
    Swipe({-300, 0});
    EXPECT_EQ(menu().currentPage, 2);
}

// The back key: what is open decides what it does.
TEST_F(MainMenuTest, TheBackKey) {
    Platform::Localization& text = Platform::Localization::Of(scene.engine());
    text.Set("en", "Close_Application_Title", "Quit?");
    text.Set("en", "Close_Application_Message", "Leave the game?");
    text.Set("en", "Yes", "Yes");
    text.Set("en", "No", "No");
    scene.Ready();
    InfoPopupUI& popup = *InfoPopupUI::instance(scene.engine());

    // The bare menu asks to quit; "No" closes the question.
    screen.PressKey(Platform::KeyCode::Escape);
    ASSERT_TRUE(popup.disabler->IsDisplayed());
    EXPECT_EQ(popup.titleText->text(), "Quit?");
    EXPECT_EQ(popup.infoText->text(), "Leave the game?");
    EXPECT_EQ(popup.primaryButtonText->text(), "Yes");
    EXPECT_EQ(popup.secondaryButtonText->text(), "No");
    popup.SecondaryButtonClick();
    EXPECT_FALSE(popup.disabler->IsDisplayed());
    EXPECT_FALSE(scene.engine().application().QuitRequested());

    // With a popup open the key closes that popup and asks nothing.
    popup.ShowInfo("a notice", "Notice");
    screen.PressKey(Platform::KeyCode::Escape);
    EXPECT_FALSE(popup.disabler->IsDisplayed());

    // While the loading screen shows, the key waits to cancel matchmaking.
    Platform::GameObject& loadingObject = scene.engine().CreateObject("LoadingUI");
    auto& loading = loadingObject.Add<HeadlessLoadingUI>();
    loading.canvas = loadingObject.Add<Platform::Canvas>();
    screen.Step(1);
    screen.PressKey(Platform::KeyCode::Escape);
    EXPECT_TRUE(loading.backbuttonhit);
    EXPECT_FALSE(popup.disabler->IsDisplayed());
    loading.canvas->SetEnabled(false);

    // While the clan chat is being typed in, or its input was just cancelled, nothing.
    menu().clanScreen->clanHub->inputFieldCanceled = true;
    screen.PressKey(Platform::KeyCode::Escape);
    EXPECT_FALSE(popup.disabler->IsDisplayed());
    menu().clanScreen->clanHub->inputFieldCanceled = false;

    // During a tutorial, nothing.
    scene.engine().CreateObject("TutorialUI").Add<HeadlessTutorialUI>();
    TutorialUI::shared(scene.engine()).activeTutorial = SharedDataDefinitions::Tutorial::TutorialSecondMetagame;
    screen.PressKey(Platform::KeyCode::Escape);
    EXPECT_FALSE(popup.disabler->IsDisplayed());
    TutorialUI::shared(scene.engine()).activeTutorial = SharedDataDefinitions::Tutorial::None;

    // K shows the release popup of card 87.
    scene.ClearCalls();
    screen.PressKey(Platform::KeyCode::K);
    EXPECT_EQ(scene.Calls(), (Lines{"CardReleasePopup.Show(87)"}));

    // "Yes" quits.
    screen.PressKey(Platform::KeyCode::Escape);
    ASSERT_TRUE(popup.disabler->IsDisplayed());
    popup.PrimaryButtonClick();
    screen.Step(120, 0.05f);
    EXPECT_TRUE(scene.engine().application().QuitRequested());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
