// The relay game coordinator with real parts: headless engines on their virtual clocks, the
// loopback test relay, the fake game server over libcurl. Two clients play whole battles; one
// client against a relay that never finds an opponent shows the matchmaking; the relay's fault
// script shows reconnection. The pure rules (token version, pacing, statistics) are tables.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "rules/guid.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::Answer;
using Testing::RelayBattleClient;
using Testing::TestRelay;
using State = BattleRelayGameCoordinator::CoordinatorState;
using ::testing::HasSubstr;

// ----- the pure rules -----

TEST(RelayCoordinatorRulesTest, TheRulesetVersionIsTheSixthPartOfATokenOfSixOrMore) {
    const struct {
        const char* token;
        const char* version;
    } cases[] = {
        {"K:127.0.0.1:14000:B:G:V", "V"},
        {"K:127.0.0.1:14000:B:G:rules-7", "rules-7"},
        // A seventh part does not hide the version (the connector takes such tokens too).
        {"K:127.0.0.1:14000:B:G:V:extra", "V"},
        {"K:127.0.0.1:14000:B:G", ""},
        {"K:127.0.0.1:14000:B:G:", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BattleRelayGameCoordinator::RulesetVersionOfToken(c.token), c.version) << c.token;
}

TEST(RelayCoordinatorRulesTest, PacingKeepsTheQueuedFramesInTheBand) {
    // ClientRenderBehindTarget 400 and slack 200: the band is 4 to 16 frames.
    const int32_t minimum = (400 - 200) / 50, maximum = 400 / 50 + 8;
    ASSERT_EQ(minimum, 4);
    ASSERT_EQ(maximum, 16);
    const struct {
        int32_t completable;
        bool slower, faster;
        double shift;
    } cases[] = {
        {0, true, false, 0.005},   {3, true, false, 0.005},    {4, false, false, 0},    {16, false, false, 0},
        {17, false, true, -0.005}, {23, false, true, -0.005},  {24, false, true, -0.025}, {80, false, true, -0.025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completable);
        const auto pacing = BattleRelayGameCoordinator::PaceStep(c.completable, minimum, maximum);
        EXPECT_EQ(pacing.slower, c.slower);
        EXPECT_EQ(pacing.faster, c.faster);
        EXPECT_DOUBLE_EQ(pacing.shiftSeconds, c.shift);
    }
}

TEST(RelayCoordinatorRulesTest, FrameStatisticsLeaveOutIntervalsThatHoldAConnectionFailure) {
    const struct {
        const char* name;
        std::vector<double> commands, failures;
        float mean, deviation;
    } cases[] = {
        {"one failure", {0.0, 0.5, 1.0, 2.0, 2.5}, {1.5}, 0.5f, 0.0f},
        // Both failures lie in 1.0..2.0; the second is still before 2.5, so that interval goes too.
        {"two failures in one interval", {0.0, 0.5, 1.0, 2.0, 2.5, 3.0}, {1.0, 1.1}, 0.5f, 0.0f},
        {"no failure", {0.0, 1.0, 3.0}, {}, 1.5f, 0.5f},
        {"one command", {4.0}, {}, 0.0f, 0.0f},
        {"no command", {}, {2.0}, 0.0f, 0.0f},
        {"every interval failed", {0.0, 1.0}, {0.5}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto statistics = BattleRelayGameCoordinator::ComputeFrameStatistics(c.commands, c.failures);
        EXPECT_NEAR(statistics.mean, c.mean, 1e-6);
        EXPECT_NEAR(statistics.deviation, c.deviation, 1e-6);
    }
}

// ----- real battles -----

nlohmann::json Reward(bool won, int32_t victoryPoints) {
    return {{"PlayerWon", won}, {"VictoryPoints", victoryPoints}, {"DestructionPoints", 1}};
}

class RelayBattleTest : public ::testing::Test {
protected:
    explicit RelayBattleTest(TestRelay::Options options = Autoplay()) : relay(std::move(options)) {
        Testing::AnswerBattleCalls(server, {"alice", "bob"});
        server.Standing("player/T0/getmatchreward/B/G", Answer::Json(Reward(true, 10)));
        server.Standing("player/T1/getmatchreward/B/G", Answer::Json(Reward(false, 0)));
        server.Standing("player/T0/battleexperience", Answer::Json(nlohmann::json::object()));
        server.Standing("player/T1/battleexperience", Answer::Json(nlohmann::json::object()));
    }

    static TestRelay::Options Autoplay() {
        TestRelay::Options options;
        options.turnsAhead = 2;
        options.gameSeed = 987;
        return options;
    }

    // A failed test shows the end of each client's log.
    void TearDown() override {
        if (!HasFailure()) return;
        for (const auto& client : clients) {
            const auto& lines = client->eng.logs().Lines();
            std::string tail;
            for (size_t i = lines.size() > 25 ? lines.size() - 25 : 0; i < lines.size(); ++i) tail += "  " + lines[i].text + "\n";
            std::string battle;
            if (client->coordinator && client->coordinator->gameSimulationContext) {
                const auto& c = *client->coordinator;
                battle = "state " + std::string(BattleRelayGameCoordinator::StateName(c.state)) + ", awaiting turn " +
                         std::to_string(c.lastFrameCommandNumber) + ", frame " +
                         std::to_string(c.gameSimulationContext->lockstepSimulation->SimulationFrame()) + ", manager turn " +
                         std::to_string(c.simulationManager ? c.simulationManager->LockStepTurnID() : -1) + "\n";
            }
            ADD_FAILURE() << client->player.PublicProfileID.value_or("") << "'s log ends:\n" << tail << battle;
        }
        // What the relay made of the battle: the turns it made and how far each side hashed.
        if (const TestRelay::Match* m = relay.match("G")) {
            std::string hashed;
            for (size_t side = 0; side < 2; ++side) {
                int32_t last = -1, firstGap = -1;
                for (const auto& [turn, pair] : m->hashes) {
                    if (pair[side]) last = turn;
                    else if (firstGap < 0) firstGap = turn;
                }
                hashed += " side " + std::to_string(side) + " hashed up to " + std::to_string(last) +
                          (firstGap >= 0 ? " missing " + std::to_string(firstGap) : std::string());
            }
            ADD_FAILURE() << "the relay made " << m->turns.size() << " turns;" << hashed;
        }
    }

    RelayBattleClient& Add(const std::string& id, const std::string& token) {
        clients.push_back(std::make_unique<RelayBattleClient>(server, id, token));
        return *clients.back();
    }

    // One round: every client's frame, then the relay. False when `done` did not hold in time.
    bool Run(const std::function<bool()>& done, int maxRounds = 20000) {
        for (int round = 0; round < maxRounds; ++round) {
            for (auto& client : clients) client->Step();
            relay.Poll();
            Testing::Breathe();
            if (done()) return true;
        }
        return false;
    }
    void RunRounds(int rounds) { Run([] { return false; }, rounds); }

    bool BothIn(State state) const {
        for (const auto& client : clients)
            if (!client->coordinator || client->state() != state) return false;
        return true;
    }

    const std::vector<uint64_t>& Hashes(RelayBattleClient& client) { return client->simulationManager->simulationFrameHashes(); }

    Testing::FakeGameServer server;
    TestRelay relay;
    std::vector<std::unique_ptr<RelayBattleClient>> clients;
};

TEST_F(RelayBattleTest, TwoClientsPlayAWholeBattleWithEqualHashesEveryTurn) {
    RelayBattleClient& alice = Add("alice", "T0");
    RelayBattleClient& bob = Add("bob", "T1");
    alice.Enter(relay.Token("G"));
    bob.Enter(relay.Token("G"));
    ASSERT_TRUE(Run([&] { return BothIn(State::Battling); })) << "alice " << BattleRelayGameCoordinator::StateName(alice.state())
                                                             << ", bob " << BattleRelayGameCoordinator::StateName(bob.state());
    EXPECT_EQ(alice->playerIds, (std::array<std::string, 2>{relay.match("G")->identifications[0], relay.match("G")->identifications[1]}));
    // The local player is drawn blue on both sides.
    for (RelayBattleClient* c : {&alice, &bob}) {
        const int32_t local = (*c)->battleRelayConnector()->localPlayerIndex();
        EXPECT_EQ((*c)->teamMaterialIndex[static_cast<size_t>(local)], 1);
    }
    // No ruleset request: the token's version is the one at hand.
    EXPECT_TRUE(server.RequestsTo("battlerules/V").empty());

    // Both play troops now and then; then bob gives up.
    for (int play = 0; play < 6; ++play) {
        RunRounds(40);
        alice->commandForwarder->PlayerActionSpawnUnit(play % 4);
        bob->commandForwarder->PlayerActionSpawnUnit((play + 1) % 4);
    }
    RunRounds(40);
    bob->commandForwarder->PlayerActionSurrender();
    // The statistics report and the reward request travel side by side: the reward's reply
    // may come back before the report has reached the server.
    ASSERT_TRUE(Run([&] { return BothIn(State::LeavingBattle) && alice.LogLines("**Calling End Game").size() == 1 &&
                                 bob.LogLines("**Calling End Game").size() == 1 &&
                                 !server.RequestsTo("player/T0/battleexperience").empty() &&
                                 !server.RequestsTo("player/T1/battleexperience").empty(); }));

    const TestRelay::Match* match = relay.match("G");
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->hashMismatches.empty());
    EXPECT_GT(match->hashes.size(), 20u);
    EXPECT_TRUE(match->ended);
    // Frame by frame, the same battle on both devices.
    const auto& a = Hashes(alice);
    const auto& b = Hashes(bob);
    ASSERT_GT(a.size(), 300u);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a, b);
    EXPECT_EQ(alice->gameSimulationContext->score.winner, bob->gameSimulationContext->score.winner);
    // Bob gave up: the other side won.
    EXPECT_EQ(alice->gameSimulationContext->score.winner, bob->battleRelayConnector()->localPlayerIndex() == 1
                                                        ? SharedDataDefinitions::WinningPlayer::Player0
                                                        : SharedDataDefinitions::WinningPlayer::Player1);

    // The battle logs agree: the turns with actions, both players' actions of each turn.
    ASSERT_TRUE(alice->currentBattleLog && bob->currentBattleLog);
    EXPECT_EQ(*alice->currentBattleLog->lockstepFrameActions, *bob->currentBattleLog->lockstepFrameActions);
    EXPECT_GE(alice->currentBattleLog->lockstepFrameActions->size(), 6u);
    for (const auto& turn : *alice->currentBattleLog->lockstepFrameActions) EXPECT_FALSE(turn.frameActions->empty());
    EXPECT_EQ(alice->currentBattleLog->header->matchGUID, "G");
    EXPECT_EQ(alice->currentBattleLog->header->matchBracket, "B");
    EXPECT_EQ(alice->currentBattleLog->gameSeed, 987u);
    EXPECT_EQ(alice->currentBattleLog->lastSimulationFrame, alice->gameSimulationContext->lockstepSimulation->SimulationFrame());

    // Each client reported its statistics once and asked for its reward once.
    for (const auto& [client, token] : {std::pair{&alice, "T0"}, std::pair{&bob, "T1"}}) {
        SCOPED_TRACE(token);
        const auto reports = server.RequestsTo(std::string("player/") + token + "/battleexperience");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].method, "POST");
        const auto experience = nlohmann::json::parse(reports[0].Field("experience"));
        EXPECT_EQ(experience["matchGUID"], "G");
        EXPECT_EQ(experience["relayAddress"], "127.0.0.1");
        // Turns go on arriving after the end; the report counts those before it.
        EXPECT_GT(experience["frameCommandCount"].get<int>(), 50);
        EXPECT_LE(experience["frameCommandCount"].get<int>(), (*client)->lastFrameCommandNumber);
        EXPECT_EQ(experience["frameCommandCount"].get<int>(),
                  experience["udpCommandsUsed"].get<int>() + experience["tcpCommandsUsed"].get<int>());
        EXPECT_EQ(experience["disconnectCount"], 0);
        EXPECT_GT(experience["battleDuration"].get<double>(), 0.0);
        EXPECT_EQ(server.RequestsTo(std::string("player/") + token + "/getmatchreward/B/G").size(), 1u);
        // The end-of-battle screen on the local side's interface, with the length from frames.
        const auto ends = client->StandInCalls("GameplayUI.EndGame");
        ASSERT_EQ(ends.size(), 1u);
        const float seconds =
            static_cast<float>((*client)->gameSimulationContext->lockstepSimulation->SimulationFrame()) / 20.0f;
        EXPECT_THAT(ends[0], HasSubstr(", " + detail::FloatText(seconds) + ", "));
        EXPECT_EQ(client->Count("ReportAchievements"), 1);
        // The secret never reaches a log line.
        const std::string secret = client->secrets.Get(Platform::SecretKeys::CurrentBattleSecret);
        ASSERT_EQ(secret.size(), 36u);
        EXPECT_TRUE(client->LogLines(secret).empty());
    }
    // The winner's session win count, once.
    const bool aliceWon = alice->ClientWonBattle();
    EXPECT_NE(aliceWon, bob->ClientWonBattle());
    EXPECT_EQ(alice.Count("GameWonThisSession"), aliceWon ? 1 : 0);
    EXPECT_EQ(bob.Count("GameWonThisSession"), aliceWon ? 0 : 1);
}

TEST_F(RelayBattleTest, ATokenOfAnotherVersionLoadsItsRulesetFirst) {
    RelayBattleClient& alice = Add("alice", "T0");
    RelayBattleClient& bob = Add("bob", "T1");
    auto rules = Testing::BundledRuleset();
    rules->RulesetVersion = "W";
    server.Standing("battlerules/W", Answer::Text(Json::WriteJson(*rules)));
    alice.Enter(relay.Token("G", "B", "W"));
    bob.Enter(relay.Token("G", "B", "W"));
    ASSERT_TRUE(Run([&] { return BothIn(State::Battling); }));
    EXPECT_EQ(server.RequestsTo("battlerules/W").size(), 2u);
    EXPECT_EQ(alice->currentBattleRuleset->RulesetVersion, "W");
    // A ready notice names the battle's version.
    for (const auto& ready : relay.ReceivedOfType(0, NetworkMessage::MessageType::StartBattle))
        EXPECT_EQ(ready.playerAddress, "W");
}

TEST_F(RelayBattleTest, AProfileThatCannotBeLoadedLeavesTheBattleInsteadOfBuildingIt) {
    server.Standing("getbattleprofile/bob", Answer::Status(404, "<html>no</html>"));
    RelayBattleClient& alice = Add("alice", "T0");
    RelayBattleClient& bob = Add("bob", "T1");
    alice.Enter(relay.Token("G"));
    bob.Enter(relay.Token("G"));
    // The profile call is made in a battle, so its error reaches the reply and the battle is left.
    ASSERT_TRUE(Run([&] { return BothIn(State::LeavingBattle); }, 5000));
    EXPECT_EQ(alice->gameSimulationContext, nullptr);
    EXPECT_EQ(alice.Count("GoBackToMenuScene"), 1);
}

// ----- reconnection -----

TEST_F(RelayBattleTest, ForcedReconnectsResumeWithoutLosingATurnUntilTheTwelfthFailureLeaves) {
    RelayBattleClient& alice = Add("alice", "T0");
    RelayBattleClient& bob = Add("bob", "T1");
    alice.Enter(relay.Token("G"));
    bob.Enter(relay.Token("G"));
    ASSERT_TRUE(Run([&] { return BothIn(State::Battling); }));
    const int32_t aliceIndex = alice->battleRelayConnector()->localPlayerIndex();

    std::vector<double> waits;
    for (int attempt = 1; attempt <= 11; ++attempt) {
        SCOPED_TRACE(attempt);
        RunRounds(20);
        alice->commandForwarder->PlayerActionSpawnUnit(attempt % 4);
        RunRounds(20);
        relay.ForceReconnect(relay.ClientOf("G", aliceIndex));
        ASSERT_TRUE(Run([&] { return alice.state() == State::ReconnectingToRelay; }, 2000));
        const double from = alice.eng.engine().time().RealSinceStart();
        // The attempt starts when the connector connects again.
        ASSERT_TRUE(Run([&] { return alice->battleRelayConnector()->state() == BattleRelayConnector::ConnectionState::Connecting; }, 4000));
        waits.push_back(alice.eng.engine().time().RealSinceStart() - from);
        ASSERT_TRUE(Run([&] { return alice.state() == State::Battling && bob.state() == State::Battling; }, 4000));
        EXPECT_EQ(alice->reconnectCount, attempt);
    }
    // The attempts wait 0.25 s more each: the eleventh 2.75 s (within a frame or two).
    ASSERT_EQ(waits.size(), 11u);
    for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_GE(waits[i], 0.25 * static_cast<double>(i + 1) - 1e-6) << i;
        EXPECT_LE(waits[i], 0.25 * static_cast<double>(i + 1) + 0.1) << i;
    }
    // The resumed battle is the same battle: no turn lost, no hash apart.
    RunRounds(200);
    EXPECT_TRUE(relay.match("G")->hashMismatches.empty());
    const auto& a = Hashes(alice);
    const auto& b = Hashes(bob);
    const size_t common = std::min(a.size(), b.size());
    ASSERT_GT(common, 200u);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()));
    EXPECT_EQ(alice->battleExperience.disconnectCount, 11);

    // The twelfth failure leaves.
    relay.ForceReconnect(relay.ClientOf("G", aliceIndex));
    ASSERT_TRUE(Run([&] { return alice.state() == State::LeavingBattle; }, 2000));
    EXPECT_EQ(alice.Count("GoBackToMenuScene"), 1);
}

// Turns on cue, so that one client can go on while the relay hears nothing from the other.
class RelayResultsTest : public RelayBattleTest {
protected:
    RelayResultsTest() : RelayBattleTest(TestRelay::Options{}) {}

    // Alice plays on alone (a turn every 8 frames) while bob hears nothing more; then she
    // gives up, and the relay, missing bob's result, never declares the results.
    void ToResultsWithoutEndBattle() {
        RelayBattleClient& alice = Add("alice", "T0");
        Add("bob", "T1").Enter(relay.Token("G"));
        alice.Enter(relay.Token("G"));
        ASSERT_TRUE(RunWithTurns([&] { return BothIn(State::Battling); }, 4000));
        clients.pop_back();   // bob is gone for good
        RunWithTurns([] { return false; }, 40);
        alice->commandForwarder->PlayerActionSurrender();
        ASSERT_TRUE(RunWithTurns([&] { return alice.state() == State::HandlingBattleResults; }, 4000));
        EXPECT_FALSE(relay.match("G")->ended);
    }
    bool RunWithTurns(const std::function<bool()>& done, int maxRounds) {
        return Run([&] {
            if (++round_ % 8 == 0 && relay.match("G") && relay.match("G")->battling && !relay.match("G")->ended)
                relay.SendTurn("G");
            return done();
        }, maxRounds);
    }
    RelayBattleClient& alice() { return *clients.front(); }

private:
    int round_ = 0;
};

TEST_F(RelayResultsTest, AFailureAfterTheEndAsksForTheResultsAtOnce) {
    ToResultsWithoutEndBattle();
    if (HasFatalFailure()) return;
    relay.Close(relay.ClientOf("G", alice()->battleRelayConnector()->localPlayerIndex()));
    ASSERT_TRUE(Run([&] { return alice().state() == State::LeavingBattle; }, 2000));
    ASSERT_TRUE(Run([&] { return server.RequestsTo("player/T0/getmatchreward/B/G").size() == 1; }, 2000));
    EXPECT_EQ(alice()->reconnectCount, 0);
}

TEST_F(RelayResultsTest, ResultsThatNeverComeShowTheOverlayAfterFiveSecondsThenAreAskedFor) {
    ToResultsWithoutEndBattle();
    if (HasFatalFailure()) return;
    RelayBattleClient& a = alice();
    const double end = a.eng.engine().time().UnscaledNow();
    a.calls.clear();
    ASSERT_TRUE(Run([&] { return a.Count("ShowNetworkIssue") == 1; }, 400));
    EXPECT_NEAR(a.eng.engine().time().UnscaledNow() - end, 5.0, 0.11);
    EXPECT_EQ(a.state(), State::HandlingBattleResults);
    // The relay keeps the link alive, so only the client's own limit ends the wait.
    ASSERT_TRUE(Run([&] { return a.state() == State::LeavingBattle; }, 1000));
    EXPECT_NEAR(a.eng.engine().time().UnscaledNow() - end, 35.0, 0.11);
    EXPECT_EQ(a.Count("HideNetworkIssue"), 1);
    EXPECT_FALSE(a.overlayVisible);
    ASSERT_TRUE(Run([&] { return server.RequestsTo("player/T0/getmatchreward/B/G").size() == 1; }, 2000));
}

// ----- matchmaking: one client, no opponent -----

class MatchmakingTest : public RelayBattleTest {
protected:
    MatchmakingTest() : RelayBattleTest(TestRelay::Options{}) {}

    // Virtual seconds of frames, breathing between them so that replies arrive.
    void RunSeconds(double seconds) {
        RelayBattleClient& c = *clients.front();
        const double until = c.eng.engine().time().UnscaledNow() + seconds;
        while (c.eng.engine().time().UnscaledNow() < until - 1e-9) {
            c.Step();
            relay.Poll();
            for (int i = 0; i < 5; ++i) Testing::Breathe();
        }
    }
    // Real time for the sockets, no frame: what was sent reaches the server. 40 ms when none
    // is awaited; up to 2 s for `awaited` requests, which a loaded machine may take longer
    // than that to carry.
    size_t Settled(const std::string& path, size_t awaited = 0) {
        for (int i = 0; i < 40 || (i < 2000 && server.RequestsTo(path).size() < awaited); ++i) {
            clients.front()->http.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server.RequestsTo(path).size();
    }
    std::string Increase(const std::string& session, const std::string& guid, int range) const {
        return "player/" + session + "/increasematchmaking/" + relay.Token(guid) + "/" + std::to_string(range);
    }
    static nlohmann::json TokenReply(const std::string& token, int interval) {
        return {{"battleToken", token}, {"increaseRangeRequestInterval", interval}, {"isCancelable", true}};
    }
};

TEST_F(MatchmakingTest, TheRangeWidensOnTheTokensIntervalAndARefusalRestartsTheJoin) {
    const struct {
        const char* name;
        bool refuse;
        bool rejoining;
    } cases[] = {{"answered with the same token", false, false}, {"refused", true, false}, {"refused, rejoined", true, true}};
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clients.clear();
        const std::string session = "M" + std::to_string(caseNumber), guid = "G" + std::to_string(caseNumber);
        ++caseNumber;
        const std::string join = "player/" + session + "/joinbattle/7";
        RelayBattleClient& alice = Add("alice", session);
        alice.rejoining = c.rejoining;
        server.Standing(Increase(session, guid, 2),
                        c.refuse ? Answer::Json(TokenReply("", 0)) : Answer::Json(TokenReply(relay.Token(guid), 10)));
        server.Standing(Increase(session, guid, 3), Answer::Json(TokenReply(relay.Token(guid), 10)));
        server.Standing(join, Answer::Json(TokenReply("", 0)));
        alice.Enter(relay.Token(guid), true, 10);
        ASSERT_TRUE(Run([&] { return alice.state() == State::WaitingForOpponent; }, 2000));
        RunSeconds(9.9);
        EXPECT_EQ(Settled(Increase(session, guid, 2)), 0u);
        RunSeconds(0.2);
        EXPECT_EQ(Settled(Increase(session, guid, 2), 1), 1u);
        if (!c.refuse) {
            // The next falls the new interval after the first was sent, at 20 s.
            RunSeconds(9.7);
            EXPECT_EQ(Settled(Increase(session, guid, 3)), 0u);
            RunSeconds(0.35);
            EXPECT_EQ(Settled(Increase(session, guid, 3), 1), 1u);
            EXPECT_EQ(alice->currentMatchMakingRange, 3);
            continue;
        }
        // A refusal restarts the join 30 s after the request (or leaves a rejoined battle).
        RunSeconds(29.7);
        EXPECT_EQ(Settled(join), 0u);
        EXPECT_EQ(alice.state(), State::WaitingForOpponent);
        RunSeconds(0.3);
        if (c.rejoining) {
            EXPECT_EQ(alice.state(), State::LeavingBattle);
            EXPECT_EQ(Settled(join), 0u);
        } else {
            ASSERT_TRUE(Run([&] { return server.RequestsTo(join).size() == 1; }, 2000));
            // The join found nothing: an empty token, whose empty ruleset version is asked for.
            ASSERT_TRUE(Run([&] { return server.RequestsTo("battlerules/").size() == 1; }, 2000));
            EXPECT_EQ(alice.state(), State::GettingBattleRuleset);
        }
    }
}

TEST_F(MatchmakingTest, CancellingBeforeTheConnectionCompletesSendsOneCancelWhenItDoes) {
    RelayBattleClient& alice = Add("alice", "T0");
    // A token of a ruleset not yet loaded, answered late: the coordinator is still before its
    // connection when the player cancels (a loopback connect may complete within the frame that
    // starts it, so the connecting state itself cannot be held).
    auto rules = Testing::BundledRuleset();
    rules->RulesetVersion = "W";
    server.Standing("battlerules/W", Answer::Text(Json::WriteJson(*rules)).After(std::chrono::milliseconds(300)));
    const std::string token = relay.Token("G", "B", "W");
    const std::string cancel = "player/T0/cancelbattle/" + token;
    server.Standing(cancel, Answer::Json({{"Succeeded", true}}));
    alice.Enter(token);
    ASSERT_EQ(alice.state(), State::GettingBattleRuleset);
    EXPECT_FALSE(alice->CancelMatchmaking());
    EXPECT_FALSE(alice->CancelMatchmaking());
    EXPECT_TRUE(server.RequestsTo(cancel).empty());
    ASSERT_TRUE(Run([&] { return alice.state() == State::LeavingBattle; }, 3000));
    EXPECT_EQ(server.RequestsTo(cancel).size(), 1u);
    EXPECT_EQ(alice.LogLines("Connection Complete").size(), 1u);
}

TEST_F(MatchmakingTest, TheBattleSecretIsKeptForEveryConnectionOfOneToken) {
    RelayBattleClient& alice = Add("alice", "T0");
    Platform::Engine& engine = alice.eng.engine();
    const std::string first = BattleRelayGameCoordinator::BattleSecret(engine, "tokenA");
    EXPECT_EQ(BattleRelayGameCoordinator::BattleSecret(engine, "tokenA"), first);
    const std::string other = BattleRelayGameCoordinator::BattleSecret(engine, "tokenB");
    EXPECT_NE(other, first);
    EXPECT_EQ(other.size(), 36u);
    EXPECT_EQ(other, Drovn::Guid::Parse(other).ToString());
    // Kept in the secret store, not in the plain preferences, across a restart of the store.
    Platform::SecretStore reopened(alice.folder.path() / "secrets", alice.eng.log());
    EXPECT_EQ(reopened.Get(Platform::SecretKeys::CurrentBattleSecret), other);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
