// drovn-client in its window, online against the fake game server: the player opens the replay
// list from the battle page's options dropdown, finds their battle from the server's headers under
// the own tab, watches it (the log is fetched and the replay scene plays it), leaves it by the
// replay controls' exit and is back in the menu, whose list asks for the headers again. A stored
// bot battle watched from the list, at normal and at fast speed, and from a replay shared in the
// clan chat, plays to its end with the replay checker's frame hashes, and its end screen leaves to
// the menu.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/coordinators/game_replayer.h"
#include "battle/coordinators/tests/support/replay_fixtures.h"
#include "battle/simulation/game_simulation_manager.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/text/localization.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/battle_controls.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/lines/clan_lines.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/replays/replay_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::ReplaysWindow {
namespace {

namespace SDD = Drovn::SharedDataDefinitions;
using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
// Scene build indices, compared with BuildIndex() of the active scene in the steps below. If the
// client's scene order changes, these two must change with it.
constexpr int32_t kReplayScene = 4;
constexpr int32_t kMenuScene = 1;

using Testing::FindNamed;

// Null until the frame has a pmc, so steps that may run before the menu stands test the result
// first.
Game::MainMenuUI* MenuOf(Testing::ClientFrame& f) { return f.pmc() ? f.pmc()->mainMenu.get() : nullptr; }
Game::OptionsDropdownScreen* DropdownOf(Testing::ClientFrame& f) {
    // The cast gives null both when no dropdown exists yet and when the instance is of another
    // type, so one null test covers both cases.
    return dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(f.engine()));
}
// Dereferences the menu and its battle screen unchecked. Call it only after a step has seen both,
// or behind a MenuOf test; the list itself may still be null.
Game::ReplayScreen* ListOf(Testing::ClientFrame& f) {
    return dynamic_cast<Game::ReplayScreen*>(MenuOf(f)->battleScreen->replayPopup.get());
}

// A click made again every 20 frames until `done` (the window system may drop the first).
bool ClickUntil(Testing::ClientFrame& f, int& settle, Platform::GameObject* target, bool done) {
    // `done` is worked out by the caller before the call, so a frame that already shows the result
    // makes no further click. A button that toggles would otherwise be pressed back again.
    if (done) return true;
    // settle moves on only while there is a target. Starting from 0 with no other counting, clicks
    // fall on the first call and then on every twentieth.
    if (target && settle++ % 20 == 0) f.QuickClick(*target);
    return false;
}

// The player's way to their own battles: the battle page's options dropdown, its Replays entry,
// then the list's own tab once the list holds a battle (the featured tab shows first); `atOwnTab`
// acts there.
void ToTheOwnTab(Testing::ClientWindow& client, int& settle, Testing::ClientWindow::Action atOwnTab) {
    // Each step counts from its own zero. The counter belongs to the caller and is held by
    // reference, so it must live until client.Run() has returned, since the steps run there and
    // not here.
    const auto restart = [&settle](Testing::ClientFrame&) { settle = 0; };
    client
        .When("the options button's dropdown",
              [&settle](Testing::ClientFrame& f) {
                  Game::MainMenuUI* menu = MenuOf(f);
                  // The count stands last in the condition, so it advances only on frames where
                  // the battle page is up and the social login is done. The first click thus waits
                  // for 20 such frames.
                  if (!menu || !menu->battleScreen || !menu->socialAuthDone || !menu->battleScreen->object().ActiveInHierarchy() ||
                      ++settle < 20)
                      return false;
                  Game::OptionsDropdownScreen* dropdown = DropdownOf(f);
                  // The wait above and ClickUntil both advance settle. The first click comes at
                  // 20, which leaves 21; the next frames arrive here with 22, 24 and so on, and
                  // the click is repeated at 40, ten frames later.
                  return ClickUntil(f, settle, FindNamed(menu->battleScreen->object(), "OptionsButton"),
                                    dropdown && dropdown->disabler->IsDisplayed());
              },
              restart)
        .When("the replay list",
              [&settle](Testing::ClientFrame& f) {
                  Game::OptionsDropdownScreen* dropdown = DropdownOf(f);
                  Game::ReplayScreen* list = ListOf(f);
                  // The count passes here at 10, but ClickUntil clicks only on multiples of 20.
                  // With two counts a frame, the values go 10, 12, up to 20, and the Replays entry
                  // is clicked five frames after the wait ends.
                  if (!dropdown || !list || ++settle < 10) return false;
                  return ClickUntil(f, settle, FindNamed(dropdown->dropdownContainer->object(), "Replays"), list->disabler->IsDisplayed());
              },
              restart)
        .When("the own tab's battle",
              [&settle](Testing::ClientFrame& f) {
                  Game::ReplayScreen* list = ListOf(f);
                  // The list shows before the server's headers are in it. Waiting for an item
                  // means that the own tab is opened on a filled list, and that the next steps can
                  // use item 0.
                  if (list->replayDisplayItems.empty()) return false;
                  // No separate wait here, so settle grows by one a frame and the tab is clicked
                  // at once, then every 20 frames until its display is active.
                  return ClickUntil(f, settle, &list->replaysButton->object(), list->replayDisplay->ActiveSelf());
              },
              std::move(atOwnTab));
}

TEST(ReplaysWindowTest, ThePlayerWatchesTheirBattleFromTheListAndComesBackToTheMenu) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    server.Standing("authenticate", Testing::AnswerPlayer(server, rules, "S1", "p1", 10));
    // The player's battle: p1 against the second bundled commander, given up by the opponent.
    SDD::BattleLog log = Game::Testing::LogWithTurns({{0, {}}, {3, {Game::Testing::Surrender(1)}}}, 11, "G1");
    // The score and the winner below are set on this copy, which only the header list serves. They
    // give the list a finished battle to show.
    SDD::BattleHeader header = *log.header;
    (*header.players)[0].PlayerProfileID = "p1";
    header.playerDestructionPoints = std::vector<int32_t>{3, 0};
    header.winningPlayer = SDD::WinningPlayer::Player0;
    // Used both to register the answer and to count the requests, so the two cannot drift apart.
    const std::string headers = "getplayerbattleheaders/p1";
    server.Standing(headers, Answer::Text(Json::WriteJson(std::vector<SDD::BattleHeader>{header})));
    // The battle id in the path is the one given to the log above. The client has to put the same
    // path together from the list's header, or the request count at the end of the test is not 1.
    server.Standing("getbattlelogwithversion/G1/1.15.76", Answer::Text(Json::WriteJson(log)));

    TempFolder data;
    // Declared after the server, the rules and the data folder, so it is destroyed before them and
    // they outlast the client that uses them.
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    int settle = 0;
    bool ownTabListed = false, replaySceneLoaded = false, replayCoordinator = false;
    const auto restart = [&](Testing::ClientFrame&) { settle = 0; };
    const auto scene = [](Testing::ClientFrame& f) { return f.engine().scenes().Active().BuildIndex(); };
    ToTheOwnTab(client, settle, [&](Testing::ClientFrame& f) {
        // Read at the moment the own tab opens, because the item is gone once the scene changes.
        // An item still marked as featured would mean the wrong tab is showing.
        ownTabListed = !ListOf(f)->replayDisplayItems[0]->featured;
        settle = 0;
    });
    client
        .When("the replay scene",
              [&](Testing::ClientFrame& f) {
                  // The scene is tested before the list is touched. While neither the menu nor the
                  // replay scene is active, the step just waits, as there is no menu to look into.
                  if (scene(f) == kReplayScene) return true;
                  if (scene(f) != kMenuScene || !MenuOf(f)) return false;
                  Game::ReplayScreen* list = ListOf(f);
                  // The first Watch click is made at once and repeated every 40 frames, but only
                  // while the menu scene is still active and the list has an item.
                  if (list && !list->replayDisplayItems.empty() && settle++ % 40 == 0)
                      f.QuickClick(*FindNamed(list->replayDisplayItems[0]->object(), "Watch"));
                  return false;
              },
              [&](Testing::ClientFrame&) {
                  replaySceneLoaded = true;
                  settle = 0;
              })
        .When("the menu scene again",
              [&](Testing::ClientFrame& f) {
                  // Tested first, so replayCoordinator below keeps the value read on the last
                  // counted frame of the replay scene and is not overwritten in the menu.
                  if (scene(f) == kMenuScene) return true;
                  auto* controls = Game::ReplayControlUI::instance(f.engine())
                                       ? dynamic_cast<Game::ReplayControls*>(Game::ReplayControlUI::instance(f.engine()))
                                       : nullptr;
                  // The controls appear some time after the scene does. Counting begins with them,
                  // which lets the replay run for 40 frames before it is left.
                  if (!controls || ++settle < 40) return false;
                  // The cast fails for any other kind of coordinator, so this shows that the scene
                  // was set up for a replay and not for a live game.
                  replayCoordinator = dynamic_cast<Game::ReplayGameCoordinator*>(Game::GameCoordinator::instance(f.engine())) != nullptr;
                  // The controls' menu unfolded, then its exit.
                  if (settle % 40 == 0) {
                      // One click every 40 frames, chosen by the menu's state at that time: at 40
                      // the menu is closed and is unfolded, at 80 it is open and the exit is
                      // pressed. If the first click is lost, 80 unfolds it and 120 exits.
                      const bool open = controls->expandingMenu && controls->expandingMenu->isOpen();
                      f.QuickClick(open ? controls->exitButton->object() : controls->menuButton->object());
                  }
                  return false;
              },
              restart)
        .Then("the list's second ask for the headers",
              {.until = [&](Testing::ClientFrame&) { return server.RequestsTo(headers).size() >= 2; }, .atMost = 400, .orGoOn = true},
              [](Testing::ClientFrame& f) { f.Quit(); });
    // Everything chained above is run here; until this call the flags still have their starting
    // values. The exit code is checked before the script's progress, so a failed run reports the
    // client's error text first.
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(ownTabListed);
    EXPECT_TRUE(replaySceneLoaded);
    EXPECT_TRUE(replayCoordinator) << "the scene plays the replay";
    // The Watch button may have been clicked more than once, yet the log must have been fetched a
    // single time.
    EXPECT_EQ(server.RequestsTo("getbattlelogwithversion/G1/1.15.76").size(), 1u);
    // One request for the first opening of the list, one after the return from the replay.
    EXPECT_EQ(server.RequestsTo(headers).size(), 2u) << "the list asked again on the way back";
}

// ----- a stored bot battle, watched to its end -----

constexpr const char* kBotBattle = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
// Repeats the id of kBotBattle inside the path, so the two constants must be changed together.
constexpr const char* kBotBattleLog = "getbattlelogwithversion/3f2504e0-4f89-11d3-9a0c-0305e82c3301/1.15.76";

// A battle of the two bundled commanders' bots, recorded as `drovn-replay bots` records it (the
// checker's library, every entry numbered 0, the outcome in the log), player 0 being the
// logged-in player "p1"; and the replay checker's run of the stored log.
struct StoredBattle {
    SDD::BattleLog log;
    std::string text;   // the log as the server serves it
    // One hash for each simulation frame of the checker's run, in frame order;
    // ExpectTheCheckersBattle compares them index by index.
    std::vector<uint64_t> hashes;
    Game::CompletionInfo outcome;
    // The checker's last simulation frame. The tests hold it against the number of hashes the
    // window produced: with 1500 here, the client must have 1500 hashes.
    int32_t frames = 0;
};

// Plays the battle twice, once to record it and once to replay the recorded log. The hashes,
// outcome and frame count come from the second run, so the client is compared with a replay of the
// same text it downloads.
StoredBattle RecordBotBattle() {
    Game::GameReplayer recorder;
    // A log without turns, giving only the battle's setting. The bots' play fills in the rest, and
    // the result is taken from recorder.log, not from this object.
    SDD::BattleLog blank = Game::Testing::LogWithTurns({}, 5, kBotBattle);
    blank.lockstepFrameActions.emplace();
    (*blank.header->players)[0].PlayerProfileID = "p1";
    // The winner and the minimum length asserted in the list test belong to exactly these inputs.
    // Other seeds can give another battle and make those assertions fail.
    recorder.PlayBotVsBotGame(blank, Game::Testing::BundledRuleset(), {}, std::array<uint32_t, 2>{5, 6});
    StoredBattle battle;
    battle.log = recorder.log;
    battle.text = Json::WriteJson(battle.log);
    // The checker replays what the server serves, read back as the client reads it.
    Game::GameReplayer checker;
    // Every entry has the number 0, so the numbers say nothing about sequence. The order in which
    // the entries are listed is the one to keep.
    std::optional<SDD::BattleLog> served = SDD::ReadBattleLog(battle.text, SDD::BattleLogTurnOrder::AsListed);
    // The replay runs only if the text could be read. EXPECT is used because gtest's ASSERT macros
    // need a function that returns void, and this one returns the battle.
    EXPECT_TRUE(served && checker.ReplayGame(*served, Game::Testing::BundledRuleset(), false, {}));
    battle.hashes = checker.simulationFrameHashes();
    battle.outcome = checker.completionInfo;
    battle.frames = checker.lastSimulationFrame;
    return battle;
}

// What the replay scene showed and computed of the battle.
struct Watched {
    bool sceneLoaded = false;
    // Starts at 0, which is neither of the two speeds the list test accepts, so a run that never
    // recorded the speed fails there.
    float speed = 0;                      // the time scale while the battle ran
    // Copied out while the battle still exists, since the checks run after the client has left the
    // scene and quit.
    std::vector<uint64_t> hashes;         // every frame's, at the battle's end
    int64_t frames = 0;
    SDD::WinningPlayer winner = SDD::WinningPlayer::Draw;
    std::string outcomeText;              // the end screen's outcome
    bool backInMenu = false;
};

enum class Speed { Normal, Fast };
enum class LeaveBy { EndScreensClose, Escape };

Game::ReplayControls* ControlsOf(Testing::ClientFrame& f) {
    return dynamic_cast<Game::ReplayControls*>(Game::ReplayControlUI::instance(f.engine()));
}
// Null when there is no coordinator or when it is not a replay's, so the steps can poll it from
// any scene.
Game::ReplayGameCoordinator* ReplayOf(Testing::ClientFrame& f) {
    return dynamic_cast<Game::ReplayGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
}

// The replay scene's part of a watch: the speed chosen on the replay controls, the battle run to
// its end with its hashes read, the end screen's outcome read once it shows it, and the way out.
void WatchToTheEnd(Testing::ClientWindow& client, Watched& watched, Speed speed, LeaveBy leaveBy, int32_t frames) {
    int settle = 0;
    client
        // The log's fetch is answered on the wall clock, which a loaded machine's frames can outrun.
        .Then("the replay running",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       // The coordinator can exist before its simulation context, and the context
                       // before the game runs. Each is tested before the next is read.
                       Game::ReplayGameCoordinator* replay = ReplayOf(f);
                       return f.engine().scenes().Active().BuildIndex() == kReplayScene && replay &&
                              replay->gameSimulationContext && replay->gameSimulationContext->score.gameRunning;
                   },
               .atMost = 30000},
              [&](Testing::ClientFrame&) {
                  watched.sceneLoaded = true;
                  settle = 0;
              })
        .When("the replay controls' speed",
              [&, speed](Testing::ClientFrame& f) {
                  // At normal speed the step passes at once and presses nothing, so the recorded
                  // scale is the one the replay started with.
                  if (speed == Speed::Normal) return true;
                  Game::ReplayControls* controls = ControlsOf(f);
                  // The fast button's effect is read from the engine's clock, not assumed from the
                  // click. 3 is exact as a float, so a plain comparison works.
                  if (f.engine().time().Scale() == 3.0f) return true;
                  // The controls' menu unfolded, then its fast button.
                  if (controls && ++settle % 20 == 0) {
                      const bool open = controls->expandingMenu && controls->expandingMenu->isOpen();
                      f.QuickClick(open ? controls->fastButton->object() : controls->menuButton->object());
                  }
                  return false;
              },
              [&](Testing::ClientFrame& f) { watched.speed = f.engine().time().Scale(); })
        .Then("the battle's end",
              {.until = [](Testing::ClientFrame& f) { return f.battle() && f.battle()->score.gameComplete; },
               .atMost = frames + 600},
              [&](Testing::ClientFrame& f) {
                  // The step's condition has already seen a battle with a complete score, so the
                  // pointer is valid here.
                  const Game::GameSimulationContext& context = *f.battle();
                  // A cast to a reference throws if the manager is of another type, so a wrong
                  // simulation ends the run instead of yielding an empty hash list.
                  watched.hashes = dynamic_cast<const Game::GameSimulationManager&>(*context.simulationManager).simulationFrameHashes();
                  // The simulation's own count, taken apart from the hash list, so that a frame
                  // without a hash would show up as a difference between the two.
                  watched.frames = context.lockstepSimulation->SimulationFrame();
                  watched.winner = context.score.winner;
              })
        .HurriedEndScreen(
            "the end screen", [](Testing::ClientFrame&) { return true; },
            [&, leaveBy](Testing::ClientFrame& f) {
                watched.outcomeText = f.endScreen()->outcomeLabel->text();
                // For the Escape case the end screen is left open, and the two key steps that
                // follow do the leaving.
                if (leaveBy == LeaveBy::EndScreensClose) f.Click(f.endScreen()->closeButton->object());
            })
        .Then("Escape held", {}, [leaveBy](Testing::ClientFrame& f) {
            // Both key steps are always in the script and do nothing when the close button was
            // used. Press and release are kept apart so that the client has frames in which the
            // key is down.
            if (leaveBy == LeaveBy::Escape) Game::ScreenTesting::PushKey(f.window, true, Platform::KeyCode::Escape);
        })
        .Then("Escape let go", {.atLeast = 2}, [leaveBy](Testing::ClientFrame& f) {
            if (leaveBy == LeaveBy::Escape) Game::ScreenTesting::PushKey(f.window, false, Platform::KeyCode::Escape);
        })
        .Then("the menu scene again",
              {.until = [](Testing::ClientFrame& f) {
                   // The active scene alone is not enough: the menu must also be standing and the
                   // master ready to load a battle, so a return that stops halfway does not count.
                   return f.engine().scenes().Active().BuildIndex() == kMenuScene && f.master()->okToLoadBattle && f.MenuStands();
               },
               .atMost = 600},
              [&](Testing::ClientFrame& f) {
                  watched.backInMenu = true;
                  f.Quit();
              });
}

// The outcome the end screen names for the watched side 0.
std::string ExpectedOutcome(Platform::Engine& engine, SDD::WinningPlayer winner) {
    // Seen from side 0, the logged-in player: Player0 winning is a victory, Player1 winning a
    // defeat, anything else a draw.
    const char* key = winner == SDD::WinningPlayer::Player0 ? "Victory" : winner == SDD::WinningPlayer::Player1 ? "Defeat" : "Draw";
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    // Without a localized text the key itself is expected, so an empty lookup gives "Victory" and
    // not an empty string.
    return text.empty() ? key : text;
}

// An ASSERT that fails in here leaves only this function; the calling test goes on with its
// remaining checks.
void ExpectTheCheckersBattle(const StoredBattle& battle, const Watched& watched) {
    EXPECT_TRUE(watched.sceneLoaded);
    // The count is compared before the hashes. A client that stopped early would otherwise pass
    // the loop below, which runs only over the hashes it has.
    ASSERT_EQ(static_cast<int64_t>(watched.hashes.size()), battle.frames) << "every frame of the stored battle";
    EXPECT_EQ(watched.frames, battle.frames);
    EXPECT_EQ(watched.winner, battle.outcome.winner);
    // The winner is held against the recorded log as well as the checker's replay, so recording,
    // checking and watching must all agree.
    EXPECT_EQ(watched.winner, battle.log.header->winningPlayer) << "the log's outcome";
    for (size_t i = 0; i < watched.hashes.size(); ++i)
        ASSERT_EQ(watched.hashes[i], battle.hashes[i]) << "the first frame whose hash differs from the checker's: " << i;
    EXPECT_TRUE(watched.backInMenu);
}

// The closing summary of the run names the replay's frames, outcome and final hash.
void ExpectTheSummaryOfTheReplay(const std::string& out, const StoredBattle& battle) {
    // Only the first line of the output is parsed as JSON. If there is no line break, find returns
    // npos and substr takes the whole text.
    const nlohmann::json summary = nlohmann::json::parse(out.substr(0, out.find('\n')));
    // A missing key yields the given default, here an empty string, so the comparison fails with
    // the output printed instead of throwing.
    EXPECT_EQ(summary.value("replay", std::string()), kBotBattle) << out;
    EXPECT_EQ(summary.value("frames", int64_t{0}), battle.frames) << out;
    EXPECT_EQ(summary.value("winner", std::string()), Json::EnumName(battle.outcome.winner).value_or("?")) << out;
    EXPECT_EQ(summary.value("reason", std::string()), Json::EnumName(battle.outcome.completedReason).value_or("?")) << out;
    // back() needs at least one hash. The calling test has asserted a battle of more than 1000
    // frames before it comes here.
    EXPECT_EQ(summary.value("finalHash", uint64_t{0}), battle.hashes.back()) << out;
}

struct WatchCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as gtest requires.
    const char* name;
    Speed speed;
    LeaveBy leaveBy;
};

class StoredBattleFromTheList : public ::testing::TestWithParam<WatchCase> {};

TEST_P(StoredBattleFromTheList, PlaysToItsEndWithTheCheckersFramesAndLeavesToTheMenu) {
    Testing::UseWindowDrivers();
    const StoredBattle battle = RecordBotBattle();
    // Stops the test if the recording or the checker's replay came to little or nothing, before a
    // window is opened for it.
    ASSERT_GT(battle.frames, 1000);
    ASSERT_EQ(battle.outcome.winner, SDD::WinningPlayer::Player0) << "the seeds' battle, a win for player 0";
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    server.Standing("authenticate", Testing::AnswerPlayer(server, rules, "S1", "p1", 10));
    // The list gets the recorded log's own header, so the item that is clicked leads to the battle
    // served on the next line.
    server.Standing("getplayerbattleheaders/p1", Answer::Text(Json::WriteJson(std::vector<SDD::BattleHeader>{*battle.log.header})));
    server.Standing(kBotBattleLog, Answer::Text(battle.text));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    int settle = 0;
    std::string expectedOutcome;
    ToTheOwnTab(client, settle, [&](Testing::ClientFrame& f) {
        // The localized text needs the client's engine, which is at hand inside a step. It is kept
        // for the comparison after the run.
        expectedOutcome = ExpectedOutcome(f.engine(), battle.outcome.winner);
        settle = 0;
    });
    client
        .When("the replay scene", [&](Testing::ClientFrame& f) {
            if (f.engine().scenes().Active().BuildIndex() == kReplayScene) return true;
            // ListOf may only be called with a menu present, so the scene and the menu are tested
            // first; otherwise list is null and nothing is clicked.
            Game::ReplayScreen* list = f.engine().scenes().Active().BuildIndex() == kMenuScene && MenuOf(f) ? ListOf(f) : nullptr;
            if (list && !list->replayDisplayItems.empty() && settle++ % 40 == 0)
                f.QuickClick(*FindNamed(list->replayDisplayItems[0]->object(), "Watch"));
            return false;
        });
    Watched watched;
    WatchToTheEnd(client, watched, GetParam().speed, GetParam().leaveBy, battle.frames);
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    // The normal case shows that the speed stays at 1 when no button is pressed, the fast case
    // that the button's 3 was in force.
    EXPECT_EQ(watched.speed, GetParam().speed == Speed::Fast ? 3.0f : 1.0f);
    ExpectTheCheckersBattle(battle, watched);
    EXPECT_EQ(watched.outcomeText, expectedOutcome) << "the end screen names the log's outcome";
    EXPECT_EQ(server.RequestsTo(kBotBattleLog).size(), 1u);
    ExpectTheSummaryOfTheReplay(client.out(), battle);
}

// Two runs cover both speeds and both ways out, but not all four pairings: closing by the button
// is tried at normal speed and Escape at fast speed.
INSTANTIATE_TEST_SUITE_P(Speeds, StoredBattleFromTheList,
                         ::testing::Values(WatchCase{"NormalSpeedClosedByTheEndScreen", Speed::Normal, LeaveBy::EndScreensClose},
                                           WatchCase{"FastLeftByEscape", Speed::Fast, LeaveBy::Escape}),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// The same battle shared in the clan chat: the row's info button asks the server for its header
// and opens the replay popup, whose watch button plays it.
TEST(ReplaysWindowTest, AReplaySharedInTheClanChatIsWatchedFromItsPopupToTheCheckersFrames) {
    Testing::UseWindowDrivers();
    const StoredBattle battle = RecordBotBattle();
    FakeGameServer server;
    Game::Testing::FakeChatServer chat;
    // The same text is handed to GotClanChatToken below; the client's session and the chat
    // server's must agree.
    chat.sessionToken = "session-1";
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    server.Standing("authenticate", Testing::AnswerPlayer(server, rules, "S1", "p1", 10));
    server.Standing(std::string("getbattleheader/") + kBotBattle, Answer::Text(Json::WriteJson(*battle.log.header)));
    server.Standing(kBotBattleLog, Answer::Text(battle.text));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    // Null as long as the menu, its clan screen or the hub is missing. It also serves as the
    // condition for ToMenu, where a non-null pointer counts as reached.
    const auto hubOf = [](Testing::ClientFrame& f) {
        Game::MainMenu* menu = f.menu();
        return menu && menu->clanScreen ? dynamic_cast<Game::ClanHub*>(menu->clanScreen->clanHub.get()) : nullptr;
    };
    const auto rowOf = [&](Testing::ClientFrame& f) -> Game::ClanReplayMessageUI* {
        Game::ClanHub* hub = hubOf(f);
        if (!hub || !hub->list) return nullptr;
        // Takes the first replay row that is active in the scene. Entries of other kinds fail the
        // cast, and hidden rows are passed over because they cannot be clicked.
        for (const auto& entry : hub->list->entryUIs)
            if (auto* row = dynamic_cast<Game::ClanReplayMessageUI*>(entry.get()); row && row->object().ActiveInHierarchy()) return row;
        return nullptr;
    };
    const auto popupOf = [&](Testing::ClientFrame& f) {
        Game::ClanHub* hub = hubOf(f);
        return hub ? dynamic_cast<Game::ClanReplayPopup*>(hub->replayPopup.get()) : nullptr;
    };
    std::string popupScore, expectedOutcome;
    int settle = 0;
    // The chat server is pumped from the client's own frame loop, so its messages move on the same
    // thread as the steps.
    client.EachFrame([&](Testing::ClientFrame&) { chat.Pump(); })
        .ToMenu(hubOf, [&](Testing::ClientFrame& f) {
            // The player is in a clan; the game server would hand out this chat token.
            Game::PlayerModelCoordinator* pmc = f.pmc();
            // The clan and the level are written to the player before the clan screen is
            // initialized with the same pmc, and the chat token comes last.
            pmc->player->ClanID = "clan-1";
            pmc->player->PlayerProgress->Level = 3;
            f.menu()->clanScreen->Initialize(pmc);
            pmc->GotClanChatToken(chat.Token(), "session-1");
        })
        .When("the clan chat available", [](Testing::ClientFrame& f) { return f.pmc()->ClanChatIsAvailable(); },
              [&](Testing::ClientFrame& f) {
                  // A clan mate shares the battle.
                  SDD::ReplayDisplayPayload display;
                  display.ShareMessage = "look at this";
                  display.P1DisplayName = (*battle.log.header->players)[0].DisplayName;
                  display.P2DisplayName = (*battle.log.header->players)[1].DisplayName;
                  SDD::ClanMessage shared;
                  shared.id = "m1";
                  shared.messageType = SDD::ClanMessageType::ShareReplay;
                  shared.InitiatingPlayer = "pp-2";
                  shared.PlayerName = "Bo";
                  // The row carries only the battle's id. The header registered above under that
                  // id gives the popup its data, and the log is fetched when the battle is
                  // watched.
                  shared.ReplayID = kBotBattle;
                  // The display data is JSON of its own, stored as a string within the message, so
                  // it is written separately before the message is pushed.
                  shared.MessageText = Json::WriteJson(display);
                  chat.Push(shared);
                  SDD::ClanMessage beat;
                  beat.messageType = SDD::ClanMessageType::HeartBeat;
                  chat.Push(beat);
                  f.Click(f.menu()->pageButtons[3]->object());
              })
        .When("the shared replay's row on the clan page",
              [&](Testing::ClientFrame& f) { return f.frames() > 40 && rowOf(f) != nullptr; },
              [&](Testing::ClientFrame& f) {
                  expectedOutcome = ExpectedOutcome(f.engine(), battle.outcome.winner);
                  f.Click(*FindNamed(rowOf(f)->object(), "Info"));
              })
        .Then("the replay popup",
              {.until = [&](Testing::ClientFrame& f) { return popupOf(f) && popupOf(f)->object().ActiveInHierarchy(); }, .atMost = 200},
              [&](Testing::ClientFrame& f) {
                  // Read while the popup is open, since the replay scene replaces the page it
                  // belongs to.
                  popupScore = popupOf(f)->scoreText->text();
                  settle = 0;
              })
        .When("the replay scene", [&](Testing::ClientFrame& f) {
            if (f.engine().scenes().Active().BuildIndex() == kReplayScene) return true;
            Game::ClanReplayPopup* popup = popupOf(f);
            // The popup may still be held after it is hidden, so it must also be active. Watch is
            // pressed at once and then every 40 frames until the replay scene is there.
            if (popup && popup->object().ActiveInHierarchy() && settle++ % 40 == 0) f.QuickClick(*FindNamed(popup->object(), "Watch"));
            return false;
        });
    Watched watched;
    WatchToTheEnd(client, watched, Speed::Fast, LeaveBy::EndScreensClose, battle.frames);
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(server.RequestsTo(std::string("getbattleheader/") + kBotBattle).size(), 1u) << "the info button asked for the header";
    // The popup must show both sides' destruction points with player 0 first; points of 3 and 0
    // would read "3 - 0".
    EXPECT_EQ(popupScore, std::to_string((*battle.log.header->playerDestructionPoints)[0]) + " - " +
                              std::to_string((*battle.log.header->playerDestructionPoints)[1]));
    ExpectTheCheckersBattle(battle, watched);
    EXPECT_EQ(watched.outcomeText, expectedOutcome);
    // The log is fetched once on this way in too, however often Watch was pressed.
    EXPECT_EQ(server.RequestsTo(kBotBattleLog).size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ReplaysWindow
