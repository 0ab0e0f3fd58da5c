#pragma once
// An HTTP server on 127.0.0.1 (port chosen by the system) for tests of anything that talks to
// the game server or the file store. Replies are scripted per path: status, body, a delay
// before answering, a body sent without a length, or closing the connection without any
// answer. Every request is recorded with its method, path and form fields (from the query and
// from an url-encoded body, in the order they were sent).
//
// With `tls` it speaks https with a freshly made self-signed certificate, which a verifying
// client must refuse. The server ignores SIGPIPE for the whole process, since it writes to
// connections that it has closed under the client's feet.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace Quarrystone::Platform::Testing {

struct ScriptedReply {
    int status = 200;
    std::string body{};
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0};   // waited before answering; cut short by Stop()
    bool closeWithoutAnswer = false;      // after the delay, the connection closes with no byte sent
    bool chunked = false;                 // the body goes out in chunks, without a length
    std::vector<std::pair<std::string, std::string>> headers{};
};

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;

    // The first field of that name, or the empty text.
    std::string Field(std::string_view name) const;
};

class LoopbackHttpServer {
public:
    struct Options {
        bool tls = false;
        std::size_t threads = 8;
    };
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    LoopbackHttpServer();
    explicit LoopbackHttpServer(Options options);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>" (or https) followed by `path`.
    std::string Url(std::string_view path) const;

    // The reply of every request to `path` from now on (an unscripted path answers 404).
    void Script(std::string path, ScriptedReply reply);
    // A reply used once, before the standing one; several queue up in order.
    void Enqueue(std::string path, ScriptedReply reply);
    // Replies computed from the request, for fakes that keep state.
    void Route(std::string path, Handler handler);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits (really) until at least `count` requests have arrived; false on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Wakes every delayed reply and stops; the destructor does it too.
    void Stop();

private:
    struct Impl;
    ScriptedReply Answer(const RecordedRequest& request);

    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool tls_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, ScriptedReply> standing_;
    std::multimap<std::string, ScriptedReply> queued_;   // equal keys keep insertion order
    std::map<std::string, Handler> routes_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

}  // namespace Quarrystone::Platform::Testing
