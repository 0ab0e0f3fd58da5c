// The replay's controls and the relay's status line in a real SDL2 window: a replay with the
// battle display, its menu clicked open through SDL's event queue, paused (the picture holds
// still) and sped up; the status line drawn over its panel.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "platform/render/camera.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/main_menu.h"
#include "ui/battle/battle_controls.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/connection_notices.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/game_input_manager.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "coordinators/game/local_game_coordinator.h"
#include "platform/input/controller_input.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Platform::Testing::PixelAt;
using Platform::Testing::Rgb;
using AnimState = ExpandingMenuUI::AnimState;

// Fixture for a replay run from a log. The constructor registers the scene and hands over the log,
// and Start() boots the scene. The registered callback fills replay and controls, so both are null
// until then.
class ReplayWindowTest : public BattleWindowTest {
protected:
    ReplayWindowTest() : BattleWindowTest(3, "Drovn replay controls") {
        window->scenes().Register(4, "Replay", [this](Platform::Scene& scene) {
            ReplayGameCoordinator& made = BattleSceneRoots<ReplayGameCoordinator>(scene);
            Platform::GameObject& controlsRoot = scene.CreateRoot("ReplayControls");
            ReplayControlsTemplate()(controlsRoot);
            controls = controlsRoot.Find<ReplayControls>();
            replay = made;
        });
        // The log carries an empty list of turns. It is set up before Start() boots the scene that
        // holds the replay's coordinator.
        ReplayGameCoordinator::SetupReplay(engine(), LogWithTurns({}), 0);
    }

    // Loads the scene, gives the host its battle display and steps until the replay's game is
    // running. The simulation context may not exist in the first steps, so the condition tests
    // each link before it reads the score. It returns false if the game does not start within the
    // bound, which is why the test asserts on it.
    bool Start() {
        window->Boot(4);
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        return StepUntil([&] { return replay && replay->gameSimulationContext && replay->gameSimulationContext->score.gameRunning; }, 800);
    }
    // Takes the midpoint of two opposite corners and drops the fraction: corners (100, 200) and
    // (141, 260) give (120, 230). The result serves both as a mouse position and as a pixel to
    // read from a screenshot.
    static glm::ivec2 Centre(const Platform::Button& button) {
        const auto c = button.object().Find<Platform::RectTransform>()->WorldCorners();
        return {static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2)};
    }
    // The pointer's move gets a step of its own, so the interface has handled it before the press
    // arrives at the same spot.
    void ClickOn(const Platform::Button& button) {
        const glm::ivec2 at = Centre(button);
        PushMouseMove(at.x, at.y);
        window->Step(1, 0.05f);
        Click(at.x, at.y);
    }
    // Reads through replay and its simulation context without a check, so it may be called once
    // Start() has returned true.
    int64_t Frame() const { return replay->gameSimulationContext->lockstepSimulation->SimulationFrame(); }

    Platform::Ref<ReplayGameCoordinator> replay;
    ReplayControls* controls = nullptr;
};

TEST_F(ReplayWindowTest, TheMenuClickedOpenPausesTheReplayAndSpeedsItUp) {
    ASSERT_TRUE(Start());
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(controls->uiDisabler->ActiveInHierarchy());
    ExpandingMenuUI& menu = *controls->expandingMenu;
    // Measured while the menu is closed and used again once it is open. The two colours are
    // comparable as long as opening the menu leaves the button in the same place.
    const glm::ivec2 pauseAt = Centre(*controls->pauseButton);
    const Rgb closedPause = PixelAt(window->Screenshot(), pauseAt.x, pauseAt.y);

    ClickOn(*controls->menuButton);
    ASSERT_TRUE(StepUntil([&] { return menu.retractState() == AnimState::Delaying; }, 200));
    window->Step(1, 0.05f);
    // The pause button is drawn (amber) once the menu is open; it was masked while closed.
    const Rgb openPause = PixelAt(window->Screenshot(), pauseAt.x, pauseAt.y);
    EXPECT_GT(openPause.r, 150) << openPause;
    EXPECT_NE(openPause, closedPause);

    // The display's frame-rate label counts the device's real frames, paused or not.
    if (hud->fpsText) hud->fpsText->object().SetActive(false);
    ClickOn(*controls->pauseButton);
    window->Step(2, 0.05f);
    EXPECT_EQ(engine().time().Scale(), 0.0f);
    const int64_t paused = Frame();
    const Platform::Texture before = window->Screenshot();
    // Twenty steps would move an unpaused battle on by about twenty simulation frames, so a pause
    // that failed to hold would show in the frame number as well as in the picture.
    window->Step(20, 0.05f);   // a second
    const Platform::Texture after = window->Screenshot();
    EXPECT_EQ(Frame(), paused);
    EXPECT_TRUE(before.pixels == after.pixels) << "a paused replay holds still";

    // Pressed straight from the pause, without resuming first. The menu has to take clicks while
    // the time scale is 0, and the scale goes from 0 to 3 in one press.
    ClickOn(*controls->fastButton);
    window->Step(1, 0.05f);
    EXPECT_EQ(engine().time().Scale(), 3.0f);
    const int64_t fast = Frame();
    window->Step(10, 0.05f);
    // Ten steps of 0.05 s at scale 3 are 1.5 s of battle, about 30 simulation frames. The bound of
    // 24 leaves some slack, yet normal speed, with about 10, would still fail it.
    EXPECT_GE(Frame() - fast, 24) << "about three simulation frames per rendered frame";
}

// A bare window with no battle and no scene of its own; the test instantiates the status template
// straight into the engine.
class StatusWindowTest : public Platform::Testing::WindowTest {
protected:
    StatusWindowTest() : WindowTest({.width = 540, .height = 960, .seed = 1, .title = "Drovn relay status", .audio = false}) {}
};

TEST_F(StatusWindowTest, TheStatusLineIsDrawnOverItsBlockingPanel) {

    Platform::GameObject& root = window->engine().Instantiate(RelayStatusTemplate());
    auto* status = root.Find<BattleRelayStatusDisplay>();
    ASSERT_NE(status, nullptr);
    // The text comes from the display's own mapping of states to words and is set by hand, so no
    // relay connection has to be made.
    status->connectionStatusValueText->SetText(BattleRelayStatusDisplay::StatusText(BattleRelayConnector::ConnectionState::Connecting));
    window->Step(2, 0.05f);
    const Platform::Texture shot = window->Screenshot();
    // The panel: near black everywhere away from the line.
    const Rgb corner = PixelAt(shot, 20, 20);
    // The three channels are summed, so a grey of 20 in each already fails with 60.
    EXPECT_LT(corner.r + corner.g + corner.b, 60) << corner;
    // The line: white text in the middle of the screen, over the panel.
    const auto c = status->connectionStatusValueText->object().Find<Platform::RectTransform>()->WorldCorners();
    // Where the strokes of the letters fall depends on the font, so bright pixels are counted over
    // the line's rectangle instead of sampling one point. Rows are taken two at a time, so a count
    // of 50 stands for roughly 100 white pixels.
    int bright = 0;
    for (int x = static_cast<int>(c[0].x); x < static_cast<int>(c[2].x); ++x)
        for (int y = static_cast<int>(c[0].y); y < static_cast<int>(c[2].y); y += 2) {
            const Rgb p = PixelAt(shot, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 50);
}


// ----- two controllers in a two-player game on one device -----

class OneDevicePlayer final : public ILocalPlayerModel {
public:
    // The profile is kept here and handed out as a copy, while player() gives a reference to the
    // stored record, so changes made through it last as long as this object.
    explicit OneDevicePlayer(SharedDataDefinitions::PlayerProfile profile) : profile_(std::move(profile)) {}
    SharedDataDefinitions::PlayerProfile GetPlayerProfile() override { return profile_; }
    int32_t selectedRuneId() const override { return 0; }
    SharedDataDefinitions::Player& player() override { return player_; }
    MainMenuUI* mainMenu() override { return nullptr; }
    void AddAllCards() override {}
    void RefreshRemotePlayer(const SharedDataDefinitions::Player&) override {}

private:
    SharedDataDefinitions::PlayerProfile profile_;
    SharedDataDefinitions::Player player_;
};

class OneDeviceFactory final : public ILocalUIFactory {
public:
    // The reference is looked up at the time of the call, so a test can still assign the display
    // after the scene is loaded.
    GameplayUI* FactoryGameUI() override { return ui.get(); }
    Camera* gameCamera() override { return nullptr; }
    // An index past the list gives null. With two cameras, index 2 does; a factory whose list was
    // left empty gives null for index 0 too.
    DrovnCameraControl* CameraControl(size_t index) override { return index < cameras.size() ? cameras[index].get() : nullptr; }
    Platform::Ref<GameplayUI> ui;
    std::vector<Platform::Ref<DrovnCameraControl>> cameras;
};

// A virtual controller of SDL's (its default mapping: button 0 is A), opened as a joystick so
// that its buttons can be set.
struct VirtualPad {
    // If attaching or opening fails, joystick stays null, and the test has to check it before it
    // presses a button.
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 11;
        desc.nhats = 1;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    // The instance id is read before the close, since the handle is invalid afterwards. Detaching
    // wants a device index, and indices shift as devices come and go, so the current one is
    // searched for by that id.
    ~VirtualPad() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // Sets the state on the virtual device; SDL passes it on at the next SDL_JoystickUpdate(), so
    // a press needs that call and then a step of the window.
    void A(bool down) { SDL_JoystickSetVirtualButton(joystick, 0, down ? 1 : 0); }
    SDL_Joystick* joystick = nullptr;
};

class OneDeviceWindowTest : public Platform::Testing::WindowTest {
protected:
    static constexpr int OneDeviceScene = 7;

    OneDeviceWindowTest() : WindowTest({.width = 540, .height = 960, .seed = 5, .title = "Drovn one device", .audio = false}) {
        // The virtual window never has the input focus; SDL keeps controller events of such an
        // application only when told so.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        host = std::make_unique<TestBattleHost>(window->engine());
        host->rules = BundledRuleset();
        host->meta = TestMetaRules();
        host->player.emplace();
        // One host object serves both lookups. They hold plain pointers to it, which the
        // destructor resets.
        GameCoordinator::Host(window->engine()) = host.get();
        LocalBattleHost(window->engine()) = host.get();
        // Runs when the scene is loaded, not here, so the members declared further down are
        // already constructed when it uses them.
        window->scenes().Register(OneDeviceScene, "SideBySide", [this](Platform::Scene& scene) {
            LocalGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<LocalGameCoordinator>();
            Platform::GameObject& logObject = scene.CreateRoot("GameLog");
            logObject.Add<EngineGameLog>();
            made.logObject = logObject;
            made.sceneName = "SideBySide";
            // The second player's side gets a headless display. The first player's factory has
            // none yet: the test gives it the real one after booting.
            factories[1].ui = scene.CreateRoot("GameplayUI1").Add<HeadlessGameplayUI>();
            for (size_t i = 0; i < 2; ++i) {
                Platform::GameObject& cameraRoot = scene.CreateRoot("Camera" + std::to_string(i));
                made.sceneCameraControls[i] = cameraRoot.Add<HeadlessDrovnCameraControl>();
                // Both players get a camera control, but one camera draws. Its clear colour stands
                // in for the field, and the icon check later compares against it.
                if (i == 0) {
                    Platform::Camera& view = cameraRoot.Add<Platform::Camera>();
                    view.isMain = true;
                    view.clearColor = {0.1f, 0.35f, 0.1f, 1.0f};
                }
            }
            factories[0].cameras = {made.sceneCameraControls[0], made.sceneCameraControls[1]};
            made.sceneUIFactory = &factories[0];
            made.player2UIFactory = &factories[1];
            made.pmcPlayer0 = &players[0];
            made.pmcPlayer1 = &players[1];
            // An empty hook, so a scene load requested through it leaves this scene in place.
            made.loadSceneSingle = [](const std::string&) {};
            manager = &scene.CreateRoot("GameInputManager").Add<GameInputManager>();
            local = made;
        });
    }

    // The body runs before the members and the base class are destroyed, so the host and the
    // window's engine both still exist while the pointers are cleared.
    ~OneDeviceWindowTest() override {
        GameCoordinator::Host(window->engine()) = nullptr;
        LocalBattleHost(window->engine()) = nullptr;
    }

    std::unique_ptr<TestBattleHost> host;
    std::array<OneDevicePlayer, 2> players{OneDevicePlayer(BundledProfiles()[0]), OneDevicePlayer(BundledProfiles()[1])};
    std::array<OneDeviceFactory, 2> factories;
    GameplayHud* hud = nullptr;
    GameInputManager* manager = nullptr;
    Platform::Ref<LocalGameCoordinator> local;
};

TEST_F(OneDeviceWindowTest, TwoXboxControllersShowTheControllerIconAndTheirButtonsReachThePlayers) {
    // Both controllers are attached before the scene boots, so they are present when the input
    // manager is created.
    VirtualPad first("XBOX Virtual One");
    VirtualPad second("XBOX Virtual Two");
    ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
    ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
    window->Boot(OneDeviceScene);
    hud = window->engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
    factories[0].ui = *hud;
    window->Step(2, 0.05f);
    ASSERT_TRUE(local && manager);
    ASSERT_EQ(Platform::ControllerInput::Of(window->engine()).ControllerNames().size(), 2u);
    // The players' first troop on A (the scene's bindings).
    manager->p1InputConfig.spawnUnit1Button = ControllerButtonCode::A;
    manager->p2InputConfig.spawnUnit1Button = ControllerButtonCode::A;
    // The computed configuration is a separate object built from the bindings and the player's
    // suffix. Changing a binding alone would leave the computed one as it was, so both are
    // rebuilt.
    manager->p1ComputedInputConfig = ComputedPlayerInputConfig(manager->p1InputConfig, manager->playerInputSuffix[0]);
    manager->p2ComputedInputConfig = ComputedPlayerInputConfig(manager->p2InputConfig, manager->playerInputSuffix[1]);
    // Started last, once the display, the controllers and the bindings are in place.
    local->StartBattle();
    window->Step(2, 0.05f);

    ASSERT_TRUE(hud->inputIcon);
    EXPECT_TRUE(hud->inputIcon->ActiveInHierarchy());
    EXPECT_EQ(hud->inputIcon->Find<Platform::Image>()->sprite, hud->controllerInputSprite);
    const auto c = hud->inputIcon->Find<Platform::RectTransform>()->WorldCorners();
    const Rgb icon = PixelAt(window->Screenshot(), static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2));
    // The camera's clear colour in bytes: 0.1 * 255 is about 25 and 0.35 * 255 about 89. A missing
    // icon would leave this green at its centre.
    EXPECT_FALSE(Platform::Testing::Near(icon, Rgb{25, 89, 25}, 20)) << "drawn over the field: " << icon;

    // Controller 1 plays for player index 1 and controller 2 for player index 0 until claimed.
    first.A(true);
    SDL_JoystickUpdate();
    window->Step(1, 0.05f);
    EXPECT_TRUE(manager->GetButton(InputButton::SpawnUnit1, 1));
    EXPECT_FALSE(manager->GetButton(InputButton::SpawnUnit1, 0));
    // The second pad's press and the first pad's release go into the same update, so a single step
    // must report a button going down for one player and one going up for the other.
    second.A(true);
    first.A(false);
    SDL_JoystickUpdate();
    window->Step(1, 0.05f);
    // Unlike GetButton above, these two ask about the change itself, so they are checked right
    // after the one step that carried it.
    EXPECT_TRUE(manager->GetButtonDown(InputButton::SpawnUnit1, 0));
    EXPECT_TRUE(manager->GetButtonUp(InputButton::SpawnUnit1, 1));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
