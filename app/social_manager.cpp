/*
 * Signs the player in to the games service and the social network, ties their ids to the player's
 * account, and gathers the friends of both into myFriends. The social network's work is a chain in
 * which each answer starts the next step: initialization or login, profile, friends, pictures,
 * friends leaderboard. The games-service sign-in runs from Initialize through
 * DoSocialAuthentication to SocialAuthenticate, and the paths that finish it set the main menu's
 * socialAuthDone. Achievement reports depend on sociallyAuthenticated. The rating prompt is
 * separate: OnMainMenuLoaded decides, DoAppRating asks. Answers that need the manager reach it
 * through a reference tested for null.
 */
#include "app/social_manager.h"

#include <cmath>

#include "app/game_master.h"
#include "platform/image/texture.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/read_document.h"
#include "server/leaderboard_requests.h"
#include "server/social_requests.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::ServiceResult;

// At 10,000,000 ticks a second, 86,400 seconds make 864,000,000,000 ticks. The type is 64-bit
// because the value does not fit in 32 bits.
constexpr int64_t TicksPerDay = int64_t{864'000'000'000};

GameMaster* SocialMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

// Null while there is no game master or it holds no coordinator yet, so callers test the result
// before each use.
PlayerModelCoordinator* Coordinator(Platform::Engine& engine) {
    GameMaster* master = SocialMaster(engine);
    return master ? master->pmc.get() : nullptr;
}

const SDD::Player* CurrentPlayer(Platform::Engine& engine) {
    PlayerModelCoordinator* pmc = Coordinator(engine);
    return pmc ? pmc->player.get() : nullptr;
}

// Any text other than NetworkPlatform, an unknown one included, counts as the games service.
SDD::SocialSource SourceOf(std::string_view platform) {
    return platform == SocialManager::NetworkPlatform ? SDD::SocialSource::Facebook : SDD::SocialSource::GooglePlay;
}

// A user of the social network's answers: {"name", "id"}; none unless "id" is a text.
std::optional<std::pair<std::string, std::string>> ReadUser(Json::Value user) {
    // The member lookup is made only on an object: an array or a bare text in the answer gives no
    // user.
    if (!user.is_object()) return std::nullopt;
    const std::optional<Json::Value> id = Json::FindMember(user, "id");
    if (!id || !id->is_string()) return std::nullopt;
    const std::optional<Json::Value> name = Json::FindMember(user, "name");
    // A user without a readable name is still kept, with an empty name, since the id alone is the
    // key for friends and pictures.
    return std::make_pair(std::string(id->string()), name && name->is_string() ? std::string(name->string()) : std::string());
}

// A social network's answer read once, within the records' reader's bounds; none for text that
// is empty or not JSON.
std::optional<Json::Document> ReadAnswer(Platform::Engine& engine, std::string_view text) {
    // This runs inside the SDK's answer callbacks, so a reader's exception is turned into an empty
    // result here rather than thrown through the SDK.
    try {
        return Json::ReadDocument(text, "Social network answer");
    } catch (const std::exception& error) {
        engine.log().Warning(std::string("The social network's answer could not be read: ") + error.what());
        return std::nullopt;
    }
}

// Leaves gameName empty and profilePic unset; the picture is filled in later by the answers to
// QueryPictures.
SocialUserProfile Profile(SDD::SocialSource source, std::string id, std::string name) {
    SocialUserProfile profile;
    profile.source = source;
    profile.socialId = std::move(id);
    profile.socialName = std::move(name);
    return profile;
}

}  // namespace

SocialManager* SocialManager::instance(Platform::Engine& engine) { return InstanceOf<SocialManager>(engine); }

void SocialManager::OnCreate() {
    myFriends.clear();
    // When registration is refused, this object is destroyed and left before live_ is set, so it
    // starts no SDK and OnAppPause does nothing on it.
    if (!RegisterInstance<SocialManager>(*this)) {
        engine().Destroy(object());
        return;
    }
    live_ = true;
    engine().KeepAcrossLoads(object());
    StartSocialSdk();
}

void SocialManager::OnAppPause(bool paused) {
    // Acts on the return to the foreground only. An SDK already initialized is told the
    // application is active; one whose start failed earlier gets another try.
    if (live_ && !paused) StartSocialSdk();
}

// ---------------------------------------------------------------------------------------------
// The social network

void SocialManager::StartSocialSdk() {
    // Safe to call repeatedly: Init is reached only while the SDK reports itself uninitialized.
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The callbacks hold this reference instead of a bare pointer, because the manager may be gone
    // when the SDK answers; they then do nothing.
    Platform::Ref<SocialManager> self(*this);
    try {
        sdk->Init([self] { if (SocialManager* m = self.get()) m->OnInitComplete(); },
                  [self](bool shown) { if (SocialManager* m = self.get()) m->OnHideEngine(shown); });
    } catch (const std::exception& error) {
        // A failed start is logged and not passed on, so the game runs without the social network.
        engine().log().Error(std::string("The social network SDK failed to initialize: ") + error.what());
    }
}

void SocialManager::OnInitComplete() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk) return;
    if (sdk->IsInitialized()) sdk->ActivateApp();
    else engine().log().Error("Failed to initialize the social network SDK");
    // A player whose login is already in force gets the same treatment as after a fresh login:
    // listeners are told first, then the profile chain starts.
    if (sdk->IsLoggedIn()) {
        connectivityCallbacks.Raise(true);
        QueryProfile();
    }
}

void SocialManager::CallFBLogin() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    // A player already logged in is not asked again, and connectivityCallbacks is not raised a
    // second time by this path.
    if (!sdk || !sdk->IsInitialized() || sdk->IsLoggedIn()) return;
    Platform::Ref<SocialManager> self(*this);
    sdk->LogIn({"public_profile", "user_friends"}, [self](const Platform::SocialLoginResult& result) {
        if (SocialManager* m = self.get()) m->HandleLoginResult(&result);
    });
}

void SocialManager::CallFBLogout() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk || !sdk->IsInitialized() || !sdk->IsLoggedIn()) return;
    sdk->LogOut();
    // Only the listeners are told. myFBProfile and the network's entries in myFriends stay until
    // something else replaces or removes them, as RemovePlatformFriends does for the entries.
    connectivityCallbacks.Raise(false);
}

// The result is used for logging alone; whether the player is connected is asked of the SDK
// afterwards. A cancelled dialog thus still raises the event and queries the profile if the SDK
// reports a login.
void SocialManager::HandleLoginResult(const Platform::SocialLoginResult* result) {
    Platform::Logger& log = engine().log();
    if (!result) {
        log.Error("Null Response\n");
        return;
    }
    if (result->error.empty()) {
        if (result->result == ServiceResult::Cancelled) log.Info("Cancelled Response:\n" + result->raw);
        else if (result->raw.empty()) log.Error("Empty Response\n");
        else log.Info("Success Response:\n" + result->raw);
    } else {
        log.Error("Error Response:\n" + result->error);
    }
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (sdk && sdk->IsLoggedIn()) {
        connectivityCallbacks.Raise(true);
        QueryProfile();
    }
}

// First link of the chain after login. An answer without a readable user stops it here: no
// association is sent, and no friends, pictures or leaderboard are asked for.
void SocialManager::QueryProfile() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk) return;
    Platform::Ref<SocialManager> self(*this);
    sdk->GraphGet(ProfileQuery, [self](const Platform::SocialGraphResult& answer) {
        SocialManager* m = self.get();
        if (!m) return;
        const std::optional<Json::Document> document = ReadAnswer(m->engine(), answer.text);
        const auto user = document ? ReadUser(document->Root()) : std::nullopt;
        if (!user) return;
        m->myFBProfile = Profile(SDD::SocialSource::Facebook, user->first, user->second);
        // The player's own profile also goes among the friends, which is how QueryPictures comes
        // to fetch the player's picture. An entry already there is kept as it is, with any picture
        // it has.
        m->myFriends.try_emplace(user->first, *m->myFBProfile);
        std::make_shared<AssociateSocialIDWebRequest>(m->engine())->Send(
            NetworkPlatform, user->first, nullptr,
            [self](const std::string& platform, const std::string& sID, const SDD::AssociateSocialIDPayload& payload) {
                if (SocialManager* live = self.get()) live->SocialAssociationComplete(platform, sID, payload);
            });
        // Does not wait for the association's answer; the two requests run side by side.
        m->QueryFriends(FriendsQueryRetries);
    });
}

// Asks for the friends and, on an error, again after a pause. Starting with 3 retries, the calls
// carry 3, 2, 1 and 0, so at most four requests go out before the warning. A chain that ends that
// way never reaches the pictures or the leaderboard.
void SocialManager::QueryFriends(int retriesLeft) {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    if (!sdk) return;
    Platform::Ref<SocialManager> self(*this);
    sdk->GraphGet(FriendsQuery, [self, retriesLeft](const Platform::SocialGraphResult& answer) {
        SocialManager* m = self.get();
        if (!m) return;
        if (!answer.error.empty()) {
            m->engine().log().Info("Problem with getting user data");
            if (retriesLeft > 0) m->StartRoutine(m->RetryFriendsQuery(retriesLeft - 1));
            else m->engine().log().Warning("The friends query failed; no more retries");
            return;
        }
        // Only an error reported by the service is retried. An answer that cannot be read, or has
        // no "data" array, is logged and the chain goes on with the entries already known.
        const std::optional<Json::Document> document = ReadAnswer(m->engine(), answer.text);
        const std::optional<Json::Value> data = document ? Json::FindMember(document->Root(), "data") : std::nullopt;
        if (data && data->is_array()) {
            for (const Json::Value entry : *data)
                if (const auto user = ReadUser(entry))
                    m->myFriends.try_emplace(user->first, Profile(SDD::SocialSource::Facebook, user->first, user->second));
        } else {
            m->engine().log().Error("error parse score result");
        }
        m->QueryPictures();
    });
}

Platform::Routine SocialManager::RetryFriendsQuery(int retriesLeft) {
    // The count was already lowered by the caller, so it is passed on unchanged.
    co_await Platform::WaitRealSeconds(FriendsQueryRetrySeconds);
    QueryFriends(retriesLeft);
}

void SocialManager::QueryPictures() {
    Platform::ISocialSdk* sdk = SocialServices::Of(engine()).social;
    fbFriendImageRequests = 0;
    // The ids are copied out first, so no iterator into myFriends is held while requests are made
    // and answers may change its entries.
    std::vector<std::string> ids;
    for (const auto& [id, profile] : myFriends)
        if (profile.source == SDD::SocialSource::Facebook) ids.push_back(id);
    Platform::Ref<SocialManager> self(*this);
    for (const std::string& id : ids) {
        if (!sdk) break;
        // Counted before the call, so that an answer arriving within the call itself still
        // balances the count.
        ++fbFriendImageRequests;
        sdk->GraphGet("/" + id + "/picture?width=128&height=128", [self, id](const Platform::SocialGraphResult& answer) {
            SocialManager* m = self.get();
            if (!m) return;
            // Lowered ahead of every early return below: a missing or unreadable picture must not
            // keep WaitForPicturesThenLeaderboard waiting.
            --m->fbFriendImageRequests;
            if (answer.image.empty()) return;
            Platform::Texture2D texture(1, 1);
            if (!texture.LoadImage(answer.image)) return;
            const Sprite picture{.name = "profile_" + id, .width = texture.Width(), .height = texture.Height()};
            // The entry is looked up again by id, since it may have been removed while the picture
            // was on its way.
            if (auto found = m->myFriends.find(id); found != m->myFriends.end()) found->second.profilePic = picture;
            // The player's own picture is held twice, in myFriends and in myFBProfile, so both are
            // updated, and the battle screen's avatar too if the main menu is there.
            if (m->myFBProfile && m->myFBProfile->socialId == id) {
                m->myFBProfile->profilePic = picture;
                PlayerModelCoordinator* pmc = Coordinator(m->engine());
                MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
                if (BattleScreenUI* screen = menu ? menu->battleScreen.get() : nullptr) screen->SetPlayerAvatarSprite(picture);
            }
        });
    }
    // Started even when nothing was requested; the count is then 0 and the routine goes straight
    // on to the leaderboard.
    StartRoutine(WaitForPicturesThenLeaderboard());
}

// Polls the picture count once a frame, then requests the friends' rows only if the leaderboard is
// on display at that moment. The player is tested in the same condition because the request
// dereferences it.
Platform::Routine SocialManager::WaitForPicturesThenLeaderboard() {
    while (fbFriendImageRequests > 0) co_await Platform::NextFrame();
    Platform::Engine& eng = engine();
    LeaderboardUI* board = LeaderboardUI::instance(eng);
    if (!board || !board->disabler || !board->disabler->IsDisplayed() || !CurrentPlayer(eng)) co_return;
    // The friends board drops the callback: the rows reach the screen's friends board directly.
    std::make_shared<LeaderboadWebRequest>(eng)->Send(
        SDD::LeaderboardView::Friends, SDD::LeaderboardFilter::Country, *CurrentPlayer(eng),
        [&eng](const SDD::LeaderboardRows& rows, SDD::LeaderboardView view) {
            // The screen is looked up anew, as it may have closed between request and answer.
            if (LeaderboardUI* screen = LeaderboardUI::instance(eng)) screen->GotFriendLeaderboardData(rows, view);
        });
}

// Holds the ids of both services in the map's key order, and the player's own network id once the
// profile has been read.
std::vector<std::string> SocialManager::GetFriendIDs() const {
    std::vector<std::string> ids;
    ids.reserve(myFriends.size());
    for (const auto& [id, profile] : myFriends) ids.push_back(id);
    return ids;
}

// Null for an unknown id and for a friend whose picture has not arrived. The pointer leads into
// the map's entry: additions leave it valid, but removing the entry does not, so it should not be
// stored.
const Sprite* SocialManager::GetFriendSprite(std::string_view socialID) const {
    const auto found = myFriends.find(socialID);
    return found != myFriends.end() && found->second.profilePic ? &*found->second.profilePic : nullptr;
}

void SocialManager::RemovePlatformFriends(SDD::SocialSource source) {
    // Removing the network's entries takes the player's own entry with them, while myFBProfile
    // stays.
    std::erase_if(myFriends, [source](const auto& entry) { return entry.second.source == source; });
}

// True if either service is signed in: the stored flag speaks for the games service, and the SDK
// is asked directly about the network.
bool SocialManager::isSociallyActive() const {
    if (sociallyAuthenticated) return true;
    Platform::ISocialSdk* sdk = SocialServices::Of(const_cast<SocialManager*>(this)->engine()).social;
    return sdk && sdk->IsLoggedIn();
}

// ---------------------------------------------------------------------------------------------
// The games service

void SocialManager::SetSocialAuthDone(bool done) {
    PlayerModelCoordinator* pmc = Coordinator(engine());
    if (MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr) menu->socialAuthDone = done;
}

void SocialManager::Initialize() {
    SetSocialAuthDone(false);
    const SDD::Player* player = CurrentPlayer(engine());
    // A call made during the tutorial leaves socialActivated unset, so the later call from
    // TutorialFinished can still start the sign-in. Once set, nothing here clears it, and the
    // automatic sign-in is tried once in the manager's life.
    if (!player || player->currentActiveTutorial != SDD::Tutorial::None || socialActivated) {
        // No sign-in starts now (none in the tutorial, or one made already): the splash waits for none.
        SetSocialAuthDone(true);
        return;
    }
    socialActivated = true;
    Platform::Preferences* prefs = GameMaster::Services(engine()).prefs;
    // Missing preferences and a key never written both count as "YES", so a new player is signed
    // in automatically.
    const std::string automatic = prefs ? prefs->GetString(AutoSocialAuthKey, "YES") : std::string("YES");
    if (automatic == "YES") {
        DoSocialAuthentication();
    } else {
        SetSocialAuthDone(true);
        engine().log().Info("Skipping social auth because player prefs: " + automatic);
    }
}

void SocialManager::DoSocialAuthentication() {
    Platform::IGamesService* games = SocialServices::Of(engine()).games;
    if (!games) {
        SetSocialAuthDone(true);   // nothing to sign in to on this platform
        return;
    }
    Platform::Ref<SocialManager> self(*this);
    games->Authenticate([self](ServiceResult result, const std::string& failure) {
        if (SocialManager* m = self.get()) m->SocialAuthenticate(result, failure);
    });
}

// The outcome is taken from the service's own IsAuthenticated, not from the result passed in; the
// failure text is only logged.
void SocialManager::SocialAuthenticate(ServiceResult, const std::string& failure) {
    Platform::Engine& eng = engine();
    Platform::IGamesService* games = SocialServices::Of(eng).games;
    const bool authenticated = games && games->IsAuthenticated();
    eng.log().Info(std::string("Socially Authenticated?: ") + (authenticated ? "True" : "False"));
    sociallyAuthenticated = authenticated;
    Platform::Preferences* prefs = GameMaster::Services(eng).prefs;
    if (!authenticated) {
        eng.log().Info("******SOCIAL AUTHENTICATE BPRK:  " + failure);
        if (prefs) {
            // Stored across runs: after one failed sign-in, Initialize skips the automatic attempt
            // until a successful DoSocialAuthentication writes "YES" again.
            prefs->SetString(AutoSocialAuthKey, "NO");
            prefs->Save();
        }
        // A sign-in that failed has finished too: the splash waits for it online.
        SetSocialAuthDone(true);
        return;
    }
    if (prefs) {
        prefs->SetString(AutoSocialAuthKey, "YES");
        prefs->Save();
    }
    Platform::Ref<SocialManager> self(*this);
    std::make_shared<AssociateSocialIDWebRequest>(eng)->Send(
        GamesPlatform, games->LocalUserId(), nullptr,
        [self](const std::string& platform, const std::string& sID, const SDD::AssociateSocialIDPayload& payload) {
            if (SocialManager* live = self.get()) live->SocialAssociationComplete(platform, sID, payload);
        });
    // Must follow the assignment of sociallyAuthenticated above, because SyncAchievements returns
    // at once while it is false.
    SyncAchievements();
    games->LoadFriends([self](ServiceResult result, const std::vector<Platform::GamesFriend>& friends) {
        SocialManager* m = self.get();
        if (!m) return;
        m->engine().log().Info(std::string("Friends loaded OK: ") + (result == ServiceResult::Success ? "True" : "False"));
        // Both services share one map, and an id already present keeps its first profile.
        for (const Platform::GamesFriend& entry : friends)
            m->myFriends.try_emplace(entry.id, Profile(SDD::SocialSource::GooglePlay, entry.id, entry.userName));
        // On success the splash is released only here, once the friends have been answered for,
        // whether or not they loaded.
        m->SetSocialAuthDone(true);
    });
    if (GPGSUI* button = GPGSUI::instance(eng)) button->SetGPGConnectionState(true);
}

// Also stores "NO", so the next run does not sign in by itself. socialActivated stays set, so in
// this run only a direct DoSocialAuthentication signs in again.
void SocialManager::LogOutSocial() {
    Platform::Engine& eng = engine();
    Platform::IGamesService* games = SocialServices::Of(eng).games;
    if (games && games->IsAuthenticated()) games->SignOut();
    sociallyAuthenticated = false;
    if (GPGSUI* button = GPGSUI::instance(eng)) button->SetGPGConnectionState(false);
    if (Platform::Preferences* prefs = GameMaster::Services(eng).prefs) {
        prefs->SetString(AutoSocialAuthKey, "NO");
        prefs->Save();
    }
}

void SocialManager::ShowAchievementsUI() {
    Platform::IGamesService* games = SocialServices::Of(engine()).games;
    if (sociallyAuthenticated && games) {
        Platform::Ref<SocialManager> self(*this);
        games->ShowAchievements([self](int status) {
            if (SocialManager* m = self.get()) m->UIClosedCallback(status);
        });
        return;
    }
    if (InfoPopupUI* popup = InfoPopupUI::instance(engine()))
        popup->ShowInfo(Localized("SocialAchievementsGPError", "Please sign in to see your achievements."),
                        Localized("PleaseLogin", "Please Log In"));
}

void SocialManager::UIClosedCallback(int uiStatus) {
    Platform::IGamesService* games = SocialServices::Of(engine()).games;
    // The player can sign out inside the service's own screen. If it was closed that way and the
    // service no longer reports a sign-in, the manager's flag, button and stored preference are
    // brought into line.
    if (uiStatus == Platform::IGamesService::UiClosedByUser && !(games && games->IsAuthenticated())) LogOutSocial();
}

// ---------------------------------------------------------------------------------------------
// The account

void SocialManager::SocialAssociationComplete(const std::string& platform, const std::string&,
                                              const SDD::AssociateSocialIDPayload& payload) {
    // Only this code opens the chooser, whose answers lead to AssociateDeviceUsingSocialID or
    // MoveSocialIDToPlayer. Any other code is just logged.
    if (payload.ReturnCode == SDD::AssociateSocialIDPayload::AlreadyAssociated) {
        engine().log().Info("Prompting to link account");
        if (AssociateDeviceUI* chooser = AssociateDeviceUI::instance(engine())) chooser->Show(payload, SourceOf(platform));
    } else {
        engine().log().Info("Not prompting to link, was told not to ask to");
    }
}

// Empty when the network's profile has not been read or there is no games service. As in SourceOf,
// any platform other than NetworkPlatform means the games service.
std::string SocialManager::SocialIdFor(std::string_view platform) const {
    if (platform == NetworkPlatform) return myFBProfile ? myFBProfile->socialId : std::string();
    Platform::IGamesService* games = SocialServices::Of(const_cast<SocialManager*>(this)->engine()).games;
    return games ? games->LocalUserId() : std::string();
}

void SocialManager::AssociateDeviceUsingSocialID(std::string_view platform) {
    Platform::Engine& eng = engine();
    const std::string id = SocialIdFor(platform);
    std::make_shared<LinkDeviceSocialWebRequest>(eng)->Send(platform, id, [&eng] {
        GameMaster* master = SocialMaster(eng);
        if (InfoPopupUI* popup = InfoPopupUI::instance(eng); popup && master) {
            const std::string text = master->LocalizedText("AlreadyLoggedIn");
            const std::string title = master->LocalizedText("AlreadyLoggedInTitle");
            popup->ShowInfo(text.empty() ? "That account is logged in on another device." : text,
                            title.empty() ? "Already Logged In" : title);
        }
    });
    // Called without waiting for the link's answer. The function is optional and is tested first,
    // because calling an empty std::function throws.
    if (const auto& cancel = SocialServices::Of(eng).cancelMatchmaking) cancel();
}

void SocialManager::MoveSocialIDToPlayer(std::string_view platform) {
    Platform::Engine& eng = engine();
    // Read once, so the request and the don't-ask entry below are certain to carry the same id.
    const std::string id = SocialIdFor(platform);
    std::make_shared<MoveSocialIDToPlayerWebRequest>(eng)->Send(platform, id);
    if (InfoPopupUI* popup = InfoPopupUI::instance(eng)) popup->Close();
    AddDontAskToLink(eng, id);
}

// ---------------------------------------------------------------------------------------------
// Achievements

void SocialManager::ReportAchievmenetProgress(const SDD::AchievementReportPayload& payload) {
    if (sociallyAuthenticated) ReportAcheivementToSocialPlatform(payload.AchievementId, payload.Increment);
}

// Goes through the achievements the service reports as unfinished, finds the rules with the same
// platform id, and reports each with an increment of 0. Rules without a platform id match nothing.
void SocialManager::SyncAchievements() {
    Platform::IGamesService* games = SocialServices::Of(engine()).games;
    if (!sociallyAuthenticated || !games) return;
    Platform::Ref<SocialManager> self(*this);
    games->LoadAchievements([self](ServiceResult, const std::vector<Platform::GamesAchievement>& achievements) {
        SocialManager* m = self.get();
        GameMaster* master = m ? SocialMaster(m->engine()) : nullptr;
        if (!master || !master->MetaRuleset || !master->MetaRuleset->AchievementRules) return;
        for (const Platform::GamesAchievement& achievement : achievements) {
            if (achievement.completed) continue;
            for (const SDD::AchievementRule& rule : *master->MetaRuleset->AchievementRules)
                if (rule.GooglePlayID == achievement.id) m->ReportAcheivementToSocialPlatform(rule.Id, 0);
        }
    });
}

bool SocialManager::AchievementCompleteOnPlatform(std::string_view platformID) {
    Platform::IGamesService* games = SocialServices::Of(engine()).games;
    if (!games) return false;
    // Shared with the callback, so an answer that comes after this function has returned still
    // writes to live memory.
    auto complete = std::make_shared<bool>(false);
    games->LoadAchievements([complete, id = std::string(platformID)](ServiceResult,
                                                                     const std::vector<Platform::GamesAchievement>& list) {
        for (const Platform::GamesAchievement& achievement : list)
            if (achievement.completed && achievement.id == id) *complete = true;
    });
    return *complete;
}

// Sends one step of progress, unless the player is signed out, the rule is missing or has no
// platform id, or the platform is found to have it completed already.
void SocialManager::ReportAcheivementToSocialPlatform(SDD::AchievementId achievementId, int32_t increment) {
    Platform::Engine& eng = engine();
    Platform::IGamesService* games = SocialServices::Of(eng).games;
    GameMaster* master = SocialMaster(eng);
    if (!sociallyAuthenticated || !games || !master || !master->MetaRuleset) return;
    const SDD::AchievementRule* rule = master->MetaRuleset->GetAchievementRule(achievementId);
    if (!rule || !rule->GooglePlayID) return;
    const std::string platformId = *rule->GooglePlayID;
    if (AchievementCompleteOnPlatform(platformId)) return;
    const std::string name(Json::EnumName(achievementId).value_or("?"));
    // Builds the result callback for either call below. It owns copies of both texts, since the
    // answer may come after this function's locals are gone.
    auto logged = [&eng, name](std::string_view what) {
        return [&eng, name, what = std::string(what)](ServiceResult result) {
            eng.log().Info("Reported achievement " + name + " " + what + " to GooglePlay: " +
                           (result == ServiceResult::Success ? "True" : "False"));
        };
    };
    // A single-step achievement is unlocked outright: with NumberToComplete 1 and increment 1,
    // progress is reported as 100 percent. With NumberToComplete 10, the same increment goes to
    // Increment as 1, and so does the 0 from SyncAchievements.
    if (increment == 1 && rule->NumberToComplete == 1) games->ReportProgress(platformId, 100.0, logged("complete"));
    else games->Increment(platformId, increment, logged("increment"));
}

// ---------------------------------------------------------------------------------------------
// The rating prompt

void SocialManager::OnMainMenuLoaded() {
    Platform::Engine& eng = engine();
    Platform::Logger& log = eng.log();
    const SDD::Player* player = CurrentPlayer(eng);
    GameMaster* master = SocialMaster(eng);
    if (!player || !player->Stats || !player->PlayerProgress || !master) return;
    const SDD::PlayerStats& stats = *player->Stats;
    // The first win is used for the push-notification flag instead. It returns before
    // activateCount is raised, so these loads do not count towards the rating prompt.
    if (stats.Wins == 1) {
        isReadyForPushnotifications = true;
        return;
    }
    if (hasRatedApp) return;
    // The first load that gets this far makes the count 1 and stops; the second makes it 2 and
    // goes on.
    if (++activateCount < 2) return;
    log.Info("**MainMenuScene Loaded: " + std::to_string(eng.time().Now()));
    log.Info("APPRATING: Checking lastratedversion");
    if (stats.LastRatedVersion == GameMaster::ClientVersion) return;
    if (!master->MetaRuleset || !master->MetaRuleset->askReviewRuleset) return;
    const SDD::ReviewAskCriteriaRules& ask = *master->MetaRuleset->askReviewRuleset;
    const int64_t now = ToDateTime(master->ClientTimeUTC()).Ticks();
    // The cast comes before the division, so part days count: 36 hours are 1,296,000,000,000 ticks
    // and give 1.5, which falls short of a minimum of 2.
    const auto daysSince = [now](DateTime then) { return static_cast<double>(now - then.Ticks()) / TicksPerDay; };
    log.Info("APPRATING: Checking firstlogin");
    if (daysSince(stats.FirstLogin) < ask.DaysSinceFirstLogin) return;
    log.Info("APPRATING: Checking lastrateddate");
    if (daysSince(stats.LastRatedGame) < ask.DaysSinceLastReview) return;
    log.Info("APPRATING: Checking tier");
    if (player->DisplayTier() < ask.MinimumDisplayTier) return;
    log.Info("APPRATING: Checking level");
    if (player->DisplayLevel() < ask.MinimumDisplayLevel) return;
    log.Info("APPRATING: Checking wins");
    if (stats.Wins < ask.MinimumWins) return;
    log.Info("APPRATING: Checking streak");
    if (stats.CurrentWinStreak < ask.MinimumWinStreak) return;
    log.Info("APPRATING: Checking session");
    if (GamesWonThisSession < ask.MinimumWinsSession) return;
    log.Info("APPRATING: Checking gamestotal");
    if (stats.TotalGames < ask.MinimumGames) return;
    log.Info("APPRATING: Checking winratio");
    const float ratio = static_cast<float>(stats.Wins) / static_cast<float>(stats.TotalGames);
    // A ratio equal to the minimum passes: 5 wins in 10 games give 0.5, enough for a MinWinRatio
    // of 0.5.
    if (!(ratio < ask.MinWinRatio)) isReadyForRatingPrompt = true;
}

void SocialManager::DoAppRating() {
    if (!isReadyForRatingPrompt) return;
    // Cleared before the alert is shown, so one successful check leads to one prompt at most.
    isReadyForRatingPrompt = false;
    GameMaster* master = SocialMaster(engine());
    if (!master) return;
    Platform::Ref<SocialManager> self(*this);
    master->ShowNativeAlert(
        Localized("RateAppTitle", "Enjoying the game?"), Localized("RateAppBody", "Would you rate it in the store?"),
        Localized("Yes", "Yes"), [self] { if (SocialManager* m = self.get()) m->AppRateYes(); },
        Localized("NoThanks", "No Thanks"), [self] { if (SocialManager* m = self.get()) m->AppRateLater(); });
}

void SocialManager::AppRateYes() {
    engine().log().Info("App review success");
    // Ends the checks in OnMainMenuLoaded for the rest of this run. The request below carries the
    // same ClientVersion that is compared there with LastRatedVersion.
    hasRatedApp = true;
    std::make_shared<RatedGameWebRequest>(engine())->Send(GameMaster::ClientVersion);
    engine().application().OpenUrl("market://details?id=" + SocialServices::Of(engine()).applicationId);
}

// A refusal is recorded just like a rating, so the player is not asked again in this run; only the
// store page is left out.
void SocialManager::AppRateLater() {
    engine().log().Info("App review later");
    hasRatedApp = true;
    std::make_shared<RatedGameWebRequest>(engine())->Send(GameMaster::ClientVersion);
}

// The English text stands in when there is no game master or the localized text comes back empty,
// so a popup or alert is never left blank by a missing key.
std::string SocialManager::Localized(std::string_view key, std::string_view english) const {
    GameMaster* master = SocialMaster(const_cast<SocialManager*>(this)->engine());
    std::string text = master ? master->LocalizedText(key) : std::string();
    return text.empty() ? std::string(english) : text;
}

}  // namespace Quarrystone::Drovn::Game
