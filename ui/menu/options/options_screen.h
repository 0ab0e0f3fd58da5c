#pragma once
// The options popup of the battle page: the device settings the preferences keep (sound and
// music volume, low quality, red-zone tactics), one toggle per language, the device link that
// moves the account to another device with a code, the social-network button, the support mail,
// the privacy and terms links, and the count of unread support messages behind the page's badge.
// Its slot of the main menu (MenuScreens::options).
//
// The device link code moves the account: the code is shown only in the link panel's own view,
// and the log's redactor knows it before any request carries it (server/social_requests.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/main_menu.h"
#include "rules/store_rules.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

class OptionsScreen final : public OptionsUI {
public:
    // The preference keys and their defaults.
    static constexpr std::string_view SfxVolumeKey = "sfxVolume", MusicVolumeKey = "musicVolume",
                                      QualityKey = "QualityLevel", RedZoneKey = "RedZoneTactics";
    // Game time (seconds) before which the sound slider moves without its click.
    static constexpr double kQuietStartSeconds = 2.0;
    static constexpr double kSupportLockSeconds = 1.0;
    static constexpr int kLowFrameRate = 45, kHighFrameRate = 60;

    // ----- OptionsUI -----
    void GotDeviceLinkString(std::string_view deviceLinkString) override;
    void GotDeviceLinkError() override;
    void Show(PlayerModelCoordinator* coordinator) override;
    void Hide() override;
    void RefreshUI() override;
    bool hasUnreadMessages() const override { return unreadMessageCount > 0; }

    // ----- the controls -----
    void OnSXFVolumeChange(float value);
    void OnMusicVolumeChange(float value);
    void OnQualityChanged(bool lowQuality);
    void OnRedZoneChanged(bool on);
    void ShowDeviceLinkOptions();
    void HideDeviceLinkOptions();
    void OldDeviceClick();
    void NewDeviceClick();
    void EnterDeviceLinkString();
    void FacebookClick();
    void SupportClick();
    void OnPrivacyPolicyPress();
    // The main menu's credits.
    void OnCreditsPress();
    void OnTermsConditionsPress();

    // The social manager's report of the network's login.
    void SetFacebookConnectionState(bool isConnected);
    // The number of unread support messages, from the support service.
    void UpdateSupportBadge(int32_t count);
    void SendEmail();

    // Form escaping (a space "+", every byte but letters, digits and "*-._" as %XX), then every
    // "+" as "%20".
    static std::string MyEscapeURL(std::string_view url);
    // The support mail's address for a player's name and id hash.
    static std::string SupportMailUrl(std::string_view address, std::string_view name, std::string_view hash);

    // ----- set in the scene -----
    Platform::Ref<PopupHandler> disabler;
    Platform::Ref<Platform::Slider> sfxSlider, musicSlider;
    Platform::Ref<Platform::Toggle> lowQualityToggle, redZoneToggle;
    Platform::Ref<Platform::GameObject> deviceLinkPopup, initialOptions, oldDeviceLinkSection, newDeviceLinkSection,
        errorSection;
    Platform::Ref<Platform::Text> deviceLinkDisplay;
    Platform::Ref<Platform::InputField> deviceLinkInput;
    Platform::Ref<Platform::Text> facebookButtonText, supportBadgeText;
    Platform::Ref<Platform::ToggleGroup> langToggles;
    Platform::Ref<Platform::GameObject> supportBadge, facebookButton;
    Platform::Ref<Platform::RectTransform> pageContainer;
    float openScale = 0.85f, openSeconds = 0.25f;

    PlayerModelCoordinator* pmc = nullptr;
    double supportButtonLockUntil = 0;
    int32_t unreadMessageCount = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    Platform::Routine FollowSocialManager();
    Platform::Routine DoUpdateSupportBadge(int32_t count);
    void ShowDeviceLinkView(Platform::GameObject* shown);
    std::string Localized(std::string_view key);
    void OpenRulesLink(std::optional<std::string> SharedDataDefinitions::ReviewAskCriteriaRules::*link);

    Platform::Sequence openSequence;
    Platform::Subscription socialSubscription_;
};

// One language's toggle of the options popup: on exactly while its language is current; turned
// on by the player it makes its language current and restarts the application in it.
class LanguageSwitch final : public Platform::Component {
public:
    static constexpr std::string_view RestartEvent = "Restarting due to language change";
    static constexpr float kRestartProgress = 0.01f;

    void LanguageToggleChange(bool on);

    std::string Language;   // the localization table's code (compared exactly)
    Platform::Ref<Platform::Toggle> toggle;
    bool initialize = false;

protected:
    void OnEnabled() override;

private:
    Platform::Routine SetOwnToggle();
};

}  // namespace Quarrystone::Drovn::Game
