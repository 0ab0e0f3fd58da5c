// The battle display in a real SDL2 window, in a trainer battle: the hand and the troop buttons
// drawn in placeholder art where the template puts them, and a mouse click on a troop button and
// a mouse drag of a hand card onto the field, and a finger's tap on a card then on the field, all
// through SDL's event queue, reaching the simulation as the player's game actions.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/render/camera.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/main_menu.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/spawn_unit_button.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Testing::Rgb;

class HudWindowTest : public Platform::Testing::WindowTest {
protected:
    static constexpr int W = 540, H = 960;

    // A phone-shaped window instead of the fixture's small one.
    HudWindowTest() : WindowTest({.width = W, .height = H, .seed = 7, .title = "Drovn battle display", .audio = false}) {
        host = std::make_unique<TestBattleHost>(engine());
        host->rules = BundledRuleset();
        host->meta = TestMetaRules();
        host->player.emplace();
        GameCoordinator::Host(engine()) = host.get();
        LocalBattleHost(engine()) = host.get();
        window->scenes().Register(3, "TrainerBattle", [this](Platform::Scene& scene) {
            TrainerGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<TrainerGameCoordinator>();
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
            cameraRoot.transform().SetPosition({0.0f, 60.0f, -110.0f});
            cameraRoot.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
            camera = &view;
            made.sceneCameraControls = {Platform::Ref<DrovnCameraControl>(control)};
            DrovnCameraControl::drovnCameras(engine())[0] = control;
            scene.CreateRoot("TrainerControls").Add<HeadlessTrainerControlUI>();
            trainer = made;
        });
        TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0);
    }
    ~HudWindowTest() override {
        GameCoordinator::Host(engine()) = nullptr;
        LocalBattleHost(engine()) = nullptr;
    }

    Platform::Engine& engine() { return window->engine(); }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }

    bool Start() {
        window->Boot(3);
        if (!trainer) return false;
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        // The trainer's gates open after 4.8 s of the device's real time.
        for (int i = 0; i < 800; ++i) {
            if (context() && context()->score.gameRunning) return true;
            window->Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return false;
    }
    float Mana() {
        const ManaManager& mana = *context()->battleServices.manaManager;
        return mana.GetPlayerManaFloat(0) - mana.GetPlayerSpentManaFloat(0);
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            window->Step(1, 0.05f);
        }
        return done();
    }
    std::vector<SDD::GameAction> PlayerActions() {
        std::vector<SDD::GameAction> mine;
        for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
            for (const auto& action : *entry.frameActions)
                if (action.playerId == 0) mine.push_back(action);
        return mine;
    }
    // The centre of an element in window pixels from the bottom left.
    glm::ivec2 Centre(Platform::RectTransform& rect) {
        const auto c = rect.WorldCorners();
        return {static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2)};
    }

    // A finger's press and lift at one window pixel (from the bottom left), a frame apart.
    void FingerTap(glm::ivec2 at) {
        for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 77;
            e.tfinger.x = static_cast<float>(at.x) / W;
            e.tfinger.y = 1.0f - static_cast<float>(at.y) / H;   // SDL's fingers are normalised from the top
            e.tfinger.windowID = window->WindowId();
            SDL_PushEvent(&e);
            window->Step(1, 0.05f);
        }
    }

    std::unique_ptr<TestBattleHost> host;
    Platform::Ref<TrainerGameCoordinator> trainer;
    GameplayHud* hud = nullptr;
    Platform::Camera* camera = nullptr;
};

TEST_F(HudWindowTest, TheHandAndTheTroopButtonsAreDrawnAndTakeTheMouse) {
    ASSERT_TRUE(Start());
    window->Step(3, 0.05f);
    // Placeholder art: the hand cards are amber (dimmed to grey-amber while unaffordable), the
    // troop buttons green.
    const Platform::Texture shot = window->Screenshot();
    const glm::ivec2 button = Centre(*hud->spawnButtons[0]->object().Find<Platform::RectTransform>());
    const Rgb buttonPixel = Platform::Testing::PixelAt(shot, button.x, button.y + 20);
    EXPECT_GT(buttonPixel.g, buttonPixel.r) << buttonPixel;
    const glm::ivec2 card = Centre(*hud->cardDisplays[0]->uiTrans);
    const Rgb cardPixel = Platform::Testing::PixelAt(shot, card.x, card.y + 40);
    EXPECT_GT(cardPixel.r, cardPixel.b) << cardPixel;

    // A click on troop button 2 deploys slot 2's troop.
    SpawnUnitButton& spawn = *hud->spawnButtons[2];
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(spawn.manaCost); }, 2000));
    window->Step(1, 0.05f);
    const glm::ivec2 at = Centre(*spawn.object().Find<Platform::RectTransform>());
    PushMouseMove(at.x, at.y);
    window->Step(1, 0.05f);
    Click(at.x, at.y);
    ASSERT_TRUE(StepUntil([&] { return !PlayerActions().empty(); }, 60));
    EXPECT_EQ(PlayerActions()[0].actionNumber, spawn.unitId);

    // A drag of hand card 1 onto the own half plays it there.
    CardUI& dragged = *hud->cardDisplays[1];
    const int32_t cardId = dragged.cardId;
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(dragged.GetManaCost()); }, 3000));
    const glm::ivec2 from = Centre(*dragged.uiTrans);
    const glm::vec3 target = camera->WorldToScreenPoint({2.0f, 0.0f, -58.0f});
    const glm::ivec2 to{static_cast<int>(target.x), static_cast<int>(target.y - CardUI::DragRaise)};
    PushMouseMove(from.x, from.y);
    window->Step(1, 0.05f);
    PushMouse(true, from.x, from.y);
    window->Step(1, 0.05f);
    for (int i = 1; i <= 8; ++i) {
        PushMouseMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
        window->Step(1, 0.05f);
    }
    PushMouse(false, to.x, to.y);
    window->Step(1, 0.05f);
    ASSERT_TRUE(StepUntil([&] { return PlayerActions().size() >= 2; }, 60));
    EXPECT_EQ(PlayerActions()[1].actionNumber, cardId);
}

TEST_F(HudWindowTest, AFingersTapOnACardThenOnTheFieldPlaysItThere) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->cardDisplays[2];
    const int32_t cardId = card.cardId;
    ASSERT_TRUE(StepUntil([&] { return Mana() >= static_cast<float>(card.GetManaCost()); }, 3000));
    FingerTap(Centre(*card.uiTrans));
    EXPECT_EQ(hud->DisplayedCardIndex, 2);
    window->Step(10, 0.05f);   // the staging animation
    ASSERT_TRUE(card.isStaged);
    const glm::vec3 field = camera->WorldToScreenPoint({-4.0f, 0.0f, -55.0f});
    FingerTap({static_cast<int>(field.x), static_cast<int>(field.y)});
    ASSERT_TRUE(StepUntil([&] { return !PlayerActions().empty(); }, 60));
    EXPECT_EQ(PlayerActions()[0].actionNumber, cardId);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
