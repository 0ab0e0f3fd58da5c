// The battle page's chest slots, champion chest and reward hand-off steps, online against the fake
// game server (the menu's other screens the recording stand-ins, the page built beside them): a
// tap on a slot by its state, the unlock popup's callbacks by the gems held, the free and
// champion chest buttons, the champion gauge's edges, the coin counts, the victory point
// sequences read at chosen times and the rune counter held during the rune steps.

#include <gtest/gtest.h>

#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/shop.h"
#include "presentation/headless/tutorial.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "server/queued_web_api_request.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

TEST(BattlePageCoins, TheGoldFlyInsCoinCountByDifference) {
    const struct {
        int32_t difference, coins;
    } rows[] = {{-5, 0}, {0, 0}, {1, 1}, {15, 15}, {16, 15}, {1000, 15}, {1001, 30}, {10000, 30}, {10001, 50}};
    // The rows sit on both sides of each band's edge: no coins for a loss or no change, one coin
    // per gold up to 15, then 15 up to 1000, 30 up to 10000 and 50 above. A change to a band must
    // move the pair of rows at its edge.
    for (const auto& r : rows) EXPECT_EQ(BattlePage::GoldCoins(r.difference), r.coins) << r.difference;
}

TEST(BattlePageChampionGauge, ABumpPastTheListOrAZeroThresholdShowsAFullBar) {
    const struct {
        std::vector<int32_t> required;
        int32_t bump, points;
        int32_t shownPoints, shownRequired;
        float fraction;
    } rows[] = {
        {{10, 20, 30}, 1, 5, 5, 20, 0.25f},
        {{10, 20, 30}, 3, 5, 30, 30, 1.0f},    // past the list: the last threshold, full
        {{10, 20, 30}, -1, 5, 30, 30, 1.0f},
        {{}, 0, 4, 0, 0, 1.0f},                 // no list: no read, no division
        {{0, 20}, 0, 3, 3, 0, 1.0f},            // a threshold of 0
    };
    for (const auto& r : rows) {
        // The bump is the index into the thresholds: bump 1 of {10, 20, 30} needs 20, so 5 points
        // fill 5 / 20 = 0.25. Outside the list the points given are replaced by the last
        // threshold, while a threshold of 0 keeps the 3 points and only forces the bar full.
        const BattlePage::ChampionGauge g = BattlePage::GaugeFor(r.required, r.bump, r.points);
        EXPECT_EQ(g.points, r.shownPoints) << r.bump;
        EXPECT_EQ(g.required, r.shownRequired) << r.bump;
        EXPECT_FLOAT_EQ(g.fraction, r.fraction) << r.bump;
    }
}

// The chest kinds of these tests: 1 ("Wooden", an hour to open), 2 ("Champion1") and 3 (its bump).
constexpr int32_t kWooden = 1, kSecondsPerGem = 60;

// Builds a logged-in client on a fake server, with the real battle page beside the recorded
// screens. Tests write straight into the player's record, call the page, then read its widgets,
// the recorded calls or the server's requests.
class BattlePageRewards : public ::testing::Test {
protected:
    void SetUp() override {
        // The login's answers must be scripted before LogIn below asks for them.
        ScriptLogin(server);
        for (const char* path : {"player/session-1/openchest/0/False", "player/session-1/openchest/1/False",
                                 "player/session-1/openchest/1/True", "player/session-1/startunlockchest/1",
                                 "player/session-1/openfreechest"})
            server.Standing(path, Answer::BadJson());   // the record stays as the test sets it
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        SDD::MetaRuleset& rules = *client.master()->MetaRuleset;
        rules.ChestRewardRuleset.emplace();
        rules.ChestRewardRuleset->ChestOpenSecondsPerGem = kSecondsPerGem;
        // The second argument is the chest's kind, which the slots below refer to. Only the wooden
        // chest is given an opening time, 3600 seconds, because it is the kind that Slot puts in
        // the slots.
        rules.ChestRewardRuleset->ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{
            ChestRule("Wooden", kWooden, 3600), ChestRule("Champion1", 2),
            ChestRule("Champion2", 3)};
        // Indexed by the rarity bump: 3 points are needed at bump 0 and 5 at bump 1. Any higher
        // bump is past the list.
        rules.ChestRewardRuleset->ChampionUpgradePointsRequired = std::vector<int32_t>{3, 5};
        // The login's record carries no progress: the page's parts need one.
        if (!Record().PlayerProgress) Record().PlayerProgress.emplace();
        // Four slots, all empty. Slot indexes this list without a bounds check, so it must exist
        // at this size before a test fills one.
        Progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
        Platform::GameObject& root = engine().Instantiate(
            BattlePageTemplate({}, {}, [](std::string name, int) { return ChestSlotViewDescription(std::move(name)); }));
        root.SetName("BattlePage");
        page = root.Find<BattlePage>();
        // The page reads the record from here on, so the rules, the progress and the slots above
        // have to be in place first.
        page->Initialize(client.pmc());
        client.eng.Step();
        // Drops what login and building the page recorded, so a test sees just the calls it
        // causes.
        CallLog::Of(engine()).Clear();
    }
    Platform::Engine& engine() { return client.engine(); }
    SDD::Player& Record() { return *client.pmc()->player; }
    SDD::PlayerProgress& Progress() { return *Record().PlayerProgress; }
    DateTime Now() { return ToDateTime(client.master()->ClientTimeUTC()); }
    // A tick is 100 nanoseconds, so a second is 10,000,000 ticks. Negative seconds give a time in
    // the past, which is how tests make a chest done or due.
    DateTime In(int64_t seconds) { return DateTime(Now().Ticks() + seconds * 10'000'000, DateTimeKind::Utc); }
    void Slot(size_t i, bool unlocking, int64_t secondsLeft) {
        (*Progress().CurrentChests)[i] = Chest(kWooden, 2, unlocking, In(secondsLeft));
    }
    // The cast is to a reference, so a popup of another type throws here instead of handing back
    // null.
    HeadlessUnlockChestPopup& Popup() { return dynamic_cast<HeadlessUnlockChestPopup&>(*client.pmc()->mainMenu->unlockChestPopup); }
    std::vector<std::string> Calls(std::string_view prefix) { return client.Calls(prefix); }
    // Runs until the request to `path` has been answered and the queue is empty.
    ::testing::AssertionResult Answered(std::string_view path) {
        // Both conditions are needed: the first shows that the request was sent, the second that
        // its reply has been handled. Earlier requests to the same path count as well, so within
        // one test this proves a new request only the first time the path is used.
        return client.RunUntil([&] { return !server.RequestsTo(path).empty() && !QueuedWebAPIRequest::requestEnroute(engine()); });
    }
    // Runs the client for 30 milliseconds first, so a request that was just queued can reach the
    // server before the count is taken. Without the wait, a test that expects no request could
    // pass too early.
    size_t Requests() {
        client.RunFor(std::chrono::milliseconds(30));
        return server.RequestCount();
    }

    FakeGameServer server;
    // Built from the server above, so it must stay declared after it. It is also destroyed first,
    // while the server still exists.
    LoggedInClient client{server};
    BattlePage* page = nullptr;
};

TEST_F(BattlePageRewards, ATapOnASlotOpensAnUnlockedChestAndOtherwiseShowsTheUnlockPopup) {
    const struct {
        const char* name;
        bool unlocking;
        int64_t secondsLeft;
        bool otherUnlocking;
        bool opens;
        bool somethingIsUnlocking;
    } rows[] = {
        {"unlocked", true, -5, false, true, false},
        {"locked", false, 0, false, false, false},
        {"unlocking itself", true, 600, false, false, true},
        {"locked, another unlocking", false, 0, true, false, true},
        {"locked, another done unlocking", false, 0, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Empties the slots again, so a chest unlocking in slot 3 from one row cannot change the
        // flag expected in the next.
        Progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
        Slot(1, r.unlocking, r.secondsLeft);
        if (r.otherUnlocking) Slot(3, true, 900);
        CallLog::Of(engine()).Clear();
        page->StartOpenChest(1);
        if (r.opens) {
            // The path carries the slot and whether gems are spent: a tap on a finished chest asks
            // for slot 1 with False. The scripted reply cannot be parsed, so the chest stays in
            // the record.
            EXPECT_TRUE(Answered("player/session-1/openchest/1/False"));
            EXPECT_EQ(Calls("UnlockChestPopup.Show").size(), 0u);
            continue;
        }
        ASSERT_EQ(Calls("UnlockChestPopup.Show").size(), 1u);
        // The name's key, the chest and its tier, the price once, the flags, both callbacks and the time.
        const int32_t gems = (*Progress().CurrentChests)[1]->GemsToOpen(*client.master()->MetaRuleset, Now());
        // The recorded call is compared as a whole text, so a change in the order or number of the
        // arguments fails here. The first flag is true when a chest is unlocking, be it this one
        // or another.
        EXPECT_EQ(Calls("UnlockChestPopup.Show")[0],
                  "UnlockChestPopup.Show({PlayerModelCoordinator}, \"Wooden_Name\", 1, 2, " + std::to_string(gems) + ", " +
                      (r.somethingIsUnlocking ? "true" : "false") + ", true, action, action, action)");
        EXPECT_GT(Popup().timeLeft().count(), 0);
    }
}

TEST_F(BattlePageRewards, TheUnlockPopupsCallbacksStartTheUnlockAndOpenWithExactlyThePrice) {
    Slot(1, false, 0);
    page->StartOpenChest(1);
    // Stops the test before an unset callback would be called.
    ASSERT_TRUE(Popup().startOpen);
    Popup().startOpen();
    EXPECT_TRUE(Answered("player/session-1/startunlockchest/1"));

    const int32_t price = (*Progress().CurrentChests)[1]->GemsToOpen(*client.master()->MetaRuleset, Now());
    // The price has to be above 1 so that the rows with one gem less still hold a positive number
    // of gems.
    ASSERT_GT(price, 1);
    const struct {
        const char* name;
        int32_t gems;
        bool gemFree;
        bool opens, notEnough;
    } rows[] = {{"exactly the price", price, false, true, false},
                {"one gem less", price - 1, false, false, true},
                {"one gem less, a gem-free store", price - 1, true, false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Slot(1, false, 0);
        page->StartOpenChest(1);
        // The gems are set after the tap and before openNow, so the callback has to read them when
        // it runs. Were they read at the tap, the second row would still see the full price left
        // by the first and open the chest.
        Progress().Gems = r.gems;
        // With 1 here, too few gems neither open the chest nor show the popup about missing gems.
        Record().StoreContents->Morvesk = r.gemFree ? 1 : 0;
        CallLog::Of(engine()).Clear();
        // The count is taken per row because the first row's request stays in the server's list.
        const size_t before = server.RequestsTo("player/session-1/openchest/1/True").size();
        Popup().openNow();
        if (r.opens) { EXPECT_TRUE(Answered("player/session-1/openchest/1/True")); }
        else EXPECT_EQ(server.RequestsTo("player/session-1/openchest/1/True").size(), before);
        // The unlock popup is hidden only when the chest is opened. When the gems fall short it
        // stays up, with or without the second popup.
        EXPECT_EQ(Calls("UnlockChestPopup.Hide").size(), r.opens ? 1u : 0u);
        EXPECT_EQ(Calls("NotEnoughGemsPopup.ShowPopup").size(), r.notEnough ? 1u : 0u);
    }
}

TEST_F(BattlePageRewards, EmptySlotsSlotsPastTheRecordAndChestsWithNoTimeLeftOpenNothingWithGems) {
    const size_t before = Requests();
    Progress().CurrentChests->at(2).reset();
    // Slot 2 is empty, 7 lies past the four slots and -1 before them. Each of the three entry
    // points has to return without reading the list out of range.
    for (int32_t slot : {2, 7, -1}) {
        page->StartOpenChest(slot);
        page->OpenChestWithGems(slot);
        page->InitializeChestSlot(slot, true);
    }
    Slot(0, true, -10);   // unlocked: opened for free by a tap, never with gems
    page->OpenChestWithGems(0);
    EXPECT_EQ(Requests(), before);
    // The prefix matches Show as well as Hide, so the popup was not touched at all.
    EXPECT_TRUE(Calls("UnlockChestPopup").empty());
}

TEST_F(BattlePageRewards, TheFreeChestButtonAsksOnlineWithAFreeChestAndNeverOffline) {
    Record().FreeChestCount = 0;
    const size_t before = Requests();
    page->OpenFreeChestButtonClick();
    // Without a free chest the click must send nothing. The same starting count serves the offline
    // click below, since neither may add a request.
    EXPECT_EQ(Requests(), before);
    Record().FreeChestCount = 1;
    client.master()->offlineMode = true;
    page->OpenFreeChestButtonClick();
    EXPECT_EQ(Requests(), before);
    client.master()->offlineMode = false;
    page->OpenFreeChestButtonClick();
    EXPECT_TRUE(Answered("player/session-1/openfreechest"));
}

TEST_F(BattlePageRewards, TheChampionChestIsAvailableWithOneReadyOrItsTimePast) {
    // Available means a count above zero or a time already past. The countdown group follows the
    // count alone, so it is still shown in the first row, where the chest is due but none is
    // counted.
    const struct {
        const char* name;
        int32_t count;
        int64_t nextIn;
        bool available, countdown;
    } rows[] = {{"none ready, due", 0, -60, true, true}, {"none ready, to come", 0, 3600, false, true}, {"one ready", 1, 3600, true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Record().ChampionChestCount = r.count;
        Record().NextChampionChest = In(r.nextIn);
        page->RefreshChampionChest(false);
        EXPECT_EQ(page->championChestAvailableContainer->object().ActiveSelf(), r.available);
        EXPECT_EQ(page->championChestUnAvailableContainer->object().ActiveSelf(), !r.available);
        EXPECT_EQ(page->championCountdownGroup->ActiveSelf(), r.countdown);
        CallLog::Of(engine()).Clear();
        page->OpenChampionChestButtonClick();
        // The click obeys the same rule as the containers: it shows the champion chest screen just
        // when the available one is active.
        EXPECT_EQ(Calls("ChampionChestUI.Show").size(), r.available ? 1u : 0u);
    }
}

TEST_F(BattlePageRewards, DuringTheHandOffEachPointAdvancesTheGaugeAndAnUpgradeResetsThePoints) {
    VictoryRewardUI& reward = *client.pmc()->mainMenu->victoryRewardUI;
    // The record already holds the state after the reward, an upgrade to bump 1 with no points,
    // while the reward screen's own counters start at bump 0 with 1 point. During the hand-off the
    // gauge has to follow the latter.
    Record().ChampionChestRarityBump = 1;
    Record().ChampionChestPoints = 0;
    reward.ChampionChestRarityBump = 0;
    reward.ChampionChestPoints = 1;
    reward.ChampionChestCount = 0;
    page->pendingChampionChestUpdate = true;
    page->pendingChampionChestUpgrade = true;
    page->RefreshChampionChest(false);
    // One point of the 3 needed at bump 0. Read from the record it would be 0 of 5, an empty bar.
    EXPECT_FLOAT_EQ(page->championProgressSlider->normalizedValue(), 1.0f / 3);
    // A point lands: below the threshold, a point's punch.
    reward.ChampionChestPoints = 2;
    page->RefreshChampionChest(true);
    EXPECT_FLOAT_EQ(page->championProgressSlider->normalizedValue(), 2.0f / 3);
    EXPECT_TRUE(page->pendingChampionChestUpgrade);
    // The third reaches it: the upgrade's punch, the points back to 0, the record's bump from now.
    reward.ChampionChestPoints = 3;
    page->RefreshChampionChest(true);
    EXPECT_FALSE(page->pendingChampionChestUpgrade);
    EXPECT_EQ(reward.ChampionChestPoints, 0);
    // The bump is now the record's 1, so the gauge shows 0 of 5.
    EXPECT_FLOAT_EQ(page->championProgressSlider->normalizedValue(), 0.0f);
    // Past the hand-off the record counts; a bump past the list shows full.
    page->CancelPendingChampionChestUpdate();
    // The thresholds end at index 1, so bump 5 takes the full-bar case of GaugeFor.
    Record().ChampionChestRarityBump = 5;
    page->RefreshChampionChest(false);
    EXPECT_FLOAT_EQ(page->championProgressSlider->normalizedValue(), 1.0f);
}

TEST_F(BattlePageRewards, TheGoldFlyInsDurationCountsCoinsOrTenInTheMenuTutorials) {
    HeaderStatAnimationUI& header = *HeaderStatAnimationUI::instance(engine());
    const float base = header.spreadDuration + header.moveDuration;
    Progress().Gold = 1100;
    // The argument is the gold before the change and the record holds the gold after it. An equal
    // amount, or 1200 falling to 1100, flies no coins and takes no time.
    EXPECT_FLOAT_EQ(page->GetGoldIncreaseDuration(1100), 0.0f);
    EXPECT_FLOAT_EQ(page->GetGoldIncreaseDuration(1200), 0.0f);
    // A gain of 100 falls in the band of 15 coins, and each coin adds one spawn interval to the
    // spread and move times.
    EXPECT_FLOAT_EQ(page->GetGoldIncreaseDuration(1000), base + 15 * header.spawnDelayInterval);
    engine().CreateObject("TutorialUI").Add<HeadlessTutorialUI>();
    for (SDD::Tutorial tutorial : {SDD::Tutorial::TutorialFirstMetagame, SDD::Tutorial::TutorialSecondMetagame}) {
        TutorialUI::shared(engine()).activeTutorial = tutorial;
        // The gold is unchanged at 1100, which gave 0 above, so the ten coins come from the
        // tutorial and not from the difference.
        EXPECT_FLOAT_EQ(page->GetGoldIncreaseDuration(1100), base + 10 * header.spawnDelayInterval);
    }
    TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None;
}

TEST_F(BattlePageRewards, TheGoldStepClearsTheHeadersHoldAndFliesOnlyAGain) {
    Progress().Gold = 500;
    // 500 is no change and 600 is a loss. In both cases nothing flies, yet the hold must still be
    // released or the header would keep waiting.
    for (int32_t before : {500, 600}) {
        page->pendingHeaderUpdate = true;
        page->DoGoldIncrease(before);
        EXPECT_FALSE(page->pendingHeaderUpdate);
    }
    EXPECT_TRUE(Calls("MainMenuUI.AddHeaderStats").empty());
    page->DoGoldIncrease(450);
    // 500 held now less 450 before gives the 50 that is passed on as the gold.
    EXPECT_EQ(Calls("MainMenuUI.AddHeaderStats"), std::vector<std::string>{"MainMenuUI.AddHeaderStats(50, 0, 0, 0, 0, null)"});
}

// The counter's text and the crown at chosen times of a victory point change.
struct PointsCase {
    const char* name;
    int32_t oldPoints, newPoints;
    std::string flyer;
    std::vector<std::string> steps;   // in order
    // The times must rise from entry to entry, because the test only steps forward. The last must
    // lie past the end of the sequence, since the crown is expected to be hidden right after it.
    std::vector<std::pair<double, std::string>> labelAt;
};

class VictoryPoints : public BattlePageRewards, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(VictoryPoints, TheSequenceWritesTheFlyerAndCountsTheLabel) {
    const PointsCase& c = GetParam();
    // The record carries the new points before the sequence starts. The old ones reach the page
    // only as the argument, and the label counts from them to the record.
    Progress().VictoryPoints = c.newPoints;
    page->DoVictoryPointChange(c.oldPoints);
    std::vector<std::string> steps;
    for (const auto& s : page->victoryPointSteps) steps.push_back(s.what);
    EXPECT_EQ(steps, c.steps);
    // Equal points build no steps: the crown stays hidden and the label shows the points at once,
    // so there is nothing to step through.
    if (c.oldPoints == c.newPoints) {
        EXPECT_FALSE(page->tierCrownTransform->object().ActiveSelf());
        EXPECT_EQ(page->victoryPointAmtLabel->text(), c.labelAt.front().second);
        return;
    }
    EXPECT_EQ(page->victoryPointGainLoss->text(), c.flyer);
    EXPECT_TRUE(page->tierCrownTransform->object().ActiveSelf());
    double t = 0;
    for (const auto& [at, text] : c.labelAt) {
        // At time 0 the loop does not run, so the first label is read straight after the call and
        // must already show the old points. Later ones are read at the first step of 0.01 that
        // reaches the time.
        while (t < at) {
            client.eng.Step(1, 0.01f);
            t += 0.01;
        }
        EXPECT_EQ(page->victoryPointAmtLabel->text(), text) << "at " << at;
    }
    EXPECT_FALSE(page->tierCrownTransform->object().ActiveSelf()) << "hidden at the end";
}

// A gain and a loss differ in more than the sign: a loss has no particle or shine and shakes the
// crown, which settles after the count instead of before it. In both, the label still shows the
// old points at 0.35 and the new ones by 0.93.
INSTANTIATE_TEST_SUITE_P(
    Changes, VictoryPoints,
    ::testing::Values(
        PointsCase{"Gain", 1000, 1030, "+30",
                   {"particle", "crown pops", "shine moves", "flyer fades in", "flyer punches", "crown settles", "flyer drifts",
                    "flyer fades out", "points count", "points shown"},
                   {{0.0, "1,000"}, {0.35, "1,000"}, {0.93, "1,030"}, {1.0, "1,030"}}},
        PointsCase{"Loss", 2000, 1990, "-10",
                   {"crown pops", "flyer fades in", "flyer punches", "crown shakes", "flyer drifts", "flyer fades out",
                    "points count", "crown settles", "points shown"},
                   {{0.0, "2,000"}, {0.35, "2,000"}, {0.93, "1,990"}, {1.25, "1,990"}}},
        PointsCase{"None", 700, 700, "", {}, {{0.0, "700"}}}),
    [](const ::testing::TestParamInfo<PointsCase>& info) { return std::string(info.param.name); });

TEST_F(BattlePageRewards, ARedrawDuringTheRuneStepsKeepsTheAnimatedCount) {
    Record().Season.emplace();
    Record().Season->RunePoints = 20;
    Progress().PermanentRunePoints = 5;
    page->RefreshUI();
    // The season's 20 and the permanent 5 are shown as one sum.
    EXPECT_EQ(page->runePoints->text(), "25");
    // Three of the 25 points are still to fly in, so the animated count stands at 22. While this
    // is not zero, RefreshUI must leave the label alone, or the counter would jump to 25 before
    // the runes land.
    BattleScreenUI::shared(engine()).pendingRunePoints = 3;
    page->RefreshRunePoints(22, true);
    page->RefreshUI();
    EXPECT_EQ(page->runePoints->text(), "22");
    // Ending the sequence clears the pending points and redraws the counter from the record, which
    // brings back 25.
    page->EndVictoryRewardSequence();
    EXPECT_EQ(BattleScreenUI::shared(engine()).pendingRunePoints, 0);
    EXPECT_EQ(page->runePoints->text(), "25");
}

TEST_F(BattlePageRewards, TheEndOfTheHandOffClearsTheMarksAndLogsTheNotificationRegistration) {
    page->pendingChestSlotUpdate = 2;
    page->pendingChampionChestUpdate = true;
    page->pendingHeaderUpdate = true;
    page->EndVictoryRewardSequence();
    // -1 means that no slot is waiting for a chest, as 0 is a valid slot.
    EXPECT_EQ(page->pendingChestSlotUpdate, -1);
    EXPECT_FALSE(page->pendingChampionChestUpdate);
    EXPECT_FALSE(page->pendingHeaderUpdate);
    EXPECT_EQ(client.LogCount("pendingchestupdateend"), 1u);
    EXPECT_EQ(client.LogCount("registernotificationbegin on "), 1u);
    EXPECT_EQ(client.LogCount("registerfornotificationend"), 1u);
}

TEST_F(BattlePageRewards, ARedrawRefillsEverySlotButTheOneAChestFliesInto) {
    Slot(0, false, 0);
    Slot(2, true, 600);
    // The chest is already in the record at slot 2, so this mark alone keeps the redraw from
    // showing it too soon.
    page->pendingChestSlotUpdate = 2;
    page->RefreshUI();
    const auto* held = dynamic_cast<ChestSlotView*>(page->chests[2].get());
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->chestSlot().has_value()) << "the slot waits for its chest";
    EXPECT_TRUE(dynamic_cast<ChestSlotView*>(page->chests[0].get())->chestSlot().has_value());
    // The chest lands: the mark clears and the slot shows it.
    page->InitializeChestSlot(2, true);
    EXPECT_EQ(page->pendingChestSlotUpdate, -1);
    // The view found before the landing is read again here, so the slot has to be filled in place
    // and not replaced by a new view.
    EXPECT_TRUE(held->chestSlot().has_value());
    EXPECT_TRUE(page->chests[2]->chestUI->object().ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
