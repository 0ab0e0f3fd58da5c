/*
 * Sends calls to the game server and decides from the reply, the call's error mode and the battle
 * state whether to run the callback, retry, alert or restart. SendRequest starts an attempt,
 * Complete receives its outcome, and HandleResponse makes the decision; Retry leads back to
 * SendRequest with the same URL and fields. Paths, services, the log and the HTTP client are kept
 * per engine, not per request, so calls on one engine share them. An HTTP client must be in place
 * before the first send.
 */
#include "server/web_api_request.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::Engine;
using Platform::HttpResponse;

// Server addresses for one engine. The settings and the override are the sources; the paths are
// worked out from them.
struct PathState {
    ServerSettings settings{};
    // Empty until first asked for or until the server is configured; serverPaths fills it on
    // demand.
    std::optional<ServerPaths> paths{};
    // Kept apart from the paths so that a rebuild from new settings does not lose the move.
    std::optional<std::string> dynamicOverride{};
};

struct LogState {
    std::unique_ptr<FileLog> log;
};

// The application's own HTTP client and its pump; removed from the engine's pumps when the
// engine's class-wide state goes, while the engine is being torn down.
class ApplicationHttp final : public Platform::IFramePump {
public:
    explicit ApplicationHttp(Engine& engine) : engine_(engine), client_(engine.log()) {
        // Comes after the client member has been built, so the engine cannot pump a half-made
        // client.
        engine_.AddPump(Platform::FramePhase::Net, *this);
    }
    ~ApplicationHttp() override {
        // Leaves the pump list before the shutdown, so no later frame can pump a client that has
        // been shut down.
        engine_.RemovePump(*this);
        client_.Shutdown();
    }
    void Pump() override { client_.Pump(); }
    Platform::HttpClient& client() noexcept { return client_; }

private:
    // A plain reference that the destructor still uses, so the engine must outlive this object.
    Engine& engine_;
    Platform::HttpClient client_;
};

// Owns the client that the services point to; it stays empty when a client was supplied from
// elsewhere.
struct HttpState {
    std::unique_ptr<ApplicationHttp> http;
};

PathState& Paths(Engine& engine) { return engine.Statics<PathState>(); }

// Treats an empty text as missing: an empty title with the fallback "Offline" gives "Offline".
std::string OrDefault(std::string text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FileLog

FileLog::FileLog(std::string_view /*fileName*/, const Platform::Redactor& redactor) : redactor_(redactor) {}

// START, END and plain lines all pass through here, so registered secrets are removed before the
// writer sees them. Without a writer the line is dropped.
void FileLog::Write(std::string_view line) const {
    if (writer) writer(redactor_.Apply(line));
}

void FileLog::Log(std::string_view text) { Write(text); }

// Returns a random id that the caller passes back to LogEnd, so the two lines of an attempt can be
// matched when several calls overlap.
std::string FileLog::LogStart(std::string_view text) {
    // One generator per thread, seeded on first use there, so threads share no generator state.
    static thread_local std::mt19937_64 entropy{std::random_device{}()};
    const uint64_t high = entropy(), low = entropy() ^ ++counter_;
    // 32 hex digits, 4 hyphens and the closing zero.
    char guid[37];
    // Laid out as a version 4 UUID: the fixed 4 opens the third group, and the mask and 0x8000
    // make the fourth group start with 8, 9, a or b. For example, 0x1234 in the masked bits prints
    // as 9234.
    std::snprintf(guid, sizeof guid, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xfff),
                  static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(low & 0xffffffffffffULL));
    Write(std::string("START ") + guid + " " + std::string(text));
    return guid;
}

void FileLog::LogEnd(std::string_view start, std::string_view text) {
    Write(std::string("END ") + std::string(start) + " " + std::string(text));
}

// ---------------------------------------------------------------------------------------------
// Class-wide members

WebApiServices& WebAPIRequest::Services(Engine& engine) { return engine.Statics<WebApiServices>(); }

// Created on first use with the engine log's own redactor, so one registered token is hidden in
// both logs.
FileLog& WebAPIRequest::fileLog(Engine& engine) {
    auto& state = engine.Statics<LogState>();
    if (!state.log) state.log = std::make_unique<FileLog>("webapi.log", engine.log().redactor());
    return *state.log;
}

void WebAPIRequest::SetUpHttpClient(Engine& engine) {
    auto& state = engine.Statics<HttpState>();
    // A client that is already set wins, so one supplied beforehand is kept and repeated calls
    // change nothing.
    if (state.http || Services(engine).http) return;
    state.http = std::make_unique<ApplicationHttp>(engine);
    // The services hold only a plain pointer; HttpState keeps the ownership.
    Services(engine).http = &state.http->client();
}

// Checks both bases before storing anything, so refused settings leave the earlier ones in force.
bool WebAPIRequest::ConfigureServer(Engine& engine, ServerSettings settings) {
    if (!IsValidApiBase(settings.apiBase)) {
        engine.log().Error("Server settings refused: the API base is not an https URL ending \"/api/\": " +
                           settings.apiBase);
        return false;
    }
    if (!IsValidFileStoreBase(settings.fileStoreBase)) {
        engine.log().Error("Server settings refused: the file store base is not an https URL ending \"/\": " +
                           settings.fileStoreBase);
        return false;
    }
    // Allowed hosts are later compared exactly, so they are stored in lower case: "Game.Test"
    // becomes "game.test". Only A to Z are changed, whatever the locale.
    for (auto& host : settings.overrideHosts)
        for (char& c : host) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    Paths(engine).settings = std::move(settings);
    // Rebuilds the paths at once, as those made from the old settings would otherwise stay in use.
    InitializeServerPaths(engine);
    return true;
}

const ServerSettings& WebAPIRequest::Settings(Engine& engine) { return Paths(engine).settings; }

// Hands out the stored paths themselves, so a change through the reference affects later calls.
ServerPaths& WebAPIRequest::serverPaths(Engine& engine) {
    auto& state = Paths(engine);
    if (!state.paths) InitializeServerPaths(engine);
    return *state.paths;
}

// Replaces only the worked-out paths; the next InitializeServerPaths builds them again from the
// settings and the override.
void WebAPIRequest::SetServerPaths(Engine& engine, ServerPaths paths) { Paths(engine).paths = std::move(paths); }

void WebAPIRequest::InitializeServerPaths(Engine& engine) {
    auto& state = Paths(engine);
    const std::string store = state.settings.fileStoreBase + std::string(FileStoreFolder);
    ServerPaths paths{.APIUrl = state.settings.apiBase, .statusUrl = store + "status.json", .newsUrl = store + "news.json"};
    // An earlier move of the API base outranks the configured base; the status and news URLs stay
    // on the file store.
    if (state.dynamicOverride && !state.dynamicOverride->empty()) paths.APIUrl = *state.dynamicOverride;
    state.paths = std::move(paths);
}

// Moves the API base for later calls, if the new URL is well formed and its host is allowed. A
// refusal logs an error and changes nothing.
bool WebAPIRequest::OverrideServerPathAPI(Engine& engine, std::string_view serverAPIPath) {
    auto& state = Paths(engine);
    bool hostAllowed = false;
    if (IsValidApiBase(serverAPIPath)) {
        const std::string host = UrlHost(serverAPIPath);
        if (state.settings.overrideHosts.empty()) {
            // With no list configured, only the host of the configured base is accepted, so just
            // the rest of the URL can change.
            hostAllowed = host == UrlHost(state.settings.apiBase);
        } else {
            // Once a list exists it alone decides; the configured base's own host must be on it to
            // be accepted.
            for (const auto& allowed : state.settings.overrideHosts) hostAllowed = hostAllowed || host == allowed;
        }
    }
    if (!hostAllowed) {
        engine.log().Error("Refused to move the API base to " + std::string(serverAPIPath) +
                           ": not an https URL ending \"/api/\" on a configured host");
        return false;
    }
    // Stored first, so that if the next line has to build the paths, they already use the move.
    state.dynamicOverride = std::string(serverAPIPath);
    serverPaths(engine).APIUrl = *state.dynamicOverride;
    return true;
}

const std::optional<std::string>& WebAPIRequest::dynamicOverrideServerAPIPath(Engine& engine) {
    return Paths(engine).dynamicOverride;
}

// Does nothing without a host. The button is always shown, but it restarts the application only
// when shouldRetry is set.
void WebAPIRequest::ShowServerErrorAlert(Engine& engine, bool shouldRetry, bool replyUnreadable) {
    IServerCallHost* host = Services(engine).host;
    if (!host) return;
    const std::string title = OrDefault(host->LocalizedText("ServerStatus"), "Server Status");
    const std::string text =
        replyUnreadable
            ? OrDefault(host->LocalizedText("ServerReplyUnreadable"),
                        "The server's reply could not be read.  Please try again later.")
            : OrDefault(host->LocalizedText("DefaultServerUnavailable"), "Cannot reach server.  Please try again later.");
    const std::string button = OrDefault(host->LocalizedText("ServerStatusButton"), "Try Again");
    std::function<void()> onButton;
    if (shouldRetry) {
        // Looks the host up again when the button is pressed, as it may have gone since. The
        // engine is held by reference and must outlive the alert.
        onButton = [&engine] {
            if (IServerCallHost* live = Services(engine).host) live->TryARestart();
        };
    }
    host->ShowNativeAlert(title, text, button, std::move(onButton));
}

void WebAPIRequest::ShowOfflineAlert(Engine& engine) {
    IServerCallHost* host = Services(engine).host;
    if (!host) return;
    host->ShowNativeAlert(OrDefault(host->LocalizedText("OfflineTitle"), "Offline"),
                          OrDefault(host->LocalizedText("OfflineNeedsServer"),
                                    "This needs the game server, and you are playing offline."),
                          OrDefault(host->LocalizedText("OK"), "OK"), nullptr);
}

// Returns true when the call was refused, and by then the call has fully ended: alert shown and
// OnEndedWithoutReply run. Without a host nothing is refused.
bool WebAPIRequest::RefusedOffline() {
    IServerCallHost* host = Services(engine_).host;
    if (!host || !host->IsOffline()) return false;
    engine_.log().Warning("Not sent, playing offline: " + request.url());
    ShowOfflineAlert(engine_);
    OnEndedWithoutReply();
    return true;
}

// Must run before a URL holding the token is logged, since redaction applies only as lines are
// written.
void WebAPIRequest::RegisterSessionToken(Engine& engine, std::string_view token) {
    engine.log().redactor().Register(token);
    // The token as it stands in a path.
    const std::string encoded = EncodePathSegment(token);
    // "ab12:Cd34 ef56" has its space written as %20 in a path, so the plain form alone would not
    // match there.
    if (encoded != token) engine.log().redactor().Register(encoded);
}

int64_t WebAPIRequest::ElapsedMilliseconds(double startSeconds, double nowSeconds) {
    const double ms = (nowSeconds - startSeconds) * 1000.0;
    // Converting NaN or infinity to an integer is undefined in C++, so such a difference counts as
    // 0.
    if (!std::isfinite(ms)) return 0;
    return static_cast<int64_t>(std::trunc(ms));
}

// ---------------------------------------------------------------------------------------------
// One call

WebRequest WebAPIRequest::CreateNewRequest(std::string url, std::string method, RequestCallback callback,
                                           double connectTimeout, double timeout) {
    // Starts with an empty form; fields are added afterwards, by AddPostData or by Retry.
    WebRequest created;
    created.http.url = std::move(url);
    created.http.method = std::move(method);
    created.http.connectTimeout = connectTimeout;
    created.http.timeout = timeout;
    created.callback = std::move(callback);
    return created;
}

// Starts one attempt, the first or a retry. The object must be owned by a shared_ptr, or
// shared_from_this throws.
void WebAPIRequest::SendRequest() {
    // Comes before LogStart, so a refused call leaves no START line.
    if (RefusedOffline()) return;
    requestLogGuid = fileLog(engine_).LogStart(request.url());
    // Set again for each attempt, so the time logged on success covers the last attempt and not
    // the ones before it.
    StartSendTime = engine_.time().RealSinceStart();
    Platform::IHttpClient* http = Services(engine_).http;
    if (!http) throw std::logic_error("server call sent without an HTTP client");
    // The completion keeps this object alive while the attempt is on its way.
    http->Send(request.http, [self = shared_from_this(), sent = request](const HttpResponse* response) {
        // Works on the copy taken at sending, because a retry replaces the request member while
        // this outcome is still being handled.
        self->Complete(sent, response);
    });
}

// Ends an attempt in one of three ways: the callback runs, a retry is already on its way, or the
// call is over without a callback.
void WebAPIRequest::Complete(const WebRequest& sent, const HttpResponse* response) {
    // Cleared for each outcome, since a retry before this one left it set.
    retried_ = false;
    const bool letCallback = HandleResponse(sent, response, sent.callback);
    if (letCallback && response && sent.callback) {
        sent.callback(sent, response);
    } else if (!retried_) {
        // Reached after an alert, a restart, silence without a retry, or a reply that has no
        // callback to go to.
        OnEndedWithoutReply();
    }
}

// Returns true when the callback may run; Complete still requires a response, so true after
// silence just ends the call. False means a retry, alert, restart or delayed reconnect has taken
// over, or there is no host.
bool WebAPIRequest::HandleResponse(const WebRequest& failedOrDone, const HttpResponse* response,
                                   const RequestCallback& /*callback*/) {
    WebApiServices& services = Services(engine_);
    if (!services.host) return false;
    FileLog& log = fileLog(engine_);
    const std::string& uri = failedOrDone.url();

    if (response) {
        // Any answer shows that the server is reachable, so the notice goes; Retry puts it back if
        // this answer leads to another attempt.
        if (services.overlay) services.overlay->HideIssueDisplay();
        if (response->IsSuccess()) {
            const int64_t elapsed = ElapsedMilliseconds(StartSendTime, engine_.time().RealSinceStart());
            log.LogEnd(requestLogGuid, "SUCCESS " + uri + "  (" + std::to_string(elapsed) + "ms)");
            return true;
        }
        // A 500 is handled like a time-out, while TimeoutRetryErrorRetry repeats on any failing
        // status. A 404 in TimeoutRetry mode therefore goes straight on to NotRetried.
        const bool retries = retryLimit >= 1 && ((response->status == 500 && ShouldRetryOnTimeout()) ||
                                                 errorBehavior == WebRequestErrorHandling::TimeoutRetryErrorRetry);
        if (retries) {
            Retry(failedOrDone);
            return false;
        }
        if (!response->statusMessage.empty()) {
            const std::string line =
                "(" + std::to_string(response->status) + ") " + response->statusMessage + " : " + uri;
            engine_.log().Error(line);
            log.LogEnd(requestLogGuid, line);
        } else {
            log.LogEnd(requestLogGuid, "ERROR (unspecified) : " + uri);
        }
        return NotRetried(*response);
    }

    // Comes before the warning, the retries and the alerts, so silence never interrupts a battle.
    if (services.host->IsInABattle()) return true;
    // A time-out says so; any other failure (a refused connection, a name not found) names itself.
    const Platform::HttpFailure* failure = services.http ? services.http->CurrentFailure() : nullptr;
    if (!failure || failure->timedOut || failure->reason.empty())
        engine_.log().Warning("Request Timed Out!  Web server not responsive: " + uri);
    else
        engine_.log().Warning("Request failed (" + failure->reason + "): " + uri);
    switch (errorBehavior) {
    case WebRequestErrorHandling::ClanChatRetry:
        // The host makes the new connection later, so this call ends here and its retry count is
        // untouched.
        services.host->RetryClanConnectInSeconds(10);
        log.LogEnd(requestLogGuid, "Doing a delayed retry");
        return false;
    case WebRequestErrorHandling::FireAndForget:
        log.LogEnd(requestLogGuid, "TIME OUT (no retry): " + uri);
        return true;
    case WebRequestErrorHandling::ErrorRestart:
        log.Log("App Restart");
        ShowServerErrorAlert(engine_, true);
        return false;
    case WebRequestErrorHandling::TimeoutRetry:
    case WebRequestErrorHandling::TimeoutRetryErrorRestart:
    case WebRequestErrorHandling::TimeoutRetryErrorRetry:
        break;
    }
    // Hidden before the limit is checked: a retry shows it again, and a call out of retries leaves
    // it hidden.
    if (services.overlay) services.overlay->HideIssueDisplay();
    if (retryLimit >= 1) {
        Retry(failedOrDone);
        return false;
    }
    // This mode gives up quietly; the two others that get this far end with the restart alert.
    if (errorBehavior == WebRequestErrorHandling::TimeoutRetry) {
        log.LogEnd(requestLogGuid, "TIME OUT (no retry): " + uri);
        return true;
    }
    log.LogEnd(requestLogGuid, "TIME OUT (out of retries): " + uri);
    log.Log("App Restart");
    ShowServerErrorAlert(engine_, true);
    return false;
}

// Settles a failed reply that will not be sent again. True passes the reply to the callback, false
// means an alert or restart has taken its place.
bool WebAPIRequest::NotRetried(const HttpResponse& response, bool replyUnreadable) {
    IServerCallHost* host = Services(engine_).host;
    if (!host) return false;
    // In a battle the callback gets the error, even in the modes that would otherwise restart.
    if (host->IsInABattle()) return true;
    // TimeoutRetryErrorRetry belongs here too: once its retries are used up, it ends like the
    // restarting modes.
    if (ShouldRestartOnError() || ShouldRetryOnError()) {
        // A 503 restarts straight away; for other statuses the player has to press the button
        // first.
        if (response.status == 503) {
            host->TryARestart();
        } else {
            ShowServerErrorAlert(engine_, true, replyUnreadable);
        }
        return false;
    }
    return true;
}

// For a reply that arrived but could not be understood. It does not retry, even with retries left,
// and its result means the same as that of NotRetried.
bool WebAPIRequest::ReplyUnreadable(const WebRequest& failed, const HttpResponse& response) {
    const std::string line = "(" + std::to_string(response.status) + ") reply could not be read : " + failed.url();
    engine_.log().Error(line);
    fileLog(engine_).LogEnd(requestLogGuid, line);
    return NotRetried(response, true);
}

// Sends the same call again at once, without a pause. Callers check that retryLimit is at least 1
// first.
void WebAPIRequest::Retry(const WebRequest& failed) {
    if (INetworkIssueOverlay* overlay = Services(engine_).overlay) overlay->ShowIssueDisplay();
    --retryLimit;
    // Set before sending: if the resend is refused offline, that path ends the call itself, and
    // Complete must not end it a second time.
    retried_ = true;
    // Closes the old attempt's log entry before SendRequest replaces its id. The same text is
    // written when an error status caused the retry.
    fileLog(engine_).LogEnd(requestLogGuid, "TIME OUT (retry): " + failed.url());
    // The failed attempt's URL and time-outs: a move of the API base since then does not apply.
    request = CreateNewRequest(failed.http.url, failed.http.method, failed.callback, failed.http.connectTimeout,
                               failed.http.timeout);
    // Fills the form directly, because AddPostData would find each name already stored and refuse
    // it.
    for (const auto& [name, value] : postData) request.http.form.Add(name, value);
    SendRequest();
}

// Puts a field both in the target's form and in postData, from which retries rebuild the form.
// Fields must be added before SendRequest.
void WebAPIRequest::AddPostData(WebRequest& target, std::optional<std::string_view> fieldName,
                                std::optional<std::string_view> value) {
    if (!fieldName) {
        engine_.log().Warning("Trying to add a null fieldname postdata to a form, value: " +
                              std::string(value.value_or("")));
        return;
    }
    // Only warns: the field is still added below, with an empty value.
    if (!value) {
        engine_.log().Warning("Trying to add a null value postdata to a form, fieldName: " + std::string(*fieldName));
    }
    // Names are unique within a call. The first value stays, and the second is left out of both
    // the form and the stored list.
    for (const auto& entry : postData) {
        if (entry.first == *fieldName) {
            engine_.log().Warning("Form field added twice, kept the first: " + std::string(*fieldName));
            return;
        }
    }
    postData.emplace_back(std::string(*fieldName), std::string(value.value_or("")));
    target.http.form.Add(std::string(*fieldName), std::string(value.value_or("")));
}

// Also decides whether a 500 is retried. ClanChatRetry is included for that reason, although
// silence in that mode leads to a delayed reconnect instead.
bool WebAPIRequest::ShouldRetryOnTimeout() const noexcept {
    return errorBehavior == WebRequestErrorHandling::TimeoutRetry ||
           errorBehavior == WebRequestErrorHandling::TimeoutRetryErrorRestart ||
           errorBehavior == WebRequestErrorHandling::ClanChatRetry ||
           errorBehavior == WebRequestErrorHandling::TimeoutRetryErrorRetry;
}

// Leaves out TimeoutRetryErrorRetry, which NotRetried tests separately.
bool WebAPIRequest::ShouldRestartOnError() const noexcept {
    return errorBehavior == WebRequestErrorHandling::ErrorRestart ||
           errorBehavior == WebRequestErrorHandling::TimeoutRetryErrorRestart;
}

bool WebAPIRequest::ShouldRetryOnError() const noexcept {
    return errorBehavior == WebRequestErrorHandling::TimeoutRetryErrorRetry;
}

}  // namespace Quarrystone::Drovn::Game
