#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game::Testing {

Answer Answer::Json(const nlohmann::json& body, int status) {
    return {{.status = status, .body = body.dump(), .contentType = "application/json"}};
}

Answer Answer::Text(std::string body, int status) { return {{.status = status, .body = std::move(body)}}; }

Answer Answer::Status(int status, std::string body) { return {{.status = status, .body = std::move(body)}}; }

Answer Answer::Unanswered() { return {{.closeWithoutAnswer = true}}; }

Answer Answer::BadJson() {
    return {{.status = 200, .body = "{\"player\": [1, 2", .contentType = "application/json"}};
}

Answer&& Answer::After(std::chrono::milliseconds delay) && {
    reply.delay = delay;
    return std::move(*this);
}

FakeGameServer::FakeGameServer() {
    // The documents every start-up reads: the server is up under its login key, no news.
    http_.Script(std::string(StatusPath), {.body = R"({"status":"up","key":"test-key","message":[]})",
                                           .contentType = "application/json"});
    http_.Script("/z83-chest/production/news.json", {.body = "[]", .contentType = "application/json"});
}

std::string FakeGameServer::ApiBase() const { return http_.Url("/api/"); }
std::string FakeGameServer::FileStoreBase() const { return http_.Url("/"); }

ServerSettings FakeGameServer::Settings() const {
    return {.apiBase = ApiBase(), .fileStoreBase = FileStoreBase(), .overrideHosts = {"127.0.0.1"}};
}

std::string FakeGameServer::FullPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    return "/api/" + std::string(path);
}

void FakeGameServer::Standing(std::string_view path, Answer answer) { http_.Script(FullPath(path), std::move(answer.reply)); }

void FakeGameServer::Sequence(std::string_view path, std::initializer_list<Answer> answers) {
    for (const Answer& answer : answers) http_.Enqueue(FullPath(path), answer.reply);
}

std::vector<RecordedRequest> FakeGameServer::RequestsTo(std::string_view path) const {
    const std::string full = FullPath(path);
    std::vector<RecordedRequest> out;
    for (auto& r : http_.Requests())
        if (r.path == full) out.push_back(r);
    return out;
}

}  // namespace Quarrystone::Drovn::Game::Testing
