// The player model coordinator's clan and clan chat: when to connect, the once-per-frame poll,
// the dispatch of every incoming clan message by its type, the messages the clan screens send,
// the player's clan record, and the rune upgrade announcements held until both halves of the
// upgrade have arrived.

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "presentation/interface_toolkit.h"
#include "server/challenge_requests.h"
#include "server/clan_requests.h"
#include "server/session_requests.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;

// Null counts as not shown, so callers may pass an unchecked pointer.
bool Shown(const Platform::Component* component) { return component && component->object().ActiveInHierarchy(); }

// Falls back to the key itself when there is no game master or no text for it, so a message sent
// as plain wording is still displayed as written.
std::string Localized(Platform::Engine& engine, std::string_view key) {
    GameMaster* master = GameMaster::instance(engine);
    std::string text = master ? master->LocalizedText(key) : std::string();
    return text.empty() ? std::string(key) : text;
}

}  // namespace

// Null as soon as the menu, its clan screen or the hub is absent, so every caller has to test the
// result.
ClanHubUI* PlayerModelCoordinator::ClanHub() const {
    return mainMenu && mainMenu->clanScreen ? mainMenu->clanScreen->clanHub.get() : nullptr;
}

// True in every state but Disconnected, so also while a connection is still being set up; sending
// needs the stricter ClanChatIsAvailable.
bool PlayerModelCoordinator::ClanChatIsActive() const {
    return clanChat && clanChat->state() != ClanChatConnector::ConnectionState::Disconnected;
}

bool PlayerModelCoordinator::ClanChatIsAvailable() const {
    return clanChat && clanChat->state() == ClanChatConnector::ConnectionState::Connected;
}

void PlayerModelCoordinator::ConnectClanChat() {
    using State = ClanChatConnector::ConnectionState;
    if (!clanChat) clanChat = std::make_unique<ClanChatConnector>(engine().time());
    // A connector in any other state is connecting or connected already, so repeated calls ask for
    // no further join.
    if (clanChat->state() == State::StartingUp || clanChat->state() == State::Disconnected)
        std::make_shared<JoinClanChatWebRequest>(engine())->Send();
}

void PlayerModelCoordinator::GotClanChatToken(std::string chatToken, std::string token) {
    using State = ClanChatConnector::ConnectionState;
    if (!clanChat) clanChat = std::make_unique<ClanChatConnector>(engine().time());
    // The state is tested again because it may have moved on since the token was requested; a late
    // or second token is dropped instead of restarting a connection under way.
    if (clanChat->state() != State::StartingUp && clanChat->state() != State::Disconnected) return;
    clanChat->StartConnectionProcess(*this, chatToken, std::move(token),
                                     player ? player->PublicProfileID.value_or(std::string()) : std::string());
}

void PlayerModelCoordinator::RetryClanConnectInSeconds(int seconds) {
    // The lambda captures nothing and takes its values as parameters on purpose: parameters are
    // copied into the coroutine's frame, while captures would live in the temporary lambda, which
    // is gone by the time the wait ends.
    StartRoutine([](PlayerModelCoordinator& self, float wait) -> Platform::Routine {
        co_await Platform::WaitRealSeconds(wait);
        // Goes through the state check again, so a connection made during the wait is left alone.
        self.ConnectClanChat();
    }(*this, static_cast<float>(seconds)));
}

void PlayerModelCoordinator::GetOldClanMessages() {
    if (!ClanChatIsAvailable()) return;
    // A copy: the dispatch may reconnect, which starts a new history.
    std::vector<ClanMessage> history;
    for (ClanMessage message : clanChat->messageHistory().GetMessageHistory()) history.push_back(std::move(message));
    for (const ClanMessage& message : history) {
        HandleClanMessage(message);
        // A made-up heartbeat follows each replayed message and marks the hub ready for messages.
        // An empty history produces none and leaves the hub's readiness as it was.
        ClanMessage heartBeat;
        heartBeat.messageType = Type::HeartBeat;
        HandleClanMessage(heartBeat);
    }
}

// Takes replayed history as well as single messages. Without a hub the chat, replay, donation and
// activity messages are dropped, while player updates, clan updates and client popups still take
// effect.
void PlayerModelCoordinator::HandleClanMessage(const ClanMessage& message) {
    Platform::Engine& eng = engine();
    ClanHubUI* hub = ClanHub();
    if (message.isHistoricalMessage && hub) hub->snapToTopFlag = true;
    switch (message.messageType) {
    case Type::Chat:
        if (hub) hub->ClanMessageReceived(message);
        break;
    case Type::ShareReplay:
        if (hub) hub->ClanReplayMessageReceived(message);
        break;
    case Type::DonationRequest:
        if (hub) hub->DonationSentMessageReceived(message);
        break;
    case Type::SystemNotification:
        if (hub) hub->ClanActivityMessageReceived(message);
        break;
    case Type::PlayerUpdated:
        // The flag is true only when the message names a target clan message; an empty id counts
        // as none.
        std::make_shared<ProcessActionQueueWebRequest>(eng)->Send(
            message.targetClanMessageId && !message.targetClanMessageId->empty(), message.RuneId);
        break;
    case Type::ClanUpdated:
        GetUpdatedClan(message.RuneId);
        break;
    case Type::DisplayClientMessage:
        if (InfoPopupUI* popup = InfoPopupUI::instance(eng))
            popup->ShowInfo(Localized(eng, message.MessageText.value_or(std::string())),
                            Localized(eng, message.MessageHeader.value_or(std::string())), false);
        break;
    case Type::JoinFriendlyBattle:
        // The target must be set before the comparison, since two absent ids would otherwise
        // compare equal. The player addressed joins with the selected rune; for anyone else the
        // message goes to the hub.
        if (player && message.TargetPlayerId && message.TargetPlayerId == player->PublicProfileID)
            std::make_shared<JoinFriendlyBattleQueuedWebRequest>(eng)->Send(message.chatGUID.value_or(std::string()),
                                                                            selectedRuneId);
        else if (hub)
            hub->JoinFriendlyBattleReceived(message);
        break;
    case Type::HeartBeat:
        if (hub) hub->SetReadyForMessages(true);
        break;
    case Type::RuneUpgraded:
        // Without a hub the announcement is dropped, not held.
        if (!hub) break;
        // With the hub ready, the first announcement for a rune is held until
        // RuneUpgradeUpdateReceived has seen both halves. If rune 7 already has an entry, a second
        // message for it goes straight to the hub, so the held one is not overwritten. A hub not
        // yet ready also gets the message directly.
        if (pendingRuneUpgradeMessages.contains(message.RuneId) || !hub->readyForNewMessages)
            hub->ClanRuneUpgradeMessageReceived(message);
        else
            pendingRuneUpgradeMessages[message.RuneId].clanMessage = message;
        break;
    default:
        eng.log().Info("Unknown clan message type " +
                       std::string(Json::EnumName(message.messageType).value_or(std::to_string(static_cast<int32_t>(message.messageType)))));
        break;
    }
}

bool PlayerModelCoordinator::SendClanMessage(ClanMessage& message) {
    // The caller's message is stamped even when the chat is not connected and false is returned.
    message.ClanId = player ? player->ClanID : std::nullopt;
    message.InitiatingPlayer = player ? player->PublicProfileID : std::nullopt;
    if (!ClanChatIsAvailable()) return false;
    clanChat->SendMessage(message);
    return true;
}

// The unnamed first argument is ignored, here and in the next three senders. Capturing by
// reference is fine because SendMemberAction runs the builder before it returns.
void PlayerModelCoordinator::SendPromoteMessage(std::string_view, std::string_view promoted) {
    SendMemberAction([&](const SDD::Clan& clan) { return clan.GeneratePromotePlayerMessage(promoted); });
}
void PlayerModelCoordinator::SendDemoteMessage(std::string_view, std::string_view demoted) {
    SendMemberAction([&](const SDD::Clan& clan) { return clan.GenerateDemotePlayerMessage(demoted); });
}
void PlayerModelCoordinator::SendKickMessage(std::string_view, std::string_view kickedId) {
    SendMemberAction([&](const SDD::Clan& clan) { return clan.GenerateKickPlayerMessage(kickedId); });
}
void PlayerModelCoordinator::SendInviteMessage(std::string_view, std::string_view invitedId) {
    SendMemberAction([&](const SDD::Clan& clan) { return clan.GenerateInvitePlayerMessage(invitedId); });
}
void PlayerModelCoordinator::SendUpdateScoreMessage() {
    SendMemberAction([](const SDD::Clan& clan) { return clan.GenerateUpdateScoreMessage(); });
}
// True means the message was handed to the chat connector, not that the server has accepted the
// spending.
bool PlayerModelCoordinator::SendSpendRunePointsMessage(int32_t runeId, int32_t runePoints) {
    return SendMemberAction([&](const SDD::Clan& clan) { return clan.GenerateSpendRunePointsMessage(runeId, runePoints); });
}
void PlayerModelCoordinator::SendAutokickImmunityMessage(std::string_view targetPublicProfileId, bool isAutokickImmune) {
    SendMemberAction(
        [&](const SDD::Clan& clan) { return clan.GenerateAutokickImmunityMessage(targetPublicProfileId, isAutokickImmune); });
}

// The builder runs only when the chat is connected and the clan record is present, so it can rely
// on a valid clan.
bool PlayerModelCoordinator::SendMemberAction(const std::function<ClanMessage(const SDD::Clan&)>& build) {
    // Unstamped, as the generator builds it: the chat server knows the sender.
    if (!ClanChatIsAvailable() || !playerClan) return false;
    clanChat->SendMessage(build(*playerClan));
    return true;
}

void PlayerModelCoordinator::GetUpdatedClan(int32_t runeId) {
    if (!playerClan) return;
    std::make_shared<ClanInfoWebRequest>(engine())->Send(
        playerClan->id.value_or(std::string()),
        [self = Platform::Ref<PlayerModelCoordinator>(*this)](const SDD::ClanInfoPayload& payload) {
            // The answer may come after the coordinator is gone, so the reference is tested before
            // use.
            if (self) self->ClanInfoUpdated(payload);
        },
        runeId);
}

void PlayerModelCoordinator::ClanInfoUpdated(const SDD::ClanInfoPayload& payload) {
    const std::optional<std::string> clanId = payload.clan ? payload.clan->id : std::nullopt;
    // Two absent ids compare equal, so for a player without a clan a payload without one passes
    // and clears playerClan.
    if (!player || clanId != player->ClanID) return;
    // Answers can arrive out of order: after one created at 100, one from 90 is dropped, while
    // another from 100 is still applied.
    if (payload.timeCreated < lastSelfClanInfoUpdate) return;
    lastSelfClanInfoUpdate = payload.timeCreated;
    playerClan = payload.clan;
    // The record is already stored at this point, so it stays current even when there is no screen
    // to refresh.
    if (!mainMenu || !mainMenu->clanScreen) return;
    ClanUI& screen = *mainMenu->clanScreen;
    if (screen.clanHub) screen.clanHub->UpdateOnlineLabel(payload);
    if (screen.clanInfo) screen.clanInfo->RefreshUI(payload);
    RuneSelectionUI* runes = mainMenu->runeSelectionUI.get();
    if (runes && runes->runeInfoPopup) runes->runeInfoPopup->OnClanInfoUpdated(payload);
    // The rune list is rebuilt only while the popup is actually on screen.
    if (runes && runes->popupHandler && runes->popupHandler->IsDisplayed() && Shown(runes->runeInfoPopup.get()))
        runes->RefreshRunes(false);
}

// The two halves may come in separate calls and in either order. For rune 7, a call with (true,
// false) marks the popup as waiting; a later (false, true) completes the entry and releases the
// announcement. A half reported while nothing is held for the rune is not remembered.
void PlayerModelCoordinator::RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) {
    const auto held = pendingRuneUpgradeMessages.find(runeId);
    if (held == pendingRuneUpgradeMessages.end()) return;
    PendingRuneUpgradeMessage& entry = held->second;
    entry.playerUpdated = entry.playerUpdated || playerUpdated;
    entry.clanUpdated = entry.clanUpdated || clanUpdated;
    RuneSelectionUI* runes = mainMenu ? mainMenu->runeSelectionUI.get() : nullptr;
    RuneInfoUI* popup = runes ? runes->runeInfoPopup.get() : nullptr;
    if (!entry.playerUpdated || !entry.clanUpdated) {
        if (popup) popup->waitingForUpgradeMessage = true;
        return;
    }
    if (popup) popup->waitingForUpgradeMessage = false;
    // The message is moved out first because erasing destroys the entry that holds it. The entry
    // goes even when no hub is there to show the announcement.
    const ClanMessage message = std::move(entry.clanMessage);
    pendingRuneUpgradeMessages.erase(held);
    if (ClanHubUI* hub = ClanHub()) hub->ClanRuneUpgradeMessageReceived(message);
}

void PlayerModelCoordinator::ConnectionFailed() {
    engine().log().Error("ClanChat connection failed, restarting");
    // Only a player with a clan reconnects; otherwise the failure is just logged.
    if (!player || !player->ClanID || player->ClanID->empty()) return;
    if (ClanHubUI* hub = ClanHub()) {
        // Readiness is withdrawn and the old messages cleared before rejoining, so the list starts
        // empty for the new connection.
        hub->SetReadyForMessages(false);
        hub->ClearOldMessages();
    }
    // Sent without ConnectClanChat's state check; GotClanChatToken still checks the state when the
    // token arrives.
    std::make_shared<JoinClanChatWebRequest>(engine())->Send();
}

// Only logs; reconnecting is left to ConnectionFailed and RetryClanConnectInSeconds.
void PlayerModelCoordinator::ConnectionError(const std::string& error) {
    engine().log().Error("ClanChat connection error: " + error);
}

void PlayerModelCoordinator::ConnectionLogMessage(const std::string& message) {
    engine().log().Info("ClanChat: " + message);
}

void PlayerModelCoordinator::OnFrame() {
    if (clanChat) clanChat->Process();
}

void PlayerModelCoordinator::OnDestroyed() {
    if (!clanChat) return;
    // The connector was given a reference to this coordinator when it started, so it is shut down
    // and released here and cannot outlive it.
    clanChat->Destroy();
    clanChat.reset();
}

}  // namespace Quarrystone::Drovn::Game
