/*
 * Serves scripted HTTP or HTTPS replies on a loopback port and records what was asked. The
 * constructor binds, starts the listening thread and returns once the server is running. Requests
 * then arrive on the server's pool threads, where one shared handler turns each into a
 * RecordedRequest, asks Answer() for the reply and writes it out. Scripts, records and the stop
 * flag are shared between those threads and the test under one mutex, with one condition variable
 * announcing both new requests and the stop.
 */
#include "platform/net/testing/loopback_http_server.h"

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace Quarrystone::Platform::Testing {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const noexcept { X509_free(cert); }
};

// A self-signed certificate for 127.0.0.1, made fresh for each server.
std::pair<std::unique_ptr<X509, CertDeleter>, std::unique_ptr<EVP_PKEY, KeyDeleter>> MakeSelfSigned() {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertDeleter> cert(X509_new());
    if (!key || !cert) throw std::runtime_error("test certificate: out of memory");
    // Version numbers count from zero, so 2 means X.509 v3, which the extension added below
    // requires.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until a day from now, so a small clock difference does not make it
    // invalid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject, together with signing by its own key, makes it self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // Clients match an IP address against the subject alternative names, so the common name alone
    // would not identify the host.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert.get(), san, -1);
        X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers all the fields set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("test certificate: signing failed");
    return {std::move(cert), std::move(key)};
}

// Splits first and decodes afterwards, so an encoded '&' or '=' stays inside its field.
// "a=1&&b=x%20y&c" gives a="1", b="x y" and c="": empty pairs are skipped, and a name without '='
// gets an empty value. Results are appended, keeping what `out` already holds.
void ParseFields(std::string_view text, std::vector<std::pair<std::string, std::string>>& out) {
    while (!text.empty()) {
        const size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        std::string name(pair.substr(0, eq));
        std::string value(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    }
}

// Closes the connection of a request under the server's feet: the socket whose two ends are
// the request's is shut down, so that the client gets no byte of an answer. The server closes
// the descriptor itself afterwards.
void ShutDownConnection(const httplib::Request& request) {
    for (int fd = 0; fd < 65536; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) {
            // Descriptor numbers can have gaps, so an unused one ends the scan only above 4096.
            if (errno == EBADF && fd > 4096) break;
            continue;
        }
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != request.local_port) continue;
        // The listening socket has the same local port but no peer, so it drops out here. A client
        // end in this process has the two ports the other way round and has already failed the
        // test above.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (ntohs(peer.sin_port) != request.remote_port) continue;
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
}

}  // namespace

std::string RecordedRequest::Field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

struct LoopbackHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
};

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(Options{}) {}

LoopbackHttpServer::LoopbackHttpServer(Options options) : impl_(std::make_unique<Impl>()), tls_(options.tls) {
    std::signal(SIGPIPE, SIG_IGN);
    if (options.tls) {
        auto [cert, key] = MakeSelfSigned();
        // The server's TLS context takes its own references to both, so they may be released at
        // the end of this block.
        impl_->server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl_->server;
    if (!server.is_valid()) throw std::runtime_error("loopback HTTP server could not be set up");
    // A delayed reply occupies its pool thread for the whole delay, so this number limits how many
    // requests can be in progress at once.
    const std::size_t threads = options.threads == 0 ? 1 : options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);

    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.path = req.path;
        recorded.body = req.body;
        // The fields are parsed from the raw target because `path` no longer has the query. Query
        // fields go in first, so Field() prefers them to body fields of the same name.
        const size_t query = req.target.find('?');
        if (query != std::string::npos) ParseFields(std::string_view(req.target).substr(query + 1), recorded.fields);
        // A prefix test, so that a header with a suffix such as "; charset=utf-8" still counts as
        // a form.
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
            ParseFields(req.body, recorded.fields);
        }
        const ScriptedReply reply = Answer(recorded);
        if (reply.closeWithoutAnswer) {
            ShutDownConnection(req);
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        if (reply.chunked) {
            // The provider is called after this handler has returned and `reply` is gone, so the
            // body is kept in shared storage.
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                constexpr size_t chunk = 64 * 1024;
                // `offset` is what has been sent so far. A body of 150000 bytes goes out as 65536,
                // 65536 and 18928, and the call at offset 150000 ends it.
                if (offset < body->size()) {
                    sink.write(body->data() + offset, std::min(chunk, body->size() - offset));
                } else {
                    sink.done();
                }
                return true;
            });
        } else {
            res.set_content(reply.body, reply.contentType.c_str());
        }
    };
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Delete(".*", handle);

    // Binding before the thread starts means that the port is known, and a failure thrown, while
    // there is no thread to join.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback HTTP server could not bind");
    thread_ = std::thread([this] { impl_->server->listen_after_bind(); });
    // Serve only once the listening thread runs, so that Stop() never races its start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!impl_->server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The destructor does not run when a constructor throws, and destroying a thread that
            // is still joinable would end the process.
            Stop();
            throw std::runtime_error("loopback HTTP server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::Script(std::string path, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    standing_[std::move(path)] = std::move(reply);
}

void LoopbackHttpServer::Enqueue(std::string path, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    queued_.emplace(std::move(path), std::move(reply));
}

void LoopbackHttpServer::Route(std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(handler);
}

// Picks a reply in fixed order: a queued one, the standing one, a route's handler, then 404. The
// request is recorded before that, so WaitForRequests() can return while the reply is still being
// delayed.
ScriptedReply LoopbackHttpServer::Answer(const RecordedRequest& request) {
    ScriptedReply reply;
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        changed_.notify_all();
        if (auto queued = queued_.find(request.path); queued != queued_.end()) {
            reply = std::move(queued->second);
            queued_.erase(queued);
        } else if (auto standing = standing_.find(request.path); standing != standing_.end()) {
            // Copied, since it must serve later requests too; a queued reply is moved out and
            // erased.
            reply = standing->second;
        } else if (auto route = routes_.find(request.path); route != routes_.end()) {
            handler = route->second;
        } else {
            reply = {.status = 404, .body = "Not Found"};
        }
    }
    // Called without the lock, so a handler may itself use Script() or Requests(). Handlers can
    // run on several pool threads at once and must guard their own state.
    if (handler) reply = handler(request);
    if (reply.delay.count() > 0) {
        std::unique_lock lock(mutex_);
        // New requests also signal this condition; the predicate keeps them from cutting the delay
        // short. The lock is released while waiting, so other requests go on.
        changed_.wait_for(lock, reply.delay, [this] { return stopping_; });
    }
    return reply;
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        changed_.notify_all();
    }
    // Outside the lock: delayed replies need the mutex to wake and finish.
    impl_->server->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace Quarrystone::Platform::Testing
