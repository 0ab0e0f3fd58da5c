/*
 * Sends the challenge and friendly battle calls and turns their replies into a new player record,
 * a popup or a battle. Each Send sets the error policy, builds the request with the class's own
 * onRequestFinished bound as the callback, and starts it with SendRequest as the last step. The
 * handlers read the body through ReadReply and apply nothing from a reply that yields no payload.
 * Player records go in through Install, while battle tokens go to the host held in
 * FriendlyBattles, which may be null and is looked up when the reply arrives.
 */
#include "server/challenge_requests.h"

#include "presentation/clan_social.h"
#include "presentation/main_menu.h"
#include "presentation/shop.h"
#include "rules/challenges.h"
#include "server/player_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;

FriendlyBattleServices& FriendlyBattles(Platform::Engine& engine) { return engine.Statics<FriendlyBattleServices>(); }

void JoinChallengeWebRequest::Send(std::string_view challengeId) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/joinchallenge/{1}", {challengeId}), "GET",
                               BindCallback(&JoinChallengeWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void JoinChallengeWebRequest::onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
    Platform::Engine& eng = engine();
    std::optional<SDD::JoinChallengePayload> payload = ReadReply<SDD::JoinChallengePayload>(eng, response, "Challenge entry reply");
    if (!payload) return;
    if (payload->Succeeded) {
        Install(eng, std::move(payload->Player));
        return;
    }
    const std::string error = payload->ErrorMessage.value_or(std::string());
    IPlayerRequestHost* host = Host(eng);
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    // A missing host, player or store contents counts as not gem-free, so the shortage popup stays
    // the normal answer to "NotEnoughGems".
    const bool gemFree = player && player->StoreContents && player->StoreContents->IsGemFree();
    if (error == "NotEnoughGems" && !gemFree) {
        // The return below stands outside this test: with no popup instance the refusal ends here
        // and does not fall through to the info box.
        if (NotEnoughGemsPopup* popup = NotEnoughGemsPopup::instance(eng)) {
            IFriendlyBattleHost* battles = FriendlyBattles(eng).host;
            popup->ShowPopup(battles ? battles->Coordinator() : nullptr);
        }
        return;
    }
    // The server's error string doubles as the localization key. In a gem-free store
    // "NotEnoughGems" arrives here as well and is shown as plain text.
    ShowInfo(eng, Localized(eng, error), Localized(eng, "GenericProblemHeader"));
}

void LeaveChallengeWebRequest::Send() {
    errorBehavior = WebRequestErrorHandling::TimeoutRetry;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/leavechallenge"), "GET",
                               BindCallback(&LeaveChallengeWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    SendRequest();
}

void LeaveChallengeWebRequest::onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
    std::optional<SDD::LeaveChallengePayload> payload =
        ReadReply<SDD::LeaveChallengePayload>(engine(), response, "Challenge leave reply");
    if (payload && payload->Succeeded) Install(engine(), std::move(payload->Player));
}

void CreateFriendlyBattleQueuedWebRequest::Send(std::string_view chatText) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    // The parameter is only a view of the caller's text, which may be gone before the reply comes,
    // so the request keeps its own copy for the handler.
    chatMessage = std::string(chatText);
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/createfriendlybattle"), "GET",
                               BindCallback(&CreateFriendlyBattleQueuedWebRequest::onRequestFinished),
                               ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void CreateFriendlyBattleQueuedWebRequest::onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
    Platform::Engine& eng = engine();
    IFriendlyBattleHost* host = FriendlyBattles(eng).host;
    if (!host) return;
    std::optional<SDD::BattleTokenPayload> payload =
        ReadReply<SDD::BattleTokenPayload>(eng, response, "Friendly battle creation reply");
    if (payload) {
        // Any payload that could be read ends the handler here, so only a reply without one
        // reaches the hub's cancel below.
        host->GotCreateFriendlyBattleToken(payload->battleToken.value_or(std::string()), chatMessage);
        return;
    }
    // No battle to offer: the clan hub stops waiting for an opponent.
    IPlayerRequestHost* players = Host(eng);
    MainMenuUI* menu = players ? players->MainMenu() : nullptr;
    if (menu && menu->clanScreen && menu->clanScreen->clanHub) menu->clanScreen->clanHub->OnFriendlyBattleCancel();
}

void JoinFriendlyBattleQueuedWebRequest::Send(std::string_view existingBattleToken, int32_t runeId) {
    errorBehavior = WebRequestErrorHandling::TimeoutRetryErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/joinfriendlybattle/{1}", {std::to_string(runeId)}), "POST",
                               BindCallback(&JoinFriendlyBattleQueuedWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    // The rune id travels in the path and the token in the post data. The field can only be added
    // between CreateNewRequest, which provides the request, and SendRequest.
    AddPostData(request, "token", existingBattleToken);
    SendRequest();
}

void JoinFriendlyBattleQueuedWebRequest::onRequestFinished(const WebRequest&, const Platform::HttpResponse* response) {
    Platform::Engine& eng = engine();
    IFriendlyBattleHost* host = FriendlyBattles(eng).host;
    // Readiness is tested when the reply arrives, not when the request is sent, because a battle
    // or scene load may have begun in between. The test comes before ReadReply, so a dropped reply
    // is not parsed either.
    if (!host || !host->ReadyToJoinBattle()) return;
    std::optional<SDD::BattleTokenPayload> payload = ReadReply<SDD::BattleTokenPayload>(eng, response, "Friendly battle join reply");
    if (payload) host->EnterFriendlyBattle(*payload);
}

}  // namespace Quarrystone::Drovn::Game
