/*
 * Sends the client's small one-off requests and picks one language's text out of a localized
 * server message. A Send chooses how errors are handled, creates the request, adds a form field
 * where there is one and calls SendRequest last, since that is what puts the request on its way.
 * Replies come back later to an onRequestFinished of the same object, so whatever a reply needs is
 * kept in members beforehand. The device event source and the route flag are shared through the
 * engine's DeviceEventServices. Extract stands apart from the requests and works on text alone.
 */
#include "server/device_requests.h"

#include "rules/json/read_document.h"
#include "rules/json/record.h"
#include "rules/session_payloads.h"
#include "server/session_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

// Changes only the bytes A to Z, independent of the locale: "EN-us" gives "en-us", while the bytes
// of UTF-8 letters pass unchanged.
std::string DeviceLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

}  // namespace

DeviceEventServices& DeviceEvents(Engine& engine) { return engine.Statics<DeviceEventServices>(); }

// ---------------------------------------------------------------------------------------------
// Device events

void SendDeviceEvent::Send(std::string_view eventName, std::optional<SDD::UserData> userData) {
    IDeviceEventSource* source = DeviceEvents(engine()).source;
    // With no source registered the event still goes out, holding default basics plus the name and
    // user data set below.
    SDD::DeviceEvent event = source ? source->DeviceEventBasics() : SDD::DeviceEvent{};
    event.EventName = std::string(eventName);
    // Read before userData is moved from on the next line. The reply handler relies on this flag
    // to know what the event carried.
    sentDeviceDetail = userData && userData->Device.has_value();
    event.UserData = std::move(userData);
    errorBehavior = WebRequestErrorHandling::TimeoutRetry;
    request = CreateNewRequest(serverPaths(engine()).APIUrl + "recorddeviceevent", "POST",
                               BindCallback(&SendDeviceEvent::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    AddPostData(request, "deviceEvent", Json::WriteJson(event));
    SendRequest();
}

void SendDeviceEvent::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // A failed send leaves the preference unset, and an event without details never touches it.
    if (!sentDeviceDetail || !response->IsSuccess()) return;
    if (Platform::Preferences* prefs = Services(engine()).prefs) {
        prefs->SetInt(PrefKeys::SentDeviceDetailMetric, 1);
        prefs->Save();
    }
}

// ---------------------------------------------------------------------------------------------
// Traces, news and the route check

void WebTraceMessage::Send(std::string_view header, std::string_view message) {
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    ISessionHost* session = Session(engine()).host;
    // The token is read at the time of sending; with no session host an empty one is passed.
    const std::string token = session ? session->SessionToken() : std::string();
    request = CreateNewRequest(serverPaths(engine()).APIUrl + FormatPath("maintenance/trace/{0}/{1}", {token, header}), "GET",
                               nullptr, ConnectTimeoutSeconds, TimeoutSeconds);
    AddPostData(request, "message", message);
    SendRequest();
}

void GetNewsWebRequest::Send(std::function<void(std::string_view)> gotTheNews) {
    gotTheNews_ = std::move(gotTheNews);
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    request = CreateNewRequest(serverPaths(engine()).newsUrl, "GET", BindCallback(&GetNewsWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// The body is handed on as a view into the response, so a receiver that keeps the text must copy
// it.
void GetNewsWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // An error page is not a news document.
    if (response->IsSuccess() && !response->body.empty() && gotTheNews_) gotTheNews_(response->body);
}

void UseChinaRouteWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(serverPaths(engine()).APIUrl + "usechinaroute", "GET",
                               BindCallback(&UseChinaRouteWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

bool UseChinaRouteWebRequest::chinaChecked(Engine& engine) { return DeviceEvents(engine).chinaChecked; }

void UseChinaRouteWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response->IsSuccess()) return;
    try {
        (void)Json::ReadJson<SDD::UseChinaRoutePayload>(response->body);
    } catch (const std::exception& error) {
        // An unreadable reply leaves both the server paths and the flag as they were.
        engine().log().Warning(std::string("Route check reply could not be read: ") + error.what());
        return;
    }
    // The paths are rebuilt before the flag is set, so whoever sees the flag true finds the new
    // paths.
    InitializeServerPaths(engine());
    DeviceEvents(engine()).chinaChecked = true;
}

// ---------------------------------------------------------------------------------------------
// Localized messages

std::string ExtractLocalizedMessage::Extract(std::string_view json, std::string_view language) {
    std::string result;
    // Read by the records' reader, within its bounds; text that is not JSON gives no message.
    std::optional<Json::Document> document;
    try {
        document = Json::ReadDocument(json, "Localized message");
    } catch (const std::exception&) {
        return result;
    }
    if (!document) return result;
    const std::optional<Json::Value> list = Json::FindMember(document->Root(), "message");
    if (!list || !list->is_array()) return result;
    // Only the requested code is lowered; entries are compared as written, so a request for "DE"
    // finds an entry "de".
    const std::string wanted = DeviceLower(language);
    // A missing or null value reads as no text; any other non-text value ends the walk.
    const auto text = [](Json::Value entry, std::string_view key, std::string& out) {
        const std::optional<Json::Value> found = Json::FindMember(entry, key);
        // The output must be cleared, because the same two strings serve every entry and would
        // otherwise carry the previous entry's text over.
        if (!found || found->is_null()) return out.clear(), true;
        if (!found->is_string()) return false;
        out = found->string();
        return true;
    };
    std::string entryLanguage;
    std::string entryText;
    for (const Json::Value entry : *list) {
        // Leaving the loop keeps whatever earlier entries gave.
        if (!entry.is_object() || !text(entry, "language", entryLanguage) || !text(entry, "text", entryText)) break;
        // Asked for "de" with entries en "Hi", de "Hallo", en "Hey": "Hi" fills in, "Hallo"
        // replaces it, and "Hey" is skipped because the result is no longer empty. When "en"
        // itself is asked for, this first branch takes it and the last entry wins.
        if (entryLanguage == wanted) {
            result = entryText;
        } else if (entryLanguage == "en" && result.empty()) {
            result = entryText;
        }
    }
    return result;
}

std::string ExtractLocalizedMessage::Extract(Engine& engine, std::string_view json) {
    IServerCallHost* host = WebAPIRequest::Services(engine).host;
    return Extract(json, host ? host->LanguageCode() : std::string("en"));
}

}  // namespace Quarrystone::Drovn::Game
