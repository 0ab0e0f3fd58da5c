/*
 * Fetches stored battles: a full log, one battle header, or a player's list of headers. Each Send
 * stores the caller's action, builds the request with a bound handler and sends it; the handler
 * parses the body and passes the result to that action. The log and single-header calls go through
 * the shared request queue and show a notice when they have no usable record, while the header
 * list is sent directly and shows none.
 */
#include "server/replay_requests.h"

#include <exception>
#include <string>
#include <utility>

#include "rules/json/record.h"
#include "server/server_paths.h"

namespace Quarrystone::Drovn::Game {

using Platform::HttpResponse;
using SharedDataDefinitions::BattleHeader;
using SharedDataDefinitions::BattleLog;

namespace {

// The version a replay asks its log in: the client's own.
constexpr std::string_view kClientVersion = "1.15.76";

// Passes the arguments on unchanged, so {0} is the first argument here and not a session token,
// and a place without an argument makes FormatPath throw.
std::string ReplayApiUrl(Platform::Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, args);
}

// The reply read as T; none (with a warning) when it is empty or does not read.
template <class T>
std::optional<T> ReplayRead(Platform::Engine& engine, const HttpResponse* response, std::string_view what) {
    // Looks at the body and not at the status. An error page with text in it goes to the parser,
    // and fails there with a warning if it doesn't read as T.
    if (response == nullptr || response->body.empty()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

// Falls back to the key as the text when there is no host or no translation, so a registered
// notice still has something to show.
void ShowReplayUnavailable(Platform::Engine& engine) {
    IReplayNotice* notice = ReplayNotice(engine);
    if (notice == nullptr) return;
    IServerCallHost* host = WebAPIRequest::Services(engine).host;
    std::string text = host ? host->LocalizedText("ReplayUnavailable") : std::string();
    notice->ShowFloatingText(text.empty() ? std::string("ReplayUnavailable") : text);
}

}  // namespace

// Returns a reference to the pointer itself, so the same function serves to register, read and
// clear the notice. It is null until something is assigned.
IReplayNotice*& ReplayNotice(Platform::Engine& engine) {
    struct Slot {
        IReplayNotice* notice = nullptr;
    };
    return engine.Statics<Slot>().notice;
}

// The action belongs to this object, not to a single request: a second Send before the reply
// replaces it, and the first caller's action is lost.
void FetchBattleLog::Send(std::string_view matchGUID, Action finishAction) {
    completedAction = std::move(finishAction);
    // The request must be complete before SendRequest, because an idle queue sends it within that
    // call.
    request = CreateNewRequest(ReplayApiUrl(engine(), "getbattlelogwithversion/{0}/{1}", {matchGUID, kClientVersion}), "GET",
                               BindCallback(&FetchBattleLog::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void FetchBattleLog::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // Checked as a replay needs it (two players, known players and actions). Out-of-order turn
    // numbers are kept: the replay plays the entries in order up to the first that never comes.
    std::optional<BattleLog> log;
    if (response != nullptr && !response->body.empty()) {
        try {
            // Reading throws on a log that breaks the record's rules. The catch leaves the
            // optional empty, so a bad log and an empty reply both end in the notice below.
            log = SharedDataDefinitions::ReadBattleLog(response->body, SharedDataDefinitions::BattleLogTurnOrder::AsListed);
        } catch (const std::exception& error) {
            engine().log().Warning(std::string("The battle log could not be read: ") + error.what());
        }
    }
    if (!log) return ShowReplayUnavailable(engine());
    // The log is moved out to the action, so it can't be used here afterwards.
    if (completedAction) completedAction(std::move(*log));
}

void GetBattleHeaderWebRequest::Send(std::string_view battleGUID, Action finish) {
    finishAction = std::move(finish);
    request = CreateNewRequest(ReplayApiUrl(engine(), "getbattleheader/{0}", {battleGUID}), "GET",
                               BindCallback(&GetBattleHeaderWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

// Either the notice is shown or the action runs, not both. The shared reader has already logged
// the reason if the body didn't parse.
void GetBattleHeaderWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<BattleHeader> header = ReplayRead<BattleHeader>(engine(), response, "The battle header");
    if (!header) return ShowReplayUnavailable(engine());
    if (finishAction) finishAction(std::move(*header));
}

void FetchReplayHeaders::Send(std::string_view playerProfileId, Action finish) {
    finishAction = std::move(finish);
    request = CreateNewRequest(ReplayApiUrl(engine(), "getplayerbattleheaders/{0}", {playerProfileId}), "GET",
                               BindCallback(&FetchReplayHeaders::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

// Differs from the shorter overload in its path, its method and its form field; both end in the
// same handler. A maxHeaders of 20 becomes the path segment "20", and neither its sign nor its
// size is checked here.
void FetchReplayHeaders::Send(std::string_view playerProfileId, Action finish, int32_t maxHeaders,
                              std::string_view currentVersion) {
    finishAction = std::move(finish);
    const std::string count = std::to_string(maxHeaders);
    request = CreateNewRequest(
        ReplayApiUrl(engine(), "getplayerbattleheaderscount/{0}/{1}/{2}", {playerProfileId, count, currentVersion}), "POST",
        BindCallback(&FetchReplayHeaders::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    const std::string& secret = Settings(engine()).replaySecret;
    // The shared secret never shows in a log line.
    if (!secret.empty()) engine().log().redactor().Register(secret);
    AddPostData(request, "secretKey", secret);
    SendRequest();
}

// The action can tell three outcomes apart: no response or an empty body gives nullopt, "[]" gives
// a present but empty list, and an unreadable body means it isn't called at all.
void FetchReplayHeaders::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // An empty reply hands on no list; one that does not read hands on nothing.
    std::optional<std::vector<BattleHeader>> headers;
    if (response != nullptr && !response->body.empty()) {
        try {
            headers = Json::ReadJson<std::vector<BattleHeader>>(response->body);
        } catch (const std::exception& error) {
            engine().log().Warning(std::string("The battle headers could not be read: ") + error.what());
            return;
        }
    }
    if (finishAction) finishAction(std::move(headers));
}

}  // namespace Quarrystone::Drovn::Game
