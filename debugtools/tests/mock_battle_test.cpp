// The mock battle interface over the client's trainer battle (drovn-client --mock-battle), headless
// and in the window: its keys and clicks, each play checked by the game action the battle is
// handed; in the window also the result panel, the keys after it and the restart.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/mana_manager.h"
#include "debugtools/tests/support/mock_battle_run.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/debugpanel/debug_panel.h"
#include "platform/image/texture.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/toolkit/popup_handler.h"
#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "visuals/capture/capture_point_visuals.h"
#include "platform/ui/canvas.h"
#include "ui/testing/screen.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::InputEvent;
using Platform::KeyCode;

constexpr Platform::Color kSelectedGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr int kFramesForAnAction = 40;

using ScreenTesting::Backend;

// The keys and the mouse as the run's backend takes them: the headless input's events, or SDL's
// events pushed to the window.
InputEvent MockEvent(InputEvent::Kind kind, glm::vec2 position = {}, KeyCode key = KeyCode::None) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.key = key;
    return e;
}

struct MockInput {
    Platform::SdlEngine* window = nullptr;
    void Key(Platform::Engine& engine, bool down, KeyCode key) const {
        if (window) ScreenTesting::PushKey(*window, down, key);
        else Platform::UiSystem::Of(engine).input().Post(MockEvent(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, key));
    }
    void Mouse(Platform::Engine& engine, bool down, glm::vec2 at) const {
        if (window) {
            ScreenTesting::PushMouseMove(*window, at, !down);
            ScreenTesting::PushMouse(*window, down, at);
            return;
        }
        Platform::Input& input = Platform::UiSystem::Of(engine).input();
        input.Post(MockEvent(InputEvent::Kind::MouseMove, at));
        input.Post(MockEvent(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, at));
    }
};

class MockBattle : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { Tools::Testing::UseWindowDrivers(); }

    // Runs the client offline with the mock until the script is done (then it quits) or the frame
    // limit; the script's steps follow the binding of the mock.
    void Play() {
        Tools::ClientOptions options;
        options.dataDir = data.path();
        options.seed = 7;
        options.offlineServer = server.Settings();
        options.mockBattle = true;
        options.frameLimit = 4000;
        options.window = GetParam() == Backend::Window;
        options.windowFrameSeconds = 0.05f;
        const auto afterFrame = [this](Platform::Engine& engine) {
            engine_ = &engine;
            const bool bound = BoundMock(engine) != nullptr;
            everBound = everBound || bound;
            if (!bound && !(runUnbound && everBound)) {
                ++waited;
                return;
            }
            // The battle's cameras and the interface on one screen, as a window has them.
            const glm::vec2 size = Platform::UiSystem::Of(engine).ScreenSize();
            Platform::RenderWorld::Of(engine).SetScreenSize({static_cast<int>(size.x), static_cast<int>(size.y)});
            script.Run(engine);
            if (script.Done() && !engine.application().QuitRequested()) engine.application().Quit();
        };
        options.afterHeadlessFrame = [afterFrame](Platform::HeadlessEngine& eng) { afterFrame(eng.engine()); };
        options.afterWindowFrame = [this, afterFrame](Platform::SdlEngine& window) {
            input.window = &window;
            this->window = &window;
            if (!everBound) EnterByHand(window);
            afterFrame(window.engine());
        };
        std::ostringstream out, err;
        Tools::RunClient(options, out, err);
        EXPECT_TRUE(script.Done()) << "stopped at step " << script.At() << " after " << waited << " frames unbound\n"
                                   << err.str();
    }

    // The player's way into the trainer battle in the window: the battle page's button, then the
    // rune screen's; a press in one frame, its release in the next.
    void EnterByHand(Platform::SdlEngine& window) {
        if (pressed) {
            ScreenTesting::PushMouse(window, false, *pressed);
            pressed.reset();
            return;
        }
        GameMaster* master = GameMaster::instance(window.engine());
        MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        if (!menu || GameCoordinator::instance(window.engine())) return;
        Platform::Button* button = nullptr;
        auto* runes = dynamic_cast<RuneSelectionScreen*>(menu->runeSelectionUI.get());
        auto* page = dynamic_cast<BattlePage*>(menu->battleScreen.get());
        // The rune screen's help page shows over it at its first opening: closed first.
        if (runes && runes->helpDisabler && runes->helpDisabler->IsDisplayed())
            button = runes->helpDisabler->disabler->FindInChildren<Platform::Button>();
        else if (runes && runes->popupHandler && runes->popupHandler->IsDisplayed() && runes->battleButtonComponent->interactable)
            button = runes->battleButtonComponent.get();
        else if (page && master->okToLoadBattle && page->object().ActiveInHierarchy() && ++menuFrames % 10 == 0)
            button = page->battleButton.get();
        if (!button) return;
        pressed = Tools::Testing::MiddleOf(button->object());
        ScreenTesting::PushMouseMove(window, *pressed);
        ScreenTesting::PushMouse(window, true, *pressed);
    }

    // A click at a point: down in one frame, up in the next.
    void Click(std::function<glm::vec2()> point) {
        auto at = std::make_shared<glm::vec2>();
        script.Then([this, point, at](Platform::Engine& engine) {
            *at = point();
            input.Mouse(engine, true, *at);
            return true;
        });
        script.Wait(1).Then([this, at](Platform::Engine& engine) {
            input.Mouse(engine, false, *at);
            return true;
        });
        script.Wait(2);
    }

    // A key down in one frame and up in the next; released two frames on.
    void TapThenWait(KeyCode key) {
        script.Then([this, key](Platform::Engine& engine) {
            input.Key(engine, true, key);
            return true;
        });
        script.Wait(1).Then([this, key](Platform::Engine& engine) {
            input.Key(engine, false, key);
            return true;
        });
        script.Wait(3);
    }

    // Waits until the local player has at least this many whole mana.
    void WaitForMana(std::function<int64_t(MockGameplayUI&)> cost) {
        script.Then([cost](Platform::Engine& engine) {
            MockGameplayUI& mock = *BoundMock(engine);
            ManaManager& mana = *mock.gameSimulationContext->battleServices.manaManager;
            return mana.playerMana[0] - mana.playerSpentMana[0] >= cost(mock);
        });
    }

    MockGameplayUI& Mock(Platform::Engine& engine) { return *BoundMock(engine); }
    Platform::Engine* engineOf() const noexcept { return engine_; }

    TempFolder data{"drovn-mock"};
    FakeGameServer server;
    MockScript script;
    MockInput input;
    Platform::SdlEngine* window = nullptr;
    Platform::Engine* engine_ = nullptr;
    int waited = 0;
    bool everBound = false;
    // The script goes on once the mock has let go of the battle (its last steps after leaving).
    bool runUnbound = false;
    glm::vec2 restartAt{0.0f};
    std::optional<glm::vec2> pressed;
    int menuFrames = 0;
};

TEST_P(MockBattle, KeysAndClicksPlayTheLocalSidesCards) {
    std::optional<FieldPoint> inside, outside;
    size_t actionsBefore = 0;
    int32_t played = -1;
    script.Then([&](Platform::Engine& engine) {
        MockGameplayUI& mock = Mock(engine);
        DeckDealer& dealer = *mock.gameSimulationContext->battleServices.deckDealer;
        CardFactory& cards = *mock.gameSimulationContext->battleServices.cardFactory;
        // The hand and the troops show their cards' sprites and costs.
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t id = dealer.GetCardInSlot(0, i);
            EXPECT_EQ(mock.cardImages[i]->sprite, "MockCard" + std::to_string(id));
            EXPECT_EQ(mock.cardImages[i]->object().FindInChildren<Platform::Text>()->text(), std::to_string(cards.GetCardManaCost(id, 0)));
        }
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(mock.unitImages[i]->sprite, "MockCard" + std::to_string(dealer.GetUnitInSlot(0, i)));
        inside = FindFieldPoint(engine, true);
        outside = FindFieldPoint(engine, false);
        EXPECT_TRUE(inside && outside) << "no field points to click";
        return true;
    });
    // 1 twice: nothing selected; 1 then 2: the second card, green, the first back to its colour.
    TapThenWait(KeyCode::Alpha1);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, 0);
        EXPECT_EQ(Mock(engine).cardButtons[0]->targetGraphic->color, kSelectedGreen);
        return true;
    });
    TapThenWait(KeyCode::Alpha1);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, -1);
        EXPECT_EQ(Mock(engine).cardButtons[0]->targetGraphic->color, Mock(engine).cardColor);
        return true;
    });
    TapThenWait(KeyCode::Alpha1);
    TapThenWait(KeyCode::Alpha2);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, 1);
        EXPECT_EQ(Mock(engine).cardButtons[1]->targetGraphic->color, kSelectedGreen);
        EXPECT_EQ(Mock(engine).cardButtons[0]->targetGraphic->color, Mock(engine).cardColor);
        return true;
    });
    // A click on the field without a selected card sends nothing.
    TapThenWait(KeyCode::Alpha2);
    script.Then([&](Platform::Engine& engine) {
        actionsBefore = LocalActions(engine).size();
        return true;
    });
    Click([&] { return inside->screen; });
    script.Wait(kFramesForAnAction).Then([&](Platform::Engine& engine) {
        EXPECT_EQ(LocalActions(engine).size(), actionsBefore);
        return true;
    });
    // Outside the unit bounds: nothing, and the card stays selected.
    TapThenWait(KeyCode::Alpha1);
    Click([&] { return outside->screen; });
    script.Wait(kFramesForAnAction).Then([&](Platform::Engine& engine) {
        EXPECT_EQ(LocalActions(engine).size(), actionsBefore);
        EXPECT_EQ(Mock(engine).currentSelectedCard, 0);
        return true;
    });
    // Inside, with the mana for it: the first hand card is played where the click meets the ground.
    WaitForMana([](MockGameplayUI& mock) {
        const int32_t id = mock.gameSimulationContext->battleServices.deckDealer->GetCardInSlot(0, 0);
        return mock.gameSimulationContext->battleServices.cardFactory->GetCardManaCost(id, 0);
    });
    script.Then([&](Platform::Engine& engine) {
        played = Mock(engine).gameSimulationContext->battleServices.deckDealer->GetCardInSlot(0, 0);
        return true;
    });
    Click([&] { return inside->screen; });
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, -1);
        return true;
    });
    script.Then([&](Platform::Engine& engine) { return LocalActions(engine).size() > actionsBefore; });
    script.Then([&](Platform::Engine& engine) {
        const SDD::GameAction action = LocalActions(engine).back();
        EXPECT_EQ(action.actionType, SDD::ActionType::PlayCard);
        EXPECT_EQ(action.actionNumber, played);
        EXPECT_EQ(action.actionPositionX, inside->ground.X);
        EXPECT_EQ(action.actionPositionY, inside->ground.Y);
        actionsBefore = LocalActions(engine).size();
        return true;
    });
    script.Wait(kFramesForAnAction);
    // D: the first hand card goes to the back of the deck and the next one is dealt in, with no action.
    script.Then([&](Platform::Engine& engine) {
        played = Mock(engine).gameSimulationContext->battleServices.deckDealer->GetCardInSlot(0, 0);
        return true;
    });
    TapThenWait(KeyCode::D);
    script.Wait(kFramesForAnAction).Then([&](Platform::Engine& engine) {
        const int32_t now = Mock(engine).gameSimulationContext->battleServices.deckDealer->GetCardInSlot(0, 0);
        EXPECT_NE(now, played);
        EXPECT_EQ(Mock(engine).cardImages[0]->sprite, "MockCard" + std::to_string(now));
        EXPECT_EQ(LocalActions(engine).size(), actionsBefore);
        return true;
    });
    // Q spawns the first troop.
    WaitForMana([](MockGameplayUI& mock) {
        const int32_t id = mock.gameSimulationContext->battleServices.deckDealer->GetUnitInSlot(0, 0);
        return mock.gameSimulationContext->battleServices.cardFactory->GetCardManaCost(id, 0);
    });
    TapThenWait(KeyCode::Q);
    script.Then([&](Platform::Engine& engine) { return LocalActions(engine).size() > actionsBefore; });
    script.Then([&](Platform::Engine& engine) {
        const SDD::GameAction action = LocalActions(engine).back();
        EXPECT_EQ(action.actionNumber, Mock(engine).gameSimulationContext->battleServices.deckDealer->GetUnitInSlot(0, 0));
        EXPECT_EQ(action.actionPositionX, 0);
        EXPECT_EQ(action.actionPositionY, 0);
        return true;
    });
    Play();
}

// The dealer's events reach the interface by its own event rule: once it has let go of the battle
// in the middle of the dealer's raise (an earlier handler of the same event unbinds it), its own
// handler is not called by that raise and draws nothing more into the hand.
TEST_P(MockBattle, AnInterfaceLetGoOfDuringTheDealersEventDrawsNothingMore) {
    script.Then([&](Platform::Engine& engine) {
        MockGameplayUI& mock = Mock(engine);
        GameSimulationContext* context = mock.gameSimulationContext;
        DeckDealer& dealer = *context->battleServices.deckDealer;
        const auto first = dealer.CardEnteredHand.Subscribe([&mock](int32_t player, int32_t, int32_t index) {
            if (player != 0 || !mock.gameSimulationContext) return;
            mock.InitializeGameUI(nullptr, nullptr, nullptr);   // unbound: it lets go of the dealer
            mock.cardImages[static_cast<size_t>(index)]->sprite = "LetGo";
        });
        // Bound again, its handler follows `first`; `after` reads the hand once it has had its turn.
        mock.InitializeGameUI(mock.commandForwarder, mock.gameCamera, context);
        std::string seen;
        const auto after = dealer.CardEnteredHand.Subscribe([&mock, &seen](int32_t player, int32_t, int32_t index) {
            if (player == 0) seen = mock.cardImages[static_cast<size_t>(index)]->sprite;
        });
        dealer.CardWasPlayed(0, dealer.GetCardInSlot(0, 0));
        dealer.CardEnteredHand.Unsubscribe(first);
        dealer.CardEnteredHand.Unsubscribe(after);
        EXPECT_EQ(seen, "LetGo") << "the interface drew the dealt card after letting go of the battle";
        EXPECT_EQ(mock.gameSimulationContext, nullptr);
        return true;
    });
    Play();
}

INSTANTIATE_TEST_SUITE_P(Backends, MockBattle, ScreenTesting::BothBackends, ScreenTesting::BackendName);

// The result panel in the window (where the end screen waits for the player): the simulation's
// bad state shows its message, the keys and the mouse go on working, and Restart leaves the battle.
// The mock is drawn over the battle: the hand's card images and the mana slider's fill where they
// lie; keypad plus writes a picture of the window at twice its size; F1 shows the debug panel with
// the player's id; U and keypad minus hide the battle display (and the bars, and the capture
// points' effects).
class MockBattleWindow : public MockBattle {};

ScreenTesting::Rgb RgbOf(Platform::Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

// The pixel of a BGRA picture at a point from its bottom-left corner.
ScreenTesting::Rgb PixelOfPicture(const Platform::Texture2D& picture, int x, int y) {
    const size_t at = (static_cast<size_t>(picture.Height() - 1 - y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)) * 4;
    const auto p = picture.Pixels();
    return {p[at + 2], p[at + 1], p[at]};
}

TEST_P(MockBattleWindow, ResultPanelKeepsTheKeysUntilRestart) {
    const auto middle = [](const Platform::Ref<Platform::Image>& image) { return Tools::Testing::MiddleOf(image->object()); };
    std::optional<FieldPoint> inside;
    Platform::Texture drawn;
    script.Then([&](Platform::Engine& engine) {
        MockGameplayUI& mock = Mock(engine);
        inside = FindFieldPoint(engine, true);
        EXPECT_TRUE(inside);
        // Cards without art are drawn in their colour; the slider's fill runs from its left edge.
        drawn = window->Screenshot();
        const glm::vec2 card = middle(mock.cardImages[1]);
        EXPECT_TRUE(ScreenTesting::Near(ScreenTesting::PixelAt(drawn, static_cast<int>(card.x), static_cast<int>(card.y)),
                                        RgbOf(mock.cardImages[1]->color)));
        const auto slider = Platform::RectOf(mock.manaSlider->object()).WorldCorners();
        const Platform::Image* fill = mock.manaSlider->fillRect ? mock.manaSlider->fillRect->object().Find<Platform::Image>() : nullptr;
        EXPECT_TRUE(fill);
        if (fill && mock.manaSlider->value() > 1.0f) {
            EXPECT_TRUE(ScreenTesting::Near(ScreenTesting::PixelAt(drawn, static_cast<int>(slider[0].x) + 3,
                                                                   static_cast<int>((slider[0].y + slider[2].y) / 2)),
                                            RgbOf(fill->color)));
        }
        return true;
    });
    // A click on a hand button selects it (green), as its key does.
    Click([&] { return Tools::Testing::MiddleOf(Mock(*engineOf()).cardButtons[1]->object()); });
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, 1);
        return true;
    });
    // Keypad plus: the window's picture, twice its size, under the data folder.
    TapThenWait(KeyCode::KeypadPlus);
    script.Then([&](Platform::Engine&) {
        const std::filesystem::path folder = data.path() / "Screenshots";
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        if (files.empty()) return true;
        EXPECT_TRUE(files[0].filename().string().starts_with("Screenshot-")) << files[0];
        std::ifstream in(files[0], std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Platform::Texture2D picture(1, 1);
        EXPECT_TRUE(picture.LoadImage(bytes));
        const Platform::Texture now = window->Screenshot();
        EXPECT_EQ(picture.Width(), now.width * 2);
        EXPECT_EQ(picture.Height(), now.height * 2);
        if (picture.Width() != now.width * 2 || picture.Height() != now.height * 2) return true;
        // The interface's pixels (still while the battle moves under it): the hand and the troops.
        for (const auto& image : {Mock(*engineOf()).cardImages[0], Mock(*engineOf()).cardImages[2], Mock(*engineOf()).unitImages[3]}) {
            const glm::ivec2 at = middle(image);
            EXPECT_EQ(PixelOfPicture(picture, at.x * 2, at.y * 2), ScreenTesting::PixelAt(now, at.x, at.y)) << at.x << "," << at.y;
            EXPECT_EQ(PixelOfPicture(picture, at.x * 2 + 1, at.y * 2 + 1), ScreenTesting::PixelAt(now, at.x, at.y));
        }
        return true;
    });
    // F1: the debug panel shows the player's id (the offline demo record has none: one is given).
    script.Then([&](Platform::Engine& engine) {
        GameMaster::instance(engine)->pmc->player->PublicProfileID = "p-mock";
        return true;
    });
    TapThenWait(KeyCode::F1);
    script.Then([&](Platform::Engine& engine) {
        Platform::DebugPanel& panel = Platform::DebugPanel::Of(engine);
        EXPECT_TRUE(panel.visible);
        EXPECT_EQ(panel.Read("Player ID"), "p-mock");
        EXPECT_EQ(panel.Read("Match GUID"), "");   // a trainer battle has none
        return true;
    });
    TapThenWait(KeyCode::F1);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_FALSE(Platform::DebugPanel::Of(engine).visible);
        return true;
    });
    // U hides the battle display; keypad minus the display, the bars and the capture points' effects.
    const auto displayAlpha = [](Platform::Engine& engine) {
        return GameMaster::instance(engine)->pmc->gameplayUI->object().Find<Platform::CanvasGroup>()->alpha;
    };
    TapThenWait(KeyCode::U);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_TRUE(GameMaster::instance(engine)->hideGameUI);
        EXPECT_EQ(displayAlpha(engine), 0.0f);
        return true;
    });
    TapThenWait(KeyCode::U);
    TapThenWait(KeyCode::KeypadMinus);
    script.Then([&](Platform::Engine& engine) {
        GameMaster& master = *GameMaster::instance(engine);
        EXPECT_TRUE(master.hideGameUI);
        EXPECT_TRUE(master.hideHealthBars);
        EXPECT_EQ(displayAlpha(engine), 0.0f);
        EXPECT_TRUE(CapturePointEffectVisualizer::visualizerDisableTrigger(engine));
        return true;
    });
    TapThenWait(KeyCode::KeypadMinus);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_FALSE(GameMaster::instance(engine)->hideHealthBars);
        EXPECT_EQ(displayAlpha(engine), 1.0f);
        EXPECT_FALSE(CapturePointEffectVisualizer::visualizerDisableTrigger(engine));
        Mock(engine).gameSimulationContext->simulationManager->BadState("Frame hashes differ at turn 12");
        return true;
    });
    script.Wait(1).Then([&](Platform::Engine& engine) {
        EXPECT_TRUE(Mock(engine).errorPanel->ActiveSelf());
        EXPECT_EQ(Mock(engine).errorText->text(), "Frame hashes differ at turn 12");
        return true;
    });
    // After the panel: a key selects, and the field still takes clicks (the battle takes no more plays).
    TapThenWait(KeyCode::Alpha3);
    script.Then([&](Platform::Engine& engine) {
        EXPECT_EQ(Mock(engine).currentSelectedCard, 2);
        EXPECT_EQ(Mock(engine).errorText->text(), "Frame hashes differ at turn 12");
        return true;
    });
    script.Then([&](Platform::Engine& engine) {
        MockGameplayUI& mock = Mock(engine);
        const glm::vec2 restart = Tools::Testing::MiddleOf(mock.errorPanel->FindInChildren<Platform::Button>()->object());
        input.Mouse(engine, true, restart);
        restartAt = restart;
        return true;
    });
    script.Wait(1).Then([&](Platform::Engine& engine) {
        input.Mouse(engine, false, restartAt);
        return true;
    });
    script.Wait(2).Then([&](Platform::Engine& engine) {
        // Left: the coordinator has dropped the battle.
        TrainerGameCoordinator* trainer = TrainerOf(engine);
        EXPECT_TRUE(!trainer || !trainer->gameSimulationContext);
        return true;
    });
    runUnbound = true;
    Play();
}

INSTANTIATE_TEST_SUITE_P(Window, MockBattleWindow, ::testing::Values(Backend::Window), ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
