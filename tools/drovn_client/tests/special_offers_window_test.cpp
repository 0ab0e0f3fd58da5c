// drovn-client in its window, online against the fake game server: the launch carousel opens over
// the menu with its offer's picture from the file store, drawn; a click on its purchase button
// sends the offer's claim; its link button without a link closes it; the battle page's banner
// strip shows the home tracks' offers with their banner pictures and turns its page by itself; by
// the footer the player reaches the shop page, whose first carousel shows its offer, claimed by a
// click on its purchase button.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/banner_carousel/banner_adapter.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/offers/special_offer_ui.h"

namespace Quarrystone::Drovn::Tools::SpecialOffersWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

TEST(SpecialOffersWindowTest, TheLaunchCarouselOpensWithItsPictureSendsItsClaimAndTheBannerStripTurns) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    reply["Player"]["OfferState"] = {
        {"CurrentOffers",
         {{"launch", Testing::OfferRecord("launch", "7", Testing::OfferPictureUrl(server, "launch"), "Later")},
          {"shopa1", Testing::OfferRecord("shopa1", "11", Testing::OfferPictureUrl(server, "shopa1"), "")},
          {"shopa2", Testing::OfferRecord("shopa2", "12", Testing::OfferPictureUrl(server, "shopa2"), "")},
          {"shopb1", Testing::OfferRecord("shopb1", "21", Testing::OfferPictureUrl(server, "shopb1"), "")}}}};
    server.Standing("authenticate", Answer::Json(reply));
    const std::string claim = Testing::OfferClaimPath("S1", "launch", "7");
    const std::string shopClaim = Testing::OfferClaimPath("S1", "shopb1", "21");
    Testing::AnswerOffers(server, "S1", {claim, shopClaim}, reply["Player"], {"launch", "shopa1", "shopa2", "shopb1"});

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 9);
    enum class Step { Launch, Claim, Close, Strip, Turned, Shop, ShopClaim, Done } step = Step::Launch;
    int frames = 0, wait = 0;
    bool pictureLoaded = false, pictureDrawn = false, closed = false, inside = true;
    bool bannerPictures = false, shopPicture = false;
    int32_t firstIndex = -1, turnedIndex = -1;
    Testing::WindowClick clicks;
    const auto quit = [] {
        SDL_Event event{.type = SDL_QUIT};
        SDL_PushEvent(&event);
    };
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& target) {
        const glm::vec2 at = Testing::MiddleOf(target);
        const glm::ivec2 size = window.PixelSize();
        inside = inside && at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
        clicks.At(window, at);
        wait = 0;
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (++frames == 6000) quit();
        if (clicks.Release(window)) return;
        ++wait;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        if (!menu || !menu->constructed) return;
        auto* launch = dynamic_cast<Game::SpecialOfferCarousel*>(menu->launchCarousel.get());
        auto* page = dynamic_cast<Game::BattlePage*>(menu->battleScreen.get());
        Game::ShopUI* shop = Game::ShopUI::instance(engine);
        if (!launch || !page || launch->specialOfferContainers.empty()) return;
        Game::SpecialOfferUI& panel = *launch->specialOfferContainers.front();
        switch (step) {
            case Step::Launch: {
                if (!launch->specialOfferShowing || wait < 20) return;
                pictureLoaded = !panel.PictureMissing();
                const Platform::Texture shot = window.Screenshot();
                const glm::vec2 at = Testing::MiddleOf(panel.specialOfferImage->object());
                const uint32_t pixel = shot.PixelAt(static_cast<int>(at.x), shot.height - 1 - static_cast<int>(at.y));
                const uint32_t r = pixel >> 24, g = (pixel >> 16) & 0xFF, b = (pixel >> 8) & 0xFF;
                pictureDrawn = r > 180 && g < 90 && b < 100;   // the picture's red (220, 40, 50)
                click(window, *panel.specialOfferButton);
                step = Step::Claim;
                return;
            }
            case Step::Claim:
                if (server.RequestsTo(claim).empty() || launch->specialOfferPurchasePending || wait < 10) return;
                click(window, *panel.specialOfferLinkButton);
                step = Step::Close;
                return;
            case Step::Close:
                if (launch->specialOfferShowing || wait < 10) return;
                closed = launch->specialOfferContainer && !launch->specialOfferContainer->ActiveSelf();
                step = Step::Strip;
                return;
            case Step::Strip: {
                Game::InfinitePageScroller* strip = page->bannerScroll.get();
                if (!strip || strip->ItemCount() != 2 || strip->IsMoving() || wait < 10) return;
                const auto* banner = strip->ShownPage()->FindInChildren<Game::BattleScreenBannerUI>(true);
                bannerPictures = banner && banner->object().ActiveSelf() && banner->image && banner->image->runtimeTexture;
                firstIndex = strip->CurrentIndex();
                step = Step::Turned;
                return;
            }
            case Step::Turned: {
                Game::InfinitePageScroller* strip = page->bannerScroll.get();
                if (!strip || strip->IsMoving() || strip->CurrentIndex() == firstIndex) return;
                turnedIndex = strip->CurrentIndex();
                // On to the shop page by the footer, where the shop's first carousel shows its offer.
                Platform::GameObject* button = Testing::FindNamed(menu->object(), "ShopButton");
                if (!button) return;
                click(window, *button);
                step = Step::Shop;
                return;
            }
            case Step::Shop: {
                auto* shopA = shop ? dynamic_cast<Game::SpecialOfferCarousel*>(shop->specialOfferCarouselA.get()) : nullptr;
                if (!shopA || menu->currentPage != 0 || !shopA->specialOfferShowing || shopA->specialOfferAnimating || wait < 20) return;
                Game::SpecialOfferUI& offer = *shopA->specialOfferContainers.front();
                shopPicture = offer.object().ActiveInHierarchy() && !offer.PictureMissing();
                click(window, *offer.specialOfferButton);
                step = Step::ShopClaim;
                return;
            }
            case Step::ShopClaim:
                if (server.RequestsTo(shopClaim).empty()) return;
                step = Step::Done;
                quit();
                return;
            case Step::Done:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " after " << frames << " frames";
    EXPECT_TRUE(pictureLoaded) << "the launch offer's picture came from the file store";
    EXPECT_TRUE(pictureDrawn) << "and is drawn over the menu";
    EXPECT_FALSE(server.RequestsTo("/" + std::string(Testing::OfferPictureFolder) + "images/launch.png").empty());
    EXPECT_EQ(server.RequestsTo(claim).size(), 1u) << "the purchase button sent the offer's claim";
    EXPECT_TRUE(closed) << "the link button without a link closed the carousel";
    EXPECT_TRUE(bannerPictures) << "the banner shows its banner picture";
    EXPECT_FALSE(server.RequestsTo("/" + std::string(Testing::OfferPictureFolder) + "banners/shopa1.png").empty());
    EXPECT_EQ(turnedIndex, (firstIndex + 1) % 2) << "the strip turned one page";
    EXPECT_TRUE(shopPicture) << "the shop page's carousel shows its offer with its picture";
    EXPECT_EQ(server.RequestsTo(shopClaim).size(), 1u) << "its purchase button sent the shop offer's claim";
    EXPECT_TRUE(inside) << "every control clicked lies inside the window";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SpecialOffersWindow
