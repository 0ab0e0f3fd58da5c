// drovn-client in its window, online against the fake game server and the loopback test relay:
// a battle won when the relay's scripted opponent gives up, its end screen drawn, and a click on
// the close button through SDL's event queue showing the victory reward overlay over it, whose
// two shields fly from the end screen to half their places (read mid-flight and at the end, and
// drawn in their blue over the darkened screen) before the menu comes back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/victory_reward_ui.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/card_of_the_day/card_of_day_voting_ui.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::VictoryWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TestRelay;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

using ScreenTesting::Rgb;
Rgb PixelOf(const Platform::Texture& shot, glm::vec2 at) {
    return ScreenTesting::PixelAt(shot, static_cast<int>(at.x), static_cast<int>(at.y));
}

// A step's frame on the way into the relay battle by hand, which the opponent gives up once it
// runs: whether the battle is under way.
bool IntoTheBattleUntilGivenUp(Testing::ClientFrame& f, TestRelay& relay, Testing::BattleByHand& byHand, bool& surrendered) {
    auto* relayBattle = dynamic_cast<Game::BattleRelayGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
    if (!relayBattle) {
        if (f.pmc() && f.pmc()->mainMenu) byHand.Step(f);
        return false;
    }
    if (!surrendered) surrendered = Testing::SurrenderOnceRunning(relay, relayBattle->gameSimulationContext.get());
    return true;
}

TEST(VictoryRewardWindowTest, AWonRelayBattlesCloseFliesTheShieldsOverTheEndScreenAndTheMenuComesBack) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);
    // The win took both towers.
    const json meta = json::parse(rules.metaText);
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true}, {"VictoryPoints", 10}, {"DestructionPoints", 2},
                                  {"Player", Testing::PlayerRecord("p1", meta)}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    // The player's way into the battle from the menu: the battle page's button, then the rune
    // screen's; a press in one frame, its release in the next.
    Testing::BattleByHand byHand;
    bool surrendered = false, blueShield = false, darkened = false, overEndScreen = false;
    glm::vec2 start{}, mid{}, landed{}, target{};
    float closedAt = 0;
    const auto overlayOf = [](Testing::ClientFrame& f) -> Game::VictoryRewardOverlay* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        return menu ? dynamic_cast<Game::VictoryRewardOverlay*>(menu->victoryRewardUI.get()) : nullptr;
    };
    client.EachFrame([&](Testing::ClientFrame&) { relay.Poll(); })
        .HurriedEndScreen(
            "the relay battle given up by the opponent, its end screen",
            [&](Testing::ClientFrame& f) { return IntoTheBattleUntilGivenUp(f, relay, byHand, surrendered); },
            [&](Testing::ClientFrame& f) {
                ASSERT_NE(overlayOf(f), nullptr);
                EXPECT_FALSE(overlayOf(f)->visible);
                f.QuickClick(f.endScreen()->closeButtonGroup->object());
            })
        .When("the shields' flight, then the menu",
              [&](Testing::ClientFrame& f) {
                  Game::VictoryRewardOverlay* overlay = overlayOf(f);
                  if (!overlay || !overlay->visible) return false;
                  const float now = static_cast<float>(f.engine().time().Now());
                  if (closedAt == 0) {
                      closedAt = now;
                      start = Platform::RectOf(overlay->towerLeftShield->object()).anchoredPosition();
                      target = {overlay->towerLeftShieldStartPos.x / 2, overlay->towerLeftShieldStartPos.y};
                      Game::GameplayHud* hud = f.hud();
                      overEndScreen = hud->endOfBattle->endGameUI && hud->endOfBattle->endGameUI->ActiveInHierarchy();
                  }
                  if (mid == glm::vec2{} && now - closedAt >= 0.03f + overlay->endGameMoveDuration / 2) {
                      mid = Platform::RectOf(overlay->towerLeftShield->object()).anchoredPosition();
                      // The shield in its blue over the dimmer, which has darkened the end screen.
                      const Platform::Texture shot = f.Screenshot();
                      const Rgb shield = PixelOf(shot, MiddleOf(overlay->towerLeftShield->object()));
                      blueShield = shield.b > shield.r + 80 && shield.b > shield.g + 40;
                      const Rgb corner = PixelOf(shot, {4, 4});
                      darkened = corner.r < 40 && corner.g < 40 && corner.b < 40;
                  }
                  return &f.engine().scenes().Active() == f.master()->menuScene;
              },
              [&](Testing::ClientFrame& f) {
                  landed = Platform::RectOf(overlayOf(f)->towerLeftShield->object()).anchoredPosition();
                  // Back on the menu, the player closes the window (it stays open until then).
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(overEndScreen);
    // The two shields were taken over from the end screen, where the left one sat left of centre
    // turned by 15 degrees; mid-flight it is on its way to half its place, and there when the
    // battle is left.
    EXPECT_LT(start.x, target.x);
    EXPECT_GT(mid.x, start.x);
    EXPECT_LT(mid.x, target.x);
    EXPECT_NEAR(landed.x, target.x, 0.5f);
    EXPECT_NEAR(landed.y, target.y, 0.5f);
    EXPECT_TRUE(blueShield);
    EXPECT_TRUE(darkened);
    EXPECT_EQ(json::parse(client.out())["winner"], "Player0");
}

// Back on the menu after a won battle, the battle page takes the rewards over from the overlay:
// its victory points first read the count before the battle, then count up to the new one.
TEST(VictoryRewardWindowTest, BackOnTheMenuTheBattlePageCountsTheVictoryPointsUpFromBeforeTheBattle) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    const Testing::OnlineRules rules;
    Testing::AnswerScriptedMatch(server, relay, rules);
    const json meta = json::parse(rules.metaText);
    json before = Testing::PlayerRecord("p1", meta), after = Testing::PlayerRecord("p1", meta);
    before["PlayerProgress"]["VictoryPoints"] = 100;
    after["PlayerProgress"]["VictoryPoints"] = 130;
    server.Standing("authenticate", Answer::Json({{"Player", before}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true}, {"VictoryPoints", 30}, {"DestructionPoints", 2}, {"Player", after}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    Testing::BattleByHand byHand;
    bool surrendered = false, battled = false;
    std::vector<std::string> shown;   // the page's victory points, each change once, after the battle
    const auto pageOf = [](Testing::ClientFrame& f) {
        return f.menu() ? dynamic_cast<Game::BattlePage*>(f.menu()->battleScreen.get()) : nullptr;
    };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            relay.Poll();
            Game::BattlePage* page = pageOf(f);
            if (!battled || !page || !page->victoryPointAmtLabel || &f.engine().scenes().Active() != f.master()->menuScene) return;
            const std::string& text = page->victoryPointAmtLabel->text();
            if (shown.empty() || shown.back() != text) shown.push_back(text);
        })
        .HurriedEndScreen(
            "the relay battle given up by the opponent, its end screen",
            [&](Testing::ClientFrame& f) { return IntoTheBattleUntilGivenUp(f, relay, byHand, surrendered); },
            [&](Testing::ClientFrame& f) {
                battled = true;
                f.QuickClick(f.endScreen()->closeButtonGroup->object());
            })
        .When("the menu", [&](Testing::ClientFrame& f) { return &f.engine().scenes().Active() == f.master()->menuScene; })
        .Then("the count to the new points",
              {.until = [&](Testing::ClientFrame& f) { return pageOf(f)->victoryPointAmtLabel->text() == "130"; }, .atMost = 600,
               .orGoOn = true})
        .CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "100") << "the points before the battle first";
    EXPECT_EQ(shown.back(), "130") << "counted up to the new points";
    EXPECT_GE(shown.size(), 3u) << "through the numbers between";
}

// A player of the card of the day's level, back on the menu after a battle, meets the vote for
// tomorrow's card (never at the start of a run): the three candidates turn up, a vote button's
// press reaches the server once and the vote fades away, not to return that day.
TEST(VictoryRewardWindowTest, BackOnTheMenuAfterABattleThePlayerVotesForTomorrowsCard) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TestRelay relay(Testing::ScriptedOpponentRelay());
    // The vote from the first display level on, so that the player (below the rune level) goes
    // straight from the battle page into the battle.
    Testing::OnlineRules rules;
    json battleRules = json::parse(rules.battleText);
    battleRules["MatchRuleset"]["CardOfTheDayMinPlayerDisplayLevel"] = 1;
    rules.battleText = battleRules.dump();
    Testing::AnswerScriptedMatch(server, relay, rules);
    const json meta = json::parse(rules.metaText);
    json record = Testing::PlayerRecord("p1", meta);
    server.Standing("authenticate", Answer::Json({{"Player", record}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    server.Standing("player/S1/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", true}, {"VictoryPoints", 10}, {"DestructionPoints", 2}, {"Player", record}}));
    server.Standing("getcardoftheday", Answer::Json({{"CardOfTheDay", 82}, {"CardsToVoteForTomorrow", {67, 75, 77}},
                                                     {"TimeStamp", "2030-06-01T12:00:00Z"}}));
    std::vector<std::string> votePaths;
    for (int i = 0; i < 3; ++i) {
        votePaths.push_back("cardoftheday/S1/" + std::to_string(i));
        server.Standing(votePaths.back(), Answer::Json({{"Succeeded", true}}));
    }

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 6));
    Testing::BattleByHand byHand;
    bool surrendered = false, battled = false, voteBeforeBattle = false, faded = false;
    std::vector<int32_t> candidates;
    const auto voteOf = [](Testing::ClientFrame& f) {
        return f.menu() ? dynamic_cast<Game::CardOfDayVotingScreen*>(f.menu()->cardOfDayVotingUI.get()) : nullptr;
    };
    const auto voteShown = [&](Testing::ClientFrame& f) { return voteOf(f) && voteOf(f)->disabler->IsDisplayed(); };
    client
        .EachFrame([&](Testing::ClientFrame& f) {
            relay.Poll();
            if (!battled && voteShown(f)) voteBeforeBattle = true;
        })
        .HurriedEndScreen(
            "the relay battle given up by the opponent, its end screen",
            [&](Testing::ClientFrame& f) { return IntoTheBattleUntilGivenUp(f, relay, byHand, surrendered); },
            [&](Testing::ClientFrame& f) {
                battled = true;
                f.QuickClick(f.endScreen()->closeButtonGroup->object());
            })
        .Then("the vote with its buttons",
              {.until = [&](Testing::ClientFrame& f) {
                   return voteShown(f) && voteOf(f)->votingOptions[1].voteButton->object().ActiveInHierarchy();
               },
               .atMost = 1200},
              [&](Testing::ClientFrame& f) {
                  f.Click(voteOf(f)->votingOptions[1].voteButton->object());
              })
        .Then("the vote's fade", {.until = [&](Testing::ClientFrame& f) { return !voteShown(f); }, .atMost = 300},
              [&](Testing::ClientFrame& f) {
                  faded = true;
                  candidates = f.pmc()->cardOfTheDayInfo->CardsToVoteForTomorrow.value_or(std::vector<int32_t>{});
              })
        .CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_FALSE(voteBeforeBattle) << "no vote at the start of the run";
    EXPECT_TRUE(faded);
    EXPECT_EQ(candidates, (std::vector<int32_t>{67, 75, 77}));
    size_t votes = 0;
    for (const std::string& path : votePaths) votes += server.RequestsTo(path).size();
    EXPECT_EQ(votes, 1u) << "one press, one vote";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::VictoryWindow
