#pragma once
// The challenge and friendly battle requests. So far the join of a clan mate's friendly battle,
// which the coordinator's clan message dispatch sends when a chat message offers this player a
// battle.

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/battle_log.h"
#include "server/queued_web_api_request.h"

namespace Quarrystone::Drovn::Game {

// What the friendly battle replies reach of the application controller; none while no
// controller exists. Main thread only.
class IFriendlyBattleHost {
public:
    virtual ~IFriendlyBattleHost() = default;
    // Whether no battle or scene load is under way.
    virtual bool ReadyToJoinBattle() const = 0;
    // The controller's and the end-of-battle screen's friendly-battle flags set, then the relay
    // battle scene entered with the token (not a challenge battle).
    virtual void EnterFriendlyBattle(const SharedDataDefinitions::BattleTokenPayload& token) = 0;
};

struct FriendlyBattleServices {
    IFriendlyBattleHost* host = nullptr;
};
FriendlyBattleServices& FriendlyBattles(Platform::Engine& engine);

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
