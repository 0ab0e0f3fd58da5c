// The clan hub's header and its friendly battle challenge in the client's menu scene, on both
// backends, online against the fake game server and the fake chat server: the clan chest banner
// drawn open, closed by its toggle and opened again (its height read at chosen frames), the
// challenge popup drawn and sent, the waiting banner in the header's place while the menu refuses
// a swipe to another page, and the cancel button's "cancel" reaching the chat server.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/clan/friendly/friendly_battle.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/page/tests/support/clan_window_fixture.h"
#include "ui/testing/screenshot_file.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;
using Testing::Answer;
using Testing::FakeGameServer;

constexpr const char* kHeaderHub = "ClanPage/ClanUI/ClanHubUI";

std::string HubPath(std::string_view rest) { return std::string(kHeaderHub) + "/" + std::string(rest); }

class ClanHubHeaderWindow : public ClanWindowTest {
protected:
    ClanHubHeaderWindow() {
        GameMaster& master = *GameMaster::instance(screen.engine());
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
        WebAPIRequest::SetUpHttpClient(screen.engine());
        master.offlineMode = false;
        pmc().sessionToken = "session-1";
    }
    // Real time passes for the loopback servers.
    bool StepUntil(const std::function<bool()>& done) { return ClanWindowTest::StepUntil(done, 600, 1); }
    DateTime At(Platform::UtcTicks fromNow) { return ToDateTime(GameMaster::instance(screen.engine())->ClientTimeUTC() + fromNow); }
    // A clan member at level 3 in a running chest period with 60 of the first level's 100 shields;
    // the game server answers the clan record, the chat server accepts the player.
    void JoinClan() {
        GameMaster& master = *GameMaster::instance(screen.engine());
        master.MetaRuleset->clanRuleset.emplace().clanChestProgress = std::vector<int32_t>{100, 150, 200};
        master.MetaRuleset->RuneUnlockLevel = 10;
        SDD::Player& player = *pmc().player;
        player.ClanID = "clan-1";
        player.PublicProfileID = "pp-1";
        player.PlayerProgress->Level = 3;
        player.ClanJoinDate = At(-std::chrono::hours(24 * 20));
        SDD::Clan clan;
        clan.id = "clan-1";
        clan.Name = "Bold";
        clan.Score = 4321;
        clan.CreationDate = At(-std::chrono::hours(24 * 30));
        clan.ChestNextResetTime = At(std::chrono::hours(48));
        clan.ChestEndTime = At(std::chrono::hours(24));
        clan.ClanChestProgress = Json::OrderedMap<std::string, int32_t>{{"pp-1", 60}};
        clan.Members = Json::OrderedMap<std::string, SDD::ClanRank>{{"pp-1", SDD::ClanRank::Member}};
        pmc().playerClan = clan;
        SDD::ClanInfoPayload info;
        info.clan = clan;
        info.onlineCount = 1;
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Text(Json::WriteJson(info)));
        page().Initialize(&pmc());
        ConnectChat();
        chat.Push([] {
            SDD::ClanMessage beat;
            beat.messageType = Type::HeartBeat;
            beat.id = "hb";
            return beat;
        }());
        ASSERT_TRUE(StepUntil([&] { return hub().readyForNewMessages; }));
    }
    float BannerHeight() { return screen.ScreenRect(HubPath("ChestBanner")).height; }

    FakeGameServer server;
};

TEST_P(ClanHubHeaderWindow, TheChestBannerOpensAndClosesByItsToggle) {
    JoinClan();
    OpenPage();
    ASSERT_EQ(menu().currentPage, 3);
    const float unit = static_cast<float>(screen.Size().x) / 1080;
    ASSERT_TRUE(hub().clanChestBanner->ActiveInHierarchy());
    EXPECT_NEAR(BannerHeight(), 174 * unit, 1);
    EXPECT_EQ(screen.ReadText(HubPath("ChestBanner/Button/Shields/Text")), "60/100");
    EXPECT_EQ(screen.ReadText(HubPath("HeaderArea/Header/Name")), "Bold");
    EXPECT_EQ(screen.ReadText(HubPath("HeaderArea/Header/ChestToggle/Label")), "Hide");
    // The list starts under the banner.
    EXPECT_NEAR(screen.ScreenRect(HubPath("ChatView")).y + screen.ScreenRect(HubPath("ChatView")).height,
                screen.ScreenRect(HubPath("ChestBanner")).y, 1);
    if (screen.HasPixels()) {
        // The button's in-progress colour at its left, the slider's fill at its start.
        EXPECT_TRUE(Near(screen.PixelIn(HubPath("ChestBanner/Button"), {0.01f, 0.5f}), {77, 66, 41}));
        EXPECT_TRUE(Near(screen.PixelIn(HubPath("ChestBanner/Button/Shields"), {0.05f, 0.1f}), {89, 179, 242}));
    }
    SaveCheckedFrame(screen, "clan-hub-chest-banner");

    // The toggle closes it: shrinking, then gone.
    screen.Click(HubPath("HeaderArea/Header/ChestToggle"));
    Step(2);
    EXPECT_LT(BannerHeight(), 174 * unit - 1);
    Step(6);
    EXPECT_FALSE(hub().clanChestBanner->ActiveSelf());
    EXPECT_EQ(screen.ReadText(HubPath("HeaderArea/Header/ChestToggle/Label")), "Clan chest");
    // A refresh keeps it closed; the toggle opens it again, growing to its full height.
    hub().RefreshClanBanner();
    Step(2);
    EXPECT_FALSE(hub().clanChestBanner->ActiveSelf());
    screen.Click(HubPath("HeaderArea/Header/ChestToggle"));
    ASSERT_TRUE(hub().clanChestBanner->ActiveSelf());
    const float early = BannerHeight();
    EXPECT_LT(early, 174 * unit - 1);
    Step(8);
    EXPECT_NEAR(BannerHeight(), 174 * unit, 1);
}

TEST_P(ClanHubHeaderWindow, TheClanRecordsChestShowsTheBannerWithoutChestLevelsInTheRules) {
    // Rules a server may hand out without clan rules, so no chest levels. The banner follows the
    // clan record all the same, with its shields alone; with no level to reach the chest reads as
    // ready, and the banner's press claims it from the server.
    JoinClan();
    GameMaster::instance(screen.engine())->MetaRuleset->clanRuleset.reset();
    server.Standing("player/session-1/openclanchest", Answer::Json({{"Succeeded", false}}));
    OpenPage();
    ASSERT_TRUE(StepUntil([&] { return hub().clanChestBanner->ActiveInHierarchy(); }));
    EXPECT_TRUE(screen.Find(HubPath("HeaderArea/Header/ChestToggle")).ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(HubPath("ChestBanner/Button/Shields/Text")), "60");
    EXPECT_EQ(screen.ReadText(HubPath("ChestBanner/Button/Level")), "0/0");
    Step(10);
    SaveCheckedFrame(screen, "clan-hub-chest-banner-no-levels");
    const Platform::Rect banner = screen.ScreenRect(HubPath("ChestBanner/Button"));
    screen.ClickAt(banner.min() + banner.size() * glm::vec2(0.85f, 0.15f));
    EXPECT_TRUE(StepUntil([&] { return server.RequestsTo("player/session-1/openclanchest").size() == 1; }));
}

TEST_P(ClanHubHeaderWindow, AChallengeSentFromThePopupWaitsWithTheMenuLockedUntilCancelled) {
    JoinClan();
    OpenPage();
    ASSERT_EQ(menu().currentPage, 3);
    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "10.0.0.1:14000:m-1"}}));
    screen.Click(HubPath("Bar/FriendlyBattle"));
    Step(12);
    ASSERT_TRUE(hub().friendlyBattlePopup->ActiveInHierarchy());
    EXPECT_EQ(hub().battleChallengeText->text(), "Let's fight!");
    if (screen.HasPixels()) { EXPECT_TRUE(Near(screen.PixelIn(HubPath("FriendlyBattlePopup/Panel"), {0.05f, 0.5f}), {36, 41, 71})); }
    SaveCheckedFrame(screen, "clan-hub-challenge-popup");
    screen.Click(HubPath("FriendlyBattlePopup/Panel/Send"));
    ASSERT_TRUE(StepUntil([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    EXPECT_EQ(server.RequestsTo("player/session-1/createfriendlybattle").size(), 1u);
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[0].chatGUID, "10.0.0.1:14000:m-1");
    // The waiting banner stands in the header's place, the cancel button in the challenge's.
    Step(2);
    EXPECT_FALSE(hub().friendlyBattlePopup->ActiveInHierarchy());
    EXPECT_TRUE(hub().friendlyBattleBanner->ActiveInHierarchy());
    EXPECT_FALSE(hub().headerContainer->ActiveInHierarchy());
    if (screen.HasPixels()) { EXPECT_TRUE(Near(screen.PixelIn(HubPath("HeaderArea/FriendlyBanner"), {0.02f, 0.5f}), {115, 71, 31})); }
    SaveCheckedFrame(screen, "clan-hub-waiting");
    // A swipe to the next page across the waiting banner is refused.
    EXPECT_EQ(Menu().scrollLocks, std::vector<int32_t>{-50});
    const glm::vec2 middle = screen.PointIn(HubPath("HeaderArea/FriendlyBanner"), {0.5f, 0.5f});
    screen.DragAt(middle + glm::vec2(150, 0), middle - glm::vec2(150, 0), 10);
    Step(20);
    EXPECT_EQ(menu().currentPage, 3);
    // The chat's echo is the loaded challenge; the cancel button withdraws it.
    SDD::ClanMessage echo = Sent(Type::JoinFriendlyBattle)[0];
    echo.id = "own";
    echo.InitiatingPlayer = "pp-1";
    echo.targetClanMessageId = "t-own";
    chat.Push(echo);
    ASSERT_TRUE(StepUntil([&] { return hub().loadedChallengeMessage.has_value(); }));
    screen.Click(HubPath("Bar/CancelBattle"));
    ASSERT_TRUE(StepUntil([&] { return Sent(Type::JoinFriendlyBattle).size() == 2; }));
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[1].MessageHeader, "cancel");
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[1].targetClanMessageId, "t-own");
    EXPECT_TRUE(hub().headerContainer->ActiveInHierarchy());
    EXPECT_TRUE(Menu().scrollLocks.empty());
    // Idle again, the same swipe across the header moves to the next page.
    screen.DragAt(middle + glm::vec2(150, 0), middle - glm::vec2(150, 0), 10);
    Step(20);
    EXPECT_EQ(menu().currentPage, 4);
}

TEST_P(ClanHubHeaderWindow, AMatesChallengeIsARowWhoseButtonJoinsItOverTheChat) {
    JoinClan();
    OpenPage();
    // A clan mate's challenge, as the chat server sends it.
    SDD::FriendlyBattleMessagePayload details;
    details.ChallengeText = "Come at me";
    details.InitiatorVictoryPoints = 900;
    SDD::ClanMessage challenge;
    challenge.messageType = Type::JoinFriendlyBattle;
    challenge.MessageHeader = "create";
    challenge.id = "fb1";
    challenge.targetClanMessageId = "t-mate";
    challenge.InitiatingPlayer = "pp-2";
    challenge.PlayerName = "Bo";
    challenge.InitiatingPlayerRank = SDD::ClanRank::Veteran;
    challenge.Date = At(std::chrono::hours(0));
    challenge.MessageText = Json::WriteJson(details);
    chat.Push(challenge);
    const auto row = [&]() -> FriendlyBattleMessageUI* {
        for (const Platform::Ref<VirtualListEntry>& entry : hub().list->entryUIs)
            if (auto* r = dynamic_cast<FriendlyBattleMessageUI*>(entry.get()); r && r->object().ActiveInHierarchy()) return r;
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return row() != nullptr; }));
    Step(10);
    FriendlyBattleMessageUI& shown = *row();
    EXPECT_EQ(shown.nameText->text(), "Bo");
    EXPECT_EQ(shown.challengeText->text(), "Come at me");
    ASSERT_TRUE(shown.battleButton->ActiveInHierarchy()) << "another member's challenge takes an answer";
    SaveCheckedFrame(screen, "clan-hub-mates-challenge");
    // Below the rune level the button joins at once: "join" with the challenge's id.
    const Platform::Rect button = screen.ScreenRect(*shown.battleButton);
    screen.ClickAt(button.center());
    ASSERT_TRUE(StepUntil([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[0].MessageHeader, "join");
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[0].targetClanMessageId, "t-mate");
}

INSTANTIATE_TEST_SUITE_P(Backends, ClanHubHeaderWindow, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
