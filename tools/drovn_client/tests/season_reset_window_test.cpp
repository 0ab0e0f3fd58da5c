// drovn-client in its window, online against the fake game server, for a player of the season
// before: the menu's load events open the season reset screen, the player reads the last season's
// page, presses Next and reads on the new season's page the tier, victory points and prestige
// points the reset left, then closes it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "platform/text/localization.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::SeasonResetWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

// Whether a label shows on the screen: active, inside the window and inside the page's view.
bool Visible(Testing::ClientFrame& f, Platform::Text& label, Platform::RectTransform& view) {
    if (!label.object().ActiveInHierarchy() || label.text().empty()) return false;
    const glm::vec2 at = Testing::MiddleOf(label.object());
    const auto corners = view.WorldCorners();
    return f.Inside(at) && at.x > corners[0].x && at.x < corners[2].x && at.y > corners[0].y && at.y < corners[2].y;
}

TEST(SeasonResetWindowTest, ThePlayerReadsTheTierPointsAndPrestigeTheResetLeft) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    // A prestige player of the season before, above the rune level, whom the reset left in
    // prestige tier 2 with 3,200 points and 40 prestige points (30 more than last season).
    json record = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    record["PlayerProgress"].update({{"Level", 6}, {"Tier", 10}, {"VictoryPoints", 3200}, {"SeasonResetTier", 10},
                                     {"SeasonResetVP", 3200}, {"PrestigePoints", 40}, {"LastSeasonPrestigePoints", 10},
                                     {"StartingRunes", 20}});
    record["Stats"] = {{"FirstLogin", "2020-01-01T00:00:00Z"}};
    server.Standing("authenticate", Answer::Json({{"Player", record}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    const auto resetOf = [](Testing::ClientFrame& f) {
        return f.menu() ? dynamic_cast<Game::SeasonResetScreen*>(f.menu()->seasonResetUI.get()) : nullptr;
    };
    const auto shown = [&](Testing::ClientFrame& f) {
        Game::SeasonResetScreen* reset = resetOf(f);
        return reset && reset->disabler && reset->disabler->IsDisplayed();
    };
    struct Line {
        const char* what;
        Platform::Ref<Platform::Text> Game::SeasonResetScreen::*label;
        std::string expected;
    };
    struct Read {
        std::string text;
        bool visible = false;
    };
    const std::vector<Line> lines = {{"the tier", &Game::SeasonResetScreen::newTierText, "Prestige II"},
                               {"the victory points", &Game::SeasonResetScreen::newVictoryPoints, "3,200"},
                               {"the prestige points", &Game::SeasonResetScreen::newPrestigePoints, "40"},
                               {"the prestige gained", &Game::SeasonResetScreen::prestigeDiff, "30"},
                               {"the starting rune points", &Game::SeasonResetScreen::startingRunePointsText, ""}};
    std::vector<Read> read(lines.size());
    bool closed = false, named = false;
    // The tier's name is this test's own text, so that the page reads without a text table.
    client.EachFrame([&](Testing::ClientFrame& f) {
              if (named) return;
              Platform::Localization& table = Platform::Localization::Of(f.engine());
              table.Set(table.Language(), "PrestigeTier_1", "Prestige II");
              named = true;
          })
        .When("the season reset screen", shown)
        .Then("the opening's show", {.atLeast = 60}, [&](Testing::ClientFrame& f) { f.Click(resetOf(f)->nextButtonText->object()); })
        .Then("the new season's page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            Game::SeasonResetScreen* reset = resetOf(f);
            Platform::RectTransform& view = Platform::RectOf(reset->newSeasonScroll->object());
            for (size_t i = 0; i < lines.size(); ++i) {
                Platform::Text& label = *(reset->*lines[i].label);
                read[i] = {label.text(), Visible(f, label, view)};
            }
            f.Click(reset->nextButtonText->object());
        })
        .Then("the close", {.atLeast = 20}, [&](Testing::ClientFrame& f) { closed = !shown(f); })
        .CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].what);
        EXPECT_TRUE(read[i].visible) << "\"" << read[i].text << "\" shown on the page";
        if (!lines[i].expected.empty()) {
            EXPECT_EQ(read[i].text, lines[i].expected);
        }
    }
    EXPECT_TRUE(closed) << "the second press closes the screen";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SeasonResetWindow
