// The profile popup against the fake game server and the fake chat server: the deck copy's
// request with the shown deck's cards, and the clan actions as chat messages of their types
// naming the shown member in affectedPlayerId.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "platform/backends/headless/testing/run_until.h"
#include "rules/json/record.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/menu/profile/profile_template.h"
#include "presentation/headless/interface_toolkit.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Type = SDD::ClanMessageType;

// Writes the ids in list order without spaces, so cards 3, 1, 4 and 15 give "[3,1,4,15]". The text
// is compared with the request field character by character. A missing list gives "[]", the same
// as an empty one.
std::string IdsJson(const std::optional<std::vector<SDD::PublicCard>>& cards) {
    std::string out = "[";
    for (size_t i = 0; cards && i < cards->size(); ++i) out += (i ? "," : "") + std::to_string((*cards)[i].CardId);
    return out + "]";
}

// Logs a client in as pp-1, leader of clan-1, and opens the popup alone, without the menu around
// it. Tests call Open() first, then show a profile and press through the screen's methods.
class ProfileOnline : public ::testing::Test {
protected:
    // The body only prepares answers; nothing is requested until Open() logs in. The session name
    // in the paths has to equal chat.sessionToken.
    ProfileOnline() {
        chat.sessionToken = "session-1";
        login = ScriptLogin(server, {{"Player", {{"ClanID", "clan-1"}, {"PublicProfileID", "pp-1"}}}});
        server.Standing("clans/getclanchattoken/session-1", Answer::Text(chat.Token()));
        server.Standing("clans/getclaninfo/clan-1/session-1",
                        Answer::Json({{"clan", {{"id", "clan-1"}, {"Members", {{"pp-1", "Leader"}, {"pp-2", "Member"}}}}}}));
    }

    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        // Each turn steps the client and then pumps the chat server, so a frame sent in a step can
        // arrive in the same turn. Waiting for chat needs this helper; client.RunUntil serves for
        // plain requests.
        return Platform::Testing::RunUntil(
            [&] {
                client.eng.Step();
                chat.Pump();
            },
            done);
    }
    // GoogleTest's ASSERT macros need a void function, so the steps here use EXPECT and a missing
    // popup throws.
    PlayerProfileScreen& Open() {
        EXPECT_TRUE(client.LogIn());
        EXPECT_TRUE(client.BuildUI());
        Platform::GameObject& root = client.engine().Instantiate(PlayerProfileScreenTemplate().make);
        root.SetName("PlayerProfileUI");
        client.eng.Step();
        auto* screen = root.Find<PlayerProfileScreen>();
        if (!screen) throw std::logic_error("no profile popup");
        return *screen;
    }
    // Frames of the type that carry no message are left out, so a test can read the fields of each
    // result without a check.
    std::vector<SDD::ClanMessage> Sent(Type type) const {
        std::vector<SDD::ClanMessage> found;
        for (const FakeChatServer::Received& r : chat.FramesOfType(type))
            if (r.message) found.push_back(*r.message);
        return found;
    }

    // Members are built in this order, and the client's initializer uses the server, so the server
    // must stay above it.
    FakeGameServer server;
    FakeChatServer chat;
    json login;
    LoggedInClient client{server};
};

TEST_F(ProfileOnline, TheCopyAsksForTheShownDecksCardsInTheChosenDeck) {
    PlayerProfileScreen& popup = Open();
    const std::string path = "player/session-1/copydeck/2";
    // The chosen index 2 is the last part of the path. The answer has to stand before the press
    // sends the request.
    server.Standing(path, Answer::Json(login["Player"]));
    // A shown deck of four troops and eight spells (the server decides whether it can be copied).
    std::optional<SDD::PlayerProfile> own = SDD::PlayerProfile{};
    own->PlayerProfileID = "pp-7";
    own->ActiveDeck.emplace();
    own->ActiveDeck->TroopCards.emplace();
    own->ActiveDeck->SpellCards.emplace();
    for (int32_t id : {3, 1, 4, 15}) own->ActiveDeck->TroopCards->push_back({.CardId = id, .Level = 2});
    for (int32_t id : {9, 2, 6, 5, 35, 8, 97, 93}) own->ActiveDeck->SpellCards->push_back({.CardId = id, .Level = 1});
    popup.Show(*own);
    popup.OnDeckCopyPress(2);
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo(path).empty(); }));
    const RecordedRequest sent = server.RequestsTo(path)[0];
    EXPECT_EQ(sent.Field("spells"), IdsJson(own->ActiveDeck->SpellCards));
    EXPECT_EQ(sent.Field("troops"), IdsJson(own->ActiveDeck->TroopCards));
    // Two empty lists would also compare equal as "[]"; this rules that out.
    EXPECT_NE(sent.Field("spells"), "[]");
}

TEST_F(ProfileOnline, TheClanActionsTravelAsChatMessagesNamingTheMember) {
    PlayerProfileScreen& popup = Open();
    // Nothing is sent while the chat is down, so the presses below must wait for it.
    ASSERT_TRUE(Run([&] { return client.pmc()->ClanChatIsAvailable(); }));
    // The clan as the player model holds it: the viewer leads, the shown player is a member.
    SDD::Clan clan;
    clan.id = "clan-1";
    clan.Members.emplace();
    clan.Members->Add("pp-1", SDD::ClanRank::Leader);
    clan.Members->Add("pp-2", SDD::ClanRank::Member);
    client.pmc()->playerClan = clan;
    SDD::PlayerProfile member;
    member.PlayerProfileID = "pp-2";
    member.DisplayName = "Bo";
    member.ClanID = "clan-1";
    member.Level = 3;
    // Shown again before each action, because an action can close the popup, as the promotion
    // does.
    const auto show = [&] {
        popup.Show(member);
        popup.ShowClanButtons(client.pmc());
    };
    show();
    ASSERT_TRUE(popup.promoteButton->ActiveSelf());
    popup.OnPromotePress();   // a member: at once
    show();
    popup.OnDemotePress();
    show();
    popup.OnAutokickToggleChange(true);
    show();
    // The kick asks first; its "Yes" sends.
    auto* confirm = dynamic_cast<HeadlessInfoPopupUI*>(InfoPopupUI::instance(client.engine()));
    ASSERT_NE(confirm, nullptr);
    popup.OnKickPress();
    ASSERT_TRUE(confirm->PressSecondary());
    // The three messages are awaited together and counted afterwards, so a press that sent twice
    // is noticed by the size check.
    ASSERT_TRUE(Run([&] { return !Sent(Type::PromotePlayer).empty() && !Sent(Type::DemotePlayer).empty() &&
                                 !Sent(Type::SetAutokickImmunity).empty(); }));
    for (Type type : {Type::PromotePlayer, Type::DemotePlayer, Type::SetAutokickImmunity}) {
        const std::vector<SDD::ClanMessage> sent = Sent(type);
        ASSERT_EQ(sent.size(), 1u) << static_cast<int>(type);
        EXPECT_EQ(sent[0].affectedPlayerId, "pp-2") << static_cast<int>(type);
    }
    // The message carries the value handed to the toggle's handler, here true.
    EXPECT_TRUE(Sent(Type::SetAutokickImmunity)[0].isAutokickImmune);
    ASSERT_TRUE(Run([&] { return !Sent(Type::KickPlayer).empty(); }));
    EXPECT_EQ(Sent(Type::KickPlayer)[0].affectedPlayerId, "pp-2");

    // A clanless player's invite.
    SDD::PlayerProfile stranger;
    stranger.PlayerProfileID = "pp-9";
    stranger.Level = 4;
    // The viewer's clan has two members, well below this limit of 50.
    GameMaster::instance(client.engine())->MetaRuleset->clanRuleset.emplace().maxMembers = 50;
    popup.Show(stranger);
    popup.OnInvitePress();
    ASSERT_TRUE(Run([&] { return !Sent(Type::InvitePlayer).empty(); }));
    EXPECT_EQ(Sent(Type::InvitePlayer)[0].affectedPlayerId, "pp-9");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
