#pragma once
// The base of every server call. One object is one call: a request class derives from it (or
// from QueuedWebAPIRequest, for calls sent one at a time), builds its URL and form fields in its
// own Send and reads the answer in its own callback. The base sends each attempt with its two
// time-outs, replays the form fields on a retry and applies the call's failure policy: retry
// under the network-issue overlay, restart, the server error alert, quiet give-up or the clan
// chat reconnect. It also decides whether the caller's callback runs at all: never without a
// response.
//
// Objects are held by std::shared_ptr (make them with std::make_shared): the HTTP client's
// completion, the queue and the callback keep a call alive, nothing frees it by hand. Bind the
// callback with BindCallback so that it does not keep its own object alive.
//
// Class-wide state (paths, the services below, the request log) lives in the engine's
// Statics, so it survives a restart and starts fresh with every engine. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/client_clock.h"
#include "platform/engine/engine.h"
#include "platform/image/texture.h"
#include "platform/net/http_client.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/secret_store.h"
#include "server/server_paths.h"

namespace Quarrystone::Drovn::Game {

enum class WebRequestErrorHandling : int32_t {
    FireAndForget = 0,
    ErrorRestart = 1,
    TimeoutRetry = 2,
    TimeoutRetryErrorRestart = 3,
    ClanChatRetry = 4,
    TimeoutRetryErrorRetry = 5,
};

struct WebRequest;
// The caller's completion callback: the attempt that completed and its response (never null
// when the base lets the callback run).
using RequestCallback = std::function<void(const WebRequest&, const Platform::HttpResponse*)>;

// One attempt: the HTTP request as it will be sent and the caller's callback.
struct WebRequest {
    Platform::HttpRequest http;
    RequestCallback callback;

    const std::string& url() const noexcept { return http.url; }
};

// The request log hook. Silent unless a writer is given (tests give one). Every line passes
// through the redactor first: the lines hold request URLs, and a session token stands in them.
class FileLog {
public:
    FileLog(std::string_view fileName, const Platform::Redactor& redactor);

    void Log(std::string_view text);
    std::string LogStart(std::string_view text);   // a new random GUID
    void LogEnd(std::string_view start, std::string_view text);

    std::function<void(std::string_view line)> writer;

private:
    void Write(std::string_view line) const;

    const Platform::Redactor& redactor_;
    uint64_t counter_ = 0;
};

// What server calls need of the application controller and, through it, of the player model
// coordinator. Implemented by the controller; none while no controller exists.
class IServerCallHost {
public:
    virtual ~IServerCallHost() = default;
    virtual bool IsInABattle() const = 0;
    virtual void TryARestart() = 0;
    // One-button native alert; onButton runs when the button is pressed.
    virtual void ShowNativeAlert(std::string_view title, std::string_view text, std::string_view button,
                                 std::function<void()> onButton) = 0;
    // The localized text of a key, empty when there is none.
    virtual std::string LocalizedText(std::string_view key) const = 0;
    virtual void RetryClanConnectInSeconds(int seconds) = 0;
    // The count of queued requests on their way (the waiting display's timing).
    virtual void StartQueuedRequest() = 0;
    virtual void EndQueuedRequest() = 0;
    // The current language code of the localization table, lower case ("en").
    virtual std::string LanguageCode() const { return "en"; }
    // Playing without the game server: no call is sent.
    virtual bool IsOffline() const { return false; }
};

// The interface's limiter of the buttons that start server calls.
class IServerButtons {
public:
    virtual ~IServerButtons() = default;
    virtual void DisableServerButtons(std::string_view reason) = 0;
    virtual void EnableServerButtons() = 0;
};

// The network-issue panel of the application-wide overlay.
class INetworkIssueOverlay {
public:
    virtual ~INetworkIssueOverlay() = default;
    virtual void ShowIssueDisplay() = 0;
    virtual void HideIssueDisplay() = 0;
};

class IStartupHost;

// The services server calls reach; each may be absent (null).
struct WebApiServices {
    Platform::IHttpClient* http = nullptr;
    IServerCallHost* host = nullptr;
    IServerButtons* buttons = nullptr;
    INetworkIssueOverlay* overlay = nullptr;
    // The preferences (the cached rules) and the secrets (the session token).
    Platform::Preferences* prefs = nullptr;
    Platform::SecretStore* secrets = nullptr;
    // Where the start-up and rules requests report (server/startup_requests.h).
    IStartupHost* startup = nullptr;
    // The application's client clock (ClientTimeUTC); none: the device's UTC time. The image
    // cache stamps with it.
    const Platform::IClientClock* clock = nullptr;
};

class WebAPIRequest : public std::enable_shared_from_this<WebAPIRequest> {
public:
    static constexpr int DefaultRetryLimit = 5;
    static constexpr double ConnectTimeoutSeconds = 5;
    static constexpr double TimeoutSeconds = 20;

    explicit WebAPIRequest(Platform::Engine& engine) : engine_(engine) {}
    virtual ~WebAPIRequest() = default;
    WebAPIRequest(const WebAPIRequest&) = delete;
    WebAPIRequest& operator=(const WebAPIRequest&) = delete;

    // ----- class-wide -----
    static WebApiServices& Services(Platform::Engine& engine);
    static FileLog& fileLog(Platform::Engine& engine);
    // The HTTP client's one-time set-up: unless a client is already installed, this
    // application's libcurl client, pumped once per frame in the engine's net phase for as long
    // as the engine lives. Later calls do nothing.
    static void SetUpHttpClient(Platform::Engine& engine);

    // The built-in locations. Refused, with an error line, when a base is not https (or http to
    // a loopback host) or the API base's path does not end "/api/"; the record is then not
    // rebuilt. A valid change rebuilds the record (the override stays).
    static bool ConfigureServer(Platform::Engine& engine, ServerSettings settings);
    static const ServerSettings& Settings(Platform::Engine& engine);

    // The shared record, built from the settings on first read.
    static ServerPaths& serverPaths(Platform::Engine& engine);
    static void SetServerPaths(Platform::Engine& engine, ServerPaths paths);
    static void InitializeServerPaths(Platform::Engine& engine);
    // Moves the API base for the rest of the process. Only an API base (see IsValidApiBase) on
    // a host of the settings' `overrideHosts` is taken; anything else is refused with an error
    // line and changes nothing.
    static bool OverrideServerPathAPI(Platform::Engine& engine, std::string_view serverAPIPath);
    static const std::optional<std::string>& dynamicOverrideServerAPIPath(Platform::Engine& engine);

    // "Server Status" / "Cannot reach server.  Please try again later." / "Try Again" (or their
    // localized texts); with shouldRetry the button restarts the application. Shown only while
    // an application controller exists. With `replyUnreadable` the server did answer and the text
    // says that its reply could not be read.
    static void ShowServerErrorAlert(Platform::Engine& engine, bool shouldRetry, bool replyUnreadable = false);
    // Offline: "Offline" / "This needs the game server, and you are playing offline." / "OK".
    static void ShowOfflineAlert(Platform::Engine& engine);

    // From now on no log line shows the token, plain or percent-encoded.
    static void RegisterSessionToken(Platform::Engine& engine, std::string_view token);

    // (now - start) in whole milliseconds, truncated toward zero.
    static int64_t ElapsedMilliseconds(double startSeconds, double nowSeconds);

    // ----- the downloaded-image cache (image_cache.cpp) -----
    // Pictures live in <data path>/<folder>/<file name>, the file name being the URL's tail after
    // its last "/" (a query or fragment cut first). The preferences key "ImageRecord" maps each
    // file name, across every folder, to the client time it was last saved or loaded. Without
    // the services' preferences the cache keeps nothing and finds nothing.
    static constexpr std::string_view OFFERS_FOLDER = "offers";
    static constexpr std::string_view OFFERS_BANNER_FOLDER = "banner_offers";
    static constexpr std::string_view EMPTY_BANNER_FOLDER = "banner_empty";
    static constexpr std::string_view CHEST_OVERRIDES_FOLDER = "chests";
    static constexpr int64_t MAX_CACHE_FOLDER_SIZE = 5242880;
    static constexpr std::string_view ImageRecordKey = "ImageRecord";

    // The file name the cache keeps a picture of this URL under, or nothing when the URL has none
    // it may use: fewer than two characters after the last "/", ".", "..", or a name holding "\",
    // ":", NUL or a control character.
    static std::optional<std::string> ImageCacheFileName(std::string_view imageUrl);
    // Writes the bytes (replacing an older file) and stamps the name. Nothing without bytes or a
    // usable file name.
    static void SaveImageToCache(Platform::Engine& engine, std::string_view imageUrl,
                                 std::span<const uint8_t> bytes, std::string_view folder);
    // The cached picture, its name stamped; nothing when the name has no stamp or no file.
    static std::optional<Platform::Texture2D> LoadImageFromCache(Platform::Engine& engine, std::string_view imageUrl,
                                                                 std::string_view folder);
    // Deletes the folder's files without a stamp or with one 7 days old, and forgets every stamp
    // 7 days old.
    static void ClearOldImageRecords(Platform::Engine& engine, std::string_view folder);
    // Keeps the folder below MAX_CACHE_FOLDER_SIZE, newest files first, and forgets every stamp
    // 7 days old.
    static void ClearOversizedImageRecords(Platform::Engine& engine, std::string_view folder);
    // A screen's picture by the cache's rules: the folder's old records dropped, the cached copy of
    // `name`, else `url` downloaded (and kept when it decodes), then the folder kept to its size;
    // `done` gets the picture, or nothing. A routine: the screen starts it on itself, so that it
    // ends with the screen.
    static Platform::Routine FetchCachedPicture(Platform::Engine& engine, std::string url, std::string name, std::string folder,
                                                std::function<void(std::optional<Platform::Texture2D>)> done);

    // ----- one call -----
    virtual WebRequest CreateNewRequest(std::string url, std::string method, RequestCallback callback,
                                        double connectTimeout, double timeout);
    virtual void SendRequest();
    // True lets the caller's callback run (when there is a response); false withholds it.
    virtual bool HandleResponse(const WebRequest& request, const Platform::HttpResponse* response,
                                const RequestCallback& callback);

    // Adds a form field to the attempt and remembers it for the retries. A missing name is
    // refused; a missing value warns and is sent empty; a name already added is refused.
    void AddPostData(WebRequest& request, std::optional<std::string_view> fieldName,
                     std::optional<std::string_view> value);

    // A reply the call cannot read as its payload (not JSON, nested past the reader's limits, the
    // wrong shape) is a failed call: the policy of an error status that is not retried (the
    // console line; in a battle or in a mode that hands errors on, back to the caller's own
    // failure path; else the restart on 503 or the server error alert). Called from the call's
    // callback; true when the caller goes on with its failure path, false when the policy has
    // ended the call.
    bool ReplyUnreadable(const WebRequest& request, const Platform::HttpResponse& response);

    bool ShouldRetryOnTimeout() const noexcept;
    bool ShouldRestartOnError() const noexcept;
    bool ShouldRetryOnError() const noexcept;

    // A callback that runs `method` on this object while it lives, without keeping it alive.
    template <class Derived>
    RequestCallback BindCallback(void (Derived::*method)(const WebRequest&, const Platform::HttpResponse*)) {
        std::weak_ptr<Derived> self = std::static_pointer_cast<Derived>(shared_from_this());
        return [self, method](const WebRequest& r, const Platform::HttpResponse* response) {
            if (auto live = self.lock()) ((*live).*method)(r, response);
        };
    }

    Platform::Engine& engine() const noexcept { return engine_; }

protected:
    // Offline nothing is sent: the player is told at once, the call ends without a reply, and
    // true is returned. False while there is a server to send to.
    bool RefusedOffline();
    // Sends the failed attempt again under the network-issue overlay, using up one retry.
    void Retry(const WebRequest& failed);
    // The call has ended without its callback running and without another attempt on the way:
    // no response, no host, or a failure that the policy turned into a restart or an alert.
    // A call that keeps a flag up while it is out clears it here.
    virtual void OnEndedWithoutReply() {}

public:

    std::vector<std::pair<std::string, std::string>> postData;
    WebRequestErrorHandling errorBehavior = WebRequestErrorHandling::FireAndForget;
    int32_t retryLimit = DefaultRetryLimit;
    std::string requestLogGuid;
    WebRequest request;
    double StartSendTime = 0;   // real seconds since start

private:
    void Complete(const WebRequest& sent, const Platform::HttpResponse* response);
    // An error that is not retried, after its console line: true lets the callback run.
    bool NotRetried(const Platform::HttpResponse& response, bool replyUnreadable = false);

    Platform::Engine& engine_;
    bool retried_ = false;   // HandleResponse sent another attempt
};

}  // namespace Quarrystone::Drovn::Game
