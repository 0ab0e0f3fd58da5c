#include "platform/net/http_client.h"

#include "platform/log/logger.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Quarrystone::Platform {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
struct CurlString {
    char* text = nullptr;
    ~CurlString() { curl_free(text); }
};

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl set-up failed");
    });
}

std::string PercentEncode(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool IsLoopbackHost(std::string_view host) {
    if (EqualsNoCase(host, "localhost")) return true;
    std::string text(host);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        in6_addr v6{};
        return inet_pton(AF_INET6, text.substr(1, text.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in_addr v4{};
    return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// A method is one HTTP token in capitals; anything else could bend the request line.
bool IsPlainMethod(std::string_view method) {
    return !method.empty() && method.size() <= 16 &&
           std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::unique_ptr<CURLU, UrlDeleter> ParseAllowedUrl(std::string_view url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return nullptr;
    const std::string text(url);
    if (text.find('\0') != std::string::npos) return nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    CurlString scheme, host;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK) return nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) return nullptr;
    if (EqualsNoCase(scheme.text, "https")) return parsed;
    if (EqualsNoCase(scheme.text, "http") && IsLoopbackHost(host.text)) return parsed;
    return nullptr;
}

long Milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;   // no limit (also NaN)
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= 86'400'000.0 ? 86'400'000L : static_cast<long>(ms);
}

}  // namespace

void Form::Add(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value)});
}

std::string Form::Encode() const {
    std::string out;
    for (const FormField& field : fields_) {
        if (!out.empty()) out += '&';
        out += PercentEncode(field.name);
        out += '=';
        out += PercentEncode(field.value);
    }
    return out;
}

bool IsAllowedHttpUrl(std::string_view url) {
    GlobalInitOnce();
    return ParseAllowedUrl(url) != nullptr;
}

struct HttpClient::Transfer {
    HttpId id = 0;
    HttpCallback callback;
    std::unique_ptr<CURLU, UrlDeleter> url;    // outlives the easy handle that reads it
    std::unique_ptr<CURL, EasyDeleter> easy;   // none for a request refused before sending
    std::string method;
    HttpResponse response;
    bool hasResponse = false;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};
    HttpFailure failure;
};

namespace {

// What ended a transfer without a response, in a few words: the operating system's own text
// for a failed connection ("Connection refused"), else libcurl's for its code.
std::string FailureReason(CURLcode result, CURL* easy) {
    if (result == CURLE_OPERATION_TIMEDOUT) return "timed out";
    if (result == CURLE_COULDNT_CONNECT) {
        long os = 0;
        if (curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os) == CURLE_OK && os != 0) return std::strerror(static_cast<int>(os));
    }
    return curl_easy_strerror(result);
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpClient::Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > HttpClient::MaxBodyBytes - transfer.response.body.size()) {
        transfer.overCap = true;
        return 0;   // aborts the transfer with a write error
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

// Keeps the reason phrase of the last status line (an interim 100 comes first).
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpClient::Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        transfer.response.statusMessage.clear();
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second != std::string_view::npos) {
            std::string_view reason = line.substr(second + 1);
            while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) reason.remove_suffix(1);
            transfer.response.statusMessage.assign(reason);
        }
    }
    return bytes;
}

}  // namespace

HttpClient::HttpClient(Logger& log) : log_(log) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    // Large form bodies go at once, without waiting for a "100 Continue" first.
    headers_ = curl_slist_append(nullptr, "Expect:");
    if (!multi_ || !headers_) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        throw std::runtime_error("libcurl multi handle could not be created");
    }
}

HttpClient::~HttpClient() {
    Shutdown();
}

HttpId HttpClient::Send(HttpRequest request, HttpCallback callback) {
    if (!multi_) return 0;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->callback = std::move(callback);
    transfer->method = request.method;
    const HttpId id = transfer->id;

    transfer->url = ParseAllowedUrl(request.url);
    if (!transfer->url || !IsPlainMethod(request.method)) {
        log_.Warning("HTTP request refused (https, or plain http to a loopback host, and a plain method only): " +
                     request.method + " " + request.url);
        transfer->failure.reason = "refused before sending";
        transfer->url.reset();
        ended_.push_back(id);
        transfers_.emplace(id, std::move(transfer));
        return id;
    }

    const bool get = request.method == "GET";
    if (get && !request.form.Empty()) {
        const std::string query = request.form.Encode();
        curl_url_set(transfer->url.get(), CURLUPART_QUERY, query.c_str(), CURLU_APPENDQUERY);
    }

    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (!easy) throw std::runtime_error("libcurl easy handle could not be created");
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/1.1 throughout: its status line carries the reason phrase that callers log.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");   // straight to the server, whatever the environment says
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    if (!get) {
        const std::string body = request.form.Encode();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        log_.Warning("HTTP request could not be started: " + request.method + " " + request.url);
        transfer->failure.reason = "could not be started";
        transfer->easy.reset();
        ended_.push_back(id);
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Cancel(HttpId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    if (it->second->easy && multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy.get());
    transfers_.erase(it);   // a pending delivery finds nothing
}

void HttpClient::Complete(Transfer& transfer, int result) {
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = transfer.easy.get();
    if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        transfer.hasResponse = true;
    } else {
        CurlString url;
        curl_url_get(transfer.url.get(), CURLUPART_URL, &url.text, 0);
        const std::string what = transfer.method + " " + (url.text ? url.text : "");
        if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            log_.Warning("HTTP reply larger than 16 MiB dropped: " + what);
            transfer.failure.reason = "reply larger than 16 MiB";
        } else {
            const char* reason = transfer.error[0] ? transfer.error : curl_easy_strerror(static_cast<CURLcode>(result));
            log_.Info("HTTP " + what + " ended without a response: " + reason);
            transfer.failure.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            transfer.failure.reason = FailureReason(static_cast<CURLcode>(result), easy);
        }
    }
    if (!transfer.hasResponse) transfer.response.body.clear();
    curl_multi_remove_handle(multi, easy);
    transfer.easy.reset();
    ended_.push_back(transfer.id);
}

void HttpClient::Pump() {
    if (pumping_ || !multi_ || transfers_.empty()) return;
    pumping_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        Complete(*static_cast<Transfer*>(owner), message->data.result);
    }

    // Requests sent by these callbacks end at a later pump at the earliest.
    const std::vector<HttpId> ended = std::exchange(ended_, {});
    for (std::size_t next = 0; next < ended.size(); ++next) {
        auto it = transfers_.find(ended[next]);
        if (it == transfers_.end()) continue;   // cancelled, or the client was shut down
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        if (!transfer->callback) continue;
        try {
            delivering_ = transfer->hasResponse ? nullptr : &transfer->failure;
            transfer->callback(transfer->hasResponse ? &transfer->response : nullptr);
            delivering_ = nullptr;
        } catch (...) {
            delivering_ = nullptr;
            // The frame loop reports the throw; the requests not yet called back wait for the
            // next pump instead of being lost.
            if (multi_) ended_.insert(ended_.begin(), ended.begin() + static_cast<std::ptrdiff_t>(next) + 1, ended.end());
            pumping_ = false;
            throw;
        }
    }
    pumping_ = false;
}

void HttpClient::Shutdown() {
    if (!multi_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy) curl_multi_remove_handle(multi, transfer->easy.get());
    }
    transfers_.clear();
    ended_.clear();
    curl_multi_cleanup(multi);
    multi_ = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
}

}  // namespace Quarrystone::Platform
