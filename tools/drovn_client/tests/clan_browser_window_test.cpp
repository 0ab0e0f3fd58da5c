// drovn-client in its window: a player without a clan reaches the clan browser by the footer's
// clan button, sees the search's results under the options row, and a click on a result looks
// the clan up on the fake game server and opens its information; the browser's create tab opens
// the creation form, whose badge editor's step and done clicks change the form's badge; a clan
// member's hub leads to the browser by its browse button, and the browser's clan tab leads back.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/page/clan_page.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
namespace SDD = Drovn::SharedDataDefinitions;

TEST(ClanBrowserClientWindow, AClanlessPlayerFindsClansAndARowOpensTheClansInformation) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    // Offline: the demonstration player, made clanless at level 3 below.
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 3);
    enum class Step { Menu, Footer, Rows, Clicked, Closed } step = Step::Menu;
    int frames = 0;
    int32_t page = -1;
    bool browserShown = false, rowsShown = false, infoShown = false;
    std::string infoClan;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* clanPage = menu && menu->clanScreen ? dynamic_cast<Game::ClanPage*>(menu->clanScreen.get()) : nullptr;
        auto* browser = clanPage ? dynamic_cast<Game::BrowseClansScreen*>(clanPage->clanBrowser.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!browser || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                pmc->player->ClanID.reset();
                pmc->player->ClanName.reset();
                pmc->player->PlayerProgress->Level = 3;
                clanPage->Initialize(pmc);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer: {
                if (frames < 40) return;
                page = menu->currentPage;
                browserShown = browser->object().ActiveInHierarchy();
                // Offline the browser sends no search: its reply, as the request hands it over.
                SDD::Clan wolves;
                wolves.id = "c1";
                wolves.Name = "Wolves";
                wolves.Score = 5000;
                browser->GotClans(std::vector<SDD::Clan>{wolves});
                frames = 0;
                step = Step::Rows;
                return;
            }
            case Step::Rows: {
                if (frames < 5) return;
                Game::ClanEntryUI* row = nullptr;
                for (const auto& shown : browser->list->entryUIs)
                    if (auto* r = dynamic_cast<Game::ClanEntryUI*>(shown.get()); r && r->object().ActiveInHierarchy()) row = r;
                rowsShown = row != nullptr && browser->list->entryUIs.size() == 2;
                if (!row) {
                    ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                    step = Step::Closed;
                    return;
                }
                Game::ClanEntryUI::outstandingClanInfoRequest = false;
                click(window, row->object());
                frames = 0;
                step = Step::Clicked;
                return;
            }
            case Step::Clicked: {
                auto* info = dynamic_cast<Game::ClanInfoScreen*>(clanPage->clanInfo.get());
                const bool opened = info && info->clanInfo && info->object().ActiveInHierarchy();
                if (!opened && frames < 200) return;
                infoShown = opened;
                if (opened && info->clanInfo->clan) infoClan = info->clanInfo->clan->Name.value_or("");
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            }
            case Step::Closed: return;
        }
    };
    server.Standing("clans/getclaninfo/c1/", Answer::Json({{"clan", {{"id", "c1"}, {"Name", "Wolves"}}}}));
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_EQ(page, 3) << "the footer's clan button moved the menu to the clan page";
    EXPECT_TRUE(browserShown) << "a clanless player's page is the browser";
    EXPECT_TRUE(rowsShown) << "the options row and the result";
    EXPECT_TRUE(infoShown) << "the row's click looked the clan up and opened its information";
    EXPECT_EQ(infoClan, "Wolves");
    for (const auto& r : server.Requests()) std::cerr << r.method << " " << r.path << "\n";
}

TEST(ClanBrowserClientWindow, TheCreateTabsFormChangesItsBadgeInTheBadgeEditor) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 3);
    enum class Step { Menu, Footer, Form, Editor, Stepped, Done, Closed } step = Step::Menu;
    int frames = 0;
    bool formShown = false, editorShown = false, editorClosed = false;
    int32_t stepped = 0, applied = 0;
    std::string previewSprite, formSprite;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* clanPage = menu && menu->clanScreen ? dynamic_cast<Game::ClanPage*>(menu->clanScreen.get()) : nullptr;
        auto* browser = clanPage ? dynamic_cast<Game::BrowseClansScreen*>(clanPage->clanBrowser.get()) : nullptr;
        Game::ClanCreationOptionsUI* form = clanPage ? clanPage->clanCreation.get() : nullptr;
        // A node under the form by its names, "A/B/C".
        const auto find = [&](std::string_view path) -> Platform::GameObject* {
            Platform::GameObject* at = form ? &form->object() : nullptr;
            while (at && !path.empty()) {
                const std::string_view name = path.substr(0, path.find('/'));
                path.remove_prefix(std::min(path.size(), name.size() + 1));
                Platform::GameObject* next = nullptr;
                for (size_t i = 0; i < at->transform().ChildCount() && !next; ++i)
                    if (at->transform().Child(i).object().name() == name) next = &at->transform().Child(i).object();
                at = next;
            }
            return at;
        };
        const auto close = [&] {
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            step = Step::Closed;
        };
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!browser || !form || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                pmc->player->ClanID.reset();
                pmc->player->ClanName.reset();
                pmc->player->PlayerProgress->Level = 3;
                clanPage->Initialize(pmc);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer: {
                if (frames < 40) return;
                if (!browser->creationTab || !browser->object().ActiveInHierarchy()) return close();
                click(window, *browser->creationTab);
                frames = 0;
                step = Step::Form;
                return;
            }
            case Step::Form: {
                if (frames < 20) return;
                formShown = form->isShowing();
                Platform::GameObject* edit = find("Content/Badge/Edit");
                if (!formShown || !edit) return close();
                click(window, *edit);
                frames = 0;
                step = Step::Editor;
                return;
            }
            case Step::Editor: {
                if (frames < 20) return;
                editorShown = form->iconSelectionUI && form->iconSelectionUI->ActiveInHierarchy();
                Platform::GameObject* plus = find("IconSelection/Container/Icon/Plus");
                if (!editorShown || !plus) return close();
                click(window, *plus);
                frames = 0;
                step = Step::Stepped;
                return;
            }
            case Step::Stepped: {
                if (frames < 3) return;
                stepped = form->selectionClanIconIndex;
                previewSprite = form->clanIconPreivew ? form->clanIconPreivew->sprite : "";
                Platform::GameObject* done = find("IconSelection/Container/Done");
                if (!done) return close();
                click(window, *done);
                frames = 0;
                step = Step::Done;
                return;
            }
            case Step::Done: {
                if (frames < 3) return;
                applied = form->clanIconIndex;
                formSprite = form->clanIcon ? form->clanIcon->sprite : "";
                editorClosed = form->iconSelectionUI && !form->iconSelectionUI->ActiveSelf();
                return close();
            }
            case Step::Closed: return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(formShown) << "the create tab opened the creation form";
    EXPECT_TRUE(editorShown) << "the form's change button opened the badge editor";
    EXPECT_EQ(stepped, 2) << "the icon's plus moved the working icon from 1 to 2";
    EXPECT_EQ(previewSprite, "icons/clanIcon2");
    EXPECT_EQ(applied, 2) << "done put it on the form";
    EXPECT_EQ(formSprite, "icons/clanIcon2");
    EXPECT_TRUE(editorClosed);
}

TEST(ClanBrowserClientWindow, AClanMembersHubLeadsToTheBrowserAndItsClanTabBack) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    // Offline: the demonstration player, made a clan member at level 3 below.
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 3);
    enum class Step { Menu, Footer, Browser, Back, Closed } step = Step::Menu;
    int frames = 0;
    bool hubShown = false, browserShown = false, hubTabShown = false, creationTabShown = true, hubAgain = false,
         browserHidden = false;
    int32_t highlighted = -1;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* clanPage = menu && menu->clanScreen ? dynamic_cast<Game::ClanPage*>(menu->clanScreen.get()) : nullptr;
        auto* browser = clanPage ? dynamic_cast<Game::BrowseClansScreen*>(clanPage->clanBrowser.get()) : nullptr;
        auto* hub = clanPage ? dynamic_cast<Game::ClanHub*>(clanPage->clanHub.get()) : nullptr;
        const auto close = [&] {
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            step = Step::Closed;
        };
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!browser || !hub || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                pmc->player->ClanID = "clan-1";
                pmc->player->ClanName = "Wolves";
                pmc->player->PlayerProgress->Level = 3;
                clanPage->Initialize(pmc);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer: {
                if (frames < 40) return;
                hubShown = hub->object().ActiveInHierarchy() && !browser->object().ActiveInHierarchy();
                Platform::GameObject* find = Testing::FindNamed(hub->object(), "Browse");
                if (!hubShown || !find || !find->ActiveInHierarchy()) return close();
                click(window, *find);
                frames = 0;
                step = Step::Browser;
                return;
            }
            case Step::Browser: {
                if (frames < 20) return;
                browserShown = browser->object().ActiveInHierarchy();
                highlighted = browser->highlightedTab;
                hubTabShown = browser->hubTab && browser->hubTab->ActiveInHierarchy();
                creationTabShown = browser->creationTab && browser->creationTab->ActiveInHierarchy();
                if (!browserShown || !hubTabShown) return close();
                click(window, *browser->hubTab);
                frames = 0;
                step = Step::Back;
                return;
            }
            case Step::Back: {
                if (frames < 20) return;
                browserHidden = !browser->object().ActiveInHierarchy();
                hubAgain = hub->object().ActiveInHierarchy();
                return close();
            }
            case Step::Closed: return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(hubShown) << "a clan member's page is the hub";
    EXPECT_TRUE(browserShown) << "the hub's browse button opened the browser";
    EXPECT_EQ(highlighted, 3) << "on its highlighted browse tab";
    EXPECT_TRUE(hubTabShown) << "a clan member's browser leads back to the hub";
    EXPECT_FALSE(creationTabShown) << "a clan member founds no clan";
    EXPECT_TRUE(browserHidden) << "the clan tab hid the browser";
    EXPECT_TRUE(hubAgain) << "the hub beneath it shown again";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
