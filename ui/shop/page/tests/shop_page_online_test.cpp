// The shop page in the logged-in menu against the fake game server, on the headless engine's
// manual clocks: a rotation passing while shown (the tiles vanish in its last seconds, one fetch,
// the new contents revealed tile by tile), a start before and after a reveal, the free deal notice,
// locked and missing deal slots, discounts, the purchases and their shortages, the clamped section
// scrolls, the tutorial's countdown, every deal type's tile and the shop chest popup.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/shop.h"
#include "rules/client_time.h"
#include "ui/collection/deck/deck_card_ui.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/shop/page/shop_page_template.h"
#include "ui/shop/page/shop_screen.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using DealType = SDD::DailyDealType;
using Purchase = SDD::PurchaseType;
using State = ShopScreen::DealAnimState;

// DateTime counts in ticks of 100 ns, so this is one second; In() multiplies by it, and 4.5 s
// become 45,000,000 ticks.
constexpr int64_t kTicks = 10'000'000;
// Ids of the two cards ShopMetaRules() appends to the rules. A deal must name one of these to
// reach the heroic cases, as SixDeals() uses card 52 throughout.
constexpr int32_t kHeroicUniversal = 300, kHeroicSpell = 301;

// The bundled meta rules with the store's rules, a heroic universal card and a heroic spell, and
// the first chest priced 1200.
std::string ShopMetaRules() {
    // The path is relative, so the tests must run from the directory that holds data/. If the file
    // does not open, the text stays empty and json::parse throws, failing the test before login.
    std::ifstream in("data/rules/local_meta_rules.json", std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    json rules = json::parse(read.str());
    // Replaces the whole StoreRules entry. Each pack's braces pair a string with a value and so
    // become an object, while the list of three packs stays an array. Ten gold per gem is what
    // turns 300 missing gold into 30 gems in the deal purchase test.
    rules["StoreRules"] = {{"GoldPerGem", 10},
                           {"GoldItems",
                            {{{"GoldId", 1}, {"GemCost", 100}, {"GoldAmount", 1000}},
                             {{"GoldId", 2}, {"GemCost", 500}, {"GoldAmount", 6000}},
                             {{"GoldId", 3}, {"GemCost", 1000}, {"GoldAmount", 13000}}}}};
    // Rarity 3 is the rarity the tile test reads back as heroic, both in the universal card count
    // and in the border material of the mystery card.
    rules["Cards"].push_back({{"CardId", kHeroicUniversal}, {"Rarity", 3}, {"CardType", 2}});
    rules["Cards"].push_back({{"CardId", kHeroicSpell}, {"Rarity", 3}, {"CardType", 1}});
    // A price of four digits shows the difference between the tile, which writes "1,200", and the
    // chest popup, which writes "1200". It is also more than the 50 gems the player starts with.
    rules["ChestRewardRuleset"]["ChestRewardsV2"][0]["BaseStoreCost"] = 1200;
    return rules.dump();
}

// Builds a deal that is neither bought nor locked unless the test changes it. The quantity 5 is
// the "x5" the tile tests expect, and card 52 is the one card the player of SetUp() owns.
SDD::DailyDeal Deal(DealType type, Purchase purchase, int32_t price, int32_t id = 1) {
    SDD::DailyDeal deal;
    deal.DealType = type;
    deal.PurchaseType = purchase;
    deal.Price = price;
    deal.Quantity = 5;
    deal.CardId = 52;
    deal.DailyDealID = id;
    return deal;
}

// The order is part of the tests, which address the deals by slot: slot 0 is the free one with its
// own id 11, slot 1 costs more gold than the player's 200, slot 3 more gems than the player's 50,
// and slot 5 is a specific card.
std::vector<SDD::DailyDeal> SixDeals() {
    return {Deal(DealType::Dust, Purchase::Free, 0, 11), Deal(DealType::RandomCard, Purchase::Gold, 500),
            Deal(DealType::Gems, Purchase::Gold, 300), Deal(DealType::Gold, Purchase::Gems, 1200),
            Deal(DealType::Runes, Purchase::Gold, 100), Deal(DealType::SpecificCard, Purchase::Gems, 20)};
}

// GoogleTest builds a new fixture for each test, so server, client, preferences and player record
// start afresh and a test may change them in place.
class ShopPageOnline : public ::testing::Test {
protected:
    // The order matters: the server's answers must stand before the login asks for them, and the
    // menu template must be set before BuildUI() makes the screens. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        // The balances are chosen against the prices: 200 gold and 50 gems fall short of most of
        // what is on sale. The record has no store contents; a test puts them in through Show().
        ScriptLogin(server, {{"Player",
                              {{"DisplayName", "Ada"},
                               {"currentActiveTutorial", 0},
                               {"PlayerProgress", {{"Level", 3}, {"Gold", 200}, {"Gems", 50}, {"Cards", {{{"CardId", 52}, {"Level", 0}}}}}}}}});
        // The rules travel as a string inside the JSON reply, which is why ShopMetaRules() returns
        // a dump and not a JSON value.
        server.Standing("currentmetarules/session-1/nocache", Answer::Json({{"metaRulesJSON", ShopMetaRules()}, {"metaRulesHash", "mh1"}}));
        MenuScreens screens = HeadlessMenuScreens();
        // Only the shop is the real page; the other screens stay headless ones, whose calls the
        // tests read through client.Calls().
        screens.shop = ShopPageScreen([] { return CardTileDescription({}, false); });
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        // The first ping sets the client's clock to the server's: the rotations are set after it.
        ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("player/session-1/ping").empty(); }));
        // The wait above ends once the request has arrived, not once its reply is handled. These
        // 300 ms leave time for the reply to set the clock that In() builds on.
        client.RunFor(std::chrono::milliseconds(300));
    }
    // The cast to a reference throws std::bad_cast if the menu's shop is not this page, so a wrong
    // template fails at once and not in a later check.
    ShopScreen& shop() { return dynamic_cast<ShopScreen&>(*ShopUI::instance(client.engine())); }
    // Looked up on each call because a server reply replaces the record; a reference kept across a
    // request could refer to the old one.
    SDD::Player& player() { return *client.pmc()->player; }
    Platform::Preferences& prefs() { return *GameMaster::Services(client.engine()).prefs; }
    DateTime In(double seconds) {
        // Counts from the client's clock, the one the countdown is measured against. Fractions of
        // a second are kept down to a tick.
        return DateTime(ToDateTime(client.master()->ClientTimeUTC()).Ticks() + static_cast<int64_t>(seconds * kTicks), DateTimeKind::Utc);
    }
    // Discounts and Morvesk keep their defaults; a test that needs them sets them on the result
    // before Show().
    SDD::StoreContents Contents(int32_t rotation, double rotationIn, std::vector<SDD::DailyDeal> deals = SixDeals()) {
        SDD::StoreContents contents;
        contents.RotationCount = rotation;
        contents.NextStoreRotation = In(rotationIn);
        contents.DailyDeals = std::move(deals);
        return contents;
    }
    // The player's record holds the contents, and the menu sets the shop up on it.
    void Show(SDD::StoreContents contents) {
        // The record is filled first because Initialize() takes the contents from it. Calling this
        // again works like a further start of the menu on the same page, with the stored
        // preferences kept.
        player().StoreContents = std::move(contents);
        shop().Initialize(client.pmc());
    }
    // Stands for the menu's redraw after a changed record. The record must hold store contents, as
    // they are dereferenced here.
    void Refresh() { shop().RefreshShopContents(*player().StoreContents, SDD::PlayerStoreDealState{}, false); }
    ShopCardUI& tile(size_t slot) { return *shop().shopCardUIs[slot]; }
    // Reads x alone: a hidden tile is scaled to 0 and a shown one to 1, while its object stays
    // active throughout.
    float Scale(size_t slot) { return tile(slot).transform().localScale().x; }
    // Looks at the object's own flag, not at its parents', and counts an unset reference as not
    // shown.
    bool Shown(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveSelf(); }
    // For components, whose object carries the flag. With a GameObject reference the plain
    // overload above wins, since a non-template is preferred on an equal match.
    template <class G>
    bool Shown(const Platform::Ref<G>& graphic) { return graphic && graphic->object().ActiveSelf(); }
    // Frames of a second each.
    void Seconds(int n) {
        // One frame per second makes the countdown land on known values: 4.5 s left becomes 3.5
        // and then 2.5. It is too coarse to watch an animation, so those checks use steps of 1/60
        // s.
        for (int i = 0; i < n; ++i) client.eng.Step(1, 1.0f);
    }
    size_t Requests(std::string_view path) { return server.RequestsTo(path).size(); }

    static constexpr const char* kFetch = "fetchstorecontents/session-1";
    // Must stay above the client: members are destroyed in reverse order, so the client that
    // refers to the server goes first.
    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(ShopPageOnline, ARotationPassingWhileShownHidesTheTilesFetchesOnceAndTheNewContentsRevealTileByTile) {
    // Marks rotation 3 as already revealed, so that showing it below leaves the tiles in place and
    // the later reveal belongs to rotation 4 alone.
    prefs().SetInt("StoreAnimationRotation", 3);
    Show(Contents(3, 4.5));
    EXPECT_EQ(shop().dealAnimState, State::NORMAL) << "the rotation shown was revealed before";
    // Opened so that the last seconds have a popup to close; a deal of the old rotation must not
    // stay on offer.
    shop().PopupCard(1);
    ASSERT_TRUE(shop().buyCardPopup->IsDisplayed());
    // The new rotation brings a single deal, yet the reveal below still runs over six tiles: it
    // goes by slots and not by deals.
    json next = {{"DisplayName", "Ada"}, {"currentActiveTutorial", 0}, {"PlayerProgress", {{"Level", 3}, {"Gold", 200}, {"Gems", 50}}},
                 {"StoreContents", {{"RotationCount", 4}, {"NextStoreRotation", "2030-01-01T00:00:00Z"},
                                    {"DailyDeals", {{{"DealType", 2}, {"PurchaseType", 3}, {"Quantity", 9}, {"DailyDealID", 12}}}}}}};
    // The delayed answer leaves a span in which the refresh is pending, where a second fetch would
    // show up.
    server.Standing(kFetch, Answer::Json({{"NewStoreContent", true}, {"Player", next}}).After(std::chrono::milliseconds(300)));

    Seconds(1);   // 3.5 s left
    EXPECT_EQ(shop().dealAnimState, State::NORMAL);
    EXPECT_TRUE(shop().buyCardPopup->IsDisplayed());
    Seconds(1);   // 2.5 s left: the last seconds
    // The two checks enclose the limit: at 3.5 s nothing has changed, at 2.5 s the tiles are gone.
    // The fetch comes later, only after the rotation has passed.
    EXPECT_EQ(shop().dealAnimState, State::HIDDEN);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Scale(i), 0.0f) << "tile " << i;
    EXPECT_FALSE(shop().buyCardPopup->IsDisplayed());
    EXPECT_EQ(shop().nowShowing, -1);
    EXPECT_EQ(Requests(kFetch), 0u);
    // Five seconds have now gone from 4.5, so the rotation lies half a second in the past and the
    // countdown must stop at "0s" instead of going negative.
    Seconds(3);   // passed
    ASSERT_TRUE(client.RunUntil([&] { return Requests(kFetch) == 1; }));
    EXPECT_EQ(shop().shopResetTimer->text(), "0s");
    EXPECT_TRUE(shop().doingRefresh);
    Seconds(2);
    EXPECT_EQ(Requests(kFetch), 1u) << "one fetch while the refresh is pending";

    ASSERT_TRUE(client.RunUntil([&] { return player().StoreContents && player().StoreContents->RotationCount == 4; }));
    // This refresh starts the reveal because doingRefresh is set; it then clears the flag, so a
    // further redraw does not start it again.
    Refresh();   // the menu's redraw after the new record
    EXPECT_EQ(shop().dealAnimState, State::ANIMATING);
    EXPECT_FALSE(shop().doingRefresh);
    // Because the rotation is stored at the start and not at the end, a reveal cut short by
    // leaving the game is not played again for the same rotation.
    EXPECT_EQ(prefs().GetInt("StoreAnimationRotation", 0), 4) << "stored as the reveal starts";
    std::vector<Toolkit::TimelineStep> expected;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // The tiles start 0.1 s apart and overlap. Tile 0 fades from 0 to 0.5, flips at 0.5 and is
        // done at 0.75; tile 5 starts at 0.5, flips at 1.0 and is done at 1.25, which ends the
        // whole reveal.
        const float at = 0.1f * static_cast<float>(i);
        expected.push_back({"tile " + n + " fades in", at, 0.5f});
        expected.push_back({"tile " + n + " flips", at + 0.5f, 0});
        expected.push_back({"tile " + n + " grows", at + 0.5f, 0.25f});
        expected.push_back({"tile " + n + " done", at + 0.75f, 0});
    }
    std::vector<Toolkit::TimelineStep> steps;
    // Pauses are left out because they only space the steps; their effect is already in the start
    // times compared below.
    for (const auto& step : shop().revealSteps)
        if (step.what != "pause") steps.push_back(step);
    // An ASSERT, since the loop below indexes both lists and would read past the shorter one.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].what, expected[i].what);
        EXPECT_NEAR(steps[i].at, expected[i].at, 1e-4f) << expected[i].what;
        EXPECT_NEAR(steps[i].duration, expected[i].duration, 1e-4f) << expected[i].what;
    }
    client.eng.Step(60, 1.0f / 60);   // 1 s: the last tile still grows
    EXPECT_EQ(shop().dealAnimState, State::ANIMATING);
    // Twenty more frames bring the time to 1.33 s, past the last tile's end at 1.25 s.
    client.eng.Step(20, 1.0f / 60);
    EXPECT_EQ(shop().dealAnimState, State::NORMAL);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Scale(i), 1.0f) << "tile " << i;
    // Hiding may be logged more than once on the way, but the reveal has to run exactly once.
    EXPECT_GE(client.LogCount("setting deals hidden"), 1u);
    EXPECT_EQ(client.LogCount("setting deals animations"), 1u);
}

TEST_F(ShopPageOnline, AStartBeforeTheRevealHidesTheTilesUntilThePageRestsAndAStartAfterItShowsThemAtOnce) {
    // The stored rotation is 6 and the contents are of 7, so this reveal is still owed and the
    // tiles start hidden.
    prefs().SetInt("StoreAnimationRotation", 6);
    Show(Contents(7, 3600));
    EXPECT_EQ(shop().dealAnimState, State::HIDDEN);
    EXPECT_EQ(Scale(2), 0.0f);
    // Unlike in the test above, no fetch is pending here: doingRefresh is false, so the refresh
    // only redraws.
    Refresh();
    EXPECT_EQ(shop().dealAnimState, State::HIDDEN) << "a refresh without a pending fetch reveals nothing";
    shop().ScrollToTop();
    // Forty frames are 0.67 s, enough for a section scroll to end; its end must not be taken for
    // the page coming to rest.
    client.eng.Step(40, 1.0f / 60);
    EXPECT_EQ(shop().dealAnimState, State::HIDDEN) << "a section scroll reveals nothing";
    // The menu calls this when its own move to the page is complete, and only then are the tiles
    // in view for the reveal.
    shop().OnScrollToComplete();
    EXPECT_EQ(shop().dealAnimState, State::ANIMATING);
    EXPECT_EQ(prefs().GetInt("StoreAnimationRotation", 0), 7);
    // Ninety frames are 1.5 s, more than the 1.25 s the six tiles take.
    client.eng.Step(90, 1.0f / 60);
    EXPECT_EQ(shop().dealAnimState, State::NORMAL);
    // Rotation 7 is stored by now, so this start finds nothing left to reveal.
    shop().Initialize(client.pmc());   // the next start, same rotation
    EXPECT_EQ(shop().dealAnimState, State::NORMAL);
    EXPECT_EQ(Scale(2), 1.0f);
    shop().OnScrollToComplete();
    EXPECT_EQ(shop().dealAnimState, State::NORMAL) << "revealed once per rotation";
}

TEST_F(ShopPageOnline, ANewFreeDealInSlotZeroPostsOneNoticeTheFirstFillAndOtherSlotsNone) {
    // Counts anew on each call, so every check sees the notices posted since the login.
    const auto notices = [&] { return client.Calls("HeaderStatAnimationUI.LoadNotification").size(); };
    // The number of notices in a step is the running total, not what that step adds.
    struct Step {
        const char* what;
        int32_t slot0Id, slot3Id;
        Purchase slot0;
        size_t notices;
    };
    // Slot 0 is free here already, but the page has no earlier free deal to compare with, so it
    // posts nothing and only remembers the id.
    Show(Contents(1, 3600));
    EXPECT_EQ(notices(), 0u) << "the first fill";
    // Traced through: id 11 again adds none, id 12 adds the first, a change in slot 3 none, id 13
    // none because it is not free, and id 14 the second.
    for (const Step& s : {Step{"the same free deal", 11, 1, Purchase::Free, 0}, Step{"a new free deal", 12, 1, Purchase::Free, 1},
                          Step{"a new free deal in slot 3 only", 12, 2, Purchase::Free, 1},
                          Step{"slot 0 bought for gold", 13, 2, Purchase::Gold, 1}, Step{"then free again", 14, 2, Purchase::Free, 2}}) {
        SCOPED_TRACE(s.what);
        std::vector<SDD::DailyDeal> deals = SixDeals();
        deals[0].DailyDealID = s.slot0Id;
        deals[0].PurchaseType = s.slot0;
        deals[3].DailyDealID = s.slot3Id;
        // Slot 3 is free in each step, so a page that looked beyond slot 0 would post too many.
        deals[3].PurchaseType = Purchase::Free;
        player().StoreContents->DailyDeals = deals;
        Refresh();
        EXPECT_EQ(notices(), s.notices);
    }
}

TEST_F(ShopPageOnline, LockedAndMissingDealSlotsAndMissingContentsShowWhatThereIs) {
    const std::vector<SDD::DailyDeal> six = SixDeals();
    std::vector<SDD::DailyDeal> four(six.begin(), six.begin() + 4);
    // A locked deal still takes its slot: the lock and its level replace the tile, and the slots
    // after it do not move up.
    four[1].Locked = true;
    four[1].DisplayUnlockLevel = 7;
    Show(Contents(1, 3600, four));
    EXPECT_FALSE(tile(1).object().ActiveSelf());
    EXPECT_TRUE(Shown(shop().locksprites[1]));
    // Looks for the digit alone, because the words around it come from the localized text.
    EXPECT_NE(shop().lockTexts[1]->PlainText().find('7'), std::string::npos) << shop().lockTexts[1]->PlainText();
    for (size_t i : {0u, 2u, 3u}) {
        EXPECT_TRUE(tile(i).object().ActiveSelf()) << i;
        EXPECT_FALSE(Shown(shop().locksprites[i])) << i;
    }
    // A slot without a deal shows neither tile nor lock, which sets it apart from a locked one.
    for (size_t i : {4u, 5u}) {
        EXPECT_FALSE(tile(i).object().ActiveSelf()) << "slot " << i << " of four";
        EXPECT_FALSE(Shown(shop().locksprites[i])) << i;
    }
    EXPECT_EQ(client.LogCount("4 deal slots"), 1u);
    // Slot 5 exists on the page but not among the four deals, so the popup must refuse it before
    // it reads a deal.
    shop().PopupCard(5);
    EXPECT_EQ(shop().nowShowing, -1) << "no deal to show";

    // A record without store contents: the slots stay, nothing is fetched, the countdown idles.
    player().StoreContents.reset();
    const std::string before = shop().shopResetTimer->text();
    // The page keeps its own copy of the contents beside the record. Both are cleared, or the page
    // could go on drawing from the copy.
    shop().shopContents.reset();
    shop().Initialize(client.pmc());
    EXPECT_EQ(client.LogCount("contents = null"), 1u);
    // Without contents the page leaves the tiles as last drawn instead of hiding them.
    EXPECT_TRUE(tile(0).object().ActiveSelf());
    Seconds(2);
    EXPECT_EQ(shop().shopResetTimer->text(), before);
    // With no rotation time there is nothing that could pass, so the countdown neither changes its
    // text nor asks the server.
    EXPECT_EQ(Requests(kFetch), 0u);
}

// A discount is the percentage of the full price still paid. The cost in the rules is already the
// reduced one, so the page works back to the full price: 100 at 80 percent gives 125, 60 at 50
// percent gives 120.
TEST_F(ShopPageOnline, DiscountsShowTheFullPriceAndNoneBelowOne) {
    SDD::StoreContents contents = Contents(1, 3600);
    contents.GoldDiscounts = Json::OrderedMap<std::string, int32_t>{};
    // Gold packs are keyed by "GoldStoreItem" and the pack's id, chests by their name.
    contents.GoldDiscounts->Add("GoldStoreItem1", 80);
    // A percentage of 0 would have the full price divided by zero; the page treats it like no
    // discount at all.
    contents.GoldDiscounts->Add("GoldStoreItem2", 0);
    contents.ChestDiscounts = Json::OrderedMap<std::string, int32_t>{};
    contents.ChestDiscounts->Add("Silver", 50);
    // With 100 gems the silver chest at 60 is affordable and the first chest at 1200 is not, so
    // both price colours appear.
    player().PlayerProgress->Gems = 100;
    Show(contents);
    const auto& gold = shop().goldTiles;
    EXPECT_TRUE(Shown(gold[0].discountSection));
    EXPECT_EQ(gold[0].discountText->text(), "125") << "80 on 100";
    EXPECT_FALSE(Shown(gold[1].discountSection));
    EXPECT_FALSE(Shown(gold[2].discountSection)) << "no discount named";
    // The price to pay stays as the rules have it; the discount only adds the section with the
    // full price.
    EXPECT_EQ(gold[0].gemCostText->text(), "100");
    EXPECT_EQ(gold[1].goldAmountText->text(), "6,000");
    const auto& chests = shop().chestUIItems;
    EXPECT_TRUE(Shown(chests[1].discountSection));
    EXPECT_EQ(chests[1].discountText->text(), "120") << "50 on 60";
    EXPECT_FALSE(Shown(chests[0].discountSection));
    EXPECT_EQ(chests[0].gemCostText->text(), "1,200");
    EXPECT_EQ(chests[0].gemCostText->color, shop().cantAffordColor);
    EXPECT_EQ(chests[1].gemCostText->color, shop().canAffordColor) << "60 gems of 100";
}

TEST_F(ShopPageOnline, BuyingADealPaysOrAsksForTheMissingGoldAGemDealBeyondTheBalanceDoesNothing) {
    Show(Contents(5, 3600));
    // The path ends in slot, whether gems are used, and rotation. Slot 1 is a gold deal, so True
    // in its path shows that it was paid for with gems instead.
    const std::string freeDeal = "purchasedailydeal/session-1/0/False/5", withGems = "purchasedailydeal/session-1/1/True/5";
    server.Standing(freeDeal, Answer::Json({{"Succeeded", true}}));
    server.Standing(withGems, Answer::Json({{"Succeeded", true}}));
    shop().PopupCard(0);
    // Buys whatever slot the popup shows, so PopupCard() has to come first.
    shop().PurchaseSlot();
    EXPECT_FALSE(shop().buyCardPopup->IsDisplayed()) << "a purchase closes the popup";
    ASSERT_TRUE(client.RunUntil([&] { return Requests(freeDeal) == 1; }));

    // 500 gold with 200 in hand: the gems for 300 gold at 10 a gem.
    auto* gold = dynamic_cast<HeadlessPurchaseCoinsForGemsPopup*>(PurchaseCoinsForGemsPopup::instance(client.engine()));
    ASSERT_NE(gold, nullptr);
    shop().PopupCard(1);
    shop().PurchaseSlot();
    // The player lacks 500 - 200 = 300 gold, and at 10 gold a gem that makes 30 gems.
    ASSERT_EQ(gold->asked, std::vector<int32_t>{30});
    // The question alone must not buy anything; the request goes out only when okay() confirms it.
    EXPECT_EQ(Requests(withGems), 0u);
    gold->okay();
    ASSERT_TRUE(client.RunUntil([&] { return Requests(withGems) == 1; }));

    // 1200 gems with 50: nothing.
    shop().PopupCard(3);
    shop().PurchaseSlot();
    // Gives a request sent by mistake time to arrive before the checks that there is none.
    client.RunFor(std::chrono::milliseconds(200));
    EXPECT_EQ(gold->asked.size(), 1u);
    EXPECT_EQ(client.Calls("NotEnoughGemsPopup.ShowPopup").size(), 0u);
    EXPECT_TRUE(server.RequestsTo("purchasedailydeal/session-1/3/False/5").empty());
    // The popup closes only on a purchase, so here the deal stays open.
    EXPECT_TRUE(shop().buyCardPopup->IsDisplayed());
}

TEST_F(ShopPageOnline, ChestsAndGoldBeyondTheGemsOpenTheShortageUnlessTheStoreSetsGemsFree) {
    // The path carries the item's id and not its index: PurchaseChest(1) and PurchaseGold(1) both
    // ask for id 2.
    const std::string chest = "purchasechest/session-1/2", goldPack = "purchasegold/session-1/2";
    server.Standing(chest, Answer::Json({{"Succeeded", false}}));
    server.Standing(goldPack, Answer::Json({{"Succeeded", false}}));
    struct Case {
        int32_t morvesk, gems;
        size_t shortages, sent;
    };
    size_t shortages = 0, sent = 0;
    // With 50 gems neither the chest at 60 nor the pack at 500 is covered, so two shortages
    // follow. Morvesk at 1 lets both through on the same balance. With 600 gems each is covered
    // and both are sent.
    for (const Case& c : {Case{0, 50, 2, 0}, Case{1, 50, 0, 1}, Case{0, 600, 0, 1}}) {
        SCOPED_TRACE("Morvesk " + std::to_string(c.morvesk) + ", gems " + std::to_string(c.gems));
        SDD::StoreContents contents = Contents(1, 3600);
        contents.Morvesk = c.morvesk;
        player().PlayerProgress->Gems = c.gems;
        Show(contents);
        shop().PurchaseChest(1);   // the silver chest: 60 gems
        shop().PurchaseGold(1);    // the second pack: 500 gems
        shortages += c.shortages;
        sent += c.sent;
        // Both counts are running totals over the cases, so after the three cases each path has
        // been asked for twice.
        ASSERT_TRUE(client.RunUntil([&] { return Requests(chest) == sent && Requests(goldPack) == sent; }));
        EXPECT_EQ(client.Calls("NotEnoughGemsPopup.ShowPopup").size(), shortages);
    }
}

TEST_F(ShopPageOnline, TheGoldPackConfirmationOpensOnThePackWithItsAffordability) {
    Show(Contents(1, 3600));
    shop().ShowPurchaseGold(0);
    shop().ShowPurchaseGold(2);
    // Index 3 is past the three packs and must be ignored; the list below therefore has two
    // entries.
    shop().ShowPurchaseGold(3);   // no such pack
    // The arguments are the pack's id, gem cost, gold amount, index and whether the gems cover it.
    // Index 0 is pack 1, and 50 gems do not reach its cost of 100.
    EXPECT_EQ(client.Calls("PurchaseCoinsPopup.Show"),
              (std::vector<std::string>{"PurchaseCoinsPopup.Show(1, 100, 1000, 0, false)", "PurchaseCoinsPopup.Show(3, 1000, 13000, 2, false)"}));
}

TEST_F(ShopPageOnline, SectionScrollsStopAtTheEndOfTheContentAndResetReturnsAtOnce) {
    Show(Contents(1, 3600));
    Platform::RectTransform& content = *shop().scrollerTransform;
    const float contentHeight = content.rect().height;
    // The content's parent is the window it scrolls in, so the difference of the two heights is
    // the furthest the content may move.
    const float viewport = Platform::RectOf(content.transform().parent()->object()).rect().height;
    // If the whole content fitted on the screen, each target would be limited to 0 and the cases
    // below would prove nothing.
    ASSERT_GT(contentHeight, viewport);
    const float end = contentHeight - viewport;
    struct Case {
        const char* what;
        void (ShopScreen::*scroll)();
        float y;
    };
    // A container below the top has a negative y and the content moves up by as much, hence the
    // minus sign; the target is then limited to the end of the content.
    for (const Case& c : {Case{"chests", &ShopScreen::ScrollToChests, std::min(-shop().chestContainer->anchoredPosition().y, end)},
                          Case{"gems, past the end", &ShopScreen::ScrollToGemsSlow, end},
                          Case{"gold", &ShopScreen::ScrollToGold, std::min(-shop().goldContainer->anchoredPosition().y, end)},
                          Case{"top", &ShopScreen::ScrollToTop, 0}}) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, because each scroll has to close it.
        shop().PopupCard(2);
        (shop().*c.scroll)();
        EXPECT_FALSE(shop().buyCardPopup->IsDisplayed());
        client.eng.Step(40, 1.0f / 60);
        EXPECT_NEAR(content.anchoredPosition().y, c.y, 0.5f);
    }
    // Confirms that the gems case did reach the limit: without it the scroll would have gone
    // beyond the end.
    EXPECT_GT(-shop().gemsContainer->anchoredPosition().y, end) << "the gems lie below the last full screen";
    shop().ScrollToGold();
    // Ten frames stop in the middle of the scroll, so the reset has a running tween to end. If it
    // only set the position, the tween would move the content away again in the frames that
    // follow.
    client.eng.Step(10, 1.0f / 60);
    shop().ResetUI();
    EXPECT_EQ(content.anchoredPosition().y, 0.0f);
    client.eng.Step(40, 1.0f / 60);
    EXPECT_EQ(content.anchoredPosition().y, 0.0f) << "the scroll's tween is stopped";

    // The wait of one second runs on the realtime clock, which the engine's steps do not move on.
    // The scroll to the gold therefore finishes first, and AdvanceRealtime(1) lets the delayed
    // scroll begin.
    shop().ScrollToDealsDelayed();
    shop().ScrollToGold();
    client.eng.Step(40, 1.0f / 60);
    EXPECT_GT(content.anchoredPosition().y, 0.0f);
    client.eng.AdvanceRealtime(1);
    client.eng.Step(40, 1.0f / 60);
    EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f) << "the deals a second later";
}

TEST_F(ShopPageOnline, DuringATutorialTheCountdownIsEmptyAndItsCaptionHidden) {
    Show(Contents(1, 7200));
    Seconds(1);
    EXPECT_TRUE(Shown(shop().shopResetLabel));
    // Puts a text there by hand, so that the empty string below must come from the page clearing
    // it.
    shop().shopResetTimer->SetText("1h 59m");
    // Changed on the record alone, without a redraw: the page has to notice the tutorial in its
    // own frame update, and its end as well.
    player().currentActiveTutorial = SDD::Tutorial::TutorialSecondMetagame;
    Seconds(1);
    EXPECT_EQ(shop().shopResetTimer->text(), "");
    EXPECT_FALSE(Shown(shop().shopResetLabel));
    player().currentActiveTutorial = SDD::Tutorial::None;
    Seconds(1);
    EXPECT_TRUE(Shown(shop().shopResetLabel));
}

TEST_F(ShopPageOnline, EachDealTypeDrawsItsOwnTile) {
    Show(Contents(1, 3600));
    SpriteManager& sprites = *SpriteManager::instance(client.engine());
    struct Case {
        const char* what;
        SDD::DailyDeal deal;
        // Which parts of the tile are shown, in the order object, chest, card, mystery, xp
        // section, and last whether the tile can be pressed.
        bool object, chest, card, mystery, xp, button;
        // An empty price or purchased text means that its section is hidden; the text left in it
        // is then not compared.
        std::string name, quantity, price, purchased;
    };
    // Takes the deal by value, so the change applies to a copy made for one case.
    auto with = [](SDD::DailyDeal d, auto change) {
        change(d);
        return d;
    };
    const std::string gem = "<size=80%><sprite=\"Gem\" index=0></size>", coin = "<size=80%><sprite=\"Coin\" index=0></size>";
    const Platform::Localization& texts = Platform::Localization::Of(client.engine());
    // Falls back to the key where the localization has no text, so the expected names hold with or
    // without one.
    const auto L = [&](std::string_view key) { return texts.Get(key).empty() ? std::string(key) : texts.Get(key); };
    const std::vector<Case> cases = {
        {"dust", Deal(DealType::Dust, Purchase::Gold, 40), true, false, false, false, false, true, L("BowlOfDust"), "x5", "40" + coin, ""},
        {"gems", Deal(DealType::Gems, Purchase::Gold, 40), true, false, false, false, false, true, L("Package2_Name"), "x5", "40" + coin, ""},
        {"gold", Deal(DealType::Gold, Purchase::Gems, 1200), true, false, false, false, false, true, L("GoldStoreItem1_Name"), "x5", "1,200" + gem, ""},
        {"runes", Deal(DealType::Runes, Purchase::Free, 0), true, false, false, false, false, true, L("RunePoints"), "x5", "", ""},
        {"chest", with(Deal(DealType::Chest, Purchase::Gems, 20), [](auto& d) { d.ChestId = 2; }), false, true, false, false, false, true,
         L("Silver_Name"), "", "20" + gem, ""},
        {"a chest of id 0", Deal(DealType::Chest, Purchase::Gems, 20), false, false, false, false, false, true, "", "", "20" + gem, ""},
        {"a random card", Deal(DealType::RandomCard, Purchase::Gold, 500), false, false, true, false, true, true, "", "x5", "500" + coin, ""},
        {"a specific card", Deal(DealType::SpecificCard, Purchase::Gold, 100), false, false, true, false, false, true, "", "x5", "100" + coin, ""},
        {"a mystery card", with(Deal(DealType::MysteryCard, Purchase::Gems, 20), [](auto& d) { d.CardId = kHeroicSpell; }), false, false,
         false, true, false, true, L("MysteryDeal"), "x5", "20" + gem, ""},
        {"a bought mystery card", with(Deal(DealType::MysteryCard, Purchase::Gems, 20), [](auto& d) { d.CardId = 52, d.Purchased = true; }),
         false, false, true, false, false, false, "", "x5", "", L("Purchased")},
        {"a claimed free deal", with(Deal(DealType::Dust, Purchase::Free, 0), [](auto& d) { d.Purchased = true; }), true, false, false,
         false, false, false, L("BowlOfDust"), "x5", "", L("Claimed")},
        {"a card without a rule", with(Deal(DealType::SpecificCard, Purchase::Gold, 9), [](auto& d) { d.CardId = 9999; }), false, false,
         false, false, false, true, "", "", "9" + coin, ""},
    };
    // One tile goes through all the cases, so Setup() must also clear what the deal before left
    // behind, such as a chest before a card.
    ShopCardUI& t = tile(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Setup(c.deal);
        EXPECT_EQ(Shown(t.objectBG), c.object);
        EXPECT_EQ(Shown(t.chestDisplay), c.chest);
        EXPECT_EQ(Shown(t.cardContainer), c.card);
        EXPECT_EQ(Shown(t.mysteryCardBG), c.mystery);
        EXPECT_EQ(Shown(t.xpSection), c.xp);
        EXPECT_EQ(t.myButton->interactable, c.button);
        EXPECT_EQ(t.dealName->text(), c.name);
        EXPECT_EQ(t.cardQuantityText->text(), c.quantity);
        EXPECT_EQ(Shown(t.costSection), !c.price.empty());
        if (!c.price.empty()) { EXPECT_EQ(t.goldCostText->text(), c.price); }
        EXPECT_EQ(Shown(t.purchasedText), !c.purchased.empty());
        if (!c.purchased.empty()) { EXPECT_EQ(t.purchasedText->text(), c.purchased); }
        // The free mark gives way to the "Claimed" text once the deal is taken.
        EXPECT_EQ(Shown(t.freeText), c.deal.PurchaseType == Purchase::Free && !c.deal.Purchased);
    }
    // The pictures: the second gem package, the first gold package, the heroic border.
    t.Setup(Deal(DealType::Gems, Purchase::Gold, 1));
    EXPECT_EQ(t.objectImage->sprite, sprites.gemPackageSprites[1]);
    t.Setup(Deal(DealType::Gold, Purchase::Gold, 1));
    EXPECT_EQ(t.objectImage->sprite, sprites.goldPackageSprites[0]);
    // The heroic spell gets a border material of its own. The next Setup() of card 52 must empty
    // it again, as the tile is reused.
    t.Setup(with(Deal(DealType::MysteryCard, Purchase::Gems, 1), [](auto& d) { d.CardId = kHeroicSpell; }));
    EXPECT_EQ(t.mysteryCardBG->material, sprites.heroicUlmogBorderMaterial);
    t.Setup(with(Deal(DealType::MysteryCard, Purchase::Gems, 1), [](auto& d) { d.CardId = 52; }));
    EXPECT_EQ(t.mysteryCardBG->material, "");
    // Affordability colours the price: 50 gems.
    t.Setup(Deal(DealType::Dust, Purchase::Gems, 50));
    EXPECT_EQ(t.goldCostText->color, shop().canAffordColor);
    t.Setup(Deal(DealType::Dust, Purchase::Gems, 51));
    EXPECT_EQ(t.goldCostText->color, shop().cantAffordColor);
    EXPECT_EQ(t.bgImage->color, shop().normalDealColor);
    // A deal paid for by an advertisement takes the same background as a free one but has its own
    // mark.
    t.Setup(Deal(DealType::Dust, Purchase::AdFree, 0));
    EXPECT_TRUE(Shown(t.adFreeText));
    EXPECT_EQ(t.bgImage->color, shop().freeDealColor);
    // A universal card: the player's count in place of the progress, no arrow, the bar at 0.
    t.Setup(with(Deal(DealType::UniversalCard, Purchase::Gold, 1), [](auto& d) { d.CardId = kHeroicUniversal; }));
    auto& card = dynamic_cast<DeckBuildingCardUI&>(*t.cardUI);
    EXPECT_EQ(card.levelProgressText->text(), std::to_string(player().GetUniversalCardCount(SDD::Rarity::Heroic)));
    EXPECT_FALSE(card.levelUpArrow->object().ActiveSelf());
    EXPECT_EQ(card.progresSlider->value(), 0.0f);
    // A specific card after the universal one must bring the arrow back on the same card view.
    t.Setup(Deal(DealType::SpecificCard, Purchase::Gold, 1));
    EXPECT_TRUE(card.levelUpArrow->object().ActiveSelf());
}

TEST_F(ShopPageOnline, TheDealPopupShowsTheDealItsBuyButtonAndProgressByType) {
    std::vector<SDD::DailyDeal> deals = SixDeals();
    deals[2].Purchased = true;
    deals[5].DealType = DealType::MysteryCard;
    Show(Contents(1, 3600, deals));
    struct Case {
        int32_t slot;
        bool buy, progress;
    };
    // Slot 2 is bought and so has no buy button. Of the others, the random card alone has a
    // progress section; the mystery card in slot 5 has none while it is unbought.
    for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{5, true, false}}) {
        SCOPED_TRACE(c.slot);
        shop().PopupCard(c.slot);
        EXPECT_EQ(shop().nowShowing, c.slot);
        EXPECT_EQ(shop().shopPopupCard->deal, deals[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(Shown(shop().buyCardButton), c.buy);
        EXPECT_EQ(Shown(shop().popUpCardXPRect), c.progress);
    }
    // A refresh while open fills it from the new contents.
    player().StoreContents->DailyDeals->at(5).Price = 77;
    Refresh();
    EXPECT_EQ(shop().shopPopupCard->deal.Price, 77);
    shop().ClosePopup();
    EXPECT_FALSE(shop().buyCardPopup->IsDisplayed());
    EXPECT_EQ(shop().nowShowing, -1);
}

TEST_F(ShopPageOnline, TheInfoButtonOpensTheChestInformationOrTheCardPanelByTheDealsType) {
    std::vector<SDD::DailyDeal> deals = SixDeals();
    deals[0].DealType = DealType::Chest;
    deals[0].ChestId = 2;
    deals[2].DealType = DealType::CardOfTheDay;
    deals[2].CardId = 80;   // not owned
    deals[3].DealType = DealType::MysteryCard;
    deals[4].DealType = DealType::UniversalCard;
    Show(Contents(1, 3600, deals));
    // Adds both kinds of information window, so a slot that opens the wrong one is counted too.
    const auto opened = [&] { return client.Calls("UnlockChestPopup.Show").size() + client.Calls("InfoPanelUI.InitializeCardUI").size(); };
    // The mystery and the universal card open nothing; slot 5, a specific card, opens the card
    // panel and so becomes the first of the three calls read below.
    for (int32_t slot : {3, 4, 5}) {
        shop().PopupCard(slot);
        const size_t before = opened();
        shop().PopupInfo();
        EXPECT_EQ(opened(), before + (slot == 5 ? 1 : 0)) << "slot " << slot;
    }
    shop().PopupCard(0);
    shop().PopupInfo();
    const auto chest = client.Calls("UnlockChestPopup.Show");
    ASSERT_EQ(chest.size(), 1u);
    // The 2 is the deal's ChestId, not its slot, which is 0.
    EXPECT_NE(chest[0].find(", 2, 0, 0, false, false"), std::string::npos) << chest[0];
    shop().PopupCard(1);   // card 52, owned
    shop().PopupInfo();
    shop().PopupCard(2);
    shop().PopupInfo();
    const auto cards = client.Calls("InfoPanelUI.InitializeCardUI");
    ASSERT_EQ(cards.size(), 3u);
    // Entry 0 came from slot 5 in the loop, so entries 1 and 2 belong to slots 1 and 2. The first
    // flag follows ownership: card 52 is in the record and card 80 is not.
    EXPECT_NE(cards[1].find("true, false, false)"), std::string::npos) << "owned: with its progress: " << cards[1];
    EXPECT_NE(cards[2].find("false, false, false)"), std::string::npos) << "not owned: " << cards[2];
}

TEST_F(ShopPageOnline, TheShopChestPopupShowsTheCappedTierTheContentsAndAPlainPrice) {
    // Above the highest tier the popup names: the label stops at 9, while the chest's contents are
    // still computed for tier 12.
    player().PlayerProgress->Tier = 12;
    Show(Contents(1, 3600));
    shop().OpenChestPopup(0);
    ShopChestPopup& popup = *shop().chestPopup;
    ASSERT_TRUE(popup.disabler->IsDisplayed());
    const Platform::Localization& texts = Platform::Localization::Of(client.engine());
    EXPECT_NE(popup.tierText->text().find('9'), std::string::npos) << popup.tierText->text() << " (" << texts.Get("TierNumber") << ")";
    EXPECT_EQ(popup.costToOpenText->text(), "1200") << "no group separator in the popup";
    EXPECT_EQ(shop().chestUIItems[0].gemCostText->text(), "1,200");
    EXPECT_FALSE(popup.canAfford);
    const SDD::ChestRewardRuleset& chests = *client.master()->MetaRuleset->ChestRewardRuleset;
    EXPECT_EQ(popup.goldText->text(), chests.PotentialCoinStringForChest(1, 12)) << "the contents at the uncapped tier";
    // The row around the gem text is hidden when the chest gives no gems at this tier, so no empty
    // amount stands there.
    EXPECT_EQ(popup.gemsText->transform().parent()->object().ActiveSelf(), !chests.PotentialGemStringForChest(1, 12).empty());
    ASSERT_FALSE(shop().chestOpeningSteps.empty());
    EXPECT_EQ(shop().chestOpeningSteps[0].what, "chest drops");
    EXPECT_NEAR(shop().chestOpeningSteps[0].duration, 0.7f, 1e-4f);

    // Short of gems: the shortage over the popup; gems free: nothing; enough: bought and hidden.
    popup.OpenWithGemsClick();
    EXPECT_EQ(client.Calls("NotEnoughGemsPopup.ShowPopup").size(), 1u);
    EXPECT_TRUE(popup.disabler->IsDisplayed());
    // Set on the record while the popup is open: the click reads it then, so no new Show() is
    // needed. The popup still counts the chest as unaffordable, and the click neither buys nor
    // asks for gems.
    player().StoreContents->Morvesk = 1;
    popup.OpenWithGemsClick();
    EXPECT_EQ(client.Calls("NotEnoughGemsPopup.ShowPopup").size(), 1u);
    EXPECT_TRUE(popup.disabler->IsDisplayed());
    const std::string bought = "purchasechest/session-1/2";
    server.Standing(bought, Answer::Json({{"Succeeded", false}}));
    player().PlayerProgress->Gems = 5000;
    // Whether the gems suffice is worked out as the popup opens, so the new balance counts only
    // after opening it again.
    shop().OpenChestPopup(1);
    EXPECT_TRUE(popup.canAfford);
    popup.OpenWithGemsClick();
    EXPECT_FALSE(popup.disabler->IsDisplayed());
    ASSERT_TRUE(client.RunUntil([&] { return Requests(bought) == 1; }));
}

TEST_F(ShopPageOnline, EmptyPackageSpriteListsGiveThePlaceholder) {
    SpriteManager& sprites = *SpriteManager::instance(client.engine());
    // Cleared before Show(), which draws the gold packs; the third pack would otherwise index into
    // an empty list.
    sprites.goldPackageSprites.clear();
    sprites.gemPackageSprites.clear();
    Show(Contents(1, 3600));
    EXPECT_EQ(shop().goldTiles[2].goldPicture->sprite, SpriteManager::PlaceholderSprite);
    tile(2).Setup(Deal(DealType::Gems, Purchase::Gold, 1));
    EXPECT_EQ(tile(2).objectImage->sprite, SpriteManager::PlaceholderSprite);
    tile(2).Setup(Deal(DealType::Gold, Purchase::Gold, 1));
    EXPECT_EQ(tile(2).objectImage->sprite, SpriteManager::PlaceholderSprite);
}

TEST_F(ShopPageOnline, TheFirstGemOptionReadsFreeAndThePageIsTheShopsInstance) {
    Show(Contents(1, 3600));
    shop().SetFirstGemOptionFree();
    const Platform::Localization& texts = Platform::Localization::Of(client.engine());
    // The same fallback to the key as in the tile test, for a localization without this text.
    EXPECT_EQ(shop().gemLabels[0]->text(), texts.Get("Free").empty() ? "Free" : texts.Get("Free"));
    EXPECT_EQ(shop().goldUIItems.size(), 3u);
    // The base class's list is filled from goldTiles as the page is made. Both must refer to the
    // same image, since the gold fly-in starts from it.
    EXPECT_EQ(shop().goldUIItems[1].goldImage.get(), shop().goldTiles[1].goldImage.get());
    EXPECT_EQ(shop().GetDealsRotationCount(), 1);
    shop().SetCardButtonsInteractable(false);
    EXPECT_FALSE(tile(3).button->interactable);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
