#pragma once
// The social manager: the games service ("GP": sign-in, friends, achievements) and the social
// network ("FB": login, the player's profile, friends and their pictures), the association of
// their ids with the player's account and the account chooser when one already belongs to
// another account, the friends leaderboard, and the store-rating prompt. One instance for the
// application's life, kept across scene loads. Main thread only: the services answer there.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/player_model_seams.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "presentation/interface_toolkit.h"
#include "rules/achievements.h"
#include "rules/session_payloads.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

// The outside services the social manager uses; set by the program (or a test) before the
// manager's scene loads. Each may be absent.
struct SocialServices {
    Platform::IGamesService* games = nullptr;
    Platform::ISocialSdk* social = nullptr;
    // The application's package identifier: its store page is "market://details?id=" + this,
    // and the install-attribution SDK knows the application by it.
    std::string applicationId = "com.quarrystone.drovn";
    // Cancels the matchmaking of a relay battle being entered (the scene flow's), when any.
    std::function<void()> cancelMatchmaking;

    static SocialServices& Of(Platform::Engine& engine) { return engine.Statics<SocialServices>(); }
};

struct SocialUserProfile {
    SharedDataDefinitions::SocialSource source = SharedDataDefinitions::SocialSource::Facebook;
    std::string socialId;
    std::string socialName;
    std::string gameName;
    std::optional<Sprite> profilePic;
};

class SocialManager final : public Platform::Component, public ISocialSignIn {
public:
    static constexpr std::string_view GamesPlatform = "GP";
    static constexpr std::string_view NetworkPlatform = "FB";
    static constexpr std::string_view AutoSocialAuthKey = "AUTO_SOCIAL_AUTH";
    static constexpr std::string_view ProfileQuery = "/me?fields=id, name";
    static constexpr std::string_view FriendsQuery = "/me/friends?fields=id,name";
    // A failed friends query is asked again at most this often, this far apart.
    static constexpr int FriendsQueryRetries = 3;
    static constexpr float FriendsQueryRetrySeconds = 2.0f;

    static SocialManager* instance(Platform::Engine& engine);

    // ----- the games service -----
    void Initialize() override;
    bool IsSignedIn() const override { return sociallyAuthenticated; }
    void TutorialFinished() { Initialize(); }
    void DoSocialAuthentication();
    void SocialAuthenticate(Platform::ServiceResult result, const std::string& failure);
    void LogOutSocial();
    void ShowAchievementsUI();
    void UIClosedCallback(int uiStatus);

    // ----- the social network -----
    void CallFBLogin();
    void CallFBLogout();
    void HandleLoginResult(const Platform::SocialLoginResult* result);
    void OnHideEngine(bool) {}

    // ----- friends -----
    std::vector<std::string> GetFriendIDs() const;
    const Sprite* GetFriendSprite(std::string_view socialID) const;
    void RemovePlatformFriends(SharedDataDefinitions::SocialSource source);

    // ----- the account -----
    void SocialAssociationComplete(const std::string& platform, const std::string& sID,
                                   const SharedDataDefinitions::AssociateSocialIDPayload& payload);
    // The chooser's answers: the other account on this device, or this character keeps the id.
    void AssociateDeviceUsingSocialID(std::string_view platform);
    void MoveSocialIDToPlayer(std::string_view platform);

    // ----- achievements -----
    void ReportAchievmenetProgress(const SharedDataDefinitions::AchievementReportPayload& payload);
    void SyncAchievements();
    void ReportAcheivementToSocialPlatform(SharedDataDefinitions::AchievementId achievementId, int32_t increment);

    // ----- the rating prompt -----
    void OnMainMenuLoaded();
    void DoAppRating();
    void AppRateYes();
    void AppRateLater();
    void DoRequestPushNotifications() {}

    bool isSociallyActive() const;
    // Always true: achievements are mirrored, the options screen shows the social network and
    // games-service buttons, and a social platform is there to sign in to.
    bool shouldReportAchievements() const noexcept { return true; }
    bool shouldDisplayFacebook() const noexcept { return true; }
    bool hasSocialPlatform() const noexcept { return true; }
    bool shouldDisplayGooglePlay() const noexcept { return true; }

    Platform::Event<bool> connectivityCallbacks;
    std::optional<SocialUserProfile> myFBProfile;
    std::map<std::string, SocialUserProfile, std::less<>> myFriends;
    bool sociallyAuthenticated = false;
    bool socialActivated = false;
    int32_t GamesWonThisSession = 0;
    bool hasRatedApp = false;
    bool isReadyForRatingPrompt = false;
    bool isReadyForPushnotifications = false;
    int32_t activateCount = 0;
    int32_t fbFriendImageRequests = 0;

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;

private:
    void StartSocialSdk();
    void OnInitComplete();
    void QueryProfile();
    void QueryFriends(int retriesLeft);
    Platform::Routine RetryFriendsQuery(int retriesLeft);
    void QueryPictures();
    Platform::Routine WaitForPicturesThenLeaderboard();
    void SetSocialAuthDone(bool done);
    bool AchievementCompleteOnPlatform(std::string_view platformID);
    std::string SocialIdFor(std::string_view platform) const;
    std::string Localized(std::string_view key, std::string_view english) const;

    bool live_ = false;
};

}  // namespace Quarrystone::Drovn::Game
