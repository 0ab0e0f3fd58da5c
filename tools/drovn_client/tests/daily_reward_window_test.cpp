// drovn-client in its window, online against the fake game server, with a daily login bonus due
// today: the menu's start-up opens the daily reward popup and waits while it shows; the player
// sees today's gold tile and tomorrow's chest and gold, collects (the claim reaches the server),
// the shop's first deal is teased, the leaderboard callout opens with the three boards and pages
// after 5 s of frames, and the shop button closes the popup and moves the menu to the shop.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/shop/daily/daily_reward_screen.h"

namespace Quarrystone::Drovn::Tools::DailyRewardWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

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
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 9));
    bool openedByStartUp = false, todayDrawn = false, tomorrowDrawn = false, tomorrowHasChest = false, teased = false,
         menuMoved = false;
    int32_t firstPage = -1;
    const auto popupOf = [](Testing::ClientFrame& f) -> Game::DailyRewardScreen* {
        Game::MainMenu* menu = f.menu();
        return menu ? dynamic_cast<Game::DailyRewardScreen*>(menu->dailyRewardUI.get()) : nullptr;
    };
    client
        .When("the daily reward popup", [&](Testing::ClientFrame& f) { return popupOf(f) && popupOf(f)->IsDisplayed(); },
              [&](Testing::ClientFrame& f) {
                  // The start-up waits for it: its sequence has not finished while the popup shows.
                  openedByStartUp = !f.menu()->finishedFirstLoadSequence;
              })
        .Then("the popup drawn", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            Game::DailyRewardScreen* popup = popupOf(f);
            const Platform::Texture shot = f.Screenshot();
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
            f.QuickClick(*popup->collectButton);
        })
        .When("the collected popup's shop button",
              [&](Testing::ClientFrame& f) {
                  Game::DailyRewardScreen* popup = popupOf(f);
                  if (popup->shopButton->ActiveSelf()) return true;
                  // A click the window system has not delivered yet is made again.
                  if (server.RequestsTo(claim).empty() && f.frames() % 40 == 0) f.QuickClick(*popup->collectButton);
                  return false;
              },
              [&](Testing::ClientFrame& f) {
                  teased = popupOf(f)->columns[0].singleRewardUI->shownDeal.DealType == SharedDataDefinitions::DailyDealType::Gems;
              })
        .When("the leaderboard callout", [&](Testing::ClientFrame& f) { return popupOf(f)->lbCalloutScroll->object().ActiveInHierarchy(); },
              [&](Testing::ClientFrame& f) { firstPage = popupOf(f)->lbCalloutScroll->CurrentIndex(); })
        .When("the callout's next page", [&](Testing::ClientFrame& f) { return popupOf(f)->lbCalloutScroll->CurrentIndex() != firstPage; },
              [&](Testing::ClientFrame& f) { f.QuickClick(*popupOf(f)->shopButton); })
        .When("the popup closed by its shop button",
              [&](Testing::ClientFrame& f) {
                  Game::DailyRewardScreen* popup = popupOf(f);
                  if (!popup->IsDisplayed()) return true;
                  if (f.frames() % 40 == 0) f.QuickClick(*popup->shopButton);
                  return false;
              })
        .Then("the menu on the shop page",
              {.until = [](Testing::ClientFrame& f) { return f.menu()->currentPage == 0; }, .atMost = 400, .orGoOn = true},
              [&](Testing::ClientFrame& f) {
                  menuMoved = f.menu()->currentPage == 0;
                  f.Quit();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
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
