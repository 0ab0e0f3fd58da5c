/*
 * Builds scripted replies and files them with a loopback HTTP server under full paths, so that a
 * test decides what each server call gets back. Path arguments go through FullPath, so the short
 * and the absolute form of an API path reach the same script and the same logged requests. Replies
 * are fixed in advance, except for donations, whose handlers work them out from a running total
 * when the request arrives.
 */
#include "server/tests/support/fake_game_server.h"

#include <algorithm>

namespace Quarrystone::Drovn::Game::Testing {

Answer Answer::Json(const nlohmann::json& body, int status) {
    return {{.status = status, .body = body.dump(), .contentType = "application/json"}};
}

Answer Answer::Text(std::string body, int status) { return {{.status = status, .body = std::move(body)}}; }

Answer Answer::Status(int status, std::string body) { return {{.status = status, .body = std::move(body)}}; }

Answer Answer::Unanswered() { return {{.closeWithoutAnswer = true}}; }

Answer Answer::BadJson() {
    // The text stops inside an open array and object, so a parser fails at the end of the input
    // although the status and content type report success.
    return {{.status = 200, .body = "{\"player\": [1, 2", .contentType = "application/json"}};
}

// Callable only on an rvalue, so it chains straight onto a factory:
// Answer::Json(body).After(delay). The result refers to that same temporary, so use it within the
// same expression.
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
    // "player/abc/ping" becomes "/api/player/abc/ping", and an empty path becomes "/api/". The
    // empty test comes first because front() on an empty view is undefined.
    if (!path.empty() && path.front() == '/') return std::string(path);
    return "/api/" + std::string(path);
}

void FakeGameServer::Standing(std::string_view path, Answer answer) { http_.Script(FullPath(path), std::move(answer.reply)); }

void FakeGameServer::Sequence(std::string_view path, std::initializer_list<Answer> answers) {
    for (const Answer& answer : answers) http_.Enqueue(FullPath(path), answer.reply);
}

void FakeGameServer::AnswerDonations(std::string_view session, const nlohmann::json& request, const nlohmann::json& player,
                                     int goldPerCopy, int xpPerCopy) {
    struct State {
        std::mutex lock;
        nlohmann::json request;
    };
    // The handlers run after this method has returned and share one total across the quantities,
    // so each holds the state through a shared pointer.
    auto state = std::make_shared<State>();
    state->request = request;
    const std::string id = request.value("id", std::string());
    const std::string prefix = FullPath("player/" + std::string(session) + "/donatecards/" + id + "/");
    for (int quantity = 1; quantity <= 5; ++quantity) {
        http_.Route(prefix + std::to_string(quantity), [state, player, goldPerCopy, xpPerCopy, quantity, id](const RecordedRequest&) {
            const std::scoped_lock hold(state->lock);
            nlohmann::json& updated = state->request;
            const int allowed = updated.value("TotalAllowed", 0);
            const int before = updated.value("TotalDonated", 0);
            // With 10 allowed and 8 donated, a quantity of 5 gives 2 and raises the total to 10;
            // at 5 gold a copy the reward is 10. The outer max keeps the result at 0 if the total
            // already exceeds the allowance.
            const int donated = std::max(0, std::min(quantity, allowed - before));
            updated["TotalDonated"] = before + donated;
            const nlohmann::json reply = {{"Player", player},
                                          {"donatedCardCount", donated},
                                          {"donationGoldReward", donated * goldPerCopy},
                                          {"donationXPReward", donated * xpPerCopy},
                                          {"donationRequestID", id},
                                          {"donationMessage", updated}};
            return Platform::Testing::ScriptedReply{.body = reply.dump(), .contentType = "application/json"};
        });
    }
}

std::vector<RecordedRequest> FakeGameServer::RequestsTo(std::string_view path) const {
    const std::string full = FullPath(path);
    std::vector<RecordedRequest> out;
    for (auto& r : http_.Requests())
        if (r.path == full) out.push_back(r);
    return out;
}

}  // namespace Quarrystone::Drovn::Game::Testing
