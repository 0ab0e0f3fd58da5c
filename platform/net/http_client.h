#pragma once
// HTTP requests to the game server and the file store. Sending only queues a request; the
// network work and every completion happen inside `Pump()`, which the engine calls once per
// frame on the main thread, so that a completion callback never runs at an unexpected time.
//
// A completion hands the callback either a response (any HTTP status, success or not) or
// nothing: a time-out, a name, connect or TLS failure, a reply cut short or one larger than
// `MaxBodyBytes`, and a request refused before sending all end without a response.
// A cancelled request, and every request still pending at `Shutdown()`, ends with no call.
//
// TLS peer and host names are always verified. Plain http is sent only to a loopback host
// (localhost, 127.0.0.0/8, ::1); redirects are never followed (a 3xx is a response like any
// other). Requests speak HTTP/1.1. Form fields travel in the query on GET and as an url-encoded
// body on other methods.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarrystone::Platform {

class Logger;

using HttpId = std::uint64_t;   // 0 is never a request

struct FormField {
    std::string name;
    std::string value;
};

// Form fields in the order they were added.
class Form {
public:
    void Add(std::string name, std::string value);
    const std::vector<FormField>& Fields() const noexcept { return fields_; }
    bool Empty() const noexcept { return fields_.empty(); }
    // "name=value&name=value", every byte outside the unreserved set percent-encoded.
    std::string Encode() const;

private:
    std::vector<FormField> fields_;
};

struct HttpRequest {
    std::string url{};
    std::string method = "GET";
    Form form{};
    double connectTimeout = 5;   // seconds; 0 or less: no limit of our own
    double timeout = 20;         // seconds for the whole request; 0 or less: no limit
};

struct HttpResponse {
    long status = 0;
    std::string statusMessage;   // the reason phrase of the status line, as the server gave it
    std::string body;

    bool IsSuccess() const noexcept { return status >= 200 && status < 300; }
};

// Called once, inside the pump, with the response or with null when there is none. The
// response lives only for the call.
using HttpCallback = std::function<void(const HttpResponse*)>;

// Why a request ended without a response.
struct HttpFailure {
    bool timedOut = false;   // a time-out of the request's own, to connect or in all
    std::string reason;      // what happened, in a few words ("Connection refused", ...)
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpId Send(HttpRequest request, HttpCallback callback) = 0;
    // Nothing is called for a cancelled request; an id that is done or unknown is ignored.
    virtual void Cancel(HttpId id) = 0;
    // Inside a callback given no response: why its request had none. Null elsewhere, or when
    // the client cannot tell.
    virtual const HttpFailure* CurrentFailure() const noexcept { return nullptr; }
};

struct CurlApi;

// The libcurl client. Main thread only. A callback may send, cancel (also a request that
// completed in the same pump, which is then not called) and shut the client down; it must
// not destroy the client. A callback that throws leaves the pump with its exception; the
// requests behind it are called back at the next pump.
//
// libcurl is loaded at the first request, not at the program's start, so that a run that sends
// none (offline) never loads it nor the libraries under it. Where it cannot be loaded, an error
// is logged once and every request ends without a response, its failure saying why.
class HttpClient final : public IHttpClient {
public:
    static constexpr std::size_t MaxBodyBytes = std::size_t{16} << 20;
    // The soname of the system's libcurl, the one the build's headers describe.
    static constexpr const char* DefaultCurlLibrary = "libcurl.so.4";

    explicit HttpClient(Logger& log, std::string curlLibrary = DefaultCurlLibrary);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpId Send(HttpRequest request, HttpCallback callback) override;
    void Cancel(HttpId id) override;
    const HttpFailure* CurrentFailure() const noexcept override { return delivering_; }

    // Moves every transfer on as far as it can go without waiting, then runs the callbacks of
    // the requests that ended. A pump from inside a callback does nothing.
    void Pump();

    // Drops every pending request without a call; later sends are dropped the same way.
    void Shutdown();

    std::size_t Pending() const noexcept { return transfers_.size(); }

    struct Transfer;

private:
    // Loads libcurl and makes the multi handle at the first call; false (for good) when it cannot.
    bool Started();
    void Complete(Transfer& transfer, int result);

    Logger& log_;
    std::string curlLibrary_;
    const CurlApi* curl_ = nullptr;   // set with multi_
    std::string unavailable_;         // why libcurl cannot be used, once known
    bool shutDown_ = false;
    void* multi_ = nullptr;     // CURLM*
    void* headers_ = nullptr;   // curl_slist*, shared by every transfer
    HttpId nextId_ = 1;
    std::map<HttpId, std::unique_ptr<Transfer>> transfers_;
    std::vector<HttpId> ended_;   // in the order they ended; called at the next delivery
    bool pumping_ = false;
    const HttpFailure* delivering_ = nullptr;   // the failure of the callback running
};

// Whether `url` may be sent: https to any host, http only to a loopback host. Exposed for the
// callers that build URLs from server replies.
bool IsAllowedHttpUrl(std::string_view url);

}  // namespace Quarrystone::Platform
