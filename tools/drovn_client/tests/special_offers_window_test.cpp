// drovn-client in its window, online against the fake game server: the launch carousel opens over
// the menu with its offer's picture from the file store, drawn; a click on its purchase button
// sends the offer's claim; its link button without a link closes it; the battle page's banner
// strip shows the home tracks' offers with their banner pictures and turns its page by itself; by
// the footer the player reaches the shop page, whose first carousel shows its offer, claimed by a
// click on its purchase button.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/banner_carousel/banner_adapter.h"
#include "ui/menu/battle_screen_ui.h"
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
    // Each offer is keyed by the same id that its record carries. The launch offer and shopb1 are
    // the two whose claims the test waits for; shopa1 also has its banner picture checked at the
    // end.
    reply["Player"]["OfferState"] = {
        {"CurrentOffers",
         {{"launch", Testing::OfferRecord("launch", "7", Testing::OfferPictureUrl(server, "launch"), "Later")},
          {"shopa1", Testing::OfferRecord("shopa1", "11", Testing::OfferPictureUrl(server, "shopa1"), "")},
          {"shopa2", Testing::OfferRecord("shopa2", "12", Testing::OfferPictureUrl(server, "shopa2"), "")},
          {"shopb1", Testing::OfferRecord("shopb1", "21", Testing::OfferPictureUrl(server, "shopb1"), "")}}}};
    server.Standing("authenticate", Answer::Json(reply));
    // The claim paths repeat the session, id and number given above ("launch" with "7", "shopb1"
    // with "21"). If a record changes, its path has to change with it, or the step that waits for
    // the claim finds no request.
    const std::string claim = Testing::OfferClaimPath("S1", "launch", "7");
    const std::string shopClaim = Testing::OfferClaimPath("S1", "shopb1", "21");
    // Called after OfferState is filled in, so the player handed over here already holds the four
    // offers.
    Testing::AnswerOffers(server, "S1", {claim, shopClaim}, reply["Player"], {"launch", "shopa1", "shopa2", "shopb1"});

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 9));
    bool pictureLoaded = false, pictureDrawn = false, closed = false, inside = true;
    bool bannerPictures = false, shopPicture = false;
    // Both start at -1, so the check on the turned page fails if neither was set: it would compare
    // -1 with (-1 + 1) % 2, which is 0.
    int32_t firstIndex = -1, turnedIndex = -1;
    // The target's place is judged before the click can change the screen, and one miss is
    // remembered to the end.
    const auto click = [&](Testing::ClientFrame& f, Platform::GameObject& target) {
        inside = inside && f.Inside(Testing::MiddleOf(target));
        f.Click(target);
    };
    const auto launchOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::SpecialOfferCarousel*>(f.menu()->launchCarousel.get()); };
    const auto pageOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::BattlePage*>(f.menu()->battleScreen.get()); };
    // The return type is spelled out so that the lambda gives the panel itself and not a copy. It
    // needs a carousel with at least one container, which the first step waits for.
    const auto panelOf = [&](Testing::ClientFrame& f) -> Game::SpecialOfferUI& { return *launchOf(f)->specialOfferContainers.front(); };
    client
        .Then("the launch carousel showing its offer",
              {.atLeast = 20,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::MainMenu* menu = f.menu();
                       // The order guards the reads: the menu before launchOf and pageOf, which go
                       // through it, and the carousel before its containers. The battle page is
                       // required too, because later steps use its banner strip.
                       if (!menu || !menu->constructed || !launchOf(f) || !pageOf(f) || launchOf(f)->specialOfferContainers.empty())
                           return false;
                       return launchOf(f)->specialOfferShowing;
                   }},
              [&](Testing::ClientFrame& f) {
                  Game::SpecialOfferUI& panel = panelOf(f);
                  pictureLoaded = !panel.PictureMissing();
                  // The shot is taken before the purchase button is clicked, so it shows the offer
                  // as it was opened.
                  const Platform::Texture shot = f.Screenshot();
                  const glm::vec2 at = Testing::MiddleOf(panel.specialOfferImage->object());
                  // Screen points count y from the bottom and the shot's rows from the top, hence
                  // the flip: in a shot 720 high, y 100 reads row 619.
                  const uint32_t pixel = shot.PixelAt(static_cast<int>(at.x), shot.height - 1 - static_cast<int>(at.y));
                  // Red is in the highest byte, then green, then blue: 0xDC2832FF gives 220, 40
                  // and 50. The limits in the next line leave room for small shifts when the
                  // picture is scaled.
                  const uint32_t r = pixel >> 24, g = (pixel >> 16) & 0xFF, b = (pixel >> 8) & 0xFF;
                  pictureDrawn = r > 180 && g < 90 && b < 100;   // the picture's red (220, 40, 50)
                  click(f, *panel.specialOfferButton);
              })
        .Then("the launch offer's claim",
              {.atLeast = 10,
               .until = [&](Testing::ClientFrame& f) { return !server.RequestsTo(claim).empty() && !launchOf(f)->specialOfferPurchasePending; }},
              [&](Testing::ClientFrame& f) { click(f, *panelOf(f).specialOfferLinkButton); })
        .Then("the launch carousel closed",
              {.atLeast = 10, .until = [&](Testing::ClientFrame& f) { return !launchOf(f)->specialOfferShowing; }},
              [&](Testing::ClientFrame& f) {
                  Game::SpecialOfferCarousel* launch = launchOf(f);
                  // A carousel without a container does not count as closed; the container has to
                  // exist and be switched off.
                  closed = launch->specialOfferContainer && !launch->specialOfferContainer->ActiveSelf();
              })
        .When("the banner strip at rest with its two offers",
              [&](Testing::ClientFrame& f) {
                  Game::InfinitePageScroller* strip = pageOf(f)->bannerScroll.get();
                  // The strip is read only at rest, so that the index and the shown page belong
                  // together. Two items are needed for the turn checked later.
                  return strip && strip->ItemCount() == 2 && !strip->IsMoving();
              },
              [&](Testing::ClientFrame& f) {
                  Game::InfinitePageScroller* strip = pageOf(f)->bannerScroll.get();
                  const auto* banner = strip->ShownPage()->FindInChildren<Game::BattleScreenBannerUI>(true);
                  // Finding the banner is not enough: it has to be active, and its image has to
                  // hold a texture set at run time.
                  bannerPictures = banner && banner->object().ActiveSelf() && banner->image && banner->image->runtimeTexture;
                  // Kept as the starting point; the next step waits until the strip rests on
                  // another index.
                  firstIndex = strip->CurrentIndex();
              })
        .When("the banner strip turned by itself",
              [&](Testing::ClientFrame& f) {
                  Game::InfinitePageScroller* strip = pageOf(f)->bannerScroll.get();
                  // Nothing is clicked or dragged between the two steps, so a new index comes from
                  // the strip's own turning. The shop button is awaited as well because the action
                  // below dereferences it.
                  return strip && !strip->IsMoving() && strip->CurrentIndex() != firstIndex &&
                         Testing::FindNamed(f.menu()->object(), "ShopButton");
              },
              [&](Testing::ClientFrame& f) {
                  // Read before the footer is used, while the battle page is still the one shown.
                  turnedIndex = pageOf(f)->bannerScroll->CurrentIndex();
                  // On to the shop page by the footer, where the shop's first carousel shows its offer.
                  click(f, *Testing::FindNamed(f.menu()->object(), "ShopButton"));
              })
        .Then("the shop page's carousel showing its offer",
              {.atLeast = 20,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::ShopUI* shop = Game::ShopUI::instance(f.engine());
                       auto* shopA = shop ? dynamic_cast<Game::SpecialOfferCarousel*>(shop->specialOfferCarouselA.get()) : nullptr;
                       // Waits until the carousel has stopped animating, so that the purchase
                       // button is at its final place when its middle is clicked.
                       return shopA && f.menu()->currentPage == 0 && shopA->specialOfferShowing && !shopA->specialOfferAnimating;
                   }},
              [&](Testing::ClientFrame& f) {
                  // Looked up again without checks, as the condition above has just found the shop
                  // and its carousel.
                  auto* shopA = dynamic_cast<Game::SpecialOfferCarousel*>(Game::ShopUI::instance(f.engine())->specialOfferCarouselA.get());
                  Game::SpecialOfferUI& offer = *shopA->specialOfferContainers.front();
                  shopPicture = offer.object().ActiveInHierarchy() && !offer.PictureMissing();
                  // This click has to send the claim of shopb1, the path the last step waits for.
                  // The client quits once that request is seen.
                  click(f, *offer.specialOfferButton);
              })
        .When("the shop offer's claim", [&](Testing::ClientFrame&) { return !server.RequestsTo(shopClaim).empty(); },
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(pictureLoaded) << "the launch offer's picture came from the file store";
    EXPECT_TRUE(pictureDrawn) << "and is drawn over the menu";
    // The picture is checked at both ends: the panel has it, and the server was asked for its
    // file.
    EXPECT_FALSE(server.RequestsTo("/" + std::string(Testing::OfferPictureFolder) + "images/launch.png").empty());
    EXPECT_EQ(server.RequestsTo(claim).size(), 1u) << "the purchase button sent the offer's claim";
    EXPECT_TRUE(closed) << "the link button without a link closed the carousel";
    EXPECT_TRUE(bannerPictures) << "the banner shows its banner picture";
    EXPECT_FALSE(server.RequestsTo("/" + std::string(Testing::OfferPictureFolder) + "banners/shopa1.png").empty());
    // The remainder wraps the last page round to the first: from index 0 the strip goes to 1, and
    // from 1 back to 0.
    EXPECT_EQ(turnedIndex, (firstIndex + 1) % 2) << "the strip turned one page";
    EXPECT_TRUE(shopPicture) << "the shop page's carousel shows its offer with its picture";
    // Exactly one request, so a single click must not send the claim twice.
    EXPECT_EQ(server.RequestsTo(shopClaim).size(), 1u) << "its purchase button sent the shop offer's claim";
    EXPECT_TRUE(inside) << "every control clicked lies inside the window";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SpecialOffersWindow
