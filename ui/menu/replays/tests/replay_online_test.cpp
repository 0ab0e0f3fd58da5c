// The replay list against the fake game server and the fake chat server: the headers it asks for
// with the player's id split into the two tabs, a reply without a list emptying them, and a
// shared battle reaching the clan chat as a ShareReplay message carrying the display payload.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/backends/headless/testing/run_until.h"
#include "rules/json/record.h"
#include "ui/menu/replays/replay_template.h"
#include "ui/menu/replays/replay_ui.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;

// Passing null for clan leaves ClanID and ClanName untouched, which is how a player without a clan
// is made. Border and background are derived from the icon so that the three numbers differ: icon
// 3 gives border 4 and background 5, and a payload that mixed them up would fail the checks in the
// sharing test.
SDD::PlayerProfile Profile(const char* id, const char* name, const char* clan, int32_t icon) {
    SDD::PlayerProfile p;
    p.PlayerProfileID = id;
    p.DisplayName = name;
    if (clan) {
        p.ClanID = std::string("id-") + clan;
        p.ClanName = clan;
    }
    p.ClanIcon = icon;
    p.ClanBorder = icon + 1;
    p.ClanBackground = icon + 2;
    return p;
}
// The first profile becomes player 0, who wins here 2 to 1 and gains the 20 points the other
// loses. The tests tell the battles apart by guid and players, so the result can be the same for
// both.
SDD::BattleHeader Header(const char* guid, SDD::PlayerProfile a, SDD::PlayerProfile b) {
    SDD::BattleHeader h;
    h.matchGUID = guid;
    h.players = std::vector<SDD::PlayerProfile>{std::move(a), std::move(b)};
    h.playerDestructionPoints = std::vector<int32_t>{2, 1};
    h.playerVictoryPointDelta = std::vector<int32_t>{20, -20};
    h.winningPlayer = SDD::WinningPlayer::Player0;
    return h;
}

class ReplaysOnline : public ::testing::Test {
protected:
    // The body runs after the members are built, so the client already exists, but it logs in only
    // in Open(). The answers therefore have to be in place here, before the first request. The
    // session token is part of the clan paths, so it must match the one given to the chat server.
    ReplaysOnline() {
        chat.sessionToken = "session-1";
        ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}, {"PublicProfileID", "pp-1"}, {"DisplayName", "Ada"}}}});
        server.Standing("clans/getclanchattoken/session-1", Answer::Text(chat.Token()));
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Json({{"clan", {{"id", "clan-1"}}}}));
        // The player pp-1 is in own-1 but not in feat-1, and that difference is what sends the
        // first battle to the player's own tab and the second to the featured one.
        server.Standing(kHeaders, Answer::Text(Json::WriteJson(std::vector<SDD::BattleHeader>{
                                      Header("own-1", Profile("pp-1", "Ada", "Wolves", 3), Profile("pp-9", "Bo", nullptr, 0)),
                                      Header("feat-1", Profile("pp-5", "Cy", "Owls", 7), Profile("pp-6", "Di", nullptr, 0))})));
    }

    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        // Client and chat server advance in turn within one thread of control, so a wait that
        // stepped only the client would leave the chat side standing still.
        return Platform::Testing::RunUntil(
            [&] {
                client.eng.Step();
                chat.Pump();
            },
            done);
    }
    // The list in the client's menu, in place of the battle page's own.
    ReplayScreen& Open() {
        // These are EXPECT checks because the fatal ASSERT macros need a function that returns
        // void, and this one returns the screen.
        EXPECT_TRUE(client.LogIn());
        EXPECT_TRUE(client.BuildUI());
        Platform::GameObject& root = client.engine().Instantiate(ReplayScreenTemplate().make);
        root.SetName("ReplayUI");
        ReplayScreen& ui = *root.Find<ReplayScreen>();
        client.pmc()->mainMenu->battleScreen->replayPopup = Platform::Ref<ReplayUI>(ui);
        client.eng.Step();
        ui.Show();
        return ui;
    }

    static constexpr const char* kHeaders = "getplayerbattleheaders/pp-1";
    // The order of these members matters: the client is built with a reference to the server, so
    // the server comes first and is destroyed after it.
    FakeGameServer server;
    FakeChatServer chat;
    LoggedInClient client{server};
};

TEST_F(ReplaysOnline, TheHeadersFillBothTabsAndAReplyWithoutAListEmptiesThem) {
    ReplayScreen& ui = Open();
    EXPECT_TRUE(ui.loadingIcon->ActiveSelf()) << "waiting for the reply";
    EXPECT_FALSE(ui.noplayerreplays->ActiveSelf());
    // ASSERT stops the test here if the items do not arrive, since the lines below index the first
    // two.
    ASSERT_TRUE(Run([&] { return ui.replayDisplayItems.size() == 2; }));
    EXPECT_EQ(server.RequestsTo(kHeaders).size(), 1u);
    EXPECT_EQ(server.RequestsTo(kHeaders)[0].method, "GET");
    EXPECT_FALSE(ui.loadingIcon->ActiveSelf());
    EXPECT_FALSE(ui.replayDisplayItems[0]->featured);
    EXPECT_TRUE(ui.replayDisplayItems[1]->featured);
    EXPECT_EQ(&ui.replayDisplayItems[0]->object().transform().parent()->object(), &ui.replaysContainer->object());
    EXPECT_EQ(&ui.replayDisplayItems[1]->object().transform().parent()->object(), &ui.featuredContainer->object());
    EXPECT_FALSE(ui.noplayerreplays->ActiveSelf());
    EXPECT_FALSE(ui.nofeaturedreplays->ActiveSelf());

    // Asked again (a battle ended), the server has none: an empty reply lists nothing.
    server.Standing(kHeaders, Answer::Text(""));
    ui.LoadReplayHeaders();
    ASSERT_TRUE(Run([&] { return ui.replayDisplayItems.empty(); }));
    // The count grows from 1 to 2, which shows that LoadReplayHeaders asks the server again
    // instead of reusing the first reply.
    EXPECT_EQ(server.RequestsTo(kHeaders).size(), 2u);
    EXPECT_TRUE(ui.noplayerreplays->ActiveSelf());
    EXPECT_TRUE(ui.nofeaturedreplays->ActiveSelf());
}

TEST_F(ReplaysOnline, ASharedBattleReachesTheClanChatWithItsPlayersAndTheTrimmedMessage) {
    ReplayScreen& ui = Open();
    // The headers and the clan chat arrive independently, so the wait covers both before anything
    // is shared.
    ASSERT_TRUE(Run([&] { return ui.replayDisplayItems.size() == 2 && client.pmc()->ClanChatIsAvailable(); }));
    ReplayDisplayItem& own = *ui.replayDisplayItems[0];
    // The item may have been made before the chat was available, so its button is refreshed before
    // shareEnabled is read.
    own.RefreshShareButton();
    ASSERT_TRUE(own.shareEnabled);
    own.OnSharePress();
    ASSERT_TRUE(ui.shareReplayPopup->ActiveSelf());
    // The blanks and the tab around the text must be gone from the payload, while the spaces
    // between the words stay.
    ui.replayShareMessage->SetText("  what a finish \t");
    ui.OnSharePress();
    EXPECT_FALSE(ui.shareReplayPopup->ActiveSelf());
    ASSERT_TRUE(Run([&] { return !chat.FramesOfType(Type::ShareReplay).empty(); }));
    const std::vector<FakeChatServer::Received> shared = chat.FramesOfType(Type::ShareReplay);
    ASSERT_EQ(shared.size(), 1u);
    const SDD::ClanMessage& message = *shared[0].message;
    EXPECT_EQ(message.ReplayID, "own-1");
    EXPECT_EQ(message.ClanId, "clan-1");
    EXPECT_EQ(message.InitiatingPlayer, "pp-1");
    // The message text is itself JSON, so it is parsed a second time; a missing text is read as an
    // empty string.
    const std::optional<SDD::ReplayDisplayPayload> display =
        Json::ReadJson<SDD::ReplayDisplayPayload>(message.MessageText.value_or(""));
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(display->ShareMessage, "what a finish");
    EXPECT_EQ(display->P1DisplayName, "Ada");
    EXPECT_EQ(display->P1ClanName, "Wolves");
    EXPECT_EQ(display->P1ClanIcon, 3);
    EXPECT_EQ(display->P1ClanBorder, 4);
    EXPECT_EQ(display->P1ClanBackground, 5);
    EXPECT_EQ(display->P2DisplayName, "Bo");
    // Bo was made with a null clan, and that has to arrive as an absent name, not an empty one.
    EXPECT_EQ(display->P2ClanName, std::nullopt);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
