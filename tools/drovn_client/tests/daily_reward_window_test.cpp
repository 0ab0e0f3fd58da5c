// drovn-client in its window, online against the fake game server, with a daily login bonus due
// today: the menu's start-up opens the daily reward popup and waits while it shows; the player
// sees today's gold tile and tomorrow's chest and gold, collects (the claim reaches the server),
// the shop's first deal is teased, the leaderboard callout opens with the three boards and pages
// after 5 s of frames, and the shop button closes the popup and moves the menu to the shop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/daily/daily_reward_screen.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::DailyRewardWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;

TEST(DailyRewardWindowTest, TheStartUpOpensThePopupAndThePlayerCollectsSeesTheDealAndTheCallout) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    json meta = json::parse(rules.metaText);
    meta["ConsecutiveLoginDayRewards"] = json::array({{{"GoldAward", 300}}, {{"GoldAward", 400}, {"ChestAward", 2}}});
    rules.metaText = meta.dump();
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    // The server's clock on the device's date, so that the entry is today's before and after the
    // first ping.
    const DateTime now = DateTime::UtcNow();
    const DateTime midnight(now.Ticks() - now.Ticks() % DateTime::TicksPerDay, DateTimeKind::Utc);
    server.Standing("player/S1/ping", Answer::Json({{"ServerDateTime", now.ToIsoString()}}));
    json reply = json::parse(login.reply.body);
    json& player = reply["Player"];
    player["ClanID"] = "myclan";
    player["ClanName"] = "My clan";
    player["StoreContents"] = {{"DailyDeals", json::array({{{"DealType", 3}, {"Quantity", 20}, {"Price", 150}}})}};
    json collected = player;
    player["Inbox"] = {{"entries",
                        {{{"EntryType", 7}, {"Created", midnight.ToIsoString()}, {"id", "daily-9"}, {"GoldAward", 300}, {"DayAward", 0}}}}};
    server.Standing("authenticate", Answer::Json(reply));
    Testing::AnswerDailyReward(server, "S1", "p1", "myclan", "daily-9", collected);
    const std::string claim = "player/S1/removeinboxmessage/daily-9";

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 9);
    enum class Step { Waiting, Drawn, Collected, Callout, Paged, Shop, Done } step = Step::Waiting;
    int frames = 0, settle = 0;
    bool openedByStartUp = false, todayDrawn = false, tomorrowDrawn = false, tomorrowHasChest = false, teased = false,
         menuMoved = false;
    int32_t firstPage = -1;
    const auto quit = [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (++frames == 6000) quit();
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* popup = menu ? dynamic_cast<Game::DailyRewardScreen*>(menu->dailyRewardUI.get()) : nullptr;
        if (!popup) return;
        const auto click = [&](const Platform::Ref<Platform::GameObject>& button) {
            ScreenTesting::PushClick(window, Testing::MiddleOf(*button));
        };
        switch (step) {
            case Step::Waiting:
                if (!popup->IsDisplayed()) return;
                // The start-up waits for it: its sequence has not finished while the popup shows.
                openedByStartUp = !menu->finishedFirstLoadSequence;
                step = Step::Drawn;
                settle = 0;
                return;
            case Step::Drawn: {
                if (++settle < 30) return;
                const Platform::Texture shot = window.Screenshot();
                const auto at = [&](Platform::GameObject& o) {
                    const glm::vec2 p = Testing::MiddleOf(o);
                    return shot.PixelAt(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
                };
                const auto corner = shot.PixelAt(2, 2);
                todayDrawn = popup->columns[0].singleRewardUI->object().ActiveInHierarchy() &&
                             at(popup->columns[0].singleRewardUI->art->object()) != corner;
                tomorrowDrawn = popup->columns[1].multiRewardContainer->object().ActiveInHierarchy() &&
                                at(*popup->columns[1].multiRewardGold) != corner;
                tomorrowHasChest = popup->columns[1].multiRewardChest->ActiveSelf() && popup->tomorrowChestId == 2;
                click(popup->collectButton);
                step = Step::Collected;
                settle = 0;
                return;
            }
            case Step::Collected:
                if (!popup->shopButton->ActiveSelf()) {
                    // A click the window system has not delivered yet is made again.
                    if (server.RequestsTo(claim).empty() && ++settle % 40 == 0) click(popup->collectButton);
                    return;
                }
                teased = popup->columns[0].singleRewardUI->shownDeal.DealType == SharedDataDefinitions::DailyDealType::Gems;
                step = Step::Callout;
                return;
            case Step::Callout:
                if (!popup->lbCalloutScroll->object().ActiveInHierarchy()) return;
                firstPage = popup->lbCalloutScroll->CurrentIndex();
                step = Step::Paged;
                return;
            case Step::Paged:
                if (popup->lbCalloutScroll->CurrentIndex() == firstPage) return;
                click(popup->shopButton);
                step = Step::Shop;
                settle = 0;
                return;
            case Step::Shop:
                if (popup->IsDisplayed()) {
                    if (++settle % 40 == 0) click(popup->shopButton);
                    return;
                }
                menuMoved = menu->currentPage == 0 || menu->scrollToDeals;
                if (menu->currentPage != 0 && ++settle < 400) return;
                menuMoved = menu->currentPage == 0;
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
    EXPECT_TRUE(openedByStartUp);
    EXPECT_TRUE(todayDrawn) << "today's gold tile";
    EXPECT_TRUE(tomorrowDrawn) << "tomorrow's list";
    EXPECT_TRUE(tomorrowHasChest);
    EXPECT_TRUE(teased) << "the shop's first deal after collecting";
    EXPECT_EQ(server.RequestsTo(claim).size(), 1u);
    EXPECT_EQ(server.RequestsTo("leaderboards/0/0/null").size(), 1u);
    EXPECT_EQ(server.RequestsTo("leaderboards/1/0/null").size(), 1u);
    EXPECT_EQ(server.RequestsTo("leaderboards/friends/S1").size(), 1u);
    EXPECT_TRUE(menuMoved) << "the shop button moves the menu to the shop page";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::DailyRewardWindow
