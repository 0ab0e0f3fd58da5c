// drovn-client in its window, online against the fake game server: the player taps the footer's
// shop button; the six deal tiles of a rotation not yet seen are revealed as the page comes to rest
// and are drawn; a tap on a tile opens the deal popup, whose buy button sends the deal's purchase;
// at the gold packs a tap on a pack opens its confirmation.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/shop/shortage/shortage_popups.h"

namespace Quarrystone::Drovn::Tools::ShopPageWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

// Makes one daily deal for the login reply. Quantity and CardId are the same in each, so the six
// tiles differ only in type, purchase type, price and id.
json ShopDeal(int type, int purchase, int price, int id) {
    return {{"DealType", type}, {"PurchaseType", purchase}, {"Price", price}, {"Quantity", 3}, {"CardId", 52}, {"DailyDealID", id}};
}

TEST(ShopPageWindowTest, TheDealsAreRevealedDrawnAndBoughtAndAGoldPackAsksForConfirmation) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    // The store rules must be in metaText before AnswerPlayer is handed rules. There are two
    // packs, so index 1, tapped near the end, is the one with GoldId 2.
    json meta = json::parse(rules.metaText);
    meta["StoreRules"] = {{"GoldPerGem", 10},
                          {"GoldItems", {{{"GoldId", 1}, {"GemCost", 100}, {"GoldAmount", 1000}},
                                         {{"GoldId", 2}, {"GemCost", 500}, {"GoldAmount", 6000}}}}};
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    reply["Player"]["PlayerProgress"]["Gold"] = 900;
    // 40 gems cover neither pack (100 and 500), yet the test expects a tapped pack to open its
    // confirmation all the same.
    reply["Player"]["PlayerProgress"]["Gems"] = 40;
    reply["Player"]["StoreContents"] = {
        {"RotationCount", 3},
        {"NextStoreRotation", "2031-01-01T00:00:00Z"},
        {"DailyDeals", {ShopDeal(2, 3, 0, 1), ShopDeal(0, 0, 300, 2), ShopDeal(3, 0, 200, 3), ShopDeal(4, 1, 20, 4),
                        ShopDeal(9, 0, 100, 5), ShopDeal(1, 1, 30, 6)}}};
    server.Standing("authenticate", Answer::Json(reply));
    const std::string bought = "purchasedailydeal/S1/1/False/3";
    // The purchase is answered as not succeeded, because the test looks only at the request. The
    // count of exactly one at the end therefore also shows that the refused purchase was not sent
    // again during the run.
    server.Standing(bought, Answer::Json({{"Succeeded", false}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    bool hiddenAtStart = false, revealed = false, drawn = false, popupShown = false, confirmed = false, inside = true;
    int32_t confirmIndex = -1;
    // The position is judged before the click, which may change the page. One target outside the
    // window leaves inside false for the rest of the run, but the click is still made and the
    // steps go on.
    const auto click = [&](Testing::ClientFrame& f, Platform::GameObject& target) {
        inside = inside && f.Inside(Testing::MiddleOf(target));
        f.Click(target);
    };
    // The cast gives null while there is no instance or it is of another type. The first step
    // waits until both screens are found, so the later steps use the results unchecked.
    const auto shopOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::ShopScreen*>(Game::ShopUI::instance(f.engine())); };
    const auto goldOf = [](Testing::ClientFrame& f) {
        return dynamic_cast<Game::PurchaseCoinsScreen*>(Game::PurchaseCoinsPopup::instance(f.engine()));
    };
    client
        .Then("the main menu made and signed in, its shop button",
              {.atLeast = 30,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::MainMenu* menu = f.menu();
                       if (!menu || !shopOf(f) || !goldOf(f) || !menu->constructed || !menu->socialAuthDone) return false;
                       // Sampled before the shop button is tapped. Each poll that gets this far
                       // overwrites it, so the value kept is from the frame on which the step is
                       // accepted.
                       hiddenAtStart = shopOf(f)->dealAnimState == Game::ShopScreen::DealAnimState::HIDDEN;
                       return Testing::FindNamed(menu->object(), "ShopButton") != nullptr;
                   }},
              [&](Testing::ClientFrame& f) { click(f, *Testing::FindNamed(f.menu()->object(), "ShopButton")); })
        .Then("the shop page, its deals revealed",
              {.atLeast = 60,
               .until =
                   [&](Testing::ClientFrame& f) {
                       return f.menu()->currentPage == 0 && shopOf(f)->dealAnimState == Game::ShopScreen::DealAnimState::NORMAL;
                   }},
              [&](Testing::ClientFrame& f) {
                  Game::ShopScreen* shop = shopOf(f);
                  revealed = true;
                  const Platform::Texture shot = f.Screenshot();
                  // Points on the page count y from the bottom and the screenshot's rows count
                  // from the top, so y is flipped: in a shot 720 high, y 0 reads row 719.
                  const auto at = [&](glm::vec2 p) { return shot.PixelAt(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y)); };
                  const auto corners = Platform::RectOf(shop->shopCardUIs[1]->object()).WorldCorners();
                  const glm::vec2 tileCorner{corners[0].x + 4, corners[0].y + 4};
                  const auto page = Platform::RectOf(*Testing::FindNamed(shop->object(), "Background")).WorldCorners();
                  // Compares a pixel 4 in from the tile's corner with one 2 in from the
                  // background's corner. Any difference counts as drawn, so no colour of the art
                  // is fixed here.
                  drawn = at(tileCorner) != at({page[0].x + 2, page[0].y + 2});
                  click(f, shop->shopCardUIs[1]->object());
              })
        .Then("the deal popup",
              {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return shopOf(f)->buyCardPopup->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) {
                  // The popup has to show the deal that was tapped, the tile at index 1, which was
                  // listed with price 300 and id 2.
                  popupShown = shopOf(f)->nowShowing == 1;
                  click(f, *shopOf(f)->buyCardButton);
              })
        .Then("the deal's purchase", {.atLeast = 10, .until = [&](Testing::ClientFrame&) { return !server.RequestsTo(bought).empty(); }},
              [&](Testing::ClientFrame& f) { shopOf(f)->ScrollToGold(); })
        .Then("the gold packs", {.atLeast = 40}, [&](Testing::ClientFrame& f) { click(f, *shopOf(f)->goldTiles[1].root); })
        .Then("the gold pack's confirmation",
              {.atLeast = 10, .until = [&](Testing::ClientFrame& f) { return goldOf(f)->disabler->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) {
                  confirmed = true;
                  // Read once the popup's disabler is displayed; the -1 it started with would mean
                  // that this step never ran.
                  confirmIndex = goldOf(f)->goldItemIndex;
                  f.Quit();
              });
    const int code = client.Run();
    // These two stop the test first, since the flags below say little when the client failed or
    // its steps did not all run.
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(hiddenAtStart) << "a rotation not yet seen";
    EXPECT_TRUE(revealed);
    EXPECT_TRUE(drawn) << "the deal tile is drawn over the page";
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(server.RequestsTo(bought).size(), 1u);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(confirmIndex, 1);
    EXPECT_TRUE(inside) << "every tile clicked lies inside the window";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ShopPageWindow
