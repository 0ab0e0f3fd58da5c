/*
 * Runs the client's controller: one live instance that survives scene loads, takes the client
 * through start-up and serves as host for the web, session, clan and other request services.
 * OnCreate either claims the shared instance or hands its interface factory to the live one and
 * goes away. OnStart then runs StartUp, which asks for the server status, checks the version and
 * logs in, or offline reads the local rules. Server replies arrive as callbacks that set flags,
 * and the routine polls those flags once per frame. TryARestart destroys the controller and loads
 * scene 0, and OnDestroyed gives back the host pointers and subscriptions.
 */
#include "app/game_master.h"

#include "app/local_rules_loader.h"
#include "app/network_issue_display.h"
#include "app/splash.h"
#include "app/toolkit_hosts.h"
#include "app/ui_factory.h"
#include "platform/text/localization.h"
#include "presentation/interface_toolkit.h"
#include "rules/json/record.h"
#include "ui/toolkit/button_limiter.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// Links the update alert may open: the store page or a secure web page.
bool IsUpdateLink(std::string_view link) {
    // Only the link's letters are lowered, so the prefixes passed in must be lower case. "HTTPS:"
    // matches, while "http:" fails at its fifth character, where ':' meets 's'.
    const auto startsWith = [&](std::string_view prefix) {
        if (link.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = link[i];
            // Plain ASCII arithmetic, independent of the locale: 'H' is 72, and 72 - 65 + 97 = 104
            // is 'h'.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    // The scheme test alone is not enough; the platform's own check has to accept the link too.
    return (startsWith("https:") || startsWith("market:")) && Platform::IsOpenableUrl(link);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void GameMaster::OnCreate() {
    Platform::Engine& eng = engine();
    Platform::Application& app = eng.application();
    // Everything from here to SetUpHttpClient runs for each controller created, before it is known
    // whether this one stays. A later scene's controller thus also sets the time scale back to 1.
    eng.time().SetScale(1.0f);
    lastServerTime = eng.time().DeviceUtcNow();
    clock_ = eng.time().MakeClientClock();
    app.SetMultiTouch(false);
    app.SetScreenSleep(false);
    GameVersion = std::string(ClientVersion);
    WebAPIRequest::SetUpHttpClient(eng);

    SharedState& shared = Shared(eng);
    // The first controller wins. Only one may own the host pointers and subscriptions set below.
    if (GameMaster* live = shared.instance.get(); live && live != this) {
        // A later scene's controller contributes only its interface factory.
        if (live->pmc && pmc) live->pmc->uiFactory = pmc->uiFactory;
        // Returning here leaves live_ unset, which makes OnStart and OnDestroyed do nothing for
        // this object. It therefore cannot start a second start-up or clear the live controller's
        // hosts.
        eng.Destroy(object());
        return;
    }
    live_ = true;
    eng.log().Info("********* Client Version: " + GameVersion + " *********");

    shared.instance = *this;
    InstallToolkitHosts(eng);
    // Climbs to the topmost parent, because the whole tree this object hangs in has to be kept,
    // not just the object.
    Platform::GameObject* root = &object();
    while (root->parent()) root = root->parent();
    eng.KeepAcrossLoads(*root);
    // The callbacks hold this reference instead of a bare pointer and test it on each call, so an
    // event that comes after the controller is destroyed does nothing.
    Platform::Ref<GameMaster> self = *this;
    sceneSubscription_ = eng.scenes().activeChanged.Subscribe([self](Platform::Scene* previous, Platform::Scene& next) {
        if (GameMaster* master = self.get()) master->sceneWasLoaded.Raise(previous, next);
    });
    isRestarting = false;
    RegisterWithCoordinators(true);

    ClientServices& services = Services(eng);
    WebApiServices& web = WebAPIRequest::Services(eng);
    // From here on the services hold plain pointers to this controller. Any host added to this
    // list needs its counterpart in OnDestroyed, or the service is left pointing at a destroyed
    // object.
    web.host = this;
    web.startup = this;
    web.prefs = services.prefs;
    web.secrets = services.secrets;
    // A button handler that is already set is respected. Otherwise this controller owns the one it
    // creates, and OnDestroyed takes it out again only if it is still the one in use.
    if (!web.buttons) {
        serverButtons_ = std::make_unique<ServerButtons>(eng);
        web.buttons = serverButtons_.get();
    }
    Session(eng).host = this;
    PlayerRequests(eng).host = this;
    CardOfTheDay(eng).host = this;
    SocialRequests(eng).host = this;
    ClanRequests(eng).host = this;
    FriendlyBattles(eng).host = this;
    DeviceEvents(eng).source = this;
    SendStartDeviceEvent();
    if (services.alerts) {
        alertSubscription_ = services.alerts->clicked().Subscribe([self](const std::string& button) {
            if (GameMaster* master = self.get()) master->alertViewClickedButton(button);
        });
    }

    // These zeros stand when there is no preferences store, and equal the defaults used for
    // missing keys.
    int32_t quality = 0;
    int32_t redZoneTactics = 0;
    int32_t runeId = 0;
    if (services.prefs) {
        quality = services.prefs->GetInt("QualityLevel", 0);
        redZoneTactics = services.prefs->GetInt("RedZoneTactics", 0);
        runeId = services.prefs->GetInt("RuneId", 0);
    }
    // Only a stored 1 switches this on; any other number counts as off.
    isRedZoneTacticsAllowed = redZoneTactics == 1;
    if (pmc) pmc->selectedRuneId = runeId;
    if (app.QualityLevel() != quality) app.SetQualityLevel(quality, true);
    // Quality level 1 gets 60 frames per second, every other level 45.
    app.SetTargetFrameRate(quality == 1 ? 60 : 45);
    if (services.attribution) services.attribution->Configure(services.attributionKeys);
}

void GameMaster::OnStart() {
    // A controller that gave way in OnCreate can still get this call, and must not run the
    // start-up a second time.
    if (live_) StartRoutine(StartUp());
}

void GameMaster::OnDestroyed() {
    // A controller that never went live registered nothing, so there is nothing to undo.
    if (!live_) return;
    Platform::Engine& eng = engine();
    // TryARestart has already unsubscribed and zeroed this handle, so on a restart the step is
    // skipped.
    if (sceneSubscription_) eng.scenes().activeChanged.Unsubscribe(sceneSubscription_);
    RegisterWithCoordinators(false);
    if (alertSubscription_ && Services(eng).alerts) Services(eng).alerts->clicked().Unsubscribe(alertSubscription_);
    WebApiServices& web = WebAPIRequest::Services(eng);
    // Each slot is cleared only if it still points here. A slot that another object has taken over
    // in the meantime must keep its new value.
    if (web.host == this) web.host = nullptr;
    if (web.startup == this) web.startup = nullptr;
    if (serverButtons_ && web.buttons == serverButtons_.get()) web.buttons = nullptr;
    if (Session(eng).host == this) Session(eng).host = nullptr;
    if (PlayerRequests(eng).host == this) PlayerRequests(eng).host = nullptr;
    if (CardOfTheDay(eng).host == this) CardOfTheDay(eng).host = nullptr;
    if (SocialRequests(eng).host == this) SocialRequests(eng).host = nullptr;
    if (ClanRequests(eng).host == this) ClanRequests(eng).host = nullptr;
    if (FriendlyBattles(eng).host == this) FriendlyBattles(eng).host = nullptr;
    if (DeviceEvents(eng).source == this) DeviceEvents(eng).source = nullptr;
    SharedState& shared = Shared(eng);
    if (shared.instance.get() == this) shared.instance.reset();
}

// ---------------------------------------------------------------------------------------------
// The start-up routine

void GameMaster::ShowInitialLoad(float fraction, std::string_view eventName) {
    // Progress is dropped silently when no splash exists, so the start-up does not depend on one.
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine())) splash->ShowInitialLoad(fraction, eventName);
}

// Reaching the end means the client is starting its login or has its offline rules. The early
// exits, for a server that is down or a version that is refused, leave the player with an alert
// and hasAlreadyStartedUp untouched.
Platform::Routine GameMaster::StartUp() {
    ShowInitialLoad(0.01f, "");
    if (offlineMode) {
        // Offline the scene already active is the menu, so nothing needs loading before a battle
        // may start.
        menuScene = &engine().scenes().Active();
        okToLoadBattle = true;
    } else {
        StartLoadingMenuScene();
        ShowInitialLoad(0.05f, "");
    }
    if (BootErrorCanvas* errors = BootErrorCanvas::instance(engine())) errors->HidePanels();
    if (!offlineMode) {
        ShowInitialLoad(0.10f, "");
        // The request outlives this statement and may answer after a restart, hence the tested
        // reference. HandleServerStatus sets serverStatusChecked, which the loop below waits for.
        std::make_shared<ServerStatusWebRequest>(engine())->Send(
            [self = Platform::Ref<GameMaster>(*this)](bool up, const std::string& login, const std::string& txt) {
                if (GameMaster* master = self.get()) master->HandleServerStatus(up, login, txt);
            });
        while (!serverStatusChecked) co_await Platform::NextFrame();
        ShowInitialLoad(0.11f, "");
        // The alert raised by HandleServerStatus offers the way on: its button restarts the client
        // and with it this routine.
        if (!serverIsUp) co_return;
        // Both flags are reset before the request goes out. A versionChecked left true would end
        // the wait in DoVersionCheck at once.
        versionChecked = false;
        versionOkay = false;
        ShowInitialLoad(0.12f, "");
        co_await Platform::WaitFor(StartRoutine(DoVersionCheck(loginKey)));
        // A check can be finished without being passed, for example when an update is required;
        // login must not follow then.
        if (!versionOkay) co_return;
    }
    ShowInitialLoad(0.21f, "");
    if (offlineMode) {
        OfflineStart();
    } else if (pmc) {
        pmc->Login();
    }
    Shared(engine()).hasAlreadyStartedUp = true;
}

// The passcode is taken by value because a routine is suspended between frames and a reference
// could outlive its string. The wait ends when a reply handler, or the player declining an
// optional update, sets versionChecked.
Platform::Routine GameMaster::DoVersionCheck(std::string passcode) {
    SendVersionCheck(passcode);
    while (!versionChecked) co_await Platform::NextFrame();
    ShowInitialLoad(0.19f, "");
}

void GameMaster::SendVersionCheck(const std::string& passcode) {
    // An empty login key, as when the status reply carried none, is replaced by the services'
    // default passcode.
    const std::string sent = passcode.empty() ? Services(engine()).defaultPasscode : passcode;
    std::make_shared<VersionCheckWebRequest>(engine())->Send(
        GameVersion, sent, GetPlatform(), [self = Platform::Ref<GameMaster>(*this)](const SDD::VersionCheckPayload& payload) {
            if (GameMaster* master = self.get()) master->HandleVersionResponse(payload);
        });
}

// The result and key are stored before serverStatusChecked is set, since StartUp reads both once
// that flag is true.
void GameMaster::HandleServerStatus(bool isServerUp, const std::string& login, const std::string& txt) {
    serverIsUp = isServerUp;
    loginKey = login;
    if (!isServerUp) {
        ShowNativeAlert(Text("ServerStatus", "Server Status"), txt, Text("ServerStatusButton", "Try Again"),
                        [self = Platform::Ref<GameMaster>(*this)] {
                            if (GameMaster* master = self.get()) master->TryARestart();
                        });
    }
    serverStatusChecked = true;
}

// Two flags carry the outcome to StartUp: versionChecked ends its wait, and versionOkay decides
// whether login follows. A case that sets neither keeps the routine waiting for the player or for
// another reply.
void GameMaster::HandleVersionResponse(const SDD::VersionCheckPayload& payload) {
    const Platform::Ref<GameMaster> self = *this;
    switch (payload.status) {
    case SDD::VersionCeckStatus::OKAY:
        versionChecked = versionOkay = true;
        return;
    case SDD::VersionCeckStatus::CAN_UPDATE: {
        const std::string declined =
            Services(engine()).prefs ? Services(engine()).prefs->GetString("DeclinedUpdateToVersion") : std::string();
        // A declined offer is remembered by version. If "2.1" was declined, "2.1" passes without a
        // question, while a later "2.2" asks again. An offer that names no version always asks.
        if (payload.versionCanUpdateTo && declined == *payload.versionCanUpdateTo) {
            versionChecked = versionOkay = true;
            return;
        }
        versionLink = payload.updateURL.value_or("");
        // Kept for DeclineGameUpdate, which stores this string as the declined version.
        latestGameVersion = payload.versionCanUpdateTo.value_or("");
        ShowNativeAlert(
            Text("UpdateOptionalTitle", "Update Available!"),
            Text("UpdateOptionalText",
                 "A newer version of Drovn: Kolrath is available.\n\nWould you like to download it now?"),
            Text("UpdateRequiredButton", "Get New Version"),
            [self] {
                if (GameMaster* master = self.get()) master->CloseForUpdate();
            },
            Text("NoThanks", "No Thanks"),
            [self] {
                if (GameMaster* master = self.get()) master->DeclineGameUpdate();
            });
        // Neither flag is set yet: StartUp goes on waiting until the player chooses. Declining
        // sets both, while accepting ends in quitting the application.
        return;
    }
    case SDD::VersionCeckStatus::MUST_UPDATE:
    case SDD::VersionCeckStatus::PASSCODE_FAIL:
        // The wait ends but versionOkay stays false, so StartUp stops before login and the alert's
        // button is the only choice offered.
        versionChecked = true;
        versionLink = payload.updateURL.value_or("");
        ShowNativeAlert(Text("UpdateRequiredTitle", "Update Required!"),
                        Text("UpdateRequiredText", "A newer version of Drovn: Kolrath is available.\n\nYou must "
                                                   "download the new version to continue playing!"),
                        Text("UpdateRequiredButton", "Get New Version"), [self] {
                            if (GameMaster* master = self.get()) master->CloseForUpdate();
                        });
        return;
    case SDD::VersionCeckStatus::VERSION_AHEAD:
        // One move of the API base per start-up: a second one, or a base the server paths refuse,
        // would ask again without end.
        if (++versionAheadAnswers_ > 1 ||
            !WebAPIRequest::OverrideServerPathAPI(engine(), payload.updateURL.value_or(""))) {
            engine().log().Error("The version check keeps sending the client elsewhere; giving up");
            versionChecked = true;
            WebAPIRequest::ShowServerErrorAlert(engine(), true);
            return;
        }
        // versionChecked is still false, so the same wait in DoVersionCheck also covers the reply
        // from the new address.
        SendVersionCheck(loginKey);
        return;
    case SDD::VersionCeckStatus::ERROR_CONFIG_STRINGS:
    case SDD::VersionCeckStatus::ERROR_CLIENT_STRING:
        break;
    }
    // The two error statuses and any status this client does not know.
    if (payload.Action(std::nullopt) == SDD::VersionCheckAction::UnknownStatus) engine().log().Error(payload.ErrorText());
    // Ends the wait without passing the check, so StartUp stops and the error alert is what
    // remains.
    versionChecked = true;
    WebAPIRequest::ShowServerErrorAlert(engine(), true);
}

void GameMaster::DeclineGameUpdate() {
    if (Platform::Preferences* prefs = Services(engine()).prefs) {
        prefs->SetString("DeclinedUpdateToVersion", latestGameVersion);
        // Written out at once, so the choice is still known at the next start and the same version
        // is not offered again.
        prefs->Save();
    }
    // Releases the wait in DoVersionCheck and lets StartUp go on to login.
    versionChecked = versionOkay = true;
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine())) splash->tempHide = false;
}

void GameMaster::CloseForUpdate() { StartRoutine(UpdateAfterDelay()); }

// The order matters: the session token request is sent first, and the pause of one second gives it
// time to leave before the application quits. Quitting follows even when the link is refused.
Platform::Routine GameMaster::UpdateAfterDelay() {
    std::make_shared<ClearSessionTokenWebRequest>(engine())->Send();
    co_await Platform::WaitSeconds(1.0f);
    // The link came with the server's reply, so it is tested here before it is handed to the
    // system.
    if (IsUpdateLink(versionLink)) {
        engine().application().OpenUrl(versionLink);
    } else {
        engine().log().Warning("The update link is not a store or https link; not opened");
    }
    engine().log().Info("Closing App");
    cleanQuitApp = true;
    engine().application().Quit();
}

void GameMaster::CloseApp() { StartRoutine(CloseAfterDelay()); }

// ---------------------------------------------------------------------------------------------
// Rules

void GameMaster::OfflineStart() {
    LocalRulesLoader* local = LocalRulesLoader::instance(engine());
    if (!local) {
        engine().log().Error("Offline start without local rules");
        return;
    }
    // Both rulesets share one try block: an exception while reading the meta rules also skips the
    // battle rules. The challenge rules below are delivered in either case.
    try {
        if (auto meta = Json::ReadJson<SDD::MetaRuleset>(local->localMetaRulesJson)) GotMetaRules(std::move(*meta));
        if (auto battle = Json::ReadJson<SDD::BattleRuleset>(local->localBattleRulesJson)) GotBattleRules(std::move(*battle));
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The local rules could not be read: ") + error.what());
    }
    GotCurrentChallengeRules(local->LocalChallengesPayload());
}

void GameMaster::GotMetaRules(SDD::MetaRuleset rules) {
    MetaRuleset = std::move(rules);
    CacheChestOverrides();
}

void GameMaster::GotBattleRules(SDD::BattleRuleset rules) {
    try {
        // The expansion works on the local copy. If it throws, the function returns before the
        // assignment and the BattleRuleset held so far is unchanged.
        rules.FillOutRuleStats();
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The battle rules could not be expanded: ") + error.what());
        WebAPIRequest::ShowServerErrorAlert(engine(), true, true);
        return;
    }
    BattleRuleset = std::move(rules);
}

void GameMaster::GotCurrentChallengeRules(SDD::CurrentChallengesPayload challenges) {
    // Stored before the menu is looked at, so the rules are kept even when they arrive while no
    // menu exists.
    CurrentChallenges = std::move(challenges);
    if (!pmc || !pmc->mainMenu) return;
    // Stands in for a missing list, so the menu is refreshed with no challenges instead of keeping
    // the previous ones on display.
    static const std::vector<SDD::ChallengeRule> none;
    const auto& list = CurrentChallenges->Challenges ? *CurrentChallenges->Challenges : none;
    pmc->mainMenu->RefreshSpecialChallengeCallout(list);
    if (pmc->mainMenu->challengeUI) pmc->mainMenu->challengeUI->RefreshUI(list);
}

void GameMaster::PlayerLoggedIn(const SDD::Player& player) {
    SharedState& shared = Shared(engine());
    // The flag lives in the shared state, not in this object, so a login after a restart, with a
    // new controller, does not send the event again. StartAttribution below runs at each login.
    if (!shared.sentGotPlayerDeviceEvent) {
        shared.sentGotPlayerDeviceEvent = true;
        SDD::UserData data;
        data.Player = SDD::PlayerDetails{.PublicProfileID = player.PublicProfileID};
        std::make_shared<SendDeviceEvent>(engine())->Send("CLIENT_GOT_PLAYER", std::move(data));
    }
    StartAttribution(player);
}

// ---------------------------------------------------------------------------------------------
// Device

std::string GameMaster::GetPlatform() const {
    const std::string& name = engine().application().Device().platform;
    // Compares only the start of the name, so "WindowsPlayer" becomes "Windows" and "IPhonePlayer"
    // becomes "iOS". A name shorter than the prefix does not match, and a name with no match, such
    // as "Android", is returned as it is.
    const auto startsWith = [&](std::string_view prefix) { return name.compare(0, prefix.size(), prefix) == 0; };
    if (startsWith("Windows")) return "Windows";
    if (startsWith("OSX")) return "Mac";
    if (startsWith("IPhone")) return "iOS";
    return name;
}

std::string GameMaster::DeviceIdentifier() const { return engine().application().Device().id; }

// ---------------------------------------------------------------------------------------------
// Server calls

void GameMaster::TryARestart() {
    // A second press while a restart is under way is ignored, so scene 0 is not loaded twice.
    if (isRestarting) return;
    Platform::Engine& eng = engine();
    Shared(eng).sessionTimingInvalid = true;
    SpecialOfferCarouselUI::shared(eng).shownOnceIds.clear();
    isRestarting = true;
    if (sceneSubscription_) eng.scenes().activeChanged.Unsubscribe(sceneSubscription_);
    // Zeroed so that OnDestroyed does not unsubscribe the same handle again.
    sceneSubscription_ = 0;
    StopAllRoutines();
    // This controller has to go for the restart to work: if it were still the live instance, the
    // one built with scene 0 would give way to it and no start-up would run.
    eng.Destroy(object());
    eng.scenes().Load(0, Platform::LoadMode::Single);
}

void GameMaster::ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button,
                                 std::function<void()> onButton) {
    // The empty second caption means one button; the longer overload then files no second action.
    ShowNativeAlert(title, text, button, std::move(onButton), {}, {});
}

void GameMaster::ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button1,
                                 std::function<void()> action1, std::string_view button2,
                                 std::function<void()> action2) {
    // Only one alert's actions are held at a time, so a new alert discards those of an alert still
    // unanswered.
    alertButtonActions.clear();
    // Actions are filed under the caption shown, so the two captions of one alert should differ.
    alertButtonActions.emplace(std::string(button1), std::move(action1));
    if (!button2.empty()) alertButtonActions.emplace(std::string(button2), std::move(action2));
    // Without an alert service nothing is shown, and the actions stay stored without being run
    // here.
    if (Platform::INativeAlerts* alerts = Services(engine()).alerts) alerts->Show(title, text, button1, button2);
}

std::string GameMaster::LocalizedText(std::string_view key) const {
    // The localization table unless the services name another source.
    const auto& localize = Services(engine()).localize;
    return localize ? localize(key) : Platform::Localization::Of(engine()).Get(key);
}

std::string GameMaster::Text(std::string_view key, std::string_view english) const {
    // An empty result from the lookup counts as a missing translation and gives the English text
    // passed in.
    std::string text = LocalizedText(key);
    return text.empty() ? std::string(english) : text;
}

void GameMaster::RetryClanConnectInSeconds(int seconds) {
    if (pmc) pmc->RetryClanConnectInSeconds(seconds);
}

// Being started in offline mode is not enough: once the coordinator holds a session token, the
// client no longer counts as offline.
bool GameMaster::IsOffline() const { return offlineMode && (!pmc || pmc->sessionToken.empty()); }

void GameMaster::StartQueuedRequest() {
    // Only the step from 0 to 1 takes the time, so it marks when the current run of requests
    // began, not the newest request. Unscaled time keeps running whatever the game's time scale
    // is.
    if (OutstandingQueuedRequests++ == 0) startedQueuedRequests = engine().time().UnscaledNow();
}

void GameMaster::EndQueuedRequest() {
    // An end without a matching start is ignored, which keeps the count from going below zero.
    if (OutstandingQueuedRequests <= 0) return;
    // With two requests open, the first end takes the count from 2 to 1 and leaves the waiting
    // display; the second takes it to 0 and hides it.
    if (--OutstandingQueuedRequests == 0)
        if (NetworkIssueDisplay* display = NetworkIssueDisplay::instance(engine())) display->HideWaitingDisplay();
}

void GameMaster::ServerButtons::DisableServerButtons(std::string_view reason) {
    ButtonLimiter::DisableServerButtons(engine_, reason);
}

void GameMaster::ServerButtons::EnableServerButtons() { ButtonLimiter::EnableServerButtons(engine_); }

// ---------------------------------------------------------------------------------------------
// The login chain

void GameMaster::LoginAnswered(LoginState state, const SDD::LoginPayload& payload) {
    if (!pmc) return;
    pmc->loginState = state;
    // Only these two states read anything from the payload; any other answer changes loginState
    // alone.
    if (state == LoginState::Banned) {
        pmc->banDays = payload.banDays;
    } else if (state == LoginState::InLoginProcess) {
        pmc->playerClan = payload.playerClan;
        // A missing token becomes an empty string, which IsOffline reads as having no session.
        pmc->sessionToken = payload.sessionToken.value_or("");
    }
}

void GameMaster::QuitAppBanned() {
    if (pmc) pmc->QuitAppBanned();
}

std::string GameMaster::SupportEmail() const {
    // Each level of the ruleset is optional, and before the rules arrive there is none at all. A
    // gap anywhere gives an empty address.
    if (!MetaRuleset || !MetaRuleset->askReviewRuleset || !MetaRuleset->askReviewRuleset->supportEmail) return {};
    return *MetaRuleset->askReviewRuleset->supportEmail;
}

void GameMaster::GotRemotePlayer(std::unique_ptr<SDD::Player> player) {
    // Ownership of the player passes to the coordinator; without a coordinator the record is
    // released when this call ends.
    if (pmc) pmc->GotRemotePlayer(std::move(player));
}

void GameMaster::AutoJoinBattle(std::optional<std::string> battleToken) {
    if (pmc) pmc->AutoJoinBattle(std::move(battleToken));
}

void GameMaster::AnimateDonationRewards(const std::vector<SDD::ProcessedAction>& actions) {
    // The reply can arrive when the menu or its clan screen is not there, so each link of the
    // chain is tested; the animation is then simply left out.
    if (!pmc || !pmc->mainMenu || !pmc->mainMenu->clanScreen || !pmc->mainMenu->clanScreen->clanHub) return;
    pmc->mainMenu->clanScreen->clanHub->AnimateDonationRewards(actions);
}

}  // namespace Quarrystone::Drovn::Game
