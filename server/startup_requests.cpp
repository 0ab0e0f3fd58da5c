/*
 * Takes the game from first contact with the server to rules and a player record in the hands of
 * the IStartupHost. The status and version checks report through a handler given by the caller,
 * while the login and the rules requests start their own successor and pass one shared login
 * payload along. Apart from the status document, replies go through one reading helper that turns
 * an exception into an empty optional, on which the step alerts and the chain stops. The
 * preferences carry rules copies between runs, and the secret store carries the session token from
 * one login to the next.
 */
#include "server/startup_requests.h"

#include "rules/json/read_document.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

// Posted as "buildRegion" by the version check, the login and the challenge rules request; the two
// GET rules requests do not carry it.
constexpr std::string_view BuildRegion = "global";

// May be null, so callers test the result. It is looked up at the moment of use and not kept
// across a request, since an answer or a button press comes later.
IStartupHost* Startup(Engine& engine) { return WebAPIRequest::Services(engine).startup; }

// Falls back both when there is no host and when the table's text is empty, so an alert built from
// it still has words. An empty translation therefore counts as a missing one.
std::string StartupLocalized(Engine& engine, std::string_view key, std::string_view fallback) {
    IServerCallHost* host = WebAPIRequest::Services(engine).host;
    std::string text = host ? host->LocalizedText(key) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

// Replaces each occurrence from left to right. The search goes on behind the inserted value, so a
// value that itself contains the place is not replaced again: "{0}" in "for {0} days" with "7"
// gives "for 7 days". The place must not be empty, as an empty one is found at any position.
std::string Replace(std::string text, std::string_view place, std::string_view value) {
    for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size()))
        text.replace(at, place.size(), value);
    return text;
}

// The fractions passed along the login chain rise from 0.26 at the login's answer to 0.33 at the
// battle rules' answer. A new step needs a value between those of its neighbours, or the display
// would jump back.
void Progress(Engine& engine, float fraction, std::string_view eventName) {
    if (IStartupHost* host = Startup(engine)) host->ShowInitialLoad(fraction, eventName);
}

// A reply, cached copy or rules text read as T; none (with a warning) when it cannot be read.
template <class T>
std::optional<T> StartupRead(Engine& engine, std::string_view text, std::string_view what) {
    // The reader reports bad text by throwing. Catching it here keeps the exception out of the
    // request callbacks, which test for an empty optional instead.
    try {
        return Json::ReadJson<T>(text);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

// No preferences, no stored text and unreadable stored text all give none. A damaged copy thus
// costs only a full download, because the request then sends the "nocache" hash. The key doubles
// as the name in the warning.
template <class T>
std::optional<T> LoadCached(Engine& engine, std::string_view key) {
    Platform::Preferences* prefs = WebAPIRequest::Services(engine).prefs;
    if (!prefs) return std::nullopt;
    const std::string text = prefs->GetString(key);
    if (text.empty()) return std::nullopt;
    return StartupRead<T>(engine, text, key);
}

// Writes the whole payload under one key, so the rules and the hash that describes them cannot
// drift apart. A hash stored without its rules would make the next request claim a copy that is
// not there.
template <class T>
void StoreCached(Engine& engine, std::string_view key, const T& payload) {
    Platform::Preferences* prefs = WebAPIRequest::Services(engine).prefs;
    if (!prefs) return;
    prefs->SetString(key, Json::WriteJson(payload));
    prefs->Save();
}

// A reply the chain cannot go on with: the server answered, so the alert says that its reply
// could not be read; its button restarts.
void ChainFailed(Engine& engine, std::string_view why) {
    engine.log().Error(std::string(why));
    WebAPIRequest::ShowServerErrorAlert(engine, true, true);
}

// A cached copy whose hash is absent or empty is treated like no copy at all. This also keeps the
// path segment from being empty.
std::string HashOrNoCache(const std::optional<std::string>& hash) {
    return hash && !hash->empty() ? *hash : std::string(NoCacheHash);
}

// The base address and the path are joined with nothing between them, and the templates here start
// without a slash. The arguments fill the places by position, counted from {0}.
std::string StartupApiUrl(Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, args);
}

// A null payload and a payload without a token both give an empty string, so callers need no test
// of their own.
std::string TokenOf(const PendingLogin& payload) {
    return payload && payload->sessionToken ? *payload->sessionToken : std::string();
}

}  // namespace

// Only the wanted language is lowered, and only in its ASCII letters: "DE" finds an entry marked
// "de", but an entry marked "DE" is not found. A match in the first pass ends the search even if
// its text is empty; the English pass runs only when no entry has the wanted language.
std::string ChooseLocalizedMessage(Json::Value messages, std::string_view language) {
    if (!messages.is_array()) return {};
    std::string wanted(language);
    for (char& c : wanted) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    // A missing member and one that is not a string both read as empty, so a malformed entry is
    // passed over instead of raising an error.
    const auto field = [](Json::Value entry, std::string_view name) -> std::string_view {
        const std::optional<Json::Value> found = Json::FindMember(entry, name);
        return found && found->is_string() ? found->string() : std::string_view();
    };
    for (const Json::Value entry : messages)
        if (field(entry, "language") == wanted) return std::string(field(entry, "text"));
    for (const Json::Value entry : messages)
        if (field(entry, "language") == "en" && !field(entry, "text").empty()) return std::string(field(entry, "text"));
    return {};
}

namespace {

// The status document's key as text: a string as it stands, a number as written, true, false
// or null by name. An object or array is no key.
std::optional<std::string> StatusKey(Json::Value key) {
    // The key may come as a JSON string or as a bare number: "12" and 12 both give the text 12.
    // Taking the number as written avoids any rounding or reformatting on the way.
    if (key.is_string()) return std::string(key.string());
    if (key.is_number()) return key.number_text();
    if (key.is_boolean()) return std::string(key.boolean() ? "true" : "false");
    if (key.is_null()) return std::string("null");
    return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The status document

void ServerStatusWebRequest::Send(Handler handler) {
    // The handler is kept in the object because the answer may come only after several attempts.
    // The limit of 15 set below is also what the answer's handler consults for a reply that
    // arrives but cannot be understood.
    handler_ = std::move(handler);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRetry;
    request = CreateNewRequest(serverPaths(engine()).statusUrl, "GET", BindCallback(&ServerStatusWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    retryLimit = StatusRetryLimit;
    SendRequest();
}

// Sorts the answer into three cases. Status "up" reports at once, another status with a message
// list reports down with the chosen text, and anything else is asked for again until the retries
// are used up. A status of "down" without a list therefore counts as unreadable, not as an outage.
void ServerStatusWebRequest::onRequestFinished(const WebRequest& sent, const HttpResponse* response) {
    // Read by the records' reader, within its bounds; text that is not JSON is unreadable.
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(response->body, "Server status document");
    } catch (const std::exception& error) {
        engine().log().Warning(std::string("The server status document could not be read: ") + error.what());
    }
    // Short-circuits on a document that failed to parse, so the root is touched only when there is
    // one.
    const std::optional<Json::Value> status = document ? Json::FindMember(document->Root(), "status") : std::nullopt;
    const bool readable = status && status->is_string();
    if (readable && status->string() == "up") {
        const std::optional<Json::Value> key = Json::FindMember(document->Root(), "key");
        const std::optional<std::string> keyText = key ? StatusKey(*key) : std::nullopt;
        if (handler_) {
            // A server that is up but gives no usable key, such as an object or an array, is
            // reported as not up, with an empty message. There is no retry in this case.
            if (keyText) handler_(true, *keyText, {});
            else handler_(false, {}, {});
        }
        return;
    }
    // Looked for only when the status was a string. A message list beside a missing or non-text
    // status is ignored, and the reply goes on to the retry below.
    const std::optional<Json::Value> messages = readable ? Json::FindMember(document->Root(), "message") : std::nullopt;
    if (messages && messages->is_array()) {
        IServerCallHost* host = Services(engine()).host;
        const std::string language = host ? host->LanguageCode() : std::string("en");
        if (handler_) handler_(false, {}, ChooseLocalizedMessage(*messages, language));
        return;
    }
    // Unreadable: sent again while retries last, reported down only after the last.
    if (retryLimit >= 1) {
        engine().log().Warning("Unreadable server status document, asking again");
        Retry(sent);
        return;
    }
    if (handler_)
        handler_(false, {},
                 StartupLocalized(engine(), "ServerReplyUnreadable", "The server's reply could not be read.  Please try again later."));
}

// ---------------------------------------------------------------------------------------------
// The version check

void VersionCheckWebRequest::Send(std::string_view gameVersion, std::string_view passcode, std::string_view platform,
                                  Handler handler) {
    // The path wants the platform before the passcode, the reverse of the parameter order. Version
    // "1.2", passcode "p" and platform "x" fill it as versioncheck3/1.2/x/p. All three are string
    // views, so swapping two of them would compile without complaint.
    handler_ = std::move(handler);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(StartupApiUrl(engine(), "versioncheck3/{0}/{1}/{2}", {gameVersion, platform, passcode}), "POST",
                               BindCallback(&VersionCheckWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "buildRegion", BuildRegion);
    SendRequest();
}

void VersionCheckWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::VersionCheckPayload> payload = StartupRead<SDD::VersionCheckPayload>(engine(), response->body, "Version check reply");
    // On an unreadable reply the handler is not called at all; the caller sees no result, and the
    // alert takes over.
    if (!payload) {
        ChainFailed(engine(), "The version check reply could not be read");
        return;
    }
    if (handler_) handler_(*payload);
}

// ---------------------------------------------------------------------------------------------
// The login

void LoginWebRequest::Send(const LoginDevice& device) {
    // The token left by the last login goes out as "lastKnownSessionToken", and is empty without a
    // secret store or a stored token. It has to be read here, before the answer replaces it in the
    // store.
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(StartupApiUrl(engine(), "authenticate", {}), "POST", BindCallback(&LoginWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    Platform::SecretStore* secrets = Services(engine()).secrets;
    const std::string lastToken = secrets ? secrets->Get(Platform::SecretKeys::SessionToken) : std::string();
    AddPostData(request, "deviceID", device.deviceID);
    AddPostData(request, "platform", device.platform);
    AddPostData(request, "build", device.build);
    AddPostData(request, "osVersion", device.osVersion);
    AddPostData(request, "deviceModel", device.deviceModel);
    AddPostData(request, "language", device.language);
    AddPostData(request, "lastKnownSessionToken", lastToken);
    AddPostData(request, "buildRegion", BuildRegion);
    SendRequest();
}

void LoginWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::LoginPayload> read = StartupRead<SDD::LoginPayload>(eng, response->body, "Login reply");
    if (!read) {
        ChainFailed(eng, "The login reply could not be read");
        return;
    }
    // Shared ownership lets the payload outlive this request: the later requests need its token,
    // and the last one takes the player out of it.
    auto payload = std::make_shared<SDD::LoginPayload>(std::move(*read));
    const std::string token = payload->sessionToken.value_or("");
    // An empty token is not registered, but it is written to the store, where it replaces the
    // previous one. The rules requests that follow take their token from the payload, not from the
    // store.
    if (!token.empty()) RegisterSessionToken(eng, token);
    if (Platform::SecretStore* secrets = Services(eng).secrets) secrets->Set(Platform::SecretKeys::SessionToken, token);

    IStartupHost* host = Startup(eng);
    if (host) host->SetCurrentEmoteSet(payload->currentEmoteSet.value_or(""));
    const SDD::LoginOutcome outcome = payload->Outcome();
    // Any outcome other than the two named ones ends as Banned, so a newly added outcome would
    // show the ban alert until it gets its own branch. A good login gives InLoginProcess, not
    // LoggedIn, as the rules are still to come.
    const LoginState state = outcome == SDD::LoginOutcome::AlreadyLoggedIn ? LoginState::LoggedInDifferentDevice
                             : outcome == SDD::LoginOutcome::LoggedIn      ? LoginState::InLoginProcess
                                                                           : LoginState::Banned;
    // The host hears of the state before any alert is shown and also when the login is refused, so
    // it can act on a ban or a second device.
    if (host) host->LoginAnswered(state, *payload);
    Progress(eng, 0.26f, "Login request finished");

    IServerCallHost* callHost = Services(eng).host;
    if (state == LoginState::Banned) {
        if (!callHost) return;
        // Before the first meta rules there is no support address yet: the text then names none.
        const std::string support = host ? host->SupportEmail() : std::string();
        // A banDays of -1 marks a permanent ban, whose text has only the support address, at {0}.
        // Otherwise {0} is the number of days and the address moves to {1}: with 7, the fallback
        // reads "banned for 7 days". Translations must follow the same numbering.
        const std::string text =
            payload->banDays == -1
                ? Replace(StartupLocalized(eng, "BanPermText", "This account has been banned. Contact {0}."), "{0}", support)
                : Replace(Replace(StartupLocalized(eng, "BanTempText", "This account has been banned for {0} days. Contact {1}."),
                                  "{0}", std::to_string(payload->banDays)),
                          "{1}", support);
        // The button may be pressed long after this request is gone, so the callback captures only
        // the engine and asks for the host again. The engine must outlive the alert.
        callHost->ShowNativeAlert(StartupLocalized(eng, "BanTitle", "Banned"), text, StartupLocalized(eng, "Ok", "Ok"), [&eng] {
            if (IStartupHost* live = Startup(eng)) live->QuitAppBanned();
        });
        return;
    }
    if (state == LoginState::LoggedInDifferentDevice) {
        if (!callHost) return;
        callHost->ShowNativeAlert(StartupLocalized(eng, "AlreadyLoggedInTitle", "Already Logged In"),
                                  StartupLocalized(eng, "AlreadyLoggedIn", "This account is logged in on another device."),
                                  StartupLocalized(eng, "TryAgain", "Try Again"), [&eng] {
                                      if (IServerCallHost* live = Services(eng).host) live->TryARestart();
                                  });
        return;
    }
    // The player is only lent here. The payload keeps owning it until the battle rules answer
    // moves it to the host, so this call must not be taken as the handover.
    if (host && payload->Player) host->PlayerLoggedIn(*payload->Player);
    std::make_shared<CurrentMetaRulesetWebRequest>(eng, payload)->Send();
}

// ---------------------------------------------------------------------------------------------
// The rules

CurrentMetaRulesetWebRequest::CurrentMetaRulesetWebRequest(Engine& engine, PendingLogin payload)
    : QueuedWebAPIRequest(engine),
      pendingLoginPayload(std::move(payload)),
      cachedMetaRules(LoadCached<SDD::MetaRulesPayload>(engine, PrefKeys::CachedMetaRules)) {}

// The hash tells the server which copy is held. The cached copy was read in the constructor, so a
// change to the preferences between construction and sending goes unnoticed.
void CurrentMetaRulesetWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    const std::string hash = cachedMetaRules ? HashOrNoCache(cachedMetaRules->metaRulesHash) : std::string(NoCacheHash);
    request = CreateNewRequest(StartupApiUrl(engine(), "currentmetarules/{0}/{1}", {TokenOf(pendingLoginPayload), hash}), "GET",
                               BindCallback(&CurrentMetaRulesetWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    Progress(engine(), 0.27f, "Sending meta ruleset request");
    SendRequest();
}

void CurrentMetaRulesetWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    Progress(eng, 0.28f, "Got meta ruleset");
    std::optional<SDD::MetaRulesPayload> payload = StartupRead<SDD::MetaRulesPayload>(eng, response->body, "Meta rules reply");
    if (!payload) return ChainFailed(eng, "The meta rules reply could not be read");
    // The copy is stored before the move, which leaves the local payload without its contents.
    // From here on only cachedMetaRules is read, whether it is fresh or from an earlier run.
    if (payload->metaRulesJSON && !payload->metaRulesJSON->empty()) {
        StoreCached(eng, PrefKeys::CachedMetaRules, *payload);
        cachedMetaRules = std::move(payload);
    }
    // Reached with nothing usable when the server answers with empty rules although no copy was
    // held, for example on a first start. The chain cannot go on without meta rules.
    if (!cachedMetaRules || !cachedMetaRules->metaRulesJSON || cachedMetaRules->metaRulesJSON->empty())
        return ChainFailed(eng, "The server sent no meta rules and none are cached");
    // The rules are JSON text inside a JSON reply, hence a second parse. The first checks only the
    // envelope, so this one can fail on its own.
    std::optional<SDD::MetaRuleset> rules = StartupRead<SDD::MetaRuleset>(eng, *cachedMetaRules->metaRulesJSON, "Meta rules");
    if (!rules) return ChainFailed(eng, "The meta rules could not be read");
    if (IStartupHost* host = Startup(eng)) host->GotMetaRules(std::move(*rules));
    std::make_shared<CurrentChallengeRulesWebRequest>(eng, pendingLoginPayload)->Send(true);
}

CurrentChallengeRulesWebRequest::CurrentChallengeRulesWebRequest(Engine& engine, PendingLogin payload)
    : QueuedWebAPIRequest(engine),
      pendingLoginPayload(std::move(payload)),
      cachedChallenges(LoadCached<SDD::CurrentChallengesPayload>(engine, PrefKeys::CachedChallengeRules)) {}

// Sent with true from the login chain. With false no progress is shown, but errors are handled in
// the same way as during loading.
void CurrentChallengeRulesWebRequest::Send(bool isLoading) {
    isLoadingSequence = isLoading;
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    const std::string hash = cachedChallenges ? HashOrNoCache(cachedChallenges->challengeRulesHash) : std::string(NoCacheHash);
    request = CreateNewRequest(StartupApiUrl(engine(), "currentchallengerules/{0}", {hash}), "POST",
                               BindCallback(&CurrentChallengeRulesWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "buildRegion", BuildRegion);
    if (isLoadingSequence) Progress(engine(), 0.29f, "sending challenge rules request");
    SendRequest();
}

void CurrentChallengeRulesWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    if (isLoadingSequence) Progress(eng, 0.3f, "got challenge rules response");
    std::optional<SDD::CurrentChallengesPayload> payload =
        StartupRead<SDD::CurrentChallengesPayload>(eng, response->body, "Challenge rules reply");
    if (!payload) return ChainFailed(eng, "The challenge rules reply could not be read");
    if (payload->Challenges && !payload->Challenges->empty()) {
        StoreCached(eng, PrefKeys::CachedChallengeRules, *payload);
        cachedChallenges = std::move(payload);
    }
    // Without a cached copy the (empty) reply is what there is: no challenges run.
    SDD::CurrentChallengesPayload inUse = cachedChallenges ? *cachedChallenges : std::move(*payload);
    if (IStartupHost* host = Startup(eng)) host->GotCurrentChallengeRules(std::move(inUse));
    if (pendingLoginPayload) std::make_shared<CurrentBattleRulesetWebRequest>(eng, pendingLoginPayload)->Send();
}

CurrentBattleRulesetWebRequest::CurrentBattleRulesetWebRequest(Engine& engine, PendingLogin payload)
    : QueuedWebAPIRequest(engine),
      pendingLoginPayload(std::move(payload)),
      cachedBattleRules(LoadCached<SDD::BattleRulesPayload>(engine, PrefKeys::CachedBattleRules)) {}

void CurrentBattleRulesetWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    const std::string hash = cachedBattleRules ? HashOrNoCache(cachedBattleRules->battleRulesHash) : std::string(NoCacheHash);
    request = CreateNewRequest(StartupApiUrl(engine(), "currentbattlerules/{0}/{1}", {TokenOf(pendingLoginPayload), hash}), "GET",
                               BindCallback(&CurrentBattleRulesetWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    Progress(engine(), 0.31f, "sending battle rules request");
    SendRequest();
}

// The last step of the chain. After the rules it hands over the player, then the battle token,
// then the donations, so the host has rules and a player before it is asked to join a battle.
void CurrentBattleRulesetWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    Progress(eng, 0.33f, "got battle rules response");
    std::optional<SDD::BattleRulesPayload> payload = StartupRead<SDD::BattleRulesPayload>(eng, response->body, "Battle rules reply");
    if (!payload) return ChainFailed(eng, "The battle rules reply could not be read");
    if (payload->battleRulesJSON && !payload->battleRulesJSON->empty()) {
        StoreCached(eng, PrefKeys::CachedBattleRules, *payload);
        cachedBattleRules = std::move(payload);
    }
    if (!cachedBattleRules || !cachedBattleRules->battleRulesJSON || cachedBattleRules->battleRulesJSON->empty())
        return ChainFailed(eng, "The server sent no battle rules and none are cached");
    std::optional<SDD::BattleRuleset> rules = StartupRead<SDD::BattleRuleset>(eng, *cachedBattleRules->battleRulesJSON, "Battle rules");
    if (!rules) return ChainFailed(eng, "The battle rules could not be read");
    IStartupHost* host = Startup(eng);
    if (!host) return;
    host->GotBattleRules(std::move(*rules));
    if (!pendingLoginPayload) return;
    // Moves the player out of the shared payload, whose Player is null afterwards. Any use of the
    // player through the payload must come before this line.
    host->GotRemotePlayer(std::move(pendingLoginPayload->Player));
    // Called with or without a token; the host receives the optional and decides. The donations
    // below are passed on only when there is at least one.
    host->AutoJoinBattle(pendingLoginPayload->activeBattleToken);
    if (pendingLoginPayload->processedActions && !pendingLoginPayload->processedActions->empty())
        host->AnimateDonationRewards(*pendingLoginPayload->processedActions);
}

// ---------------------------------------------------------------------------------------------
// The session token release

void ClearSessionTokenWebRequest::Send() {
    // The token is read but not removed, so the next login can still send it as the last known
    // one. With no callback and FireAndForget, no code here learns whether the release succeeded.
    Platform::SecretStore* secrets = Services(engine()).secrets;
    const std::string token = secrets ? secrets->Get(Platform::SecretKeys::SessionToken) : std::string();
    if (token.empty()) return;
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(StartupApiUrl(engine(), "clearsessiontoken/{0}", {token}), "GET", nullptr, ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

}  // namespace Quarrystone::Drovn::Game
