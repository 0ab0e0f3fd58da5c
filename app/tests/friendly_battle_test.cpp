// Friendly battles within the clan against the fake game server and the fake chat server: an
// offer made by one client and accepted by another until both enter the relay battle with the
// server's tokens, the messages that the chat being down holds back, and the shared replay.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/battle_entry.h"
#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/backends/headless/testing/run_until.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/clan_social.h"
#include "rules/json/record.h"
#include "server/challenge_requests.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Type = SDD::ClanMessageType;
using Lines = std::vector<std::string>;
constexpr int RelayBattleScene = 2;

class FriendlyBattleTest : public ::testing::Test {
protected:
    FriendlyBattleTest() {
        chat.sessionToken = "session-1";
        chat.otherSessionTokens = {"session-2"};
        const json first = ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}, {"PublicProfileID", "pp-1"}}}});
        ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}, {"PublicProfileID", "pp-2"}, {"DisplayName", "Bo"}}}}, {},
                    "session-2");
        // The first login is the challenger's, the standing one the other member's.
        server.Sequence("authenticate", {Answer::Json(first)});
        for (const std::string session : {"session-1", "session-2"}) {
            server.Standing("clans/getclanchattoken/" + session, Answer::Text(chat.Token()));
            server.Standing("clans/getclaninfo/clan-1/" + session, Answer::Json({{"clan", {{"id", "clan-1"}}}}));
        }
        for (auto [client, tokens] : {std::pair<LoggedInClient*, Lines*>{&challenger, &challengerTokens},
                                      std::pair<LoggedInClient*, Lines*>{&member, &memberTokens}}) {
            client->eng.scenes().Register(RelayBattleScene, "RelayBattle",
                                          [](Platform::Scene& scene) { scene.CreateRoot("Coordinator"); });
            BattleEntryPoints::Of(client->engine()).relayTokenReceived = [sink = tokens](const SDD::BattleTokenPayload& token) {
                sink->push_back(token.battleToken.value_or("null"));
            };
        }
    }
    ~FriendlyBattleTest() override {
        BattleEntryPoints::Of(challenger.engine()) = {};
        BattleEntryPoints::Of(member.engine()) = {};
    }

    // Frames of both clients and pumps of the chat server until `done`.
    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        return Platform::Testing::RunUntil(
            [&] {
                challenger.eng.Step();
                member.eng.Step();
                chat.Pump();
            },
            done);
    }
    void RunFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        Run([&] { return std::chrono::steady_clock::now() >= until; });
    }
    void LogIn(LoggedInClient& client) {
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
    }
    void ConnectBoth() {
        LogIn(challenger);
        LogIn(member);
        ASSERT_TRUE(Run([&] { return challenger.pmc()->ClanChatIsAvailable() && member.pmc()->ClanChatIsAvailable(); }));
    }
    // The chat server's client of a player: the accepted one whose authentication names it.
    size_t ChatClientOf(std::string_view player) const {
        for (size_t i = chat.ClientCount(); i-- > 0;) {
            const FakeChatServer::Client& c = chat.client(i);
            if (c.accepted && c.open && !c.frames.empty() && c.frames[0].message &&
                c.frames[0].message->InitiatingPlayer == player)
                return i;
        }
        ADD_FAILURE() << "no chat client of " << player;
        return 0;
    }
    // The friendly battle messages with that header that a player's client sent.
    std::vector<SDD::ClanMessage> Sent(std::string_view player, std::string_view header) const {
        std::vector<SDD::ClanMessage> found;
        for (const FakeChatServer::Received& r : chat.client(ChatClientOf(player)).frames) {
            if (r.message && r.message->messageType == Type::JoinFriendlyBattle && r.message->MessageHeader == header)
                found.push_back(*r.message);
        }
        return found;
    }
    // All frames of any type a player's client sent after its authentication.
    size_t SentCount(std::string_view player) const { return chat.client(ChatClientOf(player)).frames.size() - 1; }

    FakeGameServer server;
    FakeChatServer chat;
    LoggedInClient challenger{server};
    LoggedInClient member{server};
    Lines challengerTokens;
    Lines memberTokens;
};

TEST_F(FriendlyBattleTest, AnOfferAcceptedByAClanMateBringsBothIntoTheRelayBattle) {
    ConnectBoth();
    const std::string text = R"({"ChallengeText":"Fight me","InitiatorVictoryPoints":900,"InitiatorTier":3})";
    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "fb-1"}}));
    // The clan hub opens a friendly battle; the server's token goes into the chat as the offer.
    std::make_shared<CreateFriendlyBattleQueuedWebRequest>(challenger.engine())->Send(text);
    ASSERT_TRUE(Run([&] { return Sent("pp-1", "create").size() == 1; }));
    SDD::ClanMessage offer = Sent("pp-1", "create")[0];
    EXPECT_EQ(offer.chatGUID, "fb-1");
    EXPECT_EQ(offer.MessageText, text);
    EXPECT_EQ(offer.ClanId, std::nullopt);   // straight through the connector, unstamped
    EXPECT_EQ(offer.InitiatingPlayer, std::nullopt);

    // The chat server posts it to the clan under its message id; the member's hub shows it.
    offer.id = "m-1";
    offer.targetClanMessageId = "m-1";
    offer.InitiatingPlayer = "pp-1";
    offer.ClanId = "clan-1";
    chat.PushTo(ChatClientOf("pp-1"), offer);
    chat.PushTo(ChatClientOf("pp-2"), offer);
    ASSERT_TRUE(Run([&] { return !member.Calls("ClanHubUI.JoinFriendlyBattleReceived").empty(); }));
    EXPECT_FALSE(challenger.Calls("ClanHubUI.JoinFriendlyBattleReceived").empty());

    // The member accepts: "join" with the offer's message id.
    member.pmc()->selectedRuneId = 4;
    member.pmc()->JoinExistingFriendlyBattle(offer);
    ASSERT_TRUE(Run([&] { return Sent("pp-2", "join").size() == 1; }));
    const SDD::ClanMessage join = Sent("pp-2", "join")[0];
    EXPECT_EQ(join.targetClanMessageId, "m-1");
    EXPECT_EQ(join.chatGUID, std::nullopt);

    // The chat server tells each of the two to join the battle of the offer's token; each asks
    // the game server with its rune and enters the relay battle with the token it answers.
    server.Standing("player/session-1/joinfriendlybattle/0", Answer::Json({{"battleToken", "relay-a"}}));
    server.Standing("player/session-2/joinfriendlybattle/4", Answer::Json({{"battleToken", "relay-b"}}));
    for (const std::string player : {"pp-1", "pp-2"}) {
        SDD::ClanMessage go;
        go.id = "m-2-" + player;
        go.messageType = Type::JoinFriendlyBattle;
        go.TargetPlayerId = player;
        go.chatGUID = "fb-1";
        chat.PushTo(ChatClientOf(player), go);
    }
    ASSERT_TRUE(Run([&] { return challengerTokens.size() == 1 && memberTokens.size() == 1; }));
    EXPECT_EQ(challengerTokens, Lines{"relay-a"});
    EXPECT_EQ(memberTokens, Lines{"relay-b"});
    for (const std::string path : {"player/session-1/joinfriendlybattle/0", "player/session-2/joinfriendlybattle/4"}) {
        ASSERT_EQ(server.RequestsTo(path).size(), 1u) << path;
        EXPECT_EQ(server.RequestsTo(path)[0].fields, (std::vector<std::pair<std::string, std::string>>{{"token", "fb-1"}}));
    }
    for (LoggedInClient* client : {&challenger, &member}) {
        EXPECT_TRUE(client->master()->inFriendlyBattle);
        EXPECT_TRUE(client->pmc()->mainMenu->victoryRewardUI->inFriendlyBattle);
    }
    ASSERT_TRUE(Run([&] {
        return challenger.eng.scenes().Active().BuildIndex() == RelayBattleScene &&
               member.eng.scenes().Active().BuildIndex() == RelayBattleScene;
    }));
    // Neither posted anything else to the chat on the way.
    EXPECT_EQ(Sent("pp-1", "join").size(), 0u);
    EXPECT_EQ(Sent("pp-2", "create").size(), 0u);
}

TEST_F(FriendlyBattleTest, WithTheChatDownAnOfferIsCancelledAndAnAcceptanceSendsNothing) {
    chat.answer = FakeChatServer::Answer::Silent;   // connected socket, never accepted
    LogIn(challenger);
    ASSERT_TRUE(Run([&] { return chat.ClientCount() == 1 && !chat.client(0).frames.empty(); }));
    ASSERT_FALSE(challenger.pmc()->ClanChatIsAvailable());
    CallLog::Of(challenger.engine()).Clear();

    challenger.pmc()->GotCreateFriendlyBattleToken("fb-1", "{}");
    EXPECT_EQ(challenger.Calls("ClanHubUI."), Lines{"ClanHubUI.OnFriendlyBattleCancel()"});
    SDD::ClanMessage offer;
    offer.messageType = Type::JoinFriendlyBattle;
    offer.targetClanMessageId = "m-1";
    const SDD::ClanMessage before = offer;
    challenger.pmc()->JoinExistingFriendlyBattle(offer);
    challenger.pmc()->SendFriendlyBattleReplay("match-1", {SDD::PlayerProfile{}, SDD::PlayerProfile{}});
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(offer, before);
    EXPECT_EQ(chat.client(0).frames.size(), 1u);   // the authentication only
}

TEST_F(FriendlyBattleTest, AFriendlyBattlesReplayIsSharedWithBothPlayersNamesAndEmblems) {
    LogIn(challenger);
    ASSERT_TRUE(Run([&] { return challenger.pmc()->ClanChatIsAvailable(); }));
    SDD::PlayerProfile first;
    first.DisplayName = "Ada";
    first.ClanName = "Wolves";
    first.ClanBackground = 1;
    first.ClanBorder = 2;
    first.ClanIcon = 3;
    SDD::PlayerProfile second;
    second.DisplayName = "Bo";
    second.ClanIcon = 9;
    // One profile is not a battle of two: nothing goes out.
    challenger.pmc()->SendFriendlyBattleReplay("match-0", {first});
    challenger.pmc()->SendFriendlyBattleReplay("match-1", {first, second});
    ASSERT_TRUE(Run([&] { return !chat.FramesOfType(Type::ShareReplay).empty(); }));
    RunFor(std::chrono::milliseconds(20));
    const std::vector<FakeChatServer::Received> shared = chat.FramesOfType(Type::ShareReplay);
    ASSERT_EQ(shared.size(), 1u);
    const SDD::ClanMessage& message = *shared[0].message;
    EXPECT_EQ(message.ReplayID, "match-1");
    EXPECT_EQ(message.ClanId, "clan-1");   // stamped like every screen's message
    EXPECT_EQ(message.InitiatingPlayer, "pp-1");
    const std::optional<SDD::ReplayDisplayPayload> display =
        Json::ReadJson<SDD::ReplayDisplayPayload>(message.MessageText.value_or(""));
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->P1DisplayName, "Ada");
    EXPECT_EQ(display->P1ClanName, "Wolves");
    EXPECT_EQ(display->P1ClanBackground, 1);
    EXPECT_EQ(display->P1ClanBorder, 2);
    EXPECT_EQ(display->P1ClanIcon, 3);
    EXPECT_EQ(display->P2DisplayName, "Bo");
    EXPECT_EQ(display->P2ClanIcon, 9);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
