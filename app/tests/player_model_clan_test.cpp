// The coordinator's clan chat against the fake game server and the fake chat server: the
// connect after the interface build, the dispatch of each message type, the held rune upgrade
// announcements, the clan information's order, the history replay with its heartbeats, the
// messages the screens send, and the reconnect after the chat server closes.

#include <gtest/gtest.h>

#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/clan_social.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Type = SDD::ClanMessageType;
using Lines = std::vector<std::string>;
// The last segment is the session token that the fixture gives the chat server, so the scripted
// answer and the request counts must agree on it.
constexpr std::string_view TokenPath = "clans/getclanchattoken/session-1";

// An empty id leaves message.id unset instead of storing an empty string. Heartbeats are made this
// way, and the dispatch table below tells them from other messages by the missing id.
SDD::ClanMessage Message(Type type, std::string id = {}) {
    SDD::ClanMessage message;
    message.messageType = type;
    if (!id.empty()) message.id = std::move(id);
    return message;
}

SDD::ClanMessage RuneUpgraded(int32_t runeId, std::string id) {
    SDD::ClanMessage message = Message(Type::RuneUpgraded, std::move(id));
    message.RuneId = runeId;
    return message;
}

// The two fakes are declared before the client, so they are built first and destroyed last, and
// the client never outlives the server it was given. The constructor body runs after all three
// exist but before a test logs in, which is early enough to script the answers.
class ClanChatTest : public ::testing::Test {
protected:
    // The login record carries clan-1, which is what makes the coordinator ask for a chat token by
    // itself. The empty object for the action queue lets a PlayerUpdated message complete its
    // request without changing anything the tests look at.
    ClanChatTest() {
        chat.sessionToken = "session-1";
        ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}}}});
        server.Standing(TokenPath, Answer::Text(chat.Token()));
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Json({{"clan", {{"id", "clan-1"}}}}));
        server.Standing("player/session-1/processactionqueue", Answer::Json(json::object()));
    }

    // This dereferences without a check, so it may be used only after a successful LogIn. hub()
    // also needs the interface to be built.
    PlayerModelCoordinator& pmc() { return *client.pmc(); }
    ClanHubUI& hub() { return *pmc().mainMenu->clanScreen->clanHub; }
    // Frames of the client and pumps of the chat server until `done`.
    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        // The pump runs before each check, so `done` sees what that pump caused, and client frames
        // and chat traffic advance in the same loop.
        return client.RunUntil([&] {
            chat.Pump();
            return done();
        });
    }
    // Logs in, builds the interface and waits until the chat server accepted the player.
    void Connect() {
        // These steps cannot move into the constructor, because gtest's fatal assertions need a
        // function that returns void.
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
    }
    Lines HubCalls() { return client.Calls("ClanHubUI."); }
    // This empties the call log of the whole engine, not just the hub's part, so counts for other
    // screens start again from zero as well.
    void ClearCalls() { CallLog::Of(client.engine()).Clear(); }

    FakeGameServer server;
    FakeChatServer chat;
    LoggedInClient client{server};
};

TEST_F(ClanChatTest, APlayerWithAClanConnectsAfterTheInterfaceIsBuilt) {
    chat.history = {Message(Type::Chat, "h1"), Message(Type::SystemNotification, "h2")};
    Connect();
    EXPECT_EQ(server.RequestsTo(TokenPath).size(), 1u);
    EXPECT_EQ(chat.Accepted(), 1u);
    // The history arrives live; the coordinator's dispatch hands it to the hub.
    ASSERT_TRUE(Run([&] { return HubCalls().size() >= 2; }));
    ClearCalls();
    // A second ask while connected asks for no token.
    pmc().ConnectClanChat();
    // A wrongly sent second token request needs some frames to reach the server. Without this wait
    // the count below would hold whether or not one was sent.
    client.RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestsTo(TokenPath).size(), 1u);
}

TEST_F(ClanChatTest, EachMessageTypeGoesWhereItBelongs) {
    Connect();
    // hubCalls holds the expected calls without their arguments, except for messages without an
    // id, whose calls are compared in full.
    struct Case {
        std::string name;
        SDD::ClanMessage message;
        Lines hubCalls;
        std::string requestPath;   // a request it sends, if any
    };
    SDD::ClanMessage offerToMe = Message(Type::JoinFriendlyBattle, "f1");
    // pp-1 is the logged-in player's own id, so this offer is answered with a request and not
    // shown in the hub. The otherwise similar offer to pp-2 goes to the hub and sends nothing.
    offerToMe.TargetPlayerId = "pp-1";
    offerToMe.chatGUID = "battle-token-7";
    SDD::ClanMessage offerToOther = Message(Type::JoinFriendlyBattle, "f2");
    offerToOther.TargetPlayerId = "pp-2";
    SDD::ClanMessage updatedNoTarget = Message(Type::PlayerUpdated, "u1");
    const std::vector<Case> cases = {
        {"chat", Message(Type::Chat, "c1"), {"ClanHubUI.ClanMessageReceived"}, ""},
        {"replay", Message(Type::ShareReplay, "r1"), {"ClanHubUI.ClanReplayMessageReceived"}, ""},
        {"donation request", Message(Type::DonationRequest, "d1"), {"ClanHubUI.DonationSentMessageReceived"}, ""},
        {"notification", Message(Type::SystemNotification, "n1"), {"ClanHubUI.ClanActivityMessageReceived"}, ""},
        {"heartbeat", Message(Type::HeartBeat), {"ClanHubUI.SetReadyForMessages(true)"}, ""},
        {"an offer to someone else", offerToOther, {"ClanHubUI.JoinFriendlyBattleReceived"}, ""},
        {"an offer to this player", offerToMe, {}, "player/session-1/joinfriendlybattle/0"},
        {"player updated", updatedNoTarget, {}, "player/session-1/processactionqueue"},
        {"a client-to-server type", Message(Type::KickPlayer, "k1"), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing("player/session-1/joinfriendlybattle/0", Answer::Json(json::object()));
        // The count is taken relative to this case, since a path such as the action queue may
        // already have been requested before it.
        const size_t before = c.requestPath.empty() ? 0 : server.RequestsTo(c.requestPath).size();
        ClearCalls();
        pmc().HandleClanMessage(c.message);
        // Hub calls are made inside HandleClanMessage, so cases without a request are checked at
        // once. A request needs frames before the server sees it.
        if (!c.requestPath.empty()) {
            ASSERT_TRUE(Run([&] { return server.RequestsTo(c.requestPath).size() == before + 1; }));
        }
        Lines calls = HubCalls();
        // With an id, the call is cut at its first parenthesis, so the serialized message drops
        // out. Without one, the search is for a character that does not occur, find returns npos
        // and substr keeps everything: the heartbeat stays "ClanHubUI.SetReadyForMessages(true)",
        // argument included.
        for (std::string& call : calls) call = call.substr(0, call.find(c.message.id ? "(" : "\x01"));
        EXPECT_EQ(calls, c.hubCalls);
    }
    const RecordedRequest join = server.RequestsTo("player/session-1/joinfriendlybattle/0").back();
    EXPECT_EQ(join.method, "POST");
    // The battle token arrives in the message's chatGUID and leaves as the form field "token".
    EXPECT_EQ(join.fields, (std::vector<std::pair<std::string, std::string>>{{"token", "battle-token-7"}}));
    EXPECT_EQ(client.LogCount("Unknown clan message type KickPlayer"), 1u);
    // A player update without a target message leaves the donate buttons as they are.
    EXPECT_EQ(client.Calls("ClanHubUI.SetDonateButtonInteractability").size(), 0u);
}

// An announcement is held under its rune id until both the player half and the clan half have been
// reported, and only then reaches the hub. Holding applies only while the hub is ready for new
// messages.
TEST_F(ClanChatTest, ARuneUpgradeShowsOnceBothHalvesArrivedInEitherOrder) {
    Connect();
    // The heartbeat is what makes the hub ready. Without it the first announcement would show at
    // once and nothing would be held.
    pmc().HandleClanMessage(Message(Type::HeartBeat));
    ASSERT_TRUE(hub().readyForNewMessages);
    for (const bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player half first" : "clan half first");
        ClearCalls();
        pmc().HandleClanMessage(RuneUpgraded(7, "ru-1"));
        EXPECT_TRUE(pmc().pendingRuneUpgradeMessages.contains(7));
        // A second announcement for a held rune shows at once and leaves the held one.
        pmc().HandleClanMessage(RuneUpgraded(7, "ru-2"));
        // The single call belongs to ru-2. Had ru-1 not been held, there would be two.
        EXPECT_EQ(HubCalls().size(), 1u);
        EXPECT_EQ(pmc().pendingRuneUpgradeMessages.at(7).clanMessage.id, "ru-1");
        ClearCalls();
        // In the first round the calls are (true, false), (false, false), (false, true), and in
        // the second the outer two change places. The halves add up across calls, so the order
        // does not matter.
        pmc().RuneUpgradeUpdateReceived(7, playerFirst, !playerFirst);
        pmc().RuneUpgradeUpdateReceived(7, false, false);   // a false half clears nothing
        EXPECT_TRUE(HubCalls().empty());
        EXPECT_TRUE(pmc().mainMenu->runeSelectionUI->runeInfoPopup->waitingForUpgradeMessage);
        pmc().RuneUpgradeUpdateReceived(7, !playerFirst, playerFirst);
        EXPECT_EQ(HubCalls().size(), 1u);
        // The release also removes the entry, which is why the second round can hold rune 7 again.
        EXPECT_FALSE(pmc().pendingRuneUpgradeMessages.contains(7));
        EXPECT_FALSE(pmc().mainMenu->runeSelectionUI->runeInfoPopup->waitingForUpgradeMessage);
    }
    // Before the hub is ready (a reconnect's replay), an announcement shows at once.
    hub().SetReadyForMessages(false);
    // SetReadyForMessages is itself logged as a hub call, so the log is cleared after it and not
    // before.
    ClearCalls();
    pmc().HandleClanMessage(RuneUpgraded(8, "ru-3"));
    EXPECT_EQ(HubCalls().size(), 1u);
    EXPECT_FALSE(pmc().pendingRuneUpgradeMessages.contains(8));
}

// Here the halves come from replies: PlayerUpdated leads to an action queue request that marks the
// player half, and ClanUpdated to a clan information request that marks the clan half.
TEST_F(ClanChatTest, TheRuneHalvesArriveThroughTheActionQueueAndTheClanInformation) {
    Connect();
    pmc().HandleClanMessage(Message(Type::HeartBeat));
    pmc().HandleClanMessage(RuneUpgraded(7, "ru-1"));
    ClearCalls();
    SDD::ClanMessage updated = Message(Type::PlayerUpdated, "u1");
    updated.RuneId = 7;
    pmc().HandleClanMessage(updated);
    // at(7) throws if the entry is gone. It is still there at this point because the clan half has
    // not been reported.
    ASSERT_TRUE(Run([&] { return pmc().pendingRuneUpgradeMessages.at(7).playerUpdated; }));
    SDD::ClanMessage clanUpdated = Message(Type::ClanUpdated, "u2");
    clanUpdated.RuneId = 7;
    pmc().playerClan.emplace();
    // This is the clan id for which the fixture has scripted a getclaninfo answer.
    pmc().playerClan->id = "clan-1";
    pmc().HandleClanMessage(clanUpdated);
    ASSERT_TRUE(Run([&] { return !pmc().pendingRuneUpgradeMessages.contains(7); }));
    EXPECT_EQ(client.Calls("ClanHubUI.ClanRuneUpgradeMessageReceived").size(), 1u);
}

TEST_F(ClanChatTest, TheLaterClanInformationWinsAndOtherClansAreIgnored) {
    Connect();
    // The online count is repeated in the clan's name, so the installed name tells which payload
    // was taken.
    auto info = [](std::string clan, int64_t day, int32_t online) {
        SDD::ClanInfoPayload payload;
        payload.clan.emplace();
        payload.clan->id = std::move(clan);
        payload.clan->Name = "n" + std::to_string(online);
        payload.timeCreated = DateTime::FromParts(2030, 6, static_cast<int>(day));
        payload.onlineCount = online;
        return payload;
    };
    pmc().ClanInfoUpdated(info("clan-1", 5, 1));
    pmc().ClanInfoUpdated(info("clan-1", 3, 2));   // older, arriving late
    EXPECT_EQ(pmc().playerClan->Name, "n1");
    // Day 9 is later than day 5, so the time alone would let this payload in. Only the foreign
    // clan id can be the reason it is refused.
    pmc().ClanInfoUpdated(info("clan-9", 9, 3));   // another clan
    EXPECT_EQ(pmc().playerClan->Name, "n1");
    pmc().ClanInfoUpdated(info("clan-1", 5, 4));   // the same time is taken
    EXPECT_EQ(pmc().playerClan->Name, "n4");
    // Two refreshes match the two payloads taken, n1 and n4. Refused payloads do not refresh the
    // screen.
    EXPECT_EQ(client.Calls("ClanInfoUI.RefreshUI").size(), 2u);
}

TEST_F(ClanChatTest, TheHistoryReplaysWithAHeartbeatAfterEachMessage) {
    chat.history = {Message(Type::Chat, "h1"), Message(Type::Chat, "h2")};
    Connect();
    // Both live messages must have reached the hub before the log is cleared, or a late one would
    // be counted among the replayed calls.
    ASSERT_TRUE(Run([&] { return pmc().clanChat->messageHistory().Count() == 2 &&
                                 client.Calls("ClanHubUI.ClanMessageReceived").size() >= 2; }));
    hub().SetReadyForMessages(false);
    ClearCalls();
    pmc().GetOldClanMessages();
    Lines calls = HubCalls();
    // Only a serialized object starts with "({", so message calls lose their payload while
    // "SetReadyForMessages(true)" stays whole.
    for (std::string& call : calls) call = call.substr(0, call.find("({"));
    EXPECT_EQ(calls, (Lines{"ClanHubUI.ClanMessageReceived", "ClanHubUI.SetReadyForMessages(true)",
                            "ClanHubUI.ClanMessageReceived", "ClanHubUI.SetReadyForMessages(true)"}));
}

TEST_F(ClanChatTest, MessagesAreStampedWhenSentAndMemberActionsAreNot) {
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    // Chat not up yet: stamped all the same, not sent.
    chat.Refuse();
    SDD::ClanMessage line = Message(Type::Chat);
    line.MessageText = "hello";
    pmc().clanChat.reset();
    // With no chat object the send reports false, yet the clan and player ids are already written
    // into the caller's own message.
    EXPECT_FALSE(pmc().SendClanMessage(line));
    EXPECT_EQ(line.ClanId, "clan-1");
    EXPECT_EQ(line.InitiatingPlayer, "pp-1");

    chat.Reopen();
    pmc().ConnectClanChat();
    ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
    EXPECT_TRUE(pmc().SendClanMessage(line));
    pmc().playerClan.emplace();
    pmc().playerClan->id = "clan-1";
    pmc().SendKickMessage("pp-1", "pp-5");
    // The kick is sent second on the same connection, so once it has arrived the chat line has
    // too, and its count needs no wait of its own.
    ASSERT_TRUE(chat.WaitUntil([&] { return chat.FramesOfType(Type::KickPlayer).size() == 1; }));
    // One chat frame shows that the earlier refused send was dropped and not kept for delivery
    // after the connect.
    ASSERT_EQ(chat.FramesOfType(Type::Chat).size(), 1u);
    EXPECT_EQ(chat.FramesOfType(Type::Chat)[0].message->ClanId, "clan-1");
    const SDD::ClanMessage kick = *chat.FramesOfType(Type::KickPlayer)[0].message;
    EXPECT_EQ(kick.affectedPlayerId, "pp-5");
    EXPECT_FALSE(kick.InitiatingPlayer);
}

TEST_F(ClanChatTest, ALostConnectionClearsTheHubAndReconnectsThroughANewToken) {
    Connect();
    ClearCalls();
    chat.CloseLatest();
    // The first request was made by Connect. The second shows that a reconnect fetches a fresh
    // token and does not reuse the old one.
    ASSERT_TRUE(Run([&] { return server.RequestsTo(TokenPath).size() == 2; }));
    EXPECT_EQ(client.LogCount("ClanChat connection failed, restarting"), 1u);
    EXPECT_EQ(HubCalls(), (Lines{"ClanHubUI.SetReadyForMessages(false)", "ClanHubUI.ClearOldMessages()"}));
    // The connector waits a second after a failure before it connects again.
    client.eng.Step(1, 1.5f);
    ASSERT_TRUE(Run([&] { return chat.Accepted() == 2 && pmc().ClanChatIsAvailable(); }));
}

TEST_F(ClanChatTest, AChatTokenRequestWithoutAReplyRetriesTheConnectAfterTenSeconds) {
    // This replaces the fixture's login script and so must come before LogIn. With a clan, the
    // interface build would request a token and spoil the count of zero below.
    ScriptLogin(server);   // a player without a clan: nothing connects by itself
    ASSERT_TRUE(client.LogIn());
    server.Standing(TokenPath, Answer::Unanswered());
    pmc().RetryClanConnectInSeconds(10);
    // Nine seconds are short of the ten asked for. The later step of 1.5 brings the total to 10.5
    // and lets the wait expire.
    client.eng.Step(1, 9.0f);
    client.RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(server.RequestsTo(TokenPath).size(), 0u);
    client.eng.Step(1, 1.5f);
    ASSERT_TRUE(Run([&] { return server.RequestsTo(TokenPath).size() >= 1; }));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
