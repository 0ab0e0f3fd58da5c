// drovn-client in its window: a player without a clan reaches the clan browser by the footer's
// clan button, sees the search's results under the options row, and a click on a result looks
// the clan up on the fake game server and opens its information; the browser's create tab opens
// the creation form, whose badge editor's step and done clicks change the form's badge; a clan
// member's hub leads to the browser by its browse button, and the browser's clan tab leads back.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/clan_screens.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/page/clan_page.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace SDD = Drovn::SharedDataDefinitions;

using Testing::BrowserOf;
using Testing::ClanPageOf;

// The player made clanless at level 3, the clan page shown anew.
void MakeClanless(Testing::ClientFrame& f) {
    // The clan screens ask the fake game server: online, as offline the client sends nothing.
    f.master()->offlineMode = false;
    // The player is changed before the clan page is initialized, so that the page is set up from a
    // player who has no clan. With the order reversed it would still be set up for the old
    // membership.
    Game::PlayerModelCoordinator* pmc = f.pmc();
    pmc->player->ClanID.reset();
    pmc->player->ClanName.reset();
    pmc->player->PlayerProgress->Level = 3;
    ClanPageOf(f)->Initialize(pmc);
}

// The lookup's answer is registered after the steps are described but before client.Run(), which
// is early enough, because no step runs until then. The clan id c1 ties the test together: it is
// given to the result row and appears again in the path of the lookup.
TEST(ClanBrowserClientWindow, AClanlessPlayerFindsClansAndARowOpensTheClansInformation) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    // Offline: the demonstration player, made clanless at level 3 below.
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    // Starts at a value that is no page, so a run that never reaches the clan page cannot pass the
    // check for page 3.
    int32_t page = -1;
    bool browserShown = false, rowsShown = false, infoShown = false;
    std::string infoClan;
    client
        .ToMenu(BrowserOf,
                MakeClanless)
        .Footer(3)
        .Then("the clan page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            // The browser needs no null check here: BrowserOf was the condition for getting past
            // the menu step.
            Game::BrowseClansScreen* browser = BrowserOf(f);
            page = f.menu()->currentPage;
            browserShown = browser->object().ActiveInHierarchy();
            // Offline the browser sends no search: its reply, as the request hands it over.
            SDD::Clan wolves;
            // This id is what the row's click sends to the server, so it has to match the
            // clans/getclaninfo/c1/ answer registered below.
            wolves.id = "c1";
            wolves.Name = "Wolves";
            wolves.Score = 5000;
            // The result is handed to the browser directly, in place of a search reply. The rows
            // are looked at in the next step, after the list has had some frames to build them.
            browser->GotClans(std::vector<SDD::Clan>{wolves});
        })
        .Then("the search's rows", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            Game::BrowseClansScreen* browser = BrowserOf(f);
            // The list also holds the options row, which is not a ClanEntryUI, so the cast picks
            // out the clan's row. A row that exists but is hidden does not count.
            Game::ClanEntryUI* row = nullptr;
            for (const auto& shown : browser->list->entryUIs)
                if (auto* r = dynamic_cast<Game::ClanEntryUI*>(shown.get()); r && r->object().ActiveInHierarchy()) row = r;
            // Two entries are the options row and the one clan handed over, so a leftover or
            // doubled result would show up as a larger count.
            rowsShown = row != nullptr && browser->list->entryUIs.size() == 2;
            // Closing the window early leaves the later flags at their starting values, so the
            // expectations at the end report which part was not reached.
            if (!row) return f.CloseWindow();
            // The flag is static: all rows share it, and it outlives a single test in the same
            // process. It is cleared so that the click does not depend on a lookup begun earlier.
            Game::ClanEntryUI::outstandingClanInfoRequest = false;
            f.Click(row->object());
        })
        .Then("the clan's information",
              {.until =
                   [](Testing::ClientFrame& f) {
                       // The screen being visible is not enough; its clan data has to be there
                       // too, which comes with the server's reply.
                       auto* info = dynamic_cast<Game::ClanInfoScreen*>(ClanPageOf(f)->clanInfo.get());
                       return info && info->clanInfo && info->object().ActiveInHierarchy();
                   },
               .atMost = 200,
               .orGoOn = true},
              [&](Testing::ClientFrame& f) {
                  // The condition is checked again because the step also goes on when its waiting
                  // limit of 200 runs out. In that case the screen may be missing or empty, and
                  // the test should fail on its expectations, not crash.
                  auto* info = dynamic_cast<Game::ClanInfoScreen*>(ClanPageOf(f)->clanInfo.get());
                  const bool opened = info && info->clanInfo && info->object().ActiveInHierarchy();
                  infoShown = opened;
                  if (opened && info->clanInfo->clan) infoClan = info->clanInfo->clan->Name.value_or("");
                  f.CloseWindow();
              });
    server.Standing("clans/getclaninfo/c1/", Answer::Json({{"clan", {{"id", "c1"}, {"Name", "Wolves"}}}}));
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(page, 3) << "the footer's clan button moved the menu to the clan page";
    EXPECT_TRUE(browserShown) << "a clanless player's page is the browser";
    EXPECT_TRUE(rowsShown) << "the options row and the result";
    EXPECT_TRUE(infoShown) << "the row's click looked the clan up and opened its information";
    EXPECT_EQ(infoClan, "Wolves");
    // Lists the requests the server received, on a pass as well as a failure, which shows whether
    // a missing information screen came from a lookup that was never sent.
    for (const auto& r : server.Requests()) std::cerr << r.method << " " << r.path << "\n";
}

// The form keeps two icon numbers: the working one, which the editor's step buttons change, and
// the one the form itself uses, which changes with done. The test reads them in separate steps.
// The working icon goes from 1 to 2 with one click on plus, and done then carries the 2 over to
// the form.
TEST(ClanBrowserClientWindow, TheCreateTabsFormChangesItsBadgeInTheBadgeEditor) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    bool formShown = false, editorShown = false, editorClosed = false;
    // Both start at 0, which is neither the first icon number nor the expected 2, so a step that
    // was never reached cannot be taken for a result.
    int32_t stepped = 0, applied = 0;
    std::string previewSprite, formSprite;
    // Gives null while the form does not exist. The menu step waits for the form, so the later
    // steps can use the pointer without a check.
    const auto formOf = [](Testing::ClientFrame& f) { return ClanPageOf(f)->clanCreation.get(); };
    client
        .ToMenu([](Testing::ClientFrame& f) { return BrowserOf(f) && ClanPageOf(f)->clanCreation; },
                MakeClanless)
        .Footer(3)
        .Then("the clan page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            Game::BrowseClansScreen* browser = BrowserOf(f);
            // The creation tab is needed to go on, so without it the run ends here and formShown
            // stays false.
            if (!browser->creationTab || !browser->object().ActiveInHierarchy()) return f.CloseWindow();
            f.Click(*browser->creationTab);
        })
        .Then("the creation form", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            formShown = formOf(f)->isShowing();
            // The button is looked up by its path below the form, so renaming or moving one of
            // these objects breaks the test even when the form still works.
            Platform::GameObject* edit = Testing::ChildAt(formOf(f)->object(), "Content/Badge/Edit");
            if (!formShown || !edit) return f.CloseWindow();
            f.Click(*edit);
        })
        .Then("the badge editor", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            Game::ClanCreationOptionsUI* form = formOf(f);
            // The editor is part of the form's own tree, so it counts as shown only when the form
            // around it is active as well.
            editorShown = form->iconSelectionUI && form->iconSelectionUI->ActiveInHierarchy();
            Platform::GameObject* plus = Testing::ChildAt(form->object(), "IconSelection/Container/Icon/Plus");
            if (!editorShown || !plus) return f.CloseWindow();
            f.Click(*plus);
        })
        .Then("the icon's step", {.atLeast = 3}, [&](Testing::ClientFrame& f) {
            Game::ClanCreationOptionsUI* form = formOf(f);
            // Number and picture are both read before done is clicked: this is the working state,
            // and the preview has to follow the number.
            stepped = form->selectionClanIconIndex;
            previewSprite = form->clanIconPreivew ? form->clanIconPreivew->sprite : "";
            Platform::GameObject* done = Testing::ChildAt(form->object(), "IconSelection/Container/Done");
            if (!done) return f.CloseWindow();
            f.Click(*done);
        })
        .Then("the editor's done", {.atLeast = 3}, [&](Testing::ClientFrame& f) {
            Game::ClanCreationOptionsUI* form = formOf(f);
            // Now the form's own number and picture are read, not the editor's. They show that
            // done has carried the choice over and redrawn the badge.
            applied = form->clanIconIndex;
            formSprite = form->clanIcon ? form->clanIcon->sprite : "";
            // ActiveSelf asks about the editor's own switch. ActiveInHierarchy would also be false
            // if only the form around it were hidden, which would not show that the editor was
            // closed.
            editorClosed = form->iconSelectionUI && !form->iconSelectionUI->ActiveSelf();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(formShown) << "the create tab opened the creation form";
    EXPECT_TRUE(editorShown) << "the form's change button opened the badge editor";
    EXPECT_EQ(stepped, 2) << "the icon's plus moved the working icon from 1 to 2";
    EXPECT_EQ(previewSprite, "icons/clanIcon2");
    EXPECT_EQ(applied, 2) << "done put it on the form";
    EXPECT_EQ(formSprite, "icons/clanIcon2");
    EXPECT_TRUE(editorClosed);
}

// The way goes from hub to browser and back, and each step closes the window when the screen or
// button it needs is not there.
TEST(ClanBrowserClientWindow, AClanMembersHubLeadsToTheBrowserAndItsClanTabBack) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    // Offline: the demonstration player, made a clan member at level 3 below.
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    // creationTabShown starts as true because it is the one flag expected to be false. Starting it
    // as false would let the check pass in a run that never reached the browser.
    bool hubShown = false, browserShown = false, hubTabShown = false, creationTabShown = true, hubAgain = false,
         browserHidden = false;
    int32_t highlighted = -1;
    const auto hubOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::ClanHub*>(ClanPageOf(f)->clanHub.get()); };
    client
        .ToMenu([&](Testing::ClientFrame& f) { return BrowserOf(f) && hubOf(f); },
                [](Testing::ClientFrame& f) {
                    f.master()->offlineMode = false;   // online, as in MakeClanless
                    // Id and name are set together, the opposite of MakeClanless, and again before
                    // Initialize, so that the page is set up for a member and shows the hub.
                    Game::PlayerModelCoordinator* pmc = f.pmc();
                    pmc->player->ClanID = "clan-1";
                    pmc->player->ClanName = "Wolves";
                    pmc->player->PlayerProgress->Level = 3;
                    ClanPageOf(f)->Initialize(pmc);
                })
        .Footer(3)
        .Then("the clan page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            Game::ClanHub* hub = hubOf(f);
            // Both halves matter: the hub has to be visible and the browser hidden, or the browser
            // step could pass without the click having done anything.
            hubShown = hub->object().ActiveInHierarchy() && !BrowserOf(f)->object().ActiveInHierarchy();
            Platform::GameObject* find = Testing::FindNamed(hub->object(), "Browse");
            // The search by name may also find a hidden button, so the button has to be active
            // before it is clicked.
            if (!hubShown || !find || !find->ActiveInHierarchy()) return f.CloseWindow();
            f.Click(*find);
        })
        .Then("the browser", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            Game::BrowseClansScreen* browser = BrowserOf(f);
            browserShown = browser->object().ActiveInHierarchy();
            // The highlighted tab is read before the click on the clan tab, which leaves the
            // browser.
            highlighted = browser->highlightedTab;
            hubTabShown = browser->hubTab && browser->hubTab->ActiveInHierarchy();
            creationTabShown = browser->creationTab && browser->creationTab->ActiveInHierarchy();
            // A creation tab that is wrongly shown does not stop the run. It is only recorded, so
            // the way back to the hub is still tested.
            if (!browserShown || !hubTabShown) return f.CloseWindow();
            f.Click(*browser->hubTab);
        })
        .Then("the hub again", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            // Hiding the browser and showing the hub are recorded separately, so a failure tells
            // which of the two did not happen.
            browserHidden = !BrowserOf(f)->object().ActiveInHierarchy();
            hubAgain = hubOf(f)->object().ActiveInHierarchy();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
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
