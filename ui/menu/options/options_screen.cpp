/*
 * Runs the options popup: it shows the stored settings, applies and saves the player's changes,
 * and leads through device linking, the social login, support mail and the rules' links. Controls
 * are filled without notification, so that loading a setting is not taken for a change. The shared
 * managers are looked up at each use and may be absent, in which case the step that needs them is
 * skipped or, in the routines, waited for. The language switch at the end works per toggle and
 * restarts the game after a change.
 */
#include "ui/menu/options/options_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "platform/engine/instance.h"
#include "platform/services/services.h"
#include "platform/text/localization.h"
#include "presentation/battle_presentation.h"
#include "server/social_requests.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// The stored volume as a slider takes it: the preferences file is outside input.
float StoredVolume(const Platform::Preferences* prefs, std::string_view key) {
    // Without a preferences store, or without a stored value, the volume is full.
    const float stored = prefs ? prefs->GetFloat(key, 1.0f) : 1.0f;
    // NaN has to be caught before the clamp, whose comparisons are false for NaN and would let it
    // through. A stored 3.5 becomes 1 and -0.2 becomes 0.
    return std::isnan(stored) ? 1.0f : std::clamp(stored, 0.0f, 1.0f);
}

bool SocialLoggedIn(Platform::Engine& engine) {
    const Platform::ISocialSdk* sdk = SocialServices::Of(engine).social;
    return sdk && sdk->IsInitialized() && sdk->IsLoggedIn();
}

}  // namespace

// ----- creation -----

void OptionsScreen::OnCreate() {
    // The latest popup made is the one the coordinator's replies reach.
    engine().Statics<Platform::InstanceSlot<OptionsUI>>().live = Platform::Ref<OptionsUI>(*this);
    const Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(StoredVolume(prefs, SfxVolumeKey));
    if (musicSlider) musicSlider->SetValueWithoutNotify(StoredVolume(prefs, MusicVolumeKey));
    // The two toggles read their numbers in opposite ways. Quality 0, also the default, means low
    // quality is on, while the red zone is on only at 1 and off by default.
    if (lowQualityToggle) lowQualityToggle->SetIsOnWithoutNotify((prefs ? prefs->GetInt(QualityKey, 0) : 0) == 0);
    if (redZoneToggle) redZoneToggle->SetIsOnWithoutNotify((prefs ? prefs->GetInt(RedZoneKey, 0) : 0) == 1);
    // Each language's toggle sets itself a frame later.
    if (langToggles) langToggles->SetAllTogglesOff(false);
    StartRoutine(FollowSocialManager());
}

// The manager may appear after the popup, so the routine looks for it once a frame and subscribes
// when it is there.
Platform::Routine OptionsScreen::FollowSocialManager() {
    while (!SocialManager::instance(engine())) co_await Platform::NextFrame();
    SocialManager* social = SocialManager::instance(engine());
    // The callback holds a reference it can check instead of a bare this, so a call that comes
    // after the popup is gone does nothing.
    Platform::Ref<OptionsScreen> self(*this);
    socialSubscription_ = social->connectivityCallbacks.SubscribeScoped([self](bool connected) {
        if (OptionsScreen* live = self.get()) live->SetFacebookConnectionState(connected);
    });
    // The callback tells only of changes from here on, so the state already reached is read once
    // directly.
    SetFacebookConnectionState(SocialLoggedIn(engine()));
}

void OptionsScreen::OnDestroyed() {
    socialSubscription_ = {};
    auto& slot = engine().Statics<Platform::InstanceSlot<OptionsUI>>();
    // A newer popup may have taken the slot already. Clearing it without this check would cut that
    // popup off from the replies.
    if (slot.live.get() == this) slot.live = {};
}

// ----- opening -----

void OptionsScreen::Show(PlayerModelCoordinator* coordinator) {
    pmc = coordinator;
    if (disabler) disabler->Show();
    // A second opening during the animation would otherwise leave two sequences scaling the same
    // page.
    if (openSequence.IsActive()) openSequence.Kill();
    if (Platform::RectTransform* page = pageContainer.get()) {
        // The page is put at its starting scale first, so each opening grows from there to 1.
        // OutBack runs slightly past 1 before it settles.
        page->transform().SetLocalScale(glm::vec3(openScale));
        Platform::Tweens& tweens = Platform::Tweens::Of(engine());
        Toolkit::Timeline t{tweens};
        openSequence = t.sequence;
        t.Append(Toolkit::TweenLocalScale(tweens, page->transform(), glm::vec3(1), openSeconds).SetEase(Platform::Ease::OutBack), "page scales");
    }
}

void OptionsScreen::Hide() {
    if (disabler) disabler->Hide();
}

// ----- the settings -----

void OptionsScreen::OnSXFVolumeChange(float value) {
    // The value is saved before the audio manager is looked up, so it is kept even when there is
    // none.
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetFloat(SfxVolumeKey, value);
    AudioManager* audio = AudioManager::instance(engine());
    if (!audio) return;
    audio->SetSFXVolume(value);
    // The click lets the player hear the new volume. It is held back during the first seconds of
    // the run, when a change makes no sound.
    if (engine().time().Now() > kQuietStartSeconds) audio->PlayUISound(std::string_view("Select_Button"), false);
}

void OptionsScreen::OnMusicVolumeChange(float value) {
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetFloat(MusicVolumeKey, value);
    if (AudioManager* audio = AudioManager::instance(engine())) audio->SetMusicVolume(value);
}

void OptionsScreen::OnQualityChanged(bool lowQuality) {
    // The same number is stored and used as the engine's quality level: 0 is low and 1 is high.
    // OnCreate reads it back that way.
    const int32_t level = lowQuality ? 0 : 1;
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetInt(QualityKey, level);
    Platform::Application& app = engine().application();
    // The level is switched only when it differs, but the frame rate below is set every time.
    if (app.QualityLevel() != level) app.SetQualityLevel(level, true);
    app.SetTargetFrameRate(lowQuality ? kLowFrameRate : kHighFrameRate);
}

void OptionsScreen::OnRedZoneChanged(bool on) {
    // OnCreate turns the toggle on only for a stored 1, so these two numbers must stay in step
    // with it.
    if (Platform::Preferences* prefs = GameMaster::Services(engine()).prefs) prefs->SetInt(RedZoneKey, on ? 1 : 0);
    if (GameMaster* master = GameMaster::instance(engine())) master->isRedZoneTacticsAllowed = on;
}

// ----- the device link -----

void OptionsScreen::ShowDeviceLinkView(Platform::GameObject* shown) {
    // Each panel is switched according to whether it is the one asked for, so opening one closes
    // the other three. A null argument closes all four.
    for (const auto& view : {initialOptions, oldDeviceLinkSection, newDeviceLinkSection, errorSection})
        if (view) view->SetActive(view.get() == shown);
}

void OptionsScreen::ShowDeviceLinkOptions() {
    if (deviceLinkPopup) deviceLinkPopup->SetActive(true);
    // The popup starts at the first choice again, whichever panel was open before.
    ShowDeviceLinkView(initialOptions.get());
}

void OptionsScreen::HideDeviceLinkOptions() {
    if (deviceLinkPopup) deviceLinkPopup->SetActive(false);
    // The code leaves the screen with its panel.
    if (deviceLinkDisplay) deviceLinkDisplay->SetText("");
    if (deviceLinkInput) deviceLinkInput->SetTextWithoutNotify("");
}

// No panel changes here. The screen moves on when GotDeviceLinkString or GotDeviceLinkError is
// called.
void OptionsScreen::OldDeviceClick() { std::make_shared<GenerateDeviceLinkWebRequest>(engine())->Send(); }

void OptionsScreen::GotDeviceLinkString(std::string_view deviceLinkString) {
    ShowDeviceLinkView(oldDeviceLinkSection.get());
    if (deviceLinkDisplay) deviceLinkDisplay->SetText(deviceLinkString);
}

void OptionsScreen::NewDeviceClick() { ShowDeviceLinkView(newDeviceLinkSection.get()); }

void OptionsScreen::EnterDeviceLinkString() {
    // The text goes out as typed, without trimming or checking, and a missing field sends an empty
    // code.
    const std::string code = deviceLinkInput ? deviceLinkInput->text() : std::string();
    std::make_shared<LinkDeviceWebRequest>(engine())->Send(code);
}

void OptionsScreen::GotDeviceLinkError() { ShowDeviceLinkView(errorSection.get()); }

// ----- the social network -----

std::string OptionsScreen::Localized(std::string_view key) {
    return Toolkit::TextOrKey(engine(), key);
}

void OptionsScreen::RefreshUI() {
    SocialManager* social = SocialManager::instance(engine());
    // Only a manager that says no hides the button. While there is no manager yet, the label is
    // still refreshed.
    if (social && !social->shouldDisplayFacebook()) {
        if (facebookButton) facebookButton->SetActive(false);
        return;
    }
    SetFacebookConnectionState(SocialLoggedIn(engine()));
}

void OptionsScreen::SetFacebookConnectionState(bool isConnected) {
    // The label names what a click will do, the opposite of the present state: when connected it
    // offers to disconnect.
    if (facebookButtonText) facebookButtonText->SetText(Localized(isConnected ? "DisconnectFacebook" : "ConnectToFacebook"));
}

void OptionsScreen::FacebookClick() {
    SocialManager* social = SocialManager::instance(engine());
    if (!social) return;
    // The click asks the SDK for the state at this moment and does not rely on the label. The
    // label follows later through the connectivity callback.
    if (SocialLoggedIn(engine())) social->CallFBLogout();
    else social->CallFBLogin();
}

// ----- support and links -----

std::string OptionsScreen::MyEscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte grows to three characters at most, so the string does not have to be enlarged in
    // the loop.
    out.reserve(url.size() * 3);
    for (const char c : url) {
        // A plain char may be signed, and a byte such as 0xC3 would then be negative and give a
        // bad index into the hex digits. As unsigned it splits into 12 and 3 and gives %C3.
        const auto u = static_cast<unsigned char>(c);
        // These are fixed ASCII ranges, independent of the locale. All other bytes are escaped, so
        // a two-byte UTF-8 letter becomes two escapes.
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*' ||
                           u == '-' || u == '.' || u == '_';
        if (plain) {
            out += c;
        } else if (u == ' ') {
            out += "%20";   // the form's "+", then "+" as "%20"
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

std::string OptionsScreen::SupportMailUrl(std::string_view address, std::string_view name, std::string_view hash) {
    const std::string who = std::string(name) + " (" + std::string(hash) + ")";
    const std::string subject = "Customer Support Request From: " + who;
    const std::string body = "Player: " + who + " \n" + std::string(50, '-') + "\nPlease describe your issue...\n\n";
    // Subject and body are escaped, so an & or a line break in a player's name cannot end the
    // field early: "\n" becomes %0A and ":" becomes %3A. The address is inserted as given.
    return "mailto:" + std::string(address) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void OptionsScreen::SupportClick() {
    const double now = engine().time().Now();
    if (now < supportButtonLockUntil) return;
    engine().log().Info("Click!");
    // The lock is set before the mail is tried, so quick repeated taps open one mail at most. It
    // also holds when SendEmail finds nothing to send to.
    supportButtonLockUntil = now + kSupportLockSeconds;
    SendEmail();
}

void OptionsScreen::SendEmail() {
    GameMaster* master = GameMaster::instance(engine());
    const SDD::Player* player = master && master->pmc ? master->pmc->player.get() : nullptr;
    // The two arms differ in type, so the result is a temporary copy, which the const reference
    // keeps alive until the function ends.
    const auto& review = master && master->MetaRuleset ? master->MetaRuleset->askReviewRuleset : std::nullopt;
    // Without a player, the rules or a support address no mail is opened. A missing name or hash
    // is only left blank.
    if (!player || !review || !review->supportEmail) return;
    engine().application().OpenUrl(
        SupportMailUrl(*review->supportEmail, player->DisplayName.value_or(""), player->PlayerIDHash.value_or("")));
}

// The argument is a pointer to a member, which lets one method serve each link field of the rules
// with the same checks.
void OptionsScreen::OpenRulesLink(std::optional<std::string> SDD::ReviewAskCriteriaRules::*link) {
    GameMaster* master = GameMaster::instance(engine());
    if (!master || !master->MetaRuleset || !master->MetaRuleset->askReviewRuleset) return;
    const std::optional<std::string>& url = (*master->MetaRuleset->askReviewRuleset).*link;
    // The address is the rules': the opener refuses any link that is not https:, market: or mailto:.
    if (url) engine().application().OpenUrl(*url);
}

void OptionsScreen::OnPrivacyPolicyPress() { OpenRulesLink(&SDD::ReviewAskCriteriaRules::privacyPolicyLink); }
void OptionsScreen::OnTermsConditionsPress() { OpenRulesLink(&SDD::ReviewAskCriteriaRules::TOSLink); }

void OptionsScreen::OnCreditsPress() {
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    // Any missing link in the chain from master to credits gives null, and the press then does
    // nothing.
    if (EndCreditsCrawl* credits = menu ? menu->creditsUI.get() : nullptr) credits->Enable();
}

// ----- unread support messages -----

void OptionsScreen::UpdateSupportBadge(int32_t count) {
    engine().log().Info("UpdateSupportBadge count = " + std::to_string(count));
    StartRoutine(DoUpdateSupportBadge(count));
}

// The number, the badge and the battle page may each appear later than the count, so the routine
// waits for them in turn. One that is missing holds up the steps after it.
Platform::Routine OptionsScreen::DoUpdateSupportBadge(int32_t count) {
    while (!supportBadgeText) co_await Platform::NextFrame();
    supportBadgeText->SetText(std::to_string(count));
    while (!supportBadge) co_await Platform::NextFrame();
    // The number is written first, so the badge does not appear with an old count. A count of 0
    // hides it.
    supportBadge->SetActive(count > 0);
    // The page is looked up afresh on each call, since the master, its coordinator or the menu may
    // not exist yet in an earlier frame.
    const auto page = [this]() -> BattleScreenUI* {
        GameMaster* master = GameMaster::instance(engine());
        MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        return menu ? menu->battleScreen.get() : nullptr;
    };
    while (!page()) co_await Platform::NextFrame();
    unreadMessageCount = count;
    page()->SetSupportNotifiction(count > 0);
}

// ----- the language switch -----

void LanguageSwitch::OnEnabled() { StartRoutine(SetOwnToggle()); }

Platform::Routine LanguageSwitch::SetOwnToggle() {
    // The popup's OnCreate turns all the toggles off, so the right one is turned on a frame later.
    co_await Platform::NextFrame();
    // SetIsOn does notify, unlike the setters used in OnCreate. The flag makes
    // LanguageToggleChange ignore that call, so it is not taken for the player's choice.
    initialize = true;
    if (toggle) toggle->SetIsOn(Platform::Localization::Of(engine()).Language() == Language);
    initialize = false;
}

void LanguageSwitch::LanguageToggleChange(bool on) {
    // Choosing a language also turns the former toggle off. Only the toggle that goes on acts.
    if (!on || initialize) return;
    Platform::Localization& table = Platform::Localization::Of(engine());
    if (Language == table.Language()) return;
    GameMaster* master = GameMaster::instance(engine());
    // The order matters: the loading screen covers the change, and the new language is set before
    // the restart so that the game comes up in it. Without a master the language still changes,
    // but nothing restarts.
    if (master) master->ShowInitialLoad(kRestartProgress, RestartEvent);
    table.SetLanguage(Language);
    if (master) master->TryARestart();
}

}  // namespace Quarrystone::Drovn::Game
