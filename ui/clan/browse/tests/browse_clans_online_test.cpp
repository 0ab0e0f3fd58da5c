// The clan browser on a logged-in client against the fake game server: the default search with
// and without a country, the search button's cases (a name with the options collapsed, the
// criteria expanded, a continent, an empty text), nothing sent offline, the reply's rows under the
// options row, the criteria's steps and typed values, and the one information lookup at a time.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/shop.h"
#include "ui/clan/info/clan_info.h"
#include "ui/clan/browse/clan_creation.h"
#include "ui/clan/browse/browse_clans.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

constexpr const char* kDefaultSearch = "clans/defaultclansearch/session-1";
constexpr const char* kSearch = "clans/searchclans/session-1";

json ClanJson(std::string id, std::string name, int score, int members, int recruitment = 0) {
    json m = json::object();
    for (int i = 0; i < members; ++i) m["pp-" + id + std::to_string(i)] = 0;
    return {{"id", id}, {"Name", name}, {"Score", score}, {"Members", m}, {"Recruitment", recruitment}};
}

class BrowseClansOnline : public ::testing::Test {
protected:
    void Start(const json& info) {
        json player = {{"PublicProfileID", "pp-1"}, {"PlayerProgress", {{"Level", 3}}}};
        if (!info.is_null()) player["Info"] = info;
        client.emplace(server);
        ScriptLogin(server, {{"Player", player}});
        server.Standing(kDefaultSearch, Answer::Json({{"Clans", json::array()}}));
        server.Standing(kSearch, Answer::Json({{"Clans", json::array()}}));
        MenuScreens screens = HeadlessMenuScreens();
        screens.clan = ClanPageScreen();
        client->mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        ASSERT_TRUE(client->LogIn());
        ASSERT_TRUE(client->BuildUI());
        pmc().mainMenu->clanScreen->Initialize(&pmc());
    }
    PlayerModelCoordinator& pmc() { return *client->pmc(); }
    BrowseClansScreen& browser() { return dynamic_cast<BrowseClansScreen&>(*pmc().mainMenu->clanScreen->clanBrowser); }
    // The browser shown on the clan page, as the footer's clan button shows it.
    void ShowOnClanPage() {
        pmc().mainMenu->currentPage = 3;
        browser().Show();
    }
    ::testing::AssertionResult WaitFor(const char* path, size_t count) {
        return client->RunUntil([&] { return server.RequestsTo(path).size() >= count; });
    }
    Platform::Testing::RecordedRequest Last(const char* path) { return server.RequestsTo(path).back(); }

    FakeGameServer server;
    std::optional<LoggedInClient> client;
};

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
        client.reset();
    }
}

TEST_F(BrowseClansOnline, TheSearchButtonSendsTheNameOrTheCriteria) {
    struct Case {
        const char* what;
        bool expanded;
        std::string text, location;
        SDD::ClanRecruitmentSearch recruitment;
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
    size_t searches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        browser().optionsCollapsed = !c.expanded;
        browser().clanSearchInput->SetText(c.text);
        browser().locationString = c.location;
        browser().recruitmentSearch = c.recruitment;
        browser().OnSearchPress();
        ASSERT_TRUE(WaitFor(kSearch, ++searches));
        const auto sent = Last(kSearch);
        for (const auto& [name, value] : c.fields) EXPECT_EQ(sent.Field(name), value) << name;
    }
    // Collapsed with an empty text: the default search again.
    browser().optionsCollapsed = true;
    browser().clanSearchInput->SetText("");
    browser().OnSearchPress();
    ASSERT_TRUE(WaitFor(kDefaultSearch, 2));
    EXPECT_EQ(server.RequestsTo(kSearch).size(), searches);
}

TEST_F(BrowseClansOnline, OfflineNothingIsSentAndTheSearchStillCountsAsMade) {
    Start({{"CountryCode", "DE"}});
    client->master()->offlineMode = true;
    browser().optionsCollapsed = false;
    ShowOnClanPage();
    browser().RunDefaultSearch("");
    client->RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.RequestsTo(kDefaultSearch).empty());
    EXPECT_TRUE(browser().initialSearchMade);
    EXPECT_TRUE(browser().loadingImage->ActiveSelf());
    EXPECT_FALSE(browser().optionsCollapsed) << "an offline show leaves the options alone";
}

TEST_F(BrowseClansOnline, TheReplyListsTheClansByScoreUnderTheOptionsRow) {
    Start({{"CountryCode", "DE"}});
    server.Standing(kDefaultSearch, Answer::Json({{"Clans", {ClanJson("c1", "Low", 100, 3, 2), ClanJson("c2", "High", 5000, 12, 1)}}}));
    ShowOnClanPage();
    EXPECT_TRUE(browser().loadingImage->ActiveSelf());
    ASSERT_TRUE(client->RunUntil([&] { return browser().list->entryData->size() == 3; }));
    EXPECT_FALSE(browser().loadingImage->ActiveSelf());
    EXPECT_FALSE(browser().noResultsContainer->ActiveSelf());
    const auto& entries = *browser().list->entryData;
    ASSERT_NE(dynamic_cast<AdvancedOptionsEntry*>(entries[0].get()), nullptr);
    EXPECT_EQ(entries[0]->UiPrefabIndex, 1);
    EXPECT_EQ(*dynamic_cast<ClanEntry&>(*entries[1]).Clan.Name, "High");
    EXPECT_EQ(*dynamic_cast<ClanEntry&>(*entries[2]).Clan.Name, "Low");
    client->RunFor(std::chrono::milliseconds(50));
    std::vector<ClanEntryUI*> rows;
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
    ASSERT_TRUE(client->RunUntil([&] { return browser().list->entryData->size() == 1; }));
    EXPECT_TRUE(browser().noResultsContainer->ActiveSelf());
    EXPECT_NE(dynamic_cast<AdvancedOptionsEntry*>(browser().list->entryData->front().get()), nullptr);
}

TEST_F(BrowseClansOnline, ARowLooksItsClanUpOnceAndAFailedLookupLetsTheRowsOpenAgain) {
    Start({{"CountryCode", "DE"}});
    server.Standing(kDefaultSearch, Answer::Json({{"Clans", {ClanJson("c1", "One", 100, 3)}}}));
    server.Sequence("clans/getclaninfo/c1/session-1", {Answer::Status(500), Answer::Json({{"clan", {{"id", "c1"}}}})});
    ShowOnClanPage();
    ClanEntryUI* row = nullptr;
    ASSERT_TRUE(client->RunUntil([&] {
        for (const auto& r : browser().list->entryUIs)
            if ((row = dynamic_cast<ClanEntryUI*>(r.get()))) return true;
        return false;
    }));
    ClanEntryUI::outstandingClanInfoRequest = false;
    row->OnClick();
    row->OnClick();   // while the lookup is under way: nothing
    EXPECT_TRUE(ClanEntryUI::outstandingClanInfoRequest);
    ASSERT_TRUE(client->RunUntil([&] { return !ClanEntryUI::outstandingClanInfoRequest; }));
    EXPECT_EQ(server.RequestsTo("clans/getclaninfo/c1/session-1").size(), 1u);
    // The refused lookup cleared the flag: the next press asks again and opens the information.
    row->OnClick();
    ASSERT_TRUE(WaitFor("clans/getclaninfo/c1/session-1", 2));
    ASSERT_TRUE(client->RunUntil([&] { return !ClanEntryUI::outstandingClanInfoRequest; }));
    auto& page = dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen);
    auto* info = dynamic_cast<ClanInfoScreen*>(page.clanInfo.get());
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(client->RunUntil([&] { return info->clanInfo != nullptr; }));
    EXPECT_TRUE(info->object().ActiveInHierarchy());
    EXPECT_EQ(info->clanInfo->clan->id, "c1");
}

TEST_F(BrowseClansOnline, TheCriteriaStepAndWrapAndTypedValuesAreClampedOrMatched) {
    Start({{"CountryCode", "DE"}});
    BrowseClansScreen& b = browser();
    // Members 40 and 40: the minimum's plus wraps to 1, the maximum's minus to 50.
    b.minMembers = 40;
    b.maxMembers = 40;
    b.OnMinMemberIncrementPress();
    EXPECT_EQ(b.minMembers, 1);
    b.minMembers = 40;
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

    struct Typed {
        const char* field;
        std::string text;
        int minMembers, maxMembers, minScore, maxScore;   // before
        int wantMin, wantMax;                             // members or score indices after
    } typed[] = {
        {"minMembers", "0", 10, 40, 4, 19, 1, 40},
        {"minMembers", "", 10, 40, 4, 19, 1, 40},
        {"minMembers", "45", 10, 40, 4, 19, 40, 40},
        {"maxMembers", "99", 10, 40, 4, 19, 10, 50},
        {"maxMembers", "5", 10, 40, 4, 19, 10, 10},
        {"maxMembers", " +33 ", 10, 40, 4, 19, 10, 33},
        {"maxMembers", "99999999999", 10, 40, 4, 19, 10, 10},   // beyond 32 bits: 0, then clamped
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
        b.minMembers = t.minMembers;
        b.maxMembers = t.maxMembers;
        b.minScoreIndex = t.minScore;
        b.maxScoreIndex = t.maxScore;
        const std::string field = t.field;
        const bool score = field.find("Score") != std::string::npos;
        const int32_t value = AdvancedOptionsUI::ReadTypedValue(t.text, score);
        if (field == "minMembers") b.OnMinPlayersSet(value);
        if (field == "maxMembers") b.OnMaxPlayersSet(value);
        if (field == "minScore") b.OnMinScoreSet(value);
        if (field == "maxScore") b.OnMaxScoreSet(value);
        EXPECT_EQ(score ? b.minScoreIndex : b.minMembers, t.wantMin);
        EXPECT_EQ(score ? b.maxScoreIndex : b.maxMembers, t.wantMax);
    }
    // The score steps: the minimum wraps at the maximum index, the maximum at 41 back to the minimum.
    b.minScoreIndex = 4;
    b.maxScoreIndex = 41;
    b.OnMaxScoreIncrementPress();
    EXPECT_EQ(b.maxScoreIndex, 4);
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
    void StartForm(const json& info, int gold, int cost) {
        Start(info);
        pmc().player->PlayerProgress->Gold = gold;
        SDD::MetaRuleset& meta = *client->master()->MetaRuleset;
        meta.clanRuleset.emplace();
        meta.clanRuleset->creationGoldCost = cost;
        meta.StoreRules.emplace();
        meta.StoreRules->GoldPerGem = 10;
        page().ShowClanCreation();
    }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen); }
    ClanCreationOptionsUI& form() { return *page().clanCreation; }
    HeadlessPurchaseCoinsForGemsPopup& gemsPopup() {
        return dynamic_cast<HeadlessPurchaseCoinsForGemsPopup&>(*PurchaseCoinsForGemsPopup::instance(client->engine()));
    }
};

TEST_F(ClanCreationOnline, TheFormSendsItsChoicesAndTheTierLessOne) {
    struct Case {
        json info;
        std::string locationType, location;
    } cases[] = {
        {json::object(), "International", ""},
        {{{"CountryCode", "DE"}}, "Country", "DE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info.dump());
        const size_t before = server.RequestsTo("clans/createclan/session-1").size();
        StartForm(c.info, 1000, 1000);
        ASSERT_TRUE(form().isShowing());
        EXPECT_TRUE(form().createButton->ActiveSelf());
        EXPECT_FALSE(form().saveButton->ActiveSelf());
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
        EXPECT_EQ(sent.Field("recruitment"), "Closed");
        EXPECT_EQ(sent.Field("useGems"), "False");
        EXPECT_FALSE(form().isShowing()) << "the form closes once the request is on its way";
        client.reset();
    }
}

TEST_F(ClanCreationOnline, AnEmptyNameIsRefusedAndMissingGoldAsksForGems) {
    StartForm(json::object(), 999, 1000);
    form().nameInput->SetText("");
    form().CreateClan();
    EXPECT_EQ(client->Calls("MainMenuUI.ShowFloatingText").size(), 1u);
    EXPECT_TRUE(form().isShowing());
    form().nameInput->SetText("Wolves");
    form().CreateClan();
    ASSERT_EQ(gemsPopup().asked, std::vector<int32_t>{1}) << "one gold short: the gems for one gold";
    client->RunFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.RequestsTo("clans/createclan/session-1").empty());
    EXPECT_TRUE(form().isShowing()) << "until the popup's confirmation";
    gemsPopup().okay();
    ASSERT_TRUE(WaitFor("clans/createclan/session-1", 1));
    EXPECT_EQ(Last("clans/createclan/session-1").Field("useGems"), "True");
    EXPECT_FALSE(form().isShowing());
}

TEST_F(ClanCreationOnline, ARefusedCreationTellsTheServersReason) {
    StartForm(json::object(), 1000, 1000);
    server.Standing("clans/createclan/session-1", Answer::Json({{"Succeeded", false}, {"Error", "ClanNameTaken"}}));
    form().nameInput->SetText("Wolves");
    form().CreateClan();
    ASSERT_TRUE(client->RunUntil([&] { return !client->Calls("MainMenuUI.ShowFloatingText").empty(); }));
    EXPECT_NE(client->Calls("MainMenuUI.ShowFloatingText").front().find("ClanNameTaken"), std::string::npos);
    EXPECT_FALSE(pmc().player->ClanID && !pmc().player->ClanID->empty()) << "nothing else changes";
}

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
