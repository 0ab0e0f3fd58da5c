// The end of a relay battle as the application lives it: the logged-in headless client against
// the fake game server enters a battle on the loopback test relay, which plays the other side
// itself, and plays it to its end (one side gives up, or both in the same frame). The match
// reward's reply reaches the real controller's host: the social manager's wins of this run, the
// rating gate that reads them, and the fourth battle's milestone to the attribution and social
// network SDKs (their recording fakes).

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/services/recording.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using State = BattleRelayGameCoordinator::CoordinatorState;
using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;
using Testing::TestRelay;
using nlohmann::json;

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

enum class Outcome { Won, Lost, Drawn };

// The relay plays side 1 and makes a turn on cue; the client takes side 0.
TestRelay::Options ScriptedOpponent() {
    TestRelay::Options options;
    options.scriptedOpponent = true;
    options.scriptedOpponentIndex = 1;
    options.gameSeed = 4242;
    return options;
}

// One application in one relay battle. The login's record has played `gamesBefore` battles.
class AppInRelayBattle {
public:
    explicit AppInRelayBattle(int32_t gamesBefore, Outcome outcome) {
        const bool won = outcome == Outcome::Won;
        Testing::ScriptLogin(server, {{"Player", {{"Stats", {{"Wins", 3}, {"TotalGames", gamesBefore}}},
                                                  {"PlayerProgress", {{"Level", 2}, {"Tier", 1}}}}}});
        server.Standing("getbattleprofile/pp-1", Answer::Text(ReadFile("data/profiles/red_commander.json")));
        server.Standing("getbattleprofile/scripted-opponent", Answer::Text(ReadFile("data/profiles/blue_commander.json")));
        server.Standing("player/session-1/battleexperience", Answer::Json(json::object()));
        // The reward's record is the one after this battle.
        server.Standing("player/session-1/getmatchreward/B/G",
                        Answer::Json({{"PlayerWon", won},
                                      {"VictoryPoints", won ? 10 : 0},
                                      {"DestructionPoints", 0},
                                      {"Player", {{"DisplayName", "Ada"},
                                                  {"PublicProfileID", "pp-1"},
                                                  {"Stats", {{"Wins", won ? 4 : 3}, {"TotalGames", gamesBefore + 1}}},
                                                  {"PlayerProgress", {{"Level", 2}, {"Tier", 1}}}}}}));
        RegisterBattleScenes(client.engine(), HeadlessClientKit());
        GameMaster::Services(client.engine()).attribution = &attribution;
        SocialServices& social = SocialServices::Of(client.engine());
        social = {};
        social.games = &games;
        social.social = &sdk;
        sdk.initialized = true;
    }
    ~AppInRelayBattle() { SocialServices::Of(client.engine()) = {}; }

    // Logs in, builds the interface, makes the social manager and enters the battle on the relay.
    ::testing::AssertionResult EnterBattle() {
        if (auto in = client.LogIn(); !in) return in;
        if (auto built = client.BuildUI(); !built) return built;
        client.engine().Instantiate([&](Platform::GameObject& root) { social = root.Add<SocialManager>(); });
        if (auto ready = client.RunUntil([&] { return client.master()->ReadyToJoinBattle(); }); !ready) return ready;
        SDD::BattleTokenPayload token;
        token.battleToken = relay.Token("G", "B", "battle-1");
        token.isCancelable = true;
        token.increaseRangeRequestInterval = 15;
        client.master()->LoadBattleRelayScene(false, &token);
        return Run([&] { return coordinator() && coordinator()->state == State::Battling; });
    }

    // Plays to the end: the side that loses gives up (both at once for a draw); then the results.
    ::testing::AssertionResult PlayToTheEnd(Outcome outcome) {
        RunRounds(40);
        BattleRelayGameCoordinator& battle = *coordinator();
        if (outcome != Outcome::Won) {
            turnsHeld = true;   // the opponent's surrender must ride in the same turn
            battle.commandForwarder->PlayerActionSurrender();
            if (auto sent = Run([&] { return !Pending().empty(); }); !sent) return sent;
        }
        if (outcome != Outcome::Lost) {
            SDD::GameAction surrender;
            surrender.playerId = 1;
            surrender.actionId = 1;
            surrender.actionType = SDD::ActionType::Surrender;
            // In the same frame as the client's own, or a few turns ahead.
            surrender.targetSimulationFrame = outcome == Outcome::Drawn
                ? Pending().front().targetSimulationFrame
                : static_cast<int32_t>(battle.gameSimulationContext->lockstepSimulation->SimulationFrame()) + 24;
            relay.QueueAction("G", surrender);
        }
        turnsHeld = false;
        return Run([&] { return client.LogCount("**Calling End Game") == 1; });
    }

    BattleRelayGameCoordinator* coordinator() {
        return dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(client.engine()));
    }
    std::vector<SDD::GameAction> Pending() const {
        const TestRelay::Match* match = relay.match("G");
        return match ? match->pendingActions : std::vector<SDD::GameAction>{};
    }

    // One round: a frame, the relay's poll, and a turn every 8 rounds while the battle runs.
    void Round() {
        client.eng.Step();
        relay.Poll();
        const TestRelay::Match* match = relay.match("G");
        if (!turnsHeld && ++rounds_ % 8 == 0 && match && match->battling && !match->ended) relay.SendTurn("G");
    }
    ::testing::AssertionResult Run(const std::function<bool()>& done, int rounds = 20000) {
        return Platform::Testing::RunUntil([&] { Round(); }, done, {.maxFrames = rounds, .pause = Pause});
    }
    void RunRounds(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            std::this_thread::sleep_for(Pause);
            Round();
        }
    }

    FakeGameServer server;
    TestRelay relay{ScriptedOpponent()};
    LoggedInClient client{server};
    Platform::RecordingAttribution attribution;
    Platform::RecordingGamesService games;
    Platform::RecordingSocialSdk sdk;
    Platform::Ref<SocialManager> social;
    bool turnsHeld = false;

private:
    static constexpr std::chrono::microseconds Pause{300};
    int rounds_ = 0;
};

TEST(RelayBattleResultsTest, OnlyAWinCountsForTheSessionAndOpensTheRatingGate) {
    const struct {
        const char* name;
        Outcome outcome;
        SDD::WinningPlayer winner;
        int32_t wins;
    } cases[] = {
        {"won", Outcome::Won, SDD::WinningPlayer::Player0, 1},
        {"lost", Outcome::Lost, SDD::WinningPlayer::Player1, 0},
        {"drawn", Outcome::Drawn, SDD::WinningPlayer::Draw, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppInRelayBattle app(7, c.outcome);
        ASSERT_TRUE(app.EnterBattle());
        ASSERT_EQ(app.coordinator()->battleRelayConnector()->localPlayerIndex(), 0);
        ASSERT_TRUE(app.PlayToTheEnd(c.outcome));
        // Both castles fell in one frame for the draw: a whole game, not a bad state.
        const auto& score = app.coordinator()->gameSimulationContext->score;
        EXPECT_EQ(score.gameCompletedReason, SDD::BattleCompletedReason::GameComplete);
        EXPECT_EQ(score.winner, c.winner);
        ASSERT_EQ(app.server.RequestsTo("player/session-1/getmatchreward/B/G").size(), 1u);
        EXPECT_EQ(app.social->GamesWonThisSession, c.wins);
        // Not the fourth battle: no milestone.
        EXPECT_TRUE(app.attribution.events.empty());
        EXPECT_TRUE(app.sdk.appEvents.empty());

        // Every other criterion holds (the reward's record has 4 or 3 wins of 8 games); the
        // session's wins decide at the second menu load.
        GameMaster& master = *app.client.master();
        ASSERT_TRUE(master.MetaRuleset && master.MetaRuleset->askReviewRuleset);
        master.MetaRuleset->askReviewRuleset->MinimumWinsSession = 1;
        app.social->activateCount = 0;
        app.social->OnMainMenuLoaded();
        app.social->OnMainMenuLoaded();
        EXPECT_EQ(app.social->isReadyForRatingPrompt, c.wins == 1);
        EXPECT_EQ(app.client.LogCount("APPRATING: Checking session"), 1u);
        EXPECT_EQ(app.client.LogCount("APPRATING: Checking gamestotal"), c.wins == 1 ? 1u : 0u);
    }
}

TEST(RelayBattleResultsTest, TheFourthBattleSendsItsMilestoneToBothSdksOnce) {
    for (const Outcome outcome : {Outcome::Won, Outcome::Lost}) {
        SCOPED_TRACE(outcome == Outcome::Won ? "won" : "lost");
        AppInRelayBattle app(4, outcome);
        ASSERT_TRUE(app.EnterBattle());
        ASSERT_TRUE(app.PlayToTheEnd(outcome));
        ASSERT_EQ(app.attribution.events.size(), 1u);
        EXPECT_EQ(app.attribution.events[0].first, "played_4_battles");
        EXPECT_TRUE(app.attribution.events[0].second.empty());
        ASSERT_EQ(app.sdk.appEvents.size(), 1u);
        EXPECT_EQ(app.sdk.appEvents[0].first, Platform::ISocialSdk::AchievementUnlockedEvent);
        EXPECT_EQ(app.sdk.appEvents[0].second,
                  (std::map<std::string, std::string>{{std::string(Platform::ISocialSdk::DescriptionParameter), "played_4_battles"}}));
        // The reward's record (5 games) is in place now; more frames send nothing more.
        EXPECT_EQ(app.client.pmc()->player->Stats->TotalGames, 5);
        app.RunRounds(100);
        EXPECT_EQ(app.attribution.events.size(), 1u);
        EXPECT_EQ(app.sdk.appEvents.size(), 1u);
    }
}

TEST(RelayBattleResultsTest, TheSocialSdkGetsNoMilestoneUntilItIsInitialised) {
    AppInRelayBattle app(4, Outcome::Won);
    app.sdk.initialized = false;
    ASSERT_TRUE(app.EnterBattle());
    ASSERT_TRUE(app.PlayToTheEnd(Outcome::Won));
    EXPECT_EQ(app.attribution.events.size(), 1u);
    EXPECT_TRUE(app.sdk.appEvents.empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
