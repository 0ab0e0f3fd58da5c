#pragma once
// The notification manager: while the application is not in front it keeps the player informed
// through the phone's local notifications (a chest unlocked, the champion chest, a clan card
// request, a rune ready, a reminder that no chest is unlocking), scheduled when focus goes and
// at quit and cancelled once focus is back. It also owns the push token of the cloud messaging
// service and hands it to the game server when the player's record holds another one.
//
// The push service may report its dependency check and its tokens on a thread of its own: those
// answers only enter a locked inbox, which the main thread empties in the next frame before
// anything reads the player model. A token is never logged.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/player_model_seams.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "rules/cards.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::Game {

// The phone's services the notification manager uses; set by the program (or a test) before the
// manager's scene loads. Either may be absent.
struct NotificationServices {
    Platform::ILocalNotifications* scheduler = nullptr;
    Platform::IPushService* push = nullptr;

    static NotificationServices& Of(Platform::Engine& engine) { return engine.Statics<NotificationServices>(); }
};

class NotificationManager final : public Platform::Component, public INotificationSetUp {
public:
    static constexpr std::string_view CHANEL_ID = "channel_id";
    static constexpr std::string_view CHANEL_NAME = "Default Channel";
    static constexpr std::string_view Title = "DROVN: Kelvane";
    static constexpr std::string_view IdsKey = "android_notifications";

    static NotificationManager* instance(Platform::Engine& engine);

    // Registers the channel and starts the push service's dependency check; once.
    void Initialize();
    void OnTokenReceived(const std::string& token);
    // Hands the stored token to the server when the record holds another one.
    void UpdatePushToken();
    // Replaces every scheduled notification by those the record asks for (none while focused).
    void SchedulePlayerNotifications(const SharedDataDefinitions::Player* player);
    void CancelAllNotifications();
    void RegisterForNotification() {}

    // INotificationSetUp, for the player model coordinator.
    bool HasInitialized() const override { return hasInitialized; }
    void InitializeNotifications() override { Initialize(); }
    void SchedulePlayerNotifications() override;

    // "hh:mm:ss", after "d." with days and before ".fffffff" with a fraction of a second.
    static std::string SpanText(SharedDataDefinitions::TimeSpanTicks span);

    bool hasInitialized = false;
    std::vector<int> androidNotificationIDs;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

private:
    // What the push service reports, from whatever thread.
    struct Inbox {
        std::mutex lock;
        std::vector<Platform::ServiceResult> checks;
        std::vector<std::string> tokens;
    };

    void DrainInbox();
    void DependenciesChecked(Platform::ServiceResult result);
    void ScheduleLocalNotification(SharedDataDefinitions::TimeSpanTicks span, std::string_view term,
                                   std::optional<std::string_view> subterm = std::nullopt);
    void ScheduleNotification(SharedDataDefinitions::TimeSpanTicks span, const std::string& text);
    void ShowAndroidNotification(const std::string& text, Platform::UtcTime fireTime);
    std::string Localized(std::string_view key) const;

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    Platform::EventToken tokenSubscription_ = 0;
    bool live_ = false;
};

}  // namespace Quarrystone::Drovn::Game
