// The special offer carousels in the client's menu scene on both backends, online against the fake
// game server: the shop's first carousel opens on the shop page with its panels' pictures from
// the file store, drawn, its blips marking the page; its purchase button, clicked, sends the
// claim; its link button opens an https link through the platform's opener and refuses another
// scheme with a log line. The launch carousel opens over the menu, drawn, and its link button
// without a link closes it. A sideways drag turns either shop carousel and holds the menu's page;
// elsewhere it swipes the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/offers/special_offer_template.h"
#include "ui/shop/offers/special_offer_ui.h"
#include "ui/shop/page/shop_page_template.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;

// A 4 by 4 PNG of one opaque red, (220, 40, 50).
constexpr uint8_t kScenePng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xB8, 0xA3, 0x61, 0xF4, 0x1F, 0x19, 0x33, 0x90, 0x2E, 0x00, 0x00, 0xAD, 0x88,
    0x23, 0x51, 0x63, 0x04, 0x15, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

const std::string kShopCarousel = "ShopUI/Scroll/Viewport/Content/CarouselA/Carousel";
const std::string kRow = "Container/Viewport/Row/";

class OfferScene : public MenuSceneTest {
protected:
    OfferScene()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.shop = ShopPageScreen();
                  kit.menuScreens.launchCarousel = LaunchCarouselScreen();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        server.Standing("/offers/a.png", Answer::Text(std::string(std::begin(kScenePng), std::end(kScenePng))));
        server.Standing("/offers/b.png", Answer::Text(std::string(std::begin(kScenePng), std::end(kScenePng))));
        for (const char* claim :
             {"purchaseoffer/tok/shopb1/31/False", "purchaseoffer/tok/launch/7/False", "purchaseoffer/tok/shopb1/L1/False"})
            server.Standing(claim, Answer::Json({{"Succeeded", false}}));
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        master().pmc->sessionToken = "tok";
        // Online, with store contents shown: the shop drives the carousels once per frame.
        master().offlineMode = false;
        dynamic_cast<ShopScreen&>(*ShopUI::instance(eng)).shopContents = SDD::StoreContents{};
        // A rest long enough that the carousels stay on their page unless turned by hand.
        if (master().MetaRuleset) {
            if (!master().MetaRuleset->StoreRules) master().MetaRuleset->StoreRules.emplace();
            master().MetaRuleset->StoreRules->OfferCarouselTurnTime = 600;
        }
        offers().clear();
        if (Platform::SdlEngine* window = screen.window())
            window->SetUrlOpener([this](std::string_view url) {
                opened.emplace_back(url);
                return true;
            });
    }
    ~OfferScene() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    Json::OrderedMap<std::string, SDD::CurrentOffer>& offers() { return *master().pmc->player->OfferState->CurrentOffers; }
    SpecialOfferCarousel& shopA() { return dynamic_cast<SpecialOfferCarousel&>(*ShopUI::instance(screen.engine())->specialOfferCarouselA); }
    SpecialOfferCarousel& launch() { return dynamic_cast<SpecialOfferCarousel&>(*menu().launchCarousel); }
    SDD::CurrentOffer& Offer(const std::string& track, const std::string& id, const std::string& picture, const std::string& text) {
        SDD::CurrentOffer offer;
        offer.Offer = id;
        offer.Track = track;
        offer.ImageURL = server.FileStoreBase() + "offers/" + picture + ".png";
        offer.ButtonText = text;
        offer.Type = SDD::OfferPurchaseType::Free;
        offer.TimerMode = SDD::OfferTimerMode::End;
        offer.End = DateTime(ToDateTime(master().ClientTimeUTC()).Ticks() + 600 * DateTime::TicksPerSecond, DateTimeKind::Utc);
        return offers()[track] = offer;
    }
    // The links the platform's opener was handed, on either backend.
    std::vector<std::string> Opened() {
        if (Platform::HeadlessEngine* headless = screen.headless()) return headless->OpenedUrls();
        return opened;
    }
    // Frames, with real time for the loopback server, until `done`.
    template <class P>
    bool StepUntil(P done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) {
            screen.Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void ToTheShop() {
        menu().ScrollToShopPage(false);
        screen.Step(90, 0.05f);
    }
    size_t Requests(std::string_view path) { return server.RequestsTo(path).size(); }

    Testing::FakeGameServer server;
    std::vector<std::string> opened;
};

TEST_P(OfferScene, TheShopCarouselOpensDrawnItsButtonsClaimAndItsLinksPassTheOpenersCheck) {
    ToTheShop();
    ASSERT_EQ(menu().currentPage, 0);
    Offer("shopb1", "31", "a", "Read#https://drovn.example/sale");
    Offer("shopb2", "32", "b", "Files#ftp://files.drovn.example/x");
    shopA().UpdateSpecialOffers();
    ASSERT_TRUE(StepUntil([&] { return shopA().specialOfferShowing && !shopA().specialOfferAnimating; }));
    EXPECT_EQ(shopA().PageCount(), 2);
    EXPECT_EQ(Requests("/offers/a.png"), 1u);
    const std::string first = kShopCarousel + "/" + kRow + "Offer0";
    EXPECT_TRUE(screen.Find(first).ActiveInHierarchy());
    EXPECT_TRUE(screen.Find(kShopCarousel + "/Container/Blips").ActiveInHierarchy()) << "two pages, two blips";
    EXPECT_TRUE(screen.Find(kShopCarousel + "/Container/Blips/Blip0/Mark").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(kShopCarousel + "/Container/Blips/Blip1/Mark").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(kShopCarousel + "/Container/Blips/Blip2").ActiveSelf()) << "no blip past the pages";
    EXPECT_EQ(screen.ReadText(first + "/LinkPlace/Link/Label"), "Read");
    // Drawn inside the window, the buttons side by side under the picture.
    const Platform::Rect buy = screen.ScreenRect(first + "/ButtonPlace/Buy");
    const Platform::Rect link = screen.ScreenRect(first + "/LinkPlace/Link");
    const Platform::Rect picture = screen.ScreenRect(first + "/Picture");
    EXPECT_GT(buy.x, 0);
    EXPECT_LT(buy.x + buy.width, static_cast<float>(screen.Size().x));
    EXPECT_GT(buy.y, 0);
    EXPECT_LE(link.x + link.width, buy.x) << "the buttons do not overlap";
    EXPECT_LE(buy.y + buy.height, picture.y + 0.5f) << "the buttons lie under the picture";
    if (screen.HasPixels()) {
        const Rgb drawn = screen.PixelIn(first + "/Picture", {0.3f, 0.5f});
        EXPECT_TRUE(Near(drawn, {220, 40, 50}, 12)) << drawn;
        EXPECT_NE(screen.PixelIn(first + "/ButtonPlace/Buy", {0.1f, 0.5f}), drawn);
    }

    // The purchase button sends the claim of the offer shown.
    screen.Click(first + "/ButtonPlace/Buy");
    ASSERT_TRUE(StepUntil([&] { return Requests("purchaseoffer/tok/shopb1/31/False") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return !shopA().specialOfferPurchasePending; }));
    // The https link goes to the platform's opener; the carousel stays.
    screen.Click(first + "/LinkPlace/Link");
    screen.Step(10, 0.05f);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://drovn.example/sale"}));
    EXPECT_TRUE(shopA().specialOfferShowing);
    // The second page's link is of another scheme: refused with a log line, nothing opened.
    shopA().ScrollToNextPage(1);
    screen.Step(20, 0.05f);
    const std::string second = kShopCarousel + "/" + kRow + "Offer1";
    EXPECT_TRUE(screen.Find(kShopCarousel + "/Container/Blips/Blip1/Mark").ActiveInHierarchy());
    screen.Click(second + "/LinkPlace/Link");
    screen.Step(10, 0.05f);
    EXPECT_EQ(Opened().size(), 1u) << "nothing opened";
    EXPECT_TRUE(shopA().specialOfferShowing);
}

TEST_P(OfferScene, TheLaunchCarouselOpensOverTheMenuAndItsLinkWithoutATargetClosesIt) {
    Offer("launch", "7", "a", "Later");
    launch().UpdateSpecialOffers();
    // Set up before the player has arrived on the menu: its opening waits for the menu.
    ASSERT_TRUE(StepUntil([&] { return launch().showSpecialOfferPending; }));
    EXPECT_FALSE(launch().specialOfferShowing);
    EXPECT_EQ(Requests("/offers/a.png"), 1u);
    // The menu's arrival sequence lets the launch offer show and opens it.
    menu().OnMenuSceneActivated(false);
    ASSERT_TRUE(StepUntil([&] { return launch().specialOfferShowing && !launch().specialOfferAnimating; }));
    const std::string panel = "LaunchCarousel/" + kRow + "Offer0";
    EXPECT_TRUE(screen.Find(panel).ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(panel + "/LinkPlace/Link/Label"), "Later");
    if (screen.HasPixels()) {
        const Rgb drawn = screen.PixelIn(panel + "/Picture", {0.3f, 0.5f});
        EXPECT_TRUE(Near(drawn, {220, 40, 50}, 12)) << drawn << ": the picture over the menu";
    }
    screen.Click(panel + "/ButtonPlace/Buy");
    ASSERT_TRUE(StepUntil([&] { return Requests("purchaseoffer/tok/launch/7/False") == 1 && !launch().specialOfferPurchasePending; }));
    screen.Click(panel + "/LinkPlace/Link");
    ASSERT_TRUE(StepUntil([&] { return !launch().specialOfferShowing; }, 100));
    EXPECT_FALSE(screen.Find("LaunchCarousel/Container").ActiveSelf());
    // Shown once this run: it does not open again.
    launch().ShowSpecialOffer();
    EXPECT_FALSE(launch().specialOfferAnimating);
}

TEST_P(OfferScene, AnOfferNamedByTextIsClaimedByThatText) {
    ToTheShop();
    Offer("shopb1", "L1", "a", "Later");
    shopA().UpdateSpecialOffers();
    ASSERT_TRUE(StepUntil([&] { return shopA().specialOfferShowing && !shopA().specialOfferAnimating; }));
    screen.Click(kShopCarousel + "/" + kRow + "Offer0/ButtonPlace/Buy");
    ASSERT_TRUE(StepUntil([&] { return Requests("purchaseoffer/tok/shopb1/L1/False") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return !shopA().specialOfferPurchasePending; }));
}

// In the real menu's shop page, for each of the shop's two carousels: a sideways drag that starts
// on an offer's purchase button turns the carousel and leaves the page where it is (the
// carousel's scroll lock holds the menu's swipe), claims nothing, and restarts the rest before the
// next turn by itself; the other way turns it back. An upright drag on it scrolls the shop. The
// same sideways drag elsewhere on the shop page swipes to the deck page.
TEST_P(OfferScene, ADragOnAnOfferCarouselTurnsItAndADragElsewhereSwipesThePage) {
    master().MetaRuleset->StoreRules->OfferCarouselTurnTime = 6;
    ToTheShop();
    ASSERT_EQ(menu().currentPage, 0);
    MainMenu& mainMenu = dynamic_cast<MainMenu&>(menu());
    Platform::ScrollRect& shopScroll = *screen.Find("ShopUI/Scroll").Find<Platform::ScrollRect>();
    ShopUI& shop = *ShopUI::instance(screen.engine());
    const struct {
        const char* name;
        std::string path;
        Platform::Ref<SpecialOfferCarouselUI> ShopUI::*carousel;
        const char* tracks[2];
        float shopAt;   // the shop's scroll that brings the carousel into view
    } cases[] = {
        {"the first", "ShopUI/Scroll/Viewport/Content/CarouselA/Carousel", &ShopUI::specialOfferCarouselA, {"shopb1", "shopb2"}, 1},
        {"the second", "ShopUI/Scroll/Viewport/Content/CarouselB/Carousel", &ShopUI::specialOfferCarouselB, {"shopc1", "shopc2"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialOfferCarousel& carousel = dynamic_cast<SpecialOfferCarousel&>(*(shop.*c.carousel));
        Offer(c.tracks[0], "41", "a", "Later");
        Offer(c.tracks[1], "42", "b", "Later");
        shopScroll.SetVerticalNormalizedPosition(c.shopAt);
        carousel.UpdateSpecialOffers();
        ASSERT_TRUE(StepUntil([&] { return carousel.specialOfferShowing && !carousel.specialOfferAnimating && !carousel.IsMoving(); }));
        ASSERT_EQ(carousel.PageCount(), 2);
        ASSERT_EQ(carousel.ShownPage(), 0);
        screen.Step(40, 0.05f);   // 2 s of the 6 s rest
        ASSERT_EQ(carousel.ShownPage(), 0);

        const Platform::Rect band = screen.ScreenRect(c.path);
        const Platform::Rect buy = screen.ScreenRect(c.path + "/" + kRow + "Offer0/ButtonPlace/Buy");
        const float y = buy.y + buy.height / 2;
        ASSERT_GT(band.y, 0) << "the carousel is in view";
        ASSERT_LT(band.y + band.height, static_cast<float>(screen.Size().y));
        // From the purchase button leftwards across most of the band.
        screen.DragAt({buy.x + buy.width / 2, y}, {band.x + band.width * 0.1f, y}, 10);
        EXPECT_FALSE(mainMenu.mainMenuHorizontalLocked) << "the drag's end lets the menu go";
        EXPECT_TRUE(carousel.IsMoving()) << "the drag turned it";
        screen.Step(30, 0.05f);
        EXPECT_EQ(carousel.ShownPage(), 1);
        EXPECT_TRUE(screen.Find(c.path + "/Container/Blips/Blip1/Mark").ActiveInHierarchy());
        EXPECT_EQ(menu().currentPage, 0) << "the page stayed";
        EXPECT_NEAR(mainMenu.scroll->horizontalNormalizedPosition(), 0, 0.001f);
        EXPECT_FALSE(carousel.specialOfferPurchasePending) << "a drag is no tap";
        EXPECT_EQ(Requests(std::string("purchaseoffer/tok/") + c.tracks[0] + "/41/False"), 0u);
        // 5 s after the drag (7.5 s after the opening) the rest has not run out: it started again
        // at the drag's turn; a second later the carousel turns by itself.
        screen.Step(70, 0.05f);
        EXPECT_EQ(carousel.ShownPage(), 1) << "the rest starts again after a turn by hand";
        screen.Step(30, 0.05f);
        EXPECT_TRUE(carousel.IsMoving() || carousel.ShownPage() == 0) << "and then it turns by itself";
        ASSERT_TRUE(StepUntil([&] { return !carousel.IsMoving(); }));
        EXPECT_EQ(carousel.ShownPage(), 0);
        // Back the other way, from the link button: it wraps to the second page.
        const Platform::Rect link = screen.ScreenRect(c.path + "/" + kRow + "Offer0/LinkPlace/Link");
        screen.DragAt({link.x + link.width / 2, y}, {band.x + band.width * 0.9f, y}, 10);
        screen.Step(30, 0.05f);
        EXPECT_EQ(carousel.ShownPage(), 1);
        EXPECT_EQ(menu().currentPage, 0);
        // An upright drag on it scrolls the shop instead.
        const float before = shopScroll.verticalNormalizedPosition();
        const float x = band.x + band.width / 2;
        screen.DragAt({x, band.y + band.height * 0.6f}, {x, band.y + band.height * 0.6f + (c.shopAt > 0.5f ? 100.0f : -100.0f)}, 10);
        screen.Step(10, 0.05f);
        EXPECT_GT(std::abs(shopScroll.verticalNormalizedPosition() - before), 0.01f) << "the shop scrolled";
        EXPECT_EQ(carousel.ShownPage(), 1) << "and the carousel did not turn";
        EXPECT_EQ(menu().currentPage, 0);
    }

    // The same sideways drag on the shop page below the first carousel swipes to the deck page.
    shopScroll.SetVerticalNormalizedPosition(1);
    screen.Step(5, 0.05f);
    const Platform::Rect band = screen.ScreenRect(cases[0].path);
    const float below = std::max(band.y - 150, 40.0f);
    screen.DragAt({band.x + band.width * 0.9f, below}, {band.x + band.width * 0.1f, below}, 10);
    screen.Step(30, 0.05f);
    EXPECT_EQ(menu().currentPage, 1) << "a swipe elsewhere moves to the deck page";
    EXPECT_NEAR(mainMenu.scroll->horizontalNormalizedPosition(), 0.25f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Backends, OfferScene, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
