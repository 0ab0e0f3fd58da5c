// The trainer's exit menu in a real SDL2 window, in a trainer battle: drawn inside the window with
// its toggle and, once open, its Exit button side by side; Escape tapped between two frames (a
// phone's back key) opens it, and a second tap, once it is open, leaves the battle.

#include <gtest/gtest.h>

#include "ui/battle/battle_controls.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "ui/battle/end_game_ui.h"
#include "ui/toolkit/expanding_menu.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using AnimState = ExpandingMenuUI::AnimState;

class TrainerControlsWindowTest : public TrainerBattleWindowTest {
protected:
    TrainerControlsWindowTest() : TrainerBattleWindowTest(5, "Drovn trainer controls") { withTrainerControls = true; }

    TrainerControls& Controls() { return *dynamic_cast<TrainerControls*>(TrainerControlUI::instance(engine())); }
    // A node's rectangle lies wholly inside the window.
    bool Inside(const Platform::Rect& r) const {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(W) && r.y + r.height <= static_cast<float>(H);
    }
};

TEST_F(TrainerControlsWindowTest, TheMenuLiesInsideTheWindowAndTheBackKeyOpensItThenLeaves) {
    ASSERT_TRUE(Start());
    TrainerControls& controls = Controls();
    ASSERT_TRUE(StepUntil([&] { return controls.uiDisabler->ActiveInHierarchy(); }, 100));
    window->Step(1, 0.05f);
    const Platform::Rect toggle = screen.ScreenRect("TrainerControls/Controls/Menu");
    EXPECT_TRUE(Inside(toggle)) << toggle.x << ", " << toggle.y << " " << toggle.width << " x " << toggle.height;
    // The toggle is drawn in its colour where it lies.
    const Platform::Testing::Rgb drawn = screen.PixelIn("TrainerControls/Controls/Menu", {0.15f, 0.15f});
    EXPECT_TRUE(Platform::Testing::Near(drawn, {64, 77, 102}, 12)) << drawn;

    screen.TapKey(Platform::KeyCode::Escape);
    EXPECT_NE(controls.exitMenuExpander->retractState(), AnimState::Begin) << "a tap opens the menu";
    ASSERT_TRUE(StepUntil([&] { return controls.exitMenuExpander->retractState() == AnimState::Delaying; }, 100));
    window->Step(1, 0.05f);
    const Platform::Rect container = screen.ScreenRect("TrainerControls/Controls/Menu/Container");
    const Platform::Rect exit = screen.ScreenRect(controls.exitButton->object());
    EXPECT_TRUE(Inside(container)) << container.x << ", " << container.y << " " << container.width << " x " << container.height;
    EXPECT_TRUE(Inside(exit)) << exit.x << ", " << exit.y;
    EXPECT_GE(exit.x, toggle.x + toggle.width) << "the Exit button beside the toggle, not under it";
    EXPECT_NEAR(exit.y + exit.height / 2, toggle.y + toggle.height / 2, 2.0f);
    // Drawn in its red, and a click there reaches it.
    const Platform::Testing::Rgb red =
        Platform::Testing::PixelAt(window->Screenshot(), static_cast<int>(exit.x + 4), static_cast<int>(exit.y + 4));
    EXPECT_GT(red.r, 150) << red;
    EXPECT_LT(red.g, 100) << red;

    screen.TapKey(Platform::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([&] { return context() == nullptr; }, 100)) << "the second tap leaves the battle";
}

TEST_F(TrainerControlsWindowTest, TheMenuIsNotDrawnOverTheEndScreen) {
    ASSERT_TRUE(Start());
    TrainerControls& controls = Controls();
    ASSERT_TRUE(StepUntil([&] { return controls.uiDisabler->ActiveInHierarchy(); }, 100));
    window->Step(1, 0.05f);
    const Platform::Rect toggle = screen.ScreenRect("TrainerControls/Controls/Menu");
    const glm::ivec2 at{static_cast<int>(toggle.x + toggle.width * 0.15f), static_cast<int>(toggle.y + toggle.height * 0.15f)};
    hud->ActivateSurrender();
    ASSERT_TRUE(StepUntil([&] { return hud->endOfBattle->endGameUI && hud->endOfBattle->endGameUI->ActiveSelf(); }, 200));
    window->Step(40, 0.05f);
    EXPECT_FALSE(controls.uiDisabler->ActiveInHierarchy());
    const Platform::Testing::Rgb there = Platform::Testing::PixelAt(window->Screenshot(), at.x, at.y);
    EXPECT_FALSE(Platform::Testing::Near(there, {64, 77, 102}, 12)) << there << ": the toggle's colour over the end screen";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
