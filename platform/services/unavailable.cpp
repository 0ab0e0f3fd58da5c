#include "platform/services/unavailable.h"

#include "platform/log/logger.h"

namespace Quarrystone::Platform {

// The views point at string literals, so they stay valid for the whole run. A value outside the
// four names gives "Unknown".
std::string_view ServiceResultName(ServiceResult result) noexcept {
    switch (result) {
        case ServiceResult::Success: return "Success";
        case ServiceResult::Failure: return "Failure";
        case ServiceResult::Cancelled: return "Cancelled";
        case ServiceResult::Unavailable: return "Unavailable";
    }
    return "Unknown";
}

void Detail::UnavailableNotice::Once() {
    if (logged_) return;
    // Set before logging, so that a sink which calls the same service again does not log a second
    // time.
    logged_ = true;
    log_.Info(service_ + " is not available on this build");
}

void UnavailablePushService::CheckDependencies(DependencyCallback done) {
    notice_.Once();
    // The closure owns the callback, so nothing of the caller's argument has to live until the
    // pump.
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable); });
}

int UnavailableLocalNotifications::Post(const LocalNotification&, std::string_view) {
    notice_.Once();
    return NoNotification;
}

void UnavailableSocialSdk::Init(std::function<void()> initComplete, std::function<void(bool)>) {
    notice_.Once();
    // There is no result to pass, so the callback itself is queued. The second callback is dropped
    // and not called.
    if (initComplete) queue_.Post(std::move(initComplete));   // and IsInitialized() stays false
}

void UnavailableSocialSdk::LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) {
    notice_.Once();
    if (done)
        queue_.Post([done = std::move(done)] {
            done(SocialLoginResult{ServiceResult::Unavailable, std::string(UnavailableText), {}});
        });
}

void UnavailableSocialSdk::GraphGet(std::string_view, std::function<void(const SocialGraphResult&)> done) {
    notice_.Once();
    // This answer is built from the error text and two empty fields; the text is what tells the
    // handler that the query failed.
    if (done) queue_.Post([done = std::move(done)] { done(SocialGraphResult{std::string(UnavailableText), {}, {}}); });
}

void UnavailableGamesService::Authenticate(std::function<void(ServiceResult, const std::string&)> done) {
    notice_.Once();
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable, std::string(UnavailableText)); });
}

void UnavailableGamesService::LoadFriends(std::function<void(ServiceResult, const std::vector<GamesFriend>&)> done) {
    notice_.Once();
    // The empty list is a temporary that lives until done returns, so a handler must copy it to
    // keep it.
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable, {}); });
}

void UnavailableGamesService::LoadAchievements(
    std::function<void(ServiceResult, const std::vector<GamesAchievement>&)> done) {
    notice_.Once();
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable, {}); });
}

void UnavailableGamesService::ReportProgress(std::string_view, double, std::function<void(ServiceResult)> done) {
    notice_.Once();
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable); });
}

void UnavailableGamesService::Increment(std::string_view, int32_t, std::function<void(ServiceResult)> done) {
    notice_.Once();
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable); });
}

void UnavailableGamesService::ShowAchievements(std::function<void(int)> closed) {
    notice_.Once();
    if (closed) queue_.Post([closed = std::move(closed)] { closed(UiUnavailable); });
}

void UnavailableAttribution::Start(ConversionCallback conversion) {
    notice_.Once();
    if (conversion) queue_.Post([conversion = std::move(conversion)] { conversion(ServiceResult::Unavailable, {}); });
}

void UnavailableStoreReview::RequestReview(std::function<void(ServiceResult)> done) {
    notice_.Once();
    if (done) queue_.Post([done = std::move(done)] { done(ServiceResult::Unavailable); });
}

}  // namespace Quarrystone::Platform
