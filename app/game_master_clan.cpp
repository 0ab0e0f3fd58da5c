// What the clan and friendly battle replies reach of the controller: the coordinator's clan
// state and the entry into a friendly battle.

#include "app/game_master.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

PlayerModelCoordinator* GameMaster::Coordinator() { return pmc.get(); }

// Without a coordinator the clan is dropped, because the controller keeps no copy of its own.
void GameMaster::SetPlayerClan(SDD::Clan clan) {
    if (pmc) pmc->playerClan = std::move(clan);
}

void GameMaster::GotClanChatToken(std::string chatToken, std::string sessionToken) {
    if (pmc) pmc->GotClanChatToken(std::move(chatToken), std::move(sessionToken));
}

void GameMaster::HandleClanMessage(const SDD::ClanMessage& message) {
    if (pmc) pmc->HandleClanMessage(message);
}

void GameMaster::RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) {
    if (pmc) pmc->RuneUpgradeUpdateReceived(runeId, playerUpdated, clanUpdated);
}

// Looks the rune up with find, so asking never adds an entry. The answer is false without a
// coordinator, without a held message for the rune, or when the held message lacks the player's
// half.
bool GameMaster::RuneUpgradeHeldWithPlayerHalf(int32_t runeId) const {
    if (!pmc) return false;
    const auto held = pmc->pendingRuneUpgradeMessages.find(runeId);
    return held != pmc->pendingRuneUpgradeMessages.end() && held->second.playerUpdated;
}

void GameMaster::EnterFriendlyBattle(const SDD::BattleTokenPayload& token) {
    // The flag goes up before the relay call because a refused entry clears it again. Set
    // afterwards, it would stay true with no battle loading.
    inFriendlyBattle = true;
    if (pmc && pmc->mainMenu && pmc->mainMenu->victoryRewardUI) pmc->mainMenu->victoryRewardUI->inFriendlyBattle = true;
    LoadBattleRelayScene(false, &token);
}

void GameMaster::GotCreateFriendlyBattleToken(std::string battleToken, std::string chatMessage) {
    if (pmc) pmc->GotCreateFriendlyBattleToken(battleToken, chatMessage);
}

}  // namespace Quarrystone::Drovn::Game
