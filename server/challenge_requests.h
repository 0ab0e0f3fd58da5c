#pragma once
// The challenge and friendly battle requests, all through the one-at-a-time queue: entering a
// challenge (which the server may refuse for lack of gems), leaving it, opening a friendly
// battle for the clan, and joining a clan mate's. The friendly battle replies carry a battle
// token: the creator's goes into the clan chat as the offer, the joiner's enters the relay
// battle scene.

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/battle_log.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

// What the challenge and friendly battle replies reach of the application controller and its
// player model coordinator; none while no controller exists. Main thread only.
class IFriendlyBattleHost {
public:
    virtual ~IFriendlyBattleHost() = default;
    // Whether no battle or scene load is under way.
    virtual bool ReadyToJoinBattle() const = 0;
    // The controller's and the end-of-battle screen's friendly-battle flags set, then the relay
    // battle scene entered with the token (not a challenge battle).
    virtual void EnterFriendlyBattle(const SharedDataDefinitions::BattleTokenPayload& token) = 0;
    // The coordinator (null when there is none), for the popups that take it.
    virtual PlayerModelCoordinator* Coordinator() = 0;
    // The server's token for a new friendly battle, with the offer's chat text as it was sent,
    // for the coordinator to post; nothing without a coordinator.
    virtual void GotCreateFriendlyBattleToken(std::string battleToken, std::string chatMessage) = 0;
};

struct FriendlyBattleServices {
    IFriendlyBattleHost* host = nullptr;
};
FriendlyBattleServices& FriendlyBattles(Platform::Engine& engine);

// GET "player/{0}/joinchallenge/{1}" (session token, the challenge rule's id);
// TimeoutRetryErrorRestart. Success installs the record; "NotEnoughGems" opens the gem shortage
// popup unless the store contents are gem-free (Morvesk); any other refusal shows the localized
// error key under "GenericProblemHeader".
class JoinChallengeWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view challengeId);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// GET "player/{0}/leavechallenge"; TimeoutRetry. Success installs the record; a refusal does
// nothing.
class LeaveChallengeWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send();

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// GET "player/{0}/createfriendlybattle"; TimeoutRetryErrorRestart. The reply's battle token and
// the chat text given to Send go to the coordinator, which posts the offer; a reply without a
// token record ends the clan hub's wait instead.
class CreateFriendlyBattleQueuedWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    // `chatMessage`: the offer's text, a FriendlyBattleMessagePayload as JSON.
    void Send(std::string_view chatMessage);

    std::string chatMessage;

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

// POST "player/{0}/joinfriendlybattle/{1}" (session token, rune id for the battle) with the
// offer's battle token in "token"; TimeoutRetryErrorRestart. A reply that arrives while a battle
// or scene load is under way is dropped.
class JoinFriendlyBattleQueuedWebRequest final : public QueuedWebAPIRequest {
public:
    using QueuedWebAPIRequest::QueuedWebAPIRequest;
    void Send(std::string_view existingBattleToken, int32_t runeId);

private:
    void onRequestFinished(const WebRequest& sent, const Platform::HttpResponse* response);
};

}  // namespace Quarrystone::Drovn::Game
