#pragma once
// The small services of the server client: device events (the client's progress through
// start-up, recorded by the server), trace messages (an unexpected state, for the server's
// maintenance trace), the news document, the choice of one language's text from a server
// message, and the route check.

#include <functional>
#include <string>
#include <string_view>

#include "rules/achievements.h"
#include "rules/identity.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

namespace PrefKeys {
inline constexpr std::string_view SentDeviceDetailMetric = "SentDeviceDetailMetric";
}  // namespace PrefKeys

// What a device event says of this run besides its name; the application controller's.
class IDeviceEventSource {
public:
    virtual ~IDeviceEventSource() = default;
    // "DeviceIDHash", "Seconds" (null once this run's timing is invalid), "RunNumber" and "Build".
    virtual SharedDataDefinitions::DeviceEvent DeviceEventBasics() const = 0;
};

struct DeviceEventServices {
    IDeviceEventSource* source = nullptr;
    bool chinaChecked = false;   // set by the route check's reply
};
DeviceEventServices& DeviceEvents(Platform::Engine& engine);

// "recorddeviceevent" with the form field "deviceEvent" (the event's JSON, nulls written);
// TimeoutRetry. A success answer to an event with device details stores the preference
// "SentDeviceDetailMetric" = 1, so the details go out only until the server has had them once.
class SendDeviceEvent final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::string_view eventName, std::optional<SharedDataDefinitions::UserData> userData);

    bool sentDeviceDetail = false;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "maintenance/trace/{session token}/{header}" with the form field "message"; no callback.
class WebTraceMessage final : public WebAPIRequest {
public:
    explicit WebTraceMessage(Platform::Engine& engine) : WebAPIRequest(engine) { retryLimit = DefaultRetryLimit; }
    void Send(std::string_view header, std::string_view message);
};

// The news document; a non-empty success body goes to `gotTheNews` (the news screen's).
class GetNewsWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::function<void(std::string_view json)> gotTheNews);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    std::function<void(std::string_view)> gotTheNews_;
};

// "usechinaroute": rebuilds the server paths and marks the route checked. Nothing sends it.
class UseChinaRouteWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();
    // Class-wide: set by the reply.
    static bool chinaChecked(Platform::Engine& engine);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// One language's text of a localized server message {"message":[{"language","text"}...]}: the
// last entry in `language` (any case), wherever it stands; English fills in only while nothing
// has been found. Never fails: malformed input gives what was found up to there, else "".
struct ExtractLocalizedMessage {
    static std::string Extract(std::string_view json, std::string_view language);
    // In the localization table's current language.
    static std::string Extract(Platform::Engine& engine, std::string_view json);
};

}  // namespace Quarrystone::Drovn::Game
