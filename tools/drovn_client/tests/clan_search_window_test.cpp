// drovn-client in its window, online against the fake game server, as a logged-in player of level
// 3 without a clan, past the season reset screen a first login on the device shows: the footer's
// clan button reaches the clan page, whose browser shows the default search's clans; the expanded options' clicks (the minimum members, the recruitment filter, the
// sort order) and a typed name reach the criteria search, whose reply the rows show in the chosen
// order. The create tab's form sends the typed clan; a refusal reads in words, and the accepted
// creation shows the new clan's hub with its name.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/clan_screens.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/menu/season_reset/season_reset_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

using Testing::BrowserOf;
using Testing::ClanPageOf;

// The names of the browser's shown result rows, top first.
std::vector<std::string> RowNames(Game::BrowseClansScreen& browser) {
    // Each row is paired with its height negated, so an ascending sort puts the highest row first:
    // rows at y 300 and 200 become -300 and -200, and the one at 300 leads.
    std::vector<std::pair<float, std::string>> rows;
    // Entries of another type and entries hidden by themselves or by a parent are left out, so a
    // hidden browser gives an empty list. The waits below rely on this.
    for (const auto& shown : browser.list->entryUIs)
        if (auto* row = dynamic_cast<Game::ClanEntryUI*>(shown.get()); row && row->object().ActiveInHierarchy())
            rows.emplace_back(-Testing::MiddleOf(row->object()).y, row->clanName->text());
    // Pairs compare by height first; only rows at exactly the same height fall back to their
    // names.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    for (auto& row : rows) names.push_back(std::move(row.second));
    return names;
}

// A player past level 2 on a device that has not seen the season yet first meets the season
// reset screen over the menu (it takes the footer's clicks): its two presses close it, as the
// player's would.
Testing::ClientWindow& PastTheSeasonReset(Testing::ClientWindow& client) {
    // The cast gives null while the menu has no such screen, which is why `shown` tests it before
    // it reads `disabler`. The steps run after this function has returned, so they hold these
    // lambdas by value; a reference would dangle.
    const auto reset = [](Testing::ClientFrame& f) { return dynamic_cast<Game::SeasonResetScreen*>(f.menu()->seasonResetUI.get()); };
    const auto shown = [reset](Testing::ClientFrame& f) { return reset(f) && reset(f)->disabler->IsDisplayed(); };
    // Both presses land on the same button, found anew in each step. The last step has no action:
    // it only holds back what the caller chains next until the screen no longer takes the clicks.
    return client.When("the season reset screen over the menu", shown)
        .Then("its opening", {.atLeast = 60}, [reset](Testing::ClientFrame& f) { f.Click(reset(f)->nextButtonText->object()); })
        .Then("its new season's page", {.atLeast = 40}, [reset](Testing::ClientFrame& f) { f.Click(reset(f)->nextButtonText->object()); })
        .Then("the menu again", {.until = [shown](Testing::ClientFrame& f) { return !shown(f); }, .atMost = 100});
}

// The one member is keyed by the clan's id, so c1 gets {"pp-c1": 3}. No key equals the player's
// p1, who thus belongs to none of these clans unless a test replaces Members.
json Clan(const std::string& id, const std::string& name, int score) {
    return {{"id", id}, {"Name", name}, {"Score", score}, {"Members", {{"pp-" + id, 3}}}};
}

// A player (session S1, profile p1) of level 3 without a clan, logged in on the fake game server.
class ClanSearchWindow : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite makes its fixture.
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    // GoogleTest makes a new fixture for each test, so the answers set here and the data folder
    // are never shared between tests. The session S1 given at login is the one that ends the paths
    // of the clan requests answered below.
    ClanSearchWindow() {
        Testing::AnswerStartUp(server);
        Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
        // The login's record is built from the same rules as the other answers, and only its level
        // is changed.
        json record = Testing::PlayerRecord("p1", json::parse(rules.metaText));
        record["PlayerProgress"]["Level"] = 3;
        server.Standing("authenticate", Answer::Json({{"Player", record}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
        // One clan here against three in the criteria search's reply: the number of rows alone
        // tells which of the two the browser shows.
        server.Standing("clans/defaultclansearch/S1", Answer::Json({{"Clans", json::array({Clan("c1", "Wolves", 5000)})}}));
    }
    std::vector<Platform::Testing::RecordedRequest> To(std::string_view path) const { return server.RequestsTo(path); }

    FakeGameServer server;
    const Testing::OnlineRules rules;
    TempFolder data;
};

// The chain only describes the steps; Run plays them. What they see is copied into locals taken by
// reference and checked once the window has closed.
TEST_F(ClanSearchWindow, TheOptionsClickedReachTheSearchAndTheRowsShowItsReplyInTheirOrder) {
    // Scores give one order, names another: the rows follow the sort order the player chose.
    server.Standing("clans/searchclans/S1", Answer::Json({{"Clans", json::array({Clan("c2", "Wolves", 5000),
                                                                                  Clan("c3", "Bears", 9000),
                                                                                  Clan("c4", "Owls", 100)})}}));
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    // No page has this number, so the check at the end fails if the step that reads the page never
    // ran.
    int32_t page = -1;
    std::vector<std::string> defaultRows, searchRows;
    std::string minMembers, recruitment, sort;
    // The return type is written out because a lambda would otherwise deduce a plain object and
    // try to copy it. The path is looked up on each call, so no step keeps a reference from an
    // earlier frame.
    const auto expanded = [](Testing::ClientFrame& f, std::string_view path) -> Platform::GameObject& {
        return *Testing::ChildAt(BrowserOf(f)->object(), "List/Viewport/Content/AdvancedOptionsRow/Expanded/" + std::string(path));
    };
    const auto labelOf = [&](Testing::ClientFrame& f, std::string_view path) {
        return Testing::ChildAt(expanded(f, path), "Label")->Find<Platform::Text>()->text();
    };
    PastTheSeasonReset(client.ToMenu(BrowserOf))
        .Footer(3)
        .Then("the browser with the default search's clans",
              {.atLeast = 20,
               .until = [](Testing::ClientFrame& f) { return !RowNames(*BrowserOf(f)).empty(); },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  // Page and rows are read before the click, while the browser still shows the
                  // default search.
                  page = f.menu()->currentPage;
                  defaultRows = RowNames(*BrowserOf(f));
                  // The later steps click objects under Expanded, so the options have to be opened
                  // first.
                  f.Click(*Testing::ChildAt(BrowserOf(f)->object(), "List/Viewport/Content/AdvancedOptionsRow/ShowHide"));
              })
        .Then("the expanded options", {.atLeast = 5}, [&](Testing::ClientFrame& f) { f.Click(*Testing::ChildAt(expanded(f, "Members/Min"), "Plus")); })
        .Then("the minimum members stepped", {.atLeast = 3}, [&](Testing::ClientFrame& f) { f.Click(expanded(f, "Recruitment/Choose")); })
        .Then("the recruitment filter stepped", {.atLeast = 3}, [&](Testing::ClientFrame& f) { f.Click(expanded(f, "Sort/Choose")); })
        .Then("the sort order stepped", {.atLeast = 3}, [&](Testing::ClientFrame& f) {
            // The three labels are read together, after one click on each option and before the
            // search is sent. The same choices are checked again in the request's fields.
            minMembers = labelOf(f, "Members/Min");
            recruitment = labelOf(f, "Recruitment/Choose");
            sort = labelOf(f, "Sort/Choose");
            f.Click(*Testing::ChildAt(BrowserOf(f)->object(), "SearchBar/Input"));
        })
        .Then("the search field focused", {.atLeast = 3}, [&](Testing::ClientFrame& f) { f.Type("o"); })
        .Then("the typed name", {.atLeast = 3},
              [&](Testing::ClientFrame& f) { f.Click(*Testing::ChildAt(BrowserOf(f)->object(), "SearchBar/Search")); })
        .Then("the criteria search's rows",
              {.until = [](Testing::ClientFrame& f) { return RowNames(*BrowserOf(f)).size() == 3; }, .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  // The rows have to be copied out before the window is closed, since nothing on
                  // the screen is read after the run.
                  searchRows = RowNames(*BrowserOf(f));
                  f.CloseWindow();
              });
    const int code = client.Run();
    // Without a normal exit the values below mean little, so this stops the test; an unfinished
    // chain is only reported, and the other checks still run.
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(page, 3) << "online, the footer's clan button reached the clan page";
    EXPECT_EQ(defaultRows, std::vector<std::string>{"Wolves"});
    EXPECT_EQ(minMembers, "11");
    EXPECT_EQ(recruitment, "Closed clans");
    EXPECT_EQ(sort, "Name A-Z");
    // Exactly one request: neither stepping the options nor typing sends a search, only the button
    // does. It must stop the test on failure, as `front` on an empty list is undefined.
    ASSERT_EQ(To("clans/searchclans/S1").size(), 1u);
    const auto sent = To("clans/searchclans/S1").front();
    EXPECT_EQ(sent.Field("searchString"), "o");
    EXPECT_EQ(sent.Field("minMembers"), "11");
    // No step touches the maximum, yet it is sent along with the chosen values.
    EXPECT_EQ(sent.Field("maxMembers"), "40");
    // The single recruitment choice travels as three flags: "Closed clans" gives open 0, private 0
    // and closed 1.
    EXPECT_EQ(sent.Field("open"), "0");
    EXPECT_EQ(sent.Field("private"), "0");
    EXPECT_EQ(sent.Field("closed"), "1");
    // The reply's own order is Wolves, Bears, Owls, and by falling score it would be Bears,
    // Wolves, Owls, so neither can pass for the order by name.
    EXPECT_EQ(searchRows, (std::vector<std::string>{"Bears", "Owls", "Wolves"})) << "by name, as chosen, not by score";
}

TEST_F(ClanSearchWindow, TheFormSendsTheTypedClanARefusalReadsInWordsAndTheAcceptedClansHubShows) {
    json clan = Clan("c9", "Stone Hands", 0);
    // The player replaces the helper's invented member, so that the created clan contains its
    // founder.
    clan["Members"] = {{"p1", 0}};
    // The accepted answer carries the player's new record too. Its ClanID has to match the clan's
    // id and the path of the clan info answer below.
    json member = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    member["PlayerProgress"]["Level"] = 3;
    member["ClanID"] = "c9";
    member["ClanName"] = "Stone Hands";
    // The answers are given in turn: the first request is refused, the second accepted.
    server.Sequence("clans/createclan/S1", {Answer::Json({{"Succeeded", false}, {"Error", "Error"}}),
                                            Answer::Json({{"Succeeded", true}, {"Clan", clan}, {"Player", member}})});
    server.Standing("clans/getclaninfo/c9/", Answer::Json({{"clan", clan}, {"members", json::array()}}));
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    // The page keeps ownership of the form, and the pointer is used without a null test; the menu
    // wait below asks for the form for that reason.
    const auto formOf = [](Testing::ClientFrame& f) { return ClanPageOf(f)->clanCreation.get(); };
    // Walks the menu's tree with a stack of its own and collects the texts of active objects.
    // Their order is not that of the screen, which is enough for looking up one text.
    const auto menuTexts = [](Testing::ClientFrame& f) {
        std::vector<std::string> texts;
        std::vector<Platform::Transform*> open{&f.menu()->object().transform()};
        while (!open.empty()) {
            Platform::Transform* t = open.back();
            open.pop_back();
            // Skipping before the children are pushed drops the whole hidden branch, so a text
            // that is present but not shown does not count.
            if (!t->object().ActiveInHierarchy()) continue;
            if (const Platform::Text* text = t->object().Find<Platform::Text>()) texts.push_back(text->text());
            for (size_t i = 0; i < t->ChildCount(); ++i) open.push_back(&t->Child(i));
        }
        return texts;
    };
    const std::string refusal = "Your clan could not be created";
    // `rawErrorShown` would pass its check even if its step never ran; `refusalRead`, set in the
    // same step, would then fail.
    bool formClosed = false, refusalRead = false, rawErrorShown = false;
    std::string hubName;
    PastTheSeasonReset(client.ToMenu([](Testing::ClientFrame& f) { return BrowserOf(f) && ClanPageOf(f)->clanCreation; }))
        .Footer(3)
        .Then("the browser", {.atLeast = 20, .until = [](Testing::ClientFrame& f) { return BrowserOf(f)->object().ActiveInHierarchy(); }},
              [&](Testing::ClientFrame& f) { f.Click(*BrowserOf(f)->creationTab); })
        .Then("the creation form", {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return formOf(f)->isShowing(); }},
              [&](Testing::ClientFrame& f) { f.Click(formOf(f)->nameInput->object()); })
        .Then("the name field focused", {.atLeast = 3}, [&](Testing::ClientFrame& f) { f.Type("Stone Hands"); })
        .Then("the typed name", {.atLeast = 3}, [&](Testing::ClientFrame& f) { f.Click(*formOf(f)->createButton); })
        .Then("the refusal",
              {.until = [&](Testing::ClientFrame& f) { return !To("clans/createclan/S1").empty() && !formOf(f)->isShowing(); },
               .atMost = 200},
              [&](Testing::ClientFrame&) { formClosed = true; })
        .Then("the refusal's floating text",
              {.until =
                   [&](Testing::ClientFrame& f) {
                       const std::vector<std::string> texts = menuTexts(f);
                       return std::find(texts.begin(), texts.end(), refusal) != texts.end();
                   },
               .atMost = 200,
               .orGoOn = true},
              [&](Testing::ClientFrame& f) {
                  const std::vector<std::string> texts = menuTexts(f);
                  // The wait before this step may run out and still go on, so the text is looked
                  // for again instead of being taken as found.
                  refusalRead = std::find(texts.begin(), texts.end(), refusal) != texts.end();
                  // Whole texts are compared: only a label reading exactly "Error" counts, not a
                  // sentence that contains the word.
                  rawErrorShown = std::find(texts.begin(), texts.end(), "Error") != texts.end();
                  // The refusal left the form closed, so it is opened again. Nothing is typed this
                  // time.
                  f.Click(*BrowserOf(f)->creationTab);
              })
        .Then("the creation form again", {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return formOf(f)->isShowing(); }},
              [&](Testing::ClientFrame& f) { f.Click(*formOf(f)->createButton); })
        .Then("the new clan's hub",
              {.until =
                   [](Testing::ClientFrame& f) {
                       Game::ClanHubUI* hub = ClanPageOf(f)->clanHub.get();
                       // The hub may not exist yet, hence the null test first. The browser must
                       // also be gone, so a hub shown together with it does not end the wait.
                       return hub && hub->object().ActiveInHierarchy() && !BrowserOf(f)->object().ActiveInHierarchy();
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  // The page holds the hub as its base type; a cast to a reference throws if it is
                  // something else, and the wait has already ruled out null.
                  hubName = dynamic_cast<Game::ClanHub&>(*ClanPageOf(f)->clanHub).clanNameLabel->text();
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    const auto sent = To("clans/createclan/S1");
    ASSERT_EQ(sent.size(), 2u);
    // The refused and the accepted request must carry the same form. Only the name was typed, so
    // the other four values are what the form sends when left alone.
    for (const auto& request : sent) {
        EXPECT_EQ(request.Field("clanName"), "Stone Hands") << "the typed name, kept for the second opening";
        EXPECT_EQ(request.Field("locationType"), "International");
        EXPECT_EQ(request.Field("minTier"), "0");
        EXPECT_EQ(request.Field("recruitment"), "Public");
        // This flag is spelled as a word, unlike the 0 and 1 of the search's flags.
        EXPECT_EQ(request.Field("useGems"), "False");
    }
    EXPECT_TRUE(formClosed) << "the form closes once the request is on its way";
    EXPECT_TRUE(refusalRead) << "the refusal in words";
    EXPECT_FALSE(rawErrorShown) << "not the server's raw reason";
    EXPECT_EQ(hubName, "Stone Hands");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
