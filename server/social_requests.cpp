/*
 * Ties a player to social identities, other devices and a push token, and reports attribution data
 * and ratings, through calls to the game server. A call builds its path from the player's token
 * and its arguments, adds form fields where it has them and sends; the reply is then read as JSON
 * or compared with a fixed word such as "OK". Player records found in replies go to a single host
 * through SocialInstall. Ids whose link the server refused are kept in the preferences and checked
 * before the next association. Push tokens and device link codes are given to the log's redactor
 * before they enter a path.
 */
#include "server/social_requests.h"

#include <nlohmann/json.hpp>

#include "rules/json/record.h"
#include "server/player_requests.h"
#include "server/session_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

std::string SocialToken(Engine& engine) {
    // When the player requests' host exists its answer is final: even an empty token from it is
    // not replaced by the session host's.
    if (IPlayerRequestHost* player = PlayerRequestDetail::Host(engine)) return player->SessionToken();
    ISessionHost* host = Session(engine).host;
    return host ? host->SessionToken() : std::string();
}

std::string SocialApiUrl(Engine& engine, std::string_view pathTemplate, std::string_view second = {},
                   std::string_view third = {}) {
    // All three values are passed each time, and a template uses the places it has. Each is
    // encoded as one segment, so "x" and "a:b/c" in "player/{0}/pushtokenupdate/{1}/{2}" end the
    // path with "x/a:b%2Fc".
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, {SocialToken(engine), second, third});
}

// The device's id is part of the key, so ids noted for one device do not count for another.
std::string DontAskKey(Engine& engine) {
    return std::string(PrefKeys::DontAskToLink) + engine.application().Device().id;
}

// A success reply read as T; none (with a warning) for an error status or a body that is not T.
template <class T>
std::optional<T> SocialReadReply(Engine& engine, const HttpResponse* response, std::string_view what) {
    if (!response || !response->IsSuccess()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

// Through the player requests' host, as every player record reply installs; the session host
// where there is none.
void SocialInstall(Engine& engine, SDD::Player player) {
    // The record has one owner, so it goes to one host and never to both; with neither present it
    // is dropped.
    auto record = std::make_unique<SDD::Player>(std::move(player));
    if (PlayerRequestDetail::Host(engine)) {
        PlayerRequestDetail::Install(engine, std::move(record));
    } else if (ISessionHost* host = Session(engine).host) {
        host->RefreshRemotePlayer(std::move(record));
    }
}

// Adds the form fields that both device link calls share. The request must already be created and
// not yet sent.
void AddDeviceFields(WebAPIRequest& call, WebRequest& request) {
    const Platform::DeviceInfo& device = call.engine().application().Device();
    call.AddPostData(request, "deviceID", device.id);
    call.AddPostData(request, "platform", device.platform);
    call.AddPostData(request, "osVersion", device.operatingSystem);
    call.AddPostData(request, "deviceModel", device.model);
}

}  // namespace

std::string DontAskToLinkText(Engine& engine) {
    Platform::Preferences* prefs = WebAPIRequest::Services(engine).prefs;
    // Without preferences the text is empty, the same as when no id was ever noted.
    return prefs ? prefs->GetString(DontAskKey(engine), "") : std::string();
}

void AddDontAskToLink(Engine& engine, std::string_view socialId) {
    Platform::Preferences* prefs = WebAPIRequest::Services(engine).prefs;
    if (!prefs) return;
    // The comma comes before each id, so the text starts with one: noting 12 and then 345 gives
    // ",12,345". Nothing here looks for duplicates; the association call makes that check before
    // it sends.
    prefs->SetString(DontAskKey(engine), DontAskToLinkText(engine) + "," + std::string(socialId));
    prefs->Save();
}

// Compares whole entries between commas: in ",12,345" the id "345" is found but "34" is not. An id
// that contains a comma can never match, while an empty id matches the empty piece before the
// first comma, or an empty text.
bool DontAskToLinkHolds(Engine& engine, std::string_view socialId) {
    const std::string text = DontAskToLinkText(engine);
    std::string_view rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        // At the last entry there is no comma, and a length of npos takes all that is left. The
        // comparison comes before the end test so that this entry is checked too.
        if (rest.substr(0, comma) == socialId) return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

// The record belongs to the engine and is returned by reference, so a host set through it is seen
// by the requests below.
SocialRequestServices& SocialRequests(Engine& engine) { return engine.Statics<SocialRequestServices>(); }

// ---------------------------------------------------------------------------------------------

bool AssociateSocialIDWebRequest::Send(std::string_view platform, std::string_view sID_in, std::function<void()> refused,
                                       Associated associated) {
    // Leaves before anything is stored: on false neither callback is kept or run.
    if (DontAskToLinkHolds(engine(), sID_in)) return false;
    plat = std::string(platform);
    // Copies, because the reply comes after the caller's views may have ended, and both the noted
    // id and the callback need them then.
    sID = std::string(sID_in);
    refused_ = std::move(refused);
    associated_ = std::move(associated);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/associatesocialidV2/{1}", plat), "POST",
                               BindCallback(&AssociateSocialIDWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "socialID", sID);
    SendRequest();
    return true;
}

void AssociateSocialIDWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::AssociateSocialIDPayload> payload =
        SocialReadReply<SDD::AssociateSocialIDPayload>(engine(), response, "Social association reply");
    // After an error status or an unreadable body neither callback runs and the id is not noted,
    // so it can be tried again.
    if (!payload) return;
    if (payload->ReturnCode == SDD::AssociateSocialIDPayload::CrossLinkNotAllowed) {
        PlayerRequestDetail::ShowInfo(engine(), PlayerRequestDetail::Localized(engine(), "CrossLinkNotAllowed"),
                                      PlayerRequestDetail::Localized(engine(), "GenericProblemHeader"));
        if (refused_) refused_();
        // Noted only on this answer, so later sends for the same id on this device stop at the
        // check in Send. No record is installed on this path.
        AddDontAskToLink(engine(), sID);
        return;
    }
    // The record is copied rather than moved, because the callback below still receives the whole
    // payload. A payload without a record skips the install but still reaches the callback.
    if (payload->Player) SocialInstall(engine(), *payload->Player);
    if (associated_) associated_(plat, sID, *payload);
}

// Does not consult the noted ids, so an id whose association was refused can still be moved to
// this player.
void MoveSocialIDToPlayerWebRequest::Send(std::string_view platform, std::string_view sID) {
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/movesocialidtoplayer/{1}", platform), "POST",
                               BindCallback(&MoveSocialIDToPlayerWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "socialID", sID);
    SendRequest();
}

void MoveSocialIDToPlayerWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (std::optional<SDD::Player> player = SocialReadReply<SDD::Player>(engine(), response, "Social move reply"))
        SocialInstall(engine(), std::move(*player));
}

void LinkDeviceSocialWebRequest::Send(std::string_view platform, std::string_view sID,
                                      std::function<void()> otherPlayerLoggedIn) {
    otherPlayerLoggedIn_ = std::move(otherPlayerLoggedIn);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/linkdevicetoplayersocial/{1}", platform), "POST",
                               BindCallback(&LinkDeviceSocialWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddDeviceFields(*this, request);
    AddPostData(request, "socialID", sID);
    SendRequest();
}

void LinkDeviceSocialWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response || !response->IsSuccess()) return;
    // The reply is plain text, not JSON, and must match exactly; "ok" or a trailing line break
    // would count as neither answer.
    if (response->body == "OK") {
        engine().log().Info("Social linking success");
        if (IServerCallHost* host = Services(engine()).host) host->TryARestart();
    } else if (response->body == "OtherPlayerLoggedIn") {
        if (otherPlayerLoggedIn_) otherPlayerLoggedIn_();
    }
}

bool& PushTokenUpdateWebRequest::requestEnRoute(Engine& engine) {
    struct Flag {
        bool enRoute = false;
    };
    // The local type gives the flag its own slot in the engine, so all push token requests share
    // it, whichever object sends.
    return engine.Statics<Flag>().enRoute;
}

bool PushTokenUpdateWebRequest::Send(std::string_view platform, std::string_view token) {
    // A refused token is not kept for later: a caller that gets false has to send it again itself.
    if (requestEnRoute(engine())) return false;
    // Has to come before the URL is built, since the token is part of the path and would otherwise
    // show in the request log.
    engine().log().redactor().Register(token);
    requestEnRoute(engine()) = true;
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/pushtokenupdate/{1}/{2}", platform, token), "GET",
                               BindCallback(&PushTokenUpdateWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
    return true;
}

// Clears the flag when the call ends without a reply; otherwise all later token updates in this
// run would be refused.
void PushTokenUpdateWebRequest::OnEndedWithoutReply() { requestEnRoute(engine()) = false; }

void PushTokenUpdateWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (std::optional<SDD::Player> player = SocialReadReply<SDD::Player>(engine(), response, "Push token reply"))
        SocialInstall(engine(), std::move(*player));
    // Cleared for error statuses and unreadable bodies as well. It comes after the install, so a
    // token update set off by the new record is still refused.
    requestEnRoute(engine()) = false;
}

void GenerateDeviceLinkWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/generatedevicelink"), "GET",
                               BindCallback(&GenerateDeviceLinkWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void GenerateDeviceLinkWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response->IsSuccess()) return;
    // The code moves the account: no log line may show it.
    engine().log().redactor().Register(response->body);
    // The body is the code itself, passed on as it came. After an error status the host is told
    // nothing.
    if (ISocialRequestHost* host = SocialRequests(engine()).host) host->GotDeviceLinkString(response->body);
}

void LinkDeviceWebRequest::Send(std::string_view deviceLink) {
    // The code moves the account: known to the redactor before its path reaches the request log.
    engine().log().redactor().Register(deviceLink);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    // The code travels in the path, while the form carries only the device's fields.
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/linkdevicetoplayer/{1}", deviceLink), "POST",
                               BindCallback(&LinkDeviceWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddDeviceFields(*this, request);
    SendRequest();
}

void LinkDeviceWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (response->IsSuccess() && response->body == "OK") {
        if (IServerCallHost* host = Services(engine()).host) host->TryARestart();
        return;
    }
    // Any answer other than a success with exactly "OK" ends here, so the host hears of a failed
    // link. The social device link above ignores unknown answers instead.
    if (ISocialRequestHost* host = SocialRequests(engine()).host) host->GotDeviceLinkError();
}

void AttributionDataUpdateWebRequest::Send(const SDD::AttributionData& data) {
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/attributiondataupdate"), "POST",
                               BindCallback(&AttributionDataUpdateWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    ISocialRequestHost* host = SocialRequests(engine()).host;
    // When the host is missing or holds no attribution data, the POST still goes out, but without
    // form fields.
    if (host && host->HoldsAttributionData()) {
        // Written to text at once, so the caller's data need not outlive this call.
        AddPostData(request, "attributionData", Json::WriteJson(data));
        AddPostData(request, "platform", host->PlatformName());
    }
    SendRequest();
}

void AttributionDataUpdateWebRequest::OnEndedWithoutReply() {
    // Tells the host that the update is over even when no reply came, and counts it as failed.
    if (ISocialRequestHost* host = SocialRequests(engine()).host) host->AttributionDataUpdateEnded(false);
}

void AttributionDataUpdateWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (ISocialRequestHost* host = SocialRequests(engine()).host)
        host->AttributionDataUpdateEnded(response->IsSuccess() && response->body == "SUCCESS");
}

void RatedGameWebRequest::Send(std::string_view clientVersion) {
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    // The null callback means that no code here runs on the reply, so a failed call goes unnoticed
    // by the caller.
    request = CreateNewRequest(SocialApiUrl(engine(), "player/{0}/hasratedgame/{1}", clientVersion), "GET", nullptr,
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

}  // namespace Quarrystone::Drovn::Game
