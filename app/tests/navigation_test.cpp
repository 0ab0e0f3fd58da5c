// The controller's small services: navigation by keyword, the offer buttons' texts and links,
// the native alerts' actions, the platform name and the location names.

#include <gtest/gtest.h>

#include <set>

#include "app/game_master.h"
#include "app/offer_button.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

// An offline application whose boot scene holds the controller and the headless main menu.
class MenuClient {
public:
    // The services are installed before Boot so that code running during the boot already finds
    // alerts and texts. The localize lambda captures this, so a client must stay where it was
    // constructed for as long as it is in use.
    explicit MenuClient(Platform::DeviceInfo device = {}, bool withMenu = true) : eng({.device = std::move(device)}) {
        GameMaster::Services(engine()) = {.alerts = &alerts, .localize = [this](std::string_view key) {
                                              // The table is read at each call, not copied, so a
                                              // test may fill localized after construction. A key
                                              // without an entry gives an empty text, not the key
                                              // itself.
                                              auto found = localized.find(std::string(key));
                                              return found == localized.end() ? std::string() : found->second;
                                          }};
        // withMenu is captured by value because the registered scene builder outlives the
        // constructor's parameter.
        eng.scenes().Register(0, "Boot", [withMenu](Platform::Scene& scene) {
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            auto& coordinator = root.Add<PlayerModelCoordinator>();
            root.Add<GameMaster>(coordinator, true);
            if (!withMenu) return;
            Platform::GameObject& menu = scene.CreateRoot("MainMenu");
            HeadlessMainMenuTemplate()(menu);
            // The menu is built after the GameMaster component, so the coordinator gets its
            // pointer last. With withMenu false this line is not reached, and menu() and
            // ShopFlags(), which dereference the pointer, must not be used.
            coordinator.mainMenu = *menu.Find<MainMenuUI>();
        });
        eng.Boot(0);
        eng.Step();
        // Drops whatever the boot and the first frame recorded, so calls() starts empty and holds
        // just what the test caused.
        CallLog::Of(engine()).Clear();
    }
    // Members die in reverse order, so alerts and localized are gone before eng is. Emptying the
    // services here keeps the engine's own teardown from reaching either of them.
    ~MenuClient() { GameMaster::Services(engine()) = {}; }

    Platform::Engine& engine() { return eng.engine(); }
    GameMaster& master() { return *GameMaster::instance(engine()); }
    MainMenuUI& menu() { return *master().pmc->mainMenu; }
    const std::vector<std::string>& calls() { return CallLog::Of(engine()).Lines(); }
    // The four shop flags as "gold gems chests deals", each 0 or 1.
    std::string ShopFlags() {
        // Each flag prints as one digit, so a menu with just scrollToGems set gives "0100".
        const MainMenuUI& m = menu();
        return std::to_string(m.scrollToGold) + std::to_string(m.scrollToGems) + std::to_string(m.scrollToChests) +
               std::to_string(m.scrollToDeals);
    }
    size_t LogCount(std::string_view fragment) const {
        size_t n = 0;
        // Counts lines, not occurrences: the comparison adds 0 or 1, so a line holding the
        // fragment twice still counts once.
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    // Declared first so that it is destroyed last, after the alerts and the text table.
    Platform::HeadlessEngine eng;
    Platform::NativeAlerts alerts;
    std::map<std::string, std::string> localized;
};

using Lines = std::vector<std::string>;

// One row: the keyword, the calls it must cause in that order, and the shop flags afterwards. A
// row that leaves out the flags still asserts something, namely that all four stay at 0.
struct NavigationCase {
    std::string keyword;
    Lines calls;
    std::string shopFlags = "0000";
};

const std::vector<NavigationCase>& NavigationCases() {
    // The SHOP rows make the same single call, so only the flags tell them apart. SHOP:CARDS
    // raises the deals flag, the fourth digit; keyword and flag differ in name there.
    static const std::vector<NavigationCase> cases = {
        {"SHOP", {"MainMenuUI.ScrollToShopPage(false)"}},
        {"SHOP:GOLD", {"MainMenuUI.ScrollToShopPage(false)"}, "1000"},
        {"SHOP:GEMS", {"MainMenuUI.ScrollToShopPage(false)"}, "0100"},
        {"SHOP:CHESTS", {"MainMenuUI.ScrollToShopPage(false)"}, "0010"},
        {"SHOP:CARDS", {"MainMenuUI.ScrollToShopPage(false)"}, "0001"},
        {"DECK", {"MainMenuUI.ScrollToDeckBuildingPage()"}},
        {"DECK:WARRIORS:COMINGSOON",
         {"MainMenuUI.ScrollToDeckBuildingPage()", "DeckBuildingUI.ShowUnitScreen(false)",
          "DeckBuildingWarriorTabUI.AdjustScrollToComingSoon()"}},
        {"DECK:SPELLS:COMINGSOON",
         {"MainMenuUI.ScrollToDeckBuildingPage()", "DeckBuildingSpellTabUI.AdjustScrollToComingSoon()"}},
        {"CLANS", {"MainMenuUI.ScrollToClanPage()"}},
        {"CHALLENGES", {"MainMenuUI.ScrollToChallengesPage()"}},
        {"LEADERBOARDS", {"MainMenuUI.ScrollToBattlePage()", "BattleScreenUI.OpenLeaderboard()"}},
        {"REPLAYS:PLAYER", {"MainMenuUI.ScrollToBattlePage()", "ReplayUI.Show()", "ReplayUI.SelectReplays(false)"}},
        {"REPLAYS:FEATURED", {"MainMenuUI.ScrollToBattlePage()", "ReplayUI.Show()", "ReplayUI.SelectFeatured(false)"}},
        // Exact and whole: other cases, spaces, prefixes and extensions do nothing.
        {"shop", {}},
        {"Shop:Gems", {}},
        {" SHOP", {}},
        {"SHOP:", {}},
        {"SHOP:GEMS:MORE", {}},
        {"DECK:WARRIORS", {}},
        {"REPLAYS", {}},
        {"", {}},
    };
    // The static vector is built on the first call and lives until the program ends, so both tests
    // can hold references into it.
    return cases;
}

// Each row gets a fresh client, since recorded calls and raised flags would otherwise carry over:
// the "0100" of SHOP:GEMS could still stand when the SHOP:CHESTS row expects "0010".
TEST(NavigationTest, EachKeywordMovesTheMenuAsItsRowSays) {
    for (const NavigationCase& c : NavigationCases()) {
        SCOPED_TRACE(c.keyword);
        MenuClient client;
        client.master().DoAppNavigation(c.keyword);
        EXPECT_EQ(client.calls(), c.calls);
        EXPECT_EQ(client.ShopFlags(), c.shopFlags);
    }
}

// One client can serve every row because nothing may accumulate. The flags are not compared, as
// reading them needs a menu; the call log belongs to the engine and works without one.
TEST(NavigationTest, WithoutAMainMenuNoKeywordDoesAnything) {
    MenuClient client({}, false);
    for (const NavigationCase& c : NavigationCases()) client.master().DoAppNavigation(c.keyword);
    EXPECT_TRUE(client.calls().empty());
}

TEST(NavigationTest, AnInAppMessageNavigatesByItsNavEntryOnly) {
    MenuClient client;
    // Only the entry under the exact key "NAV" counts. The lower-case "nav", the "OPEN" entry and
    // the second argument each carry a valid keyword, so following any of them would add a call or
    // change the page.
    client.master().InAppMessageAction({{"NAV", "CLANS"}, {"nav", "SHOP"}, {"OPEN", "DECK"}}, "CHALLENGES");
    EXPECT_EQ(client.calls(), Lines{"MainMenuUI.ScrollToClanPage()"});
    client.master().InAppMessageAction({{"NAV", "shop"}}, "");
    // The value "shop" is no keyword, so the log still holds just the clan page call from the
    // first message.
    EXPECT_EQ(client.calls().size(), 1u);
}

TEST(OfferButtonTest, TheThreeFormsGiveTheirLabelAndLink) {
    const std::map<std::string, std::string> table = {{"OfferGems", "More gems"}, {"OfferKey", "Look"}};
    const auto localize = [&](std::string_view key) {
        auto found = table.find(std::string(key));
        // An unknown key leaves the label empty but does not cost the link, as "#Unknown#SHOP"
        // shows.
        return found == table.end() ? std::string() : found->second;
    };
    const struct {
        std::string text;
        OfferButton expected;
    } cases[] = {
        {"#OfferGems#SHOP:GEMS", {"More gems", "SHOP:GEMS"}},
        {"#OfferKey", {"Look", ""}},
        {"#OfferKey#", {"Look", ""}},
        {"#OfferKey#https://drovn.example/sale#tail", {"Look", "https://drovn.example/sale"}},
        {"#Unknown#SHOP", {"", "SHOP"}},
        {"#", {"", ""}},
        {"##SHOP", {"", "SHOP"}},
        {"Buy now#SHOP", {"Buy now", "SHOP"}},
        {"Buy now#", {"Buy now", ""}},
        {"Buy now#SHOP#GOLD", {"Buy now", "SHOP"}},
        {"OfferKey", {"OfferKey", ""}},
        {"", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseOfferButtonText(c.text, localize), c.expected);
    }
}

// A web-style link leaves the offer open whether or not it reaches the opener. For a keyword the
// track id decides: SHOP:GEMS stays under "weekly" and is dismissed under "launch", and so is
// NOWHERE, which moves nothing. An empty link dismisses even under "weekly".
TEST(OfferButtonTest, PressingALinkOpensNavigatesOrDismisses) {
    const struct {
        std::string link;
        std::string trackId;
        OfferPress expected;
        Lines opened;
        Lines calls;
    } cases[] = {
        {"https://drovn.example/sale", "launch", OfferPress::Stays, {"https://drovn.example/sale"}, {}},
        {"market://details?id=drovn.app", "", OfferPress::Stays, {"market://details?id=drovn.app"}, {}},
        {"mailto:help@drovn.example", "", OfferPress::Stays, {"mailto:help@drovn.example"}, {}},
        // Only https:, market: and mailto: reach the opener.
        {"http://drovn.example/sale", "", OfferPress::Stays, {}, {}},
        {"javascript:alert(1).x", "", OfferPress::Stays, {}, {}},
        {"file:///data/prefs.db", "", OfferPress::Stays, {}, {}},
        {"www.drovn.example", "", OfferPress::Stays, {}, {}},
        {"SHOP:GEMS", "weekly", OfferPress::Stays, {}, {"MainMenuUI.ScrollToShopPage(false)"}},
        {"SHOP:GEMS", "launch", OfferPress::Dismissed, {}, {"MainMenuUI.ScrollToShopPage(false)"}},
        {"NOWHERE", "launch", OfferPress::Dismissed, {}, {}},
        {"", "weekly", OfferPress::Dismissed, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // A new client per row, so the opened addresses and menu calls are those of this one
        // press.
        MenuClient client;
        EXPECT_EQ(PressOfferLink(client.master(), c.link, c.trackId), c.expected);
        EXPECT_EQ(client.eng.OpenedUrls(), c.opened);
        EXPECT_EQ(client.calls(), c.calls);
    }
}

TEST(NativeAlertTest, EachButtonRunsItsOwnActionOnceAndAnUnknownButtonIsLogged) {
    MenuClient client;
    GameMaster& master = client.master();
    Lines ran;
    master.ShowNativeAlert("Title", "Text", "Yes", [&] { ran.push_back("yes"); }, "No", [&] { ran.push_back("no"); });
    // Asserted, not merely expected, because the next lines dereference the current alert.
    ASSERT_TRUE(client.alerts.Current());
    EXPECT_EQ(client.alerts.Current()->button1, "Yes");
    EXPECT_EQ(client.alerts.Current()->button2, "No");
    EXPECT_TRUE(client.alerts.Click("No"));
    EXPECT_EQ(ran, Lines{"no"});

    // The alert is gone; a stray callback for it runs nothing and says so.
    master.alertViewClickedButton("Yes");
    EXPECT_EQ(ran, Lines{"no"});
    EXPECT_EQ(client.LogCount("alertButtonActions didn't contain an action for this prompt button: Yes"), 1u);

    // A newer alert replaces the actions of the older one; an action may be absent.
    master.ShowNativeAlert("A", "B", "Retry", [&] { ran.push_back("first retry"); });
    // Both alerts have a "Retry" button, so the text pushed to ran tells whose action was kept.
    master.ShowNativeAlert("C", "D", "Retry", [&] { ran.push_back("second retry"); }, "Later", nullptr);
    EXPECT_TRUE(client.alerts.Click("Later"));
    EXPECT_EQ(client.LogCount("prompt button: Later"), 1u);
    // "Later" had no action, so its click was only logged and the other actions stayed in place;
    // "Retry" therefore still runs. After "No" ran above, by contrast, "Yes" was no longer known.
    master.alertViewClickedButton("Retry");
    EXPECT_EQ(ran, (Lines{"no", "second retry"}));
}

// The first action registers the second alert's actions while the first click is still being
// handled. The old actions must be dropped before the action runs; dropping them afterwards would
// also lose "Done".
TEST(NativeAlertTest, AnActionMayShowTheNextAlert) {
    MenuClient client;
    GameMaster& master = client.master();
    // Counts the runs of the second alert's action, not time.
    int seconds = 0;
    master.ShowNativeAlert("One", "", "Next", [&] {
        master.ShowNativeAlert("Two", "", "Done", [&] { ++seconds; });
    });
    EXPECT_TRUE(client.alerts.Click("Next"));
    ASSERT_TRUE(client.alerts.Current());
    EXPECT_EQ(client.alerts.Current()->title, "Two");
    EXPECT_TRUE(client.alerts.Click("Done"));
    EXPECT_EQ(seconds, 1);
}

// Names are matched exactly. One outside the known families passes through unchanged, as
// LinuxPlayer does, and so does the lower-case windowsplayer.
TEST(DeviceTest, ThePlatformNameFoldsTheDesktopAndIPhoneFamilies) {
    const std::pair<std::string, std::string> cases[] = {
        {"Android", "Android"},         {"WindowsPlayer", "Windows"}, {"WindowsEditor", "Windows"},
        {"OSXPlayer", "Mac"},           {"IPhonePlayer", "iOS"},      {"LinuxPlayer", "LinuxPlayer"},
        {"windowsplayer", "windowsplayer"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        // The device is handed over at construction, so each platform name needs a client of its
        // own.
        MenuClient client({.id = "device-9", .platform = name});
        EXPECT_EQ(client.master().GetPlatform(), expected);
        EXPECT_EQ(client.master().DeviceIdentifier(), "device-9");
    }
}

TEST(LocationNamesTest, TheListHoldsTheRegionsThenTheCountriesInOrder) {
    MenuClient client;
    client.localized = {{"Continent_EU", "Europe"}, {"Country_AN", "Netherlands Antilles"}, {"Country_ZW", "Zimbabwe"}};
    const auto names = GameMaster::GetLocationCodeStrings(client.engine());
    // 253 entries are the international one, six continents and 246 countries, so the countries
    // begin at index 7. Asserted because the fixed indexes below would otherwise read past the
    // end.
    ASSERT_EQ(names.size(), 253u);
    const Lines head = {"_International", "Continent_AF", "Continent_AS", "Continent_EU", "Continent_NA",
                        "Continent_OC",   "Continent_SA", "Country_AF",   "Country_AX",   "Country_AL"};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(names[i].first, head[i]);
    // The countries are not sorted by code: AX comes before AL above, and NL before AN here.
    // Sorting the keys would break these positions.
    EXPECT_EQ(names[159].first, "Country_NL");
    EXPECT_EQ(names[160].first, "Country_AN");
    EXPECT_EQ(names[251].first, "Country_ZM");
    EXPECT_EQ(names.back().first, "Country_ZW");
    // A set drops duplicates, so a size equal to the list's proves that no key occurs twice.
    std::set<std::string> keys;
    for (const auto& [key, text] : names) keys.insert(key);
    EXPECT_EQ(keys.size(), 253u);

    EXPECT_EQ(names[3].second, "Europe");
    EXPECT_EQ(names[160].second, "Netherlands Antilles");
    EXPECT_EQ(names.back().second, "Zimbabwe");
    // An entry without a localized text stays in the list with an empty one; it is not left out.
    EXPECT_EQ(names[0].second, "");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
