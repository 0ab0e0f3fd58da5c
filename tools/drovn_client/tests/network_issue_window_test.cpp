// drovn-client in its window, online against the fake game server, signs of a server call that
// takes long or fails: the player presses Upgrade on a deck card's info panel, and the
// level-up call is queued.
//   - Its reply kept back for seconds: after a second the waiting panel shows its spinner and its
//     words from the text table; it goes when the reply arrives, and the level-up plays.
//   - Its first reply an error (status 500), the second kept back: the call is tried again under
//     the network-issue panel, which dims the whole screen and shows its words; the panel goes
//     when the second reply arrives, and the level-up plays once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tools/drovn_replay/replay_tool.h"
#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::NetworkIssueWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::string_view kLevelUp = "player/S1/levelupcard/76/False";
constexpr auto kHeldBack = 4000ms;   // well over the second after which a queued call shows its wait

std::string English(const std::string& key) {
    std::ifstream in(BundledDataDirectory() / "text" / "en.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str()).at(key).get<std::string>();
}

// Card 76's level-up as the server answers it.
Answer LevelledUp(const Testing::OnlineRules& rules) {
    return Answer::Json({{"Succeeded", true},
                         {"PlayerLeveledUp", false},
                         {"Player", Testing::RecordWithCard(rules, 76, 1, 0, 980, 5)},
                         {"achievementPayloads", json::array()}});
}

// What the run saw of one panel.
struct Seen {
    bool shown = false;           // the panel came up while the call was out
    std::string words;            // its words then
    bool dimmed = false;          // the screen's corner darker under it than before
    bool goneWithReply = false;   // hidden once the reply arrived, with the level-up screen up
};

bool Shown(Testing::ClientFrame& f, std::string_view panel) {
    Platform::GameObject* node = f.TryFind(std::string("NetworkIssueDisplay/") + std::string(panel));
    return node && node->ActiveInHierarchy();
}

std::string WordsOf(Testing::ClientFrame& f, std::string_view path) {
    const auto* text = f.Find(path).Find<Platform::Text>();
    return text ? text->text() : std::string();
}

int Brightness(const Game::ScreenTesting::Rgb& c) { return c.r + c.g + c.b; }

// Up to the Upgrade press on card 76's info panel, then the panel `panel` waited for and read,
// then the reply and the level-up screen.
Seen UpgradeWhileTheCallIsOut(FakeGameServer& server, std::string_view panel, std::string_view wordsPath) {
    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    const auto infoOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::InfoPanelScreen*>(f.menu()->infoPanel.get()); };
    const auto levelUpShown = [&](Testing::ClientFrame& f) { return infoOf(f)->cardLevelUpUI->disabler->IsDisplayed(); };
    Seen seen;
    int cornerBefore = 0;
    client
        .When("the main menu standing with the deck page and the info panel",
              [&](Testing::ClientFrame& f) {
                  return f.MenuStands() && deckOf(f) && infoOf(f) && infoOf(f)->cardLevelUpUI &&
                         !deckOf(f)->spellTab()->deckCards.empty();
              },
              [&](Testing::ClientFrame& f) { f.Click(f.menu()->pageButtons[1]->object()); })
        .Then("the deck page", {.atLeast = 40},
              [&](Testing::ClientFrame& f) { f.Click(deckOf(f)->spellTab()->deckCards[1]->object()); })
        .Then("the tile's info panel", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            if (!infoOf(f)->disabler->IsDisplayed()) return f.CloseWindow();
            cornerBefore = Brightness(f.Pixel(20, 20));
            f.Click(infoOf(f)->upgradeButton->object());
        })
        .Then(std::string("the ") + std::string(panel) + " panel while the call is out",
              {.until = [&](Testing::ClientFrame& f) { return Shown(f, panel) || levelUpShown(f); }, .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  seen.shown = Shown(f, panel) && !levelUpShown(f);
                  if (!seen.shown) return;
                  seen.words = WordsOf(f, wordsPath);
              })
        .Then("a frame drawn under the panel", {.atLeast = 2}, [&](Testing::ClientFrame& f) {
            seen.dimmed = Shown(f, panel) && Brightness(f.Pixel(20, 20)) * 2 <= cornerBefore + 6;
        })
        .Then("the reply and the level-up screen",
              {.until = [&](Testing::ClientFrame& f) { return levelUpShown(f); }, .atMost = 800},
              [&](Testing::ClientFrame& f) { seen.goneWithReply = !Shown(f, panel); })
        .Then("a moment on the level-up", {.atLeast = 10}, [&](Testing::ClientFrame& f) {
            seen.goneWithReply = seen.goneWithReply && !Shown(f, panel);
            f.CloseWindow();
        });
    const int code = client.Run();
    EXPECT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    return seen;
}

class NetworkIssueWindowTest : public ::testing::Test {
protected:
    NetworkIssueWindowTest() {
        Testing::UseWindowDrivers();
        Testing::AnswerStartUp(server);
        Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
        // Copies of card 76 for its next level and the gold for it.
        server.Standing("authenticate", Answer::Json({{"Player", Testing::RecordWithCard(rules, 76, 0, 10, 1000, 0)},
                                                      {"sessionToken", "S1"},
                                                      {"LoginResult", "Normal"}}));
    }
    FakeGameServer server;
    const Testing::OnlineRules rules;
};

TEST_F(NetworkIssueWindowTest, AQueuedCallKeptWaitingShowsTheWaitingPanelUntilItsReply) {
    server.Standing(kLevelUp, LevelledUp(rules).After(kHeldBack));
    const Seen seen = UpgradeWhileTheCallIsOut(server, "Waiting", "NetworkIssueDisplay/Waiting/Words");
    EXPECT_TRUE(seen.shown) << "the waiting panel up while the call is out";
    EXPECT_EQ(seen.words, English("NetworkIssueWaiting"));
    EXPECT_TRUE(seen.goneWithReply) << "the waiting panel gone with the reply";
    EXPECT_EQ(server.RequestsTo(kLevelUp).size(), 1u);
}

TEST_F(NetworkIssueWindowTest, ACallRetriedAfterAnErrorShowsTheIssuePanelUntilTheNextReply) {
    server.Sequence(kLevelUp, {Answer::Status(500), LevelledUp(rules).After(kHeldBack)});
    const Seen seen = UpgradeWhileTheCallIsOut(server, "Issue", "NetworkIssueDisplay/Issue/Card/Words");
    EXPECT_TRUE(seen.shown) << "the network-issue panel up while the call is tried again";
    EXPECT_EQ(seen.words, English("NetworkIssueRetrying"));
    EXPECT_TRUE(seen.dimmed) << "the screen dimmed under the network-issue panel";
    EXPECT_TRUE(seen.goneWithReply) << "the network-issue panel gone with the second reply";
    EXPECT_EQ(server.RequestsTo(kLevelUp).size(), 2u) << "the call and its one retry";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NetworkIssueWindow
