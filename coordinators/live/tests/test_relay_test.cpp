// The loopback relay itself, with two real connectors: what whole battles between two clients
// rely on (pairing, turns made from both players' actions, forwarding, hashes, the end, a
// player leaving and coming back, and the checks of who may play).

#include "coordinators/live/tests/support/relay/test_relay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coordinators/live/tests/support/relay_harness.h"

using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::Testing;
namespace SharedDataDefinitions = Quarrystone::Drovn::SharedDataDefinitions;
using ::testing::ElementsAre;
using Type = NetworkMessage::MessageType;
using State = BattleRelayConnector::ConnectionState;
using namespace std::chrono_literals;

namespace {

// Runs two real connectors, with the profiles PA and PB, against one loopback relay in a single
// process. Each test pairs them in match "M" through Pair or PairAndStart, makes calls on the
// connectors, pumps, and then reads the events their handlers recorded or the relay's own record
// of the match. Relay and connectors advance only while the harness pumps, so a call on a
// connector is followed by a pump before its effect is checked.
class TwoPlayerRelayTest : public ::testing::Test {
protected:
    // The references stay good when a test adds more players: the harness holds each player
    // through a unique_ptr, so growing its vector moves the pointers and not the players.
    TwoPlayerRelayTest() : h(Options()), a(h.AddPlayer()), b(h.AddPlayer()) {}

    static TestRelay::Options Options() {
        TestRelay::Options options;
        // The seed and card come back in the event "InitializeGame:99:5". Two turns ahead means
        // turns 0 and 1 go out before any hash has arrived.
        options.gameSeed = 99;
        options.boostedCard = 5;
        options.turnsAhead = 2;
        return options;
    }

    // A identifies first (player 0), then B.
    void Pair() {
        a.Connect(h.relay.Token("M"), "PA");
        // B may connect only once A holds seat 0. Without this wait the two sockets would race,
        // and the player indexes the tests rely on could swap.
        ASSERT_TRUE(h.PumpUntil([&] { return h.relay.ClientOf("M", 0) >= 0; }));
        b.Connect(h.relay.Token("M"), "PB");
        ASSERT_TRUE(h.PumpUntil([&] { return a.handler.Count("InitializeGame") + b.handler.Count("InitializeGame") == 2; }));
    }
    void PairAndStart() {
        Pair();
        // A failed ASSERT inside Pair returns from Pair only, so the failure has to be asked for
        // here before going on.
        if (HasFatalFailure()) return;
        a.connector.NotifyReadyForBattleStart("V", 0);
        h.PumpFor(20ms);
        EXPECT_EQ(a.handler.Count("StartOpeningGates"), 0);  // B is not ready yet
        b.connector.NotifyReadyForBattleStart("V", 0);
        ASSERT_TRUE(h.PumpUntil([&] {
            return a.connector.state() == State::Battling && b.connector.state() == State::Battling;
        }));
    }
    // Lists the turns received over one channel, in order of arrival. The 16 characters cut off
    // are "CommandReceived:", so "CommandReceived:2:0:tcp:2" becomes "2:0:tcp:2": turn 2, player
    // 0, TCP, two actions.
    static std::vector<std::string> Turns(const RecordingRelayHandler& handler, const std::string& channel = "tcp") {
        std::vector<std::string> turns;
        for (const std::string& e : handler.events) {
            if (e.rfind("CommandReceived:", 0) == 0 && e.find(":" + channel + ":") != std::string::npos) {
                turns.push_back(e.substr(16));
            }
        }
        return turns;
    }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both are bound to players that this harness creates.
    RelayHarness h;
    RelayPlayer& a;
    RelayPlayer& b;
};

TEST_F(TwoPlayerRelayTest, PairsByMatchGuidAndStartsWhenBothAreReady) {
    // A third connector under another GUID shows that pairing goes by match and not by order of
    // arrival: it is still waiting after the other two have started.
    RelayPlayer& other = h.AddPlayer();
    other.Connect(h.relay.Token("elsewhere"), "PC");
    PairAndStart();
    for (RelayPlayer* p : {&a, &b}) {
        // The slice below skips the first event and compares the next three, so four must exist
        // before the iterators are formed.
        ASSERT_GE(p->handler.events.size(), 4u);
        EXPECT_THAT(std::vector<std::string>(p->handler.events.begin() + 1, p->handler.events.begin() + 4),
                    ElementsAre("SetPlayerIds:PA|PB", "InitializeGame:99:5", "CatchUpToLockstepTurn:0"));
    }
    EXPECT_EQ(a.connector.localPlayerIndex(), 0);
    EXPECT_EQ(b.connector.localPlayerIndex(), 1);
    EXPECT_EQ(other.connector.state(), State::WaitingForOpponent);
    EXPECT_EQ(other.handler.Count("InitializeGame"), 0);
    // Two turns ahead from the start, over both channels.
    ASSERT_TRUE(h.PumpUntil([&] {
        return Turns(a.handler).size() == 2 && Turns(b.handler).size() == 2 && Turns(a.handler, "udp").size() == 2 &&
               Turns(b.handler, "udp").size() == 2;
    }));
    EXPECT_THAT(Turns(a.handler), ElementsAre("0:0:tcp:0", "1:0:tcp:0"));
}

TEST_F(TwoPlayerRelayTest, TurnsCarryBothPlayersActionsOnceAndFollowTheHashes) {
    PairAndStart();
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 2 && Turns(b.handler).size() == 2; }));
    a.connector.AskPlayersToConfirmCommand(0, ActionCommand(0, 11));
    b.connector.AskPlayersToConfirmCommand(0, ActionCommand(1, 12));
    ASSERT_TRUE(h.PumpUntil([&] {
        const TestRelay::Match* m = h.relay.match("M");
        // Waiting for the datagrams as well as the two pending actions means that a second copy
        // counted as a new action would already show here as a third one.
        return m != nullptr && m->pendingActions.size() == 2 && h.relay.client(0).receivedUdp.size() == 1 &&
               h.relay.client(1).receivedUdp.size() == 1;
    }));
    // Turn 2 goes out once both have hashed turn 0, with both actions, each once.
    a.connector.AskPlayersToConfirmCommand(0, HashCommand(0x55));
    h.PumpFor(20ms);
    // One player's hash alone releases nothing: the count stays at turns 0 and 1.
    EXPECT_EQ(Turns(a.handler).size(), 2u);
    b.connector.AskPlayersToConfirmCommand(0, HashCommand(0x55));
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 3 && Turns(b.handler).size() == 3; }));
    EXPECT_EQ(Turns(b.handler).back(), "2:0:tcp:2");
    std::vector<int32_t> ids;
    // The handler keeps commands from both channels in one list, so the last may be either copy of
    // turn 2. The order of the ids is left open because the two actions came over separate
    // connections.
    for (const auto& action : b.handler.commands.back()->gameActions) ids.push_back(action.actionId);
    EXPECT_THAT(ids, ::testing::UnorderedElementsAre(0, 1));
    // Both hashes acknowledged, to their senders.
    ASSERT_TRUE(h.PumpUntil([&] { return a.connector.pingCount() == 1 && b.connector.pingCount() == 1; }));
    EXPECT_TRUE(h.relay.match("M")->hashMismatches.empty());

    a.connector.AskPlayersToConfirmCommand(1, HashCommand(0x66));
    b.connector.AskPlayersToConfirmCommand(1, HashCommand(0x67));
    ASSERT_TRUE(h.PumpUntil([&] { return !h.relay.match("M")->hashMismatches.empty(); }));
    // The list names the turn whose hashes differed, here turn 1 with 0x66 against 0x67.
    EXPECT_THAT(h.relay.match("M")->hashMismatches, ElementsAre(1));
}

TEST_F(TwoPlayerRelayTest, AHashLostWithAClosedConnectionDoesNotHoldTheTurnsBack) {
    PairAndStart();
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 2 && Turns(b.handler).size() == 2; }));
    // B's hash of turn 0 never reached the relay; its hash of turn 1 did.
    a.connector.AskPlayersToConfirmCommand(0, HashCommand(0x55));
    a.connector.AskPlayersToConfirmCommand(1, HashCommand(0x66));
    b.connector.AskPlayersToConfirmCommand(1, HashCommand(0x66));
    // B's newest hash is for turn 1, and the relay runs two turns ahead of it, so turns 2 and 3
    // both go out: four in all, although turn 0 has a hash from A alone.
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 4 && Turns(b.handler).size() == 4; }));
    EXPECT_EQ(Turns(b.handler).back(), "3:0:tcp:0");
    // Still two ahead of the slower player, no further.
    h.PumpFor(20ms);
    EXPECT_EQ(Turns(a.handler).size(), 4u);
    EXPECT_TRUE(h.relay.match("M")->hashMismatches.empty());
}

TEST_F(TwoPlayerRelayTest, ConfirmationsAndEmotesReachTheOtherPlayer) {
    PairAndStart();
    a.connector.NotifyPlayersOfConfirmation(3);
    a.connector.SendEmoteMessage(4, 2);
    // The emote was sent last, so the confirmation is expected to be there too once it arrives.
    ASSERT_TRUE(h.PumpUntil([&] { return b.handler.Count("EmoteReceived") == 1; }));
    EXPECT_EQ(b.handler.Count("NotifyConfirmCommand:0:3"), 1);
    EXPECT_EQ(b.handler.Count("EmoteReceived:0:4:2"), 1);
    EXPECT_EQ(a.handler.Count("EmoteReceived"), 0);
    EXPECT_EQ(a.handler.Count("NotifyConfirmCommand"), 0);
}

TEST_F(TwoPlayerRelayTest, TheBattleEndsOnceBothHaveReported) {
    PairAndStart();
    NetworkMessage::CompletionInfo info;
    info.winner = SharedDataDefinitions::WinningPlayer::Player1;
    info.playerDestructionPoints = {0, 3};
    info.playerUsedRune = {false, false};
    a.connector.NotifyBattleCompleted(info, 2400);
    h.PumpFor(30ms);
    EXPECT_EQ(a.handler.Count("AwardsAvailable") + b.handler.Count("AwardsAvailable"), 0);
    b.connector.NotifyBattleCompleted(info, 2400);
    ASSERT_TRUE(h.PumpUntil([&] { return a.handler.Count("AwardsAvailable") == 1 && b.handler.Count("AwardsAvailable") == 1; }));
    // Index 1 is B's report, compared as a whole with what was sent.
    EXPECT_EQ(h.relay.match("M")->results[1]->gameCompletionInfo, info);
}

TEST_F(TwoPlayerRelayTest, APlayerThatLeavesComesBackToTheTurnsItMissed) {
    PairAndStart();
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 2; }));
    // Runs inside the connector's own call to its handler, so A drops the old connection and joins
    // again, with the same token, profile and secret, in the middle of a pump.
    a.handler.react = [&](const std::string& event) {
        if (event != "RelayConnectionFailed") return;
        a.connector.DisconnectFromBattleRelay();
        a.Connect(h.relay.Token("M"), "PA");
    };
    h.relay.ForceReconnect(h.relay.ClientOf("M", 0));
    ASSERT_TRUE(h.PumpUntil([&] { return b.handler.Count("NotifyOpponentLeftGame") == 1; }));
    // The first catch-up came with the initial pairing, the second comes with the return.
    ASSERT_TRUE(h.PumpUntil([&] { return a.handler.Count("CatchUpToLockstepTurn") == 2; }));
    a.handler.react = nullptr;
    // Turns 0 and 1 had already gone out, so the catch-up names turn 2.
    EXPECT_EQ(a.handler.events.back(), "CatchUpToLockstepTurn:2");
    ASSERT_TRUE(h.PumpUntil([&] { return b.handler.Count("NotifyOpponentJoinedGame") == 1; }));
    EXPECT_EQ(a.connector.localPlayerIndex(), 0);

    // Back in the battle from turn 1: the turns from there are sent again.
    a.connector.NotifyReadyForBattleStart("V", 1);
    ASSERT_TRUE(h.PumpUntil([&] { return a.handler.Count("ReallyStartBattle") == 2; }));
    // A's list is now 0, 1, 1. No hashes were sent, so turn 2 is not released.
    ASSERT_TRUE(h.PumpUntil([&] { return Turns(a.handler).size() == 3; }));
    EXPECT_EQ(Turns(a.handler).back(), "1:0:tcp:0");
    // B fought on without a second start.
    EXPECT_EQ(b.handler.Count("ReallyStartBattle"), 1);
}

TEST_F(TwoPlayerRelayTest, OnlyThePlayersOfTheMatchMayPlayIt) {
    Pair();
    struct Case {
        const char* name;
        std::string profile, secret, profileKey;
    };
    // Set after Pair, so A and B have already joined when the key becomes a requirement.
    h.relay.options().requiredProfileKey = "K";
    for (const Case& c : {Case{"a third player", "PC", RelayPlayer::kSecret, "K"},
                          Case{"player 0 with another secret", "PA", "another-secret", "K"},
                          Case{"another profile key", "PD", RelayPlayer::kSecret, "X"}}) {
        SCOPED_TRACE(c.name);
        RelayPlayer& intruder = h.AddPlayer();
        intruder.Connect(h.relay.Token("M", "B", "V", c.profileKey), c.profile, c.secret);
        ASSERT_TRUE(h.PumpUntil([&] { return intruder.handler.Count("InvalidMatch") == 1; }));
        ASSERT_TRUE(h.PumpUntil([&] { return intruder.handler.Count("RelayConnectionFailed") == 1; }));
        EXPECT_EQ(intruder.handler.Count("InitializeGame"), 0);
    }
    h.PumpFor(20ms);
    EXPECT_EQ(a.connector.state(), State::Setup);
    EXPECT_EQ(b.connector.state(), State::Setup);
    // Count matches by prefix, so this covers both the left and the joined notice.
    EXPECT_EQ(a.handler.Count("NotifyOpponent"), 0);
    EXPECT_EQ(b.handler.Count("NotifyOpponent"), 0);
}

TEST_F(TwoPlayerRelayTest, DatagramsOfAnotherMatchOrSecretAreRefused) {
    PairAndStart();
    // The count is compared with this starting value, so only the three datagrams below matter.
    const int before = h.relay.rejectedDatagrams();
    asio::io_context io;
    // Port 0 lets the system pick a free port, which cannot be one that a player's socket already
    // holds.
    asio::ip::udp::socket stranger(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
    for (const auto& [guid, secret] : {std::pair<std::string, std::string>{"M", "guess"},
                                       std::pair<std::string, std::string>{"M", RelayPlayer::kSecret},
                                       std::pair<std::string, std::string>{"other", RelayPlayer::kSecret}}) {
        ByteStream s;
        BattleRelayBinarySerializer::WriteUDPStarter(s, guid, secret);
        stranger.send_to(asio::buffer(s.ToArray()),
                         asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), h.relay.port()));
    }
    // The right GUID and secret from a port that is not the player's count for nothing either.
    ASSERT_TRUE(h.PumpUntil([&] { return h.relay.rejectedDatagrams() == before + 3; }));
}

}  // namespace
