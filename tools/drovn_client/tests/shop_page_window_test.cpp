// drovn-client in its window, online against the fake game server: the player taps the footer's
// shop button; the six deal tiles of a rotation not yet seen are revealed as the page comes to rest
// and are drawn; a tap on a tile opens the deal popup, whose buy button sends the deal's purchase;
// at the gold packs a tap on a pack opens its confirmation.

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
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/shop/shortage/shortage_popups.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::ShopPageWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;

json ShopDeal(int type, int purchase, int price, int id) {
    return {{"DealType", type}, {"PurchaseType", purchase}, {"Price", price}, {"Quantity", 3}, {"CardId", 52}, {"DailyDealID", id}};
}

TEST(ShopPageWindowTest, TheDealsAreRevealedDrawnAndBoughtAndAGoldPackAsksForConfirmation) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    json meta = json::parse(rules.metaText);
    meta["StoreRules"] = {{"GoldPerGem", 10},
                          {"GoldItems", {{{"GoldId", 1}, {"GemCost", 100}, {"GoldAmount", 1000}},
                                         {{"GoldId", 2}, {"GemCost", 500}, {"GoldAmount", 6000}}}}};
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    reply["Player"]["PlayerProgress"]["Gold"] = 900;
    reply["Player"]["PlayerProgress"]["Gems"] = 40;
    reply["Player"]["StoreContents"] = {
        {"RotationCount", 3},
        {"NextStoreRotation", "2031-01-01T00:00:00Z"},
        {"DailyDeals", {ShopDeal(2, 3, 0, 1), ShopDeal(0, 0, 300, 2), ShopDeal(3, 0, 200, 3), ShopDeal(4, 1, 20, 4),
                        ShopDeal(9, 0, 100, 5), ShopDeal(1, 1, 30, 6)}}};
    server.Standing("authenticate", Answer::Json(reply));
    const std::string bought = "purchasedailydeal/S1/1/False/3";
    server.Standing(bought, Answer::Json({{"Succeeded", false}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    enum class Step { Menu, Shop, Deal, Buy, Gold, Confirm, Done } step = Step::Menu;
    int frames = 0, wait = 0;
    bool hiddenAtStart = false, revealed = false, drawn = false, popupShown = false, confirmed = false, inside = true;
    int32_t confirmIndex = -1;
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
        auto* shop = dynamic_cast<Game::ShopScreen*>(Game::ShopUI::instance(engine));
        auto* gold = dynamic_cast<Game::PurchaseCoinsScreen*>(Game::PurchaseCoinsPopup::instance(engine));
        if (!menu || !shop || !gold || !menu->constructed || !menu->socialAuthDone) return;
        switch (step) {
            case Step::Menu: {
                if (wait < 30) return;
                hiddenAtStart = shop->dealAnimState == Game::ShopScreen::DealAnimState::HIDDEN;
                Platform::GameObject* button = Testing::FindNamed(menu->object(), "ShopButton");
                if (!button) return;
                click(window, *button);
                step = Step::Shop;
                return;
            }
            case Step::Shop: {
                if (menu->currentPage != 0 || shop->dealAnimState != Game::ShopScreen::DealAnimState::NORMAL || wait < 60) return;
                revealed = true;
                const Platform::Texture shot = window.Screenshot();
                const auto at = [&](glm::vec2 p) { return shot.PixelAt(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y)); };
                const auto corners = Platform::RectOf(shop->shopCardUIs[1]->object()).WorldCorners();
                const glm::vec2 tileCorner{corners[0].x + 4, corners[0].y + 4};
                const auto page = Platform::RectOf(*Testing::FindNamed(shop->object(), "Background")).WorldCorners();
                drawn = at(tileCorner) != at({page[0].x + 2, page[0].y + 2});
                click(window, shop->shopCardUIs[1]->object());
                step = Step::Deal;
                return;
            }
            case Step::Deal:
                if (!shop->buyCardPopup->IsDisplayed() || wait < 20) return;
                popupShown = shop->nowShowing == 1;
                click(window, *shop->buyCardButton);
                step = Step::Buy;
                return;
            case Step::Buy:
                if (server.RequestsTo(bought).empty() || wait < 10) return;
                shop->ScrollToGold();
                step = Step::Gold;
                return;
            case Step::Gold:
                if (wait < 40) return;
                click(window, *shop->goldTiles[1].root);
                step = Step::Confirm;
                return;
            case Step::Confirm:
                if (!gold->disabler->IsDisplayed() || wait < 10) return;
                confirmed = true;
                confirmIndex = gold->goldItemIndex;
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
