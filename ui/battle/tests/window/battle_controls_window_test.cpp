// The replay's controls and the relay's status line in a real SDL2 window: a replay with the
// battle display, its menu clicked open through SDL's event queue, paused (the picture holds
// still) and sped up; the status line drawn over its panel.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/main_menu.h"
#include "ui/battle/battle_controls.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/connection_notices.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using AnimState = ExpandingMenuUI::AnimState;

class ReplayWindowTest : public Platform::Testing::WindowTest {
protected:
    static constexpr int W = 540, H = 960;

    ReplayWindowTest() : WindowTest({.width = W, .height = H, .seed = 3, .title = "Drovn replay controls", .audio = false}) {
        host = std::make_unique<TestBattleHost>(engine());
        host->rules = BundledRuleset();
        host->meta = TestMetaRules();
        host->player.emplace();
        GameCoordinator::Host(engine()) = host.get();
        LocalBattleHost(engine()) = host.get();
        window->scenes().Register(4, "Replay", [this](Platform::Scene& scene) {
            ReplayGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<ReplayGameCoordinator>();
            Platform::GameObject& logObject = scene.CreateRoot("GameLog");
            logObject.Add<EngineGameLog>();
            made.logObject = logObject;
            made.kingdomAssetTracker = scene.CreateRoot("KingdomAssetTracker").Add<KingdomAssetTracker>();
            HeadlessMainMenuUI& menu = scene.CreateRoot("MainMenu").Add<HeadlessMainMenuUI>();
            menu.victoryRewardUI = scene.CreateRoot("VictoryReward").Add<HeadlessVictoryRewardUI>();
            host->menu = menu;
            Platform::GameObject& cameraRoot = scene.CreateRoot("Camera0");
            auto& control = cameraRoot.Add<HeadlessDrovnCameraControl>();
            Platform::Camera& view = cameraRoot.Add<Platform::Camera>();
            view.isMain = true;
            view.clearColor = {0.1f, 0.35f, 0.1f, 1.0f};
            made.sceneCameraControls = {Platform::Ref<DrovnCameraControl>(control)};
            Platform::GameObject& controlsRoot = scene.CreateRoot("ReplayControls");
            ReplayControlsTemplate()(controlsRoot);
            controls = controlsRoot.Find<ReplayControls>();
            replay = made;
        });
        ReplayGameCoordinator::SetupReplay(engine(), LogWithTurns({}), 0);
    }
    ~ReplayWindowTest() override {
        GameCoordinator::Host(engine()) = nullptr;
        LocalBattleHost(engine()) = nullptr;
    }
    Platform::Engine& engine() { return window->engine(); }

    bool Start() {
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        window->Boot(4);
        return StepUntil([&] { return replay && replay->gameSimulationContext && replay->gameSimulationContext->score.gameRunning; }, 800);
    }
    // Frames of 50 ms until `done`, at most `frames`, each followed by 15 ms of sleep: the gates
    // and the menu's animation count the device's real time.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            window->Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return done();
    }
    static glm::ivec2 Centre(const Platform::Button& button) {
        const auto c = button.object().Find<Platform::RectTransform>()->WorldCorners();
        return {static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2)};
    }
    void ClickOn(const Platform::Button& button) {
        const glm::ivec2 at = Centre(button);
        PushMouseMove(at.x, at.y);
        window->Step(1, 0.05f);
        Click(at.x, at.y);
    }
    int64_t Frame() const { return replay->gameSimulationContext->lockstepSimulation->SimulationFrame(); }

    std::unique_ptr<TestBattleHost> host;
    Platform::Ref<ReplayGameCoordinator> replay;
    ReplayControls* controls = nullptr;
    GameplayHud* hud = nullptr;
};

TEST_F(ReplayWindowTest, TheMenuClickedOpenPausesTheReplayAndSpeedsItUp) {
    ASSERT_TRUE(Start());
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->uiDisabler->ActiveInHierarchy());
    ExpandingMenuUI& menu = *controls->expandingMenu;
    const glm::ivec2 pauseAt = Centre(*controls->pauseButton);
    const Rgb closedPause = PixelAt(window->Screenshot(), pauseAt.x, pauseAt.y);

    ClickOn(*controls->menuButton);
    ASSERT_TRUE(StepUntil([&] { return menu.retractState() == AnimState::Delaying; }, 200));
    window->Step(1, 0.05f);
    // The pause button is drawn (amber) once the menu is open; it was masked while closed.
    const Rgb openPause = PixelAt(window->Screenshot(), pauseAt.x, pauseAt.y);
    EXPECT_GT(openPause.r, 150) << openPause;
    EXPECT_NE(openPause, closedPause);

    ClickOn(*controls->pauseButton);
    window->Step(2, 0.05f);
    EXPECT_EQ(engine().time().Scale(), 0.0f);
    const int64_t paused = Frame();
    const Platform::Texture before = window->Screenshot();
    window->Step(20, 0.05f);   // a second
    const Platform::Texture after = window->Screenshot();
    EXPECT_EQ(Frame(), paused);
    EXPECT_TRUE(before.pixels == after.pixels) << "a paused replay holds still";

    ClickOn(*controls->fastButton);
    window->Step(1, 0.05f);
    EXPECT_EQ(engine().time().Scale(), 3.0f);
    const int64_t fast = Frame();
    window->Step(10, 0.05f);
    EXPECT_GE(Frame() - fast, 24) << "about three simulation frames per rendered frame";
}

class StatusWindowTest : public Platform::Testing::WindowTest {
protected:
    StatusWindowTest() : WindowTest({.width = 540, .height = 960, .seed = 1, .title = "Drovn relay status", .audio = false}) {}
};

TEST_F(StatusWindowTest, TheStatusLineIsDrawnOverItsBlockingPanel) {

    Platform::GameObject& root = window->engine().Instantiate(RelayStatusTemplate());
    auto* status = root.Find<BattleRelayStatusDisplay>();
    ASSERT_NE(status, nullptr);
    status->connectionStatusValueText->SetText(BattleRelayStatusDisplay::StatusText(BattleRelayConnector::ConnectionState::Connecting));
    window->Step(2, 0.05f);
    const Platform::Texture shot = window->Screenshot();
    // The panel: near black everywhere away from the line.
    const Rgb corner = PixelAt(shot, 20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << corner;
    // The line: white text in the middle of the screen, over the panel.
    const auto c = status->connectionStatusValueText->object().Find<Platform::RectTransform>()->WorldCorners();
    int bright = 0;
    for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); y += 2) {
            const Rgb p = PixelAt(shot, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 50);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
