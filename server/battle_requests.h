#pragma once
// The calls around a battle against another player: joining a ranked or a challenge battle (the
// relay token), cancelling matchmaking, widening the matchmaking range, the battle ruleset a
// token names, both players' battle profiles, the match reward once the relay has declared the
// result, and the battle's statistics report.
//
// Replies go back to the relay coordinator that sent the call, through a weak handle: a reply
// that arrives after its coordinator has gone is dropped. Only success bodies are read as
// records; an error page is never taken for a profile, a ruleset or a reward.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/achievements.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"
#include "rules/clan.h"
#include "rules/player.h"
#include "rules/player_profile.h"
#include "rules/session_payloads.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

// The statistics of one relay battle, reported to the game server after it.
struct BattleExperience {
    std::optional<std::string> matchGUID;
    std::optional<std::string> relayAddress;
    float battleLoadDuration = 0;       // seconds, set-up to the end of preloading
    float battleDuration = 0;           // seconds, first start to end
    float frameDurationMean = 0;        // seconds between accepted turn commands
    float frameDurationDeviation = 0;
    float blockedDuration = 0;          // seconds the network-issue overlay showed
    int32_t frameCommandCount = 0;
    int32_t disconnectCount = 0;
    int32_t slowerFrames = 0;
    int32_t fasterFrames = 0;
    int32_t blockedFrames = 0;
    int32_t networkIssueFrames = 0;
    int32_t networkIssueInstances = 0;
    int32_t udpCommandCount = 0;
    int32_t tcpCommandCount = 0;
    int32_t udpCommandsUsed = 0;
    int32_t tcpCommandsUsed = 0;
    int32_t udpExceptions = 0;
    int32_t focusLostCount = 0;
    int32_t minPing = 0;
    int32_t maxPing = 0;
    int32_t avgPing = 0;

    // One compact JSON object, the fields under their names in this order; an absent text is null.
    std::string ToJson() const;
};

// What the battle calls reach of the relay coordinator that sent them. The coordinator hands
// out a std::weak_ptr to its implementation, which dies with the coordinator.
class IRelayBattleRequester {
public:
    virtual ~IRelayBattleRequester() = default;
    // The player's identity at that index (0 or 1).
    virtual std::string PlayerId(int32_t playerIndex) const = 0;
    virtual void BattleProfileReceived(int32_t playerIndex, SharedDataDefinitions::PlayerProfile profile) = 0;
    // A profile call that ended without a profile (error status, unreadable body).
    virtual void BattleProfileFailed(int32_t playerIndex) = 0;
    virtual void HandleIncreaseMatchMakingResponse(bool success,
                                                   const std::optional<SharedDataDefinitions::BattleTokenPayload>& payload) = 0;
    // A successful cancel.
    virtual void LeaveBattle() = 0;
    virtual bool ClientWonBattle() const = 0;
    virtual void BattleResultsFromServer(const SharedDataDefinitions::PlayerBattleRewardPayload& payload) = 0;
};

// What the reward reply reaches of the application controller, its player model coordinator
// and the menus. Implemented by the controller; none while no controller exists.
class IBattleRequestsHost {
public:
    virtual ~IBattleRequestsHost() = default;
    virtual bool InFriendlyBattle() const = 0;
    virtual void SetInFriendlyBattle(bool friendly) = 0;
    virtual bool LatestBattleRequestIsChallenge() const = 0;
    // The player's record and clan as held now (before a reply's record is installed).
    virtual const SharedDataDefinitions::Player* CurrentPlayer() const = 0;
    virtual const SharedDataDefinitions::Clan* PlayerClan() const = 0;
    // The menu header's currency animations.
    virtual void AddGoldDiff(int32_t gold) = 0;
    virtual void AddGemDiff(int32_t gems) = 0;
    virtual void SendFriendlyBattleReplay(const std::string& matchGUID,
                                          const std::vector<SharedDataDefinitions::PlayerProfile>& profiles) = 0;
    // The tier screen's pending animation from the tier before the reply.
    virtual void TierChangeAnimationPending(int32_t previousTier) = 0;
    virtual void ReportAchievements(std::vector<SharedDataDefinitions::AchievementReportPayload> achievements) = 0;
};

struct BattleRequestServices {
    IBattleRequestsHost* host = nullptr;
};
BattleRequestServices& BattleRequests(Platform::Engine& engine);

using TokenAction = std::function<void(const SharedDataDefinitions::BattleTokenPayload&)>;

// "player/{0}/joinbattle/{1}" and "player/{0}/joinchallengebattle/{1}" (queued): the token, or
// an empty cancelable one when the server answers with an error.
class JoinBattleWebRequest : public QueuedWebAPIRequest {
public:
    explicit JoinBattleWebRequest(Platform::Engine& engine, std::string_view pathTemplate = "player/{0}/joinbattle/{1}")
        : QueuedWebAPIRequest(engine), pathTemplate_(pathTemplate) {}
    void Send(TokenAction responseAction, int32_t runeId);

    TokenAction responseAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
    std::string_view pathTemplate_;
};

class JoinChallengeBattleWebRequest final : public JoinBattleWebRequest {
public:
    explicit JoinChallengeBattleWebRequest(Platform::Engine& engine)
        : JoinBattleWebRequest(engine, "player/{0}/joinchallengebattle/{1}") {}
};

// "player/{0}/cancelbattle/{1}" (queued): a successful answer makes the requester leave.
class CancelMatchmakingWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::weak_ptr<IRelayBattleRequester> coordinator, std::string_view battleToken);

    std::weak_ptr<IRelayBattleRequester> requestedCancelCoordinator;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/increasematchmaking/{1}/{2}".
class IncreaseMatchmakingWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::weak_ptr<IRelayBattleRequester> coordinator, std::string_view battleToken, int32_t increaseCount);

    std::weak_ptr<IRelayBattleRequester> coordinator;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "battlerules/{0}" (no session token).
class LoadBattleRulesetWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    using RulesetAction = std::function<void(SharedDataDefinitions::BattleRuleset)>;
    // `failedAction` runs when the answer holds no ruleset.
    void Send(std::string_view rulesetVersion, RulesetAction completedAction, std::function<void()> failedAction = {});

    RulesetAction completedAction;
    std::function<void()> failedAction;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "getbattleprofile/{0}" (no session token), {0} = the requester's player id at the index.
class BattleProfileWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    // Both players' profiles: Send(0), then Send(1).
    static void FetchBattlePlayerProfiles(Platform::Engine& engine, const std::weak_ptr<IRelayBattleRequester>& coordinator);
    void Send(std::weak_ptr<IRelayBattleRequester> coordinator, int32_t playerIndex);

    int32_t playerIndex = 0;
    std::weak_ptr<IRelayBattleRequester> coordinator;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// "player/{0}/getmatchreward/{1}/{2}".
class MatchRewardWebRequest final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(std::weak_ptr<IRelayBattleRequester> coordinator, std::string_view matchBracket, std::string_view matchGUID,
              std::vector<SharedDataDefinitions::PlayerProfile> playerProfiles);

    std::string mGUID;
    std::vector<SharedDataDefinitions::PlayerProfile> playerProfiles;
    std::weak_ptr<IRelayBattleRequester> coordinator;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "player/{0}/battleexperience" with "experience"; the answer is not used.
class ReportBattleExperience final : public WebAPIRequest {
public:
    using WebAPIRequest::WebAPIRequest;
    void Send(const BattleExperience& battleExperience);
};

}  // namespace Quarrystone::Drovn::Game
