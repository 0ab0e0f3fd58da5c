// A relay battle won through the loopback test relay, with the fake game server's match reward,
// as the application lives it with the battle display's end screen and the victory reward overlay
// beside the stand-in menu: the end screen closed, the three shields and the chest taken over and
// the battle left; back in the menu the battle page's hand-off steps are called in order.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "app/tests/support/logged_in_client.h"
#include "app/ui_factory.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "platform/backends/headless/testing/run_until.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "server/tests/support/fake_game_server.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/victory_reward_template.h"
#include "ui/battle/victory_reward_ui.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using State = BattleRelayGameCoordinator::CoordinatorState;
using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;
using Testing::TestRelay;
using nlohmann::json;

// A file that cannot be opened gives an empty string and no failure here, so a wrong working
// directory shows up only later, in whatever reads the answer.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

// The opponent plays as index 1, the same number WinIt puts in the surrender as the player's id.
// The fixed seed gives every run the same game.
TestRelay::Options ScriptedOpponent() {
    TestRelay::Options options;
    options.scriptedOpponent = true;
    options.scriptedOpponentIndex = 1;
    options.gameSeed = 4242;
    return options;
}

// Builds the record's four chest slots, the first `taken` filled and the rest null. Chests(1)
// gives chest, null, null, null, so the first empty slot is index 1; Chests(2) has that slot
// filled.
json Chests(int taken) {
    json slots = json::array();
    for (int i = 0; i < 4; ++i) slots.push_back(i < taken ? json{{"Rarity", 1}} : json(nullptr));
    return slots;
}

class VictoryRewardRelayTest : public ::testing::Test {
protected:
    // Scripts every answer before anything logs in. The battle display goes into the scene kit
    // before the kit is moved into the registration, as it is spent afterwards.
    VictoryRewardRelayTest() {
        // The figures the overlay must remember through the battle: the test expects 100 gold, 2
        // runes and slot 1 in the snapshot, and 50 victory points in the hand-off.
        const json before = {{"Gold", 100}, {"VictoryPoints", 50}, {"PermanentRunePoints", 2}, {"Level", 2}, {"CurrentChests", Chests(1)}};
        Testing::ScriptLogin(server, {{"Player", {{"PlayerProgress", before}, {"ChampionChestCount", 1}}}});
        server.Standing("getbattleprofile/pp-1", Answer::Text(ReadFile("data/profiles/red_commander.json")));
        server.Standing("getbattleprofile/scripted-opponent", Answer::Text(ReadFile("data/profiles/blue_commander.json")));
        server.Standing("player/session-1/battleexperience", Answer::Json(json::object()));
        // The record after the battle: 10 victory points, 15 gold, 3 rune points and the chest.
        const json after = {{"Gold", 115}, {"VictoryPoints", 60}, {"PermanentRunePoints", 5}, {"Level", 2}, {"CurrentChests", Chests(2)}};
        // The path ends in the two strings that EnterBattle gives to relay.Token, so change them
        // together. The three destruction points become the three shields, and the gap between the
        // two records gives three runes.
        server.Standing("player/session-1/getmatchreward/B/G",
                        Answer::Json({{"PlayerWon", true},
                                      {"VictoryPoints", 10},
                                      {"DestructionPoints", 3},
                                      {"GoldAward", 15},
                                      {"Chest", {{"Rarity", 2}}},
                                      {"Player", {{"DisplayName", "Ada"},
                                                  {"PublicProfileID", "pp-1"},
                                                  {"ChampionChestCount", 1},
                                                  {"PlayerProgress", after}}}}));
        ClientKit kit = HeadlessClientKit();
        kit.gameplayUI = GameplayTemplate();
        RegisterBattleScenes(client.engine(), std::move(kit));
    }

    Platform::Engine& engine() { return client.engine(); }
    // Null while there is no coordinator or one of another kind, so conditions that run during
    // scene loading test it before reading the state.
    BattleRelayGameCoordinator* coordinator() {
        return dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(engine()));
    }
    GameplayHud* hud() { return client.pmc() ? dynamic_cast<GameplayHud*>(client.pmc()->gameplayUI.get()) : nullptr; }
    // Walks from the client through the menu to the overlay and gives null if a link is absent or
    // the menu carries another kind of reward screen.
    VictoryRewardOverlay* overlay() {
        MainMenuUI* menu = client.pmc() ? client.pmc()->mainMenu.get() : nullptr;
        return menu ? dynamic_cast<VictoryRewardOverlay*>(menu->victoryRewardUI.get()) : nullptr;
    }

    // Logs in; the interface factory builds the battle display and the menu with the overlay.
    ::testing::AssertionResult EnterBattle() {
        // Each stage hands back its own failed result, so the ASSERT_TRUE in the test prints the
        // stage that stopped.
        if (auto in = client.LogIn(); !in) return in;
        // The factory is reached through the logged-in client, and its templates have to be in
        // place before BuildUI makes the interface from them.
        UIFactory& factory = *client.pmc()->uiFactory;
        MenuScreens screens = HeadlessMenuScreens();
        screens.victoryReward = VictoryRewardScreen();
        factory.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        factory.gameplayUI = GameplayTemplate();
        if (auto built = client.BuildUI(); !built) return built;
        if (auto ready = client.RunUntil([&] { return client.master()->ReadyToJoinBattle(); }); !ready) return ready;
        SDD::BattleTokenPayload token;
        token.battleToken = relay.Token("G", "B", "battle-1");
        token.isCancelable = true;
        token.increaseRangeRequestInterval = 15;
        client.master()->LoadBattleRelayScene(false, &token);
        // The coordinator is missing until the battle scene has loaded, hence the null test ahead
        // of the state.
        return Run([&] { return coordinator() && coordinator()->state == State::Battling; });
    }
    // A while of battle, then the opponent gives up; until the match reward is in.
    ::testing::AssertionResult WinIt() {
        // Any 40 rounds in a row hold five multiples of eight, so the relay sends up to five turns
        // here, wherever the counter stood after EnterBattle.
        for (int i = 0; i < 40; ++i) Round();
        SDD::GameAction surrender;
        surrender.playerId = 1;
        surrender.actionId = 1;
        surrender.actionType = SDD::ActionType::Surrender;
        // Aimed 24 frames ahead of the client's simulation, so that the frame still lies in the
        // future when the action arrives: at frame 100 it targets 124.
        surrender.targetSimulationFrame =
            static_cast<int32_t>(coordinator()->gameSimulationContext->lockstepSimulation->SimulationFrame()) + 24;
        relay.QueueAction("G", surrender);
        // The count must be exactly one; a second end of game would keep this condition false
        // until the rounds run out.
        return Run([&] { return client.LogCount("**Calling End Game") == 1 && hud() && hud()->endOfBattle->EndGameShown(); });
    }
    // One turn of the whole loop: the client steps first, then the relay handles what has come in.
    // The counter goes up even before a match exists, and turns stop once the match has ended.
    void Round() {
        client.eng.Step();
        relay.Poll();
        const TestRelay::Match* match = relay.match("G");
        if (++rounds_ % 8 == 0 && match && match->battling && !match->ended) relay.SendTurn("G");
        // A real pause, for the relay talks over loopback and not on the engine's clock. With it,
        // the 20000 rounds Run allows last at least six seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ::testing::AssertionResult Run(const std::function<bool()>& done, int rounds = 20000) {
        return Platform::Testing::RunUntil([&] { Round(); }, done, {.maxFrames = rounds});
    }

    // Declared ahead of the client, which is built on a reference to it; members are destroyed in
    // reverse, so the server and the relay outlast the client.
    FakeGameServer server;
    TestRelay relay{ScriptedOpponent()};
    LoggedInClient client{server};

private:
    int rounds_ = 0;
};

TEST_F(VictoryRewardRelayTest, AWonBattleFliesItsShieldsRunesAndChestOntoTheBattlePage) {
    ASSERT_TRUE(EnterBattle());
    // This pointer is used again after the return to the menu, so the test also relies on the
    // overlay outliving the battle scene.
    VictoryRewardOverlay* reward = overlay();
    ASSERT_NE(reward, nullptr);
    // The relay coordinator took the snapshot as it set the battle up.
    EXPECT_EQ(reward->openChestSlot, 1);
    EXPECT_EQ(reward->prevGoldAmount, 100);
    EXPECT_EQ(reward->runePoints, 2);
    ASSERT_TRUE(WinIt());

    EndGameUI& screen = *hud()->endOfBattle->endGameUI->Find<EndGameUI>();
    // The button is pressed only once it is active and fully opaque, which is when a player could
    // press it.
    ASSERT_TRUE(Run([&] { return screen.closeButtonGroup->object().ActiveSelf() && screen.closeButtonGroup->alpha >= 1; }));
    EXPECT_EQ(screen.objectivesComplete, 3);
    // Cleared just before the click, so the lines gathered below start with the closing of the end
    // screen.
    CallLog::Of(engine()).Clear();
    // The overlay is checked straight after this without a step, so the take-over has to happen
    // within the click itself.
    screen.closeButton->onClick.Invoke();
    EXPECT_TRUE(reward->visible);
    EXPECT_EQ(reward->objectivesComplete, 3);
    EXPECT_TRUE(reward->chestReceived);

    // The battle is left, the menu is back and the page's hand-off runs to its end.
    ASSERT_TRUE(Run([&] {
        return client.master()->okToLoadBattle && &engine().scenes().Active() == client.master()->menuScene && !reward->visible;
    }));
    EXPECT_EQ(client.LogCount("**Calling Exit Battle: "), 1u);
    EXPECT_EQ(client.LogCount("**Animating Rewards: "), 1u);
    EXPECT_EQ(client.LogCount("endvictorysequenceend"), 1u);
    // Keeps the page's calls, the replay list's reload and the gold header, in logged order; other
    // lines such as scroll locks are left out.
    std::vector<std::string> handOff;
    for (const std::string& line : CallLog::Of(engine()).Lines())
        if (line.rfind("BattleScreenUI.", 0) == 0 || line.rfind("ReplayUI.LoadReplayHeaders", 0) == 0 ||
            line.rfind("HeaderStatAnimationUI.SetGoldUI", 0) == 0)
            handOff.push_back(line);
    // The page starts on the old figures, 2 runes and 100 gold. The three runes gained are split
    // one to a shield, so the count reads 3, 4 and 5. The gold duration of 0 means no
    // DoGoldIncrease line.
    const std::vector<std::string> expected = {
        "BattleScreenUI.Initialize({PlayerModelCoordinator})",
        "BattleScreenUI.RefreshRunePoints(2, false)",
        "HeaderStatAnimationUI.SetGoldUI(100)",
        "BattleScreenUI.GetGoldIncreaseDuration(100) -> 0",
        "ReplayUI.LoadReplayHeaders()",
        // The right shield lands first, then the castle's, then the left: each with its rune.
        "BattleScreenUI.RefreshChampionChest(true)",
        "BattleScreenUI.RefreshRunePoints(3, true)",
        "BattleScreenUI.RefreshChampionChest(true)",
        "BattleScreenUI.RefreshRunePoints(4, true)",
        "BattleScreenUI.RefreshChampionChest(true)",
        "BattleScreenUI.RefreshRunePoints(5, true)",
        "BattleScreenUI.InitializeChestSlot(1, true)",
        "BattleScreenUI.DoVictoryPointChange(50)",
        "BattleScreenUI.EndVictoryRewardSequence()",
    };
    EXPECT_EQ(handOff, expected);
    // The scripted record gives no champion chest points, and each of the three shields adds one
    // as it lands.
    EXPECT_EQ(reward->ChampionChestPoints, 3);
    EXPECT_EQ(BattleScreenUI::shared(engine()).pendingRunePoints, 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
