// drovn-client in its window, online against the fake game server, for a player who has just won
// the first tutorial battle (the server holds the first menu tour at its first step): the menu
// asks for the tour's chest, saves the step the chest's arrival reaches, darkens the screen but
// for the first chest slot, and a click there opens the unlocking popup, whose unlock button is
// framed next; a click on it asks the server to start unlocking.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer, whose pixels read back as drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/testing/sdl_events.h"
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
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    options.frameLimit = 4000;
    enum class Step { Framed, Unframed, Click, Popup, UnlockFramed, Asked, Closed } step = Step::Framed;
    int settle = 0;
    glm::vec2 inside{0, 0}, outside{0, 0};
    ScreenTesting::Rgb insideBefore{}, insideAfter{}, outsideBefore{}, outsideAfter{};
    bool popupShown = false, unlockFramed = false;
    Testing::WindowClick click;
    const auto quit = [] {
        SDL_Event event{.type = SDL_QUIT};
        SDL_PushEvent(&event);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (click.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
        if (!menu || !driver || !menu->battleScreen || menu->battleScreen->chests.size() < 2) return;
        auto* popup = dynamic_cast<Game::UnlockChestScreen*>(menu->unlockChestPopup.get());
        const bool framed = driver->darkenFrameContainer && driver->darkenFrameContainer->ActiveInHierarchy();
        Platform::RectTransform* slot = Game::TourTargets::ChestSlot(0).find(*driver);
        switch (step) {
            case Step::Framed: {
                // After the start-up has made the battle interface (built after the menu, it shows
                // for its first frame), and before the hesitation pointer (1.5 s): only the frame.
                if (driver->completedTutorialActions != 12 || !framed || !slot || !master->pmc->gameplayUI || ++settle < 3) return;
                const Game::TourRect cut = Game::TourScreenRect(*slot, {.top = 32});
                inside = cut.Centre();
                outside = Testing::MiddleOf(menu->battleScreen->chests[1]->object());
                const Platform::Texture shot = window.Screenshot();
                insideAfter = PixelOf(shot, inside);
                outsideAfter = PixelOf(shot, outside);
                // The same screen without the frame, for a frame's time.
                driver->darkenFrameContainer->SetActive(false);
                step = Step::Unframed;
                return;
            }
            case Step::Unframed: {
                const Platform::Texture shot = window.Screenshot();
                insideBefore = PixelOf(shot, inside);
                outsideBefore = PixelOf(shot, outside);
                driver->darkenFrameContainer->SetActive(true);
                step = Step::Click;
                return;
            }
            case Step::Click:
                click.At(window, inside);
                step = Step::Popup;
                return;
            case Step::Popup:
                if (!popup || !popup->myCanvas || !popup->myCanvas->IsDisplayed()) return;
                popupShown = true;
                step = Step::UnlockFramed;
                return;
            case Step::UnlockFramed: {
                if (driver->completedTutorialActions != 13 || !framed || ++settle < 10) return;
                Platform::RectTransform* button = popup ? popup->UnlockButton() : nullptr;
                if (!button) return;
                const Game::TourRect cut = Game::TourScreenRect(*button);
                const glm::vec2 fauxMiddle = Testing::MiddleOf(driver->fauxButton->object());
                unlockFramed = std::abs(fauxMiddle.x - cut.Centre().x) < 2 && std::abs(fauxMiddle.y - cut.Centre().y) < 2;
                click.At(window, cut.Centre());
                step = Step::Asked;
                return;
            }
            case Step::Asked:
                if (server.RequestsTo(unlock).empty() || driver->completedTutorialActions < 15) return;
                quit();
                step = Step::Closed;
                return;
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Closed) << err.str();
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
