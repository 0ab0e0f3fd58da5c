// drovn-client in its window, online against the fake game server: the player opens the news popup
// from the battle page's news button, finds the news document's row and the daily login bonus in
// the inbox, switches tabs with clicks, and claims the bonus, which reaches the server; then the
// window is closed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/news/news_item.h"
#include "ui/menu/news/news_ui.h"

namespace Quarrystone::Drovn::Tools::NewsWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

using Testing::FindNamed;

TEST(NewsWindowTest, ThePlayerOpensTheNewsSwitchesTabsAndClaimsTheDailyBonus) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    reply["Player"]["Inbox"] = {{"entries",
                                 {{{"EntryType", 7}, {"Created", "2030-05-31T00:00:00Z"}, {"id", "daily-7"}, {"GoldAward", 300},
                                   {"DayAward", 1}}}}};
    server.Standing("authenticate", Answer::Json(reply));
    server.Standing("/z83-chest/production/news.json",
                    Answer::Text(R"({"news":[{"date":"2030-05-30T00:00:00Z","endDate":"2099-01-01T00:00:00Z",)"
                                 R"("languages":[{"language":"en","headline":"Season two","text":"New cards"}]}]})"));
    const std::string claim = "player/S1/removeinboxmessage/daily-7";
    server.Standing(claim, Answer::Json({{"Succeeded", true}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    std::string newsHeadline;
    bool newsTabFirst = false, inboxShown = false;
    int shown = 0;
    const auto newsOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::NewsScreen*>(Game::NewsUI::instance(f.engine())); };
    const auto newsButtonOf = [](Testing::ClientFrame& f) { return FindNamed(f.pmc()->mainMenu->battleScreen->object(), "NewsButton"); };
    // No sign-in starts in this run (no games service): the splash waits for none, and the menu is
    // marked so once the start-up reaches it.
    const auto ready = [&](Testing::ClientFrame& f) {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        return menu && menu->battleScreen && newsOf(f) && menu->socialAuthDone && newsOf(f)->theNewsJson;
    };
    client.When("the main menu signed in with its news", ready)
        .Then("a moment on the menu, its news button",
              {.atLeast = 9, .until = [&](Testing::ClientFrame& f) { return ready(f) && newsButtonOf(f); }},
              [&](Testing::ClientFrame& f) { f.QuickClick(*newsButtonOf(f)); })
        .When("the news popup",
              [&](Testing::ClientFrame& f) {
                  if (!newsOf(f)->disabler->IsDisplayed()) {
                      // A click the window system has not delivered yet (the window not yet mapped
                      // on a real display) is made again.
                      if (f.frames() % 20 == 0)
                          if (Platform::GameObject* button = newsButtonOf(f)) f.QuickClick(*button);
                      return false;
                  }
                  return ++shown >= 3;
              },
              // A claimable entry: the popup opens on the Inbox tab; the News tab shows the row.
              [&](Testing::ClientFrame& f) { f.QuickClick(newsOf(f)->newsButtonRect->object()); })
        .Then("the News tab", {.atLeast = 3}, [&](Testing::ClientFrame& f) {
            Game::NewsScreen* news = newsOf(f);
            newsTabFirst = news->currentTab == Game::NewsScreen::Tabs::News;
            if (Platform::GameObject* row = FindNamed(news->newsContentContainer->object(), "NewsItem"))
                newsHeadline = row->Find<Game::NewsItem>()->HeadLine->text();
            f.QuickClick(news->inboxButtonRect->object());
        })
        .Then("the Inbox tab's row",
              {.atLeast = 3, .until = [&](Testing::ClientFrame& f) { return FindNamed(newsOf(f)->inboxContentContainer->object(), "InboxItem"); }},
              [&](Testing::ClientFrame& f) {
                  Game::NewsScreen* news = newsOf(f);
                  inboxShown = news->currentTab == Game::NewsScreen::Tabs::Inbox;
                  Platform::GameObject* row = FindNamed(news->inboxContentContainer->object(), "InboxItem");
                  f.QuickClick(*row->Find<Game::NewsItem>()->ButtonDisabler);
              })
        .Then("the bonus's claim",
              {.until = [&](Testing::ClientFrame&) { return !server.RequestsTo(claim).empty(); }, .atMost = 400, .orGoOn = true},
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(newsTabFirst);
    EXPECT_EQ(newsHeadline, "Season two");
    EXPECT_TRUE(inboxShown);
    EXPECT_EQ(server.RequestsTo(claim).size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NewsWindow
