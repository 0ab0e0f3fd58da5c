/*
 * Builds the session's server calls and passes what their replies hold to the session host. A send
 * picks an error policy, makes the request from a path template and the host's token, and sends
 * it; the answer arrives later in the class's onRequestFinished. The ping is the hub, since its
 * reply decides which of the other requests are created here. JSON replies go through one reader
 * that yields nothing on failure, so a bad reply leaves the player's record as it was. The host is
 * looked up again when a reply comes, because it may have gone since the send.
 */
#include "server/session_requests.h"

#include "rules/json/record.h"
#include "server/startup_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

ISessionHost* SessionHost(Engine& engine) { return Session(engine).host; }

// Gives an empty token when there is no host, so a URL is still built then, with nothing in the
// token's place.
std::string SessionToken(Engine& engine) {
    ISessionHost* host = SessionHost(engine);
    return host ? host->SessionToken() : std::string();
}

// The token is encoded as one path segment, so a slash in it adds no level: "a/b" in
// "player/{0}/ping" gives "player/a%2Fb/ping". Templates start without a slash because the API
// base already ends with one.
std::string SessionApiUrl(Engine& engine, std::string_view pathTemplate) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, {SessionToken(engine)});
}

// A success reply read as T; none (with a warning) for an error status or a body that is not T.
template <class T>
std::optional<T> SessionReadReply(Engine& engine, const HttpResponse* response, std::string_view what) {
    // A null response means that no answer came. That and an error status return without a
    // warning; only a success body that cannot be parsed is logged.
    if (!response || !response->IsSuccess()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

template <class Request>
void SendNew(Engine& engine) {
    // No pointer is kept here: once Send returns, only what the send itself has stored can keep
    // the object alive for its reply.
    std::make_shared<Request>(engine)->Send();
}

}  // namespace

// Returns the engine's own record by reference, so setting the host or the offer flag through it
// changes what later callers see.
SessionServices& Session(Engine& engine) { return engine.Statics<SessionServices>(); }

// ---------------------------------------------------------------------------------------------
// The ping

void ServerPingWebRequest::Send() {
    IServerCallHost* host = Services(engine()).host;
    // The policy is fixed at send time; a battle that begins while the ping is on its way does not
    // change it.
    errorBehavior = host && host->IsInABattle() ? WebRequestErrorHandling::FireAndForget
                                                : WebRequestErrorHandling::ErrorRestart;
    ISessionHost* session = SessionHost(engine());
    std::string hash = session ? session->ChallengesHash() : std::string();
    // Without a host or without rules the field carries this marker instead of being sent empty.
    if (hash.empty()) hash = NoCacheHash;
    request = CreateNewRequest(SessionApiUrl(engine(), "player/{0}/ping"), "POST", BindCallback(&ServerPingWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    // Form fields go in after the request is created and before it is sent.
    AddPostData(request, "buildRegion", "global");
    AddPostData(request, "challengesHash", hash);
    SendRequest();
}

void ServerPingWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ServerPingPayload> ping = SessionReadReply<SDD::ServerPingPayload>(eng, response, "Ping reply");
    ISessionHost* session = SessionHost(eng);
    // Without a host the follow-ups are skipped too, as their paths need its token.
    if (!ping || !session) return;
    session->GotServerPing(*ping);
    IServerCallHost* host = Services(eng).host;
    // The battle state is asked again at reply time, so a ping sent from outside a battle but
    // answered during one is judged by the later state.
    for (SDD::PingFollowUp followUp : ping->FollowUps(host && host->IsInABattle())) {
        switch (followUp) {
        case SDD::PingFollowUp::FreeChests: SendNew<ProcessFreeChestsWebRequest>(eng); break;
        case SDD::PingFollowUp::ChampionChests: SendNew<ProcessChampionChestsWebRequest>(eng); break;
        case SDD::PingFollowUp::StoreContents: SendNew<FetchStoreContentsWebRequest>(eng); break;
        // Nobody asked for this run from a screen: false leaves the donate buttons alone and 0
        // stands for no rune.
        case SDD::PingFollowUp::ActionQueue: std::make_shared<ProcessActionQueueWebRequest>(eng)->Send(false, 0); break;
        case SDD::PingFollowUp::ChallengeRules: std::make_shared<CurrentChallengeRulesWebRequest>(eng)->Send(false); break;
        case SDD::PingFollowUp::Challenges: SendNew<CheckChallengesWebRequest>(eng); break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The session check

void SessionCheckWebRequest::Send(std::function<void(bool)> action) {
    completionAction = std::move(action);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(SessionApiUrl(engine(), "player/{0}/refreshsession"), "GET",
                               BindCallback(&SessionCheckWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// The base handling runs first and says whether the callback may run. Both this path and the
// normal callback end in onRequestFinished, where reported_ stops a second report.
bool SessionCheckWebRequest::HandleResponse(const WebRequest& sent, const HttpResponse* response,
                                            const RequestCallback& callback) {
    const bool letCallback = QueuedWebAPIRequest::HandleResponse(sent, response, callback);
    // The caller hears exactly once: here when the policy withholds the callback (an alert, a
    // restart) or when no answer came at all, in a battle too.
    if (!letCallback || !response) onRequestFinished(sent, response);
    return letCallback;
}

void SessionCheckWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (reported_) return;
    // Set before the action runs, so an action that leads back here finds it set. Send does not
    // reset it, so each check needs a new object.
    reported_ = true;
    if (completionAction) completionAction(response && response->IsSuccess());
}

// ---------------------------------------------------------------------------------------------
// The action queue

void ProcessActionQueueWebRequest::Send(bool refresh, int32_t rune) {
    refreshDonateButtons = refresh;
    runeId = rune;
    ISessionHost* session = SessionHost(engine());
    // Noted before the call because the reply may bring a higher level: with 4 kept here and 5 in
    // the new record, the host can tell that the player rose.
    previousLevel = session ? session->PlayerLevel() : 0;
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(SessionApiUrl(engine(), "player/{0}/processactionqueue"), "GET",
                               BindCallback(&ProcessActionQueueWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void ProcessActionQueueWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::ProcessActionQueuePayload> payload =
        SessionReadReply<SDD::ProcessActionQueuePayload>(engine(), response, "Action queue reply");
    ISessionHost* session = SessionHost(engine());
    if (!payload || !session) return;
    // The payload is moved out, so this has to be its last use.
    session->ActionQueueProcessed(std::move(*payload), previousLevel, refreshDonateButtons, runeId);
}

// ---------------------------------------------------------------------------------------------
// The replies that are a player's record

void PlayerRecordWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    // The template is held as a view, not a copy, so its text must outlive the request; the
    // literals passed by the derived classes do.
    request = CreateNewRequest(SessionApiUrl(engine(), pathTemplate_), "GET", BindCallback(&PlayerRecordWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void PlayerRecordWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    ISessionHost* session = SessionHost(engine());
    // An empty body is tested before parsing, so a reply with nothing new is not logged as
    // unreadable.
    if (!session || (needsBody_ && response->body.empty())) return;
    std::optional<SDD::Player> player = SessionReadReply<SDD::Player>(engine(), response, "Player record reply");
    if (player) session->RefreshRemotePlayer(std::make_unique<SDD::Player>(std::move(*player)));
}

// Send is not virtual: the flag is set only when the call is made on this type, not through the
// base class. It is set first, so it is already true when the reply is handled.
void CheckNewOffersRequest::Send() {
    OfferInRoute(engine()) = true;
    PlayerRecordWebRequest::Send();
}

void FetchStoreContentsWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(SessionApiUrl(engine(), "fetchstorecontents/{0}"), "GET",
                               BindCallback(&FetchStoreContentsWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void FetchStoreContentsWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::StoreContentsPayload> payload = SessionReadReply<SDD::StoreContentsPayload>(engine(), response, "Store reply");
    ISessionHost* session = SessionHost(engine());
    // A record that comes without the new-store flag is dropped. Otherwise its ownership passes to
    // the host, which ignores a null one.
    if (payload && session && payload->NewStoreContent) session->RefreshRemotePlayer(std::move(payload->Player));
}

}  // namespace Quarrystone::Drovn::Game
