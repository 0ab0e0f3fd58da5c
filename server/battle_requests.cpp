/*
 * Carries a relay battle's traffic with the game server, from the join token to the reward and the
 * statistics. A Send builds the full URL, keeps its callbacks or a weak coordinator handle in the
 * request, and sends it. Handlers read success bodies through BattleReadReply, then call the
 * stored function, the coordinator or the hosts. The reward handler touches all three parties in
 * an order that matters, because it clears the friendly-battle flag and gives away the player's
 * record near its end. Hosts may be null and coordinators may be gone by the time a reply arrives,
 * so both are checked before use.
 */
#include "server/battle_requests.h"

#include <nlohmann/json.hpp>

#include "rules/json/record.h"
#include "server/device_requests.h"
#include "server/session_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::Engine;
using Platform::HttpResponse;

// Without a session host the token is empty and the call is still built with it; no caller here
// stops on that.
std::string BattleToken(Engine& engine) {
    ISessionHost* session = Session(engine).host;
    return session ? session->SessionToken() : std::string();
}

// Nothing is filled in automatically: the first argument is {0}, so callers of "player/{0}/..."
// paths must pass BattleToken first. The arguments are views, and temporaries passed in the list
// last until this call has returned its own string.
std::string BattleApiUrl(Engine& engine, std::string_view pathTemplate, std::initializer_list<std::string_view> args) {
    return WebAPIRequest::serverPaths(engine).APIUrl + FormatPath(pathTemplate, args);
}

// A success reply read as T; none (with a warning) for an error status, no body or a body that
// is not T.
template <class T>
std::optional<T> BattleReadReply(Engine& engine, const HttpResponse* response, std::string_view what) {
    // A missing response or an error status returns without a log line; the warning below is
    // written only when parsing a success body throws.
    if (!response || !response->IsSuccess()) return std::nullopt;
    try {
        return Json::ReadJson<T>(response->body);
    } catch (const std::exception& error) {
        engine.log().Warning(std::string(what) + " could not be read: " + error.what());
        return std::nullopt;
    }
}

// Null while no controller is registered. The pointer does not own the host.
IBattleRequestsHost* BattleHost(Engine& engine) { return BattleRequests(engine).host; }

}  // namespace

BattleRequestServices& BattleRequests(Engine& engine) { return engine.Statics<BattleRequestServices>(); }

// An ordered_json keeps keys in the order they are assigned, whereas a plain json object would
// sort them, so the order of these lines is the order in the report. The keys are what the server
// receives; renaming a field must not change them.
std::string BattleExperience::ToJson() const {
    // Writes an explicit null for an absent text, so the key is present in every report.
    auto text = [](const std::optional<std::string>& value) -> nlohmann::ordered_json {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json json;
    json["matchGUID"] = text(matchGUID);
    json["relayAddress"] = text(relayAddress);
    // The library stores floats as doubles, so 0.1f is written as 0.10000000149011612. A NaN or an
    // infinity is written as null.
    json["battleLoadDuration"] = battleLoadDuration;
    json["battleDuration"] = battleDuration;
    json["frameDurationMean"] = frameDurationMean;
    json["frameDurationDeviation"] = frameDurationDeviation;
    json["blockedDuration"] = blockedDuration;
    json["frameCommandCount"] = frameCommandCount;
    json["disconnectCount"] = disconnectCount;
    json["slowerFrames"] = slowerFrames;
    json["fasterFrames"] = fasterFrames;
    json["blockedFrames"] = blockedFrames;
    json["networkIssueFrames"] = networkIssueFrames;
    json["networkIssueInstances"] = networkIssueInstances;
    json["udpCommandCount"] = udpCommandCount;
    json["tcpCommandCount"] = tcpCommandCount;
    json["udpCommandsUsed"] = udpCommandsUsed;
    json["tcpCommandsUsed"] = tcpCommandsUsed;
    json["udpExceptions"] = udpExceptions;
    json["focusLostCount"] = focusLostCount;
    json["minPing"] = minPing;
    json["maxPing"] = maxPing;
    json["avgPing"] = avgPing;
    return json.dump();
}

// ---------------------------------------------------------------------------------------------
// Joining

void JoinBattleWebRequest::Send(TokenAction action, int32_t runeId) {
    responseAction = std::move(action);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    // pathTemplate_ is only a view, so the text given to the constructor must outlive the request;
    // the string literals used for both kinds of battle do. With runeId 7 the ranked path ends in
    // joinbattle/7 and the challenge path in joinchallengebattle/7.
    request = CreateNewRequest(BattleApiUrl(engine(), pathTemplate_, {BattleToken(engine()), std::to_string(runeId)}), "GET",
                               BindCallback(&JoinBattleWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// There are three outcomes. A readable token is passed on; a missing response or an error status
// gives the empty cancelable token; a success body that cannot be read leaves the decision to
// ReplyUnreadable.
void JoinBattleWebRequest::onRequestFinished(const WebRequest& request, const HttpResponse* response) {
    std::optional<SDD::BattleTokenPayload> token;
    if (response && response->IsSuccess()) {
        token = BattleReadReply<SDD::BattleTokenPayload>(engine(), response, "Battle token");
        // Outside a battle the policy alerts: no empty token to be refused and joined again.
        if (!token && !ReplyUnreadable(request, *response)) return;
    }
    if (!token) {
        // No token to go on with: an empty one the player may cancel.
        token.emplace();
        token->battleToken = std::string();
        token->isCancelable = true;
        token->increaseRangeRequestInterval = 0;
    }
    // The token is local to this handler, so an action that needs it later must copy it.
    if (responseAction) responseAction(*token);
}

// ---------------------------------------------------------------------------------------------
// Cancelling and widening matchmaking

void CancelMatchmakingWebRequest::Send(std::weak_ptr<IRelayBattleRequester> c, std::string_view battleToken) {
    // The weak handle does not keep the coordinator alive while the cancel is on its way.
    requestedCancelCoordinator = std::move(c);
    request = CreateNewRequest(BattleApiUrl(engine(), "player/{0}/cancelbattle/{1}", {BattleToken(engine()), battleToken}), "GET",
                               BindCallback(&CancelMatchmakingWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void CancelMatchmakingWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    const auto result = BattleReadReply<SDD::GenericResultPayload>(engine(), response, "Cancel reply");
    // Two checks must pass: the HTTP status, inside BattleReadReply, and the server's own
    // Succeeded. A refused cancel leaves the coordinator as it was and tells it nothing.
    if (!result || !result->Succeeded) return;
    if (auto coordinator = requestedCancelCoordinator.lock()) coordinator->LeaveBattle();
}

void IncreaseMatchmakingWebRequest::Send(std::weak_ptr<IRelayBattleRequester> c, std::string_view battleToken,
                                         int32_t increaseCount) {
    coordinator = std::move(c);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(
        BattleApiUrl(engine(), "player/{0}/increasematchmaking/{1}/{2}",
               {BattleToken(engine()), battleToken, std::to_string(increaseCount)}), "GET",
        BindCallback(&IncreaseMatchmakingWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// A coordinator that still exists is answered in every case, failures included, so it is not left
// waiting for this reply.
void IncreaseMatchmakingWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    auto live = coordinator.lock();
    if (!live) return;
    const bool success = response && response->IsSuccess();
    std::optional<SDD::BattleTokenPayload> payload;
    if (success) payload = BattleReadReply<SDD::BattleTokenPayload>(engine(), response, "Range increase reply");
    // True is passed only together with a payload. A status 200 with an unreadable body makes
    // success true but payload empty, and the coordinator gets false.
    live->HandleIncreaseMatchMakingResponse(success && payload.has_value(), payload);
}

// ---------------------------------------------------------------------------------------------
// The battle's ruleset and profiles

void LoadBattleRulesetWebRequest::Send(std::string_view rulesetVersion, RulesetAction completed, std::function<void()> failed) {
    completedAction = std::move(completed);
    failedAction = std::move(failed);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(BattleApiUrl(engine(), "battlerules/{0}", {rulesetVersion}), "GET",
                               BindCallback(&LoadBattleRulesetWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void LoadBattleRulesetWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    auto ruleset = BattleReadReply<SDD::BattleRuleset>(engine(), response, "Battle ruleset");
    // The nested test matters: a good ruleset with no completedAction must end quietly, and
    // joining the two conditions would send it to failedAction. The ruleset is moved, so the
    // action becomes its owner.
    if (ruleset) {
        if (completedAction) completedAction(std::move(*ruleset));
    } else if (failedAction) {
        failedAction();
    }
}

// Two independent requests, one per player. Each carries its own playerIndex, so the replies can
// be told apart in whatever order they arrive.
void BattleProfileWebRequest::FetchBattlePlayerProfiles(Engine& engine, const std::weak_ptr<IRelayBattleRequester>& c) {
    std::make_shared<BattleProfileWebRequest>(engine)->Send(c, 0);
    std::make_shared<BattleProfileWebRequest>(engine)->Send(c, 1);
}

void BattleProfileWebRequest::Send(std::weak_ptr<IRelayBattleRequester> c, int32_t index) {
    coordinator = std::move(c);
    playerIndex = index;
    // The lock is needed only to read the player's id. If the coordinator is already gone the id
    // is empty, and the reply is dropped later because an expired handle cannot come back to life.
    auto live = coordinator.lock();
    const std::string playerId = live ? live->PlayerId(index) : std::string();
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(BattleApiUrl(engine(), "getbattleprofile/{0}", {playerId}), "GET",
                               BindCallback(&BattleProfileWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void BattleProfileWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    auto live = coordinator.lock();
    if (!live) return;   // the battle that asked is gone
    // Read only after the coordinator is known to exist; from here it gets exactly one call, with
    // the profile or with the failure.
    auto profile = BattleReadReply<SDD::PlayerProfile>(engine(), response, "Battle profile");
    if (profile)
        live->BattleProfileReceived(playerIndex, std::move(*profile));
    else
        live->BattleProfileFailed(playerIndex);
}

// ---------------------------------------------------------------------------------------------
// The result

void MatchRewardWebRequest::Send(std::weak_ptr<IRelayBattleRequester> c, std::string_view matchBracket,
                                 std::string_view matchGUID, std::vector<SDD::PlayerProfile> profiles) {
    coordinator = std::move(c);
    // Copied from the view, since the caller's text may be gone when the reply arrives and the
    // handler needs the id again.
    mGUID = std::string(matchGUID);
    playerProfiles = std::move(profiles);
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(BattleApiUrl(engine(), "player/{0}/getmatchreward/{1}/{2}", {BattleToken(engine()), matchBracket, matchGUID}), "GET",
                               BindCallback(&MatchRewardWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// The order of steps counts. The coordinator gets the whole payload first, the friendly flag and
// the old tier are read next, and only then are the player's record and the achievements moved
// out.
void MatchRewardWebRequest::onRequestFinished(const WebRequest& request, const HttpResponse* response) {
    Engine& eng = engine();
    auto reply = BattleReadReply<SDD::PlayerBattleRewardPayload>(eng, response, "Match reward");
    if (!reply) {
        // No end screen can come of it: the server error alert, as for a refused request.
        if (response && response->IsSuccess()) ReplyUnreadable(request, *response);
        return;
    }
    SDD::PlayerBattleRewardPayload& payload = *reply;
    IBattleRequestsHost* host = BattleHost(eng);

    // Only this block depends on the coordinator. If it has gone, the player's record and the
    // achievements below are still applied.
    if (auto live = coordinator.lock()) {
        const bool friendly = host && host->InFriendlyBattle();
        const bool challenge = host && host->LatestBattleRequestIsChallenge();
        // Zero points are expected in friendly and challenge battles, so only other wins are
        // traced. A ranked win with 0 points sends the message; the same result in a friendly
        // battle does not.
        if (live->ClientWonBattle() && payload.VictoryPoints == 0 && !friendly && !challenge)
            std::make_shared<WebTraceMessage>(eng)->Send(
                "Client: Empty Match Rewards", "Client thought they won match " + mGUID + " but got 0 victory points.");
        live->BattleResultsFromServer(payload);
        // Feeds the menu header only, one chest at a time, and skips zero amounts: a chest with 50
        // gold and 0 gems causes one AddGoldDiff(50) and no gem call.
        if (host && payload.ChallengeRewards && payload.ChallengeRewards->ChestPayloads) {
            for (const SDD::ChestOpenPayload& chest : *payload.ChallengeRewards->ChestPayloads) {
                if (!chest.Reward) continue;
                if (chest.Reward->Gold > 0) host->AddGoldDiff(chest.Reward->Gold);
                if (chest.Reward->Gems > 0) host->AddGemDiff(chest.Reward->Gems);
            }
        }
    }
    // Without a controller there are no menus, tier screen or achievements to update, but the
    // session still receives the new record.
    if (!host) {
        if (ISessionHost* session = Session(eng).host) session->RefreshRemotePlayer(std::move(payload.Player));
        return;
    }
    if (host->InFriendlyBattle() && playerProfiles.size() > 1) {
        const SDD::Clan* clan = host->PlayerClan();
        // clan->id is tested before the comparisons because two absent ids would compare equal,
        // and players without a clan would then pass as clan mates.
        if (clan && clan->id && playerProfiles[0].ClanID == clan->id && playerProfiles[1].ClanID == clan->id)
            host->SendFriendlyBattleReplay(mGUID, playerProfiles);
    }
    // Cleared only after the replay check above and the trace check have read it; moving it up
    // would stop the replay from being sent.
    host->SetInFriendlyBattle(false);
    if (payload.TierChanged) {
        // Must come before RefreshRemotePlayer, while the host still holds the old record. Going
        // from tier 3 to 4 passes 3; with no record or no progress it passes 0.
        const SDD::Player* before = host->CurrentPlayer();
        host->TierChangeAnimationPending(before && before->PlayerProgress ? before->PlayerProgress->Tier : 0);
    }
    if (ISessionHost* session = Session(eng).host) session->RefreshRemotePlayer(std::move(payload.Player));
    // Called even when the reply has no achievements, then with an empty list.
    host->ReportAchievements(payload.achievementPayloads ? std::move(*payload.achievementPayloads)
                                                         : std::vector<SDD::AchievementReportPayload>{});
}

void ReportBattleExperience::Send(const BattleExperience& battleExperience) {
    // With a null callback no handler here sees the answer, so a lost report goes unnoticed by the
    // battle code.
    request = CreateNewRequest(BattleApiUrl(engine(), "player/{0}/battleexperience", {BattleToken(engine())}), "POST", nullptr,
                               ConnectTimeoutSeconds, TimeoutSeconds);
    // The JSON object travels as the text of a single form field, and it has to be attached before
    // SendRequest.
    AddPostData(request, "experience", battleExperience.ToJson());
    SendRequest();
}

}  // namespace Quarrystone::Drovn::Game
