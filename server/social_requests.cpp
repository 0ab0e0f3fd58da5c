#include "server/social_requests.h"

#include <nlohmann/json.hpp>

#include "rules/json/record.h"
#include "server/session_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

std::string Token(Engine& engine) {
    ISessionHost* host = Session(engine).host;
    return host ? host->SessionToken() : std::string();
}

std::string ApiUrl(Engine& engine, std::string_view pathTemplate, std::string_view second = {},
                   std::string_view third = {}) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, {Token(engine), second, third});
}

std::string DontAskKey(Engine& engine) {
    return std::string(PrefKeys::DontAskToLink) + engine.application().Device().id;
}

// A success reply read as T; none (with a warning) for an error status or a body that is not T.
template <class T>
std::optional<T> ReadReply(Engine& engine, const HttpResponse* response, std::string_view what) {
    if (!response || !response->IsSuccess()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

void Install(Engine& engine, SDD::Player player) {
    if (ISessionHost* host = Session(engine).host) host->RefreshRemotePlayer(std::make_unique<SDD::Player>(std::move(player)));
}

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
    return prefs ? prefs->GetString(DontAskKey(engine), "") : std::string();
}

void AddDontAskToLink(Engine& engine, std::string_view socialId) {
    Platform::Preferences* prefs = WebAPIRequest::Services(engine).prefs;
    if (!prefs) return;
    prefs->SetString(DontAskKey(engine), DontAskToLinkText(engine) + "," + std::string(socialId));
    prefs->Save();
}

// ---------------------------------------------------------------------------------------------

bool AssociateSocialIDWebRequest::Send(std::string_view platform, std::string_view sID_in, std::function<void()> refused,
                                       Associated associated) {
    if (DontAskToLinkText(engine()).find(sID_in) != std::string::npos) return false;
    plat = std::string(platform);
    sID = std::string(sID_in);
    refused_ = std::move(refused);
    associated_ = std::move(associated);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/associatesocialidV2/{1}", plat), "POST",
                               BindCallback(&AssociateSocialIDWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "socialID", sID);
    SendRequest();
    return true;
}

void AssociateSocialIDWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::AssociateSocialIDPayload> payload =
        ReadReply<SDD::AssociateSocialIDPayload>(engine(), response, "Social association reply");
    if (!payload) return;
    if (payload->ReturnCode == SDD::AssociateSocialIDPayload::CrossLinkNotAllowed) {
        if (refused_) refused_();
        AddDontAskToLink(engine(), sID);
        return;
    }
    if (payload->Player) Install(engine(), *payload->Player);
    if (associated_) associated_(plat, sID, *payload);
}

void MoveSocialIDToPlayerWebRequest::Send(std::string_view platform, std::string_view sID) {
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/movesocialidtoplayer/{1}", platform), "POST",
                               BindCallback(&MoveSocialIDToPlayerWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "socialID", sID);
    SendRequest();
}

void MoveSocialIDToPlayerWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (std::optional<SDD::Player> player = ReadReply<SDD::Player>(engine(), response, "Social move reply"))
        Install(engine(), std::move(*player));
}

void LinkDeviceSocialWebRequest::Send(std::string_view platform, std::string_view sID,
                                      std::function<void()> otherPlayerLoggedIn) {
    otherPlayerLoggedIn_ = std::move(otherPlayerLoggedIn);
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/linkdevicetoplayersocial/{1}", platform), "POST",
                               BindCallback(&LinkDeviceSocialWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddDeviceFields(*this, request);
    AddPostData(request, "socialID", sID);
    SendRequest();
}

void LinkDeviceSocialWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response || !response->IsSuccess()) return;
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
    return engine.Statics<Flag>().enRoute;
}

bool PushTokenUpdateWebRequest::Send(std::string_view platform, std::string_view token) {
    if (requestEnRoute(engine())) return false;
    engine().log().redactor().Register(token);
    requestEnRoute(engine()) = true;
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/pushtokenupdate/{1}/{2}", platform, token), "GET",
                               BindCallback(&PushTokenUpdateWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
    return true;
}

void PushTokenUpdateWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (std::optional<SDD::Player> player = ReadReply<SDD::Player>(engine(), response, "Push token reply"))
        Install(engine(), std::move(*player));
    requestEnRoute(engine()) = false;
}

void RatedGameWebRequest::Send(std::string_view clientVersion) {
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/hasratedgame/{1}", clientVersion), "GET", nullptr,
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void LeaderboadWebRequest::SendFriendLB(const std::vector<std::string>& friendIds, Callback got) {
    lbView = SDD::LeaderboardView::Friends;
    callback_ = std::move(got);
    request = CreateNewRequest(ApiUrl(engine(), "leaderboards/friends/{0}"), "POST",
                               BindCallback(&LeaderboadWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    AddPostData(request, "friends", nlohmann::json(friendIds).dump());
    SendRequest();
}

void LeaderboadWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response || response->body.empty()) return;
    const nlohmann::json rows = nlohmann::json::parse(response->body, nullptr, false);
    if (!rows.is_array()) return;
    if (callback_) callback_(response->body, lbView);
}

}  // namespace Quarrystone::Drovn::Game
