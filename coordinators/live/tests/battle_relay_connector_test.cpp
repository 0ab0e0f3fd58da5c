/*
 * Drives a BattleRelayConnector against a relay run by the harness, and compares the events and
 * log lines its handler records with the frames the relay receives. Work in both directions moves
 * only while the harness pumps, so a test sends, pumps until a condition holds, and then checks.
 * Timeouts are reached by advancing the harness's clock, which pumping leaves alone, so limits can
 * be tested to the millisecond. Most tests use the fixture's one player, while those that run
 * through several cases build a new harness or player for each, because events and states pile up.
 * A further short pump before a check gives surplus events time to show.
 */
#include "coordinators/live/battle_relay_connector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>
#include <string>
#include <vector>

#include "coordinators/live/tests/support/relay_harness.h"
#include "platform/net/testing/stalled_listener.h"

using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace SharedDataDefinitions = Quarrystone::Drovn::SharedDataDefinitions;
using Type = NetworkMessage::MessageType;
using State = BattleRelayConnector::ConnectionState;
using namespace std::chrono_literals;

namespace {

// Takes a player from its first connect to Setup, which the relay's StartGame brings about. The
// exact count of 1 means the player must be new: one that has already had an InitializeGame would
// never meet the condition.
void ToSetup(RelayHarness& h, RelayPlayer& p) {
    p.Connect(h.relay.Token("G"), "P");
    ASSERT_TRUE(h.PumpUntil([&] { return p.handler.Count("InitializeGame") == 1; }));
    ASSERT_EQ(p.connector.state(), State::Setup);
}
// Goes through ToSetup, reports ready and waits for the relay to start the battle. Here too the
// count is exact, so it serves a player's first battle only.
void ToBattle(RelayHarness& h, RelayPlayer& p) {
    ToSetup(h, p);
    // A failed ASSERT leaves only the function it stands in. Without this check a player stuck
    // before Setup would still report ready, and a second, misleading failure would follow.
    if (::testing::Test::HasFatalFailure()) return;
    p.connector.NotifyReadyForBattleStart("V", 0);
    ASSERT_TRUE(h.PumpUntil([&] { return p.handler.Count("ReallyStartBattle") == 1; }));
    ASSERT_EQ(p.connector.state(), State::Battling);
}

// One connector against the relay, with the relay playing the opponent.
class ConnectorTest : public ::testing::Test {
protected:
    // The player is added to the harness inside the initialiser list, so the harness has to exist
    // by then.
    explicit ConnectorTest(TestRelay::Options options = Scripted()) : h(std::move(options)), player(h.AddPlayer()) {}

    // The seed comes back in the event "InitializeGame:4242:0", which shows that the handler gets
    // the relay's value. The function is static because it runs as a default argument, before
    // there is a fixture object.
    static TestRelay::Options Scripted() {
        TestRelay::Options options;
        options.scriptedOpponent = true;
        options.gameSeed = 4242;
        return options;
    }

    // Runs after each test of both fixtures, but looks only at the fixture's own player. Players
    // of harnesses built inside a test are not covered.
    void TearDown() override {
        // The battle secret travels only to the relay.
        for (const std::string& line : handler().lines) EXPECT_THAT(line, ::testing::Not(HasSubstr(RelayPlayer::kSecret)));
    }

    RecordingRelayHandler& handler() { return player.handler; }
    BattleRelayConnector& connector() { return player.connector; }
    bool Pump(const std::function<bool()>& done) { return h.PumpUntil(done); }
    // Waits for at least count events that begin with prefix. It counts from the player's first
    // event and not from this call, so a second battle start has to be awaited with a count of 2.
    bool PumpUntilEvent(const std::string& prefix, int count = 1) {
        return Pump([&] { return handler().Count(prefix) >= count; });
    }

    void ConnectToSetup() { ToSetup(h, player); }
    void ConnectToBattle() { ToBattle(h, player); }
    // The relay numbers its connections in the order they come, so this is the player's first one.
    // After a reconnect the player is client 1, and Sent still counts the old connection.
    int Client() const { return 0; }
    // Counts TCP frames only. Datagrams are kept apart in the relay's receivedUdp, so an action
    // sent over both channels counts once here.
    size_t Sent(Type type) const { return h.relay.ReceivedOfType(Client(), type).size(); }

    // Must stay declared before player: members are initialised in the order of declaration, and
    // player is a reference obtained from h.
    RelayHarness h;
    RelayPlayer& player;
};

// A relay that waits for a second player, so that the test sends StartGame itself.
class ConnectorWithoutOpponentTest : public ConnectorTest {
protected:
    ConnectorWithoutOpponentTest() : ConnectorTest(Waiting()) {}
    static TestRelay::Options Waiting() {
        TestRelay::Options options;
        // With its KeepAlives unanswered, the relay stays silent after the connect, which the
        // silence test needs.
        options.answerKeepAlive = false;
        return options;
    }
    // Waits for both ends, since the relay may have read the Identification before the handler has
    // its event, or the other way round.
    void ConnectToWaiting() {
        player.Connect(h.relay.Token("G"), "P");
        ASSERT_TRUE(Pump([&] { return h.relay.ClientCount() == 1 && h.relay.client(0).identified; }));
        ASSERT_TRUE(PumpUntilEvent("MarkWaitForBattleStartTime"));
        ASSERT_EQ(connector().state(), State::WaitingForOpponent);
    }
    // Builds a StartGame whose values can be told apart in the events: seed 77 and turn 9 come
    // back as "InitializeGame:77:..." and "CatchUpToLockstepTurn:9".
    NetworkMessage StartGame(int32_t playerIndex, std::optional<SharedDataDefinitions::GameAction> action = {}) {
        NetworkMessage start;
        start.messageType = Type::StartGame;
        start.playerIndex = playerIndex;
        start.gameSeed = 77;
        start.lockStepTurnID = 9;
        start.player0Identification = "alice";
        start.player1Identification = "bob";
        start.playerAddress = "10.1.2.3";
        // The layout always carries an action; an empty one stands for none.
        start.playerAction = action.value_or(SharedDataDefinitions::GameAction{});
        return start;
    }
};

// ---- the token -----------------------------------------------------------------------------

TEST_F(ConnectorTest, BadTokensFailOnceWithoutConnecting) {
    // The relay's real port makes the first token wrong in one respect alone: it has five parts
    // where six are needed. The others have six parts with a port that is not a number, is empty,
    // is negative or is above 65535, and the last token is empty.
    const std::string port = std::to_string(h.relay.port());
    for (const std::string& token : {"K:127.0.0.1:" + port + ":B:G", std::string("K:127.0.0.1:14x01:B:G:V"),
                                    std::string("K:127.0.0.1::B:G:V"), std::string("K:127.0.0.1:-5:B:G:V"),
                                    std::string("K:127.0.0.1:70000:B:G:V"), std::string("")}) {
        SCOPED_TRACE(token);
        // A new player for each token keeps the comparisons of whole lists exact. Nothing is
        // pumped before the checks, so the failure has to be raised inside Connect itself.
        RelayPlayer fresh(h.engine.time());
        fresh.Connect(token, "P");
        EXPECT_EQ(fresh.handler.events, std::vector<std::string>{"RelayConnectionFailed"});
        EXPECT_EQ(fresh.handler.Errors(), std::vector<std::string>{"Bad battle relay token"});
        // A refused token leaves the connector as it was built: the state, the match GUID and the
        // port keep their starting values, and no part of the token is taken over.
        EXPECT_EQ(fresh.connector.state(), State::StartingUp);
        EXPECT_EQ(fresh.connector.relayConnection(), nullptr);
        EXPECT_EQ(fresh.connector.matchGUID(), "dummy");
        EXPECT_EQ(fresh.connector.relayPort(), 14000);
    }
    // Gives a connection attempt time to reach the relay, so that the zero below means something.
    h.PumpFor(50ms);
    EXPECT_EQ(h.relay.ClientCount(), 0u);
}

TEST_F(ConnectorWithoutOpponentTest, SevenPartsConnectWithTheFirstSixAndIdentifyThePlayer) {
    player.Connect(h.relay.Token("G", "B", "V", "K") + ":ignored", "P");
    // Checked before the first pump: Connect only starts the attempt and returns, with the token's
    // parts already stored.
    EXPECT_EQ(connector().state(), State::Connecting);
    EXPECT_EQ(connector().relayAddress(), "127.0.0.1");
    EXPECT_EQ(connector().relayPort(), h.relay.port());
    EXPECT_EQ(connector().matchBracket(), "B");
    EXPECT_EQ(connector().matchGUID(), "G");
    EXPECT_EQ(connector().matchRulesetVersion(), "V");
    // The first UDP heartbeat is awaited along with the client, so both channels are known to work
    // before the frames are examined.
    ASSERT_TRUE(Pump([&] { return h.relay.ClientCount() == 1 && h.relay.client(0).udpHeartbeats == 1; }));

    const auto ids = h.relay.ReceivedOfType(0, Type::Identification);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].player0Identification, "K:P:B:G:V");
    EXPECT_EQ(ids[0].player1Identification, RelayPlayer::kSecret);
    // Nothing may go out ahead of the Identification on a new connection.
    EXPECT_EQ(h.relay.client(0).received.front().messageType, Type::Identification);
    EXPECT_EQ(connector().state(), State::WaitingForOpponent);
    EXPECT_EQ(handler().events, std::vector<std::string>{"MarkWaitForBattleStartTime"});
    EXPECT_EQ(handler().messageReceivedMarks, 1);
    EXPECT_TRUE(handler().Logged("log:StartConnectionProcess"));
    EXPECT_TRUE(handler().Logged("log:Connection Complete"));
    // The side channel sits on the TCP connection's local port.
    ASSERT_TRUE(connector().udpLocalEndPoint().has_value());
    EXPECT_EQ(connector().udpLocalEndPoint()->port(), connector().relayConnection()->localEndPoint()->port());
}

// Calls made too early are turned away in two ways: an emote is dropped without a word, while the
// other two calls log an error naming the state. None of them puts a frame on the wire.
TEST_F(ConnectorWithoutOpponentTest, WhileWaitingForAnOpponentOnlyTheHeartbeatsGoOut) {
    ConnectToWaiting();
    connector().SendEmoteMessage(1, 2);
    EXPECT_THAT(handler().Errors(), ::testing::IsEmpty());
    connector().NotifyReadyForBattleStart("V", 0);
    connector().NotifyPlayersOfConfirmation(0);
    EXPECT_THAT(handler().Errors(), ElementsAre("NotifyReadyForBattleStart when connector in bad state: WaitingForOpponent",
                                                "NotifyPlayersOfConfirmationCalled in bad state: WaitingForOpponent"));
    // One millisecond past the two seconds without a send, which makes the heartbeat due.
    h.Advance(2001);
    ASSERT_TRUE(Pump([&] { return Sent(Type::KeepAlive) == 1; }));
    h.PumpFor(20ms);
    std::vector<Type> sent;
    // Compares the full list of frames, so a stray emote, StartBattle or confirmation would show
    // wherever it landed.
    for (const NetworkMessage& m : h.relay.client(0).received) sent.push_back(m.messageType);
    EXPECT_THAT(sent, ElementsAre(Type::Identification, Type::KeepAlive));
}

// ---- StartGame -----------------------------------------------------------------------------

TEST_F(ConnectorWithoutOpponentTest, StartGameSetsTheBattleUpWithItsBoostedCard) {
    using SharedDataDefinitions::ActionType;
    struct Case {
        std::optional<ActionType> action;
        int32_t expectedBoost;
    };
    // The boost is the action's number, but only when the action is a SetBoostedCard. PlayCard
    // carries the same 12 and must give 0, which shows that the type is looked at and not just the
    // number.
    for (const Case c : {Case{ActionType::SetBoostedCard, 12}, Case{ActionType::PlayCard, 0}, Case{std::nullopt, 0}}) {
        SCOPED_TRACE(c.expectedBoost);
        // A harness per case, because a connector that has left WaitingForOpponent refuses another
        // StartGame.
        RelayHarness local;
        RelayPlayer& p = local.AddPlayer();
        p.Connect(local.relay.Token("G"), "P");
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("MarkWait") == 1; }));
        std::optional<SharedDataDefinitions::GameAction> action;
        if (c.action) {
            action.emplace();
            action->actionType = *c.action;
            action->actionNumber = 12;
        }
        local.relay.Send(0, StartGame(1, action));
        // CatchUpToLockstepTurn is the last of the four events a StartGame causes, so once it is
        // there the whole order can be compared.
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("CatchUpToLockstepTurn") == 1; }));
        EXPECT_THAT(p.handler.events, ElementsAre("MarkWaitForBattleStartTime", "SetPlayerIds:alice|bob",
                                                  "InitializeGame:77:" + std::to_string(c.expectedBoost),
                                                  "CatchUpToLockstepTurn:9"));
        // The handler is handed the connector itself as the messenger for the game.
        EXPECT_EQ(p.handler.messengerSeen, &p.connector);
        EXPECT_EQ(p.connector.state(), State::Setup);
        EXPECT_EQ(p.connector.localPlayerIndex(), 1);
        EXPECT_EQ(p.connector.localPlayerAddress(), "10.1.2.3");
    }
}

// The two indexes lie just outside the valid 0 and 1, one on each side. The message is refused
// before anything is set up: no player ids, no game, and a local index still at 0.
TEST_F(ConnectorWithoutOpponentTest, StartGameWithAPlayerIndexOutsideTheTwoEndsTheConnection) {
    for (const int32_t index : {2, -1}) {
        SCOPED_TRACE(index);
        RelayHarness local;
        RelayPlayer& p = local.AddPlayer();
        p.Connect(local.relay.Token("G"), "P");
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("MarkWait") == 1; }));
        local.relay.Send(0, StartGame(index));
        ASSERT_TRUE(local.PumpUntil([&] { return !local.relay.client(0).connected; }));
        // Leaves room for a second failure report, which the exact count below would catch.
        local.PumpFor(30ms);
        EXPECT_EQ(p.handler.Count("RelayConnectionFailed"), 1);
        EXPECT_EQ(p.handler.Count("InitializeGame"), 0);
        EXPECT_EQ(p.handler.Count("SetPlayerIds"), 0);
        EXPECT_EQ(p.connector.state(), State::Disconnected);
        EXPECT_EQ(p.connector.localPlayerIndex(), 0);
        // front() is the error that started the failure; later entries are not pinned down here.
        EXPECT_THAT(p.handler.Errors().front(),
                    "Serialization error reading message: StartGame names the player index " + std::to_string(index));
    }
}

// The repeat differs in player index and seed, so taking over even part of it would show. Unlike a
// bad index, it costs an error line and not the connection.
TEST_F(ConnectorWithoutOpponentTest, ASecondStartGameIsLoggedAndDropped) {
    ConnectToWaiting();
    h.relay.Send(0, StartGame(0));
    ASSERT_TRUE(PumpUntilEvent("CatchUpToLockstepTurn"));
    NetworkMessage again = StartGame(1);
    again.gameSeed = 5;
    h.relay.Send(0, again);
    ASSERT_TRUE(Pump([&] { return !handler().Errors().empty(); }));
    EXPECT_THAT(handler().Errors(), ElementsAre("StartGame when connector in bad state: Setup"));
    EXPECT_EQ(handler().Count("InitializeGame"), 1);
    EXPECT_EQ(connector().localPlayerIndex(), 0);
    EXPECT_EQ(connector().state(), State::Setup);
}

// ---- messages from the relay ---------------------------------------------------------------

TEST_F(ConnectorTest, ABattleStartsThroughGatesAndStartBattle) {
    ConnectToSetup();
    // Index 2 because MarkWaitForBattleStartTime and SetPlayerIds come first. The scripted
    // opponent's StartGame leads to a boost of 0.
    EXPECT_EQ(handler().events[2], "InitializeGame:4242:0");
    connector().NotifyReadyForBattleStart("V7", 3);
    ASSERT_TRUE(PumpUntilEvent("ReallyStartBattle"));
    const auto ready = h.relay.ReceivedOfType(0, Type::StartBattle);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].playerIndex, 0);
    // StartBattle has no field of its own for the version: it travels in playerAddress, and the
    // turn in lockStepTurnID.
    EXPECT_EQ(ready[0].playerAddress, "V7");
    EXPECT_EQ(ready[0].lockStepTurnID, 3);
    EXPECT_THAT(std::vector<std::string>(handler().events.end() - 2, handler().events.end()),
                ElementsAre("StartOpeningGates", "ReallyStartBattle"));
    EXPECT_EQ(connector().state(), State::Battling);
    EXPECT_TRUE(handler().Logged("log:Starting battle"));

    // The state check turns down a repeated call once the battle runs. The count of StartBattle
    // frames below stays at 1.
    connector().NotifyReadyForBattleStart("V7", 3);
    EXPECT_THAT(handler().Errors(), ElementsAre("NotifyReadyForBattleStart when connector in bad state: Battling"));
    h.PumpFor(20ms);
    EXPECT_EQ(Sent(Type::StartBattle), 1u);
}

TEST_F(ConnectorTest, EachMessageTypeReachesItsHandler) {
    ConnectToBattle();
    // Connecting has already left events and marks behind, so the checks below look only at what
    // is added from here on.
    const size_t before = handler().events.size();
    const int marks = handler().messageReceivedMarks;
    auto message = [](Type type, int32_t player, int32_t turn, uint32_t seed = 0) {
        NetworkMessage m;
        m.messageType = type;
        m.playerIndex = player;
        m.lockStepTurnID = turn;
        m.gameSeed = seed;
        if (type == Type::EndBattle) m.gameCompletionInfo.emplace();
        return m;
    };
    // Ten messages on one TCP connection arrive in the order sent. EndBattle goes last, so its
    // AwardsAvailable shows that the nine before it have been handled.
    for (const NetworkMessage& m :
         {message(Type::NotifyConfirmCommand, 1, 4), message(Type::PlayerDisconnected, 1, 0),
          message(Type::PlayerJoined, 1, 0), message(Type::CatchUpQuickly, 0, 12), message(Type::Emote, 1, 5, 3),
          message(Type::InvalidMatch, 0, 0), message(Type::KeepAlive, 0, 0), message(Type::Identification, 0, 0),
          message(Type::HashValueCommand, 1, 2), message(Type::EndBattle, 0, 900)}) {
        h.relay.Send(0, m);
    }
    ASSERT_TRUE(PumpUntilEvent("AwardsAvailable"));
    // Ten messages give seven events: KeepAlive and Identification pass without one, and
    // HashValueCommand is only logged as unknown. In an emote the gameSeed field carries the
    // emote's number, hence the 3 at the end of "EmoteReceived:1:5:3".
    EXPECT_THAT(std::vector<std::string>(handler().events.begin() + static_cast<std::ptrdiff_t>(before),
                                         handler().events.end()),
                ElementsAre("NotifyConfirmCommand:1:4", "NotifyOpponentLeftGame", "NotifyOpponentJoinedGame",
                            "CatchUpToLockstepTurn:12", "EmoteReceived:1:5:3", "InvalidMatch", "AwardsAvailable"));
    // Every message but the KeepAlive marks the time.
    EXPECT_EQ(handler().messageReceivedMarks - marks, 9);
    EXPECT_THAT(handler().Errors(), ElementsAre("Unknown connection message type: HashValueCommand"));
    EXPECT_TRUE(handler().Logged("log:Battle ended"));
    // An EndBattle from the relay leaves the state alone. It is the client's own
    // NotifyBattleCompleted that moves it to BattleComplete.
    EXPECT_EQ(connector().state(), State::Battling);
}

// The connector passes on both copies of a turn and does not filter the second one, so whoever
// handles CommandReceived has to cope with duplicates.
TEST_F(ConnectorTest, OneTurnByTcpAndUdpGivesTwoCommandsReceived) {
    ConnectToBattle();
    SharedDataDefinitions::GameAction action;
    action.playerId = 1;
    action.actionId = 3;
    h.relay.QueueAction("G", action);
    h.relay.SendTurn("G");
    ASSERT_TRUE(PumpUntilEvent("CommandReceived", 2));
    h.PumpFor(20ms);
    std::vector<std::string> received;
    for (const std::string& e : handler().events) {
        if (e.rfind("CommandReceived", 0) == 0) received.push_back(e);
    }
    // The order is left open because TCP and UDP keep none between them. The last field follows
    // the number of actions: 1 with one queued, 0 in the tests that queue none.
    EXPECT_THAT(received, ::testing::UnorderedElementsAre("CommandReceived:0:0:tcp:1", "CommandReceived:0:0:udp:1"));
    ASSERT_EQ(handler().commands.size(), 2u);
    EXPECT_EQ(handler().commands[0]->gameActions, std::vector<SharedDataDefinitions::GameAction>{action});
    EXPECT_EQ(handler().commands[1]->gameActions, handler().commands[0]->gameActions);
}

// ---- what the client sends -----------------------------------------------------------------

TEST_F(ConnectorTest, AnActionGoesByTcpAndThenAsAUdpCopyAndAHashByTcpOnly) {
    ConnectToBattle();
    // The hash is sent second on the same TCP connection, so by the time the relay has it, the TCP
    // copy of the action has arrived too. Only the datagram needs a condition of its own.
    connector().AskPlayersToConfirmCommand(6, ActionCommand(21, 9));
    connector().AskPlayersToConfirmCommand(6, HashCommand(0xA1B2C3D4E5F60718ull));
    ASSERT_TRUE(Pump([&] {
        return Sent(Type::HashValueCommand) == 1 && h.relay.client(0).receivedUdp.size() == 1;
    }));
    const auto actions = h.relay.ReceivedOfType(0, Type::PlayerActionCommand);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].playerIndex, 0);
    EXPECT_EQ(actions[0].lockStepTurnID, 0);  // the turn does not travel
    EXPECT_EQ(actions[0].playerAction, ActionCommand(21, 9)->gameAction);
    EXPECT_EQ(h.relay.client(0).receivedUdp[0].playerAction, actions[0].playerAction);
    const auto hash = h.relay.ReceivedOfType(0, Type::HashValueCommand)[0];
    // A hash does carry its turn, unlike an action: its acknowledgement is matched to the send
    // time by turn.
    EXPECT_EQ(hash.lockStepTurnID, 6);
    // The value has its top bit set and differs in each byte, so a cut to 32 bits or swapped bytes
    // would be noticed.
    EXPECT_EQ(hash.simulationHashValue, 0xA1B2C3D4E5F60718ull);
    // Both copies of the action make one action of the next turn.
    h.relay.SendTurn("G");
    ASSERT_TRUE(PumpUntilEvent("CommandReceived:0:0:tcp:1"));
    EXPECT_EQ(handler().Count("UdpException"), 0);
}

// Covers both reasons for sending nothing: a call in the wrong state, and a command in the right
// state that is neither an action nor a hash.
TEST_F(ConnectorTest, WrongStateCallsSendNothing) {
    ConnectToSetup();
    connector().SendEmoteMessage(1, 2);
    connector().AskPlayersToConfirmCommand(1, HashCommand(1));
    connector().NotifyPlayersOfConfirmation(1);
    EXPECT_THAT(handler().Errors(), ElementsAre("AskPlayersToConfirmCommand in bad state: Setup",
                                                "NotifyPlayersOfConfirmationCalled in bad state: Setup"));
    connector().NotifyReadyForBattleStart("V", 0);
    ASSERT_TRUE(PumpUntilEvent("ReallyStartBattle"));
    // The state is Battling now, so these calls get past the state check and are stopped by the
    // command's type. A null pointer is reported in the same way and not dereferenced.
    connector().AskPlayersToConfirmCommand(1, std::make_shared<ComboCommand>());
    connector().AskPlayersToConfirmCommand(1, nullptr);
    // Entries 0 and 1 are the two errors from Setup. at() throws on a missing entry, so a lost
    // error fails the test without reading past the end.
    EXPECT_EQ(handler().Errors().at(2), "AskPlayersToConfirmCommand got an unknown lockstep command: ComboCommand");
    EXPECT_EQ(handler().Errors().at(3), "AskPlayersToConfirmCommand got an unknown lockstep command: null");
    connector().SendEmoteMessage(4, 2);
    connector().NotifyPlayersOfConfirmation(4);
    // The emote sent during Setup would have arrived first on this connection and made the count
    // 2, so waiting for exactly 1 checks that one as well.
    ASSERT_TRUE(Pump([&] { return Sent(Type::NotifyConfirmCommand) == 1 && Sent(Type::Emote) == 1; }));
    const auto emote = h.relay.ReceivedOfType(0, Type::Emote)[0];
    EXPECT_EQ(emote.lockStepTurnID, 4);
    EXPECT_EQ(emote.gameSeed, 2u);
    EXPECT_EQ(Sent(Type::HashValueCommand), 0u);
    EXPECT_EQ(Sent(Type::PlayerActionCommand), 0u);
}

// Each round trip is the clock's advance between sending a hash and handling its acknowledgement,
// so the statistics can be compared exactly.
TEST_F(ConnectorTest, RoundTripsMakeThePingStatistics) {
    // The test sends the acknowledgements itself. If the relay answered at once, the round trip
    // would be over before the clock is advanced.
    h.relay.options().acknowledgeHashes = false;
    ConnectToBattle();
    // With no round trips yet, both figures are 0 and not the result of a division by zero.
    EXPECT_EQ(connector().averagePing(), 0);
    EXPECT_EQ(connector().overThresholdFraction(), 0.0f);
    auto acknowledge = [&](int32_t turn) {
        NetworkMessage ack;
        ack.messageType = Type::PlayerHashAcknowledged;
        ack.lockStepTurnID = turn;
        h.relay.Send(0, ack);
    };
    for (const auto& [turn, roundTrip] : {std::pair{1, 120}, std::pair{2, 450}}) {
        connector().AskPlayersToConfirmCommand(turn, HashCommand(turn));
        h.Advance(roundTrip);
        acknowledge(turn);
        // The acknowledgement has to be handled before the clock moves again, otherwise the next
        // round's time would be added to this one.
        const int count = connector().pingCount();
        ASSERT_TRUE(Pump([&] { return connector().pingCount() == count + 1; }));
    }
    // An acknowledgement of a turn without a send time changes nothing.
    acknowledge(7);
    // The first acknowledgement of turn 2 used up its send time, so a repeat finds none and is
    // ignored like the one for turn 7.
    acknowledge(2);
    // Ignored acknowledgements raise no event to wait for. This message follows them on the same
    // connection, so its event shows that they have been processed.
    NetworkMessage marker;
    marker.messageType = Type::CatchUpQuickly;
    marker.lockStepTurnID = 99;
    h.relay.Send(0, marker);
    ASSERT_TRUE(PumpUntilEvent("CatchUpToLockstepTurn:99"));
    EXPECT_EQ(connector().pingCount(), 2);
    EXPECT_EQ(connector().minimumPing(), 120);
    EXPECT_EQ(connector().maximumPing(), 450);
    // (120 + 450) / 2 = 285. One of the two round trips, the 450, is over the threshold, which
    // gives the fraction 0.5.
    EXPECT_EQ(connector().averagePing(), 285);
    EXPECT_FLOAT_EQ(connector().overThresholdFraction(), 0.5f);
    EXPECT_EQ(connector().pendingHashAcknowledgements(), 0u);
}

// The time runs from the last TCP send of whatever kind. With the confirmation sent at 1500, the
// clock stands at 3499 after the next advance, but only 1999 have passed since a send. Two more
// make 2001, and the heartbeat goes.
TEST_F(ConnectorTest, KeepAliveGoesOnlyAfterTwoSecondsWithoutASend) {
    h.relay.options().answerKeepAlive = false;
    ConnectToBattle();
    h.PumpFor(20ms);
    const size_t start = Sent(Type::KeepAlive);
    EXPECT_EQ(start, 0u);
    h.Advance(1500);
    connector().NotifyPlayersOfConfirmation(0);  // restarts the heartbeat's stopwatch
    h.Advance(1999);
    h.PumpFor(20ms);
    EXPECT_EQ(Sent(Type::KeepAlive), 0u);
    h.Advance(2);
    ASSERT_TRUE(Pump([&] { return Sent(Type::KeepAlive) == 1; }));
    // The heartbeat is itself a send and restarts the stopwatch, so no second one follows until
    // the clock is moved on again.
    h.PumpFor(30ms);
    EXPECT_EQ(Sent(Type::KeepAlive), 1u);
    h.Advance(2001);
    ASSERT_TRUE(Pump([&] { return Sent(Type::KeepAlive) == 2; }));
}

// The first datagram goes out with the connection. After that exactly 2000 ms is not yet enough
// and 2001 is, so the comparison is a strict one.
TEST_F(ConnectorTest, TheUdpHeartbeatFollowsItsOwnTwoSeconds) {
    ConnectToBattle();
    ASSERT_TRUE(Pump([&] { return h.relay.client(0).udpHeartbeats == 1; }));
    h.Advance(2000);
    h.PumpFor(30ms);
    EXPECT_EQ(h.relay.client(0).udpHeartbeats, 1);
    h.Advance(1);
    ASSERT_TRUE(Pump([&] { return h.relay.client(0).udpHeartbeats == 2; }));
}

// The state changes inside the first call, before the relay has answered, and this holds the
// second call back. It still logs that it was called, but sends nothing, so the turn the relay
// sees is 1234 and not 1235.
TEST_F(ConnectorTest, NotifyBattleCompletedSendsOneEndBattle) {
    ConnectToBattle();
    NetworkMessage::CompletionInfo info;
    info.winner = SharedDataDefinitions::WinningPlayer::Player0;
    info.playerDestructionPoints = {3, 1};
    info.playerUsedRune = {true, false};
    connector().NotifyBattleCompleted(info, 1234);
    connector().NotifyBattleCompleted(info, 1235);
    EXPECT_EQ(connector().state(), State::BattleComplete);
    ASSERT_TRUE(PumpUntilEvent("AwardsAvailable"));
    const auto ends = h.relay.ReceivedOfType(0, Type::EndBattle);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].lockStepTurnID, 1234);
    EXPECT_EQ(ends[0].gameCompletionInfo, info);
    // Two calls give two "called" lines but a single "marking" line. Each comparison adds 0 or 1.
    int called = 0, marking = 0;
    for (const std::string& line : handler().lines) {
        called += line == "log:Notify Battle Completed called";
        marking += line == "log:Marking us done with the battle and sending the message.";
    }
    EXPECT_EQ(called, 2);
    EXPECT_EQ(marking, 1);
    // Commands still go out after the end.
    connector().AskPlayersToConfirmCommand(9, HashCommand(9));
    ASSERT_TRUE(Pump([&] { return Sent(Type::HashValueCommand) == 1; }));
}

// ---- failures ------------------------------------------------------------------------------

TEST_F(ConnectorTest, AClosedConnectionFailsByState) {
    const std::string closed = "Zero bytes transferred, connection must have closed";
    // reach brings a new player to the state in which the connection is closed; after is the state
    // expected once the failure has been handled.
    struct Case {
        const char* name;
        bool scripted;
        std::function<void(RelayHarness&, RelayPlayer&)> reach;
        State after;
        std::string status;  // empty: nothing logged
    };
    // Before the game is set up the status speaks of cancelling the attempt, and from Setup on of
    // going to disconnected. After BattleComplete a closed connection is expected, so nothing is
    // logged and the state stays, though the handler still hears of it.
    const std::vector<Case> cases = {
        {"WaitingForOpponent", false,
         [](RelayHarness& h, RelayPlayer& p) {
             p.Connect(h.relay.Token("G"), "P");
             ASSERT_TRUE(h.PumpUntil([&] { return p.handler.Count("MarkWait") == 1; }));
         },
         State::Disconnected,
         "log:OnConnectionError: " + closed + ", game hasn't been set up, so cancelling attempt at state: WaitingForOpponent"},
        {"Setup", true, ToSetup, State::Disconnected,
         "log:Going from Setup to disconnected because of OnConnectionError: " + closed},
        {"Battling", true, ToBattle, State::Disconnected,
         "log:Going from Battling to disconnected because of OnConnectionError: " + closed},
        {"BattleComplete", true,
         [](RelayHarness& h, RelayPlayer& p) {
             ToBattle(h, p);
             p.connector.NotifyBattleCompleted({}, 10);
         },
         State::BattleComplete, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRelay::Options options = Scripted();
        options.scriptedOpponent = c.scripted;
        RelayHarness local(options);
        RelayPlayer& p = local.AddPlayer();
        c.reach(local, p);
        // The ASSERTs inside reach end only that function, so a failed approach has to be caught
        // here.
        if (::testing::Test::HasFatalFailure()) return;
        // Lets messages still on their way come in first. Their log lines would otherwise be
        // counted among those of the closing.
        local.PumpFor(20ms);
        const size_t linesBefore = p.handler.lines.size();
        local.relay.Close(0);
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("RelayConnectionFailed") == 1; }));
        local.PumpFor(30ms);
        EXPECT_EQ(p.handler.Count("RelayConnectionFailed"), 1);
        EXPECT_EQ(p.connector.state(), c.after);
        const std::vector<std::string> lines(p.handler.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore),
                                             p.handler.lines.end());
        if (c.status.empty()) {
            EXPECT_THAT(lines, ::testing::IsEmpty());
        } else {
            // Exactly two lines in this order, so neither the error nor the status may be logged
            // twice.
            EXPECT_THAT(lines, ElementsAre("error:" + closed, c.status));
        }
    }
}

TEST_F(ConnectorTest, AnUnreachableRelayFailsOnce) {
    // Binding to port 0 lets the system choose a free port. The inner block closes the acceptor at
    // its end, so the port is known but nobody listens on it and the connect is refused.
    uint16_t port = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        port = probe.local_endpoint().port();
    }
    player.Connect("K:127.0.0.1:" + std::to_string(port) + ":B:G:V", "P");
    ASSERT_TRUE(PumpUntilEvent("RelayConnectionFailed"));
    h.PumpFor(30ms);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 1);
    EXPECT_EQ(connector().state(), State::Disconnected);
    const auto errors = handler().Errors();
    // The refusal is reported twice inside the connector. The second report finds the state
    // already Disconnected and is only logged, which keeps RelayConnectionFailed at one.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "ConnectionRefused");
    EXPECT_EQ(errors[1], "Got OnConnectionFailed in incorrect state: Disconnected");
    EXPECT_FALSE(connector().hasUdpChannel());
}

// The 30000 ms limit on silence also covers a connect that neither succeeds nor fails. At exactly
// 30000 the attempt goes on, and one millisecond more ends it with the same error text as a relay
// that has gone quiet.
TEST_F(ConnectorTest, AConnectThatHangsIsGivenUpAfterThirtySeconds) {
    Quarrystone::Platform::Testing::StalledListener stalled;
    player.Connect("K:127.0.0.1:" + std::to_string(stalled.Port()) + ":B:G:V", "P");
    // Lets the attempt get under way before the clock jumps.
    h.PumpFor(30ms);
    h.Advance(30000);
    h.PumpFor(30ms);
    EXPECT_EQ(connector().state(), State::Connecting);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 0);
    h.Advance(1);
    ASSERT_TRUE(PumpUntilEvent("RelayConnectionFailed"));
    EXPECT_EQ(connector().state(), State::Disconnected);
    EXPECT_EQ(handler().Errors().front(), "RelayConnector:Disconnect No incoming message from relay server in 30000 ms");
    h.PumpFor(30ms);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 1);
}

TEST_F(ConnectorWithoutOpponentTest, SilenceEndsTheConnection) {
    struct Case {
        int64_t silence;
        std::string firstError;
    };
    // 31000 is past the 30000 ms limit alone. 61000 in one jump runs into the extended timeout,
    // and that one is the first to be reported.
    for (const Case& c : {Case{31000, "RelayConnector:Disconnect No incoming message from relay server in 30000 ms"},
                          Case{61000, "Extended timeout issue"}}) {
        SCOPED_TRACE(c.silence);
        // Needs Waiting() passed again, since the fixture's options apply only to its own harness.
        RelayHarness local(Waiting());
        RelayPlayer& p = local.AddPlayer();
        p.Connect(local.relay.Token("G"), "P");
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("MarkWait") == 1; }));
        local.Advance(c.silence);
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("RelayConnectionFailed") == 1; }));
        local.PumpFor(30ms);
        EXPECT_EQ(p.handler.Count("RelayConnectionFailed"), 1);
        EXPECT_EQ(p.connector.state(), State::Disconnected);
        const auto errors = p.handler.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], c.firstError);
        // The error text in the middle of the status line differs between the cases, so only its
        // start and its end are compared.
        bool status = false;
        for (const std::string& line : p.handler.lines) {
            status |= line.rfind("log:OnConnectionError: ", 0) == 0 &&
                      line.find("game hasn't been set up, so cancelling attempt at state: WaitingForOpponent") !=
                          std::string::npos;
        }
        EXPECT_TRUE(status);
    }
}

// Once the battle is complete, even the extended timeout is reported to the handler alone: no
// error line, no status line, and no move to Disconnected.
TEST_F(ConnectorTest, AnErrorInBattleCompleteKeepsTheState) {
    ConnectToBattle();
    connector().NotifyBattleCompleted({}, 5);
    ASSERT_TRUE(PumpUntilEvent("AwardsAvailable"));  // the relay's last message
    const size_t lines = handler().lines.size();
    h.Advance(61000);
    ASSERT_TRUE(PumpUntilEvent("RelayConnectionFailed"));
    EXPECT_EQ(connector().state(), State::BattleComplete);
    EXPECT_EQ(handler().lines.size(), lines);
}

TEST_F(ConnectorTest, MalformedFramesFromTheRelayEndTheBattle) {
    struct Case {
        const char* name;
        TestRelay::Bytes bytes;
        std::string error;  // the start of the error text
    };
    // A decoding error ends the connection. The frame of 100001 bytes is one byte over the buffer.
    // In the last case the bytes are a little-endian length of 2147483647, and the 4 bytes of the
    // prefix make it 2147483651, a sum that no longer fits a signed 32-bit integer. For the
    // over-long count only the start of the text is fixed.
    const std::vector<Case> cases = {
        {"type 15", TestRelay::FrameOfTypeNumber(15), "Serialization error reading message: Unknown message type 15"},
        {"type 99", TestRelay::FrameOfTypeNumber(99), "Serialization error reading message: Unknown message type 99"},
        {"over-long count", TestRelay::OverlongCountFrame(), "Serialization error reading message: "},
        {"over 100000 bytes", TestRelay::OversizedFrame(100001),
         "Serialization error reading message: Message of 100001 bytes is larger than the receive buffer of 100000 bytes"},
        // Refused on its prefix alone, long before the silence limit.
        {"a length of 2^31 - 1", TestRelay::Bytes{0xFF, 0xFF, 0xFF, 0x7F},
         "Serialization error reading message: Message of 2147483651 bytes is larger than the receive buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RelayHarness local(Scripted());
        RelayPlayer& p = local.AddPlayer();
        ToBattle(local, p);
        if (HasFatalFailure()) return;
        // Goes past the serializer, which takes whole messages and could not produce these bytes.
        local.relay.SendRaw(0, c.bytes);
        // The clock is not advanced here, so the failure comes from the frame and not from the
        // silence limit.
        ASSERT_TRUE(local.PumpUntil([&] { return p.handler.Count("RelayConnectionFailed") == 1; }, 10s));
        EXPECT_EQ(p.connector.state(), State::Disconnected);
        ASSERT_FALSE(p.handler.Errors().empty());
        EXPECT_THAT(p.handler.Errors().back(), ::testing::StartsWith(c.error));
        // The status line repeats the error text in full, so the two can be matched in a log.
        EXPECT_TRUE(p.handler.Logged("log:Going from Battling to disconnected because of OnConnectionError: " +
                                     p.handler.Errors().back()));
    }
}

// The limit of 100000 bytes holds for sending too: 30000 points of 4 bytes each are too much for
// it. No part of the frame may reach the relay.
TEST_F(ConnectorTest, AFrameOverTheBufferToTheRelayIsDroppedAndEndsTheConnection) {
    ConnectToBattle();
    NetworkMessage::CompletionInfo huge;
    huge.playerDestructionPoints.assign(30000, 1);  // 120000 bytes
    connector().NotifyBattleCompleted(huge, 1);
    // The connection closes once the pending receive completes: the relay's next message.
    h.PumpFor(30ms);
    h.relay.Send(0, NetworkMessage{});
    ASSERT_TRUE(PumpUntilEvent("RelayConnectionFailed"));
    EXPECT_EQ(Sent(Type::EndBattle), 0u);
}

TEST_F(ConnectorTest, FramesByteByByteStillMakeTheBattle) {
    h.relay.options().turnsAhead = -1;
    player.Connect(h.relay.Token("G"), "P");
    // ByteByByte takes the number of a client, so the connection has to be accepted first.
    ASSERT_TRUE(Pump([&] { return h.relay.ClientCount() == 1; }));
    h.relay.ByteByByte(0, true);
    ASSERT_TRUE(PumpUntilEvent("InitializeGame"));
    connector().NotifyReadyForBattleStart("V", 0);
    ASSERT_TRUE(PumpUntilEvent("ReallyStartBattle"));
    // Without the datagram the turn can only come over TCP, in single bytes that the connector has
    // to put together again.
    h.relay.options().sendUdpCopies = false;
    h.relay.SendTurn("G");
    ASSERT_TRUE(PumpUntilEvent("CommandReceived:0:0:tcp:0"));
}

// ---- the side channel ----------------------------------------------------------------------

TEST_F(ConnectorTest, DatagramsThatAreNotTheRelaysAreSkipped) {
    ConnectToBattle();
    NetworkMessage turn;
    turn.messageType = Type::RequestConfirmCommand;
    turn.lockStepTurnID = 3;
    turn.command = std::make_shared<ComboCommand>();
    // Puts the same turn behind a starter made of match GUID and secret. Both have to match before
    // the message after them is read.
    auto datagram = [&](const std::string& guid, const std::string& secret) {
        ByteStream s;
        BattleRelayBinarySerializer::WriteUDPStarter(s, guid, secret);
        BattleRelayBinarySerializer::WriteUDPMessage(s, turn);
        return s.ToArray();
    };
    h.relay.SendUdp(0, datagram("other", RelayPlayer::kSecret));
    h.relay.SendUdp(0, datagram("G", "wrong"));
    // Three bytes are too short to hold a starter. The empty datagram after them is valid in UDP
    // and, unlike a zero-byte read on TCP, does not mean that the channel has closed.
    h.relay.SendUdp(0, {1, 2, 3});
    h.relay.SendUdp(0, {});
    // The good datagram goes last, so its arrival also shows that the unusable ones before it did
    // not stop the receiving.
    h.relay.SendUdp(0, datagram("G", RelayPlayer::kSecret));
    ASSERT_TRUE(PumpUntilEvent("CommandReceived"));
    h.PumpFor(30ms);
    EXPECT_EQ(handler().Count("CommandReceived"), 1);
    EXPECT_EQ(handler().Count("CommandReceived:3:0:udp:0"), 1);
    // Foreign datagrams are skipped without a report. A failure is raised only for one that has
    // the right starter and a broken message, as in the next test.
    EXPECT_EQ(handler().Count("UdpException"), 0);
}

// The same unknown type 15 that ends the connection over TCP is only reported here, because the
// battle does not depend on the side channel.
TEST_F(ConnectorTest, ABrokenDatagramIsAUdpFailureOnly) {
    ConnectToBattle();
    ByteStream s;
    BattleRelayBinarySerializer::WriteUDPStarter(s, "G", RelayPlayer::kSecret);
    TestRelay::Bytes bytes = s.ToArray();
    const TestRelay::Bytes bad = TestRelay::FrameOfTypeNumber(15);
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    h.relay.SendUdp(0, bytes);
    ASSERT_TRUE(PumpUntilEvent("UdpException"));
    EXPECT_THAT(handler().Errors().back(), ::testing::StartsWith("Exception handling UDP packets: "));
    EXPECT_EQ(connector().state(), State::Battling);
    // The battle goes on over both channels.
    h.relay.SendTurn("G");
    // Two events mean one copy by TCP and one by UDP, so receiving datagrams has gone on after the
    // broken one.
    ASSERT_TRUE(PumpUntilEvent("CommandReceived", 2));
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 0);
}

// Lost datagrams cause no error, so the connector cannot notice them. The TCP copies alone have to
// carry the action to the relay and the turn back.
TEST_F(ConnectorTest, WithUdpDroppedTheBattleRunsOverTcp) {
    ConnectToBattle();
    h.relay.DropUdp(true);
    connector().AskPlayersToConfirmCommand(0, ActionCommand(1));
    ASSERT_TRUE(Pump([&] { return Sent(Type::PlayerActionCommand) == 1; }));
    h.relay.SendTurn("G");
    ASSERT_TRUE(PumpUntilEvent("CommandReceived:0:0:tcp:1"));
    h.PumpFor(30ms);
    EXPECT_EQ(handler().Count("CommandReceived"), 1);
    EXPECT_EQ(handler().Count("UdpException"), 0);
}

// Whether and when a port that is unreachable shows up as a socket error depends on the system and
// on later calls to the socket, so sending is tried up to three times.
TEST_F(ConnectorTest, AUdpSideThatBouncesNeverEndsTheBattle) {
    ConnectToBattle();
    h.relay.CloseUdp();
    for (int i = 0; i < 3 && handler().Count("UdpException") == 0; ++i) {
        h.Advance(2001);  // a heartbeat, which comes back as port unreachable
        connector().AskPlayersToConfirmCommand(i, ActionCommand(2 * i));
        h.PumpFor(20ms);
    }
    ASSERT_GE(handler().Count("UdpException"), 1);
    // The error may surface while receiving, in the heartbeat or in sending an action, so all
    // three texts are accepted, but no others.
    for (const std::string& error : handler().Errors()) {
        EXPECT_THAT(error, ::testing::AnyOf(::testing::StartsWith("Exception handling UDP packets: "),
                                            ::testing::StartsWith("Exception sending heartbeat on UDP: "),
                                            ::testing::StartsWith("Exception sending player action command on UDP: ")));
    }
    // Every action still went over TCP, and the turns still come.
    ASSERT_TRUE(Pump([&] { return Sent(Type::PlayerActionCommand) >= 1; }));
    h.relay.SendTurn("G");
    // The number of actions is left out of the prefix because it depends on how many rounds the
    // loop above needed.
    ASSERT_TRUE(PumpUntilEvent("CommandReceived:0:0:tcp"));
    EXPECT_EQ(connector().state(), State::Battling);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 0);
}

// ---- turn faults, reconnection -------------------------------------------------------------

TEST_F(ConnectorTest, TurnFaultsReachTheCoordinatorAsTheyCome) {
    struct Case {
        TestRelay::TurnFault fault;
        std::vector<std::string> tcpTurns;
    };
    // Three turns are sent with the fault on turn 1. The connector neither drops the repeated one,
    // nor sorts the swapped ones, nor reports the gap: the handler sees them just as they came.
    for (const Case& c : {Case{TestRelay::TurnFault::Duplicate, {"0", "1", "1", "2"}},
                          Case{TestRelay::TurnFault::Reorder, {"0", "2", "1"}},
                          Case{TestRelay::TurnFault::Skip, {"0", "2"}}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        RelayHarness local(Scripted());
        // With the datagrams switched on most turns would come twice, in an order that is not
        // fixed between the channels.
        local.relay.options().sendUdpCopies = false;
        local.relay.SetTurnFault(1, c.fault);
        RelayPlayer& p = local.AddPlayer();
        ToBattle(local, p);
        if (HasFatalFailure()) return;
        for (int i = 0; i < 3; ++i) local.relay.SendTurn("G");
        ASSERT_TRUE(local.PumpUntil(
            [&] { return p.handler.Count("CommandReceived") == static_cast<int>(c.tcpTurns.size()); }));
        local.PumpFor(20ms);
        std::vector<std::string> turns;
        for (const std::string& e : p.handler.events) {
            // "CommandReceived:" has 16 characters, so the turn runs from position 16 to the next
            // colon: "CommandReceived:2:0:tcp:0" gives "2".
            if (e.rfind("CommandReceived:", 0) == 0) turns.push_back(e.substr(16, e.find(':', 16) - 16));
        }
        EXPECT_EQ(turns, c.tcpTurns);
    }
}

// Connects again from inside the failure event. The send times of the lost connection must go with
// it, or the time spent reconnecting would count as a round trip.
TEST_F(ConnectorTest, AForcedReconnectCatchesUpAndForgetsOldSendTimes) {
    h.relay.options().acknowledgeHashes = false;
    ConnectToBattle();
    for (int i = 0; i < 3; ++i) h.relay.SendTurn("G");
    // Turns 0, 1 and 2 by TCP and by UDP make six events. Turn 3 is therefore the one to catch up
    // to after the reconnect.
    ASSERT_TRUE(PumpUntilEvent("CommandReceived", 6));
    connector().AskPlayersToConfirmCommand(2, HashCommand(2));
    ASSERT_TRUE(Pump([&] { return Sent(Type::HashValueCommand) == 1; }));
    EXPECT_EQ(connector().pendingHashAcknowledgements(), 1u);

    // The coordinator reconnects on the failure, as it does in a battle.
    handler().react = [&](const std::string& event) {
        if (event != "RelayConnectionFailed") return;
        // The old connection is let go before the new one is started, both while the connector is
        // still reporting the failure.
        connector().DisconnectFromBattleRelay();
        player.Connect(h.relay.Token("G"), "P");
    };
    h.relay.ForceReconnect(0);
    ASSERT_TRUE(PumpUntilEvent("RelayConnectionFailed"));
    // Cleared once it has served, so that a later failure would be counted and not answered with
    // yet another connection.
    handler().react = nullptr;
    EXPECT_EQ(connector().pendingHashAcknowledgements(), 0u);
    ASSERT_TRUE(PumpUntilEvent("CatchUpToLockstepTurn", 2));
    EXPECT_EQ(handler().events.back(), "CatchUpToLockstepTurn:3");
    EXPECT_EQ(connector().state(), State::Setup);
    ASSERT_EQ(h.relay.ClientCount(), 2u);
    // The same player of the match now belongs to the second connection, which is why the
    // acknowledgement below goes to client 1.
    EXPECT_EQ(h.relay.ClientOf("G", 0), 1);

    // The old send time is gone: its late acknowledgement gives no round trip.
    NetworkMessage ack;
    ack.messageType = Type::PlayerHashAcknowledged;
    ack.lockStepTurnID = 2;
    h.relay.Send(1, ack);
    connector().NotifyReadyForBattleStart("V", 2);
    ASSERT_TRUE(PumpUntilEvent("ReallyStartBattle", 2));
    // Turn 2 comes a second time because the player reported ready with turn 2. It follows the
    // late acknowledgement on the same connection, so that has been handled when the ping count is
    // read.
    ASSERT_TRUE(PumpUntilEvent("CommandReceived:2:0:tcp", 2));
    EXPECT_EQ(connector().pingCount(), 0);
    EXPECT_EQ(connector().state(), State::Battling);
}

// The handler destroys the connection while the connector is still delivering a message from it,
// so processing must not rely on the connection after a callback.
TEST_F(ConnectorTest, AHandlerMayLetGoOfTheConnectionInsideProcess) {
    ConnectToBattle();
    handler().react = [&](const std::string& event) {
        if (event.rfind("CommandReceived", 0) == 0) connector().Destroy();
    };
    // Two turns, so that more input may be waiting at the moment the connection goes.
    h.relay.SendTurn("G");
    h.relay.SendTurn("G");
    ASSERT_TRUE(PumpUntilEvent("CommandReceived"));
    h.PumpFor(30ms);
    EXPECT_EQ(connector().relayConnection(), nullptr);
    // Destroy takes away the connection but leaves the state, so the calls below pass the state
    // check and have to cope with the missing connection themselves.
    EXPECT_EQ(connector().state(), State::Battling);
    // Without a connection nothing is sent (over either channel) and nothing fails.
    const size_t datagrams = h.relay.client(0).receivedUdp.size();
    connector().AskPlayersToConfirmCommand(1, HashCommand(1));
    connector().AskPlayersToConfirmCommand(1, ActionCommand(5));
    connector().NotifyBattleCompleted({}, 3);
    h.PumpFor(30ms);
    EXPECT_EQ(h.relay.client(0).receivedUdp.size(), datagrams);
    EXPECT_EQ(Sent(Type::HashValueCommand), 0u);
    EXPECT_EQ(handler().Count("UdpException"), 0);
    // Both ways of disconnecting must also work with no connection left, and the state still ends
    // as Disconnected.
    connector().CarefulDisconnectFromBattleRelay();
    connector().DisconnectFromBattleRelay();
    EXPECT_EQ(connector().state(), State::Disconnected);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 0);
}

// A disconnect the caller asked for is not a failure. If it raised RelayConnectionFailed, a
// handler that disconnects and reconnects on that event would be called again by its own
// disconnect.
TEST_F(ConnectorTest, DisconnectFromBattleRelayRaisesNothingMore) {
    ConnectToBattle();
    connector().DisconnectFromBattleRelay();
    // The state changes inside the call. The relay notices the closing only after some pumping.
    EXPECT_EQ(connector().state(), State::Disconnected);
    EXPECT_TRUE(handler().Logged("log:DisconnectFromBattleRelay"));
    EXPECT_TRUE(handler().Logged("log:RelayConnector:Disconnect Disconnecting by code request"));
    ASSERT_TRUE(Pump([&] { return !h.relay.client(0).connected; }));
    h.PumpFor(30ms);
    EXPECT_EQ(handler().Count("RelayConnectionFailed"), 0);
}

}  // namespace
