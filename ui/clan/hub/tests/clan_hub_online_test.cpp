// The clan hub on a logged-in client, its chat on the real connection to the fake chat server:
// what arrives before the first heartbeat is collected and shown at once, live arrivals and
// duplicates, the unread count, the friendly battle headers, the history pull with its limits,
// and the chat text's round trip. Checked by the hub's lists and by the frames the server got.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "rules/client_time.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/lines/clan_replay_popup.h"
#include "ui/clan/page/tests/support/clan_online_fixture.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;

SDD::ClanMessage Msg(Type type, std::string id, bool historical = false, std::string from = "pp-2") {
    SDD::ClanMessage m;
    m.messageType = type;
    m.id = std::move(id);
    m.isHistoricalMessage = historical;
    m.InitiatingPlayer = std::move(from);
    m.PlayerName = "Bo";
    m.MessageText = "hi " + *m.id;
    return m;
}

SDD::ClanMessage Battle(std::string id, std::string header, std::string target, std::string from = "pp-2") {
    SDD::ClanMessage m = Msg(Type::JoinFriendlyBattle, std::move(id), false, std::move(from));
    m.MessageHeader = std::move(header);
    m.targetClanMessageId = std::move(target);
    m.TargetPlayerId = "nobody";
    return m;
}

class ClanHubOnline : public ClanOnlineTest {
protected:
    ClanHubOnline() : ClanOnlineTest({{"ClanID", "clan-1"}, {"PublicProfileID", "pp-1"}, {"PlayerProgress", {{"Level", 3}}}}) {
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Json({{"clan", {{"id", "clan-1"}}}}));
    }

    void Connect() {
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        pmc().mainMenu->clanScreen->Initialize(&pmc());
        ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
    }
    // Pushes the messages and waits until the hub has handled them (ids recorded).
    void Deliver(const std::vector<SDD::ClanMessage>& messages, const std::function<bool()>& done) {
        for (const SDD::ClanMessage& m : messages) chat.Push(m);
        ASSERT_TRUE(Run(done));
    }
    void Heartbeat() {
        chat.Push(Msg(Type::HeartBeat, "hb"));
        ASSERT_TRUE(Run([&] { return hub().readyForNewMessages; }));
    }
    ClanReceivedIds& ids() { return ClanHub::recievedMessageIds(client.engine()); }
    std::vector<std::string> MergedIds() {
        std::vector<std::string> out;
        for (const auto& e : *hub().MergedData()) out.push_back(*dynamic_cast<ClanEntryData&>(*e).Message.id);
        return out;
    }
    int32_t Unread() { return GameMaster::Services(client.engine()).prefs->GetInt("UnreadClanMessages", 0); }
    // The list pulled down by the player, then one frame of the hub.
    void Pull(float by) {
        Platform::RectTransform& content = *hub().list->scrollRect->content;
        content.SetAnchoredPosition({0, -by});
        client.eng.Step();
    }
    size_t FloatingTexts() { return client.Calls("MainMenuUI.ShowFloatingText").size(); }
};

TEST_F(ClanHubOnline, TheClanMembersPageIsTheHubWaitingForItsFirstHeartbeat) {
    Connect();
    auto& page = dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen);
    EXPECT_TRUE(hub().object().ActiveInHierarchy());
    EXPECT_FALSE(page.clanBrowser->object().ActiveSelf());
    EXPECT_FALSE(page.lockedScreen->object().ActiveSelf());
    EXPECT_FALSE(hub().readyForNewMessages);
    // A second initialization makes no second set of panels.
    const size_t children = page.object().transform().ChildCount();
    page.Initialize(&pmc());
    EXPECT_EQ(page.object().transform().ChildCount(), children);
}

TEST_F(ClanHubOnline, TheRefreshRechoosesThePanelOnlyWhenTheLevelOrTheClanCallsForIt) {
    Connect();
    auto& page = dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen);
    SDD::Player& player = *pmc().player;
    const auto shown = [](const auto& panel) { return panel->object().ActiveInHierarchy(); };
    // Level 1 (counted from 0): the locked label over the hub, until a refresh after level 2.
    player.PlayerProgress->Level = 1;
    hub().Hide();
    page.ShowHomeScreen();
    EXPECT_TRUE(shown(page.lockedScreen));
    EXPECT_FALSE(shown(page.clanHub));
    page.RefreshUI();
    EXPECT_TRUE(shown(page.lockedScreen));
    player.PlayerProgress->Level = 2;
    page.RefreshUI();
    EXPECT_FALSE(shown(page.lockedScreen));
    EXPECT_TRUE(shown(page.clanHub));
    // The browser opened over the hub stays in front across a refresh.
    page.ShowClanBrowser();
    page.RefreshUI();
    EXPECT_TRUE(shown(page.clanBrowser));
    EXPECT_TRUE(shown(page.clanHub));
    // The information panel is the only one a page reset closes.
    SDD::ClanInfoPayload info;
    info.clan.emplace();
    info.clan->id = "clan-9";
    page.ShowClanInfo(info);
    EXPECT_TRUE(shown(page.clanInfo));
    page.ResetUI();
    EXPECT_FALSE(shown(page.clanInfo));
    EXPECT_TRUE(shown(page.clanBrowser));
    EXPECT_TRUE(shown(page.clanHub));
    // Having left the clan (the hub hidden), a refresh leaves the browser and asks for no chat.
    const size_t tokens = server.RequestsTo("clans/getclanchattoken/session-1").size();
    player.ClanID = "";
    hub().Hide();
    page.RefreshUI();
    client.RunFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(shown(page.clanBrowser));
    EXPECT_FALSE(shown(page.clanHub));
    EXPECT_EQ(server.RequestsTo("clans/getclanchattoken/session-1").size(), tokens);
}

TEST_F(ClanHubOnline, HistoryBeforeTheHeartbeatIsCollectedThenShownWithoutUnread) {
    chat.history = {Msg(Type::Chat, "h1", true), Msg(Type::SystemNotification, "h2", true), Msg(Type::Chat, "h3", true)};
    Connect();
    ASSERT_TRUE(Run([&] { return MergedIds().size() == 3; }));
    EXPECT_FALSE(hub().readyForNewMessages);
    // Marked historical: each goes to the front, so the burst shows in reverse.
    EXPECT_EQ(MergedIds(), (std::vector<std::string>{"h3", "h2", "h1"}));
    EXPECT_EQ(std::vector<std::string>(ids().ids.begin(), ids().ids.end()), MergedIds());
    Heartbeat();
    EXPECT_EQ(hub().list->entryData, hub().MergedData());
    EXPECT_EQ(Unread(), 0);
    // A later heartbeat changes nothing; a live message goes to the end and, off the clan page,
    // counts as unread.
    pmc().mainMenu->currentPage = 2;
    Deliver({Msg(Type::HeartBeat, "hb2"), Msg(Type::Chat, "l1")}, [&] { return ids().Has("l1"); });
    EXPECT_EQ(MergedIds().back(), "l1");
    EXPECT_EQ(Unread(), 1);
    pmc().mainMenu->currentPage = 3;
    Deliver({Msg(Type::Chat, "l2")}, [&] { return ids().Has("l2"); });
    EXPECT_EQ(Unread(), 1);
}

TEST_F(ClanHubOnline, DuplicatesAndUnreadableReplaysAreDropped) {
    Connect();
    Heartbeat();
    SDD::ClanMessage replay = Msg(Type::ShareReplay, "r1");
    replay.ReplayID = "battle-9";
    replay.MessageText = R"({"ShareMessage":"look","P1DisplayName":"A","P2DisplayName":"B"})";
    SDD::ClanMessage sameBattle = replay;
    sameBattle.id = "r2";
    SDD::ClanMessage unreadable = Msg(Type::ShareReplay, "r3");
    unreadable.ReplayID = "battle-10";
    unreadable.MessageText = "not json";
    SDD::ClanMessage rune = Msg(Type::RuneUpgraded, "u1");
    Deliver({Msg(Type::Chat, "c1"), Msg(Type::Chat, "c1", true), replay, sameBattle, unreadable,
             Msg(Type::SystemNotification, "a1"), Msg(Type::SystemNotification, "a1"), Msg(Type::Chat, "end")},
            [&] { return ids().Has("end"); });
    EXPECT_EQ(MergedIds(), (std::vector<std::string>{"c1", "r1", "a1", "end"}));
    EXPECT_EQ(hub().chatMessageData.size(), 2u);
    EXPECT_EQ(hub().replayData.size(), 1u);
    EXPECT_EQ(hub().clanActivityData.size(), 1u);
}

TEST_F(ClanHubOnline, AStaleOwnChallengeIsWithdrawnAndACancelRemovesOnlyTheFirstMatch) {
    Connect();
    Heartbeat();
    Deliver({Battle("own", "create", "t-own", "pp-1")}, [&] { return !Sent(Type::JoinFriendlyBattle).empty(); });
    const SDD::ClanMessage answer = Sent(Type::JoinFriendlyBattle).back();
    EXPECT_EQ(answer.MessageHeader, "cancel");
    EXPECT_EQ(answer.targetClanMessageId, "t-own");
    EXPECT_TRUE(hub().friendlyBattleData.empty());

    Deliver({Battle("f1", "create", "t-1"), Battle("f2", "create", "t-1"), Battle("f3", "create", "t-2")},
            [&] { return ids().Has("f3"); });
    ASSERT_EQ(hub().friendlyBattleData.size(), 3u);
    Deliver({Battle("x", "cancel", "t-1"), Msg(Type::Chat, "after")}, [&] { return ids().Has("after"); });
    EXPECT_EQ(MergedIds(), (std::vector<std::string>{"f2", "f3", "after"}));
    ASSERT_EQ(hub().friendlyBattleData.size(), 2u);
    EXPECT_EQ(hub().friendlyBattleData.front()->Message.id, "f2");
}

TEST_F(ClanHubOnline, PullingTheListDownAsksForOlderMessagesUpToTheLimit) {
    chat.history = {Msg(Type::Chat, "top", true)};
    Connect();
    ASSERT_TRUE(Run([&] { return ids().Has("top"); }));
    Heartbeat();
    // Not far enough: nothing.
    Pull(150);
    Frames(3);
    EXPECT_TRUE(Sent(Type::LoadMoreChatHistory).empty());
    // Past 200: one request naming the topmost id, and the list waits for the heartbeat.
    Pull(250);
    ASSERT_TRUE(Run([&] { return Sent(Type::LoadMoreChatHistory).size() == 1; }));
    EXPECT_EQ(Sent(Type::LoadMoreChatHistory)[0].targetClanMessageId, "top");
    EXPECT_FALSE(hub().readyForNewMessages);
    // The server has nothing older: it sends the top again, then a heartbeat.
    const size_t shown = FloatingTexts();
    Deliver({Msg(Type::Chat, "top", true), Msg(Type::HeartBeat, "hb")}, [&] { return hub().readyForNewMessages; });
    EXPECT_EQ(FloatingTexts(), shown + 1);

    // 749 ids held: still asked; 750: refused with the floating text.
    for (int i = static_cast<int>(ids().ids.size()); i < 749; ++i) ids().Add("pad-" + std::to_string(i), true);
    Pull(250);
    ASSERT_TRUE(Run([&] { return Sent(Type::LoadMoreChatHistory).size() == 2; }));
    Deliver({Msg(Type::HeartBeat, "hb")}, [&] { return hub().readyForNewMessages; });
    ids().Add("pad-749", true);
    const size_t before = FloatingTexts();
    Pull(250);
    Frames(5);
    EXPECT_EQ(Sent(Type::LoadMoreChatHistory).size(), 2u);
    EXPECT_EQ(FloatingTexts(), before + 1);
    EXPECT_TRUE(hub().readyForNewMessages);
}

TEST_F(ClanHubOnline, AYoungClanWhoseChatFitsHasNoOlderPage) {
    Connect();
    Heartbeat();
    pmc().playerClan.emplace();
    pmc().playerClan->id = "clan-1";
    pmc().playerClan->CreationDate = ToDateTime(GameMaster::instance(client.engine())->ClientTimeUTC() - std::chrono::hours(24));
    Pull(250);
    Frames(5);
    EXPECT_TRUE(Sent(Type::LoadMoreChatHistory).empty());
    // Eight days old: it may have.
    pmc().playerClan->CreationDate = ToDateTime(GameMaster::instance(client.engine())->ClientTimeUTC() - std::chrono::hours(24 * 8));
    Pull(250);
    ASSERT_TRUE(Run([&] { return Sent(Type::LoadMoreChatHistory).size() == 1; }));
}

TEST_F(ClanHubOnline, AChatTextTravelsToTheServerAndComesBackAsAnOwnRow) {
    Connect();
    Heartbeat();
    hub().OnChatButtonPress();
    hub().messageInputField->SetText("   ");
    hub().SendClanMessage();   // blank: nothing goes
    hub().OnChatButtonPress();
    hub().messageInputField->SetText("hello clan");
    hub().SendClanMessage();
    ASSERT_TRUE(Run([&] { return !Sent(Type::Chat).empty(); }));
    ASSERT_EQ(Sent(Type::Chat).size(), 1u);
    const SDD::ClanMessage sent = Sent(Type::Chat)[0];
    EXPECT_EQ(sent.MessageText, "hello clan");
    EXPECT_EQ(sent.InitiatingPlayer, "pp-1");
    EXPECT_EQ(sent.ClanId, "clan-1");
    EXPECT_EQ(hub().messageInputField->text(), "");
    EXPECT_FALSE(hub().chatBox->ActiveSelf());
    // The echo is the player's own text: template 0, measured.
    SDD::ClanMessage echo = sent;
    echo.id = "e1";
    Deliver({echo}, [&] { return ids().Has("e1"); });
    ASSERT_EQ(hub().chatMessageData.size(), 1u);
    EXPECT_EQ(hub().chatMessageData[0]->UiPrefabIndex, ClanRow::OwnChat);
    EXPECT_GT(hub().chatMessageData[0]->EntryHeight, 0.0f);
}

TEST_F(ClanHubOnline, ATextThatCannotGoStaysInTheInput) {
    chat.answer = FakeChatServer::Answer::Silent;
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    pmc().mainMenu->clanScreen->Initialize(&pmc());
    ASSERT_TRUE(Run([&] { return chat.ClientCount() == 1; }));
    ASSERT_FALSE(pmc().ClanChatIsAvailable());
    hub().OnChatButtonPress();
    hub().messageInputField->SetText("later");
    hub().SendClanMessage();
    EXPECT_EQ(hub().messageInputField->text(), "later");
    // While not connected the chat's buttons are away.
    Frames(2);
    EXPECT_FALSE(hub().openChatButton->ActiveSelf());
}

TEST_F(ClanHubOnline, TheReplayPopupHidesAResultOfOthersUntilThePlayerHasWatchedIt) {
    Connect();
    Heartbeat();
    SDD::ClanMessage shared = Msg(Type::ShareReplay, "r1");
    shared.ReplayID = "battle-9";
    shared.MessageText = R"({"ShareMessage":"look","P1DisplayName":"Ann","P2DisplayName":"Bo","P2ClanName":""})";
    Deliver({shared}, [&] { return ids().Has("r1"); });
    ClanReplayMessageUI* row = nullptr;
    for (const auto& r : hub().list->entryUIs)
        if (auto* replay = dynamic_cast<ClanReplayMessageUI*>(r.get())) row = replay;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->p1NameText->text(), "Ann");
    EXPECT_EQ(row->p2ClanText->text(), "No clan");   // the second player has none
    SDD::BattleHeader header;
    header.matchGUID = "battle-9";
    header.players.emplace(2);
    (*header.players)[0].PlayerProfileID = "pp-7";
    (*header.players)[0].Tier = 3;
    (*header.players)[1].PlayerProfileID = "pp-8";
    (*header.players)[1].Tier = 7;
    (*header.players)[1].CurrentKingdom = 6;
    header.playerDestructionPoints = std::vector<int32_t>{1, 3};
    header.playerVictoryPointDelta = std::vector<int32_t>{-9, 9};
    server.Standing("getbattleheader/battle-9", Answer::Text(Json::WriteJson(header)));
    auto& popup = dynamic_cast<ClanReplayPopup&>(*hub().replayPopup);
    row->OnInfoPress();
    ASSERT_TRUE(Run([&] { return popup.object().ActiveSelf(); }));
    EXPECT_FALSE(popup.resultArea->ActiveSelf());
    EXPECT_EQ(popup.scoreText->text(), "1 - 3");
    EXPECT_EQ(popup.vpText->text(), "-9");
    EXPECT_EQ(popup.kingdomText->text(), "Germany_Name");
    // Watched from the popup: recorded, and the menu comes back on the replays page.
    popup.OnWatchPress();
    // In the replay list's markers, which the list keeps.
    EXPECT_TRUE(CallLog::Of(client.engine()).Contains("ReplayUI.MarkViewed(\"battle-9\")"));
    EXPECT_EQ(MainMenuUI::shared(client.engine()).startingPage, 4);
    popup.Hide();
    row->OnInfoPress();
    ASSERT_TRUE(Run([&] { return popup.object().ActiveSelf(); }));
    EXPECT_TRUE(popup.resultArea->ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
