// drovn-client in its window: an offline trainer battle played to its end on the SDL2 backend
// computes the battle the headless run computes, and draws the battle scene while it runs;
// closing the window quits through the application's quit path, prints what the run has and
// leaves a data folder that the next start plays from.
//
// The window's frames are 50 ms of game time each, drawn and presented without waiting, so that
// a battle takes seconds rather than its three minutes. SDL's dummy video driver unless
// SDL_VIDEODRIVER names one (scripts/test names x11 on its virtual display); the software
// renderer, whose pixels read back as drawn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "app/game_master.h"
#include "battle/view/visuals/camera/drovn_camera_control.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/audio/audio.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/prefs/preferences.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/battle_controls.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/battle_transition_ui.h"
#include "ui/menu/loading_ui.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
namespace fs = std::filesystem;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;

struct Outcome {
    int code = -1;
    json summary;
    std::string err;
};

class ClientWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }

    ClientOptions Options(const fs::path& data, uint64_t seed, bool window) const {
        ClientOptions options;
        options.dataDir = data;
        options.seed = seed;
        options.autoplay = true;
        options.offlineServer = server.Settings();
        options.window = window;
        options.windowFrameSeconds = 0.05f;
        return options;
    }

    static Outcome Run(const ClientOptions& options) {
        std::ostringstream out;
        std::ostringstream err;
        Outcome run;
        run.code = RunClient(options, out, err);
        run.err = err.str();
        if (!out.str().empty()) run.summary = json::parse(out.str());
        return run;
    }

    // The simulation frame of the battle the window's engine runs, or -1 outside a battle.
    static int64_t BattleFrame(Platform::SdlEngine& window) {
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(window.engine());
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        return context && context->lockstepSimulation ? context->lockstepSimulation->SimulationFrame() : -1;
    }

    FakeGameServer server;
};

// The threads of this process but SDL's own (its timer thread lives as long as SDL, which stays
// up for the process's life).
size_t ThreadCount() {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task"))
        n += !Testing::ReadFile(entry.path() / "comm").starts_with("SDL");
    return n;
}
std::string ThreadNames() {
    std::string names;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) names += Testing::ReadFile(entry.path() / "comm");
    return names;
}

// The share of the shot's pixels that differ from its most common colour.
double ShareOffTheCommonest(const Platform::Texture& shot) {
    std::map<uint32_t, size_t> counts;
    const size_t pixels = static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) ++counts[shot.PixelAt(x, y) | 0xFF];
    size_t most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    return pixels == 0 ? 0.0 : static_cast<double>(pixels - most) / static_cast<double>(pixels);
}

TEST_F(ClientWindowTest, AutoplayPlaysTheTrainerBattleToItsEndAsTheHeadlessRunAndDrawsIt) {
    TempFolder windowData;
    TempFolder headlessData;
    ClientOptions options = Options(windowData.path(), 11, true);
    int shots = 0;
    double offCommonest = 0;
    std::string renderer;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (shots > 0 || BattleFrame(window) < 200) return;
        ++shots;
        renderer = window.RendererName();
        const Platform::Texture shot = window.Screenshot();
        EXPECT_EQ(shot.width, 540);
        EXPECT_EQ(shot.height, 960);
        offCommonest = ShareOffTheCommonest(shot);
    };
    const Outcome inWindow = Run(options);
    ASSERT_EQ(inWindow.code, kClientExitRun) << inWindow.err;
    EXPECT_EQ(inWindow.summary["reason"], "GameComplete");
    EXPECT_GT(inWindow.summary["frames"].get<int64_t>(), 200);

    EXPECT_EQ(renderer, "software");
    ASSERT_EQ(shots, 1) << "a frame read back mid-battle";
    EXPECT_GT(offCommonest, 0.05) << "the battle scene, not one clear colour";

    // The window and its real clocks change nothing of the battle: the same seed plays the same.
    const Outcome headless = Run(Options(headlessData.path(), 11, false));
    ASSERT_EQ(headless.code, kClientExitRun) << headless.err;
    for (const char* field : {"winner", "reason", "frames", "destructionPoints", "finalHash"})
        EXPECT_EQ(inWindow.summary[field], headless.summary[field]) << field;
    EXPECT_EQ(server.RequestCount(), 0u);
}

glm::vec2 Centre(Platform::RectTransform& rect) {
    const auto c = rect.WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

Game::GameplayHud* HudOf(Platform::Engine& engine) {
    Game::GameMaster* master = Game::GameMaster::instance(engine);
    return master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
}

// The end screen of the battle, once it is up.
Game::EndGameUI* EndScreenOf(Platform::Engine& engine) {
    Game::GameplayHud* hud = HudOf(engine);
    return hud && hud->EndGameShown() ? hud->endGameUI->Find<Game::EndGameUI>() : nullptr;
}

// The end screen's close button, once its sequence has shown it whole.
bool CloseButtonShown(const Game::EndGameUI& screen) {
    return screen.closeButtonGroup && screen.closeButtonGroup->object().ActiveInHierarchy() &&
           screen.closeButtonGroup->alpha >= 1.0f;
}

// Clicks the end screen's close button as soon as the button is shown whole, as a player would: the
// press in one frame, the release in the next.
struct EndScreenCloser {
    enum class Stage { Waiting, Pressed, Clicked } stage = Stage::Waiting;
    glm::vec2 at{};
    // After each frame; true once the click is pushed whole.
    bool Frame(Platform::SdlEngine& window) {
        switch (stage) {
            case Stage::Waiting: {
                Game::EndGameUI* screen = EndScreenOf(window.engine());
                if (!screen || !CloseButtonShown(*screen)) return false;
                at = Centre(*screen->closeButtonGroup->object().Find<Platform::RectTransform>());
                ScreenTesting::PushMouseMove(window, at);
                ScreenTesting::PushMouse(window, true, at);
                stage = Stage::Pressed;
                return false;
            }
            case Stage::Pressed:
                ScreenTesting::PushMouse(window, false, at);
                stage = Stage::Clicked;
                return true;
            case Stage::Clicked: return true;
        }
        return true;
    }
};

// A person's click on a button, as the window system sends it: a move there and the press after
// one frame, the release after the next.
struct HandClick {
    std::optional<glm::vec2> pressedAt;
    // Presses, or releases the press made; true once released.
    bool On(Platform::SdlEngine& window, Platform::Button& button) {
        if (!pressedAt) {
            pressedAt = Centre(*button.object().Find<Platform::RectTransform>());
            ScreenTesting::PushMouseMove(window, *pressedAt);
            ScreenTesting::PushMouse(window, true, *pressedAt);
            return false;
        }
        ScreenTesting::PushMouse(window, false, *pressedAt);
        pressedAt.reset();
        return true;
    }
};

// The battle page when the window shows the menu ready for a battle, else null.
Game::BattlePage* PageReadyForBattle(Platform::SdlEngine& window) {
    Platform::Engine& engine = window.engine();
    Game::GameMaster* master = Game::GameMaster::instance(engine);
    Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    auto* page = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
    if (!page || !master->okToLoadBattle || !page->object().ActiveInHierarchy() || Game::GameCoordinator::instance(engine))
        return nullptr;
    return page;
}

// The rune screen's battle button while the screen waits for it (its help page's close button while
// that shows), else null.
Platform::Button* RuneScreenBattleButton(Platform::SdlEngine& window) {
    Game::GameMaster* master = Game::GameMaster::instance(window.engine());
    Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    auto* runes = dynamic_cast<Game::RuneSelectionScreen*>(menu ? menu->runeSelectionUI.get() : nullptr);
    if (!runes || !runes->popupHandler || !runes->popupHandler->IsDisplayed()) return nullptr;
    // The help page shows over the screen at its first opening: closed first.
    if (runes->helpDisabler && runes->helpDisabler->IsDisplayed()) return runes->helpDisabler->disabler->FindInChildren<Platform::Button>();
    if (!runes->battleButtonComponent->interactable) return nullptr;
    return runes->battleButtonComponent.get();
}

// A person's way into a battle from the menu: the battle page's button, then the rune screen's
// when it opens. Called after each frame until the battle runs.
struct BattleByHand {
    HandClick click;
    Platform::Button* clicking = nullptr;
    int menuFrames = 0;
    void Step(Platform::SdlEngine& window) {
        if (clicking) {
            if (click.On(window, *clicking)) clicking = nullptr;
            return;
        }
        if (Platform::Button* runes = RuneScreenBattleButton(window)) {
            clicking = runes;
        } else if (Game::BattlePage* page = PageReadyForBattle(window); page && ++menuFrames % 10 == 0) {
            // A moment on the menu first, as a person takes.
            clicking = page->battleButton.get();
        }
        if (clicking) click.On(window, *clicking);
    }
};

// Played by hand in the window: the battle display is drawn, a click on a troop button and a drag
// of a hand card each reach the battle as the player's action, with their sounds and the battle's
// music; once the battle is over (the player gives up) and its end screen is up, its close button
// brings the player back to the menu.
TEST_F(ClientWindowTest, PlayedByMouseTheClicksReachTheBattleAndItIsLeftThroughItsEndScreen) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 9, true);
    options.autoplay = false;
    enum class Step { Wait, Press, Release, Drag, Dragged, GiveUp, EndScreen, Left, Closed } step = Step::Wait;
    int frames = 0;
    glm::vec2 from{}, to{};
    int32_t unitId = 0, cardId = 0;
    size_t actions = 0;
    std::vector<std::string> sounds;
    bool drawn = false;
    std::vector<SharedDataDefinitions::GameAction> played;
    std::vector<const Game::GameSimulationContext*> battles;
    EndScreenCloser closer;
    BattleByHand byHand;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        auto* trainer = dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(engine));
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* hud = master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
        Game::GameSimulationContext* context = trainer ? trainer->gameSimulationContext.get() : nullptr;
        if (context && (battles.empty() || battles.back() != context)) battles.push_back(context);
        if (trainer && context && context == battles.front()) {
            played.clear();
            for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
                for (const auto& action : *entry.frameActions)
                    if (action.playerId == 0) played.push_back(action);
        }
        const auto mana = [&] {
            const Game::ManaManager& m = *context->battleServices.manaManager;
            return m.GetPlayerManaFloat(0) - m.GetPlayerSpentManaFloat(0);
        };
        ++frames;
        switch (step) {
            case Step::Wait: {
                if (battles.empty()) byHand.Step(window);
                if (!hud || !context || !context->score.gameRunning) return;
                Game::SpawnUnitButton& button = *hud->spawnButtons[0];
                if (mana() < static_cast<float>(button.manaCost) || !button.cooldownReady) return;
                // The troop buttons are drawn in the placeholder green.
                const Platform::Texture shot = window.Screenshot();
                from = Centre(*button.object().Find<Platform::RectTransform>());
                const uint32_t pixel = shot.PixelAt(static_cast<int>(from.x), shot.height - 1 - static_cast<int>(from.y + 20));
                drawn = ((pixel >> 16) & 0xFF) > ((pixel >> 24) & 0xFF);
                unitId = button.unitId;
                ScreenTesting::PushMouseMove(window, from);
                step = Step::Press;
                return;
            }
            case Step::Press:
                ScreenTesting::PushMouse(window, true, from);
                step = Step::Release;
                return;
            case Step::Release:
                ScreenTesting::PushMouse(window, false, from);
                step = Step::Drag;
                return;
            case Step::Drag: {
                if (played.empty()) return;
                Game::CardUI& card = *hud->cardDisplays[1];
                if (mana() < static_cast<float>(card.GetManaCost())) return;
                cardId = card.cardId;
                from = Centre(*card.uiTrans);
                to = {from.x + 20.0f, from.y + 300.0f};
                ScreenTesting::PushMouseMove(window, from);
                ScreenTesting::PushMouse(window, true, from);
                frames = 0;
                step = Step::Dragged;
                return;
            }
            case Step::Dragged:
                if (frames <= 8) {
                    ScreenTesting::PushMouseMove(window, from + (to - from) * (static_cast<float>(frames) / 8.0f), true);
                    return;
                }
                if (frames == 9) ScreenTesting::PushMouse(window, false, to);
                if (played.size() < 2) return;
                actions = played.size();
                hud->ActivateSurrender();
                step = Step::GiveUp;
                return;
            case Step::GiveUp:
                if (!context || !context->score.gameComplete || !hud->EndGameShown()) return;
                frames = 0;
                step = Step::EndScreen;
                return;
            case Step::EndScreen:
                // The end screen's close button, once its sequence has shown it.
                if (!closer.Frame(window)) return;
                for (const std::string& clip : Platform::AudioSystem::Of(engine).recorder().Clips(
                         Platform::AudioRecord::Kind::OneShot))
                    sounds.push_back(clip);
                for (const std::string& clip :
                     Platform::AudioSystem::Of(engine).recorder().Clips(Platform::AudioRecord::Kind::Play))
                    sounds.push_back(clip);
                step = Step::Left;
                return;
            case Step::Left:
                // Back on the menu, the person closes the window.
                if (!PageReadyForBattle(window)) return;
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed:
                return;
        }
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_EQ(step, Step::Closed);
    EXPECT_EQ(battles.size(), 1u) << "left through its end screen, the battle goes back to the menu";
    EXPECT_TRUE(drawn);
    ASSERT_GE(actions, 2u);
    ASSERT_GT(played.size(), actions);
    EXPECT_EQ(played[0].actionType, SharedDataDefinitions::ActionType::PlayCard);
    EXPECT_EQ(played[0].actionNumber, unitId);
    EXPECT_EQ(played[1].actionNumber, cardId);
    EXPECT_EQ(played.back().actionType, SharedDataDefinitions::ActionType::Surrender);
    EXPECT_EQ(run.summary["reason"], "GameComplete");
    EXPECT_EQ(run.summary["winner"], "Player1");
    for (const char* sound : {"InGameMusic", "UnitSpawnSuccess", "PlayCard"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end()) << sound;
}

// Played by hand, the end screen reads the outcome and stays, however long the player looks at
// it, until its close button is pressed; then the player is back on the menu, and the window
// closed there prints the battle's summary.
TEST_F(ClientWindowTest, PlayedByHandTheEndScreenShowsTheOutcomeAndStaysUntilItsCloseButton) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 4, true);
    options.autoplay = false;
    bool gaveUp = false, closed = false;
    int framesShown = 0;
    std::string outcome, playerName, opponentName;
    EndScreenCloser closer;
    BattleByHand byHand;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Game::GameplayHud* hud = HudOf(window.engine());
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(window.engine());
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        if (closer.stage == EndScreenCloser::Stage::Clicked) {
            if (!closed && PageReadyForBattle(window)) {
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                closed = true;
            }
            return;
        }
        if (!gaveUp) byHand.Step(window);
        if (!gaveUp && hud && context && context->score.gameRunning) {
            hud->ActivateSurrender();
            gaveUp = true;
        }
        Game::EndGameUI* screen = EndScreenOf(window.engine());
        if (!screen || !context) return;
        // Twenty seconds of the close button shown, then the player presses it.
        if (CloseButtonShown(*screen) && ++framesShown < 400) return;
        if (closer.stage == EndScreenCloser::Stage::Waiting) {
            outcome = screen->outcomeLabel->text();
            playerName = screen->playerNameLabel->text();
            opponentName = screen->opponentNameLabel->text();
        }
        closer.Frame(window);
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(gaveUp);
    EXPECT_EQ(closer.stage, EndScreenCloser::Stage::Clicked);
    EXPECT_TRUE(closed) << "back on the menu";
    EXPECT_GE(framesShown, 400) << "the run waited for the close button";
    EXPECT_EQ(outcome, "Defeat");
    EXPECT_FALSE(playerName.empty()) << "both banners name their player";
    EXPECT_FALSE(opponentName.empty());
    EXPECT_EQ(run.summary["winner"], "Player1");
    EXPECT_EQ(run.summary["reason"], "GameComplete");
    // The gates, the battle and the whole end screen played no sound that is not there and drew
    // no card without a face.
    for (const char* missing : {"but it was not found", "outside cardSprites"})
        EXPECT_EQ(run.err.find(missing), std::string::npos) << run.err;
}

// Played by hand and left alone at its end, the end screen stays up: the run does not leave the
// battle by itself (ten seconds, 200 frames of 50 ms); closing the window then prints the battle.
TEST_F(ClientWindowTest, PlayedByHandTheEndScreenStaysUntilThePlayerLeaves) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 4, true);
    options.autoplay = false;
    bool gaveUp = false, closed = false;
    int framesShown = 0;
    BattleByHand byHand;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Game::GameMaster* master = Game::GameMaster::instance(window.engine());
        auto* hud = master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(window.engine());
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        if (!gaveUp) byHand.Step(window);
        if (!gaveUp && hud && context && context->score.gameRunning) {
            hud->ActivateSurrender();
            gaveUp = true;
        }
        if (hud && hud->EndGameShown() && context) ++framesShown;
        if (framesShown == 200 && !closed) {
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            closed = true;
        }
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(closed) << "the end screen was still up after ten seconds";
    EXPECT_EQ(run.summary["reason"], "GameComplete");
    EXPECT_EQ(run.summary["winner"], "Player1");
}

// Played by a person: the window opens on the main menu and stays there; the battle page's
// button darkens the screen as the emblem flies, the loading screen's percentage shows, the
// trainer battle comes; the end screen's close brings the player back to the menu, and a second
// battle from the page plays as the first. The window stays open until it is closed.
TEST_F(ClientWindowTest, APlayerGoesFromTheMenuToABattleAndBackTwice) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 6, true);
    options.autoplay = false;
    enum class Step { Menu, Clicked, Battle, EndScreen, Closed } step = Step::Menu;
    int battles = 0, menuFrames = 0, frames = 0;
    bool dimmed = false, percentShown = false, pageDrawn = false;
    BattleByHand byHand;
    EndScreenCloser closer;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        auto* page = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
        auto* hud = pmc ? dynamic_cast<Game::GameplayHud*>(pmc->gameplayUI.get()) : nullptr;
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine);
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu:
                // On the menu, ready for a battle: the page's battle button, drawn in its gold.
                if (!PageReadyForBattle(window) || ++menuFrames < 10) return;
                if (battles == 2) {
                    ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                    step = Step::Closed;
                    return;
                }
                {
                    const Platform::Texture shot = window.Screenshot();
                    const glm::vec2 at = Centre(*page->battleButton->object().Find<Platform::RectTransform>());
                    const uint32_t pixel = shot.PixelAt(static_cast<int>(at.x) + 115, shot.height - 1 - static_cast<int>(at.y));
                    pageDrawn = ((pixel >> 24) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 100;
                }
                byHand.Step(window);
                step = Step::Clicked;
                return;
            case Step::Clicked: {
                // The battle button's release, then the rune screen's button when the player has
                // reached the rune unlock level.
                if (!context) byHand.Step(window);
                auto* transition = dynamic_cast<Game::BattleTransition*>(Game::BattleTransitionUI::instance(engine));
                if (transition && transition->Shown() && transition->dimmer->alpha > 0.5f) {
                    const Platform::Texture shot = window.Screenshot();
                    const uint32_t corner = shot.PixelAt(4, 4);
                    dimmed = dimmed || (((corner >> 24) & 0xFF) + ((corner >> 16) & 0xFF) + ((corner >> 8) & 0xFF)) < 120;
                }
                auto* loading = dynamic_cast<Game::LoadingScreen*>(Game::LoadingUI::instance(engine));
                if (loading && loading->Shown() && loading->loadingText->object().ActiveInHierarchy() &&
                    !loading->loadingText->text().empty())
                    percentShown = true;
                if (context && context->score.gameRunning && hud) {
                    hud->ActivateSurrender();
                    step = Step::Battle;
                }
                return;
            }
            case Step::Battle:
                if (!context || !context->score.gameComplete || !hud || !hud->EndGameShown()) return;
                frames = 0;
                step = Step::EndScreen;
                return;
            case Step::EndScreen:
                // The end screen stays until its close button is clicked: a moment on it first.
                if (frames < 90 || !closer.Frame(window)) return;
                closer = {};
                ++battles;
                menuFrames = 0;
                step = Step::Menu;
                return;
            case Step::Closed:
                return;
        }
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_EQ(step, Step::Closed) << run.err;
    EXPECT_EQ(battles, 2);
    EXPECT_TRUE(pageDrawn) << "the battle page drawn with its button";
    EXPECT_TRUE(dimmed) << "the screen darkened during the emblem's flight";
    EXPECT_TRUE(percentShown) << "the loading screen showed its percentage";
    EXPECT_EQ(run.summary["reason"], "GameComplete") << "the last battle's summary";
    EXPECT_EQ(run.summary.value("winner", ""), "Player1");
}

// The battle opens on the player's own castle, the opening play zone (from the castle to the
// start line) above the hand; in the client's own battle display a mouse drag on the field moves
// the main camera's rig so that the grabbed ground point stays under the pointer: by the grabbed
// point's z less the z of the ground under the pointer.
TEST_F(ClientWindowTest, TheBattleOpensOnTheOwnCastleAndADragOnTheFieldMovesTheCameraByTheGroundUnderThePointer) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 6, true);
    options.autoplay = false;
    enum class Step { Settle, Press, Hold, Check, GiveUp, Close, Closed } step = Step::Settle;
    float lastZ = 0, expectedZ = 0, movedZ = 0, startZ = 0;
    glm::vec3 grabbed{};
    glm::vec2 grabbedOnScreen{}, from{}, to{};
    glm::vec3 castleTop{}, startLine{};
    float handTop = 0;
    int still = 0;
    EndScreenCloser closer;
    BattleByHand byHand;
    const auto rig = [](Platform::Engine& engine) -> Game::EngineDrovnCameraControl* {
        return dynamic_cast<Game::EngineDrovnCameraControl*>(Game::DrovnCameraControl::drovnCameras(engine)[0].get());
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameplayHud* hud = HudOf(engine);
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine);
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        Game::EngineDrovnCameraControl* camera = rig(engine);
        const glm::vec2 size = window.PixelSize();
        from = {size.x * 0.5f, size.y * 0.7f};
        to = {size.x * 0.5f, size.y * 0.55f};
        const auto ground = [&](glm::vec2 at) { return *camera->theCamera->ScreenPointToGround(at); };
        switch (step) {
            case Step::Settle: {
                if (!context) byHand.Step(window);
                if (!hud || !context || !context->score.gameRunning || !camera) return;
                // The rig has eased to its start pose.
                const float z = camera->transform().Position().z;
                still = std::abs(z - lastZ) < 1e-4f ? still + 1 : 0;
                lastZ = z;
                if (still < 5) return;
                castleTop = camera->theCamera->WorldToScreenPoint({0.0f, 5.0f, -70.0f});
                startLine = camera->theCamera->WorldToScreenPoint({0.0f, 0.0f, -45.0f});
                for (const auto& card : hud->cardDisplays) {
                    const auto corners = card->uiTrans->WorldCorners();
                    for (const glm::vec3& corner : corners) handTop = std::max(handTop, corner.y);
                }
                grabbed = ground(from);
                startZ = z;
                ScreenTesting::PushMouseMove(window, from);
                ScreenTesting::PushMouse(window, true, from);
                step = Step::Press;
                return;
            }
            case Step::Press: {
                ScreenTesting::PushMouseMove(window, to, true);
                expectedZ = camera->transform().Position().z + grabbed.z - ground(to).z;
                step = Step::Hold;
                return;
            }
            case Step::Hold: {
                movedZ = camera->transform().Position().z;
                const glm::vec3 p = camera->theCamera->WorldToScreenPoint(grabbed);
                grabbedOnScreen = {p.x, p.y};
                ScreenTesting::PushMouse(window, false, to);
                step = Step::Check;
                return;
            }
            case Step::Check:
                hud->ActivateSurrender();
                step = Step::GiveUp;
                return;
            case Step::GiveUp:
                if (closer.Frame(window)) step = Step::Close;
                return;
            case Step::Close:
                if (!PageReadyForBattle(window)) return;
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed: return;
        }
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    ASSERT_EQ(step, Step::Closed);
    EXPECT_GT(castleTop.y, handTop) << "the own castle shows above the hand";
    EXPECT_GT(startLine.y, castleTop.y);
    EXPECT_LT(startLine.y, static_cast<float>(540 * 16 / 9)) << "the start line is inside the window";
    EXPECT_GT(movedZ, startZ + 1.0f) << "dragging down the screen pushes the view toward the enemy";
    EXPECT_NEAR(movedZ, expectedZ, 0.05f);
    EXPECT_NEAR(grabbedOnScreen.x, to.x, 2.0f);
    EXPECT_NEAR(grabbedOnScreen.y, to.y, 2.0f);
}

// The trainer's exit menu by the phone's back key, each press a tap that comes and goes between
// two frames: the first opens the menu, the second (once it is open) leaves the battle for the
// menu, where no new battle starts by itself; the window closed there prints the left battle, its
// summary naming the reason.
TEST_F(ClientWindowTest, TheBackKeyOpensTheTrainerMenuAndThenLeavesTheBattleForTheMenu) {
    TempFolder data;
    ClientOptions options = Options(data.path(), 8, true);
    options.autoplay = false;
    enum class Step { Wait, Opening, Open, Left, Closed } step = Step::Wait;
    std::vector<const Game::GameSimulationContext*> battles;
    int64_t leftAt = -1;
    int menuFrames = 0;
    BattleByHand byHand;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine);
        Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
        if (context && (battles.empty() || battles.back() != context)) battles.push_back(context);
        auto* controls = dynamic_cast<Game::TrainerControls*>(Game::TrainerControlUI::instance(engine));
        switch (step) {
            case Step::Wait:
                if (!context) byHand.Step(window);
                if (!context || context->lockstepSimulation->SimulationFrame() < 100 || !controls ||
                    !controls->uiDisabler->ActiveInHierarchy())
                    return;
                ScreenTesting::PushKey(window, true, Platform::KeyCode::Escape);
                ScreenTesting::PushKey(window, false, Platform::KeyCode::Escape);
                step = Step::Opening;
                return;
            case Step::Opening:
                ASSERT_NE(controls->exitMenuExpander->retractState(), Game::ExpandingMenuUI::AnimState::Begin)
                    << "a tap opens the menu";
                if (controls->exitMenuExpander->retractState() != Game::ExpandingMenuUI::AnimState::Delaying) return;
                leftAt = context->lockstepSimulation->SimulationFrame();
                ScreenTesting::PushKey(window, true, Platform::KeyCode::Escape);
                ScreenTesting::PushKey(window, false, Platform::KeyCode::Escape);
                step = Step::Open;
                return;
            case Step::Open:
                if (!context) step = Step::Left;
                return;
            case Step::Left:
                // Two seconds on the menu, then the person closes the window.
                if (!PageReadyForBattle(window) || ++menuFrames < 40) return;
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed: return;
        }
    };
    const Outcome run = Run(options);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_EQ(step, Step::Closed);
    EXPECT_EQ(battles.size(), 1u) << "no new battle after the exit";
    EXPECT_EQ(run.summary["reason"], "Left");
    EXPECT_FALSE(run.summary.contains("winner"));
    EXPECT_GE(run.summary["frames"].get<int64_t>(), leftAt);
    EXPECT_TRUE(run.summary.contains("finalHash"));
}

// Each case plays two battles in the window; as tests of their own they run side by side.
struct ClosingCase {
    const char* name;
    int64_t closeAtBattleFrame;   // -1: at the first frame drawn
};
void PrintTo(const ClosingCase& c, std::ostream* os) { *os << c.name; }

class ClientWindowClosingTest : public ClientWindowTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClientWindowClosingTest, ClosingTheWindowQuitsPrintsWhatTheRunHasAndTheNextStartPlays) {
    const ClosingCase& c = GetParam();
    TempFolder data;
    ClientOptions options = Options(data.path(), 5, true);
    bool pushed = false;
    bool focusLost = false;
    bool savedAtFocusLoss = false;
    const auto push = ScreenTesting::PushWindowEvent;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (pushed || (c.closeAtBattleFrame >= 0 && BattleFrame(window) < c.closeAtBattleFrame)) return;
        if (c.closeAtBattleFrame >= 0 && !focusLost) {
            // A change not yet saved, then the window loses focus: the preferences save.
            Game::GameMaster::Services(window.engine()).prefs->SetInt("WindowTestSetting", 7);
            push(window, SDL_WINDOWEVENT_FOCUS_LOST);
            focusLost = true;
            return;
        }
        if (focusLost) {
            Platform::Logger log;
            Platform::Preferences reader(data.path() / "prefs.db", log);
            savedAtFocusLoss = reader.GetInt("WindowTestSetting", 0) == 7;
        }
        pushed = true;
        push(window, SDL_WINDOWEVENT_CLOSE);
    };
    const Outcome closed = Run(options);
    ASSERT_EQ(closed.code, kClientExitRun) << closed.err;
    EXPECT_TRUE(pushed);
    EXPECT_EQ(closed.summary["reason"], "Closed");
    EXPECT_FALSE(closed.summary.contains("winner"));
    EXPECT_TRUE(closed.summary.contains("wallMs"));
    if (c.closeAtBattleFrame >= 0) {
        // The battle as far as it went.
        EXPECT_GE(closed.summary["frames"].get<int64_t>(), c.closeAtBattleFrame);
        EXPECT_TRUE(closed.summary.contains("finalHash"));
        // The quit saved the preferences: the demo record is there for the next start.
        Platform::Logger log;
        Platform::Preferences prefs(data.path() / "prefs.db", log);
        EXPECT_TRUE(prefs.Durable());
        EXPECT_TRUE(prefs.Has("player_model_1"));
        EXPECT_EQ(prefs.GetInt("WindowTestSetting", 0), 7);
        EXPECT_TRUE(savedAtFocusLoss) << "saved when the window lost focus";
    } else {
        EXPECT_FALSE(closed.summary.contains("frames"));
    }

    // A second start on the same data folder plays its battle to its end.
    const Outcome again = Run(Options(data.path(), 5, true));
    ASSERT_EQ(again.code, kClientExitRun) << again.err;
    EXPECT_EQ(again.summary["reason"], "GameComplete");
    EXPECT_EQ(server.RequestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WhenClosed, ClientWindowClosingTest,
                         ::testing::Values(ClosingCase{"BeforeTheBattle", -1}, ClosingCase{"MidBattle", 300}),
                         [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(ClientWindowTest, ClosingTheWindowMidOnlineBattleReleasesTheSessionOnceAndLeavesNoThreadRunning) {
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);

    TempFolder data;
    ClientOptions options = Options(data.path(), 5, true);
    options.offlineServer.reset();
    options.server = server.ApiBase();
    options.store = server.FileStoreBase();
    {
        // The display's libraries start threads of their own with the first window and keep
        // them for the process's life: the count before is taken with them up.
        Platform::SdlEngine first({.width = 64, .height = 64, .echoLog = false});
        first.Step(2);
    }
    const size_t threadsBefore = ThreadCount();
    size_t threadsInBattle = 0;
    bool pushed = false;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        relay.Poll();
        if (pushed || BattleFrame(window) < 100) return;
        pushed = true;
        threadsInBattle = ThreadCount();
        ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    };
    const Outcome closed = Run(options);
    ASSERT_EQ(closed.code, kClientExitRun) << closed.err;
    ASSERT_TRUE(pushed) << closed.err << closed.summary.dump() << [&] {
        std::string seen;
        for (const auto& r : server.Requests()) seen += r.method + " " + r.path + "\n";
        return seen;
    }();
    EXPECT_EQ(closed.summary["reason"], "Closed");
    EXPECT_GE(closed.summary["frames"].get<int64_t>(), 100);
    // The release went out once, before the program let go of its client.
    EXPECT_EQ(server.RequestsTo("clearsessiontoken/S1").size(), 1u);
    // The relay connection's I/O thread ran in the battle and is gone with it.
    EXPECT_GT(threadsInBattle, threadsBefore);
    EXPECT_EQ(ThreadCount(), threadsBefore) << ThreadNames();
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
