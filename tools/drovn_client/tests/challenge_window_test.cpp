// drovn-client in its window, online against the fake game server and the loopback test relay: a
// player one win short of the end of a challenge opens the challenges page from the footer,
// enters the challenge battle from the track's battle button, wins it when the relay's scripted
// opponent gives up, closes the end screen, and is back on the track, which plays the win from
// the run as it stood (one win, the gold counter at one win's chest) to the finished run: the
// completion display comes up, and the click on its end chest, once it has settled, asks the
// server to open it, whose reply leaves the track for the list. A loss takes the same way in and
// gives the battle up through the battle's surrender menu: back on the track, the loss's mark
// drops into its slot. Every click goes through SDL's event queue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/menu/challenges/challenge_progress_ui.h"

namespace Quarrystone::Drovn::Tools::ChallengeWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;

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

// The fake game server and the relay of a player one win into the cup: the cup's rules, the
// player's record on login and the challenge battle's token.
class ChallengeWindowTest : public ::testing::Test {
protected:
    ChallengeWindowTest() {
        Testing::UseWindowDrivers();
        Testing::AnswerScriptedMatch(server, relay, rules);
        const json cups = {{"challengeRulesHash", "ch1"}, {"minPlayerLevel", 0}, {"Challenges", json::array({CupRule()})}};
        server.Standing("currentchallengerules/nocache", Answer::Json(cups));
        server.Standing("currentchallengerules/ch1", Answer::Json(cups));
        server.Standing("authenticate", Answer::Json({{"Player", Record(1)}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
        server.Standing("player/S1/joinchallengebattle/0",
                        Answer::Json({{"battleToken", relay.Token("G", "B", rules.battleVersion)}, {"isCancelable", true}}));
    }
    // The player's record with that many wins in the cup, its first win's reward claimed.
    json Record(int wins) const { return InTheCup(Testing::PlayerRecord("p1", meta), wins, {"CUP-->1"}); }

    FakeGameServer server;
    TestRelay relay{Testing::ScriptedOpponentRelay()};
    const Testing::OnlineRules rules;
    const json meta = json::parse(rules.metaText);
    TempFolder data;
};

Game::ChallengeProgressTrack* TrackOf(Testing::ClientFrame& f) {
    Game::MainMenu* menu = f.menu();
    Game::ChallengesUI* page = menu ? menu->challengeUI.get() : nullptr;
    return page ? dynamic_cast<Game::ChallengeProgressTrack*>(page->challengeProgressUI.get()) : nullptr;
}

bool OnMenu(Testing::ClientFrame& f) { return f.master() && &f.engine().scenes().Active() == f.master()->menuScene; }

// The footer's challenges button, once the menu has settled, until the track's battle button shows.
bool OnTheTrack(Testing::ClientFrame& f) {
    Game::MainMenu* menu = f.menu();
    Game::ChallengeProgressTrack* track = TrackOf(f);
    if (!menu || !OnMenu(f) || !track || menu->pageButtons.size() < 5 || !f.master()->okToLoadBattle) return false;
    if (menu->currentPage != 4) {
        if (f.frames() % 10 == 0) f.Click(menu->pageButtons[4]->object());
        return false;
    }
    return track->object().ActiveInHierarchy() && track->battleButton->ActiveInHierarchy();
}

TEST_F(ChallengeWindowTest, AChallengeBattleWonThroughTheRelayPlaysItsWinCompletesTheRunAndOpensItsChest) {
    // The win: the run's second.
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true}, {"VictoryPoints", 10}, {"DestructionPoints", 2}, {"Player", Record(2)}}));
    server.Standing("player/S1/openchallengechest",
                    Answer::Json({{"Succeeded", true}, {"Reward", {{"ChestId", 5}, {"Gold", 75}}},
                                  {"Player", Testing::PlayerRecord("p1", meta)}}));

    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    bool surrendered = false, battleEntered = false, countUpSeen = false, darkened = false;
    std::string goldBefore, goldAfter;
    const auto trackOf = TrackOf;
    const auto onMenu = OnMenu;
    client.EachFrame([&](Testing::ClientFrame&) { relay.Poll(); })
        .When("the challenges page with the track's battle button", OnTheTrack)
        .HurriedEndScreen(
            "the challenge battle given up by the opponent, its end screen",
            [&](Testing::ClientFrame& f) {
                auto* relayBattle = dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
                if (!relayBattle) {
                    Game::ChallengeProgressTrack* track = trackOf(f);
                    if (!battleEntered && f.frames() % 10 == 0 && track && track->battleButton->ActiveInHierarchy()) {
                        f.Click(*track->battleButton);
                        battleEntered = true;
                    }
                    return false;
                }
                if (!surrendered) surrendered = Testing::SurrenderOnceRunning(relay, relayBattle->gameSimulationContext.get());
                return true;
            },
            [](Testing::ClientFrame& f) { f.Click(f.endScreen()->closeButtonGroup->object()); })
        .When("the track's completion display",
              [&](Testing::ClientFrame& f) {
                  // Back on the track: the run as it stood before the win, then the win's count-up.
                  Game::ChallengeProgressTrack* track = trackOf(f);
                  if (!onMenu(f) || !track || !track->object().ActiveInHierarchy()) return false;
                  if (!countUpSeen && track->animateWinInProgress) {
                      countUpSeen = true;
                      goldBefore = track->currentGoldLabel->text();
                  }
                  return track->challengeCompleteShowing;
              })
        // The chest opens once the display has settled.
        // A new card's release popup the menu shows meanwhile (its time may come during a long
        // battle) is closed first, as a person does.
        .When("the end chest's button",
              [&](Testing::ClientFrame& f) { return !f.ClosingCardRelease() && trackOf(f)->challengeChestButton->interactable; },
              [&](Testing::ClientFrame& f) {
                  Game::ChallengeProgressTrack* track = trackOf(f);
                  goldAfter = track->currentGoldLabel->text();
                  // The fade has darkened the banner behind it.
                  const auto c = Platform::RectOf(track->bannerRect->object()).WorldCorners();
                  const glm::vec2 at{c[0].x + (c[2].x - c[0].x) * 0.3f, (c[0].y + c[2].y) / 2};
                  const ScreenTesting::Rgb banner = f.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
                  darkened = banner.r < 25 && banner.g < 25 && banner.b < 25;
                  f.Click(track->challengeChestButton->object());
              })
        .When("the chest opened, the reply moving the page to the list",
              [&](Testing::ClientFrame& f) {
                  return !server.RequestsTo("player/S1/openchallengechest").empty() && !trackOf(f)->object().ActiveInHierarchy();
              },
              [](Testing::ClientFrame& f) { f.CloseWindow(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(server.RequestsTo("player/S1/joinchallengebattle/0").size(), 1u);
    EXPECT_TRUE(countUpSeen) << "the win played on the track";
    EXPECT_EQ(goldBefore, "75") << "the chest of one win while the win plays";
    EXPECT_EQ(goldAfter, "100") << "and of two once it has played";
    EXPECT_TRUE(darkened);
    EXPECT_EQ(server.RequestsTo("player/S1/openchallengechest").size(), 1u);
}

// A loss: a player with one win and no loss in the cup gives the challenge battle up through the
// battle's own surrender menu (its button, then the confirm that fades in), closes the end screen
// and is back on the track, which shows the run as it stood (no loss mark) and then drops the
// loss's mark in: the first slot's mark lit in the loss colour, the other two slots empty, the
// run still open with its battle button.
TEST_F(ChallengeWindowTest, AChallengeBattleGivenUpPlaysItsLossOnTheTrack) {
    json after = Record(1);
    after["ChallengeState"]["Losses"] = 1;
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", false}, {"VictoryPoints", 0}, {"DestructionPoints", 0}, {"Player", after}}));

    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    bool battleEntered = false, lossSeen = false, markHiddenBefore = false;
    ScreenTesting::Rgb markPixel{0, 0, 0};
    std::vector<bool> marksLit;
    std::string winsRead;
    const auto confirm = [](Testing::ClientFrame& f) { return f.TryFind("Surrender/Container/Contents/Confirm"); };
    const auto toggle = [&](Testing::ClientFrame& f) -> Platform::GameObject* {
        Platform::GameObject* button = confirm(f);
        for (int up = 0; up < 3 && button; ++up) button = button->parent();
        return button;
    };
    client.EachFrame([&](Testing::ClientFrame&) { relay.Poll(); })
        .When("the challenges page with the track's battle button", OnTheTrack)
        .When("the battle's surrender button",
              [&](Testing::ClientFrame& f) {
                  if (!dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(f.engine()))) {
                      Game::ChallengeProgressTrack* track = TrackOf(f);
                      if (!battleEntered && f.frames() % 10 == 0 && track && track->battleButton->ActiveInHierarchy()) {
                          f.Click(*track->battleButton);
                          battleEntered = true;
                      }
                      return false;
                  }
                  Game::GameSimulationContext* battle = f.battle();
                  Platform::GameObject* button = toggle(f);
                  return battle && battle->score.gameRunning && battle->lockstepSimulation->SimulationFrame() >= 60 && button &&
                         button->ActiveInHierarchy();
              },
              [&](Testing::ClientFrame& f) { f.Click(*toggle(f)); })
        .When("the confirm faded in",
              [&](Testing::ClientFrame& f) {
                  Platform::GameObject* button = confirm(f);
                  auto* group = button ? button->parent()->Find<Platform::CanvasGroup>() : nullptr;
                  return group && group->alpha >= 0.99f;
              },
              [&](Testing::ClientFrame& f) { f.Click(*confirm(f)); })
        .HurriedEndScreen(
            "the battle given up, its end screen", [](Testing::ClientFrame& f) { return f.battle() != nullptr; },
            [](Testing::ClientFrame& f) { f.Click(f.endScreen()->closeButtonGroup->object()); })
        .When("the track's loss, played and redrawn",
              [&](Testing::ClientFrame& f) {
                  Game::ChallengeProgressTrack* track = TrackOf(f);
                  if (!OnMenu(f) || !track || !track->object().ActiveInHierarchy() || track->lossMarks.size() < 3) return false;
                  // Before the loss plays, the run as it stood: no mark in the first slot.
                  if (!lossSeen && track->lossPending) markHiddenBefore = !track->lossMarks[0]->object().ActiveInHierarchy();
                  if (track->animateLossInProgress) lossSeen = true;
                  // A new card's release popup the menu shows meanwhile is closed first, as a person does.
                  return lossSeen && !track->animateLossInProgress && !track->lossPending && !f.ClosingCardRelease();
              },
              [&](Testing::ClientFrame& f) {
                  Game::ChallengeProgressTrack* track = TrackOf(f);
                  for (const auto& mark : track->lossMarks) marksLit.push_back(mark->object().ActiveInHierarchy());
                  const glm::vec2 at = Testing::MiddleOf(track->lossMarks[0]->object());
                  markPixel = f.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
                  winsRead = track->winsLabel->text();
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(server.RequestsTo("player/S1/joinchallengebattle/0").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S1/getmatchreward/B/G").size(), 1u);
    EXPECT_TRUE(markHiddenBefore) << "the first slot stays empty until the loss plays";
    EXPECT_TRUE(lossSeen);
    EXPECT_EQ(marksLit, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(ScreenTesting::Near(markPixel, {230, 51, 38}, 30)) << markPixel;
    EXPECT_EQ(winsRead, "1") << "a loss leaves the wins";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ChallengeWindow
