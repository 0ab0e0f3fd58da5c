#include "platform/services/unavailable.h"

#include "platform/log/logger.h"

namespace Quarrystone::Platform {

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
    logged_ = true;
    log_.Info(service_ + " is not available on this build");
}

namespace {

// Logs the service's notice and answers `done` with `answer` at the next pump, never inside the
// call that asked.
template <class Callback, class... Answer>
void AnswerLater(Detail::UnavailableNotice& notice, FrameQueue& queue, Callback done, Answer... answer) {
    notice.Once();
    if (done) queue.Post([done = std::move(done), answer...] { done(answer...); });
}

}  // namespace

void UnavailablePushService::CheckDependencies(DependencyCallback done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable);
}

int UnavailableLocalNotifications::Post(const LocalNotification&, std::string_view) {
    notice_.Once();
    return NoNotification;
}

void UnavailableSocialSdk::Init(std::function<void()> initComplete, std::function<void(bool)>) {
    AnswerLater(notice_, queue_, std::move(initComplete));   // and IsInitialized() stays false
}

void UnavailableSocialSdk::LogIn(const std::vector<std::string>&, std::function<void(const SocialLoginResult&)> done) {
    AnswerLater(notice_, queue_, std::move(done),
                SocialLoginResult{ServiceResult::Unavailable, std::string(UnavailableText), {}});
}

void UnavailableSocialSdk::GraphGet(std::string_view, std::function<void(const SocialGraphResult&)> done) {
    AnswerLater(notice_, queue_, std::move(done), SocialGraphResult{std::string(UnavailableText), {}, {}});
}

void UnavailableGamesService::Authenticate(std::function<void(ServiceResult, const std::string&)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable, std::string(UnavailableText));
}

void UnavailableGamesService::LoadFriends(std::function<void(ServiceResult, const std::vector<GamesFriend>&)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable, std::vector<GamesFriend>{});
}

void UnavailableGamesService::LoadAchievements(
    std::function<void(ServiceResult, const std::vector<GamesAchievement>&)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable, std::vector<GamesAchievement>{});
}

void UnavailableGamesService::ReportProgress(std::string_view, double, std::function<void(ServiceResult)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable);
}

void UnavailableGamesService::Increment(std::string_view, int32_t, std::function<void(ServiceResult)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable);
}

void UnavailableGamesService::ShowAchievements(std::function<void(int)> closed) {
    AnswerLater(notice_, queue_, std::move(closed), UiUnavailable);
}

void UnavailableAttribution::Start(ConversionCallback conversion) {
    AnswerLater(notice_, queue_, std::move(conversion), ServiceResult::Unavailable,
                std::map<std::string, std::string>{});
}

void UnavailableStoreReview::RequestReview(std::function<void(ServiceResult)> done) {
    AnswerLater(notice_, queue_, std::move(done), ServiceResult::Unavailable);
}

}  // namespace Quarrystone::Platform
