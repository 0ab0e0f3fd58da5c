#pragma once
// A stand-in for the game server and its static file store on 127.0.0.1, for tests of server
// calls. It keeps the contract every call relies on: the API under "/api/", the status and news
// documents under "/z83-chest/production/", form fields on GET and POST alike, values as text,
// JSON replies. Each path answers from a script: a JSON body, a status, a delay, a connection
// closed unanswered, a body that is not JSON, or a sequence of these used in turn before the
// standing answer. Every request is logged with its method, path and fields.

#include <chrono>
#include <memory>
#include <mutex>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/testing/loopback_http_server.h"
#include "server/server_paths.h"

namespace Quarrystone::Drovn::Game::Testing {

using Platform::Testing::RecordedRequest;

// One scripted answer.
struct Answer {
    Platform::Testing::ScriptedReply reply;

    static Answer Json(const nlohmann::json& body, int status = 200);
    static Answer Text(std::string body, int status = 200);
    static Answer Status(int status, std::string body = {});
    // The connection closes with no byte sent: the client sees no response.
    static Answer Unanswered();
    // A 200 whose body is not JSON.
    static Answer BadJson();

    Answer&& After(std::chrono::milliseconds delay) &&;
};

class FakeGameServer {
public:
    // The status document's path on the file store.
    static constexpr std::string_view StatusPath = "/z83-chest/production/status.json";

    FakeGameServer();

    // "http://127.0.0.1:<port>/api/" and "http://127.0.0.1:<port>/".
    std::string ApiBase() const;
    std::string FileStoreBase() const;
    // Settings that point the client here (overrides allowed to 127.0.0.1).
    ServerSettings Settings() const;

    // `path` below the API base ("player/abc/ping"), or an absolute path ("/z83-chest/...").
    void Standing(std::string_view path, Answer answer);
    // Answers used once each, in order, before the standing one.
    void Sequence(std::string_view path, std::initializer_list<Answer> answers);

    std::vector<RecordedRequest> Requests() const { return http_.Requests(); }
    // The requests to one path, in arrival order.
    std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
    size_t RequestCount() const { return http_.RequestCount(); }

    Platform::Testing::LoopbackHttpServer& http() noexcept { return http_; }

    // "player/{session}/donatecards/{request id}/{quantity}" answered as the game server does:
    // each donation adds its quantity to the request's "TotalDonated", up to its "TotalAllowed";
    // the reply carries the updated request ("donationMessage"), the player record and the
    // rewards of the copies donated (gold and experience per copy). A full request donates none.
    void AnswerDonations(std::string_view session, const nlohmann::json& request, const nlohmann::json& player,
                         int goldPerCopy = 5, int xpPerCopy = 1);

private:
    static std::string FullPath(std::string_view path);

    // A client keeps its connections alive, and each kept-alive connection holds one of the
    // server's threads while it idles: room for several clients at once.
    Platform::Testing::LoopbackHttpServer http_{Platform::Testing::LoopbackHttpServer::Options{.threads = 32}};
};

}  // namespace Quarrystone::Drovn::Game::Testing
