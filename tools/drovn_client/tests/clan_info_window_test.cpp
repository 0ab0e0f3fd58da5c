// drovn-client in its window: a clan member on the clan page presses the hub header's show-more
// button, the clan's record comes from the fake game server and the clan information panel opens
// with its members; its back button closes it; the hub's clan chest banner opens the clan chest
// screen with the members ranked by shields; the banner's "i" shows the clan chest's contents, from
// the bundled meta rules' clan chest and its levels.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/info/clan_info.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace SDD = Drovn::SharedDataDefinitions;

// The clan's record: two members, the leader with 30 shields, in a chest period that runs for
// another day (the offline client's clock is the device's).
SDD::ClanInfoPayload ClanRecord() {
    const DateTime now = ToDateTime(std::chrono::time_point_cast<Platform::UtcTicks>(std::chrono::system_clock::now()));
    SDD::ClanInfoPayload record;
    record.clan = SDD::Clan{};
    record.clan->id = "clan-1";
    record.clan->Name = "Stone Hands";
    record.clan->CreationDate = now.AddTicks(-30 * DateTime::TicksPerDay);
    record.clan->ChestNextResetTime = now.AddTicks(2 * DateTime::TicksPerDay);
    record.clan->ChestEndTime = now.AddTicks(DateTime::TicksPerDay);
    record.clan->Members->Add("pp-1", SDD::ClanRank::Member);
    record.clan->Members->Add("pp-2", SDD::ClanRank::Leader);
    record.clan->ClanChestProgress->Add("pp-2", 30);
    SDD::PlayerProfile me, lead;
    me.PlayerProfileID = "pp-1";
    me.DisplayName = "Me";
    lead.PlayerProfileID = "pp-2";
    lead.DisplayName = "Bo";
    lead.VictoryPoints = 900;
    record.members = std::vector<SDD::PlayerProfile>{me, lead};
    return record;
}

// The first node of that name below `root`, depth first.
Platform::GameObject* Below(Platform::GameObject& root, std::string_view name) {
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Platform::GameObject& child = t.Child(i).object();
        if (child.name() == name) return &child;
        if (Platform::GameObject* found = Below(child, name)) return found;
    }
    return nullptr;
}

// The demonstration player made a member of the record's clan at level 3, the clan page set up
// anew; the clan's rules are the bundled ones as they stand.
void JoinClan(Testing::ClientFrame& f, const SDD::ClanInfoPayload& record) {
    f.master()->offlineMode = false;   // the clan's requests go to the fake game server
    Game::PlayerModelCoordinator* pmc = f.pmc();
    pmc->player->ClanID = "clan-1";
    pmc->player->PublicProfileID = "pp-1";
    pmc->player->PlayerProgress->Level = 3;
    pmc->player->ClanJoinDate = record.clan->CreationDate;
    pmc->playerClan = record.clan;
    f.menu()->clanScreen->Initialize(pmc);
}

class ClanInfoClientWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
};

TEST_F(ClanInfoClientWindow, TheHubsButtonsOpenTheClanInformationAndTheClanChest) {
    const SDD::ClanInfoPayload record = ClanRecord();
    server.Standing("clans/getclaninfo/clan-1/", Answer::Text(Json::WriteJson(record)));
    TempFolder data;
    // Offline: the demonstration player, made a clan member below.
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::vector<std::string> infoNames, chestNames;
    bool infoClosed = false;
    const auto hubOf = [](Testing::ClientFrame& f) -> Game::ClanHubUI* {
        Game::MainMenu* menu = f.menu();
        return menu && menu->clanScreen ? menu->clanScreen->clanHub.get() : nullptr;
    };
    const auto infoOf = [](Testing::ClientFrame& f) -> Game::ClanInfoScreen* {
        Game::MainMenu* menu = f.menu();
        return menu && menu->clanScreen ? dynamic_cast<Game::ClanInfoScreen*>(menu->clanScreen->clanInfo.get()) : nullptr;
    };
    const auto chestOf = [&](Testing::ClientFrame& f) -> Game::ClanChestScreen* {
        Game::ClanHubUI* hub = hubOf(f);
        return hub ? dynamic_cast<Game::ClanChestScreen*>(hub->clanChestUI.get()) : nullptr;
    };
    const auto hubsOwn = [&](Testing::ClientFrame& f, std::string_view name) -> Platform::GameObject* {
        Game::ClanHubUI* hub = hubOf(f);
        return hub ? Below(hub->object(), name) : nullptr;
    };
    client
        .ToMenu([&](Testing::ClientFrame& f) { return infoOf(f) && chestOf(f) && hubsOwn(f, "More") && hubsOwn(f, "ChestBanner"); },
                [&](Testing::ClientFrame& f) { JoinClan(f, record); })
        .Footer(3)
        .Then("the clan page", {.atLeast = 40}, [&](Testing::ClientFrame& f) { f.Click(*hubsOwn(f, "More")); })
        .Then("the clan information with its members",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::ClanInfoScreen* info = infoOf(f);
                       return info->object().ActiveInHierarchy() && info->list->entryUIs.size() >= 2;
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  Game::ClanInfoScreen* info = infoOf(f);
                  for (const auto& row : info->list->entryUIs)
                      infoNames.push_back(dynamic_cast<Game::ClanMemberEntryUI&>(*row).memberName->text());
                  f.Click(*Below(*Below(info->object(), "Header"), "Back"));
              })
        .Then("the chest banner on the hub again",
              {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return hubsOwn(f, "ChestBanner")->ActiveInHierarchy(); }, .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  infoClosed = !infoOf(f)->object().ActiveInHierarchy();
                  // The banner's press, clear of the chest, the progress and the info buttons on it.
                  const auto c = Platform::RectOf(*Below(*hubsOwn(f, "ChestBanner"), "Button")).WorldCorners();
                  f.ClickAt({c[0].x + 0.85f * (c[2].x - c[0].x), c[2].y - 0.15f * (c[2].y - c[0].y)});
              })
        .Then("the clan chest with its members",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       Game::ClanChestScreen* chest = chestOf(f);
                       return chest->disabler->ActiveInHierarchy() && chest->list->entryUIs.size() >= 2;
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  for (const auto& row : chestOf(f)->list->entryUIs) {
                      auto& r = dynamic_cast<Game::ClanChestProgressEntryUI&>(*row);
                      chestNames.push_back(r.nameLabel->text() + " " + r.shieldLabel->text());
                  }
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(infoNames, (std::vector<std::string>{"Bo", "Me"})) << "the members by victory points";
    EXPECT_TRUE(infoClosed) << "the back button closed the panel";
    // The hub's own refresh of the player's clan as it shows, then one for each press.
    EXPECT_EQ(server.RequestsTo("clans/getclaninfo/clan-1/").size(), 3u);
    ASSERT_EQ(chestNames.size(), 2u);
    EXPECT_EQ(chestNames[0], "Bo 30");
}

TEST_F(ClanInfoClientWindow, TheChestBannersInfoShowsTheClanChestsContentsFromTheBundledRules) {
    const SDD::ClanInfoPayload record = ClanRecord();
    server.Standing("clans/getclaninfo/clan-1/", Answer::Text(Json::WriteJson(record)));
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::string level, name, tier, gold, gems, cards;
    const auto bannerOf = [](Testing::ClientFrame& f) -> Platform::GameObject* {
        Game::MainMenu* menu = f.menu();
        Game::ClanHubUI* hub = menu && menu->clanScreen ? menu->clanScreen->clanHub.get() : nullptr;
        return hub ? Below(hub->object(), "ChestBanner") : nullptr;
    };
    const auto popupOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::UnlockChestScreen*>(f.menu()->unlockChestPopup.get()); };
    client
        .ToMenu([&](Testing::ClientFrame& f) { return bannerOf(f) && popupOf(f); },
                [&](Testing::ClientFrame& f) { JoinClan(f, record); })
        .Footer(3)
        .Then("the chest banner on the hub",
              {.atLeast = 40, .until = [&](Testing::ClientFrame& f) { return bannerOf(f)->ActiveInHierarchy(); }, .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  level = Below(*bannerOf(f), "Level")->Find<Platform::Text>()->text();
                  f.Click(*Below(*bannerOf(f), "Info"));
              })
        .Then("the clan chest's contents",
              {.atLeast = 10, .until = [&](Testing::ClientFrame& f) { return popupOf(f)->myCanvas->IsDisplayed(); }, .atMost = 200},
              [&](Testing::ClientFrame& f) {
                  Game::UnlockChestScreen* popup = popupOf(f);
                  name = popup->nameText->text();
                  tier = popup->tierText->text();
                  gold = popup->goldText->text();
                  gems = popup->gemsText->text();
                  cards = popup->cardsText->text();
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(level, "0/3") << "30 shields of the bundled rules' three levels: none reached";
    // The next level's chest: the first (tier 0) of the bundled rules' "Clan" chest.
    EXPECT_EQ(name, "Clan chest");
    EXPECT_EQ(tier, "Tier 1");
    EXPECT_EQ(gold, "80-120");
    EXPECT_EQ(gems, "0-4");
    EXPECT_EQ(cards, "10");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
