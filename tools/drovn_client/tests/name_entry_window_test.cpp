// drovn-client in its window, online against the fake game server, for a new player: the start-up
// stops at the name entry drawn over the screen, a name typed through SDL's text input and sent
// with a click on the button, the server's setnamev2 takes it, and the start-up goes on to the
// menu; then the window is closed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "platform/text/localization.h"
#include "ui/menu/login_ui.h"

namespace Quarrystone::Drovn::Tools::NameEntryWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

TEST(NameEntryWindowTest, ANewPlayerTypesANameClicksAndTheMenuFollows) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerUnnamedPlayer(server, rules);
    json renamed = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    renamed["DisplayName"] = "Rook";
    const std::string setName = "player/S1/setnamev2";
    server.Standing(setName, Answer::Json({{"Succeeded", true}, {"Player", renamed}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    bool fieldDrawn = false, menuBuiltBeforeName = false;
    std::string label;
    const auto entryOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine())); };
    const auto shown = [&](Testing::ClientFrame& f) {
        Game::LoginScreen* entry = entryOf(f);
        return entry && entry->disabler && entry->disabler->ActiveInHierarchy();
    };
    client.When("the name entry", shown)
        .Then("the name entry drawn once at least", {.atLeast = 2, .until = shown},
              [&](Testing::ClientFrame& f) {
                  Game::LoginScreen* entry = entryOf(f);
                  Game::PlayerModelCoordinator* pmc = f.pmc();
                  menuBuiltBeforeName = pmc && pmc->mainMenu;
                  // The field is drawn in its white.
                  const Platform::Texture shot = f.Screenshot();
                  const glm::vec2 at = MiddleOf(entry->usernameField->object()) + glm::vec2(0, -8);
                  const uint32_t p = shot.PixelAt(static_cast<int>(at.x), shot.height - 1 - static_cast<int>(at.y));
                  fieldDrawn = ((p >> 24) & 0xFF) > 230 && ((p >> 16) & 0xFF) > 230 && ((p >> 8) & 0xFF) > 230;
                  f.QuickClick(entry->usernameField->object());
              })
        .Then("the field's click", {.atLeast = 2}, [](Testing::ClientFrame& f) { f.Type("Rook"); })
        .Then("the name typed", {.atLeast = 2}, [&](Testing::ClientFrame& f) {
            Game::LoginScreen* entry = entryOf(f);
            label = entry->emojiText->text();
            f.QuickClick(entry->loginLabel->object().transform().parent()->object());
        })
        .When("the main menu", [](Testing::ClientFrame& f) { return f.pmc() && f.pmc()->mainMenu; },
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_FALSE(menuBuiltBeforeName) << "the start-up waits for the name";
    EXPECT_TRUE(fieldDrawn);
    EXPECT_EQ(label, "Rook");
    ASSERT_EQ(server.RequestsTo(setName).size(), 1u);
    EXPECT_EQ(server.RequestsTo(setName)[0].Field("newName"), "Rook");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NameEntryWindow

namespace Quarrystone::Drovn::Tools::NameEntryWindow {
namespace {

// A new player's refused names, each typed and sent with the button: too short and too long are
// refused on the device with the text of "NameLengthIssue", a name the server refuses shows its
// reason's text, or its code itself when the texts have none; each is drawn on the panel, which
// stays for the next name.
TEST(NameEntryWindowTest, ARefusedNameShowsItsErrorOnThePanel) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerUnnamedPlayer(server, rules);
    const std::string setName = "player/S1/setnamev2";

    struct Case {
        const char* typed;
        const char* code;     // the server's refusal; none: refused on the device
        const char* shown;    // this test's text of the key, or the code itself
    };
    const std::vector<Case> cases = {
        {"Ro", nullptr, "three to sixteen letters"},
        {"Rookrookrookrookr", nullptr, "three to sixteen letters"},
        {"Rook", "TestNameTaken", "that name is taken"},
        {"Rooky", "TestNameUnknownCode", "TestNameUnknownCode"},
    };
    std::vector<std::string> shown(cases.size());
    std::vector<bool> drawn(cases.size(), false), stays(cases.size(), false);
    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    const auto entryOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine())); };
    const auto panelShown = [&](Testing::ClientFrame& f) {
        Game::LoginScreen* entry = entryOf(f);
        return entry && entry->disabler && entry->disabler->ActiveInHierarchy();
    };
    client.When("the name entry", panelShown, [&](Testing::ClientFrame& f) {
        Platform::Localization& table = Platform::Localization::Of(f.engine());
        table.Set(table.Language(), "NameLengthIssue", "three to sixteen letters");
        table.Set(table.Language(), "TestNameTaken", "that name is taken");
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        client.Then("the field's click", {.atLeast = 2}, [&, c](Testing::ClientFrame& f) {
                  if (c.code) server.Standing(setName, Answer::Json({{"Succeeded", false}, {"errorCode", c.code}}));
                  Game::LoginScreen* entry = entryOf(f);
                  entry->usernameField->SetText("");
                  f.QuickClick(entry->usernameField->object());
              })
            .Then("the name typed", {.atLeast = 2}, [c](Testing::ClientFrame& f) { f.Type(c.typed); })
            .Then("the button", {.atLeast = 2},
                  [&](Testing::ClientFrame& f) { f.QuickClick(entryOf(f)->loginLabel->object().transform().parent()->object()); })
            .Then("the error", {.atLeast = 2, .until = [&, i](Testing::ClientFrame& f) { return !entryOf(f)->errorText->text().empty(); }, .atMost = 200, .orGoOn = true},
                  [&, i](Testing::ClientFrame& f) {
                      Game::LoginScreen* entry = entryOf(f);
                      shown[i] = entry->errorText->text();
                      stays[i] = panelShown(f);
                      // Red ink somewhere on the error's line.
                      const Platform::Texture shot = f.Screenshot();
                      const auto corners = Platform::RectOf(entry->errorText->object()).WorldCorners();
                      for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x) && !drawn[i]; x += 2)
                          for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y) && !drawn[i]; y += 2) {
                              const Game::ScreenTesting::Rgb p = Game::ScreenTesting::PixelAt(shot, x, y);
                              drawn[i] = p.r > 150 && p.g < 90 && p.b < 90;
                          }
                  });
    }
    client.Quit();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].typed);
        EXPECT_EQ(shown[i], cases[i].shown);
        EXPECT_TRUE(stays[i]) << "the panel stays for another name";
        EXPECT_TRUE(drawn[i]) << "the error drawn in its red";
    }
    ASSERT_EQ(server.RequestsTo(setName).size(), 2u) << "only the names of a good length reach the server";
    EXPECT_EQ(server.RequestsTo(setName)[0].Field("newName"), "Rook");
    EXPECT_EQ(server.RequestsTo(setName)[1].Field("newName"), "Rooky");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::NameEntryWindow
