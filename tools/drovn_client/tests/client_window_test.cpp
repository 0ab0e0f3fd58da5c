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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "app/game_master.h"
#include "visuals/camera/drovn_camera_control.h"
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
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/battle_controls.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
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

    static Outcome Run(Testing::ClientWindow& client) {
        Outcome run;
        run.code = client.Run();
        run.err = client.err();
        if (!client.out().empty()) run.summary = json::parse(client.out());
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
    Testing::ClientWindow client(Options(windowData.path(), 11, true));
    int shots = 0;
    double offCommonest = 0;
    std::string renderer;
    client.Then("the battle at frame 200",
                {.until = [](Testing::ClientFrame& f) { return BattleFrame(f.window) >= 200; }, .atMost = Testing::kBattleFrames},
                [&](Testing::ClientFrame& f) {
                    ++shots;
                    renderer = f.window.RendererName();
                    const Platform::Texture shot = f.Screenshot();
                    EXPECT_EQ(shot.width, 540);
                    EXPECT_EQ(shot.height, 960);
                    offCommonest = ShareOffTheCommonest(shot);
                });
    const Outcome inWindow = Run(client);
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

Game::GameplayHud* HudOf(Platform::Engine& engine) {
    Game::GameMaster* master = Game::GameMaster::instance(engine);
    return master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
}

// The end screen of the battle, once it is up.
Game::EndGameUI* EndScreenOf(Platform::Engine& engine) {
    Game::GameplayHud* hud = HudOf(engine);
    return hud && hud->endOfBattle->EndGameShown() ? hud->endOfBattle->endGameUI->Find<Game::EndGameUI>() : nullptr;
}

// The end screen's close button, once its sequence has shown it whole.
bool CloseButtonShown(const Game::EndGameUI& screen) {
    return screen.closeButtonGroup && screen.closeButtonGroup->object().ActiveInHierarchy() &&
           screen.closeButtonGroup->alpha >= 1.0f;
}

// The end screen's close button once its sequence has shown it whole, else null.
Platform::GameObject* EndScreenCloseButton(Testing::ClientFrame& f) {
    Game::EndGameUI* screen = EndScreenOf(f.engine());
    return screen && CloseButtonShown(*screen) ? &screen->closeButtonGroup->object() : nullptr;
}

using Testing::BattleByHand;
using Testing::PageReadyForBattle;

// A person's battle given up at once: entered by hand from the menu, surrendered as soon as it
// runs. Called at each frame of a step.
struct GiveUpByHand {
    BattleByHand byHand;
    bool gaveUp = false;
    void Step(Testing::ClientFrame& f) {
        if (gaveUp) return;
        byHand.Step(f);
        Game::GameplayHud* hud = f.hud();
        Game::GameSimulationContext* context = f.battle();
        if (hud && context && context->score.gameRunning) {
            hud->ActivateSurrender();
            gaveUp = true;
        }
    }
};

// Played by hand in the window: the battle display is drawn, a click on a troop button and a drag
// of a hand card each reach the battle as the player's action, with their sounds and the battle's
// music; once the battle is over (the player gives up) and its end screen is up, its close button
// brings the player back to the menu.
TEST_F(ClientWindowTest, PlayedByMouseTheClicksReachTheBattleAndItIsLeftThroughItsEndScreen) {
    TempFolder data;
    Testing::ClientWindow client(Options(data.path(), 9, true));
    client.options().autoplay = false;
    glm::vec2 from{}, to{};
    int32_t unitId = 0, cardId = 0;
    size_t actions = 0;
    std::vector<std::string> sounds;
    bool drawn = false;
    std::vector<SharedDataDefinitions::GameAction> played;
    std::vector<const Game::GameSimulationContext*> battles;
    BattleByHand byHand;
    const auto trainerOf = [](Testing::ClientFrame& f) {
        return dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
    };
    const auto contextOf = [&](Testing::ClientFrame& f) -> Game::GameSimulationContext* {
        Game::TrainerGameCoordinator* trainer = trainerOf(f);
        return trainer ? trainer->gameSimulationContext.get() : nullptr;
    };
    const auto mana = [&](Testing::ClientFrame& f) {
        const Game::ManaManager& m = *contextOf(f)->battleServices.manaManager;
        return m.GetPlayerManaFloat(0) - m.GetPlayerSpentManaFloat(0);
    };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            Game::TrainerGameCoordinator* trainer = trainerOf(f);
            Game::GameSimulationContext* context = contextOf(f);
            if (context && (battles.empty() || battles.back() != context)) battles.push_back(context);
            if (trainer && context && context == battles.front()) {
                played.clear();
                for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
                    for (const auto& action : *entry.frameActions)
                        if (action.playerId == 0) played.push_back(action);
            }
        })
        .Then("the battle running, the first troop button ready",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       if (battles.empty()) byHand.Step(f);
                       Game::GameplayHud* hud = HudOf(f.engine());
                       Game::GameSimulationContext* context = contextOf(f);
                       if (!hud || !context || !context->score.gameRunning) return false;
                       const Game::SpawnUnitButton& button = *hud->units->spawnButtons[0];
                       return mana(f) >= static_cast<float>(button.manaCost) && button.cooldownReady;
                   },
               .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame& f) {
                  Game::SpawnUnitButton& button = *HudOf(f.engine())->units->spawnButtons[0];
                  // The troop buttons are drawn in the placeholder green.
                  const Platform::Texture shot = f.Screenshot();
                  from = Testing::MiddleOf(button.object());
                  const uint32_t pixel = shot.PixelAt(static_cast<int>(from.x), shot.height - 1 - static_cast<int>(from.y + 20));
                  drawn = ((pixel >> 16) & 0xFF) > ((pixel >> 24) & 0xFF);
                  unitId = button.unitId;
                  f.MoveTo(from);
              })
        .Then("the pointer on the troop button", {}, [&](Testing::ClientFrame& f) { ScreenTesting::PushMouse(f.window, true, from); })
        .Then("the troop button pressed", {}, [&](Testing::ClientFrame& f) { f.Release(from); })
        .When("the troop played, the second hand card affordable",
              [&](Testing::ClientFrame& f) {
                  return !played.empty() && mana(f) >= static_cast<float>(HudOf(f.engine())->hand->cardDisplays[1]->GetManaCost());
              },
              [&](Testing::ClientFrame& f) {
                  Game::CardUI& card = *HudOf(f.engine())->hand->cardDisplays[1];
                  cardId = card.cardId;
                  from = Testing::MiddleOf(card.uiTrans->object());
                  to = {from.x + 20.0f, from.y + 300.0f};
                  f.Press(from);
              })
        .When("the card dragged onto the field and played",
              [&](Testing::ClientFrame& f) {
                  if (f.frames() <= 8) {
                      f.MoveTo(from + (to - from) * (static_cast<float>(f.frames()) / 8.0f), true);
                      return false;
                  }
                  if (f.frames() == 9) f.Release(to);
                  return played.size() >= 2;
              },
              [&](Testing::ClientFrame& f) {
                  actions = played.size();
                  HudOf(f.engine())->ActivateSurrender();
              })
        .Then("the battle given up, its end screen",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::GameSimulationContext* context = contextOf(f);
                       return context && context->score.gameComplete && HudOf(f.engine())->endOfBattle->EndGameShown();
                   },
               .atMost = Testing::kBattleFrames})
        // The end screen's close button, once its sequence has shown it.
        .When("the end screen's close button", EndScreenCloseButton, [](Testing::ClientFrame& f) { f.Click(*EndScreenCloseButton(f)); })
        .Then("the close button's click", {}, [&](Testing::ClientFrame& f) {
            Platform::AudioSystem& audio = Platform::AudioSystem::Of(f.engine());
            for (const std::string& clip : audio.recorder().Clips(Platform::AudioRecord::Kind::OneShot)) sounds.push_back(clip);
            for (const std::string& clip : audio.recorder().Clips(Platform::AudioRecord::Kind::Play)) sounds.push_back(clip);
        })
        // Back on the menu, the person closes the window.
        .When("the menu again", [](Testing::ClientFrame& f) { return PageReadyForBattle(f); }, [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(client.Finished()) << client.Report();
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
    Testing::ClientWindow client(Options(data.path(), 4, true));
    client.options().autoplay = false;
    bool clicked = false, closed = false;
    int framesShown = 0;
    std::string outcome, playerName, opponentName;
    GiveUpByHand player;
    client
        .Then("twenty seconds of the end screen's close button",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       player.Step(f);
                       Game::EndGameUI* screen = EndScreenOf(f.engine());
                       if (!screen || !f.battle()) return false;
                       // Twenty seconds of the close button shown, then the player presses it.
                       return CloseButtonShown(*screen) && ++framesShown >= 400;
                   },
               .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame& f) {
                  Game::EndGameUI& screen = *EndScreenOf(f.engine());
                  outcome = screen.outcomeLabel->text();
                  playerName = screen.playerNameLabel->text();
                  opponentName = screen.opponentNameLabel->text();
                  f.Click(screen.closeButtonGroup->object());
                  clicked = true;
              })
        .When("the menu again", [](Testing::ClientFrame& f) { return PageReadyForBattle(f); },
              [&](Testing::ClientFrame& f) {
                  f.CloseWindow();
                  closed = true;
              });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(player.gaveUp);
    EXPECT_TRUE(clicked) << client.Report();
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
    Testing::ClientWindow client(Options(data.path(), 4, true));
    client.options().autoplay = false;
    bool closed = false;
    int framesShown = 0;
    GiveUpByHand player;
    client.Then("ten seconds of the end screen",
                {.until =
                     [&](Testing::ClientFrame& f) {
                         player.Step(f);
                         Game::GameplayHud* hud = f.hud();
                         if (hud && hud->endOfBattle->EndGameShown() && f.battle()) ++framesShown;
                         return framesShown == 200;
                     },
                 .atMost = Testing::kBattleFrames},
                [&](Testing::ClientFrame& f) {
                    f.CloseWindow();
                    closed = true;
                });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(player.gaveUp);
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
    Testing::ClientWindow client(Options(data.path(), 6, true));
    client.options().autoplay = false;
    int battles = 0, menuFrames = 0;
    bool dimmed = false, percentShown = false, pageDrawn = false;
    std::vector<std::pair<int32_t, std::string>> tips;   // each battle's loading screen: the tip's number and its words
    int32_t tipCount = 0;
    BattleByHand byHand;
    const auto contextOf = [](Testing::ClientFrame& f) -> Game::GameSimulationContext* {
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(f.engine());
        return coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    };
    // On the menu, ready for a battle: a moment there first.
    const auto onTheMenu = [&](Testing::ClientFrame& f) { return PageReadyForBattle(f) && ++menuFrames >= 10; };
    for (int battle = 0; battle < 2; ++battle) {
        client
            .When("the menu ready for a battle", onTheMenu,
                  [&](Testing::ClientFrame& f) {
                      // The page's battle button, drawn in its gold.
                      const Platform::Texture shot = f.Screenshot();
                      const glm::vec2 at = Testing::MiddleOf(PageReadyForBattle(f)->battleButton->object());
                      const uint32_t pixel = shot.PixelAt(static_cast<int>(at.x) + 115, shot.height - 1 - static_cast<int>(at.y));
                      pageDrawn = ((pixel >> 24) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 100;
                      byHand.Step(f);
                  })
            .Then("the battle running, through the emblem's flight and the loading screen",
                  {.until =
                       [&](Testing::ClientFrame& f) {
                           // The battle button's release, then the rune screen's button when the
                           // player has reached the rune unlock level.
                           Game::GameSimulationContext* context = contextOf(f);
                           if (!context) byHand.Step(f);
                           auto* transition = dynamic_cast<Game::BattleTransition*>(Game::BattleTransitionUI::instance(f.engine()));
                           if (transition && transition->Shown() && transition->dimmer->alpha > 0.5f) {
                               const Platform::Texture shot = f.Screenshot();
                               const uint32_t corner = shot.PixelAt(4, 4);
                               dimmed = dimmed || (((corner >> 24) & 0xFF) + ((corner >> 16) & 0xFF) + ((corner >> 8) & 0xFF)) < 120;
                           }
                           auto* loading = dynamic_cast<Game::LoadingScreen*>(Game::LoadingUI::instance(f.engine()));
                           if (loading && loading->Shown() && loading->loadingText->object().ActiveInHierarchy() &&
                               !loading->loadingText->text().empty())
                               percentShown = true;
                           if (loading && loading->Shown() && tips.size() == static_cast<size_t>(battles)) {
                               tips.emplace_back(loading->tipId - 1, loading->tipsAndTricks->text());
                               tipCount = loading->tipsAndTricksCount;
                           }
                           return context && context->score.gameRunning && HudOf(f.engine());
                       },
                   .atMost = Testing::kBattleFrames},
                  [](Testing::ClientFrame& f) { HudOf(f.engine())->ActivateSurrender(); })
            .Then("the battle given up, its end screen",
                  {.until =
                       [&](Testing::ClientFrame& f) {
                           Game::GameSimulationContext* context = contextOf(f);
                           Game::GameplayHud* hud = HudOf(f.engine());
                           return context && context->score.gameComplete && hud && hud->endOfBattle->EndGameShown();
                       },
                   .atMost = Testing::kBattleFrames})
            // The end screen stays until its close button is clicked: a moment on it first.
            .Then("the end screen's close button", {.atLeast = 90, .until = EndScreenCloseButton}, [&](Testing::ClientFrame& f) {
                f.Click(*EndScreenCloseButton(f));
                ++battles;
                menuFrames = 0;
            });
    }
    client.When("the menu after the second battle", onTheMenu, [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(client.Finished()) << client.Report() << run.err;
    EXPECT_EQ(battles, 2);
    EXPECT_TRUE(pageDrawn) << "the battle page drawn with its button";
    EXPECT_TRUE(dimmed) << "the screen darkened during the emblem's flight";
    EXPECT_TRUE(percentShown) << "the loading screen showed its percentage";
    // A tip in words on each loading screen, the second the one after the first.
    ASSERT_EQ(tips.size(), 2u);
    for (const auto& [id, text] : tips) {
        EXPECT_GE(id, 1);
        EXPECT_NE(text, "") << "tip " << id;
        EXPECT_FALSE(text.starts_with("TipsAndTricks_")) << text;
    }
    EXPECT_GT(tipCount, 1);
    EXPECT_EQ(tips[1].first, tips[0].first % std::max(tipCount, 1) + 1);
    EXPECT_NE(tips[1].second, tips[0].second);
    EXPECT_EQ(run.summary["reason"], "GameComplete") << "the last battle's summary";
    EXPECT_EQ(run.summary.value("winner", ""), "Player1");
}

// The battle opens on the player's own castle, the opening play zone (from the castle to the
// start line) above the hand; in the client's own battle display a mouse drag on the field moves
// the main camera's rig so that the grabbed ground point stays under the pointer: by the grabbed
// point's z less the z of the ground under the pointer.
TEST_F(ClientWindowTest, TheBattleOpensOnTheOwnCastleAndADragOnTheFieldMovesTheCameraByTheGroundUnderThePointer) {
    TempFolder data;
    Testing::ClientWindow client(Options(data.path(), 6, true));
    client.options().autoplay = false;
    float lastZ = 0, expectedZ = 0, movedZ = 0, startZ = 0;
    glm::vec3 grabbed{};
    glm::vec2 grabbedOnScreen{}, from{}, to{};
    glm::vec3 castleTop{}, startLine{};
    float handTop = 0;
    int still = 0;
    BattleByHand byHand;
    const auto rig = [](Platform::Engine& engine) -> Game::EngineDrovnCameraControl* {
        return dynamic_cast<Game::EngineDrovnCameraControl*>(Game::DrovnCameraControl::drovnCameras(engine)[0].get());
    };
    const auto ground = [&](Testing::ClientFrame& f, glm::vec2 at) { return *rig(f.engine())->theCamera->ScreenPointToGround(at); };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            const glm::vec2 size = f.window.PixelSize();
            from = {size.x * 0.5f, size.y * 0.7f};
            to = {size.x * 0.5f, size.y * 0.55f};
        })
        .Then("the battle running, the camera's rig eased to its start pose",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(f.engine());
                       Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
                       Game::EngineDrovnCameraControl* camera = rig(f.engine());
                       if (!context) byHand.Step(f);
                       if (!HudOf(f.engine()) || !context || !context->score.gameRunning || !camera) return false;
                       // The rig has eased to its start pose.
                       const float z = camera->transform().Position().z;
                       still = std::abs(z - lastZ) < 1e-4f ? still + 1 : 0;
                       lastZ = z;
                       return still >= 5;
                   },
               .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame& f) {
                  Game::EngineDrovnCameraControl* camera = rig(f.engine());
                  castleTop = camera->theCamera->WorldToScreenPoint({0.0f, 5.0f, -70.0f});
                  startLine = camera->theCamera->WorldToScreenPoint({0.0f, 0.0f, -45.0f});
                  for (const auto& card : HudOf(f.engine())->hand->cardDisplays) {
                      const auto corners = card->uiTrans->WorldCorners();
                      for (const glm::vec3& corner : corners) handTop = std::max(handTop, corner.y);
                  }
                  grabbed = ground(f, from);
                  startZ = lastZ;
                  f.Press(from);
              })
        .Then("the field pressed", {}, [&](Testing::ClientFrame& f) {
            f.MoveTo(to, true);
            expectedZ = rig(f.engine())->transform().Position().z + grabbed.z - ground(f, to).z;
        })
        .Then("the pointer moved with the button held", {}, [&](Testing::ClientFrame& f) {
            Game::EngineDrovnCameraControl* camera = rig(f.engine());
            movedZ = camera->transform().Position().z;
            const glm::vec3 p = camera->theCamera->WorldToScreenPoint(grabbed);
            grabbedOnScreen = {p.x, p.y};
            f.Release(to);
        })
        .Then("the field released", {}, [](Testing::ClientFrame& f) { HudOf(f.engine())->ActivateSurrender(); })
        .Then("the battle given up, its end screen's close button", {.until = EndScreenCloseButton, .atMost = Testing::kBattleFrames},
              [](Testing::ClientFrame& f) { f.Click(*EndScreenCloseButton(f)); })
        .When("the menu again", [](Testing::ClientFrame& f) { return PageReadyForBattle(f); }, [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    ASSERT_TRUE(client.Finished()) << client.Report();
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
    Testing::ClientWindow client(Options(data.path(), 8, true));
    client.options().autoplay = false;
    std::vector<const Game::GameSimulationContext*> battles;
    int64_t leftAt = -1;
    int menuFrames = 0;
    BattleByHand byHand;
    const auto contextOf = [](Testing::ClientFrame& f) -> Game::GameSimulationContext* {
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(f.engine());
        return coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    };
    const auto controlsOf = [](Testing::ClientFrame& f) {
        return dynamic_cast<Game::TrainerControls*>(Game::TrainerControlUI::instance(f.engine()));
    };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            Game::GameSimulationContext* context = contextOf(f);
            if (context && (battles.empty() || battles.back() != context)) battles.push_back(context);
        })
        .Then("the battle at frame 100, its controls shown",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::GameSimulationContext* context = contextOf(f);
                       if (!context) byHand.Step(f);
                       Game::TrainerControls* controls = controlsOf(f);
                       return context && context->lockstepSimulation->SimulationFrame() >= 100 && controls &&
                              controls->uiDisabler->ActiveInHierarchy();
                   },
               .atMost = Testing::kBattleFrames},
              [](Testing::ClientFrame& f) { f.Key(Platform::KeyCode::Escape); })
        .When("the exit menu open",
              [&](Testing::ClientFrame& f) {
                  const Game::ExpandingMenuUI::AnimState state = controlsOf(f)->exitMenuExpander->retractState();
                  EXPECT_NE(state, Game::ExpandingMenuUI::AnimState::Begin) << "a tap opens the menu";
                  return state == Game::ExpandingMenuUI::AnimState::Delaying;
              },
              [&](Testing::ClientFrame& f) {
                  leftAt = contextOf(f)->lockstepSimulation->SimulationFrame();
                  f.Key(Platform::KeyCode::Escape);
              })
        .When("the battle left", [&](Testing::ClientFrame& f) { return !contextOf(f); })
        // Two seconds on the menu, then the person closes the window.
        .When("two seconds on the menu", [&](Testing::ClientFrame& f) { return PageReadyForBattle(f) && ++menuFrames >= 40; },
              [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const Outcome run = Run(client);
    ASSERT_EQ(run.code, kClientExitRun) << run.err;
    EXPECT_TRUE(client.Finished()) << client.Report();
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
    Testing::ClientWindow client(Options(data.path(), 5, true));
    bool pushed = false;
    bool focusLost = false;
    bool savedAtFocusLoss = false;
    const auto close = [&](Testing::ClientFrame& f) {
        if (focusLost) {
            Platform::Logger log;
            Platform::Preferences reader(data.path() / "prefs.db", log);
            savedAtFocusLoss = reader.GetInt("WindowTestSetting", 0) == 7;
        }
        pushed = true;
        f.CloseWindow();
    };
    if (c.closeAtBattleFrame < 0) {
        client.Then("the first frame drawn", {}, close);
    } else {
        client
            .Then("the battle's frame " + std::to_string(c.closeAtBattleFrame),
                  {.until = [&](Testing::ClientFrame& f) { return BattleFrame(f.window) >= c.closeAtBattleFrame; },
                   .atMost = Testing::kBattleFrames},
                  [&](Testing::ClientFrame& f) {
                      // A change not yet saved, then the window loses focus: the preferences save.
                      Game::GameMaster::Services(f.engine()).prefs->SetInt("WindowTestSetting", 7);
                      ScreenTesting::PushWindowEvent(f.window, SDL_WINDOWEVENT_FOCUS_LOST);
                      focusLost = true;
                  })
            .Then("the focus lost", {}, close);
    }
    const Outcome closed = Run(client);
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
    Testing::ClientWindow client(options);
    client.EachFrame([&](Testing::ClientFrame&) { relay.Poll(); })
        .Then("the online battle at frame 100",
              {.until = [](Testing::ClientFrame& f) { return BattleFrame(f.window) >= 100; }, .atMost = Testing::kBattleFrames},
              [&](Testing::ClientFrame& f) {
                  pushed = true;
                  threadsInBattle = ThreadCount();
                  f.CloseWindow();
              });
    const Outcome closed = Run(client);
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
