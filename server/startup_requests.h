#pragma once
// The start-up and rules requests: the server's status document, the version check, the login,
// the three rules requests of the login chain with their cached copies, and the release of the
// session token at quit.
//
// The login chain: the login's answer starts the meta rules request, whose answer starts the
// challenge rules request, whose answer starts the battle rules request, whose answer hands
// the player's record to the coordinator. Each rules request sends the hash of its cached copy
// ("nocache" without one); an answer with an empty rules text keeps the cached copy, one with
// rules replaces it in the preferences, as the whole payload's JSON. Results go to the
// application's IStartupHost (the controller and its coordinator).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/battle_ruleset.h"
#include "rules/challenges.h"
#include "rules/json/read_document.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "rules/session_payloads.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

namespace PrefKeys {
inline constexpr std::string_view CachedMetaRules = "CachedMetaRules";
inline constexpr std::string_view CachedChallengeRules = "CachedChallengeRules";
inline constexpr std::string_view CachedBattleRules = "CachedBattleRules";
}  // namespace PrefKeys

// The hash argument of a rules request without a cached copy.
inline constexpr std::string_view NoCacheHash = "nocache";

// The player model coordinator's login state.
enum class LoginState : int32_t {
    NotLoggedIn = 0,
    InLoginProcess = 1,
    LoggedIn = 2,
    LoggedInDifferentDevice = 3,
    Banned = 4,
};

// What the start-up and rules requests report to: the application controller and its player
// model coordinator. Main thread only.
class IStartupHost {
public:
    virtual ~IStartupHost() = default;
    // A progress report to the splash loading display.
    virtual void ShowInitialLoad(float fraction, std::string_view eventName) = 0;
    // The login answer's current emote set, for the controller's class-wide field.
    virtual void SetCurrentEmoteSet(std::string_view emoteSet) = 0;
    // The coordinator's state from the login answer: Banned (with its banDays),
    // LoggedInDifferentDevice, or InLoginProcess (with its playerClan and sessionToken).
    virtual void LoginAnswered(LoginState state, const SharedDataDefinitions::LoginPayload& payload) = 0;
    // The ban alert's button: opens the support address and closes the application.
    virtual void QuitAppBanned() = 0;
    // The meta rules' support address; empty while there is none.
    virtual std::string SupportEmail() const = 0;
    virtual void PlayerLoggedIn(const SharedDataDefinitions::Player& player) = 0;
    virtual void GotMetaRules(SharedDataDefinitions::MetaRuleset rules) = 0;
    virtual void GotCurrentChallengeRules(SharedDataDefinitions::CurrentChallengesPayload challenges) = 0;
    virtual void GotBattleRules(SharedDataDefinitions::BattleRuleset rules) = 0;
    // The end of the login chain.
    virtual void GotRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player> player) = 0;
    virtual void AutoJoinBattle(std::optional<std::string> battleToken) = 0;
    // The login answer's processed donations; animated by the clan hub when the main menu exists.
    virtual void AnimateDonationRewards(const std::vector<SharedDataDefinitions::ProcessedAction>& actions) = 0;
};

// The localized message of a status document or server message: the text of the entry whose
// "language" is `language` (lower case), else of the first "en" entry with a text, else empty.
std::string ChooseLocalizedMessage(Json::Value messages, std::string_view language);

// ----- the status document -----

class ServerStatusWebRequest final : public QueuedWebAPIRequest {
public:
    static constexpr int32_t StatusRetryLimit = 15;
    // Whether the server is up, the login key and the message to show when it is down.
    using Handler = std::function<void(bool isServerUp, const std::string& login, const std::string& txt)>;

    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(Handler handler);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    Handler handler_;
};

// ----- the version check -----

class VersionCheckWebRequest final : public QueuedWebAPIRequest {
public:
    using Handler = std::function<void(const SharedDataDefinitions::VersionCheckPayload& payload)>;

    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // "versioncheck3/{game version}/{platform}/{passcode}"; the callers substitute the passcode.
    void Send(std::string_view gameVersion, std::string_view passcode, std::string_view platform, Handler handler);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    Handler handler_;
};

// ----- the login chain -----

struct LoginDevice {
    std::string deviceID;
    std::string platform;
    std::string build;
    std::string osVersion;
    std::string deviceModel;
    std::string language;
};

class LoginWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(const LoginDevice& device);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// The login answer that started the chain, handed from request to request.
using PendingLogin = std::shared_ptr<SharedDataDefinitions::LoginPayload>;

class CurrentMetaRulesetWebRequest final : public QueuedWebAPIRequest {
public:
    CurrentMetaRulesetWebRequest(Platform::Engine& engine, PendingLogin payload);
    void Send();

    std::string currentMetaRules;
    PendingLogin pendingLoginPayload;
    std::optional<SharedDataDefinitions::MetaRulesPayload> cachedMetaRules;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

class CurrentChallengeRulesWebRequest final : public QueuedWebAPIRequest {
public:
    // Without a login answer (the ping's refresh) the chain does not go on.
    CurrentChallengeRulesWebRequest(Platform::Engine& engine, PendingLogin payload = nullptr);
    // While loading, the splash shows the request's progress.
    void Send(bool isLoading);

    std::string currentChallengeRules;
    PendingLogin pendingLoginPayload;
    std::optional<SharedDataDefinitions::CurrentChallengesPayload> cachedChallenges;
    bool isLoadingSequence = false;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

class CurrentBattleRulesetWebRequest final : public QueuedWebAPIRequest {
public:
    CurrentBattleRulesetWebRequest(Platform::Engine& engine, PendingLogin payload);
    void Send();

    PendingLogin pendingLoginPayload;
    std::optional<SharedDataDefinitions::BattleRulesPayload> cachedBattleRules;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// ----- the session token release -----

class ClearSessionTokenWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    // Sends "clearsessiontoken/{stored token}" without a callback; nothing without a token.
    void Send();
};

}  // namespace Quarrystone::Drovn::Game
