// The battle page's banner carousel in the menu scene on both backends: which offers it holds
// (none valid, a failed image, tutorials), the advance after 10 s of real time since its last
// move, and the freezes of a banner purchase and its reward. The pictures come from the fake
// game server's file store.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/headless/tutorial.h"
#include "presentation/tutorial.h"
#include "ui/menu/banner_carousel/banner_adapter.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "presentation/headless/shop.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// A 4 by 4 PNG of one opaque red, the banners' picture.
constexpr uint8_t kBannerPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xB8, 0xA3, 0x61, 0xF4, 0x1F, 0x19, 0x33, 0x90, 0x2E, 0x00, 0x00, 0xAD, 0x88,
    0x23, 0x51, 0x63, 0x04, 0x15, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The banners' pictures come from the fake game server's file store, "/banners/<track>.png".
class BannerCarousel : public MenuSceneTest {
protected:
    // `entries` first: the real main menu, say.
    explicit BannerCarousel(std::function<void(ClientKit&)> entries = {}, ScreenConfig config = {.width = 360, .height = 640})
        : MenuSceneTest(
              [entries](ClientKit& kit) {
                  if (entries) entries(kit);
                  // Set after the entries have run, so this template replaces any battle screen
                  // they put in the same slot.
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
              },
              std::move(config)) {
        // The base class has already built the scene when this body runs, so the answers and the
        // server's address are put in place here, before the page is initialised. All four tracks
        // get the same bytes; tests tell the pictures apart by path.
        for (const char* track : {"shopa1", "shopa2", "shopa3", "shopa4"})
            server.Standing(std::string("/banners/") + track + ".png", Testing::Answer::Text(std::string(std::begin(kBannerPng), std::end(kBannerPng))));
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
        WebAPIRequest::SetUpHttpClient(screen.engine());
        master().offlineMode = false;   // online: the banners' pictures come from the file store
        page().Initialize(master().pmc.get());
        // Drops the offers the player record came with. The page is not redrawn here, so a test
        // sees its own offers in the strip after it calls RefreshUI().
        offers().clear();
    }
    // The address an offer carries lies under "images/", while the server answers and counts the
    // banner's request under "/banners/". Picture("shopa1") ends in "images/shopa1.png" and is
    // fetched as "/banners/shopa1.png". Compare failed addresses with the first form and requests
    // with the second.
    std::string Picture(const std::string& track) { return server.FileStoreBase() + "images/" + track + ".png"; }
    // Runs before the base takes the scene down, so a tutorial set by a test is no longer active
    // by then.
    ~BannerCarousel() override { TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::None; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    // The reference cast throws if the slot holds some other screen, so a wrong kit fails at once
    // and not as a null page later.
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    // Keyed by track. The player, its offer state and the map must all be present, as nothing is
    // checked on the way.
    Json::OrderedMap<std::string, SDD::CurrentOffer>& offers() { return *master().pmc->player->OfferState->CurrentOffers; }
    // Every offer has a picture address (an offer without one has no banner).
    void Offer(const std::string& track, const std::string& text, std::string image = "") {
        // The track is the key, so a second call for the same track replaces the first offer. A
        // test that needs a type, a price or end times changes the stored entry afterwards, before
        // the refresh.
        SDD::CurrentOffer offer;
        offer.Offer = track + "-offer";
        offer.Track = track;
        offer.ButtonText = text;
        offer.ImageURL = image.empty() ? Picture(track) : image;
        offers()[track] = offer;
    }
    // Reads the adapter's items and not the player's offers, so it tells what the last rebuild put
    // in the strip. That difference is what the tests of the freezes rely on. An item without an
    // offer is the placeholder and reads "(empty)".
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const BannerItem& item : page().bannerAdapter->Items())
            titles.push_back(item.offer ? item.offer->ButtonText.value_or("") : "(empty)");
        return titles;
    }
    InfinitePageScroller& scroller() { return *page().bannerScroll; }
    // An empty result covers several states: no page in view, a hidden page, or a page that is no
    // offer banner, such as the placeholder. Use ShownBanner() or ShownPlaceholder() in
    // OfferBanners where these must be told apart.
    std::string Shown() {
        Platform::GameObject* shown = scroller().ShownPage();
        if (!shown || !shown->ActiveSelf()) return "";
        const auto* banner = shown->FindInChildren<BattleScreenBannerUI>(true);
        return banner && banner->offer ? banner->offer->ButtonText.value_or("") : "";
    }
    // Seconds of frames at 0.05 s.
    void Run(float seconds) { screen.Step(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }

    // As a member of the derived fixture it is made after the base's screen and destroyed before
    // it.
    Testing::FakeGameServer server;
};

// Each case redraws the same page, so the offers and the failed addresses are reset every time. In
// the second case the offers go in as C, A, X and come out as A, C: the order is that of the home
// tracks and not of insertion, and "other" is no home track.
TEST_P(BannerCarousel, ItHoldsTheValidOffersOfTheHomeTracksInOrderOrThePlaceholder) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> offers;   // track, text
        std::vector<std::string> badImageURLs;   // the tracks whose picture failed
        std::vector<std::string> titles;
    } cases[] = {
        {"no offer", {}, {}, {"(empty)"}},
        {"the home tracks in their order", {{"shopa3", "C"}, {"shopa1", "A"}, {"other", "X"}}, {}, {"A", "C"}},
        {"a failed image", {{"shopa1", "A"}, {"shopa2", "B"}}, {"shopa1"}, {"B"}},
        {"only failed images", {{"shopa1", "A"}}, {"shopa1"}, {"(empty)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offers().clear();
        for (const auto& [track, text] : c.offers) Offer(track, text);
        // The failed addresses are shared by the whole engine and outlive a refresh, so they must
        // be cleared between cases. The test fills the list by hand in place of a real failed
        // download, with the full address the offer carries, and does so before RefreshUI() reads
        // it.
        std::vector<std::string>& bad = BattleScreenBannerAdapter::shared(screen.engine()).badImageURLs;
        bad.clear();
        for (const std::string& track : c.badImageURLs) bad.push_back(Picture(track));
        page().RefreshUI();
        EXPECT_EQ(Titles(), c.titles);
    }
}

TEST_P(BannerCarousel, TutorialsShowThePlaceholderAndTheFirstMatchKeepsTheItems) {
    Offer("shopa1", "A");
    Offer("shopa2", "B");
    page().RefreshUI();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::TutorialFirstMatch;
    page().RefreshUI();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"})) << "not rebuilt during the first match";
    TutorialUI::shared(screen.engine()).activeTutorial = SDD::Tutorial::TutorialFirstMetagame;
    page().RefreshUI();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"})) << "without a tutorial display the offers stay";
    // Between this refresh and the previous one nothing changes but the presence of a tutorial
    // display. The active tutorial alone does not bring the placeholder; it takes both.
    screen.engine().CreateObject("TutorialUI").Add<HeadlessTutorialUI>();
    page().RefreshUI();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"(empty)"})) << "during a tutorial, the placeholder only";
}

TEST_P(BannerCarousel, TwoOffersAdvanceTenSecondsOfRealTimeAfterTheLastMove) {
    Offer("shopa1", "A");
    Offer("shopa2", "B");
    page().RefreshUI();
    ASSERT_EQ(Shown(), "A");
    // 9.5 s are 190 frames of 0.05 s, just short of the ten seconds.
    Run(9.5f);
    EXPECT_EQ(Shown(), "A");
    EXPECT_FALSE(scroller().IsMoving());
    Run(1);
    // By now 10.5 s have passed. The turn takes some frames, so both a strip still moving and one
    // already on B are accepted; the next second lets it land.
    EXPECT_TRUE(scroller().IsMoving() || Shown() == "B") << "past 10 s it steps";
    Run(1);
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(scroller().CurrentIndex(), 1);
    // Long enough for the next ten-second wait and the turn after it. With two items, the step
    // after index 1 leads back to index 0.
    Run(10.5f);
    EXPECT_EQ(Shown(), "A") << "past the end it wraps";
    // The same offers again leave the carousel where it is.
    const double moved = scroller().LastMoveTime();
    // An unchanged move time shows that a refresh with equal offers neither rebuilds the strip nor
    // restarts its wait. Otherwise frequent redraws could put the advance off for good.
    page().RefreshUI();
    EXPECT_EQ(scroller().LastMoveTime(), moved);
}

TEST_P(BannerCarousel, OnePlaceholderNeverAdvances) {
    page().RefreshUI();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"(empty)"}));
    // 12 s is past the ten at which two offers would have turned, so the strip stands still for
    // want of a second item.
    Run(12);
    EXPECT_EQ(scroller().CurrentIndex(), 0);
    EXPECT_FALSE(scroller().IsMoving());
}

TEST_P(BannerCarousel, APurchaseFreezesItAndItsRewardRebuildsItAtTheEnd) {
    Offer("shopa1", "A");
    Offer("shopa2", "B");
    page().RefreshUI();
    // A failed purchase: frozen while pending, then it runs again and a redraw rebuilds it.
    page().SetPendingPurchase(true);
    // Longer than the ten-second wait, so an unfrozen strip would have turned to B.
    Run(12);
    EXPECT_EQ(Shown(), "A") << "frozen while the purchase is out";
    // The offers are cut down to B while the purchase is out. A rebuild would give just B, so
    // still finding A and B proves that the refresh was held back.
    offers().clear();
    Offer("shopa2", "B");
    page().RefreshUI();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"})) << "nor rebuilt";
    page().SetPendingPurchase(false);
    // The redraw is asked for again once the purchase is over, as the one made during the freeze
    // left the strip alone.
    page().RefreshUI();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B"}));
    // A bought offer: frozen while its reward shows, rebuilt when the reward is done.
    Offer("shopa1", "A");
    page().RefreshUI();
    page().SetPendingPurchase(true);
    // The purchase ends before the reward begins, so from here on the reward flag alone keeps the
    // strip frozen.
    page().SetPendingPurchase(false);
    page().SetRewardAnimating(true);
    offers().clear();
    Offer("shopa2", "B");
    Run(12);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(scroller().CurrentIndex(), 0) << "frozen while the reward shows";
    // No RefreshUI() follows: ending the reward rebuilds the strip by itself, which is how the
    // bought offer leaves it.
    page().FinishSpecialOfferRewardAnimation();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B"})) << "the bought offer has left";
    // A second end with no reward showing must do no harm and leave the flag off.
    page().FinishSpecialOfferRewardAnimation();
    EXPECT_FALSE(page().bannerOfferRewardAnimating);
}

// The offer banners themselves: their pictures, prices and countdowns, failed pictures, the
// placeholder's address, the comparison by picture address and a claim short of gold.
class OfferBanners : public BannerCarousel {
protected:
    // Two ways to fail: "missing" is refused with a 404, while "junk" arrives well but cannot be
    // decoded as a picture. The last two answers serve the placeholder, first at its default
    // address and then at the one the store rules name.
    OfferBanners() {
        server.Standing("/banners/missing.png", Testing::Answer::Status(404));
        server.Standing("/banners/junk.png", Testing::Answer::Text("these bytes are no picture"));
        server.Standing("/z83-offerset/global/production/images/header_default.png",
                        Testing::Answer::Text(std::string(std::begin(kBannerPng), std::end(kBannerPng))));
        server.Standing("/home/banner.png", Testing::Answer::Text(std::string(std::begin(kBannerPng), std::end(kBannerPng))));
    }
    // Counts from the client's own UTC clock and not from the machine's, so the end times fit the
    // clock the game master gives. In(120) lies two minutes ahead and In(-1) a second in the past.
    DateTime In(double seconds) {
        return DateTime(ToDateTime(master().ClientTimeUTC()).Ticks() + static_cast<int64_t>(seconds * DateTime::TicksPerSecond),
                        DateTimeKind::Utc);
    }
    // Unlike Shown(), this also returns a banner that has hidden itself, so a test can check that
    // it is hidden. It is null when the page in view is no offer banner.
    BattleScreenBannerUI* ShownBanner() {
        Platform::GameObject* shown = scroller().ShownPage();
        return shown ? shown->FindInChildren<BattleScreenBannerUI>(true) : nullptr;
    }
    BattleScreenEmptyBannerUI* ShownPlaceholder() {
        Platform::GameObject* shown = scroller().ShownPage();
        return shown ? shown->FindInChildren<BattleScreenEmptyBannerUI>(true) : nullptr;
    }
    // Frames, with real time for the loopback server, until `done`.
    template <class P>
    bool RunUntil(P done, int frames = 2000) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more at the end for the last frame's effect. It runs many times and should change
        // nothing. 2000 frames of 0.02 s are 40 s of scene time, enough for a strip of several
        // offers to turn, but may take little more than 2 s of real time. The pause gives the
        // server's replies time to arrive, which stepping the clock alone would not.
        for (int i = 0; i < frames && !done(); ++i) {
            screen.Step(1, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    size_t Requests(std::string_view path) { return server.RequestsTo(path).size(); }
};

TEST_P(OfferBanners, ABannerShowsItsBannerPictureItsPriceAndItsCountdownByTimerMode) {
    Offer("shopa1", "A");
    SDD::CurrentOffer& offer = offers()["shopa1"];
    offer.Type = SDD::OfferPurchaseType::Gem;
    offer.quantity = 30;
    offer.TimerMode = SDD::OfferTimerMode::Minimum;
    // KeepUntil is the nearer end, 120 s against 3600 s. Further down it alone is moved into the
    // past, and the banner hides although End is still far off: Minimum goes by the earlier of the
    // two.
    offer.KeepUntil = In(120);
    offer.End = In(3600);
    page().RefreshUI();
    // The picture arrives some frames after the refresh, so the checks wait for its texture.
    ASSERT_TRUE(RunUntil([&] { return ShownBanner() && ShownBanner()->image->runtimeTexture; }));
    BattleScreenBannerUI& banner = *ShownBanner();
    EXPECT_TRUE(banner.object().ActiveSelf());
    EXPECT_EQ(Requests("/banners/shopa1.png"), 1u) << "the banner picture, not the offer's";
    EXPECT_TRUE(banner.priceGoldGemGroup->ActiveSelf());
    EXPECT_TRUE(banner.gemImage->ActiveSelf());
    EXPECT_FALSE(banner.goldImage->ActiveSelf());
    EXPECT_EQ(banner.priceGoldGem->text(), "30");
    EXPECT_TRUE(banner.timeGroup->ActiveSelf()) << "Minimum counts down";
    EXPECT_FALSE(banner.timeText->text().empty());
    // Only a backend that draws can be asked for a colour. The middle of the strip must show the
    // picture's red, give or take 12.
    if (screen.HasPixels()) {
        const Rgb picture = screen.PixelIn("BattleScreenUI/Foreground/Banners/Scroll", {0.5f, 0.5f});
        EXPECT_TRUE(Near(picture, {220, 40, 50}, 12)) << picture;
    }
    // The countdown runs out at KeepUntil: the banner hides itself within a second.
    banner.offer->KeepUntil = In(-1);
    EXPECT_TRUE(RunUntil([&] { return !banner.object().ActiveSelf(); }, 3000));

    // With TimerMode Off there is no countdown and the banner never hides by time.
    offers().clear();
    Offer("shopa2", "B");
    offers()["shopa2"].TimerMode = SDD::OfferTimerMode::Off;
    page().RefreshUI();
    // A texture alone would not do, as the first offer's picture could still be on show. Its name
    // must end in the second offer's path.
    ASSERT_TRUE(RunUntil([&] {
        const BattleScreenBannerUI* shown = ShownBanner();
        return shown && shown->image->runtimeTexture && shown->image->runtimeTexture->name.ends_with("/banners/shopa2.png");
    }));
    EXPECT_FALSE(ShownBanner()->timeGroup->ActiveSelf());
    // Well past the second within which a banner that has run out hides itself.
    Run(3);
    EXPECT_TRUE(ShownBanner()->object().ActiveSelf());
}

TEST_P(OfferBanners, AFailedBannerPictureHidesItsBannerAndKeepsItsOfferOutOfTheStrip) {
    // The failed address of the first pass stays in the engine's list during the second, which
    // does not matter because the second uses another address.
    for (const char* bad : {"missing", "junk"}) {
        SCOPED_TRACE(bad);
        offers().clear();
        const std::string picture = server.FileStoreBase() + "images/" + bad + ".png";
        Offer("shopa1", "A", picture);
        Offer("shopa2", "B");
        page().RefreshUI();
        // The bad offer is in the strip at first: that its picture fails is learned only by trying
        // to load it.
        ASSERT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
        ASSERT_TRUE(RunUntil([&] { return !ShownBanner()->object().ActiveSelf(); }));
        const std::vector<std::string>& failed = BattleScreenBannerAdapter::shared(screen.engine()).badImageURLs;
        // What is remembered is the "images/" address from the offer and not the "/banners/" one
        // that was fetched. The next refresh compares the offers with this list, so the forms must
        // match.
        EXPECT_NE(std::find(failed.begin(), failed.end(), picture), failed.end()) << "remembered by the offer's own address";
        page().RefreshUI();
        EXPECT_EQ(Titles(), (std::vector<std::string>{"B"}));
        // With every offer failed, the placeholder.
        offers().erase("shopa2");
        // The offer with the failed picture is still in the player's map; it is filtered out when
        // the strip is built, which leaves nothing but the placeholder.
        page().RefreshUI();
        EXPECT_EQ(Titles(), (std::vector<std::string>{"(empty)"}));
        // One request over three refreshes in this pass.
        EXPECT_EQ(Requests(std::string("/banners/") + bad + ".png"), 1u) << "not tried again";
    }
}

TEST_P(OfferBanners, ThePlaceholderShowsTheHomeBannerAddressOrTheDefaultOne) {
    page().RefreshUI();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"(empty)"}));
    ASSERT_TRUE(RunUntil([&] { return ShownPlaceholder() && ShownPlaceholder()->image->runtimeTexture; }));
    EXPECT_EQ(Requests("/z83-offerset/global/production/images/header_default.png"), 1u);
    EXPECT_TRUE(ShownPlaceholder()->object().ActiveSelf());
    // The store rules are optional. They are created only when absent, so rules that came with the
    // ruleset keep their other values.
    if (!master().MetaRuleset->StoreRules) master().MetaRuleset->StoreRules.emplace();
    master().MetaRuleset->StoreRules->homeBannerURL = server.FileStoreBase() + "home/banner.png";
    EXPECT_EQ(BattleScreenEmptyBannerUI::Address(screen.engine()), server.FileStoreBase() + "home/banner.png");
    // Called on the shown placeholder itself, so the new address is taken up without depending on
    // a rebuild of the strip.
    ShownPlaceholder()->PopulateBanner(EmptyBanner());
    EXPECT_TRUE(RunUntil([&] { return Requests("/home/banner.png") == 1; }));
}

TEST_P(OfferBanners, OfflineThePlaceholderAsksTheFileStoreNothingAndStaysHidden) {
    // The fixture has put the client online, so this must be turned back before the refresh. The
    // home address set below is one the server does answer, so a count of zero comes from being
    // offline and not from a missing picture.
    master().offlineMode = true;
    if (!master().MetaRuleset->StoreRules) master().MetaRuleset->StoreRules.emplace();
    master().MetaRuleset->StoreRules->homeBannerURL = server.FileStoreBase() + "home/banner.png";
    page().RefreshUI();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"(empty)"}));
    ASSERT_TRUE(ShownPlaceholder());
    ShownPlaceholder()->PopulateBanner(EmptyBanner());
    Run(1);
    EXPECT_EQ(Requests("/home/banner.png"), 0u) << "offline the client reaches no server";
    EXPECT_FALSE(ShownPlaceholder()->object().ActiveSelf()) << "no picture in the cache: hidden";
}

TEST_P(OfferBanners, TheSameOffersReorderedOrRepricedLeaveTheStripAndANewPictureRebuildsIt) {
    Offer("shopa1", "A");
    Offer("shopa2", "B");
    page().RefreshUI();
    const double built = scroller().LastMoveTime();
    // Moves the clock on from the moment of the build. A rebuild would now leave a later move
    // time, which gives the equality below its meaning, and one second is too short for the strip
    // to turn by itself.
    Run(1);
    BattleScreenBannerAdapter& adapter = *page().bannerAdapter;
    // The list is now B, A, and B gets another price. Neither counts as a difference, because the
    // comparison goes by which pictures there are.
    std::vector<BannerItem> reordered{adapter.Items()[1], adapter.Items()[0]};
    reordered[0].offer->quantity = 999;
    EXPECT_FALSE(adapter.hasDiff(reordered)) << "the same pictures";
    adapter.SetItems(reordered);
    EXPECT_EQ(scroller().LastMoveTime(), built) << "not rebuilt";
    reordered[1].offer->ImageURL = Picture("shopa3");
    EXPECT_TRUE(adapter.hasDiff(reordered)) << "another picture";
    // Two placeholders keep the count at two, so the difference found is in the items themselves;
    // the next check covers the count.
    EXPECT_TRUE(adapter.hasDiff({EmptyBanner(), EmptyBanner()})) << "a placeholder where there was none";
    EXPECT_TRUE(adapter.hasDiff({reordered[0]})) << "another count";
}

TEST_P(OfferBanners, AClaimShortOfGoldOffersTheGemsAndConfirmedIsSentWithGemsSpent) {
    Offer("shopa1", "A");
    SDD::CurrentOffer& offer = offers()["shopa1"];
    // Replaces the "shopa1-offer" id the helper gave, so that the request can be recognised below
    // by its path ending "/shopa1/11/True".
    offer.Offer = "11";
    offer.Type = SDD::OfferPurchaseType::Coin;
    // Taken from the player's own balance, so the claim is 500 gold short whatever the record
    // starts with. The expected gems likewise come from the rules' own calculation and not from a
    // number fixed here.
    offer.quantity = master().pmc->player->PlayerProgress->Gold + 500;
    if (!master().MetaRuleset->StoreRules) master().MetaRuleset->StoreRules.emplace();
    master().MetaRuleset->StoreRules->GoldPerGem = 10;
    page().RefreshUI();
    ASSERT_TRUE(RunUntil([&] { return ShownBanner() && ShownBanner()->image->runtimeTexture; }));
    ShownBanner()->OnBannerOfferClicked();
    // The cast gives null when there is no popup or another kind of it, which the next line
    // catches before the callback is used. The headless popup keeps each amount it was asked for
    // and the action to run on confirmation.
    auto* popup = dynamic_cast<HeadlessPurchaseCoinsForGemsPopup*>(PurchaseCoinsForGemsPopup::instance(screen.engine()));
    ASSERT_TRUE(popup && popup->okay);
    ASSERT_FALSE(popup->asked.empty());
    EXPECT_EQ(popup->asked.back(),
              master().MetaRuleset->StoreRules->GemsRequiredForGoldBalance(offer.quantity, *master().pmc->player->PlayerProgress));
    EXPECT_FALSE(page().bannerOfferPurchasePending) << "nothing sent before the confirmation";
    // Stands for the player's confirmation. The pending flag goes up at once, while the request
    // reaches the server some frames later.
    popup->okay();
    EXPECT_TRUE(page().bannerOfferPurchasePending) << "the banner claim is pending";
    // The path ends with the track, the offer's id and then "True" for gems spent. Only these
    // parts are checked, so the rest of the path may change freely.
    EXPECT_TRUE(RunUntil([&] {
        for (const auto& r : server.Requests())
            if (r.path.find("purchaseoffer") != std::string::npos && r.path.ends_with("/shopa1/11/True")) return true;
        return false;
    }));
}

INSTANTIATE_TEST_SUITE_P(Backends, BannerCarousel, BothBackends, BackendName);
// Deriving from BannerCarousel shares the helpers but none of its tests, and each parameterised
// suite needs its own instantiation to run at all.
INSTANTIATE_TEST_SUITE_P(Backends, OfferBanners, BothBackends, BackendName);

// In the client's own menu the page sits in its page's canvas: the banner band under the player's
// block, at the top of the screen, as the template lays it out.
class ClientBannerBand : public MenuSceneTest {
protected:
    // Built straight on the menu scene without the game server, since only the place of the band
    // is measured.
    ClientBannerBand()
        : MenuSceneTest([](ClientKit& kit) {
              PutMainMenu(kit);
              kit.menuScreens.battleScreen = {BattlePageTemplate()};
          }, {.width = 360, .height = 640}) {}
};

TEST_P(ClientBannerBand, TheBandLiesUnderThePlayersBlock) {
    const BattlePageLayout layout;
    // The template is laid out 1920 units high and the screen has 640 pixels, a third: a block of
    // 300 units takes 100 pixels. Screen y grows upwards, so the band's top edge is y plus height,
    // and it should meet the lower edge of the player's block to within a pixel.
    const float scale = 640.0f / 1920;
    const Platform::Rect band = screen.ScreenRect("BattleScreenUI/Foreground/Banners");
    EXPECT_NEAR(band.y + band.height, 640 - layout.playerInfoHeight * scale, 1.0f);
    EXPECT_NEAR(band.height, layout.bannerHeight * scale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Backends, ClientBannerBand, BothBackends, BackendName);

// In the real main menu: a sideways drag on the banners turns them and leaves the page where it
// is (the banners' scroll lock holds the menu's swipe), while the same drag elsewhere on the page
// swipes to the next page. No banner purchase starts from the drag.
class BannerCarouselInTheMenu : public BannerCarousel {
protected:
    BannerCarouselInTheMenu() : BannerCarousel(PutMainMenu, {.width = 540, .height = 960, .audio = false}) {}
    // Throws if the kit's menu is not the real one, on which these tests depend.
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
};

TEST_P(BannerCarouselInTheMenu, ADragOnTheBannersTurnsThemAndADragElsewhereSwipesThePage) {
    Offer("shopa1", "A");
    Offer("shopa2", "B");
    page().RefreshUI();
    ASSERT_EQ(Shown(), "A");
    // Swipes do not count before the start delay is over. Each Run(0.05f) is a single frame, and
    // the limit of 400, or 20 s, ends the wait if the clock should stand still.
    for (int i = 0; i < 400 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i) Run(0.05f);
    ASSERT_EQ(Menu().currentPage, 2);
    const Platform::Rect banner = screen.ScreenRect(scroller().object());
    const float y = banner.y + banner.height / 2;
    // Right to left across most of the banner: well past the menu's swipe distance.
    screen.DragAt({banner.x + banner.width * 0.9f, y}, {banner.x + banner.width * 0.1f, y}, 10);
    // A lock left on would also hold back the page swipe at the end of this test.
    EXPECT_FALSE(Menu().mainMenuHorizontalLocked) << "the drag's end lets the menu go";
    // Lets the turn settle, yet is too short for the timed advance, which would bring in B as well
    // and hide a drag that did nothing.
    Run(1.5f);
    EXPECT_EQ(Shown(), "B") << "the drag brought the next banner in";
    EXPECT_EQ(Menu().currentPage, 2) << "the page stayed";
    // The pages 0 to 4 spread evenly over 0 to 1, so page 2 rests at 2/4 = 0.5 and page 3, further
    // down, at 3/4 = 0.75.
    EXPECT_NEAR(Menu().scroll->horizontalNormalizedPosition(), 0.5f, 0.001f);
    EXPECT_FALSE(page().bannerOfferPurchasePending) << "a drag is no tap";
    // Back the other way: the banner wraps to the first again.
    screen.DragAt({banner.x + banner.width * 0.1f, y}, {banner.x + banner.width * 0.9f, y}, 10);
    Run(1.5f);
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(Menu().currentPage, 2);
    // The same drag below the banners swipes the page.
    const float below = std::max(banner.y - 150, 40.0f);
    // The same sideways path as the first drag, 150 pixels under the strip's lower edge but not
    // lower than 40, so the different outcome is due to the place alone.
    screen.DragAt({banner.x + banner.width * 0.9f, below}, {banner.x + banner.width * 0.1f, below}, 10);
    Run(1.5f);
    EXPECT_EQ(Menu().currentPage, 3) << "a swipe elsewhere moves to the clan page";
    EXPECT_NEAR(Menu().scroll->horizontalNormalizedPosition(), 0.75f, 0.001f);
    EXPECT_EQ(Shown(), "A") << "and leaves the banners";
}

INSTANTIATE_TEST_SUITE_P(Backends, BannerCarouselInTheMenu, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
