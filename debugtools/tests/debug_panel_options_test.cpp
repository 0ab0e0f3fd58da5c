// The debug options: where the annotations put them on the panel, the player's and the match's
// ids in the menu, a replay and a relay battle (two headless clients against the loopback test
// relay), the property-changed notice, and the panel key in the menu scene on both backends.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/debug_graph.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "debugtools/debug_panel_options.h"
#include "debugtools/debug_tools_template.h"
#include "debugtools/mock_gameplay_ui.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/debugpanel/debug_panel.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::DebugPanel;

// An annotation that is absent falls back on its own: the name to the property's name, the
// increment to 1, the range to no limits and the priority to 0.
TEST(DebugOptionPlacement, TheAnnotationsGiveNameIncrementRangeAndPriority) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        DebugOptionAnnotations annotations;
        std::string name;
        double increment, min, max;
        int priority;
    };
    DebugOptionAnnotations all;
    all.name = DebugOptionName{"Game speed"};
    all.increment = DebugOptionIncrement{0.25};
    all.range = DebugOptionRange{0.5, 4};
    all.sortPriority = DebugOptionSortPriority{-3};
    // Setting one annotation alone shows that it does not disturb the defaults of the others.
    DebugOptionAnnotations priorityOnly;
    priorityOnly.sortPriority = DebugOptionSortPriority{7};
    const Case cases[] = {
        {{}, "GameSpeed", 1.0, -inf, inf, 0},
        {all, "Game speed", 0.25, 0.5, 4, -3},
        {priorityOnly, "GameSpeed", 1.0, -inf, inf, 7},
    };
    for (const Case& c : cases) {
        const DebugPanelPlacement placement = PlacementOf("GameSpeed", c.annotations);
        EXPECT_EQ(placement.name, c.name);
        EXPECT_EQ(placement.range.increment, c.increment);
        EXPECT_EQ(placement.range.min, c.min);
        EXPECT_EQ(placement.range.max, c.max);
        EXPECT_EQ(placement.sortPriority, c.priority);
    }
}

TEST(DebugPanelOptions, OnThePanelInTheirOrderReadOnlyAndEmptyWithoutAController) {
    Platform::HeadlessEngine eng;
    DebugPanel& panel = DebugPanel::Of(eng.engine());
    // Added before the debug options and with priority 1, so that the order below shows both rules
    // at work: Player ID goes ahead of it on a lower number, while the options that tie with it
    // follow it.
    panel.AddText("Frame rate", [] { return std::string("60"); }, {}, 1);
    DebugPanelOptions::Current(eng.engine()).ShowOn(panel);
    DebugPanelOptions::Current(eng.engine()).ShowOn(panel);   // again: the same four, in place
    std::vector<std::string> names;
    for (const auto& option : panel.Options()) names.push_back(option.name);
    // By priority, then the order added: the panel's own option of priority 1 came first.
    EXPECT_EQ(names, (std::vector<std::string>{"Player ID", "Frame rate", "Player ID (copy)", "Match GUID", "Match GUID (copy)"}));
    for (const char* name : {"Player ID", "Player ID (copy)", "Match GUID", "Match GUID (copy)"}) {
        // With no controller and no battle there is no id to show, and reading must give an empty
        // string rather than fail.
        EXPECT_EQ(panel.Read(name), "") << name;
        EXPECT_FALSE(panel.SetText(name, "typed")) << name;
        EXPECT_TRUE(panel.Find(name)->ReadOnly()) << name;
    }
    // The selectable copies take no writing either.
    DebugPanelOptions& options = DebugPanelOptions::Current(eng.engine());
    options.SetSelectablePlayerID("typed");
    options.SetSelectableMatchGUID("typed");
    EXPECT_EQ(options.SelectablePlayerID(), "");
    EXPECT_EQ(options.SelectableMatchGUID(), "");
}

TEST(DebugPanelOptions, PropertyChangedNamesTheSenderAndTheProperty) {
    Platform::HeadlessEngine eng;
    DebugPanelOptions& options = DebugPanelOptions::Current(eng.engine());
    options.OnPropertyChanged("PlayerID");   // nobody listens: nothing
    std::vector<std::pair<DebugPanelOptions*, std::string>> heard;
    // The subscription lasts only as long as the object returned, so it has to be kept in a
    // variable. The list it writes to is declared first and therefore outlives it.
    const Platform::Subscription s = options.PropertyChanged.SubscribeScoped(
        [&](DebugPanelOptions& sender, std::string_view name) { heard.emplace_back(&sender, std::string(name)); });
    options.OnPropertyChanged("MatchGUID");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, &options);
    EXPECT_EQ(heard[0].second, "MatchGUID");
    // Current gives the same object for the same engine each time, which is why the sender can be
    // compared by address.
    EXPECT_EQ(&DebugPanelOptions::Current(eng.engine()), &options);
}

class DebugPanelInReplay : public Testing::LocalBattleTest {};

TEST_F(DebugPanelInReplay, TheMatchIsTheReplayedBattles) {
    // Read before the replay starts, so that the id below is known to come from the replay.
    EXPECT_EQ(DebugPanelOptions::Current(engine()).MatchGUID(), "");
    StartReplay(Testing::LogWithTurns({}), 0);
    ASSERT_TRUE(replay);
    // The option and its selectable copy must give the same id.
    EXPECT_EQ(DebugPanelOptions::Current(engine()).MatchGUID(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(DebugPanelOptions::Current(engine()).SelectableMatchGUID(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
}

TEST(DebugPanelInRelayBattle, TheMatchIsTheRelaysAndTheBattleKeepsTheDebugGraph) {
    Testing::FakeGameServer server;
    Testing::TestRelay::Options relayOptions;
    relayOptions.turnsAhead = 2;
    relayOptions.gameSeed = 5;
    Testing::TestRelay relay(relayOptions);
    // The server's answers are set up before either client enters, since entering a battle depends
    // on them.
    Testing::AnswerBattleCalls(server, {"alice", "bob"});
    Testing::RelayBattleClient alice(server, "alice", "T0"), bob(server, "bob", "T1");
    // The mock interface changes the deck outside the commands: it never binds to a relay battle.
    MockGameplayUI* mock = nullptr;
    // Set before Enter so that the mock is in the battle scene from the start. The root is made
    // inside the callback, so the pointer is carried out through the captured variable for the
    // checks below.
    alice.addToScene = [&mock](Platform::Scene& scene, BattleRelayGameCoordinator&) {
        Platform::GameObject& root = scene.CreateRoot("MockGameplayUI");
        MockGameplayTemplate(MockCardSprites(4))(root);
        mock = root.Find<MockGameplayUI>();
    };
    alice.Enter(relay.Token("G"));
    bob.Enter(relay.Token("G"));
    const auto battling = [](Testing::RelayBattleClient& c) {
        // The coordinator and its context are null until the client gets that far. The order of
        // the tests keeps a null pointer from being followed in the early rounds.
        return c.coordinator && c.coordinator->gameSimulationContext && c.coordinator->gameSimulationContext->score.gameRunning;
    };
    bool running = false;
    // Both clients and the relay are driven in turn from this one loop, so leaving any of them out
    // would stall the battle. The limit of 4000 rounds turns a battle that never starts into a
    // failed test instead of a hang.
    for (int round = 0; round < 4000 && !running; ++round) {
        alice.Step();
        bob.Step();
        relay.Poll();
        Testing::Breathe();
        running = battling(alice) && battling(bob);
    }
    // Has to be an ASSERT: the lines below follow the coordinator and context pointers without
    // checking them again.
    ASSERT_TRUE(running);
    // A few more frames of the running battle give the mock the chance to bind, so that the null
    // context below means something.
    alice.Step(3);
    ASSERT_NE(mock, nullptr);
    EXPECT_EQ(mock->gameSimulationContext, nullptr);
    EXPECT_NE(alice.coordinator->gameUI, mock);
    for (Testing::RelayBattleClient* c : {&alice, &bob}) {
        // "G" is the id both tokens were made for, so each client must report it as the match.
        EXPECT_EQ(DebugPanelOptions::Current(c->eng.engine()).MatchGUID(), "G");
        // The cast gives null for any other kind of graph, so this checks the actual type each
        // client holds.
        EXPECT_NE(dynamic_cast<NullDebugGraph*>(c->coordinator->gameSimulationContext->battleServices.debugGraph.get()), nullptr);
    }
}

// The menu scene of the development kit: the panel key and the options on both backends.
class DebugPanelInMenu : public ScreenTesting::MenuSceneTest {
protected:
    // The tools go in through the kit, so the menu scene is built with them and the tests need not
    // add them afterwards.
    DebugPanelInMenu() : MenuSceneTest([](ClientKit& kit) { kit.debugTools = DebugToolsTemplate(); }) {}
};

TEST_P(DebugPanelInMenu, F1ShowsThePlayersIdAndNoMatch) {
    DebugPanel& panel = DebugPanel::Of(screen.engine());
    EXPECT_FALSE(panel.visible);
    GameMaster* master = GameMaster::instance(screen.engine());
    ASSERT_TRUE(master && master->pmc && master->pmc->player);
    // Written straight into the player once the menu is up. The panel must show it without the
    // options being added again, which means the value is fetched when it is read.
    master->pmc->player->PublicProfileID = "p-4711";
    screen.TapKey(Platform::KeyCode::F1);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.Read("Player ID"), "p-4711");
    EXPECT_EQ(panel.Read("Player ID (copy)"), "p-4711");
    EXPECT_EQ(panel.Read("Match GUID"), "");
    // The same key closes the panel again.
    screen.TapKey(Platform::KeyCode::F1);
    EXPECT_FALSE(panel.visible);
    // One root of the tools, kept across the loads.
    EXPECT_EQ(screen.FindAll("/DebugTools").size(), 1u);
}

// A TEST_P suite runs nothing until it is instantiated. This runs it once for each backend, with
// the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, DebugPanelInMenu, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game
