// The controller's small services: navigation inside the main menu by keyword, the native
// alerts' button actions, the location names of the clan screens, the chest artwork the meta
// rules point to, and the timed test download.

#include <array>

#include "app/game_master.h"
#include "platform/net/web_download.h"
#include "platform/text/localization.h"
#include "server/server_paths.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Clean-up, lookup and saving all pass this folder name; if they differed, saved artwork would
// never be found again.
constexpr std::string_view ChestImageFolder = "chests";

// The countries of the location list in the order the clan screens show them (two letters each).
constexpr std::string_view CountryCodes =
    "AFAXALDZASADAOAIAQAGARAMAWAUATAZBSBHBDBBBYBEBZBJBMBTBOBABWBVBRIOVGBNBGBFBIKHCMCACVKYCFTDCLCNCXCCCOKM"
    "CGCDCKCRCIHRCUCYCZDKDJDMDOECEGSVGQEREEETFKFOFJFIFRGFPFTFGAGMGEDEGHGIGRGLGDGPGUGTGGGNGWGYHTHMHNHKHUIS"
    "INIDIRIQIEIMILITJMJPJEJOKZKEKIKWKGLALVLBLSLRLYLILTLUMKMOMGMWMYMVMLMTMHMQMRMUYTMXFMMDMCMNMEMSMAMZMMNA"
    "NRNPNLANNCNZNINENGNUNFKPMPNOOMPKPWPSPAPGPYPEPHPNPLPTPRQARERORURWBLSHKNLCMFPMVCWSSMSTSASNRSSCSLSGSKSI"
    "SBSOZAKRSSESLKSDSRSJSZSECHSYTWTJTZTHTLTGTKTOTTTNTRTMTCTVUGUAAEGBUSUMVIUYUZVUVAVEVNWFEHYEZMZW";
// Catches a dropped or doubled letter when the table is edited, since one missing letter would
// shift every later pair. The 246 pairs and the 7 region keys make up the 253 entries of the list.
static_assert(CountryCodes.size() == 2 * 246);

// These are complete localization keys, used as they stand, while the country pairs get their
// prefix when the list is built.
constexpr std::array<std::string_view, 7> RegionKeys = {"_International", "Continent_AF", "Continent_AS",
                                                        "Continent_EU",   "Continent_NA", "Continent_OC",
                                                        "Continent_SA"};

enum class ShopSection { None, Gold, Gems, Chests, Deals };

}  // namespace

// ---------------------------------------------------------------------------------------------
// Navigation

void GameMaster::DoAppNavigation(std::string_view location) {
    // The menu can be absent, and then the keyword is dropped, not kept for later.
    MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (!menu) return;
    // Turns to the shop page, then raises the flag of the wanted section on the menu; the
    // scrolling to that section isn't done here. None raises no flag, so plain "SHOP" only turns
    // the page.
    const auto shop = [menu](ShopSection section) {
        menu->ScrollToShopPage(false);
        switch (section) {
        case ShopSection::Gold: menu->scrollToGold = true; break;
        case ShopSection::Gems: menu->scrollToGems = true; break;
        case ShopSection::Chests: menu->scrollToChests = true; break;
        case ShopSection::Deals: menu->scrollToDeals = true; break;
        case ShopSection::None: break;
        }
    };
    // The battle page is turned to even when its replay popup doesn't exist. The popup is shown
    // before its list is selected.
    const auto replays = [menu](bool featured) {
        menu->ScrollToBattlePage();
        ReplayUI* list = menu->battleScreen ? menu->battleScreen->replayPopup.get() : nullptr;
        if (!list) return;
        list->Show();
        if (featured) {
            list->SelectFeatured(false);
        } else {
            list->SelectReplays(false);
        }
    };
    // May be null: the deck keywords still turn to the page and skip only the steps that need the
    // builder.
    DeckBuildingUI* deck = menu->deckBuilder.get();

    // Whole strings are compared, so "SHOP" doesn't catch "SHOP:GOLD" and the order of the
    // branches is free.
    if (location == "SHOP") {
        shop(ShopSection::None);
    } else if (location == "SHOP:GOLD") {
        shop(ShopSection::Gold);
    } else if (location == "SHOP:GEMS") {
        shop(ShopSection::Gems);
    } else if (location == "SHOP:CHESTS") {
        shop(ShopSection::Chests);
    } else if (location == "SHOP:CARDS") {
        // The keyword says CARDS, but the section it opens is the deals.
        shop(ShopSection::Deals);
    } else if (location == "DECK") {
        menu->ScrollToDeckBuildingPage();
    } else if (location == "DECK:WARRIORS:COMINGSOON") {
        menu->ScrollToDeckBuildingPage();
        if (deck) {
            deck->ShowUnitScreen(false);
            if (deck->warriorTabUI) deck->warriorTabUI->AdjustScrollToComingSoon();
        }
    } else if (location == "DECK:SPELLS:COMINGSOON") {
        menu->ScrollToDeckBuildingPage();
        if (deck && deck->spellTabUI) deck->spellTabUI->AdjustScrollToComingSoon();
    } else if (location == "CLANS") {
        menu->ScrollToClanPage();
    } else if (location == "CHALLENGES") {
        menu->ScrollToChallengesPage();
    } else if (location == "LEADERBOARDS") {
        menu->ScrollToBattlePage();
        if (menu->battleScreen) menu->battleScreen->OpenLeaderboard();
    } else if (location == "REPLAYS:PLAYER") {
        replays(false);
    } else if (location == "REPLAYS:FEATURED") {
        replays(true);
    }
}

void GameMaster::InAppMessageAction(const std::map<std::string, std::string>& actions, std::string_view) {
    // A map holds a key once, so one message navigates at most once.
    for (const auto& [key, value] : actions)
        if (key == "NAV") DoAppNavigation(value);
}

// ---------------------------------------------------------------------------------------------
// Alerts

void GameMaster::alertViewClickedButton(const std::string& buttonTitle) {
    // The button's title is the key, so it must match the text the action was stored under. An
    // unknown title or an empty action is logged and leaves the map as it was.
    const auto found = alertButtonActions.find(buttonTitle);
    if (found == alertButtonActions.end() || !found->second) {
        engine().log().Info("alertButtonActions didn't contain an action for this prompt button: " + buttonTitle);
        return;
    }
    // The action may show the next alert, which replaces the map.
    const std::function<void()> action = std::move(found->second);
    // Clearing has to come before the call: done afterwards, it would wipe the buttons of an alert
    // that the action has just shown. It also drops the actions of this alert's other buttons.
    alertButtonActions.clear();
    action();
}

// ---------------------------------------------------------------------------------------------
// Location names

std::vector<std::pair<std::string, std::string>> GameMaster::GetLocationCodeStrings(Platform::Engine& engine) {
    const auto& localize = Services(engine).localize;
    std::vector<std::pair<std::string, std::string>> names;
    names.reserve(RegionKeys.size() + CountryCodes.size() / 2);
    const auto add = [&](std::string key) {
        // The text is looked up before the key is moved into the list. A key without a translation
        // still gets its entry, so the length of the list doesn't depend on the language.
        std::string text = localize ? localize(key) : Platform::Localization::Of(engine).Get(key);
        names.emplace_back(std::move(key), std::move(text));
    };
    for (const std::string_view key : RegionKeys) add(std::string(key));
    // Steps two letters at a time: i = 0 gives "Country_AF", i = 2 gives "Country_AX".
    for (size_t i = 0; i < CountryCodes.size(); i += 2) add("Country_" + std::string(CountryCodes.substr(i, 2)));
    return names;
}

// ---------------------------------------------------------------------------------------------
// Chest artwork

void GameMaster::CacheChestOverrides() {
    Platform::Engine& eng = engine();
    // Both clean-ups run even when no rules are loaded, and before the lookups below, so an image
    // dropped here counts as missing and is fetched again in the same pass.
    WebAPIRequest::ClearOldImageRecords(eng, ChestImageFolder);
    WebAPIRequest::ClearOversizedImageRecords(eng, ChestImageFolder);
    if (!MetaRuleset || !MetaRuleset->ChestRewardRuleset || !MetaRuleset->ChestRewardRuleset->ChestRewardsV2) return;
    for (const auto& rule : *MetaRuleset->ChestRewardRuleset->ChestRewardsV2) {
        for (const auto* url : {&rule.OpenImageOverrideUrl, &rule.CloseImageOverrideUrl}) {
            // An override that is unset or empty has nothing to fetch.
            if (!*url || (*url)->empty()) continue;
            if (!WebAPIRequest::LoadImageFromCache(eng, **url, ChestImageFolder)) StartRoutine(GetChestImage(**url));
        }
    }
}

// The URL is taken by value because the routine outlives the loop that starts it, and the rules
// holding the original string may be replaced while the download runs.
Platform::Routine GameMaster::GetChestImage(std::string url) {
    Platform::IHttpClient* http = WebAPIRequest::Services(engine()).http;
    if (!http) co_return;
    const std::shared_ptr<Platform::WebDownload> download = Platform::WebDownload::Get(*http, url);
    co_await Platform::WaitFor(download);
    // A failed download saves nothing, so the URL stays uncached and the next CacheChestOverrides
    // tries it again.
    if (download->IsNetworkError() || download->IsHttpError()) co_return;
    WebAPIRequest::SaveImageToCache(engine(), url, download->Data(), ChestImageFolder);
}

// ---------------------------------------------------------------------------------------------
// The test download timer

void GameMaster::InternetSpeedTestUnitEngine(std::shared_ptr<std::string> sb) {
    SharedState& shared = Shared(engine());
    // Refills the countdown before the first run, which takes both its number and the decision to
    // go on from it.
    shared.testTimes = shared.totalTestTimes;
    StartRoutine(InternetSpeedTest(sb));
    // What the runs have collected so far: the first run's line comes once its GET has ended.
    engine().log().Info(*sb);
    std::make_shared<WebTraceMessage>(engine())->Send("Connectivity Test (Engine)", *sb);
}

Platform::Routine GameMaster::InternetSpeedTest(std::shared_ptr<std::string> sb) {
    {
        // The run number comes from the countdown: with a total of 20, testTimes 20 prints "1 of
        // 20" and testTimes 1 prints "20 of 20".
        const SharedState& shared = Shared(engine());
        engine().log().Info("Internet Test " + std::to_string(shared.totalTestTimes - shared.testTimes + 1) + " of " +
                            std::to_string(shared.totalTestTimes));
    }
    Platform::IHttpClient* http = WebAPIRequest::Services(engine()).http;
    // Without an HTTP client the chain ends here, with no line added and no further run started.
    if (!http) co_return;
    Platform::Stopwatch stopwatch(engine().time());
    // Started before the request is created, so the measured time covers the whole exchange.
    stopwatch.Start();
    const std::shared_ptr<Platform::WebDownload> download =
        Platform::WebDownload::Get(*http, WebAPIRequest::serverPaths(engine()).APIUrl + "values");
    co_await Platform::WaitFor(download);
    stopwatch.Stop();
    const std::string elapsed = std::to_string(stopwatch.ElapsedMilliseconds()) + "ms";
    // Only a network error gets the error line; a reply with an HTTP error status is still a
    // completed round trip and gets its time.
    const std::string line =
        download->IsNetworkError() ? "Error: " + download->Error() + "  " + elapsed : "Succcess: " + elapsed;
    engine().log().Info(line);
    *sb += line;
    *sb += '\n';
    SharedState& shared = Shared(engine());
    // The next run starts only once this one has its line, so downloads don't overlap and distort
    // each other's times. The run that brings the countdown from 1 to 0 is the last. The text is
    // handed on by shared pointer, which keeps it alive between runs.
    if (--shared.testTimes > 0) StartRoutine(InternetSpeedTest(std::move(sb)));
}

}  // namespace Quarrystone::Drovn::Game
