// drovn-client in its window, online against the fake game server and the loopback test relay: a
// player one win short of the end of a challenge opens the challenges page from the footer,
// enters the challenge battle from the track's battle button, wins it when the relay's scripted
// opponent gives up, closes the end screen, and is back on the track, which plays the win from
// the run as it stood (one win, the gold counter at one win's chest) to the finished run: the
// completion display comes up, and the click on its end chest, once it has settled, asks the
// server to open it, whose reply leaves the track for the list. Every click goes through SDL's
// event queue.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/menu/challenges/challenge_progress_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::ChallengeWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

// Two wins end the run; the first carried a one-time reward of 100 gold.
json CupRule() {
    return {{"Id", "CUP"},
            {"GemEntryFee", 0},
            {"FirstEntryFree", true},
            {"StartDate", "2026-01-01T00:00:00Z"},
            {"EndDate", "2099-01-01T00:00:00Z"},
            {"DisplayName", {{"en", "Relay Cup"}}},
            {"MaxLosses", 3},
            {"MaxWins", 2},
            {"isStandard", true},
            {"OneTimeRewards", json::array({{{"WinsRequired", 1}, {"GoldAward", 100}}})},
            {"ChestContents", {{"GoldMinBase", 50}, {"GoldMinPerTier", 25}, {"CardCountBase", 3}, {"CardCountPerTier", 1}}}};
}

json InTheCup(json record, int wins, std::vector<std::string> claimed) {
    record["ChallengeState"] = {{"id", "CUP"}, {"Wins", wins}, {"Losses", 0}, {"Complete", false}};
    record["ChallengeHistory"] = {{"ClaimedChallengeRewards", claimed}, {"ChallengeEntryCount", {{"CUP", 1}}}};
    return record;
}

TEST(ChallengeWindowTest, AChallengeBattleWonThroughTheRelayPlaysItsWinCompletesTheRunAndOpensItsChest) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);
    const json meta = json::parse(rules.metaText);
    const json cups = {{"challengeRulesHash", "ch1"}, {"minPlayerLevel", 0}, {"Challenges", json::array({CupRule()})}};
    server.Standing("currentchallengerules/nocache", Answer::Json(cups));
    server.Standing("currentchallengerules/ch1", Answer::Json(cups));
    const json before = InTheCup(Testing::PlayerRecord("p1", meta), 1, {"CUP-->1"});
    server.Standing("authenticate", Answer::Json({{"Player", before}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    server.Standing("player/S1/joinchallengebattle/0",
                    Answer::Json({{"battleToken", relay.Token("G", "B", rules.battleVersion)}, {"isCancelable", true}}));
    // The win: the run's second.
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true},
                                  {"VictoryPoints", 10},
                                  {"DestructionPoints", 2},
                                  {"Player", InTheCup(Testing::PlayerRecord("p1", meta), 2, {"CUP-->1"})}}));
    server.Standing("player/S1/openchallengechest",
                    Answer::Json({{"Succeeded", true}, {"Reward", {{"ChestId", 5}, {"Gold", 75}}},
                                  {"Player", Testing::PlayerRecord("p1", meta)}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 6);

    enum class Step { ToChallenges, Battle, EndScreen, Back, Complete, Opened } step = Step::ToChallenges;
    // A press in one frame, its release in the next.
    std::optional<glm::vec2> pressed;
    const auto click = [&](Platform::SdlEngine& window, glm::vec2 at) {
        ScreenTesting::PushMouseMove(window, at);
        ScreenTesting::PushMouse(window, true, at);
        pressed = at;
    };
    bool surrendered = false, battleEntered = false, countUpSeen = false, darkened = false;
    int frames = 0;
    std::string goldBefore, goldAfter;
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        relay.Poll();
        if (pressed) {
            ScreenTesting::PushMouse(window, false, *pressed);
            pressed.reset();
            return;
        }
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        Game::ChallengesUI* page = menu ? menu->challengeUI.get() : nullptr;
        auto* track = page ? dynamic_cast<Game::ChallengeProgressTrack*>(page->challengeProgressUI.get()) : nullptr;
        auto* hud = master && master->pmc ? dynamic_cast<Game::GameplayHud*>(master->pmc->gameplayUI.get()) : nullptr;
        auto* relayBattle = dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(engine));
        const bool onMenu = master && &engine.scenes().Active() == master->menuScene;
        ++frames;
        switch (step) {
            case Step::ToChallenges: {
                // The footer's challenges button, once the menu has settled.
                if (!menu || !onMenu || !track || menu->pageButtons.size() < 5 || !master->okToLoadBattle) return;
                if (menu->currentPage != 4) {
                    if (frames % 10 == 0) click(window, MiddleOf(menu->pageButtons[4]->object()));
                    return;
                }
                if (!track->object().ActiveInHierarchy() || !track->battleButton->ActiveInHierarchy()) return;
                step = Step::Battle;
                return;
            }
            case Step::Battle: {
                if (!relayBattle) {
                    if (!battleEntered && frames % 10 == 0 && track && track->battleButton->ActiveInHierarchy()) {
                        click(window, MiddleOf(*track->battleButton));
                        battleEntered = true;
                    }
                    return;
                }
                Game::GameSimulationContext* context = relayBattle->gameSimulationContext.get();
                if (!surrendered) surrendered = Testing::SurrenderOnceRunning(relay, context);
                if (!hud || !hud->EndGameShown()) return;
                engine.time().SetScale(4.0f);
                step = Step::EndScreen;
                return;
            }
            case Step::EndScreen: {
                Game::EndGameUI& screen = *hud->endGameUI->Find<Game::EndGameUI>();
                if (!screen.closeButtonGroup->object().ActiveInHierarchy()) return;
                engine.time().SetScale(1.0f);
                click(window, MiddleOf(screen.closeButtonGroup->object()));
                step = Step::Back;
                return;
            }
            case Step::Back: {
                // Back on the track: the run as it stood before the win, then the win's count-up.
                if (!onMenu || !track || !track->object().ActiveInHierarchy()) return;
                if (!countUpSeen && track->animateWinInProgress) {
                    countUpSeen = true;
                    goldBefore = track->currentGoldLabel->text();
                }
                if (!track->challengeCompleteShowing) return;
                step = Step::Complete;
                return;
            }
            case Step::Complete: {
                // The chest opens once the display has settled.
                if (!track->challengeChestButton->interactable) return;
                goldAfter = track->currentGoldLabel->text();
                {
                    // The fade has darkened the banner behind it.
                    const auto c = Platform::RectOf(track->bannerRect->object()).WorldCorners();
                    const glm::vec2 at{c[0].x + (c[2].x - c[0].x) * 0.3f, (c[0].y + c[2].y) / 2};
                    const ScreenTesting::Rgb banner =
                        ScreenTesting::PixelAt(window.Screenshot(), static_cast<int>(at.x), static_cast<int>(at.y));
                    darkened = banner.r < 25 && banner.g < 25 && banner.b < 25;
                }
                click(window, MiddleOf(track->challengeChestButton->object()));
                step = Step::Opened;
                return;
            }
            case Step::Opened:
                if (server.RequestsTo("player/S1/openchallengechest").empty()) return;
                if (track->object().ActiveInHierarchy()) return;   // the reply moves the page to the list
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Opened) << err.str();
    EXPECT_EQ(server.RequestsTo("player/S1/joinchallengebattle/0").size(), 1u);
    EXPECT_TRUE(countUpSeen) << "the win played on the track";
    EXPECT_EQ(goldBefore, "75") << "the chest of one win while the win plays";
    EXPECT_EQ(goldAfter, "100") << "and of two once it has played";
    EXPECT_TRUE(darkened);
    EXPECT_EQ(server.RequestsTo("player/S1/openchallengechest").size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ChallengeWindow
