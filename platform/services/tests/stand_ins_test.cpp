#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/logger.h"
#include "platform/services/frame_queue.h"
#include "platform/services/recording.h"
#include "platform/services/unavailable.h"

namespace Quarrystone::Platform {
namespace {

TEST(FrameQueue, WorkRunsAtTheNextPumpAndWhatItPostsAtTheOneAfter) {
    FrameQueue queue;
    std::vector<int> order;
    // The first pump takes the two items posted here. The 3 is posted while that pump runs, so it
    // waits for the second one.
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(3); });
    });
    // If the inner Pump() did run work, the 3 would land in the first pump and the check for {1,
    // 2} would fail.
    queue.Post([&] {
        order.push_back(2);
        queue.Pump();   // from inside: nothing
    });
    EXPECT_TRUE(order.empty());
    queue.Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(FrameQueue, WorkAfterOneThatThrowsRunsAtTheNextPumpAheadOfNewerWork) {
    FrameQueue queue;
    std::vector<int> order;
    // The item that throws is used up, so the second pump does not throw again. The 1 behind it
    // stays queued and keeps its place ahead of the 2, which is posted after the failure.
    queue.Post([] { throw std::runtime_error("hook failed"); });
    queue.Post([&] { order.push_back(1); });
    EXPECT_THROW(queue.Pump(), std::runtime_error);
    queue.Post([&] { order.push_back(2); });
    queue.Pump();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

struct UnavailableTest : ::testing::Test {
    Logger log;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    // Declared after log, so it is destroyed first; its notices hold a reference to that logger.
    std::unique_ptr<UnavailableServices> services;
    UnavailableTest() {
        // Drops whatever sinks a new Logger has, which leaves the recording sink as the one that
        // gets the lines.
        log.ClearSinks();
        log.AddSink(sink);
        services = std::make_unique<UnavailableServices>(log);
    }
    // Counts lines, not occurrences: a line that holds the fragment twice still adds 1.
    std::size_t Logged(std::string_view fragment) const {
        std::size_t n = 0;
        for (const auto& line : sink->Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(UnavailableTest, EveryCallbackIsAnsweredUnavailableAtTheNextFrameNeverInsideTheCall) {
    std::vector<std::string> answers;
    // Joins a label and the name of the result: "push" with Unavailable gives "push:Unavailable".
    // List sizes go into the label, so "friends0" shows that an empty list was handed over.
    auto note = [&](std::string what, ServiceResult result) {
        answers.push_back(what + ":" + std::string(ServiceResultName(result)));
    };
    UnavailableServices& s = *services;
    s.push().CheckDependencies([&](ServiceResult r) { note("push", r); });
    // This callback carries no result, so it asks for the state while it runs: it is called even
    // though initialisation did not succeed.
    s.social().Init([&] { answers.push_back(s.social().IsInitialized() ? "init:yes" : "init:no"); }, nullptr);
    s.social().LogIn({"public_profile", "user_friends"}, [&](const SocialLoginResult& r) {
        note("login", r.result);
        EXPECT_EQ(r.error, "unavailable");
    });
    s.social().GraphGet("/me?fields=id, name", [&](const SocialGraphResult& r) { answers.push_back("graph:" + r.error); });
    s.games().Authenticate([&](ServiceResult r, const std::string& failure) { note("auth(" + failure + ")", r); });
    s.games().LoadFriends([&](ServiceResult r, const std::vector<GamesFriend>& f) {
        note("friends" + std::to_string(f.size()), r);
    });
    s.games().LoadAchievements([&](ServiceResult r, const std::vector<GamesAchievement>& a) {
        note("achievements" + std::to_string(a.size()), r);
    });
    s.games().ReportProgress("CgkI", 100.0, [&](ServiceResult r) { note("report", r); });
    s.games().Increment("CgkI", 1, [&](ServiceResult r) { note("increment", r); });
    s.games().ShowAchievements([&](int status) { answers.push_back("screen:" + std::to_string(status)); });
    s.attribution().Start([&](ServiceResult r, const std::map<std::string, std::string>& data) {
        note("conversion" + std::to_string(data.size()), r);
    });
    s.storeReview().RequestReview([&](ServiceResult r) { note("review", r); });
    s.games().Authenticate(nullptr);   // no callback: nothing to answer, nothing breaks

    EXPECT_TRUE(answers.empty());
    s.Pump();
    // One queue serves all the services, so the answers arrive in the order of the calls above,
    // across services. The call with a null callback adds no entry.
    const std::vector<std::string> expected = {
        "push:Unavailable", "init:no", "login:Unavailable", "graph:unavailable",
        "auth(unavailable):Unavailable", "friends0:Unavailable", "achievements0:Unavailable",
        "report:Unavailable", "increment:Unavailable", "screen:-1", "conversion0:Unavailable",
        "review:Unavailable"};
    EXPECT_EQ(answers, expected);
    // A second pump adds nothing, as each answer is given once.
    s.Pump();
    EXPECT_EQ(answers.size(), expected.size());
}

TEST_F(UnavailableTest, StateQueriesSayNothingIsThereAndEachServiceLogsOnce) {
    UnavailableServices& s = *services;
    // Three rounds, so that a service which logged per call would show up with three lines or more
    // instead of one.
    for (int i = 0; i < 3; ++i) {
        s.notifications().RegisterChannel({"channel_id", "Default Channel", "Default Channel",
                                           NotificationImportance::High, true, true});
        EXPECT_EQ(s.notifications().Post({"DROVN: Kelvane", "text", {}, "small_icon", "large_icon"}, "channel_id"),
                  ILocalNotifications::NoNotification);
        s.notifications().CancelAll();
        s.social().ActivateApp();
        s.games().SignOut();
        s.attribution().Configure({"developer-key-1234567890", "project-key"});
        s.attribution().TrackEvent("played_4_battles", {});
        s.push().CheckDependencies(nullptr);
        s.storeReview().RequestReview(nullptr);
    }
    EXPECT_FALSE(s.social().IsInitialized());
    EXPECT_FALSE(s.social().IsLoggedIn());
    EXPECT_FALSE(s.games().IsAuthenticated());
    EXPECT_EQ(s.games().LocalUserId(), "");
    for (const char* service : {"Push service", "Local notifications", "Social sign-in", "Games service",
                                "Attribution", "Store review prompt"})
        EXPECT_EQ(Logged(std::string(service) + " is not available on this build"), 1u) << service;
    // Six lines for six services: the state queries above write no line of their own.
    EXPECT_EQ(sink->Lines().size(), 6u);
    // The settings handed to Configure must not appear in the log.
    EXPECT_EQ(Logged("developer-key"), 0u);
}

TEST(RecordingFakes, CallbacksWaitUntilTheTestAnswersThem) {
    RecordingPushService push;
    std::vector<std::string> seen;
    // The subscription is made inside the answer. A token delivered before that has no listener
    // and is not kept for later, so seen holds "Success" and then t1 alone.
    push.CheckDependencies([&](ServiceResult r) {
        seen.push_back(std::string(ServiceResultName(r)));
        push.tokenReceived().Subscribe([&](const std::string& token) { seen.push_back("token " + token); });
    });
    push.DeliverToken("before any subscriber");
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(push.dependencyChecks.AnswerOldest(ServiceResult::Success));
    // The first answer used up the one waiting check, so there is nothing left to answer and the
    // call returns false.
    EXPECT_FALSE(push.dependencyChecks.AnswerOldest(ServiceResult::Success));
    push.DeliverToken("t1");
    EXPECT_EQ(seen, (std::vector<std::string>{"Success", "token t1"}));

    // A friends query that fails is asked again from its own answer.
    RecordingSocialSdk social;
    int answers = 0;
    // A std::function captured by reference, because the callback inside has to call ask again. It
    // must outlive the queries that refer to it.
    std::function<void()> ask = [&] {
        social.GraphGet("/me/friends?fields=id,name", [&](const SocialGraphResult& r) {
            ++answers;
            if (!r.error.empty()) ask();
        });
    };
    ask();
    // Queries are matched by their path as written; this one was not asked, so nothing is
    // answered.
    EXPECT_FALSE(social.AnswerQuery("/me?fields=id, name", {}));
    // The answer runs the callback, which asks again while AnswerQuery is still at work. The one
    // query left afterwards is the new one, so the old one must be taken out without touching it.
    EXPECT_TRUE(social.AnswerQuery("/me/friends?fields=id,name", {"timeout", {}, {}}));
    ASSERT_EQ(social.queries.size(), 1u);
    EXPECT_TRUE(social.AnswerQuery("/me/friends?fields=id,name", {"", R"({"data":[]})", {}}));
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(social.queries.empty());

    RecordingLocalNotifications notifications;
    const int first = notifications.Post({"t", "a", {}, "small_icon", "large_icon"}, "channel_id");
    const int second = notifications.Post({"t", "b", {}, "small_icon", "large_icon"}, "channel_id");
    EXPECT_NE(first, second);
    // Cancel records the id and CancelAll raises a counter, so cancelled holds first alone.
    // Neither removes anything from posted, where the second notification is still at index 1.
    notifications.Cancel(first);
    notifications.CancelAll();
    EXPECT_EQ(notifications.cancelled, std::vector<int>{first});
    EXPECT_EQ(notifications.cancelAllCount, 1);
    EXPECT_EQ(notifications.posted[1].notification.text, "b");
}

}  // namespace
}  // namespace Quarrystone::Platform
