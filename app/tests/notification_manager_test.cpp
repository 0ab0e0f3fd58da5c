// The notification manager on a logged-in headless client: the local notifications scheduled at
// focus loss from the player's record on the client clock, their cancellation when focus comes
// back (also of the ids a previous run stored), and the push token's way to the server.

#include <gtest/gtest.h>

#include <thread>

#include "app/notification_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "server/social_requests.h"
#include "platform/services/recording.h"
#include "rules/client_time.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using namespace std::chrono_literals;
using Testing::Answer;
using Testing::FakeGameServer;
using Testing::LoggedInClient;

// Sets the rarity alone. The slot's other fields keep their defaults, which the manager treats as
// a chest nobody has begun to unlock.
SDD::ChestSlot Locked(int32_t rarity) {
    SDD::ChestSlot slot;
    slot.Rarity = rarity;
    return slot;
}

SDD::RuneStat Rune(int32_t id, DateTime lastUsed) {
    SDD::RuneStat rune;
    rune.RuneId = id;
    rune.LastUsed = lastUsed;
    return rune;
}

// The members are public because the case table's lambdas reach them through a
// NotificationManagerTest reference; from inside a derived test class, protected members would not
// be accessible that way.
class NotificationManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        Testing::ScriptLogin(server);
        // Texts with {0} get a name filled in. Any other key gives an empty text, and the
        // notification then carries the key itself, which is why the tests expect words such as
        // "ForgotUnlock".
        GameMaster::Services(client.engine()).localize = [](std::string_view key) -> std::string {
            if (key == "ChestUnlocked") return "Your {0} is open";
            if (key == "Gold_Name") return "Gold Chest";
            if (key == "RuneReadyNotif") return "{0} is ready";
            if (key == "RuneName_7") return "Storm";
            return {};
        };
        NotificationServices::Of(client.engine()) = {.scheduler = &scheduler, .push = &push};
    }
    // The services point at scheduler and push, which are destroyed before client. Clearing them
    // here keeps the engine's end from using either.
    void TearDown() override { NotificationServices::Of(client.engine()) = {}; }

    // Logs in and adds the manager, initialized as the interface build does.
    NotificationManager& Start(bool initialize = true) {
        // EXPECT rather than ASSERT, because an ASSERT can only return from a void function.
        EXPECT_TRUE(client.LogIn());
        NotificationManager* made = nullptr;
        client.engine().Instantiate([&](Platform::GameObject& root) { made = &root.Add<NotificationManager>(); });
        // Passing false leaves the manager in the scene but uninitialized, for the test of focus
        // changes that come too early.
        if (initialize) made->Initialize();
        return *made;
    }

    GameMaster& master() { return *client.master(); }
    SDD::Player& player() { return *client.pmc()->player; }
    Platform::UtcTime now() { return master().ClientTimeUTC(); }
    // A time on the client clock in the record's own type. A negative span gives a moment already
    // past, as In(-1min) does.
    DateTime In(Platform::UtcTicks span) { return ToDateTime(now() + span); }

    void Rules(std::string_view json) { master().MetaRuleset = Json::ReadJson<SDD::MetaRuleset>(json); }
    void Chests(std::vector<std::optional<SDD::ChestSlot>> slots) {
        // Progress is created only when absent, so fields a test has already set there survive.
        if (!player().PlayerProgress) player().PlayerProgress.emplace();
        player().PlayerProgress->CurrentChests = std::move(slots);
    }
    // No champion chest due: only what a test sets up is scheduled.
    void Quiet() { player().ChampionChestCount = 1; }
    // The focus change is delivered by the next frame, so without the step nothing would have been
    // scheduled yet.
    void LoseFocus() {
        client.eng.SetFocus(false);
        client.eng.Step();
    }
    std::vector<std::string> PostedTexts() const {
        std::vector<std::string> texts;
        for (const auto& posted : scheduler.posted) texts.push_back(posted.notification.text);
        return texts;
    }

    // Declared before the client, which is constructed with a reference to it and so must also be
    // destroyed first.
    FakeGameServer server;
    LoggedInClient client{server};
    Platform::RecordingLocalNotifications scheduler;
    Platform::RecordingPushService push;
};

// Rarity 4 selects chest 4, whose name "Gold" leads to the key Gold_Name and the text "Gold
// Chest". Runes 7 and 8 both cool down for 60 minutes, so only their last use tells them apart.
constexpr std::string_view GoldChestRules =
    R"({"ChestRewardRuleset":{"ChestRewardsV2":[{"ChestId":4,"ChestName":"Gold","SecondsToOpen":28800}]},)"
    R"("RuneRules":[{"RuneId":7,"CooldownMinutes":60},{"RuneId":8,"CooldownMinutes":60}]})";

TEST_F(NotificationManagerTest, OneChestUnlockingInTwoHoursIsOneNotificationAtClientTimePlusTwoHours) {
    Start();
    Rules(GoldChestRules);
    Quiet();
    Chests({SDD::ChestSlot{.Rarity = 4, .IsUnlocking = true, .OpenTargetTime = In(2h)}, std::nullopt, std::nullopt,
            std::nullopt});
    // Taken before the focus loss, since the frame that delivers it may move the clock. The
    // chest's own target time counts here, not the 28800 seconds of the rule.
    const Platform::UtcTime expected = now() + 2h;
    LoseFocus();

    ASSERT_EQ(scheduler.channels.size(), 1u);
    EXPECT_EQ(scheduler.channels[0].id, "channel_id");
    EXPECT_EQ(scheduler.channels[0].name, "Default Channel");
    EXPECT_EQ(scheduler.channels[0].importance, Platform::NotificationImportance::High);
    ASSERT_EQ(scheduler.posted.size(), 1u);
    const auto& posted = scheduler.posted[0];
    EXPECT_EQ(posted.channelId, "channel_id");
    EXPECT_EQ(posted.notification.title, "DROVN: Kelvane");
    EXPECT_EQ(posted.notification.text, "Your Gold Chest is open");
    EXPECT_EQ(posted.notification.smallIcon, "small_icon");
    EXPECT_EQ(posted.notification.largeIcon, "large_icon");
    // The frame that delivered the focus loss ran on the same clock: at most a frame apart.
    EXPECT_LE(std::chrono::abs(posted.notification.fireTime - expected), 20ms);
    // A little time passes between setting the target and scheduling, so slightly less than two
    // hours remain. The printed span may carry a fraction after 01:59:59, which the search for a
    // fragment tolerates.
    EXPECT_EQ(client.LogCount("Scheduling notification: ChestUnlocked Gold_Name in : 01:59:59"), 1u);
    // The ids are stored as a JSON list, so that a later run can still cancel them.
    EXPECT_EQ(client.prefs->GetString("android_notifications"), "[1]");
}

TEST_F(NotificationManagerTest, TheRecordDecidesWhichKindsAreScheduled) {
    struct Case {
        const char* name;
        std::function<void(NotificationManagerTest&)> arrange;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"locked chests only: the reminder",
         [](NotificationManagerTest& t) {
             // Two locked chests still give a single reminder: it is sent per player, not per
             // chest.
             t.Quiet();
             t.Chests({Locked(4), Locked(4), std::nullopt, std::nullopt});
         },
         {"ForgotUnlock"}},
        {"no chests: nothing",
         [](NotificationManagerTest& t) {
             t.Quiet();
             t.Chests({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
         },
         {}},
        {"no champion chest left: its notification",
         [](NotificationManagerTest& t) {
             t.player().ChampionChestCount = 0;
             t.player().NextChampionChest = t.In(3h);
         },
         {"ChampionChestReady"}},
        {"a clan and a later request time",
         [](NotificationManagerTest& t) {
             t.Quiet();
             // Both conditions are needed, a clan name and a request time still ahead; the next
             // two cases each take one of them away.
             t.player().ClanName = "Owls";
             t.player().NextDonationRequestTime = t.In(1h);
         },
         {"DonationRequestAvailable"}},
        {"no clan: no request notification, whatever the time",
         [](NotificationManagerTest& t) {
             t.Quiet();
             t.player().ClanName = "";
             t.player().NextDonationRequestTime = t.In(1h);
         },
         {}},
        {"a clan whose request time has passed",
         [](NotificationManagerTest& t) {
             t.Quiet();
             t.player().ClanName = "Owls";
             t.player().NextDonationRequestTime = t.In(-1min);
         },
         {}},
        {"a rune cooling down and one whose cooldown ran out",
         [](NotificationManagerTest& t) {
             t.Quiet();
             t.player().Season.emplace();
             // Rune 7 was used 30 minutes ago, so 30 of its 60 minutes remain and it is announced.
             // Rune 8 was used 61 minutes ago and has been ready for a minute, so there is nothing
             // left to wait for.
             t.player().Season->Runes = std::vector<SDD::RuneStat>{
                 Rune(7, t.In(-30min)), Rune(8, t.In(-61min))};
         },
         {"Storm is ready"}},
    };
    Start();
    Rules(GoldChestRules);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the whole record so that no clan, rune or chest of the previous case leaks into
        // this one. The assignment overwrites the object in place, so pointers to the player stay
        // valid.
        player() = SDD::Player{};
        client.pmc()->player->PlayerProgress.emplace();
        c.arrange(*this);
        scheduler.posted.clear();
        LoseFocus();
        EXPECT_EQ(PostedTexts(), c.texts);
        // Focus must come back before the next case, or its LoseFocus would not be a change.
        client.eng.SetFocus(true);
        client.eng.Step();
    }
}

TEST_F(NotificationManagerTest, TheReminderFiresThirtySecondsAfterFocusLoss) {
    Start();
    Rules(GoldChestRules);
    Quiet();
    Chests({Locked(4), Locked(4), std::nullopt, std::nullopt});
    // The reminder has no time in the record to follow: it counts from the moment focus is lost,
    // so the clock is read just before that.
    const Platform::UtcTime before = now();
    LoseFocus();
    ASSERT_EQ(scheduler.posted.size(), 1u);
    EXPECT_LE(std::chrono::abs(scheduler.posted[0].notification.fireTime - (before + 30s)), 20ms);
}

TEST_F(NotificationManagerTest, FocusBackCancelsTheStoredIdsOneByOneThenAllAndKeepsThePreference) {
    Start();
    Rules(GoldChestRules);
    player().ChampionChestCount = 0;
    player().NextChampionChest = In(3h);
    Chests({Locked(4), std::nullopt, std::nullopt, std::nullopt});
    // An unusual first id makes the two notifications, champion chest and reminder, recognizable
    // as 40 and 41 in the preference and in the cancellations.
    scheduler.nextId = 40;
    LoseFocus();
    ASSERT_EQ(scheduler.posted.size(), 2u);
    EXPECT_EQ(client.prefs->GetString("android_notifications"), "[40,41]");
    // Scheduling cancels everything before it posts, so the count is already above zero and only
    // the difference is meaningful.
    const int cancelAllBefore = scheduler.cancelAllCount;
    scheduler.cancelled.clear();

    client.eng.SetFocus(true);
    client.eng.Step();
    EXPECT_EQ(scheduler.cancelled, (std::vector<int>{40, 41}));
    EXPECT_EQ(scheduler.cancelAllCount, cancelAllBefore + 1);
    // Cancelling does not rewrite the preference. The old ids stay in it, and cancelling them
    // again after a restart is accepted.
    EXPECT_EQ(client.prefs->GetString("android_notifications"), "[40,41]");
    EXPECT_EQ(client.LogCount("Application gaining focus: True"), 1u);
}

TEST_F(NotificationManagerTest, IdsStoredByAnEarlierRunAreCancelledAtTheFirstCancel) {
    // Must be written before Start, during which the manager takes in the stored ids.
    client.prefs->SetString("android_notifications", "[12,13,14]");
    NotificationManager& manager = Start();
    EXPECT_EQ(manager.androidNotificationIDs, (std::vector<int>{12, 13, 14}));
    manager.CancelAllNotifications();
    EXPECT_EQ(scheduler.cancelled, (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(scheduler.cancelAllCount, 1);
    // The list in memory is emptied, so a second cancel would not go through the same ids again.
    EXPECT_TRUE(manager.androidNotificationIDs.empty());
}

TEST_F(NotificationManagerTest, NothingHappensOnFocusChangesBeforeInitializationAndNothingIsPostedWhileFocused) {
    NotificationManager& manager = Start(false);
    Rules(GoldChestRules);
    Chests({Locked(4), std::nullopt, std::nullopt, std::nullopt});
    // A full round of focus loss and return must leave no channel, no post and no cancellation
    // while the manager is uninitialized.
    LoseFocus();
    client.eng.SetFocus(true);
    client.eng.Step();
    EXPECT_TRUE(scheduler.posted.empty());
    EXPECT_TRUE(scheduler.channels.empty());
    EXPECT_EQ(scheduler.cancelAllCount, 0);

    manager.Initialize();
    manager.SchedulePlayerNotifications(&player());   // the chest reply's call, in front
    EXPECT_TRUE(scheduler.posted.empty());
    // With the application in front, scheduling still clears what was pending but posts nothing,
    // so only the cancel count moves.
    EXPECT_EQ(scheduler.cancelAllCount, 1);
}

// The form is an optional minus, days with a dot when there are any, hh:mm:ss, and a seven-digit
// fraction when it is not zero. 26 hours and 3 minutes are 1 day, 2 hours and 3 minutes, hence
// "1.02:03:00"; 1500 ms leave half a second, hence ".5000000".
TEST_F(NotificationManagerTest, TheSpanPrintsAsItsStandardText) {
    using T = SDD::TimeSpanTicks;
    EXPECT_EQ(NotificationManager::SpanText(T(2h)), "02:00:00");
    EXPECT_EQ(NotificationManager::SpanText(T(30s)), "00:00:30");
    EXPECT_EQ(NotificationManager::SpanText(T(26h + 3min)), "1.02:03:00");
    EXPECT_EQ(NotificationManager::SpanText(T(1500ms)), "00:00:01.5000000");
    EXPECT_EQ(NotificationManager::SpanText(-T(90s)), "-00:01:30");
}

// ----- the push token -----

TEST_F(NotificationManagerTest, ATokenFromAnotherThreadReachesTheServerOnTheMainThreadAndIsNeverInTheLog) {
    server.Standing("player/session-1/pushtokenupdate/Android/tok-secret-99", Answer::Json({{"DisplayName", "Ada"}}));
    Start();
    ASSERT_EQ(push.dependencyChecks.Count(), 1u);
    // Joining at once means the answer has fully arrived before the next check, so the missing
    // subscription shows a deliberate hand-over to the main thread and not a race.
    std::thread([&] { push.dependencyChecks.AnswerOldest(Platform::ServiceResult::Success); }).join();
    EXPECT_FALSE(push.tokenReceived().HasSubscribers());   // handed over, not yet acted on
    client.eng.Step();
    ASSERT_TRUE(push.tokenReceived().HasSubscribers());

    std::thread([&] { push.DeliverToken("tok-secret-99"); }).join();
    // The other thread has finished, yet the shared registration is still empty: it is written
    // only once the main thread runs again, in RunUntil below.
    EXPECT_TRUE(GameMaster::Shared(client.engine()).pushRegistration.empty());
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("player/session-1/pushtokenupdate/Android/tok-secret-99").empty(); }));
    EXPECT_EQ(client.LogCount("sendingtokenrequest"), 1u);
    EXPECT_EQ(client.LogCount("tok-secret-99"), 0u);
    // Checks line by line as well, so that a failure prints the log line at fault.
    for (const auto& line : client.eng.logs().Lines()) EXPECT_EQ(line.text.find("tok-secret-99"), std::string::npos) << line.text;
}

TEST_F(NotificationManagerTest, ATokenOnTheRecordIsNotSentAndAnotherIsSentOnlyOnceWhileOnItsWay) {
    Start();
    NotificationManager& manager = *NotificationManager::instance(client.engine());
    // The record already names this token, so the comparison completes and no request follows.
    player().GcmRegistrationID = "tok-known-1";
    manager.OnTokenReceived("tok-known-1");
    EXPECT_EQ(client.LogCount("updatecheck1complete"), 1u);
    EXPECT_EQ(client.LogCount("sendingtokenrequest"), 0u);

    // The server holds its answer back: the first request stays on its way.
    server.Standing("player/session-1/pushtokenupdate/Android/tok-new-2", Answer::Json({{"DisplayName", "Ada"}}).After(300ms));
    manager.OnTokenReceived("tok-new-2");
    manager.UpdatePushToken();
    // The log line counts attempts and appears for both calls, while the server's list counts
    // requests and holds one. The second attempt stops because the first is still on its way.
    EXPECT_EQ(client.LogCount("sendingtokenrequest"), 2u);
    // Waits for the delayed answer, so that a wrongly sent second request would have had time to
    // reach the server before the count.
    ASSERT_TRUE(client.RunUntil([&] { return !PushTokenUpdateWebRequest::requestEnRoute(client.engine()); }));
    EXPECT_EQ(server.RequestsTo("player/session-1/pushtokenupdate/Android/tok-new-2").size(), 1u);

    // In a battle nothing is sent.
    master().isInBattle = true;
    manager.UpdatePushToken();
    // The battle check comes before the log line, so not even an attempt is recorded and the count
    // stays at 2.
    EXPECT_EQ(client.LogCount("sendingtokenrequest"), 2u);
}

TEST_F(NotificationManagerTest, AFailedDependencyCheckIsLoggedByNameAndSubscribesNothing) {
    Start();
    push.dependencyChecks.AnswerOldest(Platform::ServiceResult::Unavailable);
    // The answer is acted on in the next frame, even when it was given on the main thread.
    client.eng.Step();
    // Without a subscription, a token delivered later would not reach the manager at all.
    EXPECT_FALSE(push.tokenReceived().HasSubscribers());
    EXPECT_EQ(client.LogCount("Unavailable"), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
