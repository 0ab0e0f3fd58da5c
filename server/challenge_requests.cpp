#include "server/challenge_requests.h"

#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;

FriendlyBattleServices& FriendlyBattles(Platform::Engine& engine) { return engine.Statics<FriendlyBattleServices>(); }

void JoinFriendlyBattleQueuedWebRequest::Send(std::string_view existingBattleToken, int32_t runeId) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/joinfriendlybattle/{1}", {std::to_string(runeId)}), "POST",
                               BindCallback(&JoinFriendlyBattleQueuedWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "token", existingBattleToken);
    SendRequest();
}

void JoinFriendlyBattleQueuedWebRequest::onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
    Platform::Engine& eng = engine();
    IFriendlyBattleHost* host = FriendlyBattles(eng).host;
    if (!host || !host->ReadyToJoinBattle()) return;
    std::optional<SDD::BattleTokenPayload> payload = ReadReply<SDD::BattleTokenPayload>(eng, response, "Friendly battle join reply");
    if (payload) host->EnterFriendlyBattle(*payload);
}

}  // namespace Quarrystone::Drovn::Game
