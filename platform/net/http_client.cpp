/*
 * Runs HTTP requests without blocking, on a libcurl that is loaded when the first one is sent.
 * Send checks a request and queues it as a Transfer; Pump, to be called again and again, moves the
 * data, has Complete record how a transfer ended, and then runs the callbacks. Refused and failed
 * requests take the same road through ended_, so a callback runs from Pump and not from Send. The
 * client's methods take no lock around their shared state, so one client belongs to one thread;
 * only the table of loaded libraries is guarded for several.
 */
#include "platform/net/http_client.h"

#include "platform/dynload/shared_library.h"
#include "platform/log/logger.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Quarrystone::Platform {

// The libcurl functions the client calls, taken from the library when the first request needs it
// (the process does not load libcurl, nor the TLS, name and compression libraries under it, until
// then). The types are those of the installed headers.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

namespace {

struct CurlLoaded {
    // Points into the Entry that LoadCurl keeps, next to this struct.
    const CurlApi* api = nullptr;   // null when the library could not be used
    std::string error;              // why not
};

CurlLoaded OpenCurl(const std::string& soname, CurlApi& api) {
    SharedLibrary library(soname.c_str());
    bool bound = library.Loaded();
    // Binds every function, so that the error names all that are missing.
    auto bind = [&](auto*& function, const char* name) { bound = library.Bind(function, name) && bound; };
    bind(api.global_init, "curl_global_init");
    bind(api.free, "curl_free");
    bind(api.url, "curl_url");
    bind(api.url_set, "curl_url_set");
    bind(api.url_get, "curl_url_get");
    bind(api.url_cleanup, "curl_url_cleanup");
    bind(api.easy_init, "curl_easy_init");
    bind(api.easy_setopt, "curl_easy_setopt");
    bind(api.easy_getinfo, "curl_easy_getinfo");
    bind(api.easy_strerror, "curl_easy_strerror");
    bind(api.easy_cleanup, "curl_easy_cleanup");
    bind(api.multi_init, "curl_multi_init");
    bind(api.multi_add_handle, "curl_multi_add_handle");
    bind(api.multi_remove_handle, "curl_multi_remove_handle");
    bind(api.multi_perform, "curl_multi_perform");
    bind(api.multi_info_read, "curl_multi_info_read");
    bind(api.multi_cleanup, "curl_multi_cleanup");
    bind(api.slist_append, "curl_slist_append");
    bind(api.slist_free_all, "curl_slist_free_all");
    if (!bound) return {nullptr, library.Error()};
    // Has to succeed before other libcurl calls are made; LoadCurl's lock keeps two threads from
    // running it at once.
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return {nullptr, soname + ": set-up failed"};
    return {&api, {}};
}

// The library by its soname, opened (and set up) once per process, its failure kept as well.
const CurlLoaded& LoadCurl(const std::string& soname) {
    struct Entry {
        CurlApi api;
        CurlLoaded loaded;
    };
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Entry>> libraries;
    std::lock_guard<std::mutex> guard(lock);
    // A new soname yields a null pointer here, which marks it as not yet tried. An Entry is built
    // in place on the heap because loaded.api points at its own api member, and clients keep that
    // pointer: moving or copying an Entry would leave it dangling.
    std::unique_ptr<Entry>& entry = libraries[soname];
    if (!entry) {
        entry = std::make_unique<Entry>();
        entry->loaded = OpenCurl(soname, entry->api);
    }
    return entry->loaded;
}

// The options take a long, a curl_off_t or a pointer, as the option's name says; an int or a
// double would be read wrongly.
template <class Value>
void SetOption(const CurlApi& curl, CURL* easy, CURLoption option, Value value) {
    // easy_setopt is variadic, so the compiler converts nothing to the expected type; this turns a
    // plain 0 instead of 0L into a compile error.
    static_assert(std::is_same_v<Value, long> || std::is_same_v<Value, curl_off_t> || std::is_pointer_v<Value>,
                  "a libcurl option takes a long, a curl_off_t or a pointer");
    curl.easy_setopt(easy, option, value);
}

// Carries the function table because the clean-up function is known only at run time. A
// default-made deleter with a null table is harmless in an empty unique_ptr, which does not call
// it.
struct EasyDeleter {
    const CurlApi* curl = nullptr;
    void operator()(CURL* easy) const noexcept { curl->easy_cleanup(easy); }
};
struct UrlDeleter {
    const CurlApi* curl = nullptr;
    void operator()(CURLU* url) const noexcept { curl->url_cleanup(url); }
};
// Owns a string that url_get allocates through &text. It has to go back through libcurl's own
// free, which accepts the null left by a failed call.
struct CurlString {
    const CurlApi& curl;
    char* text = nullptr;
    ~CurlString() { curl.free(text); }
};

// Escapes all but the unreserved characters, byte by byte, so a space becomes "%20" (not '+') and
// a UTF-8 letter one escape per byte. The loop variable is unsigned because a negative char would
// index outside digits: '/' is 0x2F, giving digits[2] and digits[15], "%2F".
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

// Folds ASCII letters only, whatever the locale. Sizes are compared first, as std::equal would
// otherwise read past a shorter b.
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

// The check of our own, which needs no libcurl (servers are checked at the start of every run,
// offline too): "scheme://host[:port]" and then a path, query or fragment, all of it visible
// ASCII; the host a name of letters, digits, '-' and '.', or an IPv4 or bracketed IPv6 address;
// no user part. Stricter than libcurl's reading, which a request is checked by as well.
bool IsPlainAllowedUrl(std::string_view url) {
    // Bytes from 0x80 up fail whether char is signed (negative, so below ' ') or unsigned (above
    // 0x7f).
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < '\x7f'; })) return false;
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, schemeEnd);
    const std::string_view rest = url.substr(schemeEnd + 3);
    // Without a path, query or fragment find_first_of gives npos, and substr takes the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host, port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        in6_addr v6{};
        if (inet_pton(AF_INET6, std::string(host.substr(1, host.size() - 2)).c_str(), &v6) != 1) return false;
        port = authority.substr(close + 1);
    } else {
        // The port keeps its colon, so "host:" (port ":") can be told from "host" (no port) and is
        // refused below. A user part fails too: in "user@host" the '@' is no name character, and
        // in "user:pw@host" the port would be ":pw@host".
        const size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
        const bool name = std::all_of(host.begin(), host.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        });
        if (host.empty() || !name) return false;
    }
    if (!port.empty()) {
        const std::string_view digits = port.substr(1);
        // The limit of five digits comes before stoi, which therefore sees 99999 at most and
        // cannot overflow.
        if (port.front() != ':' || digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(digits)) > 65535)
            return false;
    }
    if (EqualsNoCase(scheme, "https")) return true;
    return EqualsNoCase(scheme, "http") && IsLoopbackHost(host);
}

// Returns the parsed URL, or null when either reading refuses it. Scheme and host are judged again
// as libcurl understood them, because the request is sent from this handle and not from the text.
std::unique_ptr<CURLU, UrlDeleter> ParseAllowedUrl(const CurlApi& curl, std::string_view url) {
    if (!IsPlainAllowedUrl(url)) return nullptr;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl.url(), UrlDeleter{&curl});
    if (!parsed) return nullptr;
    const std::string text(url);
    if (text.find('\0') != std::string::npos) return nullptr;
    if (curl.url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    CurlString scheme{curl}, host{curl};
    if (curl.url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK) return nullptr;
    if (curl.url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) return nullptr;
    if (EqualsNoCase(scheme.text, "https")) return parsed;
    if (EqualsNoCase(scheme.text, "http") && IsLoopbackHost(host.text)) return parsed;
    return nullptr;
}

// Rounds up, so that a tiny limit does not turn into 0 and stop being a limit: 0.0004 s is 0.4 ms
// and becomes 1. The cap of 86,400,000 ms (24 hours) also catches infinity and keeps the cast in
// range.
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
        // Works as the test for the first field because even an empty name and value add a '='.
        // The fields ("a b", "1") and ("c", "&") give "a%20b=1&c=%26".
        if (!out.empty()) out += '&';
        out += PercentEncode(field.name);
        out += '=';
        out += PercentEncode(field.value);
    }
    return out;
}

// Needs no libcurl and loads none. A true answer is not yet Send's consent, since Send has libcurl
// parse the URL as well.
bool IsAllowedHttpUrl(std::string_view url) {
    return IsPlainAllowedUrl(url);
}

// One request from Send to its callback. libcurl holds raw pointers to it (private data, write and
// header targets, error buffer), so it must stay at one address while its easy handle lives; hence
// the unique_ptr in transfers_.
struct HttpClient::Transfer {
    HttpId id = 0;
    HttpCallback callback;
    std::unique_ptr<CURLU, UrlDeleter> url;    // outlives the easy handle that reads it
    std::unique_ptr<CURL, EasyDeleter> easy;   // none for a request refused before sending
    std::string method;
    HttpResponse response;
    // Decides what the callback receives: the response, or null with the failure set beside it.
    bool hasResponse = false;
    // Set by WriteBody, to tell its deliberate abort from other write errors.
    bool overCap = false;
    // Starts empty, so Complete can see whether libcurl wrote a message of its own.
    char error[CURL_ERROR_SIZE] = {};
    HttpFailure failure;
};

namespace {

// What ended a transfer without a response, in a few words: the operating system's own text
// for a failed connection ("Connection refused"), else libcurl's for its code.
std::string FailureReason(const CurlApi& curl, CURLcode result, CURL* easy) {
    if (result == CURLE_OPERATION_TIMEDOUT) return "timed out";
    if (result == CURLE_COULDNT_CONNECT) {
        long os = 0;
        // The errno is read from the easy handle, so this has to run before Complete releases it.
        if (curl.easy_getinfo(easy, CURLINFO_OS_ERRNO, &os) == CURLE_OK && os != 0) return std::strerror(static_cast<int>(os));
    }
    return curl.easy_strerror(result);
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<HttpClient::Transfer*>(user);
    const size_t bytes = size * count;
    // Compared by subtraction, which cannot wrap because the body never grows past the cap. With
    // 100 bytes of room left, a chunk of 100 is kept and one of 101 ends the transfer. This also
    // stops a reply whose length was not announced.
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
        // Cleared at each status line so an earlier phrase cannot linger. In "HTTP/1.1 404 Not
        // Found" the spaces are at 8 and 12 and the phrase starts at 13; a line with no second
        // space leaves it empty.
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

// Loads nothing yet; the library's name is kept for Started.
HttpClient::HttpClient(Logger& log, std::string curlLibrary) : log_(log), curlLibrary_(std::move(curlLibrary)) {}

HttpClient::~HttpClient() {
    Shutdown();
}

// Makes the multi handle and the header list on first use, both or neither. A failure is kept in
// unavailable_, so it is logged once and later requests fail at once without another try.
bool HttpClient::Started() {
    if (multi_) return true;
    if (!unavailable_.empty()) return false;
    const CurlLoaded& loaded = LoadCurl(curlLibrary_);
    if (loaded.api) {
        curl_ = loaded.api;
        multi_ = curl_->multi_init();
        // Large form bodies go at once, without waiting for a "100 Continue" first.
        headers_ = curl_->slist_append(nullptr, "Expect:");
        if (multi_ && headers_) return true;
        if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
        if (headers_) curl_->slist_free_all(static_cast<curl_slist*>(headers_));
        multi_ = headers_ = nullptr;
        unavailable_ = "libcurl could not create its handles";
    } else {
        unavailable_ = "libcurl could not be loaded (" + loaded.error + ")";
    }
    log_.Error("HTTP requests fail: " + unavailable_);
    return false;
}

// Queues a request and returns its id; nothing goes over the network until Pump runs. After
// Shutdown it returns 0 and drops the callback. A request that is refused or cannot start still
// gets an id, and its callback gets null from Pump.
HttpId HttpClient::Send(HttpRequest request, HttpCallback callback) {
    if (shutDown_) return 0;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->callback = std::move(callback);
    transfer->method = request.method;
    // Copied because the transfer is moved into the map before the id is returned.
    const HttpId id = transfer->id;

    if (!Started()) {
        transfer->failure.reason = unavailable_;
        ended_.push_back(id);
        transfers_.emplace(id, std::move(transfer));
        return id;
    }
    const CurlApi& curl = *curl_;
    transfer->url = ParseAllowedUrl(curl, request.url);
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
        // Joins the form to a query already in the URL: "?x=1" and "y=2" become "?x=1&y=2". The
        // form is encoded already, so libcurl is not asked to encode it again.
        curl.url_set(transfer->url.get(), CURLUPART_QUERY, query.c_str(), CURLU_APPENDQUERY);
    }

    transfer->easy = std::unique_ptr<CURL, EasyDeleter>(curl.easy_init(), EasyDeleter{&curl});
    CURL* easy = transfer->easy.get();
    // Thrown before the request is in transfers_, so nothing of it remains.
    if (!easy) throw std::runtime_error("libcurl easy handle could not be created");
    // Lets Pump find the Transfer again from the bare easy handle in libcurl's message.
    SetOption(curl, easy, CURLOPT_PRIVATE, transfer.get());
    SetOption(curl, easy, CURLOPT_CURLU, transfer->url.get());
    SetOption(curl, easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/1.1 throughout: its status line carries the reason phrase that callers log.
    SetOption(curl, easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // A redirect is handed to the callback as an ordinary 3xx response; following it would go to a
    // URL that ParseAllowedUrl has not checked.
    SetOption(curl, easy, CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(curl, easy, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(curl, easy, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(curl, easy, CURLOPT_PROXY, "");   // straight to the server, whatever the environment says
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    SetOption(curl, easy, CURLOPT_NOSIGNAL, 1L);
    SetOption(curl, easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeout));
    SetOption(curl, easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
    // Ends a reply early when its announced length is over the cap; WriteBody counts what really
    // arrives.
    SetOption(curl, easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    SetOption(curl, easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    SetOption(curl, easy, CURLOPT_WRITEDATA, transfer.get());
    SetOption(curl, easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
    SetOption(curl, easy, CURLOPT_HEADERDATA, transfer.get());
    SetOption(curl, easy, CURLOPT_ERRORBUFFER, transfer->error);
    // libcurl does not copy the list: all requests share this one, so it must outlive their
    // handles.
    SetOption(curl, easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers_));
    if (!get) {
        const std::string body = request.form.Encode();
        // The size has to be set before the copy, or libcurl measures the body with strlen. The
        // copy is needed because body is gone when Send returns, before any of it is sent.
        SetOption(curl, easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        SetOption(curl, easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        // COPYPOSTFIELDS has made this a POST; here only the verb changes, and the form still goes
        // as the body.
        if (request.method != "POST") SetOption(curl, easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    if (curl.multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        log_.Warning("HTTP request could not be started: " + request.method + " " + request.url);
        transfer->failure.reason = "could not be started";
        // The handle never joined the multi handle, so it is dropped here and neither Cancel nor
        // Shutdown tries to remove it.
        transfer->easy.reset();
        ended_.push_back(id);
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// Drops a request without running its callback. Unknown or finished ids are ignored, including
// that of the callback now running, which Pump has already taken out of the map.
void HttpClient::Cancel(HttpId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // An easy handle must leave the multi handle before erase destroys it.
    if (it->second->easy && multi_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy.get());
    transfers_.erase(it);   // a pending delivery finds nothing
}

// Records the outcome and queues the id for Pump's delivery loop; it runs no callback itself. All
// questions to the easy handle come before its reset near the end.
void HttpClient::Complete(Transfer& transfer, int result) {
    const CurlApi& curl = *curl_;
    auto* multi = static_cast<CURLM*>(multi_);
    CURL* easy = transfer.easy.get();
    // Means that a full HTTP reply arrived, whatever its status: a 404 counts as a response too.
    if (result == CURLE_OK) {
        curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.response.status);
        transfer.hasResponse = true;
    } else {
        CurlString url{curl};
        // Read back from the handle, so for a GET the logged URL includes the form's fields.
        curl.url_get(transfer.url.get(), CURLUPART_URL, &url.text, 0);
        const std::string what = transfer.method + " " + (url.text ? url.text : "");
        // The cap is hit either by WriteBody's count or by libcurl on the announced length; both
        // report the same reason.
        if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
            log_.Warning("HTTP reply larger than 16 MiB dropped: " + what);
            transfer.failure.reason = "reply larger than 16 MiB";
        } else {
            const char* reason = transfer.error[0] ? transfer.error : curl.easy_strerror(static_cast<CURLcode>(result));
            log_.Info("HTTP " + what + " ended without a response: " + reason);
            transfer.failure.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            transfer.failure.reason = FailureReason(curl, static_cast<CURLcode>(result), easy);
        }
    }
    // Part of a body may have arrived before the failure.
    if (!transfer.hasResponse) transfer.response.body.clear();
    curl.multi_remove_handle(multi, easy);
    transfer.easy.reset();
    ended_.push_back(transfer.id);
}

void HttpClient::Pump() {
    // A callback that calls Pump returns here at once, so deliveries do not nest. Refused requests
    // are in transfers_ too, so the map is not empty while one waits.
    if (pumping_ || transfers_.empty()) return;
    pumping_ = true;
    // Without a multi handle every request there is ended before it was sent.
    if (auto* multi = static_cast<CURLM*>(multi_)) {
        int running = 0;
        curl_->multi_perform(multi, &running);
        int queued = 0;
        // The message is valid only until its handle is removed, which Complete does; its result
        // is therefore passed by value.
        while (CURLMsg* message = curl_->multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* owner = nullptr;
            curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            Complete(*static_cast<Transfer*>(owner), message->data.result);
        }
    }

    // Requests sent by these callbacks end at a later pump at the earliest.
    const std::vector<HttpId> ended = std::exchange(ended_, {});
    for (std::size_t next = 0; next < ended.size(); ++next) {
        // Looked up by id each time, because a callback may send, cancel or shut down and so
        // change the map.
        auto it = transfers_.find(ended[next]);
        if (it == transfers_.end()) continue;   // cancelled, or the client was shut down
        // Taken out of the map before the callback runs, so nothing the callback does to the map
        // can destroy the response it is reading.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        if (!transfer->callback) continue;
        try {
            // Offers the failure's details while the callback runs; it points into this transfer
            // and is cleared on both ways out.
            delivering_ = transfer->hasResponse ? nullptr : &transfer->failure;
            transfer->callback(transfer->hasResponse ? &transfer->response : nullptr);
            delivering_ = nullptr;
        } catch (...) {
            delivering_ = nullptr;
            // The frame loop reports the throw; the requests not yet called back wait for the
            // next pump instead of being lost.
            if (!shutDown_) ended_.insert(ended_.begin(), ended.begin() + static_cast<std::ptrdiff_t>(next) + 1, ended.end());
            // Left set, it would make every later Pump return at once.
            pumping_ = false;
            throw;
        }
    }
    pumping_ = false;
}

// Ends all requests without running their callbacks and refuses new ones. It may run twice, as the
// destructor calls it again: the second run finds no transfers and no multi handle.
void HttpClient::Shutdown() {
    shutDown_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    // The order matters: easy handles leave the multi handle, are destroyed with their transfers,
    // and only then go the multi handle and the header list they used.
    for (auto& [id, transfer] : transfers_) {
        if (transfer->easy) curl_->multi_remove_handle(multi, transfer->easy.get());
    }
    transfers_.clear();
    ended_.clear();
    // Started sets multi_ and headers_ together, so without the one there is no list to free.
    if (!multi) return;
    curl_->multi_cleanup(multi);
    multi_ = nullptr;
    curl_->slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
}

}  // namespace Quarrystone::Platform
