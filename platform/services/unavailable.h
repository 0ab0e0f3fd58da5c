#pragma once
// The shipped stand-ins for the services this system does not reach. Each logs once, at its
// first use, that it is not available; every callback is answered with "unavailable" at the
// next Pump() of the frame queue, never inside the call; queries say "not signed in", "not
// initialised" and the like. Nothing is sent anywhere.

#include <string>
#include <string_view>

#include "platform/services/frame_queue.h"
#include "platform/services/services.h"

namespace Quarrystone::Platform {

// A forward declaration is enough, since this header just stores and passes references to it.
class Logger;

namespace Detail {
// Logs "<service> is not available on this build" the first time it is asked.
class UnavailableNotice {
public:
    // The service name is copied, so the view may point at a temporary; the logger is not copied.
    UnavailableNotice(Logger& log, std::string_view service) : log_(log), service_(service) {}
    void Once();

private:
    Logger& log_;
    std::string service_;
    // Belongs to the notice, not to the program: a second UnavailableServices would log its own
    // set of lines.
    bool logged_ = false;
};
}  // namespace Detail

class UnavailablePushService final : public IPushService {
public:
    UnavailablePushService(Logger& log, FrameQueue& queue) : notice_(log, "Push service"), queue_(queue) {}
    // done may be null; the notice is still marked, but nothing is queued.
    void CheckDependencies(DependencyCallback done) override;

private:
    Detail::UnavailableNotice notice_;
    FrameQueue& queue_;
};

// Takes no queue, because none of its calls has a callback to answer.
class UnavailableLocalNotifications final : public ILocalNotifications {
public:
    explicit UnavailableLocalNotifications(Logger& log) : notice_(log, "Local notifications") {}
    void RegisterChannel(const NotificationChannel&) override { notice_.Once(); }
    // Returns NoNotification whatever is passed, so a caller gets no id that it could cancel
    // later.
    int Post(const LocalNotification&, std::string_view) override;
    void Cancel(int) override { notice_.Once(); }
    void CancelAll() override { notice_.Once(); }

private:
    Detail::UnavailableNotice notice_;
};

class UnavailableSocialSdk final : public ISocialSdk {
public:
    UnavailableSocialSdk(Logger& log, FrameQueue& queue) : notice_(log, "Social sign-in"), queue_(queue) {}
    // initComplete is still called at the next pump, so a caller that waits for it can go on. It
    // has to ask IsInitialized() to learn the outcome. hideEngine is not called.
    void Init(std::function<void()> initComplete, std::function<void(bool)> hideEngine) override;
    // The queries are const and Once() is not, since it changes the flag; asking for the state
    // therefore leaves the notice unmarked.
    bool IsInitialized() const override { return false; }
    void ActivateApp() override { notice_.Once(); }
    void LogAppEvent(std::string_view, const std::map<std::string, std::string>&) override { notice_.Once(); }
    void LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) override;
    void LogOut() override { notice_.Once(); }
    bool IsLoggedIn() const override { return false; }
    void GraphGet(std::string_view, std::function<void(const SocialGraphResult&)> done) override;

private:
    Detail::UnavailableNotice notice_;
    FrameQueue& queue_;
};

class UnavailableGamesService final : public IGamesService {
public:
    UnavailableGamesService(Logger& log, FrameQueue& queue) : notice_(log, "Games service"), queue_(queue) {}
    void Authenticate(std::function<void(ServiceResult, const std::string&)> done) override;
    bool IsAuthenticated() const override { return false; }
    void SignOut() override { notice_.Once(); }
    // The empty id goes with IsAuthenticated() being false; no user is signed in.
    std::string LocalUserId() const override { return {}; }
    void LoadFriends(std::function<void(ServiceResult, const std::vector<GamesFriend>&)> done) override;
    void LoadAchievements(std::function<void(ServiceResult, const std::vector<GamesAchievement>&)> done) override;
    void ReportProgress(std::string_view, double, std::function<void(ServiceResult)> done) override;
    void Increment(std::string_view, int32_t, std::function<void(ServiceResult)> done) override;
    // closed is answered with the status number UiUnavailable instead of a ServiceResult, as no
    // screen was opened.
    void ShowAchievements(std::function<void(int)> closed) override;

private:
    Detail::UnavailableNotice notice_;
    FrameQueue& queue_;
};

class UnavailableAttribution final : public IAttribution {
public:
    UnavailableAttribution(Logger& log, FrameQueue& queue) : notice_(log, "Attribution"), queue_(queue) {}
    // The setters drop their arguments: the settings and ids are neither stored nor written to the
    // log.
    void Configure(const AttributionSettings&) override { notice_.Once(); }
    void SetCustomerId(std::string_view) override { notice_.Once(); }
    void SetAppId(std::string_view) override { notice_.Once(); }
    // conversion receives Unavailable together with an empty map.
    void Start(ConversionCallback conversion) override;
    void TrackEvent(std::string_view, const std::map<std::string, std::string>&) override { notice_.Once(); }

private:
    Detail::UnavailableNotice notice_;
    FrameQueue& queue_;
};

class UnavailableStoreReview final : public IStoreReview {
public:
    UnavailableStoreReview(Logger& log, FrameQueue& queue) : notice_(log, "Store review prompt"), queue_(queue) {}
    // done hears Unavailable at the next pump; no prompt is shown.
    void RequestReview(std::function<void(ServiceResult)> done) override;

private:
    Detail::UnavailableNotice notice_;
    FrameQueue& queue_;
};

// Every stand-in of the shipped build on one frame queue; the engine calls Pump() once a frame.
class UnavailableServices {
public:
    // The services receive a reference to queue_, which is already built at this point because it
    // is declared ahead of them.
    explicit UnavailableServices(Logger& log)
        : push_(log, queue_), notifications_(log), social_(log, queue_), games_(log, queue_),
          attribution_(log, queue_), storeReview_(log, queue_) {}
    UnavailableServices(const UnavailableServices&) = delete;
    UnavailableServices& operator=(const UnavailableServices&) = delete;

    // Work posted during the pump waits for the following one, so a handler that asks again is
    // answered a frame later and cannot keep this call busy for good.
    void Pump() { queue_.Pump(); }

    // These references point into this object; callers must not use them after it is gone.
    IPushService& push() noexcept { return push_; }
    ILocalNotifications& notifications() noexcept { return notifications_; }
    ISocialSdk& social() noexcept { return social_; }
    IGamesService& games() noexcept { return games_; }
    IAttribution& attribution() noexcept { return attribution_; }
    IStoreReview& storeReview() noexcept { return storeReview_; }

private:
    // Must stay the first member: it is built before the services that refer to it and destroyed
    // after them.
    FrameQueue queue_;
    UnavailablePushService push_;
    UnavailableLocalNotifications notifications_;
    UnavailableSocialSdk social_;
    UnavailableGamesService games_;
    UnavailableAttribution attribution_;
    UnavailableStoreReview storeReview_;
};

}  // namespace Quarrystone::Platform
