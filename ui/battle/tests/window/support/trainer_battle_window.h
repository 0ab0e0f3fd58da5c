#pragma once
// A trainer battle in a phone-shaped SDL2 window, for the battle display's window tests: the
// trainer's scene (build index 3) with its coordinator, log, stand-in menu, a hidden reward overlay
// and a main camera looking down on the field (and, when a test asks, the client's exit menu);
// Start boots it, makes the display from its template
// and waits, at about the pace of real time, until the battle runs. A test may give the player's
// deck a rune: the season then lists it and the scene has the sprite registry for its icon.

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/gameplay_template.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {

// The rune of the local player's deck (id 0: none).
struct TrainerBattleRune {
    int32_t runeId = 0;
    int32_t level = 0;
    SharedDataDefinitions::RuneRank rank = SharedDataDefinitions::RuneRank::RankOne;
};

// A battle in a phone-shaped window: the bundled rules, the test meta rules and a player behind
// the coordinators' host, and the roots every battle scene here has.
class BattleWindowTest : public Platform::Testing::WindowTest {
protected:
    static constexpr int W = 540, H = 960;

    BattleWindowTest(uint64_t seed, const char* title)
        : WindowTest({.width = W, .height = H, .seed = seed, .title = title, .audio = false, .steppedClock = true}) {
        host = std::make_unique<TestBattleHost>(engine());
        host->rules = BundledRuleset();
        host->meta = TestMetaRules();
        host->player.emplace();
        GameCoordinator::Host(engine()) = host.get();
        LocalBattleHost(engine()) = host.get();
    }
    ~BattleWindowTest() override {
        GameCoordinator::Host(engine()) = nullptr;
        LocalBattleHost(engine()) = nullptr;
    }

    Platform::Engine& engine() { return window->engine(); }

    // The coordinator C of a battle scene with its log and asset tracker, the stand-in menu with
    // its reward overlay, and the main camera (the field's green behind it) with its control.
    template <class C>
    C& BattleSceneRoots(Platform::Scene& scene) {
        C& made = scene.CreateRoot("GameCoordinator").Add<C>();
        Platform::GameObject& logObject = scene.CreateRoot("GameLog");
        logObject.Add<EngineGameLog>();
        made.logObject = logObject;
        made.kingdomAssetTracker = scene.CreateRoot("KingdomAssetTracker").Add<KingdomAssetTracker>();
        HeadlessMainMenuUI& menu = scene.CreateRoot("MainMenu").Add<HeadlessMainMenuUI>();
        reward = scene.CreateRoot("VictoryReward");
        menu.victoryRewardUI = reward->Add<HeadlessVictoryRewardUI>();
        host->menu = menu;
        Platform::GameObject& cameraRoot = scene.CreateRoot("Camera0");
        auto& control = cameraRoot.Add<HeadlessDrovnCameraControl>();
        Platform::Camera& view = cameraRoot.Add<Platform::Camera>();
        view.isMain = true;
        view.clearColor = {0.1f, 0.35f, 0.1f, 1.0f};
        camera = &view;
        made.sceneCameraControls = {Platform::Ref<DrovnCameraControl>(control)};
        return made;
    }
    // Frames of 50 ms until `done`, at most `frames` (a battle's gates and the menus' animations
    // count the device's real time, which moves with the frames).
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            window->Step(1, 0.05f);
        }
        return done();
    }

    std::unique_ptr<TestBattleHost> host;
    Platform::Ref<Platform::GameObject> reward;
    Platform::Camera* camera = nullptr;
    GameplayHud* hud = nullptr;
};

class TrainerBattleWindowTest : public BattleWindowTest {
protected:
    TrainerBattleWindowTest(uint64_t seed, const char* title, TrainerBattleRune rune = {}) : BattleWindowTest(seed, title) {
        window->scenes().Register(3, "TrainerBattle", [this](Platform::Scene& scene) {
            TrainerGameCoordinator& made = BattleSceneRoots<TrainerGameCoordinator>(scene);
            reward->SetActive(false);   // hidden until the end screen hands over to it
            Platform::Transform& eye = camera->transform();
            eye.SetPosition({0.0f, 60.0f, -110.0f});
            eye.SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
            DrovnCameraControl::drovnCameras(engine())[0] = made.sceneCameraControls[0];
            if (withTrainerControls) TrainerControlsTemplate()(scene.CreateRoot("TrainerControls"));
            else scene.CreateRoot("TrainerControls").Add<HeadlessTrainerControlUI>();
            if (withSprites) BuildSpriteManager(scene.CreateRoot("SpriteManager"), {.cardNames = CardFaceNames(engine())});
            trainer = made;
        });
        SharedDataDefinitions::PlayerProfile player = BundledProfiles()[0];
        if (rune.runeId > 0) {
            player.ActiveDeck->RuneId = rune.runeId;
            player.ActiveDeck->RuneLevel = rune.level;
            host->meta->SeasonRule.emplace();
            host->meta->SeasonRule->RuneInfo = std::vector<SharedDataDefinitions::SeasonRuneInfo>{
                {.RuneId = rune.runeId, .Rank = rune.rank, .Cost = {}}};
            withSprites = true;
        }
        TrainerGameCoordinator::SetupTrainerFight(engine(), player, 0);
    }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }

    // Boots the battle, makes the display and waits until the battle runs (the trainer's gates
    // open after 4.8 s of the device's real time, which moves with the frames).
    bool Start() {
        window->Boot(3);
        if (!trainer) return false;
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        return StepUntil([&] { return context() && context()->score.gameRunning; }, 800);
    }
    // The local player's mana less what is spent but not yet taken.
    float Mana() {
        const ManaManager& mana = *context()->battleServices.manaManager;
        return mana.GetPlayerManaFloat(0) - mana.GetPlayerSpentManaFloat(0);
    }
    // The centre of an element in window pixels from the bottom left.
    static glm::ivec2 Centre(const Platform::RectTransform& rect) {
        const auto c = rect.WorldCorners();
        return {static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2)};
    }
    // A point of the field in window pixels.
    glm::ivec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }
    // The local player's game actions in the battle's log, in order.
    std::vector<SharedDataDefinitions::GameAction> PlayerActions() const {
        std::vector<SharedDataDefinitions::GameAction> mine;
        for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
            for (const auto& action : *entry.frameActions)
                if (action.playerId == 0) mine.push_back(action);
        return mine;
    }

    Platform::Ref<TrainerGameCoordinator> trainer;
    bool withSprites = false;
    bool withTrainerControls = false;   // the client's exit menu rather than the stand-in
};

}  // namespace Quarrystone::Drovn::Game::Testing
