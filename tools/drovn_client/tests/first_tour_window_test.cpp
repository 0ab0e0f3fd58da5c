// drovn-client in its window, online against the fake game server, for a player who has just won
// the first tutorial battle (the server holds the first menu tour at its first step): the menu
// asks for the tour's chest, saves the step the chest's arrival reaches, darkens the screen but
// for the first chest slot, and a click there opens the unlocking popup, whose unlock button is
// framed next; a click on it asks the server to start unlocking.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::FirstTourWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;

// A pixel of a screenshot at window pixels from the bottom left.
ScreenTesting::Rgb PixelOf(const Platform::Texture& shot, glm::vec2 at) {
    return ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
}

int Brightness(ScreenTesting::Rgb c) { return static_cast<int>(c.r) + c.g + c.b; }

TEST(FirstTourWindowTest, TheFirstChestSlotIsTheOnlyLightAndItsClickOpensTheUnlockingPopup) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    rules.metaText = Testing::WithTutorialChests(rules.metaText);
    const json meta = json::parse(rules.metaText);
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    server.Standing("authenticate", Answer::Json({{"Player", Testing::FirstTourRecord("p1", meta, 10, false)},
                                                  {"sessionToken", "S1"},
                                                  {"LoginResult", "Normal"}}));
    const json awarded = Testing::FirstTourRecord("p1", meta, 11, true);
    Testing::AnswerFirstTourChest(server, "S1", awarded, std::chrono::milliseconds(0));
    json unlocking = awarded;
    unlocking["PlayerProgress"]["CurrentChests"][0]["IsUnlocking"] = true;
    unlocking["PlayerProgress"]["CurrentChests"][0]["OpenTargetTime"] = "2099-01-01T00:00:00Z";
    const std::string unlock = "player/S1/startunlockchest/0";
    server.Standing(unlock, Answer::Json(unlocking));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    client.options().frameLimit = 4000;
    int settle = 0;
    glm::vec2 inside{0, 0}, outside{0, 0};
    ScreenTesting::Rgb insideBefore{}, insideAfter{}, outsideBefore{}, outsideAfter{};
    bool popupShown = false, unlockFramed = false;
    const auto menuOf = [](Testing::ClientFrame& f) -> Game::MainMenuUI* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        return pmc ? pmc->mainMenu.get() : nullptr;
    };
    const auto driverOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); };
    const auto popupOf = [&](Testing::ClientFrame& f) { return dynamic_cast<Game::UnlockChestScreen*>(menuOf(f)->unlockChestPopup.get()); };
    const auto framed = [&](Testing::ClientFrame& f) {
        Game::TutorialDriver* driver = driverOf(f);
        return driver->darkenFrameContainer && driver->darkenFrameContainer->ActiveInHierarchy();
    };
    // After the start-up has made the battle interface (built after the menu, it shows for its
    // first frame), and before the hesitation pointer (1.5 s): only the frame. The start-up's
    // replies come on the wall clock while frames run unpaced, so on a loaded machine this can take
    // more than the default bound of frames.
    const auto slotFramed = [&](Testing::ClientFrame& f) {
        Game::MainMenuUI* menu = menuOf(f);
        Game::TutorialDriver* driver = driverOf(f);
        if (!menu || !driver || !menu->battleScreen || menu->battleScreen->chests.size() < 2) return false;
        return driver->completedTutorialActions == 12 && framed(f) && Game::TourTargets::ChestSlot(0).find(*driver) &&
               f.pmc()->gameplayUI && ++settle >= 3;
    };
    client
        .Then("the first chest slot framed", {.until = slotFramed, .atMost = 30000},
              [&](Testing::ClientFrame& f) {
                  Game::TutorialDriver* driver = driverOf(f);
                  const Game::TourRect cut = Game::TourScreenRect(*Game::TourTargets::ChestSlot(0).find(*driver), {.top = 32});
                  inside = cut.Centre();
                  outside = Testing::MiddleOf(menuOf(f)->battleScreen->chests[1]->object());
                  const Platform::Texture shot = f.Screenshot();
                  insideAfter = PixelOf(shot, inside);
                  outsideAfter = PixelOf(shot, outside);
                  // The same screen without the frame, for a frame's time.
                  driver->darkenFrameContainer->SetActive(false);
              })
        .Then("the screen without the frame", {}, [&](Testing::ClientFrame& f) {
            const Platform::Texture shot = f.Screenshot();
            insideBefore = PixelOf(shot, inside);
            outsideBefore = PixelOf(shot, outside);
            driverOf(f)->darkenFrameContainer->SetActive(true);
        })
        .Then("the frame shown again", {}, [&](Testing::ClientFrame& f) { f.ClickAt(inside); })
        .When("the unlocking popup",
              [&](Testing::ClientFrame& f) {
                  Game::UnlockChestScreen* popup = popupOf(f);
                  return popup && popup->myCanvas && popup->myCanvas->IsDisplayed();
              },
              [&](Testing::ClientFrame&) { popupShown = true; })
        .When("the unlock button framed",
              [&](Testing::ClientFrame& f) {
                  if (driverOf(f)->completedTutorialActions != 13 || !framed(f) || ++settle < 10) return false;
                  return popupOf(f) && popupOf(f)->UnlockButton();
              },
              [&](Testing::ClientFrame& f) {
                  const Game::TourRect cut = Game::TourScreenRect(*popupOf(f)->UnlockButton());
                  const glm::vec2 fauxMiddle = Testing::MiddleOf(driverOf(f)->fauxButton->object());
                  unlockFramed = std::abs(fauxMiddle.x - cut.Centre().x) < 2 && std::abs(fauxMiddle.y - cut.Centre().y) < 2;
                  f.ClickAt(cut.Centre());
              })
        .When("the unlocking asked for",
              [&](Testing::ClientFrame& f) { return !server.RequestsTo(unlock).empty() && driverOf(f)->completedTutorialActions >= 15; },
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(server.RequestsTo("player/S1/tutorialonechest/").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S1/settutorial/3/11").size(), 1u);
    // The cut-out shows the slot as it is drawn without the frame; the next slot lies under the
    // dark (0.7 black).
    EXPECT_TRUE(ScreenTesting::Near(insideAfter, insideBefore, 12)) << insideBefore << " then " << insideAfter;
    EXPECT_GT(Brightness(outsideBefore), 90) << outsideBefore;
    EXPECT_LT(Brightness(outsideAfter), Brightness(outsideBefore) * 4 / 10 + 12) << outsideBefore << " then " << outsideAfter;
    EXPECT_TRUE(popupShown) << "the click in the cut-out opens the unlocking popup";
    EXPECT_TRUE(unlockFramed) << "the unlock button is framed next";
    EXPECT_EQ(server.RequestsTo(unlock).size(), 1u) << "the click on the unlock button starts the unlocking";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::FirstTourWindow
