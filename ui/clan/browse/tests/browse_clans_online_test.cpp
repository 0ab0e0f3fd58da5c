// The clan browser on a logged-in client against the fake game server: the default search with
// and without a country, the search button's cases (a name with the options collapsed, the
// criteria expanded, a continent, an empty text), nothing sent offline, the reply's rows under the
// options row, the criteria's steps and typed values, and the one information lookup at a time;
// the clan form's creation, its badge editor and open animation, the browser's tab highlight, and
// the settings form opened from the clan information panel and saved over the fake chat server.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/headless_templates.h"
#include "platform/engine/random.h"
#include "platform/text/localization.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "presentation/headless/shop.h"
#include "rules/json/record.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/page/tests/support/clan_online_fixture.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Showing the browser, or pressing search with the options collapsed and no text, goes to the
// first path; the other presses tested here go to the second.
constexpr const char* kDefaultSearch = "clans/defaultclansearch/session-1";
constexpr const char* kSearch = "clans/searchclans/session-1";

// Builds one clan as a search reply carries it. Members is an object keyed by profile id, so the
// count a row shows is the number of its keys: ClanJson("c2", "High", 5000, 12, 1) makes the keys
// pp-c20 to pp-c211, and the row reads 12/50.
json ClanJson(std::string id, std::string name, int score, int members, int recruitment = 0) {
    json m = json::object();
    for (int i = 0; i < members; ++i) m["pp-" + id + std::to_string(i)] = 0;
    return {{"id", id}, {"Name", name}, {"Score", score}, {"Members", m}, {"Recruitment", recruitment}};
}

// Keeps the fake server for the whole test but the client in an optional, so a test can drop the
// client and log a new one in against the same server. The server's record of requests goes on
// growing across such restarts, which is why tests that restart count from a size taken
// beforehand.
class BrowseClansOnline : public ::testing::Test {
protected:
    // Scripts the login and both searches, then logs a new client in, builds its UI and gives the
    // clan screen its coordinator. Both searches answer with an empty clan list until a test
    // replaces the standing answer, which it must do after this call, because this call sets them
    // again.
    void Start(const json& info) {
        json player = {{"PublicProfileID", "pp-1"}, {"PlayerProgress", {{"Level", 3}}}};
        // A null info leaves the field out of the player altogether, while an empty object sends
        // an Info without codes; the two are separate cases for the default location.
        if (!info.is_null()) player["Info"] = info;
        client.emplace(server);
        ScriptLogin(server, {{"Player", player}});
        server.Standing(kDefaultSearch, Answer::Json({{"Clans", json::array()}}));
        server.Standing(kSearch, Answer::Json({{"Clans", json::array()}}));
        MenuScreens screens = HeadlessMenuScreens();
        // Set before the screens are moved into the main menu template, since the template is what
        // BuildUI works from.
        screens.clan = ClanPageScreen();
        client->mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        ASSERT_TRUE(client->LogIn());
        ASSERT_TRUE(client->BuildUI());
        pmc().mainMenu->clanScreen->Initialize(&pmc());
    }
    PlayerModelCoordinator& pmc() { return *client->pmc(); }
    // A cast to a reference throws when the page holds another type, so a wrong template shows up
    // here and not as a null pointer later.
    BrowseClansScreen& browser() { return dynamic_cast<BrowseClansScreen&>(*pmc().mainMenu->clanScreen->clanBrowser); }
    // The browser shown on the clan page, as the footer's clan button shows it.
    void ShowOnClanPage() {
        // The default search is held back while another page is current, so the page is set before
        // the browser shows.
        pmc().mainMenu->currentPage = 3;
        browser().Show();
    }
    ::testing::AssertionResult WaitFor(const char* path, size_t count) {
        // Runs the client until the server has seen at least count requests on the path. The count
        // is a total since the server was made, not the number of new ones, so after a restart
        // callers pass the earlier size plus one.
        return client->RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    }
    // Copies the newest request on the path. There must be one, so callers wait with WaitFor
    // first.
    Platform::Testing::RecordedRequest Last(const char* path) { return server.RequestsTo(path).back(); }

    // Declared before the client, so at the end of a test the client is destroyed first.
    FakeGameServer server;
    std::optional<LoggedInClient> client;
};

// Logs in afresh for each case and reads the fields of the search that goes out. A country decides
// the location key even when a continent is known, yet both codes are sent: DE with EU gives the
// key Country_DE, the type Country and the fields DE and EU. Without a country the key is _Any and
// the type All.
TEST_F(BrowseClansOnline, TheDefaultSearchAsksForTheCountryOrForEveryClan) {
    struct Case {
        json info;
        std::string location, type, country, continent;
    } cases[] = {
        {{{"CountryCode", "DE"}, {"ContinentCode", "EU"}}, "Country_DE", "Country", "DE", "EU"},
        {{{"CountryCode", "DE"}}, "Country_DE", "Country", "DE", ""},
        {json::object(), "_Any", "All", "", ""},
        {nullptr, "_Any", "All", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location + " " + c.info.dump());
        const size_t before = server.RequestsTo(kDefaultSearch).size();
        Start(c.info);
        // That nothing was sent can be told only after some frames have run, hence the short wait
        // before the count is compared.
        client->RunFor(std::chrono::milliseconds(50));
        EXPECT_EQ(server.RequestsTo(kDefaultSearch).size(), before) << "not sent while another page is current";
        ShowOnClanPage();
        ASSERT_TRUE(WaitFor(kDefaultSearch, before + 1));
        const auto sent = Last(kDefaultSearch);
        EXPECT_EQ(sent.Field("locationType"), c.type);
        EXPECT_EQ(sent.Field("locationCountry"), c.country);
        EXPECT_EQ(sent.Field("locationContinent"), c.continent);
        EXPECT_EQ(browser().locationString, c.location);
        EXPECT_TRUE(browser().initialSearchMade);
        // A second show sends nothing more.
        browser().Show();
        client->RunFor(std::chrono::milliseconds(50));
        EXPECT_EQ(server.RequestsTo(kDefaultSearch).size(), before + 1);
        // Ends this login, so the next case's player comes from a login of its own.
        client.reset();
    }
}

// Runs all cases on one browser and sets the text, location, recruitment and collapsed state
// before each press. The member and score bounds are left alone, so the expanded cases also pin
// down the browser's starting criteria: scores 2000 to 9500 and 10 to 40 members. The collapsed
// case replaces these with the widest bounds, 0 to 2147483647 and 1 to 50.
TEST_F(BrowseClansOnline, TheSearchButtonSendsTheNameOrTheCriteria) {
    struct Case {
        const char* what;
        bool expanded;
        std::string text, location;
        SDD::ClanRecruitmentSearch recruitment;
        // Holds just the fields a case is about; the others in the request are not compared.
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {"collapsed with a name: every clan, the criteria ignored", false, "Wolves", "Continent_EU",
         SDD::ClanRecruitmentSearch::OnlyClosed,
         {{"searchString", "Wolves"}, {"minScore", "0"}, {"maxScore", "2147483647"}, {"locationType", "All"},
          {"locationCountry", ""}, {"locationContinent", ""}, {"minMembers", "1"}, {"maxMembers", "50"},
          {"open", "1"}, {"private", "1"}, {"closed", "1"}}},
        {"expanded, only closed clans", true, "", "Country_DE", SDD::ClanRecruitmentSearch::OnlyClosed,
         {{"searchString", ""}, {"minScore", "2000"}, {"maxScore", "9500"}, {"locationType", "Country"},
          {"locationCountry", "DE"}, {"locationContinent", ""}, {"minMembers", "10"}, {"maxMembers", "40"},
          {"open", "0"}, {"private", "0"}, {"closed", "1"}}},
        {"expanded, a continent", true, "Wo", "Continent_EU", SDD::ClanRecruitmentSearch::OnlyPrivate,
         {{"searchString", "Wo"}, {"locationType", "Continent"}, {"locationCountry", ""}, {"locationContinent", "EU"},
          {"open", "0"}, {"private", "1"}, {"closed", "0"}}},
        {"expanded, any location, every kind", true, "", "_Any", SDD::ClanRecruitmentSearch::All,
         {{"locationType", "All"}, {"open", "1"}, {"private", "1"}, {"closed", "1"}}},
        {"expanded, public only", true, "", "_International", SDD::ClanRecruitmentSearch::OnlyPublic,
         {{"locationType", "International"}, {"open", "1"}, {"private", "0"}, {"closed", "0"}}},
    };
    Start({{"CountryCode", "DE"}, {"ContinentCode", "EU"}});
    ShowOnClanPage();
    ASSERT_TRUE(WaitFor(kDefaultSearch, 1));
    // Counts the presses that should have reached the search path, for the waits below and for the
    // final check that the last press did not add to them.
    size_t searches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        browser().optionsCollapsed = !c.expanded;
        browser().clanSearchInput->SetText(c.text);
        browser().locationString = c.location;
        browser().recruitmentSearch = c.recruitment;
        browser().OnSearchPress();
        // The count is raised before the wait, so the second case waits for two requests in total
        // and Last cannot hand back the first case's request.
        ASSERT_TRUE(WaitFor(kSearch, ++searches));
        const auto sent = Last(kSearch);
        for (const auto& [name, value] : c.fields) EXPECT_EQ(sent.Field(name), value) << name;
    }
    // Collapsed with an empty text: the default search again.
    browser().optionsCollapsed = true;
    browser().clanSearchInput->SetText("");
    browser().OnSearchPress();
    // The first default search came from showing the browser, so this press makes the second.
    ASSERT_TRUE(WaitFor(kDefaultSearch, 2));
    EXPECT_EQ(server.RequestsTo(kSearch).size(), searches);
}

// Goes through both ways to a default search, the show and the direct call. With no request there
// is no reply either, so the loading image stays on although the search is marked as made.
TEST_F(BrowseClansOnline, OfflineNothingIsSentAndTheSearchStillCountsAsMade) {
    Start({{"CountryCode", "DE"}});
    // Switched on after Start, whose login goes through the server.
    client->master()->offlineMode = true;
    // Expanded beforehand, so the last check can tell options left alone from options collapsed by
    // the show.
    browser().optionsCollapsed = false;
    ShowOnClanPage();
    browser().RunDefaultSearch("");
    client->RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.RequestsTo(kDefaultSearch).empty());
    EXPECT_TRUE(browser().initialSearchMade);
    EXPECT_TRUE(browser().loadingImage->ActiveSelf());
    EXPECT_FALSE(browser().optionsCollapsed) << "an offline show leaves the options alone";
}

// Takes four kinds of failure to the same end: the loading image off, the message in the
// no-results box and initialSearchMade false. It then answers properly and presses search, to show
// that the browser recovers without being reopened.
TEST_F(BrowseClansOnline, AFailedDefaultSearchStopsSearchingAndTheSearchButtonTriesAgain) {
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"an error status", Answer::Status(500)},
        {"a reply that is not JSON", Answer::BadJson()},
        {"the wrong shape", Answer::Json({{"Clans", "many"}})},
        {"no answer", Answer::Unanswered()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client.reset();
        Start({{"CountryCode", "DE"}});
        // Start has just put the empty clan list on this path, so the failing answer has to come
        // after it and before the browser shows.
        server.Standing(kDefaultSearch, c.answer);
        ShowOnClanPage();
        EXPECT_TRUE(browser().loadingImage->ActiveSelf());
        // The unanswered case brings no reply to react to, so there the client itself has to give
        // up waiting.
        ASSERT_TRUE(client->RunUntil([&] { return !browser().loadingImage->ActiveSelf(); })) << "\"Searching...\" for good";
        EXPECT_TRUE(browser().noResultsContainer->ActiveSelf());
        EXPECT_EQ(browser().noResultsContainer->FindInChildren<Platform::Text>(true)->text(),
                  "The search failed. Press Search to try again.");
        EXPECT_FALSE(browser().initialSearchMade) << "the page's next showing searches again";
        // The retry the message offers: the search button with the box empty, answered this time.
        server.Standing(kDefaultSearch, Answer::Json({{"Clans", {ClanJson("c1", "Owls", 100, 3)}}}));
        // Taken after the failure, so the check below counts the retry's request alone.
        const size_t sent = server.RequestsTo(kDefaultSearch).size();
        browser().OnSearchPress();
        EXPECT_TRUE(browser().loadingImage->ActiveSelf());
        // Two entries are the options row and the single clan.
        ASSERT_TRUE(client->RunUntil([&] { return browser().list->entryData->size() == 2; }));
        EXPECT_EQ(server.RequestsTo(kDefaultSearch).size(), sent + 1);
        EXPECT_FALSE(browser().loadingImage->ActiveSelf());
        EXPECT_FALSE(browser().noResultsContainer->ActiveSelf());
        // The box is hidden by now, but its text must be back to the usual one, or a later empty
        // result would be shown as a failure.
        EXPECT_EQ(browser().noResultsContainer->FindInChildren<Platform::Text>(true)->text(), "No clans found");
    }
}

// Sends the low score first and expects the high one first in the list, so the order seen comes
// from the client's sorting and not from the reply.
TEST_F(BrowseClansOnline, TheReplyListsTheClansByScoreUnderTheOptionsRow) {
    Start({{"CountryCode", "DE"}});
    server.Standing(kDefaultSearch, Answer::Json({{"Clans", {ClanJson("c1", "Low", 100, 3, 2), ClanJson("c2", "High", 5000, 12, 1)}}}));
    ShowOnClanPage();
    EXPECT_TRUE(browser().loadingImage->ActiveSelf());
    // Three entries are the options row and the two clans.
    ASSERT_TRUE(client->RunUntil([&] { return browser().list->entryData->size() == 3; }));
    EXPECT_FALSE(browser().loadingImage->ActiveSelf());
    EXPECT_FALSE(browser().noResultsContainer->ActiveSelf());
    const auto& entries = *browser().list->entryData;
    ASSERT_NE(dynamic_cast<AdvancedOptionsEntry*>(entries[0].get()), nullptr);
    EXPECT_EQ(entries[0]->UiPrefabIndex, 1);
    EXPECT_EQ(*dynamic_cast<ClanEntry&>(*entries[1]).Clan.Name, "High");
    EXPECT_EQ(*dynamic_cast<ClanEntry&>(*entries[2]).Clan.Name, "Low");
    // The entry data is filled before the row objects are looked at, so some frames run for the
    // list to make them.
    client->RunFor(std::chrono::milliseconds(50));
    std::vector<ClanEntryUI*> rows;
    // The cast passes over rows of another kind, leaving the two clan rows in display order.
    for (const auto& row : browser().list->entryUIs)
        if (auto* r = dynamic_cast<ClanEntryUI*>(row.get())) rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->memberCount->text(), "12/50");
    EXPECT_EQ(rows[0]->score->text(), "5,000");
    EXPECT_EQ(rows[1]->memberCount->text(), "3/50");
    // An empty reply: the no-results box, the options row still on top.
    server.Standing(kSearch, Answer::Json({{"Clans", json::array()}}));
    browser().clanSearchInput->SetText("nobody");
    browser().OnSearchPress();
    // The list held three entries until now, so a size of one cannot be the earlier result; what
    // is left is the options row.
    ASSERT_TRUE(client->RunUntil([&] { return browser().list->entryData->size() == 1; }));
    EXPECT_TRUE(browser().noResultsContainer->ActiveSelf());
    EXPECT_NE(dynamic_cast<AdvancedOptionsEntry*>(browser().list->entryData->front().get()), nullptr);
}

// Covers the flag that lets one clan lookup run at a time. Two presses in a row must cost one
// request, and a failed reply must lower the flag, or no row could open a clan again.
TEST_F(BrowseClansOnline, ARowLooksItsClanUpOnceAndAFailedLookupLetsTheRowsOpenAgain) {
    Start({{"CountryCode", "DE"}});
    server.Standing(kDefaultSearch, Answer::Json({{"Clans", {ClanJson("c1", "One", 100, 3)}}}));
    // The first lookup gets the error and the second the clan, so one row goes through both
    // outcomes.
    server.Sequence("clans/getclaninfo/c1/session-1", {Answer::Status(500), Answer::Json({{"clan", {{"id", "c1"}}}})});
    ShowOnClanPage();
    ClanEntryUI* row = nullptr;
    // The condition also stores the row it finds, so row is set once the wait has succeeded.
    ASSERT_TRUE(client->RunUntil([&] {
        for (const auto& r : browser().list->entryUIs)
            if ((row = dynamic_cast<ClanEntryUI*>(r.get()))) return true;
        return false;
    }));
    // The flag is static, shared by the rows and kept for the life of the process, so a value left
    // by an earlier test is cleared here.
    ClanEntryUI::outstandingClanInfoRequest = false;
    row->OnClick();
    row->OnClick();   // while the lookup is under way: nothing
    EXPECT_TRUE(ClanEntryUI::outstandingClanInfoRequest);
    ASSERT_TRUE(client->RunUntil([&] { return !ClanEntryUI::outstandingClanInfoRequest; }));
    // Counted after the flag has fallen, when a request from the second press would have arrived
    // as well.
    EXPECT_EQ(server.RequestsTo("clans/getclaninfo/c1/session-1").size(), 1u);
    // The refused lookup cleared the flag: the next press asks again and opens the information.
    row->OnClick();
    ASSERT_TRUE(WaitFor("clans/getclaninfo/c1/session-1", 2));
    ASSERT_TRUE(client->RunUntil([&] { return !ClanEntryUI::outstandingClanInfoRequest; }));
    auto& page = dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen);
    auto* info = dynamic_cast<ClanInfoScreen*>(page.clanInfo.get());
    ASSERT_NE(info, nullptr);
    // The lowered flag tells that the lookup is over; the panel's data is waited for on its own
    // before it is read.
    ASSERT_TRUE(client->RunUntil([&] { return info->clanInfo != nullptr; }));
    EXPECT_TRUE(info->object().ActiveInHierarchy());
    EXPECT_EQ(info->clanInfo->clan->id, "c1");
}

// Calls the browser's handlers directly, with no search sent: first the step buttons at the ends
// of their ranges, then a table of typed texts, then the score steps. Throughout, the minimum must
// not pass the maximum.
TEST_F(BrowseClansOnline, TheCriteriaStepAndWrapAndTypedValuesAreClampedOrMatched) {
    Start({{"CountryCode", "DE"}});
    BrowseClansScreen& b = browser();
    // Members 40 and 40: the minimum's plus wraps to 1, the maximum's minus to 50.
    b.minMembers = 40;
    b.maxMembers = 40;
    // The minimum already equals the maximum, so a step up has nowhere to go and starts again at
    // 1.
    b.OnMinMemberIncrementPress();
    EXPECT_EQ(b.minMembers, 1);
    b.minMembers = 40;
    // Here the maximum sits on the minimum, so a step down goes round to the top, 50.
    b.OnMaxMemberDecrementPress();
    EXPECT_EQ(b.maxMembers, 50);
    b.OnMaxMemberIncrementPress();
    EXPECT_EQ(b.maxMembers, 40) << "at 50 back to the minimum";
    b.minMembers = 1;
    b.OnMinMemberDecrementPress();
    EXPECT_EQ(b.minMembers, 40) << "at 1 to the maximum";
    b.OnSortIncrememntPress();
    EXPECT_EQ(b.sortOrder, SDD::ClanSearchSortOrder::NameAZ);
    b.recruitmentSearch = SDD::ClanRecruitmentSearch::OnlyPrivate;
    b.OnClansICanJoinPress();
    EXPECT_EQ(b.recruitmentSearch, SDD::ClanRecruitmentSearch::All);

    // One typed text with the bounds before and after it. Values outside a bound are pulled to it:
    // a member minimum of 45 under a maximum of 40 ends at 40, and a maximum of 5 over a minimum
    // of 10 ends at 10.
    struct Typed {
        const char* field;
        std::string text;
        int minMembers, maxMembers, minScore, maxScore;   // before
        // For score fields these are positions in the list of thresholds, not scores: a typed
        // maximum of 20000 is expected at index 40, and ">20,000" one further, at 41.
        int wantMin, wantMax;                             // members or score indices after
    } typed[] = {
        {"minMembers", "0", 10, 40, 4, 19, 1, 40},
        {"minMembers", "", 10, 40, 4, 19, 1, 40},
        {"minMembers", "45", 10, 40, 4, 19, 40, 40},
        {"maxMembers", "99", 10, 40, 4, 19, 10, 50},
        {"maxMembers", "5", 10, 40, 4, 19, 10, 10},
        {"maxMembers", " +33 ", 10, 40, 4, 19, 10, 33},
        {"maxMembers", "99999999999", 10, 40, 4, 19, 10, 10},   // beyond 32 bits: 0, then clamped
        {"maxMembers", "2147483648", 10, 40, 4, 19, 10, 10},
        {"maxScore", "99999999999", 10, 40, 4, 19, 4, 4},       // 0 (score 0), below the minimum
        {"maxScore", "-5", 10, 40, 4, 19, 4, 19},               // no threshold matches: kept
        {"maxScore", "+-5", 10, 40, 4, 19, 4, 4},               // not an integer: 0
        {"maxMembers", "+", 10, 40, 4, 19, 10, 10},
        {"maxScore", "9600", 10, 40, 4, 19, 4, 19},
        {"minScore", "9600", 10, 40, 4, 19, 0, 19},
        {"minScore", "3250", 10, 40, 4, 19, 6, 19},
        {"minScore", "2,000", 10, 40, 4, 19, 0, 19},
        {"minScore", "-5", 10, 40, 4, 19, 0, 19},
        {"maxScore", "1000", 10, 40, 4, 19, 4, 4},
        {"maxScore", ">20,000", 10, 40, 4, 19, 4, 41},
        {"maxScore", "20000", 10, 40, 4, 19, 4, 40},
        {"maxScore", "abc", 10, 40, 4, 19, 4, 4},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(std::string(t.field) + " '" + t.text + "'");
        // Set again for each row, because the row before may have moved any of them.
        b.minMembers = t.minMembers;
        b.maxMembers = t.maxMembers;
        b.minScoreIndex = t.minScore;
        b.maxScoreIndex = t.maxScore;
        const std::string field = t.field;
        // Decides both how the text is read and which pair of bounds is compared below.
        const bool score = field.find("Score") != std::string::npos;
        // Reading the text and applying the number are separate steps. " +33 " reads as 33, while
        // "abc" or a number beyond 32 bits reads as 0; the setter then clamps that, so "abc" as a
        // score maximum ends at the minimum's index 4.
        const int32_t value = AdvancedOptionsUI::ReadTypedValue(t.text, score);
        if (field == "minMembers") b.OnMinPlayersSet(value);
        if (field == "maxMembers") b.OnMaxPlayersSet(value);
        if (field == "minScore") b.OnMinScoreSet(value);
        if (field == "maxScore") b.OnMaxScoreSet(value);
        // Both bounds are compared, so a setter that moved the other one by mistake would fail as
        // well.
        EXPECT_EQ(score ? b.minScoreIndex : b.minMembers, t.wantMin);
        EXPECT_EQ(score ? b.maxScoreIndex : b.maxMembers, t.wantMax);
    }
    // The score steps: the minimum wraps at the maximum index, the maximum at 41 back to the minimum.
    b.minScoreIndex = 4;
    b.maxScoreIndex = 41;
    b.OnMaxScoreIncrementPress();
    EXPECT_EQ(b.maxScoreIndex, 4);
    // Both indices are 4 now. The minimum cannot rise past the maximum and restarts at 0, a step
    // down from 0 takes it to the maximum's 4, and the maximum, sitting on the minimum, steps down
    // to 41.
    b.OnMinScoreIncrementPress();
    EXPECT_EQ(b.minScoreIndex, 0);
    b.OnMinScoreDecrementPress();
    EXPECT_EQ(b.minScoreIndex, 4);
    b.OnMaxScoreDecrementPress();
    EXPECT_EQ(b.maxScoreIndex, 41);
}

// ----- the clan form -----

class ClanCreationOnline : public BrowseClansOnline {
protected:
    // Logs in, writes the player's gold and the price straight into the client's models and opens
    // the creation form. The calling test thus decides whether the gold is enough: 1000 against a
    // cost of 1000 suffices, 999 is one short.
    void StartForm(const json& info, int gold, int cost) {
        Start(info);
        pmc().player->PlayerProgress->Gold = gold;
        SDD::MetaRuleset& meta = *client->master()->MetaRuleset;
        // Makes a new ruleset in place of any that is there, so a price from elsewhere cannot leak
        // into the test.
        meta.clanRuleset.emplace();
        meta.clanRuleset->creationGoldCost = cost;
        meta.StoreRules.emplace();
        meta.StoreRules->GoldPerGem = 10;
        page().ShowClanCreation();
    }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen); }
    // The page's creation form. The settings form is another instance, clanOptions, so state set
    // on one does not show on the other.
    ClanCreationOptionsUI& form() { return *page().clanCreation; }
    // The headless popup records the amounts it is asked for and keeps its confirmation in okay,
    // so a test confirms the purchase by calling that.
    HeadlessPurchaseCoinsForGemsPopup& gemsPopup() {
        return dynamic_cast<HeadlessPurchaseCoinsForGemsPopup&>(*PurchaseCoinsForGemsPopup::instance(client->engine()));
    }
};

// Steps three choices past the ends of their ranges and compares what is shown with what is sent.
// The tier differs by one between the two, shown 1 and sent 0. The auto-demote days are not
// touched here, so the form's initial 30 goes out.
TEST_F(ClanCreationOnline, TheFormSendsItsChoicesAndTheTierLessOne) {
    struct Case {
        json info;
        std::string key, locationType, location;
    } cases[] = {
        {json::object(), "_International", "International", ""},
        {{{"CountryCode", "DE"}}, "Country_DE", "Country", "DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.dump());
        const size_t before = server.RequestsTo("clans/createclan/session-1").size();
        // Gold and price are equal on purpose: this is the least gold with which no gems are
        // needed.
        StartForm(c.info, 1000, 1000);
        ASSERT_TRUE(form().isShowing());
        EXPECT_TRUE(form().createButton->ActiveSelf());
        EXPECT_FALSE(form().saveButton->ActiveSelf());
        EXPECT_EQ(form().locationLabel->text(), BrowseText(client->engine(), c.key));
        // Tier 9 plus wraps to 1 (sent as 0); auto-kick 0 minus wraps to 9999; recruitment minus to Closed.
        form().minimumTier = 9;
        form().OnTierIncrememntPress();
        EXPECT_EQ(form().tierLabel->text(), "1");
        form().OnAutokickDecrementPress();
        EXPECT_EQ(form().autoKickLabel->text(), "9999");
        form().OnRecruitmentDecrementPress();
        form().nameInput->SetText("Wolves");
        form().descriptionInput->SetText("We howl");
        form().CreateClan();
        ASSERT_TRUE(WaitFor("clans/createclan/session-1", before + 1));
        const auto sent = Last("clans/createclan/session-1");
        EXPECT_EQ(sent.Field("clanName"), "Wolves");
        EXPECT_EQ(sent.Field("clanDesc"), "We howl");
        EXPECT_EQ(sent.Field("locationType"), c.locationType);
        EXPECT_EQ(sent.Field("location"), c.location);
        EXPECT_EQ(sent.Field("minTier"), "0");
        EXPECT_EQ(sent.Field("inactiveDaysAutoKick"), "9999");
        EXPECT_EQ(sent.Field("inactiveDaysAutoDemote"), "30");
        // The request carries text: the recruitment and location types go by name, and the flag
        // below as "False" or "True".
        EXPECT_EQ(sent.Field("recruitment"), "Closed");
        EXPECT_EQ(sent.Field("useGems"), "False");
        EXPECT_TRUE(gemsPopup().asked.empty()) << "the exact price needs no gems";
        EXPECT_FALSE(form().isShowing()) << "the form closes once the request is on its way";
        client.reset();
    }
}

// Presses create twice to go through the checks in order. An empty name stops at a floating
// message; with a name, the missing gold brings up the gems popup. In both cases the form stays
// open and nothing is sent.
TEST_F(ClanCreationOnline, AnEmptyNameIsRefusedAndMissingGoldAsksForGems) {
    StartForm(json::object(), 999, 1000);
    form().nameInput->SetText("");
    form().CreateClan();
    EXPECT_EQ(client->Calls("MainMenuUI.ShowFloatingText").size(), 1u);
    EXPECT_TRUE(form().isShowing());
    // With a name in place, the second press gets past the first check and reaches the price.
    form().nameInput->SetText("Wolves");
    form().CreateClan();
    ASSERT_EQ(gemsPopup().asked, std::vector<int32_t>{1}) << "one gold short: the gems for one gold";
    // Gives a request sent too early the time to arrive before its absence is checked.
    client->RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.RequestsTo("clans/createclan/session-1").empty());
    EXPECT_TRUE(form().isShowing()) << "until the popup's confirmation";
    // The confirmation is what sends the creation, now with useGems set, and closes the form.
    gemsPopup().okay();
    ASSERT_TRUE(WaitFor("clans/createclan/session-1", 1));
    EXPECT_EQ(Last("clans/createclan/session-1").Field("useGems"), "True");
    EXPECT_FALSE(form().isShowing());
}

// Starts a new client for each case, so the record of floating messages begins empty and its first
// entry is the refusal.
TEST_F(ClanCreationOnline, ARefusedCreationTellsTheServersReasonInWords) {
    // A reason the text table knows shows its words; any other reason, or none, the plain refusal.
    struct Case {
        json reply;
        std::string shown;
    } cases[] = {
        {{{"Succeeded", false}, {"Error", "ClanNameTaken"}}, "That name is taken"},
        {{{"Succeeded", false}, {"Error", "Error"}}, "Your clan could not be created"},
        {{{"Succeeded", false}}, "Your clan could not be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        StartForm(json::object(), 1000, 1000);
        // The words are put into this client's own text table, so the test does not depend on the
        // wording loaded with the client.
        Platform::Localization& texts = Platform::Localization::Of(client->engine());
        texts.Set("en", "ClanNameTaken", "That name is taken");
        texts.Set("en", "ClanCreationRefused", "Your clan could not be created");
        // Replaced before the press, so the creation meets the refusal.
        server.Standing("clans/createclan/session-1", Answer::Json(c.reply));
        form().nameInput->SetText("Wolves");
        form().CreateClan();
        ASSERT_TRUE(client->RunUntil([&] { return !client->Calls("MainMenuUI.ShowFloatingText").empty(); }));
        const std::string shown = client->Calls("MainMenuUI.ShowFloatingText").front();
        // The record holds the message in quotes; searching with the quotes around it matches the
        // whole message and not a part of a longer one.
        EXPECT_NE(shown.find('"' + c.shown + '"'), std::string::npos) << shown;
        // The server's bare code must not reach the player, even when the code is itself a
        // readable word like "Error".
        EXPECT_EQ(shown.find("Error"), std::string::npos) << shown;
        EXPECT_FALSE(pmc().player->ClanID && !pmc().player->ClanID->empty()) << "nothing else changes";
        client.reset();
    }
}

// Takes each part through its steps, then closes the editor once without and once with submitting.
// The steps change a working copy; the form's own indices must stay 1, 1, 1 until the submit, and
// the creation must send what was submitted.
TEST_F(ClanCreationOnline, TheBadgeEditorStepsAndWrapsAndAppliesOnlyWhatIsSubmitted) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    const SpriteManager& sprites = *SpriteManager::instance(client->engine());
    using F = ClanCreationOptionsUI;
    // Pointers to members let one loop run the same presses and checks on the icon, the border and
    // the background.
    struct Part {
        const char* what;
        void (F::*plus)();
        void (F::*minus)();
        int32_t F::*working;
        const std::vector<std::string>& list;
        Platform::Ref<Platform::Image> F::*selector;
        Platform::Ref<Platform::Image> F::*preview;
    } parts[] = {
        {"icon", &F::IncrementIconSelection, &F::DecrementIconSelection, &F::selectionClanIconIndex, sprites.clanIcons,
         &F::clanIconSelector, &F::clanIconPreivew},
        {"border", &F::IncrementBorderSelection, &F::DecrementBorderSelection, &F::selectionClanBorderIndex, sprites.clanBorders,
         &F::clanBorderSelector, &F::clanBorderPreview},
        {"background", &F::IncrementBackgroundSelection, &F::DecrementBackgroundSelection, &F::selectionClanBackgroundIndex,
         sprites.clanBackgrounds, &F::clanBackgroundSelector, &F::clanBackgroundPreview},
    };
    f.ShowIconSelection();
    ASSERT_TRUE(f.iconSelectionUI->ActiveInHierarchy());
    for (const Part& part : parts) {
        SCOPED_TRACE(part.what);
        // Three entries are the least for which 1 and 2 are both usable indices, as the steps
        // below need.
        ASSERT_GE(part.list.size(), 3u);
        // Index 0 is not offered, so a list of n entries gives n − 1 choices, from 1 to n − 1.
        const auto last = static_cast<int32_t>(part.list.size()) - 1;
        EXPECT_EQ(f.*part.working, 1) << "the working copy starts from the form's badge";
        (f.*part.minus)();
        EXPECT_EQ(f.*part.working, last) << "minus at 1 wraps to the last index, never 0";
        EXPECT_EQ((f.*part.preview)->sprite, part.list.back());
        EXPECT_EQ((f.*part.selector)->sprite, part.list.back());
        (f.*part.plus)();
        EXPECT_EQ(f.*part.working, 1) << "plus at the last index wraps to 1";
        (f.*part.plus)();
        EXPECT_EQ(f.*part.working, 2);
        EXPECT_EQ((f.*part.preview)->sprite, part.list[2]);
    }
    // The border selector and preview take the border's colour and its mask.
    EXPECT_EQ(f.clanBorderPreview->color, sprites.clanBorderColors[2]);
    EXPECT_EQ(f.clanMaskPreview->sprite, sprites.clanMasks[2]);
    EXPECT_EQ(f.clanMaskSelector->sprite, sprites.clanMasks[2]);
    // Closed: the form keeps its badge; reopened: the working copy starts from it again.
    f.DisableIconSelection();
    EXPECT_FALSE(f.iconSelectionUI->ActiveSelf());
    EXPECT_EQ(std::vector<int32_t>({f.clanIconIndex, f.clanBorderIndex, f.clanBackgroundIndex}), std::vector<int32_t>({1, 1, 1}));
    f.ShowIconSelection();
    EXPECT_EQ(f.selectionClanBorderIndex, 1);
    // From 1, 1, 1 the icon goes up to 2, the border steps down and wraps to its last index, and
    // the background goes up twice to 3.
    f.IncrementIconSelection();
    f.DecrementBorderSelection();
    f.IncrementBackgroundSelection();
    f.IncrementBackgroundSelection();
    f.ClanIconSubmit();
    EXPECT_FALSE(f.iconSelectionUI->ActiveSelf());
    const auto lastBorder = static_cast<int32_t>(sprites.clanBorders.size()) - 1;
    EXPECT_EQ(std::vector<int32_t>({f.clanIconIndex, f.clanBorderIndex, f.clanBackgroundIndex}),
              std::vector<int32_t>({2, lastBorder, 3}));
    EXPECT_EQ(f.clanIcon->sprite, sprites.clanIcons[2]);
    EXPECT_EQ(f.clanBorder->sprite, sprites.clanBorders.back());
    EXPECT_EQ(f.clanBorder->color, sprites.clanBorderColors.back());
    EXPECT_EQ(f.clanMask->sprite, sprites.clanMasks.back());
    EXPECT_EQ(f.clanBackground->sprite, sprites.clanBackgrounds[3]);
    // The creation sends the submitted badge.
    f.nameInput->SetText("Wolves");
    f.CreateClan();
    ASSERT_TRUE(WaitFor("clans/createclan/session-1", 1));
    const auto sent = Last("clans/createclan/session-1");
    EXPECT_EQ(sent.Field("icon"), "2");
    EXPECT_EQ(sent.Field("border"), std::to_string(lastBorder));
    EXPECT_EQ(sent.Field("background"), "3");
}

// Compares one random badge with a second generator of the same seed, then draws many to see which
// indices can come up.
TEST_F(ClanCreationOnline, RandomBadgesComeFromTheEnginesGeneralRandomAndReachEveryIndexButZero) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    const SpriteManager& sprites = *SpriteManager::instance(client->engine());
    const auto size = [](const std::vector<std::string>& list) { return static_cast<int32_t>(list.size()); };
    f.ShowIconSelection();
    // The same draws as a general generator of the same seed, in icon, border, background order.
    client->engine().random().Seed(2027);
    Platform::Random expected(2027);
    f.RandomizeClanIcon();
    // Each call moves the generator on, so these three lines must keep the order in which the form
    // draws. The upper bound is the list's size and is itself not drawn: a list of 10 gives 1 to
    // 9.
    EXPECT_EQ(f.selectionClanIconIndex, expected.Range(1, size(sprites.clanIcons)));
    EXPECT_EQ(f.selectionClanBorderIndex, expected.Range(1, size(sprites.clanBorders)));
    EXPECT_EQ(f.selectionClanBackgroundIndex, expected.Range(1, size(sprites.clanBackgrounds)));
    EXPECT_EQ(f.clanIconPreivew->sprite, sprites.clanIcons[static_cast<size_t>(f.selectionClanIconIndex)]);
    std::set<int32_t> icons, borders, backgrounds;
    // The generator goes on from its fixed seed, so the same 400 badges come up in every run and
    // the result does not vary.
    for (int i = 0; i < 400; ++i) {
        f.RandomizeClanIcon();
        icons.insert(f.selectionClanIconIndex);
        borders.insert(f.selectionClanBorderIndex);
        backgrounds.insert(f.selectionClanBackgroundIndex);
    }
    for (const auto& [drawn, list] : {std::pair{&icons, &sprites.clanIcons}, std::pair{&borders, &sprites.clanBorders},
                                      std::pair{&backgrounds, &sprites.clanBackgrounds}}) {
        EXPECT_EQ(*drawn->begin(), 1);
        EXPECT_EQ(*drawn->rbegin(), size(*list) - 1) << "the last index is reachable";
        // A smallest value of 1, a largest of size − 1 and size − 1 different values together
        // prove that each index but 0 was drawn.
        EXPECT_EQ(static_cast<int32_t>(drawn->size()), size(*list) - 1);
    }
    EXPECT_EQ(f.clanIconIndex, 1) << "nothing reaches the form before the submit";
}

// Presses one tile of each part. A tile writes to the form at once and closes the editor, without
// going through the working copy's submit.
TEST_F(ClanCreationOnline, EachTileSetsItsPartOnTheFormAndClosesTheEditor) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    const SpriteManager& sprites = *SpriteManager::instance(client->engine());
    f.ShowIconSelection();
    const size_t perPart = sprites.clanIcons.size() - 1;
    // Index 0 of each list has no tile, hence one less per part.
    ASSERT_EQ(f.tiles.size(), perPart + (sprites.clanBorders.size() - 1) + (sprites.clanBackgrounds.size() - 1));
    EXPECT_EQ(f.iconTiles->transform().ChildCount(), perPart);
    // A row's tiles hold the indices 1 .. its last, each showing its part.
    ClanIconSelectionEntry& lastIcon = *f.tiles[perPart - 1];
    EXPECT_EQ(lastIcon.selectionIndex, static_cast<int32_t>(perPart));
    EXPECT_EQ(lastIcon.icon->sprite, sprites.clanIcons.back());
    // The tiles are stored icons first, then borders, then backgrounds, so perPart + 2 is the
    // third border tile, whose index is 3.
    ClanIconSelectionEntry& border = *f.tiles[perPart + 2];
    EXPECT_EQ(border.icon->sprite, sprites.clanBorders[3]);
    EXPECT_EQ(border.icon->color, sprites.clanBorderColors[3]);
    lastIcon.OnPress();
    EXPECT_EQ(f.clanIconIndex, static_cast<int32_t>(perPart));
    EXPECT_FALSE(f.iconSelectionUI->ActiveSelf());
    EXPECT_EQ(f.clanIcon->sprite, sprites.clanIcons.back());
    f.ShowIconSelection();
    // Opening a second time must not add tiles. The product holds because the three lists are
    // equally long here.
    EXPECT_EQ(f.tiles.size(), 3 * perPart) << "made once";
    // The reference was taken during the first opening and still serves, since the tiles are kept
    // when the editor closes.
    border.OnPressBorder();
    EXPECT_EQ(f.clanBorderIndex, 3);
    EXPECT_EQ(f.clanMask->sprite, sprites.clanMasks[3]);
    f.tiles.back()->OnPressBackground();
    EXPECT_EQ(f.clanBackgroundIndex, static_cast<int32_t>(sprites.clanBackgrounds.size()) - 1);
    // The setters clamp: never 0, never past the list.
    f.SetClanIcon(0);
    EXPECT_EQ(f.clanIconIndex, 1);
    // Far past the end of the list, this lands on the last index, as 0 landed on 1 above.
    f.SetClanBorder(1000);
    EXPECT_EQ(f.clanBorderIndex, static_cast<int32_t>(sprites.clanBorders.size()) - 1);
}

// Opens the form and the badge editor in turn and checks the recorded steps, the starting state
// and the state after the animation. The form is already open from StartForm, so its case also
// shows that a second Show plays the animation from the start.
TEST_F(ClanCreationOnline, TheFormAndTheEditorOpenByDimmingAndGrowing) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    using Step = Toolkit::TimelineStep;
    struct Case {
        const char* what;
        std::function<void()> open;
        const std::vector<Step>& steps;
        // A reference to the live image, like the steps and the content beside it, so the checks
        // read the current values and not those from when the table was made.
        Platform::Image& fade;
        Platform::Transform& content;
        float alpha;
        std::vector<Step> want;
    } cases[] = {
        {"the form", [&] { f.Show(&pmc()); }, f.openSteps, *f.contentFade, f.contentRoot->transform(), 0.38f,
         {{"dimmer fades in", 0, 0.5f}, {"content grows", 0, 0.25f}}},
        {"the badge editor", [&] { f.ShowIconSelection(); }, f.iconOpenSteps, *f.iconSelectionFade,
         f.iconSelectionContainer->transform(), 0.63f, {{"dimmer fades in", 0, 0.5f}, {"container grows", 0, 0.25f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        EXPECT_EQ(c.steps, c.want);
        // Read before any frame has run: opening must itself set the transparent dimmer and the
        // reduced scale, or the first frame would show the finished form.
        EXPECT_FLOAT_EQ(c.fade.color.a, 0);
        EXPECT_FLOAT_EQ(c.content.localScale().x, 0.85f);
        // Longer than the longest step, 0.5 seconds, so both tweens have reached their ends.
        client->RunFor(std::chrono::milliseconds(700));
        EXPECT_NEAR(c.fade.color.a, c.alpha, 1e-4f);
        EXPECT_FLOAT_EQ(c.content.localScale().x, 1);
    }
}

// Checks the page's height against the root canvas. With a root of 1080 by 1920, the container at
// y −100 and a ratio of 4, it is 1920 − 100 − 68 − 270 = 1482.
TEST_F(ClanCreationOnline, ThePageFitsTheCanvasDownToTheFootersButtons) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    // The form sizes its page in OnStart, so a frame passes before it is measured.
    client->eng.Step();
    Platform::RectTransform& container = *f.pageContainer;
    const Platform::Canvas* canvas = f.object().FindInParents<Platform::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const Platform::Rect root = Platform::RectOf(canvas->rootCanvas().object()).rect();
    // Negative below the canvas's top, so adding it to the root's height takes the space above the
    // page away.
    const float top = container.anchoredPosition().y;
    const float width = container.rect().width;
    ASSERT_LT(top, 0) << "the page starts below the canvas's top";
    // As created: the template's footer of 200 on its 1080-wide canvas.
    EXPECT_NEAR(container.rect().height, root.height + top - 68 - root.width * 200 / 1080, 0.01f);
    struct Case {
        bool resize;
        float ratio, height;
    } cases[] = {
        {true, 6.07f, root.height + top - 68 - root.width / 6.07f},
        {true, 4.0f, root.height + top - 68 - root.width / 4.0f},
        {false, 4.0f, 321},   // left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // A height set by hand first: the resizing cases have to replace it, and the last one has
        // to leave it standing.
        container.SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical, 321);
        f.resizeCanvasToScreen = c.resize;
        f.footerButtonsAspectRatio = c.ratio;
        f.ResizePage();
        EXPECT_NEAR(container.rect().height, c.height, 0.01f);
        EXPECT_FLOAT_EQ(container.rect().width, width) << "the width kept";
        EXPECT_FLOAT_EQ(container.anchoredPosition().y, top);
    }
}

// Follows the tab highlight through a press, its fading, the move to another tab and a hidden
// browser. A press only asks for the highlight; the frames after it carry it out.
TEST_F(BrowseClansOnline, TheTabsHighlightAFrameLaterByAPunchAndAFadingGlow) {
    Start({{"CountryCode", "DE"}});
    ShowOnClanPage();
    BrowseClansScreen& b = browser();
    // Four tabs, indexed 0 to 3; the create tab is 2 and the home tab 1.
    ASSERT_EQ(b.tabRects.size(), 4u);
    ASSERT_EQ(b.tabGlows.size(), 4u);
    b.OnCreateTabPress();
    EXPECT_EQ(b.highlightedTab, -1) << "not before the next frame";
    client->eng.Step();
    client->eng.Step();
    EXPECT_EQ(b.highlightedTab, 2);
    EXPECT_TRUE(b.tabPunchTween.IsActive());
    // The glow rests at an alpha of its own, so being lit is judged against that and not against
    // zero.
    EXPECT_GT(b.tabGlows[2]->color.a, b.tabGlowColors[2].a) << "lit at full opacity";
    // Long enough for both the punch and the glow to finish.
    client->RunFor(std::chrono::milliseconds(800));
    EXPECT_FLOAT_EQ(b.tabGlows[2]->color.a, b.tabGlowColors[2].a) << "back to its colour's own alpha";
    EXPECT_FLOAT_EQ(b.tabRects[2]->transform().localScale().x, 1) << "the punch returns to scale 1";
    // The home tab closes the form and highlights tab 1; a new highlight resets the last one.
    b.OnHomeTabPress();
    client->eng.Step();
    client->eng.Step();
    EXPECT_EQ(b.highlightedTab, 1);
    // Checked while tab 1 is newly lit: the tab left behind must be back at its resting alpha.
    EXPECT_FLOAT_EQ(b.tabGlows[2]->color.a, b.tabGlowColors[2].a);
    // Hidden, the browser highlights nothing.
    b.Hide();
    // The request is made while the browser is hidden, so tab 1 must remain the highlighted one
    // after the frames that follow.
    b.AnimateTab(3);
    client->RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(b.highlightedTab, 1);
}

// ----- the settings form: the clan information panel's settings button, saved through the chat -----

class ClanSettingsOnline : public ClanOnlineTest {
protected:
    // The player logs in as a member of clan-1, because the form takes its mode from the player's
    // clan.
    ClanSettingsOnline()
        : ClanOnlineTest({{"ClanID", "clan-1"}, {"ClanName", "Wolves"}, {"PublicProfileID", "pp-1"},
                          {"PlayerProgress", {{"Level", 3}}}}) {}
    // Builds the clan with values that differ from the form's initial ones, such as icon 3 instead
    // of 1 and 7 auto-kick days instead of 0. A form that failed to load the clan would therefore
    // be noticed.
    static SDD::ClanInfoPayload Record(SDD::ClanLocationType type, std::string code, int32_t autoDemote) {
        SDD::ClanInfoPayload record;
        record.clan = SDD::Clan{};
        SDD::Clan& clan = *record.clan;
        clan.id = "clan-1";
        clan.Name = "Wolves";
        clan.Description = "We howl";
        clan.Icon = 3;
        clan.Border = 5;
        clan.Background = 2;
        clan.LocationType = type;
        clan.Location = std::move(code);
        clan.Recruitment = SDD::ClanRecruitmentType::Private;
        clan.MinimumTier = 2;
        clan.InactiveDaysAutoKick = 7;
        clan.InactiveDaysAutoDemote = autoDemote;
        // Enters the logged-in player, pp-1, as the leader, since the settings form is the
        // leader's.
        clan.Members->Add("pp-1", SDD::ClanRank::Leader);
        record.members = std::vector<SDD::PlayerProfile>{};
        return record;
    }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen); }
};

// Opens the settings form from the information panel, changes some values, saves and reads the
// message that reaches the chat server. What the player did not change has to come back as it was,
// including the auto-demote days, which the form carries along, and the name, which cannot be
// edited here.
TEST_F(ClanSettingsOnline, TheSettingsSaveKeepsTheNameAndTheAutoDemoteDays) {
    server.Standing("clans/getclaninfo/clan-1/session-1",
                    Answer::Text(Json::WriteJson(Record(SDD::ClanLocationType::Continent, "EU", 30))));
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    page().Initialize(&pmc());
    // The save travels over the clan chat, so the test goes no further until the chat is
    // available.
    ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
    using T = SDD::ClanLocationType;
    struct Case {
        T type;
        std::string code, label;
        // The second case uses 14 because 30 is also the form's initial value and could not show
        // that the clan's own number was kept.
        int32_t autoDemote;
    } cases[] = {
        {T::Continent, "EU", BrowseText(client.engine(), "Continent_EU"), 30},
        {T::International, "", "International", 14},
    };
    size_t saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SDD::ClanInfoPayload record = Record(c.type, c.code, c.autoDemote);
        // The coordinator's clan and the panel receive the same record, so the two agree when the
        // form opens.
        pmc().playerClan = record.clan;
        page().ShowClanInfo(record);
        auto& info = dynamic_cast<ClanInfoScreen&>(*page().clanInfo);
        ASSERT_TRUE(info.object().ActiveInHierarchy());
        info.OnClanOptionsPress();   // the settings button
        ClanCreationOptionsUI& f = *page().clanOptions;
        ASSERT_TRUE(f.isShowing());
        EXPECT_FALSE(page().clanCreation->isShowing()) << "the settings form, not the creation form";
        EXPECT_TRUE(f.saveButton->ActiveSelf());
        EXPECT_TRUE(f.closeButton->ActiveSelf());
        EXPECT_FALSE(f.createButton->ActiveSelf());
        EXPECT_FALSE(f.nameField->ActiveSelf());
        EXPECT_EQ(f.titleLabel->text(), "Clan settings");
        EXPECT_EQ(f.locationLabel->text(), c.label);
        EXPECT_EQ(f.tierLabel->text(), "3") << "the clan's minimum tier + 1";
        EXPECT_EQ(f.autoKickLabel->text(), "7");
        EXPECT_EQ(f.recruitmentLabel->text(), "Invitation only");
        EXPECT_EQ(f.descriptionInput->text(), "We howl");
        EXPECT_EQ(f.clanBorder->sprite, SpriteManager::instance(client.engine())->clanBorders[5]);
        // Changes: a tier up, a new description, the next icon; a name typed anywhere is not the clan's.
        f.nameInput->SetText("Renamed");
        // The record's tier 2 is shown as 3; this press makes it 4, and 3 is what goes out.
        f.OnTierIncrememntPress();
        f.descriptionInput->SetText("We hunt");
        // The editor opens on the badge 3, 5, 2. One plus moves the icon to 4, and the submit
        // writes all three parts back, the other two unchanged.
        f.ShowIconSelection();
        f.IncrementIconSelection();
        f.ClanIconSubmit();
        f.OnSavePress();
        // Messages from earlier cases stay in the record, so the wait is for one more than the
        // saves so far.
        ASSERT_TRUE(Run([&] { return Sent(SDD::ClanMessageType::ChangeClanOptions).size() == saves + 1; }));
        ++saves;
        const SDD::ClanMessage sent = Sent(SDD::ClanMessageType::ChangeClanOptions).back();
        ASSERT_TRUE(sent.newClanOptions);
        const SDD::ClanOptions& o = *sent.newClanOptions;
        EXPECT_EQ(o.Name, "Wolves");
        EXPECT_EQ(o.InactiveDaysAutoDemote, c.autoDemote);
        EXPECT_EQ(o.Description, "We hunt");
        EXPECT_EQ(o.MinimumTier, 3) << "shown 4, sent less one";
        EXPECT_EQ(o.LocationType, c.type);
        // The location is optional, so an absent one and an empty one both count as no code.
        EXPECT_EQ(o.Location.value_or(""), c.code);
        EXPECT_EQ(o.Recruitment, SDD::ClanRecruitmentType::Private);
        EXPECT_EQ(o.InactiveDaysAutoKick, 7);
        EXPECT_EQ(std::vector<int32_t>({o.Icon, o.Border, o.Background}), std::vector<int32_t>({4, 5, 2}));
        EXPECT_FALSE(f.isShowing());
        EXPECT_FALSE(info.object().ActiveInHierarchy()) << "the information panel closes with it";
    }
}

// Goes from the hub to the browser and back. Since the player is in a clan, the browse tab takes
// the place of the creation tab, and the home tab leads back to the hub.
TEST_F(ClanSettingsOnline, TheHubsBrowseButtonOpensTheBrowserOnItsBrowseTab) {
    server.Standing("clans/getclaninfo/clan-1/session-1",
                    Answer::Text(Json::WriteJson(Record(SDD::ClanLocationType::International, "", 30))));
    server.Standing("clans/defaultclansearch/session-1", Answer::Json({{"Clans", json::array()}}));
    ASSERT_TRUE(client.LogIn());
    ASSERT_TRUE(client.BuildUI());
    page().Initialize(&pmc());
    auto& b = dynamic_cast<BrowseClansScreen&>(*page().clanBrowser);
    ASSERT_FALSE(b.object().ActiveInHierarchy());
    hub().OnBrowseClick();
    ASSERT_TRUE(b.object().ActiveInHierarchy());
    EXPECT_TRUE(b.browseTab->ActiveSelf()) << "a member's tabs";
    EXPECT_FALSE(b.creationTab->ActiveSelf());
    // The highlight follows the opening by a frame, so it is looked for after two.
    Frames(2);
    EXPECT_EQ(b.highlightedTab, 3);
    EXPECT_TRUE(b.tabPunchTween.IsActive());
    // The hub tab leads back: the browser hides and the hub, still shown beneath, punches its clan tab.
    ASSERT_TRUE(hub().object().ActiveInHierarchy());
    // Checked before the press, so the tween found running afterwards must come from it.
    EXPECT_FALSE(hub().tabPunchTween.IsActive());
    b.OnHomeTabPress();
    EXPECT_FALSE(b.object().ActiveInHierarchy());
    Frames(2);
    EXPECT_TRUE(hub().tabPunchTween.IsActive());
    EXPECT_GT(hub().clanTabGlow->color.a, hub().clanTabGlowColor.a) << "its glow lit";
}

// Typing copies both texts into their emoji displays and raises a flag for each. The frame update
// then clears a display, and lowers its flag, once the field behind it is empty.
TEST_F(ClanCreationOnline, TheEmojiDisplaysMirrorBothFieldsAndClearOnceAFieldIsEmpty) {
    StartForm(json::object(), 1000, 1000);
    ClanCreationOptionsUI& f = form();
    f.nameInput->SetText("Wolves");
    f.descriptionInput->SetText("We howl");
    EXPECT_EQ(f.nameEmojiText->text(), "Wolves");
    EXPECT_EQ(f.descriptionEmojiText->text(), "We howl");
    EXPECT_TRUE(f.needscleara && f.needsclearb);
    // A frame with text in both fields must leave the flags raised; they wait for an empty field,
    // not just for the next frame.
    client->eng.Step();
    EXPECT_TRUE(f.needscleara && f.needsclearb) << "neither field is empty";
    // Empties the field without the change callback, so ValueChanged does not run and the frame
    // update has to notice the empty text itself.
    f.nameInput->SetTextWithoutNotify("");
    client->eng.Step();
    EXPECT_FALSE(f.needscleara);
    EXPECT_EQ(f.nameEmojiText->text(), "");
    // The two fields are handled apart: clearing the name leaves the description's flag and text
    // alone.
    EXPECT_TRUE(f.needsclearb);
    EXPECT_EQ(f.descriptionEmojiText->text(), "We howl");
}

// Needs no client, since the conversion is a static function of the key. A key that is empty or
// has an unknown prefix falls back to International without a code, not to All, so a bad key does
// not read as any location.
TEST(BrowseClansLocation, KeysBecomeTypeAndCode) {
    using T = SDD::ClanLocationType;
    struct Case {
        std::string key;
        T type;
        std::string code;
    } cases[] = {
        {"_International", T::International, ""}, {"_Any", T::All, ""},       {"Continent_EU", T::Continent, "EU"},
        {"Country_DE", T::Country, "DE"},         {"", T::International, ""}, {"Planet_X", T::International, ""},
    };
    for (const Case& c : cases) {
        const auto [type, code] = BrowseClansScreen::GetLocationInfo(c.key);
        EXPECT_EQ(type, c.type) << c.key;
        EXPECT_EQ(code, c.code) << c.key;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
