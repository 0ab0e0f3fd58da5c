// drovn-client in its window, online against the fake game server: the tutorial's second menu tour
// at its name step, where a player lands whose swap has been saved (step 64). The battle page comes
// up darkened over the whole screen with nothing left to tap; the name panel shows over the dark;
// a name typed and sent moves the tour to the battle button, framed; a click there ends the
// tutorial ("None", 200) and asks for the first battle against a real opponent.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/login_ui.h"

namespace Quarrystone::Drovn::Tools::SecondTourWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Tutorial = SharedDataDefinitions::Tutorial;

// Darkened: no channel above what 0.3 of a white page leaves.
bool Dark(ScreenTesting::Rgb c) { return c.r <= 80 && c.g <= 80 && c.b <= 80; }

// Every point of a 5 × 7 grid over the window (away from its edges) is dark; the first that is not
// goes to `bright`.
bool AllDark(const Platform::Texture& shot, glm::vec2 screen, ScreenTesting::Rgb& bright) {
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 7; ++j) {
            const ScreenTesting::Rgb c = ScreenTesting::PixelAt(shot, static_cast<int>(screen.x * i / 6), static_cast<int>(screen.y * j / 8));
            if (!Dark(c)) {
                bright = c;
                return false;
            }
        }
    return true;
}

// The start-up and the logged-in player's answers on the tour's rules; the tour's records.
Testing::SecondTourRecords ServeSecondTourPlayer(FakeGameServer& server) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    return Testing::SecondTourRecordsFor(rules);
}

TEST(SecondTourWindowTest, AtTheNameStepTheScreenIsDarkTheNamePanelShowsAndTheBattleButtonEndsTheTutorial) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::AnswerAtTheNameStep(server, rules);
    server.Standing("player/S1/joinbattle/0", Answer::Json(json::object()).After(std::chrono::seconds(30)));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 9));
    client.options().frameLimit = 4000;
    bool ended = false, darkBeforePanel = false, darkWithPanel = false, boxDrawn = false, battleButtonFramed = false;
    ScreenTesting::Rgb bright{0, 0, 0}, boxPixel{0, 0, 0};
    int settle = 0;
    const auto driverOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); };
    const auto loginOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine())); };
    const auto menuOf = [](Testing::ClientFrame& f) -> Game::MainMenuUI* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        return pmc ? pmc->mainMenu.get() : nullptr;
    };
    const auto ready = [&](Testing::ClientFrame& f) { return driverOf(f) && loginOf(f) && menuOf(f); };
    const auto screenOf = [](Testing::ClientFrame& f) { return Platform::UiSystem::Of(f.engine()).ScreenSize(); };
    const auto panelShown = [&](Testing::ClientFrame& f) { return loginOf(f)->disabler && loginOf(f)->disabler->ActiveInHierarchy(); };
    client
        .When("the resumed step darkened",
              [&](Testing::ClientFrame& f) {
                  // The resumed step, before the name panel: the battle page under the tutorial's dark.
                  return ready(f) && driverOf(f)->completedTutorialActions == 64 &&
                         driverOf(f)->darkenFrameContainer->ActiveInHierarchy() && ++settle >= 10;
              },
              [&](Testing::ClientFrame& f) {
                  if (panelShown(f)) return;
                  darkBeforePanel = AllDark(f.Screenshot(), screenOf(f), bright);
                  settle = 0;
              })
        .When("the name panel with its box",
              [&](Testing::ClientFrame& f) {
                  if (!ready(f) || !panelShown(f) || ++settle < 5) return false;
                  return Testing::FindNamed(loginOf(f)->object(), "Box") != nullptr;
              },
              [&](Testing::ClientFrame& f) {
                  const glm::vec2 screen = screenOf(f);
                  const Platform::Texture shot = f.Screenshot();
                  darkWithPanel = Dark(ScreenTesting::PixelAt(shot, static_cast<int>(screen.x / 12), static_cast<int>(screen.y / 12))) &&
                                  Dark(ScreenTesting::PixelAt(shot, static_cast<int>(screen.x * 11 / 12), static_cast<int>(screen.y * 11 / 12)));
                  // The panel's box, above its field: its light colour, over the dark.
                  const auto c = Platform::RectOf(*Testing::FindNamed(loginOf(f)->object(), "Box")).WorldCorners();
                  const glm::vec2 at{(c[0].x + c[2].x) / 2, c[2].y - (c[2].y - c[0].y) * 0.08f};
                  boxPixel = ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
                  boxDrawn = ScreenTesting::Near(boxPixel, {237, 230, 209}, 20);
                  f.Click(loginOf(f)->usernameField->object());
                  settle = 0;
              })
        .Then("the field's click", {.atLeast = 2}, [](Testing::ClientFrame& f) { f.Type("Vexa"); })
        .Then("the name typed", {.atLeast = 2}, [&](Testing::ClientFrame& f) {
            f.Click(loginOf(f)->loginLabel->object().transform().parent()->object());
            settle = 0;
        })
        .When("the battle button framed",
              [&](Testing::ClientFrame& f) {
                  if (!ready(f) || driverOf(f)->completedTutorialActions != 66 || panelShown(f) || ++settle < 10) return false;
                  auto* page = dynamic_cast<Game::BattlePage*>(menuOf(f)->battleScreen.get());
                  return page && page->battleButtonContainer;
              },
              [&](Testing::ClientFrame& f) {
                  Game::TutorialDriver* driver = driverOf(f);
                  auto* page = dynamic_cast<Game::BattlePage*>(menuOf(f)->battleScreen.get());
                  const glm::vec2 middle = Testing::MiddleOf(page->battleButtonContainer->object());
                  const auto faux = Platform::RectOf(driver->fauxButton->object()).WorldCorners();
                  battleButtonFramed = driver->darkenFrameContainer->ActiveInHierarchy() && middle.x >= faux[0].x && middle.x <= faux[2].x &&
                                       middle.y >= faux[0].y && middle.y <= faux[2].y;
                  f.ClickAt(middle);
              })
        .When("the first battle asked for", [&](Testing::ClientFrame&) { return !server.RequestsTo("player/S1/joinbattle/0").empty(); },
              [&](Testing::ClientFrame& f) {
                  ended = Game::TutorialUI::shared(f.engine()).activeTutorial == Tutorial::None &&
                          driverOf(f)->completedTutorialActions == 67;
                  f.Quit();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(darkBeforePanel) << "a bright point " << bright;
    EXPECT_TRUE(darkWithPanel);
    EXPECT_TRUE(boxDrawn) << boxPixel;
    EXPECT_TRUE(battleButtonFramed);
    ASSERT_EQ(server.RequestsTo("player/S1/setnamev2").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S1/setnamev2")[0].Field("newName"), "Vexa");
    EXPECT_EQ(server.RequestsTo("player/S1/settutorial/0/200").size(), 1u);
    EXPECT_TRUE(ended) << "the tutorial is over when the battle is asked for";
}

// From the tour's start (step 42), and resumed after the gems (step 50, which goes to the battle
// page by itself): taps at each frame's middle lead through the chest's award and unlocking and
// the free gems to the chest slot and the open-now button of its unlocking popup, whose tap opens
// the chest with gems; the reveal takes the whole screen.
struct OpenNowCase {
    const char* name;
    int32_t from;
    std::vector<int32_t> tapped;
    // The saves answered as the server does, with the player's record.
    bool savesWithRecord = false;
    // The store is gem-free: the gems come without the shop.
    bool gemFree = false;
};

class SecondTourOpenNowTest : public ::testing::TestWithParam<OpenNowCase> {};

TEST_P(SecondTourOpenNowTest, TapsAtTheFramesOpenTheUnlockingChestWithGems) {
    const OpenNowCase& c = GetParam();
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::SecondTourRecords records = ServeSecondTourPlayer(server);
    const json player = c.from == 42 ? records.start : Testing::SecondTourRecords::At(records.gems, Tutorial::TutorialSecondMetagame, c.from);
    server.Standing("authenticate", Answer::Json({{"Player", player}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    Testing::AnswerSecondTour(server, records, {.gemFree = c.gemFree, .savesWithRecord = c.savesWithRecord});

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 9));
    client.options().frameLimit = 4000;
    const auto driverOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); };
    int settle = 0, untilTap = 0;
    bool fauxCoversButton = false;
    std::vector<int32_t> tapped;
    client.Then("the chest opened, its reveal over the whole screen",
                {.until =
                     [&](Testing::ClientFrame& f) {
                         Game::TutorialDriver* d = driverOf(f);
                         if (!d || !f.MenuStands()) return false;
                         if (d->completedTutorialActions == 54) return true;
                         // A frame shown a moment (its pointer's wait, 0.75 s, at most): a tap at its middle.
                         if (--untilTap > 0 || !d->darkenFrameContainer || !d->darkenFrameContainer->ActiveInHierarchy() ||
                             ++settle < 20)
                             return false;
                         settle = 0;
                         untilTap = 3;
                         tapped.push_back(d->completedTutorialActions);
                         if (d->completedTutorialActions == 52) {
                             // Where the popup's button stands once it has grown: a person taps there.
                             const Game::TourRect button = Game::TourScreenRect(*Game::TourTargets::OpenNowButton().Find(*d));
                             const auto faux = Platform::RectOf(d->fauxButton->object()).WorldCorners();
                             fauxCoversButton = faux[0].x <= button.left + 2 && faux[2].x >= button.right - 2 &&
                                                faux[0].y <= button.bottom + 2 && faux[2].y >= button.top - 2;
                             f.ClickAt(button.Centre() + glm::vec2((button.right - button.left) * 0.4f, 0));
                             return false;
                         }
                         f.ClickAt(Testing::MiddleOf(d->fauxButton->object()));
                         return false;
                     },
                 .atMost = 3900},
                [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(tapped, c.tapped);
    EXPECT_TRUE(fauxCoversButton) << "the frame's cut-out covers the open-now button";
    EXPECT_EQ(server.RequestsTo("player/S1/openchest/0/True").size(), 1u) << "the tap on the open-now button opens the chest";
}

INSTANTIATE_TEST_SUITE_P(Starts, SecondTourOpenNowTest,
                         ::testing::Values(OpenNowCase{"FromTheStart", 42, {44, 45, 47, 48, 50, 51, 52}},
                                           OpenNowCase{"FromTheStartSavesWithRecord", 42, {44, 45, 47, 48, 50, 51, 52}, true},
                                           OpenNowCase{"GemFree", 42, {44, 45, 51, 52}, true, true},
                                           OpenNowCase{"AfterTheGems", 50, {51, 52}}),
                         [](const ::testing::TestParamInfo<OpenNowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SecondTourWindow
