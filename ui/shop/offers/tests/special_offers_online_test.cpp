// The special offer panels and carousels in the logged-in menu against the fake game server, on
// the headless engine's manual clocks: what a panel derives from its offer, its set-up (once per
// offer, refused near the drop), its pictures (cached, a 404 or bytes that are no picture), its
// claims by purchase kind and shortage, its links, its expiry asking for new offers once, and the
// carousel's turns, its hold near a drop and its bad-state check.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/text/localization.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/shop.h"
#include "rules/client_time.h"
#include "ui/shop/offers/special_offer_template.h"
#include "ui/shop/offers/special_offer_ui.h"
#include "ui/shop/page/shop_page_template.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using SDD::OfferPurchaseType;
using SDD::OfferTimerMode;

// Plants offers straight into the logged-in player's offer state, has a carousel take them over,
// and then reads the panels, the recorded server requests and the log lines. The value tests at
// the top need no client; the rest share a fixture that scripts the server, logs in and clears the
// offers the login left. A test usually goes from Offer through Update, which waits out the
// picture loads, to Open, which plays the opening animation, before it presses or ticks. UIUpdate
// and CheckForBadState are called by hand where their timing matters. Request, log and call counts
// run on from the fixture's start, so many checks compare with a count taken just before.
constexpr int64_t kTicks = DateTime::TicksPerSecond;

// A 4 by 4 PNG of one opaque red.
constexpr uint8_t kOfferPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xB8, 0xA3, 0x61, 0xF4, 0x1F, 0x19, 0x33, 0x90, 0x2E, 0x00, 0x00, 0xAD, 0x88,
    0x23, 0x51, 0x63, 0x04, 0x15, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Turns seconds after the Unix epoch into a UTC instant, so At(50) is earlier than At(100) and the
// expected ticks do not depend on the time of the run.
DateTime At(int64_t seconds) { return DateTime(DateTime::UnixEpochTicks + seconds * kTicks, DateTimeKind::Utc); }

// ----- what a panel derives -----

TEST(OfferValuesTest, TheDropTimeIsTheEarlierOfDropAfterAndEnd) {
    // The first row gives the later instant as DropAfter, so a function that merely preferred
    // DropAfter would return 100 instead of 50 and fail.
    const struct {
        const char* name;
        std::optional<DateTime> dropAfter, end;
        int64_t drop;
    } cases[] = {
        {"both: the earlier", At(100), At(50), At(50).Ticks()},
        {"drop after only", At(100), std::nullopt, At(100).Ticks()},
        {"end only", std::nullopt, At(70), At(70).Ticks()},
        {"neither: the last instant", std::nullopt, std::nullopt, DateTime::MaxTicks},
    };
    for (const auto& c : cases) {
        // A new offer per row leaves no date behind from the row before; the last row needs both
        // dates absent to reach DateTime::MaxTicks.
        SDD::CurrentOffer offer;
        offer.DropAfter = c.dropAfter;
        offer.End = c.end;
        EXPECT_EQ(OfferValues::DropTime(offer).Ticks(), c.drop) << c.name;
    }
}

// End, DropAfter and KeepUntil lie one second apart, at 1, 2 and 3, so the returned instant tells
// which field a mode read.
TEST(OfferValuesTest, TheTimerEndFollowsTheModeAndAnUnknownModeReadsAsOffWithAnError) {
    SDD::CurrentOffer offer;
    offer.End = At(1);
    offer.DropAfter = At(2);
    offer.KeepUntil = At(3);
    const struct {
        OfferTimerMode mode;
        std::optional<int64_t> end;
        bool error;
    } cases[] = {
        {OfferTimerMode::Off, std::nullopt, false},
        {OfferTimerMode::End, At(1).Ticks(), false},
        {OfferTimerMode::Maximum, At(2).Ticks(), false},
        {OfferTimerMode::Minimum, At(3).Ticks(), false},
        {static_cast<OfferTimerMode>(9), std::nullopt, true},
    };
    for (const auto& c : cases) {
        // Each row gets its own logger with just a recording sink, so an error logged for one mode
        // cannot count for another.
        auto sink = std::make_shared<Platform::RecordingLogSink>();
        Platform::Logger log;
        log.ClearSinks();
        log.AddSink(sink);
        offer.TimerMode = c.mode;
        const std::optional<DateTime> end = OfferValues::TimerEnd(offer, &log);
        EXPECT_EQ(end ? std::optional<int64_t>(end->Ticks()) : std::nullopt, c.end) << static_cast<int>(c.mode);
        // Checked both ways: the four known modes must log nothing, and the value 9 must log
        // something.
        EXPECT_EQ(!sink->Lines().empty(), c.error) << static_cast<int>(c.mode);
    }
    offer.TimerMode = OfferTimerMode::Minimum;
    offer.KeepUntil.reset();
    // A known mode whose date is absent gives no countdown, and the log may be null.
    EXPECT_FALSE(OfferValues::TimerEnd(offer, nullptr)) << "Minimum without KeepUntil";
}

TEST(OfferValuesTest, ThePurchaseTextAndOutsideLinks) {
    Platform::Localization texts;
    // The text differs from its key, so a button that showed the key itself would fail.
    texts.Set("en", "Free", "Gratis");
    SDD::CurrentOffer offer;
    // Four digits show that the price carries no thousands separator: 1250 must read "1250".
    offer.quantity = 1250;
    const struct {
        OfferPurchaseType type;
        const char* text;
    } cases[] = {{OfferPurchaseType::Free, "Gratis"}, {OfferPurchaseType::Gem, "1250"}, {OfferPurchaseType::Coin, "1250"},
                 {OfferPurchaseType::NONE, ""}, {OfferPurchaseType::IAP, ""}};
    for (const auto& c : cases) {
        offer.Type = c.type;
        EXPECT_EQ(OfferValues::PurchaseButtonText(offer, texts), c.text) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(OfferValues::IsOutsideLink("https://drovn.example/sale"));
    // Just the dot decides, not the scheme: this link counts as outside although the link test
    // further down expects an ftp link to be refused when pressed.
    EXPECT_TRUE(OfferValues::IsOutsideLink("ftp://files.example"));
    EXPECT_FALSE(OfferValues::IsOutsideLink("SHOP"));
    EXPECT_FALSE(OfferValues::IsOutsideLink(""));
}

// ----- in the logged-in menu -----

std::string OfferMetaRules() {
    // The path is relative, so the tests have to run from the directory that holds data; without
    // the file the text is empty and json::parse throws.
    std::ifstream in("data/rules/local_meta_rules.json", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    json rules = json::parse(read.str());
    // Replaces the whole StoreRules object, so no store rule from the file survives beside these
    // two. The turn test depends on the 6 seconds.
    rules["StoreRules"] = {{"GoldPerGem", 10}, {"OfferCarouselTurnTime", 6.0}};
    return rules.dump();
}

// A logged-in client with the real shop page and launch carousel in its menu, and helpers to plant
// offers and move time. A failed ASSERT in SetUp keeps the test body from running.
class SpecialOffersOnline : public ::testing::Test {
protected:
    // The order matters: the answers are scripted before LogIn can ask for them, and the screens
    // are put into the menu template before BuildUI builds from it.
    void SetUp() override {
        // The claim test's prices are set against these balances: 50 gems pay for 50 but not 51,
        // and 200 gold do not pay for 500.
        ScriptLogin(server, {{"Player",
                              {{"DisplayName", "Ada"},
                               {"currentActiveTutorial", 0},
                               {"PlayerProgress", {{"Level", 3}, {"Gold", 200}, {"Gems", 50}}}}}});
        server.Standing("currentmetarules/session-1/nocache", Answer::Json({{"metaRulesJSON", OfferMetaRules()}, {"metaRulesHash", "mh1"}}));
        // The three names share the same bytes but have separate paths, so offers with different
        // pictures are still counted as separate requests.
        for (const char* name : {"a", "b", "c"})
            server.Standing(std::string("/offers/") + name + ".png", Answer::Text(std::string(std::begin(kOfferPng), std::end(kOfferPng))));
        server.Standing("/offers/missing.png", Answer::Status(404));
        // Answers successfully with bytes that do not decode, which takes the failure past the
        // download that the 404 stops at.
        server.Standing("/offers/junk.png", Answer::Text("these bytes are no picture"));
        // The delay of 400 ms keeps the check under way long enough for the expiry test to call
        // UIUpdate again before the answer arrives.
        server.Standing("player/session-1/checknewoffers", Answer::Json({{"DisplayName", "Ada"}}).After(std::chrono::milliseconds(400)));
        // Two of the headless screens are replaced by the ones under test; the other screens stay
        // as they come.
        MenuScreens screens = HeadlessMenuScreens();
        screens.shop = ShopPageScreen();
        screens.launchCarousel = LaunchCarouselScreen();
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        // Waits for the first ping and a little longer, so that the login's own traffic is over
        // before the offers are cleared.
        ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("player/session-1/ping").empty(); }));
        client.RunFor(std::chrono::milliseconds(300));
        // Empties the offers the login brought, so a track holds an offer only when the test
        // plants one; page counts rely on it.
        player().OfferState->CurrentOffers->clear();
    }

    SDD::Player& player() { return *client.pmc()->player; }
    // The cast to a reference throws std::bad_cast if the menu holds another kind of carousel, so
    // a wrong template fails here and not in a later check.
    SpecialOfferCarousel& launch() { return dynamic_cast<SpecialOfferCarousel&>(*client.pmc()->mainMenu->launchCarousel); }
    SpecialOfferCarousel& shopA() { return dynamic_cast<SpecialOfferCarousel&>(*ShopUI::instance(client.engine())->specialOfferCarouselA); }
    SpecialOfferUI& panel(SpecialOfferCarousel& c, size_t i = 0) { return *c.specialOfferContainers[i]; }
    // Counts from the client's own UTC time, not the machine's clock. The seconds are scaled to
    // ticks before the cast, so fractions survive: In(0.5) is half of kTicks ahead.
    DateTime In(double seconds) {
        return DateTime(ToDateTime(client.master()->ClientTimeUTC()).Ticks() + static_cast<int64_t>(seconds * kTicks), DateTimeKind::Utc);
    }
    // Gives the full address of a picture, the same text that the log line of a failed load ends
    // with.
    std::string Picture(const std::string& name) { return server.FileStoreBase() + "offers/" + name + ".png"; }
    // Puts an offer under its track, replacing the one there, and returns the stored entry, so
    // changes made through the reference before Update reach the panel. By default it is free and
    // counts down to an end 600 s away, far from any limit the tests touch.
    SDD::CurrentOffer& Offer(const std::string& track, const std::string& id, const std::string& picture = "a") {
        SDD::CurrentOffer offer;
        offer.Offer = id;
        offer.Track = track;
        offer.ImageURL = Picture(picture);
        offer.Type = OfferPurchaseType::Free;
        offer.TimerMode = OfferTimerMode::End;
        offer.End = In(600);
        return (*player().OfferState->CurrentOffers)[track] = offer;
    }
    // The carousel takes its offers and the panels' set-up runs to its end.
    ::testing::AssertionResult Update(SpecialOfferCarousel& c) {
        // The carousel may defer or ignore this call, for instance while it closes. No load is
        // pending then, so success here does not prove that the offer was taken; tests check
        // LastOffer for that.
        c.UpdateSpecialOffers();
        return client.RunUntil([&] {
            // Looks at the whole row, since the panels load their pictures independently and one
            // still pending could change the page count.
            for (const auto& p : c.specialOfferContainers)
                if (p->ImageLoadPending) return false;
            return true;
        });
    }
    // Opens the carousel and runs its open animation to the end.
    void Open(SpecialOfferCarousel& c) {
        // May be refused without an error, as for a launch offer already shown in this run, so
        // callers check specialOfferShowing afterwards.
        c.ShowSpecialOffer();
        Seconds(1, 0.1f);
    }
    // Steps whole frames. Adding 0.5 before the cast rounds to the nearest count, so a quotient
    // just under 20 still gives 20 frames for one second at 0.05.
    void Seconds(float seconds, float frame = 0.05f) {
        client.eng.Step(static_cast<int>(seconds / frame + 0.5f), frame);
    }
    // Counts from the fixture's start, so an expected 1 means one request in the whole test.
    size_t Requests(std::string_view path) { return server.RequestsTo(path).size(); }
    // An empty reference reads as not shown. It looks at the object's own flag, not at whether its
    // parents are active.
    bool Shown(const Platform::Ref<Platform::GameObject>& o) { return o && o->ActiveSelf(); }

    // Declared before the client, which is built with a reference to it; members are destroyed in
    // reverse order, so the server outlives the client.
    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(SpecialOffersOnline, ThePanelSetsUpItsOfferOnceWithItsPictureTextsAndCountdown) {
    Platform::Localization::Of(client.engine()).Set("en", "OfferKey", "Visit the shop");
    SDD::CurrentOffer& offer = Offer("launch", "7");
    // Between the two marks stands a localization key, after the second the link: the label
    // becomes "Visit the shop" and the target SHOP.
    offer.ButtonText = "#OfferKey#SHOP";
    ASSERT_TRUE(Update(launch()));
    SpecialOfferUI& p = panel(launch());
    EXPECT_TRUE(p.object().ActiveSelf());
    EXPECT_FALSE(p.PictureMissing());
    EXPECT_EQ(p.LastOffer, "7");
    // Accepts the key itself when the text table has no entry for "Free", so the check holds with
    // or without loaded texts.
    EXPECT_EQ(p.specialOfferButtonLabel->text(), Platform::Localization::Of(client.engine()).Get("Free").empty()
                                                     ? "Free"
                                                     : Platform::Localization::Of(client.engine()).Get("Free"));
    EXPECT_TRUE(Shown(p.specialOfferLinkButton));
    EXPECT_EQ(p.specialOfferLinkButtonLabel->text(), "Visit the shop");
    EXPECT_EQ(p.buttonLink, "SHOP");
    ASSERT_TRUE(Shown(p.specialOfferEndsContainer));
    // Looks for the colour tag inside the countdown, not for a time, because the remaining seconds
    // depend on how long the set-up took.
    EXPECT_NE(p.specialOfferEndsLabel->text().find(" <color=#F2DC8BFF>"), std::string::npos) << p.specialOfferEndsLabel->text();
    EXPECT_EQ(Requests("/offers/a.png"), 1u);
    EXPECT_TRUE(launch().showSpecialOfferPending) << "the menu has not let the launch offer show yet";

    // While its opening waits, the carousel takes no updates; opened, the same offer again (the
    // carousel's object active) is not set up again.
    Open(launch());
    ASSERT_TRUE(launch().specialOfferShowing);
    // A marker: any new set-up writes the button's label again, so the text survives only if none
    // ran.
    p.specialOfferButtonLabel->SetText("kept");
    ASSERT_TRUE(Update(launch()));
    EXPECT_EQ(p.specialOfferButtonLabel->text(), "kept");
    // Another offer on the track is.
    Offer("launch", "8");
    ASSERT_TRUE(Update(launch()));
    EXPECT_EQ(p.LastOffer, "8");
    EXPECT_NE(p.specialOfferButtonLabel->text(), "kept");
}

TEST_F(SpecialOffersOnline, TheButtonTextFormsAndThePurchaseKinds) {
    Platform::Localization::Of(client.engine()).Set("en", "OfferKey", "Visit the shop");
    client.pmc()->mainMenu->currentPage = 0;   // on the shop page: each set-up opens the carousel
    const struct {
        const char* name;
        std::string buttonText;
        OfferPurchaseType type;
        bool link;
        std::string label, target;
        bool purchase;
    } cases[] = {
        {"key and link", "#OfferKey#SHOP", OfferPurchaseType::Gem, true, "Visit the shop", "SHOP", true},
        {"a key without its text", "#NoSuchKey#SHOP", OfferPurchaseType::Gem, false, "", "SHOP", true},
        {"text and link", "Clans now#CLANS", OfferPurchaseType::Coin, true, "Clans now", "CLANS", true},
        {"text alone", "Later", OfferPurchaseType::Free, true, "Later", "", true},
        {"none", "", OfferPurchaseType::NONE, false, "", "", false},
    };
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id rises with each row, because an offer whose id the panel already holds would not
        // be set up again and the row would read the previous row's state.
        SDD::CurrentOffer& offer = Offer("shopb1", std::to_string(++id));
        offer.ButtonText = c.buttonText;
        offer.Type = c.type;
        offer.quantity = 30;
        ASSERT_TRUE(Update(shopA()));
        // Lets the opening that the set-up started run to its end, since the carousel takes no
        // updates while an opening waits.
        Seconds(1);
        SpecialOfferUI& p = panel(shopA());
        EXPECT_EQ(p.LastOffer, std::to_string(id));
        // The row with the unknown key hides the link button but still stores the target, so
        // visibility and buttonLink are checked separately.
        EXPECT_EQ(Shown(p.specialOfferLinkButton), c.link);
        if (c.link) {
            EXPECT_EQ(p.specialOfferLinkButtonLabel->text(), c.label);
        }
        EXPECT_EQ(p.buttonLink, c.target);
        EXPECT_EQ(Shown(p.specialOfferButton), c.purchase);
        // At most one price icon may show: gems for Gem, gold for Coin, and neither for a free
        // offer or for NONE.
        EXPECT_EQ(Shown(p.specialOfferGemIcon), c.type == OfferPurchaseType::Gem);
        EXPECT_EQ(Shown(p.specialOfferGoldIcon), c.type == OfferPurchaseType::Coin);
    }
}

TEST_F(SpecialOffersOnline, AnOfferNearItsDropIsNotShown) {
    const struct {
        const char* name;
        double dropIn;
        bool shown;
    } cases[] = {{"drop in 30 s", 30, false}, {"drop in 2 minutes", 120, true}};
    int id = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::CurrentOffer& offer = Offer("launch", std::to_string(++id));
        // End is 600 s away, so DropAfter is the earlier date and decides. The rows place the
        // limit somewhere between 30 and 120 s without fixing it.
        offer.DropAfter = In(c.dropIn);
        const size_t warned = client.LogCount("Not showing offer " + std::to_string(id));
        ASSERT_TRUE(Update(launch()));
        // A refused offer must not become LastOffer; the panel's own state is compared, as Update
        // succeeds in both rows.
        EXPECT_EQ(panel(launch()).LastOffer == std::to_string(id), c.shown);
        EXPECT_EQ(client.LogCount("Not showing offer " + std::to_string(id)) > warned, !c.shown);
        if (!c.shown) {
            EXPECT_GT(client.LogCount("DropAfter "), 0u);
        }
    }
}

TEST_F(SpecialOffersOnline, APictureThatFailsHidesThePanelLogsItAndIsNotTriedAgain) {
    const struct {
        const char* picture;
    } cases[] = {{"missing"}, {"junk"}};
    int id = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Offer("launch", std::to_string(++id), c.picture);
        ASSERT_TRUE(Update(launch()));
        SpecialOfferUI& p = panel(launch());
        EXPECT_FALSE(p.object().ActiveSelf());
        // The address is part of the searched text and differs per row, so the count of 1 covers
        // this row's failure alone.
        EXPECT_EQ(client.LogCount("Special offer image failed to load texture: " + Picture(c.picture)), 1u);
        const std::string path = std::string("/offers/") + c.picture + ".png";
        EXPECT_EQ(Requests(path), 1u);
        // The offer's id is unchanged, so the second update must neither request the picture again
        // nor open the carousel.
        ASSERT_TRUE(Update(launch()));
        EXPECT_EQ(Requests(path), 1u) << "not tried again for the same offer";
        EXPECT_FALSE(launch().specialOfferShowing);
    }
}

// Each row is pressed once and checked three ways: the claim's path, the gems popup and the gold
// popup. A claim's path ends in track, offer id and whether gems are spent in place of gold.
TEST_F(SpecialOffersOnline, TheClaimByPurchaseKindAndShortage) {
    const struct {
        const char* name;
        OfferPurchaseType type;
        int32_t price;
        bool gemsFree;
        std::string claim;   // empty: none sent
        const char* popup;   // the stand-in's call, or none
    } cases[] = {
        {"free", OfferPurchaseType::Free, 0, false, "purchaseoffer/session-1/launch/81/False", nullptr},
        {"gems enough", OfferPurchaseType::Gem, 50, false, "purchaseoffer/session-1/launch/82/False", nullptr},
        {"gems short", OfferPurchaseType::Gem, 51, false, "", "NotEnoughGemsPopup.ShowPopup"},
        {"gems short, gems free", OfferPurchaseType::Gem, 51, true, "", nullptr},
        {"gold short", OfferPurchaseType::Coin, 500, false, "", "PurchaseCoinsForGemsPopup.ShowPopup"},
        {"nothing to buy", OfferPurchaseType::NONE, 0, false, "", nullptr},
    };
    int id = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::CurrentOffer& offer = Offer("launch", std::to_string(++id));
        offer.Type = c.type;
        offer.quantity = c.price;
        // With a nonzero Morvesk the same shortage, 51 gems against 50, opens no popup, and still
        // no claim goes out.
        player().StoreContents->Morvesk = c.gemsFree ? 1 : 0;
        // A claim from the row before may have left this set, and a carousel with a purchase
        // pending takes no update.
        launch().specialOfferPurchasePending = false;
        ASSERT_TRUE(Update(launch()));
        // Matches any claim at all, so a row that expects none also catches one sent with the
        // wrong track, id or flag.
        const auto claims = [&] {
            size_t n = 0;
            for (const auto& r : server.Requests()) n += r.path.find("purchaseoffer") != std::string::npos;
            return n;
        };
        const size_t before = claims();
        const size_t gems = client.Calls("NotEnoughGemsPopup.ShowPopup").size(), coins = client.Calls("PurchaseCoinsForGemsPopup.ShowPopup").size();
        panel(launch()).OnSpecialOfferButtonPress();
        client.RunFor(std::chrono::milliseconds(200));
        if (!c.claim.empty()) {
            EXPECT_EQ(Requests(c.claim), 1u);
        } else {
            EXPECT_EQ(claims(), before) << "no claim sent";
        }
        // The null check comes first because building a std::string from a null pointer is
        // undefined; rows without a popup therefore expect false.
        EXPECT_EQ(client.Calls("NotEnoughGemsPopup.ShowPopup").size() > gems, c.popup && std::string(c.popup).starts_with("NotEnough"));
        EXPECT_EQ(client.Calls("PurchaseCoinsForGemsPopup.ShowPopup").size() > coins, c.popup && std::string(c.popup).starts_with("Purchase"));
    }
    // The gold-for-gems popup's okay sends the claim with gems spent.
    auto* coins = dynamic_cast<HeadlessPurchaseCoinsForGemsPopup*>(PurchaseCoinsForGemsPopup::instance(client.engine()));
    // The headless popup still holds the callback it was given in the gold row, which shows that
    // the row reached it.
    ASSERT_TRUE(coins && coins->okay);
    // The gold row already used id 85, but the panel has since set up 86, so this counts as
    // another offer and is set up again.
    SDD::CurrentOffer& offer = Offer("launch", "85");
    offer.Type = OfferPurchaseType::Coin;
    offer.quantity = 500;
    ASSERT_TRUE(Update(launch()));
    panel(launch()).OnSpecialOfferButtonPress();
    ASSERT_TRUE(coins->okay);
    coins->okay();
    // The same offer that was short of gold is now claimed with the last part True: the gems pay.
    EXPECT_TRUE(client.RunUntil([&] { return Requests("purchaseoffer/session-1/launch/85/True") == 1; }));
}

TEST_F(SpecialOffersOnline, TheLinksOpenOutsideOnlyByTheOpenersSchemesAndTheMenusByName) {
    const struct {
        const char* name;
        std::string buttonText;
        bool stays;
        const char* refused;   // a log line of the refused link, or none
        bool navigates;        // through the menu's navigation by name
    } cases[] = {
        {"an outside https link", "Read#https://drovn.example/sale", true, nullptr, false},
        {"another scheme", "Files#ftp://files.drovn.example/x", true, "Refused to open a link", false},
        {"no link", "Later", false, nullptr, false},
        {"a menu name, on the launch track", "Shop#SHOP", false, nullptr, true},
        {"a name the menu does not know", "Go#DELETE_ALL", false, nullptr, false},
    };
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::CurrentOffer& offer = Offer("launch", std::to_string(++id));
        offer.ButtonText = c.buttonText;
        ASSERT_TRUE(Update(launch()));
        // The launch carousel opens once per run and track; without forgetting that, Open would be
        // refused from the second row on.
        SpecialOfferCarouselUI::shared(client.engine()).shownOnceIds.clear();
        Open(launch());
        ASSERT_TRUE(launch().specialOfferShowing);
        const size_t refused = c.refused ? client.LogCount(c.refused) : 0;
        const size_t navigated = client.Calls("MainMenuUI.ScrollToShopPage").size();
        const size_t openedBefore = client.eng.OpenedUrls().size();
        panel(launch()).OnLinkPress();
        Seconds(1);
        EXPECT_EQ(launch().specialOfferShowing, c.stays);
        EXPECT_EQ(client.Calls("MainMenuUI.ScrollToShopPage").size() > navigated, c.navigates);
        // Just the https row opens an address: it stays and is not refused. The ftp row stays as
        // well but is refused, and the other rows close the carousel.
        const bool opens = c.stays && !c.refused;
        EXPECT_EQ(client.eng.OpenedUrls().size() > openedBefore, opens);
        if (c.refused) {
            EXPECT_GT(client.LogCount(c.refused), refused);
        }
        // The outside links leave the carousel open; it is closed here so that the next row can
        // open it anew.
        if (launch().specialOfferShowing) {
            launch().HideSpecialOffer();
            Seconds(1);
        }
    }
}

TEST_F(SpecialOffersOnline, TheLaunchCarouselOpensOnceAndItsExpiryAsksForNewOffersOnce) {
    // Its countdown runs to KeepUntil (Minimum), well before its drop.
    SDD::CurrentOffer& offer = Offer("launch", "7");
    offer.TimerMode = OfferTimerMode::Minimum;
    // The end of the offer is still 600 s away, so only the countdown can run out here. The loop
    // below covers 8 times 0.5 s, one second more than needed.
    offer.KeepUntil = In(3);
    ASSERT_TRUE(Update(launch()));
    Open(launch());
    ASSERT_TRUE(launch().specialOfferShowing);
    EXPECT_TRUE(launch().ShownOnce());
    EXPECT_FALSE(launch().openSteps.empty());
    // The countdown runs out: the carousel closes and asks once while the check is under way.
    for (int i = 0; i < 8; ++i) {
        launch().UIUpdate();
        Seconds(0.5f);
    }
    EXPECT_FALSE(launch().specialOfferShowing);
    // Expiry also forgets the offer's id, so the panel is free to set up whatever the check
    // brings.
    EXPECT_FALSE(panel(launch()).LastOffer);
    ASSERT_TRUE(client.RunUntil([&] { return Requests("player/session-1/checknewoffers") > 0; }));

    // The answer is held back for 400 ms, so these four updates find the check still under way and
    // must not send a second one.
    for (int i = 0; i < 4; ++i) launch().UIUpdate();
    client.RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(Requests("player/session-1/checknewoffers"), 1u);
    // Shown once this run: asked again, it is refused.
    Offer("launch", "9");
    ASSERT_TRUE(Update(launch()));
    launch().ShowSpecialOffer();
    // ShowSpecialOffer gives no result, so the refusal shows in that no opening animation starts,
    // although a new offer is ready.
    EXPECT_FALSE(launch().specialOfferAnimating);
}

TEST_F(SpecialOffersOnline, TheShopCarouselTurnsAfterItsRestButNotNearADropAndClosesOutOfView) {
    Offer("shopb1", "1", "a");
    Offer("shopb2", "2", "b");
    ASSERT_TRUE(Update(shopA()));
    ASSERT_EQ(shopA().PageCount(), 2);
    Open(shopA());
    ASSERT_TRUE(shopA().specialOfferShowing);
    // Runs one UIUpdate per frame of 0.1 s, as the rest time is judged there; tick(5) makes 50
    // updates.
    const auto tick = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            shopA().UIUpdate();
            Seconds(0.1f, 0.1f);
        }
    };
    // Five seconds bring no turn and seven do, which brackets the 6 s turn time from the fixture's
    // rules.
    tick(5);
    EXPECT_EQ(shopA().currentPage, 0) << "still resting";
    tick(2);
    EXPECT_EQ(shopA().currentPage, 1) << "turned after 6 s";
    // The page taken modulo the count marks the blip.
    EXPECT_TRUE(shopA().blipContainer->ActiveSelf());
    // The first child of a blip is its current-page mark, so this checks that the second page is
    // marked, not merely that its blip shows.
    EXPECT_TRUE(shopA().blips[1]->transform().Child(0).object().ActiveSelf());
    EXPECT_FALSE(shopA().blips[2]->ActiveSelf()) << "no blip past the pages";
    // An offer within 5 s of its drop holds the turns.
    (*player().OfferState->CurrentOffers)["shopb1"].DropAfter = In(4);
    // Eight seconds exceed the 6 s rest, so without the hold the page would have turned.
    tick(8);
    EXPECT_EQ(shopA().currentPage, 1) << "held near the drop";
    (*player().OfferState->CurrentOffers)["shopb1"].DropAfter.reset();
    // Out of view for two checks: closed.
    shopA().content->SetAnchoredPosition({5000, 0});
    // One bad check is only remembered; it takes a second in a row to close, so a single odd frame
    // does not shut the carousel.
    shopA().CheckForBadState();
    EXPECT_TRUE(shopA().specialOfferShowing) << "one check";
    shopA().CheckForBadState();
    // The close has begun but not finished: hiding is set at once, while showing and the container
    // go off when the animation ends.
    EXPECT_TRUE(shopA().specialOfferHiding) << "two checks";
    Seconds(1);
    EXPECT_FALSE(shopA().specialOfferShowing);
    EXPECT_FALSE(shopA().specialOfferContainer->ActiveSelf());
}

TEST_F(SpecialOffersOnline, OnePanelShowsNoBlipsAndNeverTurns) {
    Offer("shopb1", "1", "a");
    ASSERT_TRUE(Update(shopA()));
    Open(shopA());
    // A hundred frames of 0.1 s make 10 s, well past the 6 s rest, so a single page is seen not to
    // turn.
    for (int i = 0; i < 100; ++i) {
        shopA().UIUpdate();
        Seconds(0.1f, 0.1f);
    }
    EXPECT_EQ(shopA().currentPage, 0);
    EXPECT_FALSE(shopA().blipContainer->ActiveSelf());
}

TEST_F(SpecialOffersOnline, AFirstOpeningTurnsToAGoStorePanelAndLaterOpeningsDoNot) {
    client.pmc()->mainMenu->currentPage = 0;
    Offer("shopb1", "1", "a");
    Offer("shopb2", "2", "b");
    // The promo panel is put last, so the opening has to move two pages from page 0 to reach it.
    Offer("shopb3", "3", "c").Promo = SDD::PromoMode::GoStore;
    ASSERT_TRUE(Update(shopA()));
    Seconds(1);
    ASSERT_TRUE(shopA().specialOfferShowing) << "on the shop page the set-up opens it";
    EXPECT_EQ(shopA().currentPage, 2) << "turned forward to the third panel";
    EXPECT_EQ(client.Calls("MainMenuUI.ScrollToShopPage").size(), 0u) << "already on the shop page";
    shopA().HideSpecialOffer();
    Seconds(1);
    // Compared with the page it closed on, not with 0, because a reopened carousel need not start
    // at the first page.
    const int32_t page = shopA().currentPage;
    Open(shopA());
    EXPECT_EQ(shopA().currentPage, page) << "not on later openings";
}

TEST_F(SpecialOffersOnline, AnUpdateDuringACloseWaitsForItsEndAndAnOpeningIsRefused) {
    Offer("shopb1", "1", "a");
    ASSERT_TRUE(Update(shopA()));
    Open(shopA());
    ASSERT_TRUE(shopA().specialOfferShowing);
    shopA().HideSpecialOffer();
    Offer("shopb1", "4", "b");
    // Called while the close is still animating, so panels must keep their content: the new offer
    // waits although it is already in the player's state.
    shopA().UpdateSpecialOffers();
    EXPECT_TRUE(shopA().specialOfferUpdatePending) << "deferred";
    EXPECT_EQ(panel(shopA()).LastOffer, "1");
    shopA().ShowSpecialOffer();
    EXPECT_FALSE(shopA().specialOfferAnimating) << "no opening while closing";
    Seconds(1);
    EXPECT_FALSE(shopA().specialOfferHiding);
    EXPECT_EQ(panel(shopA()).LastOffer, "4") << "the deferred update ran at the close's end";
    shopA().UIUpdate();
    // The deferred update has already run by now; the mark itself stays on until this call, so it
    // does not tell whether an update is still owed.
    EXPECT_FALSE(shopA().specialOfferUpdatePending) << "the first panel's per-frame update takes the mark";
}

TEST_F(SpecialOffersOnline, TheEndOfAClaimsRewardsClosesTheCarouselAndSetsTheOfferUpAgain) {
    Offer("shopb1", "1", "a");
    ASSERT_TRUE(Update(shopA()));
    Open(shopA());
    SpecialOfferUI& p = panel(shopA());
    // The panel passes the mark on to its carousel, which then holds back updates until the claim
    // is settled.
    p.SetPendingPurchase(true);
    EXPECT_TRUE(shopA().specialOfferPurchasePending);
    shopA().UpdateSpecialOffers();
    EXPECT_EQ(p.LastOffer, "1");
    p.SetPendingPurchase(false);
    p.SetRewardAnimating(true);
    // The next offer arrives while the rewards animate and has to wait until the carousel has
    // closed.
    Offer("shopb1", "5", "b");
    p.FinishSpecialOfferRewardAnimation();
    EXPECT_FALSE(shopA().specialOfferRewardAnimating);
    EXPECT_TRUE(shopA().specialOfferHiding) << "closes";
    // All three are needed: the close must be over, the new offer taken and its picture settled
    // before the last check reads the state.
    ASSERT_TRUE(client.RunUntil([&] { return !shopA().specialOfferHiding && !p.ImageLoadPending && p.LastOffer == "5"; }));
    // Without a reward animating it does nothing.
    p.FinishSpecialOfferRewardAnimation();
    EXPECT_FALSE(shopA().specialOfferHiding);
}

TEST_F(SpecialOffersOnline, ACarouselSetToLockTheMenuLocksItsSwipingWhileEnabled) {
    SpecialOfferCarousel& c = shopA();
    const size_t before = client.Calls("MainMenuUI.SetScrollLock").size();
    // Disabling and enabling call the carousel's own hooks, which is where the lock is set and
    // released.
    c.SetEnabled(false);
    c.SetEnabled(true);
    EXPECT_EQ(client.Calls("MainMenuUI.SetScrollLock").size(), before) << "not set to lock";
    c.lockMainMenuScroll = true;
    c.SetEnabled(false);
    c.SetEnabled(true);
    const std::vector<std::string> calls = client.Calls("MainMenuUI.SetScrollLock");
    // Exactly two calls in this order: disabling unlocks, enabling locks. Leaving the lock on
    // after disabling would keep the menu from being swiped.
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_NE(calls[before].find("false"), std::string::npos) << calls[before];
    EXPECT_NE(calls[before].find("-120"), std::string::npos) << calls[before];
    EXPECT_NE(calls[before + 1].find("true"), std::string::npos) << calls[before + 1];
}

TEST_F(SpecialOffersOnline, AnUnknownTimerModeShowsTheOfferWithoutACountdownAndLogsAnError) {
    SDD::CurrentOffer& offer = Offer("launch", "7");
    offer.TimerMode = static_cast<OfferTimerMode>(9);
    // The ten steps of 0.5 s below pass this instant, so a mode misread as Minimum would show a
    // countdown and close the carousel.
    offer.KeepUntil = In(2);   // what Minimum would count down to
    const size_t errors = client.LogCount("unknown timer mode");
    ASSERT_TRUE(Update(launch()));
    SpecialOfferUI& p = panel(launch());
    EXPECT_EQ(p.LastOffer, "7");
    EXPECT_TRUE(p.object().ActiveSelf());
    EXPECT_FALSE(Shown(p.specialOfferEndsContainer)) << "read as Off";
    EXPECT_FALSE(p.timerEnd);
    EXPECT_GT(client.LogCount("unknown timer mode"), errors);
    Open(launch());
    for (int i = 0; i < 10; ++i) {
        launch().UIUpdate();
        Seconds(0.5f);
    }
    EXPECT_TRUE(launch().specialOfferShowing) << "it never runs out by itself";
}

TEST_F(SpecialOffersOnline, MorePagesThanBlipsShowNoBlipForTheExtraPages) {
    Offer("shopb1", "1", "a");
    Offer("shopb2", "2", "b");
    Offer("shopb3", "3", "c");
    SpecialOfferCarousel& c = shopA();
    // Two blips for three pages.
    for (size_t i = 2; i < c.blips.size(); ++i) c.blips[i]->SetActive(false);
    // The surplus blips are hidden first, because once they leave the list the carousel no longer
    // reaches them and they would stay as they were.
    c.blips.resize(2);
    ASSERT_TRUE(Update(c));
    ASSERT_EQ(c.PageCount(), 3);
    Open(c);
    const auto marks = [&] {
        std::vector<bool> shown;
        // A blip counts as marked only when it and its first child are both active, so a mark left
        // on under a hidden blip is not counted.
        for (const auto& blip : c.blips) shown.push_back(blip->ActiveSelf() && blip->transform().Child(0).object().ActiveSelf());
        return shown;
    };
    c.UIUpdate();
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
    c.ScrollToNextPage(2);
    Seconds(1);
    // The blips are read after an update that follows the finished turn, so the marks belong to
    // the page arrived at.
    c.UIUpdate();
    EXPECT_EQ(c.ShownPage(), 2);
    // Page 2 lies past the end of a list of two, so no blip may be marked, and the list must not
    // be indexed with it.
    EXPECT_EQ(marks(), (std::vector<bool>{false, false})) << "the third page has no blip to mark";
    EXPECT_TRUE(c.blipContainer->ActiveSelf());
    c.ScrollToNextPage(-4);   // back past the start: -2 taken modulo 3 is page 1
    Seconds(1);
    c.UIUpdate();
    EXPECT_EQ(c.ShownPage(), 1);
    EXPECT_EQ(marks(), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
