#pragma once
// The outside services of a phone platform that the application talks to: the push messaging
// service, the local notification scheduler, the social network's SDK, the games service, the
// install-attribution SDK and the store's review prompt. Answers arrive through callbacks in a
// later frame, on the main thread, never inside the call that asked. This system reaches none
// of them: the shipped build uses the Unavailable* stand-ins (unavailable.h), tests the
// Recording* fakes (recording.h).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/client_clock.h"

namespace Quarrystone::Platform {

enum class ServiceResult { Success, Failure, Cancelled, Unavailable };
std::string_view ServiceResultName(ServiceResult result) noexcept;

// The text an unavailable service gives as its error.
inline constexpr std::string_view UnavailableText = "unavailable";

// Cloud push messaging.
class IPushService {
public:
    using DependencyCallback = std::function<void(ServiceResult)>;
    virtual ~IPushService() = default;
    // Checks that the service's own dependencies are present on this device.
    virtual void CheckDependencies(DependencyCallback done) = 0;
    // The device's push token, at start and whenever it changes. Never logged: it is the
    // device's address for pushes.
    Event<const std::string&>& tokenReceived() noexcept { return tokenReceived_; }

protected:
    Event<const std::string&> tokenReceived_;
};

// The phone's scheduler of local notifications.
enum class NotificationImportance { Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool lights = false;
    bool vibration = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    UtcTime fireTime{};
    std::string smallIcon;
    std::string largeIcon;
};

class ILocalNotifications {
public:
    static constexpr int NoNotification = -1;
    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The scheduled notification's id, or NoNotification when nothing was scheduled.
    virtual int Post(const LocalNotification& notification, std::string_view channelId) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

// The social network's SDK.
struct SocialLoginResult {
    ServiceResult result = ServiceResult::Failure;
    std::string error;   // empty unless the login failed
    std::string raw;     // the SDK's whole answer
};

struct SocialGraphResult {
    std::string error;                // empty on success
    std::string text;                 // the JSON answer of a data query
    std::vector<uint8_t> image;       // the encoded picture of a picture query
};

class ISocialSdk {
public:
    // The SDK's standard app event of an achievement unlocked, and its parameter that names it.
    static constexpr std::string_view AchievementUnlockedEvent = "achievement_unlocked";
    static constexpr std::string_view DescriptionParameter = "description";

    virtual ~ISocialSdk() = default;
    virtual void Init(std::function<void()> initComplete, std::function<void(bool gameShown)> hideEngine) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void LogIn(const std::vector<std::string>& readPermissions,
                       std::function<void(const SocialLoginResult&)> done) = 0;
    virtual void LogOut() = 0;
    virtual bool IsLoggedIn() const = 0;
    // A GET of a graph path such as "/me?fields=id, name".
    virtual void GraphGet(std::string_view path, std::function<void(const SocialGraphResult&)> done) = 0;
};

// The phone platform's games service.
struct GamesFriend {
    std::string id;
    std::string userName;
};

struct GamesAchievement {
    std::string id;
    bool completed = false;
};

class IGamesService {
public:
    // Statuses that the achievements screen closes with.
    static constexpr int UiClosed = 1;
    static constexpr int UiUnavailable = -1;
    static constexpr int UiClosedByUser = -6;

    virtual ~IGamesService() = default;
    virtual void Authenticate(std::function<void(ServiceResult, const std::string& failure)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    virtual std::string LocalUserId() const = 0;
    virtual void LoadFriends(std::function<void(ServiceResult, const std::vector<GamesFriend>&)> done) = 0;
    virtual void LoadAchievements(std::function<void(ServiceResult, const std::vector<GamesAchievement>&)> done) = 0;
    virtual void ReportProgress(std::string_view achievementId, double percent,
                                std::function<void(ServiceResult)> done) = 0;
    virtual void Increment(std::string_view achievementId, int32_t steps, std::function<void(ServiceResult)> done) = 0;
    virtual void ShowAchievements(std::function<void(int uiStatus)> closed) = 0;
};

// The install-attribution SDK.
struct AttributionSettings {
    std::string developerKey;
    std::string messagingProjectKey;
};

class IAttribution {
public:
    // The install's attribution fields as the SDK names them in its conversion answer; a field
    // the SDK has no value for is absent.
    static constexpr std::string_view AdGroupField = "adgroup";
    static constexpr std::string_view CampaignField = "campaign";
    static constexpr std::string_view ClickLabelField = "click_label";
    static constexpr std::string_view CreativeField = "creative";
    static constexpr std::string_view NetworkField = "network";
    static constexpr std::string_view TrackerNameField = "tracker_name";
    static constexpr std::string_view TrackerTokenField = "tracker_token";
    using ConversionCallback = std::function<void(ServiceResult, const std::map<std::string, std::string>&)>;
    virtual ~IAttribution() = default;
    virtual void Configure(const AttributionSettings& settings) = 0;
    virtual void SetCustomerId(std::string_view customerId) = 0;
    virtual void SetAppId(std::string_view appId) = 0;
    // Starts the SDK with the developer key it was configured with; `conversion` answers with the
    // install's attribution fields once the SDK has them (and again whenever they change).
    virtual void Start(ConversionCallback conversion) = 0;
    virtual void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

// The store's own review prompt.
class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    virtual void RequestReview(std::function<void(ServiceResult)> done) = 0;
};

}  // namespace Quarrystone::Platform
