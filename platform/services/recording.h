/*
 * Implements the service interfaces in memory, with public members that a test reads and sets
 * directly. Completion callbacks wait in PendingCalls queues, or in a list searched by path for
 * graph queries, until the test passes in the result it wants the application to see. Text that
 * arrives as a string view is copied into an owned string, because the view may not outlive the
 * call. The state flags are separate from the answers: answering a login with success leaves
 * loggedIn as it was, so the test sets both. There is no locking.
 */
#pragma once
// Recording fakes of the outside services, for tests: every call is recorded, every callback is
// kept until the test answers it (oldest first), and the state queries answer what the test
// set. Nothing is answered by itself.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/services.h"

namespace Quarrystone::Platform {

// Callbacks waiting for the test's answer.
template <typename... Args>
class PendingCalls {
public:
    using Callback = std::function<void(Args...)>;
    // An empty callback is queued too, so the waiting entries match the calls made one for one.
    void Add(Callback callback) { calls_.push_back(std::move(callback)); }
    std::size_t Count() const noexcept { return calls_.size(); }
    // Answers the oldest waiting call; false when none waits.
    bool AnswerOldest(Args... args) {
        if (calls_.empty()) return false;
        // Taken off the queue before it runs, so the callback may Add another call or answer the
        // next one. With two waiting, Count() already reads 1 inside the first.
        Callback callback = std::move(calls_.front());
        calls_.pop_front();
        // An empty callback still uses up its turn and counts as answered.
        if (callback) callback(std::forward<Args>(args)...);
        return true;
    }

private:
    std::deque<Callback> calls_;
};

class RecordingPushService final : public IPushService {
public:
    void CheckDependencies(DependencyCallback done) override { dependencyChecks.Add(std::move(done)); }
    // The event is protected in the base class, so this is how a test raises it; the token itself
    // is not recorded.
    void DeliverToken(const std::string& token) { tokenReceived_.Invoke(token); }

    PendingCalls<ServiceResult> dependencyChecks;
};

class RecordingLocalNotifications final : public ILocalNotifications {
public:
    struct Posted {
        int id;
        LocalNotification notification;
        std::string channelId;
    };

    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    int Post(const LocalNotification& notification, std::string_view channelId) override {
        // The record carries the same id the caller gets back: with nextId at 1, the first Post
        // records and returns 1, the second 2.
        posted.push_back({nextId, notification, std::string(channelId)});
        return nextId++;
    }
    // Ids are noted unchecked, so unknown or repeated ones appear as well, and the entry in posted
    // stays.
    void Cancel(int id) override { cancelled.push_back(id); }
    void CancelAll() override { ++cancelAllCount; }

    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<Posted> posted;
    std::vector<int> cancelled;
    int cancelAllCount = 0;
};

class RecordingSocialSdk final : public ISocialSdk {
public:
    struct Query {
        std::string path;
        std::function<void(const SocialGraphResult&)> done;
    };

    void Init(std::function<void()> initComplete, std::function<void(bool)> hideEngine) override {
        inits.Add(std::move(initComplete));
        // One slot, not a queue: a second Init replaces the handler, while both initComplete
        // callbacks wait in inits. The parameter hides the member, hence this->.
        this->hideEngine = std::move(hideEngine);
    }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters) override {
        appEvents.emplace_back(std::string(name), parameters);
    }
    void LogIn(const std::vector<std::string>& readPermissions,
               std::function<void(const SocialLoginResult&)> done) override {
        // Stays after the login is answered, whereas the callback leaves its queue; the list
        // therefore holds the permissions of past logins too.
        loginPermissions.push_back(readPermissions);
        logins.Add(std::move(done));
    }
    void LogOut() override {
        ++logouts;
        // Changes at once, as LogOut has no callback to wait for.
        loggedIn = false;
    }
    bool IsLoggedIn() const override { return loggedIn; }
    void GraphGet(std::string_view path, std::function<void(const SocialGraphResult&)> done) override {
        // The path is kept beside its callback so that queries of different paths can be answered
        // in any order; two of the same path are answered in the order asked.
        queries.push_back({std::string(path), std::move(done)});
    }

    // Answers the oldest waiting graph query of this path; false when none waits.
    bool AnswerQuery(std::string_view path, const SocialGraphResult& result);

    bool initialized = false;
    bool loggedIn = false;
    PendingCalls<> inits;
    std::function<void(bool)> hideEngine;
    int activations = 0;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> appEvents;
    std::vector<std::vector<std::string>> loginPermissions;
    PendingCalls<const SocialLoginResult&> logins;
    int logouts = 0;
    std::vector<Query> queries;   // waiting, oldest first
};

class RecordingGamesService final : public IGamesService {
public:
    struct Report {
        std::string achievementId;
        double percent;
    };
    struct Step {
        std::string achievementId;
        int32_t steps;
    };

    void Authenticate(std::function<void(ServiceResult, const std::string&)> done) override {
        authentications.Add(std::move(done));
    }
    bool IsAuthenticated() const override { return authenticated; }
    void SignOut() override {
        ++signOuts;
        authenticated = false;
    }
    std::string LocalUserId() const override { return localUserId; }
    void LoadFriends(std::function<void(ServiceResult, const std::vector<GamesFriend>&)> done) override {
        friendLoads.Add(std::move(done));
    }
    void LoadAchievements(std::function<void(ServiceResult, const std::vector<GamesAchievement>&)> done) override {
        achievementLoads.Add(std::move(done));
    }
    void ReportProgress(std::string_view achievementId, double percent,
                        std::function<void(ServiceResult)> done) override {
        // The percentage is stored as given, without clamping. After two reports and one answer,
        // reports holds 2 entries and reportAnswers 1.
        reports.push_back({std::string(achievementId), percent});
        reportAnswers.Add(std::move(done));
    }
    void Increment(std::string_view achievementId, int32_t steps, std::function<void(ServiceResult)> done) override {
        increments.push_back({std::string(achievementId), steps});
        // Kept apart from the progress reports, so an increment can be answered while an earlier
        // report still waits.
        incrementAnswers.Add(std::move(done));
    }
    void ShowAchievements(std::function<void(int)> closed) override { achievementScreens.Add(std::move(closed)); }

    bool authenticated = false;
    std::string localUserId;
    int signOuts = 0;
    PendingCalls<ServiceResult, const std::string&> authentications;
    PendingCalls<ServiceResult, const std::vector<GamesFriend>&> friendLoads;
    PendingCalls<ServiceResult, const std::vector<GamesAchievement>&> achievementLoads;
    std::vector<Report> reports;
    PendingCalls<ServiceResult> reportAnswers;
    std::vector<Step> increments;
    PendingCalls<ServiceResult> incrementAnswers;
    // Answered with a plain status number, such as UiClosedByUser (-6), rather than a
    // ServiceResult.
    PendingCalls<int> achievementScreens;
};

class RecordingAttribution final : public IAttribution {
public:
    void Configure(const AttributionSettings& settings) override { this->settings = settings; }
    void SetCustomerId(std::string_view id) override { customerId = std::string(id); }
    void SetAppId(std::string_view id) override { appId = std::string(id); }
    void Start(ConversionCallback conversion) override { starts.Add(std::move(conversion)); }
    void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
        events.emplace_back(std::string(name), values);
    }

    // Empty until Configure is called, which lets a test tell no call from one with blank
    // settings; a later call overwrites the earlier.
    std::optional<AttributionSettings> settings;
    std::string customerId;
    std::string appId;
    // Answering removes the callback, so each Start takes one answer.
    PendingCalls<ServiceResult, const std::map<std::string, std::string>&> starts;
    // A list of pairs rather than a map by name, so repeated events and their order are kept.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

class RecordingStoreReview final : public IStoreReview {
public:
    void RequestReview(std::function<void(ServiceResult)> done) override { requests.Add(std::move(done)); }

    // Its Count() gives the requests still unanswered, not the total made.
    PendingCalls<ServiceResult> requests;
};

}  // namespace Quarrystone::Platform
