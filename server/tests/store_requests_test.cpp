// The rune and store requests and the reward presentation against the fake game server: each
// request's method, path, fields and policy; the calls after a success, a refusal and an error
// reply; the presentation's variants in one table.

#include <gtest/gtest.h>

#include <functional>

#include "presentation/headless/shop.h"
#include "server/store_requests.h"
#include "server/tests/support/player_request_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Mode = WebRequestErrorHandling;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// Builds the CardPayloads value used in the replies. Ids run from 10, so Cards(2) holds cards 10
// and 11, each with quantity 1. Starting from json::array() makes a count of 0 an empty list
// rather than a JSON null, a difference the expected lines show as [0] against null.
const json Cards(int count) {
    json cards = json::array();
    for (int i = 0; i < count; ++i) cards.push_back({{"CardId", 10 + i}, {"Quantity", 1}});
    return cards;
}

// Most tests here follow one path: set a standing answer on the fake server, send a request
// through SendAndWait, and compare the recorded call lines. The player starts as "old", so a
// refresh line with another name shows that the record came from the reply.
class StoreRequestsTest : public PlayerRequestTest {
protected:
    StoreRequestsTest() { SetPlayer(NamedPlayer("old")); }

    // Both marks are taken before send runs, so calls made while sending count as well as those
    // made by the reply. Waiting for before + 1 requests lets one test use the same path
    // repeatedly: with two earlier requests to it, the wait is for the third. A timeout is
    // reported with the path, and the calls so far are still returned.
    Lines SendAndWait(const std::function<void()>& send, std::string_view path) {
        const size_t mark = Calls().size();
        const size_t before = server.RequestsTo(path).size();
        send();
        EXPECT_TRUE(RunUntilRequests(path, before + 1)) << path;
        return CallsSince(mark);
    }
    // The calls made by the end of the header's fly-in.
    Lines FinishFlyIn() {
        // The mark separates the calls made by the callbacks from those made when the reply
        // arrived, so the result is empty when no callback was registered or when it records
        // nothing.
        const size_t mark = Calls().size();
        menu->RunHeaderStatCallbacks();
        return CallsSince(mark);
    }

    // As a fixture member this outlives the requests sent in a test body, which receive it as a
    // plain pointer. Its label is the prefix of its recorded lines, as in
    // OfferSource#1.SetPendingPurchase(false).
    RecordingOfferSource offer{engine(), "OfferSource#1"};
};

TEST_F(StoreRequestsTest, EachRequestSendsItsMethodPathFieldsAndPolicy) {
    // The lambdas capture this interface pointer by value, so the purchase request gets the type
    // it expects and not the concrete recorder.
    IOfferSource* source = &offer;
    // Arguments do not always follow path order: the daily deal's Send(2, 14, true) becomes
    // 2/True/14, with the gems last. Booleans are spelled True and False, and enum items go out as
    // their numbers, RankTwo as 2. The three rune requests retry on a timeout, while the four
    // purchases use plain ErrorRestart. The offer is the one POST, and it sends its verification
    // field even when that is empty.
    const std::vector<RequestCase> cases = {
        {"boost", [](auto& e) { auto r = std::make_shared<BoostRuneWebRequest>(e); r->Send(7); return r; },
         "GET", "boostrune/tok-1/7", {}, Mode::TimeoutRetryErrorRestart},
        {"upgrade", [](auto& e) { auto r = std::make_shared<UpgradeRuneWebRequest>(e); r->Send(7); return r; },
         "GET", "upgraderune/tok-1/7", {}, Mode::TimeoutRetryErrorRestart},
        {"rank award", [](auto& e) { auto r = std::make_shared<CollectRuneRankAwardWebRequest>(e); r->Send(SDD::RuneRank::RankTwo); return r; },
         "GET", "player/tok-1/collectrunerankaward/2", {}, Mode::TimeoutRetryErrorRestart},
        {"chest", [](auto& e) { auto r = std::make_shared<PurchaseChestWebRequest>(e); r->Send(9); return r; },
         "GET", "purchasechest/tok-1/9", {}, Mode::ErrorRestart},
        {"daily deal: slot, gems, rotation", [](auto& e) { auto r = std::make_shared<PurchaseDailyDealWebRequest>(e); r->Send(2, 14, true); return r; },
         "GET", "purchasedailydeal/tok-1/2/True/14", {}, Mode::ErrorRestart},
        {"gold", [](auto& e) { auto r = std::make_shared<PurchaseGoldWebRequest>(e); r->Send(SDD::GoldStoreItemId::GoldStoreItem3); return r; },
         "GET", "purchasegold/tok-1/3", {}, Mode::ErrorRestart},
        {"offer", [source](auto& e) { auto r = std::make_shared<PurchaseOfferWebRequest>(e); r->Send("summer", "4", "", source, false); return r; },
         "POST", "purchaseoffer/tok-1/summer/4/False", {{"verificationData", ""}}, Mode::ErrorRestart},
    };
    ExpectEachRequestSent(cases, NamedPlayer("new"));
}

TEST_F(StoreRequestsTest, TheRunePopupsFlagIsSetBeforeTheRecordIsInstalled) {
    // The hook below dereferences this pointer while a reply is being handled, so the test stops
    // here if the popup does not exist.
    RuneInfoUI* popup = menu->runeSelectionUI->runeInfoPopup.get();
    ASSERT_NE(popup, nullptr);
    Lines flagsAtRefresh;
    // The flags are sampled inside the refresh. Checked after the request instead, they would look
    // the same whether they were set before or after the record was installed.
    playerHost.onRefresh = [&] {
        // Each sample has two slots, boost first and upgrade second: "boost -" means only the
        // cooldown boost flag is set, "- upgrade" only the pending upgrade animation.
        flagsAtRefresh.push_back(std::string(popup->showCooldownBoost ? "boost" : "-") + (popup->pendingUpgradeAnimation ? " upgrade" : " -"));
    };
    server.Standing("boostrune/tok-1/3", Answer::Json(NamedPlayer("boosted")));
    // The shared pointer made here is dropped as soon as Send returns, yet the refresh is still
    // expected. The request therefore has to stay alive by other means until its reply is handled.
    EXPECT_EQ(SendAndWait([&] { std::make_shared<BoostRuneWebRequest>(engine())->Send(3); }, "boostrune/tok-1/3"),
              Lines{"PMC.RefreshRemotePlayer(\"boosted\")"});
    // Clears what the boost reply set, so the second sample shows what the upgrade does on its
    // own. With the flag left on, it would read "boost upgrade".
    popup->showCooldownBoost = false;
    server.Standing("upgraderune/tok-1/3", Answer::Json(NamedPlayer("upgraded")));
    EXPECT_EQ(SendAndWait([&] { std::make_shared<UpgradeRuneWebRequest>(engine())->Send(3); }, "upgraderune/tok-1/3"),
              (Lines{"RuneInfoUI.ShowUpgradeRunePoints()", "PMC.RefreshRemotePlayer(\"upgraded\")"}));
    // The comparison also fixes the number of refreshes at one per request, since an extra one
    // would add a sample. The parentheses around the list keep its comma from splitting the
    // macro's arguments.
    EXPECT_EQ(flagsAtRefresh, (Lines{"boost -", "- upgrade"}));
}

// One reply: what ran at once, and what ran once the header's fly-in ended.
struct StoreReplyCase {
    std::string name;
    std::string path;
    // Sends and keeps no handle to the request, unlike the lambdas of the request table above,
    // which return it.
    std::function<void(Platform::Engine&)> send;
    Answer answer;
    // Includes calls made while sending, such as the chest popup's Initialize, which is there even
    // when the reply cannot be read.
    Lines calls;
    // Empty either when no callback was handed to the header or when the callback makes no
    // recorded call, as in the rune points row.
    Lines afterFlyIn;
};

TEST_F(StoreRequestsTest, RepliesReachTheScreensAndTheCoordinatorInOrder) {
    // The first entry becomes the title of the refusal popups. The second shows that an
    // ErrorMessage is looked up as a key: "NotEnoughGems" comes out as its sentence, while "Sold
    // out" and "Expired" have no entry and are shown unchanged.
    host.localized["IAPErrorTitle"] = "Purchase failed";
    host.localized["NotEnoughGems"] = "You do not have enough gems.";
    IOfferSource* source = &offer;
    // This key starts with a small letter, while the rank award reply below writes
    // AchievementPayloads. Both must be read, and both give ReportAchievements([0]) for an empty
    // list. Replies without the key give null.
    const json chest = {{"Succeeded", true}, {"Reward", {{"Gold", 3}}}, {"Player", NamedPlayer("chest")},
                        {"achievementPayloads", json::array()}};
    // Refusals differ by request. A refused chest closes its popup and leaves the record alone,
    // whereas refused gold, daily deals and offers still install the record in the reply. The
    // daily deal also triggers its tutorial event in each row, refused or not. For awards,
    // currency together with items locks scrolling and delays the queue: 20 gems and two cards
    // queue [2] after the fly-in, while the daily deal's single card with no currency is queued at
    // once.
    const std::vector<StoreReplyCase> cases = {
        {"rank award of gold and a chest", "player/tok-1/collectrunerankaward/1",
         [](auto& e) { std::make_shared<CollectRuneRankAwardWebRequest>(e)->Send(SDD::RuneRank::RankOne); },
         Answer::Json({{"GoldAwarded", 50}, {"ChestPayloads", {{{"ChestId", 4}}}}, {"Player", NamedPlayer("ranked")},
                       {"AchievementPayloads", json::array()}}),
         {"MainMenuUI.SetScrollLock(true, -100)", "MainMenuUI.AddHeaderStats(50, 0, 0, 0, 0, action)",
          "PMC.RefreshRemotePlayer(\"ranked\")", "PMC.ReportAchievements([0])"},
         {"MainMenuUI.SetScrollLock(false, -100)", "ChestPopupUI.QueueRewards(null, [1], {}, null)"}},
        {"rank award of rune points only", "player/tok-1/collectrunerankaward/0",
         [](auto& e) { std::make_shared<CollectRuneRankAwardWebRequest>(e)->Send(SDD::RuneRank::Clan); },
         Answer::Json({{"RunesAwarded", 25}, {"Player", NamedPlayer("runes")}}),
         {"MainMenuUI.AddHeaderStats(0, 0, 0, 0, 25, action)", "PMC.RefreshRemotePlayer(\"runes\")", "PMC.ReportAchievements(null)"},
         {}},
        {"rank award of nothing", "player/tok-1/collectrunerankaward/3",
         [](auto& e) { std::make_shared<CollectRuneRankAwardWebRequest>(e)->Send(SDD::RuneRank::RankThree); },
         Answer::Json({{"Player", NamedPlayer("nothing")}}),
         {"PMC.RefreshRemotePlayer(\"nothing\")", "PMC.ReportAchievements(null)"}, {}},
        {"chest bought", "purchasechest/tok-1/9", [](auto& e) { std::make_shared<PurchaseChestWebRequest>(e)->Send(9); },
         Answer::Json(chest),
         {"ChestPopupUI.Initialize(9, 0)", "ChestPopupUI.ReceiveChestReward({}, {})", "PMC.RefreshRemotePlayer(\"chest\")",
          "PMC.ReportAchievements([0])"},
         {}},
        {"chest refused keeps the record", "purchasechest/tok-1/9", [](auto& e) { std::make_shared<PurchaseChestWebRequest>(e)->Send(9); },
         Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("refused chest")}}),
         {"ChestPopupUI.Initialize(9, 0)", "ChestPopupUI.CloseUI()"}, {}},
        {"chest reply unreadable", "purchasechest/tok-1/9", [](auto& e) { std::make_shared<PurchaseChestWebRequest>(e)->Send(9); },
         Answer::BadJson(), {"ChestPopupUI.Initialize(9, 0)", "ChestPopupUI.CloseUI()"}, {}},
        {"daily deal of cards", "purchasedailydeal/tok-1/0/False/3",
         [](auto& e) { std::make_shared<PurchaseDailyDealWebRequest>(e)->Send(0, 3, false); },
         Answer::Json({{"Succeeded", true}, {"CardPayloads", Cards(1)}, {"Player", NamedPlayer("deal")}}),
         {"MainMenuUI.AddHeaderStats(0, 0, 0, 0, 0, action)", "ChestPopupUI.QueueRewards([1], null, {}, null)",
          "PMC.RefreshRemotePlayer(\"deal\")", "PMC.ReportAchievements(null)", "TutorialUI.TriggerTutorialEvent(4, 24)"},
         {}},
        {"daily deal refused with a message", "purchasedailydeal/tok-1/1/True/3",
         [](auto& e) { std::make_shared<PurchaseDailyDealWebRequest>(e)->Send(1, 3, true); },
         Answer::Json({{"Succeeded", false}, {"ErrorMessage", "Sold out"}, {"Player", NamedPlayer("refused deal")}}),
         {"InfoPopupUI.ShowInfo(\"Sold out\", \"Purchase failed\", false, null, null, null, null, null, null)",
          "PMC.RefreshRemotePlayer(\"refused deal\")", "PMC.ReportAchievements(null)", "TutorialUI.TriggerTutorialEvent(4, 24)"},
         {}},
        {"daily deal refused with an error key: its words", "purchasedailydeal/tok-1/1/True/3",
         [](auto& e) { std::make_shared<PurchaseDailyDealWebRequest>(e)->Send(1, 3, true); },
         Answer::Json({{"Succeeded", false}, {"ErrorMessage", "NotEnoughGems"}, {"Player", NamedPlayer("refused deal")}}),
         {"InfoPopupUI.ShowInfo(\"You do not have enough gems.\", \"Purchase failed\", false, null, null, null, null, null, null)",
          "PMC.RefreshRemotePlayer(\"refused deal\")", "PMC.ReportAchievements(null)", "TutorialUI.TriggerTutorialEvent(4, 24)"},
         {}},
        {"daily deal refused silently", "purchasedailydeal/tok-1/1/True/3",
         [](auto& e) { std::make_shared<PurchaseDailyDealWebRequest>(e)->Send(1, 3, true); },
         Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("refused deal")}}),
         {"PMC.RefreshRemotePlayer(\"refused deal\")", "PMC.ReportAchievements(null)", "TutorialUI.TriggerTutorialEvent(4, 24)"},
         {}},
        {"gold refused still installs", "purchasegold/tok-1/1",
         [](auto& e) { std::make_shared<PurchaseGoldWebRequest>(e)->Send(SDD::GoldStoreItemId::GoldStoreItem1); },
         Answer::Json({{"Succeeded", false}, {"GoldAmount", 500}, {"Player", NamedPlayer("no gold")}}),
         {"PMC.RefreshRemotePlayer(\"no gold\")"}, {}},
        {"offer refused with a message", "purchaseoffer/tok-1/summer/4/True",
         [source](auto& e) { std::make_shared<PurchaseOfferWebRequest>(e)->Send("summer", "4", "", source, true); },
         Answer::Json({{"Succeeded", false}, {"ErrorMessage", "Expired"}, {"Player", NamedPlayer("no offer")}}),
         {"OfferSource#1.SetPendingPurchase(false)",
          "InfoPopupUI.ShowInfo(\"Expired\", \"Purchase failed\", false, null, null, null, null, null, null)",
          "PMC.RefreshRemotePlayer(\"no offer\")", "PMC.ReportAchievements(null)"},
         {}},
        {"offer of gems and cards", "purchaseoffer/tok-1/summer/4/False",
         [source](auto& e) { std::make_shared<PurchaseOfferWebRequest>(e)->Send("summer", "4", "", source, false); },
         Answer::Json({{"Succeeded", true}, {"GemsAwarded", 20}, {"CardPayloads", Cards(2)}, {"Player", NamedPlayer("offer")}}),
         {"OfferSource#1.SetPendingPurchase(false)", "MainMenuUI.SetScrollLock(true, -100)", "OfferSource#1.SetRewardAnimating(true)",
          "MainMenuUI.AddHeaderStats(0, 20, 0, 0, 0, action)", "PMC.RefreshRemotePlayer(\"offer\")", "PMC.ReportAchievements(null)"},
         {"MainMenuUI.SetScrollLock(false, -100)", "ChestPopupUI.QueueRewards([2], null, {}, {IOfferSource})"}},
    };
    for (const StoreReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier row may have installed its own record, so each row starts again from "old".
        // This comes before SendAndWait takes its mark and cannot add to the compared calls.
        SetPlayer(NamedPlayer("old"));
        // Several rows share a path, for example three for purchasechest/tok-1/9, so the answer
        // has to be set again for each row before it sends.
        server.Standing(c.path, c.answer);
        EXPECT_EQ(SendAndWait([&] { c.send(engine()); }, c.path), c.calls);
        // Has to come before the two checks below, because rows that lock scrolling release it in
        // this callback.
        EXPECT_EQ(FinishFlyIn(), c.afterFlyIn);
        EXPECT_FALSE(BlockerActive());
        EXPECT_FALSE(menu->ScrollLocked());
    }
    // Counted over the whole table, in which two rows send the offer "summer", one refused and one
    // granted.
    EXPECT_EQ(LogLines("track: summer").size(), 2u);
    // Refusals and the unreadable chest reply are handled inside the game's own popups, so no row
    // may raise a host alert.
    EXPECT_EQ(host.alertsShown, 0);
}

TEST_F(StoreRequestsTest, TheGoldFliesInFromTheBoughtPacksImageWhileTheShopIsOpen) {
    ShopUI* shop = ShopUI::instance(engine());
    ASSERT_NE(shop, nullptr);
    // Gives the shop two pack images that differ only in x, so the origin recorded later tells
    // which one was used. Item numbers start at 1 and list positions at 0: pack 2 takes entry 1,
    // at x = 2, and pack 3 would need entry 2, which does not exist.
    for (float x : {1.0f, 2.0f}) {
        Platform::GameObject& image = engine().CreateObject("GoldImage");
        image.transform().SetPosition({x, 5, 0});
        shop->goldUIItems.push_back({image});
    }
    const json reply = {{"Succeeded", true}, {"GoldAmount", 500}, {"Player", NamedPlayer("gold")}};
    struct Case {
        std::string name;
        SDD::GoldStoreItemId item;
        Lines calls;
    };
    // Both rows get the same reply of 500 gold, so the missing header call for pack 3 comes from
    // the missing image and not from the amount. The trailing null means no callback is passed, so
    // there is no fly-in end to run here.
    const std::vector<Case> cases = {
        {"pack 2", SDD::GoldStoreItemId::GoldStoreItem2,
         {"MainMenuUI.AddHeaderStats(500, 0, 0, 0, 0, null)", "PMC.RefreshRemotePlayer(\"gold\")"}},
        {"pack 3 has no image: no fly-in", SDD::GoldStoreItemId::GoldStoreItem3, {"PMC.RefreshRemotePlayer(\"gold\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path uses the item's number, so GoldStoreItem2 gives purchasegold/tok-1/2.
        const std::string path = "purchasegold/tok-1/" + std::to_string(static_cast<int>(c.item));
        server.Standing(path, Answer::Json(reply));
        EXPECT_EQ(SendAndWait([&] { std::make_shared<PurchaseGoldWebRequest>(engine())->Send(c.item); }, path), c.calls);
    }
    // One entry for two purchases confirms that pack 3 never reached the header. It is an ASSERT
    // because the next lines index that entry.
    ASSERT_EQ(menu->headerOrigins.size(), 1u);
    // The first origin is the gold's and matches the image of pack 2. The second stays at zero
    // because nothing else was bought.
    EXPECT_EQ(menu->headerOrigins[0][0], glm::vec3(2, 5, 0));
    EXPECT_EQ(menu->headerOrigins[0][1], glm::vec3(0, 0, 0));

    // The shop closed: the record, no animation.
    engine().Destroy(shop->object());
    // The step lets the destruction take effect before the instance is looked up again. The shop
    // pointer must not be used from here on.
    eng.Step();
    // Without this check, the last purchase could run with the shop still open and would not test
    // the closed case.
    ASSERT_EQ(ShopUI::instance(engine()), nullptr);
    const std::string path = "purchasegold/tok-1/1";
    server.Standing(path, Answer::Json(reply));
    // Pack 1 had an image while the shop was open, and the reply still grants 500 gold, so the
    // closed shop alone accounts for the missing header call.
    EXPECT_EQ(SendAndWait([&] { std::make_shared<PurchaseGoldWebRequest>(engine())->Send(SDD::GoldStoreItemId::GoldStoreItem1); }, path),
              Lines{"PMC.RefreshRemotePlayer(\"gold\")"});
}

// A 500 leads to one alert and no restart, a 503 to one restart and no alert. In both cases the
// list of calls must be empty.
TEST_F(StoreRequestsTest, StoreErrorRepliesRestartOrAlertAndInstallNothing) {
    struct Case {
        int status;
        int restarts;
        int alerts;
    };
    for (const Case& c : {Case{500, 0, 1}, Case{503, 1, 0}}) {
        SCOPED_TRACE(c.status);
        // The host's counters run on through the loop, so each row compares the increase since
        // this point. Otherwise the alert from the 500 row would count against the 503 row.
        const int restarts = host.restarts, alerts = host.alertsShown;
        // The body is a well-formed success with a player record, so the status code alone must
        // keep it from being installed.
        server.Standing("purchasegold/tok-1/2", Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("error page")}}, c.status));
        EXPECT_EQ(SendAndWait([&] { std::make_shared<PurchaseGoldWebRequest>(engine())->Send(SDD::GoldStoreItemId::GoldStoreItem2); },
                              "purchasegold/tok-1/2"),
                  Lines{});
        // The server's count also runs on: one request after the 500 row and two after the 503
        // row. A retry in either row would raise it.
        EXPECT_EQ(server.RequestsTo("purchasegold/tok-1/2").size(), static_cast<size_t>(c.status == 500 ? 1 : 2)) << "no retry";
        EXPECT_EQ(host.restarts - restarts, c.restarts);
        EXPECT_EQ(host.alertsShown - alerts, c.alerts);
    }
}

// The presentation's variants and edge cases: the calls up to the header, the calls at the
// end of its fly-in, and whether the input blocker is on during and after.
TEST_F(StoreRequestsTest, TheRewardPresentationsVariants) {
    struct Case {
        std::string name;
        RewardVariant variant;
        json payload;
        // The tutorial active in the installed player record, not something carried by the
        // payload.
        SDD::Tutorial playerTutorial;
        Lines atOnce;
        Lines afterFlyIn;
        // Read between the presentation and the end of the fly-in, so a lock that is set and
        // released within the presentation itself shows as false.
        bool blockedDuring;
        bool blockedAfter;
    };
    const json player = NamedPlayer("p");
    // Scrolling locks when currency comes with a non-empty card or chest list; gold with an empty
    // card list does not lock. The third QueueRewards argument follows the payload's Player: {}
    // when it is there, null when it is not. The offer source is told that the animation finished
    // in the row with nothing to show, and not in the row with two cards. Without a record, the
    // inbox releases its lock at once and queues nothing.
    const std::vector<Case> cases = {
        {"gold only, rune award: no lock, nothing queued", RewardVariant::RuneRankAward, {{"GoldAwarded", 100}, {"Player", player}},
         SDD::Tutorial::None, {"MainMenuUI.AddHeaderStats(100, 0, 0, 0, 0, action)"}, {}, false, false},
        {"gold only, inbox: nothing queued", RewardVariant::InboxClaim, {{"GoldAwarded", 100}, {"Player", player}},
         SDD::Tutorial::None, {"MainMenuUI.AddHeaderStats(100, 0, 0, 0, 0, action)"}, {}, false, false},
        {"gold only, daily deal: queues the absent lists", RewardVariant::DailyDeal, {{"GoldAwarded", 100}, {"Player", player}},
         SDD::Tutorial::None, {"MainMenuUI.AddHeaderStats(100, 0, 0, 0, 0, action)"},
         {"ChestPopupUI.QueueRewards(null, null, {}, null)"}, false, false},
        {"gold only, offer: queues with the source, which hears the end", RewardVariant::SpecialOffer,
         {{"GoldAwarded", 100}, {"CardPayloads", json::array()}},
         SDD::Tutorial::None, {"OfferSource#1.SetRewardAnimating(true)", "MainMenuUI.AddHeaderStats(100, 0, 0, 0, 0, action)"},
         {"ChestPopupUI.QueueRewards([0], null, null, {IOfferSource})", "OfferSource#1.FinishSpecialOfferRewardAnimation()"}, false, false},
        {"gold and a chest: locked until the fly-in ends", RewardVariant::RuneRankAward,
         {{"GoldAwarded", 100}, {"ChestPayloads", {{{"ChestId", 2}}}}, {"Player", player}}, SDD::Tutorial::None,
         {"MainMenuUI.SetScrollLock(true, -100)", "MainMenuUI.AddHeaderStats(100, 0, 0, 0, 0, action)"},
         {"MainMenuUI.SetScrollLock(false, -100)", "ChestPopupUI.QueueRewards(null, [1], {}, null)"}, true, false},
        {"daily deal in a tutorial: the blocker stays", RewardVariant::DailyDeal,
         {{"GemsAwarded", 5}, {"CardPayloads", Cards(2)}, {"Player", player}}, SDD::Tutorial::TutorialSecondMetagame,
         {"MainMenuUI.SetScrollLock(true, -100)", "MainMenuUI.AddHeaderStats(0, 5, 0, 0, 0, action)"},
         {"MainMenuUI.SetScrollLock(false, -100)", "ChestPopupUI.QueueRewards([2], null, {}, null)"}, true, true},
        {"offer in a tutorial: the blocker goes", RewardVariant::SpecialOffer,
         {{"GemsAwarded", 5}, {"CardPayloads", Cards(2)}, {"Player", player}}, SDD::Tutorial::TutorialSecondMetagame,
         {"MainMenuUI.SetScrollLock(true, -100)", "OfferSource#1.SetRewardAnimating(true)", "MainMenuUI.AddHeaderStats(0, 5, 0, 0, 0, action)"},
         {"MainMenuUI.SetScrollLock(false, -100)", "ChestPopupUI.QueueRewards([2], null, {}, {IOfferSource})"}, true, false},
        {"cards only: no lock, zeros on the header, queued at once", RewardVariant::InboxClaim,
         {{"CardPayloads", Cards(1)}, {"Player", player}}, SDD::Tutorial::None,
         {"MainMenuUI.AddHeaderStats(0, 0, 0, 0, 0, action)", "ChestPopupUI.QueueRewards([1], null, {}, null)"}, {}, false, false},
        {"dust and cards without a record: the inbox queues nothing", RewardVariant::InboxClaim,
         {{"DustAwarded", 9}, {"CardPayloads", Cards(1)}}, SDD::Tutorial::None,
         {"MainMenuUI.SetScrollLock(true, -100)", "MainMenuUI.AddHeaderStats(0, 0, 0, 9, 0, action)",
          "MainMenuUI.SetScrollLock(false, -100)"},
         {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the tutorial before the presentation runs, and before the mark below, so nothing
        // this does is counted as a call of the presentation.
        SetPlayer({{"DisplayName", "p"}, {"currentActiveTutorial", static_cast<int>(c.playerTutorial)}});
        // Goes through text and the JSON reader so that the payload is built as from a reply: keys
        // a row leaves out stay absent, which is what the null arguments in the expected lines
        // depend on.
        std::optional<SDD::GenericRewardPayload> payload = Json::ReadJson<SDD::GenericRewardPayload>(c.payload.dump());
        ASSERT_TRUE(payload);
        // Origins pile up from row to row, and the size check below expects exactly one entry for
        // this row.
        menu->headerOrigins.clear();
        const size_t mark = Calls().size();
        // The offer source is passed for each variant, so the rows also show that the inbox, daily
        // deal and rune award leave it alone.
        RunRewardPresentation(engine(), c.variant, *payload, &offer);
        EXPECT_EQ(CallsSince(mark), c.atOnce);
        // Must be read before FinishFlyIn, whose callback can switch the blocker off.
        EXPECT_EQ(BlockerActive(), c.blockedDuring);
        ASSERT_EQ(menu->headerOrigins.size(), 1u);
        // The five origins are the same for each variant and amount: even the row with gold alone
        // has the second and fourth at (1.5, -1) and (1.5, 1).
        EXPECT_EQ(menu->headerOrigins[0], (std::array<glm::vec3, 5>{glm::vec3(0, 0, 0), glm::vec3(1.5f, -1, 0), glm::vec3(0, 0, 0),
                                                                    glm::vec3(1.5f, 1, 0), glm::vec3(0, 0, 0)}));
        EXPECT_EQ(FinishFlyIn(), c.afterFlyIn);
        EXPECT_EQ(BlockerActive(), c.blockedAfter);
        // Holds in the daily deal tutorial row too: there the blocker stays on, but the scroll
        // lock is still released.
        EXPECT_FALSE(menu->ScrollLocked());
        // The daily deal tutorial row ends with the blocker on. Switching it off here keeps that
        // from carrying over into the next row's checks.
        if (tutorial->clickBlock) tutorial->clickBlock->SetActive(false);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
