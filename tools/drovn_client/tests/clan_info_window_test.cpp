// drovn-client in its window: a clan member on the clan page presses the hub header's show-more
// button, the clan's record comes from the fake game server and the clan information panel opens
// with its members; its back button closes it; the hub's clan chest banner opens the clan chest
// screen with the members ranked by shields.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/info/clan_info.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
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
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 3);
    enum class Step { Menu, Footer, Info, Back, Chest, Closed } step = Step::Menu;
    int frames = 0;
    std::vector<std::string> infoNames, chestNames;
    bool infoClosed = false;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        Game::ClanHubUI* hub = menu && menu->clanScreen ? menu->clanScreen->clanHub.get() : nullptr;
        auto* info = menu && menu->clanScreen ? dynamic_cast<Game::ClanInfoScreen*>(menu->clanScreen->clanInfo.get()) : nullptr;
        auto* chest = hub ? dynamic_cast<Game::ClanChestScreen*>(hub->clanChestUI.get()) : nullptr;
        Platform::GameObject* more = hub ? Below(hub->object(), "More") : nullptr;
        Platform::GameObject* banner = hub ? Below(hub->object(), "ChestBanner") : nullptr;
        ++frames;
        const auto timedOut = [&] {
            if (frames < 400) return false;
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            step = Step::Closed;
            return true;
        };
        switch (step) {
            case Step::Menu: {
                if (!hub || !info || !chest || !more || !banner) return;
                if (engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                pmc->player->ClanID = "clan-1";
                pmc->player->PublicProfileID = "pp-1";
                pmc->player->PlayerProgress->Level = 3;
                pmc->player->ClanJoinDate = record.clan->CreationDate;
                pmc->playerClan = record.clan;
                if (!master->MetaRuleset->clanRuleset) master->MetaRuleset->clanRuleset.emplace();
                master->MetaRuleset->clanRuleset->clanChestProgress = std::vector<int32_t>{100, 150, 200};
                menu->clanScreen->Initialize(pmc);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer:
                if (frames < 40) return;
                click(window, *more);
                frames = 0;
                step = Step::Info;
                return;
            case Step::Info:
                if (timedOut()) return;
                if (!info->object().ActiveInHierarchy() || info->list->entryUIs.size() < 2) return;
                for (const auto& row : info->list->entryUIs)
                    infoNames.push_back(dynamic_cast<Game::ClanMemberEntryUI&>(*row).memberName->text());
                click(window, *Below(*Below(info->object(), "Header"), "Back"));
                frames = 0;
                step = Step::Back;
                return;
            case Step::Back:
                if (frames < 5) return;
                infoClosed = !info->object().ActiveInHierarchy();
                if (!banner->ActiveInHierarchy()) {
                    timedOut();
                    return;
                }
                // The banner's press, clear of the chest, the progress and the info buttons on it.
                if (frames < 20) return;
                {
                    const auto c = Platform::RectOf(*Below(*banner, "Button")).WorldCorners();
                    clicks.At(window, {c[0].x + 0.85f * (c[2].x - c[0].x), c[2].y - 0.15f * (c[2].y - c[0].y)});
                }
                frames = 0;
                step = Step::Chest;
                return;
            case Step::Chest:
                if (timedOut()) return;
                if (!chest->disabler->ActiveInHierarchy() || chest->list->entryUIs.size() < 2) return;
                for (const auto& row : chest->list->entryUIs) {
                    auto& r = dynamic_cast<Game::ClanChestProgressEntryUI&>(*row);
                    chestNames.push_back(r.nameLabel->text() + " " + r.shieldLabel->text());
                }
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed: return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(infoNames, (std::vector<std::string>{"Bo", "Me"})) << "the members by victory points";
    EXPECT_TRUE(infoClosed) << "the back button closed the panel";
    // The hub's own refresh of the player's clan as it shows, then one for each press.
    EXPECT_EQ(server.RequestsTo("clans/getclaninfo/clan-1/").size(), 3u);
    ASSERT_EQ(chestNames.size(), 2u);
    EXPECT_EQ(chestNames[0], "Bo 30");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
