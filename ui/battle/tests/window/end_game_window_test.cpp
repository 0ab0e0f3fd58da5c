// The battle clock's gates and the end-of-battle screen in a real SDL2 window, in a trainer
// battle: the gates drawn closed and then open, the end screen drawn in placeholder art once its
// sequence has played, and a click on its close button, through SDL's event queue, leaving the
// battle for the menu scene.

#include <gtest/gtest.h>

#include "presentation/headless/call_log.h"
#include "ui/battle/battle_clock.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Platform::Testing::Rgb;

// The controller's part that the test needs: going back to the menu scene loads it.
class MenuReturningHost final : public IGameCoordinatorHost {
public:
    MenuReturningHost(TestBattleHost& inner, Platform::Engine& engine) : inner_(inner), engine_(engine) {}
    GameplayUI* PlayerGameplayUI() override { return inner_.PlayerGameplayUI(); }
    MainMenuUI* MainMenu() override { return inner_.MainMenu(); }
    void GoBackToMenuScene() override {
        inner_.GoBackToMenuScene();
        engine_.scenes().Load(1, Platform::LoadMode::Single);
    }

private:
    TestBattleHost& inner_;
    Platform::Engine& engine_;
};

class EndGameWindowTest : public TrainerBattleWindowTest {
protected:
    EndGameWindowTest() : TrainerBattleWindowTest(11, "Drovn end of battle") {
        menuHost = std::make_unique<MenuReturningHost>(*host, engine());
        GameCoordinator::Host(engine()) = menuHost.get();
        window->scenes().Register(1, "Menu", [](Platform::Scene& scene) {
            Platform::Camera& view = scene.CreateRoot("MenuCamera").Add<Platform::Camera>();
            view.isMain = true;
            view.clearColor = {0.1f, 0.1f, 0.4f, 1.0f};
        });
    }

    Rgb Pixel(int x, int y) { return Platform::Testing::PixelAt(window->Screenshot(), x, y); }

    std::unique_ptr<MenuReturningHost> menuHost;
};

TEST_F(EndGameWindowTest, TheGatesOpenAndTheEndScreenLeavesForTheMenu) {
    window->Boot(3);
    ASSERT_TRUE(trainer);
    hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
    host->gameplay = *hud;
    ASSERT_TRUE(StepUntil([&] { return hud->context != nullptr; }, 200));
    window->Step(2, 0.05f);
    // Closed: the two brown halves cover the field.
    const Rgb closedLeft = Pixel(W / 4, H * 6 / 10), closedRight = Pixel(3 * W / 4, H * 6 / 10);
    EXPECT_GT(closedLeft.r, closedLeft.g) << closedLeft;
    EXPECT_GT(closedLeft.g, closedLeft.b) << closedLeft;
    EXPECT_GT(closedRight.r, closedRight.b) << closedRight;

    // Open: the trainer starts the battle once its gate wait is over; the field shows through.
    ASSERT_TRUE(StepUntil([&] { return context() && context()->score.gameRunning; }, 800));
    window->Step(5, 0.05f);
    EXPECT_FALSE(hud->battleClock->gates->ActiveInHierarchy());
    const Rgb open = Pixel(W / 4, H * 6 / 10);
    EXPECT_GT(open.g, open.r) << open;

    // The player gives up: the end screen plays its sequence to the close button.
    hud->ActivateSurrender();
    ASSERT_TRUE(StepUntil([&] { return hud->endOfBattle->endGameUI && hud->endOfBattle->endGameUI->ActiveSelf(); }, 200));
    EndGameUI& screen = *hud->endOfBattle->endGameUI->Find<EndGameUI>();
    const int frames = static_cast<int>(screen.endGameSequence.Duration() / 0.05f) + 10;
    window->Step(frames, 0.05f);
    ASSERT_TRUE(screen.closeButtonGroup->object().ActiveInHierarchy());
    EXPECT_EQ(screen.outcomeLabel->text(), "Defeat");
    EXPECT_EQ(hud->battleClock->gameTime->text().size(), 5u);   // the battle's length, "mm:ss"

    // The close button at the bottom, clear of both players' names and of the outcome.
    const Platform::Rect ok = this->screen.ScreenRect(screen.closeButtonGroup->object());
    EXPECT_LT(ok.y + ok.height, H / 3.0f) << "in the lower third";
    for (Platform::GameObject* covered : {&screen.playerNamePlate->object(), &screen.opponentNamePlate->object(),
                                          &screen.outcomeLabel->object()}) {
        const Platform::Rect r = this->screen.ScreenRect(*covered);
        const bool apart = r.x >= ok.x + ok.width || ok.x >= r.x + r.width || r.y >= ok.y + ok.height || ok.y >= r.y + r.height;
        EXPECT_TRUE(apart) << covered->name() << " under the close button";
    }
    const glm::ivec2 close = Centre(*screen.closeButtonGroup->object().Find<Platform::RectTransform>());
    const Rgb button = Pixel(close.x, close.y + 25);   // below the label's text
    EXPECT_GT(button.g, button.r + 60) << button;
    EXPECT_GT(button.g, button.b + 60) << button;
    // The backdrop darkens the field at 0.62.
    const Rgb dimmed = Pixel(10, H / 2);
    EXPECT_LT(dimmed.g, 60) << dimmed;
    // The opponent's banner in its red, the player's in its blue.
    const glm::ivec2 opponentBanner = Centre(*screen.opponentNamePlate);
    const Rgb red = Pixel(opponentBanner.x + 100, opponentBanner.y + 35);   // off its short name
    EXPECT_GT(red.r, red.b) << red;
    const glm::ivec2 playerBanner = Centre(*screen.playerNamePlate);
    const Rgb blue = Pixel(playerBanner.x + 100, playerBanner.y + 35);
    EXPECT_GT(blue.b, blue.r) << blue;
    EXPECT_LT(playerBanner.x, W / 2);
    EXPECT_GT(opponentBanner.x, W / 2);

    // A click on the close button: through the reward overlay's hand-over, back to the menu.
    PushMouseMove(close.x, close.y);
    window->Step(1, 0.05f);
    Click(close.x, close.y);
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().Active().BuildIndex() == 1; }, 100));
    EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("VictoryRewardUI.AnimateEndGame").size(), 1u);
    EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("GameMaster.GoBackToMenuScene").size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
