// drovn-client in its window, online against the fake game server: the player opens the news popup
// from the battle page's news button, finds the news document's row and the daily login bonus in
// the inbox, switches tabs with clicks, and claims the bonus, which reaches the server; then the
// window is closed.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/news/news_item.h"
#include "ui/menu/news/news_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::NewsWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;

using Testing::FindNamed;
using Testing::MiddleOf;

TEST(NewsWindowTest, ThePlayerOpensTheNewsSwitchesTabsAndClaimsTheDailyBonus) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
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
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 6;
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    options.server = server.ApiBase();
    options.store = server.FileStoreBase();

    enum class Step { Menu, Opened, Inbox, Claimed, Done } step = Step::Menu;
    std::string newsHeadline;
    bool newsTabFirst = false, inboxShown = false;
    int settle = 0, frames = 0, shown = 0;
    const auto quit = [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        // A run that stops short of its steps ends all the same, its step reported.
        if (++frames == 4000) quit();
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        auto* news = dynamic_cast<Game::NewsScreen*>(Game::NewsUI::instance(engine));
        if (!menu || !menu->battleScreen || !news) return;
        switch (step) {
            case Step::Menu: {
                // No sign-in starts in this run (no games service): the splash waits for none, and
                // the menu is marked so once the start-up reaches it.
                if (!menu->socialAuthDone || !news->theNewsJson || ++settle < 10) return;
                Platform::GameObject* button = FindNamed(menu->battleScreen->object(), "NewsButton");
                if (!button) return;
                ScreenTesting::PushClick(window, MiddleOf(*button));
                step = Step::Opened;
                settle = 0;
                return;
            }
            case Step::Opened: {
                if (!news->disabler->IsDisplayed()) {
                    // A click the window system has not delivered yet (the window not yet mapped
                    // on a real display) is made again.
                    if (++settle % 20 == 0) {
                        if (Platform::GameObject* button = FindNamed(menu->battleScreen->object(), "NewsButton"))
                            ScreenTesting::PushClick(window, MiddleOf(*button));
                    }
                    return;
                }
                if (++shown < 3) return;
                // A claimable entry: the popup opens on the Inbox tab; the News tab shows the row.
                ScreenTesting::PushClick(window, MiddleOf(news->newsButtonRect->object()));
                step = Step::Inbox;
                settle = 0;
                return;
            }
            case Step::Inbox: {
                if (++settle < 3) return;
                newsTabFirst = news->currentTab == Game::NewsScreen::Tabs::News;
                if (Platform::GameObject* row = FindNamed(news->newsContentContainer->object(), "NewsItem"))
                    newsHeadline = row->Find<Game::NewsItem>()->HeadLine->text();
                ScreenTesting::PushClick(window, MiddleOf(news->inboxButtonRect->object()));
                step = Step::Claimed;
                settle = 0;
                return;
            }
            case Step::Claimed: {
                if (++settle < 3) return;
                inboxShown = news->currentTab == Game::NewsScreen::Tabs::Inbox;
                Platform::GameObject* row = FindNamed(news->inboxContentContainer->object(), "InboxItem");
                if (!row) return;
                ScreenTesting::PushClick(window, MiddleOf(*row->Find<Game::NewsItem>()->ButtonDisabler));
                step = Step::Done;
                settle = 0;
                return;
            }
            case Step::Done: {
                if (server.RequestsTo(claim).empty() && ++settle < 400) return;
                if (settle < 1000) quit();
                settle = 1000;
                return;
            }
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " after " << frames << " frames";
    EXPECT_TRUE(newsTabFirst);
    EXPECT_EQ(newsHeadline, "Season two");
    EXPECT_TRUE(inboxShown);
    EXPECT_EQ(server.RequestsTo(claim).size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NewsWindow
