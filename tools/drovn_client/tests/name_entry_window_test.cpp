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
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);   // the rules, ping and release of session S1
    json newPlayer = {{"Player", Testing::PlayerRecord("p1", json::parse(rules.metaText))}, {"sessionToken", "S1"},
                      {"LoginResult", "Normal"}};
    newPlayer["Player"]["DisplayName"] = "NewPlayer";
    server.Standing("authenticate", Answer::Json(newPlayer));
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
